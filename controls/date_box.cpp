#include "controls/date_box.h"
#include "platform/db/value.h"
#include <QKeyEvent>

namespace controls {

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
    setMaxLength(10);
}

bool DateBox::takesCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('/');
}

DateBox::Reading DateBox::reading() const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return Reading::Empty;
    return db::isDate(t) ? Reading::Date : Reading::NotADate;
}

QDate DateBox::date() const
{
    if (reading() != Reading::Date)
        return {};
    return db::parseDate(text().trimmed()).date();
}

void DateBox::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString());
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    // Control characters (Backspace, Tab, Enter, Escape, the shortcuts) and keys that type
    // nothing (arrows, Delete, Home) keep their usual meaning; a printable character other than
    // a digit or "/" is dropped.
    const QString typed = event->text();
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !typed.isEmpty() && typed.at(0).isPrint()) {
        for (QChar c : typed)
            if (!takesCharacter(c)) {
                event->accept();
                return;
            }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace controls
