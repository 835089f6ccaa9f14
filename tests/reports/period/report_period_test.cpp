// The report dialog by period through its menu items: the set-up per title, the account scope
// and its code checks with real key presses, OK's frame (hourglass, the preparing statement,
// the report and its values in the modal viewer, the KTV export offer), a title without a
// report, a failing OK, and a modal request while the dialog is open modeless.
#include "../../app/report_fixture.h"
#include "app/commands.h"
#include "app/report_viewers.h"
#include "platform/report/format.h"
#include "platform/suite/billing.h"
#include "platform/suite/file_system.h"
#include "platform/suite/pick_list.h"
#include "reports/period/register_commands.h"
#include "reports/period/report_period.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

using period::frmReportPeriod;

namespace {

// What the accounts of a filter owe, summed straight from their lines: the figure a report must
// come to, and how many accounts it lists.
struct Owed {
    int accounts = 0;
    QString total;
};

class ReportPeriodTest : public reporttest::ReportOutputTest {
protected:
    ReportPeriodTest()
    {
        billing.clsSearch.setConnection(user.SQLCONNECTION());
        ModVELK::Billing = &billing;
        ModVELK::FileSystem = &fs;
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        app::commands::clear();
        period::registerCommands();
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        QDir(profile.path()).mkpath(QStringLiteral("My Documents"));
        desktop.clock.set(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)));
    }
    ~ReportPeriodTest() override
    {
        app::commands::clear();
        qunsetenv("USERPROFILE");
    }

    struct Seen {
        int shown = 0;
        QString caption, file, text;
        QStringList values;
        bool groupTree = false;
    };
    // The viewer of the next OK, and what it showed.
    void watchViewer(Seen& seen)
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&seen](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            ++seen.shown;
            seen.caption = v.windowTitle();
            seen.file = v.shownReport()->name();
            seen.values = values(*v.shownReport());
            // A report read in parts shows its first pages at once: its text is read to the end here.
            seen.text = reporttest::allText(*v.shownReport()->document());
            seen.groupTree = v.ShowGroupTree;
        });
    }
    // Runs a menu item whose dialog is modal, doing `inside` while it is open.
    void whileDialog(const char* command, const std::function<void(frmReportPeriod&)>& inside)
    {
        bool ran = false;
        desktop.windows.whileModal(QStringLiteral("frmReportPeriod"), [&](QWidget& w) {
            ran = true;
            inside(static_cast<frmReportPeriod&>(w));
        });
        app::commands::run(QLatin1String(command));
        EXPECT_TRUE(ran) << command;
    }
    static QLineEdit* box(frmReportPeriod& f, int index) { return f.control<QLineEdit>(QStringLiteral("txtAccount"), index); }
    static void click(QAbstractButton* b)
    {
        // An option or a check box reacts to its mark and caption only, not to the whole width it is given.
        const bool option = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
        const QPoint at = option ? QPoint(6, b->height() / 2) : b->rect().center();
        QTest::mouseClick(b, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // Types into a box and leaves it with Tab, as the user would.
    static void typeAndLeave(QLineEdit* b, const QString& text)
    {
        b->window()->activateWindow();
        QApplication::setActiveWindow(b->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(b->window()));
        b->setFocus(Qt::TabFocusReason);
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static void ok(frmReportPeriod& f) { click(f.control<QPushButton>(QStringLiteral("cmdOK"))); }
    QString scalarText(const QString& sql) { return db.scalar(sql).toString(); }
    // The receivable accounts discharged that `where` picks (on tbVelkMaster V), with what each
    // owes summed from its lines by the Sign of their codes; those owing at least `from` (any
    // balance but nought when none is given).
    Owed owedBy(const QString& where, std::optional<double> from = std::nullopt)
    {
        const QString having = from ? QStringLiteral(">= %1").arg(*from) : QStringLiteral("<> 0");
        db::Recordset rs = db.connection().open(QStringLiteral(
            "Select count(*), sum(B) From (Select T.IDNum, sum(T.Amount * CASE WHEN R.Sign < 0 THEN -1 WHEN R.Sign > 0 THEN 1 "
            "WHEN T.DrCr = 'C' THEN -1 ELSE 1 END) AS B From Billing..tbVelkTransactions T "
            "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
            "Left Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID "
            "Where V.DcrDate is not null And T.DrCr In ('D', 'C', 'P') And %1 Group By T.IDNum Having B %2) A")
                                                     .arg(where, having));
        Owed o;
        o.accounts = rs.field(0).toInt();
        o.total = report::formatValue(db::Value(rs.field(1).toCurrency()), QStringLiteral("#,##0.00;(#,##0.00)"));
        return o;
    }

    suite::clsBilling billing;
    suite::FileSystemObject fs;
    QTemporaryDir profile;
};

// The set-up compares the title as passed: the five cut-off titles show and tick the box, the
// same title in capitals does not, and a later title hides it without touching the tick.
TEST_F(ReportPeriodTest, TheSetUpFollowsTheTitleLetterForLetter)
{
    struct Case {
        const char* title;
        bool shown, ticked;
    };
    const Case cases[] = {
        {"Overall Statement of Accounts", true, true},
        {"Personal Accounts ( 5,000.00 Up)", true, true},
        {"Medicare Balances Report", true, true},
        {"Receivable Discharges", true, true},
        {"Receivable Discharges Summary", true, true},
        {"RECEIVABLE DISCHARGES", false, false},
        {"Schedule - By Year", false, false},
    };
    for (const Case& c : cases) {
        auto& f = ui::form<frmReportPeriod>();
        f.setReportType(QLatin1String(c.title));
        auto* cutOff = f.control<QCheckBox>(QStringLiteral("chkCutOff"));
        EXPECT_EQ(!cutOff->isHidden(), c.shown) << c.title;
        EXPECT_EQ(cutOff->isChecked(), c.ticked) << c.title;
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label2"), 0)->text(), QLatin1String(c.title));
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label2"), 1)->text(), QLatin1String(c.title));
        EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 2)->date(), QDate(2026, 12, 10));
        f.unload();
    }
    // A title without the box, given after one with it, hides the box and keeps its tick.
    auto& f = ui::form<frmReportPeriod>();
    f.setReportType(QStringLiteral("Medicare Balances Report"));
    f.setReportType(QStringLiteral("Schedule - By Year"));
    EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkCutOff"))->isHidden());
    EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkCutOff"))->isChecked());
}

