// The server's dates: reading and writing them, and its date functions.
#include "platform/server/engine/functions_impl.h"
#include "platform/db/value.h"
#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace server::tsql {

namespace {

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond, Unknown };

Part partOf(const QString& p)
{
    const QString s = p.trimmed().toLower();
    if (s == u"year" || s == u"yy" || s == u"yyyy") return Part::Year;
    if (s == u"quarter" || s == u"qq" || s == u"q") return Part::Quarter;
    if (s == u"month" || s == u"mm" || s == u"m") return Part::Month;
    if (s == u"dayofyear" || s == u"dy" || s == u"y") return Part::DayOfYear;
    if (s == u"day" || s == u"dd" || s == u"d") return Part::Day;
    if (s == u"week" || s == u"wk" || s == u"ww") return Part::Week;
    if (s == u"weekday" || s == u"dw" || s == u"w") return Part::Weekday;
    if (s == u"hour" || s == u"hh") return Part::Hour;
    if (s == u"minute" || s == u"mi" || s == u"n") return Part::Minute;
    if (s == u"second" || s == u"ss" || s == u"s") return Part::Second;
    if (s == u"millisecond" || s == u"ms") return Part::Millisecond;
    return Part::Unknown;
}

// The months as the server names them; its short forms are their first three letters.
constexpr const char* kMonthNames[] = {"January", "February", "March", "April", "May", "June", "July",
                                       "August", "September", "October", "November", "December"};

