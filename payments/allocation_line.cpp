#include "payments/allocation_line.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"

namespace payments {

namespace {
// A bare number value: the plain text of its number, so that nothing typed can leave the value.
QString bare(const QString& text)
{
    const QString t = text.trimmed();
    return db::isNumeric(t) ? db::numberText(db::Value(t).toDouble()) : QStringLiteral("0");
}
} // namespace

QString SaveAllocatedChargesStatement(const AllocationLine& l)
{
    const QString texts[] = {l.PatientType, l.IDNum,    l.HospNum,  l.Code,   l.Amount,       l.UserID,
                             l.DrCr,        l.RevenueID, l.BillPart, l.Remarks, l.TransType,  l.Payee,
                             l.DocNum,      l.CompanyShare, l.AccountNum, l.DisbursementType};
    QString s = QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges ");
    for (const QString& t : texts)
        s += db::quoted(t) + QStringLiteral(", ");
    s += bare(l.WithholdingAmount) + QStringLiteral(", ") + bare(l.WithholdingRate) + QStringLiteral(", ") +
         bare(l.VATDivisor) + QStringLiteral(", ") + db::quoted(l.PostingDate);
    return s;
}

bool postInOneTransaction(db::Connection& connection, const QStringList& statements, QString* error)
{
    try {
        connection.beginTrans();
        for (const QString& t : statements)
            connection.execute(t);
        connection.commitTrans();
        return true;
    } catch (const db::Error& e) {
        if (error)
            *error = e.description();
    }
    if (connection.inTransaction()) {
        try {
            connection.rollbackTrans();
        } catch (const db::Error&) {
        }
    }
    return false;
}

} // namespace payments
