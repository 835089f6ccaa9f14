// Options 17 and 18, the statements by department, the RUV panel, the certification and the
// statement viewing list.
#include "statements_fixture.h"
#include "companies/ar_searcher.h"
#include "companies/report_date_entry.h"
#include "statements/certification.h"
#include "statements/department_statements.h"
#include "statements/hmo_package_options.h"
#include "statements/register_commands.h"
#include "statements/ruv_panel.h"
#include "statements/statement_viewing.h"
#include "platform/db/quote.h"
#include "platform/report/format.h"
#include "platform/ui/twips.h"
#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace statementstest;
using statements::DepartmentStatement;

namespace {

// Builds the same invented patient for each test, so an expected value list can be written out by
// hand. Only the admission number and the company text vary. The company stands for the text
// chosen in the combo, and an empty one leaves the admission's own account, C001 of ACME CORP., as
// the payer.
statements::StatementSource extrasSource(const QString& idnum, const QString& company)
{
    statements::StatementSource s;
    s.IDNum = idnum;
    s.HospNum = QStringLiteral("0000123");
    s.header.PatientName = QStringLiteral("DELA CRUZ, JUAN P");
    s.header.PatientAddress = QStringLiteral("12 MABINI ST.");
    s.header.AdmissionAccount = QStringLiteral("C001");
    s.header.AdmissionCompany = QStringLiteral("ACME CORP.");
    s.header.AdmissionDateText = QStringLiteral("01/05/2026");
    s.header.DischargeDateText = QStringLiteral("01/09/2026");
    s.header.BillingDateText = QStringLiteral("01/10/2026");
    s.header.AdmissionTimeText = QStringLiteral("08:15 AM");
    s.header.DischargeTimeText = QStringLiteral("02:30 PM");
    s.header.BillingTimeText = QStringLiteral("01:00 PM");
    // The room follows the number's prefix: P000007 gets OPD and 300001 gets 301. The HMO test
    // works out its expected room by the same rule, so the two must change together.
    s.header.RoomCode = idnum.startsWith(QLatin1Char('P')) ? QStringLiteral("OPD") : QStringLiteral("301");
    s.header.RoomRateText = QStringLiteral("1500");
    // Given in centavos, so 2500050 is 25,000.50. It stays a currency value rather than text, and
    // the tests below check that it reaches the reports as a number.
    s.header.AdmissionCreditLine = db::Currency::fromCents(2500050);
    s.companyText = company;
    // Ten footers with different texts, f1 to f10, so that one dropped or out of order shows up
    // when the value lists are compared.
    for (int i = 1; i <= 10; ++i)
        s.footers << QStringLiteral("f%1").arg(i);
    // An age of "0" differs from the 57 and the empty text the tests pass in, so a value list that
    // took the age from the source instead of the argument would fail.
    s.PatientAge = QStringLiteral("0");
    s.userName = QStringLiteral("ADMIN DEMO");
    s.hospitalAddress = QStringLiteral("12 Rizal Street");
    s.tinNo = QStringLiteral("000-123");
    s.contactNo = QStringLiteral("555-0100");
    return s;
}

// Turns typed values into plain text so that a list can be compared with a QStringList in one
// check. The type is lost on the way, so tests that care whether a value is a number ask isNumeric
// separately.
QStringList extrasValueTexts(const std::vector<db::Value>& v)
{
    QStringList out;
    for (const db::Value& x : v)
        out << x.text();
    return out;
}

QStringList shownValues(const report::Report& r)
{
    QStringList out;
    for (int i = 0; i < r.parameterCount(); ++i) {
        const auto v = r.parameterValue(i);
        out << (v ? v->text() : QStringLiteral("<none>"));
    }
    return out;
}

// Adds to the statement fixture the helpers that answer modal windows. They are called before the
// command under test, because the command does not return until its windows have closed.
class StatementExtrasTest : public StatementTest {
protected:
    // The hooks and the command table outlive a single test. The lambdas put in the hooks hold
    // references to variables of the test body, so they are taken out here, which also happens
    // when an ASSERT ends the test early.
    ~StatementExtrasTest() override
    {
        statements::perItemBreakdown() = nullptr;
        statements::phicPackageSummary() = nullptr;
        app::commands::clear();
    }
    // The statements recorded since the last recorder->clear(), oldest first. Tests clear the
    // recorder just before the action, so that entry 0 is the first statement the action itself
    // sent.
    QStringList traced() const
    {
        const auto t = recorder->texts();
        return QStringList(t.begin(), t.end());
    }
    // The viewer the next command opens: caption, group tree, values and text.
    struct Shown {
        QString caption, text, file;
        QStringList values;
        bool groupTree = false;
        // Stays false when the viewer does not come up. Without it, a missing viewer would look
        // like one with empty values.
        bool opened = false;
    };
    void captureViewer(Shown& s)
    {
        // The handler runs later, while the viewer is open, and writes through the reference. The
        // Shown passed in must therefore still exist when the command is run. Everything is copied
        // out here, as the viewer is gone once the command returns.
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&s](QWidget& w) {
            auto& viewer = static_cast<frmReportViewervbModal&>(w);
            s.opened = true;
            s.caption = viewer.windowTitle();
            s.groupTree = viewer.preview()->isGroupTreeVisible();
            s.text = pagesText(*viewer.preview()->document());
            // The definition's name comes without its folder, so tests compare it with a bare file
            // name such as SOA_SpecificDepartment.rpt.
            s.file = viewer.shownReport()->definition().name;
            s.values = shownValues(*viewer.shownReport());
        });
    }
    // Picks a department by its description in "List of Departments".
    void pickDepartment(const QString& description)
    {
        // The description is captured by value because this function has returned by the time the
        // list opens.
        desktop.windows.whileModal(QStringLiteral("frmARSearcher"), [description](QWidget& w) {
            auto& list = static_cast<companies::frmARSearcher&>(w);
            EXPECT_EQ(list.windowTitle(), "List of Departments");
            // Column 1 holds the description. If no row matches, the current cell is left as it
            // was and Select goes ahead with it, so a misspelt description shows up in the later
            // checks and not here.
            auto* grid = list.control<QTableWidget>(QStringLiteral("grdDispWindow"));
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->item(r, 1)->text() == description)
                    grid->setCurrentCell(r, 1);
            list.cmdSelect_Click();
        });
    }
    // An invalid date, which is the default, leaves its picker as the window set it. A cancelling
    // test can therefore call answerDates(false) with nothing more.
    void answerDates(bool ok, const QDate& from = {}, const QDate& to = {})
    {
        // Captures by value, since the dates and the answer are parameters that no longer exist
        // when the window opens.
        desktop.windows.whileModal(QStringLiteral("frmReportDateEntry"), [=](QWidget& w) {
            auto& d = static_cast<companies::frmReportDateEntry&>(w);
            if (from.isValid())
                d.control<QDateEdit>(QStringLiteral("dtStartDate"))->setDate(from);
            if (to.isValid())
                d.control<QDateEdit>(QStringLiteral("dtEndDate"))->setDate(to);
            // The two buttons share one control name and differ by index: 0 confirms the dates and
            // 1 cancels.
            d.control<QPushButton>(QStringLiteral("cmdOptions"), ok ? 0 : 1)->click();
        });
    }
};

