#include "platform/server/demo/demo_writer.h"
#include "platform/db/error.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <sqlite3.h>

namespace server {

QString demoFirstText(Server& server, const QString& sql)
{
    const db::Recordset r = server.execute(sql).front();
    return r.eof() || r.rows().front()[0].isNull() ? QString() : r.rows().front()[0].text();
}

std::vector<QString> demoColumn(Server& server, const QString& sql)
{
    std::vector<QString> out;
    const db::Recordset rs = server.execute(sql).front();
    for (const auto& r : rs.rows())
        out.push_back(r[0].text());
    return out;
}

struct DemoTable::Impl {
    ProcContext ctx;
    QString table;
    QString sql;
    int columns = 0;
};

DemoTable::DemoTable(Server& server, const QString& table, const QStringList& columns)
    : d(std::make_unique<Impl>(Impl{ProcContext(server), table, QString(), int(columns.size())}))
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    d->sql = QStringLiteral("Insert into %1 (%2) values (%3)")
                 .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

DemoTable::~DemoTable() = default;

void DemoTable::insert(std::vector<db::Value> values)
{
    if (int(values.size()) != d->columns)
        throw db::Error(QStringLiteral("demo: %1 values for the %2 columns of %3")
                            .arg(values.size())
                            .arg(d->columns)
                            .arg(d->table));
    d->ctx.exec(d->sql, values);
}

namespace {

void execOrThrow(sqlite3* db, const QByteArray& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw db::Error(QStringLiteral("demo: %1").arg(text));
    }
}

} // namespace

DemoDeferredIndexes::DemoDeferredIndexes(Server& server, std::initializer_list<const char*> tables) : m_server(server)
{
    sqlite3* db = server.handle();
    sqlite3_stmt* st = nullptr;
    // The schema table's order is the order the indexes were made in; a table's definition's own
    // keys (sqlite_autoindex_*) have no text and stay.
    if (sqlite3_prepare_v2(db,
                           "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                           "AND lower(tbl_name) = lower(?) ORDER BY rowid",
                           -1, &st, nullptr)
        != SQLITE_OK)
        throw db::Error(QStringLiteral("demo: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    std::vector<std::pair<QByteArray, QByteArray>> found; // name, definition
    for (const char* table : tables) {
        const QByteArray stored = server.storedTableName(QString::fromLatin1(table)).toUtf8();
        sqlite3_bind_text(st, 1, stored.constData(), int(stored.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                               reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    try {
        for (const auto& [name, sql] : found) {
            execOrThrow(db, "DROP INDEX \"" + name + '"');
            m_definitions.push_back(sql);
        }
    } catch (...) {
        rebuild();
        throw;
    }
}

DemoDeferredIndexes::~DemoDeferredIndexes()
{
    try {
        rebuild();
    } catch (...) {
        // The transaction that failed is rolled back by its owner.
    }
}

void DemoDeferredIndexes::rebuild()
{
    std::vector<QByteArray> definitions;
    std::swap(definitions, m_definitions);
    for (const QByteArray& sql : definitions)
        execOrThrow(m_server.handle(), sql);
}

} // namespace server
