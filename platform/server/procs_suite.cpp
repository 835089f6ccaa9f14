// Procedures of the suite's components (login, code search, patient search, billing).
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures.h"

namespace server {
namespace {

// Billing..sp_Suite_AccountTotals @IDNum: one row with what was charged to the admission or
// visit and what is still owed, each for the hospital bill and the doctors' fees. Summed in
// fixed point from the charge lines: the bill side (D) less its credits (C), and the doctors'
// side (P) with the sign of each line's code (a fee adds, a payment, discount or withholding
// takes away).
void accountTotals(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    db::Recordset lines = call.ctx.query(
        QStringLiteral("Select T.DrCr, C.Sign, T.Amount From Billing..tbVelkTransactions T "
                       "Left Join Build_File..tbCoRevenueCode C On C.RevenueID = T.RevenueID Where T.IDNum = ?"),
        {idnum});
    std::int64_t bill = 0, fees = 0, billOpen = 0, feesOpen = 0;
    for (const auto& row : lines.rows()) {
        const QString side = row[0].text().trimmed().toUpper();
        const int sign = row[1].isNull() || row[1].isEmpty() ? 1 : (row[1].toLong() < 0 ? -1 : 1);
        const std::int64_t amount = row[2].isNull() || row[2].isEmpty() ? 0 : row[2].toCurrency().scaled;
        if (side == QLatin1String("D")) {
            bill += amount;
            billOpen += amount;
        } else if (side == QLatin1String("C")) {
            billOpen -= amount;
        } else if (side == QLatin1String("P")) {
            if (sign > 0)
                fees += amount;
            feesOpen += sign * amount;
        }
    }
    call.results.push_back(db::Recordset(
        {QStringLiteral("HospitalBill"), QStringLiteral("MedicalFee"), QStringLiteral("HospitalBalance"),
         QStringLiteral("MedicalFeeBalance")},
        {{db::Value::fromScaledCurrency(bill), db::Value::fromScaledCurrency(fees), db::Value::fromScaledCurrency(billOpen),
          db::Value::fromScaledCurrency(feesOpen)}}));
}

} // namespace

void registerSuiteProcedures(Registry& r)
{
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Suite_AccountTotals"),
                   {ProcParam{QStringLiteral("@IDNum"), db::Value(QString()), false}}, accountTotals);
}

} // namespace server
