// Procedures of the period and aging reports: the per-patient receivable schedules, the daily
// discharges prooflist, the Summary of Accounts and the fiscal aging breakdown, which fill the
// calling user's work rows that their reports then read, and the remark kept per report date.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QRegularExpression>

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
    // One statement for every account of the period, each account's lines summed through the
    // cut-off index: asked account by account, a year of a large hospital took tens of thousands
    // of queries. The sums follow the one rule of a balance (balances.h): a line counts with its
    // code's Sign, a code without one by its side; the hospital bill and the payments take the
    // hospital lines, the fees and what was paid of them the doctors' lines. Each figure is
    // rounded to the amount's four places, as an exact sum would be stored.
    // The side as the balance rule reads it, trimmed and in capitals; the usual letters are
    // taken as they are, which spares the trimming on nearly every line.
    const QString side = QStringLiteral("CASE WHEN T.DrCr IN ('D', 'C', 'P') THEN T.DrCr ELSE upper(ltrim(rtrim(T.DrCr))) END");
    const QString sign = QStringLiteral("CASE WHEN isnull(R.Sign, 0) = 0 THEN CASE WHEN %1 = 'C' THEN -1 ELSE 1 END "
                                        "WHEN R.Sign < 0 THEN -1 ELSE 1 END")
                             .arg(side);
    const QString amount = QStringLiteral("isnull(T.Amount, 0)");
    const QString hospital = QStringLiteral("%1 IN ('D', 'C')").arg(side), doctors = QStringLiteral("%1 = 'P'").arg(side);
    const QString sums =
        QStringLiteral("sum(CASE WHEN %1 AND %3 > 0 THEN %4 ELSE 0 END) AS Charges, "
                       "sum(CASE WHEN %1 AND %3 < 0 THEN %4 ELSE 0 END) AS Credits, "
                       "sum(CASE WHEN %2 AND %3 > 0 THEN %4 ELSE 0 END) AS Fees, "
                       "sum(CASE WHEN %2 THEN %3 * %4 ELSE 0 END) AS FeesBalance")
            .arg(hospital, doctors, sign, amount);
    // A year is most of a hospital's admissions: read in order they come quicker than one by
    // one through the date's index, which the repeated column keeps out of use.
    const QString period = QStringLiteral("isnull(%1, %1) >= ? And isnull(%1, %1) < ?").arg(column);
    ctx.exec(QStringLiteral("Insert Into Billing..tbVelkReceivableSchedule (UserID, IDNum, HospNum, AccountNum, "
                            "AdmDate, DcrDate, CutOffDate, HospitalBill, DoctorsFees, Payments, Balance) "
                            "Select ?, ltrim(rtrim(V.IDNum)), V.HospNum, V.AccountNum, V.AdmDate, V.DcrDate, ?, "
                            "round(isnull(L.Charges, 0), 4), round(isnull(L.Fees, 0), 4), "
                            "round(isnull(L.Credits, 0) + isnull(L.Fees, 0) - isnull(L.FeesBalance, 0), 4), "
                            "round(isnull(L.Charges, 0) - isnull(L.Credits, 0) + isnull(L.FeesBalance, 0), 4) "
                            "From Billing..tbVelkMaster V "
                            "Left Join (Select T.IDNum, %2 From Billing..tbVelkTransactions T "
                            "Left Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID "
                            "Where T.TransDate < ? And T.IDNum In (Select IDNum From Billing..tbVelkMaster Where %1) "
                            "Group By T.IDNum) L On L.IDNum = V.IDNum "
                            "Where %1")
                 .arg(period, sums),
             {db::Value(user), cutOff, db::Value(postedBefore), db::Value(from), db::Value(to), db::Value(from), db::Value(to)});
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

// The whole day of a date argument: its start and the start of the next day.
std::pair<QDateTime, QDateTime> wholeDay(const ProcCall& call, size_t slot, const char* proc, const char* what)
{
    const db::Value d = dateArgument(call, slot, proc);
    if (d.isNull())
        throw db::Error(QStringLiteral("%1: the %2 is needed (value %3).").arg(QLatin1String(proc), QLatin1String(what)).arg(slot + 1));
    const QDate day = d.toDate().date();
    return {QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0))};
}

QString userArgument(const ProcCall& call, size_t slot, const char* proc)
{
    const QString user = call.trimmed(slot);
    if (user.isEmpty())
        throw db::Error(QStringLiteral("%1: the user code is needed (value %2).").arg(QLatin1String(proc)).arg(slot + 1));
    return user;
}

