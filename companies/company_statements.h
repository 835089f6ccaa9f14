#pragma once
#include "companies/company_reports.h"
#include "platform/ui/form.h"
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class DatePicker;
}

namespace companies {

// Prints one report of a company dialog: `prepare` (the reads and the choice) and the loading
// run under the hourglass; then the dialog closes when the report says so, the export is
// offered and the modal viewer shows it. An error of any step is shown in a message box with
// its own text, and the pointer is back to normal whatever happened. False on an error.
bool printCompanyReport(const std::function<CompanyReport()>& prepare, ui::Form* dialog);

// The pair of date pickers of a company dialog: the server date of log-in, and no later date.
void startAtServerDate(controls::DatePicker* begin, controls::DatePicker* end);

} // namespace companies

// "Statement of Accounts": the overall company statements, the agings by company and the
// endorsement reports, by `ReportType`.
class frmStatementOfAccounts : public ui::Form {
    Q_OBJECT
public:
    frmStatementOfAccounts();

    QString ReportType;
    QString SignatoryTitle; // from the last successful signatory look-up

    bool txtAccount_Validate();
    bool txtCollector_Validate();
    bool txtUserID_Validate();
    void optOptions_Click(int index);

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void print();
    void setKeyboardOrder();

    QLabel *lblTitle, *lblSTitle;
    QGroupBox *Frame1, *Frame2, *Frame3;
    QRadioButton *optOption[2], *optUserOption[2];
    QLineEdit *txtAccount[2], *txtCollector[2], *txtUserID[2];
    QPushButton *cmdFind, *cmdBuild, *cmdUser, *optOptions[2];
    QCheckBox *chkTalvere, *chkTalvereDetails, *chkCutOff, *chkRWZFormat, *chkSDSummary;
    controls::DatePicker *dtpBeginningDate, *dtpEndingDate;
};

// "Statement of Accounts (Vonk Format)": one company's statement in that client's layout.
class frmStatementOfAccountsVonkFormat : public ui::Form {
    Q_OBJECT
public:
    frmStatementOfAccountsVonkFormat();

    QString SignatoryTitle;

    bool txtAccount_Validate();
    bool txtCollector_Validate();
    void optOptions_Click(int index);

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* optOption[2];
    QLineEdit *txtAccount[2], *txtCollector[2];
    QPushButton *cmdFind, *cmdBuild, *optOptions[2];
    controls::DatePicker *dtpBeginningDate, *dtpEndingDate;
};

namespace companies {
// The openers: the type, and for the endorsement reports the user frame instead of the company's.
void OpenStatementOfAccounts(const QString& reportType, bool endorsement = false);
void OpenStatementOfAccountsVonkFormat();
} // namespace companies
