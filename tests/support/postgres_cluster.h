#pragma once
// A private PostgreSQL cluster for the tests of the ODBC path: a real client-server database
// with a mature ODBC driver (psqlODBC), started in a temporary folder on a free local port and
// removed again at the end. Nothing of the machine's own clusters or ODBC configuration is used:
// the connection string names the driver library itself.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVersionNumber>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class PostgresCluster {
public:
    // Starts the cluster; when it cannot start, reason() says why and nothing is left behind.
    PostgresCluster()
    {
        m_reason = start();
        if (!m_reason.isEmpty())
            stop();
    }
    ~PostgresCluster() { stop(); }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool running() const { return m_reason.isEmpty(); }
    const QString& reason() const { return m_reason; }
    int port() const { return m_port; }

    // psqlODBC's Unicode driver by its library path, so that no odbcinst.ini is needed.
    static QString driver()
    {
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc", "/usr/local/lib"}) {
            const QString path = QString::fromLatin1(dir) + QStringLiteral("/psqlodbcw.so");
            if (QFileInfo::exists(path))
                return path;
        }
        return QString();
    }

    QString connectionString(const QString& database = QStringLiteral("talmeron")) const
    {
        return QStringLiteral("Driver=%1;Servername=127.0.0.1;Port=%2;Database=%3;UID=talmeron;PWD=secret")
            .arg(driver())
            .arg(m_port)
            .arg(database);
    }

    // Runs psql as the cluster's superuser, for what the probes must prepare beside the
    // connection under test (a second session to end the first, for one).
    QString psql(const QString& statement, bool* ok = nullptr, const QString& database = QStringLiteral("talmeron")) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("secret"));
        env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
        p.setProcessEnvironment(env);
        p.start(m_bin + QStringLiteral("/psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                                                    QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                                                    QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port),
                                                    QStringLiteral("-U"), QStringLiteral("talmeron"), QStringLiteral("-d"),
                                                    database, QStringLiteral("-c"), statement});
        const bool finished = p.waitForFinished(60000);
        if (ok)
            *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return QString::fromUtf8(p.readAll()).trimmed();
    }

private:
    // The server refuses to run as root: the cluster then belongs to an ordinary account.
    static QString unprivilegedUser()
    {
        if (::geteuid() != 0)
            return QString();
        for (const char* name : {"postgres", "nobody"})
            if (::getpwnam(name))
                return QString::fromLatin1(name);
        return QString();
    }

    // The newest server of Debian's versioned folders, or the one on the PATH.
    static QString binDir()
    {
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("initdb"));
        if (!onPath.isEmpty())
            return QFileInfo(QFileInfo(onPath).canonicalFilePath()).absolutePath();
        QString best;
        QVersionNumber bestVersion;
        for (const QString& v : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString dir = QStringLiteral("/usr/lib/postgresql/") + v + QStringLiteral("/bin");
            const QVersionNumber n = QVersionNumber::fromString(v);
            if (QFileInfo::exists(dir + QStringLiteral("/initdb")) && (best.isEmpty() || n > bestVersion)) {
                best = dir;
                bestVersion = n;
            }
        }
        return best;
    }

    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0)
            return 0;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }

    // Runs a server program, as the unprivileged account when the tests run as root.
    bool runTool(const QString& tool, const QStringList& args, QString* output, int timeoutMs = 120000) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(m_dir->path());
        if (m_user.isEmpty())
            p.start(m_bin + QLatin1Char('/') + tool, args);
        else
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), m_user, QStringLiteral("--"), m_bin + QLatin1Char('/') + tool} + args);
        const bool finished = p.waitForFinished(timeoutMs);
        if (output)
            *output = QString::fromLocal8Bit(p.readAll()).trimmed();
        return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString start()
    {
        if (driver().isEmpty())
            return QStringLiteral("the psqlODBC driver (package odbc-postgresql) is not installed");
        m_bin = binDir();
        if (m_bin.isEmpty())
            return QStringLiteral("no PostgreSQL server (package postgresql) is installed");
        m_user = unprivilegedUser();
        if (::geteuid() == 0 && m_user.isEmpty())
            return QStringLiteral("the tests run as root and there is no unprivileged account to run the server as");
        // The account must reach the folder: under root's own temporary folder it may not.
        const QString parent = m_user.isEmpty() ? QDir::tempPath() : QStringLiteral("/tmp");
        m_dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/talmeron-pg-XXXXXX"));
        if (!m_dir->isValid())
            return QStringLiteral("no temporary folder for the cluster");
        if (!m_user.isEmpty()) {
            const passwd* pw = ::getpwnam(m_user.toLocal8Bit().constData());
            if (!pw || ::chown(QFile::encodeName(m_dir->path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
                return QStringLiteral("the temporary folder could not be given to the account %1").arg(m_user);
        }
        const QString data = m_dir->filePath(QStringLiteral("data"));
        QString out;
        // Password authentication over TCP, as at a hospital; the superuser is the test's login.
        {
            QFile pw(m_dir->filePath(QStringLiteral("pw")));
            if (!pw.open(QIODevice::WriteOnly) || pw.write("secret\n") < 0)
                return QStringLiteral("the password file could not be written");
            pw.close();
            pw.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        }
        if (!runTool(QStringLiteral("initdb"),
                     {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("talmeron"), QStringLiteral("--pwfile"),
                      m_dir->filePath(QStringLiteral("pw")), QStringLiteral("-A"), QStringLiteral("scram-sha-256"), QStringLiteral("-E"),
                      QStringLiteral("UTF8"), QStringLiteral("--no-locale"), QStringLiteral("--no-sync")},
                     &out))
            return QStringLiteral("initdb failed: ") + out;
        // A port taken between the probe and the start: try another.
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_port = freePort();
            if (m_port == 0)
                return QStringLiteral("no free local port");
            const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off")
                                        .arg(m_port)
                                        .arg(m_dir->path());
            if (runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("-l"), m_dir->filePath(QStringLiteral("log")),
                                                    QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                                                    QStringLiteral("start")},
                        &out)) {
                m_started = true;
                break;
            }
        }
        if (!m_started) {
            QFile log(m_dir->filePath(QStringLiteral("log")));
            const QString tail = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()).trimmed() : out;
            return QStringLiteral("the server did not start: ") + tail.right(600);
        }
        // initdb makes no database of the login's name.
        bool ok = false;
        out = psql(QStringLiteral("create database talmeron"), &ok, QStringLiteral("postgres"));
        if (!ok)
            return QStringLiteral("the server does not answer: ") + out;
        return QString();
    }

    void stop()
    {
        if (m_started)
            runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                               QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
                    nullptr, 60000);
        m_started = false;
        m_dir.reset();
    }

    QString m_reason;
    QString m_bin;
    QString m_user;
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_port = 0;
    bool m_started = false;
};

} // namespace testsupport

// In a test's SetUp: skips with the cluster's reason when it could not start, or fails where
// the run requires the server (CI sets TALMERON_REQUIRE_POSTGRES), so that it never passes
// silently there.
#define TALMERON_NEED_POSTGRES(cluster)                                                                        \
    do {                                                                                                       \
        if (!(cluster) || !(cluster)->running()) {                                                             \
            const QString why = (cluster) ? (cluster)->reason() : QStringLiteral("the cluster was not started"); \
            if (qEnvironmentVariableIsSet("TALMERON_REQUIRE_POSTGRES"))                                        \
                FAIL() << "PostgreSQL is required here: " << why.toStdString();                                \
            GTEST_SKIP() << "PostgreSQL cluster not available: " << why.toStdString();                         \
        }                                                                                                      \
    } while (0)
