/*
 * Divides an admission's or visit's balance among the companies that share it, and tells which
 * part of each doctor's fee a company holds. The stored split names the primary account and the
 * others, and a separate table assigns amounts of a doctor's fee to accounts; the primary holds
 * what is left over. Since a payment by another company lowers the doctor's balance too, it is
 * added back before the assigned amounts are taken off, or the primary's part would shrink by
 * money it did not pay. The listing methods start from the doctors' posted lines and replace the
 * amounts with the asked account's part.
 */
#include "platform/server/procedures/fee_split.h"
#include "platform/db/company_paid.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/engine/registry.h"
#include <QHash>

namespace server {

namespace {

// Every doctor with lines on the admission, in the order of their first lines, with the fee
// balance, the code of the first line and the name a fee line shows.
std::vector<DoctorFeeLine> doctorBalances(ProcContext& ctx, const QString& idnum)
{
    // Grouping by doctor nets his fees and payments into one balance. The lowest LineID serves
    // twice: it orders the doctors and leads to the revenue code read below. Doctors whose balance
    // is zero are still returned, so the callers filter.
    const db::Recordset rs = ctx.query(
        QStringLiteral("Select T.ItemID, min(T.LineID) as FirstLine, sum(S.SignedAmount) as Balance "
                       "From Billing..vwVelkSignedLines S Join Billing..tbVelkTransactions T On T.LineID = S.LineID "
                       "Where S.IDNum = ? and S.DrCr = 'P' Group By T.ItemID Order By FirstLine"),
        {idnum});
    std::vector<DoctorFeeLine> out;
    for (const auto& row : rs.rows()) {
        DoctorFeeLine d;
        d.doctorID = row[0].text().trimmed();
        d.amount = storedMoney(row[2]);
        d.revenueID = ctx.scalar(QStringLiteral("Select RevenueID From Billing..tbVelkTransactions Where LineID = ?"), {row[1]})
                          .text()
                          .trimmed();
        const db::Value name = ctx.scalar(
            QStringLiteral("Select 'DR. ' + isnull(FirstName, '') + ' ' + isnull(LastName, '') From Build_File..tbCoDoctor "
                           "Where DoctorID = ?"),
            {d.doctorID});
        // The name is null when the doctor has no record, as missing name parts become empty text;
        // the line then shows his code.
        d.description = name.isNull() ? d.doctorID : name.text();
        out.push_back(d);
    }
    return out;
}

// What the split's other companies paid of each doctor's fee: it lowered the doctor's balance,
// but was paid out of those companies' shares, not the primary's.
QHash<QString, db::Currency> paidByOtherCompanies(ProcContext& ctx, const QString& idnum)
{
    QHash<QString, db::Currency> out;
    const db::Recordset split = ctx.query(
        QStringLiteral("Select Account1, Account2, Account3, Account4, Account5 From Billing..tbVelkMultipleCompanyMaster "
                       "Where IDNum = ?"),
        {idnum});
    // Without a stored split there are no other companies, and the empty result adds zero to each
    // doctor.
    if (split.eof())
        return out;
    const QHash<QString, AccountPaid> paid = paidByAccount(ctx, idnum);
    for (const db::Value& v : split.rows().front()) {
        const QString account = v.text().trimmed();
        if (account.isEmpty() || !paid.contains(account))
            continue;
        // Payments are added up per doctor across the accounts: 500 from one company and 300 from
        // another give 800 for that doctor.
        const auto& doctors = paid[account].doctors;
        for (auto it = doctors.begin(); it != doctors.end(); ++it)
            out[it.key()] += it.value();
    }
    return out;
}

} // namespace

// Keyed by account number, with the hospital part, the fee part and the payments per doctor. An
// account without allocation lines has no entry, so callers use contains() or value().
QHash<QString, AccountPaid> paidByAccount(ProcContext& ctx, const QString& idnum)
{
    QHash<QString, AccountPaid> out;
    const QHash<QString, db::CompanyPaid> paid = db::paidByCompany(ctx.query(
        QStringLiteral("Select AccountNum, ItemID, DrCr, SignedAmount From Billing..vwVelkCompanyAllocationLines Where IDNum = ?"),
        {idnum}));
    for (auto it = paid.begin(); it != paid.end(); ++it)
        out.insert(it.key(), {it->hospital, it->fees, it->doctors});
    return out;
}

bool hasStoredSplit(ProcContext& ctx, const QString& idnum)
{
    return !ctx.scalar(QStringLiteral("Select IDNum From Billing..tbVelkMultipleCompanyMaster Where IDNum = ?"), {idnum}).isNull();
}

// The split's own primary wins. Without a split, or with a blank primary in it, the account on the
// patient's record is used, from the in-patient or the out-patient table according to the form of
// the IDNum.
QString splitPrimaryAccount(ProcContext& ctx, const QString& idnum)
{
    const db::Value split = ctx.scalar(
        QStringLiteral("Select PrimaryAccount From Billing..tbVelkMultipleCompanyMaster Where IDNum = ?"), {idnum});
    if (!split.isNull() && !split.text().trimmed().isEmpty())
        return split.text().trimmed();
    return ctx.scalar(isAdmissionNumber(idnum) ? QStringLiteral("Select AccountNum From Patient_Data..tbPatient Where IDNum = ?")
                                               : QStringLiteral("Select AccountNum From Patient_Data..tbOutPatient Where IDNum = ?"),
                      {idnum})
        .text()
        .trimmed();
}

// Empty when no split is stored. Otherwise the primary comes first and the others follow in slot
// order. The shares add up to the account's balance: with 10,000 on the hospital side and others
// left with 4,000 and 1,000, the primary gets 5,000.
std::vector<AccountShare> splitShares(ProcContext& ctx, const QString& idnum)
{
    std::vector<AccountShare> out;
    const db::Recordset split =
        ctx.query(QStringLiteral("Select PrimaryAccount From Billing..tbVelkMultipleCompanyMaster Where IDNum = ?"), {idnum});
    if (split.eof())
        return out;
    QString primary = split.rows().front()[0].text().trimmed();
    if (primary.isEmpty())
        primary = splitPrimaryAccount(ctx, idnum);
    const AccountBalance b = accountBalance(ctx, idnum);
    // The primary starts with the whole balance and must be in the list before the loop, which
    // takes each other share off the front entry.
    out.push_back({primary, b.hospitalBalance(), b.feesBalance});
    const db::Recordset others = ctx.query(
        QStringLiteral("Select AccountNum, HospitalAmount, FeeAmount From Billing..vwVelkCompanySharesLeft Where IDNum = ? "
                       "Order By Slot"),
        {idnum});
    for (const auto& row : others.rows()) {
        out.push_back({row[0].text().trimmed(), storedMoney(row[1]), storedMoney(row[2])});
        out.front().hospital -= out.back().hospital;
        out.front().fees -= out.back().fees;
    }
    return out;
}

// Take a fee of 5,000 with 2,000 assigned to another company, which has paid 500 of it, so the
// balance is 4,500. The primary's line is 4,500 + 500 - 2,000 = 3,000. The other company's line is
// the 2,000 assigned, not lowered by its payment; doctorFeeHeld() gives what it still holds. Works
// without a stored split too, as the primary then comes from the patient's record.
std::vector<DoctorFeeLine> feeLinesOnAccount(ProcContext& ctx, const QString& idnum, const QString& account)
{
    const QString wanted = account.trimmed();
    std::vector<DoctorFeeLine> out;
    if (wanted.isEmpty())
        return out;
    const db::Recordset assigned = ctx.query(
        QStringLiteral("Select DoctorID, AccountNum, Amount, RevenueID From Billing..tbVelkProfFeeAccount Where IDNum = ?"), {idnum});
    const bool primary = wanted == splitPrimaryAccount(ctx, idnum);
    QHash<QString, db::Currency> elsewhere, here;
    const QHash<QString, db::Currency> paidElsewhere = primary ? paidByOtherCompanies(ctx, idnum) : QHash<QString, db::Currency>();
    QHash<QString, QString> hereCode;
    for (const auto& row : assigned.rows()) {
        const QString doctor = row[0].text().trimmed();
        if (row[1].text().trimmed() == wanted) {
            // Several rows for one doctor on the same account add up; of their revenue codes, the
            // last one read that is not blank is kept.
            here[doctor] += storedMoney(row[2]);
            if (!row[3].text().trimmed().isEmpty())
                hereCode[doctor] = row[3].text().trimmed();
        } else {
            elsewhere[doctor] += storedMoney(row[2]);
        }
    }
    // The loop runs over doctors with posted lines, so an assignment to a doctor without any gives
    // no line. Each entry is a copy, free to be changed.
    for (DoctorFeeLine d : doctorBalances(ctx, idnum)) {
        if (primary)
            d.amount += paidElsewhere.value(d.doctorID) - elsewhere.value(d.doctorID);
        else
            d.amount = here.value(d.doctorID);
        if (d.amount.isZero())
            continue;
        // The code given with the assignment replaces that of the doctor's first line.
        if (hereCode.contains(d.doctorID))
            d.revenueID = hereCode.value(d.doctorID);
        out.push_back(d);
    }
    return out;
}

// Without a split the account is not looked at, and the doctor's whole open fee is returned. The
// primary holds the unassigned rest. Another company holds what it was assigned less what it paid:
// 2,000 - 500 = 1,500. The result can be negative after an overpayment.
db::Currency doctorFeeHeld(ProcContext& ctx, const QString& idnum, const QString& account, const QString& doctor)
{
    if (!hasStoredSplit(ctx, idnum))
        return doctorFeeBalance(ctx, idnum, doctor);
    const QString wanted = account.trimmed();
    if (wanted.compare(splitPrimaryAccount(ctx, idnum), Qt::CaseInsensitive) == 0)
        return unassignedFee(ctx, idnum, doctor);
    const db::Value handed = ctx.scalar(
        QStringLiteral("Select sum(Amount) From Billing..tbVelkProfFeeAccount Where IDNum = ? and DoctorID = ? and AccountNum = ?"),
        {idnum, doctor, wanted});
    return storedMoney(handed) - paidByAccount(ctx, idnum).value(wanted).doctors.value(doctor);
}

// Call it before the payment is posted, as it reads the stored lines. It bounds a payment by the
// company's own part, so a company holding 1,500 cannot pay 1,600 even while the doctor's whole
// fee is open for more. Without a split it lets the payment through;
// refuseFeePaymentBeyondBalance() is the check against the whole fee.
void refuseFeePaymentBeyondShare(ProcContext& ctx, const char* proc, const QString& idnum, const QString& account,
                                 const QString& doctor, db::Currency payment)
{
    if (!payment.isPositive() || !hasStoredSplit(ctx, idnum))
        return;
    const db::Currency held = doctorFeeHeld(ctx, idnum, account, doctor);
    if (payment > held)
        throw db::Error(QStringLiteral("%1: '%2' holds %3 of the fee of doctor '%4' on '%5'; a payment of %6 would pay another "
                                       "company's share.")
                            .arg(QLatin1String(proc), account.trimmed(), (held.isNegative() ? db::Currency() : held).grouped(),
                                 doctor, idnum, payment.grouped()));
}

// Takes the doctors, their order, names and codes from doctorBalances(), but replaces each amount
// with what the account still holds. Fees paid up or overpaid are left out.
std::vector<DoctorFeeLine> feesHeldByAccount(ProcContext& ctx, const QString& idnum, const QString& account)
{
    std::vector<DoctorFeeLine> out;
    for (DoctorFeeLine d : doctorBalances(ctx, idnum)) {
        d.amount = doctorFeeHeld(ctx, idnum, account, d.doctorID);
        if (d.amount.isPositive())
            out.push_back(d);
    }
    return out;
}

// With a balance of 4,500 after another company paid 500, and 2,000 assigned, the rest is 4,500 -
// 2,000 + 500 = 3,000. Without adding the 500 back, that payment would be taken off twice: once in
// the balance and once within the 2,000.
db::Currency unassignedFee(ProcContext& ctx, const QString& idnum, const QString& doctorID)
{
    const db::Value balance = ctx.scalar(
        QStringLiteral("Select sum(Balance) From Billing..vwVelkDoctorFees Where IDNum = ? and DoctorID = ?"), {idnum, doctorID});
    const db::Value assigned = ctx.scalar(
        QStringLiteral("Select sum(Amount) From Billing..tbVelkProfFeeAccount Where IDNum = ? and DoctorID = ?"), {idnum, doctorID});
    return storedMoney(balance) - storedMoney(assigned) + paidByOtherCompanies(ctx, idnum).value(doctorID);
}

} // namespace server
