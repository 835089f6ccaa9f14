#include "platform/ui/leave_check.h"
#include <QApplication>
#include <QFocusEvent>
#include <QMetaObject>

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
    if (!ok && m_box) {
        // Back once the focus change under way has finished: taking the focus in the middle of
        // it would leave it with the control it was going to.
        m_box->setFocus(Qt::OtherFocusReason);
        QMetaObject::invokeMethod(
            m_box, [box = m_box] { if (box) box->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    }
    return ok;
}

bool LeaveCheck::eventFilter(QObject* watched, QEvent* event)
{
    // The release of the click refused by the check (seen by the filter on the application):
    // swallowed, the button does not act.
    if (event->type() == QEvent::MouseButtonRelease && m_swallowRelease) {
        m_swallowRelease = false;
        qApp->removeEventFilter(this);
        return true;
    }
    if (watched != m_box || event->type() != QEvent::FocusOut || m_running)
        return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Only the user's moves (Tab, Enter, a click) leave a box; a move the program makes itself
    // (a save check putting the focus on the box it refused) does not.
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason &&
        reason != Qt::ShortcutFocusReason)
        return false;
    QWidget* next = QApplication::focusWidget();
    if (!next || next->window() != m_box->window() || !m_box->window()->isVisible())
        return false;
    for (const auto& s : m_skip)
        if (s && (next == s || s->isAncestorOf(next)))
            return false;
    const bool mouse = reason == Qt::MouseFocusReason;
    if (mouse && !m_swallowRelease) {
        // Set before the check runs: its message may take its time, the release must not act.
        m_swallowRelease = true;
        qApp->installEventFilter(this);
    }
    if (run() && mouse && m_swallowRelease) {
        m_swallowRelease = false;
        qApp->removeEventFilter(this);
    }
    return false;
}

} // namespace ui
