#pragma once
#include "platform/db/connection.h"
#include "platform/db/value.h"
#include <QString>

namespace app {

// The program's rows in the log-in table: the log-in row start-up writes, and the log-out that
// closes it. The statements are the shell's procedures, texts as the hospital server takes them.
class LoginLog {
public:
    explicit LoginLog(db::Connection& connection) : m_connection(connection) {}

    // The next log-in sequence (the largest in use plus 1): Null on an empty table, Empty when
    // the query gives no row.
    db::Value nextSequence();
    // The log-in row; an empty or colliding sequence is replaced by the server with the next
    // free one.
    void logIn(const db::Value& sequence, const QString& employeeCode, const QString& action, const QString& logDate);
    // Closes the employee's open log-in rows.
    void logOut(const QString& employeeCode);

private:
    db::Connection& m_connection;
};

} // namespace app
