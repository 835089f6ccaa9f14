#include "platform/server/demo/demo_account_reports.h"
#include "platform/db/value.h"
#include "platform/server/engine/server.h"

namespace server {

void fillAccountReportsDemo(Server& server)
{
    struct Department {
        const char* code;
        std::vector<const char*> sections;
    };
    const Department departments[] = {
        {"LB", {"A - CHEMISTRY", "B - HEMATOLOGY", "C - MICROBIOLOGY", "D - CLINICAL MICROSCOPY"}},
        {"XR", {"A - GENERAL RADIOGRAPHY", "B - CONTRAST STUDIES"}},
    };
    for (const Department& d : departments) {
        const QString code = QLatin1String(d.code);
        for (const char* s : d.sections)
            server.run(QStringLiteral("Insert Into Billing..tbVelkSection (Department, Letter, SectionName) Values (?, ?, ?)"),
                       {db::Value(code), db::Value(QString(QLatin1Char(s[0]))), db::Value(QLatin1String(s))});
        const auto items = server.run(
            QStringLiteral("Select ItemID From Build_File..tbCoRevenueItem Where RevenueID = ? Order By ItemID"), {db::Value(code)});
        int i = 0;
        for (const auto& row : items.front().rows()) {
            const char letter = d.sections[size_t(i++) % d.sections.size()][0];
            server.run(QStringLiteral("Update Build_File..tbCoRevenueItem Set SectionLetter = ? Where RevenueID = ? And ItemID = ?"),
                       {db::Value(QString(QLatin1Char(letter))), db::Value(code), row[0]});
        }
    }

    // The collection zones hold none of the patients' barangays: four barangays where discharged
    // patients still owe become a zone of the first collector, so that an area has a schedule.
    const auto owing = server.run(QStringLiteral(
        "Select top 4 M.Barangay From Patient_Data..tbMaster M "
        "Join (Select HospNum From Billing..vwVelkReceivableLines Where DcrDate Is Not Null "
        "      Group By IDNum, HospNum Having sum(SignedAmount) > 0) B On B.HospNum = M.HospNum "
        "Where isnull(M.Barangay, '') <> '' And M.Barangay Not In (Select Barangay From Billing..tbVelkBarangay) "
        "Group By M.Barangay Order By count(*) Desc, M.Barangay"), {});
    const auto collector = server.run(QStringLiteral("Select min(CollectorID) From Billing..tbCashCollector"), {});
    int zone = 0;
    for (const auto& row : owing.front().rows())
        server.run(QStringLiteral("Insert Into Billing..tbVelkBarangay (Barangay, Zone, CollectorID, ZipCode) Values (?, ?, ?, '')"),
                   {row[0], db::Value(QStringLiteral("Z9-%1").arg(++zone, 2, 10, QLatin1Char('0'))), collector.front().rows().front()[0]});

    // The office's five collectors (the collection reports' columns) are its active cash
    // collectors, whose names the receipts carry: names of their own would match no receipt and
    // leave every receipt under "Others". The inactive one's receipts stay under "Others".
    const auto names = server.run(
        QStringLiteral("Select top 5 CollectorName From Billing..tbCashCollector Where Status = 'Y' Order By CollectorID"), {});
    std::vector<db::Value> five(5, db::Value(QString()));
    for (size_t i = 0; i < names.front().rows().size() && i < five.size(); ++i)
        five[i] = names.front().rows()[i][0];
    server.run(QStringLiteral("Update Billing..tbVelkCollectors Set Firstcollector = ?, SecondCollector = ?, ThirdCollector = ?, "
                              "FourthCollector = ?, FifthCollector = ?"),
               five);
}

} // namespace server
