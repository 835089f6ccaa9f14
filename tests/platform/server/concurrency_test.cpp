// Two programs writing one database file at the same moment: every call waits its turn and
// succeeds, and the numbers the server draws stay unique.
#include "platform/db/error.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kCalls = 1000;

// One workstation's loop: it logs in as the client does (its own guess of the next sequence,
// which collides with the other's) and posts a charge line, kCalls times. The exit code is the
// number of calls that failed, capped.
int workstation(const QString& path, const QString& user)
{
    int failed = 0;
    try {
        auto s = server::openOffice(path);
        for (int i = 0; i < kCalls; ++i) {
            try {
                const auto next = s->execute(QStringLiteral("Select Max(logsequence) + 1 from Billing..tbBilling_UserLogin"));
                const db::Value guess = next.front().rows().front().front();
                s->execute(QStringLiteral("Billing..SP_Billing_UserLogin '%1','%2', 'LogIn (VELK):', '', ''")
                               .arg(guess.isNull() ? QString() : guess.text(), user));
                s->execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I','%1','000001','SLIP%2','LB','',1,150.25,'%1'")
                               .arg(user)
                               .arg(i));
            } catch (const db::Error& e) {
                if (failed == 0)
                    fprintf(stderr, "%s: %s\n", qPrintable(user), qPrintable(e.description()));
                ++failed;
            }
        }
    } catch (const db::Error& e) {
        fprintf(stderr, "%s cannot open: %s\n", qPrintable(user), qPrintable(e.description()));
        return 120;
    }
    return failed > 100 ? 100 : failed;
}

TEST(TwoWorkstations, LogInsAndChargeLinesAllSucceedWithDistinctNumbers)
{
    // In memory where the system has such a folder: the locks are the same, and the test does
    // not wait for the disk at each of its 4,000 commits.
    QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/talmeron-XXXXXX")
                                                                 : QDir::tempPath() + QStringLiteral("/talmeron-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shared.sqlite"));
    server::openOffice(path); // the schema exists before the two start

    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    const QString users[2] = {QStringLiteral("CLERK1"), QStringLiteral("CLERK2")};
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            close(go[1]);
            char b;
            if (read(go[0], &b, 1) != 0) // both start when the parent closes the pipe
                _exit(121);
            _exit(workstation(path, users[c]));
        }
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "calls failed in one workstation";
    }

    auto s = server::openOffice(path);
    auto n = [&](const QString& sql) { return s->execute(sql).front().rows().front().front().toLong(); };
    EXPECT_EQ(n(QStringLiteral("Select Count(*) from Billing..tbBilling_UserLogin")), 2 * kCalls);
    EXPECT_EQ(n(QStringLiteral("Select Count(Distinct logsequence) from Billing..tbBilling_UserLogin")), 2 * kCalls);
    EXPECT_EQ(n(QStringLiteral("Select Count(*) from Billing..tbVelkTransactions")), 2 * kCalls);
    EXPECT_EQ(n(QStringLiteral("Select Count(Distinct LineID) from Billing..tbVelkTransactions")), 2 * kCalls);
    for (const QString& u : users)
        EXPECT_EQ(n(QStringLiteral("Select Count(*) from Billing..tbVelkTransactions where IDNum = '%1'").arg(u)), kCalls);

    // The file and the journal files beside it (there while the file is open) are the owner's only.
    for (const QString& f : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }
}

} // namespace
