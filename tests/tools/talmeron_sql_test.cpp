// talmeron-sql, run as the support engineer runs it.
#include "support/postgres_cluster.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts the talmeron-sql executable as a child process and checks what its caller sees: exit
// code, standard output and standard error. program() finds the executable, run() starts it and
// gathers the three into a Result, whose exit code stays -1 unless the process ends normally. The
// tests on a database file each work in a temporary folder of their own, while the ODBC tests send
// their statements to one PostgreSQL cluster that the suite shares. In the cases tested, 0 means
// success, 1 a failure while running and 2 a command line that is refused.
struct Result {
    int exitCode = -1;
    QString out, err;
};

// The first candidate that is an executable file wins. An empty result means none was found; both
// fixtures check for that in SetUp, before a test reaches run().
QString program()
{
    QStringList candidates;
    // The build folder named in the environment goes ahead of the places beside the test program,
    // so its copy is taken when both exist.
    const QString binary = qEnvironmentVariable("TALMERON_BINARY_DIR");
    if (!binary.isEmpty())
        candidates << binary + "/talmeron-sql" << binary + "/tools/talmeron-sql";
    const QString here = QCoreApplication::applicationDirPath();
    candidates << here + "/../tools/talmeron-sql" << here + "/talmeron-sql";
    for (const QString& c : candidates)
        if (QFileInfo(c).isExecutable())
            return QFileInfo(c).absoluteFilePath();
    return QString();
}

// The arguments go to the process as a list, without a shell, so a statement with spaces and
// quotes arrives as one argument. The call blocks until the program ends.
Result run(const QStringList& args, const QByteArray& input = QByteArray())
{
    Result r;
    QProcess p;
    p.start(program(), args);
    // no clock of its own: a slow machine (or a build under address checks) takes as long as it
    // takes, and ctest's limit for the whole program stops one that hangs
    if (!p.waitForStarted(-1))
        return r;
    if (!input.isEmpty())
        p.write(input);
    // Closing the channel is what tells the program that its input has ended, once the bytes
    // written above are delivered. Without it a program reading statements from standard input
    // would wait for more, and the unlimited wait below would not return.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    // A crash becomes -1, so it cannot be mistaken for the 0, 1 or 2 that the tests expect.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// GoogleTest makes a new fixture object for each test, so each has its own folder, removed with
// the object, and no test sees another's database.
class TalmeronSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so run() is not tried with
        // an empty program name.
        ASSERT_FALSE(program().isEmpty()) << "talmeron-sql not built (TALMERON_BINARY_DIR)";
        ASSERT_TRUE(dir.isValid());
    }
    // Gives a path only and creates nothing, which matters because --create refuses a file that
    // exists.
    QString file(const char* name = "db.sqlite") const { return dir.filePath(QLatin1String(name)); }
    // A small demo database, created once per test.
    QString demo(const QStringList& extra = {})
    {
        const Result r = run(QStringList{"--create", file(), "--demo=15"} + extra);
        // EXPECT rather than ASSERT, since the ASSERT macros return without a value and this
        // method returns a QString.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return file();
    }
    QTemporaryDir dir;
};

