#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ctlGrid;

namespace payments {

// Splits one patient's share of a batch payment among the patient's doctors: a discount rate,
// a withholding rate and a payment per doctor, stored doctor by doctor in the user's batch
// work rows (which the doctors' posting posts from), and the three totals handed back to
// frmBatchAllocation on Save and on Cancel.
class frmBatchInvoiceProf : public ui::Form {
public:
    frmBatchInvoiceProf();

    QString IDNum;
    void setPatientName(const QString& name);

    void InitGrid();
    void LoadList();
    void GetTotalDeduction();

    enum Column { DoctorID = 1, DoctorName, Balance, DiscountRate, TaxRate, Payment, Discount, WTax, Remaining, ColumnCount };

protected:
    void formLoad() override;

private:
    void Apply();
    void Save();
    void Cancel();
    void HandBack();
    bool doctorRow(int row) const;

    QLabel* lblIDNum;
    QLabel* lblPxName;
    ctlGrid* grdProf;
    QLineEdit* txtDiscount;
    QLineEdit* txtWtax;
    QCheckBox* chkNetAmount;
    QPushButton* cmdApply;
    QLabel* lblTotalDeduction;
    QLabel* lblDiscount;
    QLabel* lblWTax;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    ui::EntrySnapshot m_loaded; // the split as read: Cancel asks when it changed since
};

} // namespace payments
