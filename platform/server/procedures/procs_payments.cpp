// Procedures of payment allocation: the receipts a company payment may be allocated from, the
// admissions it may be allocated to, the doctors' open fees, the allocation line itself and
// the posting date of a document.
#include "platform/db/cancel_mark.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/fee_split.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include <QDateTime>
#include <algorithm>

namespace server {
namespace {

// A receipt's date as the picker shows it; '' for none.
db::Value dateText(const db::Value& v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
}

db::Value textOf(const db::Value& v) { return v.text(); }

bool cancelledMark(const db::Value& status) { return db::isCancelledMark(status.text()); }

bool allocationForm(const QString& formType) { return formType.trimmed().toUpper() != QLatin1String("A"); }

// Billing..sp_VELK_SearchAllocatedPayments @ORNum, @FormType: receipts by number. 'P'
// (allocation) lists those not cancelled with something left, Amount being the remainder; any
// other form type (adjustment) lists those with something allocated, Amount being what was
// allocated, and a cancelled receipt whose allocations to accounts still stand, Amount being
// those: their reversal only gives back, so it is always allowed and must be reachable from the
// window. A typed number narrows the list to the receipts that begin with it. Every field is
// text and none is Null.
void searchAllocatedPayments(ProcCall& call)
{
    const QString number = call.trimmed(0);
    const bool allocation = allocationForm(call.text(1));
    QString sql = QStringLiteral(
        "Select R.RefNum, R.AccountNum, C.Company, R.TransDate, R.CheckNum, R.Remainder, "
        "Case When isnull(R.Status, '') = 'C' Then isnull((Select sum(T.Amount) From Billing..tbVelkTransactions T "
        "Where T.RefNum = R.RefNum And T.RevenueID In ('CP', 'FP')), 0) Else R.Allocated End, R.CollectorID, "
        "R.CompanyID From Billing..vwVelkReceiptRemainder R "
        "Left Join Build_File..tbCoCompany C On C.AccountNum = R.AccountNum ");
    sql += allocation ? QStringLiteral("Where isnull(R.Status, '') <> 'C' And R.Remainder > 0 ")
                      : QStringLiteral("Where ((isnull(R.Status, '') <> 'C' And R.Allocated > 0) Or (R.Status = 'C' And "
                                       "isnull((Select sum(T.Amount) From Billing..tbVelkTransactions T Where T.RefNum = R.RefNum "
                                       "And T.RevenueID In ('CP', 'FP')), 0) > 0)) ");
    std::vector<db::Value> binds;
    if (!number.isEmpty()) {
        sql += QStringLiteral("And R.RefNum >= ? And R.RefNum < ? ");
        binds = {number, number + QString::fromUtf8("\xF4\x8F\xBF\xBF")};
    }
    sql += QStringLiteral("Order By R.RefNum");
    const db::Recordset found = call.ctx.query(sql, binds);
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(found.rows().size());
    for (const auto& r : found.rows()) {
        const db::Value amount = allocation ? r[5] : r[6];
        rows.push_back({textOf(r[0]), textOf(r[1]), textOf(r[2]), dateText(r[3]), textOf(r[4]),
                        db::Value(storedMoney(amount)), textOf(r[7]),
                        textOf(r[8])});
    }
    call.results.push_back(db::Recordset({QStringLiteral("ORNum"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                                          QStringLiteral("TransDate"), QStringLiteral("CheckNum"), QStringLiteral("Amount"),
                                          QStringLiteral("CollectorID"), QStringLiteral("CompanyID")},
                                         std::move(rows)));
}

// Billing..sp_VELK_ListOfPatientsForAllocatedAccount @AccountNum, @LastName, @HospNum, @IDNum,
// @FormType, @ORNum, @InvoiceNum: the admissions and visits a receipt may be allocated to. 'P':
// the receivable accounts of the company's account with something still owed; any other form
// type: those with lines of the receipt. One search text narrows it: a last name (its
// beginning), a hospital number, an admission or visit number, or an invoice not cancelled.
// The grid binds the fields by position and heads them with their names.
void listOfPatientsForAllocatedAccount(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString account = call.trimmed(0);
    const QString last = call.trimmed(1);
    const QString hospNum = call.trimmed(2);
    const QString idnum = call.trimmed(3);
    const bool allocation = allocationForm(call.text(4));
    const QString receipt = call.trimmed(5);
    const QString invoice = call.trimmed(6);

    QString sql = QStringLiteral(
        "Select V.HospNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') as PxName, "
        "V.AccountNum, V.IDNum, V.AdmDate, V.DcrDate From Billing..tbVelkMaster V "
        "Left Join Patient_Data..tbMaster M On M.HospNum = V.HospNum ");
    std::vector<db::Value> binds;
    if (allocation) {
        sql += QStringLiteral("Where V.AccountNum = ? ");
        binds.push_back(account);
    } else {
        sql += QStringLiteral("Where V.IDNum In (Select T.IDNum From Billing..tbVelkTransactions T Where T.RefNum = ?) ");
        binds.push_back(receipt);
    }
    if (!last.isEmpty()) {
        sql += QStringLiteral("And M.LastName >= ? And M.LastName < ? ");
        binds.push_back(last);
        binds.push_back(last + QString::fromUtf8("\xF4\x8F\xBF\xBF"));
    } else if (!hospNum.isEmpty()) {
        sql += QStringLiteral("And V.HospNum = ? ");
        binds.push_back(hospNum);
    } else if (!idnum.isEmpty()) {
        sql += QStringLiteral("And V.IDNum = ? ");
        binds.push_back(idnum);
    } else if (!invoice.isEmpty()) {
        sql += QStringLiteral("And V.IDNum In (Select D.IDNum From Billing..tbVelkInvoiceDetail D "
                              "Join Billing..tbVelkInvoiceMaster I On I.InvoiceNumber = D.InvoiceNum And I.PatientType = D.PatientType "
                              "Where D.InvoiceNum = ? And isnull(I.Status, '') <> 'C') ");
        binds.push_back(invoice);
    }
    sql += QStringLiteral("Order By M.LastName, M.FirstName, V.IDNum");
    const db::Recordset found = ctx.query(sql, binds);
    std::vector<std::vector<db::Value>> rows;
    for (const auto& r : found.rows()) {
        const AccountBalance b = accountBalance(ctx, r[3].text());
        if (allocation && !b.total().isPositive())
            continue;
        rows.push_back({textOf(r[0]), textOf(r[1]), db::Value(b.hospitalBalance()),
                        db::Value(b.feesBalance), textOf(r[2]), textOf(r[3]), dateText(r[4]),
                        dateText(r[5])});
    }
    call.results.push_back(db::Recordset({QStringLiteral("Hospital #"), QStringLiteral("Patient Name"),
                                          QStringLiteral("Hospital Balance"), QStringLiteral("Doctors' Balance"),
                                          QStringLiteral("Account #"), QStringLiteral("Admission #"),
                                          QStringLiteral("Admission Date"), QStringLiteral("Discharge Date")},
                                         std::move(rows)));
}

// Billing..sp_VELK_LoadProfFees @IDNum, @AccountNum: each doctor's fee owed on the admission or
// visit, as feesOwed caps it by what the whole account owes: ItemID the doctor, Reference the
// name, Amount the fee owed; a doctor owed nothing has no row. With an account, on a split
// admission, each fee as far as that account holds it (doctorFeeHeld, the bound the allocation
// line meets): a company pays its own share of a fee, an account outside the split the primary's.
void loadProfFees(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    QString payer = call.trimmed(1);
    const bool byShare = !payer.isEmpty() && hasStoredSplit(ctx, idnum);
    if (byShare) {
        const std::vector<AccountShare> shares = splitShares(ctx, idnum);
        if (std::none_of(shares.begin(), shares.end(),
                         [&](const AccountShare& s) { return s.account.compare(payer, Qt::CaseInsensitive) == 0; }))
            payer = splitPrimaryAccount(ctx, idnum);
    }
    std::vector<std::vector<db::Value>> rows;
    for (const FeeOwed& f : feesOwed(ctx, idnum)) {
        const db::Currency offered = byShare ? std::min(f.owed, doctorFeeHeld(ctx, idnum, payer, f.doctor)) : f.owed;
        if (!offered.isPositive())
            continue;
        const db::Value name = ctx.scalar(
            QStringLiteral("Select 'DR. ' + isnull(LastName, '') + ', ' + isnull(FirstName, '') From Build_File..tbCoDoctor "
                           "Where DoctorID = ?"),
            {db::Value(f.doctor)});
        rows.push_back({db::Value(f.doctor), name.isNull() ? db::Value(QStringLiteral("DR. , ")) : name, db::Value(offered)});
    }
    call.results.push_back(db::Recordset({QStringLiteral("ItemID"), QStringLiteral("Reference"), QStringLiteral("Amount")},
                                         std::move(rows)));
}

bool encounterKnown(ProcContext& ctx, const QString& idnum)
{
    return !ctx.scalar(isAdmissionNumber(idnum) ? QStringLiteral("Select IDNum From Patient_Data..tbPatient Where IDNum = ?")
                                                : QStringLiteral("Select IDNum From Patient_Data..tbOutPatient Where IDNum = ?"),
                       {idnum})
                .isNull();
}

// An amount as a refusal names it: "9,300.00".
QString amountText(const db::Value& v) { return storedMoney(v).grouped(); }

bool negative(const db::Value& v) { return storedMoney(v).isNegative(); }

// A correction (a negative line) gives back no more than that receipt posted for that payee (the
// company of a 'CP', the doctor of an 'FP', '66' or 'FD', none for the hospital bill's discount
// and withholding) under the same code on that admission, its earlier corrections taken off: what
// one doctor was paid is never given back under another's name, a discount or withholding the
// receipt never took is never given back at all, and a receipt's total or another admission's
// share leaves no room for more.
void refuseCorrectionBeyondPaid(ProcContext& ctx, const char* proc, const QString& receipt, const QString& idnum,
                                const QString& code, const QString& payee, const db::Value& amount)
{
    const db::Value paid = ctx.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkTransactions "
                                                     "Where RefNum = ? And IDNum = ? And RevenueID = ? And isnull(ItemID, '') = ?"),
                                      {receipt, idnum, code, payee});
    if (!negative(paid + amount))
        return;
    if (payee.isEmpty())
        throw db::Error(QStringLiteral("%1: receipt '%2' posted %3 as '%4' on '%5'; a correction of %6 would give back more.")
                            .arg(QLatin1String(proc), receipt, amountText(paid), code, idnum, amountText(amount)));
    throw db::Error(QStringLiteral("%1: receipt '%2' paid %3 to '%4' as '%5' on '%6'; a correction of %7 would give back more.")
                        .arg(QLatin1String(proc), receipt, amountText(paid), payee, code, idnum, amountText(amount)));
}

// A company's ('CP') or doctor's ('FP') payment takes from a receipt: the receipt must exist and
// stand, and a payment may take no more than is left of it. A correction only gives back
// (refuseCorrectionBeyondPaid bounds it), so it is taken from a cancelled receipt too: what the
// receipt paid before it was cancelled must be reversible. Read inside the caller's
// transaction, so a second clerk's save that committed first is seen.
void checkReceiptLine(ProcContext& ctx, const char* proc, const QString& receipt, const QString& idnum, const QString& code,
                      const QString& payee, const db::Value& amount)
{
    const db::Value status =
        ctx.scalar(QStringLiteral("Select isnull(Status, '') From Billing..tbCashORMaster Where RefNum = ?"), {receipt});
    if (status.isNull())
        throw db::Error(QStringLiteral("%1: '%2' is no receipt.").arg(QLatin1String(proc), receipt));
    if (negative(amount)) {
        refuseCorrectionBeyondPaid(ctx, proc, receipt, idnum, code, payee, amount);
        return;
    }
    // A line of nothing takes nothing from the receipt: the correction of a doctor's payment
    // sends its company line with a net amount of 0, and a cancelled receipt's give-back must
    // not be stopped by it.
    if (amount.isNull() || amount.toCurrency().isZero())
        return;
    if (cancelledMark(status))
        throw db::Error(QStringLiteral("%1: receipt '%2' was cancelled.").arg(QLatin1String(proc), receipt));
    const db::Value left =
        ctx.scalar(QStringLiteral("Select Remainder From Billing..vwVelkReceiptRemainder Where RefNum = ?"), {receipt});
    if (negative(left - amount))
        throw db::Error(QStringLiteral("%1: receipt '%2' has %3 left; %4 cannot be allocated from it.")
                            .arg(QLatin1String(proc), receipt, amountText(left), amountText(amount)));
}

// A doctor's payment ('FP') allocated to an admission pays that doctor no more than the fee still
// owes there, as a deposit applied to it may not.
void refuseFeeAllocationBeyondFee(ProcContext& ctx, const char* proc, const QString& idnum, const QString& code,
                                  const QString& doctor, const db::Value& amount)
{
    if (idnum.isEmpty() || doctor.isEmpty() || amount.isNull() || code.compare(QLatin1String("FP"), Qt::CaseInsensitive) != 0)
        return;
    refuseFeePaymentBeyondBalance(ctx, proc, idnum, doctor, amount.toCurrency());
}

// A counter-entry ('AI') mirrors the allocation line just before it of the same receipt, payee
// and bill part: the same amount, once. A counter-entry that counters nothing, a line already
// countered, or another amount than was posted would leave the allocation's books out of
// balance by line, whatever the caller computed.
void checkCounterLine(ProcContext& ctx, const char* proc, const QString& receipt, const QString& payee,
                      const QString& billPart, const db::Value& amount)
{
    const db::Recordset last = ctx.query(
        QStringLiteral("Select top 1 RevenueID, Amount From Billing..tbVelkAllocatedCharges Where RefNum = ? "
                       "And isnull(Payee, '') = ? And isnull(BillPart, '') = ? Order By AllocationID Desc"),
        {receipt, payee, billPart});
    const QString whose = payee.isEmpty() ? QStringLiteral("receipt '%1'").arg(receipt)
                                          : QStringLiteral("'%1' on receipt '%2'").arg(payee, receipt);
    if (last.rows().empty() || last.rows()[0][0].text().trimmed().compare(QLatin1String("AI"), Qt::CaseInsensitive) == 0)
        throw db::Error(QStringLiteral("%1: the counter-entry of %2 follows no line of its own.").arg(QLatin1String(proc), whose));
    const db::Currency posted = storedMoney(last.rows()[0][1]);
    const db::Currency mirrored = storedMoney(amount);
    if (posted != mirrored)
        throw db::Error(QStringLiteral("%1: the counter-entry of %2 says %3; the '%4' line it counters posted %5.")
                            .arg(QLatin1String(proc), whose, amountText(amount), last.rows()[0][0].text().trimmed(),
                                 amountText(last.rows()[0][1])));
}

// What one account may pay of an admission: its share when the admission is split among
// companies (splitShares; nothing for an account that holds no part of it), else the balance.
AccountShare shareOfAccount(ProcContext& ctx, const QString& idnum, const QString& account)
{
    const std::vector<AccountShare> shares = splitShares(ctx, idnum);
    if (shares.empty()) {
        const AccountBalance b = accountBalance(ctx, idnum);
        return {account, b.hospitalBalance(), b.feesBalance};
    }
    for (const AccountShare& s : shares)
        if (s.account.compare(account.trimmed(), Qt::CaseInsensitive) == 0)
            return s;
    return {account, db::Currency(), db::Currency()};
}

// A company pays its own share of a split admission: an allocation line of one of the split's
// accounts that takes from the admission may not leave that account holding less than nothing on
// the line's side (the hospital bill or the doctors' fees), nor, for a doctor's line, of that
// doctor's fee. Run after the line and its allocation row are stored, so the share counts it and
// every line of one save is bounded together; a line that gives back (a correction, the reversal
// of a cancelled receipt's allocation) is never refused here.
void checkShareLine(ProcContext& ctx, const char* proc, const QString& idnum, const QString& account, const db::Value& lineId)
{
    const db::Recordset line = ctx.query(
        QStringLiteral("Select SignedAmount, DrCr, RevenueID From Billing..vwVelkSignedLines Where LineID = ?"), {lineId});
    if (line.eof() || !negative(line.rows()[0][0]))
        return;
    const std::vector<AccountShare> shares = splitShares(ctx, idnum);
    for (const AccountShare& s : shares) {
        if (s.account.compare(account.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        const bool fees = line.rows()[0][1].text().trimmed().toUpper() == QLatin1String("P");
        const db::Currency left = fees ? s.fees : s.hospital;
        const db::Currency taken = -line.rows()[0][0].toCurrency();
        // A doctor's line takes from that doctor's fee as far as this company holds it: a share
        // of the fees left in total would still let one company pay another's share of a doctor.
        const QString doctor =
            fees ? ctx.scalar(QStringLiteral("Select ItemID From Billing..tbVelkTransactions Where LineID = ?"), {lineId}).text().trimmed()
                 : QString();
        if (!doctor.isEmpty() && !left.isNegative()) {
            const db::Currency heldOfDoctor = doctorFeeHeld(ctx, idnum, s.account, doctor);
            if (heldOfDoctor.isNegative())
                throw db::Error(QStringLiteral("%1: '%2' holds %3 of the fee of doctor '%4' on '%5'; a '%6' line of %7 goes beyond "
                                               "its share.")
                                    .arg(QLatin1String(proc), s.account, (heldOfDoctor + taken).grouped(), doctor, idnum,
                                         line.rows()[0][2].text().trimmed(), taken.grouped()));
        }
        if (!left.isNegative())
            return;
        const db::Currency held = left + taken;
        throw db::Error(QStringLiteral("%1: '%2' holds %3 of the %4 of '%5'; a '%6' line of %7 goes beyond its share.")
                            .arg(QLatin1String(proc), s.account, held.grouped(),
                                 fees ? QStringLiteral("doctors' fees") : QStringLiteral("hospital bill"), idnum,
                                 line.rows()[0][2].text().trimmed(), taken.grouped()));
    }
}

// Billing..sp_VELK_SaveAllocatedCharges with the allocation line's 20 values: kept whole in
// tbVelkAllocatedCharges; a line that names an admission or visit is also its charge line
// (the receipt as RefNum, the payee as ItemID, value 15 as AccountNum), so the ledger, the
// balances and the verification of the receipt see it. '' reads 0 in the number values; a
// value that is no number, an unknown line code or an unknown admission refuses the line, and
// so does a payment line that would break its receipt (checkReceiptLine), pay a doctor more than
// the fee still owes, or take a split admission's account beyond its share (checkShareLine), a
// correction of any kind beyond what its receipt posted (refuseCorrectionBeyondPaid), and a
// counter-entry that does not mirror the line it counters (checkCounterLine).
void saveAllocatedCharges(ProcCall& call)
{
    static const char* const kProc = "sp_VELK_SaveAllocatedCharges";
    ProcContext& ctx = call.ctx;
    const QString code = call.trimmed(3);
    const db::Value side = ctx.scalar(QStringLiteral("Select DrCr From Build_File..tbCoRevenueCode Where RevenueID = ?"), {code});
    if (side.isNull())
        throw db::Error(QStringLiteral("%1: '%2' is not a line code.").arg(QLatin1String(kProc), code));
    const QString idnum = call.trimmed(1);
    if (!idnum.isEmpty() && !encounterKnown(ctx, idnum))
        throw db::Error(QStringLiteral("%1: '%2' is no admission or visit.").arg(QLatin1String(kProc), idnum));
    const db::Value amount = moneyArgument(call, 4, kProc);
    const db::Value share = numberArgument(call, 13, kProc, true);
    const db::Value withholding = moneyArgument(call, 16, kProc);
    const db::Value rate = numberArgument(call, 17, kProc, false);
    const db::Value divisor = numberArgument(call, 18, kProc, false);
    const db::Value posting = dateArgument(call, 19, kProc);
    const QDateTime now = ctx.now();
    const QString type = call.trimmed(0).toUpper();
    const QString drCr = call.trimmed(6).toUpper();
    if (!idnum.isEmpty() && (code.compare(QLatin1String("CP"), Qt::CaseInsensitive) == 0 ||
                             code.compare(QLatin1String("FP"), Qt::CaseInsensitive) == 0))
        checkReceiptLine(ctx, kProc, call.trimmed(12), idnum, code.toUpper(), call.trimmed(11), amount);
    else if (!idnum.isEmpty() && negative(amount))
        refuseCorrectionBeyondPaid(ctx, kProc, call.trimmed(12), idnum, code.toUpper(), call.trimmed(11), amount);
    refuseFeeAllocationBeyondFee(ctx, kProc, idnum, code, call.trimmed(11), amount);
    if (code.compare(QLatin1String("AI"), Qt::CaseInsensitive) == 0)
        checkCounterLine(ctx, kProc, call.trimmed(12), call.trimmed(11), call.trimmed(8), amount);

    db::Value lineId = db::Value::null();
    if (!idnum.isEmpty()) {
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                "Quantity, Amount, UserID, RoomID, DrCr, ARCode, Slot13, AccountNum, PackageMark, PackageValue, "
                                "DisbursementType, ARTransDate, ORDate, TransDate) "
                                "values (?, ?, ?, ?, ?, ?, 1, ?, ?, '', ?, ?, '', ?, '', '', ?, ?, NULL, ?)"),
                 {type, idnum, call.trimmed(2), call.trimmed(12), code, call.trimmed(11), amount, call.trimmed(5),
                  drCr.isEmpty() ? side.text() : drCr, call.trimmed(7), call.trimmed(14), call.trimmed(15), posting, now});
        lineId = ctx.scalar(QStringLiteral("Select max(LineID) From Billing..tbVelkTransactions"));
    }
    ctx.exec(QStringLiteral("Insert into Billing..tbVelkAllocatedCharges (PatientType, IDNum, HospNum, RevenueID, Amount, UserID, "
                            "DrCr, ARCode, BillPart, Remarks, TransType, Payee, RefNum, CompanyShare, AccountNum, "
                            "DisbursementType, WithholdingAmount, WithholdingRate, VATDivisor, PostingDate, LineID, TransDate) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {type, idnum, call.trimmed(2), code, amount, call.trimmed(5), drCr, call.trimmed(7), call.trimmed(8),
              call.text(9), call.trimmed(10), call.trimmed(11), call.trimmed(12), share, call.trimmed(14), call.trimmed(15),
              withholding, rate, divisor, posting, lineId, now});
    if (!idnum.isEmpty())
        checkShareLine(ctx, kProc, idnum, call.trimmed(14), lineId);
}

// Billing..sp_Velk_InsertARTransdate @RefNum, @TransDate: records the posting date of a
// document; an empty date keeps the one recorded (and records none).
void insertARTransdate(ProcCall& call)
{
    static const char* const kProc = "sp_Velk_InsertARTransdate";
    const QString refNum = call.trimmed(0);
    if (refNum.isEmpty())
        throw db::Error(QStringLiteral("%1: the document number is empty.").arg(QLatin1String(kProc)));
    const db::Value date = dateArgument(call, 1, kProc);
    if (date.isNull())
        return;
    ProcContext& ctx = call.ctx;
    if (ctx.exec(QStringLiteral("Update Billing..tbVELKARTransdate set TransDate = ?, PostedDate = ? where RefNum = ?"),
                 {date, ctx.now(), refNum})
        == 0)
        ctx.exec(QStringLiteral("Insert into Billing..tbVELKARTransdate (RefNum, TransDate, PostedDate) values (?, ?, ?)"),
                 {refNum, date, ctx.now()});
}

// What is still to be paid out of an admission's excess payment: the excess its lines leave,
// the vouchers' own lines aside, less what every voucher on it already paid out. A voucher's
// lines do not always lower the excess (a refund for a service outside the hospital posts its
// refund and the service's line, which cancel), so the vouchers themselves say what was paid.
db::Value openExcess(ProcContext& ctx, const QString& idnum)
{
    const db::Value balance = ctx.scalar(
        QStringLiteral("Select isnull(sum(S.SignedAmount), 0) From Billing..vwVelkSignedLines S "
                       "Join Billing..tbVelkTransactions T On T.LineID = S.LineID Where S.IDNum = ? And Not Exists "
                       "(Select 1 From Billing..tbBillRefundVoucher V Where V.VoucherNum = T.RefNum And V.IDNum = T.IDNum)"),
        {idnum});
    const db::Value paid = ctx.scalar(QStringLiteral("Select isnull(sum(RefundAmount + WithholdingTax), 0) "
                                                     "From Billing..tbBillRefundVoucher Where IDNum = ?"),
                                      {idnum});
    const db::Value excess = negative(balance) ? db::Value::currency(0) - db::Value(balance.toCurrency())
                                               : db::Value::currency(0);
    return excess - db::Value(paid.toCurrency());
}

// Billing..sp_Billing_Save_Refund_Voucher @VoucherNum, @IDNum, @HospNum, @RefundAmount,
// @RefundType, @DoctorCode, @AccountNum, @WithholdingTax, @Recipient, @Relationship, @UserID: a
// new number stores the voucher; a number already issued takes only the recipient and the
// relationship, so an issued voucher's amounts and type never change. A new voucher pays out
// more than nothing and no more than the admission's excess still open (openExcess), which it
// records with itself: a second voucher on an excess already paid out is refused.
void saveRefundVoucher(ProcCall& call)
{
    static const char* const kProc = "sp_Billing_Save_Refund_Voucher";
    ProcContext& ctx = call.ctx;
    const QString number = call.trimmed(0);
    if (number.isEmpty())
        throw db::Error(QStringLiteral("%1: the voucher number is empty.").arg(QLatin1String(kProc)));
    const QString user = call.trimmed(10);
    if (!ctx.scalar(QStringLiteral("Select VoucherNum From Billing..tbBillRefundVoucher Where VoucherNum = ?"), {number})
             .isNull()) {
        ctx.exec(QStringLiteral("Update Billing..tbBillRefundVoucher set Recipient = ?, Relationship = ?, UpdatedBy = ?, "
                                "UpdatedDate = ? Where VoucherNum = ?"),
                 {call.trimmed(8), call.trimmed(9), user, ctx.now(), number});
        return;
    }
    const QString type = call.trimmed(4).toUpper();
    if (type.size() != 1 || type.at(0) < QLatin1Char('A') || type.at(0) > QLatin1Char('H'))
        throw db::Error(QStringLiteral("%1: '%2' is not a refund type.").arg(QLatin1String(kProc), call.trimmed(4)));
    const QString idnum = call.trimmed(1);
    if (idnum.isEmpty())
        throw db::Error(QStringLiteral("%1: the admission number is empty.").arg(QLatin1String(kProc)));
    const db::Value amount = moneyArgument(call, 3, kProc);
    const db::Value tax = moneyArgument(call, 7, kProc);
    if (!storedMoney(amount).isPositive())
        throw db::Error(QStringLiteral("%1: a refund of %2 pays nothing out.").arg(QLatin1String(kProc), amountText(amount)));
    if (negative(tax))
        throw db::Error(QStringLiteral("%1: a withholding tax of %2 is negative.").arg(QLatin1String(kProc), amountText(tax)));
    const db::Value open = openExcess(ctx, idnum);
    const db::Value gross = db::Value(amount.toCurrency()) + db::Value(storedMoney(tax));
    if (negative(open - gross))
        throw db::Error(QStringLiteral("%1: the excess payment of '%2' still to be paid out is %3; a voucher of %4 pays out more.")
                            .arg(QLatin1String(kProc), idnum, amountText(negative(open) ? db::Value::currency(0) : open),
                                 amountText(gross)));
    ctx.exec(QStringLiteral("Insert into Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, AccountNum, RefundAmount, "
                            "RefundType, DoctorCode, WithholdingTax, Recipient, Relationship, UserID, TransDate, OpenExcess) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {number, idnum, call.trimmed(2), call.trimmed(6), amount, type, call.trimmed(5), tax, call.trimmed(8),
              call.trimmed(9), user, ctx.now(), open});
}

// Billing..sp_Billing_Search_Refund_Voucher @VoucherNum: the voucher of that number, with the
// doctor's name from the doctor file ('' when none).
void searchRefundVoucher(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select V.VoucherNum, V.IDNum, V.HospNum, V.AccountNum, V.RefundAmount, V.RefundType, "
                       "isnull(V.DoctorCode, '') as DoctorCode, "
                       "CASE WHEN D.DoctorID IS NULL THEN '' ELSE 'DR. ' + isnull(D.LastName, '') + ', ' + isnull(D.FirstName, '') "
                       "END as DoctorName, V.WithholdingTax, isnull(V.Recipient, '') as Recipient, "
                       "isnull(V.Relationship, '') as Relationship From Billing..tbBillRefundVoucher V "
                       "Left Join Build_File..tbCoDoctor D On D.DoctorID = V.DoctorCode Where V.VoucherNum = ?"),
        {call.trimmed(0)}));
}

