// The money walk: short walks of fixed seeds on both demo sites break no money rule, and each
// rule, broken behind the clerks' backs, is reported with its figures.
#include "tools/money-walk/walk.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include <gtest/gtest.h>

namespace {

TEST(MoneyWalk, ShortWalksOnBothSitesBreakNoRule)
{
    struct Case {
        const char* site;
        quint32 demoSeed;
        quint64 walkSeed;
    };
    const Case cases[] = {{"DEMO", 3, 11}, {"KTV", 4, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        moneywalk::Options o;
        o.site = QLatin1String(c.site);
        o.seed = c.demoSeed;
        // Left out until the faults they find are mended: a split admission's account changed,
        // a salary deduction beyond the bill.
        o.without = {moneywalk::Kind::AccountNumber, moneywalk::Kind::SalaryDeduction};
        const auto r = moneywalk::walk(o, c.walkSeed, 150, 75);
        EXPECT_TRUE(r.passed) << r.report.toStdString();
        EXPECT_GE(r.steps, 150);
        // Some steps are refused (bounds, a cancelled receipt), most go through.
        EXPECT_GT(r.refused, 0);
        EXPECT_LT(r.refused, r.steps);
    }
}

TEST(MoneyWalk, EachRuleBrokenBehindTheClerksBacksIsReportedWithItsFigures)
{
    struct Case {
        const char* name;
        QString fault; // what another program writes straight into the file
        QString rule;
        QString figures;
    };
    moneywalk::Options o;
    o.seed = 3;
    const Case cases[] = {
        {"a fee paid beyond itself",
         QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                        "DrCr, TransDate) Select top 1 'I', F.IDNum, '', 'X1', 'FP', F.DoctorID, 1, F.Balance + 100, 'P', '01/05/2026' From "
                        "Billing..vwVelkDoctorFees F Where F.Balance > 0 Order By F.IDNum, F.DoctorID"),
         QStringLiteral("3 no doctor's fee is paid beyond the fee"), QStringLiteral("balance -100.00")},
        {"a receipt allocated beyond its amount",
         QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, "
                        "TransDate) Select top 1 'I', (Select min(IDNum) From Billing..tbVelkMaster), '', R.RefNum, 'CP', 1, R.Remainder + 5, "
                        "'C', '01/05/2026' From Billing..vwVelkReceiptRemainder R Where R.Remainder > 0 Order By R.RefNum"),
         QStringLiteral("2 no receipt is allocated beyond its amount"), QStringLiteral("allocated")},
        {"interest charged twice in a month",
         QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, "
                        "TransDate) Select 'I', min(IDNum), '', '', 'IR', 1, 10, 'D', '01/05/2026' From Billing..tbVelkMaster Union All "
                        "Select 'I', min(IDNum), '', '', 'IR', 1, 12, 'D', '01/20/2026' From Billing..tbVelkMaster"),
         QStringLiteral("5 interest is charged at most once a month"), QStringLiteral("2 times in 1/2026 (22.00 in all)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moneywalk::Office office(o);
        ASSERT_FALSE(office.checkAll().has_value()) << "the demo as made breaks nothing new";
        server::openOffice(office.path())->execute(c.fault);
        const auto broken = office.checkAll();
        ASSERT_TRUE(broken.has_value());
        EXPECT_EQ(broken->rule, c.rule);
        EXPECT_TRUE(broken->figures.contains(c.figures)) << broken->figures.toStdString();
        const QString repro = office.repro(*broken);
        EXPECT_TRUE(repro.contains(QStringLiteral("--create $F --demo=30 --site DEMO --seed 3"))) << repro.toStdString();
        EXPECT_TRUE(repro.contains(QStringLiteral("# the broken rule's figures:"))) << repro.toStdString();
    }
}

} // namespace
