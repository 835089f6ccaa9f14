#pragma once
#include "platform/ui/form.h"
#include <QString>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

namespace companies {

// "Enter Report Date": a date range. Opened with an empty report type it hands the range back:
// "&OK" keeps both dates as "MM/dd/yyyy" in `StartDate` and `EndDate` and closes, and the opener
// reads them after the modal show (the dialog never writes into its opener). "&Cancel" closes
// with `CloseForm` true and no dates kept. With a report type the dialog prints that report
// (companies/company_reports.h has the table) and stays open for another range.
class frmReportDateEntry : public ui::Form {
    Q_OBJECT
public:
    frmReportDateEntry();

    bool CloseForm = false;
    int FormType = 0;
    QString ReportType;

    // Set by a hand-back "&OK": the two dates, and that they were handed back.
    QString StartDate, EndDate;
    bool HandedBack = false;

    void cmdOptions_Click(int index);

protected:
    void formLoad() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QDateEdit *dtStartDate, *dtEndDate;
    QCheckBox *chkCutOff, *chkDepartment;
    QRadioButton *optPaidPRAV, *optPostedPRAV, *optUnpaidPRAV;
    QPushButton* cmdOptions[2];
};

} // namespace companies
