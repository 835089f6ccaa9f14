#include "platform/ui/windows.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// Ends a modal loop when its window goes out of sight or away.
class ModalWatch : public QObject {
public:
    ModalWatch(QWidget& w, QEventLoop& loop) : m_loop(loop) { w.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A spontaneous hide is the window system minimizing the window, not closing it.
        if (e->type() == QEvent::Hide && !e->spontaneous())
            QMetaObject::invokeMethod(&m_loop, "quit", Qt::QueuedConnection);
        return false;
    }

private:
    QEventLoop& m_loop;
};

// The window a closing window handed the keyboard to last. The window system confirms the
// activation a moment later; a window shown before then (a report's dialog closes itself and
// opens the report at once) is opened over this one.
QPointer<QWidget>& handedTo()
{
    static QPointer<QWidget> w;
    return w;
}

// Gives the keyboard back to the window that opened a window, on the box that had the focus
// when it was opened, once the window closes. A window manager would activate some window, not
// necessarily the opener, and the opener's focus may have moved to whatever its layout offers
// first; without a window manager nothing would be activated at all.
class KeyboardReturn : public QObject {
public:
    KeyboardReturn(QWidget& window, QWidget& opener)
        : QObject(&window), m_window(&window), m_opener(&opener), m_box(opener.focusWidget())
    {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
    }
    static constexpr const char* kName = "talmeronKeyboardReturn";

    static KeyboardReturn* of(const QWidget* window)
    {
        return window ? window->findChild<KeyboardReturn*>(QLatin1String(kName), Qt::FindDirectChildrenOnly) : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A spontaneous hide is the window system minimizing the window, not closing it.
        if (watched == m_window && e->type() == QEvent::Hide && !e->spontaneous())
            giveBack();
        return false;
    }

private:
    void giveBack()
    {
        // Only a window that holds the keyboard gives it away: one closed by the program while
        // the clerk works elsewhere leaves the keyboard there.
        // (A modal window holds it whatever the window system says: its activation may still be
        // on its way when a quick answer closes it.)
        QWidget* active = QApplication::activeWindow();
        if (!m_window->isModal() && active && active != m_window && active->isVisible())
            return;
        // An opener that has closed meanwhile (a report's dialog closes before its report is
        // shown) passes the keyboard on to its own opener.
        QPointer<QWidget> opener = m_opener;
        QPointer<QWidget> box = m_box;
        for (int depth = 0; opener && !opener->isVisible() && depth < 16; ++depth) {
            const KeyboardReturn* further = of(opener);
            if (!further)
                return;
            opener = further->m_opener;
            box = further->m_box;
        }
        if (!opener || !opener->isVisible())
            return;
        if (box && box->window() == opener && box->isVisible() && box->isEnabled())
            box->setFocus(Qt::ActiveWindowFocusReason); // taken up when the opener is activated
        handedTo() = opener;
        opener->activateWindow();
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_opener;
    QPointer<QWidget> m_box;
};

QWidget* openerOf(const QWidget& window)
{
    for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow(),
                               static_cast<QWidget*>(activeForm()), handedTo().data()}) {
        if (!candidate)
            continue;
        candidate = candidate->window();
        if (candidate != &window && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

} // namespace

QWidget* placeOverOpener(QWidget& window)
{
    QWidget* opener = window.parentWidget() ? window.parentWidget()->window() : openerOf(window);
    // Each showing is tied to the window it opens over now.
    delete KeyboardReturn::of(&window);
    if (opener)
        new KeyboardReturn(window, *opener);
    if (opener && !window.parentWidget()) {
        window.winId(); // creates the native window so that it can be given an owner
        if (window.windowHandle() && opener->windowHandle())
            window.windowHandle()->setTransientParent(opener->windowHandle());
    }
    if (window.testAttribute(Qt::WA_Moved))
        return opener; // placed by its design, or by an earlier showing
    window.ensurePolished();
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect over = opener ? opener->frameGeometry() : area;
    QRect r(QPoint(), window.frameGeometry().size().expandedTo(window.size()));
    r.moveCenter(over.center());
    if (area.isValid()) {
        // Inside the screen, the title bar first when the window is larger than the screen.
        r.moveRight(std::min(r.right(), area.right()));
        r.moveBottom(std::min(r.bottom(), area.bottom()));
        r.moveLeft(std::max(r.left(), area.left()));
        r.moveTop(std::max(r.top(), area.top()));
    }
    window.move(r.topLeft());
    return opener;
}

void QtWindowShower::showModal(QWidget& window)
{
    QPointer<QWidget> guard(&window);
    const Qt::WindowModality before = window.windowModality();
    const bool wasVisible = window.isVisible();
    if (wasVisible) {
        delete KeyboardReturn::of(&window); // not closing: it opens again, modal
        window.hide(); // modality changes only take effect on a hidden window
    }
    window.setWindowModality(Qt::ApplicationModal);
    placeOverOpener(window);
    QEventLoop loop;
    ModalWatch watch(window, loop);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.show();
    if (guard && guard->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->setWindowModality(before);
}

void QtWindowShower::showModeless(QWidget& window)
{
    placeOverOpener(window);
    window.show();
    window.raise();
    window.activateWindow();
}

void showModal(QWidget& window)
{
    desktop().windows->showModal(window);
}

void showModeless(QWidget& window)
{
    desktop().windows->showModeless(window);
}

} // namespace ui
