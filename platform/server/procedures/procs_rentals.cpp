// Procedures of the doctors' clinic rentals: the monthly batch assessment, the lists of the
// charge window (assessments of a range, earlier ones partly paid), the saves of assessment
// lines, and the lines of one assessment.
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "platform/db/rate.h"
#include "platform/db/value.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

namespace server {
namespace {

const QString kWithholding = QStringLiteral("WT");
const QString kRental = QStringLiteral("28");
const QString kCarriedBalance = QStringLiteral("BB");

// The withholding takes away from what the occupant owes; every other rental code adds to it.
db::Currency rentalSigned(const QString& code, db::Currency amount)
{
    return code.compare(kWithholding, Qt::CaseInsensitive) == 0 ? -amount : amount;
}

// A line is open while it carries no OR number: no receipt, not revoked, not carried on.
const char* const kOpenLine = "isnull(ORNumber,'') = ''";
// A line stamped with a receipt cancelled since was paid by nothing: what the reports and the
// balances read, it is unpaid (the writers above still see its stamp and pay it again or revoke).
const char* const kPaidLine = "RecordStatus = '1' and isnull(ORNumber,'') <> '' and ORNumber Not In "
                              "(Select X.RefNum From Billing..tbCashORMaster X Where X.Status = 'C')";
const char* const kUnpaidLine = "(isnull(ORNumber,'') = '' or (RecordStatus = '1' and ORNumber In "
                                "(Select X.RefNum From Billing..tbCashORMaster X Where X.Status = 'C')))";

// The occupant of a reference: the hospital number its lines carry, empty for a new reference.
QString rentalOccupantOf(ProcContext& ctx, const QString& refNum)
{
    return ctx.scalar(QStringLiteral("Select top 1 HospNum From Billing..tbCashassessment Where RefNum = ? Order By LineID"),
                      {refNum})
        .text();
}

// A reference is one occupant's: two doctors whose codes and months happen to spell the same
// reference would otherwise pay and revoke each other's lines.
void rentalRefuseForeignReference(ProcContext& ctx, const QString& refNum, const QString& hospNum, const char* proc)
{
    const QString holder = rentalOccupantOf(ctx, refNum);
    if (!holder.isEmpty() && holder.compare(hospNum, Qt::CaseInsensitive) != 0)
        throw db::Error(QStringLiteral("%1: the reference %2 holds the lines of another occupant (%3).")
                            .arg(QLatin1String(proc), refNum, holder));
}

struct RentalLineInput {
    QString hospNum, idNum, name, refNum, code, user;
    QDateTime date;
    db::Currency amount;
    db::Value quantity; // Null when the caller sent none
};

RentalLineInput rentalLineArguments(const ProcCall& call, const char* proc)
{
    RentalLineInput in;
    in.hospNum = call.trimmed(0);
    in.idNum = call.trimmed(1);
    in.name = call.text(2).trimmed();
    in.refNum = call.trimmed(3);
    in.code = call.trimmed(4).toUpper();
    const db::Value date = dateArgument(call, 5, proc);
    in.user = call.trimmed(6);
    in.amount = moneyArgument(call, 7, proc).toCurrency();
    in.quantity = call.trimmed(8).isEmpty() ? db::Value() : numberArgument(call, 8, proc, false);
    if (!in.quantity.isNull() && in.quantity.toDouble() < 0)
        throw db::Error(QStringLiteral("%1: the quantity cannot be negative (%2).").arg(QLatin1String(proc), call.trimmed(8)));
    if (!in.amount.isPositive())
        throw db::Error(QStringLiteral("%1: the amount of a line must be above zero, not %2.")
                            .arg(QLatin1String(proc), in.amount.twoDecimals()));
    if (in.hospNum.isEmpty() || in.refNum.isEmpty())
        throw db::Error(QStringLiteral("%1: the occupant's account or the reference number is missing.").arg(QLatin1String(proc)));
    if (in.code.isEmpty())
        throw db::Error(QStringLiteral("%1: the revenue code is missing.").arg(QLatin1String(proc)));
    if (date.isNull())
        throw db::Error(QStringLiteral("%1: the date of the line is missing.").arg(QLatin1String(proc)));
    in.date = date.toDate();
    return in;
}

void rentalRefuseUnknownCode(ProcContext& ctx, const QString& code, const char* proc)
{
    if (ctx.scalar(QStringLiteral("Select RevenueID From Build_File..tbCoRevenueCode Where RevenueID = ?"), {code}).isNull())
        throw db::Error(QStringLiteral("%1: there is no revenue code '%2'.").arg(QLatin1String(proc), code));
}

int rentalInsertLine(ProcContext& ctx, const RentalLineInput& in, const QString& code, db::Currency amount,
                     const db::Value& quantity)
{
    ctx.exec(QStringLiteral("Insert Into Billing..tbCashassessment (HospNum, IDNum, Name, RefNum, RevenueID, TransDate, "
                            "UserID, Amount, Quantity, PostedDate) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {in.hospNum, in.idNum, in.name, in.refNum, code, in.date, in.user, amount, quantity, ctx.now()});
    return ctx.scalar(QStringLiteral("Select max(LineID) From Billing..tbCashassessment")).toLong();
}

// One open line per reference and code: a second save of the code replaces the amount of the
// open one, so a repeated save charges nothing twice; paid, revoked and carried lines stay. An
// open line that already holds the amount and quantity is left as it is. True when a line was
// written.
bool rentalReplaceOrInsert(ProcContext& ctx, const RentalLineInput& in)
{
    const db::Recordset open = ctx.query(
        QStringLiteral("Select LineID, Amount, Quantity From Billing..tbCashassessment Where LineID = "
                       "(Select max(LineID) From Billing..tbCashassessment Where RefNum = ? and RevenueID = ? and %1)")
            .arg(QLatin1String(kOpenLine)),
        {in.refNum, in.code});
    if (open.eof()) {
        rentalInsertLine(ctx, in, in.code, in.amount, in.quantity);
        return true;
    }
    const auto& line = open.rows().front();
    const bool sameQuantity = in.quantity.isNull() ? line[2].isNull() : !line[2].isNull() && line[2].toDouble() == in.quantity.toDouble();
    if (storedMoney(line[1]) == in.amount && sameQuantity)
        return false;
    ctx.exec(QStringLiteral("Update Billing..tbCashassessment Set HospNum = ?, IDNum = ?, Name = ?, TransDate = ?, "
                            "UserID = ?, Amount = ?, Quantity = ?, PostedDate = ? Where LineID = ?"),
             {in.hospNum, in.idNum, in.name, in.date, in.user, in.amount, in.quantity, ctx.now(), line[0]});
    return true;
}

// A window that saves a month's line of a code (the charge windows, KTV's, the single entry)
// sends what the month owes of that code in all, as its list shows it: the paid lines and the
// open one together. The paid lines stand and count toward it; the one open line holds the
// rest, so a list saved as loaded changes nothing and a paid line is never charged again. A
// total below what stands paid is refused (a paid line is not taken back by a charge), and one
// that leaves nothing open revokes the open line. True when a line was written.
bool rentalSaveMonthTotal(ProcContext& ctx, const RentalLineInput& in, const char* proc)
{
    const db::Recordset lines = ctx.query(
        QStringLiteral("Select LineID, Amount, Quantity, isnull(ORNumber,'') as ORNumber, isnull(RecordStatus,'') as Status "
                       "From Billing..tbCashassessment Where RefNum = ? and RevenueID = ? Order By LineID"),
        {in.refNum, in.code});
    long long open = 0; // the open line replaced, 0 for none
    db::Currency openAmount, standing, paid;
    double standingQuantity = 0, openQuantity = 0;
    for (const auto& r : lines.rows()) {
        const bool isOpen = r[3].text().isEmpty();
        if (!isOpen && r[4].text() != QLatin1String("1"))
            continue; // revoked or carried on: no longer owed under this code
        if (isOpen && open != 0) {
            // An earlier open line stands beside the one replaced.
            standing += openAmount;
            standingQuantity += openQuantity;
        }
        const db::Currency amount = storedMoney(r[1]);
        const double quantity = r[2].isNull() ? 0.0 : r[2].toDouble();
        if (isOpen) {
            open = r[0].toLong();
            openAmount = amount;
            openQuantity = quantity;
        } else {
            standing += amount;
            paid += amount;
            standingQuantity += quantity;
        }
    }
    const db::Currency rest = in.amount - standing;
    if (rest.isNegative())
        throw db::Error(QStringLiteral("%1: the %2 of %3 sent (%4) is less than what stands charged of it already (%5, of "
                                       "which %6 paid); a paid line is not taken back by a charge.")
                            .arg(QLatin1String(proc), in.code, in.refNum, in.amount.twoDecimals(), standing.twoDecimals(),
                                 paid.twoDecimals()));
    if (rest.isZero()) {
        if (open != 0)
            ctx.exec(QStringLiteral("Update Billing..tbCashassessment Set ORNumber = 'REVOKED', RecordStatus = 'R' Where LineID = ?"),
                     {db::Value(std::int64_t(open))});
        return open != 0;
    }
    RentalLineInput line = in;
    line.amount = rest;
    const bool hasQuantity = !in.quantity.isNull() && !in.quantity.isEmpty();
    if (hasQuantity)
        line.quantity = db::Value(std::max(0.0, in.quantity.toDouble() - standingQuantity));
    if (open == 0) {
        rentalInsertLine(ctx, line, line.code, line.amount, line.quantity);
        return true;
    }
    if (openAmount == line.amount && (!hasQuantity || line.quantity.toDouble() == openQuantity))
        return false;
    ctx.exec(QStringLiteral("Update Billing..tbCashassessment Set HospNum = ?, IDNum = ?, Name = ?, TransDate = ?, "
                            "UserID = ?, Amount = ?, Quantity = ?, PostedDate = ? Where LineID = ?"),
             {line.hospNum, line.idNum, line.name, line.date, line.user, line.amount, line.quantity, ctx.now(), db::Value(std::int64_t(open))});
    return true;
}

void rentalCarry(ProcContext& ctx, const std::vector<db::Value>& lineIds, int carrier)
{
    for (const db::Value& id : lineIds)
        ctx.exec(QStringLiteral("Update Billing..tbCashassessment Set ORNumber = 'CARRIED', RecordStatus = 'C', "
                                "CarriedTo = ? Where LineID = ?"),
                 {carrier, id});
}

// The day an assessment was made: its first line's.
QDateTime rentalAssessDate(ProcContext& ctx, const QString& refNum, const QDateTime& fallback)
{
    const db::Value first =
        ctx.scalar(QStringLiteral("Select min(TransDate) From Billing..tbCashassessment Where RefNum = ?"), {refNum});
    return first.isNull() ? fallback : first.toDate();
}

// The open lines of the occupant's assessments made before `before` that have no paid line:
// what a balance brought forward carries. Assessments with a paid line are re-assessed instead.
std::vector<db::Value> rentalUnpaidEarlierLines(ProcContext& ctx, const QString& hospNum, const QDateTime& before,
                                                db::Currency* total)
{
    const db::Recordset lines = ctx.query(
        QStringLiteral("Select L.LineID, L.RevenueID, L.Amount From Billing..tbCashassessment L "
                       "Where L.HospNum = ? and (isnull(L.ORNumber,'') = '' or (L.RecordStatus = '1' and L.ORNumber In "
                       "(Select X.RefNum From Billing..tbCashORMaster X Where X.Status = 'C'))) and L.RefNum In ("
                       "Select RefNum From Billing..tbCashassessment Where HospNum = ? Group By RefNum "
                       "Having min(TransDate) < ? and sum(case when %1 then 1 else 0 end) = 0) Order By L.LineID")
            .arg(QLatin1String(kPaidLine)),
        {hospNum, hospNum, before});
    std::vector<db::Value> ids;
    *total = db::Currency();
    for (const auto& row : lines.rows()) {
        ids.push_back(row[0]);
        *total += rentalSigned(row[1].text(), storedMoney(row[2]));
    }
    return ids;
}

void rentalRefuseAmount(const char* proc, const QString& what, db::Currency sent, db::Currency open)
{
    throw db::Error(QStringLiteral("%1: the %2 sent (%3) is not what is still open (%4); load the list again.")
                        .arg(QLatin1String(proc), what, sent.twoDecimals(), open.twoDecimals()));
}

// A rate in per cent of an amount (the withholding, the VAT): the office's one withholding
// rounding, once to the centavo with its halves to the even centavo.
db::Currency rentalPercentOf(db::Currency amount, double percent)
{
    return db::withholdingAt(amount, db::rateOf(percent));
}

// The reference of a doctor's month: the code, the month without a leading zero, the year's
// last two digits and "R", as the single entry spells it.
QString rentalReference(const QString& doctor, const QDate& month)
{
    return doctor + QString::number(month.month()) + QStringLiteral("%1").arg(month.year() % 100, 2, 10, QLatin1Char('0'))
         + QLatin1Char('R');
}

// The same month kept apart from another occupant's: doctor 4's November and doctor 41's
// January both spell 41126R, so whichever comes second takes "4-1126R" (or "41-126R"). No code
// and month spell a hyphen, and the month and year still end the reference.
QString rentalSeparateReference(const QString& doctor, const QDate& month)
{
    return doctor + QLatin1Char('-') + rentalReference(QString(), month);
}

// The doctor of a rental account ("0" + code + "R"), empty for an account not spelled so.
QString rentalDoctorOf(const QString& hospNum)
{
    if (hospNum.size() < 3 || !hospNum.startsWith(QLatin1Char('0')) || !hospNum.endsWith(QLatin1Char('R'), Qt::CaseInsensitive))
        return QString();
    return hospNum.mid(1, hospNum.size() - 2);
}

// The reference a doctor's month is kept under: the usual spelling, unless it holds another
// occupant's lines; then the hyphenated one. `holderOf` gives a reference's occupant (empty: free).
template <class HolderOf>
QString rentalMonthReference(const QString& doctor, const QString& hospNum, const QDate& month, HolderOf holderOf,
                             const char* proc)
{
    for (const QString& ref : {rentalReference(doctor, month), rentalSeparateReference(doctor, month)}) {
        const QString holder = holderOf(ref);
        if (holder.isEmpty() || holder.compare(hospNum, Qt::CaseInsensitive) == 0)
            return ref;
    }
    throw db::Error(QStringLiteral("%1: the references %2 and %3 of doctor %4 both hold the lines of other occupants.")
                        .arg(QLatin1String(proc), rentalReference(doctor, month), rentalSeparateReference(doctor, month), doctor));
}

// The withholding the doctor's terms keep, in per cent (0 for an occupant not in the doctor file).
double rentalWithholdingPercent(ProcContext& ctx, const QString& doctor)
{
    const db::Value v = ctx.scalar(QStringLiteral("Select RentalWTax From Build_File..tbCoDoctor Where DoctorID = ?"), {doctor});
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

// Whether a code of the reference is done with for charging: paid, revoked or carried on (a
// re-assessed line stands only where the code's first line was carried).
bool rentalCodeSettled(ProcContext& ctx, const QString& refNum, const QString& code)
{
    return !ctx.scalar(QStringLiteral("Select top 1 LineID From Billing..tbCashassessment Where RefNum = ? and RevenueID = ? "
                                      "and isnull(ORNumber,'') <> ''"),
                       {refNum, code})
                .isNull();
}

// The row a line's save answers: `Changed`, 1 when it wrote a line, 0 when the month stood as
// sent, so a window can tell a save that changed nothing from one that saved.
void rentalAnswerChanged(ProcCall& call, bool changed)
{
    call.results.push_back(db::Recordset({QStringLiteral("Changed")}, {{db::Value(changed ? 1 : 0)}}));
}

// Billing..sp_Velk_SaveBill and sp_Velk_SaveLightBill @HospNum, @IDNum, @Name, @RefNum,
// @RevenueID, @TransDate, @UserID, @Amount[, @Quantity]: one assessment line. A balance brought
// forward ('BB') is a line of its own that closes the earlier open lines it carries, and only
// the amount they leave open is taken, so no amount is owed twice. Answers `Changed`.
void rentalSaveLine(ProcCall& call, const char* proc)
{
    RentalLineInput in = rentalLineArguments(call, proc);
    ProcContext& ctx = call.ctx;
    rentalRefuseUnknownCode(ctx, in.code, proc);
    const QString doctor = rentalDoctorOf(in.hospNum);
    if (!doctor.isEmpty() && in.refNum.compare(rentalReference(doctor, in.date.date()), Qt::CaseInsensitive) == 0)
        in.refNum = rentalMonthReference(
            doctor, in.hospNum, in.date.date(), [&ctx](const QString& ref) { return rentalOccupantOf(ctx, ref); }, proc);
    rentalRefuseForeignReference(ctx, in.refNum, in.hospNum, proc);
    if (in.code == kWithholding)
        throw db::Error(QStringLiteral("%1: the withholding is charged with its rental ('28'), never by itself.").arg(QLatin1String(proc)));
    if (in.code == kRental) {
        // The rental and its withholding move together: a month's rental paid, revoked or
        // carried is not charged again, and a rental replaced takes its withholding along.
        if (rentalCodeSettled(ctx, in.refNum, kRental) || rentalCodeSettled(ctx, in.refNum, kWithholding))
            throw db::Error(QStringLiteral("%1: the rental of %2 is paid, revoked or carried already; it is not charged again.")
                                .arg(QLatin1String(proc), in.refNum));
        bool changed = rentalReplaceOrInsert(ctx, in);
        RentalLineInput tax = in;
        tax.code = kWithholding;
        tax.amount = rentalPercentOf(in.amount, rentalWithholdingPercent(ctx, doctor));
        tax.quantity = db::Value();
        const db::Value open = ctx.scalar(
            QStringLiteral("Select max(LineID) From Billing..tbCashassessment Where RefNum = ? and RevenueID = 'WT' and %1")
                .arg(QLatin1String(kOpenLine)),
            {in.refNum});
        if (!open.isNull() || tax.amount.isPositive())
            changed = rentalReplaceOrInsert(ctx, tax) || changed;
        rentalAnswerChanged(call, changed);
        return;
    }
    if (in.code != kCarriedBalance) {
        rentalAnswerChanged(call, rentalSaveMonthTotal(ctx, in, proc));
        return;
    }
    db::Currency open;
    const auto carried =
        rentalUnpaidEarlierLines(ctx, in.hospNum, rentalAssessDate(ctx, in.refNum, in.date), &open);
    if (open != in.amount)
        rentalRefuseAmount(proc, QStringLiteral("balance"), in.amount, open);
    rentalCarry(ctx, carried, rentalInsertLine(ctx, in, in.code, in.amount, in.quantity));
    rentalAnswerChanged(call, true);
}

// Billing..sp_Velk_SaveReAssessBill: what a partly paid assessment left open of one code
// ('28' the rental with its withholding) becomes one new line of that code under the same
// reference, dated the day of the re-assessment; the lines it carries are closed. Answers
// `Changed`.
void rentalSaveReAssessed(ProcCall& call)
{
    static constexpr const char* kProc = "sp_Velk_SaveReAssessBill";
    const RentalLineInput in = rentalLineArguments(call, kProc);
    if (in.code == kCarriedBalance || in.code == kWithholding)
        throw db::Error(QStringLiteral("%1: the code '%2' is not re-assessed.").arg(QLatin1String(kProc), in.code));
    rentalRefuseUnknownCode(call.ctx, in.code, kProc);
    const QString holder = rentalOccupantOf(call.ctx, in.refNum);
    if (holder.isEmpty())
        throw db::Error(QStringLiteral("%1: there is no assessment %2.").arg(QLatin1String(kProc), in.refNum));
    rentalRefuseForeignReference(call.ctx, in.refNum, in.hospNum, kProc);
    const bool rental = in.code == kRental;
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select LineID, RevenueID, Amount From Billing..tbCashassessment Where RefNum = ? and %1 and "
                       "(RevenueID = ? or (? = 1 and RevenueID = 'WT')) Order By LineID")
            .arg(QLatin1String(kOpenLine)),
        {in.refNum, in.code, rental ? 1 : 0});
    std::vector<db::Value> ids;
    db::Currency open;
    for (const auto& row : lines.rows()) {
        ids.push_back(row[0]);
        open += rentalSigned(row[1].text(), storedMoney(row[2]));
    }
    if (open != in.amount)
        rentalRefuseAmount(kProc, QStringLiteral("balance of code %1").arg(in.code), in.amount, open);
    rentalCarry(call.ctx, ids, rentalInsertLine(call.ctx, in, in.code, in.amount, db::Value()));
    rentalAnswerChanged(call, true);
}

// ---- the batch assessment ------------------------------------------------------------------


// A doctor's terms the batch charges are money: a rate kept with a third decimal (written
// before the doctor file kept to centavos) would be charged as a line nobody can print or pay
// to the centavo, so the run stops and names the doctor whose terms need mending.
void rentalRefuseTermBeyondCentavos(const char* proc, const QString& doctor, const std::vector<db::Value>& terms)
{
    const std::pair<int, const char*> money[] = {{2, "gross rental"}, {4, "telephone bill"}, {5, "water bill"}, {6, "cable bill"}};
    for (const auto& [slot, caption] : money) {
        const db::Currency amount = storedMoney(terms[size_t(slot)]);
        if (amount != amount.roundedToCents())
            throw db::Error(QStringLiteral("%1: the %2 of doctor %3 (%4) has more than two decimals; mend it in the doctor "
                                           "file before assessing.")
                                .arg(QLatin1String(proc), QLatin1String(caption), doctor, amount.plain()));
    }
}

// Billing..sp_Cash_RentalCharging @Date, @UserID: every renting doctor's rental ('28'), its
// withholding ('WT') and the fixed phone, water and cable ('MC') for the month of the date,
// dated that date, and one row of the log. A code the month already has open is replaced; one
// paid, revoked or carried on (a balance brought forward, a re-assessment) is settled and left,
// and the rental and its withholding are settled together, so a second run charges nothing
// twice. Returns what it did (`Doctors`, `Lines`, `Amount`: what the run added to what the
// doctors owe); a run that changes no line logs nothing. All or nothing.
void rentalCharging(ProcCall& call)
{
    static constexpr const char* kProc = "sp_Cash_RentalCharging";
    const db::Value dateValue = dateArgument(call, 0, kProc);
    if (dateValue.isNull())
        throw db::Error(QStringLiteral("%1: the date to assess is missing.").arg(QLatin1String(kProc)));
    const QDateTime date = dateValue.toDate();
    const QString user = call.trimmed(1);
    if (user.isEmpty())
        throw db::Error(QStringLiteral("%1: the user running the assessment is missing.").arg(QLatin1String(kProc)));
    ProcContext& ctx = call.ctx;

    const QString suffix = rentalReference(QString(), date.date());
    // What the month's references hold already: reference -> code -> (open line and its amount, settled).
    struct Held {
        long long openLine = 0;
        db::Currency openAmount;
        bool settled = false;
    };
    QHash<QString, QHash<QString, Held>> held;
    QHash<QString, QString> occupants;
    const db::Recordset existing = ctx.query(
        QStringLiteral("Select LineID, RefNum, RevenueID, ORNumber, HospNum, Amount From Billing..tbCashassessment "
                       "Where RefNum Like ? Order By LineID"),
        {QStringLiteral("%") + suffix});
    for (const auto& row : existing.rows()) {
        const QString ref = row[1].text().toUpper();
        Held& h = held[ref][row[2].text().toUpper()];
        if (row[3].text().isEmpty()) {
            h.openLine = row[0].toLong();
            h.openAmount = storedMoney(row[5]);
        } else {
            h.settled = true;
        }
        if (!occupants.contains(ref))
            occupants.insert(ref, row[4].text());
    }

    const db::Recordset doctors = ctx.query(QStringLiteral(
        "Select DoctorID, isnull(LastName,'') + ', ' + isnull(FirstName,'') + ' ' + isnull(MiddleName, '') as DoctorName, "
        "GrossRental, RentalWTax, TelBill, WaterBill, Cable From Build_File..tbCoDoctor "
        "Where isnull(GrossRental,0) > 0 Order By DoctorID"));
    const QDateTime now = ctx.now();
    int charged = 0, written = 0;
    db::Currency added;
    for (const auto& d : doctors.rows()) {
        const QString code = d[0].text().trimmed();
        RentalLineInput in;
        in.hospNum = QLatin1Char('0') + code + QLatin1Char('R');
        in.idNum = QLatin1Char('0') + code + QLatin1Char('B');
        in.name = d[1].text();
        in.refNum = rentalMonthReference(
            code, in.hospNum, date.date(), [&occupants](const QString& ref) { return occupants.value(ref.toUpper()); }, kProc);
        occupants.insert(in.refNum.toUpper(), in.hospNum);
        in.user = user;
        in.date = date;
        const db::Currency gross = storedMoney(d[2]);
        rentalRefuseTermBeyondCentavos(kProc, code, d);
        // The withholding is kept on the doctor in per cent.
        const db::Currency tax = rentalPercentOf(gross, d[3].isNull() ? 0.0 : d[3].toDouble());
        const db::Currency fixed = storedMoney(d[4]) + storedMoney(d[5]) + storedMoney(d[6]);
        const std::pair<QString, db::Currency> lines[] = {{kRental, gross}, {kWithholding, tax}, {QStringLiteral("MC"), fixed}};
        const auto& refHeld = held.value(in.refNum.toUpper());
        const bool rentalSettled = refHeld.value(kRental).settled || refHeld.value(kWithholding).settled;
        bool chargedThis = false;
        for (const auto& [lineCode, amount] : lines) {
            const Held h = refHeld.value(lineCode);
            if (h.settled || (rentalSettled && (lineCode == kRental || lineCode == kWithholding)))
                continue;
            if (h.openLine != 0) {
                if (h.openAmount == amount)
                    continue;
                ctx.exec(QStringLiteral("Update Billing..tbCashassessment Set Name = ?, TransDate = ?, UserID = ?, Amount = ?, "
                                        "PostedDate = ? Where LineID = ?"),
                         {in.name, in.date, in.user, amount, now, db::Value(std::int64_t(h.openLine))});
                added += rentalSigned(lineCode, amount - h.openAmount);
            } else if (amount != db::Currency()) {
                rentalInsertLine(ctx, in, lineCode, amount, db::Value());
                added += rentalSigned(lineCode, amount);
            } else {
                continue;
            }
            ++written;
            chargedThis = true;
        }
        charged += chargedThis ? 1 : 0;
    }
    if (written > 0)
        ctx.exec(QStringLiteral("Insert Into Billing..tbBillRentalAssessLog (UserId, AssessDate, ReportDate) Values (?, ?, ?)"),
                 {user, now, date});
    call.results.push_back(db::Recordset({QStringLiteral("Doctors"), QStringLiteral("Lines"), QStringLiteral("Amount")},
                                         {{db::Value(std::int64_t(charged)), db::Value(std::int64_t(written)), db::Value(added)}}));
}

// ---- the lists -----------------------------------------------------------------------------

struct RentalTerms {
    db::Currency rate, phone, water, cable, dues, cctv, goodwill;
    double vatPercent = 0;
};

QHash<QString, RentalTerms> rentalTermsByOccupant(ProcContext& ctx)
{
    QHash<QString, RentalTerms> terms;
    const db::Recordset rs = ctx.query(QStringLiteral(
        "Select DoctorID, ElectricRate, TelBill, WaterBill, Cable, RentalVAT, MonthlyDues, CCTV, GoodWill "
        "From Build_File..tbCoDoctor Where isnull(GrossRental,0) <> 0 or isnull(ElectricRate,0) <> 0 "
        "or isnull(RoomId,'') <> ''"));
    for (const auto& r : rs.rows()) {
        RentalTerms t;
        t.rate = storedMoney(r[1]);
        t.phone = storedMoney(r[2]);
        t.water = storedMoney(r[3]);
        t.cable = storedMoney(r[4]);
        t.vatPercent = r[5].isNull() ? 0.0 : r[5].toDouble();
        t.dues = storedMoney(r[6]);
        t.cctv = storedMoney(r[7]);
        t.goodwill = storedMoney(r[8]);
        terms.insert((QLatin1Char('0') + r[0].text().trimmed() + QLatin1Char('R')).toUpper(), t);
    }
    return terms;
}

// The lines of one assessment added up by code: what stands charged (paid or open, not revoked
// or carried on) and what is still open.
struct RentalAssessment {
    QString refNum, hospNum, idNum, name, firstOR;
    QDateTime assessed;
    std::map<QString, db::Currency> charged, open;
    db::Currency paid;
    double quantity13 = 0;
    bool hasPaid = false;
    bool openBefore = false;

    db::Currency chargedOf(const QString& code) const { auto it = charged.find(code); return it == charged.end() ? db::Currency() : it->second; }
    db::Currency openOf(const QString& code) const { auto it = open.find(code); return it == open.end() ? db::Currency() : it->second; }
};

// Lines of the selected references, in reference and line order, folded into assessments.
std::vector<RentalAssessment> rentalAssessments(const db::Recordset& lines, const QDateTime& openBefore)
{
    std::vector<RentalAssessment> out;
    for (const auto& r : lines.rows()) {
        const QString ref = r[0].text();
        if (out.empty() || out.back().refNum.compare(ref, Qt::CaseInsensitive) != 0) {
            RentalAssessment a;
            a.refNum = ref;
            a.hospNum = r[1].text();
            a.idNum = r[2].text();
            a.name = r[3].text();
            a.assessed = r[5].toDate();
            out.push_back(a);
        }
        RentalAssessment& a = out.back();
        const QString code = r[4].text().toUpper();
        const QDateTime date = r[5].toDate();
        if (date < a.assessed)
            a.assessed = date;
        const db::Currency amount = storedMoney(r[6]);
        // A line whose receipt was cancelled since it was stamped paid nothing: it is open.
        const bool cancelled = r[10].toLong() == 1;
        const QString orNumber = cancelled ? QString() : r[8].text();
        const QString status = cancelled ? QString() : r[9].text();
        if (orNumber.isEmpty()) {
            a.open[code] += amount;
            if (openBefore.isValid() && date < openBefore)
                a.openBefore = true;
        }
        if (orNumber.isEmpty() || status == QLatin1String("1")) {
            a.charged[code] += amount;
            if (code == QLatin1String("13") && !r[7].isNull())
                a.quantity13 += r[7].toDouble();
        }
        if (status == QLatin1String("1") && !orNumber.isEmpty()) {
            a.paid += rentalSigned(code, amount);
            if (!a.hasPaid)
                a.firstOR = orNumber;
            a.hasPaid = true;
        }
    }
    return out;
}

const char* const kRentalLineColumns =
    "L.RefNum, L.HospNum, L.IDNum, L.Name, L.RevenueID, L.TransDate, L.Amount, L.Quantity, L.ORNumber, L.RecordStatus, "
    "case when L.RecordStatus = '1' and L.ORNumber In (Select X.RefNum From Billing..tbCashORMaster X Where X.Status = 'C') "
    "then 1 else 0 end as ReceiptCancelled";

// Billing..sp_VELK_LoadAssessRental @FromDate, @ToDate: one row per assessment made on the
// range's days, its figures from its lines and the occupant's terms. `balance` is what the
// occupant's earlier assessments without a paid line leave open.
void rentalLoadAssessRental(ProcCall& call)
{
    static constexpr const char* kProc = "sp_VELK_LoadAssessRental";
    const db::Value from = dateArgument(call, 0, kProc), to = dateArgument(call, 1, kProc);
    if (from.isNull() || to.isNull())
        throw db::Error(QStringLiteral("%1: the range needs a start and an end date.").arg(QLatin1String(kProc)));
    const QDateTime start = from.toDate().date().startOfDay(), endNext = to.toDate().date().addDays(1).startOfDay();
    ProcContext& ctx = call.ctx;
    const db::Recordset lines = ctx.query(
        // An assessment made in the range has its first line there: only the references of the
        // range's lines are grouped.
        QStringLiteral("Select %1 From Billing..tbCashassessment L Where L.RefNum In (Select RefNum From "
                       "Billing..tbCashassessment Where RefNum In (Select RefNum From Billing..tbCashassessment "
                       "Where TransDate >= ? and TransDate < ?) Group By RefNum Having min(TransDate) >= ? and "
                       "min(TransDate) < ?) Order By L.RefNum, L.LineID")
            .arg(QLatin1String(kRentalLineColumns)),
        {start, endNext, start, endNext});
    std::vector<RentalAssessment> assessments = rentalAssessments(lines, QDateTime());

    // The occupants' earlier assessments: when each was made, what it leaves open, whether paid.
    struct Earlier {
        QDateTime assessed;
        db::Currency open;
        bool paid;
    };
    QHash<QString, std::vector<Earlier>> earlier;
    const db::Recordset past = ctx.query(
        QStringLiteral("Select HospNum, min(TransDate) as Assessed, "
                       "sum(case when %1 then case when RevenueID = 'WT' then -Amount else Amount end else 0 end) as OpenAmount, "
                       "sum(case when %2 then 1 else 0 end) as PaidLines From Billing..tbCashassessment "
                       "Where HospNum In (Select HospNum From Billing..tbCashassessment Where TransDate >= ? and TransDate < ?) "
                       "Group By RefNum, HospNum Having min(TransDate) < ?")
            .arg(QLatin1String(kUnpaidLine), QLatin1String(kPaidLine)),
        {start, endNext, endNext});
    for (const auto& r : past.rows())
        earlier[r[0].text().toUpper()].push_back({r[1].toDate(), storedMoney(r[2]), r[3].toLong() > 0});

    const QHash<QString, RentalTerms> terms = rentalTermsByOccupant(ctx);
    std::stable_sort(assessments.begin(), assessments.end(), [](const RentalAssessment& a, const RentalAssessment& b) {
        const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.refNum < b.refNum;
    });
    std::vector<std::vector<db::Value>> rows;
    for (const RentalAssessment& a : assessments) {
        const RentalTerms t = terms.value(a.hospNum.toUpper());
        db::Currency balance;
        for (const Earlier& e : earlier.value(a.hospNum.toUpper()))
            if (e.assessed < a.assessed && !e.paid)
                balance += e.open;
        const db::Currency gross = a.chargedOf(kRental);
        const db::Currency goodwill = a.charged.count(QStringLiteral("MH")) ? a.chargedOf(QStringLiteral("MH")) : t.goodwill;
        rows.push_back({a.refNum, a.name, gross, a.chargedOf(kWithholding), t.phone, t.water, t.cable, t.rate,
                        a.quantity13, a.chargedOf(QStringLiteral("13")), a.chargedOf(QStringLiteral("MC")), balance,
                        a.idNum, a.hospNum, rentalPercentOf(gross, t.vatPercent), t.dues, t.cctv, goodwill});
    }
    call.results.push_back(db::Recordset(
        {QStringLiteral("RefNum"), QStringLiteral("PatientName"), QStringLiteral("GrossRental"), QStringLiteral("WTax"),
         QStringLiteral("TelBill"), QStringLiteral("WaterBill"), QStringLiteral("CableBill"), QStringLiteral("PerWatt"),
         QStringLiteral("Watts"), QStringLiteral("LightBill"), QStringLiteral("Miscellaneous"), QStringLiteral("balance"),
         QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("EVat"), QStringLiteral("MonthlyDues"),
         QStringLiteral("CCTV"), QStringLiteral("GoodWill")},
        std::move(rows)));
}

// Billing..sp_VELK_LoadReAssessBalance @FromDate: the assessments made before the date that
// have a paid line and still an open one dated before it, with what each code leaves open.
void rentalLoadReAssessBalance(ProcCall& call)
{
    static constexpr const char* kProc = "sp_VELK_LoadReAssessBalance";
    const db::Value from = dateArgument(call, 0, kProc);
    if (from.isNull())
        throw db::Error(QStringLiteral("%1: the date is missing.").arg(QLatin1String(kProc)));
    const QDateTime start = from.toDate().date().startOfDay();
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select %1 From Billing..tbCashassessment L Where L.RefNum In (Select RefNum From "
                       "Billing..tbCashassessment Group By RefNum Having min(TransDate) < ? and "
                       "sum(case when %2 then 1 else 0 end) > 0 and "
                       "sum(case when %3 and TransDate < ? then 1 else 0 end) > 0) Order By L.RefNum, L.LineID")
            .arg(QLatin1String(kRentalLineColumns), QLatin1String(kPaidLine), QLatin1String(kUnpaidLine)),
        {start, start});
    std::vector<RentalAssessment> assessments = rentalAssessments(lines, start);
    std::stable_sort(assessments.begin(), assessments.end(), [](const RentalAssessment& a, const RentalAssessment& b) {
        const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.refNum < b.refNum;
    });
    std::vector<std::vector<db::Value>> rows;
    for (const RentalAssessment& a : assessments) {
        if (!a.hasPaid || !a.openBefore)
            continue;
        db::Currency total, other, otherOpen;
        for (const auto& [code, amount] : a.charged) {
            total += rentalSigned(code, amount);
            if (code != kRental && code != kWithholding && code != QLatin1String("13"))
                other += amount;
        }
        for (const auto& [code, amount] : a.open)
            if (code != kRental && code != kWithholding && code != QLatin1String("13"))
                otherOpen += amount;
        rows.push_back({a.refNum, a.name, total, a.firstOR, a.paid, a.chargedOf(kRental), a.chargedOf(QStringLiteral("13")),
                        other, a.openOf(kRental) - a.openOf(kWithholding), a.openOf(QStringLiteral("13")), otherOpen,
                        a.idNum, a.hospNum});
    }
    call.results.push_back(db::Recordset(
        {QStringLiteral("RefNum"), QStringLiteral("PatientName"), QStringLiteral("AssessAmount"), QStringLiteral("ORNumber"),
         QStringLiteral("ORAmount"), QStringLiteral("GrossRental"), QStringLiteral("TelBill"), QStringLiteral("OtherCharges"),
         QStringLiteral("RentalBalance"), QStringLiteral("ElectBalance"), QStringLiteral("OtherBalance"),
         QStringLiteral("IDNum"), QStringLiteral("HospNum")},
        std::move(rows)));
}

// Billing..sp_Velk_LoadAssessmentDetails @RefNum: the assessment's lines with their item names.
// On a rental 'MC' is the other charges, whatever the code file calls it for patients' bills.
// `ReceiptCancelled` is 1 on a line whose receipt was cancelled since it was stamped: such a
// line paid nothing, and may be paid again or revoked.
void rentalLoadAssessmentDetails(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select A.Name, A.RevenueID, case when A.RevenueID = 'MC' then 'OTHER CHARGES' "
                       "else isnull(R.ItemName,'') end as ItemName, A.Quantity, A.Amount, A.ORNumber, "
                       "A.RecordStatus, case when A.RecordStatus = '1' and exists (Select 1 From Billing..tbCashORMaster C "
                       "Where C.RefNum = A.ORNumber and isnull(C.Status,'') = 'C') then 1 else 0 end as ReceiptCancelled "
                       "From Billing..tbCashassessment A Left Join Build_File..tbCoRevenueCode R "
                       "On R.RevenueID = A.RevenueID Where A.RefNum = ? Order By A.LineID"),
        {call.trimmed(0)}));
}

