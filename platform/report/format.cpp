/*
 * Turns database values, numbers and dates into printed text by interpreting pattern strings.
 * formatValue chooses the path from the value's type and the pattern: to formatNumber, to
 * formatDate, or to the value's own text when the pattern does not suit it. formatNumber splits
 * its pattern at ";" and renders the first section before deciding which section applies, because
 * that decision depends on the rounded digits. numberSection drops the sign, so showing a negative
 * is left to formatNumber. Empty patterns are replaced by a default through one recursive call,
 * and spreadsheetFormat translates a pattern without formatting anything.
 */
#include "platform/report/format.h"
#include <QLocale>
#include <cmath>

namespace report {

namespace {

// Splits "a;b;c" into sections, leaving ";" inside quotes alone.
QStringList sections(const QString& pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // The backslash and the character after it are copied together, so "\;" does not split and
        // an escaped quote does not toggle the quoted state. Both stay in the section because
        // numberSection and literal interpret them later.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last piece is added even when empty, so the list has at least one element and
    // formatNumber can read secs[0]. "0;" gives "0" and "".
    out << cur;
    return out;
}

// Literal text of a prefix or suffix: quotes removed, "\x" gives x.
QString literal(const QString& s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('"'))
            continue;
        // A backslash at the very end has nothing to escape and is kept as an ordinary character.
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

// Formats the magnitude of value with one section; the caller has to show the sign. Quotes and
// backslashes are still in the section, and literal removes them from the prefix and suffix at the
// end.
QString numberSection(double value, const QString& section)
{
    // prefix, then the digit part [0#,.]+, then suffix.
    int start = -1, end = -1;
    bool quoted = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        // A comma belongs to the digit part only once that part has begun; before it, a comma is
        // prefix text.
        const bool digit = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') ||
                           (c == QLatin1Char(',') && start >= 0);
        if (digit) {
            if (start < 0)
                start = i;
            end = i + 1;
        } else if (start >= 0) {
            break;
        }
    }
    if (start < 0) // no digits at all: the section is a literal text
        return literal(section);
    const QString prefix = section.left(start), digits = section.mid(start, end - start), suffix = section.mid(end);
    const bool percent = suffix.contains(QLatin1Char('%')) || prefix.contains(QLatin1Char('%'));
    const int dot = digits.indexOf(QLatin1Char('.'));
    const QString intPart = dot >= 0 ? digits.left(dot) : digits;
    const QString decPart = dot >= 0 ? digits.mid(dot + 1) : QString();
    const bool group = intPart.contains(QLatin1Char(','));
    // Zeros are required places and "#" optional ones: "0.0#" asks for at least one and at most
    // two decimals.
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    const int minDec = static_cast<int>(decPart.count(QLatin1Char('0')));
    const int maxDec = minDec + static_cast<int>(decPart.count(QLatin1Char('#')));

    // A percent sign in the prefix or suffix scales by 100: 0.125 with "0.00%" prints "12.50%".
    double v = std::abs(value) * (percent ? 100.0 : 1.0);
    // Half away from zero, as the office's printouts round amounts; the small nudge keeps
    // 2.675 (stored as 2.67499999...) rounding up like the decimal it was typed as.
    const double scale = std::pow(10.0, maxDec);
    // Working on the magnitude makes floor(x + 0.5) round halves away from zero. For 1.005 and two
    // decimals, the product is 100.49999999999999; adding 0.5 alone would floor to 100, while the
    // nudge gives 101 and so "1.01".
    double atScale = std::floor(v * scale + 0.5 + 1e-7);
    QString text = QString::number(atScale / scale, 'f', maxDec);
    QString ip = dot >= 0 || maxDec > 0 ? text.section(QLatin1Char('.'), 0, 0) : text;
    QString dp = maxDec > 0 ? text.section(QLatin1Char('.'), 1, 1) : QString();
    // Drops zeros from optional places but never below minDec: 1.5 with "0.0#" goes from "50" to
    // "5" and prints "1.5".
    while (dp.size() > minDec && dp.endsWith(QLatin1Char('0')))
        dp.chop(1);
    // Without a required integer place a lone zero disappears, so 0.5 with "#.##" prints ".5" and
    // 0 with "#,###" prints no digits.
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 7 with "0,000"
    // becomes "0007" and then "0,007".
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    if (group && ip.size() > 3) {
        QString g;
        for (int i = 0; i < ip.size(); ++i) {
            // A comma goes in wherever the number of digits still to come is a multiple of three;
            // 1234567 gets one before the 2 and one before the 5.
            if (i > 0 && (ip.size() - i) % 3 == 0)
                g += QLatin1Char(',');
            g += ip[i];
        }
        ip = g;
    }
    QString out = ip;
    // No point is printed when the optional decimals have all gone: 5 with "0.##" gives "5", not
    // "5.".
    if (!dp.isEmpty() || (dot >= 0 && minDec > 0))
        out += QLatin1Char('.') + dp;
    return literal(prefix) + out + literal(suffix);
}

} // namespace

