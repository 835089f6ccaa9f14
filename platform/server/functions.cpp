#include "platform/server/functions.h"
#include "platform/db/value.h"
#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace server::tsql {

namespace {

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

// A time from position i to the end (db::readTimeOfDay); the server keeps whole seconds.
bool parseTime(QStringView s, qsizetype i, DateTimeParts& d)
{
    const std::optional<int> ms = db::readTimeOfDay(s, i);
    if (!ms)
        return false;
    const int seconds = *ms / 1000;
    d.hour = seconds / 3600;
    d.minute = seconds / 60 % 60;
    d.second = seconds % 60;
    return true;
}

int fullYear(int y, int digits) { return digits <= 2 ? (y < 50 ? 2000 + y : 1900 + y) : y; }

QString textOf(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_error(ctx, b.constData(), static_cast<int>(b.size()));
}

QString numberText(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15);
}

// A value as text, the way the server shows a number in a character context.
QString asText(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    default: return textOf(v);
    }
}

std::optional<DateTimeParts> dateOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // A number used as a date counts days from the zero date.
        const double days = sqlite3_value_double(v);
        const QDateTime base(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        return fromQDateTime(base.addMSecs(static_cast<qint64>(std::llround(days * 86400.0)) * 1000));
    }
    case SQLITE_NULL: return std::nullopt;
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (auto iso = parseIso(p, n, true))
            return iso;
        return parseDate(textOf(v));
    }
    }
}

const char* kBadDate = "Conversion failed when converting date and/or time from character string.";

// A number from a text the way an implicit conversion reads it: blanks around it are fine,
// an empty text is 0, anything else that is not a number fails.
std::optional<double> numberOf(const QString& text, bool* integral)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *integral = true;
        return 0.0;
    }
    bool ok = false;
    const qint64 i = t.toLongLong(&ok);
    if (ok) {
        *integral = true;
        return static_cast<double>(i);
    }
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d)) {
        *integral = false;
        return d;
    }
    return std::nullopt;
}

void resultNumber(sqlite3_context* ctx, double d, bool integral)
{
    if (integral && std::fabs(d) < 9.2e18)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

QDateTime utcOf(const DateTimeParts& d)
{
    return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second), Qt::UTC);
}

double roundAway(double x, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(x * f) / f; // std::round rounds halves away from zero, as the server does
}

// ---- the functions ----------------------------------------------------------------------

// An operand of `+` and `-`, held apart from SQLite so that a long chain folds left to right
// in one call.
struct Operand {
    int type = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double d = 0;
    QByteArray text; // UTF-8, for SQLITE_TEXT

    bool number() const { return type == SQLITE_INTEGER || type == SQLITE_FLOAT; }
    double real() const { return type == SQLITE_INTEGER ? static_cast<double>(i) : d; }
    QString qtext() const { return QString::fromUtf8(text); }
    void setText(const QString& s) { type = SQLITE_TEXT; text = s.toUtf8(); }
    void setNumber(double x, bool integral)
    {
        if (integral && std::fabs(x) < 9.2e18) {
            type = SQLITE_INTEGER;
            i = static_cast<sqlite3_int64>(x);
        } else {
            type = SQLITE_FLOAT;
            d = x;
        }
    }
};

Operand operandOf(sqlite3_value* v)
{
    Operand o;
    o.type = sqlite3_value_type(v);
    switch (o.type) {
    case SQLITE_INTEGER: o.i = sqlite3_value_int64(v); break;
    case SQLITE_FLOAT: o.d = sqlite3_value_double(v); break;
    case SQLITE_NULL: break;
    default:
        o.type = SQLITE_TEXT;
        o.text = QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        break;
    }
    return o;
}

void resultOperand(sqlite3_context* ctx, const Operand& o)
{
    switch (o.type) {
    case SQLITE_NULL: sqlite3_result_null(ctx); break;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, o.i); break;
    case SQLITE_FLOAT: sqlite3_result_double(ctx, o.d); break;
    default: sqlite3_result_text(ctx, o.text.constData(), static_cast<int>(o.text.size()), SQLITE_TRANSIENT); break;
    }
}

QString conversionFailed(const Operand& text, const Operand& num)
{
    return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
        .arg(text.qtext(), num.type == SQLITE_INTEGER ? u"int" : u"float");
}

