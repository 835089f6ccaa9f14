/*
 * Shows a date range's rental charges and the partly paid balances of earlier assessments in two
 * grids, and turns the grid rows into statements saved in one transaction. Column tables describe
 * the grids, and the enums beside them let the code read cells back by position. Generate refills
 * both grids; a completed entry passes through AfterValidate into the Light cell, which Assess
 * later reads. Between loading and saving the window keeps the data in the grids alone, so hidden
 * columns carry values the statements need.
 */
#include "rentals/rentals_window.h"
#include "rentals/rental_lines.h"
#include "rentals/rental_window_support.h"
#include "controls/ctl_grid.h"
#include "controls/date_picker.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/workstation.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rentals {

namespace {

using support::GridColumn;

// Entry order is grid column order, and ChargeCol relies on it. The last three entries are hidden
// by width 0, yet Assess reads them back from the row, so they must stay.
constexpr GridColumn kChargeColumns[] = {
    {"", nullptr, 0, false, false},
    {"Reference #", "RefNum", 1300, false, false},
    {"Occupant", "PatientName", 2800, false, false},
    {"Rental", "GrossRental", 1500, false, true},
    {"WTAX", "WTax", 1100, false, true},
    {"Phone", "TelBill", 1000, false, true},
    {"Water", "WaterBill", 1000, false, true},
    {"Cable", "CableBill", 1000, false, true},
    {"Per KwHrs", "PerWatt", 1000, true, true},
    {"Watts", "Watts", 1200, true, true},
    {"Light", "LightBill", 1500, false, true},
    {"Misc.", "Miscellaneous", 1500, true, true},
    {"Balance", "balance", 0, false, true},
    {"IDNum", "IDNum", 0, false, false},
    {"HospNum", "HospNum", 0, false, false},
};
// Positions in kChargeColumns, counted from 0 with the hidden first column: PerWatt is the ninth
// entry, so cPerWatt is 8. A column inserted in the table shifts those after it, and these numbers
// must follow.
enum ChargeCol { cRef = 1, cOccupant = 2, cPerWatt = 8, cWatts = 9, cLight = 10, cMisc = 11, cBalance = 12, cIDNum = 13, cHospNum = 14 };

constexpr GridColumn kBalanceColumns[] = {
    {"", nullptr, 0, false, false},
    {"Reference #", "RefNum", 1300, false, false},
    {"Occupant", "PatientName", 2800, false, false},
    {"Total Assessment", "AssessAmount", 1200, false, true},
    {"ORNumber", "ORNumber", 1200, false, false},
    {"Payment", "ORAmount", 1200, false, true},
    {"Rental", "GrossRental", 1100, false, true},
    {"Light", "TelBill", 1100, false, true},
    {"Misc.", "OtherCharges", 1100, false, true},
    {"Rental Bal.", "RentalBalance", 1100, false, true},
    {"Te. Bal.", "ElectBalance", 1100, false, true},
    {"Misc. Bal", "OtherBalance", 1100, false, true},
    {"IDNum", "IDNum", 0, false, false},
    {"HospNum", "HospNum", 0, false, false},
};
// Positions in kBalanceColumns. The amounts are the open balances, so bRental is 9 (RentalBalance)
// and not 6 (GrossRental).
enum BalanceCol { bRef = 1, bOccupant = 2, bRental = 9, bElectric = 10, bOther = 11, bIDNum = 12, bHospNum = 13 };

} // namespace

frmRentals::frmRentals() : ui::Form(QStringLiteral("frmRentals"))
{
    setWindowTitle(QStringLiteral("Charge Electric Bill"));
    setMinimumSize(ui::twipsToPixels(15500), ui::twipsToPixels(8500));

    // Fills dtpPeriod and cmdGenerate through reference parameters, so it has to run before the
    // connect calls below use the button.
    QHBoxLayout* range = support::dateRange(this, dtpPeriod, cmdGenerate);
    grdCharges = new ctlGrid(this);
    grdCharges->setObjectName(QStringLiteral("grdCharges"));
    // Nothing at start-up absorbs the first leave of the entry box: the user's first edit counts.
    grdCharges->SetSkipFirstValidate(false);
    grdBalances = new ctlGrid(this);
    grdBalances->setObjectName(QStringLiteral("grdBalances"));
    fltAssess = support::button(this, QStringLiteral("&Assess Electric Bill And Other Charges"), QStringLiteral("fltAssess"));
    fltReAssess = support::button(this, QStringLiteral("Re-Assess"), QStringLiteral("fltReAssess"));

    auto* charges = new QGroupBox(QStringLiteral("Charges"), this);
    charges->setObjectName(QStringLiteral("fraCharges"));
    auto* chargesPage = new QVBoxLayout(charges);
    chargesPage->addWidget(grdCharges, 1);
    auto* assessBar = new QHBoxLayout;
    assessBar->addStretch();
    assessBar->addWidget(fltAssess);
    chargesPage->addLayout(assessBar);

    auto* balances = new QGroupBox(QStringLiteral("Balances from Previous Assessment with Partial Payments"), this);
    balances->setObjectName(QStringLiteral("fraBalances"));
    auto* balancesPage = new QVBoxLayout(balances);
    balancesPage->addWidget(grdBalances, 1);
    auto* reAssessBar = new QHBoxLayout;
    reAssessBar->addStretch();
    reAssessBar->addWidget(fltReAssess);
    balancesPage->addLayout(reAssessBar);

    auto* page = new QVBoxLayout(this);
    page->addLayout(range);
    page->addWidget(charges, 3);
    page->addWidget(balances, 2);

    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(fltAssess, &QPushButton::clicked, this, [this] { fltAssess_Click(); });
    connect(fltReAssess, &QPushButton::clicked, this, [this] { fltReAssess_Click(); });
    connect(grdCharges, &ctlGrid::AfterValidate, this, [this] { grdCharges_AfterValidate(); });
}

