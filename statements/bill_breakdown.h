#pragma once
#include "platform/ui/form.h"
#include "statements/breakdown_save.h"
#include <QString>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class ctlGrid;

namespace db { class Connection; }

// The bill breakdown: one admission's hospital charges and doctors' fees, split between the
// primary account (the admission's HMO or company), a secondary account and the patient. Three
// windows of one implementation; what tells them apart is one row of `breakdownVariants()`.
namespace statements {

enum class BreakdownKind { Partition, PerItem, Ver2 };

// Where a grid keeps each value; -1 where the grid has no such column.
struct BreakdownColumns {
    int count;
    int description, itemName, amount, discount, phic, payment, hmo, hmo2, excess, itemID, drcr, lgrp, group;
    std::vector<std::pair<const char*, int>> headers; // caption and width in twips, per column; width 0 hides
};

struct BreakdownVariant {
    BreakdownKind kind;
    const char* formName;
    const char* caption;
    const char* hospitalLoad;  // the procedures the grids load from
    const char* feeLoad;
    BreakdownColumns hospital, fees;
    bool groups;              // group rows, their subtotals and colours
    bool lockWhenPersonal;    // no share typed for the patient's own account
    bool balanceFromBilling;  // the BALANCE boxes filled by the billing component
    bool storedSplit;         // reads and writes the split among companies
    bool showsStoredPrimary;  // the stored primary amounts shown when the grids give none
    bool perItemStore;        // the per-item share store, then its summary
    bool twoHMOs;             // second HMO's columns, in-costs, excess frame
    bool savePrint;           // the third button "Save/&Print"
    const char* totalLabel;   // the primary frame's "TOTAL:"
    const char* balanceFrame;
    int hospitalSlots, feeSlots; // values a share statement sends
};

const std::vector<BreakdownVariant>& breakdownVariants();
const BreakdownVariant& breakdownVariant(BreakdownKind kind);

class frmSOABreakDown : public ui::Form {
    Q_OBJECT
public:
    explicit frmSOABreakDown(BreakdownKind kind);
    ~frmSOABreakDown() override;

    // Set by the opener before the window is shown.
    QString HospNumber, AdmissionNumber, AccountNum, AccountName;

    const BreakdownVariant& variant() const { return m_variant; }

    void Refresh_Data();
    void ComputeTotal();
    // The grids' events, public so that a host (and a test) can raise them.
    void grdHospCharges_AfterValidate();
    void grdProfFee_AfterValidate();
    void grdHospCharges_EnterCell(bool* cancel);
    void grdProfFee_EnterCell(bool* cancel);
    void chkMultipleCompany_Click();
    // The secondary account's check; false when it refused the account (the box emptied).
    bool txtAccount_Validate();
    void cmdBuild_Click();
    void optOptions_Click(int index);
    void txtIncremental_Change();

    BreakdownSave& save() { return *m_save; }

protected:
    void formLoad() override;

private:
    void setUpGrid(ctlGrid* grid, const BreakdownColumns& c, bool hospital);
    void loadFees(db::Connection& c);
    void loadHospitalCharges(db::Connection& c);
    void ComputeGroupSubtotals();
    void ComputeGroupSubtotal(const QString& key);
    void rowExcess(ctlGrid* grid, const BreakdownColumns& c, int row);
    bool personalPrimary() const;
    void loadStoredSplit(db::Connection& c);
    BreakdownEntries entries() const;
    db::Connection& connection() const;
    void focusLater(QWidget* w);

    const BreakdownVariant& m_variant;
    std::unique_ptr<BreakdownSave> m_save;

public:
    ctlGrid *grdHospCharges, *grdProfFee;
    QLineEdit *txtPrimaryAccountNum, *txtPrimaryAccountName, *txtHMOAmount, *txtPrimaryHB, *txtPrimaryPF;
    QLineEdit *txtAccount, *txtCompany, *txtExcess, *txtSecondaryHB, *txtSecondaryPF;
    QLineEdit *txtHospitalBill, *txtProfFee;
    QLineEdit *txtPrimaryIncremental = nullptr, *txtSecondIncremental = nullptr;
    QLineEdit *txtTotalExcess = nullptr, *txtHBExcess = nullptr, *txtPFExcess = nullptr, *txtTotalIncremental = nullptr;
    QCheckBox* chkMultipleCompany;
    QGroupBox* fraSecondary;
    QPushButton* cmdBuild;
};

// "Statement of Account": the breakdown by charge group.
class frmSOABreakDownPartition : public frmSOABreakDown {
    Q_OBJECT
public:
    frmSOABreakDownPartition() : frmSOABreakDown(BreakdownKind::Partition) {}
};

// "Statement of Account per Item": one row per charge line's item.
class frmSOABreakdownPerItem : public frmSOABreakDown {
    Q_OBJECT
public:
    frmSOABreakdownPerItem() : frmSOABreakDown(BreakdownKind::PerItem) {}
};

// The breakdown by charge group with a second HMO and the incremental costs.
class frmSOABreakDownPartitionVer2 : public frmSOABreakDown {
    Q_OBJECT
public:
    frmSOABreakDownPartitionVer2() : frmSOABreakDown(BreakdownKind::Ver2) {}
};

} // namespace statements
