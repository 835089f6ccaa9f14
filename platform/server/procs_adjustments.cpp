// Procedures of the account-maintenance windows: the partition's fee lines per account, the
// bill before deductions, and the account of the admission header.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/balances.h"
#include "platform/server/fee_split.h"
#include "platform/server/registry.h"

namespace server {
namespace {

// Billing..sp_VELK_LoadProfessionalFees @IDNum, @AccountNum: the doctors' fee lines the account
// carries after the split's assignments, one per doctor: the doctor's code, the name the line
// shows, the amount and the code of the doctor's fee line.
void loadProfessionalFees(ProcCall& call)
{
    std::vector<std::vector<db::Value>> rows;
    for (const DoctorFeeLine& d : feeLinesOnAccount(call.ctx, call.trimmed(0), call.text(1)))
        rows.push_back({d.doctorID, d.description, db::Value::fromScaledCurrency(d.amount), d.revenueID});
    call.results.push_back(db::Recordset(
        {QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("RevenueID")},
        std::move(rows)));
}

// Billing..[sp_VELK_ComputeCompleteHospitalBill_NoDeductions] @IDNum: HospitalBillSummarized,
// what was charged to the hospital bill before any payment, discount or benefit.
void hospitalBillNoDeductions(ProcCall& call)
{
    const AccountBalance b = accountBalance(call.ctx, call.trimmed(0));
    call.results.push_back(
        db::Recordset({QStringLiteral("HospitalBillSummarized")}, {{db::Value::fromScaledCurrency(b.hospitalCharges)}}));
}

// Billing..[sp_VELK_ComputeConfinementMedicalFee_NoDeductions] @IDNum: MedicalFeeSummarized,
// the doctors' fees charged before any payment, discount or benefit.
void medicalFeeNoDeductions(ProcCall& call)
{
    const AccountBalance b = accountBalance(call.ctx, call.trimmed(0));
    call.results.push_back(
        db::Recordset({QStringLiteral("MedicalFeeSummarized")}, {{db::Value::fromScaledCurrency(b.feesCharged)}}));
}

// Billing..sp_VELK_LoadAccountNumFromtbPatient @IDNum: the admission's account and its name,
// "PERSONAL" for an account that is no company (the patient's own hospital number).
void loadAccountNumFromPatient(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select isnull(E.AccountNum, '') as AccountNum, CASE WHEN isnull(E.AccountNum, '') = '' THEN '' "
                       "WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS Company From Patient_Data..tbPatient E "
                       "Left Join Build_File..tbCoCompany C On C.AccountNum = E.AccountNum Where E.IDNum = ?"),
        {call.trimmed(0)}));
}

} // namespace

void registerAdjustmentsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadProfessionalFees"), textParams({"@IDNum", "@AccountNum"}),
                   loadProfessionalFees);
    r.addProcedure(billing, QStringLiteral("sp_VELK_ComputeCompleteHospitalBill_NoDeductions"), textParams({"@IDNum"}),
                   hospitalBillNoDeductions);
    r.addProcedure(billing, QStringLiteral("sp_VELK_ComputeConfinementMedicalFee_NoDeductions"), textParams({"@IDNum"}),
                   medicalFeeNoDeductions);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadAccountNumFromtbPatient"), textParams({"@IDNum"}), loadAccountNumFromPatient);
}

} // namespace server
