#include "platform/server/demo.h"
#include "platform/server/server.h"
#include "platform/suite/connections.h"
#include "platform/suite/current_user.h"
#include "platform/suite/login_dialog.h"
#include "platform/suite/password.h"
#include "suite_fixture.h"
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using suite::LoginAttempt;
using suite::LoginDialog;
using suitetest::SuiteTest;
using Outcome = LoginAttempt::Outcome;

namespace {

// The log-in against the small demo hospital: the dialog's server is the test's database.
class LoginTest : public SuiteTest {
protected:
    LoginTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              ++opened;
              auto c = std::make_unique<server::EmbeddedConnection>(db.serverPtr());
              recorders.push_back(std::make_unique<db::TraceRecorder>(c->trace()));
              return c;
          })
    {
        user.setPasswordDeptCode(QStringLiteral("7"));
    }

    // Every statement the log-in's own connections sent.
    QStringList sent() const
    {
        QStringList out;
        for (const auto& r : recorders)
            for (const QString& t : r->texts())
                out << t;
        return out;
    }

    void whileLogin(std::function<void(LoginDialog&)> script)
    {
        desktop.windows.whileModal(QStringLiteral("frmLogin"), [script](QWidget& w) {
            auto* dialog = qobject_cast<LoginDialog*>(&w);
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
        });
    }

    int opened = 0;
    std::vector<std::unique_ptr<db::TraceRecorder>> recorders;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
};

TEST(Password, HashesAreSaltedAndCheckedWithoutThePlainText)
{
    const QString a = suite::hashPassword(QStringLiteral("s3cret pass"));
    const QString b = suite::hashPassword(QStringLiteral("s3cret pass"));
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_FALSE(a.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(suite::verifyPassword(a, QStringLiteral("s3cret pass")));
    EXPECT_FALSE(suite::verifyPassword(a, QStringLiteral("s3cret Pass")));
    EXPECT_FALSE(suite::verifyPassword(QStringLiteral("s3cret pass"), QStringLiteral("s3cret pass")))
        << "a stored plain text is never taken for a hash";
    EXPECT_FALSE(suite::verifyPassword(QString(), QString()));
}

TEST_F(LoginTest, RightPasswordRightWrongPasswordAndUnknownUser)
{
    struct Case {
        const char* user;
        const char* password;
        Outcome outcome;
    };
    const Case cases[] = {
        {server::kDemoUser, "Demo", Outcome::WrongUserOrPassword},
        {"NOBODY", server::kDemoPassword, Outcome::WrongUserOrPassword},
        {server::kDemoUser, "", Outcome::WrongUserOrPassword},
        {"", server::kDemoPassword, Outcome::MissingUserId},
        {server::kCashierUser, server::kCashierPassword, Outcome::NoAccess},
        {server::kClerkUser, server::kClerkPassword, Outcome::LoggedIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        suite::clsCurrentUser u;
        u.setPasswordDeptCode(QStringLiteral("7"));
        const LoginAttempt a = u.logIn(QLatin1String(c.user), QLatin1String(c.password), {});
        EXPECT_EQ(a.outcome, c.outcome) << a.message.toStdString();
        EXPECT_EQ(u.Connected(), c.outcome == Outcome::LoggedIn);
        EXPECT_EQ(u.SQLCONNECTION() != nullptr, c.outcome == Outcome::LoggedIn);
        if (c.outcome != Outcome::LoggedIn) {
            EXPECT_FALSE(a.message.isEmpty());
        }
    }
    // The same words for an unknown user and a wrong password.
    suite::clsCurrentUser u;
    EXPECT_EQ(u.logIn(QStringLiteral("NOBODY"), QStringLiteral("x"), {}).message,
              u.logIn(QStringLiteral("DEMO"), QStringLiteral("x"), {}).message);
    // No password ever reaches a statement.
    for (const QString& t : sent()) {
        EXPECT_FALSE(t.contains(QStringLiteral("demo'"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("clerk"))) << t.toStdString();
    }
}

TEST_F(LoginTest, ALoggedInUserHoldsTheConnectionAndTheUsersData)
{
    const LoginAttempt a = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), {});
    ASSERT_TRUE(a.ok()) << a.message.toStdString();
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.employeecode(), "DEMO");
    EXPECT_EQ(user.employeename(), "ADMIN D. DEMO");
    EXPECT_EQ(user.Position(), "CREDIT AND COLLECTION HEAD");
    EXPECT_EQ(user.UserId(), "talmeron");
    EXPECT_TRUE(user.serverpassword().isEmpty());
    EXPECT_TRUE(user.CheckUserSettings());
    ASSERT_NE(user.SQLCONNECTION(), nullptr);
    EXPECT_EQ(suite::connectionFor(user.SQLCONNECTION()->connectionString()), user.SQLCONNECTION())
        << "the other components reach it through its connection string";

    suite::clsCurrentUser clerk;
    clerk.setPasswordDeptCode(QStringLiteral("7"));
    ASSERT_TRUE(clerk.logIn(QStringLiteral("CLERK"), QStringLiteral("clerk"), {}).ok());
    EXPECT_FALSE(clerk.CheckUserSettings());

    // An inactive user may not log in, whatever the password.
    db.server().execute(QStringLiteral("Update Password..tbPasswordMain set isActive = 0 where EmployeeID = 'CLERK'"));
    suite::clsCurrentUser gone;
    EXPECT_EQ(gone.logIn(QStringLiteral("CLERK"), QStringLiteral("clerk"), {}).outcome, Outcome::Inactive);
}

