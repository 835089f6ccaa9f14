// The engine around the dialect: the client's connection, transactions (also across a killed
// process), the output-parameter command, the time limit, the trace and the schema runner.
#include "engine_fixture.h"
#include "platform/db/quote.h"
#include "platform/db/trace.h"
#include "platform/db/transaction.h"
#include "platform/server/engine/migrations.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/dialect.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace enginetest {
namespace {

using db::Value;

// Connection and server share one server object over one in-memory database, so what a test writes
// through `conn` it can check through `srv`. The database lives no longer than that server, and
// each test begins with the seed rows of EngineTest alone.
class ConnectionTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base must open the server first: `srv` is empty until then, and the connection is
        // made from it.
        EngineTest::SetUp();
        conn = std::make_unique<server::EmbeddedConnection>(srv);
    }
    // Counts on the server itself, not through the connection. Both arguments go into the text as
    // they are, so `where` brings its own quotes. Count(*) gives one row even when nothing
    // matches, which is why the first row can be read unasked.
    int count(const QString& table, const QString& where)
    {
        return srv->execute(QStringLiteral("Select Count(*) as n from %1 where %2").arg(table, where))[0].rows()[0][0].toLong();
    }
    std::unique_ptr<server::EmbeddedConnection> conn;
};

TEST_F(ConnectionTest, ConnectionStringNamesTheFile)
{
    EXPECT_EQ(conn->connectionString(), "Provider=TALMERON.Embedded;Data Source=:memory:");
}

// Two rounds: the first commits rows in two databases as one transaction, the second rolls back.
// The second works on the row 000900 that the first left behind, so their order matters.
TEST_F(ConnectionTest, TransactionCommitsAndRollsBackAcrossDatabases)
{
    conn->beginTrans();
    conn->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum) values ('T1', '000900')"));
    conn->execute(QStringLiteral("Insert into Patient_Data..tbMaster (HospNum, LastName) values ('000900', 'NEW')"));
    conn->commitTrans();
    EXPECT_EQ(count("Billing..tbVelkMaster", "IDNum = 'T1'"), 1);
    EXPECT_EQ(count("Patient_Data..tbMaster", "HospNum = '000900'"), 1);

    conn->beginTrans();
    conn->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum) values ('T2', '000901')"));
    // A procedure called inside the client's transaction belongs to it: T3 has to go with the
    // rollback just like the plain insert of T2.
    conn->execute(QStringLiteral("Billing..sp_Test_SaveAccount 'T3', '03/16/2026', '1'"));
    conn->execute(QStringLiteral("Update Patient_Data..tbMaster set LastName = 'CHANGED' where HospNum = '000900'"));
    // what the open transaction wrote is visible inside it
    EXPECT_EQ(conn->open(QStringLiteral("Select LastName from Patient_Data..tbMaster where HospNum = '000900'"))["LastName"].toString(), "CHANGED");
    conn->rollbackTrans();
    EXPECT_EQ(count("Billing..tbVelkMaster", "IDNum in ('T2', 'T3')"), 0);
    // The row 000900 itself was committed in the first round and stays. Only the change of its
    // name is undone.
    EXPECT_EQ(count("Patient_Data..tbMaster", "LastName = 'CHANGED'"), 0);
}

TEST_F(ConnectionTest, FailingProcedureLeavesNothingOfItself)
{
    // The procedure inserts HALF and then writes to a table that does not exist. No transaction is
    // open here, so the call itself has to undo its first insert.
    EXPECT_THROW(conn->execute(QStringLiteral("Billing..sp_Test_FailHalfway")), db::Error);
    EXPECT_EQ(count("Billing..tbVelkMaster", "IDNum = 'HALF'"), 0);
    // inside a transaction the transaction stays open and keeps what came before
    conn->beginTrans();
    conn->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum) values ('T4')"));
    EXPECT_THROW(conn->execute(QStringLiteral("Billing..sp_Test_FailHalfway")), db::Error);
    EXPECT_TRUE(srv->inTransaction());
    conn->commitTrans();
    // One row is T4 alone. Two would mean that the failed procedure's row survived, none that its
    // failure took the client's earlier write along.
    EXPECT_EQ(count("Billing..tbVelkMaster", "IDNum in ('T4', 'HALF')"), 1);
}

