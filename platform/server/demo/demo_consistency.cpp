#include "platform/server/demo/demo_consistency.h"
#include "platform/db/recordset.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"

namespace server {
namespace {

// Each admission linked to a visit whose lines were never carried over: the link is undone and
// the consolidation itself run, so that the admission holds the visit's lines and the visit their
// inverse, and an unconsolidation gives them back.
void carryConsolidatedVisits(Server& s)
{
    const auto linked = s.execute(QStringLiteral(
        "Select P.IDNum, P.OPDIdnum, P.HospNum, "
        "(Select isnull(sum(L.SignedAmount), 0) From Billing..vwVelkSignedLines L Where L.IDNum = P.OPDIdnum) "
        "From Patient_Data..tbPatient P Where isnull(P.OPDIdnum, '') <> '' "
        "And Not Exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = P.IDNum And T.CarriedIDNum = P.OPDIdnum) "
        "Order By P.IDNum"));
    for (const auto& r : linked.front().rows()) {
        s.run(QStringLiteral("Update Patient_Data..tbPatient Set OPDIdnum = NULL Where IDNum = ?"), {r[0]});
        if (r[3].toCurrency().isZero())
            continue;
        s.run(QStringLiteral("Billing..sp_BILLING_Consolidate ?, ?, ?, ?, 'DEMO'"), {r[0], r[1], r[2], db::Value(r[3].text())});
    }
}

// A company that no longer does business with the hospital: kept in the file, offered nowhere.
void inactiveCompany(Server& s)
{
    const QString last = s.execute(QStringLiteral("Select max(AccountNum) From Build_File..tbCoCompany Where AccountNum like 'C%'"))
                             .front()
                             .field(0)
                             .text();
    const QString code = QStringLiteral("C%1").arg(last.mid(1).toInt() + 1, 3, 10, QLatin1Char('0'));
    DemoTable(s, QStringLiteral("Build_File..tbCoCompany"),
              {"AccountNum", "Company", "Class", "Status", "Housestreet", "ContactPerson", "Officer", "Position", "CreditLimit",
               "CompanyDiscount", "VAT", "CompanyID"})
        .insert({code, QStringLiteral("DORMANT TRADING CORP."), QStringLiteral("CORP"), QStringLiteral("I"),
                 QStringLiteral("12 OLD MILL ROAD"), QStringLiteral("NOEL BRAVANTE"), QStringLiteral("NOEL BRAVANTE"),
                 QStringLiteral("MANAGER"), centavos(0), 0.0, QStringLiteral("VAT"), db::Value::null()});
}

} // namespace

void fillConsistencyDemo(Server& server)
{
    carryConsolidatedVisits(server);
    inactiveCompany(server);
}

} // namespace server
