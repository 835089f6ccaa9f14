// Procedures of collection follow-up: the promissory note of a receivable admission (its load
// and its save, which numbers a new note), the doctors' fees its printing lists, the interest on
// unpaid bills (the clerk's list of them, the interest at a rate and its charge), and the collection
// notices of an admission with the reminder dates that choose the next one.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/fee_split.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <algorithm>
#include <map>
#include <vector>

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
    // A note promises an amount owed, at a rate that adds to it.
    const db::Currency amount = moneyArgument(call, 5, proc).toCurrency();
    if (!amount.isPositive())
        throw db::Error(QStringLiteral("%1: a promissory note is for an amount owed; the amount due must be more than zero, not %2.")
                            .arg(QLatin1String(proc), amount.plain()));
    checkNoteWithinBalance(ctx, proc, idnum, amount);
    const db::Value rate = numberArgument(call, 11, proc, false);
    if (rate.toDouble() < 0)
        throw db::Error(QStringLiteral("%1: the interest rate of a note cannot be less than zero, not %2.")
                            .arg(QLatin1String(proc), call.trimmed(11)));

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
                                  text(9),   text(10),  rate,      money(12), money(13),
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

// Billing..sp_Billing_LoadPF @IDNum: the doctors' fees a note or letter may demand, one row
// per doctor still owed something: the doctor, the fees, what was paid or deducted, Deposit,
// the part of a deposit beyond the hospital bill that covers the fee, and Balance, what is
// still owed, as feesOwed caps it.
void loadPF(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const db::Recordset fees = ctx.query(
        QStringLiteral("Select IDNum, DoctorID, DoctorName, Fees, Deductions, Balance From Billing..vwVelkPromissoryFees "
                       "Where IDNum = ? And Fees <> 0 Order By DoctorID"),
        {idnum});
    std::map<QString, db::Currency> owedTo;
    for (const FeeOwed& f : feesOwed(ctx, idnum))
        owedTo[f.doctor] = f.owed;
    struct Row {
        QString name, doctor;
        std::vector<db::Value> values;
    };
    std::vector<Row> rows;
    for (const auto& row : fees.rows()) {
        const db::Currency balance = storedMoney(row[5]);
        const db::Currency owed = owedTo[row[1].text()];
        if (!owed.isPositive())
            continue;
        rows.push_back({row[2].text(), row[1].text(),
                        {row[0], row[1], row[2], row[3], row[4], db::Value(balance - owed), db::Value(owed)}});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.name != b.name ? a.name < b.name : a.doctor < b.doctor; });
    std::vector<std::vector<db::Value>> out;
    for (Row& r : rows)
        out.push_back(std::move(r.values));
    call.results.push_back(db::Recordset({QStringLiteral("IDNum"), QStringLiteral("DoctorID"), QStringLiteral("DoctorName"),
                                          QStringLiteral("Fees"), QStringLiteral("Deductions"), QStringLiteral("Deposit"),
                                          QStringLiteral("Balance")},
                                         std::move(out)));
}

// ---- interest on unpaid bills -----------------------------------------------------------------

const char* const kInsertUnpaid = "VELK_InsertUnpaidBills";
const char* const kChargeInterest = "VELK_ChargeInterestUnpaid";

// The interest on a balance at a rate in per cent: the one rounding of every interest listed,
// printed or charged, once, straight to the centavo, halves away from zero, with no rounding on
// the way (Currency's share rounding).
db::Currency interestAt(db::Currency balance, db::Currency ratePercent)
{
    return balance.timesToCents(ratePercent, db::Currency::fromWhole(100), db::Currency::Halves::AwayFromZero);
}

// Billing.dbo.fnVelkInterest(balance, rate): the interest on a balance at a rate in percent,
// balance x rate / 100 rounded half away from zero to whole centavos, computed exactly (no
// rounding on the way). The list, its report and the charge all take the interest from here.
db::Value interestFunction(ProcContext&, const std::vector<db::Value>& args)
{
    if (args.size() < 2 || args[0].isNull() || args[1].isNull() || args[0].isEmpty() || args[1].isEmpty())
        return db::Value::null();
    return db::Value(interestAt(args[0].toCurrency(), args[1].toCurrency()));
}

