#include "reports/period/period_catalogue.h"
#include <functional>
#include <gtest/gtest.h>

using namespace period;

namespace {

PeriodChoices choices(const char* title)
{
    PeriodChoices c;
    c.reportType = QString::fromUtf8(title);
    c.site = QStringLiteral("DEMO");
    c.start = QDate(2026, 1, 1);
    c.end = QDate(2026, 3, 31);
    c.cutOff = QDate(2026, 4, 15);
    c.hospitalName = QStringLiteral("Hosp");
    c.hospitalAddress = QStringLiteral("Addr");
    c.userName = QStringLiteral("Clerk");
    c.userCode = QStringLiteral("U7");
    return c;
}

// Each value as "<type>:<text>", so that a text where a number belongs shows.
QStringList typed(const std::vector<db::Value>& values)
{
    QStringList out;
    for (const db::Value& v : values) {
        QString kind;
        switch (v.type()) {
        case db::VarType::String: kind = QStringLiteral("s"); break;
        case db::VarType::Integer: kind = QStringLiteral("i16"); break;
        case db::VarType::Double: kind = QStringLiteral("d"); break;
        default: kind = QStringLiteral("?"); break;
        }
        out << kind + u':' + v.toString();
    }
    return out;
}

} // namespace

TEST(PeriodCatalogue, EveryTitleOpensItsFileWithTypedValuesCaptionAndTree)
{
    struct Case {
        const char* title;
        std::function<void(PeriodChoices&)> set;
        const char* file;
        QStringList values;
        const char* caption;
        bool tree;
    };
    const QString s1 = QStringLiteral("s:01/01/2026"), s2 = QStringLiteral("s:03/31/2026");
    const QString name = QStringLiteral("s:Hosp"), addr = QStringLiteral("s:Addr"), empty = QStringLiteral("s:");
    const auto none = [](PeriodChoices&) {};
    const Case cases[] = {
        {"Summary Report - Accounts Receivable", none, "AccountsReceivable.rpt",
         {s1, s2, addr, empty, empty, "i16:1"}, "Summary Report - Accounts Receivable", true},
        {"Summary Report - Accounts Receivable",
         [](PeriodChoices& c) { c.withProfFee = true; c.scope = Scope::Company; c.companyCode = "C001"; },
         "AccountsReceivable_WithPF.rpt", {s1, s2, addr, empty, "s:C001", "i16:0"},
         "Summary Report - Accounts Receivable", true},
        {"Accounts Receivable - By Classification", none, "AccountsReceivableByClassification.rpt", {s1, s2, addr},
         "Accounts Receivable - By Classification", true},
        {"Account Receivable Report - Summary", none, "AccountReceivableReport.rpt", {s1, s2, name, addr, empty},
         "Account Receivable Report - Summary", true},
        {"Account Receivable Report - Summary", [](PeriodChoices& c) { c.byBusinessClass = true; },
         "AccountReceivableReportByBC.rpt", {s1, s2, name, addr, empty}, "Account Receivable Report - Summary", true},
        {"Account Receivable Report - Summary (Version 2)", none, "AccountReceivableSummaryVer2.rpt",
         {s1, s2, name, addr}, "Account Receivable Report - Summary (Version 2)", true},
        {"Account Receivable Report - Detailed (Version 2)", none, "AccountReceivableDetailVer2.rpt",
         {s1, s2, name, addr}, "Account Receivable Report - Detailed (Version 2)", true},
        {"Schedule - By Year", none, "ReceivableSchedule.rpt", {s1, s2, name, addr},
         "Schedule of Accounts Receivable - By Year", false},
        {"Schedule - By Year", [](PeriodChoices& c) { c.site = "VEQ"; }, "ReceivableSchedule_VEQ.rpt",
         {s1, s2, name, addr}, "Schedule of Accounts Receivable - By Year", false},
        {"Schedule - By Year", [](PeriodChoices& c) { c.site = "KTV"; }, "ReceivableSchedule.rpt",
         {s1, s2, name, addr}, "Schedule of Accounts Receivable - By Year", false},
        {"Schedule - By Month(Detailed)", none, "ReceivableSchedule_MonthlyDetailed.rpt", {s1, s2, name, addr},
         "Schedule of Accounts Receivable - By Month ( Detailed )", false},
        {"Schedule - By Month(Summary)", none, "ReceivableSchedule_Monthly.rpt", {s1, s2, name, addr},
         "Schedule of Accounts Receivable - By Month ( Summary )", false},
        {"SCHEDULE - PER PATIENT", none, "ReceivableSchedule_Patient.rpt",
         {s1, s2, "s:04/15/2026", "s:U7", name, addr}, "Schedule of Accounts Receivable - Per Patient", true},
        {"SCHEDULE - PER PATIENT DISC", none, "ReceivableSchedule_Patient.rpt",
         {s1, s2, "s:04/15/2026", "s:U7", name, addr}, "Schedule of Accounts Receivable - Per Patient Discharged",
         true},
        {"Personal Accounts With Balances", none, "MonthlyPersonalAccountsWithBalances.rpt", {s1, s2, addr},
         "Personal Accounts With Balances", true},
        {"Personal Accounts ( 5,000.00 Up)", [](PeriodChoices& c) { c.amount = 12500; },
         "MonthlyPersonalAccounts5TUp.rpt", {s1, s2, addr, "d:12500"}, "Individual Accounts With Balances", false},
        {"Personal Accounts ( 5,000.00 Up)", [](PeriodChoices& c) { c.cutOffLayout = true; c.amount = 5000; },
         "MonthlyPersonalAccounts5TUp_CutOff.rpt", {s1, s2, addr, "d:5000"}, "Individual Accounts With Balances",
         false},
        {"Overall Statement of Accounts", none, "OverAllStatementOfAccountAll.rpt",
         {empty, s1, s2, "s:J", addr, "s:Clerk"}, "Overall Statement of Accounts", false},
        {"Overall Statement of Accounts", [](PeriodChoices& c) { c.cutOffLayout = true; },
         "OverAllStatementOfAccountAll_CutOff.rpt", {empty, s1, s2, "s:J", addr, "s:Clerk"},
         "Overall Statement of Accounts", false},
        {"Medicare Balances Report", none, "MedicareBalances.rpt", {s1, s2, "s:Clerk"}, "Medicare Balances Report",
         false},
        {"Medicare Balances Report", [](PeriodChoices& c) { c.cutOffLayout = true; }, "MedicareBalances_CutOff.rpt",
         {s1, s2, "s:Clerk"}, "Medicare Balances Report", false},
        {"Aging Report", [](PeriodChoices& c) { c.site = "KTV"; }, "SummaryOfAccountsAgingDetails.rpt",
         {s2, "s:03/31/2026 23:59:59.99", empty, name, addr}, "Aging Report", true},
        {"Aging Report", [](PeriodChoices& c) { c.site = "KTV"; c.detailed = false; },
         "SummaryOfAccountsAgingSummary.rpt", {s2, "s:03/31/2026 23:59:59.99", empty, name, addr}, "Aging Report",
         true},
        // Compared upper-cased: the caption is still the title as passed.
        {"medicare balances REPORT", none, "MedicareBalances.rpt", {s1, s2, "s:Clerk"}, "medicare balances REPORT",
         false},
    };
    for (const Case& k : cases) {
        PeriodChoices c = choices(k.title);
        k.set(c);
        const PeriodReport r = periodReport(c);
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.reportType, r.file).toStdString());
        EXPECT_EQ(r.file, QLatin1String(k.file));
        EXPECT_EQ(typed(r.values), k.values);
        EXPECT_EQ(r.caption, QLatin1String(k.caption));
        EXPECT_EQ(r.groupTree, k.tree);
        EXPECT_EQ(r.procedure.isEmpty(), !QString::fromUtf8(k.title).startsWith(QLatin1String("SCHEDULE - PER")));
    }
}

