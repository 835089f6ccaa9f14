// The monthly diagnosis summary: the month rule, the codes taken as typed, the values it sends,
// and the account check of the dialog on the demo.
#include "accounts_fixture.h"
#include "reports/accounts/diagnosis_summary.h"

namespace {

// Any day picks its whole calendar month, and values 0 and 1 are that month's first and last day
// as MM/dd/yyyy text: 10 February 2024 gives 02/01/2024 to 02/29/2024, while February 2023 ends on
// the 28th.
TEST(DiagnosisSummaryTable, TheMonthOfAnyOfItsDays)
{
    struct Case {
        QDate day;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {QDate(2025, 12, 31), "12/01/2025", "12/31/2025"},
        {QDate(2026, 1, 1), "01/01/2026", "01/31/2026"},
        {QDate(2024, 2, 10), "02/01/2024", "02/29/2024"},
        {QDate(2023, 2, 28), "02/01/2023", "02/28/2023"},
        {QDate(2026, 4, 30), "04/01/2026", "04/30/2026"},
    };
    for (const Case& c : cases) {
        const app::DialogReport r = accounts::diagnosisSummaryReport(c.day, QStringLiteral(" 1001 "), QStringLiteral("Addr"));
        // A wrong count ends the test here, before the indexing below could run past a shorter
        // list.
        ASSERT_EQ(r.values.size(), 4u);
        EXPECT_EQ(r.values[0].toString(), QLatin1String(c.first));
        EXPECT_EQ(r.values[1].toString(), QLatin1String(c.last));
        // The code went in with a blank on each side and must come out trimmed.
        EXPECT_EQ(r.values[2].toString(), QStringLiteral("1001"));
        EXPECT_EQ(r.file, QStringLiteral("SummaryOfPatientWithDiagnosis.rpt"));
        EXPECT_EQ(r.caption, QStringLiteral("Monthly Summary of Patients With Diagnosis"));
        EXPECT_TRUE(r.closesDialog);
        EXPECT_FALSE(r.offerExport);
    }
}

TEST(DiagnosisSummaryTable, CodesTakenAsTyped)
{
    // A trailing letter does not decide alone: "12345A" is not taken as typed, but "123456AB" is,
    // and four digits are too few.
    const std::pair<const char*, bool> cases[] = {
        {"1234", false}, {"12345", true}, {"123456", true}, {"123456AB", true},
        {"12345A", false}, {"", false}, {"ACME01", false},
    };
    for (const auto& [code, asTyped] : cases)
        EXPECT_EQ(accounts::diagnosisCodeTakenAsTyped(QLatin1String(code)), asTyped) << code;
}

class DiagnosisSummaryTest : public accountstest::AccountsReportTest {};

TEST_F(DiagnosisSummaryTest, AnUnknownShortCodeIsRefusedAndALongNumberTakenAsTyped)
{
    whileDialog<accounts::frmSummaryOfPatientsDiagnosis>(
        QStringLiteral("OpenSummaryOfPatientsDiagnosis"), QStringLiteral("frmSummaryOfPatientsDiagnosis"),
        [&](accounts::frmSummaryOfPatientsDiagnosis& d) {
            auto* code = d.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
            auto* name = d.control<QLineEdit>(QStringLiteral("txtAccount"), 1);
            // A marker: a search would replace or empty the name, so finding it unchanged shows
            // the code was accepted without one.
            name->setText(QStringLiteral("KEPT"));
            typeAndLeave(code, QStringLiteral("123456AB"));
            EXPECT_TRUE(desktop.boxes.shown.empty());
            EXPECT_EQ(code->text(), QStringLiteral("123456AB"));
            EXPECT_EQ(name->text(), QStringLiteral("KEPT"));
            // Four digits fall outside the as-typed rule, so this code is searched, and the
            // refusal also wipes the marker.
            typeAndLeave(code, QStringLiteral("9999"));
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Account Code does not exist...")});
            EXPECT_TRUE(code->text().isEmpty());
            EXPECT_TRUE(name->text().isEmpty());
            EXPECT_TRUE(code->hasFocus());
            const QString company = someCompany();
            // Messages accumulate in this list, so the refusal above must go before the emptiness
            // check.
            desktop.boxes.shown.clear();
            typeAndLeave(code, company);
            EXPECT_TRUE(desktop.boxes.shown.empty());
            EXPECT_EQ(name->text(), companyName(company));
            // Neither OK nor Cancel is pressed, so the test closes the dialog itself.
            d.unload();
        });
}

} // namespace
