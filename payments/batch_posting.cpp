/*
 * Builds the procedure calls of the batch allocation and its doctors' split, does the rate
 * arithmetic for a bill, and posts a whole batch. BatchPosting works on one BatchEntry that it
 * never changes: check() tests the entry on its own figures, statements() turns it into an ordered
 * list, and post() hands that list to postInOneTransaction together with recheck(), which compares
 * the entry with figures read from the database. post() does not call check(), so a caller who
 * wants those refusals must run it first.
 */
#include "payments/batch_posting.h"
#include "app/modar.h"
#include "app/modvelk_routines.h"
#include "payments/allocation_line.h"
#include "payments/refund_voucher_posting.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"

namespace payments {

namespace {

db::Currency addAmounts(db::Currency a, db::Currency b) { return a + b; }

} // namespace

QString checkInvoiceStatement(const QString& invoice)
{
    return QStringLiteral("Billing..VELK_CheckInvoiceNumber ") + db::quoted(invoice.trimmed());
}

QString dumpBatchStatement(const QString& invoice, const QString& account, const QString& user)
{
    return QStringLiteral("Billing..VELK_DumpBatchInvoicePayment ") + db::quoted(invoice.trimmed()) + QStringLiteral(", ") +
           db::quoted(account.trimmed()) + QStringLiteral(", ") + db::quoted(user);
}

QString batchPatientListStatement(const QString& user, const QString& patientType)
{
    return QStringLiteral("BILLING..VELK_LoadBatchPatientListDetails ") + db::quoted(user) + QStringLiteral(", ") +
           db::quoted(patientType);
}

QString receiptInfoStatement(const QString& receipt)
{
    return QStringLiteral("Billing..VELK_LoadCPReceiptInfo ") + db::quoted(receipt.trimmed());
}

QString batchDoctorStatement(const QString& user, const QString& idnum)
{
    return QStringLiteral("Billing..VELK_LoadBatchDoctor ") + db::quoted(user) + QStringLiteral(", ") + db::quoted(idnum);
}

// The arguments are positional: payment, discount, tax, the two rates, then 1 or 0 for the net
// flag. A change of their order here has to go with one in the procedure. Amounts go as plain
// numbers, without grouping commas that would read as separators.
QString batchUpdateProfStatement(const QString& user, const QString& idnum, const DoctorSplit& s)
{
    return QStringLiteral("Billing..VELK_BatchUpdateProfDeduction ") +
           QStringList{db::quoted(user), db::quoted(idnum.trimmed()), db::quoted(s.doctor), s.payment.plain(), s.discount.plain(),
                       s.tax.plain(), s.discountRate.plain(), s.taxRate.plain(),
                       s.netOfDiscount ? QStringLiteral("1") : QStringLiteral("0")}
               .join(QStringLiteral(", "));
}

QString batchSaveProfStatement(const QString& user, const QString& receipt, const QString& patientType)
{
    return QStringLiteral("Billing..BatchAllocationSaveProf ") + db::quoted(user) + QStringLiteral(", ") +
           db::quoted(receipt.trimmed()) + QStringLiteral(", ") + db::quoted(patientType);
}

QString formatted(db::Currency amount) { return amount.timesToCents(1, 1).grouped(); }

db::Currency cellAmount(const QString& text) { return ModAR::ToCurrency(text); }

QString rateText(const QString& text) { return db::numberText(db::val(text.trimmed())); }

// The divisor joins the 10,000 of the scaled percent with the 100 of the percentage itself. 12.5 %
// arrives as 125000, and 125000/1000000 is 0.125; of 200.20 that is 25.025, rounded to 25.02.
db::Currency percentInCents(db::Currency amount, db::Currency percent) { return amount.timesToCents(percent.tenThousandths(), 1000000); }

RatesApplied applyRates(db::Currency bill, db::Currency discountPercent, db::Currency taxPercent, bool netOfDiscount)
{
    RatesApplied r;
    r.discount = percentInCents(bill, discountPercent);
    // On a bill of 1,000 with 10 % discount and 2 % tax, the discount is 100. Net of it the tax is
    // 18 and the payment 882; on the full bill the tax is 20 and the payment 880.
    r.tax = db::withholdingAt(netOfDiscount ? bill - r.discount : bill, taxPercent);
    // The payment is the remainder and is not rounded from a rate of its own, so the three parts
    // add up to the bill to the centavo.
    r.payment = bill - (r.discount + r.tax);
    return r;
}

std::optional<QString> BatchPosting::check() const
{
    if (m_e.receipt.isEmpty())
        return QStringLiteral("No Receipt Number was entered!");
    for (const BatchRow& r : m_e.rows) {
        // Equality passes: on a bill of 500, a payment of 450 with 40 discount and 10 tax is
        // accepted, and one centavo more is refused. The fees below follow the same rule.
        if (addAmounts(r.payment, addAmounts(r.discount, r.tax)) > r.hospitalBill)
            return QStringLiteral("Total Deduction is greater than the Hospital Bill Charges for patient ") + r.idnum +
                   QStringLiteral(" - ") + r.name + QStringLiteral(". Can't Proceed with the saving process.");
        if (addAmounts(r.feePayment, addAmounts(r.feeDiscount, r.feeTax)) > r.fees)
            return QStringLiteral("Total Prof. Deduction is greater than the Professional Fee for patient ") + r.idnum +
                   QStringLiteral("-") + r.name + QStringLiteral(". Can't Proceed with the saving process.");
    }
    // The totals as the rows stand, not as the boxes last showed them.
    db::Currency rowsTotal;
    for (const BatchRow& r : m_e.rows)
        rowsTotal = addAmounts(rowsTotal, addAmounts(r.payment, r.feePayment));
    // Either sum can refuse. With 1,000 unallocated, boxes still showing 900 would pass, but rows
    // that add up to 1,100 do not.
    if (addAmounts(m_e.feePaymentTotal, m_e.paymentTotal) > m_e.unallocated || rowsTotal > m_e.unallocated)
        return QStringLiteral("Total Payment is greater than the UnAllocated Amount. Please check your entries.");
    return std::nullopt;
}

std::optional<QString> BatchPosting::recheck(db::Connection& connection) const
{
    const QString receipt = m_e.receipt.trimmed();
    const ReceiptNow now = receiptNow(connection, receipt);
    if (now.refusal)
        return now.refusal;
    // Only payments draw on the receipt, so discounts and taxes stay out of this sum. Rows without
    // a patient number are skipped because statements() posts nothing for them.
    db::Currency total;
    for (const BatchRow& r : m_e.rows)
        if (!r.idnum.trimmed().isEmpty())
            total = addAmounts(total, addAmounts(r.payment, r.feePayment));
    // The arguments go to one arg() call, which fills all places in a single pass; in chained
    // calls a percent sign and digit inside the receipt's text could be taken for a place.
    if (exceeds(total, now.left))
        return QStringLiteral("Receipt %1 now has %2 left to allocate; this allocation takes %3. Nothing was saved.")
            .arg(receipt, refusalAmount(now.left), refusalAmount(total));
    for (const BatchRow& r : m_e.rows) {
        const QString idnum = r.idnum.trimmed();
        // Against a patient's balance the discount and the tax count as well as the payment: 450,
        // 40 and 10 take 500 from it.
        const db::Currency hospital = addAmounts(r.payment, addAmounts(r.discount, r.tax));
        const db::Currency fees = addAmounts(r.feePayment, addAmounts(r.feeDiscount, r.feeTax));
        // A row that takes nothing from either side is passed over before its balances are read.
        if (idnum.isEmpty() || (hospital == db::Currency{} && fees == db::Currency{}))
            continue;
        const SideBalances owed = balancesNow(connection, idnum);
        if (exceeds(hospital, owed.hospital))
            return QStringLiteral("The hospital balance of %1 is now %2; this allocation takes %3 from it. Nothing was saved.")
                .arg(idnum, refusalAmount(owed.hospital), refusalAmount(hospital));
        if (exceeds(fees, owed.fees))
            return QStringLiteral("The doctors' balance of %1 is now %2; this allocation takes %3 from it. Nothing was saved.")
                .arg(idnum, refusalAmount(owed.fees), refusalAmount(fees));
    }
    return std::nullopt;
}

QStringList BatchPosting::statements() const
{
    QStringList out;
    for (const BatchRow& r : m_e.rows) {
        const QString idnum = r.idnum.trimmed();
        if (idnum.isEmpty())
            continue; // an empty row of the grid
        AllocationLine base;
        base.PatientType = ModAR::PatientType(idnum);
        base.IDNum = idnum;
        base.UserID = m_e.user;
        base.DrCr = QStringLiteral("C");
        base.BillPart = QStringLiteral("H");
        base.Remarks = QStringLiteral("P");
        base.TransType = QStringLiteral("AR");
        base.DocNum = m_e.receipt;
        base.CompanyShare = (r.hospitalBill + r.fees).withLeadingBlank();
        base.AccountNum = m_e.account;
        // Writes two lines for one amount: the first under its own code and the patient's number,
        // the second under "AI" with the number emptied and the same amount, revenue and payee.
        // Each call starts from a fresh copy of base, so nothing carries over from the pair
        // before.
        auto pair = [&](const char* code, db::Currency amount, const QString& revenue, const QString& payee) {
            AllocationLine line = base;
            line.Code = QLatin1String(code);
            line.Amount = amount.plain();
            line.RevenueID = revenue;
            line.Payee = payee;
            out << SaveAllocatedChargesStatement(line);
            line.IDNum.clear();
            line.Code = QStringLiteral("AI");
            out << SaveAllocatedChargesStatement(line);
        };
        // A zero amount posts no lines. A payment of 450 with a discount of 40 and no tax gives
        // CP, AI, the refresh, CD and AI; a row with only a discount gets no refresh.
        if (!r.payment.isZero()) {
            pair("CP", r.payment, QStringLiteral("HM801"), m_e.companyId);
            out << ModAR::UpdateReceivableInfoStatement(idnum, QString(), m_e.user);
        }
        if (!r.discount.isZero())
            pair("CD", r.discount, QString(), QString());
        if (!r.tax.isZero())
            pair("WT", r.tax, QString(), QString());
    }
    // One call for the whole batch, added last and even when no row gave a line. The rows' fee
    // payments, discounts and taxes have no lines of their own above; fees enter there only
    // through CompanyShare.
    out << batchSaveProfStatement(m_e.user, m_e.receipt, m_e.patientType);
    return out;
}

bool BatchPosting::post(db::Connection& connection, QString* error, bool* refused) const
{
    // The list is built before the transaction function is entered, so what recheck() reads can
    // stop the posting but cannot alter its texts.
    return postInOneTransaction(
        connection, statements(), error, [this](db::Connection& c) { return recheck(c); }, refused);
}

} // namespace payments
