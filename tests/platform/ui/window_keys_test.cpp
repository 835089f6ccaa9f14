#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "platform/ui/windows.h"
#include "support/settle.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// A window a clerk works in, as the ledger: two boxes, the clerk in the second.
class frmDesk : public Form {
public:
    frmDesk() : Form(QStringLiteral("frmDesk"))
    {
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit** box : {&txtFirst, &txtSecond}) {
            *box = new QLineEdit(this);
            layout->addWidget(*box);
        }
        txtFirst->setObjectName(QStringLiteral("txtFirst"));
        txtSecond->setObjectName(QStringLiteral("txtSecond"));
    }
    QLineEdit* txtFirst;
    QLineEdit* txtSecond;
};

// The report on screen.
class frmViewer : public Form {
public:
    frmViewer() : Form(QStringLiteral("frmViewer"))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLineEdit(this));
    }
};

// A report's dialog: on OK it closes itself, then shows the report.
class frmReportDialog : public Form {
public:
    frmReportDialog() : Form(QStringLiteral("frmReportDialog"))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLineEdit(this));
    }
    void ok(bool modalViewer)
    {
        unload();
        modalViewer ? form<frmViewer>().showModal() : form<frmViewer>().showModeless();
    }
};

class WindowKeysTest : public ::testing::Test {
protected:
    void TearDown() override { discardForms(); }
    ScriptedDesktop d;
};

bool hasKeyboard(QWidget* window, QWidget* box)
{
    return QApplication::activeWindow() == window && QApplication::focusWidget() == box;
}

} // namespace

// After a window opened over another closes (a report, a dialog), the clerk types on where they
// were: the opener is the active window again, with the focus in the box that had it. Also when
// the window that opened the report has itself closed first, as a report's dialog does on OK: the
// keyboard goes to the window the dialog was opened from. Alike on the scripted desktop and the
// real one.
TEST_F(WindowKeysTest, AClosedWindowGivesTheKeyboardBackToItsOpenersBox)
{
    const struct {
        const char* name;
        bool throughDialog;
        bool modalViewer;
    } cases[] = {
        {"a modeless report", false, false},
        {"a modal report", false, true},
        {"a dialog that closes before its modeless report", true, false},
        {"a dialog that closes before its modal report", true, true},
    };
    QtWindowShower real;
    WindowShower* scripted = desktop().windows;
    for (bool onRealDesktop : {false, true}) {
        desktop().windows = onRealDesktop ? static_cast<WindowShower*>(&real) : scripted;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onRealDesktop ? " (real desktop)" : " (scripted desktop)"));
            frmDesk& desk = form<frmDesk>();
            desk.showModeless();
            desk.activateWindow();
            ASSERT_TRUE(testsupport::settles([&] { return QApplication::activeWindow() == &desk; }));
            desk.txtSecond->setFocus();
            ASSERT_TRUE(hasKeyboard(&desk, desk.txtSecond));

            // On the real desktop the clerk closes a modal report once it is up (Escape).
            QTimer escape;
            escape.setInterval(10);
            QObject::connect(&escape, &QTimer::timeout, [&escape] {
                if (frmViewer* viewer = loadedForm<frmViewer>(); viewer && viewer->isVisible() && viewer->isModal()) {
                    escape.stop();
                    viewer->cancel();
                }
            });
            if (c.modalViewer && onRealDesktop) {
                escape.start();
            } else if (c.modalViewer) {
                d.windows.whileModal(QStringLiteral("frmViewer"), [](QWidget&) {});
            }
            if (c.throughDialog) {
                frmReportDialog& dialog = form<frmReportDialog>();
                dialog.showModeless();
                dialog.activateWindow();
                ASSERT_TRUE(testsupport::settles([&] { return QApplication::activeWindow() == &dialog; }));
                dialog.ok(c.modalViewer);
            } else if (c.modalViewer) {
                form<frmViewer>().showModal();
            } else {
                form<frmViewer>().showModeless();
            }
            if (!c.modalViewer) {
                frmViewer* viewer = loadedForm<frmViewer>();
                ASSERT_NE(viewer, nullptr);
                viewer->activateWindow();
                ASSERT_TRUE(testsupport::settles([&] { return QApplication::activeWindow() == viewer; }));
                viewer->cancel(); // Escape
            }
            EXPECT_TRUE(testsupport::settles([&] { return hasKeyboard(&desk, desk.txtSecond); }))
                << "active: "
                << qPrintable(QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("none"))
                << ", focus: "
                << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none"));
            discardForms();
        }
    }
    desktop().windows = scripted;
}

