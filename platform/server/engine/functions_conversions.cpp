// The server's conversions: `+` and `-` by the values' types, CAST and CONVERT, numbers.
#include "platform/server/engine/functions_impl.h"
#include "platform/db/value.h"
#include <QDate>
#include <algorithm>
#include <array>
#include <limits>
#include <string>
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
        const double days = num.real();
        const QDateTime moved = std::fabs(days) < 4e6 ? utcOf(*d).addMSecs(std::llround(days * 86400000.0)) : QDateTime();
        if (!inDateRange(moved))
            return QString::fromLatin1(kDateAddOverflow);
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
        const double days = *x - *y;
        const QDateTime moved = std::fabs(days) < 4e6 ? base.addMSecs(std::llround(days * 86400000.0)) : QDateTime();
        if (!inDateRange(moved))
            return QString::fromLatin1(kDateAddOverflow);
        a.setText(isoText(fromQDateTime(moved)));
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
    return static_cast<double>(day) + (d.hour * 3600 + d.minute * 60 + d.second + d.ms / 1000.0) / 86400.0;
}

namespace {

// ---- arithmetic of the statement's types ---------------------------------------------------
// Amounts are binary floating point in the file, but the server's money and decimals are
// exact: 19.99 + 0.01 is 20.00, and a balance that is paid is 0. A result the translator
// types as a decimal (money is one of scale 4) is computed in whole units of its scale, the
// operands first brought to the units of theirs, and rounded there half away from zero; the
// value handed on is the double nearest that decimal, so equal amounts compare equal.

using Wide = __int128;

constexpr std::array<Wide, kMaxScale + 1> kPowersWide = [] {
    std::array<Wide, kMaxScale + 1> t{};
    t[0] = 1;
    for (int k = 1; k <= kMaxScale; ++k)
        t[static_cast<size_t>(k)] = t[static_cast<size_t>(k - 1)] * 10;
    return t;
}();

Wide pow10Wide(int n) { return kPowersWide[static_cast<size_t>(std::clamp(n, 0, kMaxScale))]; }

Wide absWide(Wide x) { return x < 0 ? -x : x; }

// Nearly every amount fits in 64 bits, where the processor divides in one instruction; a
// division of 128-bit numbers is a call into the compiler's library, several times slower, and
// the reports' arithmetic runs once for each line they read.
bool fits64(Wide x) { return x >= std::numeric_limits<qint64>::min() && x <= std::numeric_limits<qint64>::max(); }

// Powers of ten exact as doubles.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// n / d rounded half away from zero (d not 0).
Wide divRound(Wide n, Wide d)
{
    if (fits64(n) && fits64(d) && d != -1) {
        const qint64 a = static_cast<qint64>(n), b = static_cast<qint64>(d);
        qint64 q = a / b;
        const qint64 r = a % b;
        // |r| < |b| <= 2^63 - 1, so neither the remainder's size nor its double overflows
        const quint64 ar = r < 0 ? 0 - static_cast<quint64>(r) : static_cast<quint64>(r);
        const quint64 ab = b < 0 ? 0 - static_cast<quint64>(b) : static_cast<quint64>(b);
        if (ar != 0 && ar >= ab - ar)
            q += (a < 0) != (b < 0) ? -1 : 1;
        return q;
    }
    Wide q = n / d;
    const Wide r = absWide(n % d);
    if (r != 0 && r >= absWide(d) - r)
        q += (n < 0) != (d < 0) ? -1 : 1;
    return q;
}

// A number as a whole count of 10^-scale; false where it is too large to be held so.
bool atScale(const Operand& o, int scale, Wide& out)
{
    if (scale < 0 || scale > kMaxScale)
        return false;
    if (o.type == SQLITE_INTEGER) {
        if (scale > 19)
            return false;
        out = static_cast<Wide>(o.i) * pow10Wide(scale);
        return true;
    }
    if (scale < static_cast<int>(std::size(kPowers))) {
        // A product that is whole and below 2^52 in double arithmetic is within a quarter of a
        // unit of the exact one, so it is the nearest whole number, as the wider product's
        // rounding below would give: the usual case of an amount of a few places.
        const double p = o.d * kPowers[scale];
        if (std::fabs(p) < 0x1p52 && p == std::trunc(p)) {
            out = static_cast<qint64>(p);
            return true;
        }
    }
    const long double x = static_cast<long double>(o.d) * static_cast<long double>(pow10Wide(scale));
    if (!std::isfinite(x) || std::fabs(x) >= 9.2e18L)
        return false;
    out = std::llroundl(x);
    return true;
}

// The value of `q` units of 10^-scale: an integer where it is whole, else the nearest double.
void resultScaled(sqlite3_context* ctx, Wide q, int scale)
{
    if (fits64(q) && scale < static_cast<int>(std::size(kPowers)) && scale <= 18) {
        const qint64 v = static_cast<qint64>(q), f = static_cast<qint64>(pow10Wide(scale));
        if (v % f == 0)
            return sqlite3_result_int64(ctx, v / f);
        if (v > -(qint64(1) << 53) && v < (qint64(1) << 53))
            return sqlite3_result_double(ctx, static_cast<double>(v) / kPowers[scale]);
    }
    const Wide f = pow10Wide(scale);
    if (q % f == 0) {
        const Wide w = q / f;
        if (w >= std::numeric_limits<sqlite3_int64>::min() && w <= std::numeric_limits<sqlite3_int64>::max())
            sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(w));
        else
            sqlite3_result_double(ctx, static_cast<double>(w));
        return;
    }
    if (absWide(q) < (Wide(1) << 53) && scale <= 22) {
        // both exact as doubles, so their quotient is the double nearest the decimal
        sqlite3_result_double(ctx, static_cast<double>(static_cast<sqlite3_int64>(q)) / kPowers[scale]);
        return;
    }
    // a long decimal: its text, read back as the nearest double
    std::string digits;
    for (Wide a = absWide(q); a > 0 || digits.size() <= static_cast<size_t>(scale); a /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(a % 10)));
    digits.insert(digits.end() - scale, '.');
    if (q < 0)
        digits.insert(digits.begin(), '-');
    sqlite3_result_double(ctx, std::strtod(digits.c_str(), nullptr));
}

} // namespace

