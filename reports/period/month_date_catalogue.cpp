/*
 * Maps the titles of the month dialog and of the date dialog to complete report descriptions. Both
 * functions upper-case the title, compare it whole and fill a fresh record, so no setting carries
 * over from an earlier report. The values are positional and must keep the order their report file
 * expects. An unknown title leaves the file empty, which printDayReport takes as the sign to stop.
 */
#include "reports/period/month_date_catalogue.h"
#include "platform/db/quote.h"

namespace period {

namespace {

QString dayText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// The five collectors' names as values, however many the office has set up.
std::vector<db::Value> collectorValues(const QStringList& names)
{
    // The list has a fixed length because the values are positional: two names give two texts and
    // three empty ones, and a sixth name is dropped.
    std::vector<db::Value> v;
    for (int i = 0; i < 5; ++i)
        v.emplace_back(i < names.size() ? names.at(i) : QString());
    return v;
}

} // namespace

MonthRange monthOf(const QDate& picked)
{
    // The last day is found by stepping back from the next month's first, which handles short
    // months and leap years: 17 February 2024 gives 1 February, then 1 March less one day, so 29
    // February.
    const QDate first(picked.year(), picked.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

bool titleNamesCollectors(const QString& reportType)
{
    // One title belongs to monthReport and the other to dateReport. These are the two branches
    // that send collectorValues, so a further report with collectors has to be listed here as
    // well, or its names would not be loaded just before it is built.
    const QString t = reportType.toUpper();
    return t == QLatin1String("MONTHLY PERFORMANCE COLLECTION REPORT") || t == QLatin1String("BREAKDOWN OF DAILY COLLECTION");
}

DayReport monthReport(const MonthChoices& c)
{
    const QString t = c.reportType.toUpper();
    const QString first = dayText(c.month.first), last = dayText(c.month.last);
    // The boxes are sent as the numbers 1 and 0, not as true and false.
    const int cutOff = c.cutOff ? 1 : 0, pf = c.excludePF ? 1 : 0;
    DayReport r;
    if (t == QLatin1String("MONTHLY PERFORMANCE COLLECTION REPORT")) {
        r.file = QStringLiteral("PerformanceCollection.rpt");
        // With the five names appended below, the report receives eight values: two dates, the
        // address and the collectors.
        r.values = {first, last, c.address};
        for (const db::Value& v : collectorValues(c.collectors))
            r.values.push_back(v);
        r.caption = QStringLiteral("Monthly Performance Collection Report");
    } else if (t == QLatin1String("PERSONAL ACCOUNTS WITH BALANCES")) {
        r.file = QStringLiteral("MonthlyPersonalAccountsWithBalances.rpt");
        r.values = {first, last, c.address};
        r.caption = QStringLiteral("Personal Accounts With Balances");
        r.groupTree = true;
    } else if (t == QLatin1String("TOTAL DISCHARGES PER COMPANY")) {
        r.file = QStringLiteral("TotalDischargesPerCompany.rpt");
        // The one date passed as a date value, not as text.
        r.values = {db::Value(QDateTime(c.month.last, QTime(0, 0))), c.hospitalName};
        r.caption = QStringLiteral("Total Discharges Per Company");
    } else if (t == QLatin1String("YEAR-END COMPARATIVE REPORT")) {
        r.file = QStringLiteral("YearEndComparativeReport.rpt");
        // The user's code leads here and only the month's last day is sent; the first day plays no
        // part.
        r.values = {c.userCode, last, db::Value(cutOff), db::Value(pf), c.hospitalName, c.address};
        r.caption = QStringLiteral("Year-End Comparative Report");
    } else if (t == QLatin1String("FISCAL AGING REPORT - BREAKDOWN")) {
        // The user's code is text the statement carries: quoted, so that an apostrophe in it
        // is the code's own and not the end of the value.
        r.procedure = QStringLiteral("Billing..VELK_GenerateARSummaryReport '%1', %2, %3").arg(last, db::quoted(c.userCode)).arg(cutOff);
        r.file = QStringLiteral("ARSummaryReport.rpt");
        // The third value is an empty text that holds its place, so that the cut-off number stays
        // fourth. The subreport gets the same first four values again, because it has its own list
        // and takes nothing from this one.
        r.values = {c.userCode, last, QString(), db::Value(cutOff), c.hospitalName, c.address};
        r.subreport = QStringLiteral("Breakdown");
        r.subreportValues = {c.userCode, last, QString(), db::Value(cutOff)};
        r.caption = QStringLiteral("FISCAL AGING REPORT - BREAKDOWN");
    }
    // The record still has its empty file if no branch matched.
    return r;
}

// This title has no branch in dateReport, which would answer it with an empty record, so the
// dialog has to ask here to recognise it.
bool titleAssessesRentals(const QString& reportType) { return reportType.toUpper() == QLatin1String("ASSESS RENTALS"); }

DayReport dateReport(const DateChoices& c)
{
    const QString t = c.reportType.toUpper();
    const QString day = dayText(c.date);
    DayReport r;
    if (t == QLatin1String("BREAKDOWN OF DAILY COLLECTION")) {
        r.file = QStringLiteral("BreakdownOfDailyCollection.rpt");
        // One date instead of the month report's two, so the five names begin at the third value
        // and seven are sent in all.
        r.values = {day, c.address};
        for (const db::Value& v : collectorValues(c.collectors))
            r.values.push_back(v);
        r.caption = QStringLiteral("Breakdown of Daily Collection");
    } else if (t == QLatin1String("PAYMENT SUMMARY REPORT")) {
        r.file = QStringLiteral("PaymentSummaryReport.rpt");
        r.values = {day, c.address};
        r.caption = QStringLiteral("Payment Summary Report");
    } else if (t == QLatin1String("DAILY COLLECTION REPORT")) {
        r.file = QStringLiteral("DailyCollection.rpt");
        r.values = {day, c.address};
        r.caption = QStringLiteral("Daily Collection Report");
        r.groupTree = true;
    } else if (t == QLatin1String("QA PART 1")) {
        r.file = QStringLiteral("VelkQAPart1.rpt");
        r.values = {day};
        r.caption = QStringLiteral("QA PART 1");
    } else if (t == QLatin1String("QA PART 2")) {
        r.file = QStringLiteral("VelkQAPart2.rpt");
        r.values = {day};
        r.caption = QStringLiteral("QA PART 2");
    } else if (t == QLatin1String("QA AGING")) {
        r.file = QStringLiteral("QA_SummaryOfAccountAging.rpt");
        // The hospital's name comes before its address; the other reports here that send an
        // address send it straight after the day.
        r.values = {day, c.hospitalName, c.address};
        r.caption = QStringLiteral("QA Aging");
    } else if (t == QLatin1String("BREAKDOWN ANALYSIS")) {
        r.file = QStringLiteral("BreakdownAnalysis.rpt");
        r.values = {day, c.address};
        r.caption = QStringLiteral("Breakdown Analysis");
    }
    return r;
}

} // namespace period
