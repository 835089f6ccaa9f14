// The statement window: its load at each site, the company combo and the consolidation
// caption, the function keys, and the printing frame's paths (view, print, cancel, failures).
#include "statements_fixture.h"
#include "app/modar.h"
#include "app/selected_patient.h"
#include "platform/db/dates.h"
#include "platform/ui/workstation.h"
#include "statements/register_commands.h"
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QTemporaryDir>

using namespace statementstest;

namespace {

// Drives the statement window through its buttons, options and keys, and looks at the SQL sent,
// the viewer, the printer and the message boxes. The base supplies the database, the recorder of
// SQL and the desktop that takes the windows, boxes and print jobs.
class StatementWindowTest : public StatementTest {
protected:
    // The commands live outside the fixture, so those registered by one test would still be there
    // for the next.
    ~StatementWindowTest() override { app::commands::clear(); }
    QAction* action(Window& f, const char* name) { return f.control<QAction>(QLatin1String(name)); }
    // isVisibleTo tells whether the widget would show if the window were shown; isVisible would be
    // false for a window that was loaded but not yet opened on screen.
    static bool shown(Window& f, QWidget* w) { return w->isVisibleTo(&f); }
    // Button 2 views, button 0 prints and button 1, used directly by the cancel test, closes the
    // window.
    void clickView(Window& f) { f.control<QPushButton>(QStringLiteral("cmdOptions"), 2)->click(); }
    void clickPrint(Window& f) { f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click(); }
    static void key(Window& f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&f, k, m); }
};

