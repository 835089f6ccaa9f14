#pragma once
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

// Turns one admission or out-patient visit into a receivable account: shows what the suite
// knows of the patient and the admission, lets the user complete the guarantor, the company,
// the credit amounts, a missing discharge date and the due date, and registers it all with one
// statement in one transaction. Opened modally with both properties set.
class frmManualPosting : public ui::Form {
    Q_OBJECT
public:
    frmManualPosting();

    QString HospNum;
    // The admission or visit; "NEW" draws a new out-patient number when the posting is saved.
    QString AdmissionNumber;

    // The leave checks of the boxes, as the focus leaving them runs them; false refuses.
    bool txtAccount_Validate();
    bool txtDcrDate_Validate();
    bool txtDueDate_Validate();

protected:
    void formLoad() override;

private:
    void LoadInPatientAdmission();
    void LoadOutPatientVisit();
    void LoadDueDate();
    void LoadMasterRecord();
    void LoadCreditLimit();
    void UpdateCreditLimit();
    bool ValidatePosting();
    void SavePosting();
    void optOptions_Click(int index);
    void cmdBuild_Click(int index);

    db::Connection& connection() const;

    QString m_age; // the patient's age as loaded, sent with the posting

    QLineEdit* txtHospNum;
    QLineEdit* txtIDNum;
    QLineEdit* txtRoom;
    QLineEdit* txtPatientName[3];
    QLineEdit* txtAddress[4];
    QLineEdit* txtGuarantor[5];
    QLineEdit* txtAccount[2];
    QLineEdit* txtCreditLimit;
    QLineEdit* txtCard;
    QLineEdit* txtLOA;
    QLineEdit* txtCheck;
    QLabel* lblCreditLimit[4];
    QLineEdit* txtAdmDate;
    QLineEdit* txtBillingDate;
    QLineEdit* txtDcrDate;
    QLineEdit* txtDueDate;
    QPushButton* cmdBuild[3];
    QPushButton* optOptions[2];
};

namespace patients {
// Opens the window modally for the admission (the "Confinement/consultation > Edit" command,
// the ledger's offer to post an admission that is not a receivable account yet, and the list
// of patients in its manual-posting mode).
void OpenManualPosting(const QString& hospNum, const QString& admissionNumber);
} // namespace patients