// A commit the file refuses (here a deferred check; in the office a read-only or busy file)
// must not leave the save pending on the connection while the client counts it ended: the
// guard reports it, and nothing of the save is kept.
TEST_F(ConnectionTest, AFailedCommitKeepsNothingAndTheNextSaveRuns)
{
    sqlite3* h = srv->handle();
    ASSERT_EQ(sqlite3_exec(h,
                           "PRAGMA foreign_keys = ON; CREATE TABLE t_parent (id INTEGER PRIMARY KEY); "
                           "CREATE TABLE t_child (id INTEGER, parent INTEGER REFERENCES t_parent(id) DEFERRABLE INITIALLY DEFERRED)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        // The block ends the guard's life before the checks that follow, so they see what is left
        // after both the failed commit and the guard's destructor.
        db::Transaction tx(*conn);
        conn->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum) values ('C1')"));
        // No parent 99 exists, but a deferred key is checked only at the commit: the insert
        // succeeds and the commit is what fails.
        ASSERT_EQ(sqlite3_exec(h, "INSERT INTO t_child VALUES (1, 99)", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_THROW(tx.commit(), db::Error);
    }
    // SQLite keeps a transaction open when a deferred key refuses its commit, so something has to
    // roll it back. Server and connection must then agree that none is open; otherwise the next
    // save could not begin, since SQLite does not nest transactions.
    EXPECT_FALSE(srv->inTransaction());
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(count("Billing..tbVelkMaster", "IDNum = 'C1'"), 0);
    db::inTransaction(*conn, [&] { conn->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum) values ('C2')")); });
    EXPECT_EQ(count("Billing..tbVelkMaster", "IDNum = 'C2'"), 1);
}

// The counter starts at the 0 that the second schema file inserts. Each call adds one and pads to
// six digits, so the first gives 000001 and the next 000002. A fresh command each time shows that
// the number comes from the database and not from a value left in the parameter.
TEST_F(ConnectionTest, OutputParameterCommand)
{
    for (const char* expected : {"000001", "000002"}) {
        db::Command cmd;
        cmd.setActiveConnection(conn.get());
        cmd.commandType = db::CommandType::StoredProcedure;
        cmd.commandText = QStringLiteral("Patient_Data..sp_Test_GetNewHospNum");
        cmd.parameters.push_back({QStringLiteral("@HospNum"), db::DataType::VarChar, db::ParameterDirection::Output, 8, Value(QString())});
        cmd.execute();
        EXPECT_EQ(cmd.parameters[0].value.toString(), expected);
    }
    db::Command unknown;
    unknown.setActiveConnection(conn.get());
    unknown.commandType = db::CommandType::StoredProcedure;
    unknown.commandText = QStringLiteral("Patient_Data..sp_Nope");
    try {
        // Should the call succeed, FAIL ends the test by returning, not by throwing, so the
        // handler below does not swallow it.
        unknown.execute();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description(), "Could not find stored procedure 'Patient_Data..sp_Nope'.");
    }
}

TEST_F(ConnectionTest, StatementPastTheTimeLimitIsInterrupted)
{
    // One second, which the ticking clock set below turns into a thousand looks of a millisecond
    // each. The machine's own speed plays no part.
    conn->setCommandTimeout(1);
    // In T-SQL, MAXRECURSION 0 lifts the default cap of 100 recursions, so the statement has no
    // such cap to stop at before the time limit does.
    const QString longRun = QStringLiteral(
        "WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) SELECT Count(*) as n FROM c OPTION (MAXRECURSION 0)");
    // The limit's clock moves on a millisecond at each look (SQLite's every thousand steps):
    // the second is up at the thousandth look, and the statement stops at the next.
    tickingLimitClock(std::chrono::milliseconds(1));
    // The limit has to hold for a statement sent directly and also for one that a procedure runs
    // inside its body.
    for (const QString& text : {longRun, QStringLiteral("Billing..sp_Test_Slow")}) {
        // FAIL returns from this lambda only, so after a missing time-out the work is still
        // measured and the checks below still run.
        const quint64 work = workOf([&] {
            try {
                conn->execute(text);
                FAIL() << "no time-out";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.description(), "Query timeout expired");
                EXPECT_EQ(e.number(), db::kTimeout);
            }
        });
        // By the count above the statement stops at look 1001, and the bound leaves one to spare.
        // A limit noticed late would go past it.
        EXPECT_LE(work, 1002u) << text.toStdString();
        // the connection goes on working
        EXPECT_EQ(conn->open(QStringLiteral("Select IDNum from Billing..tbVelkMaster where IDNum = 'A001'")).recordCount(), 1);
    }
    // a write interrupted inside a transaction: the rollback that follows succeeds, the
    // commit would not pretend to.
    conn->beginTrans();
    conn->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum) values ('T5')"));
    // The limit and the ticking clock are still in force, so the recursion is cut off before
    // max(x) has a row to insert.
    EXPECT_THROW(conn->execute(QStringLiteral("WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) "
                                              "INSERT INTO Billing..tbLog (Remarks) SELECT max(x) FROM c")),
                 db::Error);
    // SQLite may roll back the whole transaction by itself when it interrupts a write. The client
    // still believes one is open and calls for the rollback, which must succeed even with nothing
    // left to undo.
    conn->rollbackTrans();
    EXPECT_EQ(count("Billing..tbVelkMaster", "IDNum = 'T5'"), 0);
}