// Billing..spVelk_SearchDoctorWithHolding @DoctorID: the doctor's withholding rate as a
// fraction (WithHoldTax, 0.10 for ten per cent); no row for an unknown doctor or one without a
// rate.
void searchDoctorWithHolding(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select DoctorID, WithholdingTax as WithHoldTax From Build_File..tbCoDoctor "
                       "Where DoctorID = ? And WithholdingTax Is Not Null"),
        {call.trimmed(0)}));
}

// Billing..sp_Velk_LoadApplyToPF @LastName: discharged admissions and visits whose deposit is
// not used up and whose doctors' fees are still open. The deposit balance is the deposit lines
// ('DP') less what was applied to doctors' fees ('AF') and refunded ('RV', '99'); Medical and
// HospBill are the two sides of the balance. The text narrows to last names that begin with it.
void loadApplyToPF(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString last = call.trimmed(0);
    const db::Recordset sums = ctx.query(QStringLiteral(
        "Select S.IDNum, "
        "sum(CASE WHEN S.DrCr = 'P' THEN S.SignedAmount ELSE 0 END) as Medical, "
        "sum(CASE WHEN S.RevenueID IN ('DP', 'AF', 'RV', '99') THEN S.SignedAmount ELSE 0 END) as Deposit, "
        "sum(CASE WHEN S.DrCr = 'P' THEN 0 ELSE S.SignedAmount END) as HospBill "
        "From Billing..vwVelkSignedLines S "
        "Where S.IDNum In (Select T.IDNum From Billing..tbVelkTransactions T Where T.RevenueID = 'DP') "
        "Group By S.IDNum"));
    struct Row {
        QString name;
        std::vector<db::Value> values;
    };
    std::vector<Row> out;
    for (const auto& r : sums.rows()) {
        const db::Currency fees = storedMoney(r[1]);
        const db::Currency deposit = -storedMoney(r[2]);
        if (!fees.isPositive() || !deposit.isPositive())
            continue;
        const QString idnum = r[0].text();
        const db::Recordset enc = ctx.query(
            isAdmissionNumber(idnum)
                ? QStringLiteral("Select E.HospNum, E.DcrDate, M.LastName, M.FirstName, M.MiddleName From Patient_Data..tbPatient E "
                                 "Left Join Patient_Data..tbMaster M On M.HospNum = E.HospNum Where E.IDNum = ?")
                : QStringLiteral("Select E.HospNum, E.DcrDate, M.LastName, M.FirstName, M.MiddleName From Patient_Data..tbOutPatient E "
                                 "Left Join Patient_Data..tbMaster M On M.HospNum = E.HospNum Where E.IDNum = ?"),
            {idnum});
        if (enc.rows().empty() || enc.rows().front()[1].isNull())
            continue;
        const auto& e = enc.rows().front();
        const QString lastName = e[2].text().trimmed();
        if (!last.isEmpty() && !lastName.startsWith(last, Qt::CaseInsensitive))
            continue;
        const QString name = lastName + QStringLiteral(", ") + e[3].text().trimmed() + QLatin1Char(' ') + e[4].text().trimmed();
        out.push_back({name + QLatin1Char('\x01') + idnum,
                       {idnum, e[0].text(), name, dateText(e[1]), db::Value(fees),
                        db::Value(deposit), db::Value(storedMoney(r[3]))}});
    }
    std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(out.size());
    for (Row& r : out)
        rows.push_back(std::move(r.values));
    call.results.push_back(db::Recordset({QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
                                          QStringLiteral("dcrDate"), QStringLiteral("Medical"), QStringLiteral("DepositBalance"),
                                          QStringLiteral("HospBill")},
                                         std::move(rows)));
}

