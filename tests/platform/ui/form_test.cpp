#include "platform/ui/form.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/scripted.h"
#include "platform/ui/workstation.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

using namespace ui;

namespace {

// A window that notes what its steps saw.
class frmProbe : public Form {
public:
    frmProbe() : Form(QStringLiteral("frmProbe"))
    {
        setWindowTitle(QStringLiteral("Probe"));
        auto* layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        txtName->setObjectName(QStringLiteral("txtName"));
        layout->addWidget(txtName);
        for (int i = 0; i < 4; ++i) {
            auto* b = new QPushButton(QStringLiteral("Option %1").arg(i), this);
            b->setObjectName(controlName(QStringLiteral("cmdOptions"), i));
            layout->addWidget(b);
        }
        connectArray<QPushButton>(QStringLiteral("cmdOptions"), &QPushButton::clicked,
                                  [this](int index) { clicked << index; });
    }

    // property and result
    QString FormType;
    QString Result;

    int loads = 0;
    int activations = 0;
    int unloads = 0;
    QString formTypeAtLoad;
    bool refuseUnload = false;
    bool unloadWhileLoading = false;
    std::vector<UnloadMode> queried;
    QList<int> clicked;
    std::function<void()> onActivate;
    QLineEdit* txtName;

protected:
    void formLoad() override
    {
        ++loads;
        formTypeAtLoad = FormType;
        txtName->setText(QStringLiteral("loaded"));
        if (unloadWhileLoading)
            unload();
    }
    void formActivate() override
    {
        ++activations;
        if (onActivate)
            onActivate();
    }
    void formQueryUnload(bool& cancel, UnloadMode mode) override
    {
        queried.push_back(mode);
        cancel = refuseUnload;
    }
    void formUnload() override { ++unloads; }
};

class frmChild : public Form {
public:
    frmChild() : Form(QStringLiteral("frmChild")) {}
    int activations = 0;

protected:
    void formActivate() override { ++activations; }
};

class FormTest : public ::testing::Test {
protected:
    void TearDown() override { discardForms(); }
    ScriptedDesktop d;
};

} // namespace

TEST_F(FormTest, LoadRunsOnceOnFirstTouchAndSeesThePropertiesSetBefore)
{
    frmProbe& f = form<frmProbe>();
    f.FormType = QStringLiteral("Patient's Ledger");
    EXPECT_EQ(f.loads, 0);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(loadedForm<frmProbe>(), nullptr);

    QLineEdit* name = f.control<QLineEdit>(QStringLiteral("txtName"));
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(f.formTypeAtLoad, QStringLiteral("Patient's Ledger"));
    EXPECT_EQ(name->text(), QStringLiteral("loaded"));
    EXPECT_EQ(loadedForm<frmProbe>(), &f);

    // The caller's settings come after the load step and stay.
    name->setText(QStringLiteral("from the caller"));
    f.showModeless();
    f.control<QPushButton>(QStringLiteral("cmdOptions"), 1);
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(name->text(), QStringLiteral("from the caller"));
    EXPECT_EQ(&form<frmProbe>(), &f); // the same instance while it is loaded
}

