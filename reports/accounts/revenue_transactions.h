#pragma once
#include "app/dialog_report.h"
#include "reports/accounts/report_frame.h"
#include <QDate>

namespace accounts {

// What the transaction report by revenue reads off its dialog; the box texts as they stand.
struct RevenueTransactionChoices {
    QDate begin, end;
    QString address;
    bool selfPay = false;
    QString companyCode, classCode, companyName, className;
    bool classSummary = false;
};

// The transactions of the period by revenue code, with the summary by code beneath.
app::DialogReport revenueTransactionReport(const RevenueTransactionChoices& c);

class frmTransactionReport : public ReportDialog {
    Q_OBJECT
public:
    frmTransactionReport();
    void print() override;
    bool txtClass_Validate();

private:
    void scopeChosen(int option);
    void clearClass();

    std::map<int, QRadioButton*> m_scope;
    QLineEdit* txtClass[2];
    QPushButton* cmdClass;
    QCheckBox* chkClassSum;
    ui::LeaveCheck* m_classCheck;
};

void registerRevenueTransactionCommands();

} // namespace accounts
