/*
 * Reads the next log-in sequence and sends the log-in and log-out procedure calls as SQL text over
 * a connection the object borrows and does not own.
 */
#include "app/login_log.h"
#include "platform/db/quote.h"

namespace app {

db::Value LoginLog::nextSequence()
{
    db::Value next;
    db::Recordset rs = m_connection.open(
        QStringLiteral("Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin"),
        db::CursorType::Dynamic, db::LockType::Optimistic);
    if (!rs.eof())
        next = rs.field(QStringLiteral("LogSequence"));
    rs.close();
    return next;
}

void LoginLog::logIn(const db::Value& sequence, const QString& employeeCode, const QString& action, const QString& logDate)
{
    // The four texts go in with a single arg() call, which fills the markers in one pass: a "%2"
    // inside an employee code stays plain text.
    m_connection.execute(QStringLiteral("Billing..SP_Billing_UserLogin %1,%2, %3, %4, ''")
                             .arg(db::quoted(sequence.text()), db::quoted(employeeCode), db::quoted(action),
                                  db::quoted(logDate)));
}

void LoginLog::logOut(const QString& employeeCode)
{
    m_connection.execute(QStringLiteral("Billing..SP_Billing_UserLogin_Update ") + db::quoted(employeeCode));
}

} // namespace app