std::vector<ProcParam> rentalLineParams()
{
    return textParams({"@HospNum", "@IDNum", "@Name", "@RefNum", "@RevenueID", "@TransDate", "@UserID", "@Amount",
                       "@Quantity"});
}

} // namespace

void registerRentalsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_Cash_RentalCharging"), textParams({"@Date", "@UserID"}), rentalCharging);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadAssessRental"), textParams({"@FromDate", "@ToDate"}),
                   rentalLoadAssessRental);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadReAssessBalance"), textParams({"@FromDate"}),
                   rentalLoadReAssessBalance);
    r.addProcedure(billing, QStringLiteral("sp_Velk_SaveBill"), rentalLineParams(),
                   [](ProcCall& call) { rentalSaveLine(call, "sp_Velk_SaveBill"); });
    r.addProcedure(billing, QStringLiteral("sp_Velk_SaveLightBill"), rentalLineParams(),
                   [](ProcCall& call) { rentalSaveLine(call, "sp_Velk_SaveLightBill"); });
    r.addProcedure(billing, QStringLiteral("sp_Velk_SaveReAssessBill"), rentalLineParams(), rentalSaveReAssessed);
    r.addProcedure(billing, QStringLiteral("sp_Velk_LoadAssessmentDetails"), textParams({"@RefNum"}),
                   rentalLoadAssessmentDetails);
}

} // namespace server
