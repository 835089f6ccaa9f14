// The ODBC connection against a real client-server database: a private PostgreSQL cluster
// reached through psqlODBC. Every statement here is PostgreSQL's own; what is proven is the
// connection's side: values, procedures, result sets, time-outs, transactions and errors.
#include "fixture.h"
#include "platform/db/error.h"
#include "platform/db/trace.h"
#include "support/postgres_cluster.h"

namespace {

// psqlODBC's text of a statement the server refused: the server's message, its severity in front.
QString refused(const QString& serverMessage)
{
    return QStringLiteral("ERROR: %1;\nError while executing the query").arg(serverMessage);
}

} // namespace

class PostgresOdbc : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_cluster = std::make_unique<testsupport::PostgresCluster>(); }
    static void TearDownTestSuite() { s_cluster.reset(); }
    void SetUp() override { TALMERON_NEED_POSTGRES(s_cluster.get()); }

    // psqlODBC reports booleans as characters unless told otherwise; SQL Server's bit is a bit.
    static QString connectionString() { return s_cluster->connectionString() + QStringLiteral(";BoolsAsChar=0"); }
    static std::unique_ptr<odbc::OdbcConnection> connect() { return std::make_unique<odbc::OdbcConnection>(connectionString()); }

    static int rows(db::Connection& c, const QString& from)
    {
        return c.open(QStringLiteral("select count(*) as n from ") + from).field("n").toLong();
    }

    // A table of the test's own, so that tests seen from a second connection do not meet.
    static QString table()
    {
        return QStringLiteral("t_") + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()).toLower();
    }

    static inline std::unique_ptr<testsupport::PostgresCluster> s_cluster;
};

TEST_F(PostgresOdbc, EveryColumnTypeReadsBackAsTheValueTypePromised)
{
    auto c = connect();
    c->execute(QStringLiteral("create temp table v (i integer, bi bigint, f double precision, m numeric(19,4), d6 numeric(12,6), "
                              "b boolean, dt date, ts timestamp, vc varchar(20), ch char(5), tx text)"));
    c->execute(QStringLiteral("insert into v values (42, 3000000000, 1.5, 922337203685477.5807, 1.123456, true, '2024-01-31', "
                              "'2024-02-29 13:45:10.123', 'DELA PE\u00d1A', 'ab', 'pe\u00f1a'), "
                              "(-7, 12, -0.25, -0.0001, 0, false, null, null, '', null, ''), "
                              "(null, null, null, null, null, null, null, null, null, null, null)"));
    auto rs = c->open(QStringLiteral("select * from v order by i desc nulls last"));
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldNames(), QStringList({"i", "bi", "f", "m", "d6", "b", "dt", "ts", "vc", "ch", "tx"}));

    EXPECT_EQ(rs.field("i"), db::Value(42));
    EXPECT_EQ(rs.field("bi"), db::Value(3000000000.0)); // beyond a Long
    EXPECT_EQ(rs.field("f"), db::Value(1.5));
    EXPECT_EQ(rs.field("m"), db::Value::fromScaledCurrency(INT64_MAX)); // the largest amount, to the last digit
    EXPECT_EQ(rs.field("d6"), db::Value(1.123456));                      // more than four decimals: not an amount
    EXPECT_EQ(rs.field("b"), db::Value(true));
    EXPECT_EQ(rs.field("dt"), db::Value(QDate(2024, 1, 31)));
    EXPECT_EQ(rs.field("ts"), db::Value(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 123))));
    EXPECT_EQ(rs.field("vc"), db::Value(QStringLiteral("DELA PE\u00d1A")));
    EXPECT_EQ(rs.field("ch"), db::Value("ab   ")); // char keeps its blanks
    EXPECT_EQ(rs.field("tx"), db::Value(QStringLiteral("pe\u00f1a")));

    rs.moveNext();
    EXPECT_EQ(rs.field("i"), db::Value(-7));
    EXPECT_EQ(rs.field("bi"), db::Value(12));
    EXPECT_EQ(rs.field("m"), db::Value::fromScaledCurrency(-1));
    EXPECT_EQ(rs.field("b"), db::Value(false));
    EXPECT_EQ(rs.field("vc"), db::Value(QString()));
    EXPECT_TRUE(rs.field("dt").isNull());

    rs.moveNext();
    for (int i = 0; i < rs.fieldCount(); ++i)
        EXPECT_TRUE(rs.field(i).isNull()) << rs.fieldName(i).toStdString();

    // Sums of amounts stay exact amounts; numbers of any length arrive whole.
    auto sums = c->open(QStringLiteral("select sum(m) as total, sum(m) / 3 as third, 10::numeric ^ 200 as huge from "
                                       "(values (0.1::numeric(19,4)), (0.2), (-0.3), (1234567890.1234)) as x(m)"));
    EXPECT_EQ(sums.field("total"), db::Value::fromScaledCurrency(12345678901234));
    EXPECT_EQ(sums.field("third").type(), db::VarType::Double);
    EXPECT_EQ(sums.field("huge"), db::Value(1e200));
}