TEST_F(ConnectionTest, QuotedTextComesBackIntact)
{
    // The text holds what could end a literal or a statement too early: single and double quotes,
    // a comment start, semicolons, and a doubled quote at the end that must come back as two
    // characters, not one.
    const QString text = QStringLiteral("O'Brien's \"desk\" -- 'x'; DROP TABLE tbMaster; ''");
    // The placeholder has no quotes around it because db::quoted supplies them along with the
    // doubling.
    conn->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, Remarks) values ('Q1', %1)").arg(db::quoted(text)));
    // The same literal serves in the condition, so it has to match the stored text before that
    // text is compared.
    EXPECT_EQ(conn->open(QStringLiteral("Select Remarks from Billing..tbVelkMaster where Remarks = %1").arg(db::quoted(text)))["Remarks"].toString(), text);
    // The arguments of a procedure call are the second way in: here the text arrives as a bound
    // value, not as part of the insert statement.
    conn->execute(QStringLiteral("Billing..sp_Test_SaveAccount 'Q2', '', '', %1").arg(db::quoted(text)));
    EXPECT_EQ(conn->open(QStringLiteral("Select Remarks from Billing..tbVelkMaster where IDNum = 'Q2'"))["Remarks"].toString(), text);
    // The three seeded patients are still there, so the DROP TABLE inside the text stayed text.
    EXPECT_EQ(count("Patient_Data..tbMaster", "1 = 1"), 3);
}

TEST_F(ConnectionTest, TraceRecordsEveryText)
{
    db::TraceRecorder trace(conn->trace());
    conn->execute(QStringLiteral("Billing..sp_Test_Echo 'a'"));
    EXPECT_THROW(conn->open(QStringLiteral("Select * from Billing..tbNope")), db::Error);
    conn->beginTrans();
    conn->rollbackTrans();
    // Four entries: the two texts, then one each for the begin and the rollback. The size is
    // asserted because the lines below index into the list.
    ASSERT_EQ(trace.entries().size(), 4u);
    EXPECT_EQ(trace.entries()[0].text, "Billing..sp_Test_Echo 'a'");
    EXPECT_FALSE(trace.entries()[0].failed);
    EXPECT_EQ(trace.entries()[1].text, "Select * from Billing..tbNope");
    // A text that fails is recorded too, with the message the client got, so the trace also shows
    // what did not work.
    EXPECT_TRUE(trace.entries()[1].failed);
    EXPECT_EQ(trace.entries()[1].error, "Invalid object name 'Billing..tbNope'.");
}

