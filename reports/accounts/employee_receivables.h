#pragma once
#include "app/dialog_report.h"
#include "reports/accounts/report_frame.h"
#include <QDate>

namespace accounts {

// What the employees' receivables read off their dialog; the class boxes as they stand.
struct EmployeeReceivableChoices {
    QDate reportDate;
    bool allEmployees = false;
    QString classCode, className;
    QString address;
};

// The employees' balances at the report date, of every class or of one.
app::DialogReport employeeReceivablesReport(const EmployeeReceivableChoices& c);

class frmAccountsReceivable : public ReportDialog {
    Q_OBJECT
public:
    frmAccountsReceivable();
    void print() override;
    bool txtClass_Validate();

private:
    std::map<int, QRadioButton*> m_scope;
    QLineEdit* txtClass[2];
    QPushButton* m_find;
    ui::LeaveCheck* m_classCheck;
};

void registerEmployeeReceivableCommands();

} // namespace accounts
