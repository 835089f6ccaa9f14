#pragma once
#include "platform/ui/form.h"
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Creates and edits a patient's (or a company's) master-file record with its linked number.
// Opened modally with `HospNum` set, empty for a new record.
class frmPatientProfile : public ui::Form {
    Q_OBJECT
public:
    frmPatientProfile();

    QString HospNum;

    // The leave checks, as the focus leaving each box runs them; false refuses.
    bool txtHospNum_Validate();
    bool txtAccount_Validate();
    bool txtBirthDate_Validate();
    bool codeBox_Validate(int kind);

protected:
    void formLoad() override;

private:
    void FillFromRecord();
    void ReadLinkedNumber();
    bool ValidateProfile();
    bool SaveProfile();
    bool StoreProfile(); // the record and its linked number, inside the save's transaction
    QString m_saveError; // the server's text of the last failed save
    bool m_numberRefused = false; // no hospital number could be drawn (the draw said so)
    void optOptions_Click(int index);
    void cmdBuild_Click(int index);
    void MasterSearch();

    QLineEdit* txtHospNum;
    QLineEdit* txtLinkNum;
    QLineEdit* txtPatientName[3];
    QLineEdit* txtAddress[4];
    QLineEdit* txtZipCode;
    QLineEdit* txtBirthDate;
    QLineEdit* txtBirthPlace;
    QLineEdit* txtNationality[2];
    QLineEdit* txtReligion[2];
    QRadioButton* optSex[2];
    QComboBox* cboCivilStatus;
    QLineEdit* txtSSSNum;
    QLineEdit* txtAccount[2];
    QLineEdit* txtSpouseName;
    QLineEdit* txtFathersName;
    QLineEdit* txtMothersName;
    QPushButton* cmdBuild[5];
    QPushButton* optOptions[2];
};

namespace patients {

// Opens the window modally: an empty number for a new record (File > Masterfile > New, the
// toolbar profile button's "New"), the selected patient's number to edit it ("Edit", "Select").
void OpenPatientProfile(const QString& hospNum);

// The master patient search as the profile and the registration open it: the typed names go in,
// the picked hospital number comes back (empty when none was picked). Installed by the window
// that provides it; until then the search answers that it is not available yet.
inline std::function<QString(const QString& lastName, const QString& firstName, const QString& middleName)> MasterSearch;

} // namespace patients
