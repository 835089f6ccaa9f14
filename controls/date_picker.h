#pragma once
#include <QDateEdit>

namespace controls {

// The date picker of the entry windows. Tab leaves it for the next control of the window's tab
// order, as the office's pickers always did; the day, month and year are reached with the arrow
// keys or a click. Qt's own date edit spends Tab on walking its sections, so a user tabbing
// through a form would need three presses to get past each date.
//
// A click selects a part of the date, so that digits typed next replace it: the click that
// brings the focus selects the first part (the clerk types the whole date), a click while the
// picker has the focus the part clicked (the clerk mends the day or the year). Qt's own date edit
// only puts the cursor where the click fell, inside a full part, and drops the digits typed.
class DatePicker : public QDateEdit {
public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void selectPartToType(bool whole);
    bool m_focusedByClick = false; // the click being made brought the focus

};

} // namespace controls