// BILLING..sp_Velk_LoadApplyToPF_Admission @IDNum: each doctor whose fee on the admission or
// visit is still open to the deposit: ItemID the doctor, DoctorName, Amount the open fee. A
// deposit is the admission's own (its lines stand under the admission's account), so applying it
// pays the primary account's share of a split admission: the other companies' shares of a fee
// are theirs to pay, and a deposit that paid them would leave them owing what nobody can pay.
void loadApplyToPFAdmission(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    db::Recordset fees = ctx.query(
        QStringLiteral("Select F.DoctorID as ItemID, 'DR. ' + isnull(D.LastName, '') + ', ' + isnull(D.FirstName, '') as DoctorName, "
                       "F.Balance as Amount From Billing..vwVelkDoctorFees F "
                       "Left Join Build_File..tbCoDoctor D On D.DoctorID = F.DoctorID "
                       "Where F.IDNum = ? And F.Balance > 0 Order By F.DoctorID"),
        {idnum});
    if (!hasStoredSplit(ctx, idnum)) {
        call.results.push_back(std::move(fees));
        return;
    }
    const QString primary = splitPrimaryAccount(ctx, idnum);
    std::vector<std::vector<db::Value>> rows;
    for (const auto& r : fees.rows()) {
        const db::Currency held = std::min(storedMoney(r[2]), doctorFeeHeld(ctx, idnum, primary, r[0].text().trimmed()));
        if (held.isPositive())
            rows.push_back({r[0], r[1], db::Value(held)});
    }
    call.results.push_back(db::Recordset({QStringLiteral("ItemID"), QStringLiteral("DoctorName"), QStringLiteral("Amount")},
                                         std::move(rows)));
}