TEST_F(StatementWindowTest, TheLoadFollowsTheSiteRules)
{
    const auto a = admission();
    struct Case {
        const char* site;
        bool option17, original, personalPayment, redLines, emptySite;
    };
    // Each of the first five rows turns on one flag; KTV has none and shows the plain defaults.
    const Case cases[] = {
        {"ZUVA", true, false, false, false, false}, {"RWZ", false, true, false, false, false},
        {"VEQ", false, false, true, false, false},  {"PXF", false, false, false, true, false},
        {"", false, false, false, false, true},     {"KTV", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        ModVELK::HospitalInfo.ClientName = QLatin1String(c.site);
        // These settings are global and the load reads them, so they are set before open.
        // isHMOItemized stays false, which goes with mnuItemized being hidden at each site.
        ModVELK::HospitalInfo.isSOAColumnar = c.redLines;
        ModVELK::HospitalInfo.isHMOTabular = c.original;
        ModVELK::HospitalInfo.isHMOItemized = false;
        Window& f = open(a.first, a.second);
        EXPECT_EQ(shown(f, option(f, 17)), c.option17);
        EXPECT_EQ(action(f, "mnuFormat3")->isVisible(), c.original);
        EXPECT_EQ(shown(f, f.control<QCheckBox>(QStringLiteral("chkWIthPersonalPayment"))), c.personalPayment);
        // Ticked at each site, though shown at VEQ alone: hiding the box does not change its
        // value.
        EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkWIthPersonalPayment"))->isChecked());
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblFooterNum"), i)->styleSheet().contains("#ff0000"), c.redLines && i >= 6) << i;
        EXPECT_EQ(shown(f, option(f, 11)), !c.emptySite);
        EXPECT_EQ(option(f, 6)->text(), c.emptySite ? "Detailed Statement of Account" : "With Running Balance                F&6");
        EXPECT_EQ(option(f, 1)->text(), c.emptySite ? "Package" : "&Executive Plan                          F11");
        // The menu's ticks follow the hospital's settings.
        EXPECT_EQ(action(f, "mnuFormat1")->isChecked(), c.redLines);
        EXPECT_EQ(action(f, "mnuFormat2")->isChecked(), !c.redLines);
        EXPECT_EQ(action(f, "mnuHMO")->isVisible(), c.original);
        EXPECT_FALSE(action(f, "mnuItemized")->isVisible());
        // As designed: option 6 selected, 10, 14 and 15 disabled.
        EXPECT_EQ(f.SelectedOption(), 6);
        for (int i : {10, 14, 15})
            EXPECT_FALSE(option(f, i)->isEnabled()) << i;
        EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
        EXPECT_TRUE(desktop.boxes.shown.empty());
        // Discarded so that the next open loads afresh under the next site's settings.
        ui::discardForms();
    }
}

TEST_F(StatementWindowTest, TheHeaderOfAnAdmissionAndOfAVisit)
{
    const auto a = admission();
    Window& f = open(a.first, a.second);
    db::Recordset p = db.connection().open(QStringLiteral("Select * from Patient_Data..tbMaster where HospNum = '%1'").arg(a.second));
    // The name reads LAST, FIRST MIDDLE, with each part trimmed before joining.
    EXPECT_EQ(f.Header.PatientName, p["LastName"].text().trimmed() + ", " + p["FirstName"].text().trimmed() + " "
                                        + p["MiddleName"].text().trimmed());
    db::Recordset adm = db.connection().open(QStringLiteral("Select * from Patient_Data..tbPatient where IDNum = '%1'").arg(a.first));
    EXPECT_EQ(f.Header.AdmissionDateText, adm["AdmDate"].toDate().toString("MM/dd/yyyy"));
    // AP gives the twelve-hour clock: 14:30 reads 02:30 PM.
    EXPECT_EQ(f.Header.DischargeTimeText, adm["DcrDate"].toDate().toString("hh:mm AP"));
    EXPECT_EQ(f.Header.RoomCode, adm["RoomID"].text());
    EXPECT_EQ(f.Header.AdmissionAccount, adm["AccountNum"].text());
    EXPECT_FALSE(f.Header.RoomRateText.isEmpty());
    ui::discardForms();

    const auto v = visit();
    Window& g = open(v.first, v.second);
    EXPECT_EQ(g.Header.RoomCode, "OPD");
    EXPECT_EQ(g.Header.RoomRateText, "");
    EXPECT_TRUE(g.Header.AdmissionCreditLine.isZero());
    EXPECT_FALSE(g.Header.AdmissionDateText.isEmpty());
}

// Opens five windows in turn: a split account, a single one, an admission linked to a visit, that
// visit, and one with no number. Each is discarded before the next, so no window state carries
// over.
TEST_F(StatementWindowTest, TheCompanyComboAndTheConsolidationCaption)
{
    // A split account: the combo holds the primary company as given, then the others trimmed.
    const auto split = admission(QStringLiteral("isMultiple = 1"));
    // Filled by hand, as the companies must be in place before load() builds the combo.
    auto& f = ui::form<Window>();
    f.AdmissionNumber = split.first;
    f.HospNum = split.second;
    f.PrimaryCompany = QString();
    f.Company1 = QStringLiteral("  BETA HMO ");
    f.Company3 = QStringLiteral("GAMMA CORP.");
    f.load();
    auto* combo = f.control<QComboBox>(QStringLiteral("cboAccount"));
    // Three entries: the empty primary company keeps its place at index 0, and Company2, left
    // unset, adds none.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "");
    EXPECT_EQ(combo->itemText(1), "BETA HMO");
    EXPECT_EQ(combo->itemText(2), "GAMMA CORP.");
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(shown(f, f.control<QGroupBox>(QStringLiteral("fraCompany"))));
    // A split account turns the rule round: 10, 14 and 15 open up, while 5 and the personal
    // payment box close.
    for (int i : {10, 14, 15})
        EXPECT_TRUE(option(f, i)->isEnabled()) << i;
    EXPECT_FALSE(option(f, 5)->isEnabled());
    EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkWIthPersonalPayment"))->isEnabled());
    combo->setCurrentIndex(1);
    EXPECT_EQ(f.source().companyText, "BETA HMO");
    EXPECT_EQ(f.windowTitle(), "Statement of Accounts");
    ui::discardForms();

    // A single account: no company frame, no combo entry.
    const auto single = admission(QStringLiteral("isnull(isMultiple, 0) = 0 and DcrDate is not null"));
    // The filter above takes a null isMultiple as 0, so unmarked admissions count as single.
    Window& g = open(single.first, single.second);
    EXPECT_FALSE(shown(g, g.control<QGroupBox>(QStringLiteral("fraCompany"))));
    EXPECT_EQ(g.control<QComboBox>(QStringLiteral("cboAccount"))->count(), 0);
    EXPECT_TRUE(option(g, 5)->isEnabled());
    ui::discardForms();

    // An admission consolidated with a visit, and the visit itself.
    const auto v = visit(QStringLiteral("IDNum not in (Select isnull(OPDIdnum, '') from Patient_Data..tbPatient)"));
    // The link is stored on the admission's row, and the visit finds its admission through it. The
    // filter above picked a visit that no admission holds yet, so the caption can name one
    // admission.
    db.connection().execute(QStringLiteral("Update Patient_Data..tbPatient set OPDIdnum = '%1' where IDNum = '%2'").arg(v.first, single.first));
    // Forgets the SQL of the earlier windows, so the list below holds this open alone.
    recorder->clear();
    Window& h = open(single.first, single.second);
    EXPECT_EQ(h.windowTitle(), "Statement of Accounts ( Consolidated With OPD # " + v.first);
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Billing_Search_OPDIdNum")),
              QStringList({QStringLiteral("Billing..sp_Billing_Search_OPDIdNum '%1', 1").arg(single.first)}));
    ui::discardForms();
    Window& k = open(v.first, v.second);
    EXPECT_EQ(k.windowTitle(), "Statement of Accounts ( Consolidated With ADM # " + single.first);
    ui::discardForms();

    // No admission number reads as a visit: the empty number is sent with kind 2.
    recorder->clear();
    Window& e = open(QString(), QString());
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Billing_Search_OPDIdNum")),
              QStringList({QStringLiteral("Billing..sp_Billing_Search_OPDIdNum '', 2")}));
    EXPECT_EQ(e.Header.RoomCode, "");
    EXPECT_EQ(e.windowTitle(), "Statement of Accounts");
}

