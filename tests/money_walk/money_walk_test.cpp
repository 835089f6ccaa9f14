// The money walk: short walks of fixed seeds on both demo sites break no money rule, and each
// rule, broken behind the clerks' backs, is reported with its figures.
#include "tools/money-walk/walk.h"
#include "app/modar.h"
#include "ledger/posting.h"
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
        // Two charges of the run, each marked as the run marks its lines (an interest line a clerk
        // enters by hand is no run's charge: the test below).
        {"interest charged twice in a month",
         QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, "
                        "TransDate) Select 'I', min(IDNum), '', '', 'IR', 1, 10, 'D', '01/05/2026' From Billing..tbVelkMaster Union All "
                        "Select 'I', min(IDNum), '', '', 'IR', 1, 12, 'D', '01/20/2026' From Billing..tbVelkMaster; "
                        "Insert into Billing..tbVelkInterestCharges (IDNum, InterestMonth, AccountNum, InterestDate, Rate, Balance, "
                        "Interest, LineID, UserID) Select IDNum, Case When Day(TransDate) = 5 Then '2025-12' Else '2026-01' End, '', "
                        "TransDate, 2, 1000, Amount, LineID, 'DEMO' From Billing..tbVelkTransactions Where RevenueID = 'IR' And "
                        "TransDate In ('01/05/2026', '01/20/2026')"),
         QStringLiteral("5 interest is charged at most once a month"), QStringLiteral("by 2 runs dated in 1/2026 (22.00 in all)")},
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

// Interest a clerk enters by hand, as a correction that gives a negative amount back (so adds
// an interest line), is no second charge of the interest run: two clerks each adding a centavo
// to an account the run charged this month break no rule (the correction's bounds hold it).
TEST(MoneyWalk, AClerksInterestEntryIsNoSecondChargeOfTheRun)
{
    moneywalk::Options o;
    o.seed = 3;
    moneywalk::Office office(o);
    // The interest run on the patients' own accounts over the last months, as the walk runs it.
    moneywalk::Step run;
    run.kind = moneywalk::Kind::Interest;
    run.pick = 0;  // the patients' own accounts
    run.pick2 = 5; // from five months back
    ASSERT_FALSE(office.step(run).has_value());
    auto server = server::openOffice(office.path());
    const auto charged = server->execute(QStringLiteral(
        "Select top 1 V.IDNum, V.HospNum, V.AccountNum From Billing..tbVelkInterestCharges C Join Billing..tbVelkMaster V "
        "On V.IDNum = C.IDNum Order By V.IDNum"));
    ASSERT_FALSE(charged.front().rows().empty()) << "the run charged some account";
    const auto& a = charged.front().rows().front();
    ledger::posting::EntryLine l;
    l.deptCode = QStringLiteral("IR");
    l.quantity = QStringLiteral("1");
    l.amount = QStringLiteral("-0.01");
    l.drCr = QStringLiteral("D");
    ledger::posting::EntryContext c;
    c.patientType = ModAR::PatientType(a[0].text());
    c.idNum = a[0].text();
    c.hospNum = a[1].text();
    c.account = a[2].text();
    c.user = QStringLiteral("DEMO");
    c.entryMode = false;
    const QString text = ledger::posting::saveChargesStatement(l, c, QString());
    for (int clerk = 0; clerk < 2; ++clerk)
        server::openOffice(office.path())->execute(text);
    EXPECT_EQ(server->execute(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where RevenueID = 'IR' And IDNum = '%1'")
                                  .arg(a[0].text()))
                  .front()
                  .field(0)
                  .toInt(),
              3);
    const auto broken = office.checkAll();
    EXPECT_FALSE(broken.has_value()) << broken->rule.toStdString() << ": " << broken->figures.toStdString();
}