// The receipt a lump-sum correction names, or a db::Error naming the procedure: a correction
// of a receipt that does not exist must not pass for a success.
QString existingReceipt(ProcCall& call, const char* procedure)
{
    const QString refNum = call.trimmed(0);
    if (call.ctx.scalar(QStringLiteral("Select RefNum From Billing..tbCashORMaster Where RefNum = ? And isnull(Status, '') <> 'C'"),
                        {refNum})
            .isNull())
        throw db::Error(QStringLiteral("%1: there is no receipt '%2'.").arg(QLatin1String(procedure), refNum));
    return refNum;
}

// Billing..sp_VELK_SearchlumpSum @RefNum: the receipt (not cancelled) with its amount; no row
// for an unknown number.
void searchLumpSum(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select RefNum, Amount From Billing..tbCashORMaster Where RefNum = ? And isnull(Status, '') <> 'C'"),
        {call.trimmed(0)}));
}

// Billing..sp_VELK_UpdateLumpsum @RefNum, @Amount: the receipt's corrected amount. What is left
// of it follows, since the remainder is never stored; an amount below what was already
// allocated from the receipt would leave it paying out more than it holds, and is refused.
void updateLumpSum(ProcCall& call)
{
    static const char* const kProc = "sp_VELK_UpdateLumpsum";
    const QString refNum = existingReceipt(call, kProc);
    const db::Value amount = moneyArgument(call, 1, kProc);
    const db::Value allocated =
        call.ctx.scalar(QStringLiteral("Select Allocated From Billing..vwVelkReceiptRemainder Where RefNum = ?"), {refNum});
    if (amount.toCurrency() < allocated.toCurrency())
        throw db::Error(QStringLiteral("%1: receipt '%2' has %3 allocated already; its amount cannot be less.")
                            .arg(QLatin1String(kProc), refNum, storedMoney(allocated).plain()));
    call.ctx.exec(QStringLiteral("Update Billing..tbCashORMaster set Amount = ? Where RefNum = ?"), {amount, refNum});
}