// Each menu item's adjustments: only the summary widens the dialog to its scope panel.
TEST_F(ReportPeriodTest, EachMenuItemGivesItsTitleAndAdjustments)
{
    whileDialog("mnuAccountsReceivableSummary", [](frmReportPeriod& f) {
        EXPECT_EQ(f.reportType(), "Summary Report - Accounts Receivable");
        EXPECT_TRUE(f.control<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
        EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkWithProf"))->isVisible());
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("fraCompany"))->isVisible());
        for (const char* o : {"optAll", "optCompany", "optBusinessClass", "optPersonal"})
            EXPECT_FALSE(f.control<QRadioButton>(QLatin1String(o))->isChecked()) << o;
    });
    whileDialog("mnuAgingSchedulebyYear", [](frmReportPeriod& f) {
        EXPECT_EQ(f.reportType(), "Schedule - By Year");
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
        EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkBC"))->isVisible());
    });
    whileDialog("mnuARVer1Summary", [](frmReportPeriod& f) {
        EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkBC"))->isVisible());
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
    });
    whileDialog("mnuKTVAging", [](frmReportPeriod& f) {
        EXPECT_EQ(f.reportType(), "Aging Report");
        EXPECT_FALSE(f.control<QWidget>(QStringLiteral("Label1"), 0)->isVisible());
        EXPECT_FALSE(f.control<QWidget>(QStringLiteral("dtpPeriod"), 0)->isVisible());
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label1"), 1)->text(), "REPORT DATE");
        EXPECT_TRUE(f.control<QGroupBox>(QStringLiteral("fraRentals"))->isVisible());
        EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optDetailed"))->isChecked());
    });
    whileDialog("mnuPersonalAccounts5tUp", [](frmReportPeriod& f) {
        EXPECT_EQ(f.windowTitle(), "INDIVIDUAL ACCOUNTS");
        EXPECT_TRUE(f.control<QLineEdit>(QStringLiteral("txtAmount"))->isVisible());
        EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtAmount"))->text(), "5000.00");
        EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkCutOff"))->isChecked());
    });
}

