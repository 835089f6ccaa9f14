/*
 * Tests the log-in from password hashing up to the dialog, with the demo server in place of a real
 * one. The fixture swaps the connection opener, so each log-in that gets as far as connecting
 * receives a new connection to the test's database, and the statements sent on it are recorded.
 * Some tests call logIn directly and compare outcomes; others register a script that drives the
 * modal dialog while ShowMain waits. Failed tries are counted in a throttle shared by the whole
 * process, and the waits it causes are read from the test's clock.
 */
#include "platform/db/error.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connections.h"
#include "platform/suite/current_user.h"
#include "platform/suite/login_dialog.h"
#include "platform/suite/login_throttle.h"
#include "platform/suite/password.h"
#include "suite_fixture.h"
#include "support/settle.h"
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
    // The opener ignores the server choice it is given, so whatever the dialog has selected, the
    // log-in ends up at the test's database.
    LoginTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              ++opened;
              auto c = std::make_unique<server::EmbeddedConnection>(db.serverPtr());
              // Attached before the connection is handed over, so that even its first statement is
              // recorded.
              recorders.push_back(std::make_unique<db::TraceRecorder>(c->trace()));
              return c;
          })
    {
        user.setPasswordDeptCode(QStringLiteral("7"));
        // The throttle outlives any one test. It is cleared here and again in the destructor, so
        // failures neither come in from an earlier test nor slow down a later one.
        suite::loginThrottle().clear();
    }
    ~LoginTest() override { suite::loginThrottle().clear(); }

    // Every statement the log-in's own connections sent.
    QStringList sent() const
    {
        QStringList out;
        for (const auto& r : recorders)
            for (const QString& t : r->texts())
                out << t;
        return out;
    }

    // Registers the script for the next modal window named frmLogin. It must be called before
    // ShowMain, which returns only when the dialog has closed.
    void whileLogin(std::function<void(LoginDialog&)> script)
    {
        desktop.windows.whileModal(QStringLiteral("frmLogin"), [script](QWidget& w) {
            auto* dialog = qobject_cast<LoginDialog*>(&w);
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
        });
    }

    // Counts connections opened, which shows whether a log-in was really attempted or stopped
    // before it reached the server.
    int opened = 0;
    std::vector<std::unique_ptr<db::TraceRecorder>> recorders;
    // Declared after the counter and the recorders its lambda uses: members are built in this
    // order and destroyed in reverse, so the opener is gone before they are.
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
};

TEST(Password, HashesAreSaltedAndCheckedWithoutThePlainText)
{
    const QString a = suite::hashPassword(QStringLiteral("s3cret pass"));
    const QString b = suite::hashPassword(QStringLiteral("s3cret pass"));
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_FALSE(a.contains(QStringLiteral("s3cret")));
    // The prefix names the algorithm. The encoded text also carries its parameters and salt, which
    // is why verifyPassword needs nothing but this string and the password.
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(suite::verifyPassword(a, QStringLiteral("s3cret pass")));
    EXPECT_FALSE(suite::verifyPassword(a, QStringLiteral("s3cret Pass")));
    EXPECT_FALSE(suite::verifyPassword(QStringLiteral("s3cret pass"), QStringLiteral("s3cret pass")))
        << "a stored plain text is never taken for a hash";
    // An account with no stored hash must not open to an empty password.
    EXPECT_FALSE(suite::verifyPassword(QString(), QString()));
}