// Billing..sp_VELK_LoadLumpsum @ORNum: the receipt's collector, account and date with their
// names; no row for an unknown or cancelled receipt.
void loadLumpSum(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select isnull(R.CollectorID, '') as CollectorID, isnull(K.CollectorName, '') as CollectorName, "
                       "isnull(R.AccountNum, '') as AccountNum, "
                       "CASE WHEN isnull(R.AccountNum, '') = '' THEN '' WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END as Company, "
                       "R.TransDate From Billing..tbCashORMaster R "
                       "Left Join Billing..tbCashCollector K On K.CollectorID = R.CollectorID "
                       "Left Join Build_File..tbCoCompany C On C.AccountNum = R.AccountNum "
                       "Where R.RefNum = ? And isnull(R.Status, '') <> 'C'"),
        {call.trimmed(0)}));
}

// What a receipt's allocations paid stands under the company and payee code it was allocated
// for: a receipt moved to another company while they stand would leave its payments on the old
// company's share with a payee code that no longer names it, so that their reversal, bounded by
// what the receipt paid that payee, could never be made. The company of a receipt changes only
// once every allocation from it is taken back (its payment, discount and withholding lines, and
// any line an allocation posted, netted per admission, code and payee); the refusal says which
// stand.
void refuseCompanyChangeWithAllocations(ProcContext& ctx, const char* proc, const QString& refNum, const QString& account)
{
    const QString before =
        ctx.scalar(QStringLiteral("Select isnull(AccountNum, '') From Billing..tbCashORMaster Where RefNum = ?"), {refNum})
            .text()
            .trimmed();
    if (before.compare(account, Qt::CaseInsensitive) == 0)
        return;
    const db::Recordset standing = ctx.query(
        QStringLiteral("Select T.IDNum, T.RevenueID, isnull(T.ItemID, ''), sum(T.Amount) From Billing..tbVelkTransactions T "
                       "Where T.RefNum = ? And (T.RevenueID In ('CP', 'FP', 'WT', 'CD', 'FD', '66') "
                       "Or Exists (Select 1 From Billing..tbVelkAllocatedCharges A Where A.LineID = T.LineID)) "
                       "Group By T.IDNum, T.RevenueID, isnull(T.ItemID, '') Having sum(T.Amount) <> 0 "
                       "Order By T.IDNum, T.RevenueID"),
        {refNum});
    if (standing.eof()) {
        // A clinic rental the receipt pays is its occupant's: moved to another payer, the rental
        // would read paid by someone else's receipt. A cancelled receipt pays nothing, so its
        // stamps do not hold it.
        const db::Recordset rentals = ctx.query(
            QStringLiteral("Select A.RefNum, A.HospNum From Billing..tbCashassessment A Join Billing..tbCashORMaster R On R.RefNum = A.ORNumber "
                           "Where A.ORNumber = ? And A.RecordStatus = '1' And isnull(R.Status, '') <> 'C' Order By A.RefNum"),
            {refNum});
        if (rentals.eof())
            return;
        throw db::Error(QStringLiteral("%1: receipt '%2' of '%3' pays the clinic rental '%4' of '%5'; it stays the occupant's "
                                       "receipt.")
                            .arg(QLatin1String(proc), refNum, before, rentals.rows().front()[0].text().trimmed(),
                                 rentals.rows().front()[1].text().trimmed()));
    }
    const auto& first = standing.rows().front();
    const size_t more = standing.rows().size() - 1;
    throw db::Error(QStringLiteral("%1: receipt '%2' of '%3' still has %4 allocated as '%5' on '%6'%7; take its allocations "
                                   "back before moving it to another company.")
                        .arg(QLatin1String(proc), refNum, before, amountText(first[3]), first[1].text().trimmed(),
                             first[0].text().trimmed(),
                             more == 0 ? QString() : QStringLiteral(" and %1 more allocation(s)").arg(more)));
}

