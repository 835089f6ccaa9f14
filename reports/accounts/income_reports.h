#pragma once
#include "app/dialog_report.h"
#include <QDate>
#include <QString>

// The income, rebate and company-payment reports of a period, and the daily revenue charges:
// which file each choice opens with which values, as tables the two dialogs only read.
namespace accounts {

// ---- income, rebates and company payments by period ----------------------------------------

// The period is printable when it does not run backwards and does not end after today.
bool repPeriodValid(const QDate& start, const QDate& end, const QDate& today);
// Whether the report of a code receives the account typed in the dialog.
bool repPeriodTakesAccount(const QString& code);

// The report of a code "1" to "9" (compared exactly); an empty file for any other code.
// `account` is the code box's text as it stands, `address` the hospital's first address line.
app::DialogReport repPeriodReport(const QString& code, const QDate& start, const QDate& end, const QString& account,
                                  const QString& address);

// ---- daily revenue charges --------------------------------------------------------------------

struct RevenueChoices {
    QString site;
    bool net = false;      // "Net" selected (the choice is only offered at KTV)
    bool detailed = true;
    bool allCodes = true;  // "All" rather than "Specific"
    QString code;          // the code box's text as it stands
    QString patientType;   // "I", "O", "A", or empty before a valid entry was used
    QDate reportDate, endDate;
    bool withholdingTax = false;
};

// The patient type a combo text gives; any other text keeps `previous`.
QString revenuePatientType(const QString& comboText, const QString& previous);

// The revenue code the report receives: "ALL" for every code, else the box's text as typed.
QString revenueCodeValue(const RevenueChoices& c);

app::DialogReport revenueReport(const RevenueChoices& c);

} // namespace accounts
