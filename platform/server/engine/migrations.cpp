#include "platform/server/engine/migrations.h"
#include "platform/db/error.h"
#include "platform/server/engine/server.h"
#include <QCryptographicHash>
#include <QSet>
#include <sqlite3.h>

namespace server::migrations {

namespace {
const char* kCreateVersionTable = "CREATE TABLE IF NOT EXISTS talmeron_schema_version "
                                  "(file TEXT PRIMARY KEY COLLATE NOCASE, applied_at TEXT NOT NULL, hash TEXT)";

void exec(Server& server, const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(server.handle(), sql, nullptr, nullptr, &err);
    const QString message = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        throw db::Error(QStringLiteral("The schema version table cannot be read: %1").arg(message));
}

// The version table as the program knows it. A file made before the table had its hash column
// gets the column; its rows get their hashes on the next opening.
void ensureVersionTable(Server& server)
{
    exec(server, kCreateVersionTable);
    sqlite3_stmt* st = nullptr;
    bool hasHash = false;
    if (sqlite3_prepare_v2(server.handle(), "PRAGMA table_info(talmeron_schema_version)", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            hasHash = hasHash || QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))
                                         .compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0;
    sqlite3_finalize(st);
    if (!hasHash)
        exec(server, "ALTER TABLE talmeron_schema_version ADD COLUMN hash TEXT");
}

struct AppliedFile {
    QString name, hash;
};

std::vector<AppliedFile> appliedFiles(Server& server)
{
    ensureVersionTable(server);
    std::vector<AppliedFile> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(server.handle(), "SELECT file, hash FROM talmeron_schema_version ORDER BY rowid", -1, &st,
                           nullptr) != SQLITE_OK)
        throw db::Error(QStringLiteral("The schema version table cannot be read: %1")
                            .arg(QString::fromUtf8(sqlite3_errmsg(server.handle()))));
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int i) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return p ? QString::fromUtf8(p) : QString();
        };
        out.push_back({text(0), text(1)});
    }
    sqlite3_finalize(st);
    return out;
}

void recordHash(Server& server, const QString& name, const QString& hash)
{
    server.run(QStringLiteral("UPDATE talmeron_schema_version SET hash = ? WHERE file = ?"),
               {db::Value(hash), db::Value(name)});
}

// Schema files that earlier versions of the program applied and later ones renamed or took out:
// a file that holds them is older, not newer.
const char* const kRetiredFiles[] = {
    "0221_Billing_hmo_item_shares.sql",
    "0590_Billing_revenue_charges_without_beginning_balances.sql",
};

// A file that a newer program has upgraded holds tables and rules this one does not know of, and
// whatever this one wrote there would break them: it is refused before anything is written,
// the version table included.
void refuseNewerFile(Server& server, const std::vector<SchemaFile>& files)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(server.handle(), "SELECT file FROM talmeron_schema_version ORDER BY file", -1, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return; // no version table: a new file, or one older than the table
    }
    QSet<QString> known;
    for (const auto& f : files)
        known.insert(f.first.toLower());
    for (const char* name : kRetiredFiles)
        known.insert(QString::fromLatin1(name).toLower());
    QString unknown;
    while (unknown.isEmpty() && sqlite3_step(st) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const QString name = p ? QString::fromUtf8(p) : QString();
        if (!known.contains(name.toLower()))
            unknown = name;
    }
    sqlite3_finalize(st);
    if (!unknown.isEmpty())
        throw db::Error(QStringLiteral("This database was upgraded by a newer version of the program: it holds the schema "
                                       "file %1, which this version does not know. Open it with the newer version; "
                                       "nothing was written to it.")
                            .arg(unknown));
}

} // namespace

QString contentHash(const QString& text)
{
    // Line ends do not count: a checkout with CR LF holds the same file.
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return QString::fromLatin1(QCryptographicHash::hash(normal.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QStringList applied(Server& server)
{
    QStringList names;
    for (const AppliedFile& f : appliedFiles(server))
        names << f.name;
    return names;
}

void apply(Server& server, std::vector<SchemaFile> files)
{
    refuseNewerFile(server, files);
    std::sort(files.begin(), files.end(), [](const SchemaFile& a, const SchemaFile& b) { return a.first < b.first; });
    QHash<QString, QString> done; // lower-case name -> hash
    for (const AppliedFile& f : appliedFiles(server))
        done.insert(f.name.toLower(), f.hash);
    for (const auto& [name, text] : files) {
        const QString hash = contentHash(text);
        if (auto it = done.constFind(name.toLower()); it != done.cend()) {
            if (it->isEmpty())
                recordHash(server, name, hash);
            else if (*it != hash)
                throw db::Error(QStringLiteral("The schema file %1 was changed after it was applied to this database. "
                                               "A change to the schema goes into a new schema file.")
                                    .arg(name));
            continue;
        }
        server.begin();
        try {
            server.run(text, {});
            server.run(QStringLiteral("INSERT INTO talmeron_schema_version (file, applied_at, hash) VALUES (?, getdate(), ?)"),
                       {db::Value(name), db::Value(hash)});
            server.commit();
        } catch (const db::Error& e) {
            if (server.inTransaction())
                server.rollback();
            throw db::Error(QStringLiteral("Schema file %1: %2").arg(name, e.description()), e.number());
        }
        done.insert(name.toLower(), hash);
    }
}

} // namespace server::migrations
