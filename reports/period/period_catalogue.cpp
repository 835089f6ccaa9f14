/*
 * Describes the reports the period dialog can open, from the title and choices to a file,
 * positional values, viewer settings and, for some, a statement to run first. periodReport serves
 * the whole period. dayReport serves a single day, for the two discharge titles that are walked
 * day by day, and periodReport borrows its first day for them. The remaining functions prepare
 * inputs: they turn the scope into codes, read a typed amount and answer which titles use certain
 * boxes. Nothing is stored between calls apart from one constant list of titles.
 */
#include "reports/period/period_catalogue.h"
#include "platform/db/quote.h"

namespace period {

namespace {

// Month first and two digits each, so 5 March 2024 becomes "03/05/2024" whatever the workstation's
// locale.
QString day(const QDate& d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

db::Value text(const QString& s)
{
    return db::Value(s);
}

// The per-patient schedules fill the user's work rows before their report reads them; the
// separators are those the server has always been sent.
QString scheduleCall(const char* procedure, const PeriodChoices& c)
{
    // The dates and the user's code are escaped before they go between quotes, so that an
    // apostrophe in a value cannot end it early. For March 2024 with a cut-off of 15 April and
    // user AB, the procedure name is followed by '03/01/2024', '03/31/2024','04/15/2024','AB'. The
    // order is start, end, cut-off, user.
    return QLatin1String(procedure) + QStringLiteral(" '") + db::escape(day(c.start)) + QStringLiteral("', '")
        + db::escape(day(c.end)) + QStringLiteral("','") + db::escape(day(c.cutOff)) + QStringLiteral("','")
        + db::escape(c.userCode) + QStringLiteral("'");
}

} // namespace

ScopeValues scopeValues(Scope scope, const QString& companyCode, const QString& classCode)
{
    // Only the code that belongs to the chosen scope is passed on. A code still typed in the other
    // box is replaced by an empty text, so it cannot narrow the report unnoticed.
    switch (scope) {
    case Scope::Company:
        return {companyCode, QString(), 0};
    case Scope::BusinessClass:
        return {QString(), classCode, 1};
    // Neither typed code is used: a fixed word takes the company's place, and the flag is 1 as for
    // a business class, not 0 as for a company.
    case Scope::Personal:
        return {QStringLiteral("PERSONAL"), QString(), 1};
    // Both fall through to the default record, so no typed code reaches the report.
    case Scope::All:
    case Scope::None:
        break;
    }
    return {};
}

bool titleOffersCutOff(const QString& t)
{
    // Built once, on the first call. The spelling must match exactly, in contrast to the
    // upper-cased comparisons elsewhere in these functions: "Receivable Discharges" is found,
    // "RECEIVABLE DISCHARGES" is not.
    static const QStringList titles = {
        QStringLiteral("Receivable Discharges"), QStringLiteral("Overall Statement of Accounts"),
        QStringLiteral("Receivable Discharges Summary"), QStringLiteral("Personal Accounts ( 5,000.00 Up)"),
        QStringLiteral("Medicare Balances Report")};
    return titles.contains(t, Qt::CaseSensitive);
}

std::optional<db::Currency> readAmount(const QString& input)
{
    // Blanks and commas go first, wherever they stand, so they cannot cut the number short.
    // "5,000.00 up" becomes "5000.00up"; the scan stops at the "u" with n at 7, and "5000.00" is
    // parsed.
    QString s;
    for (QChar ch : input)
        if (!ch.isSpace() && ch != u',')
            s += ch;
    // The longest leading run that still reads as a number.
    int n = 0;
    // Set by a digit only. Without it a lone "-" or "." would pass the scan and be handed to the
    // parser as a number.
    bool any = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        // A sign counts only in first place, so "12-5" is read as 12.
        const bool sign = (ch == u'-' || ch == u'+') && i == 0;
        // A second point ends the run: "1.2.3" is read as 1.2.
        const bool point = ch == u'.' && !s.left(i).contains(u'.');
        if (ch.isDigit())
            any = true;
        else if (!sign && !point)
            break;
        // A length, not an index: it counts the characters accepted so far, ready for left(n).
        n = i + 1;
    }
    if (!any)
        return std::nullopt;
    // The least balance of the accounts listed: below nought it would list the overpaid
    // accounts with the owing ones.
    const std::optional<db::Currency> amount = db::Currency::parse(s.left(n));
    // Nought itself is accepted. Text the parser refuses is already empty here and is returned as
    // such below.
    if (amount && *amount < db::Currency())
        return std::nullopt;
    return amount;
}

bool titleReadsAmount(const QString& reportType)
{
    // The same text selects the branch of periodReport that sends the amount; if the title
    // changes, both places have to change together.
    return reportType.toUpper() == QLatin1String("PERSONAL ACCOUNTS ( 5,000.00 UP)");
}

PeriodReport periodReport(const PeriodChoices& c)
{
    // Upper-casing lets the openers write a title in any case, but blanks and punctuation still
    // have to match exactly.
    const QString t = c.reportType.toUpper();
    const db::Value start = text(day(c.start)), end = text(day(c.end));
    const db::Value name = text(c.hospitalName), address = text(c.hospitalAddress);
    PeriodReport r;
    // These two settings are defaults that a branch may override. Where no caption is set below,
    // the viewer shows the title in the opener's own spelling.
    r.caption = c.reportType;
    // The two day-walk titles do not keep this: their branch replaces the whole record with the
    // one from dayReport, which does not set the group tree.
    r.groupTree = true;

    if (t == QLatin1String("SUMMARY REPORT - ACCOUNTS RECEIVABLE")) {
        const ScopeValues s = scopeValues(c.scope, c.companyCode, c.classCode);
        r.file = c.withProfFee ? QStringLiteral("AccountsReceivable_WithPF.rpt") : QStringLiteral("AccountsReceivable.rpt");
        // The business class goes before the company, the reverse of the order in which
        // scopeValues takes them. With the company scope and code C01 the last three values are an
        // empty text, C01 and 0.
        r.values = {start, end, address, text(s.businessClass), text(s.company), db::Value(s.flag)};
        r.caption = QStringLiteral("Summary Report - Accounts Receivable");
    } else if (t == QLatin1String("ACCOUNTS RECEIVABLE - BY CLASSIFICATION")) {
        r.file = QStringLiteral("AccountsReceivableByClassification.rpt");
        r.values = {start, end, address};
    } else if (t == QLatin1String("ACCOUNT RECEIVABLE REPORT - SUMMARY")) {
        r.file = c.byBusinessClass ? QStringLiteral("AccountReceivableReportByBC.rpt")
                                   : QStringLiteral("AccountReceivableReport.rpt");
        // Both layouts receive the same five values, the last a fixed empty text, so the choice of
        // business class changes the file alone.
        r.values = {start, end, name, address, text(QString())};
    } else if (t == QLatin1String("ACCOUNT RECEIVABLE REPORT - SUMMARY (VERSION 2)")) {
        // Whole titles are compared, so the shorter summary title tested above, though it is the
        // beginning of this one, does not catch it.
        r.file = QStringLiteral("AccountReceivableSummaryVer2.rpt");
        r.values = {start, end, name, address};
    } else if (t == QLatin1String("ACCOUNT RECEIVABLE REPORT - DETAILED (VERSION 2)")) {
        r.file = QStringLiteral("AccountReceivableDetailVer2.rpt");
        r.values = {start, end, name, address};
    } else if (t == QLatin1String("SCHEDULE - BY YEAR")) {
        // Only the file depends on the site; the values and caption are common to both.
        r.file = c.site == QLatin1String("VEQ") ? QStringLiteral("ReceivableSchedule_VEQ.rpt")
                                                 : QStringLiteral("ReceivableSchedule.rpt");
        r.values = {start, end, name, address};
        r.groupTree = false;
        r.caption = QStringLiteral("Schedule of Accounts Receivable - By Year");
    } else if (t == QLatin1String("SCHEDULE - BY MONTH(DETAILED)")) {
        r.file = QStringLiteral("ReceivableSchedule_MonthlyDetailed.rpt");
        r.values = {start, end, name, address};
        r.groupTree = false;
        r.caption = QStringLiteral("Schedule of Accounts Receivable - By Month ( Detailed )");
    } else if (t == QLatin1String("SCHEDULE - BY MONTH(SUMMARY)")) {
        r.file = QStringLiteral("ReceivableSchedule_Monthly.rpt");
        r.values = {start, end, name, address};
        r.groupTree = false;
        r.caption = QStringLiteral("Schedule of Accounts Receivable - By Month ( Summary )");
    } else if (t == QLatin1String("SCHEDULE - PER PATIENT") || t == QLatin1String("SCHEDULE - PER PATIENT DISC")) {
        // Both titles share one file and one list of values. The ending decides which procedure
        // fills the rows and which caption is shown, so the statement has to match the title: the
        // report file itself cannot tell the two apart.
        const bool discharged = t.endsWith(QLatin1String(" DISC"));
        r.procedure = discharged
            ? scheduleCall("Billing..sp_VELK_Load_ReceivableSchedule_Cutoff_CurrentDischarged", c)
            : scheduleCall("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current", c);
        r.file = QStringLiteral("ReceivableSchedule_Patient.rpt");
        // The cut-off and the user's code are the ones given to scheduleCall, so the report is
        // asked for the same selection that the statement has just prepared.
        r.values = {start, end, text(day(c.cutOff)), text(c.userCode), name, address};
        r.caption = discharged ? QStringLiteral("Schedule of Accounts Receivable - Per Patient Discharged")
                               : QStringLiteral("Schedule of Accounts Receivable - Per Patient");
    } else if (t == QLatin1String("PERSONAL ACCOUNTS WITH BALANCES")) {
        // The month dialog opens this same file with a month's first and last day. The order
        // start, end, address therefore has to stay equal in both catalogues.
        r.file = QStringLiteral("MonthlyPersonalAccountsWithBalances.rpt");
        r.values = {start, end, address};
        r.caption = QStringLiteral("Personal Accounts With Balances");
    } else if (t == QLatin1String("PERSONAL ACCOUNTS ( 5,000.00 UP)")) {
        // The cut-off layout swaps the file and nothing else, here and in the other branches that
        // test it, so both files of a pair must accept the same values.
        r.file = c.cutOffLayout ? QStringLiteral("MonthlyPersonalAccounts5TUp_CutOff.rpt")
                                : QStringLiteral("MonthlyPersonalAccounts5TUp.rpt");
        // The amount goes as a currency value, not as text, so no grouping comma or decimal sign
        // has to be interpreted again.
        r.values = {start, end, address, db::Value(c.amount)};
        r.groupTree = false;
        r.caption = QStringLiteral("Individual Accounts With Balances");
    } else if (t == QLatin1String("OVERALL STATEMENT OF ACCOUNTS")) {
        r.file = c.cutOffLayout ? QStringLiteral("OverAllStatementOfAccountAll_CutOff.rpt")
                                : QStringLiteral("OverAllStatementOfAccountAll.rpt");
        // The first and fourth values are constants that hold their places; no choice in the
        // dialog alters them.
        r.values = {text(QString()), start, end, text(QStringLiteral("J")), address, text(c.userName)};
        r.groupTree = false;
    } else if (t == QLatin1String("MEDICARE BALANCES REPORT")) {
        r.file = c.cutOffLayout ? QStringLiteral("MedicareBalances_CutOff.rpt") : QStringLiteral("MedicareBalances.rpt");
        r.values = {start, end, text(c.userName)};
        r.groupTree = false;
    } else if (t == QLatin1String("AGING REPORT")) {
        r.file = c.detailed ? QStringLiteral("SummaryOfAccountsAgingDetails.rpt")
                            : QStringLiteral("SummaryOfAccountsAgingSummary.rpt");
        // The start of the period is not sent. The end goes twice, first as a plain date and then
        // with the day's last moment, for example "03/31/2024" and "03/31/2024 23:59:59.99".
        r.values = {end, text(day(c.end) + QStringLiteral(" 23:59:59.99")), text(QString()), name, address};
    } else if (t == QLatin1String("RECEIVABLE DISCHARGES") || t == QLatin1String("RECEIVABLE DISCHARGES - KTV")) {
        // Walked day by day: the first day's report stands for the title here.
        r = dayReport(c, c.start);
    } else if (t == QLatin1String("RECEIVABLE DISCHARGES SUMMARY")) {
        r.file = c.cutOffLayout ? QStringLiteral("ReceivableDischargesSummaryrpt_CutOff.rpt")
                                : QStringLiteral("ReceivableDischargesSummaryrpt.rpt");
        r.values = {start, end, text(c.userName), text(c.financeOfficer)};
        r.groupTree = false;
    } else if (t == QLatin1String("SCHEDULE OF COLLECTION")) {
        r.file = QStringLiteral("ScheduleOfCollection.rpt");
        r.values = {start, end, address};
        r.groupTree = false;
        r.caption = QStringLiteral("Schedule of Collection");
    } else if (t == QLatin1String("UNALLOCATED COLLECTIONS")) {
        r.file = QStringLiteral("UnallocatedPayments.rpt");
        r.values = {start, end};
        r.caption = QStringLiteral("List of Unallocated Payments");
        // Set for this title and the monthly census; the other branches leave the record's
        // default.
        r.closesDialog = true;
    } else if (t == QLatin1String("DOUBTFUL ACCOUNT PAYMENTS")) {
        r.file = QStringLiteral("DoubtfulPayments.rpt");
        r.values = {start, end};
        r.groupTree = false;
    } else if (t == QLatin1String("BAD DEBT ACCOUNT PAYMENTS")) {
        r.file = QStringLiteral("BadDebtPayments.rpt");
        r.values = {start, end};
        r.groupTree = false;
    } else if (t == QLatin1String("UNALLOCATED LUMPSUM PAYMENTS")) {
        r.file = QStringLiteral("UnAllocatedCashLumpSum.rpt");
        r.values = {start, end, name, address};
        r.groupTree = false;
    } else if (t == QLatin1String("SCHEDULE OF DISCOUNT") || t == QLatin1String("SUMMARY OF DISCOUNT")) {
        // The condition has already narrowed the title to two texts, so the first word is enough
        // to choose both file and caption.
        const bool schedule = t.startsWith(QLatin1String("SCHEDULE"));
        r.file = schedule ? QStringLiteral("ScheduleofDiscounts.rpt") : QStringLiteral("SummaryofDiscounts.rpt");
        // The dialog offers no discount type: every type, always.
        r.values = {start, end, text(QStringLiteral("ALL")), name, address};
        r.groupTree = false;
        r.caption = schedule ? QStringLiteral("Schedule of Discounts Report") : QStringLiteral("Summary of Discounts Report");
    } else if (t == QLatin1String("DETAILED OPD SOA") || t == QLatin1String("SUMMARIZED OPD SOA")) {
        // Again only two titles can arrive here, and the first word tells them apart.
        r.file = t.startsWith(QLatin1String("DETAILED")) ? QStringLiteral("OPDSOA_BatchDetailed.rpt")
                                                         : QStringLiteral("OPDSOA_BatchSummary.rpt");
        // The statements' heading first, the period last.
        r.values = {address, text(c.hospitalTin), text(c.hospitalContact), start, end};
    } else if (t == QLatin1String("MONTHLY CENSUS")) {
        r.file = QStringLiteral("MonthlyCensus.rpt");
        r.values = {start, end, address};
        r.groupTree = false;
        r.caption = QStringLiteral("Monthly Census");
        r.closesDialog = true;
    } else if (t == QLatin1String("SPECIAL PROCEDURES REPORT")) {
        r.file = QStringLiteral("SpecialProcedures.rpt");
        r.values = {start, end, text(c.userName)};
        r.groupTree = false;
    } else if (t == QLatin1String("MULTIPLE COMPANY PATIENTS REPORT")) {
        r.file = QStringLiteral("MultipleCompany.rpt");
        r.values = {start, end, text(c.userName)};
        r.groupTree = false;
    } else if (t == QLatin1String("POSTED TRANSACTION SUMMARY") || t == QLatin1String("POSTED TRANSACTION DETAILED")) {
        // These titles differ in their last word, so the ending is tested rather than the
        // beginning.
        r.file = t.endsWith(QLatin1String("SUMMARY")) ? QStringLiteral("DoctorsPostedReferralSummary.rpt")
                                                      : QStringLiteral("DoctorsPostedReferralDetailed.rpt");
        r.values = {start, end, name, address};
        // One caption for both listings, as the office has always seen it.
        r.caption = QStringLiteral("Doctors Referral Discount Detailed Report");
    } else if (t == QLatin1String("RENTALS")) {
        // The detailed choice selects between two files with equal values; the rentals, fringe
        // benefit and aging branches all use it this way.
        r.file = c.detailed ? QStringLiteral("RentalDetailed.rpt") : QStringLiteral("RentalSummary.rpt");
        r.values = {start, end, name, address};
        r.groupTree = false;
    } else if (t == QLatin1String("KTV RENTALS")) {
        r.file = c.detailed ? QStringLiteral("OPDSOA_AssessDetailedRentals.rpt")
                            : QStringLiteral("OPDSOA_AssessSummaryRentals.rpt");
        // The footer goes as a date, not as text like the period.
        r.values = {address, text(c.hospitalTin), text(c.hospitalContact), start, end, name, db::Value(c.footer)};
    } else if (t == QLatin1String("MONTHLY RENTALS")) {
        r.file = QStringLiteral("RentalMonthlyReport.rpt");
        r.values = {start, end, name, address};
        r.groupTree = false;
    } else if (t == QLatin1String("FRINGE BENEFIT")) {
        r.file = c.detailed ? QStringLiteral("FringeBenefitDetails.rpt") : QStringLiteral("FringeBenefitSummary.rpt");
        r.values = {start, end, name, address};
        r.groupTree = false;
    } else {
        // No entry (a stray title of another dialog among them): nothing, never a stale report.
        return PeriodReport{};
    }
    return r;
}

PeriodReport dayReport(const PeriodChoices& c, const QDate& d)
{
    // Only the title, the cut-off layout and the user's code are taken from the choices. The day
    // comes from the second argument, so a caller can go through a period with unchanged choices,
    // passing one day after another.
    const QString t = c.reportType.toUpper();
    const db::Value theDay = text(day(d));
    PeriodReport r;
    r.caption = c.reportType;
    if (t == QLatin1String("RECEIVABLE DISCHARGES")) {
        // Marks the record as one day of a walk and says which kind, so that the caller can tell
        // it from a report covering the whole period.
        r.walk = Walk::Discharges;
        r.file = c.cutOffLayout ? QStringLiteral("ReceivableDischarges_CutOff.rpt") : QStringLiteral("ReceivableDischarges.rpt");
        // The report takes a first and a last day; giving the same day twice limits it to that
        // one.
        r.values = {theDay, theDay};
    } else if (t == QLatin1String("RECEIVABLE DISCHARGES - KTV")) {
        r.walk = Walk::KTVProoflist;
        // The prooflist reads the rows this statement leaves for the user; the name is the
        // server's own spelling.
        r.procedure = QStringLiteral("Billing..DichargeProoflist_DumpData '") + db::escape(day(d)) + QStringLiteral("', '")
            + db::escape(day(d)) + QStringLiteral("','") + db::escape(c.userCode) + QStringLiteral("'");
        r.file = QStringLiteral("ReceivableDischarges_KTVProoflist.rpt");
        // Day and user repeat those in the statement above. They have to agree, or the report
        // would look for rows other than the ones just written.
        r.values = {theDay, theDay, text(c.userCode)};
        // Each subreport carries its own values, since it does not take them from the main report.
        // The first needs the user's code as well; the second is given the day alone, twice.
        r.subreports = {{QStringLiteral("SUMMARY"), {theDay, theDay, text(c.userCode)}}, {QStringLiteral("ADJUSTMENT"), {theDay, theDay}}};
    }
    // For any other title the record holds just the caption, and its empty file shows that there
    // is no daily report.
    return r;
}

} // namespace period