// A month named in a date the server reads: its whole name or its first three letters, in
// any case. 0: no month.
int monthNamed(QStringView word)
{
    for (int m = 0; m < 12; ++m) {
        const QLatin1StringView name(kMonthNames[m]);
        if (word.size() == 3 ? name.startsWith(word, Qt::CaseInsensitive) : name.compare(word, Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    return 0;
}

bool blankAt(QStringView s, qsizetype i) { return i < s.size() && (s[i] == u' ' || s[i] == u'\t'); }

// "AM" or "PM" at i, as a word of its own: 1 AM, 2 PM, 0 neither.
int meridiemAt(QStringView s, qsizetype i)
{
    if (i + 2 > s.size() || (i + 2 < s.size() && s[i + 2].isLetterOrNumber()) || (s[i + 1] != u'M' && s[i + 1] != u'm'))
        return 0;
    return s[i] == u'A' || s[i] == u'a' ? 1 : s[i] == u'P' || s[i] == u'p' ? 2 : 0;
}

// The times the server reads beyond the client's (db::readTimeOfDay): milliseconds after a
// third colon, counted in thousandths ("14:05:09:123", as styles 9, 13 and 14 print them;
// "14:05:09:1" is one millisecond), and an hour alone before AM or PM ("2PM").
std::optional<int> readServerTime(QStringView s, qsizetype i)
{
    int hour = 0, minute = 0, second = 0, ms = 0;
    if (!digitsAt(s, i, 1, 2, hour))
        return std::nullopt;
    const bool clock = i < s.size() && s[i] == u':';
    if (clock) {
        ++i;
        if (!digitsAt(s, i, 1, 2, minute) || i >= s.size() || s[i] != u':')
            return std::nullopt;
        ++i;
        if (!digitsAt(s, i, 1, 2, second) || i >= s.size() || s[i] != u':')
            return std::nullopt;
        ++i;
        if (!digitsAt(s, i, 1, 3, ms))
            return std::nullopt;
    }
    while (blankAt(s, i))
        ++i;
    const int meridiem = i < s.size() ? meridiemAt(s, i) : 0;
    if ((i < s.size() && (!meridiem || i + 2 != s.size())) || (!clock && !meridiem))
        return std::nullopt;
    if (meridiem) {
        if (hour > 12)
            return std::nullopt;
        hour = hour % 12 + (meridiem == 2 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return ((hour * 60 + minute) * 60 + second) * 1000 + ms;
}

// Where a time begins after the digits that start at i: the digits are followed by a colon
// or by AM or PM.
bool timeStartsAt(QStringView s, qsizetype i)
{
    while (i < s.size() && s[i].isDigit())
        ++i;
    if (i < s.size() && s[i] == u':')
        return true;
    while (blankAt(s, i))
        ++i;
    return i < s.size() && meridiemAt(s, i) != 0;
}

// A date with its month by name, in any of the orders the server reads ("Jul  4 2026",
// "4 July, 2026", "Jul 04, 26", "2026 Jul 4", "Jul 2026"), then an optional time; or a time
// alone that only the server's forms read ("2PM"). Of two numbers, one of four digits is the
// year; of two shorter ones the first is the day. A date without a day is the month's first.
std::optional<DateTimeParts> parseAlphabetic(QStringView s)
{
    DateTimeParts d;
    int month = 0, count = 0;
    int numbers[2] = {0, 0}, lengths[2] = {0, 0};
    qsizetype i = 0, time = -1;
    while (i < s.size()) {
        if (blankAt(s, i) || s[i] == u',') {
            ++i;
            continue;
        }
        if (s[i].isLetter()) {
            const qsizetype start = i;
            while (i < s.size() && s[i].isLetter())
                ++i;
            if (month)
                return std::nullopt;
            month = monthNamed(s.sliced(start, i - start));
            if (!month)
                return std::nullopt;
            continue;
        }
        if (!s[i].isDigit())
            return std::nullopt;
        if (timeStartsAt(s, i)) {
            time = i;
            break;
        }
        const qsizetype start = i;
        int v = 0;
        if (count == 2 || !digitsAt(s, i, 1, 4, v) || (i < s.size() && s[i].isDigit()))
            return std::nullopt;
        numbers[count] = v;
        lengths[count++] = static_cast<int>(i - start);
    }
    if (!month) {
        if (count || time < 0)
            return std::nullopt;
    } else {
        const int yearAt = lengths[0] == 4 ? 0 : count == 2 ? 1 : -1;
        if (yearAt < 0 || lengths[yearAt] == 3 || (count == 2 && lengths[1 - yearAt] > 2))
            return std::nullopt;
        d.year = fullYear(numbers[yearAt], lengths[yearAt]);
        d.month = month;
        d.day = count == 2 ? numbers[1 - yearAt] : 1;
        if (!QDate::isValid(d.year, d.month, d.day) || d.year < 1753)
            return std::nullopt;
    }
    if (time >= 0 && !parseTime(s, time, d))
        return std::nullopt;
    return d;
}

} // namespace

bool digitsAt(QStringView s, qsizetype& i, int minCount, int maxCount, int& out)
{
    int n = 0, v = 0;
    while (i < s.size() && n < maxCount && s[i].isDigit()) {
        v = v * 10 + s[i].digitValue();
        ++i;
        ++n;
    }
    out = v;
    return n >= minCount;
}

// The server keeps a time of day in three-hundredths of a second: milliseconds round to the
// nearest of them and show as .000, .003 or .007 (and their tens), so .999 is the next second,
// and of the next day at 23:59:59.999.
void setTimeOfDay(DateTimeParts& d, qint64 msOfDay)
{
    const qint64 ticks = (msOfDay * 3 + 5) / 10; // halves up
    qint64 ms = (ticks * 10 + 1) / 3;
    if (ms >= 86400000) {
        const QDate next = QDate(d.year, d.month, d.day).addDays(1);
        d.year = next.year();
        d.month = next.month();
        d.day = next.day();
        ms -= 86400000;
    }
    const int seconds = static_cast<int>(ms / 1000);
    d.hour = seconds / 3600;
    d.minute = seconds / 60 % 60;
    d.second = seconds % 60;
    d.ms = static_cast<int>(ms % 1000);
}

// A time from position i to the end (db::readTimeOfDay, or a form only the server reads),
// rounded as the server keeps it.
bool parseTime(QStringView s, qsizetype i, DateTimeParts& d)
{
    std::optional<int> ms = db::readTimeOfDay(s, i);
    if (!ms)
        ms = readServerTime(s, i);
    if (!ms)
        return false;
    setTimeOfDay(d, *ms);
    return true;
}

int fullYear(int y, int digits) { return digits <= 2 ? (y < 50 ? 2000 + y : 1900 + y) : y; }

// A value that meets a date: a character string is read as a date and stored as ISO text, a
// number counts days from the zero date.
void fnToDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (const int type = sqlite3_value_type(v); type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        if (const auto d = dateOf(v))
            resultText(ctx, isoText(*d));
        else
            resultNoDate(ctx, v);
        return;
    }
    if (sqlite3_value_type(v) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, v);
        return;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    if (n == 19 && parseIso(p, n, false)) {
        sqlite3_result_value(ctx, v);
        return;
    }
    const auto d = parseDate(textOf(v));
    if (!d) {
        resultError(ctx, QString::fromLatin1(kBadDate));
        return;
    }
    resultText(ctx, isoText(*d));
}

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    auto* now = static_cast<std::function<QDateTime()>*>(sqlite3_user_data(ctx));
    resultText(ctx, isoText(now && *now ? (*now)() : QDateTime::currentDateTime()));
}

void datePartOf(sqlite3_context* ctx, sqlite3_value* v, int which)
{
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto d = dateOf(v);
    if (!d) {
        resultNoDate(ctx, v);
        return;
    }
    sqlite3_result_int(ctx, which == 0 ? d->year : which == 1 ? d->month : d->day);
}
void fnYear(sqlite3_context* ctx, int, sqlite3_value** argv) { datePartOf(ctx, argv[0], 0); }
void fnMonth(sqlite3_context* ctx, int, sqlite3_value** argv) { datePartOf(ctx, argv[0], 1); }
void fnDay(sqlite3_context* ctx, int, sqlite3_value** argv) { datePartOf(ctx, argv[0], 2); }

// DATEDIFF(part, a, b); DATEDIFF_BIG is tsql_datediff(part, a, b, 1): a bigint, no overflow.
void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const Part p = partOf(textOf(argv[0]));
    const auto a = dateOf(argv[1]);
    const auto b = dateOf(argv[2]);
    if (!a || !b) {
        resultNoDate(ctx, !a ? argv[1] : argv[2]);
        return;
    }
    const qint64 ja = QDate(a->year, a->month, a->day).toJulianDay();
    const qint64 jb = QDate(b->year, b->month, b->day).toJulianDay();
    qint64 r = 0;
    // The server counts the boundaries crossed, not whole elapsed units.
    switch (p) {
    case Part::Year: r = b->year - a->year; break;
    case Part::Quarter: r = (b->year * 4 + (b->month - 1) / 3) - (a->year * 4 + (a->month - 1) / 3); break;
    case Part::Month: r = (b->year * 12 + b->month) - (a->year * 12 + a->month); break;
    case Part::Day:
    case Part::DayOfYear:
    case Part::Weekday: r = jb - ja; break;
    case Part::Week: r = (jb + 1) / 7 - (ja + 1) / 7; break; // weeks start on Sunday
    case Part::Hour: r = (jb * 24 + b->hour) - (ja * 24 + a->hour); break;
    case Part::Minute: r = ((jb * 24 + b->hour) * 60 + b->minute) - ((ja * 24 + a->hour) * 60 + a->minute); break;
    case Part::Second:
        r = (((jb * 24 + b->hour) * 60 + b->minute) * 60 + b->second) - (((ja * 24 + a->hour) * 60 + a->minute) * 60 + a->second);
        break;
    case Part::Millisecond:
        r = ((((jb * 24 + b->hour) * 60 + b->minute) * 60 + b->second) - (((ja * 24 + a->hour) * 60 + a->minute) * 60 + a->second)) * 1000
            + (b->ms - a->ms);
        break;
    case Part::Unknown:
        resultError(ctx, QStringLiteral("'%1' is not a recognized datediff option.").arg(textOf(argv[0])));
        return;
    }
    // DATEDIFF answers an int: a count beyond it fails rather than coming back wider.
    const bool big = argc > 3 && sqlite3_value_int(argv[3]) != 0;
    if (!big && (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())) {
        resultError(ctx, QString::fromLatin1(kDateDiffOverflow));
        return;
    }
    sqlite3_result_int64(ctx, r);
}

// DATETRUNC(part, d): the date with every part finer than `part` at its start (a week starts
// on Sunday, as DATEDIFF counts them).
void fnDateTrunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    const Part p = partOf(textOf(argv[0]));
    auto d = dateOf(argv[1]);
    if (!d)
        return resultNoDate(ctx, argv[1]);
    DateTimeParts r = *d;
    switch (p) {
    case Part::Year: r.month = 1; [[fallthrough]];
    case Part::Month: r.day = 1; [[fallthrough]];
    case Part::Day:
    case Part::DayOfYear: r.hour = 0; [[fallthrough]];
    case Part::Hour: r.minute = 0; [[fallthrough]];
    case Part::Minute: r.second = 0; [[fallthrough]];
    case Part::Second: r.ms = 0; [[fallthrough]];
    case Part::Millisecond: break;
    case Part::Quarter:
        r.month = (r.month - 1) / 3 * 3 + 1;
        r.day = 1;
        r.hour = r.minute = r.second = r.ms = 0;
        break;
    case Part::Week: {
        const QDate day(r.year, r.month, r.day);
        const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
        if (!inDateRange(QDateTime(sunday, QTime(0, 0), Qt::UTC)))
            return resultError(ctx, QString::fromLatin1(kDateAddOverflow));
        r = fromQDateTime(QDateTime(sunday, QTime(0, 0), Qt::UTC));
        break;
    }
    default: return resultError(ctx, QStringLiteral("'%1' is not a recognized datetrunc option.").arg(textOf(argv[0])));
    }
    resultText(ctx, isoText(r));
}

