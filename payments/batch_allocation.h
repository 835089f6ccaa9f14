#pragma once
#include "payments/batch_posting.h"
#include "platform/ui/form.h"
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ctlGrid;

namespace payments {

// Allocates one receipt of a company to all patients of one of its invoices: the invoice's
// patients are copied to the user's work rows on the server, each row proposes a hospital-bill
// payment, discount and withholding (typed, or by the two rates), each patient's doctors' share
// is split in frmBatchInvoiceProf, and "Allocate Payments" posts the batch through BatchPosting.
class frmBatchAllocation : public ui::Form {
public:
    frmBatchAllocation();

    // The doctors' split's totals of the patient just split, set by frmBatchInvoiceProf.
    db::Currency FP, FD, ProfTax;

    void InitializeTable();
    bool CheckInvoice();
    void LoadPatientList(const QString& patientType);
    void ClearGrid();
    void GetTotal();
    bool ValidateEntries();

    // What "Allocate Payments" posts, as the posting takes it.
    BatchEntry entry() const;

    enum Column {
        AdmNum = 1, PxName, HospitalBill, ProfFee, DiscountRate, TaxRate, HBPayment, HBDiscount, HBTax, HBBalance,
        PFPayment, PFDiscount, PFTax, ColumnCount
    };

    static const QString kTitle; // "MESSAGE"

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadInvoice();
    void CheckReceipt();
    void Apply();
    void SplitDoctors();
    void Allocate();
    void Cancel();
    void VATClicked();
    void OptionClicked(const QString& patientType);
    void clearReceiptBoxes();
    void setListEnabled(bool enabled);
    void widenAmountColumns();
    bool patientRow(int row) const;

    QLineEdit* txtInvoiceNumber;
    QPushButton* cmdLoad;
    QLineEdit* txtORNumber;
    QPushButton* cmdReceipt;
    QLineEdit* txtAccountNum;
    QLineEdit* txtCompany;
    QLabel* lblCompanyID;
    QLineEdit* txtAmount;
    QLineEdit* txtUnAllocatedAmount;
    QLineEdit* txtReceiptDate;
    QLineEdit* txtDiscount;
    QLineEdit* txtWtax;
    QCheckBox* chkNetAmount;
    QPushButton* cmdApply;
    QRadioButton* optIn;
    QRadioButton* OptOut;
    QRadioButton* optAll;
    QCheckBox* chkVAT;
    QGroupBox* fraList;
    ctlGrid* grdPatient;
    QLineEdit *txtHB, *txtCP, *txtCD, *txtWT, *txtHBBal, *txtPF, *txtFP, *txtFD, *txt66, *txtPFBal;
    QPushButton* cmdAllocate;
    QPushButton* cmdCancel;

    QString m_receipt;  // the accepted receipt; empty until one is accepted
    QString m_listType = QStringLiteral("A"); // the patient type the grid was last loaded with
};

} // namespace payments
