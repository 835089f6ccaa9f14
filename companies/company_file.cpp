/*
 * Shows the company file as a searchable list with the details of the current company below it.
 * Activate() fills the list through loadList(), and loadRecord() reads one company by the code in
 * the current row and fills the boxes. The key handlers for the search box and the list first move
 * the current row and then have the record loaded, with eventFilter() deciding which keys still
 * reach the control. One field table drives both the building and the filling of the boxes, so the
 * two stay in step.
 */
#include "companies/company_file.h"
#include "companies/company_reports.h"
#include "app/modcompany.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/suite/current_user.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const ui::CatalogEntry companyFileEntry(QStringLiteral("frmCompanyBF"), [] { return std::make_unique<frmCompanyBF>(); });

db::Connection& companyConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// The record's fields: label, box, the record column that fills it.
struct Field {
    // Null for a box that shows the description of the code before it; that box goes on the same
    // row and gets no label of its own.
    const char* label;
    // Serves as the box's object name and as its key in m_fields, so it must be unique.
    const char* name;
    // Looked up by name in the result of companyRecord(), which therefore has to return this
    // column.
    const char* column;
};
// The order is the order on screen: a field without a label must come right after the field whose
// row it shares.
const Field kFields[] = {
    {"Account Code", "txtAccountNum", "AccountNum"}, {"Company Name", "txtCompany", "Company"},
    {"Business Class", "txtClassID", "Class"},       {nullptr, "txtClass", "Description"},
    {"House Street", "txtStreet", "Housestreet"},    {"Barangay", "txtBarangay", "Barangay"},
    {"Province", "txtProvinceID", "ZipCode"},        {nullptr, "txtProvince", "Province"},
    {"Contact Person", "txtContactPerson", "ContactPerson"}, {"Officer", "txtOfficer", "Officer"},
    {"Credit Limit", "txtCreditLimit", "CreditLimit"}, {"Discount(%)", "txtDiscount", "CompanyDiscount"},
    {"Card Code", "txtCardCode", "CardCode"},        {"Employee ID", "txtEmployeeID", "EmployeeID"},
    {"TIN", "txtTin", "TIN"},                        {"VAT", "txtVAT", "VAT"},
    {"Tel. No.", "txtPhone", "Phone"},               {"Fax No.", "txtFAX", "Fax"},
    {"Position", "txtPosition", "Position"},
};

// A record value as plain text: amounts as their own digits, Null as nothing.
QString plainText(const db::Value& v)
{
    if (v.isNull() || v.isEmpty())
        return {};
    if (v.type() == db::VarType::Currency || v.type() == db::VarType::Double) {
        QString t = QString::number(v.toDouble(), 'f', 4);
        // Cuts trailing zeros and then the point, and stops once no point is left, so whole
        // numbers keep their zeros: 12.5000 becomes 12.5, and 1500.0000 becomes 1500.
        while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
            t.chop(1);
        return t;
    }
    return v.text();
}

} // namespace

