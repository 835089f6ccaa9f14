/*
 * Maintains the file of co-makers: a list that follows the search box, an editor for one co-maker,
 * and the patients that co-maker stands for. Choosing a row copies its cells into the editor and
 * loads the patients by the code now in the code box. Add New puts "NEW" there instead, and Save
 * sends whatever the box holds, so new and changed entries share one path. Save and Delete empty
 * the editor and read the list again. Two flags steer the list's signals: m_binding mutes them
 * during a refill, and m_clickOnCurrentRow marks a click that does not change the row.
 */
#include "adjustments/co_maker_entry.h"
#include "app/database_error.h"
#include "adjustments/patient_files_statements.h"
#include "app/lookups.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace adjustments {
namespace {

// Follows ModVELK::CurrentUser without a check, so that pointer must be set before the window is
// loaded.
db::Connection& coMakerConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// The editor's boxes by index.
enum CoMakerBox { kCmSearch = 0, kCmTown = 1, kCmCode = 2, kCmLastName = 3, kCmFirstName = 4, kCmMiddleName = 5, kCmStreet = 6,
           kCmZipCode = 7, kCmTelNo = 8, kCmRelationship = 9, kCmEmployerName = 10, kCmEmployerAddress = 11, kCmEmployerTelNo = 12 };
// These values are the positions in cmdFileValue, in the constructor's caption list and in the
// case labels of cmdFileValue_Click, so a change of order has to be made in all of them.
enum CoMakerButton { kCmBrowseSearch = 0, kCmBrowseZipCode = 1, kCmAddNew = 2, kCmDelete = 3, kCmSave = 4, kCmClose = 5 };

// Indexed by CoMakerBox. Entry 1 is blank because the town has no caption, and the two telephone
// captions belong to boxes 8 (the co-maker) and 12 (the employer).
const char* const kCoMakerBoxCaptions[13] = {"SEARCH Code / Last Name ", "", "Code ", "Last Name ", "First Name ", "Middle Name ",
                                      "Street / Brgy ", "Zip Code ", "Tel. No. ", "Relationship", "Name ", "Address",
                                      "Tel. No. "};

// The two lists run in parallel: formatCoMakerGrid reads a width for every header, so widths must
// have at least as many entries as headers.
struct CoMakerGridFormat {
    QStringList headers;
    std::vector<int> widths; // twips; 0 hides the column
};

// The co-maker list: street and zip code are held for the editor but not shown.
const CoMakerGridFormat& coMakerListFormat()
{
    // The column order matters beyond display: ShowSelectedCoMaker copies column c into box c + 2,
    // so column 0 is the code and column 5 the zip code. Moving a column here means changing that
    // mapping and the order of the fields the statement returns.
    static const CoMakerGridFormat f{
        {QStringLiteral(" CODE"), QStringLiteral("LAST NAME"), QStringLiteral("FIRST NAME"), QStringLiteral("MIDDLE NAME"),
         QStringLiteral("STREET"), QStringLiteral("ZIP CODE"), QStringLiteral("TEL NO"), QStringLiteral("RELATIONSHIP"),
         QStringLiteral("EMPLOYER'S NAME"), QStringLiteral("EMPLOYER'S ADDRESS"), QStringLiteral("EMPLOYER'S TEL. NO.")},
        {1000, 1500, 1500, 1500, 0, 0, 1500, 2000, 3000, 4000, 1500}};
    return f;
}

const CoMakerGridFormat& coMakerPatientsFormat()
{
    // Built on the first call and kept for the life of the program, so handing out a reference is
    // sound. The grid is for reading only; no code copies its cells back into boxes.
    static const CoMakerGridFormat f{{QStringLiteral("IDNUM"), QStringLiteral("PATIENT NAME"), QStringLiteral("ADDRESS"),
                               QStringLiteral("CONTACT NUMBER"), QStringLiteral("ADMISSION DATE"),
                               QStringLiteral("DISCHARGED DATE")},
                              {1000, 3000, 3000, 2000, 1500, 1500}};
    return f;
}

void formatCoMakerGrid(QTableWidget* grid, const CoMakerGridFormat& f)
{
    // Setting the same column count again keeps the rows, so a filled grid can be formatted
    // without losing its contents.
    grid->setColumnCount(int(f.headers.size()));
    grid->setHorizontalHeaderLabels(f.headers);
    for (int c = 0; c < grid->columnCount(); ++c) {
        const int width = f.widths[size_t(c)];
        // A hidden column still holds its cells, which is how street and zip code reach the editor
        // without being shown.
        grid->setColumnHidden(c, width == 0);
        if (width > 0)
            grid->setColumnWidth(c, ui::twipsToPixels(width));
    }
    if (QTableWidgetItem* first = grid->horizontalHeaderItem(0))
        first->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Both grids are made for picking whole rows, one at a time, and cannot be edited in place;
// changes to a co-maker go through the boxes below the list.
QTableWidget* newCoMakerGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(false);
    return grid;
}

// A value as the grid shows it: dates "MM/dd/yyyy", Null as an empty cell.
QString coMakerCellText(const db::Value& v)
{
    // 5 March 2024 is shown as "03/05/2024", without a time of day.
    if (v.isDate())
        return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    return v.text();
}

QString coMakerCell(const QTableWidget* grid, int row, int column)
{
    // item() answers null for a cell that was never filled, for example when the statement
    // returned fewer fields than the grid has columns; such a cell reads as empty text.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

frmCoMakerEntry::frmCoMakerEntry() : ui::Form(QStringLiteral("frmCoMakerEntry"))
{
    setWindowTitle(QStringLiteral("Build File of Co-Maker"));
    setMinimumWidth(ui::twipsToPixels(12000));

    for (int i = 0; i < 13; ++i) {
        txtFileValue[i] = patientforms::newBox(this, ui::controlName(QStringLiteral("txtFileValue"), i));
        lblFileValue[i] = new QLabel(QLatin1String(kCoMakerBoxCaptions[i]), this);
        lblFileValue[i]->setObjectName(ui::controlName(QStringLiteral("lblFileValue"), i));
    }
    // Neither box is for typing: the code comes from the chosen row or from Add New, and the town
    // from the zip code lookup.
    for (int i : {kCmTown, kCmCode}) {
        txtFileValue[i]->setReadOnly(true);
        txtFileValue[i]->setFocusPolicy(Qt::NoFocus);
    }
    // Names, street and telephone are typed in capitals; an apostrophe becomes "`". The
    // relationship and the employer's boxes take what is typed.
    for (int i : {kCmSearch, kCmLastName, kCmFirstName, kCmMiddleName, kCmStreet, kCmTelNo})
        new ui::KeyFilter(txtFileValue[i], ModAR::UpperCaseKey);
    // Sends the zip code box's key presses to eventFilter, where Enter starts the lookup.
    txtFileValue[kCmZipCode]->installEventFilter(this);

    const char* const captions[6] = {"...", "...", "&Add New", "&Delete", "&Save", "&Close"};
    for (int i = 0; i < 6; ++i) {
        cmdFileValue[i] = new QPushButton(QLatin1String(captions[i]), this);
        cmdFileValue[i]->setObjectName(ui::controlName(QStringLiteral("cmdFileValue"), i));
    }
    // A click on these small buttons leaves the focus in the box being filled.
    for (int i : {kCmBrowseSearch, kCmBrowseZipCode}) {
        cmdFileValue[i]->setFixedWidth(ui::twipsToPixels(375));
        cmdFileValue[i]->setFocusPolicy(Qt::NoFocus);
    }

    auto* search = new QHBoxLayout;
    search->addWidget(lblFileValue[kCmSearch]);
    search->addWidget(txtFileValue[kCmSearch], 1);
    search->addWidget(cmdFileValue[kCmBrowseSearch]);

    auto* fraList = new QGroupBox(QStringLiteral(" List of Co-Makers "), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    mshFileValue = newCoMakerGrid(fraList, "mshFileValue");
    // The lists grow with the window; their least heights keep it within a laptop's screen.
    mshFileValue->setMinimumHeight(ui::twipsToPixels(2000));
    (new QVBoxLayout(fraList))->addWidget(mshFileValue);

    auto* fraMaker = new QGroupBox(QStringLiteral("MAKER'S INFO"), this);
    fraMaker->setObjectName(QStringLiteral("fraMaker"));
    auto* maker = new QGridLayout(fraMaker);
    int row = 0;
    // The counter gives each line its place: these five boxes take rows 0 to 4, the zip code with
    // its button row 5, the town row 6, then telephone and relationship rows 7 and 8. It is raised
    // only with the last widget of a line.
    for (int i : {kCmCode, kCmLastName, kCmFirstName, kCmMiddleName, kCmStreet}) {
        maker->addWidget(lblFileValue[i], row, 0);
        maker->addWidget(txtFileValue[i], row++, 1, 1, 2);
    }
    maker->addWidget(lblFileValue[kCmZipCode], row, 0);
    maker->addWidget(txtFileValue[kCmZipCode], row, 1);
    maker->addWidget(cmdFileValue[kCmBrowseZipCode], row++, 2);
    maker->addWidget(txtFileValue[kCmTown], row++, 1, 1, 2);
    // This label is in no layout, so unless hidden it would be drawn in the window's top left
    // corner.
    lblFileValue[kCmTown]->hide();
    for (int i : {kCmTelNo, kCmRelationship}) {
        maker->addWidget(lblFileValue[i], row, 0);
        maker->addWidget(txtFileValue[i], row++, 1, 1, 2);
    }
    maker->setColumnStretch(1, 1);

    auto* fraEmployer = new QGroupBox(QStringLiteral("EMPLOYER'S INFO"), this);
    fraEmployer->setObjectName(QStringLiteral("fraEmployer"));
    auto* employer = new QGridLayout(fraEmployer);
    row = 0;
    for (int i : {kCmEmployerName, kCmEmployerAddress, kCmEmployerTelNo}) {
        employer->addWidget(lblFileValue[i], row, 0);
        employer->addWidget(txtFileValue[i], row++, 1);
    }
    // After the loop the counter is 3, the empty row below the three boxes; giving it the stretch
    // keeps them together at the top.
    employer->setRowStretch(row, 1);

    auto* editor = new QHBoxLayout;
    editor->addWidget(fraMaker, 1);
    editor->addWidget(fraEmployer, 1);

    auto* fraPatients = new QGroupBox(QStringLiteral(" List of Patient(s)"), this);
    fraPatients->setObjectName(QStringLiteral("fraPatients"));
    mshFlexPx = newCoMakerGrid(fraPatients, "mshFlexPx");
    mshFlexPx->setMinimumHeight(ui::twipsToPixels(1200));
    (new QVBoxLayout(fraPatients))->addWidget(mshFlexPx);

    auto* hint = new QLabel(QStringLiteral("Type Code / First Few letters of Co-Maker's Last Name to Search existing Co-Makers "
                                           "otherwise Click ADD button to ADD new Co-Maker."),
                            this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    for (int i : {kCmAddNew, kCmDelete, kCmSave, kCmClose})
        buttons->addWidget(cmdFileValue[i]);

    auto* page = new QVBoxLayout(this);
    page->addLayout(search);
    page->addWidget(fraList, 2);
    page->addLayout(editor);
    page->addWidget(fraPatients, 1);
    page->addLayout(buttons);

    // The tab order, linked pair by pair in the loop below. The code, the town and the two browse
    // buttons are left out because they take no focus, and the patients' list comes last.
    QWidget* order[] = {txtFileValue[kCmSearch],       mshFileValue,           txtFileValue[kCmLastName],
                        txtFileValue[kCmFirstName],    txtFileValue[kCmMiddleName], txtFileValue[kCmStreet],
                        txtFileValue[kCmZipCode],      txtFileValue[kCmTelNo],  txtFileValue[kCmRelationship],
                        txtFileValue[kCmEmployerName], txtFileValue[kCmEmployerAddress], txtFileValue[kCmEmployerTelNo],
                        cmdFileValue[kCmAddNew],       cmdFileValue[kCmDelete], cmdFileValue[kCmSave],
                        cmdFileValue[kCmClose],        mshFlexPx};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Every change of the text runs a query, including a change made by the program: ClearFields
    // sets this off too when the search box was not already empty.
    connect(txtFileValue[kCmSearch], &QLineEdit::textChanged, this, [this] {
        FormatGrids();
        LoadCoMakers();
        FormatGrids();
    });
    // A click on another row enters its cell (below); a click on the row already current fills
    // the editor again, so that the row is shown once per click either way.
    mshFileValue->viewport()->installEventFilter(this);
    // By the time this signal arrives the press has already made the clicked row current, so the
    // comparison cannot be made here. The event filter makes it at the press and leaves the answer
    // in m_clickOnCurrentRow.
    connect(mshFileValue, &QTableWidget::cellClicked, this, [this] {
        if (m_clickOnCurrentRow)
            ShowSelectedCoMaker();
    });
    // Reached by the arrow keys as well as by a click. A row of -1 means that no cell is current,
    // so there is nothing to show, and during a refill the flag keeps the editor from being
    // filled.
    connect(mshFileValue, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (!m_binding && r >= 0)
            ShowSelectedCoMaker();
    });
    connectArray<QPushButton>(QStringLiteral("cmdFileValue"), &QPushButton::clicked, [this](int i) { cmdFileValue_Click(i); });
    new ui::LeaveCheck(txtFileValue[kCmZipCode], [this] { return txtZipCode_Validate(); }, {cmdFileValue[kCmClose]});
}

void frmCoMakerEntry::formLoad()
{
    ClearFields();
    FormatGrids();
    LoadCoMakers();
    // With no co-maker in the editor there is nothing to delete or save. Choosing a row enables
    // both buttons, Add New only Save.
    cmdFileValue[kCmDelete]->setEnabled(false);
    cmdFileValue[kCmSave]->setEnabled(false);
}

void frmCoMakerEntry::formActivate() { txtFileValue[kCmSearch]->setFocus(); }

void frmCoMakerEntry::ClearFields()
{
    // The search box is one of these, so clearing the editor also drops the current search.
    for (QLineEdit* box : txtFileValue)
        box->clear();
}

void frmCoMakerEntry::FormatGrids()
{
    // Touches headers, widths and hidden columns only, so it may run before or after a load.
    formatCoMakerGrid(mshFileValue, coMakerListFormat());
    formatCoMakerGrid(mshFlexPx, coMakerPatientsFormat());
}

// Replaces a grid's rows with the result of a statement. The answer is false only when the
// database raised an error, which has then been reported; a statement without rows counts as
// success.
bool frmCoMakerEntry::bind(QTableWidget* grid, const QString& statement, int columns)
{
    db::Recordset rs;
    try {
        rs = coMakerConnection().open(statement);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The co-makers could not be read."), e, QStringLiteral("Error"), u"adjustments");
        return false;
    }
    // A search that finds nothing leaves the rows shown before.
    if (rs.eof())
        return true;
    const auto& rows = rs.rows();
    // Shrinking the grid or resetting its current cell can emit currentCellChanged, and the
    // handler would then read a half-filled list into the editor. The flag has to cover everything
    // up to the reset of the current cell.
    m_binding = true;
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    // The smaller of the two counts is used: 11 columns with 9 fields fill nine cells a row, and
    // fields beyond the last column are ignored.
    const int shown = std::min(columns, rs.fieldCount());
    // The grid takes ownership of each new item, so nothing has to be freed here.
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < shown; ++c)
            grid->setItem(r, c, new QTableWidgetItem(coMakerCellText(rows[size_t(r)][size_t(c)])));
    // With no row current, choosing any row afterwards, the first included, is a change and fills
    // the editor.
    grid->setCurrentCell(-1, -1);
    m_binding = false;
    return true;
}

void frmCoMakerEntry::LoadCoMakers()
{
    // The list follows the search text as it stands. A refill drops the selected row but leaves
    // the editor's boxes alone, so an entry being typed is kept.
    bind(mshFileValue, patientfiles::coMakersLoad(txtFileValue[kCmSearch]->text()), int(coMakerListFormat().headers.size()));
}

void frmCoMakerEntry::LoadPatientsOfCoMaker()
{
    // The key is the code in the editor, not the selected row, so the code box must be filled
    // before this is called.
    bind(mshFlexPx, patientfiles::patientsOfCoMakerLoad(txtFileValue[kCmCode]->text()), int(coMakerPatientsFormat().headers.size()));
}

void frmCoMakerEntry::ShowSelectedCoMaker()
{
    const int r = mshFileValue->currentRow();
    // No row is current after a refill until one is chosen, so this can be reached with nothing to
    // copy.
    if (r < 0 || r >= mshFileValue->rowCount())
        return;
    // Column c goes to box kCmCode + c: column 0 to box 2 (code), column 5 to box 7 (zip code) and
    // column 6 to box 8 (telephone).
    for (int c = 0; c <= 6; ++c)
        txtFileValue[kCmCode + c]->setText(coMakerCell(mshFileValue, r, c));
    try {
        // The town is not in the list, so it is worked out from the zip code and has to wait for
        // the loop above. Only this lookup is guarded: if it fails, the error is reported and the
        // rest of the row is still shown.
        txtFileValue[kCmTown]->setText(ModAR::GetZipCodeDesc(txtFileValue[kCmZipCode]->text()));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The co-maker could not be read."), e, QStringLiteral("Error"), u"adjustments");
    }
    // The same shift of two positions as above: column 7 goes to box 9 (relationship) and column
    // 10 to box 12 (the employer's telephone).
    for (int c = 7; c <= 10; ++c)
        txtFileValue[kCmRelationship + c - 7]->setText(coMakerCell(mshFileValue, r, c));
    LoadPatientsOfCoMaker();
    cmdFileValue[kCmSave]->setEnabled(true);
    cmdFileValue[kCmDelete]->setEnabled(true);
}

bool frmCoMakerEntry::SearchZipCode()
{
    suite::clsCodeSearch& search = *ModVELK::CodeSearch;
    bool found = false;
    try {
        found = search.SearchListing(txtFileValue[kCmZipCode]->text(), suite::clsCodeSearch::Address);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The zip code could not be looked up."), e, QStringLiteral("Error"), u"adjustments");
    }
    // A lookup that raised an error ends here as well. The town is emptied so that it cannot
    // disagree with the zip code, and the typed text stays for correction.
    if (!found) {
        txtFileValue[kCmTown]->clear();
        return false;
    }
    // The typed text gives way to the code found, and the town line is built from the same result
    // by the helper the admission header uses.
    txtFileValue[kCmZipCode]->setText(search.AddressRecord.ResultCode);
    txtFileValue[kCmTown]->setText(patientforms::townLine(search.AddressRecord.Town, search.AddressRecord.Province));
    return true;
}

bool frmCoMakerEntry::txtZipCode_Validate()
{
    // The zip code is optional, so an empty box passes without a lookup; one that is filled in
    // must be found.
    if (txtFileValue[kCmZipCode]->text().trimmed().isEmpty())
        return true;
    return SearchZipCode();
}

bool frmCoMakerEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Presses on a table's cells are delivered to its viewport, and their position is in the
    // viewport's coordinates, which rowAt expects. The event is only observed here and goes on to
    // the grid.
    if (watched == mshFileValue->viewport() && event->type() == QEvent::MouseButtonPress) {
        const int row = mshFileValue->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        // rowAt answers -1 below the last row, and currentRow is -1 after a refill. Without the
        // first test those two would match and an empty spot would pass for the current row.
        m_clickOnCurrentRow = row >= 0 && row == mshFileValue->currentRow();
    }
    if (watched == txtFileValue[kCmZipCode] && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The answer is not needed: found or not, the focus stays in the box. Consuming the
            // key stops it from doing anything further.
            SearchZipCode();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCoMakerEntry::cmdFileValue_Click(int index)
{
    ui::BusyPointer busy;
    switch (index) {
    case kCmBrowseZipCode:
        SearchZipCode();
        break;
    case kCmAddNew:
        AddNew();
        break;
    case kCmDelete:
        Delete();
        break;
    case kCmSave:
        Save();
        break;
    case kCmClose:
        CloseWindow();
        break;
    default: // the search follows the box itself
        break;
    }
}

void frmCoMakerEntry::AddNew()
{
    // This has to come first, because it empties every box and would wipe the "NEW" set next.
    ClearFields();
    // "NEW" stands in for a code until the entry is saved; Save passes it on as it is.
    txtFileValue[kCmCode]->setText(QStringLiteral("NEW"));
    txtFileValue[kCmLastName]->setFocus();
    cmdFileValue[kCmSave]->setEnabled(true);
    // Save enables this button again once the entry is stored.
    cmdFileValue[kCmAddNew]->setEnabled(false);
}

void frmCoMakerEntry::Save()
{
    // Last name, first name and street are required. The checks run before the question and the
    // database call, and the first one that fails puts the focus where the clerk has to type.
    if (txtFileValue[kCmLastName]->text().isEmpty() || txtFileValue[kCmFirstName]->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter Last Name and First Name."), ui::Information, QStringLiteral("Important"));
        txtFileValue[kCmLastName]->setFocus();
        return;
    }
    if (txtFileValue[kCmStreet]->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter Street and Barangay."), ui::Information, QStringLiteral("Important"));
        txtFileValue[kCmStreet]->setFocus();
        return;
    }
    // A zip code typed and saved from its box (the shortcut) is searched as leaving the box
    // searches it: one the search does not find is not stored.
    if (!txtZipCode_Validate()) {
        txtFileValue[kCmZipCode]->setFocus();
        return;
    }
    // Asked only after the entry has passed its checks, so a confirmed save is not turned back for
    // a missing field. Any answer but Yes leaves the boxes as they are.
    if (ui::msgBox(QStringLiteral("Are you sure you want to save this data?"), ui::YesNo | ui::Critical,
                   QStringLiteral("Warning")) != ui::Answer::Yes) {
        txtFileValue[kCmLastName]->setFocus();
        return;
    }
    patientfiles::CoMakerValues v;
    // The clerk cannot type in this box, so it holds either "NEW" or the code of the co-maker
    // chosen from the list, and nothing else in the values tells the two kinds of save apart.
    v.code = txtFileValue[kCmCode]->text();
    v.lastName = txtFileValue[kCmLastName]->text();
    v.firstName = txtFileValue[kCmFirstName]->text();
    v.middleName = txtFileValue[kCmMiddleName]->text();
    v.street = txtFileValue[kCmStreet]->text();
    // The town is not among the values saved; it is looked up from the zip code each time a
    // co-maker is shown.
    v.zipCode = txtFileValue[kCmZipCode]->text();
    v.telNo = txtFileValue[kCmTelNo]->text();
    // The one value that comes from no box: the employee code of the signed-on user goes along
    // with the entry.
    v.user = ModVELK::CurrentUser->employeecode();
    v.relationship = txtFileValue[kCmRelationship]->text();
    v.employerName = txtFileValue[kCmEmployerName]->text();
    v.employerAddress = txtFileValue[kCmEmployerAddress]->text();
    v.employerTelNo = txtFileValue[kCmEmployerTelNo]->text();
    try {
        coMakerConnection().execute(patientfiles::coMakerSave(v));
    } catch (const db::Error& e) {
        // Everything stays as typed, so the clerk can correct it and save again.
        app::reportDatabaseError(QStringLiteral("The co-maker could not be saved."), e, QStringLiteral("Error"), u"adjustments");
        return;
    }
    ui::msgBox(QStringLiteral("Data succesfully saved."), ui::Information, QStringLiteral("Message"));
    // Emptying the search box first makes the reload below run without the old search text. That
    // reload is still needed, because a search box already empty sends no change signal.
    ClearFields();
    LoadCoMakers();
    FormatGrids();
    // The editor is empty now, so Save is switched off until a row is chosen or Add New is
    // pressed.
    cmdFileValue[kCmSave]->setEnabled(false);
    cmdFileValue[kCmAddNew]->setEnabled(true);
}

void frmCoMakerEntry::Delete()
{
    if (ui::msgBox(QStringLiteral("Are you sure you want to delete this Co-Maker?"), ui::YesNo | ui::Critical,
                   QStringLiteral("Warning")) != ui::Answer::Yes)
        return;
    try {
        // The co-maker is identified by the code in the editor. On an error the method returns
        // before anything is cleared, so the entry stays in view.
        coMakerConnection().execute(patientfiles::coMakerDelete(txtFileValue[kCmCode]->text()));
    } catch (const db::Error& e) {
        // A co-maker who stands on a promissory note stays; the server's text names the notes.
        app::reportDatabaseError(QStringLiteral("The co-maker could not be deleted."), e, QStringLiteral("Error"), u"adjustments");
        return;
    }
    ui::msgBox(QStringLiteral("Co-Maker was successfully deleted"), ui::Information, QStringLiteral("Message"));
    ClearFields();
    FormatGrids();
    LoadCoMakers();
    FormatGrids();
    cmdFileValue[kCmDelete]->setEnabled(false);
    // Save was enabled when the row was chosen and stays so, which is why the emptied editor is
    // marked as a new entry. The mark must follow ClearFields, which would remove it.
    txtFileValue[kCmCode]->setText(QStringLiteral("NEW"));
    txtFileValue[kCmSearch]->setFocus();
}

void frmCoMakerEntry::CloseWindow()
{
    // The question is asked on every close, whether or not anything was typed; any answer but Yes
    // keeps the window open.
    if (ui::msgBox(QStringLiteral("Are you sure?"), ui::YesNo | ui::Critical, QStringLiteral("Warning")) == ui::Answer::Yes)
        unload();
}

namespace {
// Makes the window available by name from program start; the factory builds a separate window on
// each call.
const ui::CatalogEntry frmCoMakerEntryEntry(QStringLiteral("frmCoMakerEntry"), [] { return std::make_unique<frmCoMakerEntry>(); });
} // namespace

} // namespace adjustments
