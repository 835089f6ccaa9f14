#pragma once
#include "payments/allocation_posting.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ctlGrid;

namespace db {
class Connection;
}

namespace payments {

// The statements the allocation window reads with, outside the window so their texts are
// checked on their own; every value through db::quoted.
QString loadProfFeesStatement(const QString& admissionNumber);
// The same fees, each as far as `account` holds it of a split admission.
QString feeSharesStatement(const QString& admissionNumber, const QString& account);
QString receiptDateStatement(const QString& docNum);
QString postingDateStatement(const QString& docNum);

// The program's one connection, the log-in's.
db::Connection& sharedConnection();

// Splits one company payment over one admission: the hospital bill (amount, discount,
// withholding tax, net amount) and a grid row per doctor's fee. Opened modally by the payment
// picker with its twelve properties; "&Save" posts the allocation ("P") or its adjustment
// ("A") through AllocationPosting; "&Cancel" closes without writing.
class frmAllocationPayment : public ui::Form {
public:
    frmAllocationPayment();

    QString AdmissionNumber, HospNum, AccountNum, CompanyID, PxName, AdmDate, Remittance, CheckNum, DocNum, FormType,
        CollectorID, PaymentDate;

    // The company's hospital-bill and doctors'-fee shares of the admission as loaded.
    db::Currency TotalCompanyShare;

    void GetORDate();
    void GetPostingDate();
    bool BlankRow(int row) const;

    // What Save reads, as the posting takes it.
    AllocationEntry entry() const;

    // The grid columns.
    enum Column { Code = 1, Description = 2, WTax = 3, Discount = 4, Amount = 5, GrossFee = 6, VATDivisor = 8 };

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Cancel, Escape and the close box: ask first when amounts were typed since the load.
    void CancelClicked();
    void LoadCompanyShare(const QString& account);
    void InitializeEntryGrid();
    void LoadProfessionalFees();
    bool ApplyRate();
    bool AmountEntered();
    void NetAmountEntered();
    bool ValidateAmount(int index);
    bool TakeTypedFigures();
    bool HospitalTax(const QString& amountText, const QString& rateText, bool withVAT);
    void ExcludeRow();
    void Save();

    QLabel* lblTitle;
    QLabel* lblSTitle;
    QLineEdit* txtPaymentCode;
    QLineEdit* txtHospNum;
    QLineEdit* txtIDNum;
    QLineEdit* txtAccount;
    QLineEdit* txtAdmDate;
    QLineEdit* txtPatientName;
    QLineEdit* txtRemittance;
    QLineEdit* txtHospBill;
    QLineEdit* txtProfFee;
    QLineEdit* txtDocNum;
    QLineEdit* txtCheckNum;
    QLineEdit* txtRemarks[2];
    QPushButton* cmdRemark;
    QLabel* lblModeOfPayment;
    QLineEdit* txtModeOfPayment;
    QLabel* lblORDate;
    QDateEdit* dtpORDate;
    QLineEdit* txtPaymentFor;
    QCheckBox* chkVAT;
    QLineEdit* txtAmount[4];
    ctlGrid* grdRevenueEntry;
    QPushButton* cmdExclude;
    QRadioButton* optOB;
    QRadioButton* optAR;
    QLabel* lblPostingDate;
    QDateEdit* dtpPostingDate;
    QPushButton* cmdOptions[2];
    QObject* m_cells = nullptr; // the grid's cell area, whose clicks the window watches
    bool m_clicked = false;     // the user's click on a cell, until the cell is entered
    // What Amount, Net Amount and the rate held when their figures were last worked out, so
    // that a box left by Tab, a click or Save counts as if Enter had been pressed in it.
    QString m_takenAmount, m_takenNet, m_takenRate;
    ui::EntrySnapshot m_loaded; // the boxes and the grid as the load left them
    bool m_split = false;       // the admission is split among companies, as the share read found it
};

} // namespace payments
