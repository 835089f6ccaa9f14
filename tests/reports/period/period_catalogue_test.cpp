/*
 * Checks how a report title and the dialog's choices become a print job: layout file, typed values
 * in order, caption, group tree, and where needed a server procedure, a day walk or subreports.
 * Tests fill a PeriodChoices, pass it to periodReport or dayReport, and compare the returned
 * PeriodReport with literal expectations. The two large tables start each row from the same
 * baseline and then apply that row's changes, so a row shows just what differs. Smaller tests take
 * the scope values, the cut-off titles and the amount parser on their own. No state is shared
 * between tests.
 */
#include "reports/period/period_catalogue.h"
#include <functional>
#include <gtest/gtest.h>

using namespace period;

namespace {

// Builds the baseline the table rows start from. Fields not set here, such as scope, detailed and
// cutOffLayout, keep the defaults of PeriodChoices, and the expected files depend on those: with
// detailed untouched, "Rentals" must open RentalDetailed.rpt.
PeriodChoices choices(const char* title)
{
    PeriodChoices c;
    c.reportType = QString::fromUtf8(title);
    // A site for which the tables expect the general layouts. Rows that need a site's own
    // behaviour replace it, as VEQ does to get ReceivableSchedule_VEQ.rpt.
    c.site = QStringLiteral("DEMO");
    // Start, end and cut-off are three different days, so a value taken from the wrong field or
    // sent in the wrong order changes the compared text.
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
        // The type has to be part of the text: toString alone would give "1" for both a number and
        // a string, and a report parameter sent with the wrong type would pass unnoticed.
        switch (v.type()) {
        case db::VarType::String: kind = QStringLiteral("s"); break;
        case db::VarType::Integer: kind = QStringLiteral("i16"); break;
        case db::VarType::Double: kind = QStringLiteral("d"); break;
        case db::VarType::Date: kind = QStringLiteral("date"); break;
        case db::VarType::Currency: kind = QStringLiteral("c"); break;
        // A type not listed above becomes "?", which no expected value uses, so the comparison
        // fails instead of hiding it.
        default: kind = QStringLiteral("?"); break;
        }
        // Dates get a fixed month/day/year pattern, so the result doesn't hang on how db::Value
        // prints a date. Other types use their own text, in which a currency drops trailing zeros:
        // 12500.10 reads "c:12500.1" and 5000 reads "c:5000".
        out << kind + u':' + (v.type() == db::VarType::Date ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : v.toString());
    }
    return out;
}

} // namespace

// Runs each row through periodReport and compares the whole result. A title may appear in several
// rows, one for each option or site that changes its file or values.
TEST(PeriodCatalogue, EveryTitleOpensItsFileWithTypedValuesCaptionAndTree)
{
    struct Case {
        const char* title;
        // Changes the baseline for one row. It runs after the defaults are filled in, so whatever
        // it sets wins.
        std::function<void(PeriodChoices&)> set;
        const char* file;
        QStringList values;
        const char* caption;
        bool tree;
    };
    // The period is expected as text, not as a date value: a "date:" prefix here would mean the
    // catalogue had changed the parameter's type.
    const QString s1 = QStringLiteral("s:01/01/2026"), s2 = QStringLiteral("s:03/31/2026");
    // A blank parameter is still sent, as an empty string. Values are matched by position, so
    // leaving it out would shift those after it.
    const QString name = QStringLiteral("s:Hosp"), addr = QStringLiteral("s:Addr"), empty = QStringLiteral("s:");
    // A lambda that does nothing, because the loop calls set for each row and calling an empty
    // std::function would throw.
    const auto none = [](PeriodChoices&) {};
    // In the first row the untouched scope gives two blanks and flag 1; in the second,
    // Scope::Company fills in "C001" and turns the flag to 0. The aging rows send no start date:
    // the end date goes twice, first plain and then with 23:59:59.99, so that the second covers
    // the whole last day.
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
        {"Personal Accounts ( 5,000.00 Up)", [](PeriodChoices& c) { c.amount = db::Currency::fromCents(1250010); },
         "MonthlyPersonalAccounts5TUp.rpt", {s1, s2, addr, "c:12500.1"}, "Individual Accounts With Balances", false},
        {"Personal Accounts ( 5,000.00 Up)", [](PeriodChoices& c) { c.cutOffLayout = true; c.amount = db::Currency::fromWhole(5000); },
         "MonthlyPersonalAccounts5TUp_CutOff.rpt", {s1, s2, addr, "c:5000"}, "Individual Accounts With Balances",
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
        // Must come before periodReport, which sees the choices only as they stand when it is
        // called.
        k.set(c);
        const PeriodReport r = periodReport(c);
        // Set after the report is built because the trace names the chosen file. Several rows
        // share a title, and the file helps tell which of them failed.
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.reportType, r.file).toStdString());
        EXPECT_EQ(r.file, QLatin1String(k.file));
        EXPECT_EQ(typed(r.values), k.values);
        EXPECT_EQ(r.caption, QLatin1String(k.caption));
        EXPECT_EQ(r.groupTree, k.tree);
        // Only the per-patient schedules carry a procedure. The prefix test is case-sensitive, so
        // "SCHEDULE - PER PATIENT" must have one while "Schedule - By Year" must not. A new row
        // with a procedure under another title would need this condition widened.
        EXPECT_EQ(r.procedure.isEmpty(), !QString::fromUtf8(k.title).startsWith(QLatin1String("SCHEDULE - PER")));
    }
}

