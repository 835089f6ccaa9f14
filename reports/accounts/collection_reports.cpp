/*
 * Turns the choices made in a collection dialog into an app::DialogReport: the report file, its
 * values and how its window behaves. The functions read no controls and keep no state, so the
 * result depends on the arguments alone. The title or type string picks the branch, compared in
 * upper case. A title that no branch knows comes back without a file. The values carry no names,
 * so their order is part of the agreement with each report file. CollectionPeriod supplies the
 * starting dates and checks the ones finally chosen.
 */
#include "reports/accounts/collection_reports.h"
#include "platform/db/value.h"
#include <algorithm>

namespace accounts {

namespace {

// Dates go to the reports as text, month first with leading zeros: 5 March 2024 becomes
// "03/05/2024".
QString collectionDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

db::Value collectionText(const QString& s) { return db::Value(s); }

} // namespace

// Works in two steps: first the full period of the kind around today, then a cut to the log-in
// date. Kind "4" and unknown kinds keep today for both ends.
CollectionPeriod::Dates CollectionPeriod::defaults(const QString& kind, const QDate& today, const QDate& logIn)
{
    // When the log-in falls in today's month, a yearly or monthly period stops at today instead of
    // running to its last day. With both on 03/10/2024, kind "2" gives 03/01 to 03/10; with a
    // log-in on 04/02/2024 it gives 03/01 to 03/31. An invalid log-in date has month 0, so it
    // counts as another month.
    const bool inLogInMonth = logIn.month() == today.month() && logIn.year() == today.year();
    Dates d{today, today};
    if (kind == QLatin1String("1") || kind == QLatin1String("5")) {
        d.start = QDate(today.year(), 1, 1);
        d.end = inLogInMonth ? today : QDate(today.year(), 12, 31);
    } else if (kind == QLatin1String("2")) {
        d.start = QDate(today.year(), today.month(), 1);
        d.end = inLogInMonth ? today : QDate(today.year(), today.month(), today.daysInMonth());
    } else if (kind == QLatin1String("3")) {
        // Six days back, because both ends count: 03/04 to 03/10 is seven days, the most that
        // fault() accepts for this kind.
        d.start = today.addDays(-6);
    }
    // An invalid date must stay out of std::min, since it sorts before valid dates and would
    // replace both ends. The start is cut as well as the end, so the range cannot turn round: kind
    // "4" with today 03/10 and log-in 02/20 gives 02/20 for both.
    if (logIn.isValid()) {
        d.start = std::min(d.start, logIn);
        d.end = std::min(d.end, logIn);
    }
    return d;
}

// The checks run in order and the first broken one returns, so later rules can rely on earlier
// ones. Kind "5" and unknown kinds are held only to the order of the dates.
QString CollectionPeriod::fault(const QString& kind, const QDate& start, const QDate& end, const QDate& today)
{
    if (start > end)
        return QStringLiteral("Start Date should not be greater than End date.");
    if (kind == QLatin1String("1")) {
        if (start.month() != 1 || start.day() != 1)
            return QStringLiteral("Start Date should be the beginning of the year (Ex. 01/01/2003).");
        // A year still running may end early: 01/01/2024 to 06/30/2024 passes while today is in
        // 2024, but is refused once today is in 2025.
        if ((end.month() != 12 || end.day() != 31) && end.year() != today.year())
            return QStringLiteral("End Date should be the last date of the year (Ex. 12/31/2003).");
        if (start.year() != end.year())
            return QStringLiteral("Start Date and End Date should be of the same year.");
    } else if (kind == QLatin1String("2")) {
        // The year counts too: January of one year to January of the next is thirteen months.
        if (start.month() != end.month() || start.year() != end.year())
            return QStringLiteral("Start Date and End Date should be of the same month.");
        if (start.day() != 1)
            return QStringLiteral("Start Date should be the first day of the month.");
        if (end.month() != today.month() && end.day() != end.daysInMonth())
            return QStringLiteral("End Date should be last day of the month.");
    } else if (kind == QLatin1String("3")) {
        // daysTo() leaves out the first day, so a difference of 6 is a full week: 03/04 to 03/10
        // passes and 03/04 to 03/11 is refused.
        if (start.daysTo(end) > 6)
            return QStringLiteral("Date difference should not be greater than 7 days.");
    } else if (kind == QLatin1String("4")) {
        if (start != end)
            return QStringLiteral("Start Date and End Date should be of the same day.");
    }
    return {};
}

bool isOverAllCollection(const QString& title)
{
    const QString t = title.toUpper();
    return t == QLatin1String("OVER ALL COLLECTION REPORT") || t == QLatin1String("OVER ALL COLLECTION SUMMARY REPORT")
        || t == QLatin1String("OVER ALL COLLECTION BY YEAR") || t == QLatin1String("OVER ALL COLLECTION BY MONTH");
}

// The payment summary reports on a company and leaves the dialog open; the over-all reports take
// no company and close it.
app::DialogReport paymentSummaryReport(const PaymentSummaryChoices& c)
{
    app::DialogReport r;
    const QString t = c.title.toUpper();
    r.offerExport = c.ktv;
    if (t == QLatin1String("PAYMENT SUMMARY REPORT")) {
        r.file = QStringLiteral("PaymentReport.rpt");
        r.values = {collectionText(c.code.trimmed()), collectionText(c.address), collectionText(collectionDate(c.start)),
                    collectionText(collectionDate(c.end)), collectionText(c.companyName.toUpper()),
                    collectionText(c.companyAddress.toUpper()), collectionText(c.all ? QStringLiteral("Y") : QStringLiteral("N")),
                    collectionText(QStringLiteral("N"))};
        return r;
    }
    // Past this test only the four over-all titles remain, which is why the last else below can
    // take by-month without comparing. A new title has to be added to isOverAllCollection and
    // given its own branch before that else.
    if (!isOverAllCollection(c.title))
        return r;
    // Only the detailed and summary reports have a variant for this choice, for example
    // "OverAllCollectionSummary_CurrentConfined.rpt". The by-year and by-month files ignore it.
    const QString confined = c.currentlyConfined ? QStringLiteral("_CurrentConfined") : QString();
    if (t == QLatin1String("OVER ALL COLLECTION REPORT")) {
        r.file = QStringLiteral("OverAllCollection%1.rpt").arg(confined);
        r.groupTree = true;
        r.caption = QStringLiteral("Over All Collection Detailed Report");
    } else if (t == QLatin1String("OVER ALL COLLECTION SUMMARY REPORT")) {
        r.file = QStringLiteral("OverAllCollectionSummary%1.rpt").arg(confined);
        r.groupTree = true;
        r.caption = QStringLiteral("Over All Collection Summary Report");
    } else if (t == QLatin1String("OVER ALL COLLECTION BY YEAR")) {
        r.file = QStringLiteral("OverAllCollectionByYear.rpt");
    } else {
        r.file = QStringLiteral("OverAllCollectionByMonth.rpt");
        r.caption = QStringLiteral("Over All Collection Report - By Month");
    }
    r.values = {collectionText(collectionDate(c.start)), collectionText(collectionDate(c.end)),
                collectionText(c.withPF ? QStringLiteral("1") : QStringLiteral("0")), collectionText(c.hospitalName), collectionText(c.address),
                collectionText(c.periodKind)};
    r.closesDialog = true;
    return r;
}

// The two files take different lists: the one with a date range has the dates right after the
// code, the other has none. The sort choice is last in both, "2" for by discharge and "1"
// otherwise.
app::DialogReport refundReport(const RefundChoices& c)
{
    app::DialogReport r;
    const QString sort = c.sortByDischarge ? QStringLiteral("2") : QStringLiteral("1");
    if (c.dateRange) {
        r.file = QStringLiteral("ReportRefundWD.rpt");
        r.values = {collectionText(c.code.trimmed()), collectionText(collectionDate(c.start)), collectionText(collectionDate(c.end)),
                    collectionText(c.address), collectionText(c.companyName.toUpper()),
                    collectionText(c.companyAddress.toUpper()), collectionText(sort)};
    } else {
        r.file = QStringLiteral("ReportRefund.rpt");
        r.values = {collectionText(c.code.trimmed()), collectionText(c.address), collectionText(c.companyName.toUpper()),
                    collectionText(c.companyAddress.toUpper()), collectionText(sort)};
    }
    r.caption = QStringLiteral("Refund");
    return r;
}

bool isConfinementBalances(const QString& reportType)
{
    return reportType.toUpper() == QLatin1String("CONFINEMENT BALANCES");
}

// Typed "12.5" becomes 0.125. The empty case is answered before db::val is asked.
double percentFraction(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? 0.0 : db::val(t) * 0.01;
}

// The confinement report uses the patient and the zero-balance choice; the open items use the
// rate, the fee and the head's name and title. Choices belonging to the other report are ignored.
app::DialogReport openItemsReport(const OpenItemsChoices& c)
{
    app::DialogReport r;
    r.offerExport = c.ktv;
    if (isConfinementBalances(c.reportType)) {
        r.file = QStringLiteral("ConfinementBalances.rpt");
        r.values = {collectionText(c.hospNum), collectionText(c.address), collectionText(c.patientName),
                    collectionText(c.patientAddress), collectionText(c.code.trimmed()),
                    collectionText(c.excludeZero ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))};
        r.caption = QStringLiteral("Confinement Balances");
        r.closesDialog = true;
        return r;
    }
    r.file = QStringLiteral("OpenItem.rpt");
    // The type goes through as the caller gave it, without upper-casing. The two percentages are
    // numbers, unlike the texts around them.
    r.values = {collectionText(c.code.trimmed()), collectionText(c.reportType), collectionText(c.address),
                db::Value(percentFraction(c.rate)), db::Value(percentFraction(c.fee)), collectionText(c.headName),
                collectionText(c.headTitle), collectionText(c.companyName.toUpper()), collectionText(c.companyAddress.toUpper())};
    r.caption = QStringLiteral("Open Items");
    return r;
}

