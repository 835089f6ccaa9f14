// Procedures of the account and collection reports.
#include "platform/db/error.h"
#include "platform/server/registry.h"

namespace server {

namespace {

// Billing..sp_Velk_RepUnpaidBills '<code>', '<patient type>': the calling workstation's rows of
// the unpaid-bills reports made anew. The code picks a company's accounts, or else the accounts
// of the companies of a business class; the empty text, every receivable account. The patient
// type picks in-patients (I), out-patients (O) or both (A). A row is an account whose lines do
// not come to nought; its figures are the sums of those lines.
void repUnpaidBills(ProcCall& call)
{
    const QString code = call.trimmed(0);
    const QString type = call.trimmed(1).toUpper();
    const db::Value connection(call.ctx.connectionId());
    std::vector<db::Value> binds{connection};
    QString where = QStringLiteral("1 = 1");
    if (type == QLatin1String("I"))
        where += QStringLiteral(" And L.IDNum In (Select IDNum From Patient_Data..tbPatient)");
    else if (type == QLatin1String("O"))
        where += QStringLiteral(" And L.IDNum In (Select IDNum From Patient_Data..tbOutPatient)");
    else if (type != QLatin1String("A"))
        throw db::Error(QStringLiteral("sp_Velk_RepUnpaidBills: \"%1\" is none of the patient types I, O and A.")
                            .arg(call.text(1)));
    if (!code.isEmpty()) {
        const bool company = !call.ctx
                                  .scalar(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Where AccountNum = ?"),
                                          {db::Value(code)})
                                  .isNull();
        where += company ? QStringLiteral(" And L.AccountNum = ?") : QStringLiteral(" And L.ClassCode = ? And L.Personal = 0");
        binds.push_back(db::Value(code));
    }
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkRepUnpaidBills Where ConnectionID = ?"), {connection});
    call.ctx.exec(
        QStringLiteral(
            "Insert Into Billing..tbVelkRepUnpaidBills (ConnectionID, IDNum, PatientType, HospNum, PatientName, AdmDate, "
            "DcrDate, AccountNum, AccountName, ClassCode, BusinessClass, HospitalBill, Credits, DoctorsFees, Balance) "
            "Select ?, L.IDNum, CASE WHEN L.IDNum In (Select IDNum From Patient_Data..tbOutPatient) THEN 'O' ELSE 'I' END, "
            "max(L.HospNum), max(L.PatientName), max(L.AdmDate), max(L.DcrDate), max(L.AccountNum), max(L.AccountName), "
            "max(L.ClassCode), max(L.BusinessClass), "
            "sum(CASE WHEN L.Side = 'H' THEN L.HospitalCharge ELSE 0 END), "
            "sum(CASE WHEN L.Side = 'H' THEN L.Credit + L.PHIC ELSE 0 END), sum(L.FeeAmount), sum(L.SignedAmount) "
            "From Billing..vwVelkReceivableLines L Where %1 Group By L.IDNum Having sum(L.SignedAmount) <> 0")
            .arg(where),
        binds);
}

} // namespace

void registerReportsAccountsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_Velk_RepUnpaidBills"), textParams({"@Code", "@PatientType"}), repUnpaidBills);
    // The calling workstation, for the reports that read what a procedure prepared for it.
    r.addFunction(billing, QStringLiteral("fnVelkConnectionID"), 0,
                  [](ProcContext& ctx, const std::vector<db::Value>&) { return db::Value(ctx.connectionId()); });
}

} // namespace server