// Scope clicks show their frame and empty every box; the values follow the scope and the
// codes as typed, and a click on ALL after a company drops the company.
TEST_F(ReportPeriodTest, ScopeClicksDecideTheValues)
{
    whileDialog("mnuAccountsReceivableSummary", [](frmReportPeriod& f) {
        auto values = [&f] {
            const period::PeriodChoices c = f.choices();
            const period::ScopeValues v = period::scopeValues(c.scope, c.companyCode, c.classCode);
            return QStringList{v.company, v.businessClass, QString::number(v.flag)};
        };
        EXPECT_EQ(values(), QStringList({"", "", "1"}));
        click(f.control<QRadioButton>(QStringLiteral("optCompany")));
        EXPECT_TRUE(f.control<QGroupBox>(QStringLiteral("fraCompany"))->isVisible());
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("fraBC"))->isVisible());
        box(f, 0)->setText(QStringLiteral("C001"));
        box(f, 3)->setText(QStringLiteral("B1"));
        EXPECT_EQ(values(), QStringList({"C001", "", "0"}));
        click(f.control<QRadioButton>(QStringLiteral("optBusinessClass")));
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("fraCompany"))->isVisible());
        EXPECT_TRUE(f.control<QGroupBox>(QStringLiteral("fraBC"))->isVisible());
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(box(f, i)->text().isEmpty()) << i;
        box(f, 3)->setText(QStringLiteral("B1 "));
        EXPECT_EQ(values(), QStringList({"", "B1 ", "1"}));
        click(f.control<QRadioButton>(QStringLiteral("optPersonal")));
        EXPECT_EQ(values(), QStringList({"PERSONAL", "", "1"}));
        click(f.control<QRadioButton>(QStringLiteral("optCompany")));
        box(f, 0)->setText(QStringLiteral("C001"));
        click(f.control<QRadioButton>(QStringLiteral("optAll")));
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("fraCompany"))->isVisible());
        EXPECT_EQ(values(), QStringList({"", "", "1"}));
    });
}

// Leaving a code box looks the code up: a company's name fills code and name, a numeric code
// stays as typed, an unknown code empties both boxes with the message and keeps the focus; the
// find buttons run the same look-up.
TEST_F(ReportPeriodTest, CodeBoxesAreCheckedWhenLeft)
{
    const QString code = scalarText(QStringLiteral("Select top 1 AccountNum From Build_File..tbCoCompany Order By AccountNum"));
    const QString name = scalarText(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(code));
    const QString classCode = scalarText(QStringLiteral("Select top 1 Code From Build_File..tbCoBusinessClass Order By Code"));
    const QString className = scalarText(QStringLiteral("Select BusinessClass From Build_File..tbCoBusinessClass Where Code = '%1'").arg(classCode));
    ASSERT_FALSE(code.isEmpty());
    ASSERT_FALSE(classCode.isEmpty());
    auto& f = ui::form<frmReportPeriod>();
    period::openReportPeriod(QStringLiteral("Summary Report - Accounts Receivable"),
                             [](frmReportPeriod& d) { d.setDialogWidth(9315); }, false);
    ASSERT_TRUE(f.isVisible());

    click(f.control<QRadioButton>(QStringLiteral("optCompany")));
    typeAndLeave(box(f, 0), code.toLower());
    EXPECT_EQ(box(f, 0)->text(), code);
    EXPECT_EQ(box(f, 1)->text(), name);
    // A part of the name opens the list of companies, where the user picks one.
    desktop.windows.whileModal(QStringLiteral("frmPickList"), [code](QWidget& w) {
        EXPECT_TRUE(qobject_cast<suite::PickListDialog*>(&w)->pick(code));
    });
    typeAndLeave(box(f, 0), name.left(5));
    EXPECT_EQ(box(f, 0)->text(), code);
    EXPECT_EQ(box(f, 1)->text(), name);
    EXPECT_TRUE(desktop.boxes.shown.empty());

    // A numeric code is taken as typed; the name box keeps what it held.
    typeAndLeave(box(f, 0), QStringLiteral("12345"));
    EXPECT_EQ(box(f, 0)->text(), "12345");
    EXPECT_EQ(box(f, 1)->text(), name);
    EXPECT_TRUE(desktop.boxes.shown.empty());

    typeAndLeave(box(f, 0), QStringLiteral("NO SUCH COMPANY"));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, "Account Code does not exist...");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(box(f, 0)->text().isEmpty());
    EXPECT_TRUE(box(f, 1)->text().isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(f.focusWidget(), box(f, 0));

    // An empty box is no code to look up: no pick list, no message, the focus moves on (it
    // once opened the whole list and held the clerk in the box).
    const size_t windows = desktop.windows.shown.size();
    typeAndLeave(box(f, 0), QString());
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    QApplication::processEvents();
    EXPECT_NE(f.focusWidget(), box(f, 0));
    EXPECT_EQ(desktop.windows.shown.size(), windows);

    // The business class through its find button.
    click(f.control<QRadioButton>(QStringLiteral("optBusinessClass")));
    box(f, 3)->setText(classCode);
    click(f.control<QPushButton>(QStringLiteral("cmdBC")));
    EXPECT_EQ(box(f, 3)->text(), classCode);
    EXPECT_EQ(box(f, 2)->text(), className);
    EXPECT_NE(QApplication::focusWidget(), box(f, 3));
    EXPECT_EQ(desktop.boxes.shown.size(), 1u);

    // Cancel leaves without the check.
    box(f, 3)->setFocus(Qt::TabFocusReason);
    box(f, 3)->setText(QStringLiteral("NOT A CLASS"));
    click(f.control<QPushButton>(QStringLiteral("cmdCancel")));
    EXPECT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_FALSE(f.isLoaded());
}

