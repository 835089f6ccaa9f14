#pragma once
#include "platform/db/connection.h"
#include "platform/db/error.h"

// A connection that answers every statement with nothing, and fails the statements that
// hold `failOn`, as a server refusing them would.
class FakeConnection : public db::Connection {
public:
    QString failOn;
    QString connectionString() const override { return QStringLiteral("fake"); }

protected:
    std::vector<db::Recordset> run(const QString& text) override
    {
        if (!failOn.isEmpty() && text.contains(failOn))
            throw db::Error(QStringLiteral("The statement was refused."));
        return {};
    }
    void runCommand(db::Command&) override {}
    void runBegin() override {}
    void runCommit() override {}
    void runRollback() override {}
};