// The IR lines of an admission charged to one account: on a split admission the lines posted
// under another company of the split are that company's, every other one the primary's; on any
// other admission every IR line (account empty).
db::Currency interestCharged(ProcContext& ctx, const QString& idnum, const std::vector<AccountShare>& shares,
                             const QString& account)
{
    const db::Recordset lines = ctx.query(
        QStringLiteral("Select S.SignedAmount, isnull(T.AccountNum, '') From Billing..vwVelkSignedLines S "
                       "Join Billing..tbVelkTransactions T On T.LineID = S.LineID Where S.IDNum = ? And S.RevenueID = 'IR'"),
        {idnum});
    db::Currency sum;
    for (const auto& r : lines.rows()) {
        QString owner = r[1].text().trimmed();
        if (!shares.empty()) {
            const bool other = std::any_of(shares.begin() + 1, shares.end(), [&](const AccountShare& s) {
                return s.account.compare(owner, Qt::CaseInsensitive) == 0;
            });
            if (!other)
                owner = shares.front().account;
        }
        if (account.isEmpty() || owner.compare(account, Qt::CaseInsensitive) == 0)
            sum += storedMoney(r[0]);
    }
    return sum;
}

// What interest is charged on, for one paying account of an admission: the hospital bill as it
// stands, less the interest already charged on it, so that no run charges interest on interest;
// and never more than the whole account owes, its doctors' side counted, since a credit there
// pays the bill as well. On a split admission each company is charged on its own share (its
// hospital share less the interest charged to it, bounded by its whole share) and an account
// that holds no part of it on nothing; the whole account's bound holds over them all.
db::Currency interestBase(ProcContext& ctx, const QString& idnum, const QString& account)
{
    const AccountBalance b = accountBalance(ctx, idnum);
    const std::vector<AccountShare> shares = splitShares(ctx, idnum);
    const db::Currency whole = std::min(b.hospitalBalance(), b.total()) - interestCharged(ctx, idnum, {}, QString());
    if (shares.empty())
        return whole;
    for (const AccountShare& s : shares)
        if (s.account.compare(account.trimmed(), Qt::CaseInsensitive) == 0)
            return std::min(whole, std::min(s.hospital, s.hospital + s.fees) - interestCharged(ctx, idnum, shares, s.account));
    return db::Currency();
}

// The account a clerk's run charges an admission to: the one its list named, else the account
// of the admission.
QString chargedAccount(ProcContext& ctx, const QString& employee, const QString& idnum)
{
    const db::Value listed = ctx.scalar(
        QStringLiteral("Select AccountNum From Billing..tbVelkUnpaidBills Where EmployeeID = ? And IDNum = ?"), {employee, idnum});
    if (!listed.isNull() && !listed.text().trimmed().isEmpty())
        return listed.text().trimmed();
    return ctx.scalar(QStringLiteral("Select AccountNum From Billing..tbVelkMaster Where IDNum = ?"), {idnum}).text().trimmed();
}

// The first moment of the server's month and of the next: a run charges an account once in
// the month it is made, whatever interest date it is given.
std::pair<QDateTime, QDateTime> runMonth(ProcContext& ctx)
{
    const QDate today = ctx.now().date();
    const QDate first(today.year(), today.month(), 1);
    return {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1), QTime(0, 0))};
}

