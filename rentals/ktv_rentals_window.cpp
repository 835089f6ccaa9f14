/*
 * Lists the assessments of a date range in a grid and posts the light bill, watts and goodwill
 * typed into it. The grid is the only store between the two steps: Generate fills it from the
 * query, and Assess reads every row back, with the keys taken from two zero-width columns. The
 * column table drives both the set-up and the filling, and the column numbers used for reading
 * have to agree with it.
 */
#include "rentals/ktv_rentals_window.h"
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

// The two hidden keys come hospital number first, the other way round from the other sites'.
constexpr GridColumn kKTVColumns[] = {
    {"", nullptr, 0, false, false},
    {"Reference #", "RefNum", 1300, false, false},
    {"Occupant", "PatientName", 2800, false, false},
    {"Rental", "GrossRental", 1100, false, true},
    {"EVAT", "EVat", 900, false, true},
    {"WTAX", "WTax", 1000, false, true},
    {"Mon. Dues", "MonthlyDues", 1100, false, true},
    {"CCTV", "CCTV", 900, false, true},
    {"Phone", "TelBill", 900, false, true},
    {"Water", "WaterBill", 850, false, true},
    {"Cable", "CableBill", 850, false, true},
    {"Light", "LightBill", 1000, true, true},
    {"Watts", "Watts", 800, true, true},
    {"", "HospNum", 0, false, false},
    {"", "IDNum", 0, false, false},
    {"GoodWill", "GoodWill", 1000, true, true},
};
// These are positions in kKTVColumns, counted from the blank column 0, so "Light" is 11 and
// "GoodWill" 15. Nothing ties the two together at compile time: a column put in before "Light"
// shifts all the later numbers, and a number left as it was would post another column's value.
enum KTVCol { ktvRef = 1, ktvOccupant = 2, ktvLight = 11, ktvWatts = 12, ktvHospNum = 13, ktvIDNum = 14, ktvGoodWill = 15 };
constexpr int kKTVCols = int(std::size(kKTVColumns));

} // namespace

frmKTVRentals::frmKTVRentals() : ui::Form(QStringLiteral("frmKTVRentals"))
{
    setWindowTitle(QStringLiteral("Charge Electric Bill"));
    setMinimumSize(ui::twipsToPixels(16000), ui::twipsToPixels(6500));

    // dateRange also sets the two date pickers and cmdGenerate, so it has to run before the
    // connect below uses the button.
    QHBoxLayout* range = support::dateRange(this, dtpPeriod, cmdGenerate);
    grdCharges = new ctlGrid(this);
    grdCharges->setObjectName(QStringLiteral("grdCharges"));
    // Nothing at start-up absorbs the first leave of the entry box: the user's first edit counts.
    grdCharges->SetSkipFirstValidate(false);
    fltAssess = support::button(this, QStringLiteral("&Assess Light Bill"), QStringLiteral("fltAssess"));

    auto* charges = new QGroupBox(QStringLiteral("Charges"), this);
    charges->setObjectName(QStringLiteral("fraCharges"));
    auto* chargesPage = new QVBoxLayout(charges);
    chargesPage->addWidget(grdCharges, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(fltAssess);
    auto* page = new QVBoxLayout(this);
    page->addLayout(range);
    page->addWidget(charges, 1);
    page->addLayout(bar);

    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(fltAssess, &QPushButton::clicked, this, [this] { fltAssess_Click(); });
}

// Both ends start at today, so Generate first covers a single day. The grid gets its columns here
// but no rows; the query waits for the button.
void frmKTVRentals::formLoad()
{
    const QDate today = ui::now().date();
    dtpPeriod[0]->setDate(today);
    dtpPeriod[1]->setDate(today);
    InitializeGrid();
}

void frmKTVRentals::InitializeGrid() { support::initializeGrid(grdCharges, kKTVColumns); }

// A db::Error passes through to cmdGenerate_Click, which reports it.
void frmKTVRentals::LoadGridData()
{
    db::Recordset rs = support::connection().open(RentalStatements::chargesList(dtpPeriod[0]->date(), dtpPeriod[1]->date()));
    support::fillGrid(grdCharges, kKTVColumns, rs);
}

// The old rows are cleared before the query runs. If it fails, the grid does not keep rows of the
// former range that Assess could post under the new dates.
void frmKTVRentals::cmdGenerate_Click()
{
    ui::BusyPointer busy(this);
    support::clearGrid(grdCharges, kKTVCols);
    InitializeGrid();
    try {
        LoadGridData();
    } catch (const db::Error& e) {
        support::reportLoadError(e);
    }
}

// A cell still being edited has to be committed first, or its new value would be missing from the
// rows; when the commit is refused, nothing is posted. Data rows start at 1. Every row is passed
// on, whether the user touched it or not.
void frmKTVRentals::fltAssess_Click()
{
    if (!grdCharges->CommitEntry())
        return;
    std::vector<KTVChargesRow> rows;
    for (int r = 1; r < grdCharges->Rows(); ++r) {
        KTVChargesRow row;
        row.refNum = grdCharges->GetText(r, ktvRef);
        row.occupant = grdCharges->GetText(r, ktvOccupant);
        row.hospNum = grdCharges->GetText(r, ktvHospNum);
        row.idNum = grdCharges->GetText(r, ktvIDNum);
        // A cell that is no number (emptied, or only "." or "+") counts as zero.
        row.light = support::cellValue(grdCharges, r, ktvLight);
        row.watts = support::cellValue(grdCharges, r, ktvWatts);
        row.goodwill = support::cellValue(grdCharges, r, ktvGoodWill);
        rows.push_back(row);
    }
    // The lines are dated with the end of the range, not its start. The window closes only when
    // the save is answered with true; otherwise the typed values stay in the grid.
    if (support::saveAndTell(this, ktvAssessStatements(rows, dtpPeriod[1]->date(), support::employeeCode())))
        unload();
}

void OpenKTVRentals() { ui::form<frmKTVRentals>().showModal(); }

} // namespace rentals
