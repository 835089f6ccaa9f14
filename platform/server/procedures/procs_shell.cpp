// Procedures of the application shell: log-in and log-out rows, the rights editor's search and
// save, and the one writer of charge lines that every posting window shares.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/fee_split.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include <algorithm>
#include <vector>

namespace server {
namespace {

// Billing..SP_Billing_UserLogin: @LogSequence, @EmployeeID, @LogAction, @LogDate, @Remarks.
// The client computes the sequence as the largest one plus 1, which is NULL on an empty
// table and can collide when two workstations log in at once; in both cases the server
// assigns the next free number instead, so every row has a sequence of its own.
void userLogin(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString employee = call.text(1);
    if (employee.trimmed().isEmpty())
        throw db::Error(QStringLiteral("SP_Billing_UserLogin: the employee code is missing."));

    bool numeric = false;
    const qint64 asked = call.trimmed(0).toLongLong(&numeric);
    qint64 sequence = asked;
    if (!numeric || asked <= 0
        || ctx.scalar(QStringLiteral("Select count(*) from Billing..tbBilling_UserLogin where logsequence = ?"), {asked})
                   .toLong()
               > 0)
        sequence = ctx.scalar(QStringLiteral("Select isnull(max(logsequence), 0) + 1 from Billing..tbBilling_UserLogin"))
                       .toLong();

    db::Value logDate = dateArgument(call, 3, "SP_Billing_UserLogin");
    if (logDate.isNull())
        logDate = db::Value(ctx.now());

    ctx.exec(QStringLiteral("Insert into Billing..tbBilling_UserLogin "
                            "(logsequence, EmployeeID, LogAction, LogInDate, LogOutDate, Remarks, PostedDate) "
                            "values (?, ?, ?, ?, NULL, ?, ?)"),
             {sequence, employee, call.text(2), logDate, call.text(4), ctx.now()});
}

// Billing..SP_Billing_UserLogin_Update: @EmployeeID. Closes every open log-in of the
// employee: a row left open by a run that ended without logging out is closed with it.
void userLogout(ProcCall& call)
{
    call.ctx.exec(QStringLiteral("Update Billing..tbBilling_UserLogin set LogOutDate = ? "
                                 "where EmployeeID = ? and LogOutDate is null"),
                  {call.ctx.now(), call.text(0)});
}

// A line of the opposite sign under the reference, code and item of lines already posted to the
// admission reverses them: it may take back what is left of them and no more, so that a charge
// corrected twice (from two workstations, or from a list that still offered it) never drives the
// bill below what was charged. An empty reference is a reference like any other: the lines
// posted without one (an interest charge, a payroll deduction) are corrected under none, and the
// same rule holds for them. A line of the same sign adds to them and is not checked. What comes
// back is the line the reversal takes from (the earliest with something left, as the
// correction's list offers them), null for a line that reverses nothing.
db::Value refuseReversalBeyondLine(ProcCall& call, const QString& idnum, const QString& revenue, const db::Value& amount)
{
    const QString ref = call.trimmed(3);
    const db::Currency reversal = storedMoney(amount);
    if (reversal.isZero())
        return db::Value::null();
    const db::Recordset posted = call.ctx.query(
        QStringLiteral("Select LineID, Amount From Billing..tbVelkTransactions Where IDNum = ? and isnull(RefNum, '') = ? "
                       "and RevenueID = ? and isnull(ItemID, '') = ? Order By LineID"),
        {idnum, ref, revenue, call.trimmed(5)});
    struct Original {
        db::Value lineId;
        db::Currency amount;
    };
    std::vector<Original> originals;
    db::Currency left, reversed;
    int originalSign = 0;
    for (const auto& r : posted.rows()) {
        const db::Currency a = storedMoney(r[1]);
        if (originalSign == 0 && !a.isZero())
            originalSign = a.isNegative() ? -1 : 1;
        left += a;
        if (a.isZero())
            continue;
        if ((a.isNegative() ? -1 : 1) == originalSign)
            originals.push_back({r[0], a.abs()});
        else
            reversed += a.abs();
    }
    if (originalSign == 0 || (reversal.isNegative() ? -1 : 1) == originalSign)
        return db::Value::null();
    const db::Currency open = originalSign > 0 ? left : -left;
    if (reversal.abs() > open)
        throw db::Error(QStringLiteral("sp_VELK_SaveCharges: %1 cannot be reversed on %2 %3: only %4 of the line is left "
                                       "to reverse.")
                            .arg(reversal.abs().grouped(), revenue, ref.isEmpty() ? QStringLiteral("(no reference)") : ref,
                                 open.grouped()));
    for (const Original& o : originals) {
        if (reversed < o.amount)
            return o.lineId;
        reversed -= o.amount;
    }
    return db::Value::null();
}

// A doctor's payment ('FP' naming the doctor as its item) posted as a charge line, as a deposit
// applied to the fees is, pays no more than that doctor's fee on the admission still owes. Such a
// line is no company's allocation, so on a split admission it pays the primary account's share,
// and no more of the doctor's fee than the primary still holds.
void refuseFeePaymentBeyondFee(ProcCall& call, const QString& idnum, const QString& revenue, const db::Value& amount)
{
    const QString doctor = call.trimmed(5);
    if (revenue.compare(QLatin1String("FP"), Qt::CaseInsensitive) != 0 || doctor.isEmpty() || amount.isNull())
        return;
    refuseFeePaymentBeyondBalance(call.ctx, "sp_VELK_SaveCharges", idnum, doctor, amount.toCurrency());
    refuseFeePaymentBeyondShare(call.ctx, "sp_VELK_SaveCharges", idnum, splitPrimaryAccount(call.ctx, idnum), doctor,
                                amount.toCurrency());
}

// A correction of a doctor's fee (a negative line of a code that adds to his side) leaves the fee
// no lower than what was paid on it: the payments are reversed first.
void refuseFeeCorrectionBelowPaid(ProcCall& call, const QString& idnum, const QString& revenue, const db::Value& amount)
{
    const QString doctor = call.trimmed(5);
    if (call.trimmed(10).toUpper() != QLatin1String("P") || doctor.isEmpty() || amount.isNull() || !amount.toCurrency().isNegative())
        return;
    const db::Value sign =
        call.ctx.scalar(QStringLiteral("Select Sign From Build_File..tbCoRevenueCode Where RevenueID = ?"), {revenue});
    if (!sign.isNull() && !sign.isEmpty() && sign.toLong() < 0)
        return;
    refuseFeeBelowPaid(call.ctx, "sp_VELK_SaveCharges", idnum, doctor, amount.toCurrency());
}

// A salary deduction pays the bill out of the employee's wages: the hospital bill's ('SD') takes
// no more than the admission still owes on that side, and no more than the whole account owes
// (a doctors' side in credit covers the bill too), nor, on a split admission, more than the
// primary account's share; a doctor's ('SF') no more than that doctor's
// fee still owes. Read from the lines inside the caller's transaction, so that a second clerk
// whose payroll run listed the same bill deducts nothing twice. A negative line (a correction)
// is bounded by refuseReversalBeyondLine.
void refuseDeductionBeyondOwed(ProcCall& call, const QString& idnum, const QString& revenue, const db::Value& amount)
{
    if (amount.isNull() || !amount.toCurrency().isPositive())
        return;
    const db::Currency deduction = amount.toCurrency();
    if (revenue.compare(QLatin1String("SF"), Qt::CaseInsensitive) == 0) {
        const QString doctor = call.trimmed(5);
        if (doctor.isEmpty())
            throw db::Error(QStringLiteral("sp_VELK_SaveCharges: a deduction from the doctors' fees of '%1' names no doctor.").arg(idnum));
        refuseFeePaymentBeyondBalance(call.ctx, "sp_VELK_SaveCharges", idnum, doctor, deduction);
        return;
    }
    if (revenue.compare(QLatin1String("SD"), Qt::CaseInsensitive) != 0)
        return;
    const AccountBalance b = accountBalance(call.ctx, idnum);
    db::Currency owed = std::min(b.hospitalBalance(), b.total());
    // On a split admission the wages pay the admission's own account, which holds the primary
    // share: the other companies' shares are theirs to pay.
    const std::vector<AccountShare> shares = splitShares(call.ctx, idnum);
    if (!shares.empty())
        owed = std::min(owed, shares.front().hospital);
    owed = std::max(db::Currency(), owed);
    if (deduction > owed)
        throw db::Error(QStringLiteral("sp_VELK_SaveCharges: the hospital bill of '%1' owes %2; a salary deduction of %3 "
                                       "would take more.")
                            .arg(idnum, owed.grouped(), deduction.grouped()));
}

// BILLING..sp_VELK_SaveCharges: the nineteen values of a charge line (see the columns of
// Billing..tbVelkTransactions); writers send a prefix and the rest arrive as ''. Codes and
// keys are stored trimmed so that the look-ups by key find them.
void saveCharges(ProcCall& call)
{
    static constexpr const char* kName = "sp_VELK_SaveCharges";
    const QString idnum = call.trimmed(1);
    const QString revenue = call.trimmed(4);
    if (idnum.isEmpty())
        throw db::Error(QStringLiteral("sp_VELK_SaveCharges: the admission number is missing."));
    if (revenue.isEmpty())
        throw db::Error(QStringLiteral("sp_VELK_SaveCharges: the line code is missing."));

    const db::Value quantity = numberArgument(call, 6, kName, false);
    const db::Value amount = moneyArgument(call, 7, kName);
    const db::Value arDate = dateArgument(call, 17, kName);
    const db::Value orDate = dateArgument(call, 18, kName);

    const db::Value reverses = refuseReversalBeyondLine(call, idnum, revenue, amount);
    refuseFeePaymentBeyondFee(call, idnum, revenue, amount);
    refuseFeeCorrectionBelowPaid(call, idnum, revenue, amount);
    refuseDeductionBeyondOwed(call, idnum, revenue, amount);

    call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkTransactions "
                                 "(PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                                 "UserID, RoomID, DrCr, ARCode, Slot13, AccountNum, PackageMark, PackageValue, "
                                 "DisbursementType, ARTransDate, ORDate, TransDate, ReversedLineID) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {call.trimmed(0), idnum, call.trimmed(2), call.trimmed(3), revenue, call.trimmed(5), quantity,
                   amount, call.trimmed(8), call.trimmed(9), call.trimmed(10), call.trimmed(11), call.text(12),
                   call.trimmed(13), call.trimmed(14), call.trimmed(15), call.trimmed(16), arDate, orDate,
                   call.ctx.now(), reverses});
}

