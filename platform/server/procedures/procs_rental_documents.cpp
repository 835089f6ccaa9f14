// Procedures of the doctors' documents beside the accounts: the referral-discount documents'
// counter and posted check, and the ER and OB share documents (their lines, their record, the
// lists their reprints choose from).
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"

namespace server {
namespace {

// Billing.dbo.VELK_GetLastDocNum: the counter row of the referral documents, or no row before
// the first document.
void lastReferralDocNum(ProcCall& call)
{
    call.results.push_back(call.ctx.query(QStringLiteral("Select top 1 DocNum From Billing..tbDoctorLastNum")));
}

// Billing.dbo.VELK_CheckIfPosted @StartDate, @EndDate: a row per standing document whose
// period shares a day with the one given. A revoked document no longer holds its period, so
// the period can be posted again.
void referralPeriodPosted(ProcCall& call)
{
    const db::Value start = dateArgument(call, 0, "VELK_CheckIfPosted");
    const db::Value end = dateArgument(call, 1, "VELK_CheckIfPosted");
    if (start.isNull() || end.isNull())
        throw db::Error(QStringLiteral("VELK_CheckIfPosted: the start and end dates are both needed."));
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select DocNum, StartDate, EndDate From Billing..tbDoctorsReferralHeader "
                       "Where Status = 'P' And StartDate <= ? And EndDate >= ? Order By PostedDate Desc, DocNum Desc"),
        {end, start}));
}

// The ER documents cover the emergency-room charges, the OB documents the ultrasound charges.
struct ShareKind {
    const char* kind;       // the documents' and stamps' Kind
    const char* lineCode;   // the charge lines a document covers
    const char* update;     // the procedures' names, for their messages
    const char* save;
};
const ShareKind kErShare{"ER", "ER", "sp_VELK_UpdateERShareNumber", "sp_VELK_SaveERShare"};
const ShareKind kObShare{"OB", "US", "sp_VELK_UpdateOBShareNumber", "sp_VELK_SaveOBShare"};

QString shareNumberArgument(const ProcCall& call, const char* procedure)
{
    const QString number = call.trimmed(2);
    // A document without a number could never be listed or reprinted.
    if (number.isEmpty())
        throw db::Error(QStringLiteral("%1: the document number is needed (value 3).").arg(QLatin1String(procedure)));
    return number;
}

void shareRefuseReversedPeriod(const db::Value& start, const db::Value& end, const char* procedure)
{
    if (!start.isNull() && !end.isNull() && start.toDate() > end.toDate())
        throw db::Error(QStringLiteral("%1: the beginning date is after the ending date.").arg(QLatin1String(procedure)));
}

// The lines a document of the kind covers.
long long shareLinesCovered(ProcContext& ctx, const QString& kind, const QString& number)
{
    return ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkShareLine Where Kind = ? And ShareNum = ?"), {kind, number})
        .toLong();
}

