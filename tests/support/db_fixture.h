#pragma once
#include "platform/db/error.h"
#include "platform/db/trace.h"
#include "platform/db/value.h"
#include "platform/server/engine/server.h"
#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// A fresh in-memory database of the embedded server with the schema and, unless asked for
// an empty one, the small demo hospital (20 patients, seed 7, site "DEMO", the demo users),
// generated with the server clock standing at `demoNow()`. The clock stays there: every time
// stamp a test causes is that moment until the test moves the clock.
class DemoDatabase {
public:
    enum class Data { Demo, SchemaOnly };
    explicit DemoDatabase(Data data = Data::Demo);
    ~DemoDatabase();

    static QDateTime demoNow(); // 03/16/2026 10:00:00
    static constexpr int kPatients = 20;
    static constexpr quint32 kSeed = 7;

    server::Server& server() { return *m_server; }
    std::shared_ptr<server::Server> serverPtr() const { return m_server; }
    // The client's connection on the database; its statements are recorded by `trace()`.
    server::EmbeddedConnection& connection() { return *m_connection; }
    db::TraceRecorder& trace() { return *m_trace; }

    void setNow(const QDateTime& now);

    // Shorthands for checking what is stored, straight on the server (not traced).
    db::Value scalar(const QString& sql);
    int count(const QString& table, const QString& where = QString());

private:
    std::shared_ptr<server::Server> m_server;
    std::unique_ptr<server::EmbeddedConnection> m_connection;
    std::unique_ptr<db::TraceRecorder> m_trace;
    std::shared_ptr<QDateTime> m_now;
};

// A connection to the same server that fails the statement numbered `failAt` (1 = the first
// statement sent through it, begin, commit and rollback not counted) as the server would,
// before it reaches the server: for the saves that must leave nothing behind when a statement
// part-way fails. 0 fails nothing.
class FailingConnection : public server::EmbeddedConnection {
public:
    explicit FailingConnection(std::shared_ptr<server::Server> s, int failAt = 0)
        : EmbeddedConnection(std::move(s)), failAt(failAt) {}
    int failAt;
    int sent = 0;

protected:
    std::vector<db::Recordset> run(const QString& text) override
    {
        countOne();
        return EmbeddedConnection::run(text);
    }
    void runCommand(db::Command& command) override
    {
        countOne();
        EmbeddedConnection::runCommand(command);
    }

private:
    void countOne()
    {
        if (++sent == failAt)
            throw db::Error(QStringLiteral("The statement failed on purpose (statement %1).").arg(sent));
    }
};

// A test with its own DemoDatabase.
class DbTest : public ::testing::Test {
protected:
    explicit DbTest(DemoDatabase::Data data = DemoDatabase::Data::Demo) : db(data) {}
    DemoDatabase db;
};

} // namespace testsupport
