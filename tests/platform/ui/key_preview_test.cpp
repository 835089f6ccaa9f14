/*
 * Sends key events to controls under a KeyPreview and checks the resulting text, focus and window
 * state. Tests mostly build the entry window below on the stack; its constructor attaches the
 * preview, and the fixture's focus helper shows the window, activates it and focuses one control
 * before keys are sent. That order matters because the focus assertions need an active window. The
 * switches in KeyPreviewOptions and the exclusion of a single control are each compared with the
 * default behaviour.
 */
#include "platform/ui/form.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/scripted.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// An entry window: two boxes, a remark box, a combo box and a button, in that tab order.
class frmKeys : public Form {
public:
    explicit frmKeys(KeyPreviewOptions options = {}) : Form(QStringLiteral("frmKeys"))
    {
        auto* layout = new QVBoxLayout(this);
        // Qt chains tab focus in creation order, so reordering these calls changes where Enter
        // goes in the tests below.
        txtCode = add<QLineEdit>("txtCode", layout);
        txtName = add<QLineEdit>("txtName", layout);
        txtRemarks = add<QPlainTextEdit>("txtRemarks", layout);
        cboKind = add<QComboBox>("cboKind", layout);
        // An editable combo box types into an inner line edit, so currentText() returns the raw
        // characters that reached it.
        cboKind->setEditable(true);
        cmdOK = add<QPushButton>("cmdOK", layout);
        preview = new KeyPreview(this, options);
    }
    template <class T> T* add(const char* name, QVBoxLayout* layout)
    {
        auto* w = new T(this);
        w->setObjectName(QLatin1String(name));
        layout->addWidget(w);
        return w;
    }

    QLineEdit* txtCode;
    QLineEdit* txtName;
    QPlainTextEdit* txtRemarks;
    QComboBox* cboKind;
    QPushButton* cmdOK;
    KeyPreview* preview;
    std::vector<UnloadMode> queried;

protected:
    // Records the mode and leaves the cancel flag alone, so this window never refuses to unload.
    void formQueryUnload(bool&, UnloadMode mode) override { queried.push_back(mode); }
};

class KeyPreviewTest : public ::testing::Test {
protected:
    // Windows taken through form<T>() are not owned by the test body, so they are dropped here
    // before the next test asks for one.
    void TearDown() override { discardForms(); }

    // Shows the window as the active one and puts the focus in `w`.
    static void focus(Form& f, QWidget* w)
    {
        // A second call on a visible window only moves the focus, which lets one test type into
        // several controls in turn.
        if (!f.isVisible()) {
            f.showModeless();
            f.activateWindow();
            // A failed ASSERT leaves only this helper; the calling test carries on and reports its
            // own failures after it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        }
        w->setFocus();
        ASSERT_EQ(f.focusWidget(), w);
    }

    // Lets msgBox return without a user and keeps the boxes it showed for counting.
    ScriptedDesktop d;
};

} // namespace

TEST_F(KeyPreviewTest, TypedTextLosesItsApostrophesAndIsUpperCased)
{
    struct Case {
        bool upperCase;
        const char* typed;
        const char* expected;
    };
    // Only letters and apostrophes are touched: digits, commas, dots, spaces and hyphens come
    // through as typed, and a text of apostrophes alone leaves the box empty.
    const Case cases[] = {
        {true, "o'brien", "OBRIEN"},
        {true, "dela cruz, ma. 1-2", "DELA CRUZ, MA. 1-2"},
        {true, "''", ""},
        {false, "o'Brien", "oBrien"}, // windows that only refuse the apostrophe
    };
    for (const Case& c : cases) {
        frmKeys f({.upperCase = c.upperCase});
        focus(f, f.txtCode);
        QTest::keyClicks(f.txtCode, QString::fromUtf8(c.typed));
        EXPECT_EQ(f.txtCode->text(), QString::fromUtf8(c.expected)) << c.typed;

        // The same typing in the multi-line box shows the rule is not tied to QLineEdit.
        focus(f, f.txtRemarks);
        QTest::keyClicks(f.txtRemarks, QString::fromUtf8(c.typed));
        EXPECT_EQ(f.txtRemarks->toPlainText(), QString::fromUtf8(c.expected)) << c.typed;
    }
}

