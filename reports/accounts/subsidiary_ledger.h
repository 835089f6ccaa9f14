#pragma once
#include "app/dialog_report.h"
#include "reports/accounts/report_frame.h"
#include <QDate>

namespace accounts {

// What the subsidiary ledger reads off its dialog and the account look-up.
struct SubsidiaryChoices {
    bool fullyPaid = false;
    QDate start, end;
    QString code; // trimmed
    QString hospitalName, hospitalAddress;
    QString companyName, companyAddress; // as the look-up gave them
};

// One company's unpaid or fully paid accounts of the period, line by line.
app::DialogReport subsidiaryLedgerReport(const SubsidiaryChoices& c);

class frmSubsidiary : public ReportDialog {
    Q_OBJECT
public:
    frmSubsidiary();
    void print() override;
    // Which ledger the dialog prints: 0 unpaid, 1 fully paid.
    void chooseLedger(int option);

protected:
    void formLoad() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool periodAccepted();

    std::map<int, QRadioButton*> m_ledger;
    QLabel* Label1[3];
    controls::DatePicker *dtStartDate, *dtEndDate;
    bool m_escaping = false;
};

void registerSubsidiaryLedgerCommands();

} // namespace accounts
