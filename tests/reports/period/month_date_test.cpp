// The report dialogs by month and by date: the month arithmetic, each title's file, values,
// statement, viewer and export question, the dates the month dialog keeps, the date the date
// dialog starts on, and the hand-over to the rentals' batch assessment.
#include "../../app/report_fixture.h"
#include "app/batch_assess_request.h"
#include "app/commands.h"
#include "app/lookups.h"
#include "app/report_viewers.h"
#include "controls/date_picker.h"
#include "reports/period/month_date_catalogue.h"
#include "reports/period/register_commands.h"
#include "reports/period/report_date.h"
#include "reports/period/report_month.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using period::frmReportDate;
using period::frmReportMonth;

namespace {

// Each value as "<type>:<text>", so that a text where a number or a date belongs shows.
QStringList typedValues(const std::vector<db::Value>& values)
{
    // The kind is asked in a fixed order, string first, and a value that is none of the three
    // shows as "?", so it can't match an expected list that names s, d or n. Without the prefix
    // the text 1 and the number 1 would compare equal.
    QStringList out;
    for (const db::Value& v : values) {
        const char* kind = v.isString() ? "s" : v.isDate() ? "d" : v.isNumber() ? "n" : "?";
        // A date is written out month first here, so the expected lists don't depend on how a
        // value turns its own date into text.
        out << QLatin1String(kind) + u':' + (v.isDate() ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : v.toString());
    }
    return out;
}

// The function is called directly, with no dialog or database. The dates picked are a month's
// first day, its last day and days between, in months of 28, 29, 30 and 31 days: 10 February 2024
// must end on the 29th, 28 February 2025 on the 28th.
TEST(MonthDateCatalogueTest, TheMonthOfAPickedDate)
{
    const struct {
        QDate picked, first, last;
    } cases[] = {
        {QDate(2025, 1, 31), QDate(2025, 1, 1), QDate(2025, 1, 31)},
        {QDate(2025, 4, 1), QDate(2025, 4, 1), QDate(2025, 4, 30)},
        {QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2025, 2, 28), QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {QDate(2025, 12, 31), QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {QDate(2025, 3, 17), QDate(2025, 3, 1), QDate(2025, 3, 31)},
        {QDate(2025, 6, 15), QDate(2025, 6, 1), QDate(2025, 6, 30)}, // an ending date of the fiscal reports
    };
    for (const auto& c : cases) {
        const period::MonthRange m = period::monthOf(c.picked);
        EXPECT_EQ(m.first, c.first) << c.picked.toString().toStdString();
        EXPECT_EQ(m.last, c.last) << c.picked.toString().toStdString();
    }
}

// Title × boxes → file, statement, values (typed), subreport, viewer.
TEST(MonthDateCatalogueTest, EachMonthTitleOpensItsFileWithTypedValues)
{
    // An empty file stands for a title that prints nothing. The subreport's values are listed but
    // not its name, as each row that has values expects the same one.
    struct Case {
        const char* title;
        bool excludePF, cutOff;
        const char* file;
        const char* procedure;
        QStringList values, subreport;
        const char* caption;
        bool tree;
    };
    // These pieces are shared by the rows below and carry the type prefix, so a row using them
    // also demands text. The picked day is 15 June 2025, which makes the month's last day
    // 06/30/2025.
    const QString u = QStringLiteral("s:E07"), last = QStringLiteral("s:06/30/2025"), name = QStringLiteral("s:Korvane"),
                  addr = QStringLiteral("s:Addr");
    // The two year-end rows differ only in the cut-off box, which moves the third value from n:1
    // to n:0. The total discharges row has both boxes ticked and still expects just a real date
    // and the name. The lower-case title must be found all the same, and its caption comes back in
    // capitals and small letters.
    const Case cases[] = {
        {"Monthly Performance Collection Report", false, false, "PerformanceCollection.rpt", "",
         {"s:06/01/2025", last, addr, "s:ANA", "s:BEN", "s:", "s:", "s:"}, {}, "Monthly Performance Collection Report", false},
        {"personal accounts with balances", false, false, "MonthlyPersonalAccountsWithBalances.rpt", "",
         {"s:06/01/2025", last, addr}, {}, "Personal Accounts With Balances", true},
        {"Total Discharges per Company", true, true, "TotalDischargesPerCompany.rpt", "", {"d:06/30/2025", name}, {},
         "Total Discharges Per Company", false},
        {"YEAR-END COMPARATIVE REPORT", true, true, "YearEndComparativeReport.rpt", "", {u, last, "n:1", "n:1", name, addr}, {},
         "Year-End Comparative Report", false},
        {"YEAR-END COMPARATIVE REPORT", true, false, "YearEndComparativeReport.rpt", "", {u, last, "n:0", "n:1", name, addr}, {},
         "Year-End Comparative Report", false},
        {"FISCAL AGING REPORT - BREAKDOWN", false, true, "ARSummaryReport.rpt",
         "Billing..VELK_GenerateARSummaryReport '06/30/2025', 'E07', 1", {u, last, "s:", "n:1", name, addr},
         {u, last, "s:", "n:1"}, "FISCAL AGING REPORT - BREAKDOWN", false},
        {"Summary of Monthly Extension - In Patient", false, false, "", "", {}, {}, "", false},
        {"Comparative Credit and Collection Report", false, false, "", "", {}, {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        period::MonthChoices choices;
        choices.reportType = QLatin1String(c.title);
        // The choices take the whole month and not the picked day: 15 June becomes 1 June to 30
        // June, the two dates the performance row expects first.
        choices.month = period::monthOf(QDate(2025, 6, 15));
        choices.excludePF = c.excludePF;
        choices.cutOff = c.cutOff;
        // Two names are given where the performance report takes five, so its row expects ANA, BEN
        // and then three empty texts.
        choices.collectors = {QStringLiteral("ANA"), QStringLiteral("BEN")};
        choices.hospitalName = QStringLiteral("Korvane");
        choices.address = QStringLiteral("Addr");
        choices.userCode = QStringLiteral("E07");
        const period::DayReport r = period::monthReport(choices);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(r.procedure, c.procedure);
        EXPECT_EQ(typedValues(r.values), c.values);
        // A subreport is named exactly when the row lists values for it; the other rows must leave
        // the name empty.
        EXPECT_EQ(r.subreport, c.subreport.isEmpty() ? QString() : QStringLiteral("Breakdown"));
        EXPECT_EQ(typedValues(r.subreportValues), c.subreport);
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_EQ(r.groupTree, c.tree);
    }
}

TEST(MonthDateCatalogueTest, EachDateTitleOpensItsFile)
{
    // There is no statement or subreport column here: the rows check only the file, its values,
    // the caption and the group tree.
    struct Case {
        const char* title;
        const char* file;
        QStringList values;
        const char* caption;
        bool tree;
    };
    const QString day = QStringLiteral("s:03/05/2026"), addr = QStringLiteral("s:Addr");
    // No collectors are set in this test, so the first row expects five empty texts after the
    // address. The last two rows must give an empty report: "Daily Collection" is only the start
    // of a title that is held, and a partial title must not match.
    const Case cases[] = {
        {"Breakdown of Daily Collection", "BreakdownOfDailyCollection.rpt", {day, addr, "s:", "s:", "s:", "s:", "s:"},
         "Breakdown of Daily Collection", false},
        {"Payment Summary Report", "PaymentSummaryReport.rpt", {day, addr}, "Payment Summary Report", false},
        {"Daily Collection Report", "DailyCollection.rpt", {day, addr}, "Daily Collection Report", true},
        {"QA PART 1", "VelkQAPart1.rpt", {day}, "QA PART 1", false},
        {"qa part 2", "VelkQAPart2.rpt", {day}, "QA PART 2", false},
        {"QA AGING", "QA_SummaryOfAccountAging.rpt", {day, "s:Korvane", addr}, "QA Aging", false},
        {"Breakdown Analysis", "BreakdownAnalysis.rpt", {day, addr}, "Breakdown Analysis", false},
        {"Assess Rentals", "", {}, "", false},
        {"Daily Collection", "", {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        period::DateChoices choices;
        choices.reportType = QLatin1String(c.title);
        choices.date = QDate(2026, 3, 5);
        choices.hospitalName = QStringLiteral("Korvane");
        choices.address = QStringLiteral("Addr");
        const period::DayReport r = period::dateReport(choices);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(typedValues(r.values), c.values);
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_EQ(r.groupTree, c.tree);
    }
    // These two questions decide what the dialog does beyond printing. The collectors' title is
    // asked in small letters to show that its case doesn't matter.
    EXPECT_TRUE(period::titleAssessesRentals(QStringLiteral("Assess Rentals")));
    EXPECT_TRUE(period::titleNamesCollectors(QStringLiteral("breakdown of daily collection")));
    EXPECT_FALSE(period::titleNamesCollectors(QStringLiteral("Daily Collection Report")));
}

// The commands are registered anew for each test and cleared after it. The clearing matters
// because a test may add a command that refers to its own local variables, which are gone once the
// test body ends.
class MonthDateDialogTest : public reporttest::ReportOutputTest {
protected:
    MonthDateDialogTest()
    {
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        app::commands::clear();
        period::registerCommands();
        // The clock stands twenty minutes past midnight, so a test can set the log-in date to the
        // day before and tell which of the two a dialog took.
        desktop.clock.set(QDateTime(QDate(2026, 12, 10), QTime(0, 20, 0)));
    }
    ~MonthDateDialogTest() override { app::commands::clear(); }

    // Filled while the viewer is open, so that the checks after the command read these copies and
    // not a window that has closed. A count of 0 means that no viewer came up.
    struct Seen {
        int shown = 0;
        QString caption, file, text;
        bool groupTree = false;
    };
    // Must be called before the click that prints, since the viewer opens modally inside that
    // click. The record is held by reference and has to outlive it.
    void watchViewer(Seen& seen)
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&seen](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            ++seen.shown;
            seen.caption = v.windowTitle();
            seen.file = v.shownReport()->name();
            seen.text = reporttest::allText(*v.preview()->document());
            seen.groupTree = v.ShowGroupTree;
        });
    }
    db::Currency money(const QString& sql) { return db.scalar(sql).toCurrency(); }
};

// The fiscal breakdown: an ending date gives its month's last day; the procedure is sent before
// the report opens, which then shows what it summed; the month is kept after the dialog closed.
TEST_F(MonthDateDialogTest, TheFiscalBreakdownSendsItsProcedureThenShowsWhatItSummed)
{
    // Kept so that the dates can be read after the command has returned, when the dialog is no
    // longer loaded.
    frmReportMonth* dialog = nullptr;
    Seen seen;
    desktop.windows.whileModal(QStringLiteral("frmReportMonth"), [&](QWidget& w) {
        auto& f = static_cast<frmReportMonth&>(w);
        dialog = &f;
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label1"))->text(), "Ending Date");
        EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkCutOff"))->isVisible());
        EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkPF"))->isVisible());
        auto* picker = f.control<controls::DatePicker>(QStringLiteral("dtpReportDate"));
        EXPECT_EQ(picker->date(), QDate(2026, 12, 10));
        picker->setDate(QDate(2025, 6, 15));
        f.control<QCheckBox>(QStringLiteral("chkCutOff"))->setChecked(true);
        // Emptied just before OK, so that the first statement recorded afterwards is the one OK
        // sent and not one from opening the dialog.
        recorder->clear();
        watchViewer(seen);
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    });
    app::commands::run(QStringLiteral("mnuFiscal_2"));
    ASSERT_EQ(seen.shown, 1);
    // The three arguments are the last day of the picked month, the user's code and 1 for the
    // ticked cut-off box. Being first in the record shows that it went out ahead of the report's
    // own queries.
    EXPECT_EQ(sent().value(0), "Billing..VELK_GenerateARSummaryReport '06/30/2025', 'DEMO', 1");
    EXPECT_EQ(seen.file, "ARSummaryReport.rpt");
    EXPECT_EQ(seen.caption, "FISCAL AGING REPORT - BREAKDOWN");
    EXPECT_FALSE(seen.groupTree);
    // The total is worked out apart from the procedure, straight from the statement lines. Both
    // dates are compared with "before 1 July", which takes in all of 30 June whatever the time of
    // day.
    const QString total = money(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkCompanyStatementLines "
                                               "Where AgingDate < '2025-07-01' And TransDate < '2025-07-01'"))
                              .grouped();
    EXPECT_TRUE(seen.text.contains(total)) << total.toStdString();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("BREAKDOWN BY CLASS AND AGE AT 06/30/2025")));
    EXPECT_TRUE(desktop.boxes.shown.empty()); // no export question outside KTV
    ASSERT_TRUE(dialog);
    // The form object can still be read after unloading, and 15 June is kept as the first and last
    // day of its month.
    EXPECT_EQ(dialog->StartDate(), "06/01/2025");
    EXPECT_EQ(dialog->EndDate(), "06/30/2025");
    EXPECT_FALSE(ui::loadedForm<frmReportMonth>());
}