TEST_F(StatementWindowTest, ViewShowsTheOptionWithTheFooterWideEnoughAndTheCaption)
{
    // Starting from an account with no footer lines, the saves counted below come from this test
    // alone.
    const auto a = admissionWithoutFooter();
    Window& f = open(a.first, a.second);
    f.showModeless();
    // Each line shows a sentence, not a few letters, as the window opens.
    QCoreApplication::sendPostedEvents();
    // Widths are settled by the layout, which is forced here instead of waiting for the event
    // loop.
    f.layout()->activate();
    // At least the width of 25 letters x in the line's own font, so the check holds for other
    // fonts and screen scales.
    for (int i = 0; i < 10; ++i)
        EXPECT_GE(footer(f, i)->width(), footer(f, 0)->fontMetrics().horizontalAdvance(QString(25, QLatin1Char('x')))) << i;
    footer(f, 0)->setText(QStringLiteral("PLEASE PAY AT THE CASHIER'S OFFICE"));
    Viewed v;
    expectViewer(v);
    option(f, 0)->click(); // a click previews at once
    EXPECT_EQ(v.caption, "Statement Of Account Patients Ledger");
    EXPECT_EQ(v.file, "SOADetailed.rpt");
    EXPECT_EQ(v.values, 30);
    EXPECT_FALSE(v.groupTree);
    EXPECT_TRUE(v.text.contains("PLEASE PAY AT THE CASHIER'S OFFICE")) << v.text.toStdString();
    EXPECT_TRUE(v.text.contains("HOSPITAL BILL"));
    EXPECT_TRUE(v.text.contains("MEDICAL FEES"));
    // Ten lines are on the window, but one was changed and one is sent, with the user and its
    // number counted from 1. The apostrophe is doubled, as SQL needs inside quotes.
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_UpdateFooterNew")),
              QStringList({QStringLiteral("Billing..sp_VELK_UpdateFooterNew '%1','PLEASE PAY AT THE CASHIER''S OFFICE','DEMO','1'")
                               .arg(a.first)}));
    // The writer's label shows the user at once; the window stays open for the next option.
    EXPECT_FALSE(f.control<QLabel>(QStringLiteral("lblUser"), 0)->text().isEmpty());
    EXPECT_TRUE(f.isLoaded());

    Viewed byUser;
    expectViewer(byUser);
    option(f, 8)->click();
    EXPECT_EQ(byUser.file, "SOA_CompleteByUser.rpt");
    EXPECT_TRUE(byUser.groupTree);
    // The recorder was not cleared, so this still counts the save made by option 0.
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_UpdateFooterNew")).size(), 1) << "nothing changed since";

    // Reopened, the line holds with its writer.
    ui::discardForms();
    Window& g = open(a.first, a.second);
    EXPECT_EQ(footer(g, 0)->text(), "PLEASE PAY AT THE CASHIER'S OFFICE");
    EXPECT_EQ(g.control<QLabel>(QStringLiteral("lblUser"), 0)->text(),
              db.scalar("Select FirstName + ' ' + LastName from Password..tbPasswordMain where EmployeeID = 'DEMO'").text());
}

