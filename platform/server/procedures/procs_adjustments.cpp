// Procedures of the account-maintenance windows: the partition's fee lines per account, the
// bill before deductions, the account of the admission header, and the patient and co-maker
// files (master file, co-makers, credit-investigation remark, emergency-room findings), the
// correction of the account and the zone of an admission; and, in their own block at the end,
// the discounts on an admission's charges.
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include "platform/db/rate.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/counters.h"
#include "platform/server/procedures/fee_split.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QDate>
#include <algorithm>

namespace server {

void registerDiscountProcedures(Registry& r);

namespace {

// Billing..sp_VELK_LoadProfessionalFees @IDNum, @AccountNum: the doctors' fee lines the account
// carries after the split's assignments, one per doctor: the doctor's code, the name the line
// shows, the amount and the code of the doctor's fee line.
void loadProfessionalFees(ProcCall& call)
{
    std::vector<std::vector<db::Value>> rows;
    for (const DoctorFeeLine& d : feeLinesOnAccount(call.ctx, call.trimmed(0), call.text(1)))
        rows.push_back({d.doctorID, d.description, db::Value(d.amount), d.revenueID});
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
        db::Recordset({QStringLiteral("HospitalBillSummarized")}, {{db::Value(b.hospitalCharges)}}));
}

// Billing..[sp_VELK_ComputeConfinementMedicalFee_NoDeductions] @IDNum: MedicalFeeSummarized,
// the doctors' fees charged before any payment, discount or benefit.
void medicalFeeNoDeductions(ProcCall& call)
{
    const AccountBalance b = accountBalance(call.ctx, call.trimmed(0));
    call.results.push_back(
        db::Recordset({QStringLiteral("MedicalFeeSummarized")}, {{db::Value(b.feesCharged)}}));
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

// ---- Patient and co-maker files -------------------------------------------------------------

// A text argument as stored: an empty text keeps no value.
db::Value textOrNull(const ProcCall& call, size_t slot)
{
    const QString t = call.text(slot);
    return t.trimmed().isEmpty() ? db::Value::null() : db::Value(t);
}

// Billing..sp_Velk_Load_Master_File_Info @HospNum: the patient's master-file record as the
// master-file window shows it, the town and province of the zip code in `Town` and the civil
// status, nationality and religion by name. No row for an unknown patient.
void loadMasterFileInfo(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral(
            "Select M.Housestreet as Street, M.Barangay, "
            "CASE WHEN A.ZipCode IS NULL THEN '' ELSE ltrim(rtrim(isnull(A.Town, ''))) + ', ' + isnull(A.Province, '') END as Town, "
            "M.ZipCode, M.TelNumber as TelNo, M.BirthDate as Birthdate, M.SSSGSISNum as SSS, M.Sex, "
            "CASE M.CivilStatus WHEN '0' THEN 'Child' WHEN '1' THEN 'Single' WHEN '2' THEN 'Married' WHEN '3' THEN 'Widow' "
            "WHEN '4' THEN 'Separated' WHEN '5' THEN 'Divorced' ELSE M.CivilStatus END as CivilStatus, "
            "isnull(N.Nationality, M.Nationality) as Nationality, isnull(R.Religion, M.Religion) as Religion, "
            "M.Occupation, M.BarangayCaptain, M.PatientStatus, M.Spouse, M.SpouseAddress, M.SpouseTelNo, "
            "M.Father, M.FatherAddress, M.FatherTelNo, M.Mother, M.MotherAddress, M.MotherTelNo, "
            "M.Employer, M.EmployerAddress, M.EmployerTelNo, M.Contact, M.ContactAddress, M.ContactTelNo, "
            "M.ContactRelation, M.EmployeeNo "
            "From Patient_Data..tbMaster M "
            "Left Join Build_File..tbcoAddress A On A.ZipCode = M.ZipCode "
            "Left Join Build_File..tbCoNationality N On N.NationalityID = M.Nationality "
            "Left Join Build_File..tbCoReligion R On R.ReligionID = M.Religion "
            "Where M.HospNum = ?"),
        {call.trimmed(0)}));
}

// Patient_Data..sp_Velk_Update_Master_File_Info: the 27 values of the master-file window into
// the patient's record. Sex, civil status, nationality, religion and the names are not among
// them and stay; an empty birth date clears it, an empty status takes the blocklist mark away.
// A patient without a record is refused, so that a save never reports a write that did not
// happen.
void updateMasterFileInfo(ProcCall& call)
{
    static const char* const kProc = "sp_Velk_Update_Master_File_Info";
    const QString hospNum = call.trimmed(0);
    if (call.ctx.scalar(QStringLiteral("Select HospNum From Patient_Data..tbMaster Where HospNum = ?"), {hospNum}).isNull())
        throw db::Error(QStringLiteral("%1: the hospital number '%2' has no master-file record.").arg(QLatin1String(kProc), hospNum));
    const db::Value birthDate = dateArgument(call, 5, kProc);
    const QString status = call.trimmed(9).toUpper();
    if (!status.isEmpty() && status != QLatin1String("B"))
        throw db::Error(QStringLiteral("%1: '%2' is not a patient status (value 10).").arg(QLatin1String(kProc), status));
    std::vector<db::Value> binds;
    for (size_t slot : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26})
        binds.push_back(textOrNull(call, slot));
    binds.push_back(birthDate);
    binds.push_back(status.isEmpty() ? db::Value::null() : db::Value(status));
    binds.push_back(hospNum);
    call.ctx.exec(QStringLiteral("Update Patient_Data..tbMaster Set Housestreet = ?, Barangay = ?, ZipCode = ?, TelNumber = ?, "
                                 "SSSGSISNum = ?, Occupation = ?, BarangayCaptain = ?, Spouse = ?, SpouseAddress = ?, "
                                 "SpouseTelNo = ?, Father = ?, FatherAddress = ?, FatherTelNo = ?, Mother = ?, "
                                 "MotherAddress = ?, MotherTelNo = ?, Employer = ?, EmployerAddress = ?, EmployerTelNo = ?, "
                                 "Contact = ?, ContactAddress = ?, ContactTelNo = ?, ContactRelation = ?, EmployeeNo = ?, "
                                 "BirthDate = ?, PatientStatus = ? Where HospNum = ?"),
                  binds);
}

// The co-maker file's columns in the order the co-maker grid shows them, named as the
// promissory note reads one co-maker, and the remarks after them.
const QStringList& coMakerColumns()
{
    static const QStringList c{QStringLiteral("code"),          QStringLiteral("LastName"),
                               QStringLiteral("FirstName"),     QStringLiteral("MiddleName"),
                               QStringLiteral("Barangay"),      QStringLiteral("ZipCode"),
                               QStringLiteral("TelNo"),         QStringLiteral("Relationship"),
                               QStringLiteral("Employer Name"), QStringLiteral("Employer Address"),
                               QStringLiteral("Employer Tel. No."), QStringLiteral("Remarks")};
    return c;
}

// A text for LIKE that matches itself only: the pattern characters escaped with '!'.
QString likeLiteral(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[')
            out += u'!';
        out += c;
    }
    return out;
}

// Billing..sp_Velk_Load_CoMakers @Search: the co-maker whose code the text is; otherwise the
// co-makers whose last name begins with it; every co-maker for an empty text. By name.
void loadCoMakers(ProcCall& call)
{
    const QString search = call.trimmed(0).toUpper();
    const QString select = QStringLiteral(
        "Select C.CoMakerCode, C.LastName, C.FirstName, C.MiddleName, C.Street, C.ZipCode, C.TelNo, C.Relationship, "
        "C.EmployerName, C.EmployerAddress, C.EmployerTelNo, R.Remarks From Billing..tbVelkCoMaker C "
        "Left Join Billing..tbVelkCoMakerRemarks R On R.CoMakerCode = C.CoMakerCode ");
    const QString order = QStringLiteral(" Order By C.LastName, C.FirstName, C.MiddleName, C.CoMakerCode");
    db::Recordset rs;
    if (search.isEmpty()) {
        rs = call.ctx.query(select + order.trimmed());
    } else {
        rs = call.ctx.query(select + QStringLiteral("Where upper(C.CoMakerCode) = ?"), {search});
        if (rs.eof())
            rs = call.ctx.query(select + QStringLiteral("Where upper(C.LastName) like ? escape '!'") + order,
                                {likeLiteral(search) + QLatin1Char('%')});
    }
    call.results.push_back(db::Recordset(coMakerColumns(), rs.rows()));
}

// Billing..sp_Velk_Load_PxProm @CoMakerCode: the patients of the promissory notes the co-maker
// signed, as maker or as one of the co-makers, with the dates of the admission or visit. The
// columns in the order the co-maker file's patient grid shows them.
void loadPatientsOfCoMaker(ProcCall& call)
{
    const QString code = call.trimmed(0);
    const db::Recordset rs = call.ctx.query(
        QStringLiteral(
            "Select P.IDNum, "
            "isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') as PatientName, "
            "ltrim(isnull(M.Housestreet, '') + ' ' + isnull(M.Barangay, '') + ' ' + isnull(A.Town, '')) as Address, "
            "M.TelNumber as ContactNumber, isnull(I.AdmDate, O.AdmDate) as AdmissionDate, "
            "isnull(I.DcrDate, O.DcrDate) as DischargedDate "
            "From Billing..tbVelkPromisory P "
            "Left Join Patient_Data..tbPatient I On I.IDNum = P.IDNum "
            "Left Join Patient_Data..tbOutPatient O On O.IDNum = P.IDNum "
            "Left Join Patient_Data..tbMaster M On M.HospNum = isnull(I.HospNum, O.HospNum) "
            "Left Join Build_File..tbcoAddress A On A.ZipCode = M.ZipCode "
            "Where ? in (P.MakerCode, P.CoMakerCode, P.CoMaker3, P.CoMaker4, P.CoMaker5) "
            "Order By isnull(I.AdmDate, O.AdmDate), P.IDNum"),
        {code});
    call.results.push_back(rs);
}