TEST_F(LoginTest, DialogOpensOnTheUserIdTabGoesToThePasswordEnterLogsIn)
{
    whileLogin([&](LoginDialog& d) {
        d.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(d.focusWidget(), d.userIdBox());
        EXPECT_EQ(d.databaseFileBox()->text(), QDir::toNativeSeparators(suite::defaultDatabaseFile()));
        EXPECT_TRUE(d.databaseFileOption()->isChecked());
        QTest::keyClicks(d.userIdBox(), QStringLiteral("demo"));
        EXPECT_EQ(d.userIdBox()->text(), "DEMO") << "user IDs are typed upper-case";
        QTest::keyClick(d.userIdBox(), Qt::Key_Tab);
        EXPECT_EQ(d.focusWidget(), d.passwordBox());
        QTest::keyClicks(d.passwordBox(), QStringLiteral("demo"));
        QTest::keyClick(d.passwordBox(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    user.ShowMain();
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.employeecode(), "DEMO");
    EXPECT_EQ(desktop.windows.pendingScripts(), 0);
}

TEST_F(LoginTest, AWrongPasswordSaysSoAndTheUserTriesAgain)
{
    whileLogin([&](LoginDialog& d) {
        d.submit(QStringLiteral("DEMO"), QStringLiteral("guess"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.messageLabel()->isVisible());
        EXPECT_EQ(d.messageLabel()->text(), "The user ID or the password is not correct. Please try again.");
        EXPECT_TRUE(d.passwordBox()->text().isEmpty());
        EXPECT_FALSE(user.Connected());
        d.submit(QStringLiteral("DEMO"), QStringLiteral("demo"));
        EXPECT_FALSE(d.isVisible());
    });
    user.ShowMain();
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(opened, 2);
}

TEST_F(LoginTest, CancelLeavesTheUserLoggedOutAndTouchesNothing)
{
    whileLogin([](LoginDialog& d) {
        d.userIdBox()->setText(QStringLiteral("DEMO"));
        d.cancelButton()->click();
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    EXPECT_EQ(user.SQLCONNECTION(), nullptr);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(desktop.boxes.shown.empty());

    // Closing the dialog any other way is a cancel too.
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
}

// The real road to the servers: a missing database file or a wrong ODBC connection string is
// told in the dialog, which stays open for the correction.
TEST(LoginServers, UnreachableServersAreToldInPlainWords)
{
    ui::ScriptedDesktop desktop;
    QTemporaryDir dir;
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

TEST(LoginServers, TheDemoDatabaseIsMadeOnFirstUse)
{
    QStandardPaths::setTestModeEnabled(true);
    const QString file = suite::defaultDatabaseFile();
    QFile::remove(file);
    suite::clsCurrentUser user;
    user.setPasswordDeptCode(QStringLiteral("7"));
    const LoginAttempt a = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"),
                                      {suite::ServerChoice::Kind::Embedded, file, {}});
    ASSERT_TRUE(a.ok()) << a.message.toStdString();
    EXPECT_TRUE(QFile::exists(file));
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

} // namespace