// Billing..sp_VELK_UpdateORData @ORNum, @AccountNum, @CollectorID, @TransDate: the receipt's
// account, collector and date as corrected. The payee code follows the account (none for an
// account that is no company), so that allocations from the receipt pay the right company; the
// account does not change while allocations from the receipt stand.
void updateORData(ProcCall& call)
{
    static const char* const kProc = "sp_VELK_UpdateORData";
    const QString refNum = existingReceipt(call, kProc);
    const db::Value date = dateArgument(call, 3, kProc);
    if (date.isNull())
        throw db::Error(QStringLiteral("%1: the receipt's date is empty.").arg(QLatin1String(kProc)));
    const QString account = call.trimmed(1);
    ProcContext& ctx = call.ctx;
    refuseCompanyChangeWithAllocations(ctx, kProc, refNum, account);
    const db::Value companyID = ctx.scalar(QStringLiteral("Select CompanyID From Build_File..tbCoCompany Where AccountNum = ?"), {account});
    ctx.exec(QStringLiteral("Update Billing..tbCashORMaster set AccountNum = ?, CompanyID = ?, CollectorID = ?, TransDate = ? "
                            "Where RefNum = ?"),
             {account, companyID, call.trimmed(2), date, refNum});
}

// --- The batch allocation of a company payment to all patients of an invoice. ---

QString batchUser(const ProcCall& call, size_t slot, const char* proc)
{
    const QString user = call.trimmed(slot);
    if (user.isEmpty())
        throw db::Error(QStringLiteral("%1: the user is empty.").arg(QLatin1String(proc)));
    return user;
}

// The patient-type letter of a list or posting: A all, I in-patients, O out-patients.
QString batchPatientType(const ProcCall& call, size_t slot, const char* proc)
{
    const QString type = call.trimmed(slot).toUpper();
    if (type != QLatin1String("A") && type != QLatin1String("I") && type != QLatin1String("O"))
        throw db::Error(QStringLiteral("%1: '%2' is not a patient type (A, I or O).").arg(QLatin1String(proc), type));
    return type;
}

// Billing..VELK_CheckInvoiceNumber @InvoiceNum: the invoice's company. Where the number has a
// live header and a cancelled one (the two series of a site may repeat a number), the live
// one answers; a number with cancelled headers only answers Status 'C'. No row for an unknown
// number.
void checkInvoiceNumber(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select isnull(I.Status, '') as Status, isnull(I.AccountNum, '') as AccountNum, "
                       "isnull(C.Company, '') as Company, C.CompanyID From Billing..tbVelkInvoiceMaster I "
                       "Left Join Build_File..tbCoCompany C On C.AccountNum = I.AccountNum Where I.InvoiceNumber = ? "
                       "Order By Case When isnull(I.Status, '') = 'C' Then 1 Else 0 End, I.PatientType"),
        {call.trimmed(0)}));
}

// Billing..VELK_LoadCPReceiptInfo @RefNum: the receipt, its company and what is left of it,
// read from the one view of a receipt's remainder.
void loadCPReceiptInfo(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select isnull(R.Status, '') as Status, isnull(R.AccountNum, '') as AccountNum, "
                       "isnull(C.Company, '') as Company, R.Remainder as UnAllocatedamount, R.TransDate, "
                       "R.Amount as ReceiptAmount From Billing..vwVelkReceiptRemainder R "
                       "Left Join Build_File..tbCoCompany C On C.AccountNum = R.AccountNum Where R.RefNum = ?"),
        {call.trimmed(0)}));
}

