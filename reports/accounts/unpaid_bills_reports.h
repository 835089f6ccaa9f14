#pragma once
#include "app/dialog_report.h"
#include "app/lookups.h"
#include <QDate>
#include <QString>

// The unpaid-bills dialogs' reports: the summary prepared on the server, the bills of a period
// and the monthly summary, each a table from the dialog's choices to file, values and caption.
namespace accounts {

// ---- the summary of unpaid bills ---------------------------------------------------------------

// Which of the three scope options is chosen; None when the user chose none.
enum class UnpaidScope { None, All, Specific, BusinessClass };

struct UnpaidBillsChoices {
    QString reportType;  // "C" the ordinary layouts, compared exactly; anything else, no negatives
    QString patientType; // "I", "O" or "A", passed on unchanged
    QString site;
    UnpaidScope scope = UnpaidScope::None;
    QString code;        // the code box's text as it stands
    bool byDischarge = true;
    QString rate;        // the rate box's text
    QString head, headTitle, hospitalAddress, userName;
};

// The interest the reports take: the rate box's leading number as a fraction (2 gives 0.02);
// an empty box or a text that begins with no number gives 0.
double unpaidBillsInterest(const QString& rate);
// The code both procedures get: the box's text trimmed, except under "All", where the user
// asked for every account and a code left in the box must not narrow the report.
QString unpaidBillsCode(const UnpaidBillsChoices& c);
// "Billing..sp_Velk_RepUnpaidBills '<code>', '<patient type>'".
QString repUnpaidBillsStatement(const QString& code, const QString& patientType);
// The report after the account's name and address were read; it runs the preparation first.
app::DialogReport unpaidBillsReport(const UnpaidBillsChoices& c, const ModVELK::AccountHolder& holder);

// ---- the unpaid bills of a period ---------------------------------------------------------------

struct UnpaidByPeriodChoices {
    QString site;
    UnpaidScope scope = UnpaidScope::Specific;
    bool grouped = false;
    QDate begin, end;
    QString code; // as typed
    QString hospitalAddress, userName;
};

// Whether the scope reads the account's name and the collection head before its report.
bool unpaidByPeriodReadsAccount(UnpaidScope scope);
app::DialogReport unpaidByPeriodReport(const UnpaidByPeriodChoices& c, const QString& accountName,
                                       const QString& collectionHead);

// ---- the monthly summary ---------------------------------------------------------------------------

struct MonthlySummaryChoices {
    QDate start, end;
    QString number; // the "Philheatlth" box
    QString hospitalAddress, userName;
};
app::DialogReport monthlySummaryReport(const MonthlySummaryChoices& c);

} // namespace accounts
