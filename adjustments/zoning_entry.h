#pragma once
#include "adjustments/corrections.h"
#include "platform/ui/form.h"
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace adjustments {

// "Zoning Entry": the collection zone of one admission or out-patient visit, found through its
// barangay, stored with the discharge date and the bill's two amounts in one transaction.
class frmZoningEntry : public ui::Form {
    Q_OBJECT
public:
    frmZoningEntry();

    // Set by the opener before the window is shown.
    QString HospNum;
    QString AdmissionNumber; // numeric: an admission; any other: a visit

    // The barangay's leave check: never keeps the focus; a barangay found gives the zone and
    // enables Save.
    bool txtBarangay_Validate();
    void cmdFind_Click();
    // Save: true when the zone was committed (the window then closes).
    bool Save();
    bool SaveZoning();

protected:
    void formLoad() override;

private:
    QString m_saveError; // the server's text of the last failed save
    QLineEdit *txtIDNum, *txtHospNum, *txtAccountNum, *txtHospitalBill, *txtMedicalFee, *txtAdmDate, *txtDcrDate;
    QLineEdit* txtBarangay[2];
    PatientFrames patient;
    QToolButton* cmdFind;
    QPushButton* optOptions[2];
};

} // namespace adjustments
