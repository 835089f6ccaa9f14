#pragma once
#include "reports/accounts/report_frame.h"
#include "reports/accounts/unpaid_bills_reports.h"

class QGroupBox;

namespace accounts {

// The summary of unpaid bills: the server prepares the rows of the chosen accounts, the report
// prints them with the interest typed; the dialog stays open for another run.
class frmSummaryOfUnpaidBills : public ReportDialog {
public:
    frmSummaryOfUnpaidBills();

    QString PatientType; // "I", "O" or "A"

    void print() override;
    UnpaidBillsChoices choices() const;

protected:
    void formLoad() override;
    CodePath accountPath() const override;

private:
    QLineEdit* txtRate;
    QRadioButton* optSorting[2];
};

// The unpaid bills of a period, for one company, one business class or all companies.
class frmUnpaidBills_byPeriod : public ReportDialog {
public:
    frmUnpaidBills_byPeriod();

    void print() override;
    UnpaidByPeriodChoices choices() const;

protected:
    CodePath accountPath() const override;

private:
    QCheckBox* chkConsolidate;
};

// The monthly summary of receivables: a period and one number; it closes before the viewer.
class frmMonthlySummaryOfAR : public ReportDialog {
public:
    frmMonthlySummaryOfAR();

    void print() override;
    MonthlySummaryChoices choices() const;

protected:
    void formLoad() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* txtPhilhealth;
    QLabel* Label1[2];
    controls::DatePicker* dtpPeriod[2];
};

} // namespace accounts
