#include "app/modvelk_routines.h"
#include <cmath>
#include "platform/db/quote.h"
#include "platform/db/value.h"
#include "platform/report/format.h"
#include "platform/ui/workstation.h"

namespace ModVELK {

int TrimLength(const QString& text) { return static_cast<int>(text.trimmed().size()); }

QString ReplaceQuote(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1Char('`'));
    return out;
}

QString EscapeQuotes(const QString& text) { return db::escape(text); }

QString FormatAmount(const QString& text, int style)
{
    if (text.isEmpty())
        return QStringLiteral("0.00");
    if (!db::isNumeric(text))
        return text;
    // Through the amount type: the typed decimals are taken exactly, not as a binary double.
    const db::Value amount(db::Value(text).toCurrency());
    return report::formatValue(amount, style == 1 ? QStringLiteral("####0.00") : QStringLiteral("#,##0.00"));
}

double ToDouble(const QString& text) { return db::isNumeric(text) ? db::Value(text).toDouble() : 0.0; }

QString Str(double value)
{
    QString digits = db::numberText(std::abs(value));
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (value < 0 ? QLatin1Char('-') : QLatin1Char(' ')) + digits;
}

QString Str(const QString& text) { return Str(db::val(text.trimmed())); }

int GetAgingBucket(const QString& date) { return GetAgingBucket(date, ui::now().date()); }

int GetAgingBucket(const QString& date, const QDate& asOf)
{
    bool ok = false;
    const QDate from = db::parseDate(date.trimmed(), &ok).date();
    if (!ok || !from.isValid())
        return 0;
    const qint64 days = from.daysTo(asOf);
    if (days < 0)
        return 0;
    // No upper limit: a date older than any counter could hold is simply the oldest bucket.
    if (days < 30)
        return 1;
    if (days < 60)
        return 2;
    if (days < 90)
        return 3;
    if (days < 120)
        return 4;
    return 5;
}

} // namespace ModVELK
