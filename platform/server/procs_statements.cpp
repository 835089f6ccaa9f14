// Procedures of the statements of account: the ten footer lines of an admission or visit with
// their writers, the admission or visit consolidated with another, and the split of an account
// among companies.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/balances.h"
#include "platform/server/fee_split.h"
#include "platform/server/registry.h"
#include <QSet>

namespace server {
namespace {

constexpr int kFooterLines = 10;

// Billing..sp_VELK_LoadSOAFooter @IDNum: one row, Footer1 to Footer10 and the writers' names
// UserName1 to UserName10 (empty for a line never written); no row when the admission or
// visit has no footer line at all.
void loadSOAFooter(ProcCall& call)
{
    QStringList columns;
    for (int n = 1; n <= kFooterLines; ++n)
        columns << QStringLiteral("Footer%1").arg(n);
    for (int n = 1; n <= kFooterLines; ++n)
        columns << QStringLiteral("UserName%1").arg(n);
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select F.LineNum, F.FooterText, "
                       "CASE WHEN U.EmployeeID IS NULL THEN isnull(F.UserID, '') "
                       "ELSE isnull(U.FirstName, '') + ' ' + isnull(U.LastName, '') END "
                       "From Billing..tbVelkSOAFooter F "
                       "Left Join Password..tbPasswordMain U On U.EmployeeID = F.UserID "
                       "Where F.IDNum = ? Order By F.LineNum"),
        {call.trimmed(0)});
    if (lines.rows().empty()) {
        call.results.push_back(db::Recordset(columns, {}));
        return;
    }
    std::vector<db::Value> row(2 * kFooterLines, db::Value(QString()));
    for (const auto& line : lines.rows()) {
        const int n = line[0].toInt();
        if (n < 1 || n > kFooterLines)
            continue;
        row[n - 1] = line[1].isNull() ? db::Value(QString()) : line[1];
        row[kFooterLines + n - 1] = line[2];
    }
    call.results.push_back(db::Recordset(columns, {row}));
}

// Billing..sp_VELK_UpdateFooterNew @IDNum, @Text, @UserID, @LineNo: writes one footer line
// (adds it, or replaces its text, writer and time). A line number other than 1 to 10, or no
// admission number, is refused: a line stored under another number would never print.
void updateFooterNew(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    const QString lineText = call.trimmed(3);
    bool ok = false;
    const int n = lineText.toInt(&ok);
    if (!ok || n < 1 || n > kFooterLines)
        throw db::Error(QStringLiteral("sp_VELK_UpdateFooterNew: footer line '%1' is not a line from 1 to 10.").arg(lineText));
    if (idnum.isEmpty())
        throw db::Error(QStringLiteral("sp_VELK_UpdateFooterNew: no admission number."));
    const std::vector<db::Value> values{call.text(1), call.trimmed(2), call.ctx.now(), idnum, n};
    if (call.ctx.exec(QStringLiteral("Update Billing..tbVelkSOAFooter Set FooterText = ?, UserID = ?, UpdatedAt = ? "
                                     "Where IDNum = ? and LineNum = ?"),
                      values)
        == 0)
        call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkSOAFooter (FooterText, UserID, UpdatedAt, IDNum, LineNum) "
                                     "values (?, ?, ?, ?, ?)"),
                      values);
}

// Billing..sp_Billing_Search_OPDIdNum @IDNum, @Kind: the encounter consolidated with this one,
// as OPDIdnum. Kind 1: the out-patient visit consolidated into the admission; kind 2: the
// admission the visit was consolidated into. No row when there is none.
void searchOPDIdNum(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    const QString kind = call.trimmed(1);
    if (kind == QLatin1String("1")) {
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select OPDIdnum From Patient_Data..tbPatient Where IDNum = ? and isnull(OPDIdnum, '') <> ''"),
            {idnum}));
    } else if (kind == QLatin1String("2")) {
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select top 1 IDNum as OPDIdnum From Patient_Data..tbPatient Where OPDIdnum = ? Order By IDNum"),
            {idnum}));
    } else {
        throw db::Error(QStringLiteral("sp_Billing_Search_OPDIdNum: kind '%1' is neither 1 nor 2.").arg(kind));
    }
}

} // namespace

void registerStatementsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadSOAFooter"), textParams({"@IDNum"}), loadSOAFooter);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateFooterNew"), textParams({"@IDNum", "@Text", "@UserID", "@LineNo"}),
                   updateFooterNew);
    r.addProcedure(billing, QStringLiteral("sp_Billing_Search_OPDIdNum"), textParams({"@IDNum", "@Kind"}), searchOPDIdNum);
}

// ---- The split of an account among companies: the one writer of the stored split and of the
// doctors' fee assignments. The bill breakdowns and the partition window both save through
// these two (and the partition's variant that names the fee's revenue code).
namespace {

std::int64_t splitAmount(const ProcCall& call, size_t slot, const char* procedure)
{
    return numberArgument(call, slot, procedure, true).toCurrency().scaled;
}

// Billing..sp_VELK_MultipleCompany @IDNum, the accounts of the primary slot and of slots 1 to
// 5, their totals, @UserID, their hospital shares, their fee shares (26 values): replaces the
// admission's stored split, returns every fee handed to another account to the primary
// account (the fee calls that follow hand them out again), and marks the admission or visit
// as multiple when a slot other than the primary holds an account. A slot with an amount but
// no account, and an account in two slots, are refused: the store could not tell them apart.
void multipleCompany(ProcCall& call)
{
    static const char* proc = "sp_VELK_MultipleCompany";
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const bool inPatient = isAdmissionNumber(idnum);
    if (ctx.scalar(inPatient ? QStringLiteral("Select IDNum From Patient_Data..tbPatient Where IDNum = ?")
                             : QStringLiteral("Select IDNum From Patient_Data..tbOutPatient Where IDNum = ?"),
                   {idnum})
            .isNull())
        throw db::Error(QStringLiteral("%1: '%2' is no admission or visit.").arg(QLatin1String(proc), idnum));
    QStringList accounts;
    std::vector<std::int64_t> totals, hospital, fees;
    for (size_t i = 0; i < 6; ++i) {
        accounts << call.trimmed(1 + i);
        totals.push_back(splitAmount(call, 7 + i, proc));
        hospital.push_back(splitAmount(call, 14 + i, proc));
        fees.push_back(splitAmount(call, 20 + i, proc));
    }
    QSet<QString> seen;
    bool multiple = false;
    for (int i = 0; i < 6; ++i) {
        if (accounts[i].isEmpty()) {
            if (i > 0 && (totals[i] != 0 || hospital[i] != 0 || fees[i] != 0))
                throw db::Error(QStringLiteral("%1: account %2 has a share but no account.").arg(QLatin1String(proc)).arg(i));
            continue;
        }
        if (seen.contains(accounts[i]))
            throw db::Error(QStringLiteral("%1: the account '%2' holds two slots.").arg(QLatin1String(proc), accounts[i]));
        seen.insert(accounts[i]);
        multiple = multiple || i > 0;
    }
    auto money = [](std::int64_t v) { return db::Value::fromScaledCurrency(v); };
    std::vector<db::Value> binds{accounts[0], money(totals[0]), money(hospital[0]), money(fees[0])};
    QString set = QStringLiteral("PrimaryAccount = ?, PrimaryAccountAmount = ?, HospBillPrimary = ?, ProfFeePrimary = ?");
    for (int i = 1; i <= 5; ++i) {
        set += QStringLiteral(", Account%1 = ?, Amount%1 = ?, HospBill%1 = ?, ProfFee%1 = ?").arg(i);
        binds.insert(binds.end(), {accounts[i], money(totals[i]), money(hospital[i]), money(fees[i])});
    }
    set += QStringLiteral(", UserID = ?, PostedDate = ?");
    binds.insert(binds.end(), {call.trimmed(13), ctx.now()});
    ctx.exec(QStringLiteral("Insert into Billing..tbVelkMultipleCompanyMaster (IDNum) Select ? Where not exists "
                            "(Select 1 From Billing..tbVelkMultipleCompanyMaster Where IDNum = ?)"),
             {idnum, idnum});
    binds.push_back(idnum);
    ctx.exec(QStringLiteral("Update Billing..tbVelkMultipleCompanyMaster set %1 Where IDNum = ?").arg(set), binds);
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkProfFeeAccount Where IDNum = ?"), {idnum});
    ctx.exec(inPatient ? QStringLiteral("Update Patient_Data..tbPatient set isMultiple = ? Where IDNum = ?")
                       : QStringLiteral("Update Patient_Data..tbOutPatient set isMultiple = ? Where IDNum = ?"),
             {db::Value(multiple), idnum});
}

// Billing..sp_VELK_UpdateAccountProfessionalFees @IDNum, @ItemID, @AccountNum, @PrimaryAccount,
// @Amount, @UserID (and the partition's _QIM, which adds @RevenueID): hands that amount of the
// doctor's fee to the account, adding to what the account already carries of that doctor. An
// amount for the primary account itself, or 0, moves nothing. A fee cannot be handed out twice:
// more than the doctor's fee not yet handed to another account is refused.
void updateAccountProfessionalFees(ProcCall& call, bool withRevenueCode)
{
    const char* proc = withRevenueCode ? "sp_VELK_UpdateAccountProfessionalFees_QIM" : "sp_VELK_UpdateAccountProfessionalFees";
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0), doctor = call.trimmed(1), account = call.trimmed(2), primary = call.trimmed(3);
    const std::int64_t amount = splitAmount(call, 4, proc);
    if (amount == 0 || account == primary)
        return;
    if (amount < 0)
        throw db::Error(QStringLiteral("%1: a negative fee cannot be handed to an account.").arg(QLatin1String(proc)));
    if (account.isEmpty())
        throw db::Error(QStringLiteral("%1: the fee of '%2' is handed to no account.").arg(QLatin1String(proc), doctor));
    if (amount > unassignedFee(ctx, idnum, doctor))
        throw db::Error(QStringLiteral("%1: the fee of '%2' on '%3' is less than %4.")
                            .arg(QLatin1String(proc), doctor, idnum, db::Value::fromScaledCurrency(amount).text()));
    // The site's client finds the code by the first daily-bill row of the doctor, which may be
    // a payment's: only a fee's own code is kept, any other leaves the doctor's fee line's code.
    QString revenue = withRevenueCode ? call.trimmed(6) : QString();
    if (!revenue.isEmpty()) {
        const db::Recordset code = ctx.query(
            QStringLiteral("Select DrCr, Sign From Build_File..tbCoRevenueCode Where RevenueID = ?"), {revenue});
        if (code.eof() || code.rows().front()[0].text().trimmed() != QLatin1String("P") || code.rows().front()[1].toDouble() < 0)
            revenue.clear();
    }
    const std::vector<db::Value> key{idnum, doctor, account};
    if (ctx.scalar(QStringLiteral("Select Amount From Billing..tbVelkProfFeeAccount Where IDNum = ? and DoctorID = ? and AccountNum = ?"),
                   key)
            .isNull())
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkProfFeeAccount (IDNum, DoctorID, AccountNum, Amount) values (?, ?, ?, 0)"),
                 key);
    ctx.exec(QStringLiteral("Update Billing..tbVelkProfFeeAccount set Amount = Amount + ?, "
                            "RevenueID = case when ? = '' then RevenueID else ? end, UserID = ?, PostedDate = ? "
                            "Where IDNum = ? and DoctorID = ? and AccountNum = ?"),
             {db::Value::fromScaledCurrency(amount), revenue, revenue, call.trimmed(5), ctx.now(), idnum, doctor, account});
}


