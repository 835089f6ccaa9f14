#pragma once
#include "platform/db/connection.h"
#include <type_traits>
#include <utility>

namespace db {

// The one way a save of several statements runs: all of them, or none.
//
//     db::Transaction tx(connection);
//     connection.execute(...);
//     connection.execute(...);
//     tx.commit();
//
// A guard opened while the connection already has a transaction joins it: its commit and its
// rollback are the outer guard's to make, so a number drawn inside a save (app/number_series)
// rolls back with the save. Leaving the scope without commit() rolls back. A rollback that fails
// (the connection is gone, the server already ended the transaction) is logged and swallowed:
// a destructor or a Qt slot must never throw, and the error that caused the rollback is the one
// the user needs to read.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits an own transaction; a joined one is left to its owner.
    void commit();
    // Rolls back now (an own transaction only); the same as leaving the scope uncommitted.
    void rollback() noexcept;

    bool joined() const { return !m_owner; }
    bool active() const { return m_owner && !m_done; }

private:
    Connection& m_connection;
    bool m_owner = false;
    bool m_done = false;
};

// Runs `fn` inside a transaction (the caller's, when one is open) and returns what it returns.
// An exception out of `fn` rolls back an own transaction and propagates unchanged.
template <typename F> decltype(auto) inTransaction(Connection& connection, F&& fn)
{
    Transaction tx(connection);
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
        std::forward<F>(fn)();
        tx.commit();
    } else {
        auto result = std::forward<F>(fn)();
        tx.commit();
        return result;
    }
}

} // namespace db