TEST_F(PostgresOdbc, NamesWithEnyeRoundTripInTextsParametersColumnsAndMessages)
{
    auto c = connect();
    const QString upper = QStringLiteral("DELA PE\u00d1A, JOS\u00c9"), lower = QStringLiteral("pe\u00f1a");
    c->execute(QStringLiteral("create temp table names (LastName varchar(15))"));
    c->execute(QStringLiteral("insert into names values ('%1'), ('%2')").arg(upper, lower));

    db::Command insert;
    insert.setActiveConnection(c.get());
    insert.commandText = QStringLiteral("insert into names values (?)");
    insert.parameters = {{QStringLiteral("@name"), db::DataType::VarChar, db::ParameterDirection::Input, 15, db::Value(QStringLiteral("NU\u00d1EZ"))}};
    insert.execute();

    // varchar(15) counts characters, not bytes: the names fit and compare as written.
    EXPECT_EQ(c->open(QStringLiteral("select LastName from names where LastName = '%1'").arg(upper)).recordCount(), 1);
    auto rs = c->open(QStringLiteral("select LastName as \"A\u00d1O\", length(LastName) as n from names order by 2, 1"));
    EXPECT_EQ(rs.fieldName(0), QStringLiteral("A\u00d1O"));
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.field(0).toString();
    EXPECT_EQ(names, QStringList({lower, QStringLiteral("NU\u00d1EZ"), upper}));

    // A text longer than one read of the driver, every piece of it.
    QString longText;
    for (int i = 0; i < 3000; ++i)
        longText += QStringLiteral("%1\u00d1").arg(i % 10);
    EXPECT_EQ(c->open(QStringLiteral("select '%1'::text as t").arg(longText)).field("t"), db::Value(longText));

    const auto e = errorOf([&] { c->execute(QStringLiteral("do $$ begin raise exception 'No patient %1'; end $$").arg(upper)); });
    EXPECT_EQ(e.description(), refused(QStringLiteral("No patient ") + upper));
}