TEST_F(LoginTest, RightPasswordRightWrongPasswordAndUnknownUser)
{
    struct Case {
        const char* user;
        const char* password;
        Outcome outcome;
    };
    // "Demo" differs from the right password only in case. An empty password is answered like a
    // wrong one, while an empty user ID has its own outcome. The cashier's password is right, so
    // NoAccess is about rights, not about the password.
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
        // A fresh user for each case, so Connected() can only reflect this one attempt.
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
        // The comparison is case-sensitive, so the ID 'DEMO' in a statement does not match. The
        // closing quote limits the search to literals that end in the lower-case password.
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
    // The employee code and the user ID are separate values: "DEMO" logs in, and UserId() then
    // gives "talmeron".
    EXPECT_EQ(user.UserId(), "talmeron");
    EXPECT_TRUE(user.serverpassword().isEmpty());
    EXPECT_TRUE(user.CheckUserSettings());
    ASSERT_NE(user.SQLCONNECTION(), nullptr);
    // The look-up must return the very same connection object, not a second one opened with the
    // same string.
    EXPECT_EQ(suite::connectionFor(user.SQLCONNECTION()->connectionString()), user.SQLCONNECTION())
        << "the other components reach it through its connection string";

    suite::clsCurrentUser clerk;
    clerk.setPasswordDeptCode(QStringLiteral("7"));
    ASSERT_TRUE(clerk.logIn(QStringLiteral("CLERK"), QStringLiteral("clerk"), {}).ok());
    EXPECT_FALSE(clerk.CheckUserSettings());

    // An inactive user may not log in, whatever the password.
    db.server().execute(QStringLiteral("Update Password..tbPasswordMain set isActive = 0 where EmployeeID = 'CLERK'"));
    // A new object, because the clerk above is still logged in; the password is the right one, so
    // only the isActive flag can cause the refusal.
    suite::clsCurrentUser gone;
    EXPECT_EQ(gone.logIn(QStringLiteral("CLERK"), QStringLiteral("clerk"), {}).outcome, Outcome::Inactive);
}

