#pragma once
#include "doctors/disbursement_reports.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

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

// The exported text as the bank takes it: lines (ending at CR LF, CR or LF) without the empty
// ones, each without one leading blank, joined by CR LF, in Latin-1.
QByteArray cleanedExport(const QByteArray& exported);
// Rewrites the file at `path` so; an unreadable or unwritable file raises db::Error.
void CleanExportFile(const QString& path);

} // namespace doctors