// Whether the admission was charged interest in the month of this run, or for the month of the
// interest date; on a split admission, whether that account was (each company is charged on its
// own share once).
bool chargedThisMonth(ProcContext& ctx, const QString& idnum, const QString& interestMonth, const QString& account = QString())
{
    const auto [from, to] = runMonth(ctx);
    const db::Recordset charges = ctx.query(
        QStringLiteral("Select AccountNum From Billing..tbVelkInterestCharges Where IDNum = ? And "
                       "(InterestMonth = ? Or (PostedDate >= ? And PostedDate < ?))"),
        {idnum, interestMonth, db::Value(from), db::Value(to)});
    if (account.isEmpty() || charges.rows().empty())
        return !charges.rows().empty();
    const std::vector<AccountShare> shares = splitShares(ctx, idnum);
    for (const auto& r : charges.rows()) {
        QString owner = r[0].text().trimmed();
        const bool other = !shares.empty() && std::any_of(shares.begin() + 1, shares.end(), [&](const AccountShare& s) {
            return s.account.compare(owner, Qt::CaseInsensitive) == 0;
        });
        if (!shares.empty() && !other)
            owner = shares.front().account;
        if (shares.empty() || owner.compare(account, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Billing..VELK_InsertUnpaidBills @AccountNum, @EmployeeID, @StartDate, @EndDate: replaces the
// clerk's own list with the receivable accounts of the account (a company's code, or PERSONAL
// for every account that is not a company's) discharged in the range whose hospital bill is
// still owed, each marked to be included. The balance leaves out the interest already
// charged, and a bill charged in this month is not listed again. A company's run lists a split
// admission it holds a share of at that share (interestBase), under its own account. Another
// clerk's list is left as it is.
void insertUnpaidBills(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString account = call.trimmed(0);
    const QString employee = call.trimmed(1);
    const db::Value start = dateArgument(call, 2, kInsertUnpaid);
    const db::Value end = dateArgument(call, 3, kInsertUnpaid);
    if (employee.isEmpty())
        throw db::Error(QStringLiteral("%1: the employee code is missing.").arg(QLatin1String(kInsertUnpaid)));
    if (account.isEmpty())
        throw db::Error(QStringLiteral("%1: the account is missing.").arg(QLatin1String(kInsertUnpaid)));
    if (start.isNull() || end.isNull())
        throw db::Error(QStringLiteral("%1: the discharge range is missing.").arg(QLatin1String(kInsertUnpaid)));
    const bool personal = account.compare(QLatin1String("PERSONAL"), Qt::CaseInsensitive) == 0;
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkUnpaidBills Where EmployeeID = ?"), {employee});
    // A company's run also lists the split admissions it holds a share of, whosever they are.
    const QString accountRule = personal
        ? QStringLiteral("Not Exists (Select 1 From Build_File..tbCoCompany C Where C.AccountNum = V.AccountNum)")
        : QStringLiteral("(V.AccountNum = ? Or Exists (Select 1 From Billing..tbVelkMultipleCompanyMaster S Where S.IDNum = V.IDNum "
                         "And ? In (S.Account1, S.Account2, S.Account3, S.Account4, S.Account5)))");
    std::vector<db::Value> binds{start, end, start, end};
    if (!personal)
        binds.insert(binds.end(), {account, account});
    const db::Recordset bills = ctx.query(
        QStringLiteral("Select V.IDNum, V.HospNum, V.AccountNum, E.DcrDate, "
                       "ltrim(rtrim(isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, ''))) "
                       "From (Select IDNum, DcrDate From Patient_Data..tbPatient Where DcrDate >= ? And DcrDate <= ? "
                       "Union All Select IDNum, DcrDate From Patient_Data..tbOutPatient Where DcrDate >= ? And DcrDate <= ?) E "
                       "Join Billing..tbVelkMaster V On V.IDNum = E.IDNum "
                       "Left Join Patient_Data..tbMaster M On M.HospNum = V.HospNum Where ") + accountRule,
        binds);
    // The balances are read in the order of the admission numbers, so that each admission's
    // lines are found beside the last one's in their index rather than anywhere in it; the
    // bills are then written in the order they were found.
    const auto& rows = bills.rows();
    std::vector<size_t> byNumber(rows.size());
    std::vector<QString> idnums(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        byNumber[i] = i;
        idnums[i] = rows[i][0].text().trimmed();
    }
    std::sort(byNumber.begin(), byNumber.end(), [&](size_t a, size_t b) { return idnums[a] < idnums[b]; });
    std::vector<db::Currency> owed(rows.size());
    std::vector<bool> charged(rows.size());
    const QString month = ctx.now().date().toString(QStringLiteral("yyyy-MM"));
    std::vector<QString> accounts(rows.size());
    for (const size_t i : byNumber) {
        // Each admission under the account it is charged to: the run's company, or its own
        // (a personal account's).
        accounts[i] = personal ? rows[i][2].text().trimmed() : account;
        owed[i] = interestBase(ctx, idnums[i], accounts[i]);
        charged[i] = chargedThisMonth(ctx, idnums[i], month, accounts[i]);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!owed[i].isPositive() || charged[i])
            continue;
        const auto& r = rows[i];
        ctx.exec(QStringLiteral("Insert Into Billing..tbVelkUnpaidBills (EmployeeID, IDNum, HospNum, PxName, AccountNum, "
                                "DcrDate, Amount, Include) Values (?, ?, ?, ?, ?, ?, ?, 'Y')"),
                 {employee, idnums[i], r[1], r[4], accounts[i], r[3], owed[i]});
    }
}

// BILLING..VELK_LoadUnpaidBills @EmployeeID, @Rate: the clerk's list by patient name, with the
// interest at the rate.
void loadUnpaidBills(ProcCall& call)
{
    const db::Value rate = numberArgument(call, 1, "VELK_LoadUnpaidBills", true);
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select HospNum, IDNum, PxName, Amount, Billing.dbo.fnVelkInterest(Amount, ?) As Interest, Include "
                       "From Billing..tbVelkUnpaidBills Where EmployeeID = ? Order By PxName, IDNum"),
        {rate, call.trimmed(0)}));
}

