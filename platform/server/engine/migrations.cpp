/*
 * Runs schema files against a database and, separately, replays the same kind of files as plain
 * text to print the schema they lead to. The applying half first looks for recorded names it does
 * not know, then makes sure of the version table, then walks the files in name order, comparing
 * hashes for those recorded and running the rest. The version table is the state these steps
 * share, and the check for a newer file has to come first because reading the applied files can
 * already write to the database. The printing half opens no database: it works on tokens from the
 * dialect's own reader and keeps its findings in a hash of definitions.
 */
#include "platform/server/engine/migrations.h"
#include "platform/db/error.h"
#include "platform/server/engine/server.h"
#include "platform/server/engine/dialect.h"
#include <QCryptographicHash>
#include <QSet>
#include <sqlite3.h>

namespace server::migrations {

namespace {
const char* kCreateVersionTable = "CREATE TABLE IF NOT EXISTS talmeron_schema_version "
                                  "(file TEXT PRIMARY KEY COLLATE NOCASE, applied_at TEXT NOT NULL, hash TEXT)";

// Runs one fixed statement straight on the SQLite handle, without the server's dialect in between,
// and turns a failure into a db::Error.
void exec(Server& server, const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(server.handle(), sql, nullptr, nullptr, &err);
    // The message is copied before sqlite3_free releases the buffer it points into. On success err
    // stays null, which sqlite3_free accepts.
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
    // Each row of table_info describes one column, and field 1 is that column's name. A table that
    // the CREATE above has just made already shows hash here, so the ALTER runs only for one made
    // without it.
    if (sqlite3_prepare_v2(server.handle(), "PRAGMA table_info(talmeron_schema_version)", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            hasHash = hasHash || QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))
                                         .compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0;
    sqlite3_finalize(st);
    if (!hasHash)
        exec(server, "ALTER TABLE talmeron_schema_version ADD COLUMN hash TEXT");
}

struct AppliedFile {
    // The hash is empty for a row written before the table had the column; apply() takes that as
    // "not known yet", not as a mismatch.
    QString name, hash;
};

std::vector<AppliedFile> appliedFiles(Server& server)
{
    // Even a plain reading of the list can create the table or add its column, so anything that
    // must happen before the first write goes before this call.
    ensureVersionTable(server);
    std::vector<AppliedFile> out;
    sqlite3_stmt* st = nullptr;
    // The primary key is text, so SQLite keeps a separate rowid for the table, and ordering by it
    // gives the rows as they were inserted: the order the files were applied.
    if (sqlite3_prepare_v2(server.handle(), "SELECT file, hash FROM talmeron_schema_version ORDER BY rowid", -1, &st,
                           nullptr) != SQLITE_OK)
        throw db::Error(QStringLiteral("The schema version table cannot be read: %1")
                            .arg(QString::fromUtf8(sqlite3_errmsg(server.handle()))));
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A NULL column comes back from SQLite as a null pointer. It becomes a null QString, whose
        // isEmpty() is true, so an unset hash needs no case of its own.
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
    // The file column is declared NOCASE, so the row is found even when the name was recorded with
    // other capitals than the schema file has now.
    server.run(QStringLiteral("UPDATE talmeron_schema_version SET hash = ? WHERE file = ?"),
               {db::Value(hash), db::Value(name)});
}

// A file that a newer program has upgraded holds tables and rules this one does not know of, and
// whatever this one wrote there would break them: it is refused before anything is written,
// the version table included.
void refuseNewerFile(Server& server, const std::vector<SchemaFile>& files, const QStringList& retiredFiles)
{
    sqlite3_stmt* st = nullptr;
    // The SELECT is prepared without creating the table first: a failure to prepare is itself the
    // sign that there is nothing to compare, and the database stays as it was.
    if (sqlite3_prepare_v2(server.handle(), "SELECT file FROM talmeron_schema_version ORDER BY file", -1, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return; // no version table: a new file, or one older than the table
    }
    QSet<QString> known;
    // Both sets of names go in as lower case and the recorded name is looked up the same way, so a
    // file renamed only in its capitals is still known.
    for (const auto& f : files)
        known.insert(f.first.toLower());
    for (const QString& name : retiredFiles)
        known.insert(name.toLower());
    QString unknown;
    // Stops at the first unknown name; as the rows come sorted by name, the error names the first
    // of them in that order.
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
    // "a\r\nb" and "a\nb" get the same hash. Other differences, such as a trailing space or a
    // changed comment, still give a different one.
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

void apply(Server& server, std::vector<SchemaFile> files, const QStringList& retiredFiles)
{
    // Must stay ahead of appliedFiles(), which may write the version table.
    refuseNewerFile(server, files, retiredFiles);
    // Names compare character by character, not as numbers: "10_x" comes before "2_x", so numbered
    // names need leading zeros to run in the intended order. The vector is taken by value, so the
    // caller's list keeps its own order.
    std::sort(files.begin(), files.end(), [](const SchemaFile& a, const SchemaFile& b) { return a.first < b.first; });
    QHash<QString, QString> done; // lower-case name -> hash
    for (const AppliedFile& f : appliedFiles(server))
        done.insert(f.name.toLower(), f.hash);
    for (const auto& [name, text] : files) {
        const QString hash = contentHash(text);
        if (auto it = done.constFind(name.toLower()); it != done.cend()) {
            // A row without a hash has nothing to compare with, so the present text is accepted
            // and its hash recorded; from the next opening on, a change to it is refused.
            if (it->isEmpty())
                recordHash(server, name, hash);
            else if (*it != hash)
                throw db::Error(QStringLiteral("The schema file %1 was changed after it was applied to this database. "
                                               "A change to the schema goes into a new schema file.")
                                    .arg(name));
            continue;
        }
        // The file's statements and its row in the version table share one transaction, so a file
        // is never recorded without its changes, nor changed without being recorded. Files applied
        // earlier in the loop are already committed and stay when a later one fails.
        server.begin();
        try {
            server.run(text, {});
            server.run(QStringLiteral("INSERT INTO talmeron_schema_version (file, applied_at, hash) VALUES (?, getdate(), ?)"),
                       {db::Value(name), db::Value(hash)});
            server.commit();
        } catch (const db::Error& e) {
            // SQLite ends the transaction by itself on some errors, such as a full disk, and a
            // rollback without an open transaction would be a second error hiding the first.
            if (server.inTransaction())
                server.rollback();
            // The file's name is put before the description, while the error number is passed on
            // for callers that go by it.
            throw db::Error(QStringLiteral("Schema file %1: %2").arg(name, e.description()), e.number());
        }
        // A second entry with the same name in this list is then treated as applied: the same text
        // is skipped, a different one refused.
        done.insert(name.toLower(), hash);
    }
}

namespace {

// One object as the replay knows it. A later CREATE of the same key replaces the whole entry and
// carries over only the list of earlier files.
struct Definition {
    QString kind; // table, view, index, trigger
    QString name; // as the statement writes it
    QString table; // the key of the table an index or a trigger belongs to
    QString text;
    QString file;
    QStringList earlierFiles; // files that made it before the one that made it last
    // The ALTER statements in the order they were met, and the files they came from, each file
    // once; the two lists can therefore differ in length.
    QStringList alters, alterFiles;
    bool dropped = false; // dropped and not (yet) made again
};

// A quoted name that happens to spell a keyword is not taken for the keyword.
bool isWordToken(const dialect::Token& t, const char* word)
{
    return t.kind == dialect::TokKind::Ident && !t.quoted && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The key of an object name: the SQLite name it becomes, in lower case.
QString keyOf(const dialect::Databases& databases, const dialect::Token& t)
{
    // An Object token carries its own database; a plain identifier belongs to the default one.
    // Both forms of one name thus give the same key.
    return dialect::internalName(t.kind == dialect::TokKind::Object ? t.db : databases.defaultName(), t.text).toLower();
}

} // namespace

QString currentDefinitions(const Server::Setup& setup)
{
    const dialect::Databases databases(setup.databases, setup.defaultDatabase);
    std::vector<SchemaFile> sorted = setup.schemaFiles;
    // The same comparison as in apply(), so the replay meets the statements in the order a
    // database would.
    std::sort(sorted.begin(), sorted.end(), [](const SchemaFile& a, const SchemaFile& b) { return a.first < b.first; });
    // An object dropped and made again (the way a file re-makes a view) keeps its place and the
    // files that made it before.
    QHash<QString, Definition> objects;
    QStringList order; // keys, in the order the objects were first made
    auto drop = [&](const QString& key) {
        if (auto it = objects.find(key); it != objects.end())
            it->dropped = true;
    };
    for (const auto& [file, fileText] : sorted) {
        QString text = fileText;
        // Done before the text is split, because token positions index into this string and the
        // statements are cut from it with them.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (const auto& ts : dialect::statements(text, databases)) {
            if (ts.empty())
                continue;
            const QString written = text.mid(ts.front().pos, ts.back().end - ts.front().pos);
            // These tests answer false beyond the last token, so a statement cut short falls
            // through to a `continue`. `shown` has no such check and is called only after nameAt
            // has accepted the index.
            auto word = [&](size_t i, const char* w) { return i < ts.size() && isWordToken(ts[i], w); };
            auto nameAt = [&](size_t i) { return i < ts.size() && (ts[i].kind == dialect::TokKind::Object || ts[i].kind == dialect::TokKind::Ident); };
            auto shown = [&](size_t i) { return text.mid(ts[i].pos, ts[i].end - ts[i].pos); };
            if (word(0, "CREATE")) {
                size_t i = 1;
                // Skips the words before the object's kind: for CREATE UNIQUE INDEX ix ON t, i
                // becomes 2, the name is token 3, ON is 4 and the table is 5.
                while (word(i, "UNIQUE") || word(i, "CLUSTERED") || word(i, "NONCLUSTERED"))
                    ++i;
                Definition d;
                d.text = written;
                d.file = file;
                QString key;
                if (word(i, "TABLE") || word(i, "VIEW")) {
                    d.kind = ts[i].text.toLower();
                    size_t n = i + 1;
                    // Has to come before nameAt, which would accept the plain word IF as a name.
                    // In CREATE TABLE IF NOT EXISTS t, n goes from 2 to 5.
                    if (word(n, "IF") && word(n + 1, "NOT") && word(n + 2, "EXISTS"))
                        n += 3;
                    if (!nameAt(n))
                        continue;
                    key = keyOf(databases, ts[n]);
                    d.name = shown(n);
                } else if (word(i, "INDEX") && nameAt(i + 1) && word(i + 2, "ON") && nameAt(i + 3)) {
                    d.kind = QStringLiteral("index");
                    d.table = keyOf(databases, ts[i + 3]);
                    const QString db = ts[i + 3].kind == dialect::TokKind::Object ? ts[i + 3].db : databases.defaultName();
                    // The prefix keeps an index apart from a table or view of the same name in the
                    // one hash; triggers get theirs for the same reason. The database is that of
                    // the indexed table.
                    key = QStringLiteral("index ") + dialect::internalName(db, ts[i + 1].text).toLower();
                    d.name = shown(i + 1);
                } else if (word(i, "TRIGGER") && nameAt(i + 1)) {
                    d.kind = QStringLiteral("trigger");
                    key = QStringLiteral("trigger ") + keyOf(databases, ts[i + 1]);
                    d.name = shown(i + 1);
                    // The first ON after the trigger's name gives its table. The search ends at
                    // BEGIN, so the ON of a join in the body is not mistaken for it.
                    for (size_t k = i + 2; k + 1 < ts.size() && !word(k, "BEGIN"); ++k)
                        if (word(k, "ON") && nameAt(k + 1)) {
                            d.table = keyOf(databases, ts[k + 1]);
                            break;
                        }
                } else {
                    continue;
                }
                if (const auto it = objects.constFind(key); it != objects.cend()) { // made again
                    // Made by files A, B and then C, an object ends with C as its file and A, B as
                    // the earlier ones.
                    d.earlierFiles = it->earlierFiles;
                    d.earlierFiles << it->file;
                } else {
                    order << key;
                }
                // The new entry has dropped unset and no alters, so ALTER statements made on the
                // former definition are no longer printed.
                objects.insert(key, d);
            } else if (word(0, "DROP")) {
                const bool index = word(1, "INDEX"), trigger = word(1, "TRIGGER");
                if (!word(1, "TABLE") && !word(1, "VIEW") && !index && !trigger)
                    continue;
                size_t n = 2;
                if (word(n, "IF") && word(n + 1, "EXISTS"))
                    n += 2;
                if (!nameAt(n))
                    continue;
                const QString key = keyOf(databases, ts[n]);
                if (index) {
                    // DROP INDEX names the index alone, or the table and the index
                    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
                        if (it->kind == QLatin1String("index") && !it->dropped
                            && it.key().endsWith(QLatin1String("__") + ts[n].text.toLower())) {
                            drop(it.key());
                            break;
                        }
                } else if (trigger) {
                    drop(QStringLiteral("trigger ") + key);
                } else {
                    drop(key);
                    // a table's indexes and triggers go with it
                    QStringList gone;
                    // The keys are gathered first and marked afterwards, so the hash is not looked
                    // up for changing while it is being walked.
                    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
                        if (it->table == key)
                            gone << it.key();
                    for (const QString& g : gone)
                        drop(g);
                }
            } else if (word(0, "ALTER") && word(1, "TABLE") && nameAt(2)) {
                // An ALTER of a table the files never made, or have dropped by then, is passed
                // over.
                if (auto it = objects.find(keyOf(databases, ts[2])); it != objects.end() && !it->dropped) {
                    it->alters << written;
                    if (!it->alterFiles.contains(file))
                        it->alterFiles << file;
                }
            }
        }
    }

    QString out = QStringLiteral("-- The schema as the schema files leave it: each object's last definition, in the\n"
                                 "-- order the objects were first made. Rows the files insert are not shown.\n");
    auto print = [&](const Definition& d) {
        out += QStringLiteral("\n-- %1 (%2): %3").arg(d.name, d.kind, d.file);
        if (!d.earlierFiles.isEmpty())
            out += QStringLiteral("; made before by %1").arg(d.earlierFiles.join(QLatin1String(", ")));
        if (!d.alterFiles.isEmpty())
            out += QStringLiteral("; altered by %1").arg(d.alterFiles.join(QLatin1String(", ")));
        out += QLatin1Char('\n') + d.text + QStringLiteral(";\n");
        for (const QString& a : d.alters)
            out += a + QStringLiteral(";\n");
    };
    // The pointer leads into the hash, which no longer changes once the replay is done.
    auto standing = [&](const QString& key) -> const Definition* {
        const auto it = objects.constFind(key);
        return it != objects.cend() && !it->dropped ? &*it : nullptr;
    };
    for (const QString& key : order) {
        const Definition* d = standing(key);
        if (!d)
            continue;
        // An index or trigger is left to its table only when that table still stands and is a
        // table; a trigger on a view, for example, is printed at its own place in the order.
        if (const Definition* t = standing(d->table); t && t->kind == QLatin1String("table"))
            continue; // shown with its table
        print(*d);
        if (d->kind == QLatin1String("table"))
            for (const QString& other : order)
                if (const Definition* o = standing(other); o && o->table == key)
                    print(*o);
    }
    return out;
}

} // namespace server::migrations