frmCompanyBF::frmCompanyBF() : ui::Form(QStringLiteral("frmCompanyBF"))
{
    setWindowTitle(QStringLiteral("Company"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    auto* lblSearch = new QLabel(QStringLiteral("&Search"), this);
    lblSearch->setBuddy(txtSearch);
    ChkCode = new QCheckBox(QStringLiteral("Code"), this);
    ChkCode->setObjectName(QStringLiteral("ChkCode"));
    lblRecordNum = new QLabel(this);
    lblRecordNum->setObjectName(QStringLiteral("lblRecordNum"));
    lblMode = new QLabel(QStringLiteral("( VIEW )"), this);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    auto* top = new QHBoxLayout;
    top->addWidget(lblSearch);
    top->addWidget(txtSearch, 1);
    top->addWidget(ChkCode);
    top->addWidget(new QLabel(QStringLiteral("Record No."), this));
    top->addWidget(lblRecordNum);
    top->addWidget(lblMode);

    Grid1 = new QTableWidget(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->setVisible(false);
    Grid1->setMinimumHeight(220);

    frameCompany = new QGroupBox(QStringLiteral("Company Information"), this);
    frameCompany->setObjectName(QStringLiteral("frameCompany"));
    auto* fields = new QGridLayout(frameCompany);
    int row = 0, col = 0;
    for (size_t i = 0; i < std::size(kFields); ++i) {
        const Field& f = kFields[i];
        auto* box = new QLineEdit(frameCompany);
        box->setObjectName(QLatin1String(f.name));
        box->setReadOnly(true);
        m_fields[QLatin1String(f.name)] = box;
        if (f.label) {
            // The first field keeps row 0; each later labelled field moves down one row before it
            // is placed.
            if (i > 0) {
                // Two columns of fields: the first half left, the rest right.
                if (++row > 7 && col == 0) {
                    // The first eight labelled fields, Account Code to Officer, take rows 0 to 7.
                    // Credit Limit would be row 8, so it starts again at row 0 in column 3. The
                    // wrap happens only once: Position, the last field, stays in the right half on
                    // row 8.
                    row = 0;
                    col = 3;
                }
            }
            fields->addWidget(new QLabel(QLatin1String(f.label), frameCompany), row, col);
            fields->addWidget(box, row, col + 1);
        } else {
            fields->addWidget(box, row, col + 2);
        }
        if (QLatin1String(f.name) == QLatin1String("txtClassID") || QLatin1String(f.name) == QLatin1String("txtProvinceID")) {
            auto* help = new QPushButton(QStringLiteral("..."), frameCompany);
            help->setObjectName(QLatin1String(f.name) == QLatin1String("txtClassID") ? QStringLiteral("cmdClassHelp")
                                                                                     : QStringLiteral("cmdZipcodeHelp"));
            help->setMaximumWidth(28);
            fields->addWidget(help, row, col + 2, Qt::AlignRight);
        }
    }
    chkActive = new QCheckBox(QStringLiteral("Active"), frameCompany);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    fields->addWidget(chkActive, row + 1, col + 1);
    // The boxes are read-only, but a check box has no such setting; disabling the whole group is
    // what keeps the user from changing Active.
    frameCompany->setEnabled(false);

    cmdCancel = new QPushButton(QStringLiteral("Can&cel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdRefresh = new QPushButton(QStringLiteral("Re&fresh"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdExit = new QPushButton(QStringLiteral("E&XIT"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdExit);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(Grid1, 1);
    page->addWidget(frameCompany);
    page->addLayout(buttons);

    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Reads only the current company again; the list keeps the rows it has.
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { loadRecord(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { unload(); });
    connect(Grid1, &QTableWidget::cellClicked, this, [this] {
        if (currentRow() > 0)
            loadRecord();
    });
    // A change of row updates only the counter. Code that moves the row has to call loadRecord()
    // itself, or the boxes go on showing the previous company.
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this] { writeCounter(); });
    txtSearch->installEventFilter(this);
    Grid1->installEventFilter(this);
}

void companies::OpenCompanyFile() { ui::form<frmCompanyBF>().showModal(); }

// Rows count from 1 in this class's own methods. Qt's -1 for no current cell becomes 0, which is
// why callers test for a value above 0.
int frmCompanyBF::currentRow() const { return Grid1->currentRow() + 1; }

int frmCompanyBF::rowCount() const { return Grid1->rowCount(); }

// An unknown field name gives an empty string, the same as an empty box.
QString frmCompanyBF::fieldText(const QString& name) const
{
    auto it = m_fields.find(name);
    return it == m_fields.end() ? QString() : it->second->text();
}

// Takes a row counted from 1 but a column counted from 0, and gives an empty string where the grid
// has no item.
QString frmCompanyBF::cell(int row, int column) const
{
    const QTableWidgetItem* item = Grid1->item(row - 1, column);
    return item ? item->text() : QString();
}

void frmCompanyBF::formActivate() { Activate(); }

void frmCompanyBF::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window from any of its controls.
    if (event->key() == Qt::Key_Escape) {
        cancel(); // what the Cancel button does
        return;
    }
    ui::Form::keyPressEvent(event);
}

// Reloads the list on every call, but picks the first row and loads its record only once. Later
// calls leave the boxes alone and rely on loadList() to restore the row.
void frmCompanyBF::Activate()
{
    loadList();
    if (Grid1->rowCount() == 0)
        return;
    // Cleared only after a list with rows has arrived, so an empty file leaves the first-time step
    // for the next activation.
    if (m_firstActivation) {
        m_firstActivation = false;
        moveTo(1, false);
        loadRecord();
    }
    writeCounter();
}

void frmCompanyBF::loadList()
{
    db::Recordset rs = companies::companyList(companyConnection());
    if (rs.eof()) {
        rs.close();
        Grid1->setRowCount(0);
        ui::msgBox(QStringLiteral("The company build file has no records."), ui::Information, QStringLiteral("Notification"));
        return;
    }
    // Has to be read before the rows are removed, since emptying the grid also loses the current
    // row.
    const int keep = Grid1->currentRow();
    Grid1->setRowCount(0);
    ModCompany::SetGridHeader(Grid1, 5, QStringLiteral("Company?Code?Business Class?Status?"));
    int r = 0;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        Grid1->insertRow(r);
        Grid1->setItem(r, 0, new QTableWidgetItem());
        // Column 0 is an empty cell, hidden further down, so the company name lands in column 1
        // and the code in column 2, where loadRecord() and the search expect them.
        for (int c = 0; c < 4 && c < rs.fieldCount(); ++c)
            Grid1->setItem(r, c + 1, new QTableWidgetItem(rs.field(c).text()));
    }
    rs.close();
    ModCompany::SetGridAlignment(Grid1, QStringLiteral("<|<|>|<|<"));
    const int widths[5] = {0, 4000, 1400, 3500, 1200};
    // Widths are in twips, 1440 to the inch, turned into pixels at 96 to the inch with the
    // fraction dropped: 4000 gives 266 and 1400 gives 93.
    for (int c = 0; c < 5; ++c)
        Grid1->setColumnWidth(c, widths[c] * 96 / 1440);
    Grid1->setColumnHidden(0, true);
    ModCompany::FitGridWidth(Grid1, 5, 0);
    // The place is kept by row number, not by company code. If the new list is too short for it,
    // no row is chosen here.
    if (keep >= 0 && keep < Grid1->rowCount())
        Grid1->setCurrentCell(keep, 1);
}

// Finds the company by the code in column 2 of the current row. It does nothing without a current
// row, and if no record comes back the boxes keep what they held.
void frmCompanyBF::loadRecord()
{
    const int row = currentRow();
    if (row <= 0)
        return;
    db::Recordset rs = companies::companyRecord(companyConnection(), ModCompany::CleanUpper(cell(row, 2)));
    if (!rs.eof()) {
        for (const Field& f : kFields)
            m_fields[QLatin1String(f.name)]->setText(plainText(rs.field(QLatin1String(f.column))));
        // Only a status of "A" ticks the box; any other value, or none, clears it.
        chkActive->setChecked(ModCompany::CleanUpper(rs.field(QStringLiteral("Status")).text()) == QLatin1String("A"));
    }
    rs.close();
}

void frmCompanyBF::moveTo(int row, bool scrollTop) { ModCompany::SelectGridRow(Grid1, row, scrollTop); }

void frmCompanyBF::writeCounter()
{
    // With an empty list the label keeps its last text.
    if (Grid1->rowCount() == 0)
        return;
    lblRecordNum->setText(QStringLiteral("[%1]  out of  [%2]").arg(currentRow()).arg(Grid1->rowCount()));
}

// Passes its answer back through keyAscii: 0 means the key is refused, and a changed value means
// eventFilter() inserts that character instead of the typed one.
void frmCompanyBF::txtSearch_KeyPress(int& keyAscii)
{
    // The text without the new key, because the filter runs before the box takes it; this is why
    // the search below gets the text and the key separately.
    const QString box = txtSearch->text();
    if (ModCompany::FilterKey(ModCompany::Digits() + ModCompany::Letters() + QStringLiteral(",.-/ "), keyAscii) == 0
        || ModCompany::FilterSearchKey(box, keyAscii) == 0) {
        keyAscii = 0;
        return;
    }
    const bool byCode = ChkCode->isChecked();
    // Searches column 2 when Code is ticked and the company name in column 1 otherwise. A result
    // of 0 means no row matched, and the current row then stays.
    const int found = ModCompany::SearchKeyRow(Grid1, byCode ? 2 : 1, box, keyAscii, byCode);
    if (found)
        moveTo(found, true);
    // Enter may still move to a match, but it does not load the record.
    if (keyAscii != 13)
        loadRecord();
}

// Lets the user walk the list while the focus stays in the search box. Returns true when the key
// is used up, so that the box does not see it.
bool frmCompanyBF::txtSearch_KeyDown(int key)
{
    const int row = currentRow(), last = Grid1->rowCount();
    bool used = false;
    switch (key) {
    case Qt::Key_Escape:
        cancel(); // what the Cancel button does
        return true;
    case Qt::Key_Down:
        if (row < last)
            moveTo(row + 1, false);
        used = true;
        break;
    case Qt::Key_Up:
        if (row <= 2)
            moveTo(1, false);
        else
            moveTo(row - 1, false);
        used = true;
        break;
    case Qt::Key_PageUp:
        // Moves up 11 rows, or to the first row when that is near: row 20 goes to 9, row 14 to 3,
        // and row 13 to 1.
        moveTo(row - 12 > 1 ? row - 11 : 1, false);
        used = true;
        break;
    case Qt::Key_PageDown:
        // The same step downwards, ending at the last row: in a list of 30, row 18 goes to 29 and
        // row 19 to 30.
        moveTo(row + 12 <= last ? row + 11 : last, false);
        used = true;
        break;
    default:
        break;
    }
    // Left, Right, Home and End do not move the row here. They reload the record, but `used` stays
    // false, so they still move the caret in the box.
    static const int navigation[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                     Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    if (currentRow() > 0 && std::find(std::begin(navigation), std::end(navigation), key) != std::end(navigation))
        loadRecord();
    writeCounter();
    return used;
}

bool frmCompanyBF::Grid1_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const int last = Grid1->rowCount();
    if (key == Qt::Key_Escape) {
        cancel(); // what the Cancel button does
        return true;
    }
    bool used = false;
    // On an empty list these keys are not used up and go on to the grid.
    if ((key == Qt::Key_Home || key == Qt::Key_End) && last > 0) {
        moveTo(key == Qt::Key_Home ? 1 : last, true);
        used = true;
    } else if (((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
               && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        // Qt's key codes for A to Z and 0 to 9 equal their character codes, so the key can serve
        // as the search text for the company column. Keys held with Shift, Ctrl or Alt were ruled
        // out above and pass through.
        moveTo(ModCompany::FindGridRow(Grid1, 1, QString(QChar(key))), true);
        used = true;
    }
    return used;
}

bool frmCompanyBF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == txtSearch) {
            // Movement keys and Escape are tried first; only a key that was not used there is
            // treated as typed text.
            if (txtSearch_KeyDown(k->key()))
                return true;
            const QString typed = k->text();
            // Turns the Qt key into the character code txtSearch_KeyPress() works with. A key that
            // gives no single character, such as a function key, becomes -1 and skips the search.
            int ascii = k->key() == Qt::Key_Backspace ? 8
                      : k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ? 13
                      : k->key() == Qt::Key_Tab ? 9
                      : typed.size() == 1 ? typed.at(0).unicode() : -1;
            if (ascii < 0)
                return ui::Form::eventFilter(watched, event);
            const int before = ascii;
            txtSearch_KeyPress(ascii);
            if (ascii == 0)
                return true;
            // The handler replaced the character, so the new one is inserted and the original key
            // is dropped. An unchanged code falls through, and the box handles the key itself.
            if (ascii != before) {
                txtSearch->insert(QString(QChar(ascii)));
                return true;
            }
        } else if (watched == Grid1) {
            if (Grid1_KeyDown(k->key(), k->modifiers())) {
                if (currentRow() > 0)
                    loadRecord();
                return true;
            }
            // The list moves first; the record follows the row reached.
            if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) {
                // The filter sees the key before the grid does, so a direct call would still find
                // the old row. The queued call runs after the grid has handled the key.
                QMetaObject::invokeMethod(this, [this] {
                    if (currentRow() > 0)
                        loadRecord();
                }, Qt::QueuedConnection);
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Returns the window to its viewing state: the list is read again, the search text is cleared and
// the focus goes back to the search box.
void frmCompanyBF::cmdCancel_Click()
{
    Activate();
    frameCompany->setEnabled(false);
    txtSearch->setEnabled(true);
    Grid1->setEnabled(true);
    cmdRefresh->setEnabled(true);
    cmdCancel->setEnabled(false);
    txtSearch->clear();
    chkActive->setChecked(false);
    for (auto& [name, box] : m_fields)
        if (name != QLatin1String("txtContactPerson") && name != QLatin1String("txtPosition")
            && name != QLatin1String("txtCreditLimit") && name != QLatin1String("txtDiscount"))
            box->clear();
    // Goes to the first company, overriding the row that Activate() restored, and fills the boxes
    // just cleared. With an empty list there is nothing to load and the cleared boxes stay empty.
    if (Grid1->rowCount() > 0) {
        moveTo(1, false);
        loadRecord();
    }
    lblMode->setText(QStringLiteral("( VIEW)"));
    txtSearch->setFocus();
}