const char* intTypeName(int code)
{
    switch (code) {
    case kTinyIntResult: return "tinyint";
    case kSmallIntResult: return "smallint";
    case kBigIntResult: return "bigint";
    default: return "int";
    }
}

bool intKind(int code) { return code == kTinyIntResult || code == kSmallIntResult || code == kIntResult || code == kBigIntResult; }

bool inIntRange(sqlite3_int64 v, int code)
{
    switch (code) {
    case kTinyIntResult: return v >= 0 && v <= 255;
    case kSmallIntResult: return v >= -32768 && v <= 32767;
    case kIntResult: return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    default: return true;
    }
}

QString overflowMessage(int code)
{
    return QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(QLatin1String(intTypeName(code)));
}

namespace {

// A sum, a difference or an aggregate of the type `code`: a decimal rounded to its scale, but
// never to fewer than four places (the scale a statement shows for a value read through a
// view or a branch may be narrower than the values: rounding there must not lose cents; the
// exact sum of exact operands has no more places than its type anyway); an integer checked
// against its range; anything else as it is.
void resultTyped(sqlite3_context* ctx, const Operand& r, int code)
{
    if (r.type == SQLITE_TEXT && (code == kTextResult || code == kNationalTextResult || code == kMaxTextResult)) {
        // two texts joined are of the wider type and keep its length (a UTF-8 text no longer
        // in bytes than that is no longer in characters)
        const qsizetype limit = textLimit(code, engineTextLimit(ctx));
        if (r.text.size() > limit) {
            const QString s = r.qtext();
            if (s.size() > limit)
                return code == kMaxTextResult ? resultError(ctx, QString::fromLatin1(kTextTooLong)) : resultText(ctx, s.left(limit));
        }
    } else if (r.number() && code >= 0 && code <= kMaxScale) {
        Wide q;
        const int scale = std::max(code, 4);
        if (r.type == SQLITE_FLOAT && atScale(r, scale, q))
            return resultScaled(ctx, q, scale);
    } else if (r.number() && intKind(code)) {
        // (a product past 64 bits is a real in SQLite)
        if (r.type == SQLITE_INTEGER ? !inIntRange(r.i, code)
                                     : r.d == std::trunc(r.d) && (code != kBigIntResult ? !inIntRange(static_cast<sqlite3_int64>(std::clamp(r.d, -1e18, 1e18)), code) : std::fabs(r.d) >= 9.2e18))
            return resultError(ctx, overflowMessage(code));
    }
    resultOperand(ctx, r);
}

// A chain of `+` and `-` of whole numbers, the arithmetic a statement runs most (a calendar's
// month numbers, counters, days): the processor's own, each step checked against the result's
// range, without reading each operand into a value of any type. The operands
// are argv[first], argv[first + step], ...; op(k) is 2 for a `-` before operand k. False where it
// does not apply (an operand not a whole number, or past 64 bits): the general path answers.
template <typename Op>
bool wholeChain(sqlite3_context* ctx, sqlite3_value** argv, int operands, int step, Op subtracts, int code)
{
    sqlite3_int64 acc = 0;
    for (int k = 0; k < operands; ++k) {
        sqlite3_value* v = argv[k * step];
        if (sqlite3_value_type(v) != SQLITE_INTEGER)
            return false;
        const sqlite3_int64 x = sqlite3_value_int64(v);
        if (k == 0)
            acc = x;
        else if (subtracts(k) ? __builtin_sub_overflow(acc, x, &acc) : __builtin_add_overflow(acc, x, &acc))
            return false;
        // each step is of the result's type, as the server adds left to right
        if (k > 0 && intKind(code) && !inIntRange(acc, code)) {
            resultError(ctx, overflowMessage(code));
            return true;
        }
    }
    sqlite3_result_int64(ctx, acc);
    return true;
}

} // namespace

void fnAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (wholeChain(ctx, argv, 2, 1, [](int) { return false; }, argc > 2 ? sqlite3_value_int(argv[2]) : kUnknownResult))
        return;
    Operand a = operandOf(argv[0]);
    if (auto e = addOperands(a, operandOf(argv[1])))
        return resultError(ctx, *e);
    if (argc > 2)
        return resultTyped(ctx, a, sqlite3_value_int(argv[2]));
    resultOperand(ctx, a);
}

void fnSub(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (wholeChain(ctx, argv, 2, 1, [](int) { return true; }, argc > 2 ? sqlite3_value_int(argv[2]) : kUnknownResult))
        return;
    Operand a = operandOf(argv[0]);
    if (auto e = subOperands(a, operandOf(argv[1])))
        return resultError(ctx, *e);
    if (argc > 2)
        return resultTyped(ctx, a, sqlite3_value_int(argv[2]));
    resultOperand(ctx, a);
}

// tsql_chain(a, op, b, op, c, ...[, type]), op 1 for `+` and 2 for `-`: a chain of `+` and `-`
// folded left to right in one call, so that a long chain is no deep nest of calls. An even
// count of arguments ends with the result's type.
void fnChain(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const bool typed = argc % 2 == 0;
    const int operands = typed ? argc - 1 : argc;
    if (wholeChain(ctx, argv, (operands + 1) / 2, 2, [argv](int k) { return sqlite3_value_int(argv[2 * k - 1]) == 2; },
                   typed ? sqlite3_value_int(argv[argc - 1]) : kUnknownResult))
        return;
    Operand acc = operandOf(argv[0]);
    for (int k = 1; k + 1 < operands; k += 2) {
        const Operand b = operandOf(argv[k + 1]);
        const auto e = sqlite3_value_int(argv[k]) == 2 ? subOperands(acc, b) : addOperands(acc, b);
        if (e)
            return resultError(ctx, *e);
    }
    if (typed)
        return resultTyped(ctx, acc, sqlite3_value_int(argv[argc - 1]));
    resultOperand(ctx, acc);
}

