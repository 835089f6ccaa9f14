#include "payments/allocation_line.h"
#include "platform/db/cancel_mark.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include "platform/db/transaction.h"
#include "platform/suite/billing.h"

namespace payments {

namespace {
// A bare number value: the plain text of its number, so that nothing typed can leave the value.
QString bare(const QString& text)
{
    const QString t = text.trimmed();
    return db::isNumeric(t) ? db::numberText(db::Value(t).toDouble()) : QStringLiteral("0");
}

// A bare amount: its exact plain form, never through a binary fraction.
QString bareAmount(const QString& text)
{
    const QString t = text.trimmed();
    return db::isNumeric(t) ? db::Value(t).toCurrency().plain() : QStringLiteral("0");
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
    s += bareAmount(l.WithholdingAmount) + QStringLiteral(", ") + bare(l.WithholdingRate) + QStringLiteral(", ") +
         bare(l.VATDivisor) + QStringLiteral(", ") + db::quoted(l.PostingDate);
    return s;
}

namespace {
db::Value amountField(const db::Recordset& rs, const char* field)
{
    const db::Value v = rs.eof() ? db::Value::null() : rs[QLatin1String(field)];
    return v.isNull() ? db::Value::currency(0) : db::Value(v.toCurrency());
}
} // namespace

SideBalances balancesNow(db::Connection& connection, const QString& idnum)
{
    const suite::AccountTotals t = suite::accountTotals(connection, idnum);
    return {db::Value(t.hospitalBalance), db::Value(t.medicalFeeBalance)};
}

ReceiptNow receiptNow(db::Connection& connection, const QString& receipt)
{
    const QString number = receipt.trimmed();
    const db::Recordset rs = connection.execute(QStringLiteral("Billing..VELK_LoadCPReceiptInfo ") + db::quoted(number));
    ReceiptNow now;
    if (rs.eof())
        now.refusal = QStringLiteral("Receipt %1 is not on file. Nothing was saved.").arg(number);
    else if (db::isCancelledMark(rs[QStringLiteral("Status")].text())) {
        now.refusal = QStringLiteral("Receipt %1 was cancelled. Nothing was saved.").arg(number);
        now.cancelled = true;
    }
    now.left = amountField(rs, "UnAllocatedamount");
    now.amount = amountField(rs, "ReceiptAmount");
    return now;
}

QString paidToPayeeStatement(const QString& receipt, const QString& idnum, const QString& code, const QString& payee)
{
    return QStringLiteral("Select isnull(sum(Amount), 0) as Paid From Billing..tbVelkTransactions Where RefNum = %1 "
                          "And IDNum = %2 And RevenueID = %3 And isnull(ItemID, '') = %4")
        .arg(db::quoted(receipt.trimmed()), db::quoted(idnum.trimmed()), db::quoted(code), db::quoted(payee.trimmed()));
}

db::Value paidToPayeeNow(db::Connection& connection, const QString& receipt, const QString& idnum, const QString& code,
                         const QString& payee)
{
    return amountField(connection.execute(paidToPayeeStatement(receipt, idnum, code, payee)), "Paid");
}

QString refusalAmount(const db::Value& amount)
{
    return amount.toCurrency().grouped();
}

bool exceeds(const db::Value& a, const db::Value& b) { return a.toCurrency() > b.toCurrency(); }

bool postInOneTransaction(db::Connection& connection, const QStringList& statements, QString* error,
                          const Recheck& recheck, bool* refused)
{
    if (refused)
        *refused = false;
    try {
        db::Transaction tx(connection);
        if (recheck) {
            if (const auto refusal = recheck(connection)) {
                if (error)
                    *error = *refusal;
                if (refused)
                    *refused = true;
                return false;
            }
        }
        for (const QString& t : statements)
            connection.execute(t);
        tx.commit();
        return true;
    } catch (const db::Error& e) {
        if (error)
            *error = e.description();
    }
    return false;
}

} // namespace payments
