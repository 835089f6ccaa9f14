#include "platform/odbc/mapping.h"
#include <sql.h>
#include <sqlext.h>

namespace odbc {

namespace {
// SQL Server's own types, beyond the ODBC standard ones.
constexpr int kSsTime2 = -154;
constexpr int kSsTimestampOffset = -155;
} // namespace

ColumnKind columnKind(int sqlType)
{
    switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
        return ColumnKind::SmallInteger;
    case SQL_INTEGER:
    case SQL_BIGINT:
        return ColumnKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return ColumnKind::Double;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return ColumnKind::Decimal;
    case SQL_BIT:
        return ColumnKind::Boolean;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return ColumnKind::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME:
    case kSsTime2:
        return ColumnKind::Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
    case kSsTimestampOffset:
        return ColumnKind::Timestamp;
    default:
        // Character types, GUIDs, and binary columns (which the driver renders as hex text):
        // the data access layer has no byte-array value.
        return ColumnKind::Text;
    }
}

db::Value decimalValue(const QString& text, int scale)
{
    // The data access layer's own reading of a number text: exact, digit by digit, so that
    // amounts keep every cent, and rounded on the written digits when there are more than four.
    const db::Value written(text.trimmed());
    const double d = written.toDouble(); // Type mismatch for a text that is no number
    if (scale > 4)
        return db::Value(d);
    try {
        return db::Value(written.toCurrency());
    } catch (const db::Error&) {
        return db::Value(d); // beyond the currency range
    }
}

db::Error errorFrom(const std::vector<Diagnostic>& records, const QString& fallback, bool underTimeLimit)
{
    for (const auto& r : records)
        if (r.state == QLatin1String("HYT00") || (underTimeLimit && r.state == QLatin1String("57014")))
            return db::Error(QString::fromLatin1(kTimeoutDescription), db::kTimeout);
    if (records.empty())
        return db::Error(fallback);
    const Diagnostic* chosen = &records.front();
    for (const auto& r : records) {
        if (!r.state.startsWith(QLatin1String("01"))) {
            chosen = &r;
            break;
        }
    }
    return db::Error(chosen->message, chosen->native);
}

QString commandStatement(const db::Command& command)
{
    switch (command.commandType) {
    case db::CommandType::StoredProcedure: {
        const auto& params = command.parameters;
        const bool returns = !params.empty() && params.front().direction == db::ParameterDirection::ReturnValue;
        const auto markers = params.size() - (returns ? 1 : 0);
        QString text = returns ? QStringLiteral("{? = call ") : QStringLiteral("{call ");
        text += command.commandText.trimmed();
        if (markers > 0) {
            QStringList q;
            for (std::size_t i = 0; i < markers; ++i)
                q << QStringLiteral("?");
            text += QLatin1Char('(') + q.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return text + QLatin1Char('}');
    }
    case db::CommandType::Text:
        return command.commandText;
    default:
        throw db::Error(QStringLiteral("The command type is not supported by this connection."));
    }
}

} // namespace odbc
