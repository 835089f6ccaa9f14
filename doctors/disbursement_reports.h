#pragma once
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The disbursement window's report views: which report file each view opens and the values of
// its parameter fields, by position, from the window's options as they stand. Kept apart from
// the window so that every choice can be checked without one.
namespace doctors {

enum class CopyChoice { Local, Bank, All };
enum class PatientChoice { InPatient, Cash, AR, OutPatient };
enum class GroupChoice { None, ByDay, ByWTax };
enum class TransactionChoice { Cash, Card, Check };

enum class DisbursementView {
    DetailsSummary, // "&View Report" in modes 1 and 2
    Card,           // the Card tab's report button
    Check,          // the Check tab's report button
    Posted,         // "&View Report" in mode 5
    Accounting,     // "&View Report" in mode 6
    LocalCopy,      // "&View Report" in mode 8
};

// Which export the view offers before the viewer: none, the KTV site's question, or the check
// report's question asked at every site.
enum class DisbursementExport { None, Report, File };

// The window's options that the views read.
struct DisbursementOptions {
    int mode = 1;
    // The periods of the three tabs.
    QDate start, end, cardStart, cardEnd, checkStart, checkEnd;
    QString doctorCode; // as typed, blanks and all
    bool perDoctor = false;
    CopyChoice copy = CopyChoice::Local, cardCopy = CopyChoice::Local, checkCopy = CopyChoice::Local;
    PatientChoice patient = PatientChoice::InPatient;
    bool cardOutPatient = false, checkOutPatient = false;
    GroupChoice group = GroupChoice::None, cardGroup = GroupChoice::None, checkGroup = GroupChoice::None;
    bool detailed = false; // "Detailed" rather than "Summary"
    TransactionChoice transaction = TransactionChoice::Cash;
    bool withTax = true;
    QString hospitalName, hospitalAddress, userName;
};

struct DisbursementReport {
    QString file; // the report file's name in the site's report folder
    std::vector<db::Value> values;
    DisbursementExport exportOffer = DisbursementExport::None;
};

// The report of a view; none for the local copy without a doctor's code, which has no layout to
// open (the window asks for the code instead).
std::optional<DisbursementReport> disbursementReport(DisbursementView view, const DisbursementOptions& options);

} // namespace doctors
