/*
 * Turns the choices made in two dialogs into an app::DialogReport: a file name, a caption and an
 * ordered list of text values. The period reports are looked up in one constant table, where a row
 * holds a code's file, its extra values and its caption. The daily revenue report is composed from
 * flags instead, after its code has been settled as ALL or the typed text. No state is kept
 * between calls, and dates travel as month-first text.
 */
#include "reports/accounts/income_reports.h"

namespace accounts {

namespace {

QString incomeDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// account and address tell whether that value is appended after the two dates; tree and caption
// are copied into the report unchanged.
struct PeriodRow {
    const char* code;
    const char* file;
    bool account;
    bool address;
    bool tree;
    const char* caption;
};

const PeriodRow kPeriodRows[] = {
    {"1", "IncomeAll_Inpatient.rpt", false, false, false, "Income Report"},
    {"2", "IncomeAll_Inpatient_Summary.rpt", false, false, false, "Income Report"},
    {"3", "IncomeAll_Outpatient_Summary.rpt", false, false, true, "Income Report"},
    {"4", "IncomeAll_patient_Summary.rpt", true, false, true, "Income Report"},
    {"5", "IncomeAll_patient_Summary_IO.rpt", true, false, true, "Income Report"},
    {"6", "CompanyRebate_Detailed.rpt", false, false, true, "Company Rebate Report"},
    {"7", "CompanyRebate_Summary.rpt", false, false, true, "Company Rebate Report"},
    {"8", "CompanyPaymentBreakdwon_Detailed.rpt", true, true, true, "Company Payment Per Or"},
    {"9", "CompanyPaymentBreakdwon_Summary.rpt", true, true, true, "Company Payment Per Or"},
};

} // namespace

// Both comparisons accept equality, so a one-day period that falls on today passes.
bool repPeriodValid(const QDate& start, const QDate& end, const QDate& today) { return start <= end && end <= today; }

bool repPeriodTakesAccount(const QString& code)
{
    for (const PeriodRow& row : kPeriodRows)
        if (code == QLatin1String(row.code))
            return row.account;
    return false;
}

app::DialogReport repPeriodReport(const QString& code, const QDate& start, const QDate& end, const QString& account,
                                  const QString& address)
{
    app::DialogReport r;
    // The codes in the table are distinct, so at most one row fills the report. Code "1" gives two
    // values, code "4" adds the account, and code "8" gives four: start, end, account, address.
    for (const PeriodRow& row : kPeriodRows) {
        if (code != QLatin1String(row.code))
            continue;
        r.file = QLatin1String(row.file);
        r.values = {db::Value(incomeDate(start)), db::Value(incomeDate(end))};
        if (row.account)
            r.values.emplace_back(account);
        if (row.address)
            r.values.emplace_back(address);
        r.groupTree = row.tree;
        r.caption = QLatin1String(row.caption);
        r.closesDialog = true;
    }
    return r;
}

QString revenuePatientType(const QString& comboText, const QString& previous)
{
    // The comparison is exact, case included, so a half-typed "In" leaves the earlier type
    // standing.
    if (comboText == QLatin1String("In Patient"))
        return QStringLiteral("I");
    if (comboText == QLatin1String("Out Patient"))
        return QStringLiteral("O");
    if (comboText == QLatin1String("All"))
        return QStringLiteral("A");
    return previous;
}

QString revenueCodeValue(const RevenueChoices& c)
{
    // "All" prints every code even when a code is left in the disabled box.
    if (c.allCodes || c.code.isEmpty())
        return QStringLiteral("ALL");
    return c.code;
}

app::DialogReport revenueReport(const RevenueChoices& c)
{
    const QString code = revenueCodeValue(c);
    const bool ktv = c.site == QLatin1String("KTV");
    // Only KTV offers the choice; elsewhere the report is always gross.
    const bool net = ktv && c.net;
    const bool oc = ktv && code == QLatin1String("OC");
    app::DialogReport r;
    if (c.detailed) {
        // At KTV with code OC, a net choice gives DailyRevenueChargesOC.rpt and a gross one
        // DailyRevenueChargesGrossOC.rpt. The summary files make no such distinction for OC.
        r.file = QStringLiteral("DailyRevenueCharges%1%2.rpt").arg(net ? QString() : QStringLiteral("Gross"), oc ? QStringLiteral("OC") : QString());
        r.caption = QStringLiteral("Daily Income Charges Report - Detailed");
    } else {
        r.file = net ? QStringLiteral("DailyRevenueChargesSummary.rpt") : QStringLiteral("DailyRevenueChargesSummaryGross.rpt");
        r.caption = QStringLiteral("Daily Income Charges Report - Summary");
    }
    // The two dates are not neighbours: the code and the patient type stand between them.
    r.values = {db::Value(incomeDate(c.reportDate)), db::Value(code), db::Value(c.patientType), db::Value(incomeDate(c.endDate)),
                db::Value(c.withholdingTax ? QStringLiteral("Y") : QStringLiteral("N"))};
    return r;
}

} // namespace accounts
