#pragma once
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include <QRegularExpression>
#include <utility>
#include <vector>

namespace testsupport {

// A connection without a server, for the tests and benchmarks of layers above the data access
// layer: statements are answered from a table of canned result sets, the first entry whose
// pattern matches the statement text giving the rows.
class FakeConnection : public db::Connection {
public:
    void answer(const QString& pattern, db::Recordset rows)
    {
        m_answers.emplace_back(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), std::move(rows));
    }
    // A statement no entry answers is refused as a server refuses an unknown table; false:
    // answered with nothing.
    bool refuseUnanswered = true;
    // Statements that hold this text are refused, as a server refusing them would.
    QString failOn;

    QString connectionString() const override { return QStringLiteral("fake"); }

protected:
    std::vector<db::Recordset> run(const QString& text) override
    {
        if (!failOn.isEmpty() && text.contains(failOn))
            throw db::Error(QStringLiteral("The statement was refused."));
        for (const auto& [re, rows] : m_answers)
            if (re.match(text).hasMatch())
                return {rows};
        if (refuseUnanswered)
            throw db::Error(QStringLiteral("Invalid object name in: %1").arg(text));
        return {};
    }
    void runCommand(db::Command&) override {}
    void runBegin() override {}
    void runCommit() override {}
    void runRollback() override {}

private:
    std::vector<std::pair<QRegularExpression, db::Recordset>> m_answers;
};

} // namespace testsupport