// ---- Options 17 and 18 ------------------------------------------------------------------------

TEST_F(StatementExtrasTest, HMODetailedOpensTheBreakdownThenLoadsItsSixteenValues)
{
    struct Case {
        const char* idnum;
        const char* combo;
        // When false the breakdown hook stays null, and the option has to tell the user so and
        // still load the report.
        bool breakdownBuilt;
        const char* value4;
    };
    const Case cases[] = {
        {"300001", "", true, "C001"},          // one paying account: its own account
        {"300001", "BETA HMO", true, ""},      // a company chosen in the combo: no account
        {"P000007", "", true, "C001"},         // a visit prints the same file
        {"300001", "", false, "C001"},         // no breakdown window: it says so, the report follows
    };
    // The table is indexed by the option number itself, so entry 17 must remain option 17. An
    // entry inserted before it would make this test run another option.
    const auto& option = statements::statementOptions().at(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.idnum) + " " + c.combo + (c.breakdownBuilt ? "" : " unbuilt"));
        // A new list for each case. The hook left by the case before refers to a list that no
        // longer exists, which is why the hook is reset before a new one is set.
        std::vector<statements::PerItemBreakdownRequest> asked;
        // The breakdown closes without a save (Cancel): nothing comes back, the report follows.
        statements::perItemBreakdown() = nullptr;
        if (c.breakdownBuilt)
            statements::perItemBreakdown() = [&asked](const statements::PerItemBreakdownRequest& r) { asked.push_back(r); };
        // Stands in for the report loader and records the file name and values of each load, so no
        // report is opened here.
        RecordedReports calls;
        statements::OptionRun run;
        run.option = 17;
        run.source = extrasSource(QLatin1String(c.idnum), QLatin1String(c.combo));
        // Replaces the "0" of extrasSource, so that the 42 expected in the value list can only
        // have come from the source's age.
        run.source.PatientAge = QStringLiteral("42");
        run.reportFolder = QStringLiteral("C:\\TALMERON\\REPORTS_ZUVA");
        run.reports = &calls;
        option.load(run);
        if (c.breakdownBuilt) {
            // Exactly one request per run, whatever the combo holds.
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].AdmissionNumber, QLatin1String(c.idnum));
            EXPECT_EQ(asked[0].HospNumber, "0000123");
            // The breakdown is asked for the admission's own account even when BETA HMO is chosen
            // in the combo. That choice blanks the account in the report's values but not in this
            // request.
            EXPECT_EQ(asked[0].AccountNum, "C001");
            EXPECT_EQ(asked[0].AccountName, "ACME CORP.");
            EXPECT_TRUE(desktop.boxes.shown.empty());
        } else {
            ASSERT_EQ(desktop.boxes.shown.size(), 1u);
            EXPECT_EQ(desktop.boxes.shown[0].text, "This function is not available yet.");
            // Boxes add up over the whole test, so this one is taken away to let a case placed
            // after it begin with none.
            desktop.boxes.shown.clear();
        }
        ASSERT_EQ(calls.main.size(), 1u);
        EXPECT_TRUE(calls.subs.empty());
        EXPECT_EQ(calls.main[0].name, "C:\\TALMERON\\REPORTS_ZUVA\\SOA_Detailed_HMO.rpt");
        const QString room = QLatin1String(c.idnum).startsWith('P') ? "OPD" : "301";
        // Sixteen values in the order the report takes them. With BETA HMO chosen, the account at
        // index 4 goes empty while the company at index 5 stays ACME CORP., unlike the department
        // statements below, which print the chosen company.
        EXPECT_EQ(extrasValueTexts(calls.main[0].values),
                  QStringList({QLatin1String(c.idnum), "12 Rizal Street", "DELA CRUZ, JUAN P", "12 MABINI ST.", QLatin1String(c.value4),
                               "ACME CORP.", "0000123", "01/05/2026", "01/09/2026", room, "08:15 AM", "02:30 PM", "ADMIN DEMO",
                               "42", "000-123", "555-0100"}));
        EXPECT_FALSE(run.showGroupTree);
    }
}

TEST_F(StatementExtrasTest, PHICPackageRunsTheCompleteTabularSummaryOrSaysItIsNotThere)
{
    const auto& option = statements::statementOptions().at(18);
    RecordedReports calls;
    statements::OptionRun run;
    run.option = 18;
    run.reports = &calls;
    // Relies on the hook being null at the start, which the fixture's destructor sees to after
    // each test. The error must come before any load, so the recorder of reports stays empty.
    EXPECT_THROW(option.load(run), db::Error);
    EXPECT_TRUE(calls.main.empty());
    int runs = 0;
    // The hook is handed the run itself and loads through run.reports. The single load counted
    // below is therefore the hook's own, with nothing added by the option.
    statements::phicPackageSummary() = [&runs](statements::OptionRun& r) {
        ++runs;
        r.reports->load(QStringLiteral("\\SOA_Summarized_Columns_PHICPackage.rpt"), {});
    };
    option.load(run);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(calls.main.size(), 1u);
}