TEST_F(KeyPreviewTest, HeldModifiersDoNotGetPastTheRules)
{
    // Keys as the window system delivers them when no mnemonic took them: the character comes
    // with the modifiers held.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
        const char* expected;
    };
    // Alt or Meta alone makes the key a command and types nothing. Control and Alt together count
    // as AltGr, so "a" still arrives as "A", while the apostrophe is dropped as usual. Shift and
    // the keypad flag change nothing.
    const Case cases[] = {
        {Qt::Key_F, Qt::AltModifier, "f", ""},                           // a command nobody took
        {Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier, "F", ""},
        {Qt::Key_Apostrophe, Qt::AltModifier, "'", ""},
        {Qt::Key_F, Qt::MetaModifier, "f", ""},
        {Qt::Key_Apostrophe, Qt::ControlModifier | Qt::AltModifier, "'", ""}, // AltGr types, but no apostrophe
        {Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, "a", "A"},
        {Qt::Key_A, Qt::ShiftModifier, "a", "A"},
        {Qt::Key_A, Qt::KeypadModifier, "a", "A"},
    };
    for (const Case& c : cases) {
        frmKeys f;
        focus(f, f.txtCode);
        // Building the event by hand fixes exactly which text accompanies the modifiers, such as a
        // lower-case "a" with Shift.
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString::fromUtf8(c.text));
        QCoreApplication::sendEvent(f.txtCode, &press);
        EXPECT_EQ(f.txtCode->text(), QString::fromUtf8(c.expected)) << c.text << " with " << int(c.mods);
    }
}

TEST_F(KeyPreviewTest, TypedNulCharacterIsDropped)
{
    frmKeys f;
    focus(f, f.txtCode);
    QTest::keyClicks(f.txtCode, QStringLiteral("ab"));
    // One event carries two characters, NUL and "c". Only the NUL may go: discarding the whole
    // event would leave "AB" instead of "ABC".
    QKeyEvent nul(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0)) + QStringLiteral("c"));
    QCoreApplication::sendEvent(f.txtCode, &nul);
    EXPECT_EQ(f.txtCode->text(), QStringLiteral("ABC"));
}

TEST_F(KeyPreviewTest, KeysWithControlStillWork)
{
    frmKeys f;
    focus(f, f.txtCode);
    QTest::keyClicks(f.txtCode, QStringLiteral("abc"));
    // If Control+A were swallowed, the Backspace would remove just the last letter and leave "AB".
    QTest::keyClick(f.txtCode, Qt::Key_A, Qt::ControlModifier); // select all
    QTest::keyClick(f.txtCode, Qt::Key_Backspace);
    EXPECT_TRUE(f.txtCode->text().isEmpty());
}

