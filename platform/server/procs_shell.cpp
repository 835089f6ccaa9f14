// Procedures of the application shell: log-in and log-out rows, and the one writer of charge
// lines that every posting window shares.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/registry.h"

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
    const db::Value amount = numberArgument(call, 7, kName, true);
    const db::Value arDate = dateArgument(call, 17, kName);
    const db::Value orDate = dateArgument(call, 18, kName);

    call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkTransactions "
                                 "(PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                                 "UserID, RoomID, DrCr, ARCode, Slot13, AccountNum, PackageMark, PackageValue, "
                                 "DisbursementType, ARTransDate, ORDate, TransDate) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {call.trimmed(0), idnum, call.trimmed(2), call.trimmed(3), revenue, call.trimmed(5), quantity,
                   amount, call.trimmed(8), call.trimmed(9), call.trimmed(10), call.trimmed(11), call.text(12),
                   call.trimmed(13), call.trimmed(14), call.trimmed(15), call.trimmed(16), arDate, orDate,
                   call.ctx.now()});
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
}

} // namespace server
