/*
 * Builds the stored procedure call from four quoted texts and runs it in a transaction, turning a
 * db::Error into a returned text.
 */
#include "remark_save.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/transaction.h"

QString RemarkSave::statement() const
{
    return QStringLiteral("Billing..sp_Example_SaveRemark %1, %2, %3, %4")
        .arg(db::quoted(hospNum.trimmed()), db::quoted(remark.trimmed()), db::quoted(collector),
             db::quoted(user));
}

QString RemarkSave::save(db::Connection& connection) const
{
    try {
        // An exception destroys tx before the catch block runs.
        db::Transaction tx(connection);
        connection.execute(statement());
        tx.commit();
    } catch (const db::Error& e) {
        return e.description();
    }
    return {};
}