TEST_F(FormTest, ShowingLoadsWhenNothingWasTouched)
{
    frmProbe& f = form<frmProbe>();
    f.FormType = QStringLiteral("X");
    f.showModeless();
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(f.formTypeAtLoad, QStringLiteral("X"));
    EXPECT_EQ(f.activations, 1);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(FormTest, UnloadEndsTheInstanceAndTheNextUseStartsFromTheDesign)
{
    frmProbe& first = form<frmProbe>();
    first.FormType = QStringLiteral("X");
    first.showModeless();
    first.txtName->setText(QStringLiteral("typed"));
    ASSERT_TRUE(first.unload());
    EXPECT_EQ(first.unloads, 1);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(first.state(), Form::State::Unloaded);
    EXPECT_EQ(loadedForm<frmProbe>(), nullptr);

    QPointer<frmProbe> old(&first);
    frmProbe& second = form<frmProbe>();
    EXPECT_NE(&second, old.data());
    EXPECT_EQ(second.loads, 0);
    EXPECT_TRUE(second.FormType.isEmpty());
    EXPECT_TRUE(second.txtName->text().isEmpty());
    second.load();
    EXPECT_EQ(second.txtName->text(), QStringLiteral("loaded"));

    // The old instance goes once the event loop runs, not while someone may still read it.
    EXPECT_FALSE(old.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST_F(FormTest, ModalShowReturnsWhenClosedAndTheResultsStayReadable)
{
    d.windows.whileModal(QStringLiteral("frmProbe"), [](QWidget& w) {
        auto& f = static_cast<frmProbe&>(w);
        f.Result = f.txtName->text() + QStringLiteral(" and picked");
        f.unload();
    });
    frmProbe& f = form<frmProbe>();
    f.showModal();
    EXPECT_EQ(f.Result, QStringLiteral("loaded and picked"));
    EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtName"))->text(), QStringLiteral("loaded"));
    EXPECT_EQ(f.loads, 1); // reading after the close does not load again
    EXPECT_EQ(f.state(), Form::State::Unloaded);
    EXPECT_TRUE(d.windows.shown.at(0).modal);

    // A finished instance cannot be shown again; the next use takes a fresh one.
    EXPECT_THROW(f.showModal(), std::logic_error);
    EXPECT_TRUE(form<frmProbe>().Result.isEmpty());
}

TEST_F(FormTest, ALoadStepThatUnloadsItsWindowShowsNothing)
{
    frmProbe& f = form<frmProbe>();
    f.unloadWhileLoading = true;
    f.showModal();
    EXPECT_EQ(f.state(), Form::State::Unloaded);
    EXPECT_TRUE(d.windows.shown.empty());
    EXPECT_EQ(f.activations, 0);
}

TEST_F(FormTest, ActivateRunsAtEachActivationAndWhenAModalChildCloses)
{
    frmProbe& f = form<frmProbe>();
    f.showModeless();
    EXPECT_EQ(f.activations, 1);

    // A message box is no activation.
    msgBox(QStringLiteral("Document does not exist."), Information, QStringLiteral("Notification"));
    EXPECT_EQ(f.activations, 1);

    // A modal window the probe opens: activated while open; the probe again after it closes,
    // before the opener's code continues.
    int childActivationsWhileOpen = 0;
    d.windows.whileModal(QStringLiteral("frmChild"),
                         [&](QWidget& w) { childActivationsWhileOpen = static_cast<frmChild&>(w).activations; });
    frmChild& child = form<frmChild>();
    child.showModal();
    EXPECT_EQ(childActivationsWhileOpen, 1);
    EXPECT_EQ(f.activations, 2);

    // Hidden and shown again (not unloaded): activated again, not loaded again.
    f.hide();
    f.showModeless();
    EXPECT_EQ(f.activations, 3);
    EXPECT_EQ(f.loads, 1);

    // The window system's own activation of the window that is already the active one
    // (the user coming back from another program) is no new activation.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&f, &activate);
    EXPECT_EQ(f.activations, 3);

    // ... but coming back from another of the program's windows is.
    frmChild& other = form<frmChild>();
    other.showModeless();
    QCoreApplication::sendEvent(&f, &activate);
    EXPECT_EQ(f.activations, 4);
}

// Enter on the button a clerk tabbed to presses it, once; on a disabled button, or with the focus
// in a box, it presses nothing.
TEST_F(FormTest, EnterPressesTheFocusedButton)
{
    const struct {
        const char* name;
        Qt::Key key;
        int focus; // -1: the text box
        bool disabled;
        QList<int> clicked;
    } cases[] = {
        {"Return on a button", Qt::Key_Return, 2, false, {2}},
        {"Enter on a button", Qt::Key_Enter, 1, false, {1}},
        {"Return on a disabled button", Qt::Key_Return, 3, true, {}},
        {"Return in the box", Qt::Key_Return, -1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmProbe& f = form<frmProbe>();
        f.showModeless();
        QWidget* target = f.txtName;
        if (c.focus >= 0) {
            auto* b = f.control<QPushButton>(QStringLiteral("cmdOptions"), c.focus);
            b->setFocus();
            b->setEnabled(!c.disabled);
            target = b;
        } else {
            f.txtName->setFocus();
        }
        QTest::keyClick(target, c.key);
        EXPECT_EQ(f.clicked, c.clicked);
        f.unload();
    }
}

// A company's or patient's name looked up into a box too narrow for it showed its tail
// ("OTOR MEDICARD INC."): a box only shown keeps its text's start in view; a box typed into keeps
// the caret where the typing left it.
TEST_F(FormTest, ABoxOnlyShownShowsItsTextFromTheStart)
{
    frmProbe& f = form<frmProbe>();
    auto* shown = new QLineEdit(&f);
    shown->setReadOnly(true);
    shown->setText(QStringLiteral("set before the window showed"));
    f.showModeless();
    EXPECT_EQ(shown->cursorPosition(), 0);
    shown->setText(QStringLiteral("MOTOR MEDICARD INC."));
    EXPECT_EQ(shown->cursorPosition(), 0);
    f.txtName->setText(QStringLiteral("typed"));
    EXPECT_EQ(f.txtName->cursorPosition(), 5);
    f.unload();
}

// A window with no caption of its own (or one of blanks) bears the program's name, not the
// executable's nor an empty bar; a caption of its own stays.
TEST_F(FormTest, AWindowWithoutACaptionBearsTheProgramsName)
{
    for (const char* caption : {"", " "}) {
        frmChild& f = form<frmChild>();
        f.setWindowTitle(QLatin1String(caption));
        f.showModeless();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("TALMERON")) << '"' << caption << '"';
        f.unload();
    }
    frmProbe& p = form<frmProbe>();
    p.showModeless();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Probe"));
    p.unload();
}

TEST_F(FormTest, QueryUnloadCanRefuseEveryWayOfClosing)
{
    frmProbe& f = form<frmProbe>();
    f.showModeless();
    f.refuseUnload = true;

    EXPECT_FALSE(f.unload());
    EXPECT_FALSE(f.close()); // the close box
    new KeyPreview(&f);
    f.txtName->setFocus();
    QTest::keyClick(f.txtName, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.unloads, 0);
    EXPECT_EQ(f.queried, (std::vector<UnloadMode>{UnloadMode::Code, UnloadMode::ControlMenu, UnloadMode::Code}));

    f.refuseUnload = false;
    EXPECT_TRUE(f.close());
    EXPECT_EQ(f.unloads, 1);
    EXPECT_EQ(f.queried.back(), UnloadMode::ControlMenu);
    EXPECT_FALSE(f.isVisible());
}

// A window whose Cancel is disabled (a batch allocation before its invoice and receipt are
// loaded) closes by Escape and by the close box (Alt+F4) through its unload check, unless it
// shows the hourglass: then it is saving, and neither key closes it.
TEST_F(FormTest, ADisabledCancelStillLetsAWindowCloseUnlessItIsBusy)
{
    struct Case {
        const char* name;
        bool escape; // else the close box
        bool busy;
        bool refused; // the window's unload check refuses
        bool closes;
    };
    const Case cases[] = {
        {"Escape", true, false, false, true},
        {"close box", false, false, false, true},
        {"Escape while saving", true, true, false, false},
        {"close box while saving", false, true, false, false},
        {"Escape, the unload check refuses", true, false, true, false},
    };
    for (const Case& c : cases) {
        frmProbe& f = form<frmProbe>();
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &f);
        f.layout()->addWidget(cancel);
        f.showModeless();
        cancel->setEnabled(false);
        f.refuseUnload = c.refused;
        {
            std::optional<BusyPointer> busy;
            if (c.busy)
                busy.emplace(&f);
            if (c.escape)
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                f.close();
        }
        EXPECT_EQ(f.cancelButton(), cancel) << c.name;
        EXPECT_EQ(f.state() == Form::State::Unloaded, c.closes) << c.name;
        EXPECT_EQ(f.isVisible(), !c.closes) << c.name;
        EXPECT_EQ(f.queried.size(), c.busy ? 0u : 1u) << c.name << ": the unload check is asked only when idle";
        f.refuseUnload = false;
        f.unload();
    }
}

TEST_F(FormTest, AModalWindowThatRefusesToCloseStillLetsTheShowReturn)
{
    d.windows.whileModal([](QWidget& w) { static_cast<frmProbe&>(w).refuseUnload = true; });
    frmProbe& f = form<frmProbe>();
    f.showModal();
    EXPECT_TRUE(d.windows.shown.at(0).closeRefused);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormTest, ControlArraysAreReachedByNameAndIndex)
{
    frmProbe& f = form<frmProbe>();
    auto* third = f.control<QPushButton>(QStringLiteral("cmdOptions"), 3);
    EXPECT_EQ(third->objectName(), QStringLiteral("cmdOptions_3"));
    EXPECT_EQ(third->text(), QStringLiteral("Option 3"));
    EXPECT_EQ(Form::controlIndex(third), 3);
    EXPECT_EQ(Form::controlIndex(f.txtName), -1);

    const auto all = f.controlArray<QPushButton>(QStringLiteral("cmdOptions"));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.at(0)->objectName(), QStringLiteral("cmdOptions_0"));

    // cmdOptions_Click(Index)
    all.at(2)->click();
    third->click();
    EXPECT_EQ(f.clicked, (QList<int>{2, 3}));

    EXPECT_THROW(f.control<QPushButton>(QStringLiteral("cmdOptions"), 4), std::logic_error);
    EXPECT_THROW(f.control<QPushButton>(QStringLiteral("txtName")), std::logic_error);
}

TEST_F(FormTest, TheRegistryKnowsWhichWindowsAreLoaded)
{
    frmProbe& probe = form<frmProbe>();
    frmChild& child = form<frmChild>();
    EXPECT_TRUE(loadedForms().isEmpty());
    child.load();
    probe.load();
    EXPECT_EQ(loadedForms(), (QList<Form*>{&child, &probe}));
    EXPECT_EQ(loadedForm(QStringLiteral("frmProbe")), &probe);
    EXPECT_EQ(loadedForm(QStringLiteral("frmLedger")), nullptr);

    // Is it loaded? Unload it.
    if (frmProbe* p = loadedForm<frmProbe>())
        p->unload();
    EXPECT_EQ(loadedForms(), (QList<Form*>{&child}));

    // At exit: the last loaded first; a refusal is reported.
    frmProbe& again = form<frmProbe>();
    again.load();
    again.refuseUnload = true;
    EXPECT_FALSE(unloadAll());
    EXPECT_EQ(again.queried, (std::vector<UnloadMode>{UnloadMode::AppWindows}));
    EXPECT_EQ(loadedForms(), (QList<Form*>{&again}));
    again.refuseUnload = false;
    EXPECT_TRUE(unloadAll());
    EXPECT_TRUE(loadedForms().isEmpty());
}
