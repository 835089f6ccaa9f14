/*
 * Works out what an admission or visit owes from its posted lines, and refuses payments, fee
 * corrections and notes that those figures do not bear. The balance queries differ in their
 * filters but select the same three columns, side, sign and amount, which one summing method turns
 * into the four figures of a balance. The refusals compare a proposed amount with the lines
 * already stored and throw before the caller writes, so they belong ahead of the posting. Nothing
 * is kept between calls: each reads the database afresh.
 */
#include "platform/server/procedures/balances.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/engine/registry.h"
#include <algorithm>

namespace server {

namespace {

AccountBalance sumLines(const db::Recordset& lines);

} // namespace

// The left join keeps lines whose revenue code is unknown; they reach sumLines with a null sign
// and take the usual sign of their side.
AccountBalance accountBalance(ProcContext& ctx, const QString& idnum)
{
    return sumLines(ctx.query(
        QStringLiteral("Select T.DrCr, C.Sign, T.Amount From Billing..tbVelkTransactions T "
                       "Left Join Build_File..tbCoRevenueCode C On C.RevenueID = T.RevenueID Where T.IDNum = ?"),
        {idnum}));
}

AccountBalance accountBalance(ProcContext& ctx, const QString& idnum, const QDateTime& postedBefore)
{
    return sumLines(ctx.query(
        QStringLiteral("Select T.DrCr, C.Sign, T.Amount From Billing..tbVelkTransactions T "
                       "Left Join Build_File..tbCoRevenueCode C On C.RevenueID = T.RevenueID "
                       "Where T.IDNum = ? And T.TransDate < ?"),
        {idnum, db::Value(postedBefore)}));
}

db::Currency doctorFeeBalance(ProcContext& ctx, const QString& idnum, const QString& doctor)
{
    return sumLines(ctx.query(QStringLiteral("Select T.DrCr, C.Sign, T.Amount From Billing..tbVelkTransactions T "
                                             "Left Join Build_File..tbCoRevenueCode C On C.RevenueID = T.RevenueID "
                                             "Where T.IDNum = ? And T.DrCr = 'P' And T.ItemID = ?"),
                              {idnum, doctor}))
        .feesBalance;
}

// Reads the fee as stored, so call it before the payment is posted, or the payment would count
// twice. Paying exactly what is owed passes: with 2,000 open, 2,000 is accepted and 2,000.01 is
// refused.
void refuseFeePaymentBeyondBalance(ProcContext& ctx, const char* proc, const QString& idnum, const QString& doctor,
                                   db::Currency payment)
{
    if (!payment.isPositive())
        return;
    const db::Currency owed = doctorFeeBalance(ctx, idnum, doctor);
    // A fee already overpaid is shown as zero owed, not as a negative figure.
    if (payment > owed)
        throw db::Error(QStringLiteral("%1: doctor '%2' is owed %3 on '%4'; a payment of %5 would pay more than the fee.")
                            .arg(QLatin1String(proc), doctor, (owed.isNegative() ? db::Currency() : owed).grouped(), idnum,
                                 payment.grouped()));
}

// Call it before the change is posted, since feeChange is added to the stored balance here. With
// fees of 5,000 and 3,000 paid, 2,000 is open: a change of -2,000 leaves zero and passes, while
// -2,500 leaves -500 and is refused, because the fees would fall to 2,500 against 3,000 paid.
void refuseFeeBelowPaid(ProcContext& ctx, const char* proc, const QString& idnum, const QString& doctor, db::Currency feeChange)
{
    if (!feeChange.isNegative() || doctor.isEmpty())
        return;
    const AccountBalance b = sumLines(ctx.query(QStringLiteral("Select T.DrCr, C.Sign, T.Amount From Billing..tbVelkTransactions T "
                                                               "Left Join Build_File..tbCoRevenueCode C On C.RevenueID = T.RevenueID "
                                                               "Where T.IDNum = ? And T.DrCr = 'P' And T.ItemID = ?"),
                                                {idnum, doctor}));
    if (!(b.feesBalance + feeChange).isNegative())
        return;
    // Payments are grouped by receipt, and a receipt whose lines cancel out is dropped, so the
    // message names those that still need reversing, oldest line first.
    const db::Recordset receipts = ctx.query(
        QStringLiteral("Select isnull(T.RefNum, '') From Billing..tbVelkTransactions T "
                       "Join Build_File..tbCoRevenueCode C On C.RevenueID = T.RevenueID "
                       "Where T.IDNum = ? And T.DrCr = 'P' And T.ItemID = ? And C.Sign < 0 "
                       "Group By isnull(T.RefNum, '') Having sum(T.Amount) <> 0 Order By min(T.LineID)"),
        {idnum, doctor});
    QStringList refs;
    for (const auto& r : receipts.rows())
        refs << (r[0].text().trimmed().isEmpty() ? QStringLiteral("(no receipt)") : r[0].text().trimmed());
    // The balance is the fees less the payments, so the difference is what was paid: 5,000 - 2,000
    // = 3,000.
    const db::Currency paid = b.feesCharged - b.feesBalance;
    throw db::Error(QStringLiteral("%1: doctor %2's fees on %3 come to %4, of which %5 is paid (receipts %6): they cannot fall "
                                   "to %7 while those payments stand. Reverse the payments first. Nothing was saved.")
                        .arg(QLatin1String(proc), doctor, idnum, b.feesCharged.grouped(), paid.grouped(),
                             refs.join(QStringLiteral(", ")), (b.feesCharged + feeChange).grouped()));
}

namespace {

// For example, D 1,000 and C 300 without a sign give charges of 1,000, credits of 300 and a
// hospital balance of 700. P 500 that adds and P 200 that takes away give 500 charged and a fee
// balance of 300, so the total is 1,000. Lines of another side are skipped.
AccountBalance sumLines(const db::Recordset& lines)
{
    AccountBalance b;
    for (const auto& row : lines.rows()) {
        const QString side = row[0].text().trimmed().toUpper();
        const bool hospital = side == QLatin1String("D") || side == QLatin1String("C");
        if (!hospital && side != QLatin1String("P"))
            continue;
        // A sign of zero counts as missing. Otherwise just its direction matters: -5 works like
        // -1.
        const bool noSign = row[1].isNull() || row[1].isEmpty() || row[1].toLong() == 0;
        const int sign = noSign ? (side == QLatin1String("C") ? -1 : 1) : (row[1].toLong() < 0 ? -1 : 1);
        const db::Currency amount = storedMoney(row[2]);
        // Which sum a line joins follows its code, not its amount: a correction (a negative
        // charge) lowers the charges rather than counting as a payment. The sums stop at money's
        // limits ("Overflow") rather than wrap to a figure that looks like a balance.
        if (hospital) {
            (sign > 0 ? b.hospitalCharges : b.hospitalCredits) += amount;
        } else {
            if (sign > 0)
                b.feesCharged += amount;
            b.feesBalance += amount * sign;
        }
    }
    return b;
}

} // namespace

// With fees of 3,000 and 2,000 and a hospital side 1,500 in credit, the account owes 3,500: the
// first doctor is owed 3,000 and the second 500. Doctors who are owed nothing stay in the list
// with a zero.
std::vector<FeeOwed> feesOwed(ProcContext& ctx, const QString& idnum)
{
    const db::Recordset fees = ctx.query(QStringLiteral("Select DoctorID, Balance From Billing..vwVelkDoctorFees "
                                                        "Where IDNum = ? And DoctorID Is Not Null Order By DoctorID"),
                                         {db::Value(idnum)});
    std::vector<FeeOwed> out;
    db::Currency open;
    for (const auto& row : fees.rows()) {
        const db::Currency balance = storedMoney(row[1]);
        out.push_back({row[0].text(), balance, db::Currency()});
        // An overpaid doctor does not reduce what is open to the others here; his credit still
        // counts through the account's total.
        if (balance.isPositive())
            open += balance;
    }
    db::Currency left = std::min(accountBalance(ctx, idnum).total(), open);
    for (FeeOwed& f : out) {
        if (!f.open.isPositive() || !left.isPositive())
            continue;
        f.owed = std::min(f.open, left);
        left -= f.owed;
    }
    return out;
}

bool isAdmissionNumber(const QString& idnum)
{
    if (idnum.isEmpty())
        return false;
    // Compares with the plain digits 0 to 9, so digits of other scripts do not pass. "12345" is an
    // admission, "12345A" a visit.
    for (QChar c : idnum)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

void checkNoteWithinBalance(ProcContext& ctx, const char* procedure, const QString& idnum, db::Currency amount,
                            const char* document)
{
    // A note for exactly the balance passes; on an account in credit even a note of zero is
    // refused.
    const db::Currency owed = accountBalance(ctx, idnum).total();
    if (amount > owed)
        throw db::Error(QStringLiteral("%1: %2 owes %3; %4 of %5 demands more than is owed.")
                            .arg(QLatin1String(procedure), idnum, owed.grouped(), QLatin1String(document), amount.grouped()));
}

} // namespace server