// The next free co-maker code: "CM" and four digits after the largest in use.
QString nextCoMakerCode(ProcContext& ctx)
{
    const db::Recordset rs =
        ctx.query(QStringLiteral("Select CoMakerCode From Billing..tbVelkCoMaker Where CoMakerCode like 'CM%'"));
    int last = 0;
    for (const auto& row : rs.rows()) {
        bool ok = false;
        const int n = row[0].text().mid(2).trimmed().toInt(&ok);
        if (ok)
            last = std::max(last, n);
    }
    return QStringLiteral("CM%1").arg(last + 1, 4, 10, QLatin1Char('0'));
}

// Billing..sp_Velk_Save_CoMaker: code, last, first and middle name, street, zip code,
// telephone, user, relationship, employer's name, address and telephone. The code "NEW" adds
// a co-maker under the next free code; any other code changes that co-maker, and an unknown one
// is refused. Texts are kept as sent.
void saveCoMaker(ProcCall& call)
{
    const QString code = call.trimmed(0);
    std::vector<db::Value> values;
    for (size_t slot : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11})
        values.push_back(textOrNull(call, slot));
    values.push_back(call.trimmed(7));
    values.push_back(call.ctx.now());
    if (code.compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0) {
        values.insert(values.begin(), nextCoMakerCode(call.ctx));
        call.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkCoMaker (CoMakerCode, LastName, FirstName, MiddleName, Street, "
                                     "ZipCode, TelNo, Relationship, EmployerName, EmployerAddress, EmployerTelNo, UserID, "
                                     "PostedDate) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      values);
        return;
    }
    values.push_back(code);
    const int changed = call.ctx.exec(
        QStringLiteral("Update Billing..tbVelkCoMaker Set LastName = ?, FirstName = ?, MiddleName = ?, Street = ?, ZipCode = ?, "
                       "TelNo = ?, Relationship = ?, EmployerName = ?, EmployerAddress = ?, EmployerTelNo = ?, UserID = ?, "
                       "PostedDate = ? Where CoMakerCode = ?"),
        values);
    if (changed == 0)
        throw db::Error(QStringLiteral("sp_Velk_Save_CoMaker: there is no co-maker '%1'.").arg(code));
}

// Billing..sp_Velk_Delete_CoMaker @CoMakerCode. A co-maker who stands on a promissory note
// stays: the error names the notes, so the office knows which ones to change first.
void deleteCoMaker(ProcCall& call)
{
    const QString code = call.trimmed(0);
    const db::Recordset notes = call.ctx.query(
        QStringLiteral("Select PnNumber From Billing..tbVelkPromisory "
                       "Where ? in (MakerCode, CoMakerCode, CoMaker3, CoMaker4, CoMaker5) Order By PnNumber"),
        {code});
    if (!notes.eof()) {
        QStringList numbers;
        for (const auto& row : notes.rows())
            numbers << row[0].text();
        throw db::Error(QStringLiteral("The co-maker %1 stands on the promissory note(s) %2 and cannot be deleted.")
                            .arg(code, numbers.join(QStringLiteral(", "))));
    }
    if (call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkCoMaker Where CoMakerCode = ?"), {code}) == 0)
        throw db::Error(QStringLiteral("sp_Velk_Delete_CoMaker: there is no co-maker '%1'.").arg(code));
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkCoMakerRemarks Where CoMakerCode = ?"), {code});
}

// Billing..sp_VELK_UpdateRemarks @IDNum, @Remarks, @ApprovedBy: the credit investigator's
// remark on an admission and who approved it (the admission's `Remarks`, which the patient
// search reads back). An unknown admission is refused rather than reported as saved.
void updateRemarks(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    const int changed = call.ctx.exec(QStringLiteral("Update Patient_Data..tbPatient Set Remarks = ?, ApprovedBy = ? Where IDNum = ?"),
                                      {textOrNull(call, 1), textOrNull(call, 2), idnum});
    if (changed == 0)
        throw db::Error(QStringLiteral("sp_VELK_UpdateRemarks: there is no admission '%1'.").arg(idnum));
}

// Billing..sp_VELK_LoadERFindings @IDNum: the patient's name and what the emergency room found
// on the out-patient visit; no row for a visit without findings.
void loadERFindings(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') as PxName, "
                       "F.Findings "
                       "From Patient_Data..tbERFindings F "
                       "Join Patient_Data..tbOutPatient O On O.IDNum = F.IDNum "
                       "Left Join Patient_Data..tbMaster M On M.HospNum = O.HospNum "
                       "Where F.IDNum = ?"),
        {call.trimmed(0)}));
}

// ---- Corrections of the account and the zone ----------------------------------------------

// Whether the number is an admission (all digits) rather than a visit; a db::Error naming the
// procedure for one that does not exist.
bool existingEncounter(ProcContext& ctx, const QString& idnum, const char* procedure)
{
    const bool admission = isAdmissionNumber(idnum);
    const db::Value found = ctx.scalar(admission ? QStringLiteral("Select IDNum From Patient_Data..tbPatient Where IDNum = ?")
                                                 : QStringLiteral("Select IDNum From Patient_Data..tbOutPatient Where IDNum = ?"),
                                       {idnum});
    if (idnum.isEmpty() || found.isNull())
        throw db::Error(QStringLiteral("%1: there is no admission or visit '%2'.").arg(QLatin1String(procedure), idnum));
    return admission;
}

// An admission split among companies keeps its account while the split stands: the primary's
// share is what the others do not hold, so a new account would take over the old one's share and
// every payment it made, and the companies' statements would no longer agree with the ledger.
// Nor while another company's payments by share stand on it (a partition removed since): those
// are reversed first. The refusal names the companies and what to do first.
void refuseAccountChangeOfSplit(ProcContext& ctx, const char* proc, const QString& idnum, const QString& current)
{
    const std::vector<AccountShare> shares = splitShares(ctx, idnum);
    if (shares.size() > 1) {
        QStringList accounts;
        for (const AccountShare& s : shares)
            accounts << s.account;
        throw db::Error(QStringLiteral("%1: '%2' is split among %3; its account cannot be changed while it is split. "
                                       "Remove the partition first.")
                            .arg(QLatin1String(proc), idnum, accounts.join(QStringLiteral(", "))));
    }
    const QHash<QString, AccountPaid> paid = paidByAccount(ctx, idnum);
    QStringList byShare;
    for (auto it = paid.begin(); it != paid.end(); ++it)
        if (it.key().trimmed().compare(current, Qt::CaseInsensitive) != 0 && !it.key().trimmed().isEmpty()
            && !shares.empty() && (!it->hospital.isZero() || !it->fees.isZero()))
            byShare << QStringLiteral("'%1' (%2)").arg(it.key().trimmed(), (it->hospital + it->fees).grouped());
    if (!byShare.isEmpty()) {
        byShare.sort();
        throw db::Error(QStringLiteral("%1: '%2' has payments by share of %3 standing; its account cannot be changed until "
                                       "they are reversed.")
                            .arg(QLatin1String(proc), idnum, byShare.join(QStringLiteral(", "))));
    }
}

// Billing..sp_VELK_UpdateAccountNum @IDNum, @AccountNum, @UserID: moves the admission or visit
// and its receivable account to another paying account, and notes the change (old account, new
// account, who, when) in the account's history. The lines already posted keep the account they
// were posted to; the ledger, the statements and the allocation lists read the account of the
// admission and of its receivable account. An empty account is refused, and so is a split
// admission's (refuseAccountChangeOfSplit); a stored split that no longer divides anything
// follows the admission to its new account, through the split's one writer.
void updateAccountNum(ProcCall& call)
{
    static const char* const kProc = "sp_VELK_UpdateAccountNum";
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const QString account = call.trimmed(1);
    const bool admission = existingEncounter(ctx, idnum, kProc);
    if (account.isEmpty())
        throw db::Error(QStringLiteral("%1: the new account of '%2' is empty.").arg(QLatin1String(kProc), idnum));
    const db::Value old = ctx.scalar(admission ? QStringLiteral("Select AccountNum From Patient_Data..tbPatient Where IDNum = ?")
                                               : QStringLiteral("Select AccountNum From Patient_Data..tbOutPatient Where IDNum = ?"),
                                     {idnum});
    const QString current =
        ctx.scalar(QStringLiteral("Select AccountNum From Billing..tbVelkMaster Where IDNum = ?"), {idnum}).text().trimmed();
    refuseAccountChangeOfSplit(ctx, kProc, idnum, current.isEmpty() ? old.text().trimmed() : current);
    ctx.exec(admission ? QStringLiteral("Update Patient_Data..tbPatient set AccountNum = ? Where IDNum = ?")
                       : QStringLiteral("Update Patient_Data..tbOutPatient set AccountNum = ? Where IDNum = ?"),
             {account, idnum});
    if (!ctx.scalar(QStringLiteral("Select IDNum From Billing..tbVelkMultipleCompanyMaster Where IDNum = ?"), {idnum}).isNull()) {
        const Registry::Procedure* split =
            ctx.server().registry().procedure(QStringLiteral("Billing"), QStringLiteral("sp_VELK_MultipleCompany"));
        if (!split)
            throw db::Error(QStringLiteral("%1: sp_VELK_MultipleCompany is not available.").arg(QLatin1String(kProc)));
        ProcCall primary{ctx, {}, {}, {}};
        primary.args.push_back(db::Value(idnum));
        primary.args.push_back(db::Value(account));
        while (primary.args.size() < split->params.size())
            primary.args.push_back(primary.args.size() == 13 ? db::Value(call.trimmed(2)) : split->params[primary.args.size()].defaultValue);
        split->body(primary);
    }
    ctx.exec(QStringLiteral("Update Billing..tbVelkMaster set AccountNum = ? Where IDNum = ?"), {account, idnum});
    ctx.exec(QStringLiteral("Insert into Billing..tbVelkAccountNumHistory (IDNum, OldAccountNum, NewAccountNum, UserID, ChangeDate) "
                            "values (?, ?, ?, ?, ?)"),
             {idnum, old, account, call.trimmed(2), ctx.now()});
}

