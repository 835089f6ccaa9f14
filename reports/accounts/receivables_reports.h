#pragma once
#include "app/dialog_report.h"
#include <QDate>
#include <QString>

// The receivables-by-period dialog's reports: which file each title opens with which values,
// group tree and export offer, as a table the dialog only reads.
namespace accounts {

// The scope group's choice, as the scope code counts it.
enum class ReceivablesScope { All, Company, BusinessClass, Personal };

struct ReceivablesChoices {
    QString reportType; // as the caller passed it
    QString site;
    QDate begin, end;
    ReceivablesScope scope = ReceivablesScope::All;
    QString account;      // "PERSONAL", the code box's text under "Specific", else empty
    QString accountCode;  // the code box's text, whatever the options
    QString accountName;  // the name box's text
    QString head;         // the signatory's name as shown
    bool withProfFee = false, byBusinessClass = false, byAdmission = true;
    QString hospitalName, hospitalAddress, userName, userCode;
    double healthCareLimit = 0;
};

// The report of a title (compared upper-cased); an empty file for a title outside the table.
app::DialogReport receivablesReport(const ReceivablesChoices& c);

// The scope code the receivables summary takes: 1 personal, 2 company, 3 otherwise.
std::int16_t receivablesScopeCode(ReceivablesScope scope);

} // namespace accounts
