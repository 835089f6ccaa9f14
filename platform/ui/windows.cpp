#include "platform/ui/windows.h"
#include "platform/ui/desktop.h"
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

void giveOwner(QWidget& window)
{
    if (window.parentWidget())
        return;
    QWidget* owner = QApplication::activeWindow();
    if (!owner || owner == &window)
        return;
    window.winId(); // creates the native window so that it can be given an owner
    if (window.windowHandle() && owner->windowHandle())
        window.windowHandle()->setTransientParent(owner->windowHandle());
}

} // namespace

void QtWindowShower::showModal(QWidget& window)
{
    QPointer<QWidget> guard(&window);
    const Qt::WindowModality before = window.windowModality();
    const bool wasVisible = window.isVisible();
    if (wasVisible)
        window.hide(); // modality changes only take effect on a hidden window
    window.setWindowModality(Qt::ApplicationModal);
    giveOwner(window);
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
    giveOwner(window);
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
