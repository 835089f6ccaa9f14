#include "platform/server/engine/functions_impl.h"
#include "platform/server/engine/collation.h"
#include "platform/db/value.h"
#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace server::tsql {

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
        // A number used as a date counts days from the zero date, within the days a datetime holds.
        const double days = sqlite3_value_double(v);
        if (!(days >= -53690.0 && days < 2958464.0))
            return std::nullopt;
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

// The error for a value dateOf could not read: a number of days out of range overflows, a
// text is no date.
void resultNoDate(sqlite3_context* ctx, sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    resultError(ctx, QString::fromLatin1(type == SQLITE_INTEGER || type == SQLITE_FLOAT ? kDateNumberOverflow : kBadDate));
}

bool inDateRange(const QDateTime& t)
{
    static const QDateTime first(QDate(1753, 1, 1), QTime(0, 0), Qt::UTC);
    static const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59, 997), Qt::UTC);
    return t.isValid() && t >= first && t <= last;
}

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
    return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second, d.ms), Qt::UTC);
}

double roundAway(double x, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(x * f) / f; // std::round rounds halves away from zero, as the server does
}

qsizetype textLimit(int code, qsizetype maxChars)
{
    switch (code) {
    case kNationalTextResult: return 4000;
    case kMaxTextResult: return maxChars;
    default: return 8000;
    }
}

qsizetype engineTextLimit(sqlite3_context* ctx)
{
    // a character takes up to three bytes of UTF-8
    return sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1) / 3;
}

bool outOfTime(sqlite3_context* ctx)
{
    auto* limit = static_cast<TimeLimit*>(sqlite3_user_data(ctx));
    if (!limit || !limit->passed())
        return false;
    sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
    return true;
}

// SUM over money. Amounts are stored as binary floating point, so adding them up the
// ordinary way leaves noise in the last digits (a paid-up account summing to -1.8E-12
// instead of 0), and balances are compared with 0. Values that have at most four decimals
// (every amount the office enters) are added exactly in ten-thousandths; as soon as one value
// has more, the sum falls back to compensated floating-point addition.
struct MoneySum {
    // SQLite hands the step a zero-filled block (no constructor runs), so every member's
    // starting state is its zero.
    long long units;      // exact sum in 1/10000 while !inexact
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
                         || __builtin_add_overflow(s->units, part, &s->units)))
            s->inexact = true;
    } else {
        d = sqlite3_value_double(v); // text that is not a number reads as 0, as SQLite's own sum
        s->fraction = true;
        if (!s->inexact) {
            const double x = d * 10000.0;
            const double r = std::nearbyint(x);
            if (!(std::isfinite(x) && std::fabs(x) < 9e15 && std::fabs(x - r) <= 1e-6 * std::max(1.0, std::fabs(r))
                  && !__builtin_add_overflow(s->units, static_cast<long long>(r), &s->units)))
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
        sqlite3_result_int64(ctx, s->units / 10000);
        return;
    }
    if (!s->fraction) { // integers too large for the exact sum: add them as SQLite does
        sqlite3_result_double(ctx, s->fsum + s->comp);
        return;
    }
    if (!s->inexact)
        sqlite3_result_double(ctx, static_cast<double>(s->units / 10000) + static_cast<double>(s->units % 10000) / 10000.0);
    else
        sqlite3_result_double(ctx, s->fsum + s->comp);
}

// AVG of integers, tsql_avg(x, type): the server sums them in the integer type (int for
// tinyint, smallint and int), so a sum past its range is the overflow SUM raises; the average
// is that sum divided by the count, truncated toward zero. A window function too.
struct IntAverage {
    long long sum, count; // zero-filled by SQLite, like MoneySum
    int code;             // the sum's type, from the second argument
    bool wide;            // the sum left 64 bits: past every integer type
};

static void intAverageStep(sqlite3_context* ctx, sqlite3_value** argv, int sign)
{
    auto* a = static_cast<IntAverage*>(sqlite3_aggregate_context(ctx, sizeof(IntAverage)));
    if (!a || sqlite3_value_numeric_type(argv[0]) == SQLITE_NULL)
        return;
    a->code = sqlite3_value_int(argv[1]);
    const double d = sqlite3_value_double(argv[0]);
    const bool inRange = std::fabs(d) < 9.2e18;
    const long long v = sqlite3_value_type(argv[0]) == SQLITE_INTEGER ? sqlite3_value_int64(argv[0]) : inRange ? static_cast<long long>(std::trunc(d)) : 0;
    if (!inRange || (sign > 0 ? __builtin_add_overflow(a->sum, v, &a->sum) : __builtin_sub_overflow(a->sum, v, &a->sum)))
        a->wide = true;
    a->count += sign;
}

