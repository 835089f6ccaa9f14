/*
 * Splits a patient's hospital charges and professional fees between a primary and a secondary
 * account, in one base form shaped by a table of variants. Loading fills the balances, the grids,
 * the totals and then any split stored earlier, in that order, because later steps read or
 * overwrite what earlier ones wrote. The grids and boxes are the working state: amounts live there
 * as text and are parsed back for each sum. In the hospital grid an empty column 0 marks a row
 * that is not a charge line. Saving hands these texts to BreakdownSave.
 */
#include "statements/bill_breakdown.h"
#include "app/lookups.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "controls/ctl_grid.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace statements {

// Each column block gives the grid's column count, then the column number of each figure in the
// order of the heading line, then the headers with their widths. -1 means the grid has no such
// column. In the first block amount is column 2, HMO is 5 and excess is 6, while payment is -1.
// Columns of width 0 carry keys that are needed for saving but not shown. Moving a column means
// changing its number and its header together, and the headers must number as many as the count,
// since setUpGrid indexes them up to it.
const std::vector<BreakdownVariant>& breakdownVariants()
{
    //                            count desc item amt disc phic pay hmo hmo2 exc itemID drcr lgrp group
    static const std::vector<BreakdownVariant> variants{
        {BreakdownKind::Partition, "frmSOABreakDownPartition", "Statement of Account", "sp_BILLING_LoadHospCharges_Columns",
         "sp_BILLING_LoadProfessionalFees",
         {11, 1, -1, 2, 3, 4, -1, 5, -1, 6, 7, 8, 9, 10,
          {{"", 0}, {"Description", 2800}, {"Amount", 1500}, {"Discount", 1500}, {"PHIC", 1500}, {"HMO/Comp", 1500},
           {"Excess", 1500}, {"", 0}, {"", 0}, {"", 0}, {"", 0}}},
         {11, 1, -1, 2, 4, 5, 3, 6, -1, 7, 8, 9, 10, -1,
          {{"", 0}, {"Description", 2800}, {"Amount", 1300}, {"Payment", 1300}, {"Discount", 1200}, {"PHIC", 1200},
           {"HMO/Comp", 1200}, {"Excess", 1300}, {"", 0}, {"", 0}, {"", 0}}},
         true, true, true, true, true, false, false, true, "TOTAL:", "BALANCE", 13, 12},
        {BreakdownKind::PerItem, "frmSOABreakdownPerItem", "Statement of Account per Item",
         "sp_BILLING_LoadHospCharges_Columns_PerItem", "sp_BILLING_LoadProfessionalFees_PerItem",
         {13, 1, 3, 4, 5, 6, -1, 7, -1, 8, 9, 10, 11, -1,
          {{"", 0}, {"Department", 2000}, {"ItemID", 1000}, {"Item Name", 4000}, {"Amount", 1500}, {"Discount", 1000},
           {"PHIC", 1000}, {"HMO/Comp", 1500}, {"Excess", 1500}, {"", 0}, {"", 0}, {"", 0}, {"", 0}}},
         {13, 1, -1, 4, 6, 7, 5, 8, -1, 9, 10, 11, 12, -1,
          {{"", 0}, {"Description", 4800}, {"DocID", 0}, {"Doc. Name", 0}, {"Amount", 1500}, {"Payment", 1500},
           {"Discount", 1500}, {"PHIC", 1200}, {"HMO/Comp", 1500}, {"Excess", 1500}, {"", 0}, {"", 0}, {"", 0}}},
         false, false, true, true, false, true, false, false, "TOTAL :", "BALANCE", 13, 12},
        {BreakdownKind::Ver2, "frmSOABreakDownPartitionVer2", "Statement of Account", "sp_BILLING_LoadHospCharges_Columns",
         "sp_BILLING_LoadProfessionalFees",
         {12, 1, -1, 2, 3, 4, -1, 5, 6, 7, 8, 9, 10, 11,
          {{"", 0}, {"Description", 2800}, {"Amount", 1500}, {"Discount", 1300}, {"PHIC", 1300}, {"Primary HMO", 1400},
           {"Secondary HMO", 1700}, {"Excess", 1500}, {"", 0}, {"", 0}, {"", 0}, {"", 0}}},
         {12, 1, -1, 2, 4, 5, 3, 6, 7, 8, 9, 10, 11, -1,
          {{"", 0}, {"Description", 2800}, {"Amount", 1300}, {"Payment", 1300}, {"Discount", 1200}, {"PHIC", 1200},
           {"Primary HMO", 1200}, {"Secondary HMO", 1700}, {"Excess", 1300}, {"", 0}, {"", 0}, {"", 0}}},
         true, true, false, false, false, false, true, true, "TOTAL:", "TOTAL BALANCE", 18, 18},
    };
    // The table is a function-local static, built at the first call, so references into it stay
    // valid for the rest of the program.
    return variants;
}

const BreakdownVariant& breakdownVariant(BreakdownKind kind)
{
    // Matches on the kind and not on the position, so the table can be reordered. A kind without
    // an entry is a programming error and throws.
    for (const BreakdownVariant& v : breakdownVariants())
        if (v.kind == kind)
            return v;
    throw std::logic_error("no such breakdown");
}

