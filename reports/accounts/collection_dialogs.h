#pragma once
// The collection report dialogs on the report-dialog frame: the payment summary and over-all
// collection, the refunds, the open items and confinement balances, and the daily charges.
// Their reports are the tables of collection_reports.h.
#include "reports/accounts/report_frame.h"
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace accounts {

class frmPaymentSummary : public ReportDialog {
public:
    frmPaymentSummary();
    void print() override;
    const QString& periodKind() const { return m_periodKind; }
    // The default dates of the kind; the kind is in force from then on.
    void SetPeriodDefaults(const QString& kind);

protected:
    void applyTitleRules() override;

private:
    QRadioButton* optDate[4] = {};
    QCheckBox *chkPF = nullptr, *chkCurrent = nullptr;
    QString m_periodKind;
};

class frmRefund : public ReportDialog {
public:
    frmRefund();
    void print() override;

protected:
    void formLoad() override;

private:
    QCheckBox *chkSort = nullptr, *chkDateRange = nullptr;
    controls::DatePicker* dtpPeriod[2] = {};
};

class frmOpenItemsReport : public ReportDialog {
public:
    frmOpenItemsReport();
    void print() override;

    QString HospNum, PatientName, PatientAddress;

protected:
    void applyTitleRules() override;

private:
    QLabel* Label1[5] = {};
    QLineEdit *txtRate = nullptr, *txtAttyFee = nullptr;
    QCheckBox* chkExclude = nullptr;
};

class frmOPDCharges : public ReportDialog {
public:
    frmOPDCharges();
    void print() override;
    // The out-patient account status: the business-class row and "By BusinessClass" go, and
    // the window gives their room back.
    void hideBusinessClassRow();
    // The detailed receivables: always by business class.
    void lockBusinessClass();
    // The callers title the window themselves.
    void setTitles(const QString& text);
    void showPatientType(bool visible);
    void showNewFormat(bool visible);

protected:
    void formLoad() override;
    CodePath accountPath() const override { return CodePath::Company; }

private:
    bool checkBusinessClass();
    void scopeSwitched();

    QWidget* m_classRow = nullptr;
    QLineEdit* txtClass[2] = {}; // txtAccount(3) code, txtAccount(2) name
    QPushButton* cmdBC = nullptr;
    QCheckBox* chkNewFormat = nullptr;
    QGroupBox* fraPatientType = nullptr;
    QRadioButton *optPTAll = nullptr, *optOutPatient = nullptr, *optInPatient = nullptr;
    ui::LeaveCheck* m_classCheck = nullptr;
};

// Opens the payment summary or an over-all collection report. A dialog already open for
// another title is made over for the new one and brought forward.
void openPaymentSummary(const QString& title, bool modal);

// The commands of these dialogs, on the main window's menus and the ledger's.
void registerCollectionCommands();

} // namespace accounts
