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

QWidget* openerOf(const QWidget& window)
{
    for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow(),
                               static_cast<QWidget*>(activeForm())}) {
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
    if (wasVisible)
        window.hide(); // modality changes only take effect on a hidden window
    window.setWindowModality(Qt::ApplicationModal);
    const QPointer<QWidget> opener = placeOverOpener(window);
    QEventLoop loop;
    ModalWatch watch(window, loop);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.show();
    if (guard && guard->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->setWindowModality(before);
    // The keyboard goes back to the window that opened it (a window manager would do so; without
    // one, or with one that gives the focus elsewhere, the opener would stay deaf to its keys).
    if (opener && opener->isVisible())
        opener->activateWindow();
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
