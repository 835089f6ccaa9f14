/*
 * Chooses the report file, the values, the caption and the viewer settings for an aging title. The
 * title is upper-cased once and compared whole. The detail and summary titles then ask a helper
 * for a file that depends on the site and the boxes, while the other two have one fixed file each.
 * No state is kept, so the same choices give the same report. The amount functions at the end turn
 * typed text into a currency value and back.
 */
#include "reports/period/aging_catalogue.h"
#include "platform/report/format.h"

namespace period {

namespace {

QString flag(bool ticked) { return ticked ? QStringLiteral("1") : QStringLiteral("0"); }
QString mdy(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

QString detailFile(const AgingChoices& c)
{
    // The site is tested before the boxes: at RWZ and VEQ neither the new format nor the PF box
    // changes the file, though the PF flag still travels among the values.
    if (c.site == QLatin1String("RWZ"))
        return QStringLiteral("AgingWAdd_Ver2.rpt");
    if (c.site == QLatin1String("VEQ"))
        return QStringLiteral("Aging.rpt");
    if (c.newFormat)
        return c.withPF ? QStringLiteral("Aging_WAdd_Ver2_PFNew.rpt") : QStringLiteral("AgingWAdd_Ver2.rpt");
    return c.withPF ? QStringLiteral("Aging_PF_Ver2.rpt") : QStringLiteral("Aging_Ver2.rpt");
}

QString summaryFile(const AgingChoices& c)
{
    if (c.site == QLatin1String("RWZ"))
        return QStringLiteral("AgingSummary_Ver2.rpt");
    if (c.site == QLatin1String("VEQ"))
        return QStringLiteral("AgingSummary.rpt");
    // Unlike the detail file, this one does not depend on newFormat.
    return c.withPF ? QStringLiteral("AgingSummary_PF_Ver2.rpt") : QStringLiteral("AgingSummary_Ver2.rpt");
}

} // namespace

AgingReport agingReport(const AgingChoices& c)
{
    const QString title = c.reportType.toUpper();
    const QString start = mdy(c.start);
    // The text names the last moment of the day, as in "03/31/2024 23:59:59.99", where a bare date
    // would stand for its midnight.
    const QString endOfDay = mdy(c.end) + QStringLiteral(" 23:59:59.99");
    const QString company = c.companyCode.trimmed();
    const QString businessClass = c.classCode.trimmed();
    const bool ktv = c.site == QLatin1String("KTV");
    AgingReport r;
    if (title == QLatin1String("AGING - DETAIL REPORT")) {
        r.file = detailFile(c);
        // Position gives each value its meaning: the eighth is the address flag here but the
        // user's code in the summary report.
        r.values = {start, endOfDay, c.address, company, businessClass, flag(c.withPF), flag(c.withCutOff), flag(c.withAddress)};
        r.caption = QStringLiteral("Aging - Detail Report");
        r.groupTree = true;
        r.asksExport = true;
    } else if (title == QLatin1String("AGING - SUMMARY REPORT")) {
        r.file = summaryFile(c);
        r.values = {start, endOfDay, c.address, company, businessClass, flag(c.withPF), flag(c.withCutOff), c.userCode};
        r.caption = QStringLiteral("Aging - Summary Report");
        r.groupTree = true;
        r.asksExport = true;
    } else if (title == QLatin1String("SUMMARY OF PATIENTS WITH DIAGNOSIS")) {
        r.file = QStringLiteral("SummaryOfPatientWithDiagnosis.rpt");
        r.values = {start, mdy(c.end), c.address, businessClass, c.className.trimmed(), c.balanceFrom};
        r.caption = c.reportType;
        r.asksExport = ktv;
    } else if (title == QLatin1String("RECEIVABLE SCHEDULE BY AGE")) {
        r.file = QStringLiteral("AgingByYear.rpt");
        r.values = {start, mdy(c.end), company, businessClass, c.address, c.userName};
        r.caption = QStringLiteral("Accounts Receivable Schedule - By Aging");
        r.groupTree = true;
        r.asksExport = ktv;
    }
    return r;
}

bool agingPeriodValid(const QDate& start, const QDate& end, const QDate& today) { return start <= end && end <= today; }

std::optional<db::Currency> agingAmount(const QString& text)
{
    // "1,250.50" is read as "1250.50", while "1 250" is refused because a blank remains inside
    // after trimming.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty() || t.contains(QLatin1Char(' ')))
        return std::nullopt;
    return db::Currency::parse(t);
}

QString agingAmountText(db::Currency amount) { return amount.grouped(); }

} // namespace period
