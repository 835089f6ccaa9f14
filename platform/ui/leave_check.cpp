#include "platform/ui/leave_check.h"
#include <QApplication>
#include <QFocusEvent>

namespace ui {

LeaveCheck::LeaveCheck(QWidget* box, Check check, QList<QWidget*> skip) : QObject(box), m_box(box), m_check(std::move(check))
{
    for (QWidget* w : skip)
        m_skip.push_back(w);
    box->installEventFilter(this);
}

bool LeaveCheck::run()
{
    if (m_running || !m_box)
        return true;
    m_running = true;
    const bool ok = m_check();
    m_running = false;
    if (!ok && m_box)
        m_box->setFocus(Qt::OtherFocusReason);
    return ok;
}

bool LeaveCheck::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp) {
        // The release of the click refused by the check: swallowed, the button does not act.
        if (event->type() == QEvent::MouseButtonRelease && m_swallowRelease) {
            m_swallowRelease = false;
            qApp->removeEventFilter(this);
            return true;
        }
        return false;
    }
    if (watched != m_box || event->type() != QEvent::FocusOut || m_running)
        return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return false;
    QWidget* next = QApplication::focusWidget();
    if (!next || next->window() != m_box->window() || !m_box->window()->isVisible())
        return false;
    for (const auto& s : m_skip)
        if (s && (next == s || s->isAncestorOf(next)))
            return false;
    if (!run() && reason == Qt::MouseFocusReason && !m_swallowRelease) {
        m_swallowRelease = true;
        qApp->installEventFilter(this);
    }
    return false;
}

} // namespace ui
