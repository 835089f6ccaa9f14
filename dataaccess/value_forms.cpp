/*
 * Turns values into the text that goes into a statement, with one stateless function per form.
 * Typed amounts, times and dates are normalised when they parse and handed back as typed when they
 * do not; bareNumber throws instead. The forms return bare text and q adds the apostrophes and the
 * escaping, so a caller forms the value first and quotes it last.
 */
#include "dataaccess/value_forms.h"
#include "app/modcompany.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/workstation.h"
#include <QTime>

namespace dataaccess::forms {

QString cleaned(const QString& text)
{
    return ModCompany::CleanUpper(text);
}

QString trimmed(const QString& text)
{
    return text.trimmed();
}

QString numberText(qint16 n)
{
    return QString::number(n);
}

QString dateText(const db::Value& value)
{
    return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
}

QString dateTimeText(const db::Value& value)
{
    if (value.isNull() || value.isEmpty())
        return QString();
    return value.toDate().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

QString amount(db::Currency value)
{
    return value.twoDecimals();
}

QString amount(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    const auto value = db::Currency::parse(text);
    return value ? value->twoDecimals() : text;
}

QString shortest(db::Currency value)
{
    return value.plain();
}

QString shortest(double value)
{
    // Precision 15 keeps every digit a double holds exactly and no exponent for any amount the
    // office handles.
    return QString::number(value, 'g', 15);
}

QString timeText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    // The patterns are tried in order and must match the whole text: "9:05" fails the first,
    // matches "H:mm" and gives "09:05:00"; "2:30 PM" fails both 24-hour patterns and becomes
    // "14:30:00" through "h:mm AP".
    for (const char* pattern : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP", "h:mm:ss ap", "h:mm ap"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(pattern));
        if (time.isValid())
            return time.toString(QStringLiteral("HH:mm:ss"));
    }
    return text;
}

QString looseDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    try {
        // Relies on the conversion throwing db::Error for a text that is no date; another
        // exception type would pass through to the caller.
        return dateText(db::Value(text));
    } catch (const db::Error&) {
        return text;
    }
}

QString ticks(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString first80(const QString& text)
{
    return text.left(80);
}

QString aOrB(bool hospitalBillPart)
{
    return hospitalBillPart ? QStringLiteral("A") : QStringLiteral("B");
}

QString today()
{
    return ui::now().date().toString(QStringLiteral("MM/dd/yyyy"));
}

QString bareNumber(const QString& text, const QString& what)
{
    const QString t = text.trimmed();
    // A comma would split the value into two arguments.
    if (t.isEmpty() || t.contains(QLatin1Char(',')) || !db::Currency::parse(t))
        throw db::Error(QStringLiteral("The %1 \"%2\" is not a number.").arg(what, text));
    return t;
}

// Escapes before adding the outer apostrophes, which would otherwise be escaped too.
QString q(const QString& formed)
{
    return QLatin1Char('\'') + db::escape(formed) + QLatin1Char('\'');
}

} // namespace dataaccess::forms
