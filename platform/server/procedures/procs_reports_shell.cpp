// Procedures behind the reports of the application shell: the look-up of a document by its
// reference number, and the preparation of the consolidated receivables of a patient.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include <map>

namespace server {
namespace {

// Billing..sp_VELK_SearchRefNum @RefNum: one row per admission or visit that has lines of the
// document (charge slip, receipt, allocation document), none when there is no such document.
// A blank reference names no document, although lines posted without one carry it.
void searchRefNum(ProcCall& call)
{
    const QString refNum = call.trimmed(0);
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select RefNum, IDNum, HospNum, min(TransDate) as TransDate From Billing..tbVelkTransactions "
                       "Where RefNum = ? and ? <> '' Group By RefNum, IDNum, HospNum Order By min(LineID)"),
        {refNum, refNum}));
}

QString statusText(const db::Value& v)
{
    switch (v.isNull() || v.isEmpty() ? 0 : v.toLong()) {
    case 1: return QStringLiteral("D.A.");
    case 2: return QStringLiteral("B.D.");
    default: return QStringLiteral("O.K.");
    }
}

// Billing..sp_Velk_RepConsolidatedPatientsAR @HospNum: fills Billing..tbVelkRepConsolidatedAR
// anew with every receivable account of the patient and its balances (balances.h).
void consolidatedPatientsAR(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString hospNum = call.trimmed(0);
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkRepConsolidatedAR"));

    db::Recordset accounts = ctx.query(
        QStringLiteral("Select V.IDNum, V.HospNum, V.AdmDate, V.DcrDate, V.DueDate, V.AccountNum, V.AccountStatus, "
                       "isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, ''), "
                       "C.Company "
                       "From Billing..tbVelkMaster V "
                       "Left Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
                       "Left Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                       "Where V.HospNum = ? Order By V.AdmDate, V.IDNum"),
        {hospNum});
    for (const auto& a : accounts.rows()) {
        const QString idnum = a[0].text();
        const AccountBalance b = accountBalance(ctx, idnum);
        const QString company = a[8].isNull() ? QStringLiteral("PERSONAL") : a[8].text();
        ctx.exec(QStringLiteral("Insert Into Billing..tbVelkRepConsolidatedAR (HospNum, PatientName, IDNum, PatientType, "
                                "AdmDate, DcrDate, DueDate, AccountNum, AccountName, AccountStatus, HospitalBill, "
                                "HospitalCredits, HospitalBalance, MedicalFeeBalance, Balance) "
                                "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {a[1], a[7], idnum,
                  isAdmissionNumber(idnum) ? QStringLiteral("IN-PATIENT") : QStringLiteral("OUT-PATIENT"), a[2], a[3],
                  a[4], a[5], company, statusText(a[6]), db::Value(b.hospitalCharges),
                  db::Value(b.hospitalCredits), db::Value(b.hospitalBalance()),
                  db::Value(b.feesBalance), db::Value(b.total())});
    }
}

} // namespace

void registerReportShellProcedures(Registry& r)
{
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_VELK_SearchRefNum"),
                   textParams({"@RefNum"}), searchRefNum);
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Velk_RepConsolidatedPatientsAR"),
                   textParams({"@HospNum"}), consolidatedPatientsAR);
}

} // namespace server