// `+` of the hospital server: two texts join, two numbers add, a text beside a number is read
// as a number, a date plus a number moves by days; NULL on either side gives NULL. The sum
// replaces `a`; a failure gives its message.
std::optional<QString> addOperands(Operand& a, const Operand& b)
{
    if (a.type == SQLITE_NULL || b.type == SQLITE_NULL) {
        a = Operand();
        return std::nullopt;
    }
    if (!a.number() && !b.number()) {
        a.text += b.text;
        return std::nullopt;
    }
    if (a.number() && b.number()) {
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER) {
            sqlite3_int64 r;
            if (!__builtin_add_overflow(a.i, b.i, &r)) {
                a.i = r;
                return std::nullopt;
            }
        }
        const double r = a.real() + b.real();
        a.type = SQLITE_FLOAT;
        a.d = r;
        return std::nullopt;
    }
    const Operand& text = a.number() ? b : a;
    const Operand& num = a.number() ? a : b;
    if (auto d = parseIso(text.text.constData(), static_cast<int>(text.text.size()), false)) {
        const QDateTime moved = utcOf(*d).addMSecs(std::llround(num.real() * 86400000.0));
        a.setText(isoText(fromQDateTime(moved)));
        return std::nullopt;
    }
    bool integral = false;
    const auto v = numberOf(text.qtext(), &integral);
    if (!v)
        return conversionFailed(text, num);
    const bool bothIntegral = integral && num.type == SQLITE_INTEGER;
    a.setNumber(*v + num.real(), bothIntegral);
    return std::nullopt;
}

// Days since the zero date 1900-01-01, the server's reading of a date as a number.
double daysOf(const DateTimeParts& d)
{
    const qint64 day = QDate(d.year, d.month, d.day).toJulianDay() - QDate(1900, 1, 1).toJulianDay();
    return static_cast<double>(day) + (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
}

// `-` of the hospital server: numbers subtract, and as soon as one side is a date the result
// is the date that many days earlier (a date less a date counts from the zero date), so that
// GetDate() - 1 is this time yesterday. A text beside a number is read as a number.
std::optional<QString> subOperands(Operand& a, const Operand& b)
{
    if (a.type == SQLITE_NULL || b.type == SQLITE_NULL) {
        a = Operand();
        return std::nullopt;
    }
    if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER) {
        sqlite3_int64 r;
        if (!__builtin_sub_overflow(a.i, b.i, &r)) {
            a.i = r;
            return std::nullopt;
        }
    }
    auto isoDate = [](const Operand& v) -> std::optional<DateTimeParts> {
        if (v.type != SQLITE_TEXT)
            return std::nullopt;
        return parseIso(v.text.constData(), static_cast<int>(v.text.size()), false);
    };
    const auto da = isoDate(a);
    const auto db = isoDate(b);
    bool integralA = a.type == SQLITE_INTEGER, integralB = b.type == SQLITE_INTEGER;
    auto numberSide = [&](const Operand& v, const std::optional<DateTimeParts>& d, bool& integral) -> std::optional<double> {
        if (d)
            return daysOf(*d);
        if (v.number())
            return v.real();
        return numberOf(v.qtext(), &integral);
    };
    const auto x = numberSide(a, da, integralA);
    const auto y = numberSide(b, db, integralB);
    if (!x || !y)
        return !x ? conversionFailed(a, b) : conversionFailed(b, a);
    if (da || db) {
        const QDateTime base(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        a.setText(isoText(fromQDateTime(base.addMSecs(std::llround((*x - *y) * 86400000.0)))));
        return std::nullopt;
    }
    a.setNumber(*x - *y, integralA && integralB);
    return std::nullopt;
}

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Operand a = operandOf(argv[0]);
    if (auto e = addOperands(a, operandOf(argv[1])))
        return resultError(ctx, *e);
    resultOperand(ctx, a);
}

void fnSub(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Operand a = operandOf(argv[0]);
    if (auto e = subOperands(a, operandOf(argv[1])))
        return resultError(ctx, *e);
    resultOperand(ctx, a);
}

// tsql_chain(a, op, b, op, c, ...), op 1 for `+` and 2 for `-`: a chain of `+` and `-`
// folded left to right in one call, so that a long chain is no deep nest of calls.
void fnChain(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Operand acc = operandOf(argv[0]);
    for (int k = 1; k + 1 < argc; k += 2) {
        const Operand b = operandOf(argv[k + 1]);
        const auto e = sqlite3_value_int(argv[k]) == 2 ? subOperands(acc, b) : addOperands(acc, b);
        if (e)
            return resultError(ctx, *e);
    }
    resultOperand(ctx, acc);
}

