#include "fixture.h"
#include "platform/db/error.h"
#include "platform/db/trace.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

int countRows(db::Connection& c, const QString& table)
{
    auto rs = c.open(QStringLiteral("select count(*) as n from ") + table);
    return rs.field(QStringLiteral("n")).toLong();
}

} // namespace

TEST_F(SqliteOdbc, ReadsEveryColumnTypeAndNulls)
{
    auto c = connect();
    c->execute(QStringLiteral("create table t (i integer, si smallint, bi bigint, f float, r real, dt date, ts timestamp, tm time, "
                              "b bit, v varchar(20), ch char(5), tx text)"));
    c->execute(QStringLiteral("insert into t values (42, -7, 3000000000, 1.5, 0.25, '2024-01-31', '2024-01-31 13:45:10', '13:45:10', "
                              "1, 'PE\u00d1A', 'ab', 'long text')"));
    c->execute(QStringLiteral("insert into t values (null, null, null, null, null, null, null, null, null, null, null, null)"));

    auto rs = c->open(QStringLiteral("select * from t order by i desc"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.fieldNames(), QStringList({"i", "si", "bi", "f", "r", "dt", "ts", "tm", "b", "v", "ch", "tx"}));

    EXPECT_EQ(rs.field("i"), db::Value(42));
    EXPECT_EQ(rs.field("si"), db::Value(std::int16_t(-7)));
    EXPECT_EQ(rs.field("bi"), db::Value(3000000000.0)); // beyond a Long
    EXPECT_EQ(rs.field("f"), db::Value(1.5));
    EXPECT_EQ(rs.field("r"), db::Value(0.25));
    EXPECT_EQ(rs.field("dt"), db::Value(QDate(2024, 1, 31)));
    EXPECT_EQ(rs.field("ts"), db::Value(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10))));
    EXPECT_EQ(rs.field("tm"), db::Value(QDateTime(QDate(1899, 12, 30), QTime(13, 45, 10))));
    EXPECT_EQ(rs.field("b"), db::Value(true));
    EXPECT_EQ(rs.field("v"), db::Value(QStringLiteral("PE\u00d1A")));
    EXPECT_EQ(rs.field("CH"), db::Value("ab")); // by name without regard to case
    EXPECT_EQ(rs["Tx"], db::Value("long text"));

    rs.moveNext();
    for (int i = 0; i < rs.fieldCount(); ++i)
        EXPECT_TRUE(rs.field(i).isNull()) << rs.fieldName(i).toStdString();
}

TEST_F(SqliteOdbc, TextsLongerThanOneBufferArriveWhole)
{
    auto c = connect();
    c->execute(QStringLiteral("create table t (tx text)"));
    QString longText;
    for (int i = 0; i < 3000; ++i)
        longText += QStringLiteral("%1\u00d1").arg(i % 10);
    c->execute(QStringLiteral("insert into t values ('") + longText + QStringLiteral("'), ('')"));
    auto rs = c->open(QStringLiteral("select tx from t"));
    EXPECT_EQ(rs.field(0), db::Value(longText));
    rs.moveNext();
    EXPECT_EQ(rs.field(0), db::Value(QString()));
}

TEST_F(SqliteOdbc, RowsAreReadToEofAndEmptyResultsTellSo)
{
    auto c = connect();
    c->execute(QStringLiteral("create table t (n integer, name varchar(10))"));
    c->execute(QStringLiteral("insert into t values (1, 'ONE'), (2, 'TWO'), (3, 'THREE')"));

    auto rs = c->open(QStringLiteral("select n, name from t order by n"), db::CursorType::Dynamic, db::LockType::ReadOnly);
    EXPECT_EQ(rs.state(), 1);
    EXPECT_EQ(rs.recordCount(), 3);
    QStringList names;
    while (!rs.eof()) {
        names << rs.field("name").toString();
        rs.moveNext();
    }
    EXPECT_EQ(names, QStringList({"ONE", "TWO", "THREE"}));
    EXPECT_THROW(rs.field("name"), db::Error);

    auto none = c->open(QStringLiteral("select n, name from t where n = 99"));
    EXPECT_EQ(none.state(), 1);
    EXPECT_TRUE(none.eof());
    EXPECT_TRUE(none.bof());
    EXPECT_EQ(none.fieldNames(), QStringList({"n", "name"}));

    // A write yields no result set: closed from execute, open and empty from open.
    EXPECT_EQ(c->execute(QStringLiteral("update t set name = 'X' where n = 99")).state(), 0);
    EXPECT_EQ(c->execute(QStringLiteral("delete from t where n = 3")).state(), 0);
    EXPECT_EQ(c->open(QStringLiteral("update t set name = 'Y' where n = 1")).state(), 1);
    EXPECT_EQ(countRows(*c, QStringLiteral("t where name = 'Y'")), 1);
    EXPECT_EQ(countRows(*c, QStringLiteral("t")), 2);
}