TEST_F(StatementExtrasTest, TheDetailedHMOReportSplitsEachItemByTheStoredShares)
{
    const auto a = admission();
    // Takes one laboratory item with a positive charge. The order on the second column makes the
    // pick repeatable, and isnull turns a missing ItemID into an empty text that can be inserted
    // as the share's key below.
    db::Recordset item = db.connection().open(QStringLiteral(
        "Select top 1 RevenueID, isnull(ItemID, '') as ItemID, sum(SignedAmount) as Charge From Billing..vwVelkStatementLines "
        "Where IDNum = '%1' And SignedAmount > 0 And RevenueID = 'LB' Group By RevenueID, isnull(ItemID, '') Order By 2").arg(a.first));
    ASSERT_FALSE(item.eof());
    const double charge = item["Charge"].toDouble();
    // Stores 100 as the PHIC share and 200 as the other amount, which leaves the charge less 300
    // for the third figure checked below.
    db.connection().execute(QStringLiteral("Insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, PHIC, Amount) "
                                           "values ('%1', 'LB', '%2', 100, 200)").arg(a.first, item["ItemID"].text()));
    ModVELK::LoadReport(ModVELK::ReportPath + QStringLiteral("\\SOA_Detailed_HMO.rpt"),
                        statements::DetailedHMOValues(extrasSource(a.first, QString())));
    const QString text = pagesText(*ModVELK::CurrentReport()->document());
    EXPECT_TRUE(text.contains("DETAILED HMO STATEMENT OF ACCOUNT"));
    EXPECT_TRUE(text.contains("100.00")) << text.toStdString();
    // The rest may be negative, and then it prints in brackets: a charge of 250 leaves -50 and
    // must show as (50.00). The expected text is built with the same format, so the test holds for
    // whichever item was picked.
    EXPECT_TRUE(text.contains(report::formatValue(db::Value(charge - 300), QStringLiteral("#,##0.00;(#,##0.00)"))))
        << text.toStdString();
}

// ---- Statements by department -----------------------------------------------------------------

TEST_F(StatementExtrasTest, EachDepartmentCommandSendsItsValueList)
{
    // Runs once with no company chosen and once with one, because the choice changes two values:
    // the account goes empty and the company becomes the chosen one.
    for (const char* combo : {"", "BETA HMO"}) {
        SCOPED_TRACE(combo);
        const statements::StatementSource s = extrasSource(QStringLiteral("300001"), QLatin1String(combo));
        // The 30 standard values serve as the base for the other lists. Account is at 1, company
        // at 5, credit line at 26 and age at 29. Moving one of these in StatementValues shifts the
        // indexes used below.
        const QStringList standard = extrasValueTexts(statements::StatementValues(s));
        const QString account = *combo ? "" : "C001";
        const QString company = *combo ? QLatin1String(combo) : QStringLiteral("ACME CORP.");

        // Quillon: the standard values with the age looked up, then "N".
        QStringList quillon = standard;
        quillon[29] = "57";
        // The "N" follows the age, which makes 31 values with the age still at 29.
        quillon << "N";
        EXPECT_EQ(extrasValueTexts(statements::QuillonValues(s, QStringLiteral("57"))), quillon);
        EXPECT_EQ(quillon[1], account);
        EXPECT_EQ(quillon[5], company);

        // By OR Date: 30 values, the age looked up last (empty when there is none).
        QStringList byDate = standard;
        // The source's own age is "0", so the empty text shows that the looked-up age is used even
        // when nothing was found.
        byDate[29] = "";
        EXPECT_EQ(extrasValueTexts(statements::ORDateValues(s, QString())), byDate);

        // Specific Dept: the department and the dates at 1 to 3, no account, the company at 7.
        const QStringList specific = extrasValueTexts(statements::SpecificDeptValues(s, "LB", "03/01/2026", "03/16/2026", "57"));
        ASSERT_EQ(specific.size(), 32);
        EXPECT_EQ(specific.mid(0, 4), QStringList({"300001", "LB", "03/01/2026", "03/16/2026"}));
        EXPECT_EQ(specific.mid(4, 27), standard.mid(2, 27));
        EXPECT_EQ(specific[7], company);
        EXPECT_EQ(specific[28], standard[26]); // the credit line, a number
        // The comparisons above see only text, so this checks separately that the credit line is
        // still a number and was not formatted on the way.
        EXPECT_TRUE(statements::SpecificDeptValues(s, "LB", "", "", "")[28].isNumeric());
        EXPECT_EQ(specific[31], "57");

        // Executive Plan: 21 values, no footer lines and no age.
        const auto plan = statements::ExecutivePlanValues(s);
        // The first 16 values are shared with the standard list. The credit line, the two hospital
        // numbers and two empty texts follow, which gives 16 + 5 = 21.
        QStringList expected = standard.mid(0, 16);
        expected << standard[26] << "000-123" << "555-0100" << "" << "";
        EXPECT_EQ(extrasValueTexts(plan), expected);
        EXPECT_TRUE(plan[16].isNumeric());
    }
}

TEST_F(StatementExtrasTest, TheDepartmentFilesByPatientTypeAndPersonalPayment)
{
    struct Case {
        DepartmentStatement which;
        const char* idnum;
        bool personal;
        const char* file;
    };
    using D = DepartmentStatement;
    // Two things choose the file. A number starting with P takes the OPD_ file where the format
    // has one, and the personal flag picks between the plain and the _NOPY file for Specific
    // alone. Quillon keeps one file although both inputs change.
    const Case cases[] = {
        {D::Quillon, "300001", true, "\\SOA_CompleteDepartmental_quillonFormat.rpt"},
        {D::Quillon, "P000007", false, "\\SOA_CompleteDepartmental_quillonFormat.rpt"},
        {D::ORDate, "300001", false, "\\SOA_CompleteDepartmental_ByORDate.rpt"},
        {D::ORDate, "P000007", true, "\\OPD_SOA_CompleteDepartmental_ByORDate.rpt"},
        {D::Specific, "300001", true, "\\SOA_SpecificDepartment.rpt"},
        {D::Specific, "300001", false, "\\SOA_SpecificDepartment_NOPY.rpt"},
        {D::Specific, "P000007", true, "\\OPD_SOA_SpecificDepartment.rpt"},
        {D::Specific, "P000007", false, "\\OPD_SOA_SpecificDepartment_NOPY.rpt"},
        {D::ExecutivePlan, "P000007", false, "\\StatementOfAccountPatientsLedgerByDepartmentPackage.rpt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statements::departmentFile(statements::departmentFormat(c.which), QLatin1String(c.idnum), c.personal),
                  QLatin1String(c.file))
            << c.file;
    EXPECT_EQ(QLatin1String(statements::departmentFormat(D::ExecutivePlan).caption), "Statement of Account By Department");
    EXPECT_TRUE(statements::departmentFormat(D::ExecutivePlan).groupTree);
    // These captions end in a space because a department name may be added to them, as in
    // "Statement of Account By Department LABORATORY". Trimming the constant would run the two
    // words together.
    for (D d : {D::Quillon, D::Specific, D::ORDate}) {
        EXPECT_TRUE(QLatin1String(statements::departmentFormat(d).caption).endsWith(' '));
        EXPECT_FALSE(statements::departmentFormat(d).groupTree);
    }
}

TEST_F(StatementExtrasTest, SpecificDeptWithoutADepartmentSaysSoAndPrintsNothing)
{
    const auto a = admission();
    Window& f = open(a.first, a.second);
    // Cleared after the window has opened, so the statements sent while loading it don't count as
    // the command's.
    recorder->clear();
    desktop.windows.whileModal(QStringLiteral("frmARSearcher"),
                               [](QWidget& w) { static_cast<companies::frmARSearcher&>(w).cmdCancel_Click(); });
    // Cancelling the list leaves no department, and the command stops there with a message. No
    // answer is set up for the date window, since the command must not get that far.
    statements::mnuSOAByDeptSpecific_Click(f);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].text, "Please select a Department to View / Print.");
    EXPECT_EQ(desktop.boxes.shown[0].title, "Information");
    EXPECT_EQ(desktop.boxes.shown[0].icon, ui::Icon::Information);
    EXPECT_FALSE(ModVELK::CurrentReport());
    const QStringList t = traced();
    // Stops the test before the two entries are read from a list that may be shorter.
    ASSERT_GE(t.size(), 2);
    // The patient is read before the department list is searched, so this statement is sent even
    // when the user then cancels.
    EXPECT_EQ(t[0], "select * from PATIENT_DATA..tbPatient where IDNum = '" + a.first + "'");
    EXPECT_EQ(t[1], "BILLING..sp_VELK_SearchDepartment '0',''");
}