// Walks through what a function key can do: nothing for an option that cannot be chosen, preview
// and print for one not selected, print alone for the selected one.
TEST_F(StatementWindowTest, FunctionKeysRefuseDisabledAndHiddenOptionsAndPreviewAnUnselectedOne)
{
    const auto a = admission(QStringLiteral("isnull(isMultiple, 0) = 0 and DcrDate is not null"));
    ModVELK::HospitalInfo.ClientName = QString(); // option 11 hidden
    Window& f = open(a.first, a.second);
    f.showModeless();
    // Cleared after the load, whose own reads would otherwise fail the check for no SQL.
    recorder->clear();
    // F12: option 10, disabled for a single account; F10: option 11, hidden; Ctrl does not matter.
    for (auto [k, m] : {std::pair{Qt::Key_F12, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ControlModifier}}) {
        key(f, k, m);
        // 6 is the option selected by design, so a refused key must leave it.
        EXPECT_EQ(f.SelectedOption(), 6);
    }
    EXPECT_TRUE(desktop.printer.documents.empty());
    EXPECT_TRUE(recorder->texts().empty()) << "nothing read, nothing printed";

    // F3 on an option not selected: its preview first, then the print.
    Viewed v;
    expectViewer(v);
    key(f, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(v.file, "SOA_ConfinementByUser.rpt");
    EXPECT_EQ(f.SelectedOption(), 3);
    // A preview adds no document, so this one is the print that follows it.
    ASSERT_EQ(desktop.printer.documents.size(), 1u);
    EXPECT_TRUE(desktop.printer.documents[0].finished);

    // F6 on the selected option prints at once.
    option(f, 6)->setChecked(true);
    // setChecked selects without a click, so no preview opens and the key finds option 6 already
    // selected.
    key(f, Qt::Key_F6);
    EXPECT_EQ(desktop.printer.documents.size(), 2u);
    EXPECT_EQ(desktop.windows.names().count("frmReportViewervbModal"), 1);

    // F4: the summary of the confinement period, in the demo's block format.
    Viewed summary;
    expectViewer(summary);
    key(f, Qt::Key_F4);
    EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join('|').toStdString();
    EXPECT_EQ(summary.file, "SOA_Summarized_Block.rpt");
    EXPECT_EQ(desktop.printer.documents.size(), 3u);

    // Escape closes the window, even from a footer line, whose keys stay as typed.
    footer(f, 2)->setFocus();
    // These keys go to the line itself, apostrophe and blank included, and must not be taken for
    // commands.
    QTest::keyClicks(footer(f, 2), QStringLiteral("it's ok"));
    EXPECT_EQ(footer(f, 2)->text(), "it's ok");
    QTest::keyClick(footer(f, 2), Qt::Key_Escape);
    EXPECT_FALSE(f.isLoaded());
}

// Cancel must leave before the reads and saves of the printing path. What could go wrong there is
// set up first: no collection head and an unsaved footer line.
TEST_F(StatementWindowTest, CancelReadsNothingEvenWithoutACollectionHead)
{
    const auto a = admissionWithoutFooter();
    db.connection().execute(QStringLiteral("Delete from Billing..tbVelkInfo"));
    Window& f = open(a.first, a.second);
    f.showModeless();
    footer(f, 1)->setText(QStringLiteral("NOT SAVED"));
    recorder->clear();
    f.control<QPushButton>(QStringLiteral("cmdOptions"), 1)->click();
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(recorder->texts().empty()) << recorder->texts().size();
    EXPECT_TRUE(desktop.boxes.shown.empty());
    EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkSOAFooter"), "IDNum = '" + a.first + "'"), 0) << "no footer line saved";
}

// Makes two steps of printing fail, the report file and the footer save, and checks that each
// leaves one message, a normal pointer and an open window.
TEST_F(StatementWindowTest, AFailureEndsTheClickWithItsTextAndTheWindowStaysOpen)
{
    const auto a = admission();
    Window& f = open(a.first, a.second);
    f.showModeless();

    // A report file missing from the site's folder.
    QTemporaryDir empty;
    // ReportPath is global, so it is set back before the second failure; otherwise the missing
    // file could hide the refused save.
    ModVELK::ReportPath = QDir::toNativeSeparators(empty.path());
    clickView(f);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.texts()[0].contains("SOACompleteDetailed.rpt")) << desktop.boxes.texts()[0].toStdString();
    EXPECT_TRUE(desktop.boxes.texts()[0].contains("does not exist"));
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);

    // A footer save the server refuses: nothing is shown or printed.
    ModVELK::ReportPath = QDir::toNativeSeparators(sourceReports());
    // The connection fails the statements listed here.
    conn->refused << QStringLiteral("Billing..sp_VELK_UpdateFooterNew");
    // The line has to change, since an unchanged line sends no save and nothing would be refused.
    footer(f, 0)->setText(QStringLiteral("A LINE"));
    clickPrint(f);
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    // A fixed sentence, an empty line, then the text of the error itself.
    EXPECT_EQ(desktop.boxes.texts()[1], "The statement could not be prepared.\n\nThe statement failed on purpose.");
    EXPECT_TRUE(desktop.printer.documents.empty());
    EXPECT_TRUE(desktop.windows.names().count("frmReportViewervbModal") == 0);
    EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
    EXPECT_TRUE(f.isLoaded());
}

