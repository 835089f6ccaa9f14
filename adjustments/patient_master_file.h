#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace adjustments {

// Corrects a patient's master-file record from the ledger: address, birth date, numbers,
// occupation, relatives, employer, another contact and the blocklist mark. Sex, civil status,
// nationality and religion are shown only. Opened with `InitializeParms`, then `LoadForm`.
class frmPatientMasterFileInfo : public ui::Form {
    Q_OBJECT
public:
    frmPatientMasterFileInfo();

    // Keeps the patient whose record is edited and forgets any zip code held for another.
    void InitializeParms(const QString& pstrHospNum);
    // Loads the record and shows the window modally; returns once it has closed. A failed read
    // shows the server's text and no window.
    void LoadForm();

    // Reads the record into the boxes; false (after showing the server's text) when the read
    // failed.
    bool LoadMasterFileInfo();
    // The save with its checks; true when the record was written.
    bool SaveMasterFileInfo();

    // What the window holds, for its opener and tests.
    const QString& hospNum() const { return m_hospNum; }
    const QString& zipCode() const { return m_zipCode; }

private:
    ui::EntrySnapshot m_loaded; // the record as read: Cancel asks when it changed since
    void cmdSearchZipCode_Click();
    void cmdSave_Click();
    QLineEdit* box(QWidget* parent, const char* name, int maxLength = 0, bool readOnly = false);

    QString m_hospNum;
    QString m_zipCode;

    QLineEdit *txtStreet, *txtBarangay, *txtTown, *txtTelNo, *txtBirthDate, *txtSSS;
    QLineEdit *txtCivilStatus, *txtNationalilty, *txtReligion, *txtOccupation, *txtBarangayCaptain, *txtEmployeeNo;
    QLineEdit *txtSpouse, *txtSpouseAddress, *txtSpouseTelNo;
    QLineEdit *txtFather, *txtFatherAddress, *txtFatherTelNo;
    QLineEdit *txtMother, *txtMotherAddress, *txtMotherTelNo;
    QLineEdit *txtEmployer, *txtEmployerAddress, *txtEmployerTelNo;
    QLineEdit *txtContact, *txtContactAddress, *txtContactTelNo, *txtContactRelation;
    QRadioButton *optMale, *optFemale;
    QCheckBox *chkBlockListed, *chkSeniorCitizen;
    QPushButton *cmdSearchZipCode, *cmdSave, *cmdCancel;
};

} // namespace adjustments
