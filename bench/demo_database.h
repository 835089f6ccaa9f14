#pragma once
// The benchmarks' demo hospital: one database per size and seed, generated once into the build
// folder and reused by every benchmark program. Each program runs on a copy of its own, so that
// what one benchmark writes never reaches the next. The file's name carries a fingerprint of the
// schema and of the server library that generated it, so a change of either makes a new one.
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include "platform/server/demo/demo.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/migrations.h"
#include "platform/server/engine/server.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace bench {

// Benchmarks lay out reports and build windows: without a display they use the offscreen one.
// They also pin the local zone as the program's main does, so that they time what it runs.
inline void useOffscreenPlatform()
{
    db::pinLocalZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline QString demoFingerprint()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const auto& [name, text] : server::officeSchemaFiles()) {
        h.addData(name.toUtf8());
        h.addData(server::migrations::contentHash(text).toUtf8());
    }
    // The procedures and the demo generator make the demo's rows; the engine only stores them.
    for (const QString& path : QStringLiteral(TALMERON_SERVER_LIBRARIES).split(QLatin1Char(':'))) {
        const QFileInfo lib(path);
        if (lib.exists())
            h.addData(QByteArray::number(lib.size()) + ' ' + QByteArray::number(lib.lastModified().toMSecsSinceEpoch()));
    }
    return QString::fromLatin1(h.result().toHex().left(12));
}

// The demo's size: TALMERON_BENCH_PATIENTS, when set, stands for every size the programs ask
// for (a quick run on a small demo, or a check that a program runs on any size).
inline int demoSize(int patients)
{
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("TALMERON_BENCH_PATIENTS", &ok);
    return ok && wanted > 0 ? wanted : patients;
}

// The shared demo of `patients` patients and `seed`, generated when the build folder has none yet.
inline QString demoFile(int patients, quint32 seed = 1)
{
    patients = demoSize(patients);
    const QDir dir(QStringLiteral(TALMERON_BENCH_DIR));
    const QString stem = QStringLiteral("demo-%1-s%2-").arg(patients).arg(seed);
    const QString path = dir.filePath(stem + demoFingerprint() + QStringLiteral(".sqlite"));
    // Two programs started together generate it once.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    lock.lock();
    if (!QFileInfo::exists(path)) {
        for (const QString& stale : dir.entryList({stem + QStringLiteral("*.sqlite")}, QDir::Files))
            QFile::remove(dir.filePath(stale));
        const QString part = path + QStringLiteral(".part");
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(part + QLatin1String(suffix));
        std::fprintf(stderr, "generating the %d-patient demo (seed %u) into %s\n", patients, seed, qPrintable(path));
        {
            auto srv = server::openOffice(part);
            server::fillDemo(*srv, server::DemoOptions{seed, patients, QStringLiteral("DEMO")});
        } // closed: the log is folded into the file
        QFile::rename(part, path);
    }
    return path;
}

// A private copy of the shared demo in `dir`, opened.
inline std::shared_ptr<server::Server> openDemoCopy(const QTemporaryDir& dir, int patients, quint32 seed = 1)
{
    const QString copy = dir.filePath(QStringLiteral("demo.sqlite"));
    QFile::remove(copy);
    if (!QFile::copy(demoFile(patients, seed), copy))
        throw db::Error(QStringLiteral("Cannot copy the demo database to %1").arg(copy));
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return server::openOffice(copy);
}

// The company with the most admissions and visits: the one-company reports' largest case.
inline QString largestCompany(server::Server& s)
{
    return s
        .execute(QStringLiteral("Select top 1 AccountNum From Billing..tbVelkMaster Where AccountNum In "
                                "(Select AccountNum From Build_File..tbCoCompany) Group By AccountNum Order By count(*) desc"))
        .front()
        .rows()
        .front()[0]
        .text();
}

} // namespace bench
