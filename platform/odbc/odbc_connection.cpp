#include "platform/odbc/odbc_connection.h"
#include "platform/db/error.h"
#include "platform/odbc/mapping.h"
#include <QDateTime>
#include <algorithm>
#include <limits>
#include <sql.h>
#include <sqlext.h>

namespace odbc {

namespace {

// The wide (UTF-16) entry points on both unixODBC and Windows, so that names with an "Ñ"
// survive whatever code page the workstation runs.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use UTF-16 wide characters");

std::vector<SQLWCHAR> wide(const QString& s)
{
    std::vector<SQLWCHAR> w(static_cast<std::size_t>(s.size()) + 1, 0);
    std::copy(s.utf16(), s.utf16() + s.size(), w.begin());
    return w;
}

QString fromWide(const SQLWCHAR* p, qsizetype n)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), n);
}

std::vector<Diagnostic> diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    std::vector<Diagnostic> out;
    if (handle == SQL_NULL_HANDLE)
        return out;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> message(1024, 0);
        SQLSMALLINT length = 0;
        SQLRETURN r = SQLGetDiagRecW(type, handle, i, state, &native, message.data(),
                                     static_cast<SQLSMALLINT>(message.size()), &length);
        if (r == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.assign(static_cast<std::size_t>(length) + 1, 0);
            r = SQLGetDiagRecW(type, handle, i, state, &native, message.data(),
                               static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(r))
            break;
        const auto n = std::clamp<qsizetype>(length, 0, static_cast<qsizetype>(message.size()) - 1);
        out.push_back({fromWide(state, 5), static_cast<int>(native), fromWide(message.data(), n)});
    }
    return out;
}

void checkCall(SQLRETURN r, SQLSMALLINT type, SQLHANDLE handle, const char* fallback, bool underTimeLimit = false)
{
    if (r == SQL_ERROR || r == SQL_INVALID_HANDLE)
        throw errorFrom(diagnostics(type, handle), QString::fromLatin1(fallback), underTimeLimit);
}

// One statement handle per statement text, freed when the text has been read.
class Statement {
public:
    Statement(SQLHDBC dbc, int timeoutSeconds) : timeLimited(timeoutSeconds > 0)
    {
        checkCall(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h), SQL_HANDLE_DBC, dbc, "The statement could not be prepared.");
        // A driver that cannot limit the time (the attribute refused) runs the statement
        // without a limit rather than refusing every statement.
        SQLSetStmtAttrW(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(0, timeoutSeconds))),
                        SQL_IS_UINTEGER);
    }
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, h); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void check(SQLRETURN r) const { checkCall(r, SQL_HANDLE_STMT, h, "The statement failed.", timeLimited); }

    void execute(const QString& text)
    {
        auto w = wide(text);
        const SQLRETURN r = SQLExecDirectW(h, w.data(), static_cast<SQLINTEGER>(text.size()));
        // No data: a searched update or delete that touched no row.
        if (r != SQL_NO_DATA)
            check(r);
    }

    SQLHSTMT h = SQL_NULL_HSTMT;
    bool timeLimited;
};

struct Column {
    QString name;
    ColumnKind kind;
    int scale;
};

template <typename T> bool getData(const Statement& st, SQLUSMALLINT col, SQLSMALLINT cType, T& out)
{
    SQLLEN ind = 0;
    st.check(SQLGetData(st.h, col, cType, &out, sizeof(T), &ind));
    return ind != SQL_NULL_DATA;
}

db::Value textValue(const Statement& st, SQLUSMALLINT col)
{
    QString text;
    std::vector<SQLWCHAR> buf(4096, 0);
    const auto capacity = static_cast<SQLLEN>(buf.size()) - 1; // characters, less the terminator
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN r = SQLGetData(st.h, col, SQL_C_WCHAR, buf.data(), static_cast<SQLLEN>(buf.size() * sizeof(SQLWCHAR)), &ind);
        if (r == SQL_NO_DATA)
            break;
        st.check(r);
        if (ind == SQL_NULL_DATA)
            return db::Value::null();
        const SQLLEN chars = ind == SQL_NO_TOTAL ? capacity : std::min<SQLLEN>(capacity, ind / static_cast<SQLLEN>(sizeof(SQLWCHAR)));
        text += fromWide(buf.data(), chars);
        if (r == SQL_SUCCESS)
            break;
        // With info: the text was longer than the buffer (01004); the next call gives the rest.
    }
    return db::Value(text);
}