// ISDATE(text): 1 where the text converts to a datetime, 0 else (NULL too).
void fnIsDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_int(ctx, 0);
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    auto d = parseIso(p, sqlite3_value_bytes(argv[0]), true);
    if (!d)
        d = parseDate(textOf(argv[0]));
    sqlite3_result_int(ctx, d && inDateRange(utcOf(*d)) ? 1 : 0);
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const Part p = partOf(textOf(argv[0]));
    // The count is an int: a wider one fails as its conversion to int does, never cut.
    const double count = std::trunc(sqlite3_value_double(argv[1]));
    if (!(count >= std::numeric_limits<qint32>::min() && count <= std::numeric_limits<qint32>::max())) {
        resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type int."));
        return;
    }
    const qint64 n = static_cast<qint64>(count);
    const auto d = dateOf(argv[2]);
    if (!d) {
        resultNoDate(ctx, argv[2]);
        return;
    }
    // No date moved by more than 10,000 years stays within the range; Qt's year and month
    // arithmetic is kept from counts that would overflow it.
    constexpr qint64 kMonthsInRange = 10000 * 12;
    const qint64 months = p == Part::Year ? n * 12 : p == Part::Quarter ? n * 3 : p == Part::Month ? n : 0;
    if (months > kMonthsInRange || months < -kMonthsInRange) {
        resultError(ctx, QString::fromLatin1(kDateAddOverflow));
        return;
    }
    QDateTime t = utcOf(*d);
    switch (p) {
    case Part::Year: t = t.addYears(static_cast<int>(n)); break;
    case Part::Quarter: t = t.addMonths(static_cast<int>(n * 3)); break;
    case Part::Month: t = t.addMonths(static_cast<int>(n)); break;
    case Part::Day:
    case Part::DayOfYear:
    case Part::Weekday: t = t.addDays(n); break;
    case Part::Week: t = t.addDays(n * 7); break;
    case Part::Hour: t = t.addSecs(n * 3600); break;
    case Part::Minute: t = t.addSecs(n * 60); break;
    case Part::Second: t = t.addSecs(n); break;
    case Part::Millisecond: t = t.addMSecs(n); break;
    case Part::Unknown:
        resultError(ctx, QStringLiteral("'%1' is not a recognized dateadd option.").arg(textOf(argv[0])));
        return;
    }
    if (!inDateRange(t)) {
        resultError(ctx, QString::fromLatin1(kDateAddOverflow));
        return;
    }
    DateTimeParts moved = fromQDateTime(t);
    setTimeOfDay(moved, ((moved.hour * 60LL + moved.minute) * 60 + moved.second) * 1000 + moved.ms);
    if (!inDateRange(utcOf(moved))) { // .999 of the last day rounds past it
        resultError(ctx, QString::fromLatin1(kDateAddOverflow));
        return;
    }
    resultText(ctx, isoText(moved));
}