// The generators of new patient numbers: a procedure with one output parameter, no other
// argument, called through the command object.
TEST_F(PostgresOdbc, OutputParametersComeBackFromTheCommand)
{
    auto c = connect();
    c->execute(QStringLiteral("create schema if not exists patient_data"));
    c->execute(QStringLiteral("create table patient_data.hospnum_counter (last integer not null)"));
    c->execute(QStringLiteral("insert into patient_data.hospnum_counter values (0)"));
    c->execute(QStringLiteral("create function patient_data.sp_adm_GetNewHospNum(out HospNum varchar(8)) as $$ "
                              "update patient_data.hospnum_counter set last = last + 1 returning lpad(last::text, 8, '0') "
                              "$$ language sql"));
    db::TraceRecorder trace(c->trace());
    QStringList drawn;
    for (int i = 0; i < 2; ++i) {
        db::Command cmd;
        cmd.setActiveConnection(c.get());
        cmd.commandType = db::CommandType::StoredProcedure;
        cmd.commandText = QStringLiteral("patient_data.sp_adm_GetNewHospNum");
        cmd.parameters.push_back({QStringLiteral("@HospNum"), db::DataType::VarChar, db::ParameterDirection::Output, 8, db::Value(QString())});
        cmd.execute();
        drawn << cmd.parameters[0].value.toString();
    }
    EXPECT_EQ(drawn, QStringList({"00000001", "00000002"}));
    EXPECT_EQ(trace.texts(), std::vector<QString>(2, QStringLiteral("patient_data.sp_adm_GetNewHospNum")));

    // A return value, and outputs of each type beside an input.
    c->execute(QStringLiteral("create function answer() returns integer as $$ select 42 $$ language sql"));
    c->execute(QStringLiteral("create function shares(in who varchar, out label varchar, out amount numeric(19,4), out due timestamp) as $$ "
                              "select who || ' \u00d1', 1234.5678, timestamp '2024-02-29 08:30:00.250' $$ language sql"));
    db::Command ret;
    ret.setActiveConnection(c.get());
    ret.commandType = db::CommandType::StoredProcedure;
    ret.commandText = QStringLiteral("answer");
    ret.parameters.push_back({QStringLiteral("@RETURN_VALUE"), db::DataType::Integer, db::ParameterDirection::ReturnValue, 0, db::Value()});
    ret.execute();
    EXPECT_EQ(ret.parameters[0].value, db::Value(42));

    db::Command out;
    out.setActiveConnection(c.get());
    out.commandType = db::CommandType::StoredProcedure;
    out.commandText = QStringLiteral("shares");
    out.parameters = {
        {QStringLiteral("@who"), db::DataType::VarChar, db::ParameterDirection::Input, 10, db::Value(QStringLiteral("PE\u00d1A"))},
        {QStringLiteral("@label"), db::DataType::VarChar, db::ParameterDirection::Output, 20, db::Value(QString())},
        {QStringLiteral("@amount"), db::DataType::Currency, db::ParameterDirection::Output, 0, db::Value()},
        {QStringLiteral("@due"), db::DataType::Date, db::ParameterDirection::Output, 0, db::Value()},
    };
    out.execute();
    EXPECT_EQ(out.parameters[1].value, db::Value(QStringLiteral("PE\u00d1A \u00d1")));
    EXPECT_EQ(out.parameters[2].value, db::Value::fromScaledCurrency(12345678));
    EXPECT_EQ(out.parameters[3].value, db::Value(QDateTime(QDate(2024, 2, 29), QTime(8, 30, 0, 250))));

    // A procedure the server does not know: its refusal, and the output left as it was.
    db::Command missing;
    missing.setActiveConnection(c.get());
    missing.commandType = db::CommandType::StoredProcedure;
    missing.commandText = QStringLiteral("patient_data.sp_aopd_GetNewOPDID");
    missing.parameters.push_back({QStringLiteral("@IdNum"), db::DataType::VarChar, db::ParameterDirection::Output, 10, db::Value(QString())});
    const auto e = errorOf([&] { missing.execute(); });
    EXPECT_TRUE(e.description().contains(QStringLiteral("does not exist"))) << e.description().toStdString();
    EXPECT_EQ(missing.parameters[0].value, db::Value(QString()));
}