TEST_F(ConnectionTest, ResultSetsOfTheConnection)
{
    // a write gives a closed set; a read with no rows an open empty one
    EXPECT_EQ(conn->execute(QStringLiteral("Update Billing..tbVelkMaster set Points = 1 where IDNum = 'none'")).state(), 0);
    db::Recordset rs = conn->open(QStringLiteral("Select * from Billing..tbVelkMaster where IDNum = 'none'"));
    EXPECT_EQ(rs.state(), 1);
    EXPECT_TRUE(rs.eof());
    // a procedure's first set comes back from execute; every set, in turn, from executeAll
    EXPECT_EQ(conn->execute(QStringLiteral("Billing..sp_Test_TwoSets"))["IDNum"].toString(), "A001");
    // The recorder starts only here, so the call to execute just above is not in its list.
    db::TraceRecorder trace(conn->trace());
    const auto sets = conn->executeAll(QStringLiteral("Billing..sp_Test_TwoSets"));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].fieldNames(), QStringList({"IDNum"}));
    EXPECT_EQ(sets[1].fieldNames(), QStringList({"N"}));
    // One entry although the procedure runs two queries: the trace holds what the client sent, not
    // what a procedure does inside.
    EXPECT_EQ(trace.texts(), std::vector<QString>{QStringLiteral("Billing..sp_Test_TwoSets")});
}

// ---- the file ---------------------------------------------------------------------------------

class FileTest : public ::testing::Test {
protected:
    // The same path within one test, so that a second opening finds the file the first one left.
    // The directory is removed with the fixture, so each test starts without a file.
    QString path() const { return dir.filePath(QStringLiteral("talmeron.db")); }
    QTemporaryDir dir;
};

// A process that dies between the writes of a transaction and its commit leaves neither write.
TEST_F(FileTest, KilledProcessLeavesNoPartialSave)
{
    {
        // The block closes the server before the fork, because an open SQLite connection must not
        // be carried into a child process. It also leaves one committed row for the child to
        // change.
        auto s = server::openOffice(path(), schemaFiles());
        s->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum) values ('BEFORE')"));
    }
    // The child reports through the pipe once all its writes are done. Without that the kill could
    // come before the first write, and the test would prove nothing.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must never return into the test runner, or it would run the remaining tests a
    // second time. It waits to be killed, or leaves through _exit, which skips destructors and
    // exit handlers.
    if (child == 0) {
        try {
            auto s = server::openOffice(path(), schemaFiles());
            s->begin();
            s->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum) values ('HALF')"));
            s->execute(QStringLiteral("Insert into Patient_Data..tbMaster (HospNum) values ('HALF')"));
            s->execute(QStringLiteral("Update Billing..tbVelkMaster set Remarks = 'changed' where IDNum = 'BEFORE'"));
            const char c = 'w';
            if (write(ready[1], &c, 1) != 1)
                _exit(2);
            // The transaction stays open while the child waits. The loop is there because pause
            // returns after a handled signal.
            for (;;)
                pause();
        } catch (...) {
            _exit(3);
        }
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // SIGKILL cannot be caught, so no destructor and no rollback gets to run in the child:
    // whatever undoes the writes has to do it from the file.
    kill(child, SIGKILL);
    int status = 0;
    // The wait makes sure that the child is gone, and its locks on the file with it, before the
    // file is opened again.
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    // Death by a signal shows that the child was still waiting in its transaction. Exit codes 2
    // and 3 would mean that it had failed on its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto s = server::openOffice(path(), schemaFiles());
    auto n = [&](const char* sql) { return s->execute(QString::fromLatin1(sql))[0].rows()[0][0].toLong(); };
    EXPECT_EQ(n("Select Count(*) from Billing..tbVelkMaster where IDNum = 'HALF'"), 0);
    EXPECT_EQ(n("Select Count(*) from Patient_Data..tbMaster where HospNum = 'HALF'"), 0);
    // The committed row is still there and its Remarks are null again, so the update was undone
    // along with the two inserts.
    EXPECT_EQ(n("Select Count(*) from Billing..tbVelkMaster where IDNum = 'BEFORE' and Remarks is null"), 1);
    // and the file takes a new transaction
    s->begin();
    s->execute(QStringLiteral("Insert into Patient_Data..tbMaster (HospNum) values ('AFTER')"));
    s->commit();
    EXPECT_EQ(n("Select Count(*) from Patient_Data..tbMaster where HospNum = 'AFTER'"), 1);
}

