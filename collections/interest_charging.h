#pragma once
#include "platform/ui/form.h"
#include <QString>
#include <array>

class QLineEdit;
class QPushButton;
class QToolButton;
class ctlGrid;

namespace controls {
class DatePicker;
}
namespace db {
class Connection;
}

namespace collections {

// "Unpaid Bills": the clerk names the account (a company's code, or PERSONAL), the discharge
// range and the rate; OK builds the clerk's list of unpaid bills on the server and opens the
// interest window on it, and the dialog closes after it.
class frmUnpaidBill : public ui::Form {
    Q_OBJECT
public:
    frmUnpaidBill();

    void optOptions_Click(int index);
    void cmdFind_Click();

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The account of the code box, looked up whatever it holds (a numeric code too); false
    // after the message, with both boxes emptied.
    bool txtAccount_Validate();

    std::array<QLineEdit*, 2> txtAccount{};
    QToolButton* cmdFind;
    QLineEdit* txtRate;
    controls::DatePicker *dtpStartDate, *dtpEndDate;
    std::array<QPushButton*, 2> optOptions{};
};

// "Interest Charging": the clerk's list with each bill's balance and the interest at the rate;
// the marked rows are charged in one transaction, or the list is printed.
class frmInterest : public ui::Form {
    Q_OBJECT
public:
    frmInterest();

    // Set by the selection dialog before the window is shown.
    double Interest = 0;
    QString AccountNum;
    QString AccountName;
    QString StartDate;
    QString EndDate;

    void InitializeGrid();
    void ClearGridCharges();
    void LoadInterest();

    void fltAssess_Click();
    void cmdPrint_Click();

protected:
    void formLoad() override;

private:
    db::Connection& connection() const;

    ctlGrid* grdCharges;
    controls::DatePicker* dtpDate;
    QPushButton *fltAssess, *cmdPrint;
};

} // namespace collections
