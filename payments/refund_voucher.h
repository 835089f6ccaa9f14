#pragma once
#include "platform/db/currency.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace payments {

// "Billing..sp_Billing_Search_Refund_Voucher '<number>'" and
// "Billing..spVelk_SearchDoctorWithHolding '<doctor>'", every value through db::quoted.
QString searchRefundVoucherStatement(const QString& number);
QString doctorWithHoldingStatement(const QString& doctor);

// Issues a refund voucher for the admission the ledger shows: New Refund, a refund type, the
// amount (and for doctors' types the doctor, payment and tax), then Save / Print stores the
// voucher, posts its lines and prints it. A number typed and searched finds an issued voucher,
// whose recipient and relationship may be corrected and which is then stored and printed
// again.
class frmRefundVoucher : public ui::Form {
public:
    frmRefundVoucher();

    void InitializeParms(const QString& pstrIDNum, const QString& pstrHospNum, const QString& pstrAccountNum,
                         db::Currency pdblHospitalBill);
    void LoadForm();

    // The descriptions of the seven refund types, by option index.
    static QString typeDescription(int index);

private:
    void NewRefund();
    void ChooseType(int index);
    // The doctor's look-up with its withholding question; `moveOn` sends the focus on as after
    // Enter (a leave by Tab or a click has sent it already).
    void DoctorLookUp(bool moveOn = true);
    // A doctor code typed and not yet looked up counts as Enter would take it.
    void TakeTypedDoctor();
    bool CheckAmount();
    bool CheckPayment();
    bool CheckTax();
    void SaveAndPrint();
    void Search();
    void PrintVoucher();

    QString m_idNum, m_hospNum, m_accountNum; // the opener's
    db::Currency m_hospitalBill;
    QString m_letter;
    QString m_vIDNum, m_vHospNum, m_vAccountNum; // the voucher's
    bool m_new = false;
    ui::EntrySnapshot m_loaded; // the voucher as it was started, found or saved: Exit asks when it changed since
    // What the doctor boxes remember for the next doctor's type.
    QString m_rememberDoctor, m_rememberName, m_rememberPayment, m_rememberTax;

    QLineEdit* txtRvNum;
    QPushButton* cmdSearch;
    QLabel* lblExcess;
    QLineEdit* txtAmount;
    QGroupBox* frameRefundType;
    QRadioButton* optRefundType[7];
    QLineEdit* txtSpecification;
    QGroupBox* frameDoctor;
    QLineEdit* txtDoctor;
    QPushButton* cmdDoctorHelp;
    QLabel* lblDoctor;
    QLineEdit* txtPayment;
    QLineEdit* txtWithHoldingTax;
    QLineEdit* txtRecipient;
    QLineEdit* txtRelationship;
    QPushButton* cmdNew;
    QPushButton* cmdIssue;
    QPushButton* cmdExit;
};

} // namespace payments