// Billing..sp_VELK_SaveZoning @IDNum, @Zone, @DcrDate, @HospitalBill, @MedicalFee: the zone of
// the admission or visit, with the discharge date and the two amounts as the window sent them;
// a later save replaces the row. The call names no user: the row notes the user whose log-in
// is the latest one still open.
void saveZoning(ProcCall& call)
{
    static const char* const kProc = "sp_VELK_SaveZoning";
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    existingEncounter(ctx, idnum, kProc);
    const QString zone = call.trimmed(1);
    if (zone.isEmpty())
        throw db::Error(QStringLiteral("%1: the zone of '%2' is empty.").arg(QLatin1String(kProc), idnum));
    const db::Value discharged = dateArgument(call, 2, kProc);
    const db::Value user = ctx.scalar(QStringLiteral(
        "Select EmployeeID From Billing..tbBilling_UserLogin Where LogOutDate is null Order By logsequence desc"));
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkZoning Where IDNum = ?"), {idnum});
    ctx.exec(QStringLiteral("Insert into Billing..tbVelkZoning (IDNum, Zone, DcrDate, HospitalBill, MedicalFee, UserID, ZonedDate) "
                            "values (?, ?, ?, ?, ?, ?, ?)"),
             {idnum, zone, discharged, call.text(3), call.text(4), user, ctx.now()});
}

} // namespace

void registerPackageProcedures(Registry& r);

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
    r.addProcedure(billing, QStringLiteral("sp_Velk_Load_Master_File_Info"), textParams({"@HospNum"}), loadMasterFileInfo);
    r.addProcedure(QStringLiteral("Patient_Data"), QStringLiteral("sp_Velk_Update_Master_File_Info"),
                   textParams({"@HospNum",         "@Street",          "@Barangay",     "@ZipCode",       "@TelNo",
                               "@Birthdate",       "@SSS",             "@Occupation",   "@BarangayCaptain", "@PatientStatus",
                               "@Spouse",          "@SpouseAddress",   "@SpouseTelNo",  "@Father",        "@FatherAddress",
                               "@FatherTelNo",     "@Mother",          "@MotherAddress", "@MotherTelNo",  "@Employer",
                               "@EmployerAddress", "@EmployerTelNo",   "@Contact",      "@ContactAddress", "@ContactTelNo",
                               "@ContactRelation", "@EmployeeNo"}),
                   updateMasterFileInfo);
    r.addProcedure(billing, QStringLiteral("sp_Velk_Load_CoMakers"), textParams({"@Search"}), loadCoMakers);
    r.addProcedure(billing, QStringLiteral("sp_Velk_Load_PxProm"), textParams({"@CoMakerCode"}), loadPatientsOfCoMaker);
    r.addProcedure(billing, QStringLiteral("sp_Velk_Save_CoMaker"),
                   textParams({"@CoMakerCode", "@LastName", "@FirstName", "@MiddleName", "@Street", "@ZipCode", "@TelNo",
                               "@UserID", "@Relationship", "@EmployerName", "@EmployerAddress", "@EmployerTelNo"}),
                   saveCoMaker);
    r.addProcedure(billing, QStringLiteral("sp_Velk_Delete_CoMaker"), textParams({"@CoMakerCode"}), deleteCoMaker);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateRemarks"), textParams({"@IDNum", "@Remarks", "@ApprovedBy"}),
                   updateRemarks);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadERFindings"), textParams({"@IDNum"}), loadERFindings);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateAccountNum"), textParams({"@IDNum", "@AccountNum", "@UserID"}),
                   updateAccountNum);
    r.addProcedure(billing, QStringLiteral("sp_VELK_SaveZoning"),
                   textParams({"@IDNum", "@Zone", "@DcrDate", "@HospitalBill", "@MedicalFee"}), saveZoning);
    registerDiscountProcedures(r);
    registerPackageProcedures(r);
}

} // namespace server

// ---- Discounts on an admission's charges: the types and their rates, the lines a discount is
// computed on, the discount standing on the admission, the control number, and the save's
// details, items and charge lines.
namespace server {
namespace {

// An amount times a rate in percent, to whole centavos with a half going to the even centavo.
db::Currency discPercentOf(db::Currency base, double percent)
{
    return base.timesToCents(db::rateOf(percent).tenThousandths(), 100LL * 10000);
}

// The result of another registered procedure of the Billing database, called with the
// admission as its one argument: the discount lines reuse the bill breakdown's figures.
db::Recordset discCallBilling(ProcContext& ctx, const char* name, const QString& idnum)
{
    const Registry::Procedure* p = ctx.server().registry().procedure(QStringLiteral("Billing"), QLatin1String(name));
    if (!p)
        throw db::Error(QStringLiteral("%1 is not available.").arg(QLatin1String(name)));
    ProcCall c{ctx, {db::Value(idnum)}, {}, {}};
    for (size_t i = 1; i < p->params.size(); ++i)
        c.args.push_back(p->params[i].defaultValue);
    p->body(c);
    return c.results.empty() ? db::Recordset() : c.results.front();
}

// A field of a row of `rs` by name; a missing field is an error, never a read past the row.
const db::Value& discField(const db::Recordset& rs, const std::vector<db::Value>& row, const char* name)
{
    const int i = rs.fieldIndex(QLatin1String(name));
    if (i < 0 || size_t(i) >= row.size())
        throw db::Error(QStringLiteral("The discount lines need the field %1.").arg(QLatin1String(name)));
    return row[size_t(i)];
}

struct DiscRate {
    QString revenueID;
    double percent = 0;
    QString netOfPhic;
};

// A type's rates for an account: the account's own rows, else the rows for every account.
std::vector<DiscRate> discRates(ProcContext& ctx, const QString& code, const QString& account)
{
    std::vector<DiscRate> out;
    for (const QString& which : {account, QString()}) {
        const db::Recordset rs = ctx.query(
            QStringLiteral("Select RevenueID, Percentage, NetOfPHIC From Build_File..tbCoDiscountRate "
                           "Where DiscountCode = ? and isnull(AccountNum, '') = ? Order By RevenueID, RateID"),
            {code, which});
        for (const auto& r : rs.rows())
            out.push_back({r[0].text().trimmed(), r[1].toDouble(), r[2].text().trimmed().toUpper()});
        if (!out.empty() || which.isEmpty())
            break;
    }
    return out;
}

// Billing..sp_Billing_DiscType @FormType, @Search: the discount types as the list shows them,
// the code in two characters, two blanks and the description.
void discTypes(ProcCall& call)
{
    const db::Recordset rs = call.ctx.query(
        QStringLiteral("Select DiscountCode, Description From Build_File..tbCoDiscountType Order By DiscountCode"));
    std::vector<std::vector<db::Value>> rows;
    for (const auto& r : rs.rows())
        rows.push_back({r[0].text().trimmed().leftJustified(2) + QStringLiteral("  ") + r[1].text().trimmed()});
    call.results.push_back(db::Recordset({QStringLiteral("DiscountType")}, std::move(rows)));
}

// BILLING..sp_Billing_LoadDiscountRates @DiscountCode, @AccountNum, @Spare, @IDNum: the type's
// rates by position (revenue code, percent, net-of-PHIC flag).
void loadDiscountRates(ProcCall& call)
{
    std::vector<std::vector<db::Value>> rows;
    for (const DiscRate& r : discRates(call.ctx, call.trimmed(0).toUpper(), call.trimmed(1)))
        rows.push_back({r.revenueID, r.percent, r.netOfPhic});
    call.results.push_back(
        db::Recordset({QStringLiteral("RevenueID"), QStringLiteral("Percentage"), QStringLiteral("NetOfPHIC")}, std::move(rows)));
}

// Billing..sp_Billing_SearchComputedDiscount @IDNum, @DiscountCode: the discount of that type
// standing on the admission (its lines summed, reversals included) with the reference of its
// latest posting; no row when it nets to nothing.
void searchComputedDiscount(ProcCall& call)
{
    const QString idnum = call.trimmed(0), code = call.trimmed(1).toUpper();
    const db::Value net = call.ctx.scalar(
        QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkTransactions Where IDNum = ? and RevenueID = ? and DrCr = 'C'"),
        {idnum, code});
    std::vector<std::vector<db::Value>> rows;
    if (!storedMoney(net).isZero()) {
        const db::Value ref = call.ctx.scalar(
            QStringLiteral("Select top 1 RefNum From Billing..tbVelkTransactions Where IDNum = ? and RevenueID = ? and DrCr = 'C' "
                           "and Amount > 0 Order By LineID Desc"),
            {idnum, code});
        rows.push_back({ref.text().trimmed(), db::Value(storedMoney(net))});
    }
    call.results.push_back(db::Recordset({QStringLiteral("RefNum"), QStringLiteral("Amount")}, std::move(rows)));
}

// Billing.dbo.fn_CheckIfSeniorCitizen(@IDNum): 1 for a senior citizen: the admission's own flag
// when it is set, else an age of 60 or more on the day of admission.
db::Value checkIfSeniorCitizen(ProcContext& ctx, const std::vector<db::Value>& args)
{
    const QString idnum = args.empty() ? QString() : args[0].text().trimmed();
    const db::Value flag = ctx.scalar(QStringLiteral("Select SeniorCitizen From Patient_Data..tbPatient2 Where IDNum = ?"), {idnum});
    if (!flag.isNull() && !flag.isEmpty())
        return int(flag.toBool() ? 1 : 0);
    const db::Recordset rs = ctx.query(
        QStringLiteral("Select M.BirthDate, E.AdmDate From (Select HospNum, AdmDate From Patient_Data..tbPatient Where IDNum = ? "
                       "Union All Select HospNum, AdmDate From Patient_Data..tbOutPatient Where IDNum = ?) E "
                       "Join Patient_Data..tbMaster M On M.HospNum = E.HospNum"),
        {idnum, idnum});
    if (rs.rows().empty() || rs.rows()[0][0].isNull() || rs.rows()[0][1].isNull())
        return 0;
    const QDate born = rs.rows()[0][0].toDate().date(), admitted = rs.rows()[0][1].toDate().date();
    return int(db::wholeYears(born, admitted) >= 60 ? 1 : 0);
}

const char* const kDiscGroupNames[] = {"ROOM AND BOARD", "DRUGS AND MEDICINES", "LAB/X-RAY/OTHERS", "OPERATING ROOM"};

// The group of a PHIC type ("1" to "4"; any other is the other charges, last).
int discGroup(const QString& medicareType)
{
    const int g = medicareType.trimmed().toInt();
    return g >= 1 && g <= 4 ? g : 5;
}

QString discGroupName(int g) { return g <= 4 ? QLatin1String(kDiscGroupNames[g - 1]) : QStringLiteral("REVENUE CHARGES"); }

struct DiscLine {
    QString revenueID, description, itemID, locationID;
    db::Currency charges, phic;
    int group = 5;
};

// Billing..spBilling_SearchItemsForDiscount (and _PerItem) @IDNum, @Spare, @DiscountCode: the
// lines a discount is computed on. Per PHIC group a heading (no report line), then one report
// line per revenue code (per item), with the PHIC benefit as the bill breakdown gives it; then
// the doctors, one report line each with revenue code MD and the doctor's code. Each report line
// carries the senior-citizen discount (20 % of charges less PHIC) and the discount at the "GD"
// type's rate for the admission's account.
void searchItemsForDiscount(ProcCall& call, bool perItem)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    // What the other discount types standing on the admission already took from each line: a
    // type is computed on the charges net of them, so that stacked types never take more than
    // a line holds.
    const QString type = call.trimmed(2).toUpper();
    QHash<QString, db::Currency> taken; // revenue code (per item: code and item), or "MD" and the doctor
    const auto take = [&](const QString& sql, const std::vector<db::Value>& binds) {
        const db::Recordset rs = ctx.query(sql, binds);
        for (const auto& r : rs.rows())
            taken[r[0].text().trimmed()] += storedMoney(r[1]);
    };
    if (perItem)
        take(QStringLiteral("Select isnull(RevenueID, '') + '|' + isnull(ItemID, ''), sum(isnull(Discount, 0)) "
                            "From Billing..tbVelkDiscountedItems Where IDNum = ? and DiscountCode is not null and DiscountCode <> ? "
                            "Group By RevenueID, ItemID"),
             {idnum, type});
    else
        take(QStringLiteral("Select RevenueID, sum(isnull(Discount, 0)) From Billing..tbVelkDiscountDetails "
                            "Where IDNum = ? and DiscountCode <> ? and isnull(RevenueID, '') <> 'MD' Group By RevenueID"),
             {idnum, type});
    take(QStringLiteral("Select 'MD|' + isnull(T.ItemID, ''), sum(T.Amount) From Billing..tbVelkTransactions T "
                        "Where T.IDNum = ? and T.RevenueID = 'FD' and T.RefNum In (Select ControlNum From "
                        "Billing..tbVelkDiscountDetails Where IDNum = ? and DiscountCode <> ?) Group By T.ItemID"),
         {idnum, idnum, type});
    const auto net = [&](db::Currency charges, const QString& key) { return std::max(db::Currency(), charges - taken.value(key)); };
    QHash<QString, std::pair<QString, QString>> codes; // medicare type, location
    const db::Recordset codeRows = ctx.query(QStringLiteral("Select RevenueID, MedicareType, LocationID From Build_File..tbCoRevenueCode"));
    for (const auto& r : codeRows.rows())
        codes.insert(r[0].text().trimmed(), {r[1].text().trimmed(), r[2].text().trimmed()});