struct TypeName {
    QString base;
    int length = -1;
    int scale = -1;
};

TypeName parseTypeName(const QString& t)
{
    TypeName r;
    const qsizetype paren = t.indexOf(u'(');
    r.base = (paren < 0 ? t : t.left(paren)).trimmed().toLower();
    if (paren >= 0) {
        const QString inner = t.mid(paren + 1).section(u')', 0, 0);
        const QStringList parts = inner.split(u',');
        const QString first = parts.value(0).trimmed();
        r.length = first.compare(u"max", Qt::CaseInsensitive) == 0 ? -1 : first.toInt();
        if (parts.size() > 1)
            r.scale = parts[1].trimmed().toInt();
    }
    return r;
}

// CAST / CONVERT to one of the server's types.
void castTo(sqlite3_context* ctx, sqlite3_value* v, const QString& typeText, int style, bool hasStyle)
{
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const TypeName t = parseTypeName(typeText);
    const QString& b = t.base;
    const int vt = sqlite3_value_type(v);
    if (b == u"varchar" || b == u"char" || b == u"nvarchar" || b == u"nchar" || b == u"text" || b == u"ntext") {
        QString s;
        if (vt == SQLITE_TEXT && hasStyle) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            if (auto d = parseIso(p, sqlite3_value_bytes(v), false)) {
                if (style != 0 && formatDate(*d, style).isNull()) {
                    resultError(ctx, QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.").arg(style));
                    return;
                }
                s = formatDate(*d, style);
            } else {
                s = textOf(v);
            }
        } else {
            s = asText(v);
        }
        const int len = t.length > 0 ? t.length : (typeText.contains(u'(') ? -1 : 30);
        if (len > 0 && s.size() > len)
            s.truncate(len);
        resultText(ctx, s);
        // Marks the text as meant to be text, so that "2024-01-31 10:00:00" converted to
        // varchar does not come back as a date.
        sqlite3_result_subtype(ctx, kTextSubtype);
        return;
    }
    if (b == u"int" || b == u"integer" || b == u"smallint" || b == u"tinyint" || b == u"bigint") {
        if (vt == SQLITE_INTEGER) {
            sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        } else if (vt == SQLITE_FLOAT) {
            sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::trunc(sqlite3_value_double(v))));
        } else {
            const QString s = textOf(v).trimmed();
            bool ok = s.isEmpty();
            const qint64 i = ok ? 0 : s.toLongLong(&ok);
            if (!ok) {
                resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(textOf(v)));
                return;
            }
            sqlite3_result_int64(ctx, i);
        }
        return;
    }
    if (b == u"float" || b == u"real" || b == u"double" || b == u"decimal" || b == u"numeric" || b == u"money"
        || b == u"smallmoney") {
        double d = 0;
        if (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT) {
            d = sqlite3_value_double(v);
        } else {
            bool integral = false;
            const auto n = numberOf(textOf(v), &integral);
            if (!n) {
                resultError(ctx, QStringLiteral("Error converting data type varchar to %1.").arg(b == u"float" || b == u"real" ? QStringLiteral("float") : QStringLiteral("numeric")));
                return;
            }
            d = *n;
        }
        if (b == u"money" || b == u"smallmoney")
            d = roundAway(d, 4);
        else if ((b == u"decimal" || b == u"numeric"))
            d = roundAway(d, t.scale > 0 ? t.scale : 0);
        sqlite3_result_double(ctx, d);
        return;
    }
    if (b == u"datetime" || b == u"smalldatetime" || b == u"date" || b == u"datetime2") {
        std::optional<DateTimeParts> d;
        if (vt == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            d = parseIso(p, sqlite3_value_bytes(v), true);
            if (!d)
                d = parseDate(textOf(v), hasStyle ? style : 0);
        } else {
            d = dateOf(v);
        }
        if (!d) {
            resultError(ctx, QString::fromLatin1(kBadDate));
            return;
        }
        if (b == u"date")
            d->hour = d->minute = d->second = 0;
        resultText(ctx, isoText(*d));
        return;
    }
    if (b == u"bit") {
        if (vt == SQLITE_TEXT) {
            const QString s = textOf(v).trimmed();
            if (s.compare(u"true", Qt::CaseInsensitive) == 0) {
                sqlite3_result_int(ctx, 1);
                return;
            }
            if (s.compare(u"false", Qt::CaseInsensitive) == 0) {
                sqlite3_result_int(ctx, 0);
                return;
            }
            bool integral = false;
            const auto n = numberOf(s, &integral);
            if (!n) {
                resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type bit.").arg(s));
                return;
            }
            sqlite3_result_int(ctx, *n != 0 ? 1 : 0);
            return;
        }
        sqlite3_result_int(ctx, sqlite3_value_double(v) != 0 ? 1 : 0);
        return;
    }
    resultError(ctx, QStringLiteral("Type %1 is not a defined system type.").arg(typeText));
}

