#pragma once
#include <QDateEdit>

namespace controls {

// The date picker of the entry windows. Tab leaves it for the next control of the window's tab
// order, as the office's pickers always did; the day, month and year are reached with the arrow
// keys or a click. Qt's own date edit spends Tab on walking its sections, so a user tabbing
// through a form would need three presses to get past each date.
class DatePicker : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace controls
