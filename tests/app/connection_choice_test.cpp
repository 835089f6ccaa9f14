// The program's choice of connection behind the suite's log-in: the embedded server's files
// and the ODBC road.
#include "app/connection_choice.h"
#include "app/number_series.h"
#include "platform/db/error.h"
#include "platform/suite/current_user.h"
#include "platform/suite/login_dialog.h"
#include "platform/ui/scripted.h"
#include "support/postgres_cluster.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using suite::LoginAttempt;
using suite::LoginDialog;

namespace {

using Outcome = LoginAttempt::Outcome;

// The real road to the servers: a missing database file or a wrong ODBC connection string is
// told in the dialog, which stays open for the correction.
TEST(LoginServers, UnreachableServersAreToldInPlainWords)
{
    ui::ScriptedDesktop desktop;
    QTemporaryDir dir;
    suite::ScopedConnectionOpener opener(app::openConnection);
    suite::clsCurrentUser user;
    user.setPasswordDeptCode(QStringLiteral("7"));

    LoginAttempt a = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"),
                                {suite::ServerChoice::Kind::Embedded, dir.filePath(QStringLiteral("missing.sqlite")), {}});
    EXPECT_EQ(a.outcome, Outcome::ServerProblem);
    EXPECT_TRUE(a.message.contains(QStringLiteral("does not exist"))) << a.message.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.sqlite")))) << "no stray file is made";