void fnCast(sqlite3_context* ctx, int, sqlite3_value** argv) { castTo(ctx, argv[0], textOf(argv[1]), 0, false); }

void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const bool hasStyle = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL;
    castTo(ctx, argv[1], textOf(argv[0]), hasStyle ? sqlite3_value_int(argv[2]) : 0, hasStyle);
}

// A value that meets a date: a character string is read as a date and stored as ISO text.
void fnToDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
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

// A value that meets a number column: a character string is read as a number ('' is 0).
void fnNum(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, v);
        return;
    }
    bool integral = false;
    const auto n = numberOf(textOf(v), &integral);
    if (!n) {
        resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
        return;
    }
    resultNumber(ctx, *n, integral);
}

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    auto* now = static_cast<std::function<QDateTime()>*>(sqlite3_user_data(ctx));
    resultText(ctx, isoText(now && *now ? (*now)() : QDateTime::currentDateTime()));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = asText(argv[0]);
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n; // trailing blanks do not count
    sqlite3_result_int64(ctx, n);
}

void leftRight(sqlite3_context* ctx, sqlite3_value** argv, bool left)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        resultError(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.").arg(left ? u"left" : u"right"));
        return;
    }
    const QString s = asText(argv[0]);
    resultText(ctx, left ? s.left(n) : s.right(n));
}
void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) { leftRight(ctx, argv, true); }
void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) { leftRight(ctx, argv, false); }

void datePartOf(sqlite3_context* ctx, sqlite3_value* v, int which)
{
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto d = dateOf(v);
    if (!d) {
        resultError(ctx, QString::fromLatin1(kBadDate));
        return;
    }
    sqlite3_result_int(ctx, which == 0 ? d->year : which == 1 ? d->month : d->day);
}
void fnYear(sqlite3_context* ctx, int, sqlite3_value** argv) { datePartOf(ctx, argv[0], 0); }
void fnMonth(sqlite3_context* ctx, int, sqlite3_value** argv) { datePartOf(ctx, argv[0], 1); }
void fnDay(sqlite3_context* ctx, int, sqlite3_value** argv) { datePartOf(ctx, argv[0], 2); }

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Unknown };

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
    return Part::Unknown;
}

void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const Part p = partOf(textOf(argv[0]));
    const auto a = dateOf(argv[1]);
    const auto b = dateOf(argv[2]);
    if (!a || !b) {
        resultError(ctx, QString::fromLatin1(kBadDate));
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
    case Part::Unknown:
        resultError(ctx, QStringLiteral("'%1' is not a recognized datediff option.").arg(textOf(argv[0])));
        return;
    }
    sqlite3_result_int64(ctx, r);
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const Part p = partOf(textOf(argv[0]));
    const qint64 n = static_cast<qint64>(std::trunc(sqlite3_value_double(argv[1])));
    const auto d = dateOf(argv[2]);
    if (!d) {
        resultError(ctx, QString::fromLatin1(kBadDate));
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
    case Part::Unknown:
        resultError(ctx, QStringLiteral("'%1' is not a recognized dateadd option.").arg(textOf(argv[0])));
        return;
    }
    resultText(ctx, isoText(fromQDateTime(t)));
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
        resultError(ctx, QString::fromLatin1(kBadDate));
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
    case Part::Unknown:
        resultError(ctx, QStringLiteral("'%1' is not a recognized datepart option.").arg(textOf(argv[0])));
        return;
    }
    sqlite3_result_int(ctx, r);
}

// STR(number[, length[, decimals]]): the number right-aligned in `length` characters.
void fnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    bool integral = false;
    double x = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const auto n = numberOf(textOf(argv[0]), &integral);
        if (!n) {
            resultError(ctx, QStringLiteral("Error converting data type varchar to float."));
            return;
        }
        x = *n;
    } else {
        x = sqlite3_value_double(argv[0]);
    }
    const int len = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    const int dec = std::clamp(argc > 2 ? sqlite3_value_int(argv[2]) : 0, 0, 16);
    QString s = QString::number(roundAway(x, dec), 'f', dec);
    if (s.size() > len)
        s = QString(std::max(len, 0), u'*');
    resultText(ctx, s.rightJustified(len, u' '));
}