void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const Part p = partOf(textOf(argv[0]));
    const auto d = dateOf(argv[1]);
    if (!d) {
        resultNoDate(ctx, argv[1]);
        return;
    }
    const QDate date(d->year, d->month, d->day);
    int r = 0;
    switch (p) {
    case Part::Year: r = d->year; break;
    case Part::Quarter: r = (d->month - 1) / 3 + 1; break;
    case Part::Month: r = d->month; break;
    case Part::DayOfYear: r = date.dayOfYear(); break;
    case Part::Day: r = d->day; break;
    case Part::Week: {
        const QDate jan1(d->year, 1, 1);
        const int jan1Dow = jan1.dayOfWeek() % 7; // Sunday 0
        r = (date.dayOfYear() - 1 + jan1Dow) / 7 + 1;
        break;
    }
    case Part::Weekday: r = date.dayOfWeek() % 7 + 1; break; // Sunday 1
    case Part::Hour: r = d->hour; break;
    case Part::Minute: r = d->minute; break;
    case Part::Second: r = d->second; break;
    case Part::Millisecond: r = d->ms; break;
    case Part::Unknown:
        resultError(ctx, QStringLiteral("'%1' is not a recognized datepart option.").arg(textOf(argv[0])));
        return;
    }
    sqlite3_result_int(ctx, r);
}