TEST_F(StatementExtrasTest, SpecificDeptConfirmedPrintsTheDepartmentsLinesOfTheRange)
{
    // Asks for an admission that has laboratory lines, since the range and the count below would
    // be empty without them.
    const auto a = admission(QStringLiteral("IDNum in (Select IDNum From Billing..tbVelkTransactions Where RevenueID = 'LB')"));
    // The expected range and number of lines come from the stored transactions, so the test does
    // not depend on particular demo figures.
    db::Recordset range = db.connection().open(
        QStringLiteral("Select min(TransDate) as F, max(TransDate) as T, count(*) as N From Billing..tbVelkTransactions "
                       "Where IDNum = '%1' And RevenueID = 'LB'").arg(a.first));
    Window& f = open(a.first, a.second);
    pickDepartment(QStringLiteral("LABORATORY"));
    // Only the date part goes into the pickers. A line entered during the last day must still be
    // counted in the report, or the count checked at the end would fall short.
    answerDates(true, range["F"].toDate().date(), range["T"].toDate().date());
    Shown shown;
    captureViewer(shown);
    // Three windows open one after the other inside this call: the department list, the dates and
    // the viewer. Their answers are all set up above, because nothing after this line runs until
    // the viewer closes.
    statements::mnuSOAByDeptSpecific_Click(f);
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.caption, "Statement of Account By Department LABORATORY");
    EXPECT_FALSE(shown.groupTree);
    EXPECT_EQ(shown.file, "SOA_SpecificDepartment.rpt");
    ASSERT_EQ(shown.values.size(), 32);
    const QString from = range["F"].toDate().toString("MM/dd/yyyy"), to = range["T"].toDate().toString("MM/dd/yyyy");
    EXPECT_EQ(shown.values.mid(0, 4), QStringList({a.first, "LB", from, to}));
    // The confirmed dates are also kept on the options window, as the same MM/dd/yyyy text that
    // goes to the report.
    EXPECT_EQ(f.StartDate, from);
    EXPECT_EQ(f.EndDate, to);
    EXPECT_TRUE(shown.text.contains("LABORATORY (LB)"));
    // The report prints how many lines it holds, so this catches a line lost at either end of the
    // range.
    EXPECT_TRUE(shown.text.contains(db::countText(range["N"].toInt(), "line", "lines"))) << shown.text.toStdString();
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(StatementExtrasTest, SpecificDeptCancelledAtTheDatesEndsWithoutAReport)
{
    const auto a = admission();
    Window& f = open(a.first, a.second);
    // Set beforehand so that the test can tell a start date left alone from one overwritten by the
    // cancelled window.
    f.StartDate = QStringLiteral("01/01/2026");
    pickDepartment(QStringLiteral("X-RAY"));
    answerDates(false);
    statements::mnuSOAByDeptSpecific_Click(f);
    EXPECT_FALSE(ModVELK::CurrentReport());
    EXPECT_EQ(f.StartDate, "01/01/2026");
    EXPECT_TRUE(f.EndDate.isEmpty());
    // Cancelling at the dates ends quietly, while cancelling at the department list shows a
    // message.
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(StatementExtrasTest, QuillonAndByORDateReadTheAgeThemselvesAndShowTheirStatements)
{
    const auto a = admission();
    // Stored before the window opens, with a value unlike the "0" of extrasSource, so the 57 in
    // the report can be traced to the patient's record.
    db.connection().execute(QStringLiteral("Update Patient_Data..tbPatient Set Age = 57 Where IDNum = '%1'").arg(a.first));
    const QString age = QStringLiteral("57");
    Window& f = open(a.first, a.second);
    // Before any print in the window the age is the patient's, not an empty one.
    Shown quillon;
    captureViewer(quillon);
    statements::mnuQuillon_Click(f);
    ASSERT_TRUE(quillon.opened);
    EXPECT_EQ(quillon.caption, "Statement of Account By Department ");
    // The 30 standard values and the closing "N". The size is asserted first because the next
    // checks read entries 29 and 30.
    ASSERT_EQ(quillon.values.size(), 31);
    EXPECT_EQ(quillon.values[29], age);
    EXPECT_EQ(quillon.values[30], "N");
    EXPECT_TRUE(quillon.text.contains("Balance Due:"));

    Shown byDate;
    captureViewer(byDate);
    statements::mnuORDate_Click(f);
    EXPECT_EQ(byDate.caption, "Statement of Account By Date of Company Payment ");
    EXPECT_EQ(byDate.file, "SOA_CompleteDepartmental_ByORDate.rpt");
    ASSERT_EQ(byDate.values.size(), 30);
    EXPECT_EQ(byDate.values[29], age);
    EXPECT_TRUE(byDate.text.contains("CHARGES AND OTHER CREDITS"));

    Shown plan;
    captureViewer(plan);
    statements::mnuSOAByDeptPackage_Click(f);
    EXPECT_EQ(plan.caption, "Statement of Account By Department");
    EXPECT_TRUE(plan.groupTree);
    // The Executive Plan list carries no age, so the lookup made for the other two has nothing to
    // fill here.
    EXPECT_EQ(plan.values.size(), 21);
    EXPECT_TRUE(plan.text.contains("NOT COVERED BY THE PACKAGE"));

    // A visit takes the master file's age, where a missing age reads empty.
    const auto v = visit();
    // An age of 0 in the master file stands for a missing one, and the report must receive an
    // empty text for it, not "0". For a visit the pair's second part is the hospital number, which
    // is the key here.
    db.connection().execute(QStringLiteral("Update Patient_Data..tbMaster Set Age = 0 Where HospNum = '%1'").arg(v.second));
    // Drops the admission's window so that the visit is opened in a new one, without the age or
    // dates kept from the prints above.
    ui::discardForms();
    Window& g = open(v.first, v.second);
    recorder->clear();
    Shown visitDate;
    captureViewer(visitDate);
    statements::mnuORDate_Click(g);
    EXPECT_EQ(visitDate.file, "OPD_SOA_CompleteDepartmental_ByORDate.rpt");
    EXPECT_EQ(visitDate.values[29], "");
    // An admission reads tbPatient by IDNum, a visit reads tbMaster by HospNum. value(0) gives an
    // empty text if nothing was sent, so the check fails without reading past the end.
    EXPECT_EQ(traced().value(0), "select * from PATIENT_DATA..tbMaster where HospNum = '" + v.second + "'");
}

TEST_F(StatementExtrasTest, TheDepartmentButtonPopsUpTheFourItemsAsCommands)
{
    // Fills the shared command table. The fixture's destructor clears it again, so each test that
    // needs the commands has to register them itself.
    statements::registerCommands();
    const auto a = admission();
    Window& f = open(a.first, a.second);
    QMenu* menu = f.soaByDeptMenu();
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, QStringList({"Quillon Format", "Specific Dept", "By OR Date", "Executive Plan"}));
    // Five names for four menu items, because the button that opens the menu is a command as well.
    // The names are looked up with the window's name in front.
    for (const char* name : {"cmdSpecificDept", "mnuQuillon", "mnuSOAByDeptSpecific", "mnuORDate", "mnuSOAByDeptPackage"})
        EXPECT_TRUE(app::commands::has(QStringLiteral("frmStatementOfAccountOptions.") + QLatin1String(name))) << name;
    Shown shown;
    captureViewer(shown);
    // Triggers the item by its place in the list checked above, so index 3 is Executive Plan. Its
    // caption has no space at the end, which tells it from Specific Dept and Quillon.
    menu->actions().at(3)->trigger();
    EXPECT_EQ(shown.caption, "Statement of Account By Department");
}