void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(std::min(argc, 2), argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString needle = asText(argv[0]);
    const QString hay = asText(argv[1]);
    const qsizetype start = argc > 2 ? std::max<qsizetype>(sqlite3_value_int64(argv[2]), 1) : 1;
    if (needle.isEmpty()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const qsizetype at = hay.indexOf(needle, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(1, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (n < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, QString(static_cast<qsizetype>(std::min<qint64>(n, 8000)), u' '));
}

void fnReplicate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, asText(argv[0]).repeated(static_cast<qsizetype>(std::min<qint64>(n, 8000))));
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    if (t == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    QString s = textOf(argv[0]).trimmed();
    s.remove(u',');
    if (s.startsWith(u'$'))
        s.remove(0, 1);
    bool ok = false;
    if (!s.isEmpty())
        s.toDouble(&ok);
    sqlite3_result_int(ctx, ok ? 1 : 0);
}

// ---- LIKE patterns of the server --------------------------------------------------------

// One element of a pattern at `p`: `_`, a set `[...]` / `[^...]` or a character. Sets a
// one-past-the-end and whether `c` is matched; false when `p` is `%`.
bool elementMatches(QStringView pat, qsizetype p, QChar c, qsizetype& next)
{
    const QChar folded = c.toCaseFolded();
    if (pat[p] == u'_') {
        next = p + 1;
        return true;
    }
    if (pat[p] == u'[') {
        const qsizetype close = pat.indexOf(u']', p + 2 <= pat.size() ? p + 2 : pat.size());
        if (close > p) {
            qsizetype k = p + 1;
            const bool negate = pat[k] == u'^' && close > k + 1;
            if (negate)
                ++k;
            bool in = false;
            for (; k < close; ++k) {
                if (k + 2 < close && pat[k + 1] == u'-') {
                    const QChar lo = pat[k].toCaseFolded(), hi = pat[k + 2].toCaseFolded();
                    in = in || (folded >= lo && folded <= hi);
                    k += 2;
                } else {
                    in = in || pat[k].toCaseFolded() == folded;
                }
            }
            next = close + 1;
            return in != negate;
        }
        // a bracket that never closes stands for itself
    }
    next = p + 1;
    return pat[p].toCaseFolded() == folded;
}

// How often a loop over a long input looks at the clock.
constexpr qsizetype kCheckEvery = 1 << 14;

bool outOfTime(sqlite3_context* ctx)
{
    auto* limit = static_cast<TimeLimit*>(sqlite3_user_data(ctx));
    if (!limit || !limit->passed())
        return false;
    sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
    return true;
}

// Does `s` match the pattern whole? Every element but `%` takes one character, so on a
// mismatch it is enough to let the last `%` take one character more: at most one pass over
// `s` per element of the pattern. Nullopt when the time ran out.
std::optional<bool> likeMatch(QStringView s, QStringView pat, sqlite3_context* ctx)
{
    qsizetype i = 0, p = 0;
    qsizetype starP = -1, starI = 0;
    qsizetype steps = 0;
    while (i < s.size()) {
        if (++steps % kCheckEvery == 0 && outOfTime(ctx))
            return std::nullopt;
        qsizetype next = 0;
        if (p < pat.size() && pat[p] == u'%') {
            starP = ++p;
            starI = i;
        } else if (p < pat.size() && elementMatches(pat, p, s[i], next)) {
            p = next;
            ++i;
        } else if (starP >= 0) {
            p = starP;
            i = ++starI;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == u'%')
        ++p;
    return p == pat.size();
}

// `value LIKE pattern` with the server's sets `[a-c]` and `[^a]`, without regard to case.
void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto m = likeMatch(asText(argv[0]), asText(argv[1]), ctx);
    if (m)
        sqlite3_result_int(ctx, *m ? 1 : 0);
}

// The elements of a pattern up to its next `%`: each takes exactly one character.
std::vector<qsizetype> segmentElements(QStringView pat, qsizetype from, qsizetype* end)
{
    std::vector<qsizetype> at;
    qsizetype p = from;
    while (p < pat.size() && pat[p] != u'%') {
        at.push_back(p);
        qsizetype next = p + 1;
        if (pat[p] == u'[') {
            const qsizetype close = pat.indexOf(u']', p + 2 <= pat.size() ? p + 2 : pat.size());
            if (close > p)
                next = close + 1;
        }
        p = next;
    }
    *end = p;
    return at;
}

bool segmentAt(QStringView s, qsizetype i, QStringView pat, const std::vector<qsizetype>& elements)
{
    if (i + static_cast<qsizetype>(elements.size()) > s.size())
        return false;
    qsizetype next = 0;
    for (size_t k = 0; k < elements.size(); ++k)
        if (!elementMatches(pat, elements[k], s[i + static_cast<qsizetype>(k)], next))
            return false;
    return true;
}

// PATINDEX('%pattern%', text): where the pattern first matches, 0 when nowhere. The first
// place where the pattern's leading part matches is the only one to try: a match that starts
// later would match from there too, the `%` after that part taking the difference. Only a
// pattern without a further `%` is bound to the end of the text instead.
void fnPatIndex(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pat = asText(argv[0]);
    const QString s = asText(argv[1]);
    if (!pat.startsWith(u'%')) {
        const auto m = likeMatch(s, pat, ctx);
        if (m)
            sqlite3_result_int(ctx, *m ? 1 : 0);
        return;
    }
    const QStringView rest = QStringView(pat).mid(1);
    qsizetype segmentEnd = 0;
    const std::vector<qsizetype> first = segmentElements(rest, 0, &segmentEnd);
    const qsizetype width = static_cast<qsizetype>(first.size());
    qsizetype start = -1;
    if (s.isEmpty() || (width == 0 && segmentEnd == rest.size())) {
        // nothing to find, or a pattern of nothing but "%"
    } else if (segmentEnd == rest.size()) {
        // "%abc": the text's last characters or nothing
        if (width <= s.size() && segmentAt(s, s.size() - width, rest, first))
            start = s.size() - width;
    } else {
        for (qsizetype i = 0; i + width <= s.size(); ++i) {
            if (i % kCheckEvery == kCheckEvery - 1 && outOfTime(ctx))
                return;
            if (segmentAt(s, i, rest, first)) {
                const auto m = likeMatch(QStringView(s).mid(i), rest, ctx);
                if (!m)
                    return;
                if (*m)
                    start = i;
                break;
            }
        }
    }
    sqlite3_result_int64(ctx, start < 0 ? 0 : start + 1);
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
        resultError(ctx, QString::fromLatin1(kBadDate));
        return;
    }
    static const char* const months[] = {"January", "February", "March", "April", "May", "June", "July",
                                         "August", "September", "October", "November", "December"};
    static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const QDate date(d->year, d->month, d->day);
    QString name;
    switch (p) {
    case Part::Month: name = QLatin1String(months[d->month - 1]); break;
    case Part::Weekday: name = QLatin1String(days[date.dayOfWeek() % 7]); break;
    case Part::Year: name = QString::number(d->year); break;
    case Part::Quarter: name = QString::number((d->month - 1) / 3 + 1); break;
    case Part::DayOfYear: name = QString::number(date.dayOfYear()); break;
    case Part::Day: name = QString::number(d->day); break;
    case Part::Week: name = QString::number((date.dayOfYear() - 1 + QDate(d->year, 1, 1).dayOfWeek() % 7) / 7 + 1); break;
    case Part::Hour: name = QString::number(d->hour); break;
    case Part::Minute: name = QString::number(d->minute); break;
    case Part::Second: name = QString::number(d->second); break;
    case Part::Unknown: break;
    }
    resultText(ctx, name);
}

// STUFF(text, start, length, insert): `length` characters from `start` replaced.
void fnStuff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = asText(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 length = sqlite3_value_int64(argv[2]);
    if (start < 1 || start > s.size() || length < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString insert = sqlite3_value_type(argv[3]) == SQLITE_NULL ? QString() : asText(argv[3]);
    resultText(ctx, s.left(start - 1) + insert + s.mid(std::min<qint64>(start - 1 + length, s.size())));
}

void fnReverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(1, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = asText(argv[0]);
    std::reverse(s.begin(), s.end());
    resultText(ctx, s);
}

void fnAscii(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString s = anyNull(1, argv) ? QString() : asText(argv[0]);
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, s[0].unicode());
}

void roundingFn(sqlite3_context* ctx, sqlite3_value* v, double (*f)(double))
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(v)); return;
    default: sqlite3_result_double(ctx, f(sqlite3_value_double(v))); return;
    }
}
void fnCeiling(sqlite3_context* ctx, int, sqlite3_value** argv) { roundingFn(ctx, argv[0], [](double d) { return std::ceil(d); }); }
void fnFloor(sqlite3_context* ctx, int, sqlite3_value** argv) { roundingFn(ctx, argv[0], [](double d) { return std::floor(d); }); }