// Billing..VELK_DumpBatchInvoicePayment @InvoiceNum, @AccountNum, @UserID: replaces the user's
// work rows with the patients the invoice (not cancelled) covers for that account, in the
// invoice's order, each with the hospital bill and doctors' fees that account may still pay
// (shareOfAccount: its share of a split admission; nothing below 0),
// and each doctor with the fee still open on the patient (of a split admission, the part of it
// that account holds: feesHeldByAccount).
void dumpBatchInvoicePayment(ProcCall& call)
{
    static const char* const kProc = "VELK_DumpBatchInvoicePayment";
    ProcContext& ctx = call.ctx;
    const QString invoice = call.trimmed(0);
    const QString account = call.trimmed(1);
    const QString user = batchUser(call, 2, kProc);
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkBatchDoctor Where UserID = ?"), {user});
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkBatchPatient Where UserID = ?"), {user});
    const db::Recordset found = ctx.query(
        QStringLiteral("Select D.IDNum, D.PatientType, V.HospNum, "
                       "isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') "
                       "From Billing..tbVelkInvoiceDetail D "
                       "Join Billing..tbVelkInvoiceMaster I On I.InvoiceNumber = D.InvoiceNum And I.PatientType = D.PatientType "
                       "Left Join Billing..tbVelkMaster V On V.IDNum = D.IDNum "
                       "Left Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
                       "Where D.InvoiceNum = ? And D.AccountNum = ? And isnull(I.Status, '') <> 'C' "
                       "Order By D.PatientType, D.IDNum"),
        {invoice, account});
    int order = 0;
    for (const auto& r : found.rows()) {
        const QString idnum = r[0].text();
        if (!ctx.scalar(QStringLiteral("Select IDNum From Billing..tbVelkBatchPatient Where UserID = ? And IDNum = ?"),
                        {user, idnum})
                 .isNull())
            continue;
        const AccountShare held = shareOfAccount(ctx, idnum, account);
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkBatchPatient (UserID, IDNum, PatientType, SortOrder, InvoiceNum, "
                                "AccountNum, HospNum, PxName, HospFee, MedFee) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {user, idnum, isAdmissionNumber(idnum) ? QStringLiteral("I") : QStringLiteral("O"), ++order, invoice, account, r[2].text(), r[3].text(),
                  db::Value(std::max(db::Currency(), held.hospital)),
                  db::Value(std::max(db::Currency(), held.fees))});
        // On a split admission each doctor's fee as far as this account holds it: the batch of
        // one company's invoice pays that company's share of the fees, never another's.
        if (hasStoredSplit(ctx, idnum)) {
            for (const DoctorFeeLine& d : feesHeldByAccount(ctx, idnum, account)) {
                const db::Value name = ctx.scalar(
                    QStringLiteral("Select 'DR. ' + isnull(LastName, '') + ', ' + isnull(FirstName, '') From Build_File..tbCoDoctor "
                                   "Where DoctorID = ?"),
                    {d.doctorID});
                ctx.exec(QStringLiteral("Insert into Billing..tbVelkBatchDoctor (UserID, IDNum, DoctorID, DoctorName, MedFee) "
                                        "values (?, ?, ?, ?, ?)"),
                         {user, idnum, d.doctorID, name.isNull() ? db::Value(QStringLiteral("DR. , ")) : name,
                          db::Value(d.amount)});
            }
            continue;
        }
        // Each doctor's open fee, summed from the signed lines of this admission alone (the
        // doctors' fee view, filtered afterwards, would be summed over the whole hospital).
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkBatchDoctor (UserID, IDNum, DoctorID, DoctorName, MedFee) "
                                "Select ?, ?, F.DoctorID, 'DR. ' + isnull(D.LastName, '') + ', ' + isnull(D.FirstName, ''), F.Balance "
                                "From (Select T.ItemID as DoctorID, sum(S.SignedAmount) as Balance From Billing..vwVelkSignedLines S "
                                "Join Billing..tbVelkTransactions T On T.LineID = S.LineID Where S.IDNum = ? And S.DrCr = 'P' "
                                "Group By T.ItemID) F Left Join Build_File..tbCoDoctor D On D.DoctorID = F.DoctorID "
                                "Where F.Balance > 0"),
                 {user, idnum, idnum});
    }
}

// Billing..VELK_LoadBatchPatientListDetails @UserID, @PatientType: the user's work rows of
// that type (A all) in the invoice's order; FP is the doctors' payment the work rows hold,
// which is what the doctors' posting posts for the patient.
void loadBatchPatientListDetails(ProcCall& call)
{
    static const char* const kProc = "VELK_LoadBatchPatientListDetails";
    const QString user = batchUser(call, 0, kProc);
    const QString type = batchPatientType(call, 1, kProc);
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select P.IDNum, P.PxName, P.HospFee, P.MedFee, "
                       "isnull((Select sum(D.FP) From Billing..tbVelkBatchDoctor D Where D.UserID = P.UserID And D.IDNum = P.IDNum), 0) as FP "
                       "From Billing..tbVelkBatchPatient P Where P.UserID = ? And (? = 'A' Or P.PatientType = ?) "
                       "Order By P.SortOrder"),
        {user, type, type}));
}

// Billing..VELK_LoadBatchDoctor @UserID, @IDNum: the doctors of one patient of the user's work
// rows, with what the split stored for each.
void loadBatchDoctor(ProcCall& call)
{
    const QString user = batchUser(call, 0, "VELK_LoadBatchDoctor");
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select DoctorID as ItemID, DoctorName, MedFee, FP, FD, DiscPer, WTPer, ProfTax, "
                       "Case When NetAmount = 1 Then 1 Else 0 End as NetAmount From Billing..tbVelkBatchDoctor "
                       "Where UserID = ? And IDNum = ? Order By DoctorID"),
        {user, call.trimmed(1)}));
}

// Billing..VELK_BatchUpdateProfDeduction @UserID, @IDNum, @DoctorID, @FP, @FD, @ProfTax,
// @DiscPer, @WTPer, @NetAmount: stores one doctor's split; a doctor not in the work rows is
// refused, so that a split is never lost unnoticed.
void batchUpdateProfDeduction(ProcCall& call)
{
    static const char* const kProc = "VELK_BatchUpdateProfDeduction";
    const QString user = batchUser(call, 0, kProc);
    const std::vector<db::Value> binds{moneyArgument(call, 3, kProc),  moneyArgument(call, 4, kProc),
                                       moneyArgument(call, 5, kProc),  numberArgument(call, 6, kProc, false),
                                       numberArgument(call, 7, kProc, false), bitArgument(call, 8, kProc),
                                       user,                                   call.trimmed(1),
                                       call.trimmed(2)};
    if (call.ctx.exec(QStringLiteral("Update Billing..tbVelkBatchDoctor set FP = ?, FD = ?, ProfTax = ?, DiscPer = ?, WTPer = ?, "
                                     "NetAmount = ? Where UserID = ? And IDNum = ? And DoctorID = ?"),
                      binds)
        == 0)
        throw db::Error(QStringLiteral("%1: doctor '%2' is not among the batch's doctors of '%3'.")
                            .arg(QLatin1String(kProc), call.trimmed(2), call.trimmed(1)));
}