namespace {

// Blue sits in the high byte here; read as red-green-blue the same number would be yellow.
constexpr int kCyan = 0xFFFF00; // red 0, green 255, blue 255

QString field(const db::Recordset& rs, const char* name)
{
    // A database null turns into an empty text, so callers can trim and compare without testing
    // for it.
    const db::Value& v = rs[QLatin1String(name)];
    return v.isNull() ? QString() : v.text();
}
QString fieldAmount(const db::Recordset& rs, const char* name) { return lineAmount(rs[QLatin1String(name)].toCurrency()); }

QString groupName(const QString& key)
{
    if (key == QLatin1String("1"))
        return QStringLiteral("ROOM AND BOARD");
    if (key == QLatin1String("2"))
        return QStringLiteral("DRUGS AND MEDICINES");
    if (key == QLatin1String("3"))
        return QStringLiteral("LAB/X-RAY/OTHERS");
    if (key == QLatin1String("4"))
        return QStringLiteral("OPERATING ROOM");
    // Any other key ends here, an empty one included.
    return QStringLiteral("REVENUE CHARGES");
}

// Amount boxes are the usual case, hence read-only and right-aligned by default. Callers realign
// the code and name boxes and pass false for those the user types in.
QLineEdit* box(QWidget* parent, const char* name, bool readOnly = true)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(readOnly);
    b->setAlignment(Qt::AlignRight);
    return b;
}

} // namespace