static void intAverageValue(sqlite3_context* ctx)
{
    auto* a = static_cast<IntAverage*>(sqlite3_aggregate_context(ctx, 0));
    if (!a || a->count == 0)
        return sqlite3_result_null(ctx);
    if (a->wide || !inIntRange(a->sum, a->code))
        return resultError(ctx, overflowMessage(a->code));
    sqlite3_result_int64(ctx, a->sum / a->count);
}

// tsql_single(x): the value of a subquery used as a value, which may give one row at most.
struct Single {
    sqlite3_value* value; // zero-filled by SQLite; a copy of the first row's value
    bool failed;
};

static void singleStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* s = static_cast<Single*>(sqlite3_aggregate_context(ctx, sizeof(Single)));
    if (!s || s->failed)
        return;
    if (s->value) {
        s->failed = true;
        return resultError(ctx, QString::fromLatin1(kSubqueryRows));
    }
    s->value = sqlite3_value_dup(argv[0]);
    if (!s->value)
        sqlite3_result_error_nomem(ctx);
}

static void singleFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<Single*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->value)
        return sqlite3_result_null(ctx);
    if (s->failed)
        resultError(ctx, QString::fromLatin1(kSubqueryRows));
    else
        sqlite3_result_value(ctx, s->value);
    sqlite3_value_free(s->value);
}

void registerFunctions(sqlite3* db, std::function<QDateTime()>* now, TimeLimit* limit)
{
    registerCollation(db, limit);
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
        {"tsql_replicate", 3, fnReplicate, true}, {"tsql_replace", 4, fnReplace, true},
        {"tsql_char", 1, fnChar, true},       {"tsql_int", 2, fnInt, true},
        {"tsql_money", 1, fnMoney, true},     {"tsql_datediff", 4, fnDateDiff, true},
        {"datetrunc", 2, fnDateTrunc, true},  {"isdate", 1, fnIsDate, true},
        {"tsql_concat", -1, fnConcat, true},
        {"ceiling", 1, fnCeiling, true},      {"floor", 1, fnFloor, true},
        {"round", 1, fnRound, true},          {"round", 2, fnRound, true},
        {"round", 3, fnRound, true},          {"tsql_sub", 2, fnSub, true},
        {"tsql_like", 2, fnLike, true},       {"tsql_like", 3, fnLike, true},          {"tsql_chain", -1, fnChain, true},       {"patindex", 2, fnPatIndex, true},
        {"tsql_like_national", 3, fnLikeNational, true},
        {"datename", 2, fnDateName, true},    {"stuff", 4, fnStuff, true},
        {"reverse", 1, fnReverse, true},      {"ascii", 1, fnAscii, true},
        {"tsql_cast", 3, fnCast, true},       {"tsql_convert", 4, fnConvert, true},
        {"tsql_mdiv", 2, fnMoneyDiv, true},   {"tsql_int", 1, fnInt, true},
        {"replace", 3, fnReplace, true},      {"substring", 3, fnSubstring, true},
        {"tsql_add", 3, fnAdd, true},         {"tsql_sub", 3, fnSub, true},
        {"tsql_exact", 2, fnExact, true},     {"tsql_mul", 5, fnMul, true},
        {"tsql_div", 5, fnDiv, true},         {"tsql_mod", 5, fnMod, true},
        {"tsql_datalength", 4, fnDataLength, true},
    };
    for (const Fn& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   f.name == std::string_view("getdate") ? static_cast<void*>(now) : static_cast<void*>(limit), f.fn,
                                   nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, fnSumStep,
                               fnSumFinal, nullptr);
    sqlite3_create_function_v2(db, "tsql_single", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, singleStep, singleFinal, nullptr);
    sqlite3_create_window_function(
        db, "tsql_avg", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) { intAverageStep(ctx, argv, 1); }, intAverageValue, intAverageValue,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) { intAverageStep(ctx, argv, -1); }, nullptr);
}

} // namespace server::tsql