// DATENAME: the month's and the weekday's names, every other part as its number in text.
void fnDateName(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const Part p = partOf(textOf(argv[0]));
    if (p == Part::Unknown) {
        resultError(ctx, QStringLiteral("'%1' is not a recognized datename option.").arg(textOf(argv[0])));
        return;
    }
    const auto d = dateOf(argv[1]);
    if (!d) {
        resultNoDate(ctx, argv[1]);
        return;
    }
    static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const QDate date(d->year, d->month, d->day);
    QString name;
    switch (p) {
    case Part::Month: name = QLatin1String(kMonthNames[d->month - 1]); break;
    case Part::Weekday: name = QLatin1String(days[date.dayOfWeek() % 7]); break;
    case Part::Year: name = QString::number(d->year); break;
    case Part::Quarter: name = QString::number((d->month - 1) / 3 + 1); break;
    case Part::DayOfYear: name = QString::number(date.dayOfYear()); break;
    case Part::Day: name = QString::number(d->day); break;
    case Part::Week: name = QString::number((date.dayOfYear() - 1 + QDate(d->year, 1, 1).dayOfWeek() % 7) / 7 + 1); break;
    case Part::Hour: name = QString::number(d->hour); break;
    case Part::Minute: name = QString::number(d->minute); break;
    case Part::Second: name = QString::number(d->second); break;
    case Part::Millisecond: name = QString::number(d->ms); break;
    case Part::Unknown: break;
    }
    resultText(ctx, name);
}