// The variant decides which boxes are built: the incremental and excess boxes exist only with two
// HMOs. Code that uses them has to test twoHMOs or the pointer first.
frmSOABreakDown::frmSOABreakDown(BreakdownKind kind)
    : ui::Form(QLatin1String(breakdownVariant(kind).formName)), m_variant(breakdownVariant(kind))
{
    setWindowTitle(QLatin1String(m_variant.caption));
    auto* top = new QVBoxLayout(this);
    auto* frames = new QHBoxLayout;
    top->addLayout(frames);
    // The label is created without a parent; adding it to a layout already installed on a group
    // box makes that box its owner.
    auto row = [](QGridLayout* g, int r, const char* label, QWidget* w) {
        g->addWidget(new QLabel(QLatin1String(label)), r, 0);
        g->addWidget(w, r, 1);
    };

    auto* fraPrimary = new QGroupBox(QStringLiteral("PRIMARY ACCOUNT"), this);
    fraPrimary->setObjectName(QStringLiteral("fraPrimary"));
    auto* p = new QGridLayout(fraPrimary);
    txtPrimaryAccountNum = box(fraPrimary, "txtPrimaryAccountNum");
    txtPrimaryAccountNum->setAlignment(Qt::AlignLeft);
    txtPrimaryAccountName = box(fraPrimary, "txtPrimaryAccountName");
    txtPrimaryAccountName->setAlignment(Qt::AlignLeft);
    txtPrimaryAccountName->setMinimumWidth(220);
    p->addWidget(txtPrimaryAccountNum, 0, 0);
    p->addWidget(txtPrimaryAccountName, 0, 1);
    txtHMOAmount = box(fraPrimary, "txtHMOAmount");
    txtPrimaryHB = box(fraPrimary, "txtPrimaryHB");
    txtPrimaryPF = box(fraPrimary, "txtPrimaryPF");
    row(p, 1, m_variant.totalLabel, txtHMOAmount);
    row(p, 2, "HB:", txtPrimaryHB);
    row(p, 3, "PF:", txtPrimaryPF);
    frames->addWidget(fraPrimary);

    fraSecondary = new QGroupBox(QStringLiteral("SECONDARY ACCOUNT"), this);
    fraSecondary->setObjectName(QStringLiteral("fraSecondary"));
    auto* s = new QGridLayout(fraSecondary);
    txtAccount = box(fraSecondary, "txtAccount", false);
    txtAccount->setAlignment(Qt::AlignLeft);
    txtAccount->setMaxLength(10);
    cmdBuild = new QPushButton(QStringLiteral("..."), fraSecondary);
    cmdBuild->setObjectName(QStringLiteral("cmdBuild"));
    // Without focus of its own the button does not pull the focus out of txtAccount, so a click
    // does not set off the leave check before cmdBuild_Click has asked for browsing.
    cmdBuild->setFocusPolicy(Qt::NoFocus);
    txtCompany = box(fraSecondary, "txtCompany");
    txtCompany->setAlignment(Qt::AlignLeft);
    txtCompany->setMinimumWidth(220);
    auto* account = new QHBoxLayout;
    account->addWidget(txtAccount);
    account->addWidget(cmdBuild);
    s->addLayout(account, 0, 0);
    s->addWidget(txtCompany, 0, 1);
    txtExcess = box(fraSecondary, "txtExcess");
    txtSecondaryHB = box(fraSecondary, "txtSecondaryHB");
    txtSecondaryPF = box(fraSecondary, "txtSecondaryPF");
    row(s, 1, "TOTAL:", txtExcess);
    row(s, 2, "HB:", txtSecondaryHB);
    row(s, 3, "PF:", txtSecondaryPF);
    // Opened by ticking Multiple Company; chkMultipleCompany_Click follows the box in both
    // directions.
    fraSecondary->setEnabled(false);
    frames->addWidget(fraSecondary);

    if (m_variant.twoHMOs) {
        txtPrimaryIncremental = box(fraPrimary, "txtPrimaryIncremental", false);
        row(p, 4, "Incremental Cost", txtPrimaryIncremental);
        txtSecondIncremental = box(fraSecondary, "txtSecondIncremental", false);
        row(s, 4, "Incremental Cost", txtSecondIncremental);
        // Connected before txtTotalIncremental is built further down, which is why the handler
        // tests that pointer.
        connect(txtPrimaryIncremental, &QLineEdit::textChanged, this, [this] { txtIncremental_Change(); });
        connect(txtSecondIncremental, &QLineEdit::textChanged, this, [this] { txtIncremental_Change(); });
    }

    auto* fraBalance = new QGroupBox(QLatin1String(m_variant.balanceFrame), this);
    fraBalance->setObjectName(QStringLiteral("fraBalance"));
    auto* b = new QGridLayout(fraBalance);
    txtHospitalBill = box(fraBalance, "txtHospitalBill");
    txtProfFee = box(fraBalance, "txtProfFee");
    row(b, 0, "HB:", txtHospitalBill);
    row(b, 1, "PF:", txtProfFee);
    frames->addWidget(fraBalance);

    if (m_variant.twoHMOs) {
        auto* fraExcess = new QGroupBox(QStringLiteral("EXCESS"), this);
        fraExcess->setObjectName(QStringLiteral("fraExcess"));
        auto* x = new QGridLayout(fraExcess);
        txtTotalExcess = box(fraExcess, "txtTotalExcess");
        txtHBExcess = box(fraExcess, "txtHBExcess");
        txtPFExcess = box(fraExcess, "txtPFExcess");
        txtTotalIncremental = box(fraExcess, "txtTotalIncremental");
        row(x, 0, "TOTAL:", txtTotalExcess);
        row(x, 1, "HB:", txtHBExcess);
        row(x, 2, "PF:", txtPFExcess);
        row(x, 3, "Incremental Cost:", txtTotalIncremental);
        frames->addWidget(fraExcess);
    }

    chkMultipleCompany = new QCheckBox(QStringLiteral("Multiple Company"), this);
    chkMultipleCompany->setObjectName(QStringLiteral("chkMultipleCompany"));
    top->addWidget(chkMultipleCompany);
    // toggled also fires when code changes the tick, so loadStoredSplit gets the same set-up as a
    // click. It does not fire when the tick stays as it was.
    connect(chkMultipleCompany, &QCheckBox::toggled, this, [this] { chkMultipleCompany_Click(); });

    auto* fraHosp = new QGroupBox(QStringLiteral("Hospital Charges"), this);
    fraHosp->setObjectName(QStringLiteral("fraHospCharges"));
    auto* h = new QVBoxLayout(fraHosp);
    grdHospCharges = new ctlGrid(fraHosp);
    grdHospCharges->setObjectName(QStringLiteral("grdHospCharges"));
    h->addWidget(grdHospCharges);
    top->addWidget(fraHosp, 3);
    auto* fraFee = new QGroupBox(QStringLiteral("Professional Fee"), this);
    fraFee->setObjectName(QStringLiteral("fraProfFee"));
    auto* f = new QVBoxLayout(fraFee);
    grdProfFee = new ctlGrid(fraFee);
    grdProfFee->setObjectName(QStringLiteral("grdProfFee"));
    f->addWidget(grdProfFee);
    top->addWidget(fraFee, 2);
    for (ctlGrid* g : {grdHospCharges, grdProfFee})
        g->SetSkipFirstValidate(false);
    connect(grdHospCharges, &ctlGrid::AfterValidate, this, [this] { grdHospCharges_AfterValidate(); });
    connect(grdProfFee, &ctlGrid::AfterValidate, this, [this] { grdProfFee_AfterValidate(); });
    // The handler receives a pointer to a cancel flag; setting it keeps the cell from being
    // entered.
    connect(grdHospCharges, &ctlGrid::EnterCell, this, [this](bool* c) { grdHospCharges_EnterCell(c); });
    connect(grdProfFee, &ctlGrid::EnterCell, this, [this](bool* c) { grdProfFee_EnterCell(c); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* captions[] = {"&Save", "&Cancel", "Save/&Print"};
    for (int i = 0; i < (m_variant.savePrint ? 3 : 2); ++i) {
        auto* button = new QPushButton(QLatin1String(captions[i]), this);
        // The indexed name is what the leave check below searches for: index 1 is Cancel.
        button->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        connect(button, &QPushButton::clicked, this, [this, i] { optOptions_Click(i); });
        buttons->addWidget(button);
    }
    top->addLayout(buttons);

    connect(cmdBuild, &QPushButton::clicked, this, [this] { cmdBuild_Click(); });
    // Has to come after the buttons, because it looks Cancel up by name. With Cancel exempt, the
    // user can leave the form while the account box holds a code that would be refused.
    new ui::LeaveCheck(txtAccount, [this] { return txtAccount_Validate(); },
                       {findChild<QPushButton*>(ui::controlName(QStringLiteral("optOptions"), 1))});
    resize(1000, 680);
}

frmSOABreakDown::~frmSOABreakDown() = default;

db::Connection& frmSOABreakDown::connection() const
{
    // Throws instead of returning nothing, so callers can use the reference without a test of
    // their own.
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
        throw db::Error(QStringLiteral("There is no connection to the database."));
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

void frmSOABreakDown::focusLater(QWidget* w)
{
    // Queued, so the focus moves once the current event has been handled; set at once, it could be
    // overridden by a focus change still in progress. With the form as context, the call is
    // dropped if the form is destroyed first.
    QMetaObject::invokeMethod(this, [w] { w->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

// The primary account counts as the patient's own when none is given or when it equals the
// hospital number.
bool frmSOABreakDown::personalPrimary() const { return AccountNum.isEmpty() || AccountNum == HospNumber; }

// ---- load ----------------------------------------------------------------------------------

void frmSOABreakDown::formLoad()
{
    // Built first because loadStoredSplit writes into it. It takes the admission number as it
    // stands now, so the opener must set that before the form loads.
    m_save = std::make_unique<BreakdownSave>(m_variant, AdmissionNumber,
                                             ModVELK::CurrentUser ? ModVELK::CurrentUser->employeecode() : QString());
    // Taken before anything is filled, so a missing connection throws with the boxes still
    // untouched.
    db::Connection& c = connection();
    if (m_variant.balanceFromBilling && ModVELK::Billing) {
        // Needed before Refresh_Data: in the variants with one HMO, ComputeTotal subtracts the
        // primary share from these two boxes to get the secondary one.
        txtHospitalBill->setText(groupedAmount(ModVELK::Billing->HospitalBill(AdmissionNumber)));
        txtProfFee->setText(groupedAmount(ModVELK::Billing->MedicalFee(AdmissionNumber)));
    }
    Refresh_Data();
    // Comes last so that stored figures replace the ones ComputeTotal has just worked out.
    loadStoredSplit(c);
}

void frmSOABreakDown::Refresh_Data()
{
    // Rebuilds the grids from the database: set up, lock, load, then add up. Shares typed but not
    // yet saved are replaced by what the procedures return.
    txtPrimaryAccountNum->setText(AccountNum);
    txtPrimaryAccountName->setText(AccountName);
    setUpGrid(grdHospCharges, m_variant.hospital, true);
    setUpGrid(grdProfFee, m_variant.fees, false);
    // Where the patient pays, there is no company share to type. The HMO column that setUpGrid
    // left open is locked again, and a second account cannot be ticked unless loadStoredSplit
    // finds a stored primary amount.
    if (m_variant.lockWhenPersonal && personalPrimary()) {
        for (auto [grid, cols] : {std::pair{grdHospCharges, &m_variant.hospital}, std::pair{grdProfFee, &m_variant.fees}}) {
            grid->SetColumnLock(cols->hmo, true);
            if (cols->hmo2 >= 0)
                grid->SetColumnLock(cols->hmo2, true);
        }
        chkMultipleCompany->setEnabled(false);
    }
    db::Connection& c = connection();
    loadFees(c);
    loadHospitalCharges(c);
    // The subtotals are for display in the group rows; ComputeTotal skips those rows, so no charge
    // is counted twice.
    if (m_variant.groups)
        ComputeGroupSubtotals();
    ComputeTotal();
}

void frmSOABreakDown::setUpGrid(ctlGrid* grid, const BreakdownColumns& c, bool hospital)
{
    // Only row 0, the heading, remains after this. The loaders add the data rows from row 1 on.
    grid->SetCols(c.count);
    grid->SetRows(1);
    for (int col = 0; col < c.count; ++col) {
        grid->SetColWidth(col, c.headers[size_t(col)].second);
        grid->SetText(0, col, QLatin1String(c.headers[size_t(col)].first));
    }
    if (hospital) {
        grid->SetColumnFilter(c.hmo, 2);
        if (c.hmo2 >= 0)
            grid->SetColumnFilter(c.hmo2, 2);
    }
    // Locks everything from column 1 on except the HMO share. A second HMO column therefore starts
    // locked, and txtAccount_Validate opens it once an active company has been accepted.
    for (int col = 1; col < c.count; ++col)
        grid->SetColumnLock(col, col != c.hmo);
}

void frmSOABreakDown::loadFees(db::Connection& c)
{
    // Each record takes one row, with no group or spare rows: 4 records need 5 rows with the
    // heading.
    const BreakdownColumns& k = m_variant.fees;
    db::Recordset rs = c.open(QStringLiteral("Billing..%1 %2").arg(QLatin1String(m_variant.feeLoad), db::quoted(AdmissionNumber)));
    // The grid is sized once: growing it a row at a time costs a pass over every row.
    if (rs.recordCount() + 1 > grdProfFee->Rows())
        grdProfFee->SetRows(rs.recordCount() + 1);
    int row = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++row;
        grdProfFee->SetText(row, 0, field(rs, "RevenueID"));
        grdProfFee->SetText(row, k.description, field(rs, "Description"));
        grdProfFee->SetText(row, k.amount, fieldAmount(rs, "Amount"));
        grdProfFee->SetText(row, k.payment, fieldAmount(rs, "Payment"));
        grdProfFee->SetText(row, k.discount, fieldAmount(rs, "Discount"));
        grdProfFee->SetText(row, k.phic, fieldAmount(rs, "PHIC"));
        grdProfFee->SetText(row, k.hmo, fieldAmount(rs, "hmo"));
        // Only the variant with two HMOs has this column; the others hold -1 here, which is no
        // valid cell.
        if (k.hmo2 >= 0)
            grdProfFee->SetText(row, k.hmo2, fieldAmount(rs, "hmo2"));
        grdProfFee->SetText(row, k.itemID, field(rs, "ItemID"));
        grdProfFee->SetText(row, k.drcr, field(rs, "DrCr"));
        grdProfFee->SetText(row, k.lgrp, field(rs, "LGRP"));
        // Must follow the writes above, since it reads the row's amounts back from the cells.
        rowExcess(grdProfFee, k, row);
    }
}

void frmSOABreakDown::loadHospitalCharges(db::Connection& c)
{
    // With groups the records are walked twice, once to count rows and once to fill them. A change
    // of MedicareType starts a new group, so the records of a group must arrive together or it
    // would get a second heading row.
    const BreakdownColumns& k = m_variant.hospital;
    db::Recordset rs =
        c.open(QStringLiteral("Billing..%1 %2").arg(QLatin1String(m_variant.hospitalLoad), db::quoted(AdmissionNumber)));
    // Without charges the grid keeps its heading row alone, without even a spare row.
    if (rs.eof())
        return;
    // The rows the records take (a group row before a group's first charge, the spare row
    // after the last), counted first so that the grid is sized once.
    int rows = rs.recordCount() + 1;
    if (m_variant.groups) {
        // A value no group is expected to have, so the first record counts as a change of group.
        QString group = QStringLiteral("\x01");
        for (; !rs.eof(); rs.moveNext()) {
            const QString g = field(rs, "MedicareType");
            // A group opening with a charge needs an extra row for its heading, while one opening
            // with a TransType 1 record does not, as that record uses the heading row itself. With
            // 3 charges in one group and 2 in the next: 5 records + 1 spare + 2 headings = 8 rows,
            // and 9 with the grid's own heading.
            if (g != group && field(rs, "TransType").trimmed() != QLatin1String("1"))
                ++rows;
            group = g;
        }
        // The count ran to the end of the records; without this the filling loop would find none.
        rs.moveFirst();
    }
    if (rows + 1 > grdHospCharges->Rows())
        grdHospCharges->SetRows(rows + 1);
    int row = 0;
    // Moves to the next row and adds one if the count fell short, so the writes below always have
    // a row to go to.
    auto advance = [&] {
        ++row;
        if (row >= grdHospCharges->Rows())
            grdHospCharges->SetRows(row + 1);
    };
    QString previous = QStringLiteral("\x01"); // no group has it, so the first record opens one
    for (; !rs.eof(); rs.moveNext()) {
        advance();
        // The ungrouped variant writes one row per record and goes straight on; the group handling
        // below does not apply to it.
        if (!m_variant.groups) {
            grdHospCharges->SetText(row, 0, field(rs, "RevenueID"));
            grdHospCharges->SetText(row, k.description, field(rs, "Description"));
            // ItemID is written twice: here in the visible column, and below in the zero-width one
            // that entries() reads.
            grdHospCharges->SetText(row, 2, field(rs, "ItemID"));
            grdHospCharges->SetText(row, k.itemName, field(rs, "ItemDesc"));
            grdHospCharges->SetText(row, k.amount, fieldAmount(rs, "Amount"));
            grdHospCharges->SetText(row, k.discount, fieldAmount(rs, "Discount"));
            grdHospCharges->SetText(row, k.phic, fieldAmount(rs, "PHIC"));
            grdHospCharges->SetText(row, k.hmo, fieldAmount(rs, "hmo"));
            grdHospCharges->SetText(row, k.itemID, field(rs, "ItemID"));
            grdHospCharges->SetText(row, k.drcr, field(rs, "DrCr"));
            grdHospCharges->SetText(row, k.lgrp, field(rs, "LGRP"));
            rowExcess(grdHospCharges, k, row);
            continue;
        }
        const QString group = field(rs, "MedicareType");
        // Compared before `previous` is replaced; the other way round no group would ever open.
        const bool opens = group != previous;
        previous = group;
        if (opens) {
            // Column 0 is left empty on purpose: that is how the subtotals, the totals and the
            // cell checks tell a group row from a charge.
            grdHospCharges->SetText(row, k.description, groupName(group));
            grdHospCharges->SetText(row, k.group, group);
        }
        // Such a record holds the PHIC of its whole group and no charge. When it opens the group,
        // the amount lands in the heading row, where ComputeGroupSubtotal picks it up.
        if (field(rs, "TransType").trimmed() == QLatin1String("1")) {
            grdHospCharges->SetText(row, k.phic, fieldAmount(rs, "PHIC"));
            continue;
        }
        // The heading has taken this record's row, so its charge goes one row lower. Later charges
        // of the group use the row from the top of the loop.
        if (opens)
            advance();
        grdHospCharges->SetText(row, 0, field(rs, "RevenueID"));
        grdHospCharges->SetText(row, k.description, QStringLiteral(">>") + field(rs, "Description"));
        grdHospCharges->SetText(row, k.amount, fieldAmount(rs, "Amount"));
        grdHospCharges->SetText(row, k.discount, fieldAmount(rs, "Discount"));
        const QString phic = fieldAmount(rs, "PHIC");
        // A zero PHIC is left blank on a charge line, as PHIC may be given for the group as a
        // whole.
        grdHospCharges->SetText(row, k.phic, phic == QLatin1String("0.00") ? QString() : phic);
        grdHospCharges->SetText(row, k.hmo, fieldAmount(rs, "hmo"));
        if (k.hmo2 >= 0)
            grdHospCharges->SetText(row, k.hmo2, fieldAmount(rs, "hmo2"));
        grdHospCharges->SetText(row, k.itemID, field(rs, "ItemID"));
        grdHospCharges->SetText(row, k.drcr, field(rs, "DrCr"));
        grdHospCharges->SetText(row, k.lgrp, field(rs, "LGRP"));
        // Each line repeats its group's key, because ComputeGroupSubtotal collects lines by this
        // column and not by their position under the heading.
        grdHospCharges->SetText(row, k.group, group);
        rowExcess(grdHospCharges, k, row);
    }
    advance(); // the spare row
}

void frmSOABreakDown::loadStoredSplit(db::Connection& c)
{
    // Brings back the split saved earlier for this admission. Ver2 keeps a second account and two
    // incremental costs, and its shares come with the grid rows; the other variants keep whole
    // amounts, which are shown in place of the computed ones.
    db::Recordset rs = c.open(BreakdownSave::storedSplitQuery(m_variant, AdmissionNumber));
    BreakdownSave& s = *m_save;
    if (m_variant.kind == BreakdownKind::Ver2) {
        // Without a stored record both incremental costs read "0".
        auto plain = [&](const char* name) { return rs.eof() ? QStringLiteral("0") : plainNumber(rs[QLatin1String(name)].toCurrency()); };
        txtPrimaryIncremental->setText(plain("PrimaryInCost"));
        txtSecondIncremental->setText(plain("SecondaryInCost"));
        const QString secondary = rs.eof() ? QString() : field(rs, "SecondaryAccount").trimmed();
        if (!secondary.isEmpty()) {
            // Ticked first to open the secondary frame. The stored code is then written and
            // validated, which fetches the company's name and unlocks the second HMO column.
            chkMultipleCompany->setChecked(true);
            txtAccount->setText(secondary);
            txtAccount_Validate();
        }
        // Needed even though the incremental boxes trigger it too: textChanged stays silent when
        // the new text equals the old.
        ComputeTotal();
        return;
    }
    // Starts from nothing, so a split left from an earlier load cannot survive when the query
    // returns no record.
    s.stored = BreakdownStoredSplit();
    s.hasStoredSplit = false;
    if (!rs.eof()) {
        s.stored.account1 = field(rs, "Account1").trimmed();
        s.stored.account1Amount = rs["Account1Amount"].toCurrency();
        s.stored.hospBill1 = rs["HospBill1"].toCurrency();
        s.stored.profFee1 = rs["ProfFee1"].toCurrency();
        if (m_variant.showsStoredPrimary) {
            s.stored.primaryAmount = rs["PrimaryAmount"].toCurrency();
            s.stored.hospitalBillPrimary = rs["HospitalBillPrimary"].toCurrency();
            s.stored.profFeePrimary = rs["ProfFeePrimary"].toCurrency();
        }
        // Setting a tick that is already there emits no signal, so the handler is called directly
        // in that case.
        if (chkMultipleCompany->isChecked())
            chkMultipleCompany_Click();
        else
            chkMultipleCompany->setChecked(true);
        s.hasStoredSplit = true;
    }
    // The stored primary figures fill in only where the grids add up to zero and the stored amount
    // does not. A share found in the grids takes precedence over the stored total.
    if (m_variant.showsStoredPrimary && cellAmount(txtHMOAmount->text()).isZero() && !s.stored.primaryAmount.isZero()) {
        // Undoes the lock Refresh_Data sets for a personal primary account, since a stored company
        // amount exists after all.
        chkMultipleCompany->setEnabled(true);
        txtHMOAmount->setText(plainNumber(s.stored.primaryAmount));
        txtPrimaryHB->setText(plainNumber(s.stored.hospitalBillPrimary));
        txtPrimaryPF->setText(plainNumber(s.stored.profFeePrimary));
    }
    // Replaces the differences ComputeTotal put here. They hold until the next validated cell,
    // when ComputeTotal works the boxes out again.
    if (!s.stored.account1.isEmpty()) {
        txtSecondaryHB->setText(groupedAmount(s.stored.hospBill1));
        txtSecondaryPF->setText(groupedAmount(s.stored.profFee1));
        txtExcess->setText(groupedAmount(s.stored.account1Amount));
        txtAccount->setText(s.stored.account1);
        // Run for its effect, the company's name beside the code. The result is not needed,
        // because a refused code has been cleared and reported by then.
        txtAccount_Validate();
    }
}

// ---- editing and totals --------------------------------------------------------------------

void frmSOABreakDown::rowExcess(ctlGrid* grid, const BreakdownColumns& k, int row)
{
    // A column the variant lacks counts as zero, so one formula serves both grids of all variants.
    auto cell = [&](int col) { return col < 0 ? db::Currency{} : cellAmount(grid->GetText(row, col)); };
    // An amount of 1,000.00 with discount 100.00, PHIC 200.00 and HMO 500.00 leaves an excess of
    // 200.00. Nothing limits the result: an HMO share of 900.00 would give -200.00.
    const db::Currency excess = cell(k.amount) - cell(k.discount) - cell(k.phic) - cell(k.payment) - cell(k.hmo) - cell(k.hmo2);
    grid->SetText(row, k.excess, lineAmount(excess));
}

void frmSOABreakDown::grdHospCharges_AfterValidate()
{
    const int row = grdHospCharges->Row();
    // Only a row with a charge gets an excess of its own; writing one in a group row would replace
    // the subtotal there. The totals are refreshed in either case.
    if (row >= 1 && !grdHospCharges->GetText(row, 0).trimmed().isEmpty())
        rowExcess(grdHospCharges, m_variant.hospital, row);
    ComputeTotal();
}

void frmSOABreakDown::grdProfFee_AfterValidate()
{
    const int row = grdProfFee->Row();
    if (row >= 1 && !grdProfFee->GetText(row, 0).trimmed().isEmpty())
        rowExcess(grdProfFee, m_variant.fees, row);
    ComputeTotal();
}

// A group row and the spare row hold no line, so nothing typed there could be stored.
void frmSOABreakDown::grdHospCharges_EnterCell(bool* cancel)
{
    // Column 0 holds the RevenueID of a real line, so an empty one refuses the cell.
    if (grdHospCharges->GetText(grdHospCharges->Row(), 0).trimmed().isEmpty())
        *cancel = true;
}

void frmSOABreakDown::grdProfFee_EnterCell(bool* cancel)
{
    if (grdProfFee->GetText(grdProfFee->Row(), 0).trimmed().isEmpty())
        *cancel = true;
}

void frmSOABreakDown::ComputeGroupSubtotals()
{
    const BreakdownColumns& k = m_variant.hospital;
    for (int row = 1; row < grdHospCharges->Rows(); ++row) {
        // Picks out the group rows by their empty column 0. The spare row passes this test too,
        // but its empty key makes ComputeGroupSubtotal return at once.
        if (!grdHospCharges->GetText(row, 0).trimmed().isEmpty())
            continue;
        if (m_variant.twoHMOs)
            grdHospCharges->SetRowBackColor(row, kCyan);
        ComputeGroupSubtotal(grdHospCharges->GetText(row, k.group));
    }
}

void frmSOABreakDown::ComputeGroupSubtotal(const QString& key)
{
    if (key.isEmpty())
        return;
    // Goes through the whole grid for a single key, adding up the lines and remembering the
    // heading row, so the heading need not be found first.
    const BreakdownColumns& k = m_variant.hospital;
    db::Currency amount{}, hmo{}, discount{};
    int groupRow = -1;
    for (int row = 1; row < grdHospCharges->Rows(); ++row) {
        if (grdHospCharges->GetText(row, k.group) != key)
            continue;
        // The heading itself is not added, or an earlier subtotal would be counted along with its
        // lines.
        if (grdHospCharges->GetText(row, 0).trimmed().isEmpty()) {
            groupRow = row;
            continue;
        }
        amount = amount + cellAmount(grdHospCharges->GetText(row, k.amount));
        hmo = hmo + cellAmount(grdHospCharges->GetText(row, k.hmo));
        discount = discount + cellAmount(grdHospCharges->GetText(row, k.discount));
    }
    if (groupRow < 0)
        return;
    grdHospCharges->SetText(groupRow, k.amount, groupedAmount(amount));
    grdHospCharges->SetText(groupRow, k.hmo, groupedAmount(hmo));
    // Read from the heading row and not summed, because that is where the loader puts a group's
    // PHIC.
    const db::Currency phic = cellAmount(grdHospCharges->GetText(groupRow, k.phic));
    // Lines of 700.00 and 300.00 with 400.00 HMO, 50.00 discount and a group PHIC of 200.00 give
    // 1,000.00 - 650.00 = 350.00.
    grdHospCharges->SetText(groupRow, k.excess, groupedAmount(amount - (phic + hmo + discount)));
}

void frmSOABreakDown::ComputeTotal()
{
    // Sums the cells anew at each call and adjusts no running figure, so it can be called at any
    // time and as often as needed, provided the excess cells are up to date.
    const BreakdownColumns& h = m_variant.hospital;
    const BreakdownColumns& f = m_variant.fees;
    db::Currency hb{}, hb2{}, hbx{}, pf{}, pf2{}, pfx{};
    // Only rows that hold a line count; the spare row takes no entry anyway.
    for (int row = 1; row < grdHospCharges->Rows(); ++row) {
        if (grdHospCharges->GetText(row, 0).trimmed().isEmpty())
            continue;
        hb = hb + cellAmount(grdHospCharges->GetText(row, h.hmo));
        if (h.hmo2 >= 0)
            hb2 = hb2 + cellAmount(grdHospCharges->GetText(row, h.hmo2));
        hbx = hbx + cellAmount(grdHospCharges->GetText(row, h.excess));
    }
    // The fee grid has no group or spare rows, so no row is skipped here.
    for (int row = 1; row < grdProfFee->Rows(); ++row) {
        pf = pf + cellAmount(grdProfFee->GetText(row, f.hmo));
        if (f.hmo2 >= 0)
            pf2 = pf2 + cellAmount(grdProfFee->GetText(row, f.hmo2));
        pfx = pfx + cellAmount(grdProfFee->GetText(row, f.excess));
    }
    txtHMOAmount->setText(groupedAmount(hb + pf));
    txtPrimaryHB->setText(groupedAmount(hb));
    txtPrimaryPF->setText(groupedAmount(pf));
    if (!m_variant.twoHMOs) {
        // With one HMO the secondary account takes what the primary leaves: a hospital bill of
        // 10,000.00 with a primary share of 6,000.00 gives 4,000.00. The balance boxes must be
        // filled by then.
        txtSecondaryHB->setText(groupedAmount(cellAmount(txtHospitalBill->text()) - hb));
        txtSecondaryPF->setText(groupedAmount(cellAmount(txtProfFee->text()) - pf));
        txtExcess->setText(groupedAmount(cellAmount(txtSecondaryHB->text()) + cellAmount(txtSecondaryPF->text())));
        return;
    }
    // With two HMOs the secondary share is typed line by line, so it is summed from its own
    // column, and whatever neither HMO takes goes to the excess boxes.
    txtSecondaryHB->setText(groupedAmount(hb2));
    txtSecondaryPF->setText(groupedAmount(pf2));
    txtExcess->setText(groupedAmount(hb2 + pf2));
    txtHBExcess->setText(groupedAmount(hbx));
    txtPFExcess->setText(groupedAmount(pfx));
    // The incremental cost raises the total alone; the HB and PF excess stay the plain sums of
    // their grids.
    txtTotalExcess->setText(groupedAmount(hbx + pfx + cellAmount(txtTotalIncremental->text())));
}

void frmSOABreakDown::txtIncremental_Change()
{
    // The excess frame is built after the signals are connected, so there may be no box to write
    // to yet.
    if (!txtTotalIncremental)
        return;
    // Written before ComputeTotal runs, because that reads this box back for the total excess.
    // Costs of 150.00 and 50.00 add 200.00 to it.
    txtTotalIncremental->setText(
        lineAmount(cellAmount(txtSecondIncremental->text()) + cellAmount(txtPrimaryIncremental->text())));
    ComputeTotal();
}

void frmSOABreakDown::chkMultipleCompany_Click()
{
    const bool ticked = chkMultipleCompany->isChecked();
    // Unticking closes the frame but leaves the account and name in their boxes, so ticking again
    // finds them as they were.
    fraSecondary->setEnabled(ticked);
    // A code already entered is kept. When the primary account is the patient's own hospital
    // number no default is proposed either, as both sides would be the same account.
    if (!ticked || !txtAccount->text().isEmpty() || txtPrimaryAccountNum->text().trimmed() == HospNumber)
        return;
    if (m_variant.twoHMOs) {
        txtAccount->clear();
        txtCompany->clear();
    } else {
        // With one HMO the rest normally falls to the patient, so the hospital number is proposed
        // as the second account.
        txtAccount->setText(HospNumber);
        txtCompany->setText(QStringLiteral("PERSONAL"));
    }
}

bool frmSOABreakDown::txtAccount_Validate()
{
    // Returns true when the account may stand. The browse flag is shared through ModVELK and is
    // cleared straight after reading, so that leaving the box later does not count as another
    // request to browse.
    const bool browse = ModVELK::BrowseRequested;
    ModVELK::BrowseRequested = false;
    const QString typed = txtAccount->text();
    if (!typed.trimmed().isEmpty() && db::isNumeric(typed))
        return true; // a hospital number: the patient's own account
    // Empties the code together with the name, so that the name of an earlier company cannot stay
    // beside an empty code.
    auto refuse = [this] {
        txtAccount->clear();
        txtCompany->clear();
        return false;
    };
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    // The find button searches with an empty text and ignores what was typed; an empty box ends up
    // with the same search.
    if (!search.SearchCompany(browse ? QString() : typed)) {
        refuse();
        ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Critical);
        return false;
    }
    // Takes over the code as the search returned it, which after browsing is not what was typed.
    txtAccount->setText(search.CompanyCode);
    txtCompany->setText(search.CompanyName);
    // Checked after the boxes are filled, so the user sees which company the message is about.
    // They are emptied once it is closed.
    if (!ModVELK::IsAccountActive(search.CompanyCode)) {
        ui::msgBox(QStringLiteral("Transfer to an INACTIVE ACCOUNT is not allowed."), ui::Information, QStringLiteral("Message"));
        return refuse();
    }
    if (m_variant.twoHMOs) {
        // From here on the second HMO's share can be typed; until a company is accepted there is
        // nobody to charge it to.
        grdHospCharges->SetColumnLock(m_variant.hospital.hmo2, false);
        grdProfFee->SetColumnLock(m_variant.fees.hmo2, false);
    }
    return true;
}

void frmSOABreakDown::cmdBuild_Click()
{
    // Set before the check runs, since txtAccount_Validate is what reads and clears it.
    ModVELK::BrowseRequested = true;
    txtAccount->setFocus(Qt::OtherFocusReason);
    // A refused code brings the focus back by way of the queue, after the click has been fully
    // handled.
    if (!txtAccount_Validate())
        focusLater(txtAccount);
}

// ---- save ----------------------------------------------------------------------------------

BreakdownEntries frmSOABreakDown::entries() const
{
    // Copies the boxes and cells as text, without parsing or checking; making sense of them is
    // left to BreakdownSave.
    BreakdownEntries e;
    e.boxTicked = chkMultipleCompany->isChecked();
    e.boxEnabled = chkMultipleCompany->isEnabled();
    e.primaryAccount = txtPrimaryAccountNum->text();
    e.secondaryAccount = txtAccount->text();
    e.hmoAmount = txtHMOAmount->text();
    e.excess = txtExcess->text();
    e.primaryHB = txtPrimaryHB->text();
    e.secondaryHB = txtSecondaryHB->text();
    e.primaryPF = txtPrimaryPF->text();
    e.secondaryPF = txtSecondaryPF->text();
    // The variants with one HMO have no such boxes, so both costs stay at their defaults.
    if (m_variant.twoHMOs) {
        e.primaryInCost = txtPrimaryIncremental->text();
        e.secondaryInCost = txtSecondIncremental->text();
    }
    // Rows are copied as they stand, group and spare rows included, which can be told by their
    // empty first field. A missing column gives an empty text, and the description stands in where
    // the grid has no item name. The values are matched by position, so their order must follow
    // the fields of BreakdownShareRow.
    auto rows = [](const ctlGrid* g, const BreakdownColumns& k, std::vector<BreakdownShareRow>& out) {
        auto cell = [&](int row, int col) { return col < 0 ? QString() : g->GetText(row, col); };
        for (int row = 1; row < g->Rows(); ++row)
            out.push_back({cell(row, 0), cell(row, k.itemID), cell(row, k.itemName >= 0 ? k.itemName : k.description),
                           cell(row, k.amount), cell(row, k.phic), cell(row, k.hmo), cell(row, k.excess), cell(row, k.discount),
                           cell(row, k.drcr), cell(row, k.lgrp), cell(row, k.payment), cell(row, k.group), cell(row, k.hmo2)});
    };
    rows(grdHospCharges, m_variant.hospital, e.hospital);
    rows(grdProfFee, m_variant.fees, e.fees);
    return e;
}

void frmSOABreakDown::optOptions_Click(int index)
{
    // Cancel leaves before the pending cell entry is committed, so an unfinished share cannot hold
    // the form open.
    if (index == 1) {
        unload();
        return;
    }
    // A share typed in its cell counts when Save is pressed by its shortcut from the cell.
    for (ctlGrid* g : {grdHospCharges, grdProfFee})
        if (!g->CommitEntry())
            return;
    // The entries go in as a function, so they are read when save() asks for them. The first
    // function lets it tick the second account and send the user to its code; that focus change is
    // queued and takes effect after the click.
    const auto outcome =
        m_save->save(connection(), [this] {
            chkMultipleCompany->setChecked(true);
            focusLater(txtAccount);
        }, [this] { return entries(); });
    // With any other outcome the form stays open and keeps what was typed.
    if (outcome == BreakdownSave::Outcome::Saved)
        unload();
}

namespace {
// Each variant is registered under a window name of its own, so it can be opened by name like a
// separate form.
const ui::CatalogEntry frmSOABreakDownPartitionEntry(QStringLiteral("frmSOABreakDownPartition"),
                                                     [] { return std::make_unique<frmSOABreakDownPartition>(); });
const ui::CatalogEntry frmSOABreakdownPerItemEntry(QStringLiteral("frmSOABreakdownPerItem"),
                                                   [] { return std::make_unique<frmSOABreakdownPerItem>(); });
const ui::CatalogEntry frmSOABreakDownPartitionVer2Entry(QStringLiteral("frmSOABreakDownPartitionVer2"),
                                                         [] { return std::make_unique<frmSOABreakDownPartitionVer2>(); });
} // namespace

} // namespace statements
