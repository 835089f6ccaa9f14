#pragma once
#include "reports/accounts/income_reports.h"
#include "reports/accounts/report_frame.h"

class QComboBox;
class QGroupBox;

namespace accounts {

// The income, rebate and company-payment reports of a period. It takes no title: the caller
// leaves the report's code in ModVELK::RepPeriodCode, read when OK is pressed.
class frmRepPeriod : public ReportDialog {
public:
    frmRepPeriod();

    void print() override;
    // Offers the account choices only where the code's report reads the account.
    void offerScopeFor(const QString& code);

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkCode();

    controls::DatePicker* dtpPeriod[2];
    QGroupBox *Frame1, *fraBC;
    QRadioButton* optAll0;
    QRadioButton* optCompanyScope;
    QRadioButton* optOption1;
    QRadioButton* optOption2;
    QLineEdit* txtAccount2;
    QLineEdit* txtAccount3;
    QPushButton* cmdBC;
};

// Opens the one instance for `code`: modeless from the main window, modal (with the scope
// frame shown) from the second report menu. Already open, it takes the new code and settings
// and comes forward.
void openRepPeriod(const QString& code, bool showScope, bool modal);

// The daily revenue charges between two dates, by revenue code; it stays open for more runs.
class frmIncomeReportDate : public ReportDialog {
public:
    frmIncomeReportDate();

    QString ReportType;  // held as passed; it changes nothing in the output
    QString PatientType; // set from the combo at each OK or Cancel

    void print() override;
    RevenueChoices choices() const;

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validateCode();
    void readPatientType();

    controls::DatePicker *dtpReportDate, *dtpEndDate;
    QComboBox* CmbPatientType;
    QGroupBox* fmeDepartment[3];
    QRadioButton* optButton[4];
    QRadioButton *optNet, *optGross;
    QLineEdit* txtRevenue[2];
    QPushButton* cmdHelp0;
    QCheckBox* chkWTax;
};

void registerIncomeCommands();

} // namespace accounts
