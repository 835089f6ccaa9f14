/*
 * Sends Qt's log messages to a size-limited file and hands out one logging category per folder.
 * installLogFile sets the path and limits and hooks handler into Qt; from then on a message goes
 * through writeToFile, which rotates the file when needed, and on to the handler that was there
 * before. The settings live in one FileLog, whose mutex also keeps rotation and writing in step.
 * uninstallLogFile puts the earlier handler back.
 */
#include "platform/db/log.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <deque>
#include <map>
#include <memory>

Q_LOGGING_CATEGORY(lcDb, "talmeron.db")

namespace db {

namespace {

struct FileLog {
    QMutex mutex;
    QString path;
    qint64 maxBytes = 0;
    int keep = 0;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

FileLog& fileLog()
{
    // Built on first use, so a message logged during static initialisation finds it ready.
    static FileLog log;
    return log;
}

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "error";
    case QtFatalMsg: return "fatal";
    }
    return "message";
}

// Called with the mutex held.
void rotate(FileLog& log)
{
    // QFile::rename does not overwrite, so the oldest file goes first and the rest move up from
    // the highest number down. With keep 3, .3 is removed, .2 becomes .3, .1 becomes .2 and the
    // log becomes .1. With keep 0 the log is simply deleted.
    QFile::remove(log.path + QLatin1Char('.') + QString::number(log.keep));
    for (int i = log.keep - 1; i >= 1; --i)
        QFile::rename(log.path + QLatin1Char('.') + QString::number(i), log.path + QLatin1Char('.') + QString::number(i + 1));
    if (log.keep > 0)
        QFile::rename(log.path, log.path + QStringLiteral(".1"));
    else
        QFile::remove(log.path);
}

void writeToFile(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    FileLog& log = fileLog();
    QMutexLocker lock(&log.mutex);
    if (log.path.isEmpty())
        return;
    // Checked before the write, so the file can pass maxBytes by the message that crosses it. A
    // missing file counts as size 0.
    if (QFileInfo(log.path).size() > log.maxBytes)
        rotate(log);
    QFile file(log.path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    // A single arg call fills all four places at once, so a "%1" inside the message stays as it
    // is.
    const QString line = QStringLiteral("%1 %2 %3: %4\n")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                                  QLatin1String(levelName(type)),
                                  QLatin1String(context.category ? context.category : "default"), message);
    file.write(line.toUtf8());
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    writeToFile(type, context, message);
    FileLog& log = fileLog();
    if (log.previous)
        log.previous(type, context, message);
}

} // namespace

const QLoggingCategory& logCategory(QStringView folder)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<QLoggingCategory>> categories;
    static std::deque<QByteArray> names; // QLoggingCategory keeps the pointer to its name
    QMutexLocker lock(&mutex);
    // The folder text is the key exactly as given; only the category name has its slashes turned
    // into dots. Entries are not erased, so the returned reference stays valid.
    const QString key = folder.toString();
    auto it = categories.find(key);
    if (it != categories.end())
        return *it->second;
    QString name = QStringLiteral("talmeron.") + key;
    name.replace(QLatin1Char('/'), QLatin1Char('.'));
    names.push_back(name.toUtf8());
    auto category = std::make_unique<QLoggingCategory>(names.back().constData());
    const QLoggingCategory& ref = *category;
    categories.emplace(key, std::move(category));
    return ref;
}

QString installLogFile(const QString& folder, qint64 maxBytes, int keep)
{
    FileLog& log = fileLog();
    {
        QMutexLocker lock(&log.mutex);
        if (!QDir().mkpath(folder)) {
            log.path.clear();
        } else {
            log.path = QDir(folder).filePath(QStringLiteral("talmeron.log"));
            // Opening for append tests that the file can be written and keeps its contents. On
            // failure the path stays empty: the caller gets an empty string, and messages only go
            // on to the previous handler.
            QFile probe(log.path);
            if (!probe.open(QIODevice::Append | QIODevice::Text))
                log.path.clear();
        }
        log.maxBytes = maxBytes;
        log.keep = keep;
        // A repeated call changes only path and limits. Installing again would make handler its
        // own predecessor, and each message would recurse without end.
        if (!log.installed) {
            log.previous = qInstallMessageHandler(handler);
            log.installed = true;
        }
        return log.path;
    }
}

void uninstallLogFile()
{
    FileLog& log = fileLog();
    QMutexLocker lock(&log.mutex);
    if (log.installed)
        qInstallMessageHandler(log.previous);
    log.installed = false;
    log.previous = nullptr;
    log.path.clear();
}

} // namespace db