// The rights columns of Billing..tbFinancialUserSettings in the order the save takes them:
// 28 rights, then (after the form type) three spares and OpenLateCharge.
const char* const kRightColumns[] = {
    "Verify", "Reports", "BuildFile", "Discharge", "Consolidate", "PartitionAccount", "UpdateAccount", "SOA",
    "UpdateBill", "AdjustBill", "ClearanceSlip", "ClearanceOverride", "HPBS", "RevokeHBPS", "PaymentRequest",
    "ComputeDiscount", "ORCancellation", "Refund", "ComputerizedOR", "ManualOR", "TemporaryOR", "MasterFile",
    "PatientLedger", "Allocation", "Blocklist", "ManualAR", "CIFile", "RecomputeBill"};
const char* const kTrailingColumns[] = {"Spare1", "Spare2", "Spare3", "OpenLateCharge"};

// BILLING..spBilling_SearchFinancialUsers: @DepartmentID, @Search. The users of that program
// (department) whose employee code is the text, or whose last name begins with it; an exact
// code comes first, then by name. Columns EmployeeID and employeename ("LAST, FIRST M.").
void searchFinancialUsers(ProcCall& call)
{
    const QString department = call.trimmed(0);
    const QString text = call.trimmed(1);
    db::Recordset rs = call.ctx.query(
        QStringLiteral("Select M.EmployeeID, M.LastName, M.FirstName, M.MiddleName From Password..tbPasswordMain M "
                       "Inner Join Password..tbPasswordDepartment D On D.EmployeeID = M.EmployeeID "
                       "Where D.DepartmentID = ? Order By M.LastName, M.FirstName, M.EmployeeID"),
        {department});
    struct Found {
        QString id, name;
    };
    std::vector<Found> exact, byName;
    for (; !text.isEmpty() && !rs.eof(); rs.moveNext()) {
        const QString id = rs.field("EmployeeID").text().trimmed();
        const QString last = rs.field("LastName").text().trimmed();
        const QString first = rs.field("FirstName").text().trimmed();
        const QString middle = rs.field("MiddleName").text().trimmed();
        QString name = last + QStringLiteral(", ") + first;
        if (!middle.isEmpty())
            name += QLatin1Char(' ') + middle.left(1) + QLatin1Char('.');
        if (id.compare(text, Qt::CaseInsensitive) == 0)
            exact.push_back({id, name});
        else if (last.startsWith(text, Qt::CaseInsensitive))
            byName.push_back({id, name});
    }
    exact.insert(exact.end(), byName.begin(), byName.end());
    std::vector<std::vector<db::Value>> rows;
    for (const Found& f : exact)
        rows.push_back({f.id, f.name});
    call.results.emplace_back(QStringList{QStringLiteral("EmployeeID"), QStringLiteral("employeename")}, std::move(rows));
}

