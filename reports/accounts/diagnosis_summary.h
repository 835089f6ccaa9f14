#pragma once
#include "app/dialog_report.h"
#include "reports/accounts/report_frame.h"
#include <QDate>

namespace ui {
class LeaveCheck;
}

namespace accounts {

// The calendar month of any of its days, first and last day.
struct MonthSpan {
    QDate first, last;
};
MonthSpan monthOf(const QDate& day);

// Whether the account box's code is taken as typed, without a search: longer than four
// characters, its first six reading as a number.
bool diagnosisCodeTakenAsTyped(const QString& code);

// The monthly diagnosis summary of one company's patients.
app::DialogReport diagnosisSummaryReport(const QDate& month, const QString& account, const QString& address);

class frmSummaryOfPatientsDiagnosis : public ReportDialog {
    Q_OBJECT
public:
    frmSummaryOfPatientsDiagnosis();
    void print() override;
    bool txtAccount_Validate();

private:
    // Not the frame's account boxes: this dialog's check has its own number rule.
    QLineEdit *txtAccountCode, *txtAccountName;
    controls::DatePicker* dtpReportDate;
    ui::LeaveCheck* m_codeCheck;
};

void registerDiagnosisSummaryCommands();

} // namespace accounts