    std::vector<DiscLine> hospital;
    const db::Recordset rs = discCallBilling(
        ctx, perItem ? "sp_BILLING_LoadHospCharges_Columns_PerItem" : "sp_BILLING_LoadHospCharges_Columns", idnum);
    for (const auto& row : rs.rows()) {
        auto f = [&](const char* name) { return discField(rs, row, name); };
        if (!perItem && f("TransType").text().trimmed() == QLatin1String("1"))
            continue; // a group's benefit record: the codes carry their own
        DiscLine l;
        l.revenueID = f("RevenueID").text().trimmed();
        l.charges = storedMoney(f("Amount"));
        if (!perItem)
            l.charges = net(l.charges, l.revenueID);
        l.phic = storedMoney(f("PHIC"));
        if (l.charges.isZero() && l.phic.isZero())
            continue;
        l.group = discGroup(codes.value(l.revenueID).first);
        l.locationID = codes.value(l.revenueID).second;
        if (perItem) {
            l.itemID = f("ItemID").text().trimmed();
            l.charges = net(l.charges, l.revenueID + QLatin1Char('|') + l.itemID);
            l.description = f("ItemDesc").text().trimmed();
            if (l.description.isEmpty())
                l.description = f("Description").text().trimmed();
        } else
            l.description = f("Description").text().trimmed();
        // A line is saved by its description: one without a name of its own goes by its code.
        if (l.description.isEmpty())
            l.description = l.revenueID;
        hospital.push_back(l);
    }
    std::stable_sort(hospital.begin(), hospital.end(), [](const DiscLine& a, const DiscLine& b) { return a.group < b.group; });

    std::vector<DiscLine> doctors;
    const db::Recordset fees = discCallBilling(ctx, perItem ? "sp_BILLING_LoadProfessionalFees_PerItem" : "sp_BILLING_LoadProfessionalFees", idnum);
    for (const auto& row : fees.rows()) {
        DiscLine l;
        l.revenueID = QStringLiteral("MD");
        l.description = discField(fees, row, "Description").text().trimmed();
        l.itemID = discField(fees, row, "ItemID").text().trimmed();
        l.charges = net(storedMoney(discField(fees, row, "Amount")), QStringLiteral("MD|") + l.itemID);
        l.phic = storedMoney(discField(fees, row, "PHIC"));
        l.group = 6;
        if (l.description.isEmpty())
            l.description = l.itemID;
        if (!l.charges.isZero())
            doctors.push_back(l);
    }

    QHash<QString, DiscRate> gsis;
    for (const DiscRate& r : discRates(ctx, QStringLiteral("GD"), splitPrimaryAccount(ctx, idnum)))
        if (!gsis.contains(r.revenueID))
            gsis.insert(r.revenueID, r);

    std::vector<std::vector<db::Value>> out;
    auto money = [](db::Currency a) { return db::Value(a); };
    auto heading = [&](int group, const QString& name) {
        out.push_back({QString(), name, money(db::Currency()), money(db::Currency()), QStringLiteral("N"), QString::number(group), QString(), QString(),
                       money(db::Currency()), money(db::Currency())});
    };
    auto line = [&](const DiscLine& l) {
        const db::Currency net = l.charges - l.phic;
        const db::Currency senior = std::max(discPercentOf(net, 20), db::Currency());
        db::Currency gd;
        if (gsis.contains(l.revenueID)) {
            const DiscRate& r = gsis[l.revenueID];
            gd = discPercentOf(r.netOfPhic == QLatin1String("Y") ? net : l.charges, r.percent);
        }
        out.push_back({l.revenueID, l.description, money(l.charges), money(l.phic), QStringLiteral("Y"), QString::number(l.group),
                       l.itemID, l.locationID, money(senior), money(gd)});
    };
    int open = 0;
    for (const DiscLine& l : hospital) {
        if (l.group != open)
            heading(open = l.group, discGroupName(l.group));
        line(l);
    }
    if (!doctors.empty())
        heading(6, QStringLiteral("PROFESSIONAL FEES"));
    for (const DiscLine& l : doctors)
        line(l);
    call.results.push_back(db::Recordset({"RevenueID", "Description", "Charges", "PHIC", "ReportItem", "ReportOrder", "ItemID",
                                          "LocationID", "SeniorDiscount", "GSISDiscount"},
                                         std::move(out)));
}

// BILLING..sp_BILLING_SeniorDiscountRA @IDNum: the senior-citizen discount on the room and board,
// 20 % of its charges less PHIC.
void seniorDiscountRA(ProcCall& call)
{
    const db::Recordset rs = discCallBilling(call.ctx, "sp_BILLING_LoadHospCharges_Columns", call.trimmed(0));
    db::Currency net;
    for (const auto& row : rs.rows())
        if (discField(rs, row, "TransType").text().trimmed() == QLatin1String("0")
            && discGroup(discField(rs, row, "MedicareType").text()) == 1)
            net += storedMoney(discField(rs, row, "Amount")) - storedMoney(discField(rs, row, "PHIC"));
    call.results.push_back(db::Recordset({QStringLiteral("RoomDisc")},
                                         {{db::Value(std::max(discPercentOf(net, 20), db::Currency()))}}));
}

// Billing..sp_BILLING_DeleteExistingDiscountDetails @IDNum, @DiscountCode: the details and items
// saved before under the type, and items of a save that never summed them.
void deleteExistingDiscountDetails(ProcCall& call)
{
    const QString idnum = call.trimmed(0), code = call.trimmed(1).toUpper();
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkDiscountDetails Where IDNum = ? and DiscountCode = ?"), {idnum, code});
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkDiscountedItems Where IDNum = ? and (DiscountCode = ? or DiscountCode is null)"),
                  {idnum, code});
}