// ---- The RUV panel ----------------------------------------------------------------------------

TEST_F(StatementExtrasTest, TheRUVPanelListsTheComputationsAndACLickCopiesOne)
{
    const auto a = admission();
    // The grid shows at least 19 rows. The counts try it empty, partly filled and past that
    // minimum: 0 and 3 give 19 rows, 25 gives 25.
    for (int count : {0, 3, 25}) {
        SCOPED_TRACE(count);
        std::vector<std::vector<db::Value>> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({QStringLiteral("%1 x 500.00 = %2.00").arg(i).arg(i * 500), QStringLiteral("PROCEDURE %1").arg(i)});
        // A prepared answer takes the place of the server's, so the number of computations does
        // not depend on the admission picked.
        conn->canned[QStringLiteral("Billing..spBilling_ComputeRUV_Footer")] = db::Recordset({"Footer", "RUVDescription"}, rows);
        recorder->clear();
        Window& f = open(a.first, a.second);
        EXPECT_EQ(sent(QStringLiteral("Billing..spBilling_ComputeRUV_Footer")),
                  QStringList({"Billing..spBilling_ComputeRUV_Footer '" + a.first + "'"}));
        auto* grid = f.control<QTableWidget>(QStringLiteral("mshRUV"));
        auto* box = f.control<QLineEdit>(QStringLiteral("txtRUV"));
        EXPECT_EQ(grid->columnCount(), 3);
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "COMPUTATION");
        EXPECT_EQ(grid->rowCount(), std::max(19, count));
        for (int r = 0; r < count; ++r) {
            // Column 0 numbers the rows from 1, column 1 holds the computation and column 2 the
            // procedure.
            EXPECT_EQ(grid->item(r, 0)->text(), QString::number(r + 1));
            EXPECT_EQ(grid->item(r, 2)->text(), QStringLiteral("PROCEDURE %1").arg(r + 1));
        }
        // The padding rows have no cell items at all, so code that reads a clicked cell must
        // expect a null item. With 25 computations there is no padding to look at.
        if (count < grid->rowCount()) {
            EXPECT_EQ(grid->item(count, 0), nullptr);
        }
        const int clicked = count ? count - 1 : 0;
        // Clicks the procedure column, yet the box must receive the computation from column 1.
        // With no computations the click lands on an empty row and leaves the box empty.
        emit grid->cellClicked(clicked, 2);
        EXPECT_EQ(box->text(), count ? QStringLiteral("%1 x 500.00 = %2.00").arg(count).arg(count * 500) : QString());
        // The window read its computations when it opened, so it is dropped to make the next count
        // load afresh.
        ui::discardForms();
    }
}

TEST_F(StatementExtrasTest, TheServerWorksTheRUVComputationOutWhenRead)
{
    const auto a = admission(QStringLiteral("IDNum in (Select IDNum From Billing..tbVelkRUVProcedure)"));
    // Replaces the demo's computations with two known ones for the same admission. It ends up with
    // rows again, so the check over all surgical admissions at the end still finds none missing.
    db.connection().execute(QStringLiteral("Delete From Billing..tbVelkRUVProcedure Where IDNum = '%1'").arg(a.first));
    db.connection().execute(QStringLiteral("Insert into Billing..tbVelkRUVProcedure (IDNum, ProcedureDone, Units, ConversionFactor) "
                                           "values ('%1', 'APPENDECTOMY', 10, 550), ('%1', 'DEBRIDEMENT', 2.5, 1234.56)").arg(a.first));
    db::Recordset rs = db.connection().open(statements::ruvStatement(a.first));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs["Footer"].text(), "10 x 550.00 = 5,500.00");
    EXPECT_EQ(rs["RUVDescription"].text(), "APPENDECTOMY");
    rs.moveNext();
    EXPECT_EQ(rs["Footer"].text(), "2.5 x 1,234.56 = 3,086.40");
    // Currency is counted in ten-thousandths, so 3,086.40 is 30,864,000. Comparing whole numbers
    // avoids any rounding in the check.
    EXPECT_EQ(rs["Amount"].toCurrency().tenThousandths(), 30864000);
    // Every surgical admission of the demo has its computations.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkMaster V"),
                       QStringLiteral("V.IDNum in (Select IDNum From Billing..tbVelkTransactions Where RevenueID in ('OR', 'DR') "
                                      "And PatientType = 'I') And V.IDNum not in (Select IDNum From Billing..tbVelkRUVProcedure)")),
              0);
}