// The performance report names the office's collectors; at KTV the export question comes first.
// Cancel empties the kept dates; a title the dialog does not hold prints nothing and keeps it.
TEST_F(MonthDateDialogTest, CollectorsTheExportAtKTVCancelAndATitleNotHeld)
{
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    ModVELK::LoadCollectors();
    const QStringList collectors = ModVELK::Collectors;
    // The names are copied and the shared list is then blanked, so a name found in the report can
    // only have been loaded again after the command was run.
    ModVELK::Collectors = QStringList(5, QString());
    Seen seen;
    desktop.windows.whileModal(QStringLiteral("frmReportMonth"), [&](QWidget& w) {
        auto& f = static_cast<frmReportMonth&>(w);
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label1"))->text(), "Report Month");
        // The answer is set before OK because the question comes up inside the click. No leads on
        // to the viewer.
        desktop.boxes.answer(ui::Answer::No);
        watchViewer(seen);
        f.cmdOptions_Click(0);
    });
    app::commands::run(QStringLiteral("mnuPerformanceCollectionReport"));
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, "PerformanceCollection.rpt");
    // Every text contains the empty text, so without this check a missing name would let the next
    // line pass.
    ASSERT_FALSE(collectors.value(0).isEmpty());
    EXPECT_TRUE(seen.text.contains(collectors.value(0)));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");

    frmReportMonth* dialog = nullptr;
    desktop.windows.whileModal(QStringLiteral("frmReportMonth"), [&](QWidget& w) {
        dialog = &static_cast<frmReportMonth&>(w);
        // OK on a title that isn't held leaves the dialog open, which is why Cancel can follow on
        // the same form. Cancel then empties the dates.
        dialog->cmdOptions_Click(0);
        dialog->cmdOptions_Click(1);
    });
    app::commands::run(QStringLiteral("mnuReportComparative"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->StartDate(), "");
    EXPECT_EQ(dialog->EndDate(), "");
    // The one box is still the export question of the first report: even at KTV nothing is asked
    // when there is nothing to print.
    EXPECT_EQ(desktop.boxes.shown.size(), 1u); // neither a report nor an empty message

    // This item opens its dialog beside the main window, so the command returns with the form
    // loaded and the test can work it directly.
    app::commands::run(QStringLiteral("mnuExtensionInPatient"));
    frmReportMonth* extension = ui::loadedForm<frmReportMonth>();
    ASSERT_TRUE(extension);
    extension->cmdOptions_Click(0);
    EXPECT_TRUE(extension->isLoaded());
    // Printing nothing must not leave a waiting pointer behind, and the month's first day stays
    // kept because Cancel wasn't pressed.
    EXPECT_EQ(desktop.pointer.current(extension), ui::Pointer::Default);
    EXPECT_EQ(extension->StartDate(), "12/01/2026");
    extension->cmdOptions_Click(1);
}