// The per-patient schedule: each OK sends the procedure again, then shows the user's rows with
// the six values; the hourglass is on while the report is prepared and off again after.
TEST_F(ReportPeriodTest, ThePerPatientScheduleSendsItsProcedureBeforeEachShow)
{
    auto& f = ui::form<frmReportPeriod>();
    f.setReportType(QStringLiteral("SCHEDULE - PER PATIENT"));
    f.control<QWidget>(QStringLiteral("dtpPeriod"), 2)->setVisible(true);
    f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2000, 1, 1));
    f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(QDate(2026, 12, 31));
    f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 2)->setDate(QDate(2026, 12, 31));
    const QString call = QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '01/01/2000', "
                                        "'12/31/2026','12/31/2026','DEMO'");
    Seen seen;
    for (int run = 1; run <= 2; ++run) {
        recorder->clear();
        watchViewer(seen);
        f.cmdOK_Click();
        EXPECT_EQ(seen.shown, run);
        EXPECT_EQ(sent().filter(QStringLiteral("sp_VELK_Load_ReceivableSchedule")), QStringList{call});
    }
    EXPECT_EQ(seen.file, "ReceivableSchedule_Patient.rpt");
    EXPECT_EQ(seen.values, QStringList({"01/01/2000", "12/31/2026", "12/31/2026", "DEMO", "Korvane Medical Center",
                                        "12 rIZAL STREET, quezon-city"}));
    EXPECT_EQ(seen.caption, "Schedule of Accounts Receivable - Per Patient");
    EXPECT_TRUE(seen.groupTree);
    const int rows = db.count("Billing..tbVelkReceivableSchedule", "UserID = 'DEMO'");
    ASSERT_GT(rows, 0);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("%1 admissions").arg(rows))) << seen.text.toStdString();
    std::vector<ui::Pointer> onDialog;
    for (const auto& c : desktop.pointer.changes)
        if (c.window == QLatin1String("frmReportPeriod"))
            onDialog.push_back(c.pointer);
    EXPECT_EQ(onDialog, std::vector<ui::Pointer>({ui::Pointer::Hourglass, ui::Pointer::Default, ui::Pointer::Hourglass,
                                                  ui::Pointer::Default}));
    EXPECT_TRUE(desktop.boxes.shown.empty()); // no export question outside KTV
    EXPECT_TRUE(f.isLoaded());                // the dialog stays for another run
}

// At KTV the loaded report is offered for export before the viewer: Yes writes the workbook
// named after the report file and the time into the profile's documents; No shows it all the same.
TEST_F(ReportPeriodTest, AtKTVTheReportIsOfferedForExportBeforeTheViewer)
{
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    Seen seen;
    whileDialog("OpenSchedulePerPatientDischarged", [&](frmReportPeriod& f) {
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("dtpPeriod"), 2)->isVisible());
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("Label1"), 2)->isVisible());
        desktop.boxes.answer(ui::Answer::Yes);
        watchViewer(seen);
        ok(f);
        ASSERT_EQ(seen.shown, 1);
        desktop.boxes.answer(ui::Answer::No);
        watchViewer(seen);
        ok(f);
    });
    EXPECT_EQ(seen.shown, 2);
    EXPECT_EQ(seen.caption, "Schedule of Accounts Receivable - Per Patient Discharged");
    const QString written = QDir(QDir(profile.path()).filePath(QStringLiteral("My Documents")))
                                .filePath(QStringLiteral("ReceivableSchedule_Patient.2026.12.10.14.05.09.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(written));
    ASSERT_EQ(desktop.boxes.shown.size(), 3u);
    EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");
    EXPECT_EQ(desktop.boxes.shown[0].title, "Export Report to Disk");
    EXPECT_EQ(desktop.boxes.shown[1].text, QStringLiteral("Report was successfully exported to ") + written);
    EXPECT_EQ(desktop.boxes.shown[2].text, "Do you wish to export the report?");
}

// Enter in a period picker moves on, as Tab would.
TEST_F(ReportPeriodTest, EnterInAPeriodPickerMovesOn)
{
    period::openReportPeriod(QStringLiteral("Schedule - By Year"), {}, false);
    auto& f = ui::form<frmReportPeriod>();
    auto* start = f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0);
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1));
    f.cmdCancel_Click();
}