    QFile junk(dir.filePath(QStringLiteral("junk.sqlite")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    a = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"),
                   {suite::ServerChoice::Kind::Embedded, junk.fileName(), {}});
    EXPECT_EQ(a.outcome, Outcome::ServerProblem);
    EXPECT_TRUE(a.message.contains(QStringLiteral("cannot be opened"))) << a.message.toStdString();

    a = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"),
                   {suite::ServerChoice::Kind::Odbc, {}, QStringLiteral("DRIVER={No Such Driver};SERVER=nowhere")});
    EXPECT_EQ(a.outcome, Outcome::ServerProblem);
    EXPECT_TRUE(a.message.startsWith(QStringLiteral("The hospital's server cannot be reached"))) << a.message.toStdString();
    a = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), {suite::ServerChoice::Kind::Odbc, {}, QString()});
    EXPECT_EQ(a.outcome, Outcome::ServerProblem);
    EXPECT_FALSE(user.Connected());

    // In the dialog: the message, the focus on the connection string, then a correction.
    desktop.windows.whileModal(QStringLiteral("frmLogin"), [&](QWidget& w) {
        auto& d = static_cast<LoginDialog&>(w);
        d.odbcOption()->setChecked(true);
        EXPECT_FALSE(d.databaseFileBox()->isEnabled());
        d.connectionStringBox()->setText(QStringLiteral("DSN=no_such_dsn_here"));
        d.submit(QStringLiteral("DEMO"), QStringLiteral("demo"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.messageLabel()->text().startsWith(QStringLiteral("The hospital's server cannot be reached")));
        d.cancelButton()->click();
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

// A connection string that is not written right is told as such, before any driver is asked.
TEST(LoginServers, ABrokenConnectionStringIsToldInPlainWords)
{
    struct Case {
        const char* connectionString;
        const char* says; // empty: nothing wrong with how it is written
    };
    const Case cases[] = {
        {"DSN=HOSPITAL;UID=sa;PWD=x", ""},
        {"Driver={ODBC Driver 18 for SQL Server};Server=db1;UID=sa;PWD={a;b}}c};", ""},
        {" dsn = HOSPITAL ", ""},
        {"FILEDSN=/etc/hospital.dsn", ""},
        {"", "Please give the connection string of the hospital's server."},
        {"hospital server", "\"hospital server\" is not a setting. Each setting is written NAME=value"},
        {"DSN=HOSPITAL;sa", "\"sa\" is not a setting."},
        {"=HOSPITAL", "a setting has a value but no name"},
        {"DRIVER={ODBC Driver 18;SERVER=db1", "the value of DRIVER opens with \"{\" but is never closed"},
        {"DRIVER={ODBC Driver 18}x;SERVER=db1", "the value of DRIVER goes on after its closing \"}\""},
        {"SERVER=db1;UID=sa;PWD=x", "it names neither an ODBC driver (DRIVER={...}) nor a data source (DSN=...)"},
        {"DSN=;UID=sa", "it names neither an ODBC driver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connectionString);
        const QString problem = suite::connectionStringProblem(QLatin1String(c.connectionString));
        if (!*c.says) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            continue;
        }
        EXPECT_TRUE(problem.contains(QLatin1String(c.says))) << problem.toStdString();
        if (*c.connectionString) {
            EXPECT_TRUE(problem.startsWith(QStringLiteral("The connection string is not written correctly: ")));
        }
        try {
            app::openOdbcConnection(QLatin1String(c.connectionString));
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.description(), problem) << "refused before the driver manager";
        }
    }

    // In the dialog: the words under the boxes, the connection string selected for the fix.
    ui::ScriptedDesktop desktop;
    suite::ScopedConnectionOpener opener(app::openConnection);
    suite::clsCurrentUser user;
    desktop.windows.whileModal(QStringLiteral("frmLogin"), [&](QWidget& w) {
        auto& d = static_cast<LoginDialog&>(w);
        d.odbcOption()->setChecked(true);
        d.connectionStringBox()->setText(QStringLiteral("SERVER=db1;UID=sa"));
        d.submit(QStringLiteral("DEMO"), QStringLiteral("demo"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.messageLabel()->text().contains(QStringLiteral("names neither an ODBC driver")));
        EXPECT_EQ(d.focusWidget(), d.connectionStringBox());
        EXPECT_EQ(d.connectionStringBox()->selectedText(), "SERVER=db1;UID=sa");
        d.cancelButton()->click();
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST(LoginServers, TheDemoDatabaseIsMadeOnFirstUse)
{
    // The test-mode folder lies under the home, which every suite run on the machine shares: a
    // home of its own keeps another run from removing the file while this one uses it.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
    QStandardPaths::setTestModeEnabled(true);
    ASSERT_TRUE(suite::defaultDatabaseFile().startsWith(home.path()));
    const QString file = suite::defaultDatabaseFile();
    QFile::remove(file);
    suite::ScopedConnectionOpener opener(app::openConnection);
    suite::clsCurrentUser user;
    user.setPasswordDeptCode(QStringLiteral("7"));
    const LoginAttempt a = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"),
                                      {suite::ServerChoice::Kind::Embedded, file, {}});
    ASSERT_TRUE(a.ok()) << a.message.toStdString();
    EXPECT_TRUE(QFile::exists(file));
    // The demo holds the users' password hashes: readable by its owner only.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(user.ServerName(), QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    const db::Recordset rs = user.SQLCONNECTION()->open(QStringLiteral("Select count(*) as N from Patient_Data..tbMaster"));
    EXPECT_GT(rs.field("N").toLong(), 0);

    // The second log-in opens the same file as it is.
    user.SQLCONNECTION()->execute(QStringLiteral("Update Patient_Data..tbHospitalInfo set ContactNo = 'kept'"));
    suite::clsCurrentUser again;
    ASSERT_TRUE(again.logIn(QStringLiteral("CLERK"), QStringLiteral("clerk"), {suite::ServerChoice::Kind::Embedded, file, {}}).ok());
    EXPECT_EQ(again.SQLCONNECTION()->open(QStringLiteral("Select ContactNo from Patient_Data..tbHospitalInfo"))
                  .field("ContactNo")
                  .text(),
              "kept");
    QFile::remove(file);
    QStandardPaths::setTestModeEnabled(false);
}

// The program against a real database server reached through its ODBC driver: a private
// PostgreSQL cluster, which holds none of the hospital's databases. What is proven is how the
// program meets the server's and the driver's answers, in their own words.
class RealServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_cluster = std::make_unique<testsupport::PostgresCluster>(); }
    static void TearDownTestSuite() { s_cluster.reset(); }
    void SetUp() override { TALMERON_NEED_POSTGRES(s_cluster.get()); }
    static inline std::unique_ptr<testsupport::PostgresCluster> s_cluster;
};

TEST_F(RealServer, TheLogInShowsTheServersOwnWords)
{
    suite::ScopedConnectionOpener opener(app::openConnection);
    suite::clsCurrentUser user;
    user.setPasswordDeptCode(QStringLiteral("7"));
    auto logIn = [&](const QString& connectionString) {
        return user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), {suite::ServerChoice::Kind::Odbc, {}, connectionString});
    };

    QString wrong = s_cluster->connectionString();
    wrong.replace(QStringLiteral("PWD=secret"), QStringLiteral("PWD=wrong"));
    LoginAttempt a = logIn(wrong);
    EXPECT_EQ(a.outcome, Outcome::ServerProblem);
    EXPECT_TRUE(a.message.startsWith(QStringLiteral("The hospital's server cannot be reached with this connection string: ")))
        << a.message.toStdString();
    EXPECT_TRUE(a.message.contains(QStringLiteral("password authentication failed for user \"talmeron\""))) << a.message.toStdString();

    // The server is there but holds no suite databases: its refusal of the users' read is shown.
    a = logIn(s_cluster->connectionString());
    EXPECT_EQ(a.outcome, Outcome::ServerProblem);
    EXPECT_TRUE(a.message.startsWith(QStringLiteral("The users of the suite cannot be read on this server: ERROR: ")))
        << a.message.toStdString();
    EXPECT_FALSE(user.Connected());
}

// The number generators' procedure call reaches the server, which refuses the hospital's name
// for it: the message, an empty number, and no transaction left open.
TEST_F(RealServer, ANumberTheServerCannotDrawGivesTheMessageAndAnEmptyNumber)
{
    ui::ScriptedDesktop desktop;
    auto connection = app::openOdbcConnection(s_cluster->connectionString());
    db::TraceRecorder trace(connection->trace());
    EXPECT_EQ(ModAR::GetNewHospNum(*connection), QString());
    EXPECT_EQ(ModAR::GetNewOPDNum(*connection), QString());
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"Unable to assign a new hospnum", "Unable to assign a new OPD Number"}));
    EXPECT_FALSE(connection->inTransaction());
    ASSERT_GE(trace.entries().size(), 2u);
    const auto call = std::find_if(trace.entries().begin(), trace.entries().end(),
                                   [](const auto& e) { return e.text == QStringLiteral("Patient_Data..sp_adm_GetNewHospNum"); });
    ASSERT_NE(call, trace.entries().end());
    EXPECT_TRUE(call->failed);
    EXPECT_TRUE(call->error.startsWith(QStringLiteral("ERROR: "))) << call->error.toStdString();
    // The connection goes on: the next statement runs.
    EXPECT_EQ(connection->open(QStringLiteral("select 1 as one")).field("one"), db::Value(1));
}

} // namespace