// ROUND(x, n[, truncate]): halves away from zero; a negative n rounds left of the point.
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int n = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const bool truncate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    const double f = std::pow(10.0, n);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        if (n >= 0) {
            sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
            return;
        }
        const double x = static_cast<double>(sqlite3_value_int64(argv[0])) * f;
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>((truncate ? std::trunc(x) : std::round(x)) / f));
        return;
    }
    double x = sqlite3_value_double(argv[0]);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        bool integral = false;
        const auto v = numberOf(textOf(argv[0]), &integral);
        if (!v) {
            resultError(ctx, QStringLiteral("Error converting data type varchar to float."));
            return;
        }
        x = *v;
    }
    // Decimal fractions such as 2.675 are not exact in binary; nudge by a few units in the last
    // place so that the half that the user sees rounds the way the server's decimals round.
    const double scaled = x * f;
    const double nudged = scaled + (scaled >= 0 ? 1 : -1) * std::fabs(scaled) * 4 * std::numeric_limits<double>::epsilon();
    sqlite3_result_double(ctx, (truncate ? std::trunc(scaled) : std::round(nudged)) / f);
}

} // namespace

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
        return std::nullopt;
    const qsizetype lenA = i - startA;
    if (i < s.size() && s[i] == u':') {
        // a time alone is a time on the zero date
        return parseTime(s, 0, d) ? std::optional(d) : std::nullopt;
    }
    if (lenA == 8 && (i == s.size() || s[i] == u' ' || s[i] == u'T')) {
        d.year = a / 10000;
        d.month = a / 100 % 100;
        d.day = a % 100;
    } else {
        if (i >= s.size() || (s[i] != u'/' && s[i] != u'-' && s[i] != u'.'))
            return std::nullopt;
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
            d.year = fullYear(c, static_cast<int>(lenC));
            d.month = dayFirst ? b : a;
            d.day = dayFirst ? a : b;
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
    return d;
}