// tsql_exact(x, type): a value of a statement's own arithmetic (a sum of plain numbers, SUM,
// AVG) made the type the translator gives it.
void fnExact(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // a whole number stays one, checked against an integer type's range
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        const int code = sqlite3_value_int(argv[1]);
        if (intKind(code) && !inIntRange(v, code))
            return resultError(ctx, overflowMessage(code));
        return sqlite3_result_int64(ctx, v);
    }
    resultTyped(ctx, operandOf(argv[0]), sqlite3_value_int(argv[1]));
}

// tsql_mul, tsql_div, tsql_mod(a, b, scale of a, scale of b, type): `*`, `/` and `%` of the
// server. Decimals (scales 0 and up) are exact; integers stay integers, checked against their
// range; dividing by zero is the server's error, where SQLite would answer NULL.
// An amount times a whole number (a sign, a count) of a decimal type: exact at the amount's own
// scale, without bringing the whole number to it. The reports' views multiply every line they
// read by its sign, so this is the product that runs most; false where it does not apply.
static bool productByWholeNumber(sqlite3_context* ctx, sqlite3_value** argv)
{
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    const bool byB = tb == SQLITE_INTEGER && (ta == SQLITE_FLOAT || ta == SQLITE_INTEGER);
    if (!byB && !(ta == SQLITE_INTEGER && tb == SQLITE_FLOAT))
        return false;
    const int code = sqlite3_value_int(argv[4]);
    const int declared = sqlite3_value_int(argv[byB ? 2 : 3]);
    if (code < 0 || code > kMaxScale || declared < 0)
        return false;
    Operand amount;
    sqlite3_value* v = argv[byB ? 0 : 1];
    amount.type = sqlite3_value_type(v);
    if (amount.type == SQLITE_INTEGER)
        amount.i = sqlite3_value_int64(v);
    else
        amount.d = sqlite3_value_double(v);
    const int scale = std::max(declared, 4);
    Wide x, q;
    if (!atScale(amount, scale, x) || __builtin_mul_overflow(x, Wide(sqlite3_value_int64(argv[byB ? 1 : 0])), &q))
        return false;
    if (scale > code)
        q = divRound(q, pow10Wide(scale - code));
    else if (scale < code && __builtin_mul_overflow(q, pow10Wide(code - scale), &q))
        return false;
    resultScaled(ctx, q, code);
    return true;
}

// Whole numbers typed as whole numbers (or untyped): the processor's own product, quotient and
// remainder, checked as the general path below checks them. False where it does not apply.
static bool wholeArithmetic(sqlite3_context* ctx, sqlite3_value** argv, char op)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER || sqlite3_value_type(argv[1]) != SQLITE_INTEGER)
        return false;
    const int code = sqlite3_value_int(argv[4]);
    if (!intKind(code) && code != kUnknownResult)
        return false;
    const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
    if (op != '*' && b == 0) {
        resultError(ctx, QStringLiteral("Divide by zero error encountered."));
        return true;
    }
    sqlite3_int64 v = 0;
    if (op == '*' ? __builtin_mul_overflow(a, b, &v) : b == -1)
        return false;
    if (op != '*')
        v = op == '/' ? a / b : a % b;
    if (intKind(code) && !inIntRange(v, code))
        resultError(ctx, overflowMessage(code));
    else
        sqlite3_result_int64(ctx, v);
    return true;
}

