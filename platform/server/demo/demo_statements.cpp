#include "platform/server/demo/demo_statements.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"

namespace server {
namespace {

quint32 summaryStreamSeed(quint32 seed)
{
    quint32 h = 2166136261u ^ seed;
    for (const char* p = "statement summaries"; *p; ++p)
        h = (h ^ quint32(static_cast<unsigned char>(*p))) * 16777619u;
    return h;
}

std::int64_t units(const db::Value& v) { return storedMoney(v).tenThousandths(); }

} // namespace

void fillStatementSummaryDemo(Server& server, quint32 seed)
{
    Dice dice(summaryStreamSeed(seed));
    auto exec = [&server](const QString& sql, const std::vector<db::Value>& binds = {}) { return server.run(sql, binds); };

    // The PHIC benefit groups, by their codes: 1 room and board, 2 drugs and medicines,
    // 3 x-ray, lab. and others, 4 operating room.
    static const char* const kGroups[][2] = {
        {"RB", "1"}, {"PH", "2"}, {"CS", "2"}, {"LB", "3"}, {"XR", "3"}, {"CT", "3"},
        {"US", "3"}, {"HS", "3"}, {"PT", "3"}, {"OR", "4"}, {"DR", "4"},
    };
    for (const auto& g : kGroups)
        exec(QStringLiteral("Update Build_File..tbCoRevenueCode set MedicareType = ? where RevenueID = ?"),
             {QLatin1String(g[1]), QLatin1String(g[0])});

    // The package deals, and a few admissions on one.
    DemoTable packages(server, QStringLiteral("Build_File..tbCoAdmPackage"), {"PackageID", "Package"});
    static const char* const kPackages[][2] = {{"PK001", "NORMAL DELIVERY PACKAGE"},
                                               {"PK002", "CAESAREAN SECTION PACKAGE"},
                                               {"PK003", "CATARACT SURGERY PACKAGE"},
                                               {"PK004", "EXECUTIVE CHECK-UP PACKAGE"}};
    for (const auto& p : kPackages)
        packages.insert({QLatin1String(p[0]), QLatin1String(p[1])});
    const auto admissions = exec(QStringLiteral("Select IDNum, HospNum, AccountNum From Patient_Data..tbPatient Order By IDNum"));
    for (const auto& a : admissions.front().rows())
        if (dice.percent(8))
            exec(QStringLiteral("Update Patient_Data..tbPatient2 set PackageID = ? where IDNum = ?"),
                 {QLatin1String(dice.pick(kPackages)[0]), a[0]});

    // The PHIC member data of every admission with the benefit.
    static const char* const kTypes[] = {"EMPLOYED", "SELF-EMPLOYED", "OFW", "INDIGENT", "LIFETIME MEMBER"};
    DemoTable members(server, QStringLiteral("Billing..tbVelkPHICMember"), {"IDNum", "MedicareType", "MemberName", "MemAddress"});
    const auto phic = exec(QStringLiteral(
        "Select distinct T.IDNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, ''), "
        "isnull(M.Housestreet, '') + ' ' + isnull(M.Barangay, '') From Billing..tbVelkTransactions T "
        "Join Patient_Data..tbMaster M On M.HospNum = T.HospNum Where T.RevenueID = 'MC' Order By T.IDNum"));
    for (const auto& m : phic.front().rows()) {
        const bool dependent = dice.percent(30);
        members.insert({m[0], QLatin1String(dice.pick(kTypes)),
                        dependent ? QStringLiteral("SPOUSE OF ") + m[1].text() : m[1].text(),
                        dependent ? QStringLiteral("%1 RIZAL AVE.").arg(dice.between(1, 999)) : m[2].text()});
    }

    // The HMO shares of a few discharged HMO admissions that are not split: the first one's
    // shares total 0, the second has a second HMO.
    const auto hmo = exec(QStringLiteral(
        "Select P.IDNum, P.AccountNum From Patient_Data..tbPatient P Where P.AccountNum like 'H%' and P.DcrDate is not null "
        "and isnull(P.isMultiple, 0) = 0 Order By P.IDNum"));
    DemoTable shares(server, QStringLiteral("Billing..tbBillHMOCharges"),
                     {"IDNum", "RevenueID", "ItemID", "Description", "ChargeAmount", "PHIC", "Amount", "Excess", "Discount",
                      "DrCr", "LGRP", "Payment", "MedicareType", "SecondaryAmount", "PrimaryAccount", "SecondaryAccount",
                      "PrimaryInCost", "SecondaryInCost"});
    int n = 0;
    for (const auto& a : hmo.front().rows()) {
        if (n >= 6)
            break;
        if (n > 0 && !dice.percent(40))
            continue;
        const auto rows = exec(QStringLiteral(
                                   "Select L.RevenueID, L.DrCr, case when L.DrCr = 'P' then L.ItemID else '' end, "
                                   "isnull(R.ItemName, L.RevenueID), sum(S.SignedAmount) From Billing..vwVelkSignedLines S "
                                   "Join Billing..tbVelkTransactions L On L.LineID = S.LineID "
                                   "Left Join Build_File..tbCoRevenueCode R On R.RevenueID = L.RevenueID "
                                   "Where L.IDNum = ? and S.SignedAmount > 0 and S.PHICBenefit is null "
                                   "Group By L.RevenueID, L.DrCr, case when L.DrCr = 'P' then L.ItemID else '' end, "
                                   "isnull(R.ItemName, L.RevenueID)"),
                               {a[0]});
        if (rows.front().rows().empty())
            continue;
        const bool zero = n == 0, second = n == 1;
        const QString secondHMO = second ? (a[1].text() == QLatin1String("H001") ? QStringLiteral("H002") : QStringLiteral("H001"))
                                         : QString();
        for (const auto& r : rows.front().rows()) {
            const std::int64_t amount = units(r[4]);
            const std::int64_t share = zero ? 0 : amount * dice.between(50, 90) / 10000 * 100;
            const std::int64_t share2 = second ? (amount - share) * dice.between(20, 60) / 10000 * 100 : 0;
            const auto money = [](std::int64_t v) { return db::Value::fromScaledCurrency(v); };
            shares.insert({a[0], r[0], r[2], r[3], money(amount), money(0), money(share), money(amount - share - share2),
                           money(0), r[1], QStringLiteral("C"), money(0), QString(), money(share2), a[1], secondHMO,
                           money(0), money(0)});
        }
        ++n;
    }
}

} // namespace server
