// Procedures of collection follow-up: the promissory note of a receivable admission (its load
// and its save, which numbers a new note) and the doctors' fees its printing lists.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/registry.h"
#include "platform/server/server.h"

namespace server {
namespace {

const char* const kUpdatePromisory = "sp_VELK_UpdatePromisory";

// Billing..sp_VELK_LoadPromisory @IDNum: the admission's note, no row when it has none.
void loadPromisory(ProcCall& call)
{
    call.results.push_back(call.ctx.query(QStringLiteral("Select * From Billing..tbVelkPromisory Where IDNum = ?"),
                                          {call.trimmed(0)}));
}

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The next free note number: one above the largest stored, in 8 digits. Every stored number
// is digits only (the save refuses anything else), so the reading cannot fail.
QString nextFreeNumber(ProcContext& ctx)
{
    const db::Value largest = ctx.scalar(QStringLiteral("Select Max(Convert(Int, PnNumber)) From Billing..tbVelkPromisory"));
    const qint64 next = (largest.isNull() ? 0 : qint64(largest.toDouble())) + 1;
    if (next > 99999999)
        throw db::Error(QStringLiteral("%1: the promissory note numbers have run out (8 digits).").arg(QLatin1String(kUpdatePromisory)));
    return QStringLiteral("%1").arg(next, 8, 10, QLatin1Char('0'));
}

// Billing..sp_VELK_UpdatePromisory: the note of one receivable admission, 39 values (45 where
// the six additional values follow), inserted or replacing the admission's note. A new note
// keeps the number sent unless another admission's note holds it already (two clerks opened
// new notes at once): it then takes the next free number. A stored note keeps its number.
void updatePromisory(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const char* proc = kUpdatePromisory;
    const QString idnum = call.trimmed(0);
    if (ctx.scalar(QStringLiteral("Select IDNum From Billing..tbVelkMaster Where IDNum = ?"), {idnum}).isNull())
        throw db::Error(QStringLiteral("%1: %2 is not a receivable account; a promissory note is kept for receivable accounts only.")
                            .arg(QLatin1String(proc), idnum));
    const QString sent = call.trimmed(2);
    if (!allDigits(sent) || sent.size() > 8)
        throw db::Error(QStringLiteral("%1: the note number '%2' is not a number of up to 8 digits (value 3).")
                            .arg(QLatin1String(proc), sent));
    const QString asSent = sent.rightJustified(8, QLatin1Char('0'));
    const db::Value dueDate = dateArgument(call, 1, proc);
    const db::Value noticeDate = dateArgument(call, 21, proc);
    auto money = [&](size_t slot) { return numberArgument(call, slot, proc, true); };
    auto text = [&](size_t slot) { return db::Value(call.text(slot)); };

    const db::Value stored =
        ctx.scalar(QStringLiteral("Select PnNumber From Billing..tbVelkPromisory Where IDNum = ?"), {idnum});
    QString number = stored.isNull() ? asSent : stored.text();
    if (stored.isNull()) {
        const db::Value holder =
            ctx.scalar(QStringLiteral("Select IDNum From Billing..tbVelkPromisory Where PnNumber = ?"), {asSent});
        if (!holder.isNull())
            number = nextFreeNumber(ctx);
        ctx.exec(QStringLiteral("Insert Into Billing..tbVelkPromisory (IDNum, PnNumber) Values (?, ?)"), {idnum, number});
    }
    std::vector<db::Value> values{dueDate,   text(3),   text(4),   money(5),  text(6),   text(7),   text(8),
                                  text(9),   text(10),  numberArgument(call, 11, proc, false), money(12), money(13),
                                  money(14), money(15), money(16), money(17), money(18), text(19),  text(20),
                                  noticeDate, text(22), text(23),  text(24),  text(25),  text(26),  text(27),
                                  text(28),  text(29),  text(30),  text(31),  text(32)};
    for (size_t slot = 33; slot < 45; ++slot)
        values.push_back(text(slot));
    values.push_back(db::Value(ctx.now()));
    values.push_back(db::Value(idnum));
    ctx.exec(QStringLiteral(
                 "Update Billing..tbVelkPromisory Set DueDate = ?, MakerName = ?, CoMakerName = ?, Amount = ?, Remarks = ?, "
                 "MakerAddress = ?, MakerTelNo = ?, CoMakerAddress = ?, CoMakerTelNo = ?, InterestRate = ?, deduction = ?, "
                 "HospBill = ?, ProfFee = ?, ARBalance = ?, loa = ?, CreditCard = ?, MBF = ?, HospNum = ?, DcrDate = ?, "
                 "PromisoryDate = ?, ApprovedBy = ?, AdmittingStaff = ?, BillingStaff = ?, ReceivableStaff = ?, "
                 "Collateral = ?, Terms = ?, MakerCode = ?, CoMakerCode = ?, CoMaker3 = ?, CoMaker4 = ?, CoMaker5 = ?, "
                 "Additional1 = ?, Additional2 = ?, Additional3 = ?, Additional4 = ?, Additional5 = ?, Additional6 = ?, "
                 "AdditionalValue1 = ?, AdditionalValue2 = ?, AdditionalValue3 = ?, AdditionalValue4 = ?, "
                 "AdditionalValue5 = ?, AdditionalValue6 = ?, SavedDate = ? Where IDNum = ?"),
             values);
}

// Billing..sp_Billing_LoadPF @IDNum: the admission's doctors' fees, one row per doctor with
// fees charged: the doctor, the fees, what was paid or deducted and the balance.
void loadPF(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select IDNum, DoctorID, DoctorName, Fees, Deductions, Balance From Billing..vwVelkPromissoryFees "
                       "Where IDNum = ? And Fees <> 0 Order By DoctorName, DoctorID"),
        {call.trimmed(0)}));
}

} // namespace

void registerCollectionsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadPromisory"), textParams({"@IDNum"}), loadPromisory);
    r.addProcedure(billing, QLatin1String(kUpdatePromisory),
                   textParams({"@IDNum",        "@DueDate",       "@PnNumber",      "@MakerName",     "@CoMakerName",
                               "@Amount",       "@Remarks",       "@MakerAddress",  "@MakerTelNo",    "@CoMakerAddress",
                               "@CoMakerTelNo", "@InterestRate",  "@Deduction",     "@HospBill",      "@ProfFee",
                               "@ARBalance",    "@LOA",           "@CreditCard",    "@MBF",           "@HospNum",
                               "@DcrDate",      "@PromisoryDate", "@ApprovedBy",    "@AdmittingStaff", "@BillingStaff",
                               "@ReceivableStaff", "@Collateral", "@Terms",         "@MakerCode",     "@CoMakerCode",
                               "@CoMaker3",     "@CoMaker4",      "@CoMaker5",      "@Additional1",   "@Additional2",
                               "@Additional3",  "@Additional4",   "@Additional5",   "@Additional6",   "@AdditionalValue1",
                               "@AdditionalValue2", "@AdditionalValue3", "@AdditionalValue4", "@AdditionalValue5",
                               "@AdditionalValue6"}),
                   updatePromisory);
    r.addProcedure(billing, QStringLiteral("sp_Billing_LoadPF"), textParams({"@IDNum"}), loadPF);
}

} // namespace server