// @ReportDate, @Remarks: the remark of a report date. A day holds one remark; saving another
// replaces it, whatever time of the day the caller's date carries.
void insertSummaryOfAccountsRemark(ProcCall& call)
{
    const char* proc = "sp_Velk_InsertSummaryofAccounts";
    const auto [day, next] = wholeDay(call, 0, proc, "report date");
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkSummaryOfAccounts_Remarks Where ReportDate >= ? And ReportDate < ?"),
                  {db::Value(day), db::Value(next)});
    call.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkSummaryOfAccounts_Remarks (ReportDate, Remarks) Values (?, ?)"),
                  {db::Value(day), db::Value(call.text(1))});
}

// A figure summed per admission and account: its value for one line (or one share of a split
// account), over the columns TransDate, SignedAmount, HospitalAmount and FeeAmount, with the
// values its place-holders take.
struct AdmissionFigure {
    const char* name;
    const char* line;
    std::vector<db::Value> binds;
};

// What each company is owed on each admission, summed from the lines: the rows IDNum,
// AccountNum, AgingDate (the discharge, a visit's day), Bucket (its age at `asOf`,
// Billing.dbo.fnVelkAgingBucket) and the figures, the same sums as
// Billing..vwVelkCompanyStatementLines grouped by account and admission. The lines are summed
// per admission straight from their cut-off index and only then put under the admission's
// account beside the split accounts' shares; read through the company lines, every one of
// hundreds of thousands of lines would first take its company and patient and then be sorted.
// The bucket is taken once per row here: a caller that summed five buckets would otherwise call
// the function five times a row. `where` keeps the lines and shares it names; `discharged` keeps
// only the discharged admissions. That test is put on the admission's own row and on the few
// split admissions, never beside `where`: a list of every discharged admission there turned the
// lines' reading from the date's index into a probe per admission, several times slower.
QString companyAdmissionSums(const std::vector<AdmissionFigure>& figures, const QString& where,
                             const std::vector<db::Value>& whereBinds, const db::Value& asOf, std::vector<db::Value>& binds,
                             bool discharged = false)
{
    static const QRegularExpression hospital(QStringLiteral("\\bHospitalAmount\\b")), fee(QStringLiteral("\\bFeeAmount\\b")),
        revenue(QStringLiteral("\\bRevenueID\\b"));
    QStringList outer, lines, shares, carried;
    for (const AdmissionFigure& f : figures) {
        const QString name = QLatin1String(f.name), line = QLatin1String(f.line);
        outer << QStringLiteral("sum(X.%1) AS %1").arg(name);
        carried << QStringLiteral("L.") + name;
        lines << QStringLiteral("sum(%1) AS %2")
                     .arg(QString(line)
                              .replace(hospital, QStringLiteral("CASE WHEN DrCr = 'P' THEN 0 ELSE SignedAmount END"))
                              .replace(fee, QStringLiteral("CASE WHEN DrCr = 'P' THEN SignedAmount ELSE 0 END")),
                          name);
        // A share is no line of any code: it is a charge to its company (see the Billing views).
        shares << QStringLiteral("%1 AS %2").arg(QString(line).replace(revenue, QStringLiteral("'SHARE'")), name);
    }
    binds.push_back(asOf);
    for (int pass = 0; pass < 2; ++pass) {
        for (const AdmissionFigure& f : figures)
            binds.insert(binds.end(), f.binds.begin(), f.binds.end());
        binds.insert(binds.end(), whereBinds.begin(), whereBinds.end());
    }
    return QStringLiteral("Select X.IDNum, X.AccountNum, max(X.AgingDate) AS AgingDate, "
                          "Billing.dbo.fnVelkAgingBucket(max(X.AgingDate), ?) AS Bucket, %1 "
                          "From (Select L.IDNum, V.AccountNum, isnull(V.DcrDate, V.AdmDate) AS AgingDate, %2 "
                          "From (Select IDNum, %3 From Billing..vwVelkSignedLines Where %5 Group By IDNum) L "
                          "Join Billing..tbVelkMaster V On V.IDNum = L.IDNum%6 "
                          "Union All "
                          "Select IDNum, AccountNum, AgingDate, %4 From Billing..vwVelkCompanyShares Where %8%7) X "
                          "Group By X.IDNum, X.AccountNum")
        .arg(outer.join(QStringLiteral(", ")), carried.join(QStringLiteral(", ")), lines.join(QStringLiteral(", ")),
             shares.join(QStringLiteral(", ")), where,
             discharged ? QStringLiteral(" Where V.DcrDate Is Not Null") : QString(),
             discharged ? QStringLiteral(" And IDNum In (Select S.IDNum From Billing..tbVelkMultipleCompanyMaster S "
                                         "Where Exists (Select 1 From Billing..tbVelkMaster D Where D.IDNum = S.IDNum And D.DcrDate Is Not Null))")
                        : QString(),
             discharged ? QStringLiteral("(%1)").arg(where) : where);
}

