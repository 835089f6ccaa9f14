#include "rentals/payment_rules.h"
#include "rentals/rental_lines.h"
#include "platform/db/cancel_mark.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/ui/msgbox.h"

namespace rentals {

namespace {

// The rental and its withholding are one debt: either code names both lines.
bool isRental(const QString& revenueID)
{
    const QString code = revenueID.trimmed();
    return code == QLatin1String(kRental) || code.compare(QLatin1String(kWithholding), Qt::CaseInsensitive) == 0;
}

// The lines a statement selects: the rental with its withholding, or the one code, as long as
// they carry no receipt or only one cancelled since.
QString lineCondition(const QString& refNum, const QString& revenueID)
{
    return QStringLiteral("Refnum = %1 and ").arg(db::quoted(refNum.trimmed()))
         + (isRental(revenueID) ? QStringLiteral("RevenueID in ('28','WT')")
                                : QStringLiteral("RevenueID = %1").arg(db::quoted(revenueID.trimmed())))
         + QStringLiteral(" and (isnull(ORNumber,'') = '' or ORNumber in (Select RefNum from Billing..tbCashORMaster "
                          "where Status = 'C'))");
}

PaymentCheck stop(const QString& message, int icon, const char* title)
{
    return PaymentCheck{message, icon, QLatin1String(title), -1};
}

} // namespace

bool AssessmentLine::processed() const
{
    return status == QLatin1String("1") && !orNumber.trimmed().isEmpty() && !receiptCancelled;
}

bool AssessmentLine::revoked() const { return orNumber == QLatin1String("REVOKED"); }

PaymentCheck checkPayment(const PaymentRequest& r)
{
    const bool allocate = r.mode == PaymentMode::Allocate;
    const QString code = r.revenueID.trimmed();
    if (code.isEmpty())
        return stop(allocate ? QStringLiteral("Please select the assessment entry to be allocated.")
                             : QStringLiteral("Please select the assessment entry to be revoked."),
                    ui::Information, "IMPORTANT");
    if (allocate && r.orNumber.trimmed().isEmpty())
        return stop(QStringLiteral("Please enter the Receipt Number."), ui::Critical, "IMPORTANT");
    if (r.loadedNumber.isEmpty() || r.boxNumber.trimmed() != r.loadedNumber)
        return stop(QStringLiteral("The lines shown are not those of assessment # %1. Press Enter in the box to load them.")
                        .arg(r.boxNumber.trimmed()),
                    ui::Information, "IMPORTANT");
    int line = -1;
    if (r.currentLine >= 0 && r.currentLine < int(r.lines.size()) && r.lines[size_t(r.currentLine)].revenueID.trimmed() == code)
        line = r.currentLine;
    for (size_t i = 0; line < 0 && i < r.lines.size(); ++i)
        if (r.lines[i].revenueID.trimmed() == code)
            line = int(i);
    if (line < 0)
        return stop(QStringLiteral("Assessment # %1 has no entry with the revenue code %2.").arg(r.loadedNumber, code),
                    ui::Information, "IMPORTANT");
    const AssessmentLine& l = r.lines[size_t(line)];
    if (l.processed())
        return stop(allocate ? QStringLiteral("Selected entry has already been processed.")
                             : QStringLiteral("Can't revoke selected entry. It's already been processed."),
                    ui::Information, "MESSAGE");
    if (l.revoked())
        return stop(allocate ? QStringLiteral("Selected entry has been revoked.") : QStringLiteral("Entry has already been revoked."),
                    ui::Information, "MESSAGE");
    PaymentCheck ok;
    ok.line = line;
    return ok;
}

QString PaymentStatements::details(const QString& refNum)
{
    return QStringLiteral("BILLING..sp_Velk_LoadAssessmentDetails %1").arg(db::quoted(refNum.trimmed()));
}

QString PaymentStatements::receiptAmount(const QString& orNumber)
{
    return QStringLiteral("Select isnull(Amount,0) as Amount from Billing..tbCashORMaster where Refnum = %1")
        .arg(db::quoted(orNumber.trimmed()));
}

QString PaymentStatements::payment(const QString& refNum, const QString& revenueID, const QString& orNumber)
{
    return QStringLiteral("Update Billing..tbCashassessment set ORNumber = %1, RecordStatus = '1', isPartial = 1 where %2")
        .arg(db::quoted(orNumber.trimmed()), lineCondition(refNum, revenueID));
}

QString PaymentStatements::revocation(const QString& refNum, const QString& revenueID)
{
    return QStringLiteral("Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where %1")
        .arg(lineCondition(refNum, revenueID));
}

QString PaymentStatements::openLines(const QString& refNum, const QString& revenueID)
{
    return QStringLiteral("Select count(*) as Lines, isnull(sum(case when RevenueID = 'WT' then -Amount else Amount end),0) "
                          "as Amount, max(HospNum) as HospNum from Billing..tbCashassessment where %1")
        .arg(lineCondition(refNum, revenueID));
}

QString PaymentStatements::receiptStanding(const QString& orNumber)
{
    return QStringLiteral("Select Amount, isnull(Status,'') as Status, isnull(AccountNum,'') as AccountNum, Allocated as Used "
                          "from Billing..vwVelkReceiptRemainder where RefNum = %1")
        .arg(db::quoted(orNumber.trimmed()));
}

QString receiptRefusal(const QString& orNumber, const ReceiptStanding& receipt, const QString& hospNum, db::Currency paying)
{
    const QString number = orNumber.trimmed();
    if (!receipt.onFile)
        return QStringLiteral("Receipt # %1 is not on file.").arg(number);
    if (receipt.cancelled)
        return QStringLiteral("Receipt # %1 has been cancelled.").arg(number);
    const QString account = receipt.account.trimmed();
    const QString doctor = hospNum.size() > 2 ? hospNum.mid(1, hospNum.size() - 2) : QString();
    if (!account.isEmpty() && account.compare(hospNum, Qt::CaseInsensitive) != 0 && account.compare(doctor, Qt::CaseInsensitive) != 0)
        return QStringLiteral("Receipt # %1 was issued to account %2, not to this occupant.").arg(number, account);
    const db::Currency left = receipt.amount - receipt.used;
    if (paying > left)
        return QStringLiteral("Receipt # %1 has %2 left to pay with; the selected entry comes to %3.")
            .arg(number, left.grouped(), paying.grouped());
    return QString();
}

PaymentResult applyPayment(db::Connection& connection, PaymentMode mode, const QString& refNum, const QString& revenueID,
                           const QString& orNumber)
{
    db::Transaction tx(connection);
    const db::Recordset open = connection.open(PaymentStatements::openLines(refNum, revenueID));
    if (open.eof() || open.field(QStringLiteral("Lines")).toLong() == 0)
        return {};
    if (mode == PaymentMode::Allocate) {
        const db::Recordset rs = connection.open(PaymentStatements::receiptStanding(orNumber));
        ReceiptStanding receipt;
        if (!rs.eof()) {
            receipt.onFile = true;
            receipt.cancelled = db::isCancelledMark(rs.field(QStringLiteral("Status")).text());
            receipt.account = rs.field(QStringLiteral("AccountNum")).text();
            receipt.amount = rs.field(QStringLiteral("Amount")).toCurrency();
            receipt.used = rs.field(QStringLiteral("Used")).toCurrency();
        }
        const QString refused = receiptRefusal(orNumber, receipt, open.field(QStringLiteral("HospNum")).text(),
                                               open.field(QStringLiteral("Amount")).toCurrency());
        if (!refused.isEmpty())
            return {false, refused};
    }
    connection.execute(mode == PaymentMode::Allocate ? PaymentStatements::payment(refNum, revenueID, orNumber)
                                                     : PaymentStatements::revocation(refNum, revenueID));
    tx.commit();
    return {true, QString()};
}

} // namespace rentals