TEST_F(FileTest, SchemaFilesUpgradeTheFileInPlace)
{
    // Three stages on one file: the first two schema files, then a third added, then a fourth that
    // fails. Each server is closed before the next opening, so every stage starts from what is on
    // disk.
    auto files = schemaFiles();
    {
        auto s = server::openOffice(path(), files);
        s->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum) values ('KEEP')"));
        EXPECT_EQ(server::migrations::applied(*s), (QStringList{"0001_test_core.sql", "0002_test_counters.sql"}));
    }
    // GO separates batches and is no statement, so the runner has to split there. The second batch
    // makes a table in Station, a database the first two files do not touch.
    files.push_back({QStringLiteral("0003_test_more.sql"), QStringLiteral(
        "ALTER TABLE Billing..tbVelkMaster ADD Collector varchar(10), Balance money;\n"
        "GO\n"
        "CREATE TABLE Station..tbNurseDischargeNotice (IDNum varchar(10), NoticeDate datetime)\n")});
    {
        auto s = server::openOffice(path(), files);
        const auto rows = s->execute(QStringLiteral("Select IDNum, Collector, Balance from Billing..tbVelkMaster"))[0].rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].toString(), "KEEP");
        EXPECT_TRUE(rows[0][1].isNull());
        s->execute(QStringLiteral("insert into Station..tbNurseDischargeNotice values ('1', '03/16/2026')"));
        // the counter seeded by 0002 was not seeded twice
        EXPECT_EQ(s->execute(QStringLiteral("Select Count(*) from Patient_Data..tbHospNumCounter"))[0].rows()[0][0].toLong(), 1);
        EXPECT_EQ(server::migrations::applied(*s).size(), 3);
    }
    // A file that fails leaves nothing of itself and is not recorded; the file stays usable.
    files.push_back({QStringLiteral("0004_test_broken.sql"), QStringLiteral(
        "CREATE TABLE Billing..tbHalfMade (a int);\nINSERT INTO Billing..tbNoSuchTable VALUES (1)")});
    try {
        // The first statement of 0004 works and the second fails, so tbHalfMade has to be undone
        // with it. The last line of the test looks for that table.
        server::openOffice(path(), files);
        FAIL() << "the broken file was applied";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description(), "Schema file 0004_test_broken.sql: Invalid object name 'Billing..tbNoSuchTable'.");
    }
    files.pop_back();
    auto s = server::openOffice(path(), files);
    EXPECT_EQ(server::migrations::applied(*s).size(), 3);
    EXPECT_THROW(s->execute(QStringLiteral("Select * from Billing..tbHalfMade")), db::Error);
}


// An applied schema file that has since been edited would leave databases that applied it
// behind the program's idea of the schema; the opening stops and names the file.
TEST_F(FileTest, EditedSchemaFileIsRefused)
{
    auto files = schemaFiles();
    server::openOffice(path(), files);
    // Index 1 is 0002, already applied at the first opening. The added table would never reach
    // this file, since applied files are not run again.
    files[1].second += QStringLiteral(";\nCREATE TABLE Billing..tbLater (a int)");
    try {
        server::openOffice(path(), files);
        FAIL() << "the edited file was accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description(), "The schema file 0002_test_counters.sql was changed after it was applied to this "
                                   "database. A change to the schema goes into a new schema file.");
    }
    // The same text with other line ends is the same file.
    files = schemaFiles();
    // The list was taken afresh above because its second text had been edited. With only the line
    // ends changed, the comparison has to come out equal.
    files[1].second.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_NO_THROW(server::openOffice(path(), files));
}

