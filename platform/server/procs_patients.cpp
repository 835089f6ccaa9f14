// Procedures of account registration: the receivable account of an admission or visit, the
// patient's master record as the registration knows it, the receivable status, the new
// hospital, out-patient and temporary admission numbers, the invoice and share-document
// counters, and the collection head's name and title.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/balances.h"
#include "platform/server/registry.h"
#include <QRegularExpression>

namespace server {
namespace {

// Advances one counter column of a one-row table and returns its new value. The update comes
// first: it takes the database's write lock, so that no other workstation reads the same
// number between the update and the read. `atLeast` lifts the counter past numbers already
// in use (a counter that was never set up, numbers given out before it existed).
qint64 advanceCounter(ProcContext& ctx, const QString& table, const QString& column, qint64 atLeast = 0)
{
    if (ctx.exec(QStringLiteral("Update %1 set %2 = isnull(%2, 0) + 1").arg(table, column)) == 0)
        ctx.exec(QStringLiteral("Insert into %1 (%2) values (1)").arg(table, column));
    qint64 n = ctx.scalar(QStringLiteral("Select top 1 %2 from %1").arg(table, column)).toLong();
    if (n <= atLeast) {
        n = atLeast + 1;
        ctx.exec(QStringLiteral("Update %1 set %2 = ?").arg(table, column), {n});
    }
    return n;
}

// The largest number in use among texts of `width` digits after `prefix` (leading zeros make
// the largest text the largest number).
qint64 largestInUse(ProcContext& ctx, const QString& table, const QString& column, const QString& prefix, int width)
{
    const QString pattern = prefix + QString(QStringLiteral("[0-9]")).repeated(width);
    // The pattern is written into the text: the dialect reads character sets in literal
    // patterns only.
    const db::Value top = ctx.scalar(QStringLiteral("Select max(%2) from %1 where %2 like '%3'").arg(table, column, pattern));
    if (top.isNull() || top.isEmpty())
        return 0;
    return top.text().mid(prefix.size()).toLongLong();
}

QString padded(qint64 n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// Patient_Data..sp_adm_GetNewHospNum @HospNum output: the next hospital number, 8 digits.
void newHospNum(ProcCall& call)
{
    const qint64 used = largestInUse(call.ctx, QStringLiteral("Patient_Data..tbMaster"), QStringLiteral("HospNum"),
                                     QString(), 8);
    call.output = db::Value(padded(
        advanceCounter(call.ctx, QStringLiteral("Patient_Data..tbLastNumbers"), QStringLiteral("HospNum"), used), 8));
}

// Patient_Data..sp_aopd_GetNewOPDID @IdNum output: the digits of the next out-patient visit
// number, which the client writes after a "P".
void newOPDNum(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const qint64 used = std::max(
        largestInUse(ctx, QStringLiteral("Patient_Data..tbOutPatient"), QStringLiteral("IDNum"), QStringLiteral("P"), 6),
        largestInUse(ctx, QStringLiteral("Billing..tbVelkMaster"), QStringLiteral("IDNum"), QStringLiteral("P"), 6));
    call.output = db::Value(
        padded(advanceCounter(ctx, QStringLiteral("Patient_Data..tbLastNumbers"), QStringLiteral("OPDNum"), used), 6));
}

// Patient_Data..sp_adm_GetTempIDNum @IdNum output: a number for an admission registered here
// rather than by the admitting office. It is all digits, as every admission number is, and is
// drawn from the admissions' own range so that it can never meet a real admission's number.
void newAdmissionNum(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const qint64 used = std::max(
        largestInUse(ctx, QStringLiteral("Patient_Data..tbPatient"), QStringLiteral("IDNum"), QString(), 6),
        largestInUse(ctx, QStringLiteral("Billing..tbVelkMaster"), QStringLiteral("IDNum"), QString(), 6));
    call.output = db::Value(QString::number(
        advanceCounter(ctx, QStringLiteral("Patient_Data..tbLastNumbers"), QStringLiteral("AdmissionNum"), used)));
}

// Billing..sp_VELK_GetNewBSNum [@Type]: advances the invoice counter, or with 'IPD' or 'OPD'
// the in-patient or out-patient one. The client reads the counter back.
void newBSNum(ProcCall& call)
{
    const QString type = call.trimmed(0).toUpper();
    QString column = QStringLiteral("BSNum");
    if (type == QLatin1String("IPD"))
        column = QStringLiteral("BSIPDNum");
    else if (type == QLatin1String("OPD"))
        column = QStringLiteral("BSOPDNum");
    else if (!type.isEmpty())
        throw db::Error(QStringLiteral("sp_VELK_GetNewBSNum: '%1' is not a patient type (IPD or OPD).").arg(type));
    advanceCounter(call.ctx, QStringLiteral("Billing..tbVelkBSNum"), column);
}

// The document's number exists once the procedure has run, also when the document is never
// saved: a number is not given back.
void newOBShareNum(ProcCall& call)
{
    advanceCounter(call.ctx, QStringLiteral("Billing..tbVelkLastNumber"), QStringLiteral("OBShareNum"));
}

void newERShareNum(ProcCall& call)
{
    advanceCounter(call.ctx, QStringLiteral("Billing..tbVelkLastNumber"), QStringLiteral("ERShareNum"));
}

// Billing..sp_VELK_UpdateMasterFile: the twelve values of the master record that the
// registration of a beginning balance collects. Adds the patient or changes those twelve
// values of an existing one; the rest of the record stays as it is.
void updateMasterFile(ProcCall& call)
{
    static constexpr const char* kName = "sp_VELK_UpdateMasterFile";
    ProcContext& ctx = call.ctx;
    const QString hospNum = call.trimmed(0);
    if (hospNum.isEmpty())
        throw db::Error(QStringLiteral("sp_VELK_UpdateMasterFile: the hospital number is missing."));
    if (call.trimmed(1).isEmpty())
        throw db::Error(QStringLiteral("sp_VELK_UpdateMasterFile: the last name is missing."));
    const QString sex = call.trimmed(7).toUpper();
    if (!sex.isEmpty() && sex != QLatin1String("M") && sex != QLatin1String("F"))
        throw db::Error(QStringLiteral("sp_VELK_UpdateMasterFile: '%1' is not a sex (M or F).").arg(sex));
    const QString civil = call.trimmed(10);
    if (!civil.isEmpty() && !QStringLiteral("012345").contains(civil))
        throw db::Error(QStringLiteral("sp_VELK_UpdateMasterFile: '%1' is not a civil status (0 to 5).").arg(civil));
    const db::Value birth = dateArgument(call, 8, kName);

    const std::vector<db::Value> values{call.text(1).trimmed(), call.text(2).trimmed(), call.text(3).trimmed(),
                                        call.text(4).trimmed(), call.text(5).trimmed(), call.trimmed(6),
                                        sex,  birth, call.trimmed(9), civil, call.text(11).trimmed(), hospNum};
    const int changed = ctx.exec(QStringLiteral("Update Patient_Data..tbMaster set LastName = ?, FirstName = ?, "
                                                "MiddleName = ?, Housestreet = ?, Barangay = ?, ZipCode = ?, Sex = ?, "
                                                "BirthDate = ?, Age = ?, CivilStatus = ?, SSSGSISNum = ? "
                                                "where HospNum = ?"),
                                 values);
    if (changed == 0) {
        // A new patient pays for himself until an admission names a company.
        std::vector<db::Value> row = values;
        row.push_back(hospNum);
        ctx.exec(QStringLiteral("Insert into Patient_Data..tbMaster (LastName, FirstName, MiddleName, Housestreet, "
                                "Barangay, ZipCode, Sex, BirthDate, Age, CivilStatus, SSSGSISNum, HospNum, AccountNum) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 row);
    }
}

// Billing..sp_Velk_ManualPosting: registers an admission or visit as a receivable account.
// Values 1 to 14 are texts; 15 to 18 (credit limit, card, check, LOA) numbers, 0 when omitted.
// The account row is added, or changed when the admission is registered already (its
// collection status stays). An admission or visit that the patient files do not hold yet (a
// number drawn by the registration of a beginning balance) is added there too, so that every
// receivable account is an encounter of its patient.
void manualPosting(ProcCall& call)
{
    static constexpr const char* kName = "sp_Velk_ManualPosting";
    ProcContext& ctx = call.ctx;
    const QString hospNum = call.trimmed(0);
    const QString idnum = call.trimmed(1);
    if (hospNum.isEmpty())
        throw db::Error(QStringLiteral("sp_Velk_ManualPosting: the hospital number is missing."));
    if (idnum.isEmpty())
        throw db::Error(QStringLiteral("sp_Velk_ManualPosting: the admission number is missing."));
    if (ctx.query(QStringLiteral("Select HospNum from Patient_Data..tbMaster where HospNum = ?"), {hospNum}).eof())
        throw db::Error(QStringLiteral("sp_Velk_ManualPosting: the hospital number '%1' is not in the master file.")
                            .arg(hospNum));

    const db::Value discharged = dateArgument(call, 2, kName);
    const db::Value billed = dateArgument(call, 3, kName);
    const db::Value due = dateArgument(call, 5, kName);
    db::Value admitted = dateArgument(call, 12, kName);
    const db::Value creditLine = numberArgument(call, 14, kName, true);
    const db::Value card = numberArgument(call, 15, kName, true);
    const db::Value check = numberArgument(call, 16, kName, true);
    const db::Value loa = numberArgument(call, 17, kName, true);
    // An empty company code is the patient's own account, as everywhere else.
    const QString account = call.trimmed(4).isEmpty() ? hospNum : call.trimmed(4);
    const QString user = call.trimmed(11);
    const QString age = call.trimmed(13);
    const std::vector<db::Value> guarantor{call.text(6).trimmed(), call.text(7).trimmed(), call.text(8).trimmed(),
                                           call.text(9).trimmed(), call.text(10).trimmed()};

    const bool inPatient = isAdmissionNumber(idnum);
    const QString encounters = inPatient ? QStringLiteral("Patient_Data..tbPatient") : QStringLiteral("Patient_Data..tbOutPatient");
    db::Recordset encounter = ctx.query(QStringLiteral("Select HospNum from %1 where IDNum = ?").arg(encounters), {idnum});
    if (encounter.eof()) {
        if (admitted.isNull())
            admitted = discharged.isNull() ? db::Value(ctx.now()) : discharged;
        std::vector<db::Value> row{idnum, hospNum, admitted, discharged, billed, account};
        row.insert(row.end(), guarantor.begin(), guarantor.end());
        if (inPatient) {
            row.push_back(age);
            ctx.exec(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, "
                                    "AccountNum, GuarantorName, GuarantorAddress, GuarantorEmployer, GuarantorTelNum, "
                                    "EmployerAddress, Age, ARDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8], row[9], row[10], row[11],
                      ctx.now()});
        } else {
            ctx.exec(QStringLiteral("Insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, "
                                    "AccountNum, GuarantorName, GuarantorAddress, GuarantorEmployer, GuarantorTelNum, "
                                    "EmployerAddress, ARDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8], row[9], row[10], ctx.now()});
        }
    } else {
        const QString owner = encounter.rows().front()[0].text().trimmed();
        if (owner.compare(hospNum, Qt::CaseInsensitive) != 0)
            throw db::Error(QStringLiteral("sp_Velk_ManualPosting: admission '%1' belongs to hospital number '%2', not '%3'.")
                                .arg(idnum, owner, hospNum));
        // A discharge the office completes here is the encounter's discharge as well.
        if (!discharged.isNull())
            ctx.exec(QStringLiteral("Update %1 set DcrDate = isnull(DcrDate, ?), BillingDate = isnull(BillingDate, ?) "
                                    "where IDNum = ?")
                         .arg(encounters),
                     {discharged, billed.isNull() ? discharged : billed, idnum});
    }

    std::vector<db::Value> values{hospNum, admitted, discharged, billed, due, account, age};
    values.insert(values.end(), guarantor.begin(), guarantor.end());
    values.insert(values.end(), {creditLine, card, check, loa, user});
    values.push_back(idnum);
    const int changed = ctx.exec(QStringLiteral("Update Billing..tbVelkMaster set HospNum = ?, AdmDate = ?, DcrDate = ?, "
                                                "BillingDate = ?, DueDate = ?, AccountNum = ?, Age = ?, GuarantorName = ?, "
                                                "GuarantorAddress = ?, GuarantorEmployer = ?, GuarantorTelNum = ?, "
                                                "EmployerAddress = ?, CreditLine = ?, Card = ?, CheckAmount = ?, LOA = ?, "
                                                "UpdatedBy = ? where IDNum = ?"),
                                 values);
    if (changed == 0) {
        values.pop_back();
        values.push_back(ctx.now());
        values.push_back(idnum);
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkMaster (HospNum, AdmDate, DcrDate, BillingDate, DueDate, "
                                "AccountNum, Age, GuarantorName, GuarantorAddress, GuarantorEmployer, GuarantorTelNum, "
                                "EmployerAddress, CreditLine, Card, CheckAmount, LOA, UserID, PostedDate, IDNum, "
                                "AccountStatus) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                 values);
    }
}

// Billing..spVelk_UpdateReceivableInfo @IDNum, @AccountStatus, @UserID: sets the collection
// status (0, 1 or 2) and stamps the refresh. NULL (or an empty text) keeps the stored status:
// callers that did not load the status must never overwrite it.
void updateReceivableInfo(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const db::Value& status = call.arg(1);
    const bool keep = status.isNull() || status.isEmpty() || status.text().trimmed().isEmpty();
    std::vector<db::Value> binds{ctx.now(), call.trimmed(2)};
    QString set = QStringLiteral("LastUpdateAR = ?, UpdatedBy = ?");
    if (!keep) {
        const QString s = status.text().trimmed();
        if (s != QLatin1String("0") && s != QLatin1String("1") && s != QLatin1String("2"))
            throw db::Error(QStringLiteral("spVelk_UpdateReceivableInfo: '%1' is not an account status (0, 1 or 2).").arg(s));
        set += QStringLiteral(", AccountStatus = ?");
        binds.push_back(db::Value(std::int16_t(s.toShort())));
    }
    binds.push_back(idnum);
    if (ctx.exec(QStringLiteral("Update Billing..tbVelkMaster set %1 where IDNum = ?").arg(set), binds) == 0)
        throw db::Error(QStringLiteral("spVelk_UpdateReceivableInfo: '%1' is not a receivable account.").arg(idnum));
}

// Billing..spVelk_Search_CreditLimit @IDNum: the credit amounts registered with the account;
// no row when it is not registered.
void searchCreditLimit(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select isnull(CreditLine, 0) as Creditline, isnull(CheckAmount, 0) as [Check], "
                       "isnull(Card, 0) as Card, isnull(LOA, 0) as loa from Billing..tbVelkMaster where IDNum = ?"),
        {call.trimmed(0)}));
}

// Billing..sp_VELK_LoadDueDate @IDNum: always one row; DueDate is Null when none was set.
void loadDueDate(ProcCall& call)
{
    const db::Value due = call.ctx.scalar(QStringLiteral("Select DueDate from Billing..tbVelkMaster where IDNum = ?"),
                                          {call.trimmed(0)});
    call.results.push_back(db::Recordset({QStringLiteral("DueDate")}, {{due.isEmpty() ? db::Value::null() : due}}));
}

// Billing..sp_VELK_LoadOutPatientGuarantor @IDNum: the guarantor registered with the account,
// else the one the visit was recorded with; no row for an unknown visit.
void loadOutPatientGuarantor(ProcCall& call)
{
    static const QString kColumns = QStringLiteral(
        "isnull(GuarantorName, '') as GuarantorName, isnull(GuarantorAddress, '') as GuarantorAddress, "
        "isnull(GuarantorTelNum, '') as GuarantorTelNum, isnull(GuarantorEmployer, '') as GuarantorEmployer, "
        "isnull(EmployerAddress, '') as EmployerAddress");
    db::Recordset posted = call.ctx.query(
        QStringLiteral("Select %1 from Billing..tbVelkMaster where IDNum = ?").arg(kColumns), {call.trimmed(0)});
    if (posted.eof())
        posted = call.ctx.query(QStringLiteral("Select %1 from Patient_Data..tbOutPatient where IDNum = ?").arg(kColumns),
                                {call.trimmed(0)});
    call.results.push_back(std::move(posted));
}

// Billing..sp_VELK_GetHeadInfo: the credit and collection head's name and title, and the name
// one site prints instead (HeadName), one row.
void getHeadInfo(ProcCall& call)
{
    db::Recordset rs = call.ctx.query(QStringLiteral(
        "Select top 1 isnull(CollectionHead, '') as CollectionHead, isnull(Title, '') as Title, "
        "isnull(HeadName, '') as HeadName from Billing..tbVelkInfo"));
    if (rs.eof())
        rs = db::Recordset({QStringLiteral("CollectionHead"), QStringLiteral("Title"), QStringLiteral("HeadName")},
                           {{QString(), QString(), QString()}});
    call.results.push_back(std::move(rs));
}

// Billing..sp_VELK_UpdateVELKInfo @CollectionHead, @Title.
void updateVELKInfo(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const std::vector<db::Value> values{call.trimmed(0), call.trimmed(1)};
    if (ctx.exec(QStringLiteral("Update Billing..tbVelkInfo set CollectionHead = ?, Title = ?"), values) == 0)
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkInfo (CollectionHead, Title) values (?, ?)"), values);
}

// Patient_Data..sp_Adm_ValidateLastName @Name: a row when some patient of the master file
// carries the name as a last or a middle name, so that a new patient's name spelt as the
// office always spells it passes without a question.
void validateLastName(ProcCall& call)
{
    call.results.push_back(call.ctx.query(QStringLiteral("Select top 1 LastName from Patient_Data..tbMaster "
                                                         "where LastName = ? or MiddleName = ?"),
                                          {call.trimmed(0), call.trimmed(0)}));
}

std::vector<ProcParam> outputParam(const char* name)
{
    return {ProcParam{QString::fromLatin1(name), db::Value(QString()), true}};
}

} // namespace

void registerPatientsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    const QString patients = QStringLiteral("Patient_Data");
    r.addProcedure(patients, QStringLiteral("sp_adm_GetNewHospNum"), outputParam("@HospNum"), newHospNum);
    r.addProcedure(patients, QStringLiteral("sp_aopd_GetNewOPDID"), outputParam("@IdNum"), newOPDNum);
    r.addProcedure(patients, QStringLiteral("sp_adm_GetTempIDNum"), outputParam("@IdNum"), newAdmissionNum);
    r.addProcedure(patients, QStringLiteral("sp_Adm_ValidateLastName"), textParams({"@Name"}), validateLastName);
    r.addProcedure(billing, QStringLiteral("sp_VELK_GetNewBSNum"), textParams({"@Type"}), newBSNum);
    r.addProcedure(billing, QStringLiteral("sp_VELK_GetNewOBShareNum"), {}, newOBShareNum);
    r.addProcedure(billing, QStringLiteral("sp_VELK_GetNewERShareNum"), {}, newERShareNum);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateMasterFile"),
                   textParams({"@HospNum", "@LastName", "@FirstName", "@MiddleName", "@Housestreet", "@Barangay",
                               "@ZipCode", "@Sex", "@BirthDate", "@Age", "@CivilStatus", "@SSSGSISNum"}),
                   updateMasterFile);
    r.addProcedure(billing, QStringLiteral("sp_Velk_ManualPosting"),
                   textParams({"@HospNum", "@IDNum", "@DcrDate", "@BillingDate", "@AccountNum", "@DueDate",
                               "@GuarantorName", "@GuarantorAddress", "@GuarantorEmployer", "@GuarantorTelNum",
                               "@EmployerAddress", "@UserID", "@AdmDate", "@Age", "@CreditLine", "@Card", "@Check",
                               "@LOA"}),
                   manualPosting);
    r.addProcedure(billing, QStringLiteral("spVelk_UpdateReceivableInfo"),
                   textParams({"@IDNum", "@AccountStatus", "@UserID"}), updateReceivableInfo);
    r.addProcedure(billing, QStringLiteral("spVelk_Search_CreditLimit"), textParams({"@IDNum"}), searchCreditLimit);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadDueDate"), textParams({"@IDNum"}), loadDueDate);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadOutPatientGuarantor"), textParams({"@IDNum"}),
                   loadOutPatientGuarantor);
    r.addProcedure(billing, QStringLiteral("sp_VELK_GetHeadInfo"), {}, getHeadInfo);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateVELKInfo"), textParams({"@CollectionHead", "@Title"}),
                   updateVELKInfo);
}

} // namespace server
