#pragma once
#include "reports/accounts/movement_options_reports.h"
#include "reports/accounts/report_frame.h"

namespace controls {
class DateBox;
}

namespace accounts {

// PXF's receivable movements of one account (a company's, or a patient's by hospital number):
// unpaid bills, overpayments, the whole statement or PHIC's unpaid share, in summary or in
// detail, sent to the holder by name and address. The account is checked through the data
// layer's searches and picked from its list window; the dates may be left empty (defaults filled
// at OK). It stays open behind the viewer, so that several reports can be printed in a row.
class frmMovementOptions : public ReportDialog {
public:
    frmMovementOptions();

    void print() override;
    MovementChoice choice() const;

    // The holder of a checked account: a code that begins with a digit is a hospital number
    // (the patient), any other a company; the town line from the zip code, or the zip code
    // itself when the zip table lacks it. Empty texts when the account is not found.
    static MovementHolder holderOf(const QString& account);

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickAccount();
    void refuse(const QString& message, QWidget* focus);

    QLabel* Label9;
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
    QLineEdit* txtFirstCompany;
    QPushButton *cmdHelp1, *cmdOk, *cmdExit;
    controls::DateBox *DTPicker1, *DTPicker2;
    QCheckBox *chkDebit, *chkCredit, *chkProfFee, *chkUnderPayment;
    QRadioButton *optSummary, *optDetailed;
};

void registerMovementOptionsCommands();

} // namespace accounts