// Site names are compared exactly, case included, while the report type is not case-sensitive.
app::DialogReport opdChargesReport(const OPDChargesChoices& c)
{
    app::DialogReport r;
    r.offerExport = c.site == QLatin1String("KTV");
    r.groupTree = true;
    const QString t = c.reportType.toUpper();
    if (t == QLatin1String("CHARGES")) {
        const bool zuva = c.site == QLatin1String("ZUVA");
        // Format is decided first, then site, then grouping. The site matters only in the new
        // format: with it and business class, "ZUVA" prints DailyChargesBC_HMO.rpt and other sites
        // DailyOPDChargesBC_Summary.rpt.
        if (!c.newFormat)
            r.file = c.byBusinessClass ? QStringLiteral("DailyOPDChargesBC.rpt") : QStringLiteral("DailyOPDCharges.rpt");
        else if (zuva)
            r.file = c.byBusinessClass ? QStringLiteral("DailyChargesBC_HMO.rpt") : QStringLiteral("DailyCharges_HMO.rpt");
        else
            r.file = c.byBusinessClass ? QStringLiteral("DailyOPDChargesBC_Summary.rpt") : QStringLiteral("DailyOPDCharges_Summary.rpt");
        // All six files take this one list, so a change to it must suit each of them. The class
        // code is sent even when the report is not by business class.
        r.values = {collectionText(c.code.trimmed()), collectionText(c.address), collectionText(c.companyName.toUpper()),
                    collectionText(c.companyAddress.toUpper()), collectionText(c.headName), collectionText(c.headTitle),
                    collectionText(collectionDate(c.start)), collectionText(collectionDate(c.end)), collectionText(c.patientType),
                    collectionText(c.classCode.trimmed())};
        r.caption = QStringLiteral("Daily Charges");
    } else if (t == QLatin1String("OUT-PATIENT ACCOUNT STATUS")) {
        r.file = QStringLiteral("OPDAccountStatus.rpt");
        r.values = {collectionText(collectionDate(c.start)), collectionText(collectionDate(c.end)), collectionText(c.address),
                    collectionText(c.code.trimmed())};
        r.caption = c.reportType;
    } else if (t == QLatin1String("ACCOUNT RECEIVABLE REPORT - DETAILED")) {
        r.file = QStringLiteral("AccountReceivableReportDetail.rpt");
        r.values = {collectionText(collectionDate(c.start)), collectionText(collectionDate(c.end)), collectionText(c.hospitalName),
                    collectionText(c.address), collectionText(c.classCode.trimmed())};
        r.caption = c.reportType;
    }
    return r;
}

} // namespace accounts