namespace {

// A window with a menu bar, as the main window, the statement's options or the second report
// menu. The bar may sit in an inner main-window frame (as the main window's does) and the focus
// in a list inside it; a window's own key rule may give F10 a meaning of its own.
class frmMenus : public Form {
public:
    frmMenus(bool innerFrame, bool firstMenuHidden) : Form(QStringLiteral("frmMenus"))
    {
        auto* layout = new QVBoxLayout(this);
        QWidget* host = this;
        if (innerFrame) {
            frame = new QMainWindow(this);
            frame->setWindowFlags(Qt::Widget);
            layout->addWidget(frame);
            bar = frame->menuBar();
            list = new QListWidget(frame);
            list->addItem(QStringLiteral("BAROSA, JOLOR"));
            frame->setCentralWidget(list);
            host = list;
        } else {
            bar = new QMenuBar(this);
            layout->setMenuBar(bar);
        }
        for (const char* caption : {"&File", "&Reports"})
            bar->addMenu(QLatin1String(caption))->addAction(QStringLiteral("Item"));
        bar->actions().at(0)->setVisible(!firstMenuHidden);
        box = new QLineEdit(this);
        layout->addWidget(box);
        focusTarget = innerFrame ? host : box;
    }
    QMainWindow* frame = nullptr;
    QMenuBar* bar;
    QListWidget* list = nullptr;
    QLineEdit* box;
    QWidget* focusTarget;
};

// A window's own key rule for F10 (the statement's options print a summary with it).
class TakesF10 : public QObject {
public:
    using QObject::QObject;
    int taken = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F10) {
            ++taken;
            return true;
        }
        return false;
    }
};

} // namespace

// F10 opens the menu bar of any window that has one, wherever the focus is inside it: the first
// menu shown. A window whose own rule takes F10 keeps it; a window without a bar ignores it.
TEST_F(WindowKeysTest, F10OpensTheMenuBarOfEveryWindowThatHasOne)
{
    const struct {
        const char* name;
        bool innerFrame;
        bool firstMenuHidden;
        bool ownRule;
        int opened; // the menu F10 opens, -1: none
    } cases[] = {
        {"a bar above the boxes, focus in a box", false, false, false, 0},
        {"a main-window frame, focus in its list", true, false, false, 0},
        {"the first menu hidden at this site", false, true, false, 1},
        {"a window whose own rule takes F10", false, false, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = new frmMenus(c.innerFrame, c.firstMenuHidden);
        TakesF10 rule;
        if (c.ownRule)
            qApp->installEventFilter(&rule);
        w->showModeless();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->focusTarget->setFocus();
        QTest::keyClick(w->focusTarget, Qt::Key_F10);
        for (int i = 0; i < 2; ++i) {
            QAction* menu = w->bar->actions().at(i);
            EXPECT_EQ(menu->menu()->isVisible(), i == c.opened) << "menu " << i;
            menu->menu()->hide();
        }
        EXPECT_EQ(rule.taken, c.ownRule ? 1 : 0);
        qApp->removeEventFilter(&rule);
        delete w;
    }

    // A window without a menu bar lets F10 pass on.
    frmDesk& desk = form<frmDesk>();
    desk.showModeless();
    desk.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desk));
    desk.txtFirst->setFocus();
    EXPECT_FALSE(desk.openMenuBar());
    QTest::keyClick(desk.txtFirst, Qt::Key_F10);
    EXPECT_TRUE(QApplication::activePopupWidget() == nullptr);
}
