#include "controls/date_picker.h"
#include <QLineEdit>
#include <QFocusEvent>
#include <QMouseEvent>

namespace controls {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) { lineEdit()->installEventFilter(this); }

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Once the box has placed its cursor and ended the click.
        const bool whole = m_focusedByClick;
        m_focusedByClick = false;
        QMetaObject::invokeMethod(this, [this, whole] { selectPartToType(whole); }, Qt::QueuedConnection);
    }
    return QDateEdit::eventFilter(watched, event);
}

// The focus comes before the click reaches the box: a click that brings it is told here.
void DatePicker::focusInEvent(QFocusEvent* event)
{
    m_focusedByClick = event->reason() == Qt::MouseFocusReason;
    QDateEdit::focusInEvent(event);
}

void DatePicker::selectPartToType(bool whole)
{
    if (!hasFocus() || lineEdit()->hasSelectedText())
        return; // the clerk went elsewhere, or dragged over what to replace
    setSelectedSection(whole ? sectionAt(0) : currentSection());
}

} // namespace controls