// A date as the server reads a text: digits with separators in the order the style gives
// (month first by default, the day first for styles 3-5 and 103-105, the year first for 2 and
// 11), digits alone (yyyymmdd, yymmdd, or a year), or the month by name, each with an optional
// time; or a time alone, on the zero date.
std::optional<DateTimeParts> parseDate(QStringView text, int style)
{
    QStringView s = text.trimmed();
    DateTimeParts d;
    if (s.isEmpty())
        return d;
    qsizetype i = 0;
    int a = 0, b = 0, c = 0;
    const qsizetype startA = i;
    if (!digitsAt(s, i, 1, 8, a))
        return parseAlphabetic(s);
    const qsizetype lenA = i - startA;
    if (i < s.size() && s[i] == u':') {
        // a time alone is a time on the zero date
        return parseTime(s, 0, d) ? std::optional(d) : std::nullopt;
    }
    const bool alone = i == s.size() || s[i] == u' ' || s[i] == u'T';
    if (lenA == 8 && alone) {
        d.year = a / 10000;
        d.month = a / 100 % 100;
        d.day = a % 100;
    } else if (lenA == 6 && alone) {
        d.year = fullYear(a / 10000, 2);
        d.month = a / 100 % 100;
        d.day = a % 100;
    } else if (lenA == 4 && i == s.size()) {
        d.year = a;
        d.month = d.day = 1;
    } else {
        if (i >= s.size() || (s[i] != u'/' && s[i] != u'-' && s[i] != u'.'))
            return parseAlphabetic(s);
        const QChar sep = s[i++];
        if (!digitsAt(s, i, 1, 2, b) || i >= s.size() || s[i] != sep)
            return std::nullopt;
        ++i;
        const qsizetype startC = i;
        if (!digitsAt(s, i, 1, 4, c))
            return std::nullopt;
        const qsizetype lenC = i - startC;
        if (lenA == 4) {
            d.year = a;
            d.month = b;
            d.day = c;
        } else if (lenA <= 2 && (lenC == 2 || lenC == 4)) {
            const bool dayFirst = style == 103 || style == 104 || style == 105 || style == 3 || style == 4 || style == 5;
            const bool yearFirst = (style == 2 || style == 11) && lenC == 2;
            d.year = yearFirst ? fullYear(a, 2) : fullYear(c, static_cast<int>(lenC));
            d.month = dayFirst || yearFirst ? b : a;
            d.day = dayFirst ? a : yearFirst ? c : b;
        } else {
            return std::nullopt;
        }
    }
    if (!QDate::isValid(d.year, d.month, d.day) || d.year < 1753)
        return std::nullopt;
    if (i < s.size()) {
        if (s[i] != u' ' && s[i] != u'T')
            return std::nullopt;
        while (i < s.size() && (s[i] == u' ' || s[i] == u'T'))
            ++i;
        if (!parseTime(s, i, d))
            return std::nullopt;
    }
    return d;
}

std::optional<DateTimeParts> parseIso(const char* p, int n, bool dateOnlyOk)
{
    if (!p)
        return std::nullopt;
    if (!(n == 19 || (n > 20 && p[19] == '.') || (dateOnlyOk && n == 10)))
        return std::nullopt;
    auto dig = [&](int at, int count, int& out) {
        int v = 0;
        for (int k = at; k < at + count; ++k) {
            if (p[k] < '0' || p[k] > '9')
                return false;
            v = v * 10 + (p[k] - '0');
        }
        out = v;
        return true;
    };
    DateTimeParts d;
    if (!dig(0, 4, d.year) || p[4] != '-' || !dig(5, 2, d.month) || p[7] != '-' || !dig(8, 2, d.day))
        return std::nullopt;
    if (n > 10) {
        if ((p[10] != ' ' && p[10] != 'T') || !dig(11, 2, d.hour) || p[13] != ':' || !dig(14, 2, d.minute)
            || p[16] != ':' || !dig(17, 2, d.second))
            return std::nullopt;
        for (int k = 20; k < n; ++k)
            if (p[k] < '0' || p[k] > '9')
                return std::nullopt;
    }
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 || d.second > 59)
        return std::nullopt;
    if (d.day > 28 && !QDate::isValid(d.year, d.month, d.day))
        return std::nullopt;
    if (n > 20) { // a fraction of a second: its first three figures, rounded as the server keeps them
        int ms = 0;
        for (int k = 20; k < 23; ++k)
            ms = ms * 10 + (k < n ? p[k] - '0' : 0);
        setTimeOfDay(d, ((d.hour * 60 + d.minute) * 60 + d.second) * 1000LL + ms);
    }
    return d;
}

