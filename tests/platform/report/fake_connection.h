#pragma once
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include <QRegularExpression>
#include <functional>
#include <utility>
#include <vector>

namespace reporttest {

// A connection that answers statements from a table of canned result sets: the first
// entry whose pattern matches the statement text gives the rows. Unmatched statements fail
// as a server would.
class FakeConnection : public db::Connection {
public:
    void answer(const QString& pattern, db::Recordset rows)
    {
        m_answers.emplace_back(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), std::move(rows));
    }
    QString connectionString() const override { return QStringLiteral("fake"); }

protected:
    std::vector<db::Recordset> run(const QString& text) override
    {
        for (const auto& [re, rows] : m_answers)
            if (re.match(text).hasMatch())
                return {rows};
        throw db::Error(QStringLiteral("Invalid object name in: %1").arg(text));
    }
    void runCommand(db::Command&) override {}
    void runBegin() override {}
    void runCommit() override {}
    void runRollback() override {}

private:
    std::vector<std::pair<QRegularExpression, db::Recordset>> m_answers;
};

} // namespace reporttest
