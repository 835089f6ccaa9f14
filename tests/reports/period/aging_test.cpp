// The aging dialog: which report each title opens at each site with which boxes and values, the
// period check in front of both buttons, the scope options and their code checks, the amount box
// of the diagnosis summary, and OK closing the dialog before the export question and the viewer.
#include "../../app/report_fixture.h"
#include "app/commands.h"
#include "app/report_viewers.h"
#include "platform/report/format.h"
#include "platform/suite/billing.h"
#include "reports/period/aging.h"
#include "reports/period/aging_catalogue.h"
#include "reports/period/register_commands.h"
#include "support/settle.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

using period::AgingChoices;
using period::frmAging;

namespace {

QStringList texts(const std::vector<db::Value>& values)
{
    QStringList t;
    for (const db::Value& v : values)
        t << v.toString();
    return t;
}

// Title × site × boxes: the file, the values in order (the three agings to the end of the day,
// the other two without a time), the viewer and whether the export question comes first.
TEST(AgingCatalogueTest, EachTitleSiteAndBoxesChooseTheFileValuesAndViewer)
{
    struct Case {
        const char* title;
        const char* site;
        bool newFormat, withPF;
        const char* file;
        QStringList values;
        const char* caption;
        bool groupTree, asksExport;
    };
    const QString detail = QStringLiteral("Aging - Detail Report");
    const QStringList agingValues = {"11/01/2026", "12/09/2026 23:59:59.99", "ADDR", "ACME", "HMO", "0", "1", "0"};
    const QStringList agingPFValues = {"11/01/2026", "12/09/2026 23:59:59.99", "ADDR", "ACME", "HMO", "1", "1", "0"};
    const QStringList summaryValues = {"11/01/2026", "12/09/2026 23:59:59.99", "ADDR", "ACME", "HMO", "0", "1", "E01"};
    const QStringList summaryPFValues = {"11/01/2026", "12/09/2026 23:59:59.99", "ADDR", "ACME", "HMO", "1", "1", "E01"};
    const QStringList diagnosisValues = {"11/01/2026", "12/09/2026", "ADDR", "HMO", "HEALTH PLANS", "1234.5"};
    const QStringList scheduleValues = {"11/01/2026", "12/09/2026", "ACME", "HMO", "ADDR", "DELA CRUZ, ANA"};
    const Case cases[] = {
        {"Aging - Detail Report", "DEMO", true, false, "AgingWAdd_Ver2.rpt", agingValues, "Aging - Detail Report", true, true},
        {"Aging - Detail Report", "DEMO", true, true, "Aging_WAdd_Ver2_PFNew.rpt", agingPFValues, "Aging - Detail Report", true, true},
        {"aging - detail report", "DEMO", false, false, "Aging_Ver2.rpt", agingValues, "Aging - Detail Report", true, true},
        {"Aging - Detail Report", "KTV", false, true, "Aging_PF_Ver2.rpt", agingPFValues, "Aging - Detail Report", true, true},
        {"Aging - Detail Report", "RWZ", false, true, "AgingWAdd_Ver2.rpt", agingPFValues, "Aging - Detail Report", true, true},
        {"Aging - Detail Report", "VEQ", false, true, "Aging.rpt", agingPFValues, "Aging - Detail Report", true, true},
        {"Aging - Summary Report", "DEMO", true, false, "AgingSummary_Ver2.rpt", summaryValues, "Aging - Summary Report", true, true},
        {"AGING - SUMMARY REPORT", "DEMO", false, true, "AgingSummary_PF_Ver2.rpt", summaryPFValues, "Aging - Summary Report", true, true},
        {"Aging - Summary Report", "RWZ", true, true, "AgingSummary_Ver2.rpt", summaryPFValues, "Aging - Summary Report", true, true},
        {"Aging - Summary Report", "VEQ", true, false, "AgingSummary.rpt", summaryValues, "Aging - Summary Report", true, true},
        {"Summary of Patients with Diagnosis", "RWZ", true, true, "SummaryOfPatientWithDiagnosis.rpt", diagnosisValues,
         "Summary of Patients with Diagnosis", false, false},
        {"summary of patients with diagnosis", "KTV", true, false, "SummaryOfPatientWithDiagnosis.rpt", diagnosisValues,
         "summary of patients with diagnosis", false, true},
        {"Receivable Schedule By Age", "VEQ", true, true, "AgingByYear.rpt", scheduleValues,
         "Accounts Receivable Schedule - By Aging", true, false},
        {"Receivable Schedule By Age", "KTV", false, false, "AgingByYear.rpt", scheduleValues,
         "Accounts Receivable Schedule - By Aging", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " at " + c.site);
        AgingChoices choices;
        choices.reportType = QLatin1String(c.title);
        choices.site = QLatin1String(c.site);
        choices.start = QDate(2026, 11, 1);
        choices.end = QDate(2026, 12, 9);
        choices.companyCode = QStringLiteral(" ACME ");
        choices.classCode = QStringLiteral("HMO ");
        choices.className = QStringLiteral(" HEALTH PLANS");
        choices.newFormat = c.newFormat;
        choices.withPF = c.withPF;
        choices.withCutOff = true;
        choices.balanceFrom = db::Currency::fromCents(123450);
        choices.address = QStringLiteral("ADDR");
        choices.userCode = QStringLiteral("E01");
        choices.userName = QStringLiteral("DELA CRUZ, ANA");
        const period::AgingReport r = period::agingReport(choices);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(texts(r.values), c.values);
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_EQ(r.groupTree, c.groupTree);
        EXPECT_EQ(r.asksExport, c.asksExport);
    }
    // The amount reaches the diagnosis summary as an exact amount, the rest as texts.
    AgingChoices diagnosis;
    diagnosis.reportType = QStringLiteral("Summary of Patients with Diagnosis");
    diagnosis.balanceFrom = db::Currency::fromCents(10);
    EXPECT_EQ(period::agingReport(diagnosis).values.at(5).type(), db::VarType::Currency);
    EXPECT_EQ(period::agingReport(diagnosis).values.at(5).toCurrency(), db::Currency::fromCents(10));
    // Titles without an aging of their own (the Summary of Accounts has its own run).
    for (const char* title : {"Aging - Employees", "SUMMARY OF ACCOUNTS", "Aging Report", ""}) {
        diagnosis.reportType = QLatin1String(title);
        EXPECT_TRUE(period::agingReport(diagnosis).file.isEmpty()) << title;
    }
}

TEST(AgingCatalogueTest, ThePeriodAndTheAmount)
{
    const QDate today(2026, 12, 10);
    EXPECT_TRUE(period::agingPeriodValid(today, today, today));
    EXPECT_TRUE(period::agingPeriodValid(QDate(2025, 12, 11), today, today));
    EXPECT_FALSE(period::agingPeriodValid(QDate(2026, 12, 2), QDate(2026, 12, 1), today));
    EXPECT_FALSE(period::agingPeriodValid(QDate(2026, 12, 1), QDate(2026, 12, 11), today));

    const auto cents = [](std::int64_t c) { return std::optional(db::Currency::fromCents(c)); };
    const std::pair<const char*, std::optional<db::Currency>> amounts[] = {
        {"1234.5", cents(123450)}, {" 1,234.50 ", cents(123450)}, {"0", cents(0)}, {"-5", cents(-500)},
        {"0.10", cents(10)}, {"", std::nullopt}, {"abc", std::nullopt}, {"12x", std::nullopt},
        {"1.2.3", std::nullopt}, {"1 000", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : amounts)
        EXPECT_EQ(period::agingAmount(QLatin1String(text)), expected) << text;
    EXPECT_EQ(period::agingAmountText(db::Currency::fromCents(123456750)), "1,234,567.50");
    EXPECT_EQ(period::agingAmountText(db::Currency()), "0.00");
}

class AgingDialogTest : public reporttest::ReportOutputTest {
protected:
    AgingDialogTest()
    {
        billing.clsSearch.setConnection(user.SQLCONNECTION());
        ModVELK::Billing = &billing;
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        app::commands::clear();
        period::registerCommands();
        desktop.clock.set(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)));
    }
    ~AgingDialogTest() override { app::commands::clear(); }