TEST_F(KeyPreviewTest, EnterRunsTheControlsOwnHandlingThenMovesToTheNextControl)
{
    frmKeys f;
    QStringList log;
    // Logs the focus at the moment of the signal, which proves the box handled Enter before the
    // focus moved on.
    QObject::connect(f.txtCode, &QLineEdit::returnPressed, [&] { log << "returnPressed in " + f.focusWidget()->objectName(); });
    focus(f, f.txtCode);
    QTest::keyClick(f.txtCode, Qt::Key_Return);
    EXPECT_EQ(log, (QStringList{"returnPressed in txtCode"}));
    EXPECT_EQ(f.focusWidget(), f.txtName);

    QTest::keyClick(f.txtName, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(f.focusWidget(), f.txtRemarks);

    // The remark box takes its line break, as it always did, and the focus still moves on.
    QTest::keyClicks(f.txtRemarks, QStringLiteral("a"));
    QTest::keyClick(f.txtRemarks, Qt::Key_Return);
    EXPECT_EQ(f.txtRemarks->toPlainText(), QStringLiteral("A\n"));
    EXPECT_EQ(f.focusWidget(), f.cboKind);

    // A button: moves on, wrapping to the first control.
    focus(f, f.cmdOK);
    // cmdOK was created last, so the next control in the chain is txtCode again.
    QTest::keyClick(f.cmdOK, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.txtCode);
}

TEST_F(KeyPreviewTest, AnEnterHandlerThatRefusesOrMovesTheFocusKeepsItsWay)
{
    frmKeys f;
    // Refusal: a message and the focus back in the box.
    QObject::connect(f.txtCode, &QLineEdit::returnPressed, [&] {
        // The focus ends where it began, just as with a handler that does nothing, yet here Enter
        // must not move on. The message and the explicit setFocus are what set this case apart.
        msgBox(QStringLiteral("Document does not exist."), Information, QStringLiteral("Notification"));
        f.txtCode->setFocus();
    });
    // Its own destination.
    QObject::connect(f.txtName, &QLineEdit::returnPressed, [&] { f.cmdOK->setFocus(); });

    focus(f, f.txtCode);
    QTest::keyClick(f.txtCode, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.txtCode);
    EXPECT_EQ(d.boxes.shown.size(), 1u);

    focus(f, f.txtName);
    // The next control in tab order would be txtRemarks. Ending on cmdOK shows the handler's
    // choice wins and no further step is added to it.
    QTest::keyClick(f.txtName, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.cmdOK);
}

TEST_F(KeyPreviewTest, EscapeUnloadsTheWindow)
{
    frmKeys& f = form<frmKeys>();
    focus(f, f.txtRemarks);
    QTest::keyClick(f.txtRemarks, Qt::Key_Escape);
    EXPECT_EQ(f.state(), Form::State::Unloaded);
    EXPECT_FALSE(f.isVisible());
    // Escape asks once, with the same mode as a call to unload() from code, not the ControlMenu
    // mode of the close box.
    EXPECT_EQ(f.queried, (std::vector<UnloadMode>{UnloadMode::Code}));
}

TEST_F(KeyPreviewTest, EscapeClosesAPlainWindowToo)
{
    // A bare QWidget has no unload step or state, so being hidden is all that can be checked.
    QWidget w;
    auto* box = new QLineEdit(&w);
    new KeyPreview(&w);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(KeyPreviewTest, EachRuleCanBeSwitchedOff)
{
    frmKeys f({.enterMovesNext = false, .escapeCloses = false});
    focus(f, f.txtCode);
    QTest::keyClick(f.txtCode, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.txtCode);
    // Escape goes to the control first; one the control does not take still reaches the
    // window, which has no Cancel button and so unloads.
    QTest::keyClick(f.txtCode, Qt::Key_Escape);
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(KeyPreviewTest, OnlyTextBoxesAndButtonsLeavesOtherControlsAlone)
{
    // The combo box keeps "o'b" untouched, while the text box in the same window still turns it
    // into "OB".
    frmKeys f({.onlyTextBoxesAndButtons = true});
    focus(f, f.cboKind);
    QTest::keyClicks(f.cboKind, QStringLiteral("o'b"));
    EXPECT_EQ(f.cboKind->currentText(), QStringLiteral("o'b"));

    focus(f, f.txtCode);
    QTest::keyClicks(f.txtCode, QStringLiteral("o'b"));
    EXPECT_EQ(f.txtCode->text(), QStringLiteral("OB"));

    // Escape works everywhere.
    focus(f, f.cboKind);
    QTest::keyClick(f.cboKind, Qt::Key_Escape);
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(KeyPreviewTest, AnExcludedControlAndOtherWindowsGetTheirKeysUnchanged)
{
    frmKeys f;
    // Exclusion covers the typing rules and Enter alike: the text stays as typed and the focus
    // does not move to txtRemarks.
    f.preview->exclude(f.txtName);
    focus(f, f.txtName);
    QTest::keyClicks(f.txtName, QStringLiteral("o'b"));
    QTest::keyClick(f.txtName, Qt::Key_Return);
    EXPECT_EQ(f.txtName->text(), QStringLiteral("o'b"));
    EXPECT_EQ(f.focusWidget(), f.txtName);

    // The first window and its preview are still alive here, so unchanged text shows the rules
    // stop at their own window.
    QWidget other;
    auto* box = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("o'b"));
    EXPECT_EQ(box->text(), QStringLiteral("o'b"));
}