// A file upgraded by a newer program holds what this one does not know: it is refused, named, and
// left as it was. Files an earlier program applied and a later one retired are no sign of that.
TEST_F(FileTest, FileFromANewerProgramIsRefusedAndLeftAsItWas)
{
    auto files = schemaFiles();
    auto newer = files;
    newer.push_back({QStringLiteral("9999_test_future.sql"), QStringLiteral("CREATE TABLE Billing..tbFuture (a int)")});
    server::openOffice(path(), newer);
    auto bytes = [&] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    for (int attempt = 0; attempt < 2; ++attempt) { // the refusal leaves nothing that lets a second opening through
        try {
            server::openOffice(path(), files);
            FAIL() << "the newer file was opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.description(), "This database was upgraded by a newer version of the program: it holds the schema file "
                                       "9999_test_future.sql, which this version does not know. Open it with the newer version; "
                                       "nothing was written to it.");
        }
    }
    // Compared byte by byte, so even a harmless-looking write during a refused opening would show.
    EXPECT_EQ(bytes(), before);
    EXPECT_NO_THROW(server::openOffice(path(), newer));

    const QString older = dir.filePath(QStringLiteral("older.db"));
    {
        auto s = server::openOffice(older, files);
        // This name is not among the given files either, and it too sorts after 0002, yet the file
        // must open: an unknown name alone is no reason to refuse.
        s->execute(QStringLiteral("Insert into talmeron_schema_version (file, applied_at) "
                                  "values ('0221_Billing_hmo_item_shares.sql', getdate())"));
    }
    EXPECT_NO_THROW(server::openOffice(older, files));
}

// A file made before hashes were recorded takes the hashes of the files as they are now.
TEST_F(FileTest, FileWithoutHashesGetsThem)
{
    const auto files = schemaFiles();
    {
        auto s = server::openOffice(path(), files);
        // Clearing the hashes brings the file back to the state it had before they were recorded.
        s->execute(QStringLiteral("Update talmeron_schema_version set hash = NULL"));
    }
    auto s = server::openOffice(path(), files);
    // Sorted by name, the rows come in the order of `files`, so each index below compares a file
    // with its own hash.
    const auto rows = s->execute(QStringLiteral("Select hash from talmeron_schema_version order by file"))[0].rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toString(), server::migrations::contentHash(files[0].second));
    EXPECT_EQ(rows[1][0].toString(), server::migrations::contentHash(files[1].second));
}

// The schema as it stands: a view made again shows its last text only, a table its additions and
// indexes, a dropped object nothing; the files are read in name order whatever order they come in.
TEST(SchemaAsItStands, EachObjectShowsItsLastDefinition)
{
    // Given as 0002, 0001, 0003 on purpose: read in that order, 0002 would alter a table not yet
    // made. vwA is made three times and must appear once. ixA is made and dropped inside 0003, and
    // ixGone goes with its table although no statement drops it.
    const std::vector<server::migrations::SchemaFile> files = {
        {QStringLiteral("0002_b.sql"), QStringLiteral("DROP VIEW Billing..vwA;\r\n"
                                                      "CREATE VIEW Billing..vwA AS SELECT a, a + 1 AS b FROM Billing..tbA;\n"
                                                      "ALTER TABLE Billing..tbA ADD b int\nGO\n"
                                                      "DROP TABLE Patient_Data..tbGone;\n"
                                                      "-- a trigger's body holds semicolons of its own\n"
                                                      "CREATE TRIGGER Billing..trA AFTER INSERT ON Billing..tbA\n"
                                                      "BEGIN UPDATE Billing..tbA SET b = 1 WHERE a = NEW.a; END;\n"
                                                      "UPDATE Billing..tbA SET a = 2;\n")},
        {QStringLiteral("0001_a.sql"), QStringLiteral("CREATE TABLE Billing..tbA (a int);\n"
                                                      "CREATE VIEW Billing..vwA AS SELECT a FROM Billing..tbA;\n"
                                                      "CREATE TABLE Patient_Data..tbGone (x int);\n"
                                                      "CREATE INDEX ixGone ON Patient_Data..tbGone (x);\n"
                                                      "CREATE TABLE Billing..tbLater (a int);\n"
                                                      "INSERT INTO Billing..tbA VALUES (1);\n")},
        {QStringLiteral("0003_c.sql"), QStringLiteral("CREATE UNIQUE INDEX ixA ON Billing..tbA (a, b);\n"
                                                      "DROP INDEX ixA ON Billing..tbA;\n"
                                                      "CREATE INDEX ixA2 ON Billing..tbA (b);\n"
                                                      "DROP VIEW IF EXISTS Billing..vwA;\n"
                                                      "CREATE VIEW Billing..vwA AS SELECT b FROM Billing..tbA;\n"
                                                      "ALTER INDEX ALL ON Billing..tbA REBUILD;\n")},
    };
    server::Server::Setup setup;
    setup.databases = {QStringLiteral("Billing"), QStringLiteral("Patient_Data")};
    setup.defaultDatabase = QStringLiteral("Billing");
    setup.schemaFiles = files;
    // trA and ixA2 stand right after tbA, the table they belong to, though vwA and tbLater were
    // made earlier. vwA keeps its place from 0001 while its text is the one from 0003. The
    // semicolons inside the trigger's body must not cut it short.
    EXPECT_EQ(server::migrations::currentDefinitions(setup).toStdString(),
              "-- The schema as the schema files leave it: each object's last definition, in the\n"
              "-- order the objects were first made. Rows the files insert are not shown.\n"
              "\n-- Billing..tbA (table): 0001_a.sql; altered by 0002_b.sql\n"
              "CREATE TABLE Billing..tbA (a int);\n"
              "ALTER TABLE Billing..tbA ADD b int;\n"
              "\n-- Billing..trA (trigger): 0002_b.sql\n"
              "CREATE TRIGGER Billing..trA AFTER INSERT ON Billing..tbA\n"
              "BEGIN UPDATE Billing..tbA SET b = 1 WHERE a = NEW.a; END;\n"
              "\n-- ixA2 (index): 0003_c.sql\n"
              "CREATE INDEX ixA2 ON Billing..tbA (b);\n"
              "\n-- Billing..vwA (view): 0003_c.sql; made before by 0001_a.sql, 0002_b.sql\n"
              "CREATE VIEW Billing..vwA AS SELECT b FROM Billing..tbA;\n"
              "\n-- Billing..tbLater (table): 0001_a.sql\n"
              "CREATE TABLE Billing..tbLater (a int);\n");
}

