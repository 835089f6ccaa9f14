#pragma once
#include "platform/db/value.h"
#include "platform/ui/form.h"
#include <QString>
#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace adjustments {

// The statements of the consolidation of a visit into an admission.
struct ConsolidationStatements {
    static QString loadOPDCharges(const QString& visit);
    static QString consolidate(const QString& admission, const QString& visit, const QString& hospNum, db::Currency amount,
                               const QString& employeeCode);
};

// "Consolidation of In patient and OPD Charges": carries one out-patient visit of the patient
// into the admission, on the server in one step.
class frmConsolidation : public ui::Form {
    Q_OBJECT
public:
    frmConsolidation();

    // Set by the ledger before the window is shown.
    QString AdmissionNumber;
    QString HospNum;

    void cmdSearch_Click();
    // "&Consolidate": true when the visit was carried (the window then closes).
    bool cmdConsolidate_Click();

protected:
    void formLoad() override;

private:
    void loadPatient();
    void loadCharges(const QString& visit);
    static QString company(const QString& accountNumber, const QString& name);

    QLineEdit *txtHospNum, *txtAge;
    std::array<QLineEdit*, 3> txtPxName{};
    QRadioButton* optSex[2];
    QLineEdit *txtIDNum, *txtAdmDate, *txtDcrDate, *txtBillingDate, *txtCompany, *txtHospitalBill, *txtMedicalFee, *txtTotalBill;
    QLineEdit *txtOPDID, *txtOPDAdmDate, *txtOPDDcrDate, *txtOPDBillingDate, *txtOPDCompany, *txtOPDHospBill, *txtOPDMedFee,
        *txtOPDTotalBill;
    QPushButton* cmdSearch;
    QTableWidget* grdList;
    QPushButton* cmdOptions[2];
};

} // namespace adjustments