db::Value fieldValue(const Statement& st, SQLUSMALLINT col, const Column& c)
{
    switch (c.kind) {
    case ColumnKind::SmallInteger:
    case ColumnKind::Integer: {
        SQLBIGINT v = 0;
        if (!getData(st, col, SQL_C_SBIGINT, v))
            return db::Value::null();
        if (c.kind == ColumnKind::SmallInteger && v >= INT16_MIN && v <= INT16_MAX)
            return db::Value(static_cast<std::int16_t>(v));
        return db::Value(static_cast<std::int64_t>(v));
    }
    case ColumnKind::Double: {
        SQLDOUBLE v = 0;
        return getData(st, col, SQL_C_DOUBLE, v) ? db::Value(static_cast<double>(v)) : db::Value::null();
    }
    case ColumnKind::Decimal: {
        // As text: a double would lose cents of large amounts. Read whole, piece by piece: a
        // server whose numbers have no fixed precision can send more digits than any buffer
        // holds, and a cut text would be a smaller number.
        const db::Value text = textValue(st, col);
        return text.isNull() ? text : decimalValue(text.toString(), c.scale);
    }
    case ColumnKind::Boolean: {
        SQLCHAR v = 0;
        return getData(st, col, SQL_C_BIT, v) ? db::Value(v != 0) : db::Value::null();
    }
    case ColumnKind::Date: {
        SQL_DATE_STRUCT v{};
        if (!getData(st, col, SQL_C_TYPE_DATE, v))
            return db::Value::null();
        return db::Value(QDate(v.year, v.month, v.day));
    }
    case ColumnKind::Time: {
        SQL_TIME_STRUCT v{};
        if (!getData(st, col, SQL_C_TYPE_TIME, v))
            return db::Value::null();
        return db::Value(QDateTime(QDate(1899, 12, 30), QTime(v.hour, v.minute, v.second)));
    }
    case ColumnKind::Timestamp: {
        SQL_TIMESTAMP_STRUCT v{};
        if (!getData(st, col, SQL_C_TYPE_TIMESTAMP, v))
            return db::Value::null();
        return db::Value(QDateTime(QDate(v.year, v.month, v.day),
                                   QTime(v.hour, v.minute, v.second, static_cast<int>(v.fraction / 1000000))));
    }
    case ColumnKind::Text:
        break;
    }
    return textValue(st, col);
}

db::Recordset readSet(const Statement& st, SQLSMALLINT count)
{
    std::vector<Column> columns;
    QStringList names;
    for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
        std::vector<SQLWCHAR> name(256, 0);
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLRETURN r = SQLDescribeColW(st.h, i, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength, &type, &size, &digits, &nullable);
        st.check(r);
        if (nameLength >= static_cast<SQLSMALLINT>(name.size())) {
            name.assign(static_cast<std::size_t>(nameLength) + 1, 0);
            st.check(SQLDescribeColW(st.h, i, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength, &type, &size, &digits, &nullable));
        }
        const auto n = std::clamp<qsizetype>(nameLength, 0, static_cast<qsizetype>(name.size()) - 1);
        columns.push_back({fromWide(name.data(), n), columnKind(type), digits});
        names << columns.back().name;
    }
    std::vector<std::vector<db::Value>> rows;
    for (;;) {
        const SQLRETURN r = SQLFetch(st.h);
        if (r == SQL_NO_DATA)
            break;
        st.check(r);
        std::vector<db::Value> row;
        row.reserve(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c)
            row.push_back(fieldValue(st, static_cast<SQLUSMALLINT>(c + 1), columns[c]));
        rows.push_back(std::move(row));
    }
    return db::Recordset(names, std::move(rows));
}

// Every result of the statement in order; results without columns (row counts of
// inserts and updates inside a procedure) are passed over.
std::vector<db::Recordset> readAll(const Statement& st)
{
    std::vector<db::Recordset> sets;
    for (;;) {
        SQLSMALLINT count = 0;
        st.check(SQLNumResultCols(st.h, &count));
        if (count > 0)
            sets.push_back(readSet(st, count));
        const SQLRETURN r = SQLMoreResults(st.h);
        if (r == SQL_NO_DATA)
            break;
        st.check(r);
    }
    return sets;
}

// The buffer of one command parameter; it must stay where it is from binding until the
// output values have been read.
struct Bound {
    std::vector<SQLWCHAR> text;
    std::vector<SQLCHAR> number;
    SQLINTEGER integer = 0;
    SQLDOUBLE real = 0;
    SQL_TIMESTAMP_STRUCT stamp{};
    SQLLEN ind = 0;
};

QString currencyText(db::Currency c)
{
    const bool negative = c.isNegative();
    const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(c.tenThousandths()) : static_cast<std::uint64_t>(c.tenThousandths());
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 10000)
        .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
}

