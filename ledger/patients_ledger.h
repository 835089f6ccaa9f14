#pragma once
#include "platform/db/value.h"
#include "platform/ui/form.h"
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace ledger {

// A date of the patient search in `format`; empty when the date is not set (0, Null, Empty).
QString dateText(const db::Value& date, const QString& format);

// "Patient's Ledger": one receivable account (an admission or an out-patient visit) with its
// patient, dates and clerks, confinement bill, split among companies, receivable status, age
// and remarks, the four account flags, and the button bar every account window hangs on.
// The whole view is loaded again at every activation, so a window opened from here leaves
// fresh figures behind when it closes.
class frmPatientsLedger : public ui::Form {
    Q_OBJECT
public:
    frmPatientsLedger();
    ~frmPatientsLedger() override;

    // Set by the opener before the window is shown.
    QString HospNum;
    QString AdmissionNumber;
    QString AccountNum; // held for the commands; the load does not use it

    // Held for the commands.
    QString DisplayName;      // "Mr. "/"Ms. " first name and last name
    QString Address;          // one line
    QString StreetBarangay;
    QString Town;
    QString SexCode;
    QString TelNumber;
    QString AdmissionDateText, DischargeDateText;
    QString CompanyName;
    QString AdmissionTimeText, DischargeTimeText, BillingTimeText;

    // The whole load, run at every activation.
    void LoadLedger();
    // Parts of the load that the commands run again after they return.
    void LoadConfinementBill();
    void LoadMultipleCompanies();
    void LoadReceivableInfo();
    void ShowBlocklistMark();
    // Loads the exclude-PHIC and bad-debt boxes.
    void LoadPHIC();
    // Saves the status shown and the remarks. False (after showing the server's text) when a
    // statement failed; nothing of the save is then kept.
    bool SaveReceivableStatus();

    // Whether the admission or visit shown has a discharge date (the discharge rule).
    bool discharged() const { return m_discharged; }

    // Gives the out-patient visit back the charges a consolidation carried into the admission
    // (ledger_menus.cpp). False when the server refused; it shows nothing itself.
    bool Unconsolidate(const QString& strIDNum, const QString& strHospNum);

    // The program's connection, and the user whose code the ledger's writes carry.
    db::Connection& connection() const;
    QString employeeCode() const;

protected:
    void formActivate() override;
    void formUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box(const char* name, bool readOnly = false);
    void clearBill();
    void clearCompanies();
    void clearReceivable();
    bool loadAdmission();
    bool loadOutPatientVisit();
    void loadPatientInfo();
    bool isBlocklisted(const QString& hospNum);
    void fillCompanyRow(int row, const struct CompanyRowValues& values);
    void flagChanged(QCheckBox* box, const std::function<QStringList(bool)>& statements, bool transaction);
    void setQuietly(QCheckBox* box, bool checked);
    // Runs one step of the load; a failure is kept to be told once the load is done.
    void step(const std::function<void()>& work);

    QLineEdit *txtHospNum, *txtPatientName[3];
    QLabel* lblBlockListed;
    QLineEdit *txtIDNum, *txtInvoiceNumber, *txtRoom, *txtAccount0;
    QCheckBox* chkLateCharges;
    QLineEdit *txtAdmDate, *txtAdmTime, *txtAdmClerk, *txtDcrDate, *txtDcrTime, *txtDischargeClerk, *txtBillingDate,
        *txtBillingTime, *txtBillingClerk, *txtRemarks;
    QLineEdit *txtAccountTransfer[6], *txtCompany[6], *txtTransferAmount[6], *txtInvoice[6];
    QLineEdit *txtTotalHospBill, *txtTotalMedicare, *txtProfFee, *txtTotalBill;
    QLineEdit *txtStartDate, *txtAge, *txtTotalReceivable, *txtLastUpdatedAR, *txtUser;
    QComboBox* cmbStatus;
    QCheckBox *chkPHICOptional, *chkBadDebt, *chkMedAdjustment;
    QPushButton* cmdOptions[19];

    bool m_discharged = false;
    QString m_loadError;
    bool m_inLoad = false;
};

} // namespace ledger
