#include "support/db_fixture.h"
#include "platform/server/demo.h"

namespace testsupport {

QDateTime DemoDatabase::demoNow() { return QDateTime(QDate(2026, 3, 16), QTime(10, 0, 0)); }

DemoDatabase::DemoDatabase(Data data) : m_now(std::make_shared<QDateTime>(demoNow()))
{
    m_server = server::Server::open(QStringLiteral(":memory:"));
    std::weak_ptr<QDateTime> now = m_now;
    m_server->setClock([now] {
        auto n = now.lock();
        return n ? *n : demoNow();
    });
    if (data == Data::Demo) {
        server::DemoOptions options;
        options.seed = kSeed;
        options.patients = kPatients;
        server::fillDemo(*m_server, options);
    }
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