// Sections are positive, negative and zero, in that order; the later two may be absent.
QString formatNumber(double d, const QString& pattern)
{
    if (pattern.isEmpty())
        return formatNumber(d, QStringLiteral("#,##0.00"));
    const QStringList secs = sections(pattern);
    // Rounded to the first section's decimals, a tiny negative number is zero: no sign.
    const QString rounded = numberSection(d, secs[0]);
    // Zero is judged by the printed digits, not by d: -0.001 with "0.00" renders as "0.00" and
    // therefore takes the zero section, or prints without a sign.
    bool allZero = true;
    for (QChar c : rounded)
        if (c.isDigit() && c != QLatin1Char('0'))
            allZero = false;
    if (allZero && secs.size() >= 3)
        return numberSection(0, secs[2]);
    // A negative section carries its own marking, so no minus is added: -1234.5 with
    // "#,##0;(#,##0)" prints "(1,235)". If that section is missing or empty, the minus goes before
    // the whole text, prefix included, as in "-$5.00".
    if (d < 0 && !allZero) {
        if (secs.size() >= 2 && !secs[1].isEmpty())
            return numberSection(d, secs[1]);
        return QLatin1Char('-') + rounded;
    }
    return rounded;
}

bool isDatePattern(const QString& pattern)
{
    if (pattern.isEmpty())
        return false;
    bool quoted = false, dateCode = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const QChar l = c.toLower();
        // One unquoted 0 or # settles it as a number pattern, even after date letters have been
        // seen.
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            return false;
        if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
            l == QLatin1Char('n') || l == QLatin1Char('s'))
            dateCode = true;
    }
    return dateCode;
}

QString formatDate(const QDateTime& dt, const QString& pattern)
{
    if (!dt.isValid())
        return {};
    if (pattern.isEmpty()) {
        // The time is appended only when it is not midnight, so a plain date prints without
        // "12:00:00 AM".
        const QString d = formatDate(dt, QStringLiteral("mm/dd/yyyy"));
        return dt.time() == QTime(0, 0) ? d : d + QLatin1Char(' ') + formatDate(dt, QStringLiteral("h:nn:ss AM/PM"));
    }
    // A fixed locale keeps day and month names in English whatever the user's system language is.
    static const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QDate date = dt.date();
    const QTime time = dt.time();
    // Looked up before the loop because the hour code usually precedes the marker, and must
    // already know whether to use the 12-hour clock.
    const bool ampm = pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) ||
                      pattern.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    QString out;
    // True while an "m" or "mm" would mean minutes because an hour code came shortly before.
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar l = c.toLower();
        // Length of the run of the same letter, ignoring case; it selects the form, such as "d",
        // "dd", "ddd" or "dddd".
        int n = 1;
        while (i + n < pattern.size() && pattern[i + n].toLower() == l)
            ++n;
        // Quoted text is copied without its quotes, and an unclosed quote runs to the end of the
        // pattern. afterHour is left alone, so in h"h"mm the "mm" still prints minutes.
        if (c == QLatin1Char('"')) {
            const int close = pattern.indexOf(QLatin1Char('"'), i + 1);
            const int stop = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        // Has to be tested before the letter codes, or the M in the marker would be read as a
        // month. The case of the marker's first letter decides the case of the output.
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool upper = pattern[i].isUpper();
            const QString s = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += upper ? s : s.toLower();
            i += 5;
            continue;
        }
        if (pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const bool upper = pattern[i].isUpper();
            const QString s = time.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += upper ? s : s.toLower();
            i += 3;
            continue;
        }
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (l == QLatin1Char('d')) {
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += two(date.day());
            else if (n == 3)
                out += en.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += en.dayName(date.dayOfWeek(), QLocale::LongFormat);
        } else if (l == QLatin1Char('m')) {
            // Three or more letters always give a month name, even right after an hour.
            if (afterHour && n <= 2) // "hh:mm": minutes
                out += n == 1 ? QString::number(time.minute()) : two(time.minute());
            else if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += two(date.month());
            else if (n == 3)
                out += en.monthName(date.month(), QLocale::ShortFormat);
            else
                out += en.monthName(date.month(), QLocale::LongFormat);
        } else if (l == QLatin1Char('y')) {
            // A single "y" is the day of the year: February 1 prints "32".
            if (n >= 3)
                out += QString::number(date.year());
            else if (n == 2)
                out += two(date.year() % 100);
            else
                out += QString::number(date.dayOfYear());
        } else if (l == QLatin1Char('h')) {
            int h = time.hour();
            if (ampm) {
                // Hour 0 becomes 12 and hour 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : two(h);
            afterHour = true;
            // Leaves the loop pass here, since the shared ending below would clear afterHour
            // again.
            i += n;
            continue;
        } else if (l == QLatin1Char('n')) {
            out += n == 1 ? QString::number(time.minute()) : two(time.minute());
        } else if (l == QLatin1Char('s')) {
            out += n == 1 ? QString::number(time.second()) : two(time.second());
        } else {
            out += QString(n, c);
            i += n;
            // Colons and spaces keep the link to the hour, other characters break it: "h:m" prints
            // minutes, "h/m" a month.
            if (c != QLatin1Char(':') && !c.isSpace())
                afterHour = false;
            continue;
        }
        afterHour = false;
        i += n;
    }
    return out;
}