    struct Seen {
        int shown = 0;
        QString caption, file, text;
        QStringList values;
        bool groupTree = false;
        bool dialogLoaded = true;
    };
    void watchViewer(Seen& seen)
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&seen](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            ++seen.shown;
            seen.caption = v.windowTitle();
            seen.file = v.shownReport()->name();
            seen.values = values(*v.shownReport());
            // The detail agings are read an account at a time: the viewer reads on after the
            // first page, as the clerk pages through.
            EXPECT_TRUE(testsupport::settles([&v] { return !v.shownReport()->isLayingOut(); }))
                << "the report was still being read";
            seen.text = reporttest::allText(*v.preview()->document());
            seen.groupTree = v.ShowGroupTree;
            seen.dialogLoaded = ui::loadedForm<frmAging>() != nullptr;
        });
    }
    void whileDialog(const char* command, const std::function<void(frmAging&)>& inside)
    {
        bool ran = false;
        desktop.windows.whileModal(QStringLiteral("frmAging"), [&](QWidget& w) {
            ran = true;
            inside(static_cast<frmAging&>(w));
        });
        app::commands::run(QLatin1String(command));
        EXPECT_TRUE(ran) << command;
    }
    static void activate(QWidget* w)
    {
        w->window()->activateWindow();
        QApplication::setActiveWindow(w->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    }
    static void click(QAbstractButton* b)
    {
        activate(b);
        const bool option = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, option ? QPoint(6, b->height() / 2) : b->rect().center());
        QApplication::processEvents();
    }
    static void typeAndLeave(QLineEdit* b, const QString& text)
    {
        activate(b);
        b->setFocus(Qt::TabFocusReason);
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static QLineEdit* edit(frmAging& f, const char* array, int index)
    {
        return f.control<QLineEdit>(QLatin1String(array), index);
    }
    static QDateEdit* picker(frmAging& f, int index) { return f.control<QDateEdit>(QStringLiteral("dtpPeriod"), index); }
    static QPushButton* button(frmAging& f, int index) { return f.control<QPushButton>(QStringLiteral("optOptions"), index); }
    QString scalarText(const QString& sql) { return db.scalar(sql).toString(); }

    suite::clsBilling billing;
};