TEST_F(PostgresOdbc, ParametersOfEachTypeAreStoredAsSent)
{
    auto c = connect();
    c->execute(QStringLiteral("create temp table p (v varchar(20), n integer, d double precision, m numeric(19,4), ts timestamp, z varchar(5))"));
    db::Command cmd;
    cmd.setActiveConnection(c.get());
    cmd.commandText = QStringLiteral("insert into p values (?, ?, ?, ?, ?, ?)");
    cmd.parameters = {
        {QStringLiteral("@v"), db::DataType::VarChar, db::ParameterDirection::Input, 20, db::Value(QStringLiteral("O'BRIEN PE\u00d1A"))},
        {QStringLiteral("@n"), db::DataType::Integer, db::ParameterDirection::Input, 0, db::Value(-123)},
        {QStringLiteral("@d"), db::DataType::Double, db::ParameterDirection::Input, 0, db::Value(2.5)},
        {QStringLiteral("@m"), db::DataType::Currency, db::ParameterDirection::Input, 0, db::Value::fromScaledCurrency(-922337203685477)},
        {QStringLiteral("@ts"), db::DataType::Date, db::ParameterDirection::Input, 0, db::Value(QDateTime(QDate(2024, 2, 29), QTime(8, 30, 0, 250)))},
        {QStringLiteral("@z"), db::DataType::VarChar, db::ParameterDirection::Input, 5, db::Value::null()},
    };
    cmd.execute();
    auto rs = c->open(QStringLiteral("select * from p"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("v"), db::Value(QStringLiteral("O'BRIEN PE\u00d1A")));
    EXPECT_EQ(rs.field("n"), db::Value(-123));
    EXPECT_EQ(rs.field("d"), db::Value(2.5));
    EXPECT_EQ(rs.field("m"), db::Value::fromScaledCurrency(-922337203685477));
    EXPECT_EQ(rs.field("ts"), db::Value(QDateTime(QDate(2024, 2, 29), QTime(8, 30, 0, 250))));
    EXPECT_TRUE(rs.field("z").isNull());
}

TEST_F(PostgresOdbc, OneTextWithSeveralResultSetsIsReadSetBySet)
{
    auto c = connect();
    c->execute(QStringLiteral("create temp table s (n integer)"));
    // A write first (no set of its own), then two reads.
    const QString batch = QStringLiteral("insert into s values (1), (2); select n from s order by n; select 'PE\u00d1A' as name, count(*) as c from s");
    const auto sets = c->executeAll(batch);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].fieldNames(), QStringList({"n"}));
    EXPECT_EQ(sets[0].rows().size(), 2u);
    EXPECT_EQ(sets[1].fieldNames(), QStringList({"name", "c"}));
    EXPECT_EQ(sets[1].rows().at(0).at(1), db::Value(std::int64_t(2)));

    // The ordinary read takes the first set; a write alone gives none.
    EXPECT_EQ(c->open(QStringLiteral("select 7 as seven; select 8 as eight")).field(0), db::Value(7));
    EXPECT_TRUE(c->executeAll(QStringLiteral("update s set n = n where false")).empty());

    // A later statement of the text that fails fails the whole read.
    const auto e = errorOf([&] { c->executeAll(QStringLiteral("select 1 as a; select 1/0 as b")); });
    EXPECT_EQ(e.description(), refused(QStringLiteral("division by zero")));
}

