// The command table: registered commands run, unregistered ones say so and are logged as a
// fault of the program, a name has one home.
#include "app/commands.h"
#include "platform/db/log.h"
#include "platform/ui/scripted.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The command table is shared by the whole process. It is emptied before each test against
// leftovers, and afterwards because a handler may hold references to the test's local variables.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override { app::commands::clear(); }
    void TearDown() override { app::commands::clear(); }
    ui::ScriptedDesktop desktop;
};

TEST_F(CommandsTest, RunsTheRegisteredHandlerAndAnswersForAMissingOne)
{
    int runs = 0;
    app::commands::add(QStringLiteral("mnuVerification"), [&runs] { ++runs; });
    app::commands::run(QStringLiteral("MNUVERIFICATION")); // names compare without regard to case
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(desktop.boxes.shown.empty());

    QTemporaryDir dir;
    const QString log = db::installLogFile(dir.path());
    app::commands::run(QStringLiteral("mnuPartition"));
    // The log is installed only around the missing command and closed before it is read, so the
    // file holds that command's entry. The user's box stays general, while the log names the
    // command.
    db::uninstallLogFile();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].text, QStringLiteral("This function is not available yet."));
    EXPECT_EQ(desktop.boxes.shown[0].title, QStringLiteral("Information"));
    EXPECT_EQ(runs, 1);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral(" error talmeron.app: No window is registered for the command mnuPartition")));
}

TEST_F(CommandsTest, ASecondRegistrationOfOneNameIsRefused)
{
    app::commands::add(QStringLiteral("OpenSelectedLedger"), [] {});
    // The names differ only in case and therefore collide. The refused call leaves the table as it
    // was, with the first spelling kept.
    EXPECT_THROW(app::commands::add(QStringLiteral("openselectedledger"), [] {}), std::logic_error);
    EXPECT_EQ(app::commands::names(), QStringList{QStringLiteral("OpenSelectedLedger")});
}

} // namespace
