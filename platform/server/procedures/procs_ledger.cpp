// Procedures of the patient's ledger: the confinement bill, the split among companies as the
// ledger shows it, the invoice (endorsement) number, the receivable information and the
// ledger's two writes of its own (the late-charges flag and its log).
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/fee_split.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <array>
#include <map>

namespace server {
namespace {

// The bill of an admission or visit, summed from its lines through the signed amount of the
// report-lines view: the hospital and doctors' sides before the PHIC benefit, and the benefit.
struct ConfinementBill {
    db::Currency hospital, fees, medicare;
    db::Currency hospitalBalance() const { return hospital - medicareHospital; }
    db::Currency feesBalance() const { return fees - medicareFees; }
    db::Currency balance() const { return hospital + fees - medicare; }
    db::Currency medicareHospital, medicareFees;
};

ConfinementBill confinementBill(ProcContext& ctx, const QString& idnum)
{
    // Summed by the server per side and benefit mark: a few rows, however long the account.
    const db::Recordset lines = ctx.query(
        QStringLiteral("Select DrCr, sum(SignedAmount) as Amount, PHICBenefit From Billing..vwVelkSignedLines "
                       "Where IDNum = ? Group By DrCr, PHICBenefit"),
        {idnum});
    ConfinementBill b;
    for (const auto& row : lines.rows()) {
        const QString side = row[0].text().trimmed().toUpper();
        const db::Currency amount = storedMoney(row[1]);
        const QString benefit = row[2].text().trimmed().toUpper();
        const bool doctors = side == QLatin1String("P");
        if (!doctors && side != QLatin1String("D") && side != QLatin1String("C"))
            continue;
        if (!benefit.isEmpty()) {
            // A benefit line takes away from its side; the bill shows what it took.
            b.medicare -= amount;
            (doctors ? b.medicareFees : b.medicareHospital) -= amount;
        } else {
            (doctors ? b.fees : b.hospital) += amount;
        }
    }
    return b;
}

bool encounterExists(ProcContext& ctx, const QString& idnum)
{
    return !ctx.scalar(isAdmissionNumber(idnum) ? QStringLiteral("Select IDNum From Patient_Data..tbPatient Where IDNum = ?")
                                                : QStringLiteral("Select IDNum From Patient_Data..tbOutPatient Where IDNum = ?"),
                       {idnum})
                .isNull();
}

// Billing..sp_VELK_LoadConfinementBill @IDNum: HospitalBill and ProfFee are the hospital and
// doctors' sides before the PHIC benefit, Medicare the benefit; HospitalBill + ProfFee -
// Medicare is the account's balance. No row for an unknown admission or visit.
void loadConfinementBill(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    const QStringList columns{QStringLiteral("HospitalBill"), QStringLiteral("Medicare"), QStringLiteral("ProfFee")};
    if (!encounterExists(call.ctx, idnum)) {
        call.results.push_back(db::Recordset(columns, {}));
        return;
    }
    const ConfinementBill b = confinementBill(call.ctx, idnum);
    call.results.push_back(db::Recordset(columns, {{db::Value(b.hospital), db::Value(b.medicare), db::Value(b.fees)}}));
}

// The invoice stamp of an admission for one account that no cancellation undid; Null for none.
// The patient list's invoice function is the one reading of the stamps.
db::Value invoiceStamp(ProcContext& ctx, const QString& idnum, const QString& account)
{
    const db::Value n = ctx.scalar(QStringLiteral("Select Billing.dbo.fnGetInvoiceNum(?, ?)"), {idnum, account});
    return n.isNull() || n.text().trimmed().isEmpty() ? db::Value::null() : n;
}

// The name an account shows: the company's, or "PERSONAL" for anything that is no company
// (the patient's own hospital number).
QString accountName(ProcContext& ctx, const QString& account)
{
    const db::Value name =
        ctx.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = ?"), {account});
    return name.isNull() ? QStringLiteral("PERSONAL") : name.text();
}

// The primary account: the stored split's, else the admission's or visit's own.
QString primaryAccount(ProcContext& ctx, const QString& idnum) { return splitPrimaryAccount(ctx, idnum); }

// Billing..sp_VELK_LoadMultipleCompanies_Ver2 @IDNum: one row per account of the stored split,
// the primary first, then accounts 1 to 5 that hold an account; no rows without a split. Each
// row is what that account still holds (splitShares): another company's stored share less its
// own payments, the primary's the balance, per side, less what the others hold.
void loadMultipleCompaniesVer2(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const QStringList columns{QStringLiteral("IsPrimary"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                              QStringLiteral("Amount"),    QStringLiteral("Invoice"),    QStringLiteral("HospBill"),
                              QStringLiteral("ProfFee")};
    std::vector<std::vector<db::Value>> rows;
    for (const AccountShare& s : splitShares(ctx, idnum))
        rows.push_back({db::Value(rows.empty()), s.account, accountName(ctx, s.account), db::Value(s.hospital + s.fees),
                        invoiceStamp(ctx, idnum, s.account), db::Value(s.hospital), db::Value(s.fees)});
    call.results.push_back(db::Recordset(columns, std::move(rows)));
}

// Billing.dbo.fn_GetInvoiceNumber(@IDNum): the primary account's invoice stamp, not
// cancelled, or Null.
db::Value getInvoiceNumber(ProcContext& ctx, const std::vector<db::Value>& args)
{
    const QString idnum = args.empty() ? QString() : args[0].text().trimmed();
    if (idnum.isEmpty())
        return db::Value::null();
    return invoiceStamp(ctx, idnum, primaryAccount(ctx, idnum));
}

// BILLING..spVelk_SearchReceivableInfo @IDNum: the receivable information the ledger shows;
// no row for an admission or visit that is not a receivable account. Remarks come from where
// the ledger saves them (tbPatient2 for an admission, tbOutPatient for a visit), isAdjust from
// the admission or visit itself.
void searchReceivableInfo(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    // The admission's remarks are read from the values behind tbPatient2, by key (the view
    // spans every encounter).
    call.results.push_back(call.ctx.query(
        isAdmissionNumber(idnum)
            ? QStringLiteral("Select V.LastUpdateAR, isnull(U.FirstName + ' ', '') + isnull(U.LastName, '') as UserName, "
                             "V.AccountStatus, X.Remarks as Remarks, V.LateCharges as lateCharges, E.isAdjust "
                             "From Billing..tbVelkMaster V "
                             "Left Join Patient_Data..tbPatient E On E.IDNum = V.IDNum "
                             "Left Join Patient_Data..tbPatient2Values X On X.IDNum = V.IDNum "
                             "Left Join Password..tbPasswordMain U On U.EmployeeID = V.UpdatedBy "
                             "Where V.IDNum = ?")
            : QStringLiteral("Select V.LastUpdateAR, isnull(U.FirstName + ' ', '') + isnull(U.LastName, '') as UserName, "
                             "V.AccountStatus, E.Remarks as Remarks, V.LateCharges as lateCharges, E.isAdjust "
                             "From Billing..tbVelkMaster V "
                             "Left Join Patient_Data..tbOutPatient E On E.IDNum = V.IDNum "
                             "Left Join Password..tbPasswordMain U On U.EmployeeID = V.UpdatedBy "
                             "Where V.IDNum = ?"),
        {idnum}));
}

void requireReceivable(ProcContext& ctx, const QString& idnum, const char* procedure)
{
    if (ctx.scalar(QStringLiteral("Select IDNum From Billing..tbVelkMaster Where IDNum = ?"), {idnum}).isNull())
        throw db::Error(QStringLiteral("%1: '%2' is not a receivable account.").arg(QLatin1String(procedure), idnum));
}

// Billing..sp_Velk_UpdateReceivableOtherInfo @IDNum, @LateCharges: opens ('1') or closes ('0')
// the account for late charges.
void updateReceivableOtherInfo(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    const QString flag = call.trimmed(1);
    if (flag != QLatin1String("0") && flag != QLatin1String("1"))
        throw db::Error(QStringLiteral("sp_Velk_UpdateReceivableOtherInfo: '%1' is not 0 or 1.").arg(flag));
    requireReceivable(call.ctx, idnum, "sp_Velk_UpdateReceivableOtherInfo");
    call.ctx.exec(QStringLiteral("Update Billing..tbVelkMaster set LateCharges = ? where IDNum = ?"),
                  {db::Value(flag == QLatin1String("1")), idnum});
}

// Billing..Velk_Save_LateChargesLog @IDNum, @UserID, @Action: one log row, stamped by the
// server's clock.
void saveLateChargesLog(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    const QString action = call.trimmed(2).toUpper();
    if (action != QLatin1String("OPEN") && action != QLatin1String("CLOSE"))
        throw db::Error(QStringLiteral("Velk_Save_LateChargesLog: '%1' is neither OPEN nor CLOSE.").arg(call.trimmed(2)));
    requireReceivable(call.ctx, idnum, "Velk_Save_LateChargesLog");
    call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkLateChargesLog (IDNum, UserID, Action, LogDate) values (?, ?, ?, ?)"),
                  {idnum, call.trimmed(1), action, call.ctx.now()});
}

// Billing..sp_VELK_RecomputeInPatient / sp_VELK_RecomputeOutPatient @IDNum. Balances are
// summed from the lines whenever they are read, and so is the primary account's share of a
// stored split; what is kept beside the lines and goes stale is when the receivable
// information was last brought up to date and by whom. The server hears no user with the
// call, so "whom" is the employee of the latest log-in still open; with none, the stored name
// stays. An encounter that is no receivable account has nothing kept to refresh.
void recomputeEncounter(ProcCall& call, bool admission)
{
    const char* procedure = admission ? "sp_VELK_RecomputeInPatient" : "sp_VELK_RecomputeOutPatient";
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const QString find = admission ? QStringLiteral("Select IDNum From Patient_Data..tbPatient Where IDNum = ?")
                                   : QStringLiteral("Select IDNum From Patient_Data..tbOutPatient Where IDNum = ?");
    if (idnum.isEmpty() || ctx.scalar(find, {idnum}).isNull())
        throw db::Error(QStringLiteral("%1: '%2' is not %3.")
                            .arg(QLatin1String(procedure), idnum,
                                 admission ? QStringLiteral("an admission") : QStringLiteral("an out-patient visit")));
    const db::Value user = ctx.scalar(QStringLiteral("Select top 1 EmployeeID From Billing..tbBilling_UserLogin "
                                                     "Where LogOutDate is null Order By logsequence desc"));
    ctx.exec(QStringLiteral("Update Billing..tbVelkMaster set LastUpdateAR = ?, UpdatedBy = isnull(?, UpdatedBy) "
                            "where IDNum = ?"),
             {ctx.now(), user, idnum});
}

void recomputeInPatient(ProcCall& call) { recomputeEncounter(call, true); }
void recomputeOutPatient(ProcCall& call) { recomputeEncounter(call, false); }

// Billing..sp_VELK_ComputeCompleteHospitalBill / sp_VELK_ComputeCompleteMedicalFee @IDNum:
// the hospital bill and the doctors' fees after every deduction, the PHIC benefit included,
// summed from the lines; one row, 0 for an encounter without lines.
void computeCompleteHospitalBill(ProcCall& call)
{
    const ConfinementBill b = confinementBill(call.ctx, call.trimmed(0));
    call.results.push_back(db::Recordset({QStringLiteral("HospitalBillSummarized")}, {{db::Value(b.hospitalBalance())}}));
}

void computeCompleteMedicalFee(ProcCall& call)
{
    const ConfinementBill b = confinementBill(call.ctx, call.trimmed(0));
    call.results.push_back(db::Recordset({QStringLiteral("MedicalFeeSummarized")}, {{db::Value(b.feesBalance())}}));
}

// The visit an admission is consolidated with; empty when it is not.
QString consolidatedVisit(ProcContext& ctx, const QString& idnum)
{
    return ctx.scalar(QStringLiteral("Select OPDIdnum From Patient_Data..tbPatient Where IDNum = ?"), {idnum}).text().trimmed();
}

// Billing..sp_Billing_CheckIfConsolidated @IDNum: one row (the admission and its visit) when
// the admission is consolidated, none otherwise.
void checkIfConsolidated(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    const QString visit = isAdmissionNumber(idnum) ? consolidatedVisit(call.ctx, idnum) : QString();
    std::vector<std::vector<db::Value>> rows;
    if (!visit.isEmpty())
        rows.push_back({idnum, visit});
    call.results.push_back(db::Recordset({QStringLiteral("IDNum"), QStringLiteral("OPDIdnum")}, std::move(rows)));
}

// Billing..sp_BILLING_UnConsolidate @IDNum, @HospNum, @UserID: gives the visit back what the
// consolidation carried into the admission. Per kind of carried line still standing on the
// admission (its net amount not 0), the inverse goes on the admission and the line again on
// the visit, both naming the other encounter; then the link is cleared. All or nothing.
void unConsolidate(ProcCall& call)
{
    static constexpr const char* kName = "sp_BILLING_UnConsolidate";
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const QString hospNum = call.trimmed(1);
    const QString user = call.trimmed(2);
    const db::Recordset admission =
        ctx.query(QStringLiteral("Select HospNum, OPDIdnum From Patient_Data..tbPatient Where IDNum = ?"), {idnum});
    if (admission.eof())
        throw db::Error(QStringLiteral("%1: '%2' is not an admission.").arg(QLatin1String(kName), idnum));
    const QString owner = admission.rows().front()[0].text().trimmed();
    const QString visit = admission.rows().front()[1].text().trimmed();
    if (visit.isEmpty())
        throw db::Error(QStringLiteral("%1: admission '%2' is not consolidated.").arg(QLatin1String(kName), idnum));
    if (!hospNum.isEmpty() && owner.compare(hospNum, Qt::CaseInsensitive) != 0)
        throw db::Error(QStringLiteral("%1: admission '%2' belongs to hospital number '%3', not '%4'.")
                            .arg(QLatin1String(kName), idnum, owner, hospNum));
    const QString visitOwner =
        ctx.scalar(QStringLiteral("Select HospNum From Patient_Data..tbOutPatient Where IDNum = ?"), {visit}).text().trimmed();

    // The body runs under the call's savepoint: a failure leaves nothing behind.
    const db::Recordset carried = ctx.query(
        QStringLiteral("Select RevenueID, ItemID, RefNum, DrCr, ARCode, AccountNum, RoomID, sum(Quantity), sum(Amount) "
                       "From Billing..tbVelkTransactions Where IDNum = ? And CarriedIDNum = ? "
                       "Group By RevenueID, ItemID, RefNum, DrCr, ARCode, AccountNum, RoomID "
                       "Having sum(Amount) <> 0 Order By min(LineID)"),
        {idnum, visit});
    // Each doctor's fee on the admission as it stands: what was paid on a carried fee since the
    // consolidation stays on the admission, and the fee may not fall below it.
    std::map<QString, db::Currency> feeBefore;
    for (const auto& r : carried.rows())
        if (r[3].text().trimmed().toUpper() == QLatin1String("P") && !r[1].text().trimmed().isEmpty())
            feeBefore.emplace(r[1].text().trimmed(), db::Currency());
    for (auto& [doctor, fee] : feeBefore)
        fee = doctorFeeBalance(ctx, idnum, doctor);
    // And what each receipt paid on the admission, per code and payee: a payment carried from the
    // visit and corrected on the admission since leaves the correction there, and the receipt may
    // not give back more on the admission than it paid on it.
    const QString receiptLines = QStringLiteral(
        "Select isnull(sum(Amount), 0) From Billing..tbVelkTransactions Where IDNum = ? And RefNum = ? And RevenueID = ? "
        "And isnull(ItemID, '') = ?");
    std::map<std::array<QString, 3>, db::Currency> paidBefore;
    for (const auto& r : carried.rows()) {
        const QString ref = r[2].text().trimmed();
        if (ref.isEmpty() || ctx.scalar(QStringLiteral("Select RefNum From Billing..tbCashORMaster Where RefNum = ?"), {ref}).isNull())
            continue;
        const std::array<QString, 3> key{ref, r[0].text().trimmed(), r[1].text().trimmed()};
        if (!paidBefore.count(key))
            paidBefore[key] = storedMoney(ctx.scalar(receiptLines, {idnum, key[0], key[1], key[2]}));
    }
    const QDateTime now = ctx.now();
    const QString insert = QStringLiteral(
        "Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
        "Amount, UserID, RoomID, DrCr, ARCode, AccountNum, CarriedIDNum, TransDate) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& r : carried.rows()) {
        const db::Currency amount = storedMoney(r[8]);
        const double quantity = r[7].isNull() ? 0 : r[7].toDouble();
        ctx.exec(insert, {QStringLiteral("I"), idnum, owner, r[2], r[0], r[1], -quantity, db::Value(-amount), user, r[6],
                          r[3], r[4], r[5], visit, now});
        ctx.exec(insert, {QStringLiteral("O"), visit, visitOwner.isEmpty() ? owner : visitOwner, r[2], r[0], r[1], quantity,
                          db::Value(amount), user, r[6], r[3], r[4], r[5], idnum, now});
    }
    for (const auto& [doctor, before] : feeBefore) {
        const db::Currency after = doctorFeeBalance(ctx, idnum, doctor);
        if (after.isNegative() && after < before)
            throw db::Error(QStringLiteral("%1: doctor %2's fee on %3 would fall to %4, below what was paid on it since the "
                                           "consolidation. Reverse those payments first. Nothing was saved.")
                                .arg(QLatin1String(kName), doctor, idnum, after.grouped()));
    }
    for (const auto& [key, before] : paidBefore) {
        const db::Currency after = storedMoney(ctx.scalar(receiptLines, {idnum, key[0], key[1], key[2]}));
        if (after.isNegative() && after < before)
            throw db::Error(QStringLiteral("%1: receipt %2's '%3' lines on %4 would come to %5: a payment carried from the visit was "
                                           "corrected on the admission since the consolidation. Reverse that correction first. "
                                           "Nothing was saved.")
                                .arg(QLatin1String(kName), key[0], key[1], idnum, after.grouped()));
    }
    ctx.exec(QStringLiteral("Update Patient_Data..tbPatient Set OPDIdnum = NULL Where IDNum = ?"), {idnum});
}

// Billing.dbo.fn_IsHMO(@IDNum): 'Y' when the account that pays for the admission or visit (the
// primary account of its split, else its own) is a company of class HMO; 'N' otherwise.
db::Value isHMO(ProcContext& ctx, const std::vector<db::Value>& args)
{
    const QString idnum = args.empty() ? QString() : args[0].text().trimmed();
    if (idnum.isEmpty())
        return QStringLiteral("N");
    const QString account = primaryAccount(ctx, idnum);
    const db::Value klass =
        ctx.scalar(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = ?"), {account});
    return klass.text().trimmed().compare(QLatin1String("HMO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                                             : QStringLiteral("N");
}

// Billing..sp_Velk_SearchMultipleCompany @IDNum: the accounts of the admission's stored split,
// the primary first, as `Company` and `code`; no rows without a split.
void searchMultipleCompany(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    QString select = QStringLiteral("Select PrimaryAccount");
    for (int i = 1; i <= 5; ++i)
        select += QStringLiteral(", Account%1").arg(i);
    const db::Recordset split =
        ctx.query(select + QStringLiteral(" From Billing..tbVelkMultipleCompanyMaster Where IDNum = ?"), {idnum});
    std::vector<std::vector<db::Value>> rows;
    if (!split.eof()) {
        const auto& s = split.rows().front();
        QString primary = s[0].text().trimmed();
        if (primary.isEmpty())
            primary = primaryAccount(ctx, idnum);
        QStringList accounts{primary};
        for (int i = 1; i <= 5; ++i) {
            const QString account = s[i].text().trimmed();
            if (!account.isEmpty() && !accounts.contains(account))
                accounts << account;
        }
        for (const QString& account : accounts)
            if (!account.isEmpty())
                rows.push_back({accountName(ctx, account), account});
    }
    call.results.push_back(db::Recordset({QStringLiteral("Company"), QStringLiteral("code")}, std::move(rows)));
}

// Billing..sp_Velk_GetDisbursementType @IDNum, @ItemID, @RefNum: how the latest posted doctor's
// fee ('FP') line of the admission with that item and reference was disbursed
// (`DisbursementType`, "AR" for an AR disbursement) and its `ARTransDate`; no row when no such
// line was posted. Only the fee line answers: the withholding ('66') line posted with it under the
// same item and reference carries no disbursement type.
void getDisbursementType(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select Top 1 DisbursementType, ARTransDate From Billing..tbVelkTransactions "
                       "Where IDNum = ? and RevenueID = 'FP' and isnull(ItemID, '') = ? and isnull(RefNum, '') = ? "
                       "Order By LineID desc"),
        {call.trimmed(0), call.trimmed(1), call.trimmed(2)}));
}

// Billing..spVelk_SaveSpecialProcedureSpecification @IDNum, @RefNum, @Specification,
// @RevenueID, @Amount, @LineID: the specification of one charge line. The line is the one of
// @LineID when it is given (a line of that admission), else the admission's latest line of that
// reference and code (a refund voucher's code line). One row per line: a second call replaces
// the first. Refused only when no line is found.
void saveSpecialProcedureSpecification(ProcCall& call)
{
    static const char* const kProc = "spVelk_SaveSpecialProcedureSpecification";
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const QString refNum = call.trimmed(1);
    const QString code = call.trimmed(3);
    const QString given = call.trimmed(5);
    const db::Value amount = moneyArgument(call, 4, kProc);
    db::Value line;
    if (!given.isEmpty()) {
        if (!db::isNumeric(given))
            throw db::Error(QStringLiteral("%1: '%2' is not a line number.").arg(QLatin1String(kProc), given));
        // A request number names a line of this admission, never another account's.
        line = ctx.scalar(QStringLiteral("Select LineID From Billing..tbVelkTransactions Where LineID = ? And IDNum = ?"),
                          {db::Value(qint64(db::val(given))), idnum});
    } else {
        line = ctx.scalar(QStringLiteral("Select max(LineID) From Billing..tbVelkTransactions "
                                         "Where IDNum = ? And RefNum = ? And RevenueID = ?"),
                          {idnum, refNum, code});
    }
    if (line.isNull() || line.isEmpty())
        throw db::Error(QStringLiteral("%1: no line of '%2' with reference '%3' and code '%4' was found.")
                            .arg(QLatin1String(kProc), idnum, refNum, code));
    const db::Recordset found = ctx.query(
        QStringLiteral("Select IDNum, RefNum, RevenueID From Billing..tbVelkTransactions Where LineID = ?"), {line});
    const auto& l = found.rows().front();
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkSpecialProcedureSpec Where LineID = ?"), {line});
    ctx.exec(QStringLiteral("Insert into Billing..tbVelkSpecialProcedureSpec (LineID, IDNum, RefNum, RevenueID, "
                            "Specification, Amount, UserID, TransDate) values (?, ?, ?, ?, ?, ?, ?, ?)"),
             {line, l[0].text(), l[1].text(), l[2].text(), call.text(2).trimmed(), amount, QString(), ctx.now()});
}

// ---- posting: doctors' fees, loyalty points, salary deductions, special procedures ----------

// BILLING..spBilling_DeleteDoctorTransaction @IDNum, @DoctorID, @PatientType: takes a doctor's
// fees off an admission or visit. Lines are never rewritten, so each fee still standing (per
// code, reference and account) gets a reversing line: the amount negated, with the code's
// adjustment account. A fee reversed before nets to zero and gets none. A fee with payments
// standing on it is not taken off: the payments would be left paying (and the desk paying out)
// a fee that is no more, so they are reversed first.
void deleteDoctorTransaction(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const QString doctor = call.trimmed(1);
    if (idnum.isEmpty() || doctor.isEmpty())
        throw db::Error(QStringLiteral("spBilling_DeleteDoctorTransaction: the admission and the doctor are needed."));
    const db::Recordset fees = ctx.query(
        QStringLiteral("Select T.RevenueID, isnull(T.RefNum, '') as RefNum, isnull(T.AccountNum, '') as AccountNum, "
                       "max(T.HospNum) as HospNum, max(T.PatientType) as PatientType, sum(T.Amount) as Amount, "
                       "max(R.ARAdjustCode) as ARAdjustCode "
                       "From Billing..tbVelkTransactions T Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID "
                       "Where T.IDNum = ? and T.ItemID = ? and T.DrCr = 'P' and R.Sign > 0 "
                       "Group By T.RevenueID, isnull(T.RefNum, ''), isnull(T.AccountNum, '') Order By min(T.LineID)"),
        {idnum, doctor});
    const QString type = call.trimmed(2).isEmpty() ? (isAdmissionNumber(idnum) ? QStringLiteral("I") : QStringLiteral("O"))
                                                   : call.trimmed(2);
    db::Currency standing;
    for (const auto& row : fees.rows())
        standing += storedMoney(row[5]);
    refuseFeeBelowPaid(ctx, "spBilling_DeleteDoctorTransaction", idnum, doctor, -standing);
    for (const auto& row : fees.rows()) {
        const db::Currency net = storedMoney(row[5]);
        if (net.isZero())
            continue;
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                "ItemID, Quantity, Amount, UserID, RoomID, DrCr, ARCode, Slot13, AccountNum, TransDate) "
                                "values (?, ?, ?, ?, ?, ?, 1, ?, '', '', 'P', ?, '', ?, ?)"),
                 {type, idnum, row[3], row[1], row[0], doctor, db::Value(-net), row[6], row[2], ctx.now()});
    }
}