// The question is asked for both options, yet the answer is passed on just where the format has a
// 31st value.
TEST_F(StatementWindowTest, AtRWZTheLetterHeadQuestionReachesTheFormatsThatTakeIt)
{
    const auto a = admission();
    ModVELK::HospitalInfo.ClientName = QStringLiteral("RWZ");
    Window& f = open(a.first, a.second);
    f.showModeless();
    QStringList heads;
    for (int opt : {6, 0}) {
        SCOPED_TRACE(opt);
        desktop.boxes.answer(ui::Answer::Yes);
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&heads](QWidget& w) {
            auto r = static_cast<frmReportViewervbModal&>(w).shownReport();
            // Position 30 is read only if it exists, so the 30-value format gives a dash.
            heads << QString::number(r->parameterCount()) + ":" + (r->parameterCount() > 30 ? r->parameterValue(30)->text() : "-");
        });
        option(f, opt)->click();
        EXPECT_EQ(desktop.boxes.last().text, "Are you using paper with letter head?");
        EXPECT_EQ(desktop.boxes.last().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Question);
        // Buttons count from 0: Yes is 0 and No is 1.
        EXPECT_EQ(desktop.boxes.last().defaultButton, 1) << "No is the default";
    }
    EXPECT_EQ(heads, QStringList({"31:Y", "30:-"}));
}