// A company's accounts through the wide summary: the viewer lists only that company's accounts
// and comes to what their lines add up to.
TEST_F(ReportPeriodTest, TheSummaryOfACompanyComesToWhatItsLinesAddUpTo)
{
    const QString company = scalarText(QStringLiteral(
        "Select top 1 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
        "Where V.DcrDate is not null Group By V.AccountNum Order By count(*) desc, V.AccountNum"));
    ASSERT_FALSE(company.isEmpty());
    // What the company is owed on the admissions discharged: a split admission's by its share,
    // as the company lines read it.
    db::Recordset rs = db.connection().open(QStringLiteral(
        "Select count(*), sum(B) From (Select IDNum, sum(SignedAmount) AS B From Billing..vwVelkCompanyStatementLines "
        "Where AccountNum = '%1' And DcrDate Is Not Null Group By IDNum Having sum(SignedAmount) <> 0) A").arg(company));
    Owed owed;
    owed.accounts = rs.field(0).toInt();
    owed.total = report::formatValue(db::Value(rs.field(1).toCurrency()), QStringLiteral("#,##0.00;(#,##0.00)"));
    ASSERT_GT(owed.accounts, 0);
    Seen seen;
    whileDialog("mnuAccountsReceivableSummary", [&](frmReportPeriod& f) {
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2000, 1, 1));
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(QDate(2030, 12, 31));
        click(f.control<QRadioButton>(QStringLiteral("optCompany")));
        typeAndLeave(box(f, 0), company);
        click(f.control<QCheckBox>(QStringLiteral("chkWithProf")));
        watchViewer(seen);
        ok(f);
    });
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, "AccountsReceivable_WithPF.rpt");
    EXPECT_EQ(seen.values, QStringList({"01/01/2000", "12/31/2030", "12 rIZAL STREET, quezon-city", "", company, "0"}));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Grand total:"))) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(owed.total)) << owed.total.toStdString() << "\n" << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("%1 admission").arg(owed.accounts))) << seen.text.toStdString();
}

// "Personal Accounts 5,000 and Up" with 12,500.00: only the personal accounts that owe 12,500
// or more; with the cut-off layout a payment posted after the period's end still counts as owed.
TEST_F(ReportPeriodTest, PersonalAccountsFromAnAmountUpListOnlyThoseThatOweIt)
{
    const Owed owed = owedBy(QStringLiteral("V.AccountNum Not In (Select AccountNum From Build_File..tbCoCompany)"), 12500);
    ASSERT_GT(owed.accounts, 0);
    Seen seen;
    whileDialog("mnuPersonalAccounts5tUp", [&](frmReportPeriod& f) {
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2000, 1, 1));
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(QDate(2030, 12, 31));
        f.control<QLineEdit>(QStringLiteral("txtAmount"))->setText(QStringLiteral("12,500.00"));
        watchViewer(seen);
        ok(f);
    });
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, "MonthlyPersonalAccounts5TUp_CutOff.rpt");
    EXPECT_EQ(seen.values.value(3).toDouble(), 12500.0) << seen.values.join('|').toStdString();
    EXPECT_EQ(seen.caption, "Individual Accounts With Balances");
    EXPECT_FALSE(seen.groupTree);
    EXPECT_TRUE(seen.text.contains(owed.total)) << owed.total.toStdString() << "\n" << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("%1 admission").arg(owed.accounts))) << seen.text.toStdString();
}