TEST_F(PostgresOdbc, AStatementPastTheTimeoutIsCancelledAndTheConnectionGoesOn)
{
    auto c = connect();
    db::TraceRecorder trace(c->trace());
    c->setCommandTimeout(1);
    // A sleep run to its end returns without an error: the time-out's error shows the statement
    // was cancelled within it, and no clock of the test's is needed to see it.
    auto e = errorOf([&] { c->execute(QStringLiteral("select pg_sleep(10)")); });
    EXPECT_EQ(e.description(), QStringLiteral("Query timeout expired"));
    EXPECT_EQ(e.number(), db::kTimeout);
    ASSERT_EQ(trace.entries().size(), 1u);
    EXPECT_TRUE(trace.entries()[0].failed);
    EXPECT_EQ(trace.entries()[0].error, QStringLiteral("Query timeout expired"));

    // The command object runs under the same limit.
    c->execute(QStringLiteral("create function slow_number(out HospNum varchar(8)) as $$ select pg_sleep(10)::text $$ language sql"));
    db::Command cmd;
    cmd.setActiveConnection(c.get());
    cmd.commandType = db::CommandType::StoredProcedure;
    cmd.commandText = QStringLiteral("slow_number");
    cmd.parameters.push_back({QStringLiteral("@HospNum"), db::DataType::VarChar, db::ParameterDirection::Output, 8, db::Value(QString())});
    e = errorOf([&] { cmd.execute(); });
    EXPECT_EQ(e.number(), db::kTimeout);
    EXPECT_EQ(cmd.parameters[0].value, db::Value(QString()));

    // The connection is still usable, and a limit lifted is lifted.
    EXPECT_EQ(c->open(QStringLiteral("select 1 as one")).field("one"), db::Value(1));
    c->setCommandTimeout(0);
    EXPECT_NO_THROW(c->execute(QStringLiteral("select pg_sleep(1.5)")));

    // Inside a save: the statement fails, the rollback leaves nothing.
    const QString t = table();
    c->execute(QStringLiteral("create table %1 (n integer)").arg(t));
    c->setCommandTimeout(1);
    c->beginTrans();
    c->execute(QStringLiteral("insert into %1 values (1)").arg(t));
    e = errorOf([&] { c->execute(QStringLiteral("select pg_sleep(10)")); });
    EXPECT_EQ(e.number(), db::kTimeout);
    c->rollbackTrans();
    EXPECT_EQ(rows(*c, t), 0);

    // A cancellation without any limit in force is no time-out: the server's own words.
    c->setCommandTimeout(0);
    e = errorOf([&] { c->execute(QStringLiteral("set statement_timeout = 500; select pg_sleep(10)")); });
    EXPECT_EQ(e.description(), refused(QStringLiteral("canceling statement due to statement timeout")));
}

TEST_F(PostgresOdbc, ASaveThatFailsHalfWayLeavesNothing)
{
    auto a = connect();
    auto b = connect();
    const QString t = table();
    a->execute(QStringLiteral("create table %1 (n integer primary key)").arg(t));

    a->beginTrans();
    a->execute(QStringLiteral("insert into %1 values (1)").arg(t));
    a->execute(QStringLiteral("insert into %1 values (2)").arg(t));
    EXPECT_EQ(rows(*b, t), 0); // not yet committed
    a->commitTrans();
    EXPECT_EQ(rows(*b, t), 2);

    // The server refuses the second statement (a duplicate key): the rollback takes the first too.
    a->beginTrans();
    a->execute(QStringLiteral("insert into %1 values (3)").arg(t));
    const auto e = errorOf([&] { a->execute(QStringLiteral("insert into %1 values (1)").arg(t)); });
    EXPECT_TRUE(e.description().startsWith(QStringLiteral("ERROR: duplicate key value violates unique constraint"))) << e.description().toStdString();
    a->rollbackTrans();
    EXPECT_EQ(rows(*b, t), 2);

    // Back in autocommit: each statement is committed on its own.
    a->execute(QStringLiteral("insert into %1 values (4)").arg(t));
    EXPECT_EQ(rows(*b, t), 3);

    // A connection closed half-way through a save commits nothing.
    a->beginTrans();
    a->execute(QStringLiteral("insert into %1 values (5)").arg(t));
    a.reset();
    EXPECT_EQ(rows(*b, t), 3);
}

