#include "app/modvelk_routines.h"
#include <cmath>
#include "platform/db/dates.h"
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
    return ok ? db::agingBucket(from, asOf) : 0;
}

namespace {

// One bracketed list at `p` (just past "["): whether `c` is in it, and where the list ends.
// False in `closed` when the pattern has no closing bracket.
bool inList(const QString& pattern, qsizetype& p, QChar c, bool& closed)
{
    bool negate = false;
    if (p < pattern.size() && pattern[p] == QLatin1Char('!')) {
        negate = true;
        ++p;
    }
    bool found = false;
    closed = false;
    while (p < pattern.size()) {
        const QChar first = pattern[p];
        if (first == QLatin1Char(']')) {
            closed = true;
            ++p;
            break;
        }
        if (p + 2 < pattern.size() && pattern[p + 1] == QLatin1Char('-') && pattern[p + 2] != QLatin1Char(']')) {
            if (c >= first && c <= pattern[p + 2])
                found = true;
            p += 3;
        } else {
            if (c == first)
                found = true;
            ++p;
        }
    }
    return found != negate;
}

bool likeFrom(const QString& text, qsizetype t, const QString& pattern, qsizetype p)
{
    while (p < pattern.size()) {
        const QChar k = pattern[p];
        if (k == QLatin1Char('*')) {
            while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype from = t; from <= text.size(); ++from)
                if (likeFrom(text, from, pattern, p))
                    return true;
            return false;
        }
        if (t >= text.size())
            return false;
        const QChar c = text[t];
        if (k == QLatin1Char('?')) {
            ++p;
        } else if (k == QLatin1Char('#')) {
            if (!c.isDigit())
                return false;
            ++p;
        } else if (k == QLatin1Char('[')) {
            ++p;
            bool closed = false;
            if (!inList(pattern, p, c, closed) || !closed)
                return false;
        } else {
            if (c != k)
                return false;
            ++p;
        }
        ++t;
    }
    return t == text.size();
}

} // namespace

bool Like(const QString& text, const QString& pattern) { return likeFrom(text, 0, pattern, 0); }

} // namespace ModVELK