// The period is checked before the buttons are told apart: an invalid one refuses OK and Cancel
// alike with the dialog left as it was; Escape closes it whatever the period.
TEST_F(AgingDialogTest, ThePeriodIsCheckedBeforeEitherButtonAndEscapeClosesAnyway)
{
    whileDialog("OpenAgingSummary", [this](frmAging& f) {
        EXPECT_EQ(picker(f, 0)->date(), QDate(2026, 12, 10));
        EXPECT_EQ(picker(f, 1)->date(), QDate(2026, 12, 10));
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblTitle"))->text(), "Aging - Summary Report");
        EXPECT_EQ(button(f, 0)->text(), "&OK    ");
        struct Bad {
            QDate start, end;
            int button;
        };
        const Bad bad[] = {{QDate(2026, 12, 2), QDate(2026, 12, 1), 0},
                           {QDate(2026, 12, 1), QDate(2026, 12, 11), 0},
                           {QDate(2026, 12, 2), QDate(2026, 12, 1), 1}};
        size_t boxes = 0;
        for (const Bad& b : bad) {
            picker(f, 0)->setDate(b.start);
            picker(f, 1)->setDate(b.end);
            click(button(f, b.button));
            ASSERT_EQ(desktop.boxes.shown.size(), ++boxes);
            EXPECT_EQ(desktop.boxes.last().text, "Invalid Report Period...");
            EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::None);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(picker(f, 0)->date(), b.start);
        }
        // Escape from a text box, the period still invalid.
        click(f.control<QRadioButton>(QStringLiteral("optOption"), 1));
        QTest::keyClick(edit(f, "txtAccount", 0), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(desktop.boxes.shown.size(), boxes);
    });
    // The next opening starts from the designed boxes.
    whileDialog("OpenAgingDetailed", [this](frmAging& f) {
        EXPECT_EQ(picker(f, 0)->date(), QDate(2026, 12, 10));
        EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optOption"), 0)->isChecked());
        EXPECT_FALSE(f.control<QWidget>(QStringLiteral("chkWAdd"))->isVisible());
        EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkWithPF"))->isChecked());
        click(button(f, 1));
        EXPECT_FALSE(f.isLoaded());
    });
    EXPECT_TRUE(desktop.boxes.shown.size() == 3u);
    ModVELK::HospitalInfo.ClientName = QStringLiteral("RWZ");
    whileDialog("OpenAgingSummary", [this](frmAging& f) {
        EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkWithPF"))->isChecked());
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("chkWAdd"))->isVisible());
        click(button(f, 1));
    });
}

