// Procedures of the suite's components (login, code search, patient search, billing).
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"

namespace server {
namespace {

// Billing..sp_Suite_AccountTotals @IDNum: one row with what was charged to the admission or
// visit and what is still owed, each for the hospital bill and the doctors' fees.
void accountTotals(ProcCall& call)
{
    const AccountBalance b = accountBalance(call.ctx, call.trimmed(0));
    call.results.push_back(db::Recordset(
        {QStringLiteral("HospitalBill"), QStringLiteral("MedicalFee"), QStringLiteral("HospitalBalance"),
         QStringLiteral("MedicalFeeBalance")},
        {{db::Value(b.hospitalCharges), db::Value(b.feesCharged),
          db::Value(b.hospitalBalance()), db::Value(b.feesBalance)}}));
}

} // namespace

void registerSuiteProcedures(Registry& r)
{
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Suite_AccountTotals"),
                   textParams({"@IDNum"}), accountTotals);
}

} // namespace server
