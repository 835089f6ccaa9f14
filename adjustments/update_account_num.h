#pragma once
#include "adjustments/corrections.h"
#include "platform/ui/form.h"
#include <QString>
#include <array>

class QLineEdit;
class QPushButton;

namespace adjustments {

// "Account Number Update": moves one admission or out-patient visit to another paying account
// (a company, or the patient's own hospital number for a personal account) in one transaction,
// then refreshes its receivable information.
class frmUpDateAccountNum : public ui::Form {
    Q_OBJECT
public:
    frmUpDateAccountNum();

    // Set by the opener before the window is shown.
    QString HospNum;
    QString AdmissionNumber; // numeric: an admission; "NEW": nothing to load; any other: a visit

    // The new account's leave check; false keeps the focus in the box.
    bool txtAccount_Validate();
    void cmdBuild_Click();
    // Save: true when the new account was committed (the window then closes).
    bool Save();
    // The account change in its transaction; false after a rollback.
    bool SaveAccountNumber();

protected:
    void formLoad() override;

private:
    QString m_saveError; // the server's text of the last failed account change
    QString m_refusal;   // why the last save was refused before anything was sent
    std::array<QLineEdit*, 2> txtAccount{};
    QPushButton* cmdBuild2;
    QLineEdit *txtHospNum, *txtAccountNum, *txtIDNum, *txtRoom, *txtCompany, *txtAdmDate, *txtDcrDate;
    std::array<QLineEdit*, 5> txtGuarantor{};
    PatientFrames patient;
    QPushButton* optOptions[2];
};

} // namespace adjustments
