/*
 * Puts timing, tracing and a transaction guard around the run functions that an implementation
 * supplies. Public calls hand their text and a lambda to traced, which runs it, records the
 * outcome in m_trace and passes on the result or the error. m_inTransaction lets one transaction
 * through at a time, so begin has to come before commit or rollback. A Command only leads back to
 * its connection, which must be set before execute.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/log.h"
#include <chrono>

namespace db {

Connection::~Connection() = default;

template <typename F> auto Connection::traced(const QString& text, F&& f) -> decltype(f())
{
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    };
    try {
        // A void result cannot be held in r while the time is recorded, hence the two branches.
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            m_trace.record({text, elapsed(), false, {}});
        } else {
            auto r = f();
            m_trace.record({text, elapsed(), false, {}});
            return r;
        }
    } catch (const Error& e) {
        m_trace.record({text, elapsed(), true, e.description()});
        // The log names the statement that failed, whoever catches the error afterwards.
        qCWarning(lcDb).noquote() << "Statement failed:" << text << "--" << e.description();
        throw;
    }
}

Recordset Connection::execute(const QString& text)
{
    return traced(text, [&] {
        auto sets = run(text);
        return sets.empty() ? Recordset() : std::move(sets.front());
    });
}

std::vector<Recordset> Connection::executeAll(const QString& text)
{
    return traced(text, [&] { return run(text); });
}

// An empty answer becomes an open set without columns or rows, where execute gives a default
// Recordset. The cursor and lock types are ignored.
Recordset Connection::open(const QString& text, CursorType, LockType)
{
    return traced(text, [&] {
        auto sets = run(text);
        if (sets.empty())
            return Recordset(QStringList(), {}); // open, no rows: a statement that returned nothing
        return std::move(sets.front());
    });
}

void Connection::executeCommand(Command& command)
{
    traced(command.commandText, [&] { runCommand(command); });
}

void Connection::beginTrans()
{
    if (m_inTransaction)
        throw Error("Only one transaction can be open on the connection at a time.");
    traced(QStringLiteral("BEGIN TRANSACTION"), [&] { runBegin(); });
    // Set only after runBegin has returned, so a begin that throws leaves nothing to commit or
    // roll back.
    m_inTransaction = true;
}

void Connection::commitTrans()
{
    if (!m_inTransaction)
        throw Error("No transaction is active.");
    // Cleared before the call, so the flag is false even when runCommit throws.
    m_inTransaction = false;
    traced(QStringLiteral("COMMIT TRANSACTION"), [&] { runCommit(); });
}

void Connection::rollbackTrans()
{
    if (!m_inTransaction)
        throw Error("No transaction is active.");
    m_inTransaction = false;
    traced(QStringLiteral("ROLLBACK TRANSACTION"), [&] { runRollback(); });
}

void Command::execute()
{
    if (!m_connection)
        throw Error("The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
    m_connection->executeCommand(*this);
}

} // namespace db