// An unknown title gives an empty report, not an error, so a caller can recognise it by the empty
// file name.
TEST(PeriodCatalogue, TitlesWithoutAnEntryPrintNothing)
{
    // The last title differs from a known one by a trailing space alone. Letter case is ignored in
    // the lookup, but spaces are not trimmed.
    for (const char* title : {"Doctors Commission - Laboratory", "Breakdown Analysis", "", "Schedule - By Year "}) {
        const PeriodReport r = periodReport(choices(title));
        EXPECT_TRUE(r.file.isEmpty()) << title;
        EXPECT_TRUE(r.values.empty()) << title;
        EXPECT_TRUE(r.procedure.isEmpty()) << title;
    }
}

// The statement is compared character by character, including the uneven spacing after the commas
// and the different spelling of the database name in the two variants.
TEST(PeriodCatalogue, PerPatientSchedulesSendTheirProcedureExactly)
{
    PeriodChoices c = choices("SCHEDULE - PER PATIENT");
    EXPECT_EQ(periodReport(c).procedure,
              QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '01/01/2026', "
                             "'03/31/2026','04/15/2026','U7'"));
    // The mixed-case title must still find its entry, here the variant for discharged patients.
    c.reportType = QStringLiteral("Schedule - Per Patient Disc");
    // A quote inside the user code has to be doubled within the SQL literal: O'NEIL becomes
    // 'O''NEIL'. Undoubled, it would end the literal early and break the statement.
    c.userCode = QStringLiteral("O'NEIL");
    EXPECT_EQ(periodReport(c).procedure,
              QStringLiteral("Billing..sp_VELK_Load_ReceivableSchedule_Cutoff_CurrentDischarged '01/01/2026', "
                             "'03/31/2026','04/15/2026','O''NEIL'"));
}

// Shows which code survives for each scope. The flag is 0 for Company and 1 for the other four,
// and Personal puts the fixed word PERSONAL in the company's place.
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
        // Both codes are passed for every scope, so an expected blank proves that the code not
        // chosen is dropped even when the caller supplies it.
        const ScopeValues v = scopeValues(k.scope, QStringLiteral("C001"), QStringLiteral("B1"));
        EXPECT_EQ(v.company, QLatin1String(k.company));
        EXPECT_EQ(v.businessClass, QLatin1String(k.businessClass));
        EXPECT_EQ(v.flag, k.flag);
    }
}

