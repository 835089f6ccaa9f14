/*
 * Checks that a transaction guard ends each transaction it began with one commit or one rollback,
 * also when guards nest or a step fails, and that failures reach the log file. The guard tests run
 * db::Transaction and db::inTransaction on a fake connection that counts the calls reaching it.
 * The tests that look at the log install it in a temporary folder, provoke messages, uninstall it
 * and only then examine the files.
 */
#include "platform/db/error.h"
#include "platform/db/log.h"
#include "platform/db/transaction.h"
#include "support/fake_connection.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A connection that records the transaction calls its guard makes and can be told to fail them.
class CountingConnection : public testsupport::FakeConnection {
public:
    // A commit or rollback is counted only when it succeeds, because the throw in its hook comes
    // before the increment.
    int begins = 0, commits = 0, rollbacks = 0;
    bool failCommit = false, failRollback = false;

protected:
    void runBegin() override { ++begins; }
    void runCommit() override
    {
        if (failCommit)
            throw db::Error(QStringLiteral("The disk is read-only."));
        ++commits;
    }
    void runRollback() override
    {
        if (failRollback)
            throw db::Error(QStringLiteral("The connection was lost."));
        ++rollbacks;
    }
};


TEST(TransactionGuard, CommitsOnceOrRollsBackWhenLeftUncommitted)
{
    CountingConnection c;
    // Left on, this flag makes the fake refuse a statement it has no answer for, which is what the
    // first Log test relies on.
    c.refuseUnanswered = false;
    {
        // The inner block ends the guard's life before the counts are read, so they include
        // whatever its destructor did.
        db::Transaction tx(c);
        c.execute(QStringLiteral("update a set b = 1"));
        tx.commit();
    }
    EXPECT_EQ(c.begins, 1);
    EXPECT_EQ(c.commits, 1);
    EXPECT_EQ(c.rollbacks, 0);
    EXPECT_FALSE(c.inTransaction());
    {
        db::Transaction tx(c);
        c.execute(QStringLiteral("update a set b = 2"));
    }
    EXPECT_EQ(c.rollbacks, 1);
    EXPECT_FALSE(c.inTransaction());
}

TEST(TransactionGuard, AnErrorInsideRollsBackAndPropagatesUnchanged)
{
    CountingConnection c;
    c.refuseUnanswered = false;
    // The fake refuses the statement containing this word, so the first insert succeeds and there
    // is work to roll back.
    c.failOn = QStringLiteral("second");
    try {
        db::inTransaction(c, [&] {
            c.execute(QStringLiteral("insert first"));
            c.execute(QStringLiteral("insert second"));
        });
        // Reached only if inTransaction swallowed the error.
        FAIL() << "the failing statement did not propagate";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("The statement was refused."));
    }
    EXPECT_EQ(c.commits, 0);
    EXPECT_EQ(c.rollbacks, 1);
    EXPECT_FALSE(c.inTransaction());
}

TEST(TransactionGuard, ANestedGuardJoinsTheCallersTransaction)
{
    CountingConnection c;
    c.refuseUnanswered = false;
    db::Transaction outer(c);
    // The helper hands back the lambda's result. Since the outer guard is already open, its own
    // commit must not reach the connection, which the zero commits below confirm.
    const int n = db::inTransaction(c, [&] { return 42; }); // e.g. a number drawn inside a save
    EXPECT_EQ(n, 42);
    {
        db::Transaction inner(c);
        EXPECT_TRUE(inner.joined());
        // An inner guard left uncommitted leaves the decision to the outer one.
    }
    EXPECT_TRUE(c.inTransaction());
    EXPECT_EQ(c.begins, 1);
    EXPECT_EQ(c.commits, 0);
    EXPECT_EQ(c.rollbacks, 0);
    outer.commit();
    EXPECT_EQ(c.commits, 1);
}

TEST(TransactionGuard, AFailedRollbackIsLoggedAndNeverThrown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = db::installLogFile(dir.path());
    ASSERT_FALSE(path.isEmpty());
    CountingConnection c;
    c.refuseUnanswered = false;
    c.failRollback = true;
    // The guard is destroyed inside the macro's block. Its destructor has to catch the failed
    // rollback itself, since an exception leaving a destructor ends the program by default.
    EXPECT_NO_THROW({
        db::Transaction tx(c);
        c.execute(QStringLiteral("update a set b = 3"));
    });
    // The connection counts as out of the transaction even though the rollback failed, so the next
    // guard begins a new one instead of joining.
    EXPECT_FALSE(c.inTransaction());
    // A failed commit reaches the caller; the guard's rollback afterwards does not throw either.
    c.failRollback = false;
    c.failCommit = true;
    EXPECT_THROW(
        {
            db::Transaction tx(c);
            tx.commit();
        },
        db::Error);
    db::uninstallLogFile();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("The rollback failed: The connection was lost."))) << log.toStdString();
}

TEST(Log, AFailedStatementIsLoggedWithItsTextAndCategoriesFollowTheFolder)
{
    QTemporaryDir dir;
    const QString path = db::installLogFile(dir.path());
    testsupport::FakeConnection c;
    EXPECT_THROW(c.execute(QStringLiteral("Select * From Billing..tbNothing")), db::Error);
    // The folder's slash becomes a dot in the category name, after the common prefix.
    qCWarning(db::logCategory(u"reports/period")) << "a warning";
    db::uninstallLogFile();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("talmeron.db: Statement failed: Select * From Billing..tbNothing")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("talmeron.reports.period: a warning"))) << log.toStdString();
    // Compares addresses: asking twice for one folder must give the same category object, not an
    // equal second one.
    EXPECT_EQ(&db::logCategory(u"ledger"), &db::logCategory(u"ledger"));
}

TEST(Log, TheFileRotatesPastItsSize)
{
    QTemporaryDir dir;
    // Size limit 200 with two old files kept. Twenty lines of more than 30 characters exceed 600,
    // enough to turn the file over repeatedly, and the missing ".3" shows that the oldest is
    // dropped.
    const QString path = db::installLogFile(dir.path(), 200, 2);
    for (int i = 0; i < 20; ++i)
        qCWarning(lcDb) << "line" << i << QString(30, QLatin1Char('x'));
    db::uninstallLogFile();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".1")));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".2")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".3")));
}

} // namespace