// Each kind of step of more_steps.cpp finds what it needs in a demo and reaches its save: a
// kind whose choice finds nothing, or whose every save is refused, would walk without walking.
// Some kinds act on what another made first (a batch allocation before its correction, a
// posted month before its bank file).
TEST(MoneyWalk, EachFurtherKindFindsItsFiguresAndCommits)
{
    using moneywalk::Kind;
    struct Case {
        Kind kind;
        std::vector<Kind> before;
    };
    const Case cases[] = {
        {Kind::BatchAllocation, {}},
        {Kind::BatchCorrection, {Kind::BatchAllocation, Kind::BatchAllocation, Kind::BatchAllocation}},
        {Kind::Discount, {}},
        {Kind::Consolidation, {}},
        {Kind::Unconsolidation, {}},
        {Kind::PromissoryNote, {}},
        {Kind::CommissionRun, {}},
        {Kind::BankFile, {Kind::Disbursement, Kind::Disbursement, Kind::Disbursement}},
        {Kind::DoctorFile, {}},
        {Kind::Transmittal, {}},
        {Kind::ReferralDocument, {}},
        {Kind::RentalAssessment, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(moneywalk::kindName(c.kind).toStdString());
        moneywalk::Options o;
        o.seed = 3;
        moneywalk::Office office(o);
        const auto run = [&](Kind k, quint32 pick) {
            moneywalk::Step s;
            s.kind = k;
            s.pick = pick;
            s.pick2 = pick * 7 + 2;
            const auto broken = office.step(s);
            EXPECT_FALSE(broken.has_value()) << broken->rule.toStdString() << ": " << broken->figures.toStdString();
        };
        quint32 pick = 0;
        for (Kind k : c.before)
            run(k, pick++);
        const int runBefore = office.stepsRun(), refusedBefore = office.stepsRefused();
        for (quint32 i = 0; i < 8; ++i)
            run(c.kind, pick++);
        EXPECT_GT(office.stepsRun() - runBefore - (office.stepsRefused() - refusedBefore), 0);
    }
}

} // namespace

namespace {

// What a posting pays is read again after every later step: the bank file and the local copy of
// each posted period, as the desk prepares and prints them, and the shortfalls its postings
// moved. A posted line changed behind the clerks' backs changes both; the doctor's bank account
// changed in his file changes neither (the posting keeps the account it paid).
TEST(MoneyWalk, WhatAPostingPaysIsReadAgainAfterEveryStep)
{
    struct Case {
        const char* name;
        QString change;
        const char* part; // the reading that shows it; nullptr: nothing changes
    };
    const QString postedLine = QStringLiteral(
        "(Select max(D.LineID) From Billing..tbVelkFeeDisbursement D Where D.PostingID = (Select max(PostingID) From "
        "Billing..tbVelkPostedDisbursement) And D.PaidCopy = '%1')");
    const QString rateRaised = QStringLiteral("Update Billing..tbVelkFeeDisbursement Set PaidRate = isnull(PaidRate, 0) + 0.05 Where LineID = ");
    const Case cases[] = {
        {"the withholding of a fee paid through the bank raised after its posting", rateRaised + postedLine.arg(QLatin1String("B")),
         "bank file"},
        {"the withholding of a fee paid by hand raised after its posting", rateRaised + postedLine.arg(QLatin1String("L")), "local copy"},
        {"a posted doctor's bank account changed in his file",
         QStringLiteral("Update Build_File..tbCoDoctor Set BankAccount = '999-000' Where DoctorID In (Select T.ItemID From "
                        "Billing..tbVelkTransactions T Where T.LineID = ") + postedLine.arg(QLatin1String("B")) + QStringLiteral(")"),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moneywalk::Options o;
        o.seed = 3;
        moneywalk::Office office(o);
        // The desk posts the cash patients' fees of a month, both copies, as the walk does: the
        // months back from this one until a posting pays through the bank and by hand.
        auto server = server::openOffice(office.path());
        const auto count = [&](const QString& sql) { return server->execute(sql).front().field(0).toInt(); };
        const auto paidBy = [&](const char* copy) {
            return count(QStringLiteral("Select count(*) From Billing..tbVelkFeeDisbursement Where PaidCopy = '%1' And PostingID = "
                                        "(Select max(PostingID) From Billing..tbVelkPostedDisbursement)").arg(QLatin1String(copy)));
        };
        for (quint32 back = 0; back < 4 && (paidBy("B") == 0 || paidBy("L") == 0); ++back) {
            moneywalk::Step post;
            post.kind = moneywalk::Kind::Disbursement;
            post.pick = 9;         // cash patients, both copies
            post.pick2 = back * 2; // cash fees of `back` months ago
            ASSERT_FALSE(office.step(post).has_value());
        }
        ASSERT_GT(paidBy("B"), 0);
        ASSERT_GT(paidBy("L"), 0);
        ASSERT_FALSE(office.checkAll().has_value());
        server->execute(c.change);
        const auto broken = office.checkAll();
        if (!c.part) {
            EXPECT_FALSE(broken.has_value()) << broken->figures.toStdString();
            continue;
        }
        ASSERT_TRUE(broken.has_value());
        EXPECT_EQ(broken->rule, QStringLiteral("4 what a posting pays never changes after it")) << broken->figures.toStdString();
        EXPECT_TRUE(broken->figures.contains(QLatin1String(c.part))) << broken->figures.toStdString();
    }
}

} // namespace