// The scope options enable their own boxes and empty the others; a numeric company code is
// taken as typed, an unknown one is refused with both boxes emptied and the focus kept, a known
// one (typed in lower case, which the dialog upper-cases) fills the name; the find button runs
// the same check; the class is always looked up.
TEST_F(AgingDialogTest, TheOptionsAndTheCodeChecks)
{
    const QString code = scalarText(QStringLiteral("Select top 1 AccountNum From Build_File..tbCoCompany Order By AccountNum"));
    const QString name = scalarText(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(code));
    const QString classCode = scalarText(QStringLiteral("Select top 1 Code From Build_File..tbCoBusinessClass Order By Code"));
    const QString className =
        scalarText(QStringLiteral("Select BusinessClass From Build_File..tbCoBusinessClass Where Code = '%1'").arg(classCode));
    ASSERT_FALSE(code.isEmpty());
    ASSERT_FALSE(classCode.isEmpty());
    whileDialog("OpenAgingDetailed", [&](frmAging& f) {
        auto* company = edit(f, "txtAccount", 0);
        auto* companyName = edit(f, "txtAccount", 1);
        auto* businessClass = edit(f, "txtClass", 0);
        auto* businessClassName = edit(f, "txtClass", 1);
        EXPECT_FALSE(company->isEnabled());
        EXPECT_FALSE(f.control<QWidget>(QStringLiteral("cmdFind"))->isEnabled());

        click(f.control<QRadioButton>(QStringLiteral("optOption"), 1));
        EXPECT_TRUE(company->isEnabled());
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("cmdFind"))->isEnabled());
        EXPECT_FALSE(businessClass->isEnabled());
        EXPECT_EQ(f.focusWidget(), company);

        typeAndLeave(company, code.toLower() + QStringLiteral("'"));
        EXPECT_EQ(company->text(), code);
        EXPECT_EQ(companyName->text(), name);
        typeAndLeave(company, QStringLiteral("12345"));
        EXPECT_EQ(company->text(), "12345");
        EXPECT_EQ(companyName->text(), name); // the name box keeps what it held
        EXPECT_TRUE(desktop.boxes.shown.empty());
        typeAndLeave(company, QStringLiteral("NO SUCH COMPANY"));
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Account Code does not exist...");
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
        EXPECT_EQ(company->text(), "");
        EXPECT_EQ(companyName->text(), "");
        EXPECT_EQ(f.focusWidget(), company);
        // The find button: the flag raised, the same check on the code as it stands.
        company->setText(code);
        ModVELK::BrowseRequested = false;
        click(f.control<QPushButton>(QStringLiteral("cmdFind")));
        EXPECT_EQ(companyName->text(), name);
        EXPECT_EQ(desktop.boxes.shown.size(), 1u);

        click(f.control<QRadioButton>(QStringLiteral("optOption"), 2));
        EXPECT_EQ(company->text(), "");
        EXPECT_EQ(companyName->text(), "");
        EXPECT_FALSE(company->isEnabled());
        EXPECT_TRUE(businessClass->isEnabled());
        EXPECT_EQ(f.focusWidget(), businessClass);
        typeAndLeave(businessClass, QStringLiteral("12345"));
        ASSERT_EQ(desktop.boxes.shown.size(), 2u); // no numeric exception for a class
        EXPECT_EQ(f.focusWidget(), businessClass);
        typeAndLeave(businessClass, classCode.toLower());
        EXPECT_EQ(businessClass->text(), classCode);
        EXPECT_EQ(businessClassName->text(), className);

        click(f.control<QRadioButton>(QStringLiteral("optOption"), 0));
        EXPECT_EQ(businessClass->text(), "");
        EXPECT_EQ(businessClassName->text(), "");
        EXPECT_FALSE(businessClass->isEnabled());
        EXPECT_EQ(f.choices().companyCode, "");
        EXPECT_EQ(f.choices().classCode, "");
        click(button(f, 1));
    });
}