// A computation's amount is a printed figure: units times the factor rounded once, straight to
// the centavo, halves away from zero. Rounded first to four decimals, 3.3333 units at 1.2345
// (4.11495885) came out 4.12 and 1.5 at 0.0033 (0.00495) a centavo; a factor of less than a
// centavo showed as "-0.00".
TEST_F(StatementExtrasTest, TheRUVAmountIsRoundedOnceToTheCentavo)
{
    const auto a = admission(QStringLiteral("IDNum in (Select IDNum From Billing..tbVelkRUVProcedure)"));
    const struct {
        const char *units, *factor, *footer, *amount;
    } cases[] = {
        {"10", "550", "10 x 550.00 = 5,500.00", "5500"},
        {"3.3333", "1.2345", "3.3333 x 1.23 = 4.11", "4.11"},
        {"1.5", "0.0033", "1.5 x 0.00 = 0.00", "0"},
        {"0.125", "999.99", "0.125 x 999.99 = 125.00", "125"},
        {"-1.5", "100.01", "-1.5 x 100.01 = -150.02", "-150.02"},
        {"7", "-0.004", "7 x 0.00 = -0.03", "-0.03"},
        {"2.35", "1234.57", "2.35 x 1,234.57 = 2,901.24", "2901.24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.footer);
        // Clears the row of the case before, since the statement returns one record for each
        // stored procedure and exactly one is expected.
        db.connection().execute(QStringLiteral("Delete From Billing..tbVelkRUVProcedure Where IDNum = '%1'").arg(a.first));
        // Units and factor go in as bare numbers from text, so the server reads the decimals as
        // written and no binary fraction comes between.
        db.connection().execute(QStringLiteral("Insert into Billing..tbVelkRUVProcedure (IDNum, ProcedureDone, Units, ConversionFactor) "
                                               "values ('%1', 'PROCEDURE', %2, %3)")
                                    .arg(a.first, QLatin1String(c.units), QLatin1String(c.factor)));
        db::Recordset rs = db.connection().open(statements::ruvStatement(a.first));
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs["Footer"].text(), QLatin1String(c.footer));
        EXPECT_EQ(rs["Amount"].toCurrency().plain(), QLatin1String(c.amount));
    }
}

// ---- The certification ------------------------------------------------------------------------

class CertificationTest : public StatementExtrasTest {
protected:
    statements::frmCertification& certificate(const QString& idnum)
    {
        // The fields are filled before a control is touched, because reaching for a control is
        // what loads the window. The two dates are texts and must arrive in the report unchanged.
        auto& f = ui::form<statements::frmCertification>();
        f.AdmissionNumber = idnum;
        f.Address = QStringLiteral("12 Mabini St. Poblacion Makati, Metro Manila 1200");
        f.PatientName = QStringLiteral("Ms. Maria Santos");
        f.AdmDate = QStringLiteral("3/1/2026 8:15:00 AM");
        f.dcrDate = QStringLiteral("3/5/2026 2:30:00 PM");
        f.Sex = QStringLiteral("F");
        return f;
    }
    static QPlainTextEdit* sentence(statements::frmCertification& f)
    {
        return f.control<QPlainTextEdit>(QStringLiteral("txtAdditionalText"));
    }
};

TEST_F(CertificationTest, OKPrintsTheNineValuesAndBothSubreportsAfterTheWindowCloses)
{
    const auto a = admission();
    const QString head = QStringLiteral("ROSARIO M. TAN");
    // Gives the head's name and title known values, so that the seventh and eighth report values
    // can be checked.
    db.connection().execute(QStringLiteral("Update Billing..tbVelkInfo Set CollectionHead = 'ROSARIO M. TAN', "
                                           "Title = 'Credit and Collection Head'"));
    struct Case {
        const char* name;
        std::function<void(QPlainTextEdit*)> edit;
        QString expected;
    };
    // Each of the 40 letters becomes "word ". Trimmed to 199 characters and closed with " END.",
    // the sentence is 204 long, far more than the 87 of the default one.
    const QString longSentence = QString(40, 'w').replace(QRegularExpression("w"), "word ").trimmed() + QStringLiteral(" END.");
    const Case cases[] = {
        {"kept", [](QPlainTextEdit*) {}, statements::frmCertification::defaultClosing()},
        {"cleared", [](QPlainTextEdit* t) { t->clear(); }, QString()},
        {"long", [&](QPlainTextEdit* t) { t->setPlainText(longSentence); }, longSentence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& f = certificate(a.first);
        // The window opens with the sentence selected but for one character, 86 of its 87, so
        // typing replaces nearly the whole text.
        EXPECT_EQ(sentence(f)->textCursor().selectedText().size(), statements::frmCertification::defaultClosing().size() - 1);
        EXPECT_EQ(statements::frmCertification::defaultClosing().size(), 87);
        c.edit(sentence(f));
        Shown shown;
        bool closedFirst = false;
        // Written out here and not left to captureViewer, because two more things must be looked
        // at while the viewer is open: that the certificate window has already closed, and what
        // the subreports were given.
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
            closedFirst = !ui::loadedForm<statements::frmCertification>();
            auto& viewer = static_cast<frmReportViewervbModal&>(w);
            shown.caption = viewer.windowTitle();
            shown.values = shownValues(*viewer.shownReport());
            shown.text = pagesText(*viewer.preview()->document());
            shown.groupTree = viewer.preview()->isGroupTreeVisible();
            // Both subreports take the admission number alone. They are opened from the report on
            // show, so they have to be read before the viewer closes.
            for (const char* sub : {"HospitalBill", "MedicalFee"})
                EXPECT_EQ(shownValues(viewer.shownReport()->openSubreport(QLatin1String(sub))), QStringList({a.first})) << sub;
        });
        recorder->clear();
        f.cmdOptions_Click(0);
        // The certificate window has been unloaded by now, so the checks from here on use what the
        // handler stored and no longer touch f.
        EXPECT_TRUE(closedFirst);
        EXPECT_EQ(shown.caption, "Certification");
        EXPECT_FALSE(shown.groupTree);
        EXPECT_EQ(shown.values, QStringList({a.first, "Ms. Maria Santos", "12 Mabini St. Poblacion Makati, Metro Manila 1200",
                                             "3/1/2026 8:15:00 AM", "3/5/2026 2:30:00 PM", c.expected, head, "Credit and Collection Head", "F"}));
        EXPECT_EQ(traced().value(0), "Billing..sp_VELK_GetHeadInfo");
        EXPECT_TRUE(shown.text.contains("Ms. Maria Santos")) << shown.text.toStdString();
        // The sex code F selects "she" in the certificate's text. The spaces around it keep a word
        // that merely contains those letters from matching.
        EXPECT_TRUE(shown.text.contains(" she ")) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains("HOSPITAL BILL")) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains("MEDICAL FEES"));
        EXPECT_TRUE(shown.text.contains(head));
        // A sentence of any length prints whole: every word of it is on the page.
        if (QLatin1String(c.name) == QLatin1String("long")) {
            // Counts the words instead of comparing the sentence, because the text wraps over
            // several printed lines.
            EXPECT_EQ(shown.text.count("word"), 40);
            EXPECT_TRUE(shown.text.contains("END."));
        }
        if (QLatin1String(c.name) == QLatin1String("kept")) {
            EXPECT_TRUE(shown.text.contains("This certification is issued for whatever purpose it may serve her/him best."));
        }
    }
}

