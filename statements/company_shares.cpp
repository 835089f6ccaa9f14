/*
 * Works out what each company of a split admission carries on a statement printed for one of them,
 * and loads the two multiple-company reports with the result. Names and amounts are lined up in
 * six slots, primary first, and the slot index ties a name to its amount, its stored parts and its
 * share. Option 10 reads the HMO charge total, and at some sites the stored split, before it
 * applies a share rule; option 14 applies the plain rule without reading either. The report values
 * are positional, so the order in which they are appended matters.
 */
#include "statements/company_shares.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "statements/statement_values.h"
#include "statements/summaries.h"
#include <stdexcept>

namespace statements {

namespace {

// Null, empty and non-numeric values count as 0, so toCurrency is called only on a numeric value.
db::Currency number(const db::Value& v) { return v.isNull() || v.isEmpty() || !v.isNumeric() ? db::Currency{} : v.toCurrency(); }

// The names of the six slots, the primary first.
std::array<QString, 6> namesOf(const SplitCompanies& c)
{
    return {c.primary, c.names[0], c.names[1], c.names[2], c.names[3], c.names[4]};
}

// Must keep the slot order of namesOf, because the share rules pair the two arrays by index. The
// primary amount is already a currency; the others are parsed from text.
std::array<db::Currency, 6> amountsOf(const SplitCompanies& c)
{
    return {c.primaryAmount, amountOf(c.amounts[0]), amountOf(c.amounts[1]), amountOf(c.amounts[2]),
            amountOf(c.amounts[3]), amountOf(c.amounts[4])};
}

} // namespace

db::Currency amountOf(const QString& text) { return db::Currency::parse(text.trimmed()).value_or(db::Currency{}); }

// With A as primary at 1,000 and B at 500, choosing B gives 1,000 and 0. If the HMO charge total
// is not 0, the primary's share drops out as well and both are 0.
CompanyShares sharesOf(const SplitCompanies& c, const QString& comboText, db::Currency hmoChargeTotal)
{
    const QString selected = comboText.trimmed();
    const auto names = namesOf(c);
    const auto amounts = amountsOf(c);
    CompanyShares shares{};
    // Every slot with the selected name gets 0, so a company entered twice is left out twice.
    for (int i = 0; i < 6; ++i)
        shares[i] = names[i] == selected ? db::Currency{} : amounts[i];
    if (!hmoChargeTotal.isZero())
        shares[0] = db::Currency{};
    return shares;
}

// Say A holds 1,000 (hospital 800, fees 200) and B holds 300, all of it hospital. Choosing A finds
// a fee part, so selectedAmount is 1,000 and B's share is its full 300. Choosing B finds none, so
// selectedAmount is 300 and A's share is only its hospital part, 800.
CompanyShares zekpoSharesOf(const SplitCompanies& c, const QString& comboText, db::Currency hmoChargeTotal,
                            const std::optional<StoredSplit>& split, db::Currency& selectedAmount)
{
    // Cleared before the early return, so the caller gets 0 and not an old figure when there is no
    // stored split.
    selectedAmount = db::Currency{};
    if (!split)
        return CompanyShares{};
    const auto names = namesOf(c);
    const auto amounts = amountsOf(c);
    const db::Currency hospital[6] = {split->HospBillPrimary, split->HospBill[0], split->HospBill[1],
                                split->HospBill[2],     split->HospBill[3], split->HospBill[4]};
    const db::Currency fees[6] = {split->ProfFeePrimary, split->ProfFee[0], split->ProfFee[1],
                            split->ProfFee[2],     split->ProfFee[3], split->ProfFee[4]};
    bool feeShare = false;
    // The first matching slot decides. Without a match feeShare stays false and the shares come
    // from the hospital parts.
    for (int i = 0; i < 6; ++i)
        if (names[i] == comboText) {
            feeShare = !fees[i].isZero();
            selectedAmount = feeShare ? amounts[i] : hospital[i];
            break;
        }
    const QString selected = comboText.trimmed();
    CompanyShares shares{};
    for (int i = 0; i < 6; ++i)
        shares[i] = names[i] == selected ? db::Currency{} : (feeShare ? amounts[i] : hospital[i]);
    // Only the primary's share is cleared; selectedAmount keeps its value even when the primary is
    // the selected company.
    if (!hmoChargeTotal.isZero())
        shares[0] = db::Currency{};
    return shares;
}

QString CompanyShareReads::hmoChargeTotalStatement(const QString& idnum)
{
    // The HAVING clause drops a total of 0 or less, and an admission without charges forms no
    // group. Both give an empty result, which hmoChargeTotal reads as 0.
    return QStringLiteral("Select sum(isnull(Amount,0)) as Amount from Billing..tbBillHMOCharges where IDNum = ") + db::quoted(idnum)
           + QStringLiteral(" Group by IDNum having sum(Amount) > 0 ");
}

QString CompanyShareReads::multipleCompaniesStatement(const QString& idnum)
{
    return QStringLiteral("exec Billing..sp_VELK_LoadMultipleCompanies ") + db::quoted(idnum);
}

db::Currency CompanyShareReads::hmoChargeTotal(db::Connection& c, const QString& idnum)
{
    db::Recordset rs = c.open(hmoChargeTotalStatement(idnum));
    return rs.eof() ? db::Currency{} : number(rs[QStringLiteral("Amount")]);
}

std::optional<StoredSplit> CompanyShareReads::storedSplit(db::Connection& c, const QString& idnum)
{
    db::Recordset rs = c.open(multipleCompaniesStatement(idnum));
    // No row means no stored split, which zekpoSharesOf treats differently from a split of zeros:
    // it returns before matching any name.
    if (rs.eof())
        return std::nullopt;
    StoredSplit s;
    s.HospBillPrimary = number(rs[QStringLiteral("HospBillPrimary")]);
    s.ProfFeePrimary = number(rs[QStringLiteral("ProfFeePrimary")]);
    for (int i = 0; i < 5; ++i) {
        // The columns are numbered from 1 and the arrays from 0, so HospBill1 goes to HospBill[0].
        s.HospBill[i] = number(rs[QStringLiteral("HospBill%1").arg(i + 1)]);
        s.ProfFee[i] = number(rs[QStringLiteral("ProfFee%1").arg(i + 1)]);
    }
    return s;
}

// ---- Options 10 and 14 ------------------------------------------------------------------------

void addMultipleCompanyFormats(OptionTable& table)
{
    // emplace does not replace an existing entry, so a number registered twice throws here instead
    // of silently keeping the first loader.
    auto add = [&table](int option, std::function<void(OptionRun&)> load) {
        if (!table.emplace(option, StatementOption{std::move(load)}).second)
            throw std::logic_error("statement option built twice");
    };
    // "&Multiple Company Summary": the bill, and the companies' shares below it.
    add(10, [](OptionRun& run) {
        const StatementSource& s = run.source;
        const bool zekpo = siteRules(run.site).storedSplitShares;
        const db::Currency hmo = CompanyShareReads::hmoChargeTotal(*run.connection, s.IDNum);
        db::Currency selected;
        const CompanyShares shares =
            zekpo ? zekpoSharesOf(run.companies, s.companyText, hmo, CompanyShareReads::storedSplit(*run.connection, s.IDNum), selected)
                  : sharesOf(run.companies, s.companyText, hmo);
        // The caller may leave this pointer null; when it is set, it receives the amount only
        // under the stored-split rule.
        if (zekpo && run.selectedCompanyAmount)
            *run.selectedCompanyAmount = selected;
        std::vector<db::Value> values = StatementValues(s);
        // These overwrite fixed positions in the common value list, so a change to the order of
        // StatementValues must be carried over here. The admission number is appended after the
        // list.
        values[1] = QString();
        values[5] = s.companyText;
        values[29] = run.letterHead;
        values.emplace_back(s.IDNum);
        run.reports->load(run.reportFolder + QStringLiteral("\\SOACompleteSummarized_Multiple.rpt"), values);
        run.reports->loadSubreport(QStringLiteral("HospitalBill"), {s.IDNum, QString()});
        // The subreport takes the admission, the selected company, the primary, the other names
        // and then the six shares. The stored-split rule reuses the same list for a second
        // subreport, with the selected amount added at the end.
        std::vector<db::Value> fee{s.IDNum, s.companyText, run.companies.primary};
        for (const QString& name : run.companies.names)
            fee.emplace_back(name);
        for (db::Currency share : shares)
            fee.emplace_back(share);
        run.reports->loadSubreport(QStringLiteral("MedicalFee"), fee);
        if (zekpo) {
            fee.emplace_back(selected);
            run.reports->loadSubreport(QStringLiteral("MedicalFee - 01"), fee);
        }
    });
    // "Multiple Company (by Departmental)": no HMO test, at every site.
    add(14, [](OptionRun& run) {
        // Leaving out the charge total means 0, so the primary keeps its share unless it is the
        // selected company.
        const CompanyShares shares = sharesOf(run.companies, run.source.companyText);
        std::vector<db::Value> values = StatementValues(run.source);
        values.emplace_back(run.companies.primary);
        for (const QString& name : run.companies.names)
            values.emplace_back(name);
        for (db::Currency share : shares)
            values.emplace_back(share);
        // The letterhead goes last here, after the names and shares, whereas option 10 writes it
        // into the common list.
        values.emplace_back(run.letterHead);
        run.reports->load(run.reportFolder + QStringLiteral("\\SOA_CompleteDepartmental_MultipleNew.rpt"), values);
    });
}

} // namespace statements