TEST(PeriodCatalogue, TitlesWithoutAnEntryPrintNothing)
{
    for (const char* title : {"Doctors Commission - Laboratory", "Breakdown Analysis", "", "Schedule - By Year "}) {
        const PeriodReport r = periodReport(choices(title));
        EXPECT_TRUE(r.file.isEmpty()) << title;
        EXPECT_TRUE(r.values.empty()) << title;
        EXPECT_TRUE(r.procedure.isEmpty()) << title;
    }
}

TEST(PeriodCatalogue, PerPatientSchedulesSendTheirProcedureExactly)
{
    PeriodChoices c = choices("SCHEDULE - PER PATIENT");
    EXPECT_EQ(periodReport(c).procedure,
              QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '01/01/2026', "
                             "'03/31/2026','04/15/2026','U7'"));
    c.reportType = QStringLiteral("Schedule - Per Patient Disc");
    c.userCode = QStringLiteral("O'NEIL");
    EXPECT_EQ(periodReport(c).procedure,
              QStringLiteral("Billing..sp_VELK_Load_ReceivableSchedule_Cutoff_CurrentDischarged '01/01/2026', "
                             "'03/31/2026','04/15/2026','O''NEIL'"));
}

TEST(PeriodCatalogue, ScopeValuesFollowTheOptionChosen)
{
    struct Case {
        Scope scope;
        const char *company, *businessClass;
        std::int16_t flag;
    } const cases[] = {
        {Scope::Company, "C001", "", 0},
        {Scope::BusinessClass, "", "B1", 1},
        {Scope::Personal, "PERSONAL", "", 1},
        {Scope::All, "", "", 1},
        {Scope::None, "", "", 1},
    };
    for (const Case& k : cases) {
        const ScopeValues v = scopeValues(k.scope, QStringLiteral("C001"), QStringLiteral("B1"));
        EXPECT_EQ(v.company, QLatin1String(k.company));
        EXPECT_EQ(v.businessClass, QLatin1String(k.businessClass));
        EXPECT_EQ(v.flag, k.flag);
    }
}

TEST(PeriodCatalogue, CutOffBoxOnlyForTheFiveTitlesAsPassed)
{
    for (const char* t : {"Receivable Discharges", "Overall Statement of Accounts", "Receivable Discharges Summary",
                          "Personal Accounts ( 5,000.00 Up)", "Medicare Balances Report"})
        EXPECT_TRUE(titleOffersCutOff(QString::fromUtf8(t))) << t;
    for (const char* t : {"RECEIVABLE DISCHARGES", "Receivable Discharges - KTV", "Medicare Balances", ""})
        EXPECT_FALSE(titleOffersCutOff(QString::fromUtf8(t))) << t;
}

TEST(PeriodCatalogue, AmountReadsGroupingAndRefusesText)
{
    const struct {
        const char* text;
        std::optional<double> amount;
    } cases[] = {
        {"5000.00", 5000},   {"12,500.00", 12500}, {" 1 2 500", 12500}, {"7500abc", 7500},
        {"abc", std::nullopt}, {"", std::nullopt}, {".", std::nullopt},  {"-", std::nullopt},
    };
    for (const auto& k : cases)
        EXPECT_EQ(readAmount(QString::fromUtf8(k.text)), k.amount) << k.text;
}