// The diagnosis summary sets itself up when it becomes active: only "Class", the amount box in
// view; the amount is rewritten when left, and a text that is no number is refused and reset.
// A company's or a class's name fills its box once the code is left: the longest name of the
// office shows whole, from its first letter (a name box that showed the name's tail cut off its
// beginning, "D ELECTRONICS INC.").
TEST_F(AgingDialogTest, TheLongestNameShowsWholeInItsBox)
{
    struct Case {
        int option;
        const char* box;
        const char* longest; // the code with the longest name
    };
    const Case cases[] = {
        {1, "txtAccount",
         "Select top 1 AccountNum From Build_File..tbCoCompany Where AccountNum like '%[A-Z]%' Order By len(Company) desc, AccountNum"},
        {2, "txtClass", "Select top 1 Code From Build_File..tbCoBusinessClass Order By len(BusinessClass) desc, Code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const QString code = scalarText(QLatin1String(c.longest));
        ASSERT_FALSE(code.isEmpty());
        whileDialog("OpenAgingDetailed", [&](frmAging& f) {
            click(f.control<QRadioButton>(QStringLiteral("optOption"), c.option));
            typeAndLeave(edit(f, c.box, 0), code);
            QLineEdit* name = edit(f, c.box, 1);
            ASSERT_FALSE(name->text().isEmpty());
            EXPECT_EQ(name->cursorPosition(), 0) << "the name shows from its start";
            const int room = name->contentsRect().width() - 2 * name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
            EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), room) << name->text().toStdString();
            button(f, 1)->click();
        });
    }
}

TEST_F(AgingDialogTest, TheDiagnosisSummaryOffersTheClassAndTheAmount)
{
    whileDialog("mnuSummaryOfPatientWDiagnosis", [this](frmAging& f) {
        QApplication::processEvents();
        activate(&f);
        EXPECT_FALSE(f.control<QWidget>(QStringLiteral("optOption"), 0)->isEnabled());
        EXPECT_FALSE(f.control<QWidget>(QStringLiteral("optOption"), 1)->isEnabled());
        EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optOption"), 2)->isChecked());
        EXPECT_TRUE(edit(f, "txtClass", 0)->isEnabled());
        EXPECT_FALSE(f.control<QWidget>(QStringLiteral("chkWithPF"))->isVisible());
        EXPECT_FALSE(f.control<QWidget>(QStringLiteral("chkWithCutoff"))->isVisible());
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("lblBalance"))->isVisible());
        auto* amount = f.control<QLineEdit>(QStringLiteral("txtBalance"));
        ASSERT_TRUE(amount->isVisible());
        typeAndLeave(amount, QStringLiteral("12345.6"));
        EXPECT_EQ(amount->text(), "12,345.60");
        EXPECT_TRUE(desktop.boxes.shown.empty());
        typeAndLeave(amount, QStringLiteral("ABC"));
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Invalid number!");
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
        EXPECT_EQ(amount->text(), "0.00");
        EXPECT_EQ(f.focusWidget(), amount);
        // OK re-checks the box as it stands (a shortcut may press it with the focus inside).
        amount->setText(QStringLiteral("12x"));
        f.optOptions_Click(0);
        ASSERT_EQ(desktop.boxes.shown.size(), 2u);
        EXPECT_EQ(desktop.boxes.last().text, "Invalid number!");
        EXPECT_TRUE(f.isLoaded());
        click(button(f, 1));
    });
}