// @BeginDate, @EndDate, @ShareNum, @ClassCode, @Personal: records the document's scope and
// stamps its number on the period's lines of that scope (whole days) that no other document
// of the kind covers. Personal 'Y': the accounts of no company; else a class code: the
// companies of that business class; else every account. Answers `Lines`, the lines stamped, so
// that a caller finding none issues nothing.
void stampShareLines(ProcCall& call, const ShareKind& k)
{
    ProcContext& ctx = call.ctx;
    const db::Value start = dateArgument(call, 0, k.update);
    const db::Value end = dateArgument(call, 1, k.update);
    if (start.isNull() || end.isNull())
        throw db::Error(QStringLiteral("%1: the beginning and ending dates are both needed.").arg(QLatin1String(k.update)));
    shareRefuseReversedPeriod(start, end, k.update);
    const QString number = shareNumberArgument(call, k.update);
    const QString classCode = call.trimmed(3);
    const QString personal = call.trimmed(4).toUpper();
    if (!personal.isEmpty() && personal != QLatin1String("Y") && personal != QLatin1String("N"))
        throw db::Error(QStringLiteral("%1: the personal flag is Y or N, not \"%2\".").arg(QLatin1String(k.update), personal));
    // A class no company belongs to would cover nothing and print a class nobody has.
    if (personal != QLatin1String("Y") && !classCode.isEmpty()
        && ctx.scalar(QStringLiteral("Select Code From Build_File..tbCoBusinessClass Where Code = ?"), {classCode}).isNull())
        throw db::Error(QStringLiteral("%1: there is no business class '%2'.").arg(QLatin1String(k.update), classCode));
    const QString kind = QLatin1String(k.kind);
    if (!ctx.scalar(QStringLiteral("Select 1 From Billing..tbVelkShareDocument Where Kind = ? And ShareNum = ?"), {kind, number})
             .isNull())
        throw db::Error(QStringLiteral("%1: the document number %2 is issued already.").arg(QLatin1String(k.update), number));

    const bool onlyPersonal = personal == QLatin1String("Y");
    ctx.exec(QStringLiteral("Insert Into Billing..tbVelkShareDocument (Kind, ShareNum, StartDate, EndDate, Personal, ClassCode) "
                            "Values (?, ?, ?, ?, ?, ?)"),
             {kind, number, start, end, onlyPersonal ? QStringLiteral("Y") : QStringLiteral("N"),
              onlyPersonal ? QString() : classCode});

    // The period's open debit lines of the code, on receivable accounts, by the scope.
    std::vector<db::Value> binds = {kind, number, QLatin1String(k.lineCode), start, end, kind};
    if (onlyPersonal) {
        ctx.exec(QStringLiteral("Insert Into Billing..tbVelkShareLine (Kind, LineID, ShareNum) "
                                "Select ?, T.LineID, ? From Billing..tbVelkTransactions T "
                                "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
                                "Left Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                                "Where T.RevenueID = ? And T.DrCr = 'D' And T.TransDate >= ? And T.TransDate < dateadd(day, 1, ?) "
                                "And Not Exists (Select 1 From Billing..tbVelkShareLine S Where S.Kind = ? And S.LineID = T.LineID) "
                                "And C.AccountNum Is Null"),
                 binds);
    } else if (!classCode.isEmpty()) {
        binds.push_back(classCode);
        ctx.exec(QStringLiteral("Insert Into Billing..tbVelkShareLine (Kind, LineID, ShareNum) "
                                "Select ?, T.LineID, ? From Billing..tbVelkTransactions T "
                                "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
                                "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                                "Where T.RevenueID = ? And T.DrCr = 'D' And T.TransDate >= ? And T.TransDate < dateadd(day, 1, ?) "
                                "And Not Exists (Select 1 From Billing..tbVelkShareLine S Where S.Kind = ? And S.LineID = T.LineID) "
                                "And C.Class = ?"),
                 binds);
    } else {
        ctx.exec(QStringLiteral("Insert Into Billing..tbVelkShareLine (Kind, LineID, ShareNum) "
                                "Select ?, T.LineID, ? From Billing..tbVelkTransactions T "
                                "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
                                "Where T.RevenueID = ? And T.DrCr = 'D' And T.TransDate >= ? And T.TransDate < dateadd(day, 1, ?) "
                                "And Not Exists (Select 1 From Billing..tbVelkShareLine S Where S.Kind = ? And S.LineID = T.LineID)"),
                 binds);
    }
    call.results.push_back(db::Recordset({QStringLiteral("Lines")}, {{db::Value(std::int64_t(shareLinesCovered(ctx, kind, number)))}}));
}

