// frmVerification: the look-up of a reference number and the two verification reports.
#include "app/commands.h"
#include "app/main_window.h"
#include "app/register_commands.h"
#include "app/verification.h"
#include "report_fixture.h"
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QFocusEvent>
#include <QTest>

using namespace reporttest;

namespace {

// Fixture shared by the tests. The modal viewer blocks the call that opens it, so a test registers
// a callback first, triggers the look-up, and checks the copied results after the viewer has
// closed. Message boxes, opened windows and pointer changes are read afterwards from the
// recordings kept in desktop.
class VerificationTest : public ReportOutputTest {
protected:
    // ReportType is set before the window is shown, because it selects the report that a look-up
    // opens. Showing the window modeless lets this call return, so the test can type and click
    // itself.
    frmVerification& open(const QString& reportType)
    {
        auto& f = ui::form<frmVerification>();
        f.ReportType = reportType;
        f.showModeless();
        return f;
    }
    QLineEdit* box(frmVerification& f) { return f.control<QLineEdit>(QStringLiteral("txtRefNum")); }

    // What the modal viewer showed, read while it was open.
    struct Seen {
        // Stays false when the viewer never opens, which tells "no viewer" apart from a viewer
        // with empty contents.
        bool shown = false;
        QString caption;
        QStringList values;
        QString title;
        QString text;
    };
    // Call this before the action that opens the viewer. The callback keeps a reference to seen,
    // so the caller's object must live until that action has returned.
    void watchViewer(Seen& seen)
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&seen](QWidget& w) {
            // The cast is unchecked and relies on the window name given to whileModal.
            auto& v = static_cast<frmReportViewervbModal&>(w);
            seen.shown = true;
            seen.caption = v.windowTitle();
            // Values, title and text are copied here because the current report is gone once the
            // viewer has closed.
            seen.values = values(*v.shownReport());
            seen.title = v.shownReport()->definition().title;
            seen.text = allText(*v.preview()->document());
        });
    }
    // Builds the exact statement expected in the list of sent statements: C4AR gives
    // Billing..sp_VELK_SearchRefNum 'C4AR'.
    QString lookUp(const QString& ref) const
    {
        return QStringLiteral("Billing..sp_VELK_SearchRefNum '%1'").arg(ref);
    }
};

TEST_F(VerificationTest, TheWindowAsDesigned)
{
    auto& f = open(QStringLiteral("OR Verification"));
    EXPECT_EQ(f.windowTitle(), "Verification");
    EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblRefNum"))->text(), "Reference #: ");
    EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblInstruction"))->text(), "Enter Reference Number  or <ESC>/Cancel to exit");
    EXPECT_EQ(f.control<QPushButton>(QStringLiteral("cmdOK"))->text(), "&OK");
    EXPECT_EQ(f.control<QPushButton>(QStringLiteral("cmdCancel"))->text(), "&Cancel");
    f.control<QPushButton>(QStringLiteral("cmdCancel"))->click();
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(VerificationTest, AFoundSlipOpensItsReportWithTheTrimmedReference)
{
    const QString slip = someSlip();
    // Mixed case selects the same report; blanks around the number go.
    auto& f = open(QStringLiteral("Or Verification"));
    // Two blanks on each side. Left untrimmed they would fall inside the quotes of the statement,
    // and the exact match with lookUp(slip) would fail.
    box(f)->setText("  " + slip + "  ");
    Seen seen;
    watchViewer(seen);
    f.control<QPushButton>(QStringLiteral("cmdOK"))->click();

    EXPECT_TRUE(sent().contains(lookUp(slip))) << sent().join("\n").toStdString();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, "Charge Slip Verification");
    EXPECT_EQ(seen.title, "Charge Slip Verification");
    // The list is compared in order and by case: the reference comes first, and the second value
    // must arrive with its mixed case unchanged.
    EXPECT_EQ(seen.values, QStringList({slip, "12 rIZAL STREET, quezon-city"}));
    // The slip's lines: the patient, the items, the amounts, the user.
    db::Recordset lines = db.connection().open(QStringLiteral(
        "Select IDNum, PatientName, Amount, UserID, TransDate From Billing..vwVelkReportLines Where RefNum = '%1'").arg(slip));
    // The fields below are read from the first row, so the slip must have at least one line.
    ASSERT_FALSE(lines.eof());
    EXPECT_TRUE(seen.text.contains(lines["PatientName"].toString())) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(lines["IDNum"].toString()));
    EXPECT_TRUE(seen.text.contains(lines["UserID"].toString()));
    // The report prints the month first: 5 March 2024 must appear as 03/05/2024.
    EXPECT_TRUE(seen.text.contains(lines["TransDate"].toDate().toString("MM/dd/yyyy")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Reference #: ") + slip));
    EXPECT_TRUE(seen.text.contains("KORVANE MEDICAL CENTER"));
    ASSERT_EQ(desktop.windows.names(), QStringList({"frmVerification", "frmReportViewervbModal"}));
    EXPECT_EQ(desktop.windows.shown.back().opener, "frmVerification") << "the viewer belongs to its opener";

    // The window stays for the next number; the report object went with the viewer.
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(ModVELK::CurrentReport());
    EXPECT_TRUE(desktop.boxes.shown.empty());
    // front() and back() need a non-empty sequence. Only the first and last shapes are fixed;
    // changes in between are free.
    ASSERT_FALSE(desktop.pointer.screenSequence().empty());
    EXPECT_EQ(desktop.pointer.screenSequence().front(), ui::Pointer::Hourglass);
    EXPECT_EQ(desktop.pointer.screenSequence().back(), ui::Pointer::Default);
}

TEST_F(VerificationTest, AnAllocationDocumentOpensTheAllocationReport)
{
    // A company payment of the demo: its receipt number is the allocation document.
    const QString receipt = db.scalar(QStringLiteral("Select top 1 RefNum From Billing..tbVelkTransactions "
                                                     "Where RevenueID = 'CP' Order By LineID")).toString();
    // Without a company payment in the data the receipt would be empty, and the look-up would end
    // in the message for a missing document instead of a report.
    ASSERT_FALSE(receipt.isEmpty());
    // All capitals here, while the main window passes "Allocation Verification": the type is
    // matched without regard to case.
    auto& f = open(QStringLiteral("ALLOCATION VERIFICATION"));
    box(f)->setText(receipt);
    Seen seen;
    watchViewer(seen);
    f.cmdOK_Click();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, "Payment Allocation Verification");
    EXPECT_EQ(seen.title, "Payment Allocation Verification");
    EXPECT_EQ(seen.values, QStringList({receipt, "12 rIZAL STREET, quezon-city"}));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Document #: ") + receipt)) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains("HOSPITAL BILL")) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains("Total allocated:"));
}

