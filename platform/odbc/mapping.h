#pragma once
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include <QString>
#include <vector>

// The parts of the ODBC connection that need no driver: how a column's SQL type becomes a
// db::Value, how the driver's diagnostics become a db::Error, and the call text of a command.
namespace odbc {

// How a column is fetched and which db::Value it becomes.
enum class ColumnKind {
    SmallInteger, // tinyint, smallint: Integer
    Integer,      // int, bigint: Long (Double when a bigint does not fit)
    Double,       // real, float, double
    Decimal,      // decimal, numeric, money: Currency when the scale is at most 4, else Double
    Boolean,      // bit
    Date,         // date: Date at midnight
    Time,         // time: Date on day zero (30 Dec 1899), the classic time-only date
    Timestamp,    // datetime, smalldatetime, datetime2, datetimeoffset: Date
    Text,         // char, varchar, text and their national forms, and anything else, as text
};

ColumnKind columnKind(int sqlType);

// A decimal as the driver renders it ("-12.3400", "5", ".5"). Scale at most 4 and within
// the currency range gives Currency, exactly; anything else gives Double. Throws db::Error
// (type mismatch) for a text that is not a number.
db::Value decimalValue(const QString& text, int scale);

// One diagnostic record of SQLGetDiagRec.
struct Diagnostic {
    QString state;   // SQLSTATE, five characters
    int native = 0;  // the server's own error number
    QString message; // the full text, driver prefixes included
};

inline constexpr auto kTimeoutDescription = "Query timeout expired";

// The error of a failed ODBC call. A time-out (HYT00) in any record gives "Query timeout
// expired" with number db::kTimeout; so does a statement the server cancelled (57014) while
// it ran under a time limit, since a driver may enforce the limit on the server (psqlODBC
// does) and the client never cancels a statement itself. Otherwise the first record that is
// not a warning (class 01) describes the error, with the server's message text unchanged and
// its native number; the first record serves when all are warnings. `fallback` is the
// description when the driver left no record at all.
db::Error errorFrom(const std::vector<Diagnostic>& records, const QString& fallback, bool underTimeLimit = false);

// The statement text of a command: a stored procedure becomes the call escape
// "{call <name>(?, ...)}" with one marker per parameter ("{? = call <name>(...)}" when the
// first parameter is the return value); a text command is sent as it is. Throws db::Error
// for other command types.
QString commandStatement(const db::Command& command);

} // namespace odbc