// Runs nested: inside openLedger the ledger's button opens the statement window, whose callback
// copies its fields and presses Next Patient, and control then returns to the ledger's callback.
// The copies are compared after both have closed.
TEST_F(StatementWindowTest, TheLedgerOpensItModalWithItsCompaniesAndNextPatientClosesBoth)
{
    statements::registerCommands();
    const auto split = admission(QStringLiteral("isMultiple = 1 and DcrDate is not null"));
    QString admissionNumber, primary, company1, amount1, account;
    // Starts at -1, and the flag below at true, so a callback that never ran would fail the
    // checks.
    db::Currency primaryAmount = db::Currency::fromWhole(-1);
    bool ledgerLoadedAfter = true;
    desktop.windows.whileModal(QStringLiteral("frmStatementOfAccountOptions"), [&](QWidget& w) {
        auto& f = static_cast<Window&>(w);
        admissionNumber = f.AdmissionNumber;
        account = f.AccountNum;
        primary = f.PrimaryCompany;
        company1 = f.Company1;
        amount1 = f.Amount1;
        primaryAmount = f.PrimaryAmount;
        f.control<QPushButton>(QStringLiteral("cmdSelect"))->click();
    });
    QString ledgerPrimary, ledgerAmount, ledgerCompany0, ledgerAmount0;
    openLedger(split, [&](ledger::frmPatientsLedger& l) {
        // Index 3 holds the primary company and 0 the first of the others. They are read before
        // the click, which closes the ledger.
        ledgerPrimary = text(l, "txtCompany", 3);
        ledgerAmount = text(l, "txtTransferAmount", 3);
        ledgerCompany0 = text(l, "txtCompany", 0);
        ledgerAmount0 = text(l, "txtTransferAmount", 0);
        // Returns after the statement window has closed, so the next line sees whether the ledger
        // went with it.
        button(l, 0)->click();
        ledgerLoadedAfter = l.isLoaded();
    });
    EXPECT_EQ(admissionNumber, split.first);
    EXPECT_EQ(primary, ledgerPrimary);
    EXPECT_EQ(company1, ledgerCompany0);
    // The primary amount is passed as currency and Amount1 as plain text, so the ledger's text is
    // brought to the matching form before comparing.
    EXPECT_EQ(primaryAmount, ModAR::ToCurrency(ledgerAmount));
    EXPECT_EQ(amount1, ModAR::ToCurrency(ledgerAmount0).plain());
    EXPECT_FALSE(ledgerAmount.isEmpty());
    EXPECT_FALSE(account.isEmpty());
    EXPECT_FALSE(ledgerLoadedAfter) << "Next Patient closes the ledger too";
    const auto modal = std::find_if(desktop.windows.shown.begin(), desktop.windows.shown.end(),
                                    [](const ui::ShownWindow& s) { return s.name == "frmStatementOfAccountOptions"; });
    ASSERT_NE(modal, desktop.windows.shown.end());
    EXPECT_TRUE(modal->modal);
    EXPECT_EQ(modal->opener, "frmPatientsLedger");
}

// The main menu has no ledger to take its patient from, so it reads the selected row of the docked
// list, here a visit.
TEST_F(StatementWindowTest, TheMainMenuOpensItModelessAndAVisitPrintsTheOutPatientFiles)
{
    statements::registerCommands();
    const auto v = visit();
    // A global hook that holds v by reference. It is replaced at the end of the test, because v is
    // gone after that.
    ModVELK::ReadDockedList = [&] {
        ModVELK::DockedListRow r;
        r.listEnabled = true;
        r.hasSelectedRow = true;
        r.hospNum = v.second;
        r.admissionNumber = v.first;
        return r;
    };
    app::commands::run(QStringLiteral("mnuSOA"));
    // Gives the window already loaded, without creating one, so null means the command opened
    // nothing.
    auto* f = ui::loadedForm<Window>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(desktop.windows.shown.back().modal);
    EXPECT_EQ(f->AccountNum, v.second) << "the hospital number stands in for an empty account";
    Viewed view;
    expectViewer(view);
    option(*f, 0)->click();
    EXPECT_EQ(view.file, "OPD_SOADetailed.rpt");
    EXPECT_TRUE(view.text.contains("Visit #: " + v.first)) << view.text.toStdString();
    ModVELK::ReadDockedList = [] { return ModVELK::DockedListRow{}; };
}

} // namespace