TEST_F(VerificationTest, AMissingDocumentIsReportedAndNothingPrints)
{
    auto& f = open(QStringLiteral("OR Verification"));
    // The second entry is only blanks and must get the same answer as an unknown number.
    for (const QString& typed : {QStringLiteral("C999999AR"), QStringLiteral("   ")}) {
        box(f)->setText(typed);
        f.cmdOK_Click();
        ASSERT_FALSE(desktop.boxes.shown.empty());
        EXPECT_EQ(desktop.boxes.last().text, "Document does not exist.");
        EXPECT_EQ(desktop.boxes.last().title, "Notification");
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Information);
    }
    // One box for each entry. The checks in the loop read only the last box, so on the second pass
    // they could still be satisfied by the first one; the count rules that out.
    EXPECT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_TRUE(desktop.windows.shown.size() == 1u) << "only the window itself";
    EXPECT_FALSE(ModVELK::CurrentReport());
    EXPECT_EQ(desktop.pointer.screenSequence().back(), ui::Pointer::Default);
    EXPECT_TRUE(f.isLoaded());
}

TEST_F(VerificationTest, AnErrorShowsItsDescriptionUnderError)
{
    // The report folder lacks the file.
    ModVELK::ReportPath = dir.path();
    auto& f = open(QStringLiteral("OR Verification"));
    // The slip exists, so the look-up succeeds and the error comes from opening the report file.
    box(f)->setText(someSlip());
    f.cmdOK_Click();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().title, "Error");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    // Only the file name and the reason are checked, which leaves the folder and the remaining
    // wording free.
    EXPECT_TRUE(desktop.boxes.last().text.contains("Verification.rpt")) << desktop.boxes.last().text.toStdString();
    EXPECT_TRUE(desktop.boxes.last().text.contains("does not exist"));
    EXPECT_EQ(desktop.pointer.screenSequence().back(), ui::Pointer::Default);
    EXPECT_TRUE(f.isLoaded());
}

TEST_F(VerificationTest, AnUnknownReportTypeLooksUpButPrintsNothing)
{
    auto& f = open(QStringLiteral("Receipt Verification"));
    // A slip that exists, so the silence comes from the report type and not from a missing
    // document.
    box(f)->setText(someSlip());
    f.cmdOK_Click();
    EXPECT_EQ(desktop.windows.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.shown.empty());
    EXPECT_FALSE(ModVELK::CurrentReport());
}