// This check is case-sensitive, unlike the title lookup in periodReport: "RECEIVABLE DISCHARGES"
// gets no cut-off box. The whole title counts too, so a longer or shorter form of a listed one is
// refused.
TEST(PeriodCatalogue, CutOffBoxOnlyForTheFiveTitlesAsPassed)
{
    for (const char* t : {"Receivable Discharges", "Overall Statement of Accounts", "Receivable Discharges Summary",
                          "Personal Accounts ( 5,000.00 Up)", "Medicare Balances Report"})
        EXPECT_TRUE(titleOffersCutOff(QString::fromUtf8(t))) << t;
    for (const char* t : {"RECEIVABLE DISCHARGES", "Receivable Discharges - KTV", "Medicare Balances", ""})
        EXPECT_FALSE(titleOffersCutOff(QString::fromUtf8(t))) << t;
}

// Commas and spaces are skipped and reading stops at the first character that can't belong to the
// number, so " 1 2 500" gives 12500 and "7500abc" gives 7500. Text without a digit, or a number
// too large to hold, gives no amount.
TEST(PeriodCatalogue, AmountReadsGroupingAndRefusesText)
{
    const struct {
        const char* text;
        // No amount is kept apart from zero: std::nullopt does not compare equal to a Currency of
        // 0, so unreadable text can't pass as a limit of nothing.
        std::optional<db::Currency> amount;
    } cases[] = {
        {"5000.00", db::Currency::fromWhole(5000)}, {"12,500.00", db::Currency::fromWhole(12500)},
        {" 1 2 500", db::Currency::fromWhole(12500)}, {"7500abc", db::Currency::fromWhole(7500)},
        // A binary fraction would print the accounts owing 0.0999... as owing 0.10.
        {"0.10", db::Currency::fromCents(10)}, {"1,234.565", db::Currency::fromTenThousandths(12345650)},
        {"abc", std::nullopt}, {"", std::nullopt}, {".", std::nullopt},  {"-", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& k : cases)
        EXPECT_EQ(readAmount(QString::fromUtf8(k.text)), k.amount) << k.text;
}

// The titles of the discharges, collections, discounts, out-patient statements, census, posted
// referrals, rentals and fringe benefits: each option and site that changes the file, with the
// values in order and typed, the caption, the tree and whether the dialog closes first.
TEST(PeriodCatalogue, TheDischargeCollectionRentalAndBenefitTitles)
{
    // Has one more expectation than the first table's rows: closes says whether the dialog must be
    // gone before the viewer opens.
    struct Case {
        const char* title;
        std::function<void(PeriodChoices&)> set;
        const char* file;
        QStringList values;
        const char* caption;
        bool tree, closes;
    };
    const QString s1 = QStringLiteral("s:01/01/2026"), s2 = QStringLiteral("s:03/31/2026");
    const QString name = QStringLiteral("s:Hosp"), addr = QStringLiteral("s:Addr"), tin = QStringLiteral("s:TIN-1"),
                  tel = QStringLiteral("s:TEL-2");
    const auto none = [](PeriodChoices&) {};
    // Switches from the default detailed layout to the summary one. It is also given to "Monthly
    // Rentals", where the expected file shows that the choice has no effect.
    const auto summary = [](PeriodChoices& c) { c.detailed = false; };
    const auto cutOff = [](PeriodChoices& c) { c.cutOffLayout = true; };
    const Case cases[] = {
        // Walked day by day: the title stands for its first day.
        {"Receivable Discharges", none, "ReceivableDischarges.rpt", {s1, s1}, "Receivable Discharges", false, false},
        {"Receivable Discharges", cutOff, "ReceivableDischarges_CutOff.rpt", {s1, s1}, "Receivable Discharges", false, false},
        // The prooflist never reads the cut-off box.
        {"Receivable Discharges - KTV", cutOff, "ReceivableDischarges_KTVProoflist.rpt", {s1, s1, "s:U7"},
         "Receivable Discharges - KTV", false, false},
        {"Receivable Discharges Summary", none, "ReceivableDischargesSummaryrpt.rpt", {s1, s2, "s:Clerk", "s:Officer"},
         "Receivable Discharges Summary", false, false},
        {"Receivable Discharges Summary", cutOff, "ReceivableDischargesSummaryrpt_CutOff.rpt",
         {s1, s2, "s:Clerk", "s:Officer"}, "Receivable Discharges Summary", false, false},
        {"Schedule of Collection", none, "ScheduleOfCollection.rpt", {s1, s2, addr}, "Schedule of Collection", false, false},
        {"Unallocated Collections", none, "UnallocatedPayments.rpt", {s1, s2}, "List of Unallocated Payments", true, true},
        {"Doubtful Account Payments", none, "DoubtfulPayments.rpt", {s1, s2}, "Doubtful Account Payments", false, false},
        {"Bad Debt Account Payments", none, "BadDebtPayments.rpt", {s1, s2}, "Bad Debt Account Payments", false, false},
        {"UnAllocated Lumpsum Payments", none, "UnAllocatedCashLumpSum.rpt", {s1, s2, name, addr},
         "UnAllocated Lumpsum Payments", false, false},
        {"Schedule of Discount", none, "ScheduleofDiscounts.rpt", {s1, s2, "s:ALL", name, addr},
         "Schedule of Discounts Report", false, false},
        {"Summary of Discount", none, "SummaryofDiscounts.rpt", {s1, s2, "s:ALL", name, addr}, "Summary of Discounts Report",
         false, false},
        // The statements' heading first, the period last.
        {"Detailed OPD SOA", none, "OPDSOA_BatchDetailed.rpt", {addr, tin, tel, s1, s2}, "Detailed OPD SOA", true, false},
        {"Summarized OPD SOA", none, "OPDSOA_BatchSummary.rpt", {addr, tin, tel, s1, s2}, "Summarized OPD SOA", true, false},
        {"Monthly Census", none, "MonthlyCensus.rpt", {s1, s2, addr}, "Monthly Census", false, true},
        {"Special Procedures Report", none, "SpecialProcedures.rpt", {s1, s2, "s:Clerk"}, "Special Procedures Report", false,
         false},
        {"Multiple Company Patients Report", none, "MultipleCompany.rpt", {s1, s2, "s:Clerk"},
         "Multiple Company Patients Report", false, false},
        // One caption for both posted listings.
        {"POSTED TRANSACTION SUMMARY", none, "DoctorsPostedReferralSummary.rpt", {s1, s2, name, addr},
         "Doctors Referral Discount Detailed Report", true, false},
        {"POSTED TRANSACTION DETAILED", none, "DoctorsPostedReferralDetailed.rpt", {s1, s2, name, addr},
         "Doctors Referral Discount Detailed Report", true, false},
        {"Rentals", none, "RentalDetailed.rpt", {s1, s2, name, addr}, "Rentals", false, false},
        {"Rentals", summary, "RentalSummary.rpt", {s1, s2, name, addr}, "Rentals", false, false},
        // The footer goes as a date; the period follows the TIN and the telephone.
        {"KTV Rentals", none, "OPDSOA_AssessDetailedRentals.rpt", {addr, tin, tel, s1, s2, name, "date:04/20/2026"},
         "KTV Rentals", true, false},
        {"KTV Rentals", summary, "OPDSOA_AssessSummaryRentals.rpt", {addr, tin, tel, s1, s2, name, "date:04/20/2026"},
         "KTV Rentals", true, false},
        // No layout choice: the summary option is not read.
        {"Monthly Rentals", summary, "RentalMonthlyReport.rpt", {s1, s2, name, addr}, "Monthly Rentals", false, false},
        {"Fringe Benefit", none, "FringeBenefitDetails.rpt", {s1, s2, name, addr}, "Fringe Benefit", false, false},
        {"Fringe Benefit", summary, "FringeBenefitSummary.rpt", {s1, s2, name, addr}, "Fringe Benefit", false, false},
    };
    for (const Case& k : cases) {
        PeriodChoices c = choices(k.title);
        // These four are missing from the shared baseline. They are filled in before the row's own
        // change, so that a row could still replace them, and each has a distinct text that shows
        // up if two are swapped.
        c.hospitalTin = QStringLiteral("TIN-1");
        c.hospitalContact = QStringLiteral("TEL-2");
        c.financeOfficer = QStringLiteral("Officer");
        c.footer = QDate(2026, 4, 20);
        k.set(c);
        const PeriodReport r = periodReport(c);
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.reportType, r.file).toStdString());
        EXPECT_EQ(r.file, QLatin1String(k.file));
        EXPECT_EQ(typed(r.values), k.values);
        EXPECT_EQ(r.caption, QLatin1String(k.caption));
        EXPECT_EQ(r.groupTree, k.tree);
        EXPECT_EQ(r.closesDialog, k.closes);
        // Titles that start with "Receivable Discharges" are walked by day unless they end in
        // "Summary". So the plain and KTV titles need a walk, while "Receivable Discharges
        // Summary" covers the whole period in one report.
        EXPECT_EQ(r.walk != Walk::None, QString::fromUtf8(k.title).startsWith(QLatin1String("Receivable Discharges"))
                                            && !QString::fromUtf8(k.title).endsWith(QLatin1String("Summary")));
    }
}

