// Procedures of the company aging posting: a company's balance by age as of a moment, and the
// quality-objective log the posting keeps.
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include <array>

namespace server {

namespace {

// Billing..VELK_GetCompanyBalanceSOA '<as of>', '<company>': one row, the company's balance
// as of the moment given (the lines posted up to then) and its five age buckets, each account
// aged from its discharge (a visit from its date) as the company agings do, with the company's
// share of a split account from vwVelkCompanyStatementLines, so that the posting and the
// agings agree. An account discharged after the moment is not aged yet and counts in none, nor
// does one still in the house (no discharge); `balance` is the sum of the buckets. A code that is
// not a company gives no row.
void companyBalanceByAge(ProcCall& call)
{
    static constexpr const char* kName = "VELK_GetCompanyBalanceSOA";
    ProcContext& ctx = call.ctx;
    const db::Value asOf = dateArgument(call, 0, kName);
    const QString company = call.trimmed(1);
    const QStringList columns = {"balance", "AgeCurrent", "Age30Day", "Age60Day", "Age90Day", "Age120Day"};
    const bool known = !company.isEmpty()
                       && !ctx.scalar(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Where AccountNum = ?"), {company})
                               .isNull();
    if (asOf.isNull() || !known) {
        call.results.emplace_back(columns, std::vector<std::vector<db::Value>>{});
        return;
    }
    const QDate day = asOf.toDate().date();
    const db::Recordset rs = ctx.query(QStringLiteral("Select max(L.DcrDate), sum(L.SignedAmount) "
                                                      "From Billing..vwVelkCompanyStatementLines L "
                                                      "Where L.AccountNum = ? And L.TransDate <= ? "
                                                      "Group By L.IDNum Having sum(L.SignedAmount) <> 0"),
                                       {company, asOf});
    std::array<db::Currency, 5> buckets{};
    for (const auto& r : rs.rows()) {
        if (r[0].isNull())
            continue;
        const int bucket = db::agingBucket(r[0].toDate().date(), day);
        if (bucket >= 1 && bucket <= 5)
            buckets[size_t(bucket - 1)] += r[1].toCurrency();
    }
    db::Currency balance{};
    for (const db::Currency& b : buckets)
        balance += b;
    std::vector<db::Value> row{db::Value(balance)};
    for (const db::Currency& b : buckets)
        row.emplace_back(b);
    call.results.emplace_back(columns, std::vector<std::vector<db::Value>>{row});
}

// Billing..VELK_LoadPostedSummaryLog '<report date>', '<company>': the posted row of that day
// and company, if any, with the name of the user who posted it.
void loadPostedSummary(ProcCall& call)
{
    const db::Value day = dateArgument(call, 0, "VELK_LoadPostedSummaryLog");
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select ReportDate, AccountNum, SendDate, TotalAmount, AgeCurrent, Age30Day, Age60Day, Age90Day, Age120Day, "
                       "UserID, isnull(Billing.dbo.fncGetUserName(UserID), UserID) AS UserName, TransDate "
                       "From Billing..tbVelkPostedSummaryLog Where ReportDate = ? And AccountNum = ?"),
        {day, call.trimmed(1)}));
}

// Billing..VELK_SavePostedSummaryLog '<report date>', '<company>', '<send date>', total,
// '<employee>', current, 31-60, 61-90, 91-120, over 120: the row of that day and company
// replaced (the call's savepoint makes the delete and the insert one step), stamped with the
// server's clock. A posting names a known company, a day, the day it was sent and who posted it,
// and its total is its buckets' sum: a log that says otherwise is refused and nothing is written.
void savePostedSummary(ProcCall& call)
{
    static constexpr const char* kName = "VELK_SavePostedSummaryLog";
    const db::Value day = dateArgument(call, 0, kName);
    const QString company = call.trimmed(1);
    if (company.isEmpty())
        throw db::Error(QStringLiteral("%1: the company is needed.").arg(QLatin1String(kName)));
    if (day.isNull())
        throw db::Error(QStringLiteral("%1: the report date is needed.").arg(QLatin1String(kName)));
    auto refuse = [](const QString& why) { throw db::Error(QStringLiteral("%1: %2").arg(QLatin1String(kName), why)); };
    if (call.ctx.scalar(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Where AccountNum = ?"), {company}).isNull())
        refuse(QStringLiteral("\"%1\" is no company.").arg(company));
    const db::Value sent = dateArgument(call, 2, kName);
    if (sent.isNull())
        refuse(QStringLiteral("the send date is needed."));
    const QString user = call.trimmed(4);
    if (user.isEmpty())
        refuse(QStringLiteral("the user is needed."));
    const db::Value total = numberArgument(call, 3, kName, true);
    std::vector<db::Value> values{day, db::Value(company), sent, total, db::Value(user)};
    db::Currency buckets{};
    for (size_t i = 5; i < 10; ++i) {
        values.push_back(numberArgument(call, i, kName, true));
        if (!values.back().isNull())
            buckets += values.back().toCurrency();
    }
    if (total.isNull() || total.toCurrency() != buckets)
        refuse(QStringLiteral("the total %1 is not the sum of its buckets, %2.")
                   .arg(total.isNull() ? QStringLiteral("(none)") : total.toCurrency().twoDecimals(), buckets.twoDecimals()));
    values.emplace_back(call.ctx.now());
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkPostedSummaryLog Where ReportDate = ? And AccountNum = ?"), {day, company});
    call.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkPostedSummaryLog (ReportDate, AccountNum, SendDate, TotalAmount, UserID, "
                                 "AgeCurrent, Age30Day, Age60Day, Age90Day, Age120Day, TransDate) "
                                 "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
}

} // namespace

void registerAgingPostingProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("VELK_GetCompanyBalanceSOA"), textParams({"@AsOf", "@AccountNum"}), companyBalanceByAge);
    r.addProcedure(billing, QStringLiteral("VELK_LoadPostedSummaryLog"), textParams({"@ReportDate", "@AccountNum"}), loadPostedSummary);
    r.addProcedure(billing, QStringLiteral("VELK_SavePostedSummaryLog"),
                   textParams({"@ReportDate", "@AccountNum", "@SendDate", "@Total", "@UserID", "@Current", "@Age30", "@Age60",
                               "@Age90", "@Age120"}),
                   savePostedSummary);
}

} // namespace server
