#pragma once
#include "reports/accounts/receivables_reports.h"
#include "reports/accounts/report_frame.h"

class QGroupBox;

namespace accounts {

// The twelve receivables reports of a period: the title the main window gives picks the report
// (receivables_reports.h); the dialog closes once the report is loaded.
class frmAccountsReceivable_byPeriod : public ReportDialog {
public:
    frmAccountsReceivable_byPeriod();

    void print() override;
    // The boxes as the table reads them.
    ReceivablesChoices choices() const;

protected:
    void applyTitleRules() override;

private:
    QGroupBox *Frame1, *fraSort;
    QRadioButton *optAdmission, *optTransDate;
    QCheckBox* chkPF;
};

} // namespace accounts
