#pragma once
#include "platform/db/value.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class ctlGrid;

namespace db {
class Connection;
}

namespace payments {

// "Billing..sp_Velk_LoadApplyToPF '<last name>'" and
// "BILLING..sp_Velk_LoadApplyToPF_Admission '<IDNum>'", every value through db::quoted.
QString loadApplyToPFStatement(const QString& lastName);
QString loadApplyToPFAdmissionStatement(const QString& idNum);

// A deposit applied to doctors' fees: per paid doctor an "AF" line on the hospital side and an
// "FP" line on the doctor's, both of the payment as entered, under the document number.
struct DepositApplication {
    QString IDNum, HospNum, AccountNum, DocNum, user;
    struct Payment {
        QString doctor;
        QString amount; // the grid's text; not a number reads 0
    };
    std::vector<Payment> rows;

    // Rows without a doctor or with a payment of 0 are skipped.
    QStringList statements() const;
    // Inside the save's transaction: each paid doctor's fee as it now stands (the doctors' list
    // the window loads). Another clerk may have applied a deposit to the same fee since the
    // window was opened; the refusal names the fee as it now stands.
    std::optional<QString> recheck(db::Connection& connection) const;
    // All lines in one transaction, after the re-read; false with the server's text, or the
    // re-read's refusal (`refused`), in `error`; nothing kept.
    bool post(db::Connection& connection, QString* error, bool* refused = nullptr) const;
};

// Applies a discharged patient's deposit to the doctors' fees of one admission: a row per
// doctor with the open fee proposed as payment; "&Save" posts the lines.
class frmApplyPF : public ui::Form {
public:
    frmApplyPF();

    void InitializeParms(const QString& pstrIDNum, const QString& pstrHospNum, const QString& pstrAccountNum,
                         db::Currency pdblHospitalBill, db::Currency pdblDeposit, db::Currency pdblProfFee,
                         const QString& pdblPxName);
    void LoadForm();

    enum Column { Code = 1, Doctor = 2, Balance = 3, Payment = 4 };

private:
    void LoadDoctors();
    void Save();

    QString m_idNum, m_hospNum, m_accountNum, m_pxName;
    db::Currency m_hospitalBill;

    QLineEdit* txtIDNum;
    QLineEdit* txtPxName;
    QLabel* lblHospBill;
    QLabel* lblDeposit;
    QLabel* lblProfFee;
    QLineEdit* txtRvNum;
    ctlGrid* grdDoctor;
    QPushButton* cmdIssue;
    QPushButton* cmdExit;
    ui::EntrySnapshot m_loaded; // the doctors and payments as loaded: Exit asks when they changed since
};

// What the deposit list keeps for the hand-over; it outlives the window.
struct PickedDeposit {
    QString idNum, hospNum, accountNum, patientName;
    db::Currency hospitalBill, deposit, profFee;
};
PickedDeposit& pickedDeposit();

// The discharged patients whose deposit may pay their doctors' fees; choosing one opens the
// deposit window for it.
class frmShowAllocationPF : public ui::Form {
public:
    frmShowAllocationPF();

    QString FormType;

    void LoadData();

protected:
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetGridColumns(const QString& text);
    void UserSearch();
    bool ReadSelectedDeposit();
    void OpenDeposit();
    void SortBy(int column);

    QLineEdit* txtORNum;
    QPushButton* cmdFind; // cmdFind(1), the only member of its array
    QTreeWidget* lvwLookUp;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    bool m_ascending = false;
};

} // namespace payments