TEST_F(TalmeronSql, CreatesTheDemoHospitalAndShowsItsSettings)
{
    const Result created = run({"--create", file(), "--demo"});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.err.isEmpty());
    // One line: the file, the site and what was made.
    const auto number = [&](const char* sql) { return run({"--tsv", file(), sql}).out.section('\n', 1, 1); };
    // 200 patients, the families with the common last names and the ledger's own patients.
    EXPECT_EQ(created.out, QStringLiteral("Created %1: site DEMO, 270 patients, %2 admissions, %3 charge lines.\n")
                               .arg(file(), number("Select count(*) as n from Patient_Data..tbPatient"),
                                    number("Select count(*) as n from Billing..tbVelkTransactions")));

    // Without --tsv the output is for reading and closes with the count of rows, which the
    // tab-separated form leaves out.
    const Result r = run({file(), "Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("KORVANE MEDICAL CENTER")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("CurDate"));
    EXPECT_TRUE(r.out.contains("DEMO"));
    EXPECT_TRUE(r.out.endsWith("(1 row affected)\n")) << r.out.toStdString();

    const Result count = run({"--tsv", file(), "Select count(*) as n from Patient_Data..tbMaster"});
    // 200 patients, the families with the common last names and the ledger's own patients.
    EXPECT_EQ(count.out, "n\n270\n");
}

TEST_F(TalmeronSql, LogInRowWrittenAndShown)
{
    demo();
    // A statement that begins with a procedure's name calls it. This call returns no result set,
    // so nothing at all is printed, not even a row count.
    const Result login = run({file(), "Billing..SP_Billing_UserLogin '1','DEMO', 'LogIn (VELK):', '12/12/2026 9:00:00 AM', ''"});
    ASSERT_EQ(login.exitCode, 0) << login.err.toStdString();
    EXPECT_TRUE(login.out.isEmpty()) << login.out.toStdString();

    const Result r = run({"--tsv", file(), "Select logsequence, EmployeeID, LogAction, LogInDate, LogOutDate From "
                                           "Billing..tbBilling_UserLogin"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Dates print year first, on a 24-hour clock with milliseconds, and a null prints as the word
    // NULL.
    EXPECT_EQ(r.out, "logsequence\tEmployeeID\tLogAction\tLogInDate\tLogOutDate\n"
                     "1\tDEMO\tLogIn (VELK):\t2026-12-12 09:00:00.000\tNULL\n");
}

TEST_F(TalmeronSql, AlignedColumns)
{
    demo();
    const Result r = run({file(), "Select ClientName, GNWHCLimit, isLoyaltyCard From Patient_Data..tbHospitalInfo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A column is as wide as the longer of its heading and its values, with texts set left and
    // numbers right: 5000 takes four of the ten places under GNWHCLimit.
    EXPECT_EQ(r.out, "ClientName GNWHCLimit isLoyaltyCard\n"
                     "---------- ---------- -------------\n"
                     "DEMO             5000             1\n"
                     "\n"
                     "(1 row affected)\n");
}

TEST_F(TalmeronSql, SiteAndSeedOptions)
{
    demo({"--site", "KTV", "--seed", "9"});
    // A single patient also checks the singular: "1 patient", where other counts read "patients".
    EXPECT_TRUE(run({"--create", file("one.sqlite"), "--demo=1", "--site", "KTV"}).out.contains(": site KTV, 1 patient, "));
    const Result r = run({"--tsv", file(), "Select ClientName From Patient_Data..tbHospitalInfo",
                          "Select count(*) as n From Patient_Data..tbMaster"});
    // Tab-separated sets follow one another with no blank line or row count between them.
    EXPECT_EQ(r.out, "ClientName\nKTV\nn\n15\n");

    // The same seed gives the same patients.
    QTemporaryDir other;
    const QString again = other.filePath("again.sqlite");
    // This database is made without --site, so the comparison below also shows that the site has
    // no influence on the patients' numbers and names.
    ASSERT_EQ(run({"--create", again, "--demo=15", "--seed", "9"}).exitCode, 0);
    const char* names = "Select HospNum, LastName, FirstName From Patient_Data..tbMaster order by HospNum";
    EXPECT_EQ(run({"--tsv", again, names}).out, run({"--tsv", file(), names}).out);
}

// The schema as the files leave it: a view the files make three times shows once, with the text
// of the last file; the option goes alone.
TEST_F(TalmeronSql, SchemaShowsEachObjectsLastDefinition)
{
    const Result r = run({"--schema"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("-- The schema as the schema files leave it")) << r.out.left(200).toStdString();
    EXPECT_EQ(r.out.count("CREATE VIEW Billing..vwVelkReceiptRemainder"), 1);
    EXPECT_TRUE(r.out.contains("\n-- Billing..vwVelkReceiptRemainder (view): 0587_Billing_rental_receipts.sql; made before by "));
    EXPECT_EQ(r.out.count("CREATE TRIGGER Billing..trCashassessmentReceipt"), 1);
    // The note names the file whose definition stands, then the files that made the object before
    // it.
    EXPECT_TRUE(r.out.contains("-- Billing..trCashassessmentReceipt (trigger): 0850_Billing_receipt_cancel_mark.sql; made before by "
                               "0587_Billing_rental_receipts.sql, 0640_Billing_rental_pairs.sql\n"));
    // Both a database file and --create beside --schema are refused as wrong usage.
    EXPECT_EQ(run({"--schema", file()}).exitCode, 2);
    EXPECT_EQ(run({"--schema", "--create", file()}).exitCode, 2);
}

TEST_F(TalmeronSql, StatementsFromStandardInput)
{
    demo();
    // On standard input a blank line separates the statements. They run in order, so the select
    // finds the row that the call before it wrote.
    const Result r = run({"--tsv", file()}, "Billing..SP_Billing_UserLogin '','CLERK', 'LogIn (VELK):', '03/01/2026 8:00:00 AM', ''\n"
                                            "\n"
                                            "Select logsequence, EmployeeID From Billing..tbBilling_UserLogin\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "logsequence\tEmployeeID\n1\tCLERK\n");
}

TEST_F(TalmeronSql, CreateWithoutDemoHasTheSchemaOnly)
{
    const Result created = run({"--create", file()});
    ASSERT_EQ(created.exitCode, 0);
    // The hospital table exists but has no row, which the summary words as "no site".
    EXPECT_EQ(created.out, QStringLiteral("Created %1: no site, 0 patients, 0 admissions, 0 charge lines.\n").arg(file()));
    const Result r = run({"--tsv", file(), "Select count(*) as n From Patient_Data..tbHospitalInfo"});
    EXPECT_EQ(r.out, "n\n0\n");
}

TEST_F(TalmeronSql, ErrorsStopTheRunWithTheServersMessage)
{
    demo();
    // The middle statement is the one that fails, so the output shows both sides of the error: the
    // first result stays printed and the third statement never runs.
    const Result r = run({"--tsv", file(), "Select count(*) as n From Patient_Data..tbHospitalInfo",
                          "Select Nonsense From Patient_Data..tbNoSuchTable", "Select 1 as after"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "n\n1\n"); // what ran before the error, nothing after it
    EXPECT_FALSE(r.err.trimmed().isEmpty());

    // Exit code 1 goes with a well-formed command that meets the wrong state of a file, 2 with
    // arguments that do not fit together.
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{file("missing.sqlite"), "Select 1"}, 1}, // an existing file is needed: no silent new database
        {{"--create", file()}, 1},                 // an existing file is never overwritten
        {{"--bogus", file()}, 2},
        {{file(), "--demo"}, 2},                   // --demo only with --create
        {{"--create"}, 2},
        {{}, 2},
    };
    for (const Case& c : cases) {
        const Result e = run(c.args);
        EXPECT_EQ(e.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        // A refusal must also explain itself; the joined arguments in the message tell which case
        // failed.
        EXPECT_FALSE(e.err.isEmpty()) << c.args.join(' ').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(file("missing.sqlite")));
    // The refused --create left the database as it was.
    EXPECT_EQ(run({"--tsv", file(), "Select count(*) as n From Patient_Data..tbMaster"}).out, "n\n15\n");
}

// The probe a hospital's IT runs on its own server: the same statements over ODBC, here
// against a private PostgreSQL cluster.
class TalmeronSqlOdbc : public ::testing::Test {
protected:
    // The cluster starts once, before the first test of the suite. Its database is shared too, so
    // a table made by one test is still there for the next, and each test needs table names of its
    // own.
    static void SetUpTestSuite() { s_cluster = std::make_unique<testsupport::PostgresCluster>(); }
    // Resetting here stops the server and removes its folder before the program's static objects
    // are destroyed.
    static void TearDownTestSuite() { s_cluster.reset(); }
    void SetUp() override
    {
        ASSERT_FALSE(program().isEmpty()) << "talmeron-sql not built (TALMERON_BINARY_DIR)";
        // The macro skips or fails by returning from the function it stands in, so it belongs
        // directly in SetUp, where that also keeps the test body from running. Coming second, it
        // lets a missing talmeron-sql fail the test even on a machine without PostgreSQL.
        TALMERON_NEED_POSTGRES(s_cluster.get());
    }
    // BoolsAsChar=0 has psqlODBC report booleans as bits instead of characters, and the 0 and 1
    // expected in the paid column depend on it.
    static QString odbc() { return s_cluster->connectionString() + QStringLiteral(";BoolsAsChar=0"); }
    static inline std::unique_ptr<testsupport::PostgresCluster> s_cluster;
};

TEST_F(TalmeronSqlOdbc, RunsStatementsOnTheServerAndPrintsEverySet)
{
    // The third argument holds two selects, so one statement brings back two result sets, and each
    // is printed with its own row count. The create and the insert print nothing. The accented
    // letter counts as one character, which makes the lastname column nine wide.
    Result r = run({"--odbc", odbc(), "create table tbProbe (HospNum varchar(8), LastName varchar(20), Balance numeric(19,4), Paid boolean)",
                    "insert into tbProbe values ('00000001', 'DELA PE\u00d1A', 1500.5, false), ('00000002', 'CRUZ', 0, true)",
                    "select HospNum, LastName, Balance, Paid from tbProbe order by HospNum; select count(*) as n from tbProbe"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Unquoted names come back as the server folds them.
    EXPECT_EQ(r.out.toStdString(), QStringLiteral("hospnum  lastname    balance paid\n"
                                                  "-------- --------- --------- ----\n"
                                                  "00000001 DELA PE\u00d1A 1500.5000    0\n"
                                                  "00000002 CRUZ         0.0000    1\n"
                                                  "\n"
                                                  "(2 rows affected)\n"
                                                  "\n"
                                                  "n\n"
                                                  "-\n"
                                                  "2\n"
                                                  "\n"
                                                  "(1 row affected)\n")
                                       .toStdString());

    // From standard input, tab-separated.
    r = run({"--tsv", "--odbc", odbc()}, "select LastName from tbProbe where Paid\n\nselect null as nothing\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The table was made by an earlier process, so this also shows that its work was committed.
    // Only CRUZ has Paid set.
    EXPECT_EQ(r.out, "lastname\nCRUZ\nnothing\nNULL\n");
}

// What a hospital's server lacks of what the report files read, per file. (The server's
// OBJECT_ID is played here by a function over a list of the objects it has.)
TEST_F(TalmeronSqlOdbc, CheckReportsListsPerFileTheObjectsTheServerLacks)
{
    // A name the list does not hold gives null, because an SQL function whose select finds no row
    // returns null.
    Result r = run({"--odbc", odbc(), "create table tbPresent (name varchar(100))",
                    "insert into tbPresent values ('Billing.dbo.tbVelkMaster'), ('Patient_Data.dbo.tbMaster')",
                    "create function object_id(n text) returns int language sql as "
                    "'select 1 from tbPresent where lower(name) = lower(n)'"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QTemporaryDir reports;
    // The names carry a subfolder, which must exist before the file can be opened. The assertion
    // inside leaves only the lambda, not the test.
    auto write = [&](const QString& name, const QByteArray& text) {
        QDir().mkpath(QFileInfo(reports.filePath(name)).path());
        QFile f(reports.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // The view is named in both the location and the query but must be listed once.
    // BILLING..tbVelkMaster differs in case from the listed Billing.dbo.tbVelkMaster and must
    // still count as present.
    write("common/Aging.rpt", "[table Lines]\nlocation = Billing..vwVelkCompanyStatementLines\n"
                              "query = select m.IDNum, Billing.dbo.fnVelkAgingBucket(l.Days) as Bucket from BILLING..tbVelkMaster m "
                              "join Billing..vwVelkCompanyStatementLines l on l.IDNum = m.IDNum\n"
                              "[columns]\nA = 1in\nB = 1in\n[detail]\nA..B: {IDNum}\n");
    // The two-dot and the bracketed spelling mean the same present object, so this file is not
    // listed, yet it counts among the three files read.
    write("common/Plain.rpt", "[table M]\nlocation = Patient_Data..tbMaster\nquery = select * from [Patient_Data].[dbo].[tbMaster]\n");
    write("KTV/Runs.rpt", "[table R]\nquery = select * from Patient_Data..tbNameRuns\n");
    r = run({"--odbc", odbc(), "--check-reports=" + reports.path()});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // KTV comes before common because capitals sort ahead of small letters. The three objects are
    // one from the first file and two from the second.
    EXPECT_EQ(r.out.toStdString(), "KTV/Runs.rpt: Patient_Data.dbo.tbNameRuns\n"
                                   "common/Aging.rpt: Billing.dbo.vwVelkCompanyStatementLines, Billing.dbo.fnVelkAgingBucket\n"
                                   "2 report files of 3 read objects the server lacks (3 objects).\n");

    // With both lacking files gone only Plain.rpt is left, and the exit code turns from 1 to 0.
    QFile::remove(reports.filePath("KTV/Runs.rpt"));
    QFile::remove(reports.filePath("common/Aging.rpt"));
    r = run({"--odbc", odbc(), "--check-reports=" + reports.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "0 report files of 1 read objects the server lacks (0 objects).\n");

    for (const QStringList& args : {QStringList{"--check-reports"}, QStringList{"--odbc", odbc(), "--check-reports", "select 1"}}) {
        r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    }
}

TEST_F(TalmeronSqlOdbc, ServerErrorsAndRefusedConnectionsStopTheRun)
{
    Result r = run({"--tsv", "--odbc", odbc(), "select 1 as before", "select * from tbNoSuchTable", "select 2 as after"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "before\n1\n");
    // A statement's error is passed on in the server's words, without the program's name in front;
    // the table name appears in small letters because the server folds it.
    EXPECT_EQ(r.err, "ERROR: relation \"tbnosuchtable\" does not exist;\nError while executing the query\n");

    QString wrong = odbc();
    // The text replaced must match what connectionString() writes, or the right password would
    // stay and the run would succeed. The refusal relies on the cluster asking for passwords over
    // TCP.
    wrong.replace("PWD=secret", "PWD=wrong");
    r = run({"--odbc", wrong, "select 1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("talmeron-sql: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("password authentication failed")) << r.err.toStdString();

    // --odbc needs a connection string that is not empty, and it excludes both --create and a
    // database file.
    for (const QStringList& args : {QStringList{"--odbc"}, QStringList{"--odbc", ""}, QStringList{"--create", "x.sqlite", "--odbc", odbc()},
                                    QStringList{"db.sqlite", "--odbc", odbc()}}) {
        r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

} // namespace
