#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "platform/ui/windows.h"
#include "support/settle.h"
#include <QApplication>
#include <QLineEdit>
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

