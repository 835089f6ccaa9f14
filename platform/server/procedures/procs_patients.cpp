// Procedures of account registration: the receivable account of an admission or visit, the
// patient's master record as the registration knows it, the receivable status, the new
// hospital, out-patient and temporary admission numbers, the invoice and share-document
// counters, and the collection head's name and title; and, in their own block below, the
// procedures of the patient lists.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/db/collation.h"
#include "platform/server/procedures/counters.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include <QRegularExpression>
#include <algorithm>
#include <QDate>

namespace server {

qint64 advanceCounter(ProcContext& ctx, const QString& table, const QString& column, qint64 atLeast)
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

namespace {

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
// the in-patient or out-patient one. The client reads the counter back. The counter is lifted
// past the numbers its invoices already carry (of the series' patient type for 'IPD' and
// 'OPD'), so that a counter set up after invoices were made never gives one out again.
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
    qint64 used = 0;
    for (int width : {6, 8}) {
        const QString digits = QString(QStringLiteral("[0-9]")).repeated(width);
        QString sql = QStringLiteral("Select max(InvoiceNumber) from Billing..tbVelkInvoiceMaster where InvoiceNumber like '%1'").arg(digits);
        if (!type.isEmpty())
            sql += type == QLatin1String("IPD") ? QStringLiteral(" and PatientType = 'I'") : QStringLiteral(" and PatientType = 'O'");
        const db::Value top = call.ctx.scalar(sql);
        if (!top.isNull() && !top.isEmpty())
            used = std::max(used, top.text().toLongLong());
    }
    advanceCounter(call.ctx, QStringLiteral("Billing..tbVelkBSNum"), column, used);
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
// else the one the visit was recorded with, with the account and its name ("PERSONAL" for an
// account that is no company); no row for an unknown visit.
void loadOutPatientGuarantor(ProcCall& call)
{
    static const QString kColumns = QStringLiteral(
        "isnull(T.GuarantorName, '') as GuarantorName, isnull(T.GuarantorAddress, '') as GuarantorAddress, "
        "isnull(T.GuarantorTelNum, '') as GuarantorTelNum, isnull(T.GuarantorEmployer, '') as GuarantorEmployer, "
        "isnull(T.EmployerAddress, '') as EmployerAddress, isnull(T.AccountNum, '') as AccountNum, "
        "CASE WHEN isnull(T.AccountNum, '') = '' THEN '' WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END as Company");
    db::Recordset posted = call.ctx.query(
        QStringLiteral("Select %1 from Billing..tbVelkMaster T Left Join Build_File..tbCoCompany C On C.AccountNum = T.AccountNum "
                       "where T.IDNum = ?").arg(kColumns), {call.trimmed(0)});
    if (posted.eof())
        posted = call.ctx.query(QStringLiteral("Select %1 from Patient_Data..tbOutPatient T Left Join Build_File..tbCoCompany C "
                                               "On C.AccountNum = T.AccountNum where T.IDNum = ?").arg(kColumns),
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

// ---- the patient lists ----------------------------------------------------------------------
// The docked list's four searches, the consultations of a patient, the master patient search,
// the activity log, blocklisting and the small look-ups of the shared selection routines.

namespace server {
namespace patientlist {
namespace {


// Past every text that begins with a given prefix under the server's collation (the last
// character there is): names are searched by prefix as a range, so the index on the name serves, and
// a percent sign or an underscore in the text is a character like any other.
const QString kAfterPrefix = QString::fromUtf8("\xF4\x8F\xBF\xBF");

// What a search asks for. Names are prefixes; the numbers are whole keys.
struct Filter {
    QString last, first, middle;
    QString hospNum, idnum;

    bool empty() const
    {
        return last.isEmpty() && first.isEmpty() && middle.isEmpty() && hospNum.isEmpty() && idnum.isEmpty();
    }
};

// "SANTOS, MARIA L" is the last name SANTOS with the first name MARIA L...: the docked list's
// hint asks for the name as "Last, First, Middle".
void splitName(const QString& text, Filter& f)
{
    const QStringList parts = text.split(QLatin1Char(','));
    f.last = parts.value(0).trimmed();
    f.first = parts.value(1).trimmed();
    f.middle = parts.value(2).trimmed();
}

// A hospital number as typed, and, for a number typed without its leading zeros, the stored
// eight-digit form ("100001" finds "00100001").
std::vector<db::Value> hospNumKeys(const QString& typed)
{
    std::vector<db::Value> keys{db::Value(typed)};
    bool digits = !typed.isEmpty() && typed.size() < 8;
    for (QChar c : typed)
        digits = digits && c.isDigit();
    if (digits)
        keys.emplace_back(typed.rightJustified(8, QLatin1Char('0')));
    else
        keys.emplace_back(typed);
    return keys;
}

// Appends the conditions of the filter on the master row `m` and the encounter `e`.
void addConditions(const Filter& f, const QString& m, const QString& hospColumn, const QString& e, QString& where,
                   std::vector<db::Value>& binds)
{
    auto add = [&](const QString& condition) { where += (where.isEmpty() ? QStringLiteral(" Where ") : QStringLiteral(" and ")) + condition; };
    auto prefix = [&](const QString& column, const QString& value) {
        if (value.isEmpty())
            return;
        add(column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ?"));
        binds.emplace_back(value);
        binds.emplace_back(value + kAfterPrefix);
    };
    prefix(m + QStringLiteral(".LastName"), f.last);
    prefix(m + QStringLiteral(".FirstName"), f.first);
    prefix(m + QStringLiteral(".MiddleName"), f.middle);
    if (!f.hospNum.isEmpty()) {
        add(hospColumn + QStringLiteral(" in (?, ?)"));
        for (db::Value& v : hospNumKeys(f.hospNum))
            binds.push_back(std::move(v));
    }
    if (!f.idnum.isEmpty()) {
        add(e + QStringLiteral(".IDNum = ?"));
        binds.emplace_back(f.idnum);
    }
}

Filter listFilter(const ProcCall& call)
{
    Filter f;
    splitName(call.trimmed(0), f);
    f.hospNum = call.trimmed(1);
    f.idnum = call.trimmed(2);
    return f;
}

// ---- the docked list -------------------------------------------------------------------------

// Billing..sp_VELK_LoadMasterFile @LastName, @HospNum, @IDNum: patients of the master file.
// An admission number finds the patient of that admission or visit. Nothing asked, nothing
// found: an empty search never lists the whole file.
void loadMasterFile(ProcCall& call)
{
    const Filter f = listFilter(call);
    QString where;
    std::vector<db::Value> binds;
    Filter onMaster = f;
    onMaster.idnum.clear();
    addConditions(onMaster, QStringLiteral("M"), QStringLiteral("M.HospNum"), QStringLiteral("M"), where, binds);
    if (!f.idnum.isEmpty()) {
        where += (where.isEmpty() ? QStringLiteral(" Where ") : QStringLiteral(" and "))
                 + QStringLiteral("(M.HospNum in (Select HospNum From Patient_Data..tbPatient Where IDNum = ?) or "
                                  "M.HospNum in (Select HospNum From Patient_Data..tbOutPatient Where IDNum = ?))");
        binds.emplace_back(f.idnum);
        binds.emplace_back(f.idnum);
    }
    if (f.empty())
        where = QStringLiteral(" Where 1 = 0");
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select M.HospNum, M.LastName, M.FirstName, M.MiddleName, M.BirthDate, M.AccountNum "
                       "From Patient_Data..tbMaster M")
            + where + QStringLiteral(" Order By M.LastName, M.FirstName, M.MiddleName, M.HospNum"),
        binds));
}

enum class Encounters { In, Out, Both };

const QStringList kAdmissionColumns = {"PatientType", "HospNum", "IDNum", "LastName", "FirstName", "MiddleName",
                                       "AdmDate", "dcrDate", "BillingDate", "AccountNum"};

// The admissions, visits or both that the filter finds, one row each, by patient name and
// then newest first. The account is the receivable account's when the encounter is one (an
// update of the account number changes it there), else the encounter's own.
db::Recordset admissions(ProcContext& ctx, const Filter& f, Encounters which)
{
    std::vector<std::vector<db::Value>> rows;
    if (!f.empty()) {
        for (const bool inPatient : {true, false}) {
            if ((inPatient && which == Encounters::Out) || (!inPatient && which == Encounters::In))
                continue;
            QString where;
            std::vector<db::Value> binds;
            addConditions(f, QStringLiteral("M"), QStringLiteral("E.HospNum"), QStringLiteral("E"), where, binds);
            // A name search starts from the master file's name index; a number search from the
            // encounter, and also lists an encounter whose patient row is missing.
            const bool byName = !f.last.isEmpty() || !f.first.isEmpty() || !f.middle.isEmpty();
            const QString sql =
                QStringLiteral("Select '%1' as PatientType, E.HospNum, E.IDNum, M.LastName, M.FirstName, M.MiddleName, "
                               "E.AdmDate, E.DcrDate as dcrDate, E.BillingDate, isnull(V.AccountNum, E.AccountNum) as AccountNum "
                               "From %2 ")
                    .arg(inPatient ? QStringLiteral("IN") : QStringLiteral("OUT"))
                    .arg(byName ? QStringLiteral("Patient_Data..tbMaster M Join %1 E On E.HospNum = M.HospNum")
                                      .arg(inPatient ? QStringLiteral("Patient_Data..tbPatient")
                                                     : QStringLiteral("Patient_Data..tbOutPatient"))
                                : QStringLiteral("%1 E Left Join Patient_Data..tbMaster M On M.HospNum = E.HospNum")
                                      .arg(inPatient ? QStringLiteral("Patient_Data..tbPatient")
                                                     : QStringLiteral("Patient_Data..tbOutPatient")))
                + QStringLiteral("Left Join Billing..tbVelkMaster V On V.IDNum = E.IDNum") + where;
            db::Recordset rs = ctx.query(sql, binds);
            for (const auto& r : rs.rows())
                rows.push_back(r);
        }
    }
    // The two lists are merged in the server's text order, as an Order By of the names would give.
    auto key = [](const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.text(); };
    std::stable_sort(rows.begin(), rows.end(), [&](const std::vector<db::Value>& a, const std::vector<db::Value>& b) {
        for (int c : {3, 4, 5, 1}) {
            const int cmp = db::compareTexts(key(a[c]), key(b[c]));
            if (cmp != 0)
                return cmp < 0;
        }
        const QDateTime da = a[6].isDate() ? a[6].toDate() : QDateTime();
        const QDateTime dbt = b[6].isDate() ? b[6].toDate() : QDateTime();
        return da > dbt;
    });
    return db::Recordset(kAdmissionColumns, std::move(rows));
}

void loadInPatients(ProcCall& call) { call.results.push_back(admissions(call.ctx, listFilter(call), Encounters::In)); }
void loadOutPatients(ProcCall& call) { call.results.push_back(admissions(call.ctx, listFilter(call), Encounters::Out)); }
void loadAllAdmissions(ProcCall& call) { call.results.push_back(admissions(call.ctx, listFilter(call), Encounters::Both)); }

// Billing..sp_VELK_Load_AllConsultationsInAndOut @SearchText: the admissions and visits of the
// patient whose hospital number the text is (a text that begins with a digit), or of the
// patients whose last name begins with it. The list of patients reads the hospital number,
// the account and the admission number by position: columns 0, 7 and 8.
void loadAllConsultations(ProcCall& call)
{
    const QString text = call.trimmed(0);
    Filter f;
    if (!text.isEmpty() && text.front().isDigit())
        f.hospNum = text;
    else
        splitName(text, f);
    const db::Recordset found = admissions(call.ctx, f, Encounters::Both);
    std::vector<std::vector<db::Value>> rows;
    for (const auto& r : found.rows())
        rows.push_back({r[1], r[3], r[4], r[5], r[6], r[7], r[0], r[9], r[2]});
    call.results.emplace_back(QStringList{"HospNum", "LastName", "FirstName", "MiddleName", "AdmDate", "DcrDate",
                                          "PatientType", "AccountNum", "IDNum"},
                              std::move(rows));
}

// ---- master patient search -------------------------------------------------------------------

// Whole years from the birth date to the day: a year is counted on the birthday, not after
// 365 days.
int ageOn(QDate born, QDate day)
{
    int years = day.year() - born.year();
    if (day.month() < born.month() || (day.month() == born.month() && day.day() < born.day()))
        --years;
    return std::max(0, years);
}

// Patient_Data..sp_Adm_MasterPatientSearch @LastName, @FirstName, @MiddleName, @Sex, @HospNum,
// @BirthDate, @AgeFrom, @AgeTo: earlier records of a patient. Names are prefixes; the birth
// date is "yyyy", "yyyy.mm", "yyyy.mm.dd" or ".mm" (the parts given must match); the ages
// (whole years today) are a range when either is above 0. Column 3 is the hospital number.
void masterPatientSearch(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    Filter f;
    f.last = call.trimmed(0);
    f.first = call.trimmed(1);
    f.middle = call.trimmed(2);
    const QString sex = call.trimmed(3);
    f.hospNum = call.trimmed(4);
    const QStringList birth = call.trimmed(5).split(QLatin1Char('.'));
    const int birthYear = birth.value(0).toInt();
    const int birthMonth = birth.value(1).toInt();
    const int birthDay = birth.value(2).toInt();
    // An age is whole years, 0 to 200 (an empty one is 0); anything else is refused, never
    // converted past an int's range into some other age.
    auto age = [&](int k, const char* which) {
        const QString text = call.trimmed(k);
        bool ok = text.isEmpty();
        const double d = ok ? 0 : text.toDouble(&ok);
        if (!ok || !(d >= 0 && d <= 200))
            throw db::Error(QStringLiteral("sp_Adm_MasterPatientSearch: the age %1 '%2' is not 0 to 200.").arg(QLatin1String(which), text));
        return static_cast<int>(d);
    };
    int ageFrom = age(6, "from");
    int ageTo = age(7, "to");
    if (ageTo < ageFrom)
        std::swap(ageFrom, ageTo);
    const bool byAge = ageTo > 0;

    QString where;
    std::vector<db::Value> binds;
    addConditions(f, QStringLiteral("M"), QStringLiteral("M.HospNum"), QStringLiteral("M"), where, binds);
    if (!sex.isEmpty()) {
        where += (where.isEmpty() ? QStringLiteral(" Where ") : QStringLiteral(" and ")) + QStringLiteral("M.Sex = ?");
        binds.emplace_back(sex);
    }
    const bool anything = !f.empty() || !sex.isEmpty() || birthYear > 0 || birthMonth > 0 || byAge;
    const QStringList columns = {"LastName", "FirstName", "MiddleName", "HospNum", "Sex", "BirthDate", "Age", "Address"};
    std::vector<std::vector<db::Value>> rows;
    if (anything) {
        const db::Recordset rs = ctx.query(
            QStringLiteral("Select M.LastName, M.FirstName, M.MiddleName, M.HospNum, M.Sex, M.BirthDate, "
                           "isnull(M.Housestreet, '') + ' ' + isnull(M.Barangay, '') + ' ' + isnull(A.Town, '') "
                           "From Patient_Data..tbMaster M Left Join Build_File..tbcoAddress A On A.ZipCode = M.ZipCode")
                + where + QStringLiteral(" Order By M.LastName, M.FirstName, M.MiddleName, M.HospNum"),
            binds);
        const QDate today = ctx.now().date();
        for (const auto& r : rs.rows()) {
            const QDate born = r[5].isDate() ? r[5].toDate().date() : QDate();
            if ((birthYear > 0 || birthMonth > 0 || byAge) && !born.isValid())
                continue;
            if (birthYear > 0 && born.year() != birthYear)
                continue;
            if (birthMonth > 0 && born.month() != birthMonth)
                continue;
            if (birthMonth > 0 && birthDay > 0 && born.day() != birthDay)
                continue;
            const db::Value age = born.isValid() ? db::Value(ageOn(born, today)) : db::Value::null();
            if (byAge && (ageOn(born, today) < ageFrom || ageOn(born, today) > ageTo))
                continue;
            rows.push_back({r[0], r[1], r[2], r[3], r[4], r[5], age, db::Value(r[6].text().simplified())});
        }
    }
    call.results.emplace_back(columns, std::move(rows));
}

// ---- activity log and blocklisting -----------------------------------------------------------

// Billing..sp_Billing_UpdateLogRemarks @EmployeeID, @Remarks: the remarks of the employee's
// open log-ins become the text sent. A closed log-in is never touched, so a call made when
// no log-in is open changes nothing.
void updateLogRemarks(ProcCall& call)
{
    call.ctx.exec(QStringLiteral("Update Billing..tbBilling_UserLogin set Remarks = ? "
                                 "where EmployeeID = ? and LogOutDate is null"),
                  {call.text(1), call.text(0)});
}

// Billing..sp_Velk_BlockListOrRevokeBlocklisting @HospNum: a blocklisted patient (status
// exactly 'B') is cleared, any other is blocklisted. A hospital number without a patient is
// refused, so the caller does not report a blocklisting that did not happen.
void blockListOrRevoke(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString hospNum = call.trimmed(0);
    db::Recordset rs = ctx.query(QStringLiteral("Select PatientStatus From Patient_Data..tbMaster Where HospNum = ?"), {hospNum});
    if (rs.eof())
        throw db::Error(QStringLiteral("sp_Velk_BlockListOrRevokeBlocklisting: there is no patient with the hospital number '%1'.")
                            .arg(hospNum));
    const bool blocklisted = rs.field(0).text() == QLatin1String("B");
    ctx.exec(QStringLiteral("Update Patient_Data..tbMaster Set PatientStatus = ? Where HospNum = ?"),
             {blocklisted ? QString() : QStringLiteral("B"), hospNum});
}

// ---- look-ups --------------------------------------------------------------------------------

// Housestreet, Barangay, Town and Province (columns first..first+3), joined by commas.
QString addressLine(const std::vector<db::Value>& r, int first)
{
    QStringList address;
    for (int i = first; i < first + 4; ++i)
        if (!r[i].text().trimmed().isEmpty())
            address << r[i].text().trimmed();
    return address.join(QStringLiteral(", "));
}

// Billing..sp_Velk_GetAccountName @AccountNum: the company's name, address, status ('A'
// active), officer and the officer's position. A hospital number answers for the patient's
// usual paying account (the master file's): that company's row, or "PERSONAL" with the
// patient's own address when it is no company. No row for anything else.
void getAccountName(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString code = call.trimmed(0);
    auto company = [&ctx](const QString& account) {
        return ctx.query(
            QStringLiteral("Select C.Company, C.Housestreet, C.Barangay, A.Town, A.Province, C.Status, C.Officer, C.Position "
                           "From Build_File..tbCoCompany C Left Join Build_File..tbcoAddress A On A.ZipCode = C.ZipCode "
                           "Where C.AccountNum = ?"),
            {account});
    };
    const QStringList columns{"Company", "Address", "Status", "Officer", "Position"};
    std::vector<std::vector<db::Value>> rows;
    db::Recordset rs = company(code);
    if (rs.eof()) {
        const db::Recordset patient = ctx.query(
            QStringLiteral("Select M.AccountNum, M.Housestreet, M.Barangay, A.Town, A.Province From Patient_Data..tbMaster M "
                           "Left Join Build_File..tbcoAddress A On A.ZipCode = M.ZipCode Where M.HospNum = ?"),
            {code});
        if (patient.eof()) {
            call.results.emplace_back(columns, std::move(rows));
            return;
        }
        const auto& p = patient.rows().front();
        const QString usual = p[0].text().trimmed();
        rs = usual.isEmpty() ? db::Recordset() : company(usual);
        if (rs.eof()) {
            rows.push_back({db::Value(QStringLiteral("PERSONAL")), db::Value(addressLine(p, 1)), db::Value::null(),
                            db::Value::null(), db::Value::null()});
            call.results.emplace_back(columns, std::move(rows));
            return;
        }
    }
    for (const auto& r : rs.rows())
        rows.push_back({r[0], db::Value(addressLine(r, 1)), r[5], r[6], r[7]});
    call.results.emplace_back(columns, std::move(rows));
}

// Billing..sp_Velk_GetCollectors: the five collectors, one row (none when not set up).
void getCollectors(ProcCall& call)
{
    call.results.push_back(call.ctx.query(QStringLiteral(
        "Select top 1 Firstcollector, SecondCollector, ThirdCollector, FourthCollector, FifthCollector "
        "From Billing..tbVelkCollectors")));
}

// Billing..sp_BILLING_RepListOfPendingRequest @IDNum: the visit's requests not yet charged.
void pendingRequests(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select RequestNum, IDNum, RevenueID, ItemID, RequestDate From Billing..tbVelkPendingRequest "
                       "Where IDNum = ? and Status = 'P' Order By RequestDate, RequestNum"),
        {call.trimmed(0)}));
}

// Patient_Data..sp_Adm_GetClerkName @EmployeeID: the clerk's name as `employeename`.
void getClerkName(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select isnull(FirstName, '') + ' ' + isnull(LastName, '') as employeename "
                       "From Password..tbPasswordMain Where EmployeeID = ?"),
        {call.trimmed(0)}));
}