TEST_F(CertificationTest, TheCertificateTextComesAsPrintedLinesOfEveryLength)
{
    // Calls the procedure directly, with an empty discharge date and a chosen line width. Each
    // result is the part number, a bar and the line, such as "2|Short.". Both texts are quoted by
    // db::quoted, so the apostrophe in "It's 100% sure." does not end the literal.
    auto lines = [&](const QString& closing, const QString& sex, int width) {
        QStringList out;
        db::Recordset rs = db.connection().open(QStringLiteral("Billing..sp_VELK_CertificationText 'Mr. Jose Cruz', "
                                                               "'Makati', '3/1/2026', '', %1, %2, '%3'")
                                                    .arg(db::quoted(sex), db::quoted(closing))
                                                    .arg(width));
        for (; !rs.eof(); rs.moveNext())
            out << rs["Part"].text() + "|" + rs["LineText"].text();
        return out;
    };
    const QStringList male = lines(QString(), QStringLiteral("M"), 95);
    EXPECT_TRUE(male.join(' ').contains(" he incurred")) << male.join('\n').toStdString();
    // The empty discharge date makes the text say that the patient is still confined.
    EXPECT_TRUE(male.join(' ').contains("still confined as of this date."));
    for (const QString& l : male)
        EXPECT_TRUE(l.startsWith("1|")); // an empty closing sentence prints no line
    struct Case {
        const char* closing;
        int width;
        QStringList part2;
    };
    // A line breaks at the last space that fits. At width 14, "   Indented" takes 11 and " words"
    // would make 17, so it moves down. The leading spaces stay. A word longer than the line is
    // cut, 26 letters at width 10 giving 10, 10 and 6. Line breaks typed by the user are kept, but
    // one at the very end adds no empty line.
    const Case cases[] = {
        {"Short.", 20, {"2|Short."}},
        {"   Indented words wrap here.", 14, {"2|   Indented", "2|words wrap", "2|here."}},
        {"First.\r\nSecond line.\r\n", 40, {"2|First.", "2|Second line."}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10, {"2|ABCDEFGHIJ", "2|KLMNOPQRST", "2|UVWXYZ"}},
        {"It's 100% sure.", 40, {"2|It's 100% sure."}},
    };
    for (const Case& c : cases) {
        const QStringList all = lines(QLatin1String(c.closing), QStringLiteral("F"), c.width);
        // Part 2 is the closing sentence. Part 1, the fixed text, is left out here but still
        // counts for the width check that follows.
        EXPECT_EQ(all.filter(QRegularExpression("^2\\|")), c.part2) << c.closing;
        for (const QString& l : all)
            EXPECT_LE(l.size() - 2, c.width) << l.toStdString();
    }
}

TEST_F(CertificationTest, CancelReadsNothingAndAFailureKeepsTheWindowOpen)
{
    const auto a = admission();
    auto& f = certificate(a.first);
    sentence(f)->setPlainText(QStringLiteral("As typed."));
    // Cleared after the sentence has been typed, as loading the window could otherwise leave
    // statements in the record that Cancel did not send.
    recorder->clear();
    f.control<QPushButton>(QStringLiteral("cmdOptions"), 1)->click();
    EXPECT_TRUE(traced().isEmpty());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(ModVELK::CurrentReport());

    auto& g = certificate(a.first);
    sentence(g)->setPlainText(QStringLiteral("As typed."));
    // Makes the first statement that OK sends fail. The failure must end in a message, with the
    // window still loaded and the typed sentence kept, so the user can try again without typing it
    // over.
    conn->refused << QStringLiteral("Billing..sp_VELK_GetHeadInfo");
    g.cmdOptions_Click(0);
    EXPECT_TRUE(g.isLoaded());
    EXPECT_EQ(sentence(g)->toPlainText(), "As typed.");
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].text, "The certification could not be prepared.\n\nThe statement failed on purpose.");
    // The pointer has to be put back on the failing path as well as after a successful print.
    EXPECT_EQ(desktop.pointer.current(&g), ui::Pointer::Default);
}

TEST_F(CertificationTest, TheLedgersCertificationButtonHandsOverThePatient)
{
    statements::registerCommands();
    const auto a = admission();
    // The checks inside the handler are skipped without a word if the window does not open, so the
    // flag is tested at the end.
    bool opened = false;
    desktop.windows.whileModal(QStringLiteral("frmCertification"), [&](QWidget& w) {
        auto& c = static_cast<statements::frmCertification&>(w);
        opened = true;
        // The ledger is still loaded while the certificate is open, which lets the two windows be
        // compared field by field.
        auto* l = ui::loadedForm<ledger::frmPatientsLedger>();
        ASSERT_TRUE(l);
        EXPECT_EQ(c.AdmissionNumber, a.first);
        EXPECT_EQ(c.PatientName, l->DisplayName);
        EXPECT_EQ(c.Address, l->Address);
        EXPECT_EQ(c.AdmDate, l->AdmissionDateText);
        EXPECT_EQ(c.dcrDate, l->DischargeDateText);
        EXPECT_EQ(c.Sex, l->SexCode);
        // Two empty names would also be equal, so this makes sure a patient was really handed
        // over.
        EXPECT_FALSE(c.PatientName.isEmpty());
        // Closes the certificate by its Cancel button, so the ledger's click can return and
        // nothing is printed.
        c.cmdOptions_Click(1);
    });
    openLedger(a, [](ledger::frmPatientsLedger& l) {
        button(l, 1)->click();
        l.unload();
    });
    EXPECT_TRUE(opened);
}