// BILLING..sp_BILLING_SaveDiscountDetails_New: one line of a discount (10 values).
void saveDiscountDetails(ProcCall& call)
{
    static constexpr const char* kName = "sp_BILLING_SaveDiscountDetails_New";
    const QString idnum = call.trimmed(0), code = call.trimmed(1).toUpper();
    if (idnum.isEmpty() || code.isEmpty())
        throw db::Error(QStringLiteral("%1: the admission number and the discount type are needed.").arg(QLatin1String(kName)));
    call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkDiscountDetails (IDNum, DiscountCode, Description, Discount, Gross, "
                                 "ControlNum, PHIC, RevenueID, AccountNum, Remarks) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {idnum, code, call.trimmed(2), numberArgument(call, 3, kName, true), numberArgument(call, 4, kName, true),
                   call.trimmed(5), numberArgument(call, 6, kName, true), call.trimmed(7), call.trimmed(8), call.trimmed(9)});
}

// Billing..sp_Billing_SaveDiscountedItems: one item of a per-item discount (6 values); the
// per-revenue save that ends the save gives it its type and control number.
void saveDiscountedItems(ProcCall& call)
{
    static constexpr const char* kName = "sp_Billing_SaveDiscountedItems";
    const QString idnum = call.trimmed(0);
    if (idnum.isEmpty())
        throw db::Error(QStringLiteral("%1: the admission number is missing.").arg(QLatin1String(kName)));
    call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkDiscountedItems (IDNum, RevenueID, ItemID, Gross, Discount, LocationID) "
                                 "values (?, ?, ?, ?, ?, ?)"),
                  {idnum, call.trimmed(1), call.trimmed(2), numberArgument(call, 3, kName, true),
                   numberArgument(call, 4, kName, true), call.trimmed(5)});
}

// Billing..sp_Billing_SaveDiscountPerRevenue @IDNum, @ControlNum, @DiscountCode, @AccountNum: the
// items of this save stamped with the type and number, and summed per revenue code into details.
void saveDiscountPerRevenue(ProcCall& call)
{
    const QString idnum = call.trimmed(0), control = call.trimmed(1), code = call.trimmed(2).toUpper();
    ProcContext& ctx = call.ctx;
    ctx.exec(QStringLiteral("Update Billing..tbVelkDiscountedItems Set DiscountCode = ?, ControlNum = ? "
                            "Where IDNum = ? and DiscountCode is null"),
             {code, control, idnum});
    const db::Recordset rs = ctx.query(
        QStringLiteral("Select I.RevenueID, isnull(R.ItemName, I.RevenueID) as Description, sum(isnull(I.Gross, 0)) as Gross, "
                       "sum(isnull(I.Discount, 0)) as Discount "
                       "From Billing..tbVelkDiscountedItems I Left Join Build_File..tbCoRevenueCode R On R.RevenueID = I.RevenueID "
                       "Where I.IDNum = ? and I.DiscountCode = ? and I.ControlNum = ? Group By I.RevenueID, R.ItemName "
                       "Order By I.RevenueID"),
        {idnum, code, control});
    for (const auto& r : rs.rows())
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkDiscountDetails (IDNum, DiscountCode, Description, Discount, Gross, "
                                "ControlNum, PHIC, RevenueID, AccountNum, Remarks) values (?, ?, ?, ?, ?, ?, 0, ?, ?, '')"),
                 {idnum, code, r[1].text().trimmed(), r[3], r[2], control, r[0].text().trimmed(), call.trimmed(3)});
}

// BILLING..sp_VELK_SaveCharges_Discount: the first thirteen values of a charge line, written
// by sp_VELK_SaveCharges with its checks; a discount's lines are credits ('C') or doctors'
// lines ('P') only. A type's own line ('C') stands once: a new one (quantity 1) is refused while
// a discount of that type stands unreversed, and a reversal (quantity -1) must name a posting
// of that same type and take back no more than stands of it, so that a discount is never
// posted twice nor reversed under another type. A doctor's line ('P') takes no more than his
// fee on the admission still owes: a fee never falls below what was paid on it.
void saveChargesDiscount(ProcCall& call)
{
    static const char* const kProc = "sp_VELK_SaveCharges_Discount";
    const QString side = call.trimmed(10).toUpper();
    if (side != QLatin1String("C") && side != QLatin1String("P"))
        throw db::Error(QStringLiteral("sp_VELK_SaveCharges_Discount: '%1' is not a side of a discount line (C or P).").arg(side));
    if (side == QLatin1String("P")) {
        const QString idnum = call.trimmed(1), doctor = call.trimmed(5);
        const db::Currency amount = storedMoney(moneyArgument(call, 7, kProc));
        const db::Currency owed = doctorFeeBalance(call.ctx, idnum, doctor);
        if (amount.isPositive() && amount > owed)
            throw db::Error(QStringLiteral("%1: doctor '%2' is owed %3 on '%4'; a discount of %5 would take more than his fee still "
                                           "owes. Reverse the payments on it first. Nothing was saved.")
                                .arg(QLatin1String(kProc), doctor, std::max(owed, db::Currency()).grouped(), idnum, amount.grouped()));
    }
    if (side == QLatin1String("C")) {
        ProcContext& ctx = call.ctx;
        const QString idnum = call.trimmed(1), ref = call.trimmed(3), code = call.trimmed(4).toUpper();
        const db::Value amount = moneyArgument(call, 7, kProc);
        const db::Currency standing = storedMoney(ctx.scalar(
            QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkTransactions Where IDNum = ? and RevenueID = ? and DrCr = 'C'"),
            {idnum, code}));
        const auto shown = [](db::Currency a) { return db::Value(a).text(); };
        if (storedMoney(amount).isNegative()) {
            const db::Value named = ctx.scalar(QStringLiteral("Select top 1 RevenueID From Billing..tbVelkTransactions Where IDNum = ? "
                                                              "and RefNum = ? and DrCr = 'C' and Amount > 0 Order By LineID"),
                                               {idnum, ref});
            if (!named.isNull() && named.text().trimmed().toUpper() != code)
                throw db::Error(QStringLiteral("%1: '%2' is a discount of type '%3'; it cannot be reversed as type '%4'.")
                                    .arg(QLatin1String(kProc), ref, named.text().trimmed(), code));
            if ((standing + storedMoney(amount)).isNegative())
                throw db::Error(QStringLiteral("%1: %2 of type '%3' stands on '%4'; a reversal of %5 takes back more.")
                                    .arg(QLatin1String(kProc), shown(standing), code, idnum, shown(-storedMoney(amount))));
        } else if (storedMoney(amount).isPositive() && !standing.isZero()) {
            throw db::Error(QStringLiteral("%1: a discount of type '%2' of %3 already stands on '%4'; it must be reversed first.")
                                .arg(QLatin1String(kProc), code, shown(standing), idnum));
        }
    }
    const Registry::Procedure* charges = call.ctx.server().registry().procedure(QStringLiteral("Billing"),
                                                                               QStringLiteral("sp_VELK_SaveCharges"));
    if (!charges)
        throw db::Error(QStringLiteral("sp_VELK_SaveCharges_Discount: sp_VELK_SaveCharges is not available."));
    ProcCall line{call.ctx, {}, {}, {}};
    for (size_t i = 0; i < 13; ++i)
        line.args.push_back(db::Value(call.text(i)));
    for (size_t i = line.args.size(); i < charges->params.size(); ++i)
        line.args.push_back(charges->params[i].defaultValue);
    charges->body(line);
}

} // namespace

void registerDiscountProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_Billing_DiscType"), textParams({"@FormType", "@Search"}), discTypes);
    r.addProcedure(billing, QStringLiteral("sp_Billing_LoadDiscountRates"),
                   textParams({"@DiscountCode", "@AccountNum", "@Spare", "@IDNum"}), loadDiscountRates);
    r.addProcedure(billing, QStringLiteral("sp_Billing_SearchComputedDiscount"), textParams({"@IDNum", "@DiscountCode"}),
                   searchComputedDiscount);
    r.addFunction(billing, QStringLiteral("fn_CheckIfSeniorCitizen"), 1, checkIfSeniorCitizen);
    // The per-item search reads the charge lines itself; there is nothing to prepare.
    r.addProcedure(billing, QStringLiteral("Billing_InsertSeniorDiscount"), textParams({"@IDNum", "@Spare", "@DiscountCode"}),
                   [](ProcCall&) {});
    r.addProcedure(billing, QStringLiteral("spBilling_SearchItemsForDiscount"), textParams({"@IDNum", "@Spare", "@DiscountCode"}),
                   [](ProcCall& call) { searchItemsForDiscount(call, false); });
    r.addProcedure(billing, QStringLiteral("spBilling_SearchItemsForDiscount_PerItem"),
                   textParams({"@IDNum", "@Spare", "@DiscountCode"}), [](ProcCall& call) { searchItemsForDiscount(call, true); });
    r.addProcedure(billing, QStringLiteral("sp_BILLING_SeniorDiscountRA"), textParams({"@IDNum"}), seniorDiscountRA);
    r.addProcedure(billing, QStringLiteral("sp_BILLING_GetNewControlNum"), {}, [](ProcCall& call) {
        advanceCounter(call.ctx, QStringLiteral("Billing..tbVelkLastNumber"), QStringLiteral("ControlNum"));
    });
    r.addProcedure(billing, QStringLiteral("sp_BILLING_DeleteExistingDiscountDetails"), textParams({"@IDNum", "@DiscountCode"}),
                   deleteExistingDiscountDetails);
    r.addProcedure(billing, QStringLiteral("sp_BILLING_SaveDiscountDetails_New"),
                   textParams({"@IDNum", "@DiscountCode", "@Description", "@Discount", "@Gross", "@ControlNum", "@PHIC",
                               "@RevenueID", "@AccountNum", "@Remarks"}),
                   saveDiscountDetails);
    r.addProcedure(billing, QStringLiteral("sp_Billing_SaveDiscountedItems"),
                   textParams({"@IDNum", "@RevenueID", "@ItemID", "@Gross", "@Discount", "@LocationID"}), saveDiscountedItems);
    r.addProcedure(billing, QStringLiteral("sp_Billing_SaveDiscountPerRevenue"),
                   textParams({"@IDNum", "@ControlNum", "@DiscountCode", "@AccountNum"}), saveDiscountPerRevenue);
    r.addProcedure(billing, QStringLiteral("sp_VELK_SaveCharges_Discount"),
                   textParams({"@PatientType", "@IDNum", "@HospNum", "@RefNum", "@RevenueID", "@ItemID", "@Quantity", "@Amount",
                               "@UserID", "@RoomID", "@DrCr", "@ARCode", "@Slot13"}),
                   saveChargesDiscount);
}

// ---- package deals, consolidation, the charge slip's account ---------------------------------

namespace {

db::Recordset nineFields(std::vector<std::vector<db::Value>> rows)
{
    return db::Recordset({QStringLiteral("RevenueID"), QStringLiteral("ItemID"), QStringLiteral("Description"),
                          QStringLiteral("Amount"), QStringLiteral("Qty"), QStringLiteral("RefNum"), QStringLiteral("Credit"),
                          QStringLiteral("TransDate"), QStringLiteral("GroupCode")},
                         std::move(rows));
}

QString itemKey(const db::Value& revenue, const db::Value& item)
{
    return revenue.text().trimmed() + QLatin1Char('\x1f') + item.text().trimmed();
}

// The group code of each item of a package, the first listing of an item winning.
QHash<QString, QString> packageGroups(ProcContext& ctx, const QString& packageID)
{
    QHash<QString, QString> groups;
    const db::Recordset items = ctx.query(QStringLiteral("Select RevenueID, ItemID, GroupCode From Build_File..tbCoAdmPackageItem "
                                                         "Where PackageID = ? Order By PackageItemID"),
                                          {packageID});
    for (const auto& r : items.rows()) {
        const QString key = itemKey(r[0], r[1]);
        if (!groups.contains(key))
            groups.insert(key, r[2].text().trimmed());
    }
    return groups;
}

// The debit lines an admission or visit was charged, outside any package deal, in posting order.
db::Recordset chargedLines(ProcContext& ctx, const QString& idnum)
{
    return ctx.query(QStringLiteral("Select T.RevenueID, T.ItemID, isnull(I.ItemName, isnull(R.ItemName, T.ItemID)), T.Amount, "
                                    "T.Quantity, T.RefNum, T.DrCr, T.TransDate "
                                    "From Billing..tbVelkTransactions T "
                                    "Left Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID "
                                    "Left Join Build_File..tbCoRevenueItem I On I.RevenueID = T.RevenueID And I.ItemID = T.ItemID "
                                    "Where T.IDNum = ? And T.DrCr = 'D' And isnull(T.PackageMark, '') = '' Order By T.LineID"),
                     {idnum});
}

std::vector<db::Value> nineOf(const std::vector<db::Value>& line, const QString& group)
{
    return {line[0], line[1], line[2], line[3], line[4], line[5], line[6], line[7], group};
}

// The lines of the saved deal of `packageID`, summary rows left out.
std::vector<std::vector<db::Value>> savedPackageLines(ProcContext& ctx, const QString& idnum, const QString& packageID)
{
    const QHash<QString, QString> groups = packageGroups(ctx, packageID);
    const db::Recordset saved = ctx.query(
        QStringLiteral("Select RevenueID, ItemID, Description, Amount, Quantity, RefNum, Credit, TransDate "
                       "From Billing..tbPackage_Transaction Where IDNum = ? And PackageID = ? And isnull(RevenueID, '') <> '' "
                       "Order By PackageLineID"),
        {idnum, packageID});
    std::vector<std::vector<db::Value>> rows;
    for (const auto& r : saved.rows())
        rows.push_back(nineOf(r, groups.value(itemKey(r[0], r[1]))));
    return rows;
}

// BILLING..spPre_MyPackage @IDNum, @PackageID: the admission's package lines, nine fields:
// the lines its saved deal of that package took, else its charge lines of the package's items.
void myPackage(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    const QString packageID = call.trimmed(1);
    std::vector<std::vector<db::Value>> rows = savedPackageLines(call.ctx, idnum, packageID);
    if (rows.empty()) {
        const QHash<QString, QString> groups = packageGroups(call.ctx, packageID);
        const db::Recordset charged = chargedLines(call.ctx, idnum);
        for (const auto& r : charged.rows()) {
            const auto group = groups.constFind(itemKey(r[0], r[1]));
            if (group != groups.constEnd())
                rows.push_back(nineOf(r, *group));
        }
    }
    call.results.push_back(nineFields(std::move(rows)));
}

// BILLING..spLoadAllPackageII @IDNum: every debit line of the admission outside a deal.
void loadAllPackage(ProcCall& call)
{
    std::vector<std::vector<db::Value>> rows;
    const db::Recordset charged = chargedLines(call.ctx, call.trimmed(0));
    for (const auto& r : charged.rows())
        rows.push_back(nineOf(r, QString()));
    call.results.push_back(nineFields(std::move(rows)));
}

// Billing..SearchPackageTransaction @IDNum, @PackageID: the saved deal's lines.
void searchPackageTransaction(ProcCall& call)
{
    call.results.push_back(nineFields(savedPackageLines(call.ctx, call.trimmed(0), call.trimmed(1))));
}

// Build_file.dbo.Help_SearchAdmPackage @Mode, @Code, @Gender: '1' the package of that code, '2'
// every package; both only those for the patient's sex (or for both), as code and Description.
void searchAdmPackage(ProcCall& call)
{
    const QString gender = call.trimmed(2).toUpper();
    if (call.trimmed(0) == QLatin1String("1"))
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select PackageID as code, Package as Description From Build_File..tbCoAdmPackage "
                           "Where (isnull(Gender, '') = '' Or ? = '' Or upper(Gender) = ?) And PackageID = ? "
                           "Order By Package, PackageID"),
            {gender, gender, call.trimmed(1)}));
    else
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select PackageID as code, Package as Description From Build_File..tbCoAdmPackage "
                           "Where (isnull(Gender, '') = '' Or ? = '' Or upper(Gender) = ?) Order By Package, PackageID"),
            {gender, gender}));
}

// Build_file.dbo.Help_SearchExams @Mode, @RevenueID, @Code: '1' the item of that code, '2' the
// revenue's items whose name begins with the text; with the prices of classes E and F.
void searchExams(ProcCall& call)
{
    const QString text = call.trimmed(2);
    if (call.trimmed(0) == QLatin1String("1"))
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select ItemID as code, ItemName as Description, RateE, RateF From Build_File..tbCoRevenueItem "
                           "Where RevenueID = ? And ItemID = ?"),
            {call.trimmed(1), text}));
    else
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select ItemID as code, ItemName as Description, RateE, RateF From Build_File..tbCoRevenueItem "
                           "Where RevenueID = ? And (? = '' Or ItemName Like ? + '%') Order By ItemName, ItemID"),
            {call.trimmed(1), text, text}));
}

// Build_file.dbo.Help_SearchSection @Mode, @SectionID, @RevenueID: the revenue codes of a section
// ('1' only the one given), as code and Description.
void searchSection(ProcCall& call)
{
    if (call.trimmed(0) == QLatin1String("1"))
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select RevenueID as code, ItemName as Description From Build_File..tbCoRevenueCode "
                           "Where SectionID = ? And RevenueID = ?"),
            {call.trimmed(1), call.trimmed(2)}));
    else
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select RevenueID as code, ItemName as Description From Build_File..tbCoRevenueCode "
                           "Where SectionID = ? Order By RevenueID"),
            {call.trimmed(1)}));
}

// Build_file..sp_Update_ProfFee @RevenueID, @ExamID, @FeeA .. @FeeE: the examination's fees.
void updateProfFee(ProcCall& call)
{
    static constexpr const char* kProc = "sp_Update_ProfFee";
    const QString revenue = call.trimmed(0);
    const QString exam = call.trimmed(1);
    if (call.ctx.scalar(QStringLiteral("Select ItemID From Build_File..tbCoRevenueItem Where RevenueID = ? And ItemID = ?"),
                        {revenue, exam})
            .isNull())
        throw db::Error(QStringLiteral("%1: there is no examination '%2' of revenue code '%3'.")
                            .arg(QLatin1String(kProc), exam, revenue));
    std::vector<db::Value> binds{revenue, exam};
    for (size_t i = 2; i < 7; ++i)
        binds.push_back(numberArgument(call, i, kProc, true));
    call.ctx.exec(QStringLiteral("Delete From Build_File..tbCoExamProfFee Where RevenueID = ? And ItemID = ?"), {revenue, exam});
    call.ctx.exec(QStringLiteral("Insert into Build_File..tbCoExamProfFee (RevenueID, ItemID, ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, "
                                 "ProfFeeE) values (?, ?, ?, ?, ?, ?, ?)"),
                  binds);
}