QString isoText(const DateTimeParts& d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return QString::fromLatin1(buf);
}

QString isoText(const QDateTime& d) { return isoText(fromQDateTime(d)); }

QDateTime toQDateTime(const DateTimeParts& d)
{
    return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second));
}

DateTimeParts fromQDateTime(const QDateTime& t)
{
    const QDate date = t.date();
    const QTime time = t.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

QString formatDate(const DateTimeParts& d, int style)
{
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[48];
    const int yy = d.year % 100;
    const char* mon = months[(d.month - 1) % 12];
    switch (style) {
    case 0:
    case 100: {
        const int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
        std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", mon, d.day, d.year, h12, d.minute, d.hour < 12 ? "AM" : "PM");
        break;
    }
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
    case 106: std::snprintf(buf, sizeof buf, "%02d %s %04d", d.day, mon, d.year); break;
    case 107: std::snprintf(buf, sizeof buf, "%s %02d, %04d", mon, d.day, d.year); break;
    case 8:
    case 108: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second); break;
    case 10: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.month, d.day, yy); break;
    case 110: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year); break;
    case 11: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", yy, d.month, d.day); break;
    case 111: std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day); break;
    case 12: std::snprintf(buf, sizeof buf, "%02d%02d%02d", yy, d.month, d.day); break;
    case 112: std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day); break;
    case 20:
    case 120: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second); break;
    case 21:
    case 121: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.000", d.year, d.month, d.day, d.hour, d.minute, d.second); break;
    case 23: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day); break;
    case 126: std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second); break;
    default: return QString();
    }
    return QString::fromLatin1(buf);
}

// SUM over money. Amounts are stored as binary floating point, so adding them up the
// ordinary way leaves noise in the last digits (a paid-up account summing to -1.8E-12
// instead of 0), and balances are compared with 0. Values that have at most four decimals
// (every amount the office enters) are added exactly in ten-thousandths; as soon as one value
// has more, the sum falls back to compensated floating-point addition.
struct MoneySum {
    // SQLite hands the step a zero-filled block (no constructor runs), so every member's
    // starting state is its zero.
    long long scaled;      // exact sum in 1/10000 while !inexact
    double fsum, comp;     // Neumaier sum of everything, for the inexact case
    bool any, fraction, inexact;
};

