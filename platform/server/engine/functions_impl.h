#pragma once
// The pieces the server's functions share across their files (functions_dates.cpp,
// functions_texts.cpp, functions_conversions.cpp, functions.cpp); not for use elsewhere.
#include "platform/server/engine/functions.h"
#include <QString>
#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace server::tsql {

inline constexpr const char* kBadDate = "Conversion failed when converting date and/or time from character string.";
// How often a loop over a long input looks at the clock.
inline constexpr qsizetype kCheckEvery = 1 << 14;
// Money is a count of ten-thousandths in 64 bits; a double tells no ten-thousandths apart at its
// ends, so the last of them count as past it.
inline constexpr double kMoneyEnd = 922337203685477.5807;
inline constexpr const char* kMoneyOverflow = "Arithmetic overflow error converting expression to data type money.";
// The characters a text of the result type `code` (kTextResult ...) keeps: 8,000 for a
// varchar, 4,000 for an nvarchar, as many as the engine holds (`maxChars`) for a max type.
qsizetype textLimit(int code, qsizetype maxChars);
// The most characters one value of the connection holds (SQLite's length limit, in bytes).
qsizetype engineTextLimit(sqlite3_context* ctx);

// functions.cpp: values in and out, and the time limit
QString textOf(sqlite3_value* v);
void resultText(sqlite3_context* ctx, const QString& s);
void resultError(sqlite3_context* ctx, const QString& s);
QString numberText(double d);
QString asText(sqlite3_value* v);
std::optional<DateTimeParts> dateOf(sqlite3_value* v);
void resultNoDate(sqlite3_context* ctx, sqlite3_value* v);
bool inDateRange(const QDateTime& t);
std::optional<double> numberOf(const QString& text, bool* integral);
void resultNumber(sqlite3_context* ctx, double d, bool integral);
bool anyNull(int argc, sqlite3_value** argv);
QDateTime utcOf(const DateTimeParts& d);
double roundAway(double x, int decimals);
bool outOfTime(sqlite3_context* ctx);

// functions_dates.cpp
bool digitsAt(QStringView s, qsizetype& i, int minCount, int maxCount, int& out);
bool parseTime(QStringView s, qsizetype i, DateTimeParts& d);
void setTimeOfDay(DateTimeParts& d, qint64 msOfDay);
int fullYear(int y, int digits);
void fnToDate(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**);
void datePartOf(sqlite3_context* ctx, sqlite3_value* v, int which);
void fnYear(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnMonth(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDay(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnDateTrunc(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnIsDate(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDateName(sqlite3_context* ctx, int, sqlite3_value** argv);

// functions_texts.cpp
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv);
void leftRight(sqlite3_context* ctx, sqlite3_value** argv, bool left);
void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv);
bool elementMatches(QStringView pat, qsizetype p, QChar c, qsizetype& next);
std::optional<bool> likeMatch(QStringView s, QStringView pat, sqlite3_context* ctx);
// The server matches a text of the code page with any number of its trailing blanks taken off
// (those of the pattern count): `matchFirst(n)` matches the text's first n characters, `end` is
// the text's length without its trailing blanks. Every element of the pattern but `%` takes one
// character, so blanks beyond the pattern's length are a `%`'s if anything's and are not tried.
// Nullopt when a try ran out of time.
template <class MatchFirst>
std::optional<bool> matchesSomeTrailingBlanksOff(size_t size, size_t end, size_t patternSize, MatchFirst matchFirst)
{
    const size_t blanks = std::min(size - end, patternSize);
    for (size_t kept = 0; kept <= blanks; ++kept) {
        const std::optional<bool> m = matchFirst(end + kept);
        if (!m || *m)
            return m;
    }
    return false;
}
void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnLikeNational(sqlite3_context* ctx, int, sqlite3_value** argv);
std::vector<qsizetype> segmentElements(QStringView pat, qsizetype from, qsizetype* end);
bool segmentAt(QStringView s, qsizetype i, QStringView pat, const std::vector<qsizetype>& elements);
void fnPatIndex(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnStuff(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnReverse(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnAscii(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnChar(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnSubstring(sqlite3_context* ctx, int, sqlite3_value** argv);

// functions_conversions.cpp
// The integer result codes (kTinyIntResult ...): the type's name, its range, its overflow.
const char* intTypeName(int code);
bool intKind(int code);
bool inIntRange(sqlite3_int64 v, int code);
QString overflowMessage(int code);
double daysOf(const DateTimeParts& d);
void fnAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnSub(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnChain(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnExact(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnMul(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDiv(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDataLength(sqlite3_context* ctx, int, sqlite3_value** argv);
void castTo(sqlite3_context* ctx, sqlite3_value* v, const QString& typeText, int style, bool hasStyle, const QString& from = QString());
void fnCast(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnMoneyDiv(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnInt(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnMoney(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnNum(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv);
void roundingFn(sqlite3_context* ctx, sqlite3_value* v, double (*f)(double));
void fnCeiling(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnFloor(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv);

} // namespace server::tsql
