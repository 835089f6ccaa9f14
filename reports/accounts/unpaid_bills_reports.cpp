/*
 * Turns the dialogs' choices into report requests: a file name, an ordered list of values and a
 * few flags. Nothing here touches a widget or runs a query; account names and the section head
 * arrive as arguments, and the preparing statement is only composed as text. Site, scope and
 * grouping select the file, and the length of the value list has to change with it.
 */
#include "reports/accounts/unpaid_bills_reports.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"
#include "reports/accounts/report_frame.h"

namespace accounts {

double unpaidBillsInterest(const QString& rate)
{
    // A blank box counts as no interest. Otherwise the percentage becomes a fraction: "5" gives
    // 0.05.
    if (rate.trimmed().isEmpty())
        return 0;
    return db::val(rate) * 0.01;
}

QString unpaidBillsCode(const UnpaidBillsChoices& c)
{
    // Under All a code left in the box is ignored. The caller's look-up and the preparing
    // statement both use this function, so they cannot differ.
    return c.scope == UnpaidScope::All ? QString() : c.code.trimmed();
}

QString repUnpaidBillsStatement(const QString& code, const QString& patientType)
{
    // Both arguments become part of the statement's text, so each goes through db::quoted.
    return QStringLiteral("Billing..sp_Velk_RepUnpaidBills ") + db::quoted(code) + QStringLiteral(", ") + db::quoted(patientType);
}

app::DialogReport unpaidBillsReport(const UnpaidBillsChoices& c, const ModVELK::AccountHolder& holder)
{
    app::DialogReport r;
    // Every report type other than "C" takes the NoNegativeAmounts files. Example: type "C"
    // without byDischarge gives UnpaidBills_SortedByPxName.rpt.
    const bool ordinary = c.reportType == QLatin1String("C");
    if (c.byDischarge)
        r.file = ordinary ? QStringLiteral("UnpaidBills.rpt") : QStringLiteral("UnpaidBills_NoNegativeAmounts.rpt");
    else
        r.file = ordinary ? QStringLiteral("UnpaidBills_SortedByPxName.rpt")
                          : QStringLiteral("UnpaidBills_NoNegativeAmountsSortedByPxName.rpt");
    r.before = {repUnpaidBillsStatement(unpaidBillsCode(c), c.patientType)};
    // The order is fixed by position, with the interest sent as a number among texts.
    r.values = {db::Value(c.hospitalAddress), db::Value(c.head),          db::Value(holder.company.toUpper()),
                db::Value(c.headTitle),       db::Value(holder.address.toUpper()), db::Value(unpaidBillsInterest(c.rate)),
                db::Value(c.userName)};
    r.caption = QStringLiteral("Summary of Unpaid Bills");
    r.offerExport = c.site == QLatin1String("KTV");
    return r;
}

// These are the two scopes whose case below uses the account name and the head; a change to one
// needs the same change to the other.
bool unpaidByPeriodReadsAccount(UnpaidScope scope) { return scope == UnpaidScope::Specific || scope == UnpaidScope::BusinessClass; }

app::DialogReport unpaidByPeriodReport(const UnpaidByPeriodChoices& c, const QString& accountName,
                                       const QString& collectionHead)
{
    app::DialogReport r;
    const bool veq = c.site == QLatin1String("VEQ");
    const db::Value begin(ReportDialog::dateText(c.begin));
    const db::Value end(ReportDialog::dateText(c.end));
    switch (c.scope) {
    case UnpaidScope::Specific:
    case UnpaidScope::BusinessClass: {
        const bool company = c.scope == UnpaidScope::Specific;
        // Example: an ungrouped business class at VEQ still gets UnpaidBills_byPeriod.rpt, since
        // that site's own ungrouped file is for a company only. Grouped, VEQ uses one file for
        // both scopes.
        if (!c.grouped)
            r.file = company && veq ? QStringLiteral("UnpaidBills_byPeriod_VEQ.rpt") : QStringLiteral("UnpaidBills_byPeriod.rpt");
        else if (veq)
            r.file = QStringLiteral("UnpaidBills_CompanySummaryConsolidated_ClassVEQ.rpt");
        else
            r.file = company ? QStringLiteral("UnpaidBills_byPeriodConsolidated.rpt")
                             : QStringLiteral("UnpaidBills_CompanySummaryConsolidated_PerClass.rpt");
        r.values = {begin,
                    end,
                    db::Value(c.code),
                    db::Value(c.hospitalAddress),
                    db::Value(accountName.toUpper()),
                    db::Value(c.userName.toUpper()),
                    db::Value(collectionHead)};
        // A company outside VEQ gets an eighth value, the start date once more, whether grouped or
        // not.
        if (company && !veq)
            r.values.push_back(begin);
        break;
    }
    case UnpaidScope::All:
    case UnpaidScope::None:
        r.file = c.grouped ? QStringLiteral("UnpaidBills_CompanySummaryConsolidated.rpt")
                           : QStringLiteral("UnpaidBills_CompanySummary.rpt");
        // These files take three values only, so no code, name or head is passed.
        r.values = {begin, end, db::Value(c.hospitalAddress)};
        r.caption = QStringLiteral("Unpaid Bills by Period");
        break;
    }
    r.offerExport = c.site == QLatin1String("KTV");
    return r;
}

app::DialogReport monthlySummaryReport(const MonthlySummaryChoices& c)
{
    app::DialogReport r;
    r.file = QStringLiteral("UnpaidBillsMonthlySummary.rpt");
    // The typed number goes through db::val and is passed as a number, not as text.
    r.values = {db::Value(ReportDialog::dateText(c.start)), db::Value(ReportDialog::dateText(c.end)),
                db::Value(c.hospitalAddress), db::Value(db::val(c.number)), db::Value(c.userName)};
    r.caption = QStringLiteral("Monthly Summary of Charges");
    r.closesDialog = true;
    return r;
}

} // namespace accounts
