// The server's conversions: `+` and `-` by the values' types, CAST and CONVERT, numbers.
#include "platform/server/functions_impl.h"
#include "platform/db/value.h"
#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace server::tsql {

namespace {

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

} // namespace

// Days since the zero date 1900-01-01, the server's reading of a date as a number.
double daysOf(const DateTimeParts& d)
{
    const qint64 day = QDate(d.year, d.month, d.day).toJulianDay() - QDate(1900, 1, 1).toJulianDay();
    return static_cast<double>(day) + (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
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

namespace {

// Money as the server prints it: two decimals (style 0), with thousands separators (style 1),
// or all four (styles 2 and 126). The four decimals are counted exactly before the cents
// round, halves away from zero, so that 1.005 prints 1.01.
QString moneyText(double d, int style)
{
    const qint64 atScale = std::llround(d * 10000.0);
    if (style == 2 || style == 126) {
        const qint64 a = atScale < 0 ? -atScale : atScale;
        return QStringLiteral("%1%2.%3").arg(atScale < 0 ? u"-" : u"").arg(a / 10000).arg(a % 10000, 4, 10, QLatin1Char('0'));
    }
    const qint64 cents = (atScale + (atScale < 0 ? -50 : 50)) / 100;
    const qint64 a = cents < 0 ? -cents : cents;
    QString whole = QString::number(a / 100);
    if (style == 1)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u',');
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? u"-" : u"", whole).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// A float as the server prints it: at most six digits (style 0), eight (1) or sixteen (2) and
// 17 (3), the exponent with three digits ("1.23457e+006").
QString floatText(double d, int style)
{
    char buf[64];
    switch (style) {
    case 1: std::snprintf(buf, sizeof buf, "%.7e", d); break;
    case 2: std::snprintf(buf, sizeof buf, "%.15e", d); break;
    case 3: std::snprintf(buf, sizeof buf, "%.16e", d); break;
    default: std::snprintf(buf, sizeof buf, "%.6g", d); break;
    }
    QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        QString digits = s.mid(e + 2);
        while (digits.size() < 3)
            digits.prepend(u'0');
        s = s.left(e + 2) + digits;
    }
    return s;
}

} // namespace

// CAST / CONVERT to one of the server's types. `from` is the type the statement gives the
// value ("money", "float", "decimal(38,2)", "datetime"; empty: the value's own), which
// decides the text a number or a date prints as.
void castTo(sqlite3_context* ctx, sqlite3_value* v, const QString& typeText, int style, bool hasStyle, const QString& from)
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
        const TypeName source = parseTypeName(from);
        const bool number = vt == SQLITE_INTEGER || vt == SQLITE_FLOAT;
        if (number && (source.base == u"money" || source.base == u"smallmoney")) {
            s = moneyText(sqlite3_value_double(v), hasStyle ? style : 0);
        } else if (number && (source.base == u"decimal" || source.base == u"numeric") && source.scale >= 0) {
            s = QString::number(sqlite3_value_double(v), 'f', source.scale);
        } else if (number && source.base == u"float") {
            s = floatText(sqlite3_value_double(v), hasStyle ? style : 0);
        } else if (vt == SQLITE_TEXT && (hasStyle || source.base == u"datetime")) {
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

// tsql_cast(x, type[, from]), tsql_convert(type, x[, style[, from]])
void fnCast(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    castTo(ctx, argv[0], textOf(argv[1]), 0, false, argc > 2 ? textOf(argv[2]) : QString());
}

void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const bool hasStyle = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL;
    castTo(ctx, argv[1], textOf(argv[0]), hasStyle ? sqlite3_value_int(argv[2]) : 0, hasStyle, argc > 3 ? textOf(argv[3]) : QString());
}

namespace {

std::optional<double> numberArg(sqlite3_context* ctx, sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return sqlite3_value_double(v);
    bool integral = false;
    const auto n = numberOf(textOf(v), &integral);
    if (!n)
        resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
    return n;
}

} // namespace

// Money divided: four decimals, rounded half away from zero; dividing by zero is an error, as
// on the server (SQLite would answer NULL).
void fnMoneyDiv(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto a = numberArg(ctx, argv[0]);
    if (!a)
        return;
    const auto b = numberArg(ctx, argv[1]);
    if (!b)
        return;
    if (*b == 0) {
        resultError(ctx, QStringLiteral("Divide by zero error encountered."));
        return;
    }
    const double q = static_cast<double>(std::llround(*a / *b * 10000.0)) / 10000.0;
    resultNumber(ctx, q, q == std::trunc(q));
}

// A number made an integer the way the server converts to int: toward zero.
void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return;
    default:
        if (const auto d = numberArg(ctx, argv[0]))
            sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::trunc(*d)));
        return;
    }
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
    const double atScale = x * f;
    const double nudged = atScale + (atScale >= 0 ? 1 : -1) * std::fabs(atScale) * 4 * std::numeric_limits<double>::epsilon();
    sqlite3_result_double(ctx, (truncate ? std::trunc(atScale) : std::round(nudged)) / f);
}

} // namespace server::tsql