// The date dialog starts on the server's date at log-in, even past midnight; the labels follow
// the opener; the daily collection shows its group tree.
TEST_F(MonthDateDialogTest, TheDateDialogStartsOnTheLogInDay)
{
    // Two minutes before midnight on the 9th, while the clock already shows the 10th: the picker
    // must show the 9th.
    ModVELK::HospitalInfo.CurDate = QStringLiteral("12/09/2026 11:58:00 PM");
    // Takes the day with the most receipts, so the reports have something to show. Style 101
    // writes it as mm/dd/yyyy, the format it is parsed from below and looked for in the report's
    // text.
    const QString day = db.scalar(QStringLiteral("Select top 1 convert(varchar(10), TransDate, 101) From Billing..tbCashORMaster "
                                                 "Group By convert(varchar(10), TransDate, 101) Order By count(*) desc"))
                            .toString();
    struct Case {
        const char* command;
        const char* label;
        const char* file;
        bool tree;
    };
    const Case cases[] = {
        {"mnuQAPart1", "Report Period", "VelkQAPart1.rpt", false},
        {"mnuCompanyAging", "Report Period", "QA_SummaryOfAccountAging.rpt", false},
        {"mnuDailyColectionReport", " Discharge Date", "DailyCollection.rpt", true},
        {"mnuBreakdownOfDailyCollection", " Discharge Date", "BreakdownOfDailyCollection.rpt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Declared inside the loop so that each command starts from a count of 0 and can't pass on
        // the viewer of the one before.
        Seen seen;
        desktop.windows.whileModal(QStringLiteral("frmReportDate"), [&](QWidget& w) {
            auto& f = static_cast<frmReportDate&>(w);
            EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label1"), 0)->text(), c.label);
            auto* picker = f.control<controls::DatePicker>(QStringLiteral("dtpReportDate"));
            EXPECT_EQ(picker->date(), QDate(2026, 12, 9));
            picker->setDate(QDate::fromString(day, QStringLiteral("MM/dd/yyyy")));
            watchViewer(seen);
            f.cmdOptions_Click(0);
        });
        app::commands::run(QLatin1String(c.command));
        ASSERT_EQ(seen.shown, 1);
        EXPECT_EQ(seen.file, c.file);
        EXPECT_EQ(seen.groupTree, c.tree);
        EXPECT_TRUE(seen.text.contains(day)) << seen.text.left(500).toStdString();
    }
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

// "Assess Rentals" hands the picked date to the rentals' command: not there yet, it says so and
// the dialog stays; once registered, the dialog closes when the run was done, not otherwise.
TEST_F(MonthDateDialogTest, AssessRentalsHandsTheDateToTheRentalsCommand)
{
    app::commands::run(QStringLiteral("mnuBatchAssess"));
    frmReportDate* f = ui::loadedForm<frmReportDate>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->control<QLabel>(QStringLiteral("Label1"), 0)->text(), "Report Date");
    // The rentals' command isn't registered at this point, so OK can only report that and must
    // leave the dialog open.
    f->cmdOptions_Click(0);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].text, app::commands::notAvailableText);
    EXPECT_TRUE(f->isLoaded());

    QDate handed;
    bool runs = false;
    // Stands in for the batch run: it reads the date from the shared request and answers through
    // its executed flag. The flag's source is captured by reference, so changing it later changes
    // the next run's answer.
    app::commands::add(QLatin1String(app::kBatchAssessRentalsCommand), [&] {
        handed = app::batchAssessRequest.reportDate;
        app::batchAssessRequest.executed = runs;
    });
    f->control<controls::DatePicker>(QStringLiteral("dtpReportDate"))->setDate(QDate(2027, 1, 15));
    f->cmdOptions_Click(0);
    EXPECT_EQ(handed, QDate(2027, 1, 15));
    // The command was run but reported nothing done, so the dialog stays for another try; the
    // second click, with the flag true, closes it.
    EXPECT_TRUE(f->isLoaded());
    runs = true;
    f->cmdOptions_Click(0);
    EXPECT_FALSE(f->isLoaded());
    // Still the one message from before the command existed: neither of the two later runs adds a
    // box.
    EXPECT_EQ(desktop.boxes.shown.size(), 1u);
}

