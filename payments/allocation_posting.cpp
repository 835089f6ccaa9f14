/*
 * Checks an entered split of a company payment between doctors and the hospital bill, and turns it
 * into the SQL that posts it. check() looks at the entered figures alone. post() builds the whole
 * batch with statements() and hands it over together with recheck(), which compares the entry with
 * the receipt and balances read through the connection. All of them read the one entry m_e and
 * change nothing in it, so what counts as a posted line must be decided alike in each. Amounts
 * stay positive as entered until statements() gives them their sign.
 */
#include "payments/allocation_posting.h"
#include "app/modar.h"
#include "app/modvelk_routines.h"
#include "payments/allocation_line.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include <algorithm>

namespace payments {

// Shared by three refusals in check(): the doctors' total, the net amount, and the two together.
// The wording has to fit all of them.
const QString AllocationPosting::kRemittanceMessage =
    QStringLiteral("Total amount entered is greater than remaining remittance.\nPlease edit the amount before proceeding.");
const QString AllocationPosting::kNegativeNetMessage =
    QStringLiteral("The Net Amount of an allocation cannot be negative.\nPlease edit the amount before proceeding.");

const QString AllocationPosting::kNothingToSave =
    QStringLiteral("There is nothing to save: no amount has been entered for the hospital bill or a doctor.");

namespace {

// A text read as the remittance checks read it: its "####0.00" form as an exact amount, empty
// as 0.
db::Value money(const QString& text) { return db::Value(ModAR::ToCurrency(ModVELK::FormatAmount(text, 1))); }

// Matches the text, not the number: "0.0" does not count as zero here, which is why
// correctionBeyondPaid() adds a db::val test. Trimming matters because signedText() can put a
// blank before a zero.
bool zeroText(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("0.00");
}

} // namespace

// An allocation sends amounts as entered; an adjustment sends each one's leading number
// negated, with a leading blank when the result is not negative.
QString AllocationPosting::signedText(const QString& text) const
{
    // In an adjustment "250.00" becomes the text of -250, and an empty text becomes a zero with
    // its leading blank. Readers of the result therefore trim it before testing it.
    return allocation() ? text : ModVELK::Str(-db::val(text.trimmed()));
}

// Whether the statements would post any line: a doctor's line is sent only for a non-zero
// payment, the hospital bill's lines only for a net amount, and a zero one with no discount and
// no tax moves nothing.
bool AllocationPosting::postsNothing() const
{
    // One row with a doctor's code and a non-zero amount settles it. A row with only a discount or
    // withholding does not count, since statements() skips it too.
    for (const auto& r : m_e.rows)
        if (!r.code.trimmed().isEmpty() && db::val(r.amount.trimmed()) != 0)
            return false;
    // With the net amount blank, statements() sends no hospital line even if a discount or tax is
    // filled in, so those boxes are not looked at. A net of "0.00" with a discount of 50 does
    // post.
    if (m_e.NetAmount.trimmed().isEmpty())
        return true;
    return db::val(m_e.NetAmount.trimmed()) == 0 && db::val(m_e.Discount.trimmed()) == 0 &&
           db::val(m_e.WithholdingTax.trimmed()) == 0;
}

// Returns the first refusal found, or nothing when the entry may go on to post(). The order
// decides which message the clerk sees: empty entry, negative row, doctors' total, net amount,
// then the combined sum.
std::optional<AllocationRefusal> AllocationPosting::check() const
{
    if (postsNothing())
        return AllocationRefusal{kNothingToSave, QStringLiteral("Information"), true, -1, true};
    db::Value total = db::Value::currency(0);
    for (const auto& r : m_e.rows) {
        if (r.code.isEmpty())
            continue;
        // Applies to adjustments as well: their amounts are typed positive and negated later by
        // signedText(). The refusal carries the row's number, where those not tied to a row carry
        // -1.
        if (db::val(r.amount.trimmed()) < 0)
            return AllocationRefusal{QStringLiteral("You are not allowed to enter a negative amount for the exam.") +
                                         r.description + QLatin1Char('.'),
                                     QString(), false, r.row, false};
        // Only payments are summed. Withholding and discount reduce what is owed but take nothing
        // from the remittance.
        total = total + money(r.amount);
    }
    const db::Value remittance = money(m_e.Remittance);
    const bool hasNet = !m_e.NetAmount.trimmed().isEmpty();
    // An adjustment skips these single-figure tests and meets only the combined one below.
    if (allocation()) {
        if (exceeds(total, remittance))
            return AllocationRefusal{kRemittanceMessage, QStringLiteral("Information"), true, -1, false};
        if (hasNet && exceeds(money(m_e.NetAmount), remittance))
            return AllocationRefusal{kRemittanceMessage, QStringLiteral("Information"), true, -1, true};
        if (hasNet && db::val(m_e.NetAmount.trimmed()) < 0)
            return AllocationRefusal{kNegativeNetMessage, QStringLiteral("Information"), true, -1, true};
    }
    // Each figure alone may fit while both together take more than the receipt holds (an
    // allocation) or gave (a correction).
    if (exceeds(hasNet ? total + money(m_e.NetAmount) : total, remittance))
        return AllocationRefusal{kRemittanceMessage, QStringLiteral("Information"), true, -1, true};
    return std::nullopt;
}

// Repeats the limits against figures read now, since the receipt or the balances may have moved
// after the window loaded. Returns the refusal text, or nothing when the posting may proceed.
std::optional<QString> AllocationPosting::recheck(db::Connection& connection) const
{
    const QString receipt = m_e.DocNum.trimmed();
    // Two sums over the same rows: doctors is what the receipt pays out, doctorsSide what the
    // doctors' balance drops by. A payment of 900 with 100 withheld and 50 discount adds 900 to
    // the first and 1,050 to the second.
    db::Value doctors = db::Value::currency(0), doctorsSide = db::Value::currency(0);
    for (const auto& r : m_e.rows) {
        if (r.code.trimmed().isEmpty() || db::val(r.amount.trimmed()) == 0)
            continue;
        doctors = doctors + money(r.amount);
        doctorsSide = doctorsSide + money(r.amount) + money(r.wtax) + money(r.discount);
    }
    const bool hasNet = !m_e.NetAmount.trimmed().isEmpty();
    const db::Value net = hasNet ? money(m_e.NetAmount) : db::Value::currency(0);
    // Discount and tax count only beside a net amount, matching statements(), which sends no
    // hospital line without one.
    const db::Value hospitalSide = hasNet ? net + money(m_e.Discount) + money(m_e.WithholdingTax) : db::Value::currency(0);

    const ReceiptNow now = receiptNow(connection, receipt);
    // A cancelled receipt stops an allocation but not an adjustment, so money allocated from it
    // can still be taken back. A refusal for another reason stops both.
    if (now.refusal && (allocation() || !now.cancelled))
        return now.refusal;
    if (!allocation()) {
        // What the receipt has given out so far: with an amount of 5,000 and 1,200 left, 3,800 is
        // allocated and a correction of 4,000 is refused.
        const db::Value allocated = now.amount - now.left;
        if (exceeds(doctors + net, allocated))
            return QStringLiteral("Receipt %1 has %2 allocated; a correction of %3 would give back more than that. "
                                  "Nothing was saved.")
                .arg(receipt, refusalAmount(allocated), refusalAmount(doctors + net));
        // A correction ends here. The balance tests below bound what an allocation takes from a
        // debt, and a correction puts it back.
        return correctionBeyondPaid(connection);
    }
    if (exceeds(doctors + net, now.left))
        return QStringLiteral("Receipt %1 now has %2 left to allocate; this allocation takes %3. Nothing was saved.")
            .arg(receipt, refusalAmount(now.left), refusalAmount(doctors + net));
    // Hospital and doctors are bounded separately, so room in one balance cannot cover an excess
    // in the other.
    const SideBalances owed = balancesNow(connection, m_e.AdmissionNumber);
    if (exceeds(hospitalSide, owed.hospital))
        return QStringLiteral("The hospital balance of %1 is now %2; this allocation takes %3 from it. Nothing was saved.")
            .arg(m_e.AdmissionNumber.trimmed(), refusalAmount(owed.hospital), refusalAmount(hospitalSide));
    if (exceeds(doctorsSide, owed.fees))
        return QStringLiteral("The doctors' balance of %1 is now %2; this allocation takes %3 from it. Nothing was saved.")
            .arg(m_e.AdmissionNumber.trimmed(), refusalAmount(owed.fees), refusalAmount(doctorsSide));
    return std::nullopt;
}

// A correction gives back to each payee no more than the receipt paid that payee on this
// admission: each doctor's rows together against that doctor's payments, the net amount against
// the company's. The receipt's whole allocation may hold more, paid to others or elsewhere.
std::optional<QString> AllocationPosting::correctionBeyondPaid(db::Connection& connection) const
{
    struct Payee {
        QString code, payee, name;
        db::Value given;
    };
    // Kept in order of first appearance, so the refusal names the first payee over the limit.
    std::vector<Payee> payees;
    // Adds up amounts with the same code and payee before anything is compared. A doctor on two
    // rows of 300 and 200 who was paid 400 passes row by row, but is refused on the sum of 500.
    const auto give = [&](const QString& code, const QString& payee, const QString& name, const QString& amount) {
        if (zeroText(amount) || db::val(amount.trimmed()) == 0)
            return;
        auto same = std::find_if(payees.begin(), payees.end(),
                                 [&](const Payee& p) { return p.code == code && p.payee == payee; });
        if (same == payees.end())
            payees.push_back({code, payee, name, money(amount)});
        else
            same->given = same->given + money(amount);
    };
    // Each kind a row or the hospital bill gives back is bounded on its own: a discount or a
    // withholding is taken back only as far as this receipt took it.
    for (const auto& r : m_e.rows) {
        const QString doctor = r.code.trimmed();
        if (doctor.isEmpty() || db::val(r.amount.trimmed()) == 0)
            continue;
        // These codes must stay the ones statements() posts with. They are what paidToPayeeNow()
        // is asked for, and a different code would measure the correction against other lines.
        give(QStringLiteral("FP"), doctor, QStringLiteral("doctor ") + doctor, r.amount);
        give(QStringLiteral("66"), doctor, QStringLiteral("doctor ") + doctor + QStringLiteral("'s withholding"), r.wtax);
        give(QStringLiteral("FD"), doctor, QStringLiteral("doctor ") + doctor + QStringLiteral("'s discount"), r.discount);
    }
    if (!m_e.NetAmount.trimmed().isEmpty()) {
        give(QStringLiteral("CP"), m_e.CompanyID.trimmed(), QStringLiteral("company ") + m_e.CompanyID.trimmed(), m_e.NetAmount);
        // The payee is empty here because statements() posts the hospital discount and withholding
        // without one. The site picks the discount code by the same test as there.
        give(m_e.site == QLatin1String("ZEKPO") ? QStringLiteral("CO") : QStringLiteral("CD"), QString(),
             QStringLiteral("discount"), m_e.Discount);
        give(QStringLiteral("WT"), QString(), QStringLiteral("withholding"), m_e.WithholdingTax);
    }
    const QString receipt = m_e.DocNum.trimmed();
    for (const Payee& p : payees) {
        const db::Value paid = paidToPayeeNow(connection, receipt, m_e.AdmissionNumber, p.code, p.payee);
        if (!exceeds(p.given, paid))
            continue;
        // Payments and reductions differ only in wording: a payee was paid, while a discount or
        // withholding was taken.
        if (p.code == QLatin1String("FP") || p.code == QLatin1String("CP"))
            return QStringLiteral("Receipt %1 paid %2 %3 on %4; a correction of %5 would give back more than that. "
                                  "Nothing was saved.")
                .arg(receipt, p.name, refusalAmount(paid), m_e.AdmissionNumber.trimmed(), refusalAmount(p.given));
        return QStringLiteral("Receipt %1 took %2 of %3 on %4; a correction of %5 would give back more than that. "
                              "Nothing was saved.")
            .arg(receipt, refusalAmount(paid), p.name, m_e.AdmissionNumber.trimmed(), refusalAmount(p.given));
    }
    return std::nullopt;
}

// Builds the batch in posting order: the KTV date call, the doctors' lines, a refresh, the
// hospital lines, and a second refresh. The order matters because the company share written on
// each line depends on the fees before it.
QStringList AllocationPosting::statements() const
{
    QStringList out;
    const bool p = allocation();
    // Stays empty unless the entry is an AR disbursement. The KTV call is sent either way, then
    // with an empty date.
    const QString date = m_e.arDisbursement ? m_e.postingDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    if (m_e.site == QLatin1String("KTV"))
        out << QStringLiteral("Billing..sp_Velk_InsertARTransdate ") + db::quoted(m_e.DocNum.trimmed()) + QStringLiteral(", ") +
                   db::quoted(date);

    AllocationLine base;
    base.PatientType = ModAR::PatientType(m_e.AdmissionNumber);
    base.IDNum = m_e.AdmissionNumber;
    base.HospNum = m_e.HospNum;
    base.UserID = m_e.user;
    base.Remarks = m_e.Remarks;
    base.DocNum = m_e.DocNum;
    base.AccountNum = m_e.AccountNum;
    // A running copy, lowered after each fee, so later lines carry what is left of the share.
    db::Currency share = m_e.TotalCompanyShare;

    // The doctors' fees, row by row.
    for (const auto& r : m_e.rows) {
        if (r.code.trimmed().isEmpty())
            continue;
        const QString payment = signedText(r.amount);
        const QString discount = signedText(r.discount);
        const bool withheld = db::val(r.wtax.trimmed()) != 0;
        const QString withholding = withheld ? signedText(r.wtax) : QStringLiteral("0");
        // Skips the whole row, its withholding and discount included. postsNothing(), recheck()
        // and correctionBeyondPaid() leave out the same rows.
        if (db::val(payment.trimmed()) == 0)
            continue;
        AllocationLine d = base;
        d.DrCr = QStringLiteral("P");
        d.BillPart = QStringLiteral("P");
        d.Payee = r.code;
        d.TransType = QStringLiteral("AR");

        AllocationLine fp = d;
        fp.Code = QStringLiteral("FP");
        fp.Amount = payment;
        fp.RevenueID = p ? QStringLiteral("MM506") : QStringLiteral("MA506");
        // The share before this payment. From 10,000, a payment of 900 with 100 withheld writes
        // 10,000 here and 9,000 on the tax and discount lines and on the next doctor's fee.
        fp.CompanyShare = share.withLeadingBlank();
        fp.DisbursementType = m_e.arDisbursement ? QStringLiteral("AR") : QString();
        // Carries the signed withholding, so it is negative in an adjustment. The counter-entry
        // sets it, the rate and the VAT divisor to 0, leaving them on the fee line alone.
        fp.WithholdingAmount = withheld ? db::numberText(db::val(withholding.trimmed())) : QStringLiteral("0");
        fp.WithholdingRate = withheld ? db::numberText(db::val(m_e.Rate.trimmed())) : QStringLiteral("0");
        fp.VATDivisor = m_e.withVAT ? db::numberText(db::val(r.vatDivisor.trimmed())) : QStringLiteral("0");
        fp.PostingDate = date;
        out << SaveAllocatedChargesStatement(fp);

        // Each line of the doctor's fee is followed by its counter-entry of the same amount, as
        // the batch allocation and the hospital bill post them: a payment typed below the loaded
        // fee is countered for what was posted, not for the fee as it was loaded.
        const auto counter = [&](const AllocationLine& line, const QString& revenue) {
            // Starts from a copy, so amount, payee, transaction type and company share match the
            // line it counters. Clearing IDNum leaves the counter-entry without the admission
            // number.
            AllocationLine ai = line;
            ai.IDNum.clear();
            ai.Code = QStringLiteral("AI");
            ai.RevenueID = revenue;
            ai.DisbursementType.clear();
            ai.WithholdingAmount = QStringLiteral("0");
            ai.WithholdingRate = QStringLiteral("0");
            ai.VATDivisor = QStringLiteral("0");
            ai.PostingDate.clear();
            out << SaveAllocatedChargesStatement(ai);
        };
        counter(fp, p ? QStringLiteral("HA801") : QStringLiteral("HM801"));
        // The company's share is lowered by what the payment settles of the fee: the payment and
        // its withholding (the loaded fee, when the clerk took the amount as offered).
        share -= db::valAmount(payment.trimmed()) + (withheld ? db::valAmount(withholding.trimmed()) : db::Currency());

        if (!zeroText(withholding)) {
            AllocationLine tax = d;
            tax.Code = QStringLiteral("66");
            tax.Amount = withholding;
            tax.RevenueID = p ? QStringLiteral("MM504") : QStringLiteral("MA500");
            tax.TransType = QStringLiteral("WT");
            tax.CompanyShare = share.withLeadingBlank();
            out << SaveAllocatedChargesStatement(tax);
            counter(tax, QString());
        }
        // The discount line does not lower the share, unlike the payment and its withholding.
        if (!zeroText(discount)) {
            AllocationLine fd = d;
            fd.Code = QStringLiteral("FD");
            fd.Amount = discount;
            fd.RevenueID = p ? QStringLiteral("MM500") : QStringLiteral("MA500");
            fd.TransType = QStringLiteral("DS");
            fd.CompanyShare = share.withLeadingBlank();
            out << SaveAllocatedChargesStatement(fd);
            counter(fd, QString());
        }
    }
    const QString refresh = ModAR::UpdateReceivableInfoStatement(m_e.AdmissionNumber, QString(), m_e.user);
    // Sent even when no doctor's line was posted, and again after the hospital lines so that it
    // also takes those in.
    out << refresh;

    // The hospital bill.
    if (!m_e.NetAmount.trimmed().isEmpty()) {
        AllocationLine h = base;
        h.DrCr = QStringLiteral("C");
        h.BillPart = QStringLiteral("H");
        h.TransType = QStringLiteral("AR");
        // Fixed once for the hospital lines: what remains of the share after the doctors. In an
        // adjustment the payments are negative, so the share has grown instead.
        h.CompanyShare = share.withLeadingBlank();
        // Sends a line and then its counter-entry from the same object, so the payee, amount and
        // share carry over and only the admission number, code and revenue change.
        auto pair = [&](const QString& code, const QString& amount, const QString& revenue, const QString& counterRevenue,
                        const QString& payee) {
            AllocationLine line = h;
            line.Code = code;
            line.Amount = amount;
            line.RevenueID = revenue;
            line.Payee = payee;
            out << SaveAllocatedChargesStatement(line);
            line.IDNum.clear();
            line.Code = QStringLiteral("AI");
            line.RevenueID = counterRevenue;
            out << SaveAllocatedChargesStatement(line);
        };
        // The two revenue codes swap between an allocation and an adjustment, so a correction
        // reverses the sides as well as the sign. This pair goes out even for a net of zero when a
        // discount or tax follows.
        pair(QStringLiteral("CP"), signedText(m_e.NetAmount), p ? QStringLiteral("HM801") : QStringLiteral("HA801"),
             p ? QStringLiteral("HA801") : QStringLiteral("HM801"), m_e.CompanyID);
        if (db::val(m_e.Discount.trimmed()) != 0)
            pair(m_e.site == QLatin1String("ZEKPO") ? QStringLiteral("CO") : QStringLiteral("CD"), signedText(m_e.Discount),
                 QString(), QString(), QString());
        if (db::val(m_e.WithholdingTax.trimmed()) != 0)
            pair(QStringLiteral("WT"), signedText(m_e.WithholdingTax), QString(), QString(), QString());
    }
    out << refresh;
    return out;
}

// The statements are built from the entry before the transaction function is called, and recheck()
// is passed in for it to run on the connection it supplies. The entry must outlive the call, since
// the lambda reads it through this.
bool AllocationPosting::post(db::Connection& connection, QString* error, bool* refused) const
{
    return postInOneTransaction(
        connection, statements(), error, [this](db::Connection& c) { return recheck(c); }, refused);
}

} // namespace payments