// The five age buckets of the admissions' balances, summed.
QString bucketSums(const char* balance)
{
    QStringList sums;
    for (int bucket = 1; bucket <= 5; ++bucket)
        sums << QStringLiteral("sum(CASE WHEN A.Bucket = %1 THEN A.%2 ELSE 0 END)").arg(bucket).arg(QLatin1String(balance));
    return sums.join(QStringLiteral(", "));
}

// The codes of the lines that pay an account (a receipt's payment, a company's, a deposit, a
// doctor's fee paid, a salary deduction): what a period's "payments" count. A discount, a
// correction or a charge moved to another admission is no payment: it moves the account's
// charges.
const char* const kPaymentCodes = "'PY', 'CP', 'FP', 'DP', 'SD', 'SF'";

// @FromDate, @ToDate, @AccountNum, @UserID: each account's balance before the from date, what
// was charged (net of the discounts, corrections and moves) and paid on it through the to date,
// and what it owes at the end of that day by age, summed from the lines (the personal accounts as
// one row). The user's earlier rows go first. An admission still in the house (no discharge) is
// aged by no bucket and so counts in no figure, as the agings and the receivables leave it out:
// its age is read from the discharge alone, and a split one's shares are read for the discharged.
// Nearly every admission is neither split nor touched in the period: its lines are summed once
// for the balance alone, the period's charges and payments are read from the period's own lines
// through the date's index, and what it owed before is the balance less the period's movement
// (the sums are exact to the amount's four places, so the difference is what a sum of the earlier
// lines gives). Four figures summed per line and every admission regrouped with the shares took
// twice as long. The split admissions go through the company sums as the other reports read them.
void summaryOfAccountsDump(ProcCall& call)
{
    const char* proc = "sp_VELK_SummaryOfAccounts_Balance_DumpTable";
    const QDateTime from = wholeDay(call, 0, proc, "from date").first;
    const auto [asOf, next] = wholeDay(call, 1, proc, "to date");
    const QString account = call.trimmed(2);
    const QString user = userArgument(call, 3, proc);
    ProcContext& ctx = call.ctx;
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkSummaryOfAccountsBalance Where UserID = ?"), {user});
    const db::Value f(from), n(next), a(asOf);
    // The unsplit admissions: their balance, the period's lines, their age.
    std::vector<db::Value> binds{db::Value(user), a, a, n, f, n};
    const QString unsplit = QStringLiteral(
        "Select L.IDNum, V.AccountNum, V.DcrDate AS AgingDate, "
        "Billing.dbo.fnVelkAgingBucket(V.DcrDate, ?) AS Bucket, "
        "L.Balance - isnull(P.Charges, 0) + isnull(P.Payments, 0) AS BeginBalance, isnull(P.Charges, 0) AS Charges, "
        "isnull(P.Payments, 0) AS Payments, L.Balance "
        "From (Select IDNum, sum(SignedAmount) AS Balance From Billing..vwVelkSignedLines Where TransDate < ? Group By IDNum) L "
        "Join Billing..tbVelkMaster V On V.IDNum = L.IDNum "
        "Left Join (Select IDNum, sum(CASE WHEN RevenueID In (%1) THEN 0 ELSE SignedAmount END) AS Charges, "
        "sum(CASE WHEN RevenueID In (%1) THEN -SignedAmount ELSE 0 END) AS Payments "
        "From Billing..vwVelkSignedLines Where TransDate >= ? And TransDate < ? Group By IDNum) P On P.IDNum = L.IDNum "
        // An admission that owes nothing and did not move in the period adds nothing to any
        // figure or count: a quarter of them, left out before they are sorted by account.
        "Where (L.Balance <> 0 Or P.Charges <> 0 Or P.Payments <> 0) "
        "And Not Exists (Select 1 From Billing..tbVelkMultipleCompanyMaster S Where S.IDNum = L.IDNum)")
                                .arg(QLatin1String(kPaymentCodes));
    const QString charges = QStringLiteral("CASE WHEN TransDate >= ? And isnull(RevenueID, '') Not In (%1) THEN SignedAmount ELSE 0 END")
                                .arg(QLatin1String(kPaymentCodes));
    const QString payments = QStringLiteral("CASE WHEN TransDate >= ? And RevenueID In (%1) THEN -SignedAmount ELSE 0 END")
                                 .arg(QLatin1String(kPaymentCodes));
    const QByteArray chargesText = charges.toLatin1(), paymentsText = payments.toLatin1();
    const QString split = companyAdmissionSums(
        {{"BeginBalance", "CASE WHEN TransDate < ? THEN SignedAmount ELSE 0 END", {f}},
         {"Charges", chargesText.constData(), {f}},
         {"Payments", paymentsText.constData(), {f}},
         {"Balance", "SignedAmount", {}}},
        QStringLiteral("TransDate < ? And IDNum In (Select S.IDNum From Billing..tbVelkMultipleCompanyMaster S "
                       "Where Exists (Select 1 From Billing..tbVelkMaster D Where D.IDNum = S.IDNum And D.DcrDate Is Not Null))"),
        {n}, a, binds);
    binds.insert(binds.end(), {n, db::Value(account), db::Value(account)});
    ctx.exec(QStringLiteral(
                 "Insert Into Billing..tbVelkSummaryOfAccountsBalance (UserID, ReportDate, AccountNum, Company, Admissions, "
                 "BeginBalance, Charges, Payments, Balance, Bucket1, Bucket2, Bucket3, Bucket4, Bucket5) "
                 "Select ?, ?, A.AccountKey, A.Company, sum(CASE WHEN A.Balance <> 0 THEN 1 ELSE 0 END), sum(A.BeginBalance), "
                 "sum(A.Charges), sum(A.Payments), sum(A.Balance), %1 "
                 "From (Select isnull(C.Company, 'PERSONAL') AS Company, "
                 "CASE WHEN C.AccountNum IS NULL THEN '' ELSE B.AccountNum END AS AccountKey, "
                 "B.Bucket, B.BeginBalance, B.Charges, B.Payments, B.Balance "
                 "From (%2 Union All %3) B "
                 "Left Join Build_File..tbCoCompany C On C.AccountNum = B.AccountNum "
                 "Where B.AgingDate < ? And (? = '' Or B.AccountNum = ?)) A "
                 "Group By A.Company, A.AccountKey "
                 "Having sum(A.BeginBalance) <> 0 Or sum(A.Charges) <> 0 Or sum(A.Payments) <> 0 Or sum(A.Balance) <> 0")
                 .arg(bucketSums("Balance"), unsplit, split),
             binds);
}

