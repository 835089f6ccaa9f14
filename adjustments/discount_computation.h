#pragma once
#include "adjustments/discount_rules.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ctlGrid;

namespace db {
class Connection;
}

namespace adjustments {

// "Discount Computation": a discount of one type on the charges of one admission or visit,
// computed line by line, corrected in the grid, saved under a new control number and printed
// on the discount form. The ledger opens it for its admission.
class frmDiscountComputation : public ui::Form {
    Q_OBJECT
public:
    frmDiscountComputation();

    // Set by the opener, in this order, before the window is shown.
    QString IDNum, HospNum, RoomNo, Account, LastName, FirstName, MiddleName;

    // The state of the window.
    QString DiscountCode, DiscountDescription, ControlNum, LastRevenueID;
    double DiscountRate = 0.05;
    db::Currency TotalDiscount, TotalCharges, TotalPHIC, TotalProfDiscount;

    void cmdGo_Click();
    void chkSeniorCitizen_Click();
    bool txtSeniorCitizenID_Leave();
    void cmdCompute_Click();
    void ComputeDiscount(const QString& code, double rate);
    void cmdRate_Up();
    void cmdRate_Down();
    bool txtRate_Leave();
    void RecomputeWithRate(double rate);
    // The cell editor: a grid cell chosen (false when no editor opens there), and Enter in it
    // (false when the entry was refused; the editor then moves down the same column).
    bool chooseCell(int row, int col);
    bool enterCell(const QString& text);
    // The row the editor stands on (0: hidden), and its text before the correction.
    int editRow() const { return m_editRow; }
    const QString& oldCell() const { return m_oldCell; }
    void cmdSaveDiscount_Click();
    void cmdPrintDiscount_Click();
    void cmdReprintDiscount_Click();
    void cmdCancelDiscount_Click();

    void ResetDiscountComputation();
    void ComputeTotalDiscount();
    void OpenMainReportDB(const QString& strReportFileName, const QString& strDatabaseName, const QStringList& strParameters);

    // The grid's data rows as the window holds them (the empty row after the lines included).
    const DiscountRows& rows() const { return m_rows; }
    DiscountBoxes boxes() const;

protected:
    void formLoad() override;

private:
    db::Connection& connection() const;
    DiscountSite site() const;
    QString listCode() const;
    QString listDescription() const;
    void SetUpDiscountGrid();
    void showRows();
    void setBoxes(const DiscountBoxes& b);
    bool LoadSavedDiscount();
    void loadSeniorCitizenID();
    // The save of both buttons: true when the discount was saved (the window then resets).
    bool save(bool print);
    void printForm(const QString& code, const QString& description);
    void resetAfterSave();
    bool applyCell(const QString& text);
    int moveOn(); // the row the editor goes to next, 0 when it hides

    QLineEdit *txtIDNum, *txtRoom, *txtHospNum, *txtAccount, *txtPatientName[3];
    QComboBox* cmbDiscount;
    QPushButton* cmdGo;
    QCheckBox *chkSeniorCitizen, *chkPerItem;
    QLineEdit *txtSeniorCitizenID, *txtRate;
    QGroupBox* fmeRate;
    QWidget* cmdRate;
    QToolButton *cmdRateUp, *cmdRateDown;
    ctlGrid* grdSeniorDiscount;
    QLineEdit *txtCharges, *txtPHIC, *txtDiscount, *txtProfDiscount, *txtTotalSenior;
    QLabel *lblDiscount, *lblProfDiscount;
    QPushButton *cmdCompute, *cmdSaveDiscount, *cmdPrintDiscount, *cmdReprintDiscount, *cmdCancelDiscount;

    DiscountRows m_rows{DiscountRow{}};
    bool m_laidOut = false;  // the grid has its columns (a Compute, Cancel or save in this opening)
    bool m_computed = false; // a computation stands that no save or Cancel has used
    QString m_savedRefNum;   // the tag of txtTotalSenior
    QString m_phicBreakdown; // the tag of txtPHIC
    QString m_oldCell;       // the tag of the cell editor
    int m_editRow = 0, m_editCol = 0;
    bool m_moving = false, m_stayHidden = false; // the editor's move after Enter, under way
    // The window as opened, as a type's saved discount was read (Go), or as a save or Cancel
    // left it: leaving it asks when it changed since.
    ui::EntrySnapshot m_loaded;
};

} // namespace adjustments
