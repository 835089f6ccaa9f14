#include "platform/db/transaction.h"
#include "platform/db/error.h"
#include "platform/db/log.h"

namespace db {

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    if (connection.inTransaction())
        return;
    connection.beginTrans();
    m_owner = true;
}

Transaction::~Transaction()
{
    if (active())
        rollback();
}

void Transaction::commit()
{
    if (!m_owner || m_done)
        return;
    // A failed commit leaves the server's transaction in an unknown state: mark this guard done
    // only once the commit went through, so the destructor still tries the rollback.
    m_connection.commitTrans();
    m_done = true;
}

void Transaction::rollback() noexcept
{
    if (!m_owner || m_done)
        return;
    m_done = true;
    try {
        if (m_connection.inTransaction())
            m_connection.rollbackTrans();
    } catch (const Error& e) {
        qCWarning(lcDb).noquote() << "The rollback failed:" << e.description();
    } catch (const std::exception& e) {
        qCWarning(lcDb).noquote() << "The rollback failed:" << e.what();
    } catch (...) {
        qCWarning(lcDb) << "The rollback failed with an unknown error.";
    }
}

} // namespace db
