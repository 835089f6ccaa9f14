// Procedures of the account and collection reports.
#include "platform/db/error.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"

namespace server {

namespace {

// Billing..sp_Velk_RepUnpaidBills '<code>', '<patient type>': the calling workstation's rows of
// the unpaid-bills reports made anew. The code picks a company's accounts, or else the accounts
// of the companies of a business class; the empty text, every receivable account. The patient
// type picks in-patients (I), out-patients (O) or both (A). A row is an account whose lines do
// not come to nought; its figures are the sums of those lines. A split admission is a row under
// each company that holds a share of it, for that share, as the agings and the company
// statements read it.
void repUnpaidBills(ProcCall& call)
{
    const QString code = call.trimmed(0);
    const QString type = call.trimmed(1).toUpper();
    const db::Value connection(call.ctx.connectionId());
    // The accounts are picked before their lines are summed, and each account's name, company
    // and class are taken once after: the lines of every account (hundreds of thousands) neither
    // carry them nor are summed for an account the code leaves out.
    QString where;
    std::vector<db::Value> picks;
    if (type == QLatin1String("I"))
        where = QStringLiteral("A.IDNum In (Select IDNum From Patient_Data..tbPatient)");
    else if (type == QLatin1String("O"))
        where = QStringLiteral("A.IDNum In (Select IDNum From Patient_Data..tbOutPatient)");
    else if (type != QLatin1String("A"))
        throw db::Error(QStringLiteral("sp_Velk_RepUnpaidBills: \"%1\" is none of the patient types I, O and A.")
                            .arg(call.text(1)));
    if (!code.isEmpty()) {
        const bool company = !call.ctx
                                  .scalar(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Where AccountNum = ?"),
                                          {db::Value(code)})
                                  .isNull();
        if (!where.isEmpty())
            where += QStringLiteral(" And ");
        where += company ? QStringLiteral("A.AccountNum = ?") : QStringLiteral("A.ClassCode = ? And A.Personal = 0");
        picks.push_back(db::Value(code));
    }
    // The admissions some picked account holds part of, in both halves (the lines under the
    // admission's own account, the shares under theirs); the accounts themselves after the sums.
    // Each admission's lines are summed once by the admission (in the order of the lines' index)
    // before its shares join them, and an account is found from the admission's own row or its
    // share's, not from the union of both: a join with the union would sum every line again for
    // each of its halves.
    const QString admissions =
        where.isEmpty() ? QString()
                        : QStringLiteral(" Where F.IDNum In (Select A.IDNum From Billing..vwVelkReceivableShareAccounts A Where %1)").arg(where);
    std::vector<db::Value> binds{connection};
    for (int half = 0; half < 3; ++half)
        binds.insert(binds.end(), picks.begin(), picks.end());
    const auto either = [](const char* column) {
        return QStringLiteral("CASE WHEN H.IDNum Is Null THEN O.%1 ELSE H.%1 END AS %1").arg(QLatin1String(column));
    };
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkRepUnpaidBills Where ConnectionID = ?"), {connection});
    call.ctx.exec(
        QStringLiteral(
            "Insert Into Billing..tbVelkRepUnpaidBills (ConnectionID, IDNum, PatientType, HospNum, PatientName, AdmDate, "
            "DcrDate, AccountNum, AccountName, ClassCode, BusinessClass, HospitalBill, Credits, DoctorsFees, Balance) "
            "Select ?, A.IDNum, CASE WHEN A.IDNum In (Select IDNum From Patient_Data..tbOutPatient) THEN 'O' ELSE 'I' END, "
            "A.HospNum, A.PatientName, A.AdmDate, A.DcrDate, isnull(A.AccountNum, ''), A.AccountName, A.ClassCode, A.BusinessClass, "
            "A.HospitalBill, A.Credits, A.DoctorsFees, A.Balance "
            "From (Select S.IDNum, O.HospNum, O.PatientName, O.AdmDate, O.DcrDate, %3, %4, %5, %6, %7, "
            "S.HospitalBill, S.Credits, S.DoctorsFees, S.Balance "
            "From (Select F.IDNum, F.AccountNum, sum(F.HospitalBill) AS HospitalBill, sum(F.Credits) AS Credits, "
            "sum(F.DoctorsFees) AS DoctorsFees, sum(F.Balance) AS Balance "
            "From (Select L.IDNum, V.AccountNum, L.HospitalBill, L.Credits, L.DoctorsFees, L.Balance "
            "From (Select F.IDNum, sum(CASE WHEN F.Side = 'H' THEN F.HospitalCharge ELSE 0 END) AS HospitalBill, "
            "sum(CASE WHEN F.Side = 'H' THEN F.Credit + F.PHIC ELSE 0 END) AS Credits, sum(F.FeeAmount) AS DoctorsFees, "
            "sum(F.SignedAmount) AS Balance "
            "From Billing..vwVelkReceivableLineFigures F%1 Group By F.IDNum) L "
            "Join Billing..tbVelkMaster V On V.IDNum = L.IDNum "
            "Union All "
            "Select F.IDNum, F.AccountNum, CASE WHEN F.Side = 'H' THEN F.HospitalCharge ELSE 0 END, "
            "CASE WHEN F.Side = 'H' THEN F.Credit + F.PHIC ELSE 0 END, F.FeeAmount, F.SignedAmount "
            "From Billing..vwVelkReceivableShareFigures F%1) F "
            "Group By F.IDNum, F.AccountNum Having sum(F.Balance) <> 0) S "
            "Join Billing..vwVelkReceivableAccounts O On O.IDNum = S.IDNum "
            "Left Join Billing..vwVelkReceivableShareFigures H On H.IDNum = S.IDNum And H.AccountNum = isnull(S.AccountNum, '') "
            "And H.AccountNum <> O.AccountNum "
            "Where H.IDNum Is Not Null Or isnull(O.AccountNum, '') = isnull(S.AccountNum, '')) A%2")
            .arg(admissions, where.isEmpty() ? QString() : QStringLiteral(" Where ") + where, either("AccountNum"),
                 either("AccountName"), either("Personal"), either("ClassCode"), either("BusinessClass")),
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