// BILLING..spPre_SearchPackageDetailsII @PackageID: the package's items in their order.
void searchPackageDetails(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select RevenueID, ItemID, Description, Amount, Quantity as Qty, GroupCode "
                       "From Build_File..tbCoAdmPackageItem Where PackageID = ? Order By PackageItemID"),
        {call.trimmed(0)}));
}

// Prepaid..spPre_GetPackage @PackageID: PackageId and Package.
void getPackage(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select PackageID as PackageId, Package From Build_File..tbCoAdmPackage Where PackageID = ?"),
        {call.trimmed(0)}));
}

// BILLING..spPre_SavePDeal_Reverse / spPre_SavePDealOut_Reverse @IDNum, @UserID: takes back the
// admission's (visit's) saved deal: the negation of each package line not yet reversed.
void reversePackageDeal(ProcCall& call, bool inPatient, const char* proc)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    if (existingEncounter(ctx, idnum, proc) != inPatient)
        throw db::Error(QStringLiteral("%1: '%2' is not %3.")
                            .arg(QLatin1String(proc), idnum, inPatient ? QStringLiteral("an admission") : QStringLiteral("a visit")));
    const db::Recordset lines = ctx.query(
        QStringLiteral("Select LineID, PatientType, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, RoomID, DrCr, ARCode, "
                       "Slot13, AccountNum, PackageMark, PackageValue From Billing..tbVelkTransactions "
                       "Where IDNum = ? And PackageMark = 'PK' And ReversedLineID is null And LineID Not In "
                       "(Select ReversedLineID From Billing..tbVelkTransactions Where ReversedLineID is not null) "
                       "Order By LineID"),
        {idnum});
    const QDateTime now = ctx.now();
    for (const auto& r : lines.rows()) {
        const double quantity = r[6].isNull() ? 0 : r[6].toDouble();
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                "Quantity, Amount, UserID, RoomID, DrCr, ARCode, Slot13, AccountNum, PackageMark, PackageValue, "
                                "ReversedLineID, TransDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {r[1], idnum, r[2], r[3], r[4], r[5], -quantity, db::Value(-r[7].toCurrency()),
                  call.trimmed(1), r[8], r[9], r[10], r[11], r[12], r[13], r[14], r[0], now});
    }
}

void reverseDeal(ProcCall& call) { reversePackageDeal(call, true, "spPre_SavePDeal_Reverse"); }
void reverseDealOut(ProcCall& call) { reversePackageDeal(call, false, "spPre_SavePDealOut_Reverse"); }

// BILLING..spPre_ClearPackageUnused @IDNum / spPre_ClearPackage @IDNum.
void clearPackageUnused(ProcCall& call)
{
    call.ctx.exec(QStringLiteral("Delete From Billing..tbPackage_Unused Where IDNum = ?"), {call.trimmed(0)});
}
void clearPackage(ProcCall& call)
{
    call.ctx.exec(QStringLiteral("Delete From Billing..tbPackage_Transaction Where IDNum = ?"), {call.trimmed(0)});
}

// BILLING..spPre_SavePackageUnused @IDNum, @RevenueID, @ItemID, @Description, @Amount, @Qty,
// @PackageID: one package item the deal left unused.
void savePackageUnused(ProcCall& call)
{
    static constexpr const char* kProc = "spPre_SavePackageUnused";
    const QString idnum = call.trimmed(0);
    existingEncounter(call.ctx, idnum, kProc);
    call.ctx.exec(QStringLiteral("Insert into Billing..tbPackage_Unused (IDNum, RevenueID, ItemID, Description, Amount, Quantity, "
                                 "PackageID) values (?, ?, ?, ?, ?, ?, ?)"),
                  {idnum, call.trimmed(1), call.trimmed(2), call.trimmed(3), numberArgument(call, 4, kProc, true),
                   numberArgument(call, 5, kProc, false), call.trimmed(6)});
}

// BILLING..spPre_SavePackage @IDNum, @RevenueID, @ItemID, @Description, @Amount, @Qty,
// @PackageID, @RefNum, @Credit, @TransDate: one line of the deal, or a summary row.
void savePackage(ProcCall& call)
{
    static constexpr const char* kProc = "spPre_SavePackage";
    const QString idnum = call.trimmed(0);
    existingEncounter(call.ctx, idnum, kProc);
    call.ctx.exec(QStringLiteral("Insert into Billing..tbPackage_Transaction (IDNum, RevenueID, ItemID, Description, Amount, "
                                 "Quantity, PackageID, RefNum, Credit, TransDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {idnum, call.trimmed(1), call.trimmed(2), call.trimmed(3), numberArgument(call, 4, kProc, true),
                   numberArgument(call, 5, kProc, false), call.trimmed(6), call.trimmed(7), call.trimmed(8),
                   dateArgument(call, 9, kProc)});
}

// BILLING..sp_Bill_SavePackage @PackageID, @IDNum: the package the admission took.
void billSavePackage(ProcCall& call)
{
    static constexpr const char* kProc = "sp_Bill_SavePackage";
    const QString packageID = call.trimmed(0);
    const QString idnum = call.trimmed(1);
    existingEncounter(call.ctx, idnum, kProc);
    if (call.ctx.scalar(QStringLiteral("Select PackageID From Build_File..tbCoAdmPackage Where PackageID = ?"), {packageID}).isNull())
        throw db::Error(QStringLiteral("%1: there is no package '%2'.").arg(QLatin1String(kProc), packageID));
    call.ctx.exec(QStringLiteral("Update Patient_Data..tbPatient2 Set PackageID = ? Where IDNum = ?"), {packageID, idnum});
}

// PrePaid..spPre_SaveBillingChargesAndDepartmentsMaster @HospNum, @IDNum, @RequestNum, @ItemID,
// @Amount, @DoctorID, @UserID, @RefNum, @AccountNum, @RevenueID, @PackageID, @Qty: one charge
// line of a package item, marked with its package.
void saveBillingChargesAndDepartments(ProcCall& call)
{
    static constexpr const char* kProc = "spPre_SaveBillingChargesAndDepartmentsMaster";
    const QString idnum = call.trimmed(1);
    const bool admission = existingEncounter(call.ctx, idnum, kProc);
    if (call.trimmed(9).isEmpty())
        throw db::Error(QStringLiteral("%1: the revenue code is missing.").arg(QLatin1String(kProc)));
    call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                 "Quantity, Amount, UserID, DrCr, AccountNum, PackageMark, PackageValue, TransDate) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'D', ?, 'PK', ?, ?)"),
                  {admission ? QStringLiteral("I") : QStringLiteral("O"), idnum, call.trimmed(0), call.trimmed(7),
                   call.trimmed(9), call.trimmed(3), numberArgument(call, 11, kProc, false),
                   numberArgument(call, 4, kProc, true), call.trimmed(6), call.trimmed(8), call.trimmed(10), call.ctx.now()});
}

// BILLING..sp_BILLING_LoadOPDCharges @IDNum: the visit's lines as the consolidation lists them.
void loadOPDCharges(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select T.RefNum, T.TransDate, T.RevenueID, T.ItemID, T.Quantity, "
                       "isnull(I.ItemName, isnull(R.ItemName, T.ItemID)) as Description, T.Amount "
                       "From Billing..tbVelkTransactions T "
                       "Left Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID "
                       "Left Join Build_File..tbCoRevenueItem I On I.RevenueID = T.RevenueID And I.ItemID = T.ItemID "
                       "Where T.IDNum = ? Order By T.LineID"),
        {call.trimmed(0)}));
}

