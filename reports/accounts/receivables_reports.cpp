/*
 * Decides for each receivables title which report file opens, which values it takes and in what
 * order, and whether it shows a group tree. The title is upper-cased once and compared with full
 * titles in a chain of branches, so the first match fills the result. Settings common to all
 * matched titles are applied after the chain, which an unknown title never reaches.
 */
#include "reports/accounts/receivables_reports.h"
#include "reports/accounts/report_frame.h"

namespace accounts {

namespace {

db::Value text(const QString& s) { return db::Value(s); }

} // namespace

std::int16_t receivablesScopeCode(ReceivablesScope scope)
{
    // The codes do not follow the order of the enum, so a cast cannot replace the switch: Personal
    // is the enumerator with value 3 but has code 1. All and BusinessClass share code 3 through
    // the default.
    switch (scope) {
    case ReceivablesScope::Personal:
        return 1;
    case ReceivablesScope::Company:
        return 2;
    default:
        return 3;
    }
}

app::DialogReport receivablesReport(const ReceivablesChoices& c)
{
    const QString title = c.reportType.toUpper();
    const db::Value begin = text(ReportDialog::dateText(c.begin));
    const db::Value end = text(ReportDialog::dateText(c.end));
    const db::Value account = text(c.account);
    app::DialogReport r;
    // Header, signatory and user, as the HMO and untransmitted reports take them.
    auto signedValues = [&] {
        // The order of the seven values is shared by the detailed HMO, untransmitted and
        // allocated-payments reports, so a change here reaches all of them. The signatory and the
        // user go in upper case.
        return std::vector<db::Value>{begin, end, account, text(c.hospitalName), text(c.hospitalAddress),
                                      text(c.head.toUpper()), text(c.userName.toUpper())};
    };
    if (title == QLatin1String("SUMMARY REPORT - ACCOUNTS RECEIVABLE")) {
        r.file = c.withProfFee ? QStringLiteral("AccountsReceivableDetail_WithPF.rpt")
                               : QStringLiteral("AccountsReceivableDetail.rpt");
        // The only branch that sends the scope. The professional-fee choice is not among the
        // values here, as it has already selected the file.
        r.values = {begin, end, account, text(c.hospitalAddress), db::Value(receivablesScopeCode(c.scope))};
        r.groupTree = true;
    } else if (title == QLatin1String("COMPANY PAYMENT - DETAILED") || title == QLatin1String("COMPANY PAYMENT - SUMMARIZED")) {
        // The condition above admits just two titles, so testing the ending is enough to tell them
        // apart.
        r.file = title.endsWith(QLatin1String("DETAILED")) ? QStringLiteral("CompanyPaymentDetailed.rpt")
                                                          : QStringLiteral("CompanyPaymentSummary.rpt");
        // The flag is inverted: 0 means with professional fee and 1 means without.
        r.values = {begin, end, account, db::Value(std::int16_t(c.withProfFee ? 0 : 1))};
        r.groupTree = true;
    } else if (title == QLatin1String("HEALTH CARE REPORT")) {
        r.file = QStringLiteral("HealthCare.rpt");
        r.values = {begin, end, account, text(c.accountName.trimmed()), db::Value(c.healthCareLimit)};
    } else if (title == QLatin1String("AR COLLECTION - SUMMARY") || title == QLatin1String("AR COLLECTION - DETAILED")) {
        const bool detailed = title.endsWith(QLatin1String("DETAILED"));
        r.file = detailed ? QStringLiteral("rptARCollectionDetailed.rpt") : QStringLiteral("rptARCollectionSummary.rpt");
        r.values = {begin, end, account, text(c.hospitalName)};
        // Only the detailed collection has a group tree; the summary keeps the default.
        r.groupTree = detailed;
    } else if (title == QLatin1String("HMO ACCOUNT RECEIVABLE REPORT")) {
        r.file = QStringLiteral("HMODetailedAccountReceivableReport.rpt");
        r.values = signedValues();
    } else if (title == QLatin1String("HMO ACCOUNT RECEIVABLE REPORT - SUMMARY")) {
        r.file = QStringLiteral("HMOAccountReceivableSummary.rpt");
        // Unlike signedValues, this list includes the account name and leaves the signatory and
        // user in their own case, so the two cannot be exchanged.
        r.values = {begin, end, account, text(c.accountName), text(c.hospitalName), text(c.hospitalAddress),
                    text(c.head), text(c.userName)};
    } else if (title == QLatin1String("UNTRANSMITTED ACCOUNTS - SUMMARY")
               || title == QLatin1String("UNTRANSMITTED ACCOUNTS - DETAILED")) {
        r.file = title.endsWith(QLatin1String("SUMMARY")) ? QStringLiteral("UnTransmittedAccountsSummary.rpt")
                                                         : QStringLiteral("UnTransmittedAccountsDetailed.rpt");
        r.values = signedValues();
        r.groupTree = true;
    } else if (title == QLatin1String("ACCOUNT'S LEDGER REPORT")) {
        r.file = c.byAdmission ? QStringLiteral("AccountLedgerReport.rpt") : QStringLiteral("AccountLedgerReport_TransDate.rpt");
        // The third and fourth values exclude each other. By business class, a code box holding "
        // 12 " sends "" and "12"; otherwise the account goes third and the fourth is empty.
        r.values = {begin,
                    end,
                    c.byBusinessClass ? text(QString()) : account,
                    text(c.byBusinessClass ? c.accountCode.trimmed() : QString()),
                    text(c.hospitalName),
                    text(c.hospitalAddress),
                    text(c.accountName),
                    text(c.head.toUpper()),
                    text(c.userName.toUpper()),
                    text(c.userCode)};
        r.groupTree = true;
    } else if (title == QLatin1String("PF ALLOCATED PAYMENTS")) {
        r.file = QStringLiteral("DoctorsAllocatedPayment.rpt");
        r.values = signedValues();
        r.groupTree = true;
    } else {
        // An unmatched title leaves here with the file name empty and the caption unset.
        return r;
    }
    // Takes the title as the caller wrote it, not the upper-cased copy used for matching.
    r.caption = c.reportType;
    r.closesDialog = true;
    // The ledger of an account is offered at every site, the others at KTV only.
    r.offerExport = c.site == QLatin1String("KTV") || title == QLatin1String("ACCOUNT'S LEDGER REPORT");
    return r;
}

} // namespace accounts
