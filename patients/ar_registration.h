#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Solvig;

// Registers, in one save, a receivable account taken over with an opening balance: the
// patient's master record (picked through the master patient search, or a new one with a new
// hospital number), a new visit or temporary admission, the account, and the opening balances
// of the hospital bill and of each doctor's fee. Opened modeless, without properties.
class frmARRegistration : public ui::Form {
    Q_OBJECT
public:
    frmARRegistration();

    // True when `value` is a date between `start` and `end` (an empty or impossible bound is no
    // bound); an empty value gives `allowBlank`.
    static bool ValidateDate(const QString& value, const QString& start, const QString& end, bool allowBlank);
    // Empties the fee grid and sets it up again.
    void ClearDetails();

    // The leave checks, as the focus leaving each box runs them; false refuses.
    bool txtPatientName_Validate(int index);
    bool txtBirthDate_Validate();
    bool txtAge_Validate();
    bool txtAmount_Validate();

    // The held numbers (read by tests): the patient's and the last attempt's admission.
    const QString& heldHospNum() const { return m_hospNum; }
    const QString& heldIDNum() const { return m_idNum; }

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::EntrySnapshot m_loaded; // the boxes as the load left them: Cancel asks when they changed since
    void SetUpFeeGrid();
    void LoadMasterRecord();
    void MasterSearch();
    void cmdBuild_Click(int index);
    void cmdOptions_Click(int index);
    void Save();

    QString m_hospNum;
    QString m_idNum;
    QString m_doctorCode, m_doctorName; // the doctor found while the code cell was checked

    QLineEdit* txtPatientName[3];
    QLineEdit* txtAccount[2];
    QLineEdit* txtHospNum;
    QDateEdit* dtpAdmDate;
    QDateEdit* dtpDcrDate;
    QLineEdit* txtBirthPlace;
    QLineEdit* txtNationality[2];
    QLineEdit* txtReligion[2];
    QLineEdit* txtAddress[4];
    QLineEdit* txtZipCode;
    QLineEdit* txtBirthDate;
    QRadioButton* optSex[2];
    QComboBox* cboCivilStatus;
    QLineEdit* txtSSSNum;
    QLineEdit* txtAge;
    QLineEdit* txtAmount;
    Solvig* grdProfFee;
    QComboBox* cboPatientType;
    QPushButton* cmdBuild[5];
    QPushButton* cmdOptions[2];
};

namespace patients {
// Opens the window modeless (Confinement/consultation > New, the toolbar's "Registration" and
// the "New" entry of its manual-posting button); an open window is brought forward as it is.
void OpenARRegistration();
} // namespace patients