TEST_F(SqliteOdbc, CommittedWorkIsSeenByAnotherConnectionAndRolledBackWorkIsNot)
{
    auto a = connect();
    auto b = connect();
    a->execute(QStringLiteral("create table t (n integer)"));

    a->beginTrans();
    a->execute(QStringLiteral("insert into t values (1)"));
    a->execute(QStringLiteral("insert into t values (2)"));
    a->commitTrans();
    EXPECT_EQ(countRows(*b, QStringLiteral("t")), 2);

    a->beginTrans();
    a->execute(QStringLiteral("insert into t values (3)"));
    EXPECT_EQ(countRows(*a, QStringLiteral("t")), 3);
    a->rollbackTrans();
    EXPECT_EQ(countRows(*a, QStringLiteral("t")), 2);
    EXPECT_EQ(countRows(*b, QStringLiteral("t")), 2);

    // After the transaction each statement commits on its own again.
    a->execute(QStringLiteral("insert into t values (4)"));
    EXPECT_EQ(countRows(*b, QStringLiteral("t")), 3);

    // A save that fails half-way and is rolled back leaves none of its rows.
    a->beginTrans();
    a->execute(QStringLiteral("insert into t values (5)"));
    EXPECT_THROW(a->execute(QStringLiteral("insert into nosuch values (6)")), db::Error);
    a->rollbackTrans();
    EXPECT_EQ(countRows(*b, QStringLiteral("t")), 3);

    // Closing the connection in the middle of a transaction commits nothing.
    a->beginTrans();
    a->execute(QStringLiteral("insert into t values (7)"));
    a.reset();
    EXPECT_EQ(countRows(*b, QStringLiteral("t")), 3);
}

TEST_F(SqliteOdbc, RejectedStatementsRaiseTheDriversMessage)
{
    auto c = connect();
    db::TraceRecorder trace(c->trace());

    auto e = errorOf([&] { c->execute(QStringLiteral("select * from nosuch")); });
    EXPECT_EQ(e.description(), QStringLiteral("[SQLite]no such table: nosuch (1)"));
    e = errorOf([&] { c->open(QStringLiteral("Selec 1")); });
    EXPECT_TRUE(e.description().startsWith(QStringLiteral("[SQLite]"))) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains(QStringLiteral("syntax error"))) << e.description().toStdString();

    // The failures are in the trace with the texts as sent.
    ASSERT_EQ(trace.entries().size(), 2u);
    EXPECT_EQ(trace.entries()[0].text, QStringLiteral("select * from nosuch"));
    EXPECT_TRUE(trace.entries()[0].failed);
    EXPECT_EQ(trace.entries()[0].error, QStringLiteral("[SQLite]no such table: nosuch (1)"));

    // The connection is still usable afterwards.
    EXPECT_EQ(c->open(QStringLiteral("select 1 as one")).field("one").toLong(), 1);
}

