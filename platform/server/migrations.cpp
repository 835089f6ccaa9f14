/*
 * Brings a database's schema up to date from a set of named SQL files. One method reads the files
 * out of the Qt resources, another reads which names the database already records, and apply()
 * runs the rest in name order. Each file gets its own transaction, shared with the row that
 * records it, so a failure leaves the earlier files in place and a later call resumes from there.
 */
#include "platform/server/migrations.h"
#include "platform/db/error.h"
#include "platform/server/server.h"
#include <QDir>
#include <QFile>

namespace server::migrations {

namespace {
const char* kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS talmeron_schema_version (file TEXT PRIMARY KEY COLLATE NOCASE, applied_at TEXT NOT NULL)";
}

std::vector<SchemaFile> resourceFiles()
{
    std::vector<SchemaFile> out;
    const QDir dir(QStringLiteral(":/schema"));
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw db::Error(QStringLiteral("Cannot read the schema file %1.").arg(name));
        out.emplace_back(name, QString::fromUtf8(f.readAll()));
    }
    return out;
}

QStringList applied(Server& server)
{
    // Created before the read, so a new database yields an empty list.
    server.run(QString::fromLatin1(kCreateVersionTable), {});
    QStringList names;
    const auto sets = server.run(QStringLiteral("SELECT file FROM talmeron_schema_version ORDER BY rowid"), {});
    for (const auto& row : sets.front().rows())
        names << row.front().text();
    return names;
}

void apply(Server& server, std::vector<SchemaFile> files)
{
    // Names compare as text: "10.sql" would run before "2.sql", but "02.sql" before "10.sql".
    std::sort(files.begin(), files.end(), [](const SchemaFile& a, const SchemaFile& b) { return a.first < b.first; });
    QStringList done = applied(server);
    for (const auto& [name, text] : files) {
        // Ignores case, as the table's NOCASE key does.
        if (done.contains(name, Qt::CaseInsensitive))
            continue;
        server.begin();
        try {
            server.run(text, {});
            server.run(QStringLiteral("INSERT INTO talmeron_schema_version (file, applied_at) VALUES (?, getdate())"),
                       {db::Value(name)});
            server.commit();
        } catch (const db::Error& e) {
            // The error may already have ended the transaction.
            if (server.inTransaction())
                server.rollback();
            throw db::Error(QStringLiteral("Schema file %1: %2").arg(name, e.description()), e.number());
        }
        // A name listed twice runs once.
        done << name;
    }
}

} // namespace server::migrations
