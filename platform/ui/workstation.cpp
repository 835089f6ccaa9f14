#include "platform/ui/workstation.h"
#include "platform/ui/desktop.h"
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>

namespace ui {

void QtMousePointer::set(Pointer p, QWidget* window)
{
    if (window) {
        if (p == Pointer::Hourglass)
            window->setCursor(Qt::WaitCursor);
        else
            window->unsetCursor();
        return;
    }
    if (p == Pointer::Hourglass && !m_screenBusy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_screenBusy = true;
    } else if (p == Pointer::Default && m_screenBusy) {
        QApplication::restoreOverrideCursor();
        m_screenBusy = false;
    }
}

Pointer QtMousePointer::current(QWidget* window) const
{
    if (window)
        return window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() == Qt::WaitCursor
                   ? Pointer::Hourglass
                   : Pointer::Default;
    return m_screenBusy ? Pointer::Hourglass : Pointer::Default;
}

void QtEventPump::processPending()
{
    QCoreApplication::processEvents();
}

void SystemClock::wait(qint64 milliseconds)
{
    if (milliseconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(milliseconds), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QDateTime now()
{
    return desktop().clock->now();
}

void wait(qint64 milliseconds)
{
    desktop().clock->wait(milliseconds);
}

void setMousePointer(Pointer p, QWidget* window)
{
    desktop().mousePointer->set(p, window);
}

Pointer mousePointer(QWidget* window)
{
    return desktop().mousePointer->current(window);
}

void doEvents()
{
    desktop().events->processPending();
}

BusyPointer::BusyPointer(QWidget* window)
    : m_window(window), m_forWindow(window != nullptr), m_before(mousePointer(window))
{
    setMousePointer(Pointer::Hourglass, window);
}

BusyPointer::~BusyPointer()
{
    if (m_forWindow && !m_window)
        return; // the window went away with its pointer
    setMousePointer(m_before, m_window);
}

} // namespace ui
