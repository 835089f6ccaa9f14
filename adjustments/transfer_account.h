#pragma once
#include "adjustments/partition_save.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ctlGrid;

namespace adjustments {

// "Multiple Company": one admission's or visit's bill split among its primary account (slot 3)
// and up to five partitions (slots 0, 1, 2, 4, 5 on the pages of SSTab1): a typed share of the
// hospital bill per partition, and whole or partial doctors' fee lines moved over from the
// primary account, which keeps the rest. OK checks and stores the partition. Every step the
// user takes is noted in the activity log.
class frmTransferAccount : public ui::Form {
    Q_OBJECT
public:
    frmTransferAccount();

    // Set by the opener before the window is shown.
    QString HospNum;
    QString AdmissionNumber; // numeric: an in-patient admission; any other: an out-patient visit

    // The slot of a page of SSTab1: 0, 1, 2, then 4 and 5; any other page gives slot 0.
    static int slotOfPage(int page);
    static QString primaryFormat();   // the primary grid's heading layout
    static QString partitionFormat(); // the partitions' heading layout

    // The routines behind the buttons and boxes, for the openers and tests.
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdAccountOK_Click();
    void cmdAccountCancel_Click();
    void cmdBuild_Click(int slot);
    // The account box's leave check; false keeps the focus in the box.
    bool txtAccount_Validate(int slot);
    // A partition's hospital share was left: the slot's total and the primary's remainders.
    void txtHospital_LostFocus(int slot);
    void recomputeShares();
    void showPrimaryShares();
    bool txtTotal_Validate(int slot);
    // The checks of OK, in order; false after the first refusal was shown.
    bool ValidatePartition();
    // The save; false when any statement failed (nothing of it is kept).
    bool SavePartition();
    // What the window holds, as the save sends it.
    PartitionData partitionData() const;

protected:
    void formLoad() override;
    void formUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::EntrySnapshot m_loaded; // the split as loaded: Cancel asks when it changed since
    bool m_refused = false; // the last save was refused with its own message
    PaidByAccount m_paid;   // what each account paid of the admission, as loaded
    PartitionPaid paidByPartitions() const;
    bool refuseShareBelowPaid();
    void log(const QString& remark);
    void loadHeader();
    void LoadPartition();
    void LoadProfessionalFees();
    void showRemainders();
    void resetGrid(int slot);
    static void dropRow(ctlGrid* grid, int row);
    static int rowOfCode(ctlGrid* grid, const QString& code);
    void addAmount(QLineEdit* box, db::Currency amount);
    db::Currency bill() const;
    void focusLater(QWidget* w);
    db::Connection& connection() const;

    QLabel* label2;
    std::array<QLineEdit*, 3> txtPatientName{};
    QLineEdit *txtHospNum, *txtIDNum, *txtAccountNum, *txtAdmDate, *txtDcrDate, *txtBillingDate, *txtHospBill, *txtProfFee;
    std::array<QLineEdit*, 6> txtAccount{}, txtCompany{}, txtHospital{}, txtTotalPF{}, txtTotal{};
    std::array<QPushButton*, 6> cmdBuild{};
    std::array<ctlGrid*, 6> grdDoctor{};
    QTabWidget* SSTab1;
    QPushButton *cmdAdd, *cmdRemove, *cmdAccountOK, *cmdAccountCancel;
};

} // namespace adjustments