// BILLING..spBilling_SaveUserSettings: @UserID, the 28 rights, @FormType, three spares,
// @OpenLateCharge. Keeps one row per user and form type: updates it, or inserts it when the
// user has none. Refuses a user the suite does not know, an unknown form type and a value
// other than 0 or 1, so that no row is stored under a mistyped code or with a wrong right.
void saveUserSettings(ProcCall& call)
{
    const QString user = call.trimmed(0);
    const QString formType = call.trimmed(29);
    if (user.isEmpty())
        throw db::Error(QStringLiteral("spBilling_SaveUserSettings: the user is missing."));
    if (call.ctx.scalar(QStringLiteral("Select count(*) From Password..tbPasswordMain Where EmployeeID = ?"), {user})
            .toLong()
        == 0)
        throw db::Error(QStringLiteral("spBilling_SaveUserSettings: there is no user '%1'.").arg(user));
    if (formType != QLatin1String("1") && formType != QLatin1String("2") && formType != QLatin1String("3"))
        throw db::Error(QStringLiteral("spBilling_SaveUserSettings: '%1' is not a form type (1, 2 or 3).").arg(formType));

    QStringList columns, sets;
    std::vector<db::Value> values;
    size_t slot = 1;
    for (const char* c : kRightColumns) {
        columns << QLatin1String(c);
        values.push_back(bitArgument(call, slot++, "spBilling_SaveUserSettings"));
    }
    slot = 30;
    for (const char* c : kTrailingColumns) {
        columns << QLatin1String(c);
        values.push_back(bitArgument(call, slot++, "spBilling_SaveUserSettings"));
    }
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");

    std::vector<db::Value> updateBinds = values;
    updateBinds.push_back(user);
    updateBinds.push_back(formType);
    const int changed = call.ctx.exec(QStringLiteral("Update Billing..tbFinancialUserSettings Set %1 "
                                                     "Where UserID = ? and FormType = ?")
                                          .arg(sets.join(QStringLiteral(", "))),
                                      updateBinds);
    if (changed > 0)
        return;
    std::vector<db::Value> insertBinds = {user, formType};
    insertBinds.insert(insertBinds.end(), values.begin(), values.end());
    call.ctx.exec(QStringLiteral("Insert into Billing..tbFinancialUserSettings (UserID, FormType, %1) values (?, ?%2)")
                      .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size())),
                  insertBinds);
}

} // namespace