// @BeginDate, @EndDate, @ShareNum, @AccountNum, @Sender: the document as its reprints list it,
// dated by the server. A number is recorded once, and only over lines it covers: a document of
// nothing is not issued.
void saveShareDocument(ProcCall& call, const ShareKind& k)
{
    ProcContext& ctx = call.ctx;
    const db::Value start = dateArgument(call, 0, k.save);
    const db::Value end = dateArgument(call, 1, k.save);
    shareRefuseReversedPeriod(start, end, k.save);
    const QString number = shareNumberArgument(call, k.save);
    const QString kind = QLatin1String(k.kind);
    if (shareLinesCovered(ctx, kind, number) == 0)
        throw db::Error(QStringLiteral("%1: document %2 covers no line of its period and scope: there is nothing to issue.")
                            .arg(QLatin1String(k.save), number));
    const db::Value stamped = ctx.scalar(
        QStringLiteral("Select CASE WHEN ShareDate Is Null THEN 0 ELSE 1 END From Billing..tbVelkShareDocument Where Kind = ? And ShareNum = ?"),
        {kind, number});
    if (!stamped.isNull() && stamped.toLong() == 1)
        throw db::Error(QStringLiteral("%1: the document number %2 is recorded already.").arg(QLatin1String(k.save), number));
    const std::vector<db::Value> values = {db::Value(ctx.now()), call.trimmed(3), start, end, call.text(4), kind, number};
    if (stamped.isNull())
        ctx.exec(QStringLiteral("Insert Into Billing..tbVelkShareDocument (ShareDate, AccountNum, StartDate, EndDate, Sender, Kind, "
                                "ShareNum) Values (?, ?, ?, ?, ?, ?, ?)"),
                 values);
    else
        ctx.exec(QStringLiteral("Update Billing..tbVelkShareDocument Set ShareDate = ?, AccountNum = ?, StartDate = ?, EndDate = ?, "
                                "Sender = ? Where Kind = ? And ShareNum = ?"),
                 values);
}

// @Key: a document number (as digits, with or without its leading zeros) gives that
// document, any other key the documents of that business class; six columns in this order.
void loadShareDocuments(ProcCall& call, const ShareKind& k)
{
    const QString key = call.trimmed(0);
    const QString kind = QLatin1String(k.kind);
    bool digits = !key.isEmpty();
    for (QChar c : key)
        digits = digits && c.isDigit();
    if (digits) {
        const QString padded = key.size() < 8 ? key.rightJustified(8, QLatin1Char('0')) : key;
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select ShareDate, ShareNum, AccountNum, StartDate As ReportStart, EndDate As ReportEnd, Sender "
                           "From Billing..tbVelkShareDocument Where Kind = ? And ShareDate Is Not Null And ShareNum In (?, ?) "
                           "Order By ShareDate, ShareNum"),
            {kind, key, padded}));
    } else {
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select ShareDate, ShareNum, AccountNum, StartDate As ReportStart, EndDate As ReportEnd, Sender "
                           "From Billing..tbVelkShareDocument Where Kind = ? And ShareDate Is Not Null And AccountNum = ? "
                           "Order By ShareDate, ShareNum"),
            {kind, key}));
    }
}

} // namespace

void registerRentalDocumentProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("VELK_GetLastDocNum"), {}, lastReferralDocNum);
    r.addProcedure(billing, QStringLiteral("VELK_CheckIfPosted"), textParams({"@StartDate", "@EndDate"}), referralPeriodPosted);

    const auto stampParams = textParams({"@BeginDate", "@EndDate", "@ShareNum", "@ClassCode", "@Personal"});
    const auto saveParams = textParams({"@BeginDate", "@EndDate", "@ShareNum", "@AccountNum", "@Sender"});
    for (const ShareKind* k : {&kErShare, &kObShare}) {
        const QString name = QLatin1String(k->kind);
        r.addProcedure(billing, QLatin1String(k->update), stampParams, [k](ProcCall& call) { stampShareLines(call, *k); });
        r.addProcedure(billing, QLatin1String(k->save), saveParams, [k](ProcCall& call) { saveShareDocument(call, *k); });
        r.addProcedure(billing, QStringLiteral("sp_VELK_Load%1Share").arg(name), textParams({"@Key"}),
                       [k](ProcCall& call) { loadShareDocuments(call, *k); });
    }
    r.addProcedure(billing, QStringLiteral("sp_VELK_GetBusinessClassName"), textParams({"@Code"}), [](ProcCall& call) {
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select BusinessClass As Classification From Build_File..tbCoBusinessClass Where Code = ?"),
            {call.trimmed(0)}));
    });
}

} // namespace server