// A title without a report (the hidden doctors' items, a stray title of another dialog) prints
// nothing, says nothing and leaves the pointer normal; never the report of an earlier OK.
TEST_F(ReportPeriodTest, ATitleWithoutAReportPrintsNothing)
{
    whileDialog("mnuDoctorCommissionLaboratory", [this](frmReportPeriod& f) {
        EXPECT_EQ(f.reportType(), "Doctors Commission - Laboratory");
        ok(f);
    });
    auto& f = ui::form<frmReportPeriod>();
    f.setReportType(QStringLiteral("SCHEDULE - PER PATIENT"));
    Seen seen;
    watchViewer(seen);
    f.cmdOK_Click();
    ASSERT_EQ(seen.shown, 1);
    f.setReportType(QStringLiteral("Breakdown Analysis"));
    recorder->clear();
    f.cmdOK_Click();
    EXPECT_EQ(seen.shown, 1);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(desktop.boxes.shown.empty());
    EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
    EXPECT_TRUE(f.isLoaded());
}

// An error during OK is told with the server's text; the pointer is normal again and the dialog
// stays open with what the user chose.
TEST_F(ReportPeriodTest, AFailingOKSaysWhyAndKeepsTheDialog)
{
    auto& f = ui::form<frmReportPeriod>();
    f.setReportType(QStringLiteral("SCHEDULE - PER PATIENT"));
    f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2026, 1, 5));
    db.server().execute("Drop Table Billing..tbVelkReceivableSchedule");
    f.cmdOK_Click();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.last().text.startsWith(QStringLiteral("The report could not be prepared.")))
        << desktop.boxes.last().text.toStdString();
    EXPECT_GT(desktop.boxes.last().text.size(), QStringLiteral("The report could not be prepared.").size());
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->date(), QDate(2026, 1, 5));
    EXPECT_FALSE(ModVELK::CurrentReport());

    // A missing report file is told the same way.
    ModVELK::ReportPath = QDir::toNativeSeparators(profile.path());
    f.setReportType(QStringLiteral("Schedule - By Year"));
    f.cmdOK_Click();
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_TRUE(desktop.boxes.last().text.startsWith(QStringLiteral("The report could not be prepared.")));
    EXPECT_TRUE(f.isLoaded());
}

// The amount box: a text that is no number is refused with the focus back in the box and
// nothing printed.
TEST_F(ReportPeriodTest, AnAmountThatIsNoNumberIsRefused)
{
    whileDialog("mnuPersonalAccounts5tUp", [this](frmReportPeriod& f) {
        auto* amount = f.control<QLineEdit>(QStringLiteral("txtAmount"));
        amount->setText(QStringLiteral("five thousand"));
        recorder->clear();
        ok(f);
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Invalid number!");
        EXPECT_EQ(QApplication::focusWidget(), amount);
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_FALSE(ModVELK::CurrentReport());
    });
}

// A menu item asking for the dialog modally while it is open modeless beside the main window
// closes the open one and shows its own, modally, with its title and adjustments. It once
// re-titled the open dialog and returned at once, leaving it modeless with the earlier
// report's frames and dates.
TEST_F(ReportPeriodTest, AModalRequestWhileOpenModelessShowsItsOwnDialog)
{
    period::openReportPeriod(QStringLiteral("Receivable Discharges"),
                             [](frmReportPeriod& f) { f.control<QWidget>(QStringLiteral("chkCutOff"))->setVisible(false); },
                             false);
    QPointer<frmReportPeriod> first = &ui::form<frmReportPeriod>();
    ASSERT_TRUE(first->isVisible());
    first->control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2026, 11, 1));
    bool shown = false;
    desktop.windows.whileModal(QStringLiteral("frmReportPeriod"), [&](QWidget& w) {
        shown = true;
        auto& f = static_cast<frmReportPeriod&>(w);
        EXPECT_NE(&f, first.data());
        EXPECT_TRUE(!first || !first->isVisible());
        EXPECT_EQ(f.reportType(), "Personal Accounts ( 5,000.00 Up)");
        EXPECT_EQ(f.windowTitle(), "INDIVIDUAL ACCOUNTS");
        EXPECT_TRUE(f.control<QLineEdit>(QStringLiteral("txtAmount"))->isVisible());
        EXPECT_NE(f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->date(), QDate(2026, 11, 1));
        f.cmdCancel_Click();
    });
    app::commands::run(QStringLiteral("mnuPersonalAccounts5tUp"));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ui::form<frmReportPeriod>().isVisible());
}

} // namespace
