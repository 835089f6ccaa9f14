/*
 * Fills in the demo's package deals in two stages that share one random stream. First each package
 * gets randomly drawn items and a deal price, and its items are kept in a map. Then three known
 * patients are admitted anew and charged part of their package's items, taken from that map. The
 * first also gets the rows of a saved deal, the other two an earlier out-patient visit instead.
 * Amounts are whole centavos in the arithmetic and turn into currency at the insert. Too small a
 * stock stops all of it, too few patients only the second stage.
 */
#include "platform/server/demo/demo_packages.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {
namespace {

// Carries the list price while in stock or in a package, but the charged amount in the copies kept
// as used. The group stays empty until the item joins a package.
struct PkgDemoItem {
    QString revenue, item, name;
    std::int64_t centavos = 0;
    QString group;
};

std::vector<db::Recordset> pkgRun(Server& s, const QString& sql, const std::vector<db::Value>& binds = {})
{
    return s.run(sql, binds);
}

QString pkgFirst(Server& s, const QString& sql)
{
    const auto rs = pkgRun(s, sql);
    return rs.empty() || rs.front().rows().empty() ? QString() : rs.front().rows().front()[0].text();
}

} // namespace

void fillPackagesDemo(Server& server, quint32 seed)
{
    Dice dice(demoStreamSeed(seed, "package deals"));
    const QDateTime now = server.now();

    // The items the packages draw from, with their class E price.
    const auto catalogue = pkgRun(server, QStringLiteral("Select RevenueID, ItemID, ItemName, RateE From Build_File..tbCoRevenueItem "
                                                         "Where RevenueID In ('LB', 'XR', 'US', 'PH', 'CS') Order By RevenueID, ItemID"));
    std::vector<PkgDemoItem> stock;
    for (const auto& r : catalogue.front().rows()) {
        // Currency counts ten-thousandths, so 1,234.56 is 12345600 and becomes 123456 centavos. A
        // null, zero or negative price falls back to 50000, which is 500 pesos, so no item is
        // free.
        const std::int64_t price = r[3].isNull() ? 50000 : r[3].toCurrency().tenThousandths() / 100;
        stock.push_back({r[0].text(), r[1].text(), r[2].text(), price > 0 ? price : 50000, QString()});
    }
    // A package takes up to six different items; with fewer in stock the drawing loop below could
    // run for ever.
    if (stock.size() < 6)
        return;

    // A blank name means the package is not inserted here, only updated with its sex and deal;
    // PK005 has a name and is inserted first.
    static const char* const kPackages[][4] = {
        // id, name (new packages only), sex, deal against the items' sum in percent
        {"PK001", "", "F", "85"}, {"PK002", "", "F", "125"}, {"PK003", "", "", "90"},
        {"PK004", "", "", "120"}, {"PK005", "HERNIA REPAIR PACKAGE", "M", "80"}};
    std::map<QString, std::vector<PkgDemoItem>> packageItems;
    for (const auto& p : kPackages) {
        const QString id = QLatin1String(p[0]);
        if (*p[1])
            pkgRun(server, QStringLiteral("Insert into Build_File..tbCoAdmPackage (PackageID, Package) values (?, ?)"),
                   {id, QLatin1String(p[1])});
        std::vector<PkgDemoItem> items;
        const int count = dice.between(4, 6);
        while (int(items.size()) < count) {
            const PkgDemoItem& candidate = dice.pick(stock);
            bool taken = false;
            for (const auto& i : items)
                taken = taken || (i.revenue == candidate.revenue && i.item == candidate.item);
            if (!taken)
                items.push_back(candidate);
        }
        // The first two items stand in for each other.
        items[0].group = items[1].group = QStringLiteral("G1");
        std::int64_t sum = 0;
        for (auto& i : items) {
            if (i.group.isEmpty())
                i.group = QStringLiteral("0");
            sum += i.centavos;
            pkgRun(server, QStringLiteral("Insert into Build_File..tbCoAdmPackageItem (PackageID, RevenueID, ItemID, Description, Amount, "
                                          "Quantity, GroupCode) values (?, ?, ?, ?, ?, 1, ?)"),
                   {id, i.revenue, i.item, i.name, centavos(i.centavos), i.group});
        }
        // Worked left to right in integers: 123456 at 85 percent gives 104937, then 1049 pesos,
        // then 104900 centavos. Multiplying before dividing keeps the percentage exact to the
        // centavo, and the last division and multiplication drop the odd centavos.
        const std::int64_t deal = sum * std::atoi(p[3]) / 100 / 100 * 100; // whole pesos
        pkgRun(server, QStringLiteral("Update Build_File..tbCoAdmPackage Set Gender = ?, TotalGross = ? Where PackageID = ?"),
               {*p[2] ? db::Value(QLatin1String(p[2])) : db::Value::null(), centavos(deal), id});
        packageItems[id] = items;
    }

    // Three patients admitted again, each on a package, numbered after every earlier admission.
    const QString company = pkgFirst(server, QStringLiteral("Select min(AccountNum) From Build_File..tbCoCompany Where Class <> 'EMP'"));
    const QString room = pkgFirst(server, QStringLiteral("Select min(RoomID) From Build_File..tbCoRoom"));
    const QString doctor = pkgFirst(server, QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor"));
    // Both counters hold the last number taken, so each use steps them first; with no earlier rows
    // the first admission is 300001 and the first visit P500001.
    int admissionNo = std::max(300000, pkgFirst(server, QStringLiteral("Select max(IDNum) From Patient_Data..tbPatient")).toInt());
    int visitNo = std::max(500000, pkgFirst(server, QStringLiteral("Select max(IDNum) From Patient_Data..tbOutPatient")).mid(1).toInt());
    // Matched by position with patients[] below, which must list woman, man, woman in the same
    // order: PK001 is for women and PK005 for men.
    static const char* const kPatients[][3] = {
        // sex (the first patient of it, then the second), package, how many of its items were charged
        {"F", "PK001", "3"}, {"M", "PK005", "4"}, {"F", "PK003", "2"}};
    const auto women = pkgRun(server, QStringLiteral("Select top 2 HospNum From Patient_Data..tbMaster Where Sex = 'F' Order By HospNum"));
    const auto men = pkgRun(server, QStringLiteral("Select top 1 HospNum From Patient_Data..tbMaster Where Sex = 'M' Order By HospNum"));
    if (women.front().rows().size() < 2 || men.front().rows().empty())
        return;
    const QString patients[] = {women.front().rows()[0][0].text(), men.front().rows()[0][0].text(), women.front().rows()[1][0].text()};
    // One counter serves all slip numbers, so no two slips of this run get the same reference. The
    // first patient's three items are C1001AR to C1003AR, the RB line is C1004AR, then come
    // PH700205 and CS700206.
    int slip = 100;
    int n = 0;
    for (const auto& p : kPatients) {
        const QString hospNum = patients[n];
        const QString idnum = QString::number(++admissionNo);
        const QDateTime admitted = now.addDays(-dice.between(3, 9)).addSecs(-3600 * dice.between(1, 8));
        pkgRun(server, QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, AccountNum, RoomID, AttendingDoctor1) "
                                      "values (?, ?, ?, ?, ?, ?)"),
               {idnum, hospNum, admitted, company, room, doctor});
        pkgRun(server, QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AdmDate, AccountNum, UserID, PostedDate, "
                                      "AccountStatus) values (?, ?, ?, ?, 'DEMO', ?, 0)"),
               {idnum, hospNum, admitted, company, admitted});
        auto line = [&](const QString& type, const QString& id, const QString& ref, const QString& revenue, const QString& item,
                         std::int64_t amount, const char* side, const QString& account, const QDateTime& when) {
            pkgRun(server, QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                          "Quantity, Amount, UserID, RoomID, DrCr, AccountNum, TransDate) "
                                          "values (?, ?, ?, ?, ?, ?, 1, ?, 'DEMO', ?, ?, ?, ?)"),
                   {type, id, hospNum, ref, revenue, item, centavos(amount), room, QLatin1String(side), account, when});
        };
        const std::vector<PkgDemoItem>& items = packageItems[QLatin1String(p[1])];
        // The first item of the group and the items after its partner.
        static const int kUse[] = {0, 2, 3, 4, 5};
        const int charged = std::min(int(items.size()) - 1, std::atoi(p[2]));
        std::vector<std::pair<PkgDemoItem, QDateTime>> used;
        for (int i = 0; i < charged; ++i) {
            // Charged at the usual price, give or take a tenth.
            const PkgDemoItem& it = items[size_t(kUse[i])];
            const std::int64_t amount = it.centavos * dice.between(90, 110) / 100;
            const QDateTime when = admitted.addSecs(3600 * (i + 1));
            line(QStringLiteral("I"), idnum, QStringLiteral("C%1AR").arg(900 + ++slip), it.revenue, it.item, amount, "D", company, when);
            PkgDemoItem shown = it;
            shown.centavos = amount;
            used.push_back({shown, when});
        }
        // The room charge and the two slips after it are not put in the used list, so they stay
        // outside the deal's figures.
        line(QStringLiteral("I"), idnum, QStringLiteral("C%1AR").arg(900 + ++slip), QStringLiteral("RB"), QString(),
             dice.between(20, 60) * 10000, "D", company, admitted.addSecs(7200));
        // Slips of the pharmacy and the central supply on the company account.
        line(QStringLiteral("I"), idnum, QStringLiteral("PH%1").arg(700100 + ++slip), QStringLiteral("PH"), QString(),
             dice.between(5, 40) * 1000, "D", company, admitted.addSecs(9000));
        line(QStringLiteral("I"), idnum, QStringLiteral("CS%1").arg(700100 + ++slip), QStringLiteral("CS"), QString(),
             dice.between(2, 20) * 1000, "D", company, admitted.addSecs(9600));

        // Only this admission has its package recorded; the other two have charged items that
        // match a package but no deal saved.
        if (n == 0) {
            // The saved deal: its lines, the unused items, the two summary rows, the not-charged
            // total and the deal's income or discount, and the package on the admission.
            const QString pkg = QLatin1String(p[1]);
            const std::int64_t deal = pkgRun(server, QStringLiteral("Select TotalGross From Build_File..tbCoAdmPackage Where PackageID = ?"),
                                             {pkg}).front().rows().front()[0].toCurrency().tenThousandths() / 100;
            std::int64_t actual = 0, notCharged = 0;
            for (const auto& [it, when] : used) {
                actual += it.centavos;
                pkgRun(server, QStringLiteral("Insert into Billing..tbPackage_Transaction (IDNum, RevenueID, ItemID, Description, Amount, "
                                              "Quantity, PackageID, RefNum, Credit, TransDate) values (?, ?, ?, ?, ?, 1, ?, '', '', ?)"),
                       {idnum, it.revenue, it.item, it.name, centavos(it.centavos), pkg, when});
            }
            for (size_t i = 0; i < items.size(); ++i) {
                bool isUsed = false;
                for (const auto& u : used)
                    isUsed = isUsed || (u.first.revenue == items[i].revenue && u.first.item == items[i].item) ||
                             (items[i].group != QLatin1String("0") && u.first.group == items[i].group);
                if (isUsed)
                    continue;
                notCharged += items[i].centavos;
                pkgRun(server, QStringLiteral("Insert into Billing..tbPackage_Unused (IDNum, RevenueID, ItemID, Description, Amount, Quantity, "
                                              "PackageID) values (?, ?, ?, ?, ?, 1, ?)"),
                       {idnum, items[i].revenue, items[i].item, items[i].name, centavos(items[i].centavos), pkg});
            }
            const QString name = pkgFirst(server, QStringLiteral("Select Package From Build_File..tbCoAdmPackage Where PackageID = '%1'").arg(pkg));
            for (const std::int64_t amount : {actual, deal - actual})
                pkgRun(server, QStringLiteral("Insert into Billing..tbPackage_Transaction (IDNum, RevenueID, ItemID, Description, Amount, "
                                              "PackageID) values (?, '', '', ?, ?, ?)"),
                       {idnum, name, centavos(amount), pkg});
            const QString ref = QStringLiteral("C%1AR").arg(900 + ++slip);
            // Both lines share one reference. The EP amount is positive when the deal is below the
            // items' worth and negative when above, and PackageValue ties both to the package.
            for (const auto& [code, amount] : {std::pair{QStringLiteral("PK"), notCharged}, std::pair{QStringLiteral("EP"), actual + notCharged - deal}})
                pkgRun(server, QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                              "Quantity, Amount, UserID, RoomID, DrCr, AccountNum, PackageMark, PackageValue, TransDate) "
                                              "values ('I', ?, ?, ?, ?, '', 1, ?, 'DEMO', ?, 'D', ?, 'PK', ?, ?)"),
                       {idnum, hospNum, ref, code, centavos(amount), room, company, pkg, now.addDays(-1)});
            pkgRun(server, QStringLiteral("Update Patient_Data..tbPatient2 Set PackageID = ? Where IDNum = ?"), {pkg, idnum});
        }
        // Visit and admission keep separate accounts: no OPDIdnum or CarriedIDNum is written that
        // would link them.
        if (n > 0) {
            // An earlier out-patient visit, not consolidated; the second one still has a request.
            const QString visit = QStringLiteral("P%1").arg(++visitNo);
            const QDateTime seen = admitted.addDays(-dice.between(2, 6));
            pkgRun(server, QStringLiteral("Insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum, Doctor1) "
                                          "values (?, ?, ?, ?, ?, ?)"),
                   {visit, hospNum, seen, seen.addSecs(7200), company, doctor});
            pkgRun(server, QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AdmDate, DcrDate, AccountNum, UserID, "
                                          "PostedDate, AccountStatus) values (?, ?, ?, ?, ?, 'DEMO', ?, 0)"),
                   {visit, hospNum, seen, seen.addSecs(7200), company, seen});
            line(QStringLiteral("O"), visit, QStringLiteral("C%1AR").arg(900 + ++slip), stock.front().revenue, stock.front().item,
                 stock.front().centavos, "D", company, seen.addSecs(1800));
            line(QStringLiteral("O"), visit, QStringLiteral("PH%1").arg(700100 + ++slip), QStringLiteral("PH"), QString(),
                 dice.between(3, 15) * 1000, "D", company, seen.addSecs(3600));
            // A doctor's fee goes on side P with the doctor as ItemID and has neither slip nor
            // room, so it has an insert of its own.
            pkgRun(server, QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Quantity, "
                                          "Amount, UserID, DrCr, AccountNum, TransDate) values ('O', ?, ?, 'MD', ?, 1, ?, 'DEMO', 'P', ?, ?)"),
                   {visit, hospNum, doctor, centavos(dice.between(3, 10) * 10000), company, seen.addSecs(5400)});
            // Dated 100 minutes into a visit of 120, so before its discharge.
            if (n == 2)
                pkgRun(server, QStringLiteral("Insert into Billing..tbVelkPendingRequest (RequestNum, IDNum, RevenueID, ItemID, RequestDate, "
                                              "Status) values (?, ?, 'LB', ?, ?, 'P')"),
                       {QStringLiteral("RQ%1").arg(900000 + n), visit, stock.front().item, seen.addSecs(6000)});
        }
        // Picks the patient and the branches of the next pass, so a pass must not be cut short
        // before this line.
        ++n;
    }
}

} // namespace server