// Billing..sp_BILLING_Consolidate @IDNum, @OPDIdnum, @HospNum, @Amount, @UserID: carries the
// visit into the admission. Per kind of line standing on the visit (its net amount not 0), the
// inverse goes on the visit and the line again on the admission, both naming the other
// encounter, and the admission records the visit: the exact inverse of sp_BILLING_UnConsolidate.
void consolidate(ProcCall& call)
{
    static constexpr const char* kName = "sp_BILLING_Consolidate";
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const QString visit = call.trimmed(1);
    const QString hospNum = call.trimmed(2);
    const QString user = call.trimmed(4);
    const db::Value amount = moneyArgument(call, 3, kName);
    const db::Recordset admission =
        ctx.query(QStringLiteral("Select HospNum, OPDIdnum From Patient_Data..tbPatient Where IDNum = ?"), {idnum});
    if (idnum.isEmpty() || admission.eof())
        throw db::Error(QStringLiteral("%1: '%2' is not an admission.").arg(QLatin1String(kName), idnum));
    const QString owner = admission.rows().front()[0].text().trimmed();
    if (!admission.rows().front()[1].text().trimmed().isEmpty())
        throw db::Error(QStringLiteral("%1: admission '%2' is already consolidated.").arg(QLatin1String(kName), idnum));
    if (!hospNum.isEmpty() && owner.compare(hospNum, Qt::CaseInsensitive) != 0)
        throw db::Error(QStringLiteral("%1: admission '%2' belongs to hospital number '%3', not '%4'.")
                            .arg(QLatin1String(kName), idnum, owner, hospNum));
    const db::Recordset outPatient =
        ctx.query(QStringLiteral("Select HospNum From Patient_Data..tbOutPatient Where IDNum = ?"), {visit});
    if (visit.isEmpty() || outPatient.eof())
        throw db::Error(QStringLiteral("%1: '%2' is not an out-patient visit.").arg(QLatin1String(kName), visit));
    const QString visitOwner = outPatient.rows().front()[0].text().trimmed();
    if (!visitOwner.isEmpty() && visitOwner.compare(owner, Qt::CaseInsensitive) != 0)
        throw db::Error(QStringLiteral("%1: visit '%2' is not of the admission's patient.").arg(QLatin1String(kName), visit));
    if (!ctx.scalar(QStringLiteral("Select IDNum From Patient_Data..tbPatient Where OPDIdnum = ?"), {visit}).isNull())
        throw db::Error(QStringLiteral("%1: visit '%2' is already consolidated.").arg(QLatin1String(kName), visit));
    if (amount.toCurrency().isZero())
        throw db::Error(QStringLiteral("%1: a consolidation of zero amount.").arg(QLatin1String(kName)));

    const db::Recordset standing = ctx.query(
        QStringLiteral("Select RevenueID, ItemID, RefNum, DrCr, ARCode, AccountNum, RoomID, sum(Quantity), sum(Amount) "
                       "From Billing..tbVelkTransactions Where IDNum = ? "
                       "Group By RevenueID, ItemID, RefNum, DrCr, ARCode, AccountNum, RoomID "
                       "Having sum(Amount) <> 0 Order By min(LineID)"),
        {visit});
    if (standing.eof())
        throw db::Error(QStringLiteral("%1: visit '%2' has no charges to carry.").arg(QLatin1String(kName), visit));
    const QDateTime now = ctx.now();
    const QString insert = QStringLiteral(
        "Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
        "Amount, UserID, RoomID, DrCr, ARCode, AccountNum, CarriedIDNum, TransDate) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& r : standing.rows()) {
        const db::Currency sum = r[8].toCurrency();
        const double quantity = r[7].isNull() ? 0 : r[7].toDouble();
        ctx.exec(insert, {QStringLiteral("O"), visit, visitOwner.isEmpty() ? owner : visitOwner, r[2], r[0], r[1], -quantity,
                          db::Value(-sum), user, r[6], r[3], r[4], r[5], idnum, now});
        ctx.exec(insert, {QStringLiteral("I"), idnum, owner, r[2], r[0], r[1], quantity, db::Value(sum),
                          user, r[6], r[3], r[4], r[5], visit, now});
    }
    ctx.exec(QStringLiteral("Update Patient_Data..tbPatient Set OPDIdnum = ? Where IDNum = ?"), {visit, idnum});
}

// Billing..VELK_Load_ChargeslipAccount @RefNum: the account a slip issued by the pharmacy or
// the central supply is charged to now, with its name; no row for a slip they never issued.
void loadChargeslipAccount(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select top 1 T.AccountNum, C.Company as AccountName From Billing..tbVelkTransactions T "
                       "Left Join Build_File..tbCoCompany C On C.AccountNum = T.AccountNum "
                       "Where T.RefNum = ? And T.RevenueID In ('PH', 'CS') Order By T.LineID"),
        {call.trimmed(0)}));
}

// Billing..VELK_UpdateChargeslipAccount @RefNum, @AccountNum: charges the slip's lines to another
// company, keeping a row of the change (old and new account, user, time) for each account the
// slip was charged to. Refuses an empty or unknown slip or account.
void updateChargeslipAccount(ProcCall& call)
{
    static constexpr const char* kProc = "VELK_UpdateChargeslipAccount";
    ProcContext& ctx = call.ctx;
    const QString ref = call.trimmed(0);
    const QString account = call.trimmed(1);
    if (ref.isEmpty())
        throw db::Error(QStringLiteral("%1: the charge slip number is empty.").arg(QLatin1String(kProc)));
    if (account.isEmpty())
        throw db::Error(QStringLiteral("%1: the new account is empty.").arg(QLatin1String(kProc)));
    const db::Recordset old = ctx.query(QStringLiteral("Select Distinct isnull(AccountNum, '') From Billing..tbVelkTransactions "
                                                       "Where RefNum = ? And RevenueID In ('PH', 'CS')"),
                                        {ref});
    if (old.eof())
        throw db::Error(QStringLiteral("%1: no charge slip '%2' was issued in the pharmacy or CSR.").arg(QLatin1String(kProc), ref));
    if (ctx.scalar(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Where AccountNum = ?"), {account}).isNull())
        throw db::Error(QStringLiteral("%1: there is no company account '%2'.").arg(QLatin1String(kProc), account));
    const db::Value user = ctx.scalar(QStringLiteral(
        "Select EmployeeID From Billing..tbBilling_UserLogin Where LogOutDate is null Order By logsequence desc"));
    const QDateTime now = ctx.now();
    for (const auto& r : old.rows())
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkChargeslipAccountLog (RefNum, OldAccountNum, NewAccountNum, UserID, "
                                "ChangeDate) values (?, ?, ?, ?, ?)"),
                 {ref, r[0], account, user, now});
    ctx.exec(QStringLiteral("Update Billing..tbVelkTransactions Set AccountNum = ? Where RefNum = ? And RevenueID In ('PH', 'CS')"),
             {account, ref});
}

// Whatever a package id gives the list it refreshes: nothing on this server.
void searchPackageDetailsWithUpdate(ProcCall&) {}

} // namespace

void registerPackageProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    const QString buildFile = QStringLiteral("Build_File");
    const QString prepaid = QStringLiteral("Prepaid");
    r.addProcedure(buildFile, QStringLiteral("Help_SearchAdmPackage"), textParams({"@Mode", "@Code", "@Gender"}), searchAdmPackage);
    r.addProcedure(buildFile, QStringLiteral("Help_SearchExams"), textParams({"@Mode", "@RevenueID", "@Code"}), searchExams);
    r.addProcedure(buildFile, QStringLiteral("Help_SearchSection"), textParams({"@Mode", "@SectionID", "@RevenueID"}), searchSection);
    r.addProcedure(buildFile, QStringLiteral("sp_Update_ProfFee"),
                   textParams({"@RevenueID", "@ExamID", "@FeeA", "@FeeB", "@FeeC", "@FeeD", "@FeeE"}), updateProfFee);
    r.addProcedure(billing, QStringLiteral("spPre_SearchPackageDetailsII"), textParams({"@PackageID"}), searchPackageDetails);
    r.addProcedure(billing, QStringLiteral("spPre_SearchPackageDetails_WithUpdate"), textParams({"@PackageID"}),
                   searchPackageDetailsWithUpdate);
    r.addProcedure(prepaid, QStringLiteral("spPre_GetPackage"), textParams({"@PackageID"}), getPackage);
    r.addProcedure(billing, QStringLiteral("spPre_MyPackage"), textParams({"@IDNum", "@PackageID"}), myPackage);
    r.addProcedure(billing, QStringLiteral("spLoadAllPackageII"), textParams({"@IDNum"}), loadAllPackage);
    r.addProcedure(billing, QStringLiteral("SearchPackageTransaction"), textParams({"@IDNum", "@PackageID"}),
                   searchPackageTransaction);
    r.addProcedure(billing, QStringLiteral("spPre_SavePDeal_Reverse"), textParams({"@IDNum", "@UserID"}), reverseDeal);
    r.addProcedure(billing, QStringLiteral("spPre_SavePDealOut_Reverse"), textParams({"@IDNum", "@UserID"}), reverseDealOut);
    r.addProcedure(billing, QStringLiteral("spPre_ClearPackageUnused"), textParams({"@IDNum"}), clearPackageUnused);
    r.addProcedure(billing, QStringLiteral("spPre_SavePackageUnused"),
                   textParams({"@IDNum", "@RevenueID", "@ItemID", "@Description", "@Amount", "@Qty", "@PackageID"}),
                   savePackageUnused);
    r.addProcedure(billing, QStringLiteral("spPre_ClearPackage"), textParams({"@IDNum"}), clearPackage);
    r.addProcedure(billing, QStringLiteral("spPre_SavePackage"),
                   textParams({"@IDNum", "@RevenueID", "@ItemID", "@Description", "@Amount", "@Qty", "@PackageID", "@RefNum",
                               "@Credit", "@TransDate"}),
                   savePackage);
    r.addProcedure(billing, QStringLiteral("sp_Bill_SavePackage"), textParams({"@PackageID", "@IDNum"}), billSavePackage);
    r.addProcedure(prepaid, QStringLiteral("spPre_SaveBillingChargesAndDepartmentsMaster"),
                   textParams({"@HospNum", "@IDNum", "@RequestNum", "@ItemID", "@Amount", "@DoctorID", "@UserID", "@RefNum",
                               "@AccountNum", "@RevenueID", "@PackageID", "@Qty"}),
                   saveBillingChargesAndDepartments);
    r.addProcedure(billing, QStringLiteral("sp_BILLING_LoadOPDCharges"), textParams({"@IDNum"}), loadOPDCharges);
    r.addProcedure(billing, QStringLiteral("sp_BILLING_Consolidate"),
                   textParams({"@IDNum", "@OPDIdnum", "@HospNum", "@Amount", "@UserID"}), consolidate);
    r.addProcedure(billing, QStringLiteral("VELK_Load_ChargeslipAccount"), textParams({"@RefNum"}), loadChargeslipAccount);
    r.addProcedure(billing, QStringLiteral("VELK_UpdateChargeslipAccount"), textParams({"@RefNum", "@AccountNum"}),
                   updateChargeslipAccount);
}

} // namespace server