// @AsOfDate, @UserID, @CutOff: each account's balance at the end of the day by age, hospital bill
// and doctors' fees apart. The charges count up to the day; the payments too with the cut-off
// (1), every payment posted so far without it (0). The user's earlier rows go first. An admission
// still in the house (no discharge) is aged by no bucket, so it counts in no figure, as in the
// summary of accounts.
void generateARSummary(ProcCall& call)
{
    const char* proc = "VELK_GenerateARSummaryReport";
    const auto [asOf, next] = wholeDay(call, 0, proc, "as-of date");
    const QString user = userArgument(call, 1, proc);
    const db::Value cutOff = bitArgument(call, 2, proc);
    ProcContext& ctx = call.ctx;
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkARSummaryReport Where UserID = ?"), {user});
    const db::Value a(asOf), n(next);
    std::vector<db::Value> binds{db::Value(user), a, cutOff};
    const QString sums = companyAdmissionSums(
        {{"Hospital", "HospitalAmount", {}}, {"Fees", "FeeAmount", {}}, {"Balance", "SignedAmount", {}}},
        QStringLiteral("TransDate < ? Or (? = 0 And SignedAmount < 0)"), {n, cutOff}, a, binds, true);
    binds.push_back(n);
    ctx.exec(QStringLiteral(
                 "Insert Into Billing..tbVelkARSummaryReport (UserID, AsOfDate, CutOff, AccountNum, Company, Class, Admissions, "
                 "HospitalBill, DoctorsFees, Balance, Bucket1, Bucket2, Bucket3, Bucket4, Bucket5) "
                 "Select ?, ?, ?, A.AccountKey, A.Company, max(A.Class), count(*), sum(A.Hospital), sum(A.Fees), sum(A.Balance), %1 "
                 "From (Select isnull(C.Company, 'PERSONAL') AS Company, "
                 "CASE WHEN C.AccountNum IS NULL THEN '' ELSE B.AccountNum END AS AccountKey, C.Class, "
                 "B.Bucket, B.Hospital, B.Fees, B.Balance "
                 "From (%2) B "
                 "Left Join Build_File..tbCoCompany C On C.AccountNum = B.AccountNum "
                 "Where B.Balance <> 0 And B.AgingDate < ?) A "
                 "Group By A.Company, A.AccountKey")
                 .arg(bucketSums("Balance"), sums),
             binds);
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
    r.addProcedure(billing, QStringLiteral("sp_Velk_InsertSummaryofAccounts"), textParams({"@ReportDate", "@Remarks"}),
                   insertSummaryOfAccountsRemark);
    r.addProcedure(billing, QStringLiteral("sp_VELK_SummaryOfAccounts_Balance_DumpTable"),
                   textParams({"@FromDate", "@ToDate", "@AccountNum", "@UserID"}), summaryOfAccountsDump);
    r.addProcedure(billing, QStringLiteral("VELK_GenerateARSummaryReport"), textParams({"@AsOfDate", "@UserID", "@CutOff"}),
                   generateARSummary);
}

} // namespace server
