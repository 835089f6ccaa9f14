#pragma once
#include "platform/db/value.h"
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Recordset;
}

// The company statements, agings, endorsement and date-range reports: which file each report
// type opens with which values, caption and export, as tables the dialogs only read, and the
// statements the dialogs and the company file send.
namespace companies {

// The export offered after a report is loaded: none, the KTV question ("Do you wish to export
// the report?") or the plain question every site gets ("Do you want to export the file?").
enum class ReportExport { None, Report, File };

// One report as a dialog prints it. An empty file: nothing to print.
struct CompanyReport {
    QString file;
    std::vector<db::Value> values;
    QString caption;
    QString subreport;              // opened after the report with the same values
    bool groupTree = false;
    bool closesDialog = false;      // the dialog closes once the report is loaded
    ReportExport exportKind = ReportExport::None;
};

// ---- the company statement and aging dialog --------------------------------------------------

// The format boxes of the dialog, read whether shown or not.
struct StatementChoices {
    QString reportType; // as the opener passed it
    QString site;
    bool cutOff = false, rwzFormat = false, sdSummary = false, talvere = false, talvereDetails = false;
};

// What the dialog read before choosing: the entries, the company's particulars, the head.
struct StatementEntries {
    QString account, beginDate, endDate, signatory, signatoryTitle;
    QString companyName, companyAddress, officer;
    QString userCode, userName, collectionHead, headName;
    QString hospitalName, hospitalAddress;
};

// The report type's reads before the values: the company's particulars ("I", "O", "A", "C",
// "D", "E"), the head of collection ("C", "D", "E") and the aging recompute ("C").
bool statementReadsCompany(const QString& reportType);
bool statementLoadsHead(const QString& reportType);
bool statementRecomputesAging(const QString& reportType);

CompanyReport statementOfAccountsReport(const StatementChoices& choices, const StatementEntries& entries);

// The Vonk-format statement's eight values.
std::vector<db::Value> vonkFormatValues(const QString& account, const QString& beginDate, const QString& endDate,
                                        const QString& hospitalAddress, const QString& signatory,
                                        const QString& signatoryTitle, const QString& companyName,
                                        const QString& companyAddress);

// ---- the date-range dialog ------------------------------------------------------------------

struct DateEntryChoices {
    QString reportType, site, from, to, hospitalName, hospitalAddress, userName;
    bool cutOff = false, department = false;
    QString pravKind = QStringLiteral("1"); // "0" paid, "2" posted, "1" otherwise
};

// The report a report type prints; an empty file for any other type (the hand-back).
CompanyReport dateEntryReport(const DateEntryChoices& choices);

// ---- statements -----------------------------------------------------------------------------

// "Billing..sp_BILLING_RepAgingRecompute_ByAccount '<begin>','<end>', '<account>'".
void recomputeAging(db::Connection& connection, const QString& beginDate, const QString& endDate,
                    const QString& account);

// The name of a user code through "Billing.dbo.fncGetUserName"; nothing when the code is
// unknown (no row, or the function's NULL).
std::optional<QString> userName(db::Connection& connection, const QString& code);

// "build_file..sp_bui_search_company '','1'": every company, name, code, class, status.
db::Recordset companyList(db::Connection& connection);
// "build_file..sp_bui_search_company '<code>','2'": one company's record.
db::Recordset companyRecord(db::Connection& connection, const QString& code);
// "build_file..get_nextid '1'": the next company number (0 when none comes back).
int nextCompanyId(db::Connection& connection);

// One row of the credit-and-collection upload list, its amounts formatted; an amount that was
// never loaded shows empty, and so does the ending balance it would make.
struct UploadRow {
    QString accountName, accountNum, className, beginning, ar, collection, ending;
};
std::vector<UploadRow> uploadRows(db::Connection& connection);

} // namespace companies
