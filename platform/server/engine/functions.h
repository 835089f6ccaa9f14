#pragma once
#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

struct sqlite3;

// The hospital server's built-in scalar functions on SQLite, and the date handling they share
// with the dialect translator.
//
// Dates live in the file as ISO text "yyyy-mm-dd hh:mm:ss" (no zone), with ".fff" where the
// milliseconds are not 0: such text sorts and compares like the dates themselves, so ordinary
// indexes, BETWEEN and MAX/MIN work.
namespace server::tsql {

// The server's datetime holds 1753-01-01 to 9999-12-31: a number of days beyond fails to
// convert, and arithmetic that leaves the range fails rather than wrapping.
inline constexpr const char* kDateNumberOverflow = "Arithmetic overflow error converting expression to data type datetime.";
// A max text grows no further than SQLite holds a value (a billion bytes); the server's own limit is 2 GB.
inline constexpr const char* kTextTooLong = "Attempting to grow LOB beyond maximum allowed size of 2,147,483,647 bytes.";
inline constexpr const char* kSubqueryRows = "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, <, <= , >, >= "
                                             "or when the subquery is used as an expression.";
inline constexpr const char* kDateAddOverflow = "Adding a value to a 'datetime' column caused an overflow.";
inline constexpr const char* kDateDiffOverflow =
    "The datediff function resulted in an overflow. The number of dateparts separating two date/time instances is too large. "
    "Try to use datediff with a less precise datepart.";

struct DateTimeParts {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int ms = 0; // milliseconds as the server keeps them: .000, .003 or .007 and their tens
};

// Reads a date the way the hospital server reads a character string: month first
// ("mm/dd/yyyy", "m-d-yy", with an optional "hh:mm[:ss[.fff]] [AM|PM]"), ISO ("yyyy-mm-dd",
// "yyyy-mm-ddThh:mm:ss"), "yyyymmdd" and "yyyy/mm/dd". `style` 103, 104, 105 (and 3, 4, 5)
// read the day first. An empty or blank text is the server's zero date, 1900-01-01.
std::optional<DateTimeParts> parseDate(QStringView text, int style = 0);
// Strictly "yyyy-mm-dd hh:mm:ss[.fff]" (or only "yyyy-mm-dd" when `dateOnlyOk`): the stored form.
std::optional<DateTimeParts> parseIso(const char* text, int length, bool dateOnlyOk);

QString isoText(const DateTimeParts& d);
QString isoText(const QDateTime& d);
QDateTime toQDateTime(const DateTimeParts& d);
DateTimeParts fromQDateTime(const QDateTime& d);
// The text CONVERT(varchar, date, style) gives.
QString formatDate(const DateTimeParts& d, int style);

// The time limit of the request being run. SQLite looks at it only between the steps of a
// statement; the functions that loop over their input, and the translation of a long text,
// look at it themselves now and then.
// Each look counts one in `looks`: the server's measure of work done (Server::workDone), which
// tests bound in place of a clock. `clock`, when set, stands for the steady clock (a test's).
struct TimeLimit {
    std::optional<std::chrono::steady_clock::time_point> until;
    bool expired = false;
    quint64 looks = 0;
    std::function<std::chrono::steady_clock::time_point()> clock;
    std::chrono::steady_clock::time_point now() const { return clock ? clock() : std::chrono::steady_clock::now(); }
    // True (and remembered) once the limit has passed.
    bool passed()
    {
        ++looks;
        if (!expired && until && now() > *until)
            expired = true;
        return expired;
    }
};

// Registers the functions the translated statements call: tsql_add, tsql_sub, tsql_chain, tsql_cast,
// tsql_convert, tsql_todate, tsql_num, tsql_left, tsql_right, tsql_like, tsql_mdiv (kept for views translated before tsql_div), tsql_int,
// tsql_exact, tsql_mul, tsql_div, tsql_mod,
// and under their own names getdate, len, year, month, day, datediff, dateadd, datepart,
// datename, str, charindex, patindex, space, replicate, stuff, reverse, ascii, isnumeric,
// ceiling, floor, round, replace and substring (the server's, in place of SQLite's); and
// the collation NOCASE of the text columns, which also disregards trailing blanks as the
// server's comparisons do. `now` is the server's clock.
// A function that runs out of time fails with SQLITE_INTERRUPT and marks `limit` expired.
void registerFunctions(sqlite3* db, std::function<QDateTime()>* now, TimeLimit* limit);

// The subtype CONVERT/CAST to a character type gives its result.
inline constexpr unsigned kTextSubtype = 'T';

// The type the translator gives a result of `+`, `-`, `*`, `/` and `%`, passed as the last
// argument of tsql_add, tsql_sub, tsql_chain, tsql_mul, tsql_div, tsql_mod and tsql_exact: a
// scale 0 to 38 is a decimal (money is scale 4), computed exactly and rounded there, half away
// from zero; the integer kinds are checked against their range; float and a type the
// statement does not show are computed as binary floating point (an integer by integer
// division stays an integer).
inline constexpr int kTinyIntResult = 101;
inline constexpr int kSmallIntResult = 102;
inline constexpr int kIntResult = 104;
inline constexpr int kBigIntResult = 108;
inline constexpr int kFloatResult = 200;
inline constexpr int kUnknownResult = 201;
inline constexpr int kMaxScale = 38;
// A text result: a varchar keeps 8,000 characters, an nvarchar 4,000, a max type what the
// engine holds. The last argument of tsql_add, tsql_sub and tsql_chain where the statement shows
// texts, and of tsql_replicate and tsql_replace.
inline constexpr int kTextResult = 301;
inline constexpr int kNationalTextResult = 302;
inline constexpr int kMaxTextResult = 303;

} // namespace server::tsql
