#pragma once
#include "adjustments/help_search.h"
#include "adjustments/package_deal.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ctlGrid;

namespace adjustments {

// The package deal of one admission: what was charged against the deal price of the chosen
// package. The ledger sets the properties and shows it modally.
class frmPackageEntry : public ui::Form {
    Q_OBJECT
public:
    frmPackageEntry();
    ~frmPackageEntry() override;

    void setIDNum(const QString& id); // also the in-patient flag: a numeric number
    const QString& IDNum() const { return m_idnum; }
    bool inPatient() const { return m_inPatient; }
    QString Gender, Room, HospNum, AccountNum;

    void cmdSearch_Click();   // the package search
    void Command1_Click();    // "Load All "
    bool Command2_Click();    // "Save": true when saved (the window then unloads)
    void cmdClearPackage_Click();
    void cmdModify_Click();
    void cmdBreakdown_Click();
    void grdPackage_DblClick(int row); // data rows from 1
    void MSHFlexGrid1_DblClick(int row);
    // A click on an Actual Package cell: the grid's entry box opens over amounts and
    // quantities, only while the package override is granted. Enter in it writes a number into
    // the cell and the box stays there; the up and down arrows take it to the row above or
    // below, dropping what was typed.
    void grdPackage_Click(int row, int col);

    // Right button on an Actual Package row: its shading goes and its column 6 reads "0".
    void grdPackage_RightButton(int row);

    // Members the window keeps for its callers: the package list's total (" " and
    // "##,###,##0.00"); a package's code and name into the boxes; the saved deal's lines as the
    // actual package (else the charged lines); one package charge line sent on its own.
    QString Sum_AmountsDetails() const;
    void Fill_Packages(const QString& packageID);
    void Load_SavedActualPackage();
    bool Valid_PreviewsRow() const { return false; }
    static QString saveBillingChargesStatement(const QString& hospNum, const QString& idnum, const QString& requestNum,
                                               const QString& itemID, db::Currency amount, const QString& doctorID,
                                               const QString& userID, const QString& refNum, const QString& accountNum,
                                               const QString& revenueID, const QString& packageID, int quantity);
    void SavePackage_ToBillingandMaster(const QString& strHospNum, const QString& strIDNum, const QString& strRequestnum,
                                        const QString& strItemID, db::Currency dblAmount, const QString& strDoctorID,
                                        const QString& mvarUserID, const QString& strRefNum, const QString& strAccountNum,
                                        const QString& strRevenueID, const QString& strPackageID, int intQty);

    PackageDeal& deal() { return m_deal; }

protected:
    void formLoad() override;
    void formQueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void formUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::EntrySnapshot m_loaded; // the deal as the load (or the save) left it: closing asks when it changed since
    void grdPackage_EnterCell(bool* cancel);
    void grdPackage_ValidateEntry(bool* cancel);
    void grdPackage_AfterValidate();
    QString* editedCell();
    void render();
    void LoadGridPack();
    void flexGridLoadPack();
    bool grdDetailsLoad();
    void Load_PackageDetails(const QString& id);
    void Load_ActualPackage();
    void LoadGridActual();
    void showCaptions();
    void computeIncome();
    db::Currency boxValue(const QLineEdit* box) const;

    QString m_idnum;
    bool m_inPatient = false;
    QString m_foundPackage; // the package the last search found, "" before
    std::unique_ptr<clsHELP> m_help;
    PackageDeal m_deal;
    db::Currency m_dealPrice{};
    // The editor's Enter, seen on its way to the grid: only Enter confirms an edit.
    bool m_enterPressed = false;
    std::optional<QString> m_confirmed; // the cell's new text, between the check and the write

    QLineEdit *txtPackageCode, *txtPackageName;
    QLineEdit* m_packageEntryBox; // grdPackage's own entry box
    QPushButton *cmdSearch, *Command1, *cmdModify, *cmdClearPackage, *Command2, *cmdBreakdown;
    ctlGrid *grdPackage, *MSHFlexGrid1, *grdDetails;
    QLabel *lblActualPackage, *lblPackageDeal, *LblPackage, *LblPackageDiff, *Label3, *lblNote;
    QFrame* picBreakdown;
    QLineEdit *txtActual, *txtCharged, *txtNotCharged, *txtDiscount;
};

} // namespace adjustments