// The second report menu's "Personal Accounts With Balances" asks for a month, not for a period:
// the month dialog opens modally under that title and prints the month's personal accounts.
TEST_F(MonthDateDialogTest, PersonalAccountsWithBalancesByMonthPrintsTheMonthPicked)
{
    Seen seen;
    // Set only inside the modal callback, so it tells a dialog that never opened modally from one
    // that opened but printed nothing.
    bool modal = false;
    desktop.windows.whileModal(QStringLiteral("frmReportMonth"), [&](QWidget& w) {
        auto& f = static_cast<frmReportMonth&>(w);
        modal = true;
        EXPECT_EQ(f.reportType(), "Personal Accounts With Balances");
        f.control<controls::DatePicker>(QStringLiteral("dtpReportDate"))->setDate(QDate(2024, 2, 10));
        watchViewer(seen);
        f.cmdOptions_Click(0);
    });
    app::commands::run(QStringLiteral("OpenPersonalAccountsWithBalancesByMonth"));
    ASSERT_TRUE(modal);
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, "MonthlyPersonalAccountsWithBalances.rpt");
    EXPECT_EQ(seen.caption, "Personal Accounts With Balances");
    EXPECT_TRUE(seen.groupTree);
    EXPECT_FALSE(ui::loadedForm<frmReportMonth>());
}

} // namespace