static void typedArithmetic(sqlite3_context* ctx, sqlite3_value** argv, char op)
{
    if (wholeArithmetic(ctx, argv, op) || (op == '*' && productByWholeNumber(ctx, argv)))
        return;
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    Operand a = operandOf(argv[0]), b = operandOf(argv[1]);
    // The operands are brought to whole units of their scales, but of no fewer than four places,
    // so that an operand whose type shows fewer places than its value holds loses nothing.
    const int code = sqlite3_value_int(argv[4]);
    const auto atLeastFour = [](int scale) { return scale < 0 ? scale : std::max(scale, 4); };
    const int sa = atLeastFour(sqlite3_value_int(argv[2])), sb = atLeastFour(sqlite3_value_int(argv[3]));
    for (Operand* o : {&a, &b}) {
        if (o->number())
            continue;
        bool integral = false;
        const auto v = numberOf(o->qtext(), &integral);
        if (!v)
            return resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                                        .arg(o->qtext(), intKind(code) ? QLatin1String(intTypeName(code)) : QLatin1String("numeric")));
        o->setNumber(*v, integral);
    }
    if (op != '*' && b.real() == 0)
        return resultError(ctx, QStringLiteral("Divide by zero error encountered."));
    if (code >= 0 && code <= kMaxScale) {
        Wide x, y;
        if (atScale(a, sa, x) && atScale(b, sb, y)) {
            Wide q;
            bool ok = true;
            if (op == '*') {
                ok = !__builtin_mul_overflow(x, y, &q);
                const int scale = sa + sb;
                if (ok)
                    q = scale >= code ? divRound(q, pow10Wide(scale - code)) : (ok = !__builtin_mul_overflow(q, pow10Wide(code - scale), &q), q);
            } else if (op == '/') {
                const int e = code + sb - sa;
                Wide n = x, d = y;
                if (e >= 0)
                    ok = e <= kMaxScale && !__builtin_mul_overflow(x, pow10Wide(e), &n);
                else
                    ok = -e <= kMaxScale && !__builtin_mul_overflow(y, pow10Wide(-e), &d);
                if (ok)
                    q = divRound(n, d);
            } else {
                const int scale = std::max(sa, sb);
                Wide n, d;
                ok = !__builtin_mul_overflow(x, pow10Wide(scale - sa), &n) && !__builtin_mul_overflow(y, pow10Wide(scale - sb), &d);
                if (ok) {
                    q = n % d;
                    q = scale >= code ? divRound(q, pow10Wide(scale - code)) : q * pow10Wide(code - scale);
                }
            }
            if (ok)
                return resultScaled(ctx, q, code);
        }
    }
    Operand r;
    if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER && (intKind(code) || code == kUnknownResult)) {
        sqlite3_int64 v = 0;
        bool overflow = false;
        if (op == '*')
            overflow = __builtin_mul_overflow(a.i, b.i, &v);
        else if (b.i == -1)
            overflow = op == '/' && __builtin_mul_overflow(a.i, sqlite3_int64(-1), &v);
        else
            v = op == '/' ? a.i / b.i : a.i % b.i;
        if (!overflow) {
            r.type = SQLITE_INTEGER;
            r.i = v;
            return resultTyped(ctx, r, code);
        }
        if (intKind(code))
            return resultError(ctx, overflowMessage(code));
    }
    const double x = a.real(), y = b.real();
    r.type = SQLITE_FLOAT;
    r.d = op == '*' ? x * y : op == '/' ? x / y : std::fmod(x, y);
    if (intKind(code) && op == '/')
        r.d = std::trunc(r.d);
    resultTyped(ctx, r, code);
}

void fnMul(sqlite3_context* ctx, int, sqlite3_value** argv) { typedArithmetic(ctx, argv, '*'); }
void fnDiv(sqlite3_context* ctx, int, sqlite3_value** argv) { typedArithmetic(ctx, argv, '/'); }
void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv) { typedArithmetic(ctx, argv, '%'); }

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

bool isDateTypeName(const QString& base)
{
    return base == u"datetime" || base == u"smalldatetime" || base == u"date" || base == u"datetime2";
}

bool intKindName(const QString& base)
{
    return base == u"int" || base == u"integer" || base == u"smallint" || base == u"tinyint" || base == u"bigint";
}

