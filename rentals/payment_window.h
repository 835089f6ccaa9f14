#pragma once
#include "platform/ui/form.h"
#include "rentals/payment_rules.h"
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ctlGrid;

namespace rentals {

// "Post Payment": the lines of one assessment, found by its reference number; in payment mode
// a receipt number is stamped on the chosen line, in revoke mode the chosen line is revoked while
// it carries no receipt. The opener sets the mode before the window is shown.
class frmPayment : public ui::Form {
    Q_OBJECT
public:
    frmPayment();

    // The settings the two menu items make before showing the window.
    void setMode(PaymentMode mode);

    void ClearAll();
    void InitializeGrid();
    void ClearGridCharges();
    void LoadGridData();
    void LoadORAmount();

    void cmdSave_Click();
    void cmdRevoke_Click();
    void cmdSearchRevenue_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void grdCharges_EnterCell();
    void act(PaymentMode mode);
    PaymentRequest request(PaymentMode mode) const;

    PaymentMode m_mode = PaymentMode::Allocate;
    // The assessment the grid shows and its lines, as loaded.
    QString m_loaded;
    std::vector<AssessmentLine> m_lines;

    QLineEdit* txtAssessmentNum;
    QLineEdit* txtOccupant;
    ctlGrid* grdCharges;
    QLineEdit* txtRevenueID;
    QToolButton* cmdSearchRevenue;
    QLineEdit* txtRevenueName;
    QLineEdit* txtRevenueAmount;
    QLabel* lblORNumber;
    QLineEdit* txtORNumber;
    QLabel* lblORAmount;
    QLineEdit* txtORAmount;
    QPushButton* cmdSave;
    QPushButton* cmdRevoke;
    QPushButton* cmdCancel;
};

void OpenPostPartialPayment();
void OpenRevokeAssessment();

} // namespace rentals
