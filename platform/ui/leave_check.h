#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

// The check a box runs when the focus leaves it (the classic Validate event). A refused check
// keeps the focus in the box, and a click that took the focus away is cancelled: the button
// pressed never sees its release, so it does not act. The check is skipped when the focus
// goes to one of the `skip` controls (a Cancel button), when it leaves the window (Escape,
// another window, a message box), while the window is not shown, and when the program moves
// the focus itself (only Tab, Enter, a click or a mnemonic leave a box).
class LeaveCheck : public QObject {
public:
    using Check = std::function<bool()>; // true accepts the leave

    LeaveCheck(QWidget* box, Check check, QList<QWidget*> skip = {});

    // Runs the check now, as a leave would; false when it refused (the focus is back in the box).
    bool run();

    // One more control the focus may go to without the check (a Cancel built after the box).
    void addSkip(QWidget* control) { m_skip.push_back(control); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_box;
    Check m_check;
    QList<QPointer<QWidget>> m_skip;
    bool m_running = false;
    bool m_swallowRelease = false;
};

} // namespace ui