// A number whose text is longer than the character type it converts to: an integer gives "*"
// in char and varchar, every other number (and an integer in a national type) raises the
// overflow error (an empty text here). Nullopt: a number the statement shows no type for,
// whose text is cut as before.
std::optional<QString> numberTooLong(const QString& source, int valueType, const QString& target)
{
    const bool national = target == u"nchar" || target == u"nvarchar" || target == u"ntext";
    if (intKindName(source) || (source.isEmpty() && valueType == SQLITE_INTEGER))
        return national ? QString() : QStringLiteral("*");
    if (source == u"money" || source == u"smallmoney" || source == u"decimal" || source == u"numeric" || source == u"float"
        || source == u"real")
        return QString();
    return std::nullopt;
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
        // the translator refuses a longer type; a view or trigger written before is held to it
        // here, so that no cast fills gigabytes with blanks
        const int len = t.length > 0 ? std::min(t.length, b.startsWith(u'n') ? 4000 : 8000) : (typeText.contains(u'(') ? -1 : 30);
        if (len > 0 && s.size() > len && number) {
            const std::optional<QString> tooShort = numberTooLong(source.base, vt, b);
            if (tooShort && tooShort->isEmpty())
                return resultError(ctx, QStringLiteral("Arithmetic overflow error converting %1 to data type %2.")
                                            .arg(source.base == u"money" || source.base == u"smallmoney" || source.base.isEmpty()
                                                         || intKindName(source.base)
                                                     ? QStringLiteral("expression")
                                                     : source.base == u"float" || source.base == u"real" ? QStringLiteral("float")
                                                                                                          : QStringLiteral("numeric"),
                                                 b));
            if (tooShort)
                s = *tooShort;
        }
        if (len > 0 && s.size() > len)
            s.truncate(len);
        if ((b == u"char" || b == u"nchar") && len > 0 && s.size() < len) // a fixed length is filled with blanks
            s = s.leftJustified(len, u' ');
        resultText(ctx, s);
        // Marks the text as meant to be text, so that "2024-01-31 10:00:00" converted to
        // varchar does not come back as a date.
        sqlite3_result_subtype(ctx, kTextSubtype);
        return;
    }
    if (vt == SQLITE_TEXT && (b == u"float" || b == u"real" || intKindName(b)) && isDateTypeName(parseTypeName(from).base)) {
        // A date as a number: its days (and the fraction of its day) from 1900-01-01; an
        // integer rounds to the nearest day.
        const std::optional<DateTimeParts> d = dateOf(v);
        if (!d)
            return resultError(ctx, QString::fromLatin1(kBadDate));
        const double days = daysOf(*d);
        if (b == u"float" || b == u"real")
            return sqlite3_result_double(ctx, days);
        const qint64 i = std::llround(days);
        const int code = b == u"tinyint" ? kTinyIntResult : b == u"smallint" ? kSmallIntResult : b == u"bigint" ? kBigIntResult : kIntResult;
        if (!inIntRange(i, code))
            return resultError(ctx, overflowMessage(code));
        return sqlite3_result_int64(ctx, i);
    }
    if (b == u"int" || b == u"integer" || b == u"smallint" || b == u"tinyint" || b == u"bigint") {
        const int code = b == u"tinyint" ? kTinyIntResult : b == u"smallint" ? kSmallIntResult : b == u"bigint" ? kBigIntResult : kIntResult;
        sqlite3_int64 i = 0;
        if (vt == SQLITE_INTEGER) {
            i = sqlite3_value_int64(v);
        } else if (vt == SQLITE_FLOAT) {
            const double d = std::trunc(sqlite3_value_double(v));
            if (!(std::fabs(d) < 9.2e18))
                return resultError(ctx, overflowMessage(code));
            i = static_cast<sqlite3_int64>(d);
        } else {
            const QString s = textOf(v).trimmed();
            bool ok = s.isEmpty();
            i = ok ? 0 : s.toLongLong(&ok);
            if (!ok) {
                resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.").arg(textOf(v), b == u"integer" ? QStringLiteral("int") : b));
                return;
            }
        }
        if (!inIntRange(i, code))
            return resultError(ctx, overflowMessage(code));
        sqlite3_result_int64(ctx, i);
        return;
    }
    if (b == u"float" || b == u"real" || b == u"double" || b == u"decimal" || b == u"numeric" || b == u"money"
        || b == u"smallmoney") {
        double d = 0;
        if (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT) {
            d = sqlite3_value_double(v);
        } else if ((b == u"decimal" || b == u"numeric") && textOf(v).trimmed().isEmpty()) {
            // An empty text is 0 to int, money and float, but no decimal.
            return resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
        } else {
            bool integral = false;
            const auto n = numberOf(textOf(v), &integral);
            if (!n) {
                resultError(ctx, QStringLiteral("Error converting data type varchar to %1.").arg(b == u"float" || b == u"real" ? QStringLiteral("float") : QStringLiteral("numeric")));
                return;
            }
            d = *n;
        }
        if (b == u"money" || b == u"smallmoney") {
            d = roundAway(d, 4);
            // money is a count of ten-thousandths in 64 bits; a double tells no ten-thousandths
            // apart at its ends, so the last of them count as past it
            if (!(std::fabs(d) < kMoneyEnd))
                return resultError(ctx, QString::fromLatin1(kMoneyOverflow));
        } else if ((b == u"decimal" || b == u"numeric")) {
            // decimal(p,s): rounded to s places, and no more than p - s figures before the point
            const int precision = t.length > 0 ? std::min(t.length, kMaxScale) : 18;
            const int scale = std::clamp(t.scale, 0, precision);
            d = roundAway(d, scale);
            if (std::fabs(d) >= std::pow(10.0, precision - scale)) {
                resultError(ctx, QStringLiteral("Arithmetic overflow error converting %1 to data type numeric.")
                                     .arg(vt == SQLITE_TEXT ? QStringLiteral("varchar") : QStringLiteral("numeric")));
                return;
            }
        }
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
            resultNoDate(ctx, v);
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

// tsql_datalength(x, bytes a character, fixed characters, fixed bytes): DATALENGTH, the bytes
// the server keeps a value in; the translator knows them from the value's type (a number's or
// a date's size, n characters of a char(n)), else a text's characters count, trailing blanks
// too.
void fnDataLength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int perChar = sqlite3_value_int(argv[1]), fixedChars = sqlite3_value_int(argv[2]), fixedBytes = sqlite3_value_int(argv[3]);
    if (fixedBytes > 0) {
        sqlite3_result_int(ctx, fixedBytes);
        return;
    }
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_int(ctx, type == SQLITE_INTEGER ? 4 : 8);
        return;
    }
    const qsizetype chars = textOf(argv[0]).size();
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::max<qsizetype>(chars, fixedChars)) * perChar);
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

