// Procedures of the period and aging reports: the per-patient receivable schedules and the daily
// discharges prooflist, which fill the calling user's work rows that their report then reads.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/balances.h"
#include "platform/server/registry.h"
#include "platform/server/server.h"

namespace server {
namespace {

// Which accounts a schedule lists: those admitted in the period, or those discharged in it.
enum class ScheduleBy { Admission, Discharge };

// @StartDate, @EndDate, @CutOffDate, @UserCode. The user's earlier rows go first, so that a
// rerun never doubles them; each account's figures are summed from its lines posted up to the
// end of the cut-off day, never from a stored balance.
void loadSchedule(ProcCall& call, ScheduleBy by, const char* proc)
{
    ProcContext& ctx = call.ctx;
    const db::Value start = dateArgument(call, 0, proc);
    const db::Value end = dateArgument(call, 1, proc);
    const db::Value cutOff = dateArgument(call, 2, proc);
    const QString user = call.trimmed(3);
    if (start.isNull() || end.isNull() || cutOff.isNull())
        throw db::Error(QStringLiteral("%1: the start, end and cut-off dates are all needed.").arg(QLatin1String(proc)));
    if (user.isEmpty())
        throw db::Error(QStringLiteral("%1: the user code is needed (value 4).").arg(QLatin1String(proc)));
    // Whole days: the period runs to the end of its last day, the lines to the end of the cut-off day.
    const QDateTime from(start.toDate().date(), QTime(0, 0));
    const QDateTime to(end.toDate().date().addDays(1), QTime(0, 0));
    const QDateTime postedBefore(cutOff.toDate().date().addDays(1), QTime(0, 0));

    ctx.exec(QStringLiteral("Delete From Billing..tbVelkReceivableSchedule Where UserID = ?"), {user});
    const QString column = by == ScheduleBy::Admission ? QStringLiteral("AdmDate") : QStringLiteral("DcrDate");
    const db::Recordset accounts = ctx.query(
        QStringLiteral("Select IDNum, HospNum, AccountNum, AdmDate, DcrDate From Billing..tbVelkMaster "
                       "Where %1 >= ? And %1 < ? Order By IDNum")
            .arg(column),
        {db::Value(from), db::Value(to)});
    for (const auto& row : accounts.rows()) {
        const QString idnum = row[0].text().trimmed();
        const AccountBalance b = accountBalance(ctx, idnum, postedBefore);
        const std::int64_t payments = b.hospitalCredits + (b.feesCharged - b.feesBalance);
        ctx.exec(QStringLiteral("Insert Into Billing..tbVelkReceivableSchedule (UserID, IDNum, HospNum, AccountNum, "
                                "AdmDate, DcrDate, CutOffDate, HospitalBill, DoctorsFees, Payments, Balance) "
                                "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {db::Value(user), db::Value(idnum), row[1], row[2], row[3], row[4], cutOff,
                  db::Value(db::Currency::fromTenThousandths(b.hospitalCharges)), db::Value(db::Currency::fromTenThousandths(b.feesCharged)),
                  db::Value(db::Currency::fromTenThousandths(payments)), db::Value(db::Currency::fromTenThousandths(b.total()))});
    }
}

// @StartDate, @EndDate, @UserCode: the days' discharged receivable accounts, each with its bill,
// doctors' fees, payments, PHIC and balance summed from all its lines, and the corrections
// posted on those days. The user's earlier rows go first, in the same statement group, so that
// a rerun never doubles them and another user's rows stay.
void dumpDischargeProoflist(ProcCall& call)
{
    const char* proc = "DichargeProoflist_DumpData";
    ProcContext& ctx = call.ctx;
    const db::Value start = dateArgument(call, 0, proc);
    const db::Value end = dateArgument(call, 1, proc);
    const QString user = call.trimmed(2);
    if (start.isNull() || end.isNull())
        throw db::Error(QStringLiteral("%1: the two dates of the day are needed.").arg(QLatin1String(proc)));
    if (user.isEmpty())
        throw db::Error(QStringLiteral("%1: the user code is needed (value 3).").arg(QLatin1String(proc)));
    const db::Value from(QDateTime(start.toDate().date(), QTime(0, 0)));
    const db::Value to(QDateTime(end.toDate().date().addDays(1), QTime(0, 0)));
    const db::Value day(QDateTime(start.toDate().date(), QTime(0, 0)));

    ctx.exec(QStringLiteral("Delete From Billing..tbVelkDischargeProoflist Where UserID = ?"), {user});
    ctx.exec(QStringLiteral(
                 "Insert Into Billing..tbVelkDischargeProoflist (UserID, RowKind, ProofDate, IDNum, HospNum, PatientName, "
                 "AccountNum, AccountName, BusinessClass, AdmDate, DcrDate, HospitalBill, DoctorsFees, Payments, PHIC, Balance) "
                 "Select ?, 'D', ?, IDNum, max(HospNum), max(PatientName), max(AccountNum), max(AccountName), max(BusinessClass), "
                 "max(AdmDate), max(DcrDate), sum(HospitalCharge), sum(FeeCharge), sum(Credit), sum(PHIC), sum(SignedAmount) "
                 "From Billing..vwVelkReceivableLines Where DcrDate >= ? And DcrDate < ? Group By IDNum"),
             {db::Value(user), day, from, to});
    // A correction is a line of its own: the amount negated, or booked to its code's
    // adjustment account.
    ctx.exec(QStringLiteral(
                 "Insert Into Billing..tbVelkDischargeProoflist (UserID, RowKind, ProofDate, IDNum, HospNum, PatientName, "
                 "AccountNum, LineID, TransDate, RefNum, RevenueID, Description, Amount) "
                 "Select ?, 'A', ?, T.IDNum, V.HospNum, "
                 "isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, ''), "
                 "V.AccountNum, T.LineID, T.TransDate, T.RefNum, T.RevenueID, isnull(R.ItemName, T.RevenueID), T.Amount "
                 "From Billing..tbVelkTransactions T "
                 "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
                 "Left Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID "
                 "Left Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
                 "Where T.TransDate >= ? And T.TransDate < ? "
                 "And (T.Amount < 0 Or (isnull(R.ARAdjustCode, '') <> '' And T.ARCode = R.ARAdjustCode))"),
             {db::Value(user), day, from, to});
}

} // namespace

void registerReportsPeriodProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    const auto params = textParams({"@StartDate", "@EndDate", "@CutOffDate", "@UserCode"});
    r.addProcedure(billing, QStringLiteral("sp_VELK_Load_ReceivableSchedule_Cutoff_Current"), params, [](ProcCall& call) {
        loadSchedule(call, ScheduleBy::Admission, "sp_VELK_Load_ReceivableSchedule_Cutoff_Current");
    });
    r.addProcedure(billing, QStringLiteral("sp_VELK_Load_ReceivableSchedule_Cutoff_CurrentDischarged"), params,
                   [](ProcCall& call) {
                       loadSchedule(call, ScheduleBy::Discharge, "sp_VELK_Load_ReceivableSchedule_Cutoff_CurrentDischarged");
                   });
    // The name is spelled as the prooflist has always called it.
    r.addProcedure(billing, QStringLiteral("DichargeProoflist_DumpData"), textParams({"@StartDate", "@EndDate", "@UserCode"}),
                   dumpDischargeProoflist);
}

} // namespace server