TEST_F(PostgresOdbc, TheServersErrorTextAndNumberReachTheCaller)
{
    auto c = connect();
    db::TraceRecorder trace(c->trace());
    const struct {
        const char* statement;
        QString message;
    } cases[] = {
        {"select 1/0", refused(QStringLiteral("division by zero"))},
        {"select * from Billing.tbVelkNoSuch", refused(QStringLiteral("relation \"billing.tbvelknosuch\" does not exist"))},
        {"do $$ begin raise exception 'Account is closed' using errcode = 'P0001'; end $$", refused(QStringLiteral("Account is closed"))},
    };
    for (const auto& k : cases) {
        const auto e = errorOf([&] { c->execute(QString::fromUtf8(k.statement)); });
        EXPECT_EQ(e.description(), k.message) << k.statement;
        // psqlODBC's number for a statement the server refused (the server has no numbers of its own).
        EXPECT_EQ(e.number(), 1) << k.statement;
    }
    ASSERT_EQ(trace.entries().size(), 3u);
    EXPECT_EQ(trace.entries()[2].error, refused(QStringLiteral("Account is closed")));
    EXPECT_EQ(c->open(QStringLiteral("select 1 as one")).field("one"), db::Value(1));
}

// The server ends the session (an administrator, a restart, a network cut). Nothing is retried
// and nothing reconnects: the statement that meets the loss fails with the driver's words, and
// so does every later one, until the program is started again.
TEST_F(PostgresOdbc, ALostConnectionFailsEveryStatementFromThenOn)
{
    auto victim = [&](db::Connection& c) {
        const auto pid = c.open(QStringLiteral("select pg_backend_pid() as pid")).field("pid").toLong();
        bool ok = false;
        const QString answer = s_cluster->psql(QStringLiteral("select pg_terminate_backend(%1)").arg(pid), &ok);
        ASSERT_TRUE(ok) << answer.toStdString();
    };

    auto c = connect();
    victim(*c);
    auto e = errorOf([&] { c->execute(QStringLiteral("select 1")); });
    EXPECT_EQ(e.description(), QStringLiteral("FATAL: terminating connection due to administrator command;\nThe connection has been lost"));
    e = errorOf([&] { c->open(QStringLiteral("select 2")); });
    EXPECT_TRUE(e.description().contains(QStringLiteral("connection lost"))) << e.description().toStdString();
    db::Command cmd;
    cmd.setActiveConnection(c.get());
    cmd.commandType = db::CommandType::StoredProcedure;
    cmd.commandText = QStringLiteral("patient_data.sp_adm_GetNewHospNum");
    cmd.parameters.push_back({QStringLiteral("@HospNum"), db::DataType::VarChar, db::ParameterDirection::Output, 8, db::Value(QString())});
    EXPECT_THROW(cmd.execute(), db::Error);

    // Lost in the middle of a save: the commit fails, and nothing of the save is there.
    const QString t = table();
    auto d = connect();
    d->execute(QStringLiteral("create table %1 (n integer)").arg(t));
    d->beginTrans();
    d->execute(QStringLiteral("insert into %1 values (1)").arg(t));
    victim(*d);
    e = errorOf([&] { d->commitTrans(); });
    EXPECT_TRUE(e.description().contains(QStringLiteral("terminating connection"))) << e.description().toStdString();
    EXPECT_FALSE(d->inTransaction());
    EXPECT_EQ(rows(*connect(), t), 0);
    EXPECT_THROW(d->execute(QStringLiteral("select 1")), db::Error);
}

TEST_F(PostgresOdbc, ConnectionsThatCannotBeOpenedSayWhy)
{
    QString wrongPassword = connectionString();
    wrongPassword.replace(QStringLiteral("PWD=secret"), QStringLiteral("PWD=wrong"));
    QString noDatabase = connectionString();
    noDatabase.replace(QStringLiteral("Database=talmeron"), QStringLiteral("Database=Billing"));
    const struct {
        QString connectionString;
        const char* message;
    } cases[] = {
        {wrongPassword, "password authentication failed for user \"talmeron\""},
        {noDatabase, "database \"Billing\" does not exist"},
    };
    for (const auto& k : cases) {
        const auto e = errorOf([&] { odbc::OdbcConnection c(k.connectionString); });
        EXPECT_TRUE(e.description().contains(QString::fromLatin1(k.message))) << e.description().toStdString();
    }
}
