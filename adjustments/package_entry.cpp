/*
 * Runs the package-deal window on top of one PackageDeal object, m_deal, which holds the data
 * while the grids display it. The caller sets the patient fields first; a search then loads the
 * items and the actual package, marks what is used and fills the totals. Double clicks move lines
 * and cell edits change amounts, each followed by new totals. Captions and income are computed
 * from the text of labels and boxes, so the totals must be written before them. The save goes back
 * to m_deal, makes marks and sums anew and passes them to PackageSave.
 */
#include "adjustments/package_entry.h"
#include "app/database_error.h"
#include "app/access_prompts.h"
#include "app/hospital_info.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "controls/ctl_grid.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/report/format.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace adjustments {

namespace {

// Dereferences the current user's connection without a check, so a user must be logged on before
// this window does anything.
db::Connection& packageConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// Writes 1234.5 as "1,234.50" for the breakdown boxes, and boxValue has to strip that comma again.
// plainFormat gives "1234.50" for the labels, which showCaptions converts directly.
QString numberFormat(db::Currency c) { return report::formatValue(db::Value(c), QStringLiteral("#,##0.00")); }
QString plainFormat(db::Currency c) { return report::formatValue(db::Value(c), QStringLiteral("0.00")); }

// As the grid takes colours: red in the low byte, then green, then blue.
int shadeColour(PackageDeal::Shade s)
{
    // Light red (255, 128, 128) becomes 0x8080FF, the reverse of the byte order QColor uses for
    // its RGB values.
    const auto rgb = [](int r, int g, int b) { return r | (g << 8) | (b << 16); };
    switch (s) {
    case PackageDeal::Shade::Green: return rgb(207, 243, 218);
    case PackageDeal::Shade::Cyan: return rgb(0, 255, 255);
    case PackageDeal::Shade::LightRed: return rgb(255, 128, 128);
    case PackageDeal::Shade::None: break;
    }
    return rgb(255, 255, 255);
}

// Column 0 is the grid's fixed column (the Package List's used mark). Nothing is edited in these
// grids but the Actual Package's amounts and quantities, which its host unlocks.
ctlGrid* packageGrid(QWidget* parent, const QString& name, const QStringList& headings)
{
    auto* g = new ctlGrid(parent);
    g->setObjectName(name);
    g->SetCols(int(headings.size()));
    // One heading row and one data row, matching the single blank line a new PackageDeal holds.
    g->SetRows(2);
    for (int c = 0; c < g->Cols(); ++c)
        g->SetText(0, c, headings[c]);
    // Locks the data columns of all three grids; the constructor then opens columns 4 and 5 of
    // grdPackage again.
    for (int c = 1; c < g->Cols(); ++c)
        g->SetColumnLock(c, true);
    g->SetColWidth(0, ui::pixelsToTwips(14));
    // Indexed by column number. Entry 0 is a filler, since column 0 gets its width in pixels
    // above, and the bound of 10 in the loop keeps a wider grid inside the array.
    const int twips[] = {0, 900, 1100, 3200, 1200, 700, 1100, 700, 2200, 900};
    for (int c = 1; c < g->Cols() && c < 10; ++c)
        g->SetColWidth(c, twips[c]);
    // Amounts line up on the right under a heading that stays on the left like the others.
    g->SetColumnAlignment(4, Qt::AlignRight);
    g->SetFixedAlignment(4, Qt::AlignLeft);
    return g;
}

// Data row r goes to grid row r + 1, below the headings. Rows without a shade of their own count
// as None, which lets the other charges pass an empty list.
template <size_t N> void fill(ctlGrid* g, const std::vector<std::array<QString, N>>& rows,
                              const std::vector<PackageDeal::Shade>& shades)
{
    if (g->Rows() != int(rows.size()) + 1)
        g->SetRows(int(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r) {
        const PackageDeal::Shade s = r < shades.size() ? shades[r] : PackageDeal::Shade::None;
        const int row = int(r) + 1;
        for (size_t c = 0; c < N; ++c) {
            g->SetText(row, int(c), rows[r][c]);
            if (c > 0) {
                // Colour and weight are written for unshaded rows too; otherwise a row would keep
                // the shade of the line that stood there at the last render.
                g->SetCellBackColor(row, int(c), shadeColour(s));
                g->SetCellFontBold(row, int(c), s != PackageDeal::Shade::None);
            }
        }
    }
}

// Starts at "0.00" so that income can be computed before a search has filled the box.
QLineEdit* breakdownBox(QWidget* parent, const QString& name)
{
    auto* b = new QLineEdit(QStringLiteral("0.00"), parent);
    b->setObjectName(name);
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
    return b;
}

} // namespace

// Builds the controls, unlocks the two editable columns, lays everything out and connects the
// signals last. No database call is made here; loading waits for formLoad or the user.
frmPackageEntry::frmPackageEntry() : ui::Form(QStringLiteral("frmPackageEntry"))
{
    setWindowTitle(QStringLiteral(" All "));
    setMinimumSize(ui::twipsToPixels(15000), ui::twipsToPixels(8000));
    txtPackageCode = new QLineEdit(this);
    txtPackageCode->setObjectName(QStringLiteral("txtPackageCode"));
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setMaximumWidth(30);
    txtPackageName = new QLineEdit(this);
    txtPackageName->setObjectName(QStringLiteral("txtPackageName"));

    const QStringList lineHeadings = {QString(), QStringLiteral("RevenueID"), QStringLiteral("ItemCode"), QStringLiteral("Description"),
                                      QStringLiteral("Amount"), QStringLiteral("Quantiy"), QStringLiteral("RefNum"),
                                      QStringLiteral("Credit"), QStringLiteral("TransDate"), QString()};
    grdPackage = packageGrid(this, QStringLiteral("grdPackage"), lineHeadings);
    MSHFlexGrid1 = packageGrid(this, QStringLiteral("MSHFlexGrid1"), lineHeadings);
    grdDetails = packageGrid(this, QStringLiteral("grdDetails"),
                             {QStringLiteral("    "), QStringLiteral("RevID "), QStringLiteral(" Code    "),
                              QStringLiteral(" Description").leftJustified(66), QStringLiteral("Amount").leftJustified(17),
                              QStringLiteral("Qty "), QStringLiteral("Group Code ")});

    Command1 = new QPushButton(QStringLiteral("Load All "), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdModify = new QPushButton(QStringLiteral("Modify Package"), this);
    cmdModify->setObjectName(QStringLiteral("cmdModify"));
    cmdClearPackage = new QPushButton(QStringLiteral("ClearAll Package"), this);
    cmdClearPackage->setObjectName(QStringLiteral("cmdClearPackage"));
    Command2 = new QPushButton(QStringLiteral("Save"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    cmdBreakdown = new QPushButton(QStringLiteral("Breakdown"), this);
    cmdBreakdown->setObjectName(QStringLiteral("cmdBreakdown"));
    // Enter runs the search from the code box and confirms a figure in the grid, so it must not
    // press one of these buttons as well.
    for (QPushButton* b : {cmdSearch, Command1, cmdModify, cmdClearPackage, Command2, cmdBreakdown})
        b->setAutoDefault(false);

    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    lblActualPackage = label(QStringLiteral("lblActualPackage"), QString());
    lblPackageDeal = label(QStringLiteral("lblPackageDeal"), QString());
    LblPackage = label(QStringLiteral("LblPackage"), QStringLiteral("Package Deal"));
    LblPackageDiff = label(QStringLiteral("LblPackageDiff"), QString());
    Label3 = label(QStringLiteral("Label3"), QString());
    lblNote = label(QStringLiteral("lblNote"), QStringLiteral("Note: Please press Enter Key for every changes to verify/confirm"));
    // showCaptions makes the package caption and its difference visible once there are two totals
    // to compare.
    for (QLabel* hidden : {LblPackage, LblPackageDiff, Label3, lblNote})
        hidden->setVisible(false);

    picBreakdown = new QFrame(this);
    picBreakdown->setObjectName(QStringLiteral("picBreakdown"));
    picBreakdown->setFrameShape(QFrame::Box);
    auto* breakdown = new QGridLayout(picBreakdown);
    txtActual = breakdownBox(picBreakdown, QStringLiteral("txtActual"));
    txtCharged = breakdownBox(picBreakdown, QStringLiteral("txtCharged"));
    txtNotCharged = breakdownBox(picBreakdown, QStringLiteral("txtNotCharged"));
    txtDiscount = breakdownBox(picBreakdown, QStringLiteral("txtDiscount"));
    // Pairs each caption with its box. txtActual stands under "Package Amount": it holds the price
    // of the deal, not the total of the actual package.
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Package Amount", txtActual}, {"Charged", txtCharged}, {"Not charged", txtNotCharged}, {"Income (Discount)", txtDiscount}};
    for (int i = 0; i < 4; ++i) {
        breakdown->addWidget(new QLabel(QString::fromLatin1(boxes[i].first), picBreakdown), i, 0);
        breakdown->addWidget(boxes[i].second, i, 1);
    }
    picBreakdown->setVisible(false);

    // The cell editor is the grid's entry box over amounts and quantities: numbers only, a blank
    // entry checked too, and the user's first Enter already counts.
    grdPackage->SetSkipFirstValidate(false);
    for (int c : {4, 5}) {
        grdPackage->SetColumnLock(c, false);
        grdPackage->SetColumnFilter(c, 2);
        grdPackage->ValidateBlank(c, true);
    }
    // The editor is found by its object name inside the grid and used at once, so the grid must
    // already have created a child called txtEntry. eventFilter compares against this pointer.
    m_packageEntryBox = grdPackage->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    m_packageEntryBox->installEventFilter(this);

    auto* codeRow = new QGridLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Package Code"), this), 0, 0);
    codeRow->addWidget(txtPackageCode, 0, 1);
    codeRow->addWidget(cmdSearch, 0, 2);
    codeRow->addWidget(new QLabel(QStringLiteral("Package Name"), this), 1, 0);
    codeRow->addWidget(txtPackageName, 1, 1, 1, 2);
    auto* dropFrame = new QGroupBox(QStringLiteral("Double Click Grid to Drop"), this);
    (new QVBoxLayout(dropFrame))->addWidget(grdPackage);
    auto* returnFrame = new QGroupBox(QStringLiteral("DoubleClick Grid to Return"), this);
    (new QVBoxLayout(returnFrame))->addWidget(MSHFlexGrid1);
    auto* categoryFrame = new QGroupBox(QStringLiteral("Category"), this);
    (new QVBoxLayout(categoryFrame))->addWidget(grdDetails);
    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("Actual Package Total P"), this), 0, 0);
    totals->addWidget(lblActualPackage, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Package Deal Total P"), this), 1, 0);
    totals->addWidget(lblPackageDeal, 1, 1);
    totals->addWidget(LblPackage, 0, 2);
    totals->addWidget(LblPackageDiff, 1, 2);
    totals->addWidget(Label3, 0, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, cmdModify, cmdClearPackage, Command2, cmdBreakdown})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(codeRow);
    left->addWidget(dropFrame, 1);
    left->addLayout(totals);
    left->addWidget(returnFrame, 1);
    left->addWidget(lblNote);
    left->addWidget(picBreakdown);
    left->addLayout(buttons);
    auto* page = new QHBoxLayout(this);
    page->addLayout(left, 1);
    page->addWidget(categoryFrame, 1);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    // Enter in the code box takes the same path as the search button.
    connect(txtPackageCode, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdClearPackage, &QPushButton::clicked, this, [this] { cmdClearPackage_Click(); });
    connect(cmdModify, &QPushButton::clicked, this, [this] { cmdModify_Click(); });
    connect(cmdBreakdown, &QPushButton::clicked, this, [this] { cmdBreakdown_Click(); });
    connect(grdPackage, &ctlGrid::DblClick, this, [this] { grdPackage_DblClick(grdPackage->Row()); });
    connect(MSHFlexGrid1, &ctlGrid::DblClick, this, [this] { MSHFlexGrid1_DblClick(MSHFlexGrid1->Row()); });
    connect(grdPackage, &ctlGrid::EnterCell, this, [this](bool* cancel) { grdPackage_EnterCell(cancel); });
    connect(grdPackage, &ctlGrid::ValidateEntry, this, [this](bool* cancel) { grdPackage_ValidateEntry(cancel); });
    connect(grdPackage, &ctlGrid::AfterValidate, this, [this] { grdPackage_AfterValidate(); });
    connect(grdPackage, &ctlGrid::MouseDown, this, [this](int button) {
        if (button == 2)
            grdPackage_RightButton(grdPackage->Row());
    });
    // Shows the blank starting rows, so the grids match m_deal before anything is loaded.
    render();
}

frmPackageEntry::~frmPackageEntry() = default;

void frmPackageEntry::setIDNum(const QString& id)
{
    m_idnum = id;
    m_inPatient = db::isNumeric(id);
}

// With code and name already filled in, the search runs without a click. The snapshot comes after
// it, so that what the search loaded does not count as the user's unsaved work.
void frmPackageEntry::formLoad()
{
    m_deal.FirstRowFlag = 0;
    if (!txtPackageCode->text().isEmpty() && !txtPackageName->text().isEmpty())
        cmdSearch_Click();
    m_loaded.take(*this);
}

void frmPackageEntry::formQueryUnload(bool& cancel, ui::UnloadMode mode)
{
    // The window has no Cancel: Escape and the close box unload it, and a package being worked
    // on is not lost without a question (the program's own end asks nothing, as elsewhere).
    if (mode != ui::UnloadMode::AppWindows && !m_loaded.mayLeave(*this, windowTitle()))
        cancel = true;
}

// Drops the search helper with the window; cmdSearch_Click makes a new one when it finds none.
void frmPackageEntry::formUnload() { m_help.reset(); }

// Copies one way, from m_deal to the grids. Code that changes lines, items or shades has to call
// it, or the screen keeps showing the old state.
void frmPackageEntry::render()
{
    fill(grdPackage, m_deal.actual, m_deal.actualShade);
    fill(MSHFlexGrid1, m_deal.other, {});
    fill(grdDetails, m_deal.items, m_deal.itemShade);
}

// Sums m_deal, not the grid's text, and writes the total twice: the label feeds showCaptions and
// txtCharged feeds computeIncome. It therefore has to run before either of them.
void frmPackageEntry::LoadGridPack()
{
    const db::Currency total = m_deal.actualTotal();
    lblActualPackage->setText(plainFormat(total));
    txtCharged->setText(numberFormat(total));
}

void frmPackageEntry::flexGridLoadPack() { Label3->setText(m_deal.otherTotal().withLeadingBlank()); }

// A null gross counts as a price of zero. m_dealPrice keeps the value as read for the save, while
// the label and txtActual get it as text with two decimals.
bool frmPackageEntry::grdDetailsLoad()
{
    db::Recordset rs = packageConnection().open(
        QStringLiteral("select top 1 TotalGross as PackageGross from build_file..tbcoadmpackage_items where packageid =") +
        db::quoted(txtPackageCode->text()));
    if (rs.eof())
        return false;
    const db::Value gross = rs.field(QStringLiteral("PackageGross"));
    m_dealPrice = gross.isNull() ? db::Currency{} : gross.toCurrency();
    lblPackageDeal->setText(plainFormat(m_dealPrice));
    txtActual->setText(numberFormat(m_dealPrice));
    return true;
}

void frmPackageEntry::Load_PackageDetails(const QString& id)
{
    db::Connection& c = packageConnection();
    // The items are read completely before the second procedure runs, so the grid shows them as
    // they were ahead of that call. setItems also clears the old shades.
    m_deal.setItems(PackageDeal::itemsFrom(c.open(QStringLiteral("BILLING..spPre_SearchPackageDetailsII ") + db::quoted(id))));
    c.execute(QStringLiteral("BILLING..spPre_SearchPackageDetails_WithUpdate ") + db::quoted(id));
    ui::setMousePointer(ui::Pointer::Default);
}

// Replaces the actual package outright, so moves and edits not yet saved are gone. It neither
// renders nor totals; its callers do that.
void frmPackageEntry::Load_ActualPackage()
{
    m_deal.setActual(PackageDeal::linesFrom(packageConnection().open(QStringLiteral("BILLING..spPre_MyPackage ") + db::quoted(m_idnum) +
                                                                     QLatin1Char(',') + db::quoted(txtPackageCode->text()))));
}

void frmPackageEntry::LoadGridActual()
{
    Load_ActualPackage();
    render();
    LoadGridPack();
}

// Reads both figures back from the labels, so LoadGridPack and grdDetailsLoad must have written
// them first.
void frmPackageEntry::showCaptions()
{
    const PackageDeal::Captions c = PackageDeal::captions(ModAR::ToCurrency(lblActualPackage->text()),
                                                          ModAR::ToCurrency(lblPackageDeal->text()));
    LblPackage->setText(c.package);
    LblPackageDiff->setText(c.difference);
    LblPackage->setVisible(true);
    LblPackageDiff->setVisible(true);
}

// Without removing the comma, "1,234.50" would not go in as a plain number. text() returns a copy,
// so the box itself is unchanged.
db::Currency frmPackageEntry::boxValue(const QLineEdit* box) const { return ModAR::ToCurrency(box->text().remove(QLatin1Char(','))); }

// Needs all three boxes up to date: "900.00" charged, "300.00" not charged and a package amount of
// "1,000.00" put "200.00" in the income box.
void frmPackageEntry::computeIncome()
{
    txtDiscount->setText(numberFormat(PackageDeal::income(boxValue(txtCharged), boxValue(txtNotCharged), boxValue(txtActual))));
}

// Opens the pick list, then reloads and recomputes whether or not a package was chosen. The helper
// is created at the first search and kept until the window unloads.
void frmPackageEntry::cmdSearch_Click()
{
    if (!m_help)
        m_help = std::make_unique<clsHELP>();
    const QString code = txtPackageCode->text().trimmed();
    // The two queries differ in their first argument alone; both narrow the list by the typed code
    // and the patient's gender.
    m_help->sqlQuery = QStringLiteral("Build_file.dbo.Help_SearchAdmPackage '1', ") + db::quoted(code) + QLatin1Char(',') +
                       db::quoted(Gender);
    m_help->SQLQuerySearch = QStringLiteral("Build_file.dbo.Help_SearchAdmPackage '2', ") + db::quoted(code) + QLatin1Char(',') +
                             db::quoted(Gender);
    m_help->HelpCaption = QStringLiteral("List Of Packages ");
    if (m_help->Help_FindItem(code, QString())) {
        txtPackageCode->setText(m_help->ItemCode);
        txtPackageName->setText(m_help->ItemDescription);
        // Remembered separately from the box, because the user can retype the code afterwards; the
        // save compares the two.
        m_foundPackage = m_help->ItemCode.trimmed();
        Load_PackageDetails(m_help->ItemCode);
    }
    Load_ActualPackage();
    LoadGridPack();
    grdDetailsLoad();
    // Needs the items and the actual package both loaded, as it compares them. The not-charged sum
    // and the income below depend on these marks in turn.
    m_deal.markUsed(frmHelpSearch::isSelectOk);
    render();
    LoadGridPack();
    showCaptions();
    txtNotCharged->setText(numberFormat(m_deal.notCharged()));
    computeIncome();
}

void frmPackageEntry::Command1_Click()
{
    try {
        // The query runs before setOther is entered, so an error leaves the other charges as they
        // were. The lines are matched against the actual package held at this moment.
        m_deal.setOther(PackageDeal::linesFrom(
            packageConnection().open(QStringLiteral("BILLING..spLoadAllPackageII ") + db::quoted(m_idnum.trimmed()))));
    } catch (const db::Error&) {
        // "Load All " passes over a failing step.
    }
    render();
    flexGridLoadPack();
}

void frmPackageEntry::cmdBreakdown_Click() { picBreakdown->setVisible(!picBreakdown->isVisible()); }

// Nothing in the grid changes here. Whether a cell opens depends on ModVELK::PackageOverride,
// which is read anew each time a cell is entered.
void frmPackageEntry::cmdModify_Click() { ui::form<frmPassword>().showModeless(); }

void frmPackageEntry::grdPackage_DblClick(int row)
{
    LoadGridPack();
    const PackageDeal::Moved moved = m_deal.moveToOther(row - 1);
    if (moved == PackageDeal::Moved::Nothing)
        return;
    render();
    LoadGridPack();
    flexGridLoadPack();
    showCaptions();
    // Uses the not-charged figure from the last marking; a move does not remake the marks, but the
    // save does.
    computeIncome();
}

// Returns a line to the actual package and refreshes the same figures as the move the other way,
// in the same order, since captions and income read what the totals wrote.
void frmPackageEntry::MSHFlexGrid1_DblClick(int row)
{
    LoadGridPack();
    if (m_deal.moveToActual(row - 1) == PackageDeal::Moved::Nothing)
        return;
    render();
    LoadGridPack();
    flexGridLoadPack();
    showCaptions();
    computeIncome();
}

// A click on the heading is taken as a click on the first line, and column 0 is ignored. ShowEntry
// just asks for the box; grdPackage_EnterCell may still refuse it.
void frmPackageEntry::grdPackage_Click(int row, int col)
{
    if (row < 1)
        row = 1;
    if (row >= grdPackage->Rows() || col < 1 || col >= grdPackage->Cols())
        return;
    grdPackage->SetRow(row);
    grdPackage->SetCol(col);
    grdPackage->ShowEntry();
}

// Every cell the grid is about to open: the row or column changed, so the actual total is
// recomputed; the box opens over amounts and quantities only, and only with the override.
void frmPackageEntry::grdPackage_EnterCell(bool* cancel)
{
    LoadGridPack();
    const int col = grdPackage->Col();
    *cancel = !ModVELK::PackageOverride || (col != 4 && col != 5) || !editedCell();
}

// Translates the grid's current cell into the string behind it in m_deal, or null outside the
// amount and quantity columns and the lines. The pointer is good until the lines are next moved or
// reloaded, so callers fetch it fresh and do not keep it.
QString* frmPackageEntry::editedCell()
{
    const int row = grdPackage->Row(), col = grdPackage->Col();
    if (row < 1 || row > int(m_deal.actual.size()) || (col != 4 && col != 5))
        return nullptr;
    return &m_deal.actual[size_t(row - 1)][size_t(col)];
}

// Checks the entry but does not touch m_deal. An accepted figure waits in m_confirmed until
// grdPackage_AfterValidate stores it.
void frmPackageEntry::grdPackage_ValidateEntry(bool* cancel)
{
    const bool confirmed = m_enterPressed && ModVELK::PackageOverride;
    // Enter counts for one validation. Both this flag and the previous figure are cleared before
    // any return, so neither can confirm a later entry.
    m_enterPressed = false;
    m_confirmed.reset();
    const QString* cell = editedCell();
    if (!cell)
        return;
    if (!confirmed) {
        // Leaving the box any other way than by Enter drops what was typed.
        grdPackage->SetTextEntry(*cell);
        return;
    }
    const QString text = grdPackage->TextEntry().trimmed();
    // A refused entry sets cancel and leaves m_confirmed empty, so the line keeps its old figure.
    if (!db::isNumeric(text)) {
        ui::msgBox(QStringLiteral("Please enter a number."), ui::Exclamation, QStringLiteral("MESSAGE"));
        *cancel = true;
        return;
    }
    // An amount typed as 12.5 is kept as "12.50"; a quantity stays as typed apart from outer
    // blanks.
    m_confirmed = grdPackage->Col() == 4 ? fixedAmount(text) : text;
}

// The grid wrote the entry in its own number format; the cell shows the deal's instead.
void frmPackageEntry::grdPackage_AfterValidate()
{
    QString* cell = editedCell();
    if (!cell)
        return;
    // The one place where a typed figure enters m_deal. The total is recomputed after the
    // assignment, so that it includes the new amount.
    if (m_confirmed) {
        *cell = *m_confirmed;
        m_confirmed.reset();
        LoadGridPack();
        // After Enter the box stays on its cell rather than moving on to the next column.
        grdPackage->SetNextColumn(grdPackage->Col());
    }
    // Runs for unconfirmed entries too, putting the stored text back over whatever the grid wrote.
    grdPackage->SetText(grdPackage->Row(), grdPackage->Col(), *cell);
}

// Sees the keys of the grid's entry box before the box does. Returning true swallows a key,
// returning false lets the box handle it.
bool frmPackageEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_packageEntryBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The editor's keys work only while the override is granted.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!ModVELK::PackageOverride)
                return true;
            // The filter runs ahead of the grid's own handling, so the flag is already set when
            // grdPackage_ValidateEntry asks whether Enter was pressed.
            m_enterPressed = true;
            return false;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Moving the current cell closes the box unwritten; it opens again on the new row.
            const int row = grdPackage->Row() + (key == Qt::Key_Up ? -1 : 1);
            // Row 0 is the heading and Rows() is one past the end, so Up on the first line and
            // Down on the last do nothing but are still swallowed.
            if (ModVELK::PackageOverride && row >= 1 && row < grdPackage->Rows()) {
                grdPackage->SetRow(row);
                grdPackage->ShowEntry();
            }
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Returns true only after the commit, when the window has been unloaded. Each refusal or failure
// before that returns false and leaves the window open with its contents.
bool frmPackageEntry::Command2_Click()
{
    // A figure typed in its cell counts when Save is pressed by its shortcut from the cell.
    if (!grdPackage->CommitEntry())
        return false;
    // The deal is saved for a package the search found, with figures recomputed from the grids.
    if (m_foundPackage.isEmpty() || m_foundPackage.compare(txtPackageCode->text().trimmed(), Qt::CaseInsensitive) != 0) {
        // Reached without a search and also when the code was changed after one: with PK01 found,
        // PK02 in the box stops here, while pk01 goes through.
        ui::msgBox(QStringLiteral("Please choose a package before saving."), ui::Exclamation, QStringLiteral("MESSAGE"));
        txtPackageCode->setFocus();
        return false;
    }
    LoadGridPack();
    // Lines may have moved since the search, so the marks are remade before notCharged is read.
    // Passing false affects the shading alone, not the sums.
    m_deal.markUsed(false);
    render();
    // Taken straight from m_deal, not from the boxes, so the saved figures do not pass through
    // formatted text.
    const db::Currency charged = m_deal.actualTotal();
    const db::Currency notCharged = m_deal.notCharged();
    txtNotCharged->setText(numberFormat(notCharged));
    LoadGridPack();
    showCaptions();
    computeIncome();

    PackageSave save;
    save.IDNum = m_idnum;
    save.inPatient = m_inPatient;
    save.HospNum = HospNum;
    save.Room = Room;
    save.AccountNum = AccountNum;
    save.packageCode = txtPackageCode->text();
    save.packageName = txtPackageName->text();
    save.actualTotal = charged;
    save.dealPrice = m_dealPrice;
    save.notCharged = notCharged;
    save.income = PackageDeal::income(charged, notCharged, m_dealPrice);
    save.employeeCode = ModVELK::EmployeeCode;
    save.chargeUnusedItems = ModVELK::HospitalInfo.isChargeUnusedPackageItems;
    // Picks the items without a used mark and leaves out the blank placeholder row, which has
    // neither revenue code nor item code.
    for (const PackageDeal::Item& i : m_deal.items)
        if (i[0].isEmpty() && !(i[1].trimmed().isEmpty() && i[2].trimmed().isEmpty()))
            save.unused.push_back(i);
    // Blank rows may be among these lines; PackageSave::statements skips them.
    save.lines = m_deal.actual;
    try {
        // Its scope ends with the try block, so the busy pointer is gone before either message
        // appears.
        ui::BusyPointer busy;
        save.run(packageConnection());
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The package deal was not saved."), e, QStringLiteral("Error"), u"adjustments");
        return false;
    }
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Information);
    // Renewed before unload, because formQueryUnload compares against this snapshot and would
    // otherwise ask about entries that have just been saved.
    m_loaded.take(*this);
    unload();
    return true;
}

// Deletes the stored lines first and then reloads from the database. If the delete fails, the
// window keeps what it shows.
void frmPackageEntry::cmdClearPackage_Click()
{
    try {
        PackageSave::clearAll(packageConnection(), m_idnum);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The package lines were not cleared."), e, QStringLiteral("Error"), u"adjustments");
        return;
    }
    ui::setMousePointer(ui::Pointer::Default);
    // The actual package must be reloaded before Command1_Click at the end, which subtracts its
    // lines from the other charges.
    LoadGridActual();
    const QStringList layout = {QStringLiteral("    "), QStringLiteral("RevID "), QStringLiteral(" Code    "),
                                QStringLiteral(" Description").leftJustified(66), QStringLiteral("Amount").leftJustified(17),
                                QStringLiteral("Qty "), QStringLiteral(" RefNum   ")};
    // Rewrites the first seven headings; columns 7 to 9 keep the ones they were built with.
    for (int c = 0; c < int(layout.size()); ++c)
        grdPackage->SetText(0, c, layout[c]);
    Command1_Click();
}

// Changes the line in memory: the reference number becomes "0" and the shade goes. The database
// sees this when the package is saved, as cell 6 is among the values sent.
void frmPackageEntry::grdPackage_RightButton(int row)
{
    if (row < 1 || row > int(m_deal.actual.size()))
        return;
    m_deal.actualShade[size_t(row - 1)] = PackageDeal::Shade::None;
    m_deal.actual[size_t(row - 1)][6] = QStringLiteral("0");
    render();
}

// Adds the amounts of the items whether marked as used or not, unlike notCharged. The text starts
// with a blank, as in " 1,234.50".
QString frmPackageEntry::Sum_AmountsDetails() const
{
    std::int64_t sum = 0;
    for (const PackageDeal::Item& i : m_deal.items)
        sum += ModAR::ToCurrency(i[4]).tenThousandths();
    return QLatin1Char(' ') + report::formatValue(db::Value(db::Currency::fromTenThousandths(sum)), QStringLiteral("##,###,##0.00"));
}

// An unknown package leaves both boxes as they were. Filling them does not count as a search:
// m_foundPackage stays unset, so saving still needs one. Called before the window loads, it makes
// formLoad run that search.
void frmPackageEntry::Fill_Packages(const QString& packageID)
{
    db::Recordset rs = packageConnection().open(QStringLiteral("Prepaid..spPre_GetPackage ") + db::quoted(packageID));
    if (rs.eof())
        return;
    txtPackageCode->setText(rs.field(QStringLiteral("PackageId")).text());
    txtPackageName->setText(rs.field(QStringLiteral("Package")).text());
}

// Prefers the stored transaction and falls back to the package procedure when there is none. Both
// results go through linesFrom, so their columns must come in the same order. The marks are not
// remade here.
void frmPackageEntry::Load_SavedActualPackage()
{
    db::Recordset rs = packageConnection().open(QStringLiteral("Billing..SearchPackageTransaction ") + db::quoted(m_idnum.trimmed()) +
                                                QLatin1Char(',') + db::quoted(txtPackageCode->text()));
    if (rs.eof())
        Load_ActualPackage();
    else
        m_deal.setActual(PackageDeal::linesFrom(rs));
    render();
    LoadGridPack();
}

// Arguments go by position, so the order here must match the procedure and not the parameter
// list's look. The quantity is the one value sent unquoted.
QString frmPackageEntry::saveBillingChargesStatement(const QString& hospNum, const QString& idnum, const QString& requestNum,
                                                     const QString& itemID, db::Currency amount, const QString& doctorID,
                                                     const QString& userID, const QString& refNum, const QString& accountNum,
                                                     const QString& revenueID, const QString& packageID, int quantity)
{
    const QString sep = QStringLiteral(", ");
    return QStringLiteral("PrePaid..spPre_SaveBillingChargesAndDepartmentsMaster  ") + db::quoted(hospNum) + sep + db::quoted(idnum) +
           sep + db::quoted(requestNum) + sep + db::quoted(itemID) + sep + db::quoted(amount.withLeadingBlank()) + sep +
           db::quoted(doctorID) + sep + db::quoted(userID) + sep + db::quoted(refNum) + sep + db::quoted(accountNum) + sep +
           db::quoted(revenueID) + sep + db::quoted(packageID) + sep + ModVELK::Str(double(quantity));
}

// Sends a single statement with no transaction of its own; a db::Error goes on to the caller.
void frmPackageEntry::SavePackage_ToBillingandMaster(const QString& strHospNum, const QString& strIDNum, const QString& strRequestnum,
                                                     const QString& strItemID, db::Currency dblAmount, const QString& strDoctorID,
                                                     const QString& mvarUserID, const QString& strRefNum,
                                                     const QString& strAccountNum, const QString& strRevenueID,
                                                     const QString& strPackageID, int intQty)
{
    packageConnection().execute(saveBillingChargesStatement(strHospNum, strIDNum, strRequestnum, strItemID, dblAmount, strDoctorID,
                                                            mvarUserID, strRefNum, strAccountNum, strRevenueID, strPackageID,
                                                            intQty));
}

// Ties the window's name to a factory in the catalogue. The name is the same one the constructor
// passes to ui::Form, so the two have to change together.
const ui::CatalogEntry frmPackageEntryEntry(QStringLiteral("frmPackageEntry"), [] { return std::make_unique<frmPackageEntry>(); });

} // namespace adjustments