// ---- The statement viewing list ---------------------------------------------------------------

TEST_F(StatementExtrasTest, TheViewingListShowsTheLinesInEachOrderAndPrintsThemAtOnce)
{
    const auto a = admission();
    // The expected number of rows is counted from the view itself, apart from the statement under
    // test.
    const int lines = db.count(QStringLiteral("Billing..vwVelkStatementLines"), QStringLiteral("IDNum = '%1'").arg(a.first));
    // Every order ends at the account's balance, the running balance line by line.
    for (const char* sort : {"D", "C", "R", "", "X"}) {
        SCOPED_TRACE(sort);
        db::Recordset rs = db.connection().open(statements::frmStatementOfAccountViewing::linesStatement(a.first, QLatin1String(sort)));
        ASSERT_EQ(rs.recordCount(), lines);
        ASSERT_GE(rs.fieldCount(), 10);
        EXPECT_EQ(rs.fieldName(rs.fieldCount() - 1), "Balance");
        db::Currency running{};
        for (; !rs.eof(); rs.moveNext()) {
            // Works the balance out again from debit less credit, in whole ten-thousandths so that
            // no rounding builds up. The stored Balance must agree on each row, which fails if the
            // server summed in another order than it lists.
            running += db::Currency::fromTenThousandths(rs["Debit"].toCurrency().tenThousandths() - rs["Credit"].toCurrency().tenThousandths());
            EXPECT_EQ(rs["Balance"].toCurrency().tenThousandths(), running.tenThousandths());
        }
        EXPECT_EQ(running.tenThousandths(), db::Value(db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkStatementLines "
                                                                     "Where IDNum = '%1'").arg(a.first))).toCurrency().tenThousandths());
    }
    // The ordering: by date, by charge slip, by department.
    auto firstColumn = [&](const char* sort, int col) {
        QStringList out;
        db::Recordset rs = db.connection().open(statements::frmStatementOfAccountViewing::linesStatement(a.first, QLatin1String(sort)));
        for (; !rs.eof(); rs.moveNext())
            out << (col == 0 ? rs.field(0).toDate().toString("yyyyMMddhhmmss") : rs.field(col).text());
        return out;
    };
    // Pairs each order with the column it sorts by: D with the date at 0, C with the charge slip
    // at 1, R with the department at 3. Comparing with a sorted copy says nothing about the order
    // among equal keys.
    for (auto [sort, col] : {std::pair{"D", 0}, {"C", 1}, {"R", 3}}) {
        QStringList keys = firstColumn(sort, col);
        QStringList sorted = keys;
        std::stable_sort(sorted.begin(), sorted.end());
        EXPECT_EQ(keys, sorted) << sort;
    }

    // The window: the widths, " n" in the total, Print straight to the printer, Escape closes.
    auto& f = ui::form<statements::frmStatementOfAccountViewing>();
    f.SortType = QStringLiteral("D");
    f.AdmissionNumber = a.first;
    recorder->clear();
    // Reaching for the grid loads the window, and loading sends the statement. The order type and
    // admission number must be set before this, and the recorder cleared, or the single statement
    // expected next would not match.
    auto* grid = f.control<QTableWidget>(QStringLiteral("grdLookup"));
    EXPECT_EQ(traced(), QStringList({"Billing..sp_VELK_RepStatementOfAccountViewing '" + a.first + "', 'D'"}));
    EXPECT_EQ(grid->rowCount(), lines);
    EXPECT_EQ(grid->columnWidth(6), ui::twipsToPixels(3520));
    EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblTotal"))->text(), " " + QString::number(lines));
    f.control<QPushButton>(QStringLiteral("cmdPrint"))->click();
    ASSERT_EQ(desktop.printer.documents.size(), 1u);
    // Printing goes to the printer at once, so no viewer or other window may appear, and the list
    // itself stays open.
    EXPECT_TRUE(desktop.windows.shown.empty());
    EXPECT_TRUE(f.isLoaded());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(StatementExtrasTest, TheViewingListOfTwelveRowsAndOfNone)
{
    for (int count : {12, 0}) {
        SCOPED_TRACE(count);
        std::vector<std::vector<db::Value>> rows;
        // Rows run from 1 March, one a day, with the same debit each time. The balance is i + 1
        // times that debit, so the twelfth row carries twelve times the first.
        for (int i = 0; i < count; ++i)
            rows.push_back({QDateTime(QDate(2026, 3, 1 + i), QTime(9, 0)), QStringLiteral("R%1").arg(i), QStringLiteral("LB"),
                            QStringLiteral("LABORATORY"), QString(), QStringLiteral("CBC"), 1.0, db::Value::fromScaledCurrency(1000000),
                            db::Value::fromScaledCurrency(0), db::Value::fromScaledCurrency(1000000 * (i + 1))});
        conn->canned[QStringLiteral("Billing..sp_VELK_RepStatementOfAccountViewing")] = db::Recordset(
            {"TransDate", "RefNum", "Code", "Department", "ItemID", "Description", "Quantity", "Debit", "Credit", "Balance"}, rows);
        auto& f = ui::form<statements::frmStatementOfAccountViewing>();
        f.SortType = QStringLiteral("C");
        f.AdmissionNumber = QStringLiteral("NONE");
        EXPECT_EQ(f.control<QTableWidget>(QStringLiteral("grdLookup"))->rowCount(), count);
        // The total has a space before the number, and an empty list shows no text at all, not "
        // 0".
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblTotal"))->text(), count ? QStringLiteral(" 12") : QString());
        // An empty statement still prints.
        f.cmdPrint_Click();
        EXPECT_TRUE(desktop.boxes.shown.empty());
        // Unloaded so that the next count gets a window that reads the new prepared answer.
        f.unload();
    }
    // The printer keeps its documents over both rounds: one for the twelve rows and one for the
    // empty list.
    EXPECT_EQ(desktop.printer.documents.size(), 2u);
}

} // namespace