// Both grids open in their empty state; no list is read until Generate is clicked.
void frmRentals::formLoad()
{
    const QDate today = ui::now().date();
    dtpPeriod[0]->setDate(today);
    dtpPeriod[1]->setDate(today);
    InitializeGrid();
    InitializeGridBalances();
}

void frmRentals::InitializeGrid() { support::initializeGrid(grdCharges, kChargeColumns); }

void frmRentals::InitializeGridBalances() { support::initializeGrid(grdBalances, kBalanceColumns); }

void frmRentals::ClearGridBalances() { support::clearGrid(grdBalances, int(std::size(kBalanceColumns))); }

void frmRentals::LoadGridData()
{
    db::Recordset rs = support::connection().open(RentalStatements::chargesList(dtpPeriod[0]->date(), dtpPeriod[1]->date()));
    support::fillGrid(grdCharges, kChargeColumns, rs);
}

void frmRentals::LoadGridBalancesData()
{
    // Only the first picker's date counts here, whereas the charges list takes both. A db::Error
    // passes to the caller, which reports it.
    db::Recordset rs = support::connection().open(RentalStatements::balancesList(dtpPeriod[0]->date()));
    support::fillGrid(grdBalances, kBalanceColumns, rs);
}

void frmRentals::cmdGenerate_Click()
{
    ui::BusyPointer busy(this);
    // Emptying both grids before the queries keeps a failed load from leaving the former range's
    // rows beside the new dates. If the charges fail to load, the balances are not tried.
    support::clearGrid(grdCharges, int(std::size(kChargeColumns)));
    InitializeGrid();
    ClearGridBalances();
    InitializeGridBalances();
    try {
        LoadGridData();
        LoadGridBalancesData();
    } catch (const db::Error& e) {
        support::reportLoadError(e);
    }
}

// Every completed entry recomputes the row's electric bill from its rate and consumption.
void frmRentals::grdCharges_AfterValidate()
{
    const int row = grdCharges->Row();
    // Row 0 is the caption row and has no bill.
    if (row < 1)
        return;
    // Runs for an entry in Misc. too, so a loaded Light amount gives way to the computed one
    // whichever cell was completed. A rate of 12.50 and 100 units make 1,250.00; a cell without a
    // number counts as 0.
    const db::Currency light =
        lightBill(support::cellValue(grdCharges, row, cPerWatt), support::cellValue(grdCharges, row, cWatts));
    grdCharges->SetText(row, cLight, support::cellAmount(db::Value(light), grdCharges));
}

void frmRentals::fltAssess_Click()
{
    // A shortcut may press Assess with an entry still open: it counts as it stands.
    if (!grdCharges->CommitEntry())
        return;
    std::vector<ChargesRow> rows;
    // Starts below the captions in row 0. Amounts are parsed from the cells' text, so the user's
    // corrections are what gets posted.
    for (int r = 1; r < grdCharges->Rows(); ++r) {
        ChargesRow row;
        row.refNum = grdCharges->GetText(r, cRef);
        row.occupant = grdCharges->GetText(r, cOccupant);
        row.idNum = grdCharges->GetText(r, cIDNum);
        row.hospNum = grdCharges->GetText(r, cHospNum);
        row.light = support::cellValue(grdCharges, r, cLight);
        row.watts = support::cellValue(grdCharges, r, cWatts);
        row.misc = support::cellValue(grdCharges, r, cMisc);
        row.balance = support::cellValue(grdCharges, r, cBalance);
        rows.push_back(row);
    }
    // The statements get the end date of the range. The window closes only after a successful
    // save; otherwise it stays open with the entries in place.
    if (support::saveAndTell(this, assessStatements(rows, dtpPeriod[1]->date(), support::employeeCode())))
        unload();
}

void frmRentals::fltReAssess_Click()
{
    std::vector<BalancesRow> rows;
    // No column of this grid takes typing, so unlike Assess there is no open entry to commit
    // first.
    for (int r = 1; r < grdBalances->Rows(); ++r) {
        BalancesRow row;
        row.refNum = grdBalances->GetText(r, bRef);
        row.occupant = grdBalances->GetText(r, bOccupant);
        row.idNum = grdBalances->GetText(r, bIDNum);
        row.hospNum = grdBalances->GetText(r, bHospNum);
        row.rental = support::cellValue(grdBalances, r, bRental);
        row.electric = support::cellValue(grdBalances, r, bElectric);
        row.other = support::cellValue(grdBalances, r, bOther);
        rows.push_back(row);
    }
    if (!support::saveAndTell(this, reAssessStatements(rows, dtpPeriod[1]->date(), support::employeeCode())))
        return;
    // The posted rows are out of date now, so the list is read again. The save is already
    // committed: an error from here on is reported as a load error and does not undo it.
    ClearGridBalances();
    InitializeGridBalances();
    try {
        LoadGridBalancesData();
    } catch (const db::Error& e) {
        support::reportLoadError(e);
    }
}

void OpenRentals() { ui::form<frmRentals>().showModal(); }

} // namespace rentals
