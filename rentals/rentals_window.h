#pragma once
#include "platform/ui/form.h"
#include <array>

class QPushButton;
class ctlGrid;

namespace controls {
class DatePicker;
}
namespace db {
class Connection;
}

namespace rentals {

// "Charge Electric Bill": the assessments of a date range with their electric bill to correct
// (rate times consumption) and other charges, posted as lines by Assess; and the earlier
// assessments left partly paid, whose open amounts Re-Assess posts again. Each save is one
// transaction on the shared connection.
class frmRentals : public ui::Form {
    Q_OBJECT
public:
    frmRentals();

    void InitializeGrid();
    void InitializeGridBalances();
    void LoadGridData();
    void LoadGridBalancesData();
    void ClearGridBalances();

    void cmdGenerate_Click();
    void fltAssess_Click();
    void fltReAssess_Click();

protected:
    void formLoad() override;

private:
    void grdCharges_AfterValidate();

    std::array<controls::DatePicker*, 2> dtpPeriod{};
    QPushButton* cmdGenerate;
    ctlGrid* grdCharges;
    ctlGrid* grdBalances;
    QPushButton* fltAssess;
    QPushButton* fltReAssess;
};

// Opens the window modally on the shared connection.
void OpenRentals();

} // namespace rentals