// OK: the dialog is gone before the export question (asked for the detail aging at every site)
// and the modal viewer, which groups the company's accounts by age and totals what their lines owe.
TEST_F(AgingDialogTest, OKClosesTheDialogThenAsksToExportAndShowsTheAging)
{
    const QString company = scalarText(QStringLiteral(
        "Select top 1 L.AccountNum From Billing..vwVelkCompanyStatementLines L Where L.IsCompany = 1 And L.DcrDate is not null "
        "And L.AccountNum Not In (Select V.AccountNum From Billing..tbVelkMaster V Join Billing..tbVelkMultipleCompanyMaster M "
        "On M.IDNum = V.IDNum) "
        "And L.AccountNum Not In (Select isnull(Account1, '') From Billing..tbVelkMultipleCompanyMaster) "
        "And L.AccountNum Not In (Select isnull(Account2, '') From Billing..tbVelkMultipleCompanyMaster) "
        "And L.AccountNum Not In (Select isnull(Account3, '') From Billing..tbVelkMultipleCompanyMaster) "
        "And L.AccountNum Not In (Select isnull(Account4, '') From Billing..tbVelkMultipleCompanyMaster) "
        "Group By L.AccountNum Having sum(L.HospitalAmount) <> 0 Order By count(*) desc"));
    ASSERT_FALSE(company.isEmpty());
    // A company without split accounts; what its discharged accounts owe, from the charge lines by the sign of their codes.
    const db::Currency owed = db.scalar(QStringLiteral(
        "Select sum(T.Amount * CASE WHEN R.Sign < 0 THEN -1 WHEN R.Sign > 0 THEN 1 WHEN T.DrCr = 'C' THEN -1 ELSE 1 END) "
        "From Billing..tbVelkTransactions T Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
        "Left Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID "
        "Where V.AccountNum = '%1' And V.DcrDate >= '2000-01-01' And T.DrCr In ('D', 'C')").arg(company)).toCurrency();
    Seen seen;
    whileDialog("OpenAgingDetailed", [&](frmAging& f) {
        picker(f, 0)->setDate(QDate(2000, 1, 1));
        click(f.control<QCheckBox>(QStringLiteral("chkNewFormat")));
        click(f.control<QRadioButton>(QStringLiteral("optOption"), 1));
        typeAndLeave(edit(f, "txtAccount", 0), company);
        desktop.boxes.answer(ui::Answer::No);
        watchViewer(seen);
        click(button(f, 0));
    });
    ASSERT_EQ(seen.shown, 1);
    EXPECT_FALSE(seen.dialogLoaded);
    EXPECT_EQ(seen.file, "Aging_Ver2.rpt");
    EXPECT_EQ(seen.values, QStringList({"01/01/2000", "12/10/2026 23:59:59.99", "12 rIZAL STREET, quezon-city", company, "",
                                        "0", "0", "0"}));
    EXPECT_EQ(seen.caption, "Aging - Detail Report");
    EXPECT_TRUE(seen.groupTree);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");
    const QString total = report::formatValue(db::Value(owed), QStringLiteral("#,##0.00;(#,##0.00)"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Grand total:")));
    EXPECT_TRUE(seen.text.contains(total)) << total.toStdString() << "\n" << seen.text.left(3000).toStdString();
    // The end of the day is what the lines are read up to; the heading names the day.
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Discharges from 01/01/2000 to 12/10/2026\t"))) << seen.text.left(600).toStdString();
    std::vector<ui::Pointer> onDialog;
    for (const auto& c : desktop.pointer.changes)
        if (c.window == QLatin1String("frmAging"))
            onDialog.push_back(c.pointer);
    EXPECT_EQ(onDialog, std::vector<ui::Pointer>({ui::Pointer::Hourglass, ui::Pointer::Default}));
}

// A title the dialog holds no report for shows nothing and leaves the pointer normal; an error
// while the report loads is told in a plain sentence with its cause, and the dialog stays.
TEST_F(AgingDialogTest, ATitleWithoutAReportAndAFailingLoad)
{
    whileDialog("mnuAgingEmployees", [this](frmAging& f) {
        EXPECT_EQ(f.reportType(), "Aging - Employees");
        click(button(f, 0));
        EXPECT_TRUE(desktop.boxes.shown.empty());
        EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
        EXPECT_TRUE(f.isLoaded());
        click(button(f, 1));
    });
    EXPECT_FALSE(ModVELK::CurrentReport());

    QTemporaryDir empty;
    ModVELK::ReportPath = QDir::toNativeSeparators(empty.path());
    whileDialog("OpenAgingDetailed", [this](frmAging& f) {
        click(button(f, 0));
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_TRUE(desktop.boxes.last().text.startsWith(QStringLiteral("The report could not be prepared.")))
            << desktop.boxes.last().text.toStdString();
        EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
        EXPECT_TRUE(f.isLoaded());
        click(button(f, 1));
    });
}

} // namespace

namespace {

// The last figure of the report's grand-total line: its balance.
QString grandTotal(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Grand total")))
            return line.split(QLatin1Char('\t')).last();
    return {};
}

// The detail and the summary agings, with and without the doctors' fees, come to the same
// balances for the same boxes: no layout loses or adds an account. Both ask the export question.
TEST_F(AgingDialogTest, TheDetailAndTheSummaryEndOnTheSameTotals)
{
    QStringList totals;
    for (const bool withPF : {false, true}) {
        for (const char* command : {"OpenAgingDetailed", "OpenAgingSummary"}) {
            Seen seen;
            whileDialog(command, [&](frmAging& f) {
                picker(f, 0)->setDate(QDate(2000, 1, 1));
                if (withPF)
                    click(f.control<QCheckBox>(QStringLiteral("chkWithPF")));
                desktop.boxes.answer(ui::Answer::No);
                watchViewer(seen);
                click(button(f, 0));
            });
            ASSERT_EQ(seen.shown, 1) << command;
            totals << grandTotal(seen.text);
            EXPECT_FALSE(totals.last().isEmpty()) << seen.text.left(2000).toStdString();
            EXPECT_EQ(seen.values.at(5), withPF ? "1" : "0");
            // The personal accounts are one account, whatever account number each patient has.
            if (seen.file.startsWith(QStringLiteral("AgingSummary"))) {
                int personal = 0;
                for (const QString& line : seen.text.split(QLatin1Char('\n')))
                    personal += line.startsWith(QStringLiteral("PERSONAL")) ? 1 : 0;
                EXPECT_EQ(personal, 1) << seen.text.left(3000).toStdString();
            }
        }
    }
    EXPECT_EQ(totals.at(0), totals.at(1));
    EXPECT_EQ(totals.at(2), totals.at(3));
    EXPECT_EQ(desktop.boxes.shown.size(), 4u);
}

// The VEQ layouts and the schedule by age show the same accounts as the common detail aging with
// the doctors' fees: the same balances in the end, whatever the site's columns. The schedule is
// modeless, and asks the export question only at KTV.
TEST_F(AgingDialogTest, TheVEQAgingsAndTheScheduleByAgeEndOnTheCommonTotals)
{
    const auto run = [&](const char* command, const char* site) {
        ModVELK::HospitalInfo.ClientName = QLatin1String(site);
        ModVELK::ReportPath = QDir::toNativeSeparators(
            reporttest::sourceReportFiles() + (QLatin1String(site) == QLatin1String("VEQ") ? QStringLiteral("/VEQ") : QStringLiteral("/common")));
        Seen seen;
        whileDialog(command, [&](frmAging& f) {
            picker(f, 0)->setDate(QDate(2000, 1, 1));
            f.control<QCheckBox>(QStringLiteral("chkWithPF"))->setChecked(true);
            desktop.boxes.answer(ui::Answer::No);
            watchViewer(seen);
            click(button(f, 0));
        });
        EXPECT_EQ(seen.shown, 1) << command << " at " << site;
        return seen;
    };
    const Seen common = run("OpenAgingDetailed", "DEMO");
    const Seen veqDetail = run("OpenAgingDetailed", "VEQ");
    const Seen veqSummary = run("OpenAgingSummary", "VEQ");
    EXPECT_EQ(veqDetail.file, "Aging.rpt");
    EXPECT_EQ(veqSummary.file, "AgingSummary.rpt");
    EXPECT_TRUE(veqDetail.text.contains(QStringLiteral("Prof. Fee")));
    EXPECT_FALSE(grandTotal(common.text).isEmpty());
    EXPECT_EQ(grandTotal(veqDetail.text), grandTotal(common.text));
    EXPECT_EQ(grandTotal(veqSummary.text), grandTotal(common.text));
    EXPECT_EQ(desktop.boxes.shown.size(), 3u);

    for (const char* site : {"DEMO", "KTV"}) {
        SCOPED_TRACE(site);
        ModVELK::HospitalInfo.ClientName = QLatin1String(site);
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
        desktop.boxes.shown.clear();
        app::commands::run(QStringLiteral("mnuAgingScheduleByAging"));
        frmAging* f = ui::loadedForm<frmAging>();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->isModal());
        picker(*f, 0)->setDate(QDate(2000, 1, 1));
        Seen seen;
        if (QLatin1String(site) == QLatin1String("KTV"))
            desktop.boxes.answer(ui::Answer::No);
        watchViewer(seen);
        click(button(*f, 0));
        ASSERT_EQ(seen.shown, 1);
        EXPECT_EQ(seen.file, "AgingByYear.rpt");
        EXPECT_EQ(seen.caption, "Accounts Receivable Schedule - By Aging");
        EXPECT_TRUE(seen.text.contains(QStringLiteral("Discharged in 20")));
        EXPECT_EQ(grandTotal(seen.text), grandTotal(common.text));
        EXPECT_EQ(desktop.boxes.shown.size(), QLatin1String(site) == QLatin1String("KTV") ? 1u : 0u);
        EXPECT_FALSE(ui::loadedForm<frmAging>());
    }
}

// One file serves two dialogs: the aging dialog's six values (a business class and a "Balance >="
// amount) and the monthly diagnosis summary's four (a company and the address). Each lists the
// patients its values ask for, with their diagnoses, and none other.
TEST_F(AgingDialogTest, TheDiagnosisSummaryReadsBothDialogsValues)
{
    const QString company = scalarText(QStringLiteral(
        "Select top 1 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
        "Where V.DcrDate is not null Group By V.AccountNum Order By count(*) desc"));
    ASSERT_FALSE(company.isEmpty());
    const QString file = ModVELK::ReportPath + QStringLiteral("/SummaryOfPatientWithDiagnosis.rpt");
    const auto printed = [&](const std::vector<db::Value>& values) {
        ModVELK::LoadReport(file, values);
        return reporttest::allText(*ModVELK::CurrentReport()->document());
    };
    const auto count = [&](const QString& where) {
        return scalarText(QStringLiteral("Select count(*) From (Select IDNum From Billing..vwVelkCompanyStatementLines "
                                         "Where AgingDate >= '2000-01-01' %1 Group By Company, AccountNum, IDNum %2) X")
                              .arg(where.section(u'|', 0, 0), where.section(u'|', 1)));
    };
    // The monthly summary: every patient of the company, whatever each owes.
    const QString monthly = printed({db::Value("01/01/2000"), db::Value("12/10/2026"), db::Value(company), db::Value("12 Rizal Street")});
    EXPECT_TRUE(monthly.contains(QStringLiteral("MONTHLY SUMMARY OF PATIENTS WITH DIAGNOSIS")));
    EXPECT_TRUE(monthly.contains(QStringLiteral("12 Rizal Street")));
    const QString patients = count(QStringLiteral("And AccountNum = '%1'|").arg(company));
    EXPECT_TRUE(monthly.contains(QStringLiteral("Grand total, %1 patient").arg(patients))) << monthly.right(600).toStdString();
    const QString diagnosis = scalarText(QStringLiteral(
        "Select top 1 D.Diagnosis From Billing..vwVelkDiagnoses D Join Billing..tbVelkMaster V On V.IDNum = D.IDNum "
        "Where V.AccountNum = '%1' And V.DcrDate is not null And D.DiagnosisType = 'FINAL'").arg(company));
    EXPECT_TRUE(monthly.contains(diagnosis)) << diagnosis.toStdString();
    // The aging dialog's: every class, only the admissions owing at least the amount.
    const QString floor = QStringLiteral("5000");
    const QString aging = printed({db::Value("01/01/2000"), db::Value("12/10/2026"), db::Value("12 Rizal Street"), db::Value(""),
                                   db::Value(""), db::Value(db::Currency::fromWhole(5000))});
    EXPECT_TRUE(aging.contains(QStringLiteral("balances of 5,000.00 and up")));
    const QString owing = count(QStringLiteral("|Having sum(SignedAmount) >= %1").arg(floor));
    EXPECT_NE(owing, QStringLiteral("0"));
    EXPECT_TRUE(aging.contains(QStringLiteral("Grand total, %1 patient").arg(owing))) << aging.right(600).toStdString();
}

} // namespace