// A number made an integer the way the server converts to int: toward zero. tsql_int(x, type)
// is POWER of an integer, which the server computes as a float and then checks against the
// integer type of its first argument ("... for type int, value = 2147483648.000000.", 232);
// tsql_int(x) alone is AVG of an integer, always within its operand's range. A double past 64
// bits is no integer at all: converting it would be undefined.
void fnInt(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int code = argc > 1 ? sqlite3_value_int(argv[1]) : kBigIntResult;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(argv[0]);
        if (!inIntRange(i, code))
            return resultError(ctx, QStringLiteral("Arithmetic overflow error for type %1, value = %2.")
                                        .arg(QLatin1String(intTypeName(code)), QString::number(static_cast<double>(i), 'f', 6)));
        sqlite3_result_int64(ctx, i);
        return;
    }
    default:
        if (const auto d = numberArg(ctx, argv[0])) {
            const double t = std::trunc(*d);
            // 2^63 is the first double past the range; NaN and the infinities fail the test too
            if (!(t >= -0x1p63 && t < 0x1p63) || !inIntRange(static_cast<sqlite3_int64>(t), code))
                return resultError(ctx, QStringLiteral("Arithmetic overflow error for type %1, value = %2.")
                                            .arg(QLatin1String(intTypeName(code)), std::isfinite(*d) ? QString::number(*d, 'f', 6) : QStringLiteral("inf")));
            sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(t));
        }
        return;
    }
}