TEST_F(SqliteOdbc, ConnectionsThatCannotBeOpenedSayWhy)
{
    const struct {
        QString connectionString;
        const char* message;
    } cases[] = {
        {QStringLiteral("DSN=NoSuchHospital;UID=sa;PWD=secret"), "Data source name not found"},
        {QStringLiteral(""), "Data source name not found"},
        {QStringLiteral("Driver=/nonexistent/libnosuchodbc.so;Server=x"), "Can't open lib '/nonexistent/libnosuchodbc.so'"},
        {QStringLiteral("Driver=%1;Database=%2").arg(QString::fromLatin1(kDriver), path(QStringLiteral("no/such/dir/x.db"))), "connect failed"},
    };
    for (const auto& c : cases) {
        const auto e = errorOf([&] { odbc::OdbcConnection connection(c.connectionString); });
        EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.message)))
            << c.connectionString.toStdString() << ": " << e.description().toStdString();
    }
}

// ODBC counts a connection string's length in 16 bits: a longer string is refused whole, never
// passed cut (65,536 characters more than a working string used to connect with that string).
TEST_F(SqliteOdbc, ConnectionStringTooLongForOdbcIsRefusedWhole)
{
    const QString working = connectionString();
    for (const qsizetype total : {qsizetype(32768), 65536 + working.size()}) {
        const QString s = working + QStringLiteral(";Pad=") + QString(total - working.size() - 5, u'x');
        ASSERT_EQ(s.size(), total);
        const auto e = errorOf([&] { odbc::OdbcConnection connection(s); });
        EXPECT_EQ(e.description().toStdString(), QStringLiteral("The connection string is too long: %1 characters, where ODBC "
                                                                "takes at most 32767.").arg(total).toStdString());
    }
}

TEST_F(SqliteOdbc, ConnectionStringIsKeptWithItsPassword)
{
    // The billing and patient-search components connect themselves with it.
    const QString s = connectionString() + QStringLiteral(";UID=billing;PWD=secret");
    odbc::OdbcConnection c(s);
    EXPECT_EQ(c.connectionString(), s);
}

TEST_F(SqliteOdbc, TraceRecordsEveryTextUnchanged)
{
    auto c = connect();
    db::TraceRecorder trace(c->trace());
    const QStringList texts = {
        QStringLiteral("create table tbX (Name varchar(20))"),
        QStringLiteral("Insert Into tbX   Values ( 'O''BRIEN' ,'x' )"), // fails: one column; sent as written
        QStringLiteral("insert into tbX values ('O''BRIEN')"),
        QStringLiteral("Select Name from tbX Where Name = 'O''BRIEN'"),
    };
    c->execute(texts[0]);
    EXPECT_THROW(c->execute(texts[1]), db::Error);
    c->beginTrans();
    c->execute(texts[2]);
    c->commitTrans();
    EXPECT_EQ(c->open(texts[3]).field("Name"), db::Value("O'BRIEN"));

    const std::vector<QString> expected = {texts[0], texts[1], QStringLiteral("BEGIN TRANSACTION"), texts[2], QStringLiteral("COMMIT TRANSACTION"), texts[3]};
    EXPECT_EQ(trace.texts(), expected);
}

