#include "controls/date_box.h"
#include "platform/db/value.h"
#include "platform/ui/key_filter.h"

namespace controls {

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
    setMaxLength(10);
    new ui::KeyFilter(this, [](int key) { return takesCharacter(QChar(key)) ? key : 0; });
}

bool DateBox::takesCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('/');
}

DateBox::Reading DateBox::reading() const { return readingOf(text()); }

QDate DateBox::date() const { return dateOf(text()); }

DateBox::Reading DateBox::readingOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Reading::Empty;
    return db::isDate(t) ? Reading::Date : Reading::NotADate;
}

QDate DateBox::dateOf(const QString& text)
{
    return readingOf(text) == Reading::Date ? db::parseDate(text.trimmed()).date() : QDate();
}

void DateBox::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString());
}

} // namespace controls