TEST_F(VerificationTest, TypedTextIsUpperCasedAndEnterLooksItUp)
{
    const QString slip = someSlip();
    auto& f = open(QStringLiteral("OR Verification"));
    QLineEdit* txt = box(f);
    txt->setFocus();
    // Typed as lower case plus an apostrophe: c4ar' must end up as C4AR. The look-up puts the
    // number between apostrophes, so one inside it would end the text early.
    QTest::keyClicks(txt, slip.toLower() + "'");
    EXPECT_EQ(txt->text(), slip) << "upper-cased, the apostrophe refused";
    Seen seen;
    watchViewer(seen);
    QTest::keyClick(txt, Qt::Key_Return);
    ASSERT_TRUE(seen.shown);
    // value(0) gives an empty string for an empty list, so a missing value fails the comparison
    // instead of stopping the run.
    EXPECT_EQ(seen.values.value(0), slip);

    // Back in the box after the viewer closed, the number is selected for the next entry.
    EXPECT_TRUE(f.isLoaded());
    // Clears any selection left over, so that the one checked below must come from the focus
    // event.
    txt->deselect();
    // With the mouse as reason QLineEdit does not select its text by itself, so the selection has
    // to come from the form's own handling.
    QFocusEvent entering(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(txt, &entering);
    QCoreApplication::processEvents();
    EXPECT_EQ(txt->selectedText(), slip);
}

} // namespace

namespace {

// The main window's two verification commands open the window modally with their report type.
TEST_F(VerificationTest, TheMainWindowsVerificationCommandsOpenItModally)
{
    // The registered commands are shared program-wide, so the test starts from an empty set and
    // clears it again at the end.
    app::commands::clear();
    app::registerCommands();
    auto& main = ui::form<app::frmMain>();
    const std::pair<const char*, const char*> kCases[] = {{"mnuVerification", "OR Verification"},
                                                          {"mnuPaymentAllocationVerification", "Allocation Verification"}};
    for (auto [item, type] : kCases) {
        // Declared inside the loop, so the first command's result cannot pass for the second's.
        QString reportType;
        bool modal = false;
        desktop.windows.whileModal(QStringLiteral("frmVerification"), [&](QWidget& w) {
            reportType = static_cast<frmVerification&>(w).ReportType;
            modal = true;
        });
        // Returns after the modal window has closed, so both variables are already filled in when
        // they are checked.
        main.menuItem(QLatin1String(item))->trigger();
        EXPECT_TRUE(modal) << item;
        EXPECT_EQ(reportType, type) << item;
    }
    app::commands::clear();
    ui::discardForms();
}

// Opened from the main window, Verification belongs to it: transient for it, centred over it,
// application-modal; keys meant for the main window (Alt+F for its File menu) reach neither
// the main window nor Verification's box.
TEST_F(VerificationTest, ItOpensOverTheMainWindowAndKeepsItsKeysToItself)
{
    app::commands::clear();
    app::registerCommands();
    auto& main = ui::form<app::frmMain>();
    main.setGeometry(120, 60, 600, 450); // inside the test screen
    // The main window must be shown first: its windowHandle() is used below and exists only once
    // the native window has been created.
    main.showModeless();
    QMenu* file = main.menuItem(QStringLiteral("mnuFile"))->menu();
    ASSERT_NE(file, nullptr);
    bool checked = false;
    desktop.windows.whileModal(QStringLiteral("frmVerification"), [&](QWidget& w) {
        // Set before the first ASSERT, which on failure leaves only this callback. The check after
        // the trigger therefore proves that the callback ran at all.
        checked = true;
        ASSERT_NE(w.windowHandle(), nullptr);
        EXPECT_EQ(w.windowHandle()->transientParent(), main.windowHandle());
        EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
        // The horizontal and vertical offsets are added: 1 and 1 pass, 2 and 1 fail. The small
        // allowance covers rounding when sizes are odd.
        EXPECT_LE((w.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2)
            << "centred over the main window";
        EXPECT_TRUE(main.frameGeometry().contains(w.frameGeometry()));

        auto* txt = w.findChild<QLineEdit*>(QStringLiteral("txtRefNum"));
        txt->setFocus();
        // The keyboard's focus is the box, wherever the pointer is: Alt+F and Alt+' arrive there.
        QTest::keyClick(txt, Qt::Key_F, Qt::AltModifier);
        QTest::keyClick(txt, Qt::Key_Apostrophe, Qt::AltModifier);
        EXPECT_EQ(txt->text(), "");
        // Sent to the main window itself, they are held back while Verification is open.
        QTest::keyClick(main.windowHandle(), Qt::Key_F, Qt::AltModifier);
        // Handles pending events first, so a menu that was about to open would be visible to the
        // next check.
        QApplication::processEvents();
        EXPECT_FALSE(file->isVisible());
        EXPECT_EQ(txt->text(), "");
        // Ordinary typing must still work after the refused keys, so the empty box above is not
        // due to a box that takes no input.
        QTest::keyClicks(txt, QStringLiteral("c4ar"));
        EXPECT_EQ(txt->text(), "C4AR");
    });
    main.menuItem(QStringLiteral("mnuVerification"))->trigger();
    EXPECT_TRUE(checked);
    ASSERT_FALSE(desktop.windows.shown.empty());
    EXPECT_EQ(desktop.windows.shown.back().opener, "frmMain");
    app::commands::clear();
    ui::discardForms();
}

} // namespace