void registerShellProcedures(Registry& r)
{
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("SP_Billing_UserLogin"),
                   textParams({"@LogSequence", "@EmployeeID", "@LogAction", "@LogDate", "@Remarks"}), userLogin);
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("SP_Billing_UserLogin_Update"),
                   textParams({"@EmployeeID"}), userLogout);
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_VELK_SaveCharges"),
                   textParams({"@PatientType", "@IDNum", "@HospNum", "@RefNum", "@RevenueID", "@ItemID", "@Quantity",
                               "@Amount", "@UserID", "@RoomID", "@DrCr", "@ARCode", "@Slot13", "@AccountNum",
                               "@PackageMark", "@PackageValue", "@DisbursementType", "@ARTransDate", "@ORDate"}),
                   saveCharges);
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("spBilling_SearchFinancialUsers"),
                   textParams({"@DepartmentID", "@Search"}), searchFinancialUsers);
    std::vector<ProcParam> rights = textParams({"@UserID"});
    for (const char* c : kRightColumns)
        rights.push_back(ProcParam{QStringLiteral("@") + QLatin1String(c), db::Value(QString()), false});
    rights.push_back(ProcParam{QStringLiteral("@FormType"), db::Value(QString()), false});
    for (const char* c : kTrailingColumns)
        rights.push_back(ProcParam{QStringLiteral("@") + QLatin1String(c), db::Value(QString()), false});
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("spBilling_SaveUserSettings"), std::move(rights),
                   saveUserSettings);
}

} // namespace server