// Billing..sp_VELK_LoadMultipleCompanies @IDNum: the stored split as one row of thirty fields
// (each slot's account, company name, total, hospital share and fee share); no row without a
// split. The primary slot's three amounts are computed when read: the admission's balance, per
// side, less the other slots' stored shares.
void loadMultipleCompanies(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    QString select = QStringLiteral("Select PrimaryAccount");
    for (int i = 1; i <= 5; ++i)
        select += QStringLiteral(", Account%1, Amount%1, HospBill%1, ProfFee%1").arg(i);
    const db::Recordset split =
        ctx.query(select + QStringLiteral(" From Billing..tbVelkMultipleCompanyMaster Where IDNum = ?"), {idnum});
    QStringList columns{QStringLiteral("PrimaryAccount"), QStringLiteral("PrimaryAccountCompany"),
                        QStringLiteral("PrimaryAccountAmount"), QStringLiteral("HospBillPrimary"), QStringLiteral("ProfFeePrimary")};
    for (int i = 1; i <= 5; ++i)
        columns << QStringLiteral("Account%1").arg(i) << QStringLiteral("Account%1Company").arg(i)
                << QStringLiteral("Account%1Amount").arg(i) << QStringLiteral("HospBill%1").arg(i) << QStringLiteral("ProfFee%1").arg(i);
    std::vector<std::vector<db::Value>> rows;
    if (!split.eof()) {
        const auto& s = split.rows().front();
        auto company = [&](const QString& account) -> db::Value {
            if (account.isEmpty())
                return QString();
            const db::Value name =
                ctx.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = ?"), {account});
            return name.isNull() ? db::Value(QStringLiteral("PERSONAL")) : name;
        };
        auto amount = [](const db::Value& v) { return v.isNull() || v.isEmpty() ? std::int64_t(0) : v.toCurrency().scaled; };
        std::int64_t total = 0, hospital = 0, fees = 0;
        std::vector<db::Value> others;
        for (int i = 0; i < 5; ++i) {
            const QString account = s[1 + 4 * i].text().trimmed();
            total += amount(s[2 + 4 * i]);
            hospital += amount(s[3 + 4 * i]);
            fees += amount(s[4 + 4 * i]);
            others.insert(others.end(), {account, company(account), s[2 + 4 * i], s[3 + 4 * i], s[4 + 4 * i]});
        }
        const AccountBalance b = accountBalance(ctx, idnum);
        const QString primary = s[0].text().trimmed();
        std::vector<db::Value> row{primary, company(primary), db::Value::fromScaledCurrency(b.total() - total),
                                   db::Value::fromScaledCurrency(b.hospitalBalance() - hospital),
                                   db::Value::fromScaledCurrency(b.feesBalance - fees)};
        row.insert(row.end(), others.begin(), others.end());
        rows.push_back(std::move(row));
    }
    call.results.push_back(db::Recordset(columns, std::move(rows)));
}

} // namespace

void registerAccountSplitProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    std::vector<ProcParam> split = textParams({"@IDNum", "@PrimaryAccount", "@Account1", "@Account2", "@Account3", "@Account4",
                                               "@Account5", "@PrimaryAmount", "@Amount1", "@Amount2", "@Amount3", "@Amount4",
                                               "@Amount5", "@UserID", "@HospBillPrimary", "@HospBill1", "@HospBill2",
                                               "@HospBill3", "@HospBill4", "@HospBill5", "@ProfFeePrimary", "@ProfFee1",
                                               "@ProfFee2", "@ProfFee3", "@ProfFee4", "@ProfFee5"});
    r.addProcedure(billing, QStringLiteral("sp_VELK_MultipleCompany"), split, multipleCompany);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateAccountProfessionalFees"),
                   textParams({"@IDNum", "@ItemID", "@AccountNum", "@PrimaryAccount", "@Amount", "@UserID"}),
                   [](ProcCall& call) { updateAccountProfessionalFees(call, false); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateAccountProfessionalFees_QIM"),
                   textParams({"@IDNum", "@ItemID", "@AccountNum", "@PrimaryAccount", "@Amount", "@UserID", "@RevenueID"}),
                   [](ProcCall& call) { updateAccountProfessionalFees(call, true); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadMultipleCompanies"), textParams({"@IDNum"}), loadMultipleCompanies);
}
// ---- end of the split among companies

} // namespace server