// BILLING..sp_VELK_ComputeHospitalBill_Loyalty @IDNum: Services, the open hospital bill that
// doctors' points may pay (the hospital side after the PHIC benefit); 0, never NULL, for an
// account without lines.
void computeHospitalBillLoyalty(ProcCall& call)
{
    const ConfinementBill b = confinementBill(call.ctx, call.trimmed(0));
    call.results.push_back(db::Recordset({QStringLiteral("Services")}, {{db::Value(b.hospitalBalance())}}));
}

// BILLING..spDoctors_LoyaltyRedeem @DoctorID, @IDNum, @PatientType, @RefNum, @Remarks,
// @Points, @Amount: records the points a doctor applied to an admission as negative points.
// Refuses an unknown doctor, points that are not above 0, and more points than he holds.
void loyaltyRedeem(ProcCall& call)
{
    static constexpr const char* kName = "spDoctors_LoyaltyRedeem";
    ProcContext& ctx = call.ctx;
    const QString doctor = call.trimmed(0);
    const db::Value points = numberArgument(call, 5, kName, true);
    const db::Value amount = numberArgument(call, 6, kName, true);
    if (ctx.scalar(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Where DoctorID = ?"), {doctor}).isNull())
        throw db::Error(QStringLiteral("spDoctors_LoyaltyRedeem: there is no doctor '%1'.").arg(doctor));
    if (!points.toCurrency().isPositive())
        throw db::Error(QStringLiteral("spDoctors_LoyaltyRedeem: the points to redeem must be above 0."));
    const db::Currency held = storedMoney(ctx.scalar(
        QStringLiteral("Select sum(HospitalPoints) From Billing..DoctorsLoyaltyTrans Where DoctorID = ?"), {doctor}));
    if (points.toCurrency() > held)
        throw db::Error(QStringLiteral("spDoctors_LoyaltyRedeem: doctor '%1' holds fewer points than %2.")
                            .arg(doctor, call.trimmed(5)));
    ctx.exec(QStringLiteral("Insert into Billing..DoctorsLoyaltyTrans (DoctorID, IDNum, PatientType, RefNum, Remarks, "
                            "HospitalPoints, Amount, TransDate) values (?, ?, ?, ?, ?, ?, ?, ?)"),
             {doctor, call.trimmed(1), call.trimmed(2), call.trimmed(3), call.trimmed(4),
              db::Value(-points.toCurrency()), amount, ctx.now()});
}

// BILLING..sp_VELK_SaveSalaryDeduction @TransDate and the first twelve values of
// sp_VELK_SaveCharges: one charge line, saved by that procedure with its checks, and the
// payroll date of the deduction in its own column.
void saveSalaryDeduction(ProcCall& call)
{
    static constexpr const char* kName = "sp_VELK_SaveSalaryDeduction";
    const db::Value when = dateArgument(call, 0, kName);
    if (when.isNull())
        throw db::Error(QStringLiteral("sp_VELK_SaveSalaryDeduction: the transaction date is missing."));
    const Registry::Procedure* charges = call.ctx.server().registry().procedure(QStringLiteral("Billing"),
                                                                               QStringLiteral("sp_VELK_SaveCharges"));
    if (!charges)
        throw db::Error(QStringLiteral("sp_VELK_SaveSalaryDeduction: sp_VELK_SaveCharges is not available."));
    ProcCall line{call.ctx, {}, {}, {}};
    for (size_t i = 1; i <= 12; ++i)
        line.args.push_back(db::Value(call.text(i)));
    for (size_t i = line.args.size(); i < charges->params.size(); ++i)
        line.args.push_back(charges->params[i].defaultValue);
    charges->body(line);
    call.ctx.exec(QStringLiteral("Update Billing..tbVelkTransactions Set DeductionDate = ? "
                                 "Where LineID = (Select max(LineID) From Billing..tbVelkTransactions)"),
                  {when});
}

// Billing..spVelk_SearchSpecialProcedures @IDNum: the admission's lines of special-procedure
// codes, in posting order, with their specification; the request number is the line's LineID,
// so that a save names one line. The columns in the order the window's grid binds them.
void searchSpecialProcedures(ProcCall& call)
{
    const db::Recordset rs = call.ctx.query(
        QStringLiteral("Select T.RevenueID, T.RefNum, T.Amount, T.UserID, T.Quantity, R.ItemName, T.TransDate, "
                       "S.Specification, T.LineID "
                       "From Billing..tbVelkTransactions T "
                       "Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID and R.isSpecialProcedure = 1 "
                       "Left Join Billing..tbVelkSpecialProcedureSpec S On S.LineID = T.LineID "
                       "Where T.IDNum = ? Order By T.LineID"),
        {call.trimmed(0)});
    std::vector<std::vector<db::Value>> rows;
    for (const auto& r : rs.rows()) {
        std::vector<db::Value> row = r;
        row[8] = db::Value(row[8].text()); // the request number travels as text
        rows.push_back(std::move(row));
    }
    call.results.push_back(db::Recordset({QStringLiteral("RevenueID"), QStringLiteral("RefNum"), QStringLiteral("Amount"),
                                          QStringLiteral("UserID"), QStringLiteral("Quantity"), QStringLiteral("RevenueName"),
                                          QStringLiteral("TransDate"), QStringLiteral("Specification"),
                                          QStringLiteral("RequestNum")},
                                         std::move(rows)));
}

} // namespace

void registerLedgerProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadConfinementBill"), textParams({"@IDNum"}), loadConfinementBill);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadMultipleCompanies_Ver2"), textParams({"@IDNum"}),
                   loadMultipleCompaniesVer2);
    r.addFunction(billing, QStringLiteral("fn_GetInvoiceNumber"), 1, getInvoiceNumber);
    r.addProcedure(billing, QStringLiteral("spVelk_SearchReceivableInfo"), textParams({"@IDNum"}), searchReceivableInfo);
    r.addProcedure(billing, QStringLiteral("sp_Velk_UpdateReceivableOtherInfo"), textParams({"@IDNum", "@LateCharges"}),
                   updateReceivableOtherInfo);
    r.addProcedure(billing, QStringLiteral("Velk_Save_LateChargesLog"), textParams({"@IDNum", "@UserID", "@Action"}),
                   saveLateChargesLog);
    r.addProcedure(billing, QStringLiteral("sp_VELK_RecomputeInPatient"), textParams({"@IDNum"}), recomputeInPatient);
    r.addProcedure(billing, QStringLiteral("sp_VELK_RecomputeOutPatient"), textParams({"@IDNum"}), recomputeOutPatient);
    r.addProcedure(billing, QStringLiteral("sp_VELK_ComputeCompleteHospitalBill"), textParams({"@IDNum"}),
                   computeCompleteHospitalBill);
    r.addProcedure(billing, QStringLiteral("sp_VELK_ComputeCompleteMedicalFee"), textParams({"@IDNum"}),
                   computeCompleteMedicalFee);
    r.addProcedure(billing, QStringLiteral("sp_Billing_CheckIfConsolidated"), textParams({"@IDNum"}), checkIfConsolidated);
    r.addProcedure(billing, QStringLiteral("sp_BILLING_UnConsolidate"), textParams({"@IDNum", "@HospNum", "@UserID"}),
                   unConsolidate);
    r.addFunction(billing, QStringLiteral("fn_IsHMO"), 1, isHMO);
    r.addProcedure(billing, QStringLiteral("sp_Velk_SearchMultipleCompany"), textParams({"@IDNum"}), searchMultipleCompany);
    r.addProcedure(billing, QStringLiteral("sp_Velk_GetDisbursementType"), textParams({"@IDNum", "@ItemID", "@RefNum"}),
                   getDisbursementType);
    r.addProcedure(billing, QStringLiteral("spBilling_DeleteDoctorTransaction"),
                   textParams({"@IDNum", "@DoctorID", "@PatientType"}), deleteDoctorTransaction);
    r.addProcedure(billing, QStringLiteral("sp_VELK_ComputeHospitalBill_Loyalty"), textParams({"@IDNum"}),
                   computeHospitalBillLoyalty);
    r.addProcedure(billing, QStringLiteral("spDoctors_LoyaltyRedeem"),
                   textParams({"@DoctorID", "@IDNum", "@PatientType", "@RefNum", "@Remarks", "@Points", "@Amount"}),
                   loyaltyRedeem);
    r.addProcedure(billing, QStringLiteral("sp_VELK_SaveSalaryDeduction"),
                   textParams({"@TransDate", "@PatientType", "@IDNum", "@HospNum", "@RefNum", "@RevenueID", "@ItemID",
                               "@Quantity", "@Amount", "@UserID", "@RoomID", "@DrCr", "@ARCode"}),
                   saveSalaryDeduction);
    r.addProcedure(billing, QStringLiteral("spVelk_SearchSpecialProcedures"), textParams({"@IDNum"}), searchSpecialProcedures);
    r.addProcedure(billing, QStringLiteral("spVelk_SaveSpecialProcedureSpecification"),
                   textParams({"@IDNum", "@RefNum", "@Specification", "@RevenueID", "@Amount", "@LineID"}),
                   saveSpecialProcedureSpecification);
}

} // namespace server