// Billing..BatchAllocationSaveProf @UserID, @RefNum, @PatientType: posts the doctors' payment,
// discount and withholding of the user's work rows of that type against the receipt, patient
// by patient in the invoice's order, each as its allocation line ('FP', '66', 'FD') with its
// counter-entry 'AI', then refreshes the patient's receivable information. What was posted is
// cleared from the work rows, so that it is never posted twice. The receipt must exist and not
// be cancelled.
void batchAllocationSaveProf(ProcCall& call)
{
    static const char* const kProc = "BatchAllocationSaveProf";
    ProcContext& ctx = call.ctx;
    const QString user = batchUser(call, 0, kProc);
    const QString receipt = call.trimmed(1);
    const QString type = batchPatientType(call, 2, kProc);
    const db::Value status = ctx.scalar(QStringLiteral("Select isnull(Status, '') From Billing..tbCashORMaster Where RefNum = ?"),
                                        {receipt});
    if (status.isNull())
        throw db::Error(QStringLiteral("%1: '%2' is no receipt.").arg(QLatin1String(kProc), receipt));
    if (cancelledMark(status))
        throw db::Error(QStringLiteral("%1: receipt '%2' was cancelled.").arg(QLatin1String(kProc), receipt));

    const db::Recordset doctors = ctx.query(
        QStringLiteral("Select P.IDNum, P.PatientType, P.AccountNum, P.HospFee + P.MedFee, D.DoctorID, D.FP, D.FD, D.ProfTax, "
                       "D.WTPer From Billing..tbVelkBatchPatient P "
                       "Join Billing..tbVelkBatchDoctor D On D.UserID = P.UserID And D.IDNum = P.IDNum "
                       "Where P.UserID = ? And (? = 'A' Or P.PatientType = ?) "
                       "And (D.FP <> 0 Or D.FD <> 0 Or D.ProfTax <> 0) Order By P.SortOrder, D.DoctorID"),
        {user, type, type});
    static const QString kLine = QStringLiteral(
        "Billing..sp_VELK_SaveAllocatedCharges ?, ?, '', ?, ?, ?, 'P', ?, 'P', 'P', ?, ?, ?, ?, ?, ?, ?, ?, 0, ''");
    QString refreshed;
    for (const auto& r : doctors.rows()) {
        const QString idnum = r[0].text();
        const db::Value share = QString::number(r[3].toDouble(), 'f', 4);
        const db::Value zero = QStringLiteral("0");
        auto post = [&](const char* code, const db::Value& amount, const char* revenue, const char* transType,
                        const db::Value& withheld, const db::Value& rate) {
            if (amount.toCurrency().isZero())
                return;
            const QString text = QString::number(amount.toDouble(), 'f', 4);
            ctx.exec(kLine, {r[1].text(), idnum, QLatin1String(code), text, user, QLatin1String(revenue),
                             QLatin1String(transType), r[4].text(), receipt, share, r[2].text(),
                             QLatin1String(code) == QLatin1String("FP") ? QStringLiteral("AR") : QString(), withheld, rate});
            ctx.exec(kLine, {r[1].text(), QString(), QStringLiteral("AI"), text, user,
                             QLatin1String(code) == QLatin1String("FP") ? QStringLiteral("HA801") : QString(),
                             QLatin1String(transType), r[4].text(), receipt, share, r[2].text(), QString(), zero, zero});
        };
        const bool withheld = !r[7].toCurrency().isZero();
        post("FP", r[5], "MM506", "AR", withheld ? db::Value(QString::number(r[7].toDouble(), 'f', 4)) : zero,
             withheld ? db::Value(QString::number(r[8].toDouble())) : zero);
        post("66", r[7], "MM504", "WT", zero, zero);
        post("FD", r[6], "MM500", "DS", zero, zero);
        ctx.exec(QStringLiteral("Update Billing..tbVelkBatchDoctor set FP = 0, FD = 0, ProfTax = 0 "
                                "Where UserID = ? And IDNum = ? And DoctorID = ?"),
                 {user, idnum, r[4].text()});
        if (idnum != refreshed) {
            if (!refreshed.isEmpty())
                ctx.exec(QStringLiteral("Billing..spVelk_UpdateReceivableInfo ?, NULL, ?"), {refreshed, user});
            refreshed = idnum;
        }
    }
    if (!refreshed.isEmpty())
        ctx.exec(QStringLiteral("Billing..spVelk_UpdateReceivableInfo ?, NULL, ?"), {refreshed, user});
}

} // namespace

void registerPaymentsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_VELK_SearchAllocatedPayments"), textParams({"@ORNum", "@FormType"}),
                   searchAllocatedPayments);
    r.addProcedure(billing, QStringLiteral("sp_VELK_ListOfPatientsForAllocatedAccount"),
                   textParams({"@AccountNum", "@LastName", "@HospNum", "@IDNum", "@FormType", "@ORNum", "@InvoiceNum"}),
                   listOfPatientsForAllocatedAccount);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadProfFees"), textParams({"@IDNum", "@AccountNum"}), loadProfFees);
    r.addProcedure(billing, QStringLiteral("sp_VELK_SaveAllocatedCharges"),
                   textParams({"@PatientType", "@IDNum", "@HospNum", "@RevenueID", "@Amount", "@UserID", "@DrCr",
                               "@ARCode", "@BillPart", "@Remarks", "@TransType", "@Payee", "@RefNum", "@CompanyShare",
                               "@AccountNum", "@DisbursementType", "@WithholdingAmount", "@WithholdingRate",
                               "@VATDivisor", "@PostingDate"}),
                   saveAllocatedCharges);
    r.addProcedure(billing, QStringLiteral("sp_Velk_InsertARTransdate"), textParams({"@RefNum", "@TransDate"}),
                   insertARTransdate);
    r.addProcedure(billing, QStringLiteral("sp_Billing_Save_Refund_Voucher"),
                   textParams({"@VoucherNum", "@IDNum", "@HospNum", "@RefundAmount", "@RefundType", "@DoctorCode",
                               "@AccountNum", "@WithholdingTax", "@Recipient", "@Relationship", "@UserID"}),
                   saveRefundVoucher);
    r.addProcedure(billing, QStringLiteral("sp_Billing_Search_Refund_Voucher"), textParams({"@VoucherNum"}),
                   searchRefundVoucher);
    r.addProcedure(billing, QStringLiteral("spVelk_SearchDoctorWithHolding"), textParams({"@DoctorID"}),
                   searchDoctorWithHolding);
    r.addProcedure(billing, QStringLiteral("sp_Velk_LoadApplyToPF"), textParams({"@LastName"}), loadApplyToPF);
    r.addProcedure(billing, QStringLiteral("sp_Velk_LoadApplyToPF_Admission"), textParams({"@IDNum"}),
                   loadApplyToPFAdmission);
    r.addProcedure(billing, QStringLiteral("sp_VELK_SearchlumpSum"), textParams({"@RefNum"}), searchLumpSum);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateLumpsum"), textParams({"@RefNum", "@Amount"}), updateLumpSum);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadLumpsum"), textParams({"@ORNum"}), loadLumpSum);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateORData"),
                   textParams({"@ORNum", "@AccountNum", "@CollectorID", "@TransDate"}), updateORData);
    r.addProcedure(billing, QStringLiteral("VELK_CheckInvoiceNumber"), textParams({"@InvoiceNum"}), checkInvoiceNumber);
    r.addProcedure(billing, QStringLiteral("VELK_LoadCPReceiptInfo"), textParams({"@RefNum"}), loadCPReceiptInfo);
    r.addProcedure(billing, QStringLiteral("VELK_DumpBatchInvoicePayment"), textParams({"@InvoiceNum", "@AccountNum", "@UserID"}),
                   dumpBatchInvoicePayment);
    r.addProcedure(billing, QStringLiteral("VELK_LoadBatchPatientListDetails"), textParams({"@UserID", "@PatientType"}),
                   loadBatchPatientListDetails);
    r.addProcedure(billing, QStringLiteral("VELK_LoadBatchDoctor"), textParams({"@UserID", "@IDNum"}), loadBatchDoctor);
    r.addProcedure(billing, QStringLiteral("VELK_BatchUpdateProfDeduction"),
                   textParams({"@UserID", "@IDNum", "@DoctorID", "@FP", "@FD", "@ProfTax", "@DiscPer", "@WTPer", "@NetAmount"}),
                   batchUpdateProfDeduction);
    r.addProcedure(billing, QStringLiteral("BatchAllocationSaveProf"), textParams({"@UserID", "@RefNum", "@PatientType"}),
                   batchAllocationSaveProf);
}

} // namespace server
