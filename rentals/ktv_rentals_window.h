#pragma once
#include "platform/ui/form.h"
#include <array>

class QPushButton;
class ctlGrid;

namespace controls {
class DatePicker;
}

namespace rentals {

// Site KTV's "Charge Electric Bill": the assessments of a date range with the site's charge
// columns; the electric bill, its consumption and a goodwill are typed in and posted as lines
// in one transaction. The bill is never computed from a rate here.
class frmKTVRentals : public ui::Form {
    Q_OBJECT
public:
    frmKTVRentals();

    void InitializeGrid();
    void LoadGridData();

    void cmdGenerate_Click();
    void fltAssess_Click();

protected:
    void formLoad() override;

private:
    std::array<controls::DatePicker*, 2> dtpPeriod{};
    QPushButton* cmdGenerate;
    ctlGrid* grdCharges;
    QPushButton* fltAssess;
};

void OpenKTVRentals();

} // namespace rentals
