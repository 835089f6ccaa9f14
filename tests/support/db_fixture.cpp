#include "support/db_fixture.h"
#include "platform/db/error.h"
#include "platform/server/demo/demo.h"
#include "platform/server/procedures/office.h"
#include <sqlite3.h>

namespace testsupport {

QDateTime DemoDatabase::demoNow() { return QDateTime(QDate(2026, 3, 16), QTime(10, 0, 0)); }

namespace {

// The schema and the demo rows are built once per test program, on the demo's clock, and each
// test's database starts as a copy of them: building them takes about a second of processor
// time, copying them a few milliseconds, and every test still starts from the same rows.
server::Server& original(DemoDatabase::Data data)
{
    auto build = [](bool demo) {
        std::shared_ptr<server::Server> s = server::openOffice(QStringLiteral(":memory:"));
        s->setClock([] { return DemoDatabase::demoNow(); });
        if (demo) {
            server::DemoOptions options;
            options.seed = DemoDatabase::kSeed;
            options.patients = DemoDatabase::kPatients;
            server::fillDemo(*s, options);
        }
        return s;
    };
    if (data == DemoDatabase::Data::Demo) {
        static const std::shared_ptr<server::Server> demo = build(true);
        return *demo;
    }
    static const std::shared_ptr<server::Server> schemaOnly = build(false);
    return *schemaOnly;
}

// An in-memory server holding a copy of `from`'s database, schema and rows.
std::shared_ptr<server::Server> copyOf(server::Server& from)
{
    std::shared_ptr<server::Server> s = server::openOffice(QStringLiteral(":memory:"), {});
    sqlite3_backup* copy = sqlite3_backup_init(s->handle(), "main", from.handle(), "main");
    const int rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(s->handle());
    sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE)
        throw db::Error(QStringLiteral("Cannot copy the test database: %1").arg(QString::fromUtf8(sqlite3_errmsg(s->handle()))));
    return s;
}

} // namespace

DemoDatabase::DemoDatabase(Data data) : m_now(std::make_shared<QDateTime>(demoNow()))
{
    m_server = copyOf(original(data));
    std::weak_ptr<QDateTime> now = m_now;
    m_server->setClock([now] {
        auto n = now.lock();
        return n ? *n : demoNow();
    });
    m_connection = std::make_unique<server::EmbeddedConnection>(m_server);
    m_trace = std::make_unique<db::TraceRecorder>(m_connection->trace());
}

DemoDatabase::~DemoDatabase() = default;

void DemoDatabase::setNow(const QDateTime& now) { *m_now = now; }

db::Value DemoDatabase::scalar(const QString& sql)
{
    const auto results = m_server->execute(sql);
    if (results.empty() || results.front().rows().empty() || results.front().fieldCount() == 0)
        return db::Value::null();
    return results.front().rows().front().front();
}

int DemoDatabase::count(const QString& table, const QString& where)
{
    QString sql = QStringLiteral("Select count(*) from ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    return scalar(sql).toLong();
}

} // namespace testsupport