QString isoText(const DateTimeParts& d)
{
    char buf[40];
    if (d.ms)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour, d.minute, d.second, d.ms);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return QString::fromLatin1(buf);
}

// The clock and the dates the client binds keep whole seconds, as they always have: a stamp
// read back and sent again finds its row.
QString isoText(const QDateTime& d)
{
    DateTimeParts parts = fromQDateTime(d);
    parts.ms = 0;
    return isoText(parts);
}

QDateTime toQDateTime(const DateTimeParts& d)
{
    return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second, d.ms));
}

DateTimeParts fromQDateTime(const QDateTime& t)
{
    const QDate date = t.date();
    const QTime time = t.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec()};
}

QString formatDate(const DateTimeParts& d, int style)
{
    char buf[48];
    const int yy = d.year % 100;
    const QByteArray month(kMonthNames[(d.month - 1) % 12], 3);
    const char* mon = month.constData();
    const int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
    const char* meridiem = d.hour < 12 ? "AM" : "PM";
    // The styles below 100 write the year in two digits, those from 100 in four; 0, 9, 13,
    // 14, 20 and 21 are the same with or without the 100.
    switch (style) {
    case 0:
    case 100: std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", mon, d.day, d.year, h12, d.minute, meridiem); break;
    case 1: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.month, d.day, yy); break;
    case 101: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year); break;
    case 2: std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", yy, d.month, d.day); break;
    case 102: std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", d.year, d.month, d.day); break;
    case 3: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.day, d.month, yy); break;
    case 103: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year); break;
    case 4: std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d.day, d.month, yy); break;
    case 104: std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year); break;
    case 5: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.day, d.month, yy); break;
    case 105: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day, d.month, d.year); break;
    case 6: std::snprintf(buf, sizeof buf, "%02d %s %02d", d.day, mon, yy); break;
    case 106: std::snprintf(buf, sizeof buf, "%02d %s %04d", d.day, mon, d.year); break;
    case 7: std::snprintf(buf, sizeof buf, "%s %02d, %02d", mon, d.day, yy); break;
    case 107: std::snprintf(buf, sizeof buf, "%s %02d, %04d", mon, d.day, d.year); break;
    case 8:
    case 24:
    case 108: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second); break;
    case 9:
    case 109:
        std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d:%02d:%03d%s", mon, d.day, d.year, h12, d.minute, d.second, d.ms, meridiem);
        break;
    case 10: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.month, d.day, yy); break;
    case 110: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year); break;
    case 11: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", yy, d.month, d.day); break;
    case 111: std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day); break;
    case 12: std::snprintf(buf, sizeof buf, "%02d%02d%02d", yy, d.month, d.day); break;
    case 112: std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day); break;
    case 13:
    case 113: std::snprintf(buf, sizeof buf, "%02d %s %04d %02d:%02d:%02d:%03d", d.day, mon, d.year, d.hour, d.minute, d.second, d.ms); break;
    case 14:
    case 114: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d", d.hour, d.minute, d.second, d.ms); break;
    case 20:
    case 120: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second); break;
    case 21:
    case 25:
    case 121: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour, d.minute, d.second, d.ms); break;
    case 22:
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %2d:%02d:%02d %s", d.month, d.day, yy, h12, d.minute, d.second, meridiem);
        break;
    case 23: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day); break;
    case 126:
    case 127: // the milliseconds only where they are not 0; a datetime has no zone for 127's Z
        if (d.ms)
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour, d.minute, d.second, d.ms);
        else
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
        break;
    default: return QString();
    }
    return QString::fromLatin1(buf);
}

} // namespace server::tsql