// BILLING..VELK_ChargeInterestUnpaid @HospNum, @IDNum, @Interest, @EmployeeID, @InterestDate,
// @Rate, @Balance: one interest line on a receivable account, posted through the charge-line
// procedure as a debit of the hospital bill dated on the interest date, with the rate and the
// balance kept beside it, under the account the clerk's list named (a split admission's company
// is charged on its own share). The interest is computed again here from the balance as it stands
// now (interest already charged left out), so a bill paid since the list was made is charged
// nothing and one paid in part is charged on what is left. An account is charged once in the
// month the run is made (and once for the month of the interest date): a repeated run charges
// it nothing. One row comes back: Charged, the interest posted (0 when none), Balance, what it
// was computed on, and Reason, why nothing was charged (empty when charged). Anything that
// would post a wrong line is refused, so that the caller's run fails as a whole: not a
// receivable account, another patient's hospital number, no user, a rate that is not above
// zero, no interest date, or an interest that does not follow from the rate and the balance
// sent.
void chargeInterestUnpaid(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const char* proc = kChargeInterest;
    const QString idnum = call.trimmed(1);
    const db::Value master =
        ctx.scalar(QStringLiteral("Select HospNum From Billing..tbVelkMaster Where IDNum = ?"), {idnum});
    if (idnum.isEmpty() || master.isNull())
        throw db::Error(QStringLiteral("%1: '%2' is not a receivable account.").arg(QLatin1String(proc), idnum));
    const QString hospNum = call.trimmed(0);
    if (hospNum.compare(master.text().trimmed(), Qt::CaseInsensitive) != 0)
        throw db::Error(QStringLiteral("%1: admission %2 belongs to hospital number %3, not '%4'.")
                            .arg(QLatin1String(proc), idnum, master.text().trimmed(), hospNum));
    const db::Currency interest = numberArgument(call, 2, proc, true).toCurrency();
    if (!interest.isPositive())
        throw db::Error(QStringLiteral("%1: the interest on %2 must be more than zero, not %3.")
                            .arg(QLatin1String(proc), idnum, interest.plain()));
    const QString user = call.trimmed(3);
    if (user.isEmpty())
        throw db::Error(QStringLiteral("%1: the user who charges the interest is missing.").arg(QLatin1String(proc)));
    const db::Value date = dateArgument(call, 4, proc);
    if (date.isNull())
        throw db::Error(QStringLiteral("%1: the interest date is missing.").arg(QLatin1String(proc)));
    const db::Currency rate = numberArgument(call, 5, proc, true).toCurrency();
    if (!rate.isPositive())
        throw db::Error(QStringLiteral("%1: the interest rate must be more than zero, not %2.").arg(QLatin1String(proc), rate.plain()));
    const db::Currency sentBalance = numberArgument(call, 6, proc, true).toCurrency();
    if (interestAt(sentBalance, rate) != interest)
        throw db::Error(QStringLiteral("%1: an interest of %2 on %3 does not follow from a balance of %4 at %5 %; it would be %6.")
                            .arg(QLatin1String(proc), interest.plain(), idnum, sentBalance.plain(), rate.plain(),
                                 interestAt(sentBalance, rate).plain()));
    const QString account = chargedAccount(ctx, user, idnum);
    const db::Currency balance = interestBase(ctx, idnum, account);
    const QString month = date.toDate().date().toString(QStringLiteral("yyyy-MM"));
    const QStringList columns{QStringLiteral("Charged"), QStringLiteral("Balance"), QStringLiteral("Reason")};
    auto nothing = [&](const QString& reason) {
        call.results.push_back(db::Recordset(columns, {{db::Value(db::Currency()), db::Value(balance), db::Value(reason)}}));
    };
    if (chargedThisMonth(ctx, idnum, month, account))
        return nothing(QStringLiteral("already charged this month"));
    if (!balance.isPositive())
        return nothing(QStringLiteral("nothing is owed on it now"));
    const db::Currency due = interestAt(balance, rate);
    if (!due.isPositive())
        return nothing(QStringLiteral("the interest is less than a centavo"));

    const Registry::Procedure* charges = ctx.server().registry().procedure(QStringLiteral("Billing"), QStringLiteral("sp_VELK_SaveCharges"));
    if (!charges)
        throw db::Error(QStringLiteral("%1: sp_VELK_SaveCharges is not available.").arg(QLatin1String(proc)));
    const QString dateText = date.toDate().date().toString(QStringLiteral("MM/dd/yyyy"));
    // The charge line's values in its procedure's order: the interest date is the line's
    // receivable date.
    const std::vector<QString> values{isAdmissionNumber(idnum) ? QStringLiteral("I") : QStringLiteral("O"),
                                      idnum, master.text().trimmed(), QString(), QStringLiteral("IR"), QString(),
                                      QStringLiteral("1"), due.plain(), user, QString(), QStringLiteral("D"),
                                      QStringLiteral("HR910"), QString(), account, QString(), QString(), QString(),
                                      dateText, QString()};
    ProcCall line{ctx, {}, {}, {}};
    for (const QString& v : values)
        line.args.push_back(db::Value(v));
    for (size_t i = line.args.size(); i < charges->params.size(); ++i)
        line.args.push_back(charges->params[i].defaultValue);
    charges->body(line);
    const db::Value lineId = ctx.scalar(QStringLiteral("Select max(LineID) From Billing..tbVelkTransactions Where IDNum = ? "
                                                       "And RevenueID = 'IR'"),
                                        {idnum});
    ctx.exec(QStringLiteral("Insert Into Billing..tbVelkInterestCharges (IDNum, InterestMonth, AccountNum, InterestDate, Rate, "
                            "Balance, Interest, LineID, UserID, PostedDate) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {idnum, month, account, date, rate.toDouble(), balance, due, lineId, user, db::Value(ctx.now())});
    call.results.push_back(db::Recordset(columns, {{db::Value(due), db::Value(balance), db::Value(QString())}}));
}

// ---- collection notices -----------------------------------------------------------------

const char* const kUpdateNotice = "sp_VELK_UpdateNotice";
const char* const kUpdateReminderDate = "sp_VELK_UpdateReminderDate";

bool isNoticeKind(const QString& kind)
{
    return kind.size() == 1 && kind[0] >= QLatin1Char('1') && kind[0] <= QLatin1Char('5');
}

// The as-of and interest dates sit in text columns the data layer's letters share; they are
// kept as "MM/dd/yyyy" and handed back as dates.
db::Value noticeDateText(const db::Value& date)
{
    return date.isNull() ? db::Value::null() : db::Value(date.toDate().date().toString(QStringLiteral("MM/dd/yyyy")));
}

db::Value storedDate(const db::Value& text)
{
    if (text.isNull() || text.text().trimmed().isEmpty())
        return db::Value::null();
    bool ok = false;
    const QDateTime d = db::parseDate(text.text().trimmed(), &ok);
    return ok ? db::Value(d.date()) : db::Value::null();
}

// Billing..sp_VELK_UpdateNotice: the notice of (admission, kind) with its 26 values, inserted
// or replacing the stored one. The values are generic (one amount, one total, one pair of
// interest dates); each kind reads them back under its own names.
void updateNotice(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const char* proc = kUpdateNotice;
    const QString kind = call.trimmed(0);
    if (!isNoticeKind(kind))
        throw db::Error(QStringLiteral("%1: '%2' is not a kind of notice; the kinds are 1 to 5 (value 1).")
                            .arg(QLatin1String(proc), kind));
    const QString idnum = call.trimmed(1);
    if (idnum.isEmpty())
        throw db::Error(QStringLiteral("%1: no admission was given (value 2).").arg(QLatin1String(proc)));
    const db::Value dueDate = dateArgument(call, 5, proc);
    const db::Value noticeDate = dateArgument(call, 6, proc);
    const db::Value amount = numberArgument(call, 7, proc, true);
    const db::Value accountAsOf = noticeDateText(dateArgument(call, 8, proc));
    const db::Value interest = numberArgument(call, 10, proc, true);
    const db::Value total = numberArgument(call, 11, proc, true);
    const db::Value totalAsOf = noticeDateText(dateArgument(call, 12, proc));
    const db::Value interestFrom = noticeDateText(dateArgument(call, 13, proc));
    const db::Value interestTo = noticeDateText(dateArgument(call, 14, proc));
    std::vector<db::Value> fees;
    for (size_t slot = 20; slot < 25; ++slot)
        fees.push_back(numberArgument(call, slot, proc, true));
    auto text = [&](size_t slot) { return db::Value(call.text(slot)); };
    // A notice is kept for a receivable account and demands what is owed: no figure of it is a
    // credit, its amount no more than the account owes, its fees are part of its amount, and it
    // falls due on or after its own date.
    if (ctx.scalar(QStringLiteral("Select IDNum From Billing..tbVelkMaster Where IDNum = ?"), {idnum}).isNull())
        throw db::Error(QStringLiteral("%1: %2 is not a receivable account; notices are kept for receivable accounts only.")
                            .arg(QLatin1String(proc), idnum));
    const auto refuseNegative = [&](const db::Value& v, const QString& what) {
        if (v.toCurrency().isNegative())
            throw db::Error(QStringLiteral("%1: the %2 of a notice cannot be less than zero (%3).")
                                .arg(QLatin1String(proc), what, v.toCurrency().plain()));
    };
    refuseNegative(amount, QStringLiteral("amount"));
    // The amount is what the account owes as the notice states it, bounded as a note's is; the
    // total adds the interest the notice itself demands, which may not be charged yet.
    checkNoteWithinBalance(ctx, proc, idnum, amount.toCurrency(), "a notice");
    refuseNegative(total, QStringLiteral("total amount"));
    db::Currency feeSum;
    for (const db::Value& fee : fees) {
        refuseNegative(fee, QStringLiteral("doctor's fee"));
        feeSum = feeSum + fee.toCurrency();
    }
    if (kind == QLatin1String("3") && feeSum > amount.toCurrency())
        throw db::Error(QStringLiteral("%1: the doctors' fees (%2) are part of the amount (%3) and cannot be more than it.")
                            .arg(QLatin1String(proc), feeSum.plain(), amount.toCurrency().plain()));
    if (!dueDate.isNull() && !noticeDate.isNull() && dueDate.toDate().date() < noticeDate.toDate().date())
        throw db::Error(QStringLiteral("%1: the due date %2 is before the notice date %3.")
                            .arg(QLatin1String(proc), dueDate.toDate().toString(QStringLiteral("MM/dd/yyyy")),
                                 noticeDate.toDate().toString(QStringLiteral("MM/dd/yyyy"))));

    ctx.exec(QStringLiteral("Delete From Billing..tbVelkCollectionNotice Where IDNum = ? And NoticeKind = ?"), {idnum, kind});
    ctx.exec(QStringLiteral(
                 "Insert Into Billing..tbVelkCollectionNotice (IDNum, NoticeKind, Address1, Address2, PayeeName, DueDate, "
                 "NoticeDate, AmountDue, OutstandingAccount, HospitalBill, OutstandingAccountAsOf, AsOfDate, Settlement, "
                 "Interest, TotalOutstandingAccount, TotalOutstandingAccountAsOf, TotalAccountDueAsOf, InterestStartDate, "
                 "InterestEndDate, Doctor1, Doctor2, Doctor3, Doctor4, Doctor5, DoctorFee1, DoctorFee2, DoctorFee3, "
                 "DoctorFee4, DoctorFee5, UserID, PostedDate) "
                 "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {idnum, kind, text(2), text(3), text(4), dueDate, noticeDate, amount, amount, amount, accountAsOf,
              accountAsOf, text(9), interest, total, totalAsOf, totalAsOf, interestFrom, interestTo,
              db::Value(call.trimmed(15)), db::Value(call.trimmed(16)), db::Value(call.trimmed(17)),
              db::Value(call.trimmed(18)), db::Value(call.trimmed(19)), fees[0], fees[1], fees[2], fees[3], fees[4],
              db::Value(call.trimmed(25)), db::Value(ctx.now())});
}

// Billing..sp_VELK_LoadNotice @IDNum, @Kind: the stored notice under every name the kinds read
// it by, the doctors' names looked up by their codes as they stand now; no row without one.
void loadNotice(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const db::Recordset stored = ctx.query(
        QStringLiteral("Select * From Billing..tbVelkCollectionNotice Where IDNum = ? And NoticeKind = ?"),
        {call.trimmed(0), call.trimmed(1)});
    const QStringList columns{
        QStringLiteral("IDNum"),        QStringLiteral("NoticeKind"),   QStringLiteral("PayeeName"),
        QStringLiteral("Addressee"),    QStringLiteral("Address1"),     QStringLiteral("Address2"),
        QStringLiteral("AmountDue"),    QStringLiteral("OutstandingAccount"), QStringLiteral("HospitalBill"),
        QStringLiteral("NoticeDate"),   QStringLiteral("DueDate"),      QStringLiteral("Settlement"),
        QStringLiteral("Interest"),     QStringLiteral("StartDate"),    QStringLiteral("EndDate"),
        QStringLiteral("InterestStartDate"), QStringLiteral("InterestEndDate"), QStringLiteral("OutstandingAccountAsOf"),
        QStringLiteral("TotalOutstandingAccount"), QStringLiteral("TotalOutstandingAccountAsOf"),
        QStringLiteral("TotalAccountDue"), QStringLiteral("TotalAccountDueAsOf"),
        QStringLiteral("Doctor1"), QStringLiteral("Doctor2"), QStringLiteral("Doctor3"), QStringLiteral("Doctor4"),
        QStringLiteral("Doctor5"), QStringLiteral("DoctorName1"), QStringLiteral("DoctorName2"),
        QStringLiteral("DoctorName3"), QStringLiteral("DoctorName4"), QStringLiteral("DoctorName5"),
        QStringLiteral("DoctorFee1"), QStringLiteral("DoctorFee2"), QStringLiteral("DoctorFee3"),
        QStringLiteral("DoctorFee4"), QStringLiteral("DoctorFee5"), QStringLiteral("UserID"), QStringLiteral("PostedDate")};
    std::vector<std::vector<db::Value>> rows;
    if (!stored.eof()) {
        const auto f = [&](const char* name) { return stored[QLatin1String(name)]; };
        const db::Value payee = f("PayeeName");
        const db::Value asOf = storedDate(f("OutstandingAccountAsOf"));
        const db::Value totalAsOf = storedDate(f("TotalOutstandingAccountAsOf"));
        const db::Value from = storedDate(f("InterestStartDate"));
        const db::Value to = storedDate(f("InterestEndDate"));
        std::vector<db::Value> r{f("IDNum"),    f("NoticeKind"), payee,          payee,     f("Address1"),
                                 f("Address2"), f("AmountDue"),  f("AmountDue"), f("AmountDue"), f("NoticeDate"),
                                 f("DueDate"),  f("Settlement"), f("Interest"),  from,      to,
                                 from,          to,              asOf,           f("TotalOutstandingAccount"), totalAsOf,
                                 f("TotalOutstandingAccount"),   totalAsOf};
        std::vector<db::Value> names;
        for (int d = 1; d <= 5; ++d) {
            const db::Value code = stored[QStringLiteral("Doctor%1").arg(d)];
            r.push_back(code);
            names.push_back(code.text().trimmed().isEmpty()
                                ? db::Value::null()
                                : ctx.scalar(QStringLiteral("Select 'DR. ' + isnull(LastName, '') + ', ' + isnull(FirstName, '') "
                                                            "From Build_File..tbCoDoctor Where DoctorID = ?"),
                                             {code.text().trimmed()}));
        }
        r.insert(r.end(), names.begin(), names.end());
        for (int d = 1; d <= 5; ++d)
            r.push_back(stored[QStringLiteral("DoctorFee%1").arg(d)]);
        r.push_back(f("UserID"));
        r.push_back(f("PostedDate"));
        rows.push_back(std::move(r));
    }
    call.results.push_back(db::Recordset(columns, std::move(rows)));
}

// Billing..sp_VELK_SearchReminderDate @IDNum: the receivable account's two reminder dates; no
// row for an admission that is not a receivable account.
void searchReminderDate(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select FirstReminderDate, SecondReminderDate as SecondReminderdate From Billing..tbVelkMaster Where IDNum = ?"),
        {call.trimmed(0)}));
}