// A day of the walk: the day twice, the cut-off box as it stands, and for the prooflist its
// statement with the separators the server has always been sent, then its two subreports.
TEST(PeriodCatalogue, ADayOfTheWalkCarriesThatDay)
{
    PeriodChoices c = choices("Receivable Discharges");
    c.cutOffLayout = true;
    // The day lies inside the baseline period but is neither its start nor its end, so a report
    // that used the period's dates instead would fail the next comparison.
    PeriodReport r = dayReport(c, QDate(2026, 2, 28));
    EXPECT_EQ(r.file, "ReceivableDischarges_CutOff.rpt");
    EXPECT_EQ(typed(r.values), QStringList({"s:02/28/2026", "s:02/28/2026"}));
    EXPECT_TRUE(r.procedure.isEmpty());
    EXPECT_TRUE(r.subreports.empty());

    // The same choices are reused with the cut-off box still ticked, so the prooflist's unchanged
    // file name below also shows that it ignores the box.
    c.reportType = QStringLiteral("Receivable Discharges - KTV");
    c.userCode = QStringLiteral("O'NEIL");
    r = dayReport(c, QDate(2026, 3, 1));
    EXPECT_EQ(r.procedure, QStringLiteral("Billing..DichargeProoflist_DumpData '03/01/2026', '03/01/2026','O''NEIL'"));
    EXPECT_EQ(r.file, "ReceivableDischarges_KTVProoflist.rpt");
    // The quote is doubled in the statement only. As a report value the user code goes as it is,
    // since there it is a parameter and not part of SQL text.
    EXPECT_EQ(typed(r.values), QStringList({"s:03/01/2026", "s:03/01/2026", "s:O'NEIL"}));
    // Stops the test here if the count is wrong, because the lines below index both entries.
    ASSERT_EQ(r.subreports.size(), 2u);
    EXPECT_EQ(r.subreports[0].first, "SUMMARY");
    EXPECT_EQ(typed(r.subreports[0].second), QStringList({"s:03/01/2026", "s:03/01/2026", "s:O'NEIL"}));
    EXPECT_EQ(r.subreports[1].first, "ADJUSTMENT");
    // The adjustment subreport takes the two dates without the user code, unlike the main report
    // and SUMMARY. An extra value here would not match its parameters.
    EXPECT_EQ(typed(r.subreports[1].second), QStringList({"s:03/01/2026", "s:03/01/2026"}));
    EXPECT_EQ(r.walk, Walk::KTVProoflist);

    // Any other title has no day.
    c.reportType = QStringLiteral("Receivable Discharges Summary");
    // The title is known to periodReport, but it is not a walked one, so asking for a single day
    // of it gives an empty report.
    EXPECT_TRUE(dayReport(c, QDate(2026, 3, 1)).file.isEmpty());
}