TEST_F(SqliteOdbc, ParametersOfATextCommandAreBound)
{
    auto c = connect();
    c->execute(QStringLiteral("create table t (v varchar(20), n integer, d double, m varchar(30), ts timestamp, z varchar(5))"));
    db::Command cmd;
    cmd.setActiveConnection(c.get());
    cmd.commandText = QStringLiteral("insert into t values (?, ?, ?, ?, ?, ?)");
    cmd.parameters = {
        {QStringLiteral("@v"), db::DataType::VarChar, db::ParameterDirection::Input, 20, db::Value(QStringLiteral("DELA PE\u00d1A"))},
        {QStringLiteral("@n"), db::DataType::Integer, db::ParameterDirection::Input, 0, db::Value(123)},
        {QStringLiteral("@d"), db::DataType::Double, db::ParameterDirection::Input, 0, db::Value(2.5)},
        {QStringLiteral("@m"), db::DataType::Currency, db::ParameterDirection::Input, 0, db::Value::fromScaledCurrency(-12345678)},
        {QStringLiteral("@ts"), db::DataType::Date, db::ParameterDirection::Input, 0, db::Value(QDateTime(QDate(2024, 2, 29), QTime(8, 30, 0)))},
        {QStringLiteral("@z"), db::DataType::VarChar, db::ParameterDirection::Input, 5, db::Value::null()},
    };
    db::TraceRecorder trace(c->trace());
    cmd.execute();
    EXPECT_EQ(trace.texts(), std::vector<QString>{cmd.commandText});

    auto rs = c->open(QStringLiteral("select * from t"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("v"), db::Value(QStringLiteral("DELA PE\u00d1A")));
    EXPECT_EQ(rs.field("n"), db::Value(123));
    EXPECT_EQ(rs.field("d"), db::Value(2.5));
    EXPECT_EQ(rs.field("m"), db::Value("-1234.5678"));
    EXPECT_EQ(rs.field("ts"), db::Value(QDateTime(QDate(2024, 2, 29), QTime(8, 30, 0))));
    EXPECT_TRUE(rs.field("z").isNull());
}

// SQLite has no stored procedures: the call reaches the driver, and its refusal comes back
// as the error, with the call text in the trace.
TEST_F(SqliteOdbc, AProcedureCallTheServerCannotRunRaisesItsError)
{
    auto c = connect();
    db::TraceRecorder trace(c->trace());
    db::Command cmd;
    cmd.setActiveConnection(c.get());
    cmd.commandType = db::CommandType::StoredProcedure;
    cmd.commandText = QStringLiteral("Patient_Data..sp_adm_GetNewHospNum");
    cmd.parameters.push_back({QStringLiteral("@HospNum"), db::DataType::VarChar, db::ParameterDirection::Output, 8, db::Value(QString())});
    const auto e = errorOf([&] { cmd.execute(); });
    EXPECT_TRUE(e.description().startsWith(QStringLiteral("[SQLite]"))) << e.description().toStdString();
    EXPECT_EQ(cmd.parameters[0].value, db::Value(QString()));
    ASSERT_EQ(trace.entries().size(), 1u);
    EXPECT_TRUE(trace.entries()[0].failed);
}

// The SQLite driver accepts SQL_ATTR_QUERY_TIMEOUT but does not act on it (neither on a
// long computation nor on a lock wait), so the time-out itself cannot be provoked here;
// the driver manager's own trace shows the value handed to the driver with each statement.
// The driver manager reads its trace setting once per process, so the statements run in a
// child run of this program that is started with the tracing configuration.
TEST_F(SqliteOdbc, CommandTimeoutIsHandedToTheDriverWithEachStatement)
{
    if (qEnvironmentVariableIsSet("TALMERON_ODBC_TRACE_CHILD")) {
        auto c = connect();
        c->setCommandTimeout(120);
        c->execute(QStringLiteral("select 1"));
        c->setCommandTimeout(0);
        c->execute(QStringLiteral("select 2"));
        return;
    }

    const QString ini = path(QStringLiteral("ini"));
    const QString traceFile = path(QStringLiteral("odbc-trace.log"));
    ASSERT_TRUE(QDir().mkpath(ini));
    {
        QFile f(ini + QStringLiteral("/odbcinst.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QTextStream(&f) << "[ODBC]\nTrace=Yes\nTraceFile=" << traceFile << "\n";
    }
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ODBCSYSINI"), ini);
    env.insert(QStringLiteral("TALMERON_ODBC_TRACE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SqliteOdbc.CommandTimeoutIsHandedToTheDriverWithEachStatement")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();

    QFile f(traceFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the driver manager wrote no trace";
    const QString log = QString::fromLocal8Bit(f.readAll());
    QStringList values;
    const QString attribute = QStringLiteral("Attribute = SQL_ATTR_QUERY_TIMEOUT");
    for (qsizetype at = log.indexOf(attribute); at >= 0; at = log.indexOf(attribute, at + 1)) {
        const qsizetype v = log.indexOf(QStringLiteral("Value = "), at);
        values << log.mid(v + 8, log.indexOf(QLatin1Char('\n'), v) - v - 8).trimmed();
    }
    // 120 seconds, then no limit.
    EXPECT_EQ(values, QStringList({"0x78", "(nil)"}));
}
