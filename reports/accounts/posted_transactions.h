#pragma once
#include "reports/accounts/posted_transactions_reports.h"
#include "reports/accounts/report_frame.h"

class QComboBox;

namespace accounts {

// The list of posted transactions and the refund-voucher summary, by the title the opener gives.
class frmListOfPostedTransactions : public ReportDialog {
    Q_OBJECT
public:
    frmListOfPostedTransactions();

    void print() override;
    // The section list of the department box as it stands, whatever the billing component
    // says of the code.
    void txtRevenueID_Validate();
    PostedChoices choices() const;

protected:
    void applyTitleRules() override;

private:
    QLineEdit *txtUserID, *txtRevenueID;
    QRadioButton* optPatientType[3];
    QComboBox *cboSection, *cmbRefundType;
    QLabel* lblSection;
    QLabel* lblDepartment;
};

void registerPostedTransactionCommands();

} // namespace accounts