// Over the program's own files the listing names every table, view and trigger that applying
// them makes, each once, and as many indexes.
TEST(SchemaAsItStands, TheProgramsFilesListEveryObjectTheyMakeOnce)
{
    auto setup = server::officeSetup();
    const QString listing = server::migrations::currentDefinitions(setup);
    const server::dialect::Databases databases(setup.databases, setup.defaultDatabase);
    QStringList listed;
    int indexes = 0;
    // Reads the heading line above each object: its name, then its kind in brackets. The multiline
    // option lets ^ match at every line and not just at the start of the listing.
    static const QRegularExpression header(QStringLiteral("^-- (\\S+) \\((table|view|index|trigger)\\): "),
                                           QRegularExpression::MultilineOption);
    for (auto it = header.globalMatch(listing); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2) == QLatin1String("index")) {
            ++indexes;
            continue;
        }
        // The dialect reads the heading's name so that it can be turned into the name SQLite
        // stores. A name without a database takes the default one. Both sides are compared in
        // lower case.
        const auto toks = server::dialect::statements(m.captured(1), databases).front();
        ASSERT_EQ(toks.size(), 1u) << m.captured(1).toStdString();
        listed << m.captured(2) + QLatin1Char(' ')
                      + server::dialect::internalName(toks[0].db.isEmpty() ? databases.defaultName() : toks[0].db, toks[0].text).toLower();
    }
    setup.installProcedures = {};
    auto s = server::Server::open(QStringLiteral(":memory:"), setup);
    QStringList made;
    int madeIndexes = 0;
    sqlite3_stmt* st = nullptr;
    // Leaves out SQLite's own objects, such as the automatic indexes behind primary keys, and the
    // table that records the applied files, since no schema file makes them.
    ASSERT_EQ(sqlite3_prepare_v2(s->handle(), "SELECT type, lower(name) FROM sqlite_master WHERE name NOT LIKE 'sqlite%' "
                                              "AND name <> 'talmeron_schema_version'", -1, &st, nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (type == QLatin1String("index"))
            ++madeIndexes;
        else
            made << type + QLatin1Char(' ') + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    // The two sides come in different orders, so both are sorted. Duplicates stay in, so an object
    // listed twice fails the comparison.
    listed.sort();
    made.sort();
    EXPECT_EQ(listed.join(QLatin1Char('\n')).toStdString(), made.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(indexes, madeIndexes);
    EXPECT_GT(listing.count(QLatin1String("; made before by ")), 19); // the views made again
}

TEST(Registry, ANameRegisteredTwiceIsRefused)
{
    server::Registry r;
    registerTestProcedures(r);
    try {
        // The name differs from the registered one only in its letter case, which must not make it
        // a new name.
        r.addProcedure(QStringLiteral("BILLING"), QStringLiteral("SP_TEST_ECHO"), {}, [](server::ProcCall&) {});
        FAIL() << "the second body was taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description(), "The procedure Billing..SP_TEST_ECHO is registered twice.");
    }
    // One argument instead of two makes no overload: the name alone decides.
    EXPECT_THROW(r.addFunction(QStringLiteral("Billing"), QStringLiteral("FNTESTINVOICELABEL"), 1,
                               [](server::ProcContext&, const std::vector<db::Value>&) { return db::Value(); }),
                 db::Error);
    // The first bodies stay.
    EXPECT_EQ(r.procedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_Echo"))->params.size(), 3u);
    // The refused procedure had no parameters and the refused function one argument, so 3 and 2
    // can only come from the first registrations.
    EXPECT_EQ(r.function(QStringLiteral("Billing"), QStringLiteral("fnTestInvoiceLabel"))->argCount, 2);
    // The program's own procedures register each name once: the server starts.
    server::Registry all;
    EXPECT_NO_THROW(server::registerAllProcedures(all));
}

// A clerk's late posting keeps its day whatever zone the machine is in, none named included: a
// date written at 23:30 local time reads back as that day and hour, east and west of Greenwich
// alike. The server leaves the process's environment as it found it (the program's main pins
// the zone, db::pinLocalZone).
TEST(LocalZone, ADateWrittenAtHalfPastElevenLocalTimeKeepsItsDay)
{
    // A null array means that TZ was not set, which is not the same as set but empty. The end of
    // the test restores it accordingly.
    const QByteArray before = qgetenv("TZ");
    for (const char* zone : {"Asia/Manila", "America/New_York", "UTC", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(zone ? zone : "TZ unset");
        if (zone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        // The C library keeps the zone it last read, so each change of TZ needs this call before
        // the server opens.
        tzset();
        auto srv = server::openOffice(QStringLiteral(":memory:"), schemaFiles());
        if (zone)
            EXPECT_EQ(qgetenv("TZ"), QByteArray(zone)) << "the zone the user named stays";
        else
            EXPECT_FALSE(qEnvironmentVariableIsSet("TZ")) << "the server set the process's zone";
        // 23:30 in New York is 04:30 UTC on the 15th, while in Manila it is 15:30 UTC on the 14th.
        // A date that passed through UTC on its way would lose its day in the first case and only
        // its hour in the second.
        srv->setClock([] { return at(2026, 12, 14, 23, 30, 0); });
        // LogDate is not given, so its default getdate() fills it from the clock set above.
        srv->execute(QStringLiteral("INSERT INTO Billing..tbLog (Remarks) VALUES ('late')"));
        const auto r = srv->execute(QStringLiteral("Select convert(varchar(10), LogDate, 101), datepart(hour, LogDate), "
                                                   "datepart(weekday, LogDate), datediff(day, LogDate, '12/15/2026'), "
                                                   "convert(varchar(10), getdate(), 101) From Billing..tbLog"))[0].rows();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].toString(), QStringLiteral("12/14/2026"));
        EXPECT_EQ(r[0][1].toLong(), 23);
        // The weekday counts from Sunday as 1, so Monday is 2.
        EXPECT_EQ(r[0][2].toLong(), 2) << "a Monday";
        // datediff counts the midnights crossed, not the hours: from 23:30 to 00:00 is half an
        // hour and still one day.
        EXPECT_EQ(r[0][3].toLong(), 1);
        EXPECT_EQ(r[0][4].toString(), QStringLiteral("12/14/2026"));
    }
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}

} // namespace
} // namespace enginetest