void bindParameter(const Statement& st, SQLUSMALLINT n, const db::Parameter& p, Bound& b)
{
    using Dir = db::ParameterDirection;
    const SQLSMALLINT io = p.direction == Dir::Input         ? SQL_PARAM_INPUT
                           : p.direction == Dir::InputOutput ? SQL_PARAM_INPUT_OUTPUT
                                                             : SQL_PARAM_OUTPUT;
    const bool sends = p.direction == Dir::Input || p.direction == Dir::InputOutput;
    const bool sendsNull = sends && p.value.isNull();
    b.ind = sendsNull ? SQL_NULL_DATA : 0;

    SQLSMALLINT cType = 0, sqlType = 0, digits = 0;
    SQLULEN size = 0;
    SQLPOINTER buffer = nullptr;
    SQLLEN bufferLength = 0;
    switch (p.type) {
    case db::DataType::VarChar: {
        const QString value = sends && !sendsNull ? p.value.toString() : QString();
        const auto capacity = std::max<qsizetype>({static_cast<qsizetype>(p.size), value.size(), 1});
        b.text.assign(static_cast<std::size_t>(capacity) + 1, 0);
        std::copy(value.utf16(), value.utf16() + value.size(), b.text.begin());
        if (sends && !sendsNull)
            b.ind = static_cast<SQLLEN>(value.size() * sizeof(SQLWCHAR));
        cType = SQL_C_WCHAR;
        sqlType = SQL_VARCHAR;
        size = static_cast<SQLULEN>(capacity);
        buffer = b.text.data();
        bufferLength = static_cast<SQLLEN>(b.text.size() * sizeof(SQLWCHAR));
        break;
    }
    case db::DataType::Integer:
        if (sends && !sendsNull)
            b.integer = p.value.toLong();
        cType = SQL_C_SLONG;
        sqlType = SQL_INTEGER;
        buffer = &b.integer;
        break;
    case db::DataType::Double:
        if (sends && !sendsNull)
            b.real = p.value.toDouble();
        cType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        size = 15;
        buffer = &b.real;
        break;
    case db::DataType::Currency: {
        const QByteArray value = sends && !sendsNull ? currencyText(p.value.toCurrency()).toLatin1() : QByteArray();
        b.number.assign(64, 0);
        std::copy(value.begin(), value.end(), b.number.begin());
        if (sends && !sendsNull)
            b.ind = SQL_NTS;
        cType = SQL_C_CHAR;
        sqlType = SQL_DECIMAL;
        size = 19;
        digits = 4;
        buffer = b.number.data();
        bufferLength = static_cast<SQLLEN>(b.number.size());
        break;
    }
    case db::DataType::Date:
        if (sends && !sendsNull) {
            const QDateTime d = p.value.toDate();
            b.stamp.year = static_cast<SQLSMALLINT>(d.date().year());
            b.stamp.month = static_cast<SQLUSMALLINT>(d.date().month());
            b.stamp.day = static_cast<SQLUSMALLINT>(d.date().day());
            b.stamp.hour = static_cast<SQLUSMALLINT>(d.time().hour());
            b.stamp.minute = static_cast<SQLUSMALLINT>(d.time().minute());
            b.stamp.second = static_cast<SQLUSMALLINT>(d.time().second());
            b.stamp.fraction = static_cast<SQLUINTEGER>(d.time().msec()) * 1000000u;
        }
        cType = SQL_C_TYPE_TIMESTAMP;
        sqlType = SQL_TYPE_TIMESTAMP;
        size = 23;
        digits = 3;
        buffer = &b.stamp;
        bufferLength = sizeof b.stamp;
        break;
    }
    st.check(SQLBindParameter(st.h, n, io, cType, sqlType, size, digits, buffer, bufferLength, &b.ind));
}

db::Value outputValue(const db::Parameter& p, const Bound& b)
{
    if (b.ind == SQL_NULL_DATA)
        return db::Value::null();
    switch (p.type) {
    case db::DataType::VarChar: {
        const auto capacity = static_cast<qsizetype>(b.text.size()) - 1;
        qsizetype n = 0;
        if (b.ind >= 0 && b.ind / static_cast<SQLLEN>(sizeof(SQLWCHAR)) <= capacity)
            n = b.ind / static_cast<SQLLEN>(sizeof(SQLWCHAR));
        else
            n = std::find(b.text.begin(), b.text.end() - 1, SQLWCHAR(0)) - b.text.begin();
        return db::Value(fromWide(b.text.data(), n));
    }
    case db::DataType::Integer:
        return db::Value(static_cast<int>(b.integer));
    case db::DataType::Double:
        return db::Value(static_cast<double>(b.real));
    case db::DataType::Currency:
        return decimalValue(QString::fromLatin1(reinterpret_cast<const char*>(b.number.data())), 4);
    case db::DataType::Date:
        return db::Value(QDateTime(QDate(b.stamp.year, b.stamp.month, b.stamp.day),
                                   QTime(b.stamp.hour, b.stamp.minute, b.stamp.second, static_cast<int>(b.stamp.fraction / 1000000))));
    }
    return db::Value::null();
}

} // namespace

