/*
 * Turns the choices of one report date into a plain description of the run: the report file, the
 * statements to send first and the parameter values, without touching the database itself. The
 * cut-off type decides first and the company flag second. Values are matched by position, so their
 * order has to follow the parameters of the file chosen.
 */
#include "reports/period/summary_of_accounts.h"
#include "platform/db/quote.h"

namespace period {

namespace {

// This is the layout SQL Server's convert style 101 gives, which summaryRemarksRead compares
// against.
QString summaryDay(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

} // namespace

SummaryOfAccountsRun summaryOfAccountsRun(const SummaryOfAccountsChoices& c)
{
    const QString day = summaryDay(c.reportDate);
    // Upper bound covering the whole day: 5 March 2024 runs from "03/05/2024" to "03/05/2024
    // 23:59:59.99".
    const QString endOfDay = day + QStringLiteral(" 23:59:59.99");
    const QString company = c.companyCode.trimmed();
    SummaryOfAccountsRun r;
    r.caption = QStringLiteral("Summary of Accounts");
    r.asksExport = c.site == QLatin1String("KTV");
    // The remark goes under the date it is read back by ("mm/dd/yyyy"), never the workstation's
    // short-date form, which the server may read with day and month swapped.
    if (!c.remarks.isEmpty())
        r.statements << QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '%1', '%2'").arg(day, db::escape(c.remarks));
    // Payment returns early with its own file, so the company flag plays no part. The statement is
    // appended after the remark's, and its user code is passed again in both value lists.
    if (c.cutOff == SummaryCutOff::Payment) {
        r.file = QStringLiteral("SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt");
        r.statements << QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '%1', '%2', '%3', '%4'")
                            .arg(day, endOfDay, db::escape(company), db::escape(c.userCode));
        r.values = {c.hospitalName, c.address, day, c.userName, c.userCode, endOfDay};
        r.balanceValues = {day, c.userCode, endOfDay};
        return r;
    }
    if (c.company)
        r.file = c.cutOff == SummaryCutOff::Transaction ? QStringLiteral("SummaryOfAccountsCompany.rpt")
                                                        : QStringLiteral("SummaryOfAccountsCompanyPFPayment.rpt");
    else
        r.file = QStringLiteral("SummaryOfAccounts.rpt");
    // The date stands twice because the list is positional: once at the start of the range, and
    // again after the hospital's name and address.
    r.values = {day, endOfDay, company, c.hospitalName, c.address, day, c.userName};
    r.balanceValues = {day, endOfDay, company, day};
    return r;
}

QString summaryRemarksRead(const QDate& reportDate)
{
    return QStringLiteral("Select Remarks from Billing..tbVelkSummaryOfAccounts_Remarks where convert(varchar(10),ReportDate,101) =  '%1' ")
        .arg(summaryDay(reportDate));
}

} // namespace period