static void fnSumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* s = static_cast<MoneySum*>(sqlite3_aggregate_context(ctx, sizeof(MoneySum)));
    if (!s)
        return;
    sqlite3_value* v = argv[0];
    const int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_NULL)
        return;
    s->any = true;
    double d;
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        d = static_cast<double>(i);
        long long part;
        if (!s->inexact && (__builtin_mul_overflow(static_cast<long long>(i), 10000LL, &part)
                         || __builtin_add_overflow(s->scaled, part, &s->scaled)))
            s->inexact = true;
    } else {
        d = sqlite3_value_double(v); // text that is not a number reads as 0, as SQLite's own sum
        s->fraction = true;
        if (!s->inexact) {
            const double x = d * 10000.0;
            const double r = std::nearbyint(x);
            if (!(std::isfinite(x) && std::fabs(x) < 9e15 && std::fabs(x - r) <= 1e-6 * std::max(1.0, std::fabs(r))
                  && !__builtin_add_overflow(s->scaled, static_cast<long long>(r), &s->scaled)))
                s->inexact = true;
        }
    }
    const double t = s->fsum + d;
    s->comp += std::fabs(s->fsum) >= std::fabs(d) ? (s->fsum - t) + d : (d - t) + s->fsum;
    s->fsum = t;
}

static void fnSumFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<MoneySum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!s->fraction && !s->inexact) {
        sqlite3_result_int64(ctx, s->scaled / 10000);
        return;
    }
    if (!s->fraction) { // integers too large for the exact sum: add them as SQLite does
        sqlite3_result_double(ctx, s->fsum + s->comp);
        return;
    }
    if (!s->inexact)
        sqlite3_result_double(ctx, static_cast<double>(s->scaled / 10000) + static_cast<double>(s->scaled % 10000) / 10000.0);
    else
        sqlite3_result_double(ctx, s->fsum + s->comp);
}

// Texts compare as on the hospital server: without regard to ASCII case (as SQLite's own
// NOCASE) and without the trailing blanks, so that 'ABC' = 'abc  '. Every text column is
// declared COLLATE NOCASE, so replacing NOCASE gives its comparisons, indexes and keys this
// rule; the order it gives is SQLite's NOCASE order but for texts that end in blanks, which
// keeps indexes built before in order.
static int compareTexts(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        const int x = a[i] >= 'A' && a[i] <= 'Z' ? a[i] + 32 : a[i];
        const int y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : b[i];
        if (x != y)
            return x - y;
    }
    return n1 - n2;
}

void registerFunctions(sqlite3* db, std::function<QDateTime()>* now, TimeLimit* limit)
{
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareTexts, nullptr);
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    static const Fn fns[] = {
        {"tsql_add", 2, fnAdd, true},         {"tsql_cast", 2, fnCast, true},
        {"tsql_convert", 2, fnConvert, true}, {"tsql_convert", 3, fnConvert, true},
        {"tsql_todate", 1, fnToDate, true},   {"tsql_num", 1, fnNum, true},
        {"tsql_left", 2, fnLeft, true},       {"tsql_right", 2, fnRight, true},
        {"getdate", 0, fnGetDate, false},     {"len", 1, fnLen, true},
        {"year", 1, fnYear, true},            {"month", 1, fnMonth, true},
        {"day", 1, fnDay, true},              {"datediff", 3, fnDateDiff, true},
        {"dateadd", 3, fnDateAdd, true},      {"datepart", 2, fnDatePart, true},
        {"str", 1, fnStr, true},              {"str", 2, fnStr, true},
        {"str", 3, fnStr, true},              {"charindex", 2, fnCharIndex, true},
        {"charindex", 3, fnCharIndex, true},  {"space", 1, fnSpace, true},
        {"replicate", 2, fnReplicate, true},  {"isnumeric", 1, fnIsNumeric, true},
        {"ceiling", 1, fnCeiling, true},      {"floor", 1, fnFloor, true},
        {"round", 1, fnRound, true},          {"round", 2, fnRound, true},
        {"round", 3, fnRound, true},          {"tsql_sub", 2, fnSub, true},
        {"tsql_like", 2, fnLike, true},       {"tsql_chain", -1, fnChain, true},       {"patindex", 2, fnPatIndex, true},
        {"datename", 2, fnDateName, true},    {"stuff", 4, fnStuff, true},
        {"reverse", 1, fnReverse, true},      {"ascii", 1, fnAscii, true},
    };
    for (const Fn& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   f.name == std::string_view("getdate") ? static_cast<void*>(now) : static_cast<void*>(limit), f.fn,
                                   nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, fnSumStep,
                               fnSumFinal, nullptr);
}

} // namespace server::tsql