struct OdbcConnection::Impl {
    QString connectionString;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;

    ~Impl()
    {
        if (connected)
            SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }

    void setAutocommit(bool on) const
    {
        checkCall(SQLSetConnectAttrW(dbc, SQL_ATTR_AUTOCOMMIT,
                                 reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                                 SQL_IS_UINTEGER),
              SQL_HANDLE_DBC, dbc, "The transaction mode could not be changed.");
    }

    SQLRETURN endTransaction(SQLSMALLINT how) const { return SQLEndTran(SQL_HANDLE_DBC, dbc, how); }
};

OdbcConnection::OdbcConnection(const QString& connectionString) : d(std::make_unique<Impl>())
{
    d->connectionString = connectionString;
    // ODBC takes the string's length as a 16-bit count: a longer one would reach the driver cut
    // (and a cut string may still connect, somewhere else).
    if (connectionString.size() > std::numeric_limits<SQLSMALLINT>::max())
        throw db::Error(QStringLiteral("The connection string is too long: %1 characters, where ODBC takes at most %2.")
                            .arg(connectionString.size())
                            .arg(std::numeric_limits<SQLSMALLINT>::max()));
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &d->env))) {
        d->env = SQL_NULL_HENV;
        throw db::Error(QStringLiteral("The ODBC driver manager could not be started."));
    }
    checkCall(SQLSetEnvAttr(d->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_HANDLE_ENV, d->env,
          "The ODBC driver manager could not be started.");
    checkCall(SQLAllocHandle(SQL_HANDLE_DBC, d->env, &d->dbc), SQL_HANDLE_ENV, d->env, "The ODBC driver manager could not be started.");

    auto w = wide(connectionString);
    SQLSMALLINT completedLength = 0;
    const SQLRETURN r = SQLDriverConnectW(d->dbc, nullptr, w.data(), static_cast<SQLSMALLINT>(connectionString.size()), nullptr, 0,
                                          &completedLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r))
        throw errorFrom(diagnostics(SQL_HANDLE_DBC, d->dbc), QStringLiteral("The connection to the database server could not be opened."));
    d->connected = true;
}

OdbcConnection::~OdbcConnection()
{
    // A save that never reached its commit leaves nothing behind.
    if (d->connected && inTransaction())
        d->endTransaction(SQL_ROLLBACK);
}

QString OdbcConnection::connectionString() const { return d->connectionString; }

std::vector<db::Recordset> OdbcConnection::run(const QString& text)
{
    Statement st(d->dbc, commandTimeout());
    st.execute(text);
    return readAll(st);
}

void OdbcConnection::runCommand(db::Command& command)
{
    const QString text = commandStatement(command);
    Statement st(d->dbc, commandTimeout());
    std::vector<Bound> bound(command.parameters.size());
    for (std::size_t i = 0; i < command.parameters.size(); ++i)
        bindParameter(st, static_cast<SQLUSMALLINT>(i + 1), command.parameters[i], bound[i]);
    st.execute(text);
    // Output parameters arrive after the last result: pass over every result first.
    for (;;) {
        const SQLRETURN r = SQLMoreResults(st.h);
        if (r == SQL_NO_DATA)
            break;
        st.check(r);
    }
    for (std::size_t i = 0; i < command.parameters.size(); ++i) {
        auto& p = command.parameters[i];
        if (p.direction != db::ParameterDirection::Input)
            p.value = outputValue(p, bound[i]);
    }
}

void OdbcConnection::runBegin() { d->setAutocommit(false); }

void OdbcConnection::runCommit()
{
    const SQLRETURN r = d->endTransaction(SQL_COMMIT);
    if (r == SQL_ERROR || r == SQL_INVALID_HANDLE) {
        const db::Error e = errorFrom(diagnostics(SQL_HANDLE_DBC, d->dbc), QStringLiteral("The transaction could not be committed."));
        // Back to autocommit would commit whatever is still open: undo it first.
        d->endTransaction(SQL_ROLLBACK);
        try {
            d->setAutocommit(true);
        } catch (const db::Error&) {
        }
        throw e;
    }
    d->setAutocommit(true);
}

void OdbcConnection::runRollback()
{
    // When the rollback itself fails the connection stays in manual-commit mode: turning
    // autocommit back on would commit the very work that was to be undone.
    checkCall(d->endTransaction(SQL_ROLLBACK), SQL_HANDLE_DBC, d->dbc, "The transaction could not be rolled back.");
    d->setAutocommit(true);
}

} // namespace odbc
