#pragma once
#include "doctors/disbursement_reports.h"
#include "platform/db/currency.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The bank's remittance diskette and the supporting copy of the disbursement desk: the server's
// preparation and the report file of each tab, and the rewriting of the exported text that
// the bank reads.
namespace doctors {

enum class ExportTab { Detailed, Card, Check };

// The bank file: "PAYROLL.dat" in the root of drive A.
inline constexpr const char* kDisketteFile = "PAYROLL.dat";

struct BankDiskette {
    QString statement;  // prepares the bank's records of the period
    QString reportFile; // prints them, one record a line
};
// The "DETAILED" tab's by its patient type; the Card tab's; the Check tab's, which prints
// through the in-patients' file.
BankDiskette bankDiskette(ExportTab tab, PatientChoice patient, const QDate& start, const QDate& end);

struct SupportingCopy {
    QString reportFile;
    std::vector<db::Value> values;
    bool text = false; // a text file at every site; else the KTV site's workbook
};
SupportingCopy supportingCopy(ExportTab tab, PatientChoice patient, const QDate& start, const QDate& end);

// The kind and patient letter under which each tab's period is posted, and so read by its bank
// file: the card list's "CD" and the check list's "CH" (in-patients), the "DETAILED" tab's by its
// patient type (its cash transactions).
std::pair<QString, QString> postedKind(ExportTab tab, PatientChoice patient);

// The last period posted under a kind and patient letter: the period the bank's copy is made
// for. nullopt when none was posted.
struct PostedPeriod {
    QDate start, end;
};
QString lastPostedPeriodStatement(const QString& kind, const QString& letter);
std::optional<PostedPeriod> lastPostedPeriod(db::Connection& connection, const QString& kind, const QString& letter);

// What the last preparation left for this workstation to print into the bank file: how many
// records and the sum of their nets, the figure the bank pays out.
struct BankRecords {
    int count = 0;
    db::Currency total;
};
inline constexpr const char* kBankRecordsStatement = "Billing..sp_Velk_BankRemittanceRecords";
BankRecords bankRecords(db::Connection& connection);

// The exported text as the bank takes it: lines (ending at CR LF, CR or LF) without the empty
// ones, each without one leading blank, joined by CR LF, in Latin-1.
QByteArray cleanedExport(const QByteArray& exported);
// Rewrites the file at `path` so; an unreadable or unwritable file raises db::Error.
void CleanExportFile(const QString& path);

} // namespace doctors