namespace {

// What the frame reads before each print or view, by patient type and site.
TEST_F(StatementWindowTest, ThePrintReadsOfAnAdmissionAndOfAVisit)
{
    // Age and credit line must be filled, as the cases compare the one and expect the other.
    const auto a = admission(QStringLiteral("DcrDate is not null and Age is not null and Creditline > 0"));
    const auto v = visit();
    // CN-1 and CN-2 differ, so the result tells which of the two tables was read.
    db.connection().execute(QStringLiteral("Update Patient_Data..tbPatient set ControlNum = 'CN-1' where IDNum = '%1'").arg(a.first));
    db.connection().execute(QStringLiteral("Update Patient_Data..tbOutPatient set ControlNum = 'CN-2' where IDNum = '%1'").arg(v.first));
    // The visit's age comes from the master row, so it is set to a known value.
    db.connection().execute(QStringLiteral("Update Patient_Data..tbMaster set Age = '0' where HospNum = '%1'").arg(v.second));
    // The Part's reads without the birth dates; the age counted from one is its own test.
    for (const QString& h : {a.second, v.second})
        db.connection().execute(QStringLiteral("Update Patient_Data..tbMaster set BirthDate = null where HospNum = '%1'").arg(h));
    struct Case {
        std::pair<QString, QString> encounter;
        const char* site;
        // Left empty where the reads are not compared.
        QStringList reads;
        const char* age;
        const char* control;
        bool credit;
    };
    // The site decides on the control number: read at TARQ, left empty at DEMO. A visit at DEMO
    // needs the master row alone; at TARQ its tbOutPatient row is read first.
    const Case cases[] = {
        {a, "DEMO",
         {"select CreditLine, Remarks from PATIENT_DATA..tbPatient2 where IDNum = '" + a.first + "'",
          "select * from PATIENT_DATA..tbPatient where IDNum = '" + a.first + "'",
          "select * from PATIENT_DATA..tbMaster where HospNum = '" + a.second + "'"},
         nullptr, "", true},
        {a, "TARQ", {}, nullptr, "CN-1", true},
        {v, "DEMO", {"select * from PATIENT_DATA..tbMaster where HospNum = '" + v.second + "'"}, "0", "", false},
        {v, "TARQ",
         {"Select * from Patient_Data..tbOutPatient where IDNum = '" + v.first + "'",
          "select * from PATIENT_DATA..tbMaster where HospNum = '" + v.second + "'"},
         "0", "CN-2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encounter.first.toStdString() + " at " + c.site);
        recorder->clear();
        const statements::PatientFacts f =
            statements::PrintReads::read(*conn, c.encounter.first, c.encounter.second, QLatin1String(c.site), QDate(2026, 3, 15));
        if (!c.reads.isEmpty()) {
            const auto texts = recorder->texts();
            EXPECT_EQ(QStringList(texts.begin(), texts.end()), c.reads);
        }
        EXPECT_EQ(f.PatientAge, c.age ? QString::fromLatin1(c.age)
                                      : db.scalar("Select Age from Patient_Data..tbPatient where IDNum = '" + a.first + "'").text());
        EXPECT_EQ(f.PatientControlNum, c.control);
        EXPECT_EQ(!f.CreditLineText.isEmpty(), c.credit);
        if (!c.credit) {
            EXPECT_EQ(f.PatientRemarks, "") << "a visit reads no remarks";
        }
    }
    // A View reads these, then the collection head, then saves the footer lines, in that order.
    Window& w = open(a.first, a.second);
    // Forces a save, the fifth step looked for below.
    footer(w, 0)->setText(QStringLiteral("X"));
    recorder->clear();
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [](QWidget&) {});
    w.control<QPushButton>(QStringLiteral("cmdOptions"), 2)->click();
    QStringList firsts;
    // Keeps the reads that begin with a small select and two procedures; the match is
    // case-sensitive, so a capital Select is passed over. Forty characters are enough to tell the
    // kept ones apart.
    for (const QString& t : recorder->texts())
        if (t.startsWith(QLatin1String("select")) || t.startsWith(QLatin1String("Billing..sp_VELK_GetHeadInfo"))
            || t.startsWith(QLatin1String("Billing..sp_VELK_UpdateFooterNew")))
            firsts << t.left(40);
    ASSERT_GE(firsts.size(), 5);
    EXPECT_TRUE(firsts[0].startsWith("select CreditLine"));
    EXPECT_TRUE(firsts[1].startsWith("select * from PATIENT_DATA..tbPatient"));
    EXPECT_TRUE(firsts[2].startsWith("select * from PATIENT_DATA..tbMaster"));
    EXPECT_TRUE(firsts[3].startsWith("Billing..sp_VELK_GetHeadInfo"));
    EXPECT_TRUE(firsts[4].startsWith("Billing..sp_VELK_UpdateFooterNew"));
}

// The age printed is the patient's age on the statement's date, counted from the birth date of
// the master file, for an admission as for a visit; the stored age stands where there is no
// usable birth date.
TEST_F(StatementWindowTest, TheAgeIsCountedFromTheBirthDateOnTheStatementsDate)
{
    const auto a = admission(QStringLiteral("Age is not null"));
    const auto v = visit();
    // A stored age of 0 cannot be mistaken for a counted one such as 76, so the result shows which
    // was used.
    db.connection().execute(QStringLiteral("Update Patient_Data..tbPatient set Age = '0' where IDNum = '%1'").arg(a.first));
    db.connection().execute(QStringLiteral("Update Patient_Data..tbMaster set Age = '0' where HospNum = '%1'").arg(v.second));
    const QDate statementDate(2026, 3, 15);
    struct Case {
        const char* born; // "" for none
        QDate asOf;
        const char* age;
    };
    // From 1950 to 2026 is 76 years, less one while the birthday is still ahead, as on the row of
    // 03/16/1950.
    const Case cases[] = {
        {"03/15/1950", statementDate, "76"},       // the birthday itself
        {"03/16/1950", statementDate, "75"},       // the day before it
        {"03/14/1950", statementDate, "76"},       // the day after it
        {"12/31/1949", statementDate, "76"},
        {"02/29/2000", QDate(2026, 2, 28), "25"},  // born on a leap day, before it comes round
        {"02/29/2000", QDate(2026, 3, 1), "26"},
        {"03/15/2026", statementDate, "0"},        // born on the statement's date
        {"03/16/2026", statementDate, "0"},        // a birth date after it: the stored age
        {"", statementDate, "0"},                  // no birth date: the stored age
    };
    for (const auto& encounter : {a, v}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(encounter.first.toStdString() + " born " + c.born + " on " + c.asOf.toString("MM/dd/yyyy").toStdString());
            // The quotes belong to the value, as null must be sent without them.
            db.connection().execute(QStringLiteral("Update Patient_Data..tbMaster set BirthDate = %1 where HospNum = '%2'")
                                        .arg(*c.born ? QStringLiteral("'%1'").arg(QLatin1String(c.born)) : QStringLiteral("null"),
                                             encounter.second));
            const auto f = statements::PrintReads::read(*conn, encounter.first, encounter.second, QStringLiteral("DEMO"), c.asOf);
            EXPECT_EQ(f.PatientAge, c.age);
        }
    }

    // The statement prints it: a View on the desktop's date.
    db.connection().execute(QStringLiteral("Update Patient_Data..tbMaster set BirthDate = '06/01/1950' where HospNum = '%1'").arg(a.second));
    // Worked out from the desktop's date, so the expected age is right whatever that date is.
    const int years = db::wholeYears(QDate(1950, 6, 1), ui::now().date());
    Window& w = open(a.first, a.second);
    Viewed view;
    expectViewer(view);
    clickView(w);
    EXPECT_TRUE(view.text.contains(QStringLiteral("Age: %1").arg(years))) << view.text.toStdString();
}

} // namespace