QString formatValue(const db::Value& v, const QString& pattern)
{
    using db::VarType;
    // Tested ahead of the type switch, so a count can come from a value of any type. A pattern
    // without a slash forms the plural by adding "s".
    if (pattern.startsWith(QLatin1String("plural "), Qt::CaseInsensitive)) {
        if (v.isNull() || v.isEmpty())
            return {};
        const QStringList words = pattern.mid(7).split(QLatin1Char('/'));
        const QString singular = words.value(0).trimmed();
        const QString plural = words.size() > 1 ? words.value(1).trimmed() : singular + QLatin1Char('s');
        return db::countText(qRound64(v.toDouble()), singular, plural);
    }
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null:
        return {};
    case VarType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Integer:
    case VarType::Long:
        if (pattern.isEmpty())
            return QString::number(v.toLong());
        // A date pattern on a number would print its letters as meaningless text, so the plain
        // value is printed instead.
        if (isDatePattern(pattern))
            return v.text();
        return formatNumber(v.toDouble(), pattern);
    case VarType::Double:
    case VarType::Currency:
        if (isDatePattern(pattern))
            return v.text();
        return formatNumber(v.toDouble(), pattern);
    case VarType::Date:
        // A number pattern cannot format a date; the default date form is used in its place.
        if (!pattern.isEmpty() && !isDatePattern(pattern))
            return formatDate(v.toDate(), QString());
        return formatDate(v.toDate(), pattern);
    case VarType::String:
        if (pattern.isEmpty())
            return v.text();
        if (isDatePattern(pattern)) {
            // Text is parsed as a date for a date pattern and printed unchanged if the parse
            // fails.
            bool ok = false;
            const QDateTime d = db::parseDate(v.text(), &ok);
            return ok ? formatDate(d, pattern) : v.text();
        }
        // Numeric text is formatted as a number after its commas are removed: "1,234.5" is read
        // from "1234.5".
        if (db::isNumeric(v.text()))
            return formatNumber(db::val(QString(v.text()).remove(QLatin1Char(','))), pattern);
        return v.text();
    }
    return v.text();
}

QString spreadsheetFormat(const QString& pattern, bool isDate)
{
    // The same default as in formatNumber, so printed and exported numbers agree.
    if (!isDate)
        return pattern.isEmpty() ? QStringLiteral("#,##0.00") : pattern;
    // Unlike formatDate with an empty pattern, this default has no time part.
    if (pattern.isEmpty())
        return QStringLiteral("mm/dd/yyyy");
    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('n') || c == QLatin1Char('N'))
            out += QLatin1Char('m'); // minutes; the spreadsheet tells them from months by the hour before
        else
            out += c;
    }
    return out;
}

} // namespace report