// A value of a money result (`*`, `/`, `+`, `-` of money): the server keeps money in 64 bits
// of ten-thousandths and raises an overflow where a result leaves them, as CAST does.
void fnMoney(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if ((t == SQLITE_FLOAT || t == SQLITE_INTEGER) && !(std::fabs(sqlite3_value_double(argv[0])) < kMoneyEnd))
        return resultError(ctx, QString::fromLatin1(kMoneyOverflow));
    sqlite3_result_value(ctx, argv[0]);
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
    // The server answers varchar(8000) at most: a length outside 1 to 8,000 gives NULL, never a
    // text built to that length.
    const sqlite3_int64 len64 = argc > 1 ? sqlite3_value_int64(argv[1]) : 10;
    if (len64 < 1 || len64 > 8000) {
        sqlite3_result_null(ctx);
        return;
    }
    const int len = static_cast<int>(len64);
    const int dec = static_cast<int>(std::clamp<sqlite3_int64>(argc > 2 ? sqlite3_value_int64(argv[2]) : 0, 0, 16));
    // a number whose figures do not fit fills the length with '*' (rounding 1e308 to two
    // places overflows the double: it has no figures to print)
    const double rounded = roundAway(x, dec);
    QString s = std::isfinite(rounded) ? QString::number(rounded, 'f', dec) : QString(len + 1, u'*');
    if (s.size() > len)
        s = QString(len, u'*');
    resultText(ctx, s.rightJustified(len, u' '));
}

// What ISNUMERIC counts as a number: a text that converts to some numeric type. Money takes a
// currency sign and a plus or minus before or after it, commas among the digits and a point,
// so that '+', '$' and '.' alone are numbers there; a float takes an exponent (e or d) after
// at least one digit.
static bool convertsToANumber(QStringView s)
{
    if (s.isEmpty())
        return false;
    auto currency = [](QChar c) { return c == u'$' || c == u'\u00A2' || c == u'\u00A3' || c == u'\u00A4' || c == u'\u00A5' || c == u'\u20AC'; };
    qsizetype i = 0;
    bool sign = false, symbol = false;
    for (int k = 0; k < 2 && i < s.size(); ++k) {
        if (!sign && (s[i] == u'+' || s[i] == u'-')) {
            sign = true;
            ++i;
        } else if (!symbol && currency(s[i])) {
            symbol = true;
            ++i;
        }
    }
    qsizetype digits = 0;
    bool point = false, commas = false;
    for (; i < s.size(); ++i) {
        if (s[i].isDigit() && s[i].unicode() < 0x80)
            ++digits;
        else if (s[i] == u',' && !point)
            commas = true;
        else if (s[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    if (i == s.size())
        return true;
    // an exponent: the float's form only
    if (symbol || commas || digits == 0 || !(s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D'))
        return false;
    ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype exponent = 0;
    for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 0x80; ++i)
        ++exponent;
    return exponent > 0 && i == s.size();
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
    sqlite3_result_int(ctx, convertsToANumber(textOf(argv[0]).trimmed()) ? 1 : 0);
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
    // the length is an int; beyond it the server's own conversion fails first
    const sqlite3_int64 n64 = argc > 1 ? sqlite3_value_int64(argv[1]) : 0;
    const int n = static_cast<int>(std::clamp<sqlite3_int64>(n64, -400, 400));
    const bool truncate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(argv[0]);
        if (n >= 0)
            return sqlite3_result_int64(ctx, i);
        // whole numbers round exactly, in 128 bits: a unit past 19 figures is no longer a
        // 64-bit number, and rounding at 10^-n beyond every figure gives 0
        if (n < -19)
            return sqlite3_result_int64(ctx, 0);
        const Wide unit = pow10Wide(-n);
        const Wide q = truncate ? Wide(i) / unit : divRound(Wide(i), unit);
        const Wide r = q * unit;
        if (!fits64(r))
            return resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type numeric."));
        return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
    }
    const double f = std::pow(10.0, n);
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
    if (!std::isfinite(atScale) || f == 0) // places past a double's figures: the number stays; before them all: 0
        return sqlite3_result_double(ctx, f == 0 ? 0.0 : x);
    const double nudged = atScale + (atScale >= 0 ? 1 : -1) * std::fabs(atScale) * 4 * std::numeric_limits<double>::epsilon();
    sqlite3_result_double(ctx, (truncate ? std::trunc(atScale) : std::round(nudged)) / f);
}

} // namespace server::tsql