// Billing..sp_VELK_UpdateReminderDate @IDNum, @Mark: A stamps the first reminder date, B the
// second, with the server's date. Nothing else is a mark, and only a receivable account keeps
// the dates: a stamp that would change nothing is refused rather than reported as done.
void updateReminderDate(ProcCall& call)
{
    const char* proc = kUpdateReminderDate;
    const QString idnum = call.trimmed(0);
    const QString mark = call.trimmed(1).toUpper();
    const std::vector<db::Value> binds{db::Value(call.ctx.now()), db::Value(idnum)};
    int changed = 0;
    if (mark == QLatin1String("A"))
        changed = call.ctx.exec(QStringLiteral("Update Billing..tbVelkMaster Set FirstReminderDate = ? Where IDNum = ?"), binds);
    else if (mark == QLatin1String("B"))
        changed = call.ctx.exec(QStringLiteral("Update Billing..tbVelkMaster Set SecondReminderDate = ? Where IDNum = ?"), binds);
    else
        throw db::Error(QStringLiteral("%1: '%2' is not a reminder mark; the marks are A and B.").arg(QLatin1String(proc), mark));
    if (changed == 0)
        throw db::Error(QStringLiteral("%1: %2 is not a receivable account; reminder dates are kept for receivable accounts only.")
                            .arg(QLatin1String(proc), idnum));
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
    r.addFunction(billing, QStringLiteral("fnVelkInterest"), 2, interestFunction);
    r.addProcedure(billing, QLatin1String(kInsertUnpaid), textParams({"@AccountNum", "@EmployeeID", "@StartDate", "@EndDate"}),
                   insertUnpaidBills);
    r.addProcedure(billing, QStringLiteral("VELK_LoadUnpaidBills"), textParams({"@EmployeeID", "@Rate"}), loadUnpaidBills);
    r.addProcedure(billing, QLatin1String(kChargeInterest),
                   textParams({"@HospNum", "@IDNum", "@Interest", "@EmployeeID", "@InterestDate", "@Rate", "@Balance"}),
                   chargeInterestUnpaid);
    r.addProcedure(billing, QStringLiteral("sp_VELK_SearchReminderDate"), textParams({"@IDNum"}), searchReminderDate);
    r.addProcedure(billing, QLatin1String(kUpdateReminderDate), textParams({"@IDNum", "@Mark"}), updateReminderDate);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadNotice"), textParams({"@IDNum", "@Kind"}), loadNotice);
    r.addProcedure(billing, QLatin1String(kUpdateNotice),
                   textParams({"@Kind",        "@IDNum",       "@Address1",    "@Address2",     "@PayeeName",
                               "@DueDate",     "@NoticeDate",  "@Amount",      "@AccountAsOf",  "@Settlement",
                               "@Interest",    "@TotalAmount", "@TotalAsOf",   "@InterestFrom", "@InterestTo",
                               "@Doctor1",     "@Doctor2",     "@Doctor3",     "@Doctor4",      "@Doctor5",
                               "@DoctorFee1",  "@DoctorFee2",  "@DoctorFee3",  "@DoctorFee4",   "@DoctorFee5",
                               "@UserID"}),
                   updateNotice);
}

} // namespace server