// Billing.dbo.fnGetInvoiceNum(@IDNum, @AccountNum): the number of the latest invoice, not
// cancelled, that covers the admission for that account; '' when there is none.
db::Value invoiceNum(ProcContext& ctx, const std::vector<db::Value>& a)
{
    const db::Value n = ctx.scalar(
        QStringLiteral("Select D.InvoiceNum From Billing..tbVelkInvoiceDetail D "
                       "Join Billing..tbVelkInvoiceMaster H On H.InvoiceNumber = D.InvoiceNum and H.PatientType = D.PatientType "
                       "Where D.IDNum = ? and D.AccountNum = ? and isnull(H.Status, '') <> 'C' "
                       "Order By H.InvoiceDate Desc, D.InvoiceNum Desc"),
        {db::Value(a.at(0).text().trimmed()), db::Value(a.at(1).text().trimmed())});
    return n.isNull() || n.isEmpty() ? db::Value(QString()) : db::Value(n.text());
}

} // namespace
} // namespace patientlist

void registerPatientListProcedures(Registry& r)
{
    using namespace patientlist;
    const QString billing = QStringLiteral("Billing");
    const QString patients = QStringLiteral("Patient_Data");
    const auto list = textParams({"@LastName", "@HospNum", "@IDNum"});
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadMasterFile"), list, loadMasterFile);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadInPatients"), list, loadInPatients);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadOutPatients"), list, loadOutPatients);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadAllAdmissions"), list, loadAllAdmissions);
    r.addProcedure(billing, QStringLiteral("sp_VELK_Load_AllConsultationsInAndOut"), textParams({"@SearchText"}),
                   loadAllConsultations);
    r.addProcedure(patients, QStringLiteral("sp_Adm_MasterPatientSearch"),
                   textParams({"@LastName", "@FirstName", "@MiddleName", "@Sex", "@HospNum", "@BirthDate", "@AgeFrom",
                               "@AgeTo"}),
                   masterPatientSearch);
    r.addProcedure(billing, QStringLiteral("sp_Billing_UpdateLogRemarks"), textParams({"@EmployeeID", "@Remarks"}),
                   updateLogRemarks);
    r.addProcedure(billing, QStringLiteral("sp_Velk_BlockListOrRevokeBlocklisting"), textParams({"@HospNum"}),
                   blockListOrRevoke);
    r.addProcedure(billing, QStringLiteral("sp_Velk_GetAccountName"), textParams({"@AccountNum"}), getAccountName);
    r.addProcedure(billing, QStringLiteral("sp_Velk_GetCollectors"), {}, getCollectors);
    r.addProcedure(billing, QStringLiteral("sp_BILLING_RepListOfPendingRequest"), textParams({"@IDNum"}), pendingRequests);
    r.addProcedure(patients, QStringLiteral("sp_Adm_GetClerkName"), textParams({"@EmployeeID"}), getClerkName);
    r.addFunction(billing, QStringLiteral("fnGetInvoiceNum"), 2, invoiceNum);
}

} // namespace server