TEST_F(LoginTest, DialogOpensOnTheUserIdTabGoesToThePasswordEnterLogsIn)
{
    whileLogin([&](LoginDialog& d) {
        // Focus and key presses depend on the window being active, and the activation takes effect
        // only once events have been processed.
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
        // The script still runs inside ShowMain, so the dialog can be examined after it has closed
        // itself.
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    user.ShowMain();
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.employeecode(), "DEMO");
    // Proves that the script was used; had the dialog never opened, none of the checks inside it
    // would have run.
    EXPECT_EQ(desktop.windows.pendingScripts(), 0);
}

// The keyboard alone reaches every control: one Tab cycle from the user ID over every enabled
// control and back, for either kind of server; Alt with a control's letter reaches that control.
TEST_F(LoginTest, OneTabCycleFromTheUserIdReachesEveryControl)
{
    whileLogin([&](LoginDialog& d) {
        d.activateWindow();
        QApplication::processEvents();
        // Starts at the user ID and notes each control that Tab reaches until it is back there.
        auto cycle = [&] {
            QStringList names;
            d.userIdBox()->setFocus();
            // The limit is well above the eight controls of the longer cycle. If focus gets stuck,
            // the marker text makes the comparison fail instead of the loop running forever.
            for (int i = 0; i < 20; ++i) {
                names << d.focusWidget()->objectName();
                QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
                if (d.focusWidget() == d.userIdBox())
                    return names;
            }
            names << QStringLiteral("(never back at the user ID)");
            return names;
        };
        // With the database file chosen, the connection string box is missing from the cycle,
        // since Tab passes over disabled controls.
        EXPECT_EQ(cycle(), (QStringList{"txtUserId", "txtPassword", "optDatabaseFile", "txtDatabaseFile", "cmdBrowse",
                                        "optOdbc", "cmdOK", "cmdCancel"}));
        d.odbcOption()->setChecked(true);
        // Choosing the other kind swaps them: the file box and its Browse button drop out and the
        // connection string box comes in, so seven stops remain instead of eight.
        EXPECT_EQ(cycle(), (QStringList{"txtUserId", "txtPassword", "optDatabaseFile", "optOdbc", "txtConnectionString",
                                        "cmdOK", "cmdCancel"}));

        // Alt+D chooses the database file again; Alt+H the hospital's server; Alt+P goes to
        // the password box.
        // (a button reached by Alt clicks itself a moment later, as it shows the press).
        const auto eventually = [](const std::function<bool()>& holds) { return testsupport::settles(holds); };
        // The other option is checked at this point, so Alt+D has something to change, and so has
        // Alt+H after it.
        QTest::keyClick(d.focusWidget(), Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(eventually([&] { return d.databaseFileOption()->isChecked(); }));
        EXPECT_FALSE(d.odbcOption()->isChecked());
        QTest::keyClick(d.focusWidget(), Qt::Key_H, Qt::AltModifier);
        EXPECT_TRUE(eventually([&] { return d.odbcOption()->isChecked(); }));
        EXPECT_FALSE(d.databaseFileOption()->isChecked());
        EXPECT_TRUE(d.connectionStringBox()->isEnabled());
        QTest::keyClick(d.focusWidget(), Qt::Key_P, Qt::AltModifier);
        // Checked at once, without waiting: here the key only moves the focus and no button has to
        // click itself.
        EXPECT_EQ(d.focusWidget(), d.passwordBox());
        d.cancelButton()->click();
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
}

// Enter after the user ID with no password yet goes on to the password rather than trying a
// log-in that can only be refused; with both typed it logs in.
TEST_F(LoginTest, EnterAfterTheUserIdGoesOnToThePassword)
{
    whileLogin([&](LoginDialog& d) {
        d.activateWindow();
        QApplication::processEvents();
        QTest::keyClicks(d.userIdBox(), QStringLiteral("clerk"));
        QTest::keyClick(d.userIdBox(), Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.passwordBox());
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.messageLabel()->isVisible()) << "no attempt was made";
        QTest::keyClicks(d.passwordBox(), QStringLiteral("clerk"));
        d.userIdBox()->setFocus();
        // Key_Enter is the keypad's key and Key_Return above is the main one; both have to work.
        QTest::keyClick(d.userIdBox(), Qt::Key_Enter);
        EXPECT_FALSE(d.isVisible());
    });
    user.ShowMain();
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.employeecode(), "CLERK");
    // One connection for two presses: the first, without a password, never reached the server.
    EXPECT_EQ(opened, 1);
}

TEST_F(LoginTest, AWrongPasswordSaysSoAndTheUserTriesAgain)
{
    whileLogin([&](LoginDialog& d) {
        d.submit(QStringLiteral("DEMO"), QStringLiteral("guess"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.messageLabel()->isVisible());
        EXPECT_EQ(d.messageLabel()->text(), "The user ID or the password is not correct. Please try again.");
        // The refused password is cleared, so the next try starts from an empty box.
        EXPECT_TRUE(d.passwordBox()->text().isEmpty());
        EXPECT_FALSE(user.Connected());
        d.submit(QStringLiteral("DEMO"), QStringLiteral("demo"));
        EXPECT_FALSE(d.isVisible());
    });
    user.ShowMain();
    EXPECT_TRUE(user.Connected());
    // Each try opens its own connection, the refused one included.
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
    // Typing an ID and cancelling must not contact the server at all.
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(desktop.boxes.shown.empty());

    // Closing the dialog any other way is a cancel too.
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
}


TEST(LoginThrottle, DelayGrowsAfterThreeFailuresUpToThirtySeconds)
{
    // The index is the number of failures. From the third on the delay doubles, 1, 2, 4, 8, 16;
    // the eighth would give 32 and is held at 30.
    const int expected[] = {0, 0, 0, 1, 2, 4, 8, 16, 30, 30, 30};
    for (int failures = 0; failures < int(std::size(expected)); ++failures)
        EXPECT_EQ(suite::LoginThrottle::delayAfter(failures), expected[failures]) << failures << " failures";
    // Doubling without a limit would long since have overflowed at this count.
    EXPECT_EQ(suite::LoginThrottle::delayAfter(1000), 30);
}

// The delays on the workstation's clock: each wrong password after the third makes the next try
// of that user ID wait longer; other IDs are not slowed; a success clears the count.
TEST_F(LoginTest, RepeatedWrongPasswordsSlowDownTheNextTries)
{
    // A new user object for each try, so the count has to live in the shared throttle; keeping it
    // in the object would slow nobody down.
    auto attempt = [&](const char* id, const char* password) {
        suite::clsCurrentUser u;
        u.setPasswordDeptCode(QStringLiteral("7"));
        return u.logIn(QLatin1String(id), QLatin1String(password), {}).outcome;
    };
    struct Step {
        const char* id;
        const char* password;
        Outcome outcome;
        // The complete list of waits since the test began, in milliseconds, so a step that must
        // not wait repeats the list of the step before.
        std::vector<qint64> waitsSoFar;
    };
    // The wait comes before the answer and depends on the failures so far: the fourth DEMO try
    // waits 1 second, the fifth 2, and the sixth 4 although its password is right. That success
    // resets the count, so the last try waits for nothing.
    const Step steps[] = {
        {"DEMO", "x", Outcome::WrongUserOrPassword, {}},
        {"DEMO", "x", Outcome::WrongUserOrPassword, {}},
        {"demo", "x", Outcome::WrongUserOrPassword, {}}, // the same ID, typed in lower case
        {"DEMO", "x", Outcome::WrongUserOrPassword, {1000}},
        {"CLERK", "clerk", Outcome::LoggedIn, {1000}},    // another ID waits for nothing
        {"DEMO", "x", Outcome::WrongUserOrPassword, {1000, 2000}},
        {"DEMO", "demo", Outcome::LoggedIn, {1000, 2000, 4000}},
        {"DEMO", "x", Outcome::WrongUserOrPassword, {1000, 2000, 4000}}, // counted from nothing again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.id) + "/" + s.password);
        EXPECT_EQ(attempt(s.id, s.password), s.outcome);
        EXPECT_EQ(desktop.clock.waits, s.waitsSoFar);
    }
    // An unknown user ID is slowed the same way, so the delays tell no one which IDs exist.
    for (int i = 0; i < 4; ++i)
        attempt("NOBODY", "x");
    // Four failures give 2 seconds; the throttle counts in seconds, while the clock's list is in
    // milliseconds.
    EXPECT_EQ(suite::loginThrottle().delayFor(QStringLiteral("NOBODY")), 2);
}

TEST_F(LoginTest, TheDialogTellsOfTheDelay)
{
    // Two wrong passwords before the dialog, one in it.
    suite::loginThrottle().failed(QStringLiteral("DEMO"));
    // Recorded directly in the throttle, so these two failures cost no connection and no wait.
    suite::loginThrottle().failed(QStringLiteral("DEMO"));
    whileLogin([&](LoginDialog& d) {
        // The third failure is itself answered without delay; the message announces the wait that
        // the next try will meet.
        d.submit(QStringLiteral("DEMO"), QStringLiteral("wrong"));
        EXPECT_EQ(d.messageLabel()->text(),
                  "The user ID or the password is not correct. Please try again.\n"
                  "After 3 wrong log-ins in a row, the next try of this user ID is answered after 1 second.");
        // Waits the announced second, fails as the fourth, and so announces 2 seconds.
        d.submit(QStringLiteral("DEMO"), QStringLiteral("wrong"));
        EXPECT_TRUE(d.messageLabel()->text().endsWith(QStringLiteral("is answered after 2 seconds.")));
        d.submit(QStringLiteral("DEMO"), QStringLiteral("demo"));
    });
    user.ShowMain();
    EXPECT_TRUE(user.Connected());
    // One wait each for the second and third submit; the right password also had to sit out its 2
    // seconds.
    EXPECT_EQ(desktop.clock.waits, (std::vector<qint64>{1000, 2000}));
    EXPECT_EQ(suite::loginThrottle().failures(QStringLiteral("DEMO")), 0);
}

} // namespace
