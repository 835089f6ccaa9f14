/*
 * Lists the special-procedure lines of one admission and saves a specification text for the line
 * picked. formLoad runs the search and leaves the item frame empty; a click copies the row's
 * cells, hidden ones included, into the frame and enables editing; cmdSave_Click reads the values
 * back from the frame, posts them and reloads the list. Loading, picking and saving each end with
 * a new snapshot in m_loaded, against which Exit decides whether to ask. AdmissionNumber must be
 * set before loading, since every statement sent is built from it.
 */
#include "ledger/special_procedures.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "ledger/account_status.h"
#include "ledger/posting.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/db/transaction.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ledger {

namespace {

// A width of 0 hides the column but keeps its cells, so mshList_Click can still read them.
struct ListColumn {
    const char* header;
    int widthTwips;
};
// The order must match the columns returned by the search: LoadList copies values by position, and
// mshList_Click reads them by index, such as 1 for the reference number and 8 for the request
// number.
const ListColumn kColumns[] = {{" Revenue ID ", 1200}, {" Ref. No. ", 1200},     {" Amount ", 1200},
                               {" User ID ", 0},       {" Quantity ", 800},      {" Revenue Name ", 0},
                               {" Trans. Date ", 1300}, {" Specification ", 4000}, {" Request No. ", 0}};

// Null is tested first, so text() is called only on a value that holds something; null and empty
// both show as a blank cell.
QString cellText(const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.text(); }

} // namespace

frmSpecialProcedures::frmSpecialProcedures() : ui::Form(QStringLiteral("frmSpecialProcedures"))
{
    setWindowTitle(QStringLiteral("Special Procedures / Materials Specification"));
    mshList = new QTableWidget(this);
    mshList->setObjectName(QStringLiteral("mshList"));
    mshList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshList->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshList->setSelectionMode(QAbstractItemView::SingleSelection);
    mshList->verticalHeader()->setVisible(false);
    mshList->setMinimumSize(ui::twipsToPixels(QSize(9000, 2500)));

    frameItem = new QGroupBox(QStringLiteral("Item Information"), this);
    frameItem->setObjectName(QStringLiteral("frameItem"));
    // The labels are children of frameItem, so enabling or disabling the frame does the same to
    // them.
    auto label = [this](const char* name) {
        auto* l = new QLabel(frameItem);
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    lblRevenueID = label("lblRevenueID");
    lblRevenueName = label("lblRevenueName");
    lblRefNum = label("lblRefNum");
    lblTransdate = label("lblTransdate");
    lblQuantity = label("lblQuantity");
    lblAmount = label("lblAmount");
    lblAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblUserID = label("lblUserID");
    txtSpecification = new QLineEdit(frameItem);
    txtSpecification->setObjectName(QStringLiteral("txtSpecification"));
    // The limit holds for text set by mshList_Click as well as for typing.
    txtSpecification->setMaxLength(50);
    auto* grid = new QGridLayout(frameItem);
    const std::pair<const char*, QWidget*> rows[] = {{"Revenue ID", lblRevenueID}, {"Revenue Name", lblRevenueName},
                                                     {"Ref. No.", lblRefNum},      {"Trans. Date", lblTransdate},
                                                     {"Quantity", lblQuantity},    {"Amount", lblAmount},
                                                     {"Encoder", lblUserID},       {"Specification", txtSpecification}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(QLatin1String(caption), frameItem), r, 0);
        // r goes up only after the second widget is placed, so a caption and its field share a
        // row.
        grid->addWidget(w, r++, 1);
    }
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(cmdSave);
    bar->addWidget(cmdExit);
    auto* page = new QVBoxLayout(this);
    page->addWidget(mshList, 1);
    page->addWidget(frameItem);
    page->addLayout(bar);

    connect(mshList, &QTableWidget::cellClicked, this, [this](int row, int) { mshList_Click(row); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        // Escape and the close box press Exit too: a procedure's typed description is not lost without a
        // question.
        if (m_loaded.mayLeave(*this, windowTitle()))
            unload();
    });
    new ui::LeaveCheck(txtSpecification, [this] { return txtSpecification_Validate(); });
    FormatGrid();
    ClearItem();
}

// Throws db::Error when there is no user or no connection, so cmdSave_Click reports that case
// through the same handler as a failed statement.
db::Connection& frmSpecialProcedures::connection() const
{
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
        throw db::Error(QStringLiteral("There is no connection to the database."));
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

void frmSpecialProcedures::formLoad()
{
    FormatGrid();
    LoadList();
    ClearItem();
    // Taken last, so the freshly loaded form with its empty frame is the state that later changes
    // are measured against.
    m_loaded.take(*this);
}

void frmSpecialProcedures::FormatGrid()
{
    // The columns must exist before headings and widths are given to them. The 9 here and in the
    // loops is the number of entries in kColumns; a new column means changing all of them.
    mshList->setColumnCount(9);
    QStringList headers;
    for (const ListColumn& c : kColumns)
        headers << QLatin1String(c.header);
    mshList->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 9; ++c) {
        mshList->setColumnHidden(c, kColumns[c].widthTwips == 0);
        if (kColumns[c].widthTwips > 0)
            mshList->setColumnWidth(c, ui::twipsToPixels(kColumns[c].widthTwips));
    }
}

void frmSpecialProcedures::LoadList()
{
    const db::Recordset rs = connection().open(posting::searchSpecialProceduresStatement(AdmissionNumber),
                                               db::CursorType::Static, db::LockType::ReadOnly);
    // No rows: the grid keeps what it showed.
    if (rs.eof())
        return;
    const auto& rows = rs.rows();
    // Setting the count also drops surplus rows: if 5 were shown and 3 come back, the last 2
    // disappear.
    mshList->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 9; ++c) {
            // A result row with fewer than nine values is filled up with blank cells. The table
            // owns each item and deletes the one it replaces, so a reload needs no clean-up.
            auto* item = new QTableWidgetItem(c < int(rows[size_t(r)].size()) ? cellText(rows[size_t(r)][size_t(c)]) : QString());
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            mshList->setItem(r, c, item);
        }
    FormatGrid();
}

// Returns the form to having no line picked: Save and the specification stay disabled until
// mshList_Click enables them. The request number is kept in m_requestNum and in the label's Tag,
// so both are emptied together.
void frmSpecialProcedures::ClearItem()
{
    for (QLabel* l : {lblRevenueID, lblRevenueName, lblRefNum, lblTransdate, lblQuantity, lblAmount, lblUserID})
        l->clear();
    m_requestNum.clear();
    lblRefNum->setProperty("Tag", QString());
    txtSpecification->clear();
    txtSpecification->setEnabled(false);
    frameItem->setEnabled(false);
    cmdSave->setEnabled(false);
}

void frmSpecialProcedures::mshList_Click(int row)
{
    // The method is public and may be called with any row, so one outside the table is ignored
    // before Save is enabled.
    if (row < 0 || row >= mshList->rowCount())
        return;
    cmdSave->setEnabled(true);
    // A position without an item counts as blank text instead of being dereferenced.
    auto cell = [&](int c) {
        const QTableWidgetItem* item = mshList->item(row, c);
        return item ? item->text() : QString();
    };
    lblRevenueID->setText(cell(0));
    // The indexes follow kColumns, not the order of the frame; the name (5), the user (3) and the
    // request number (8) come from hidden columns.
    lblRevenueName->setText(cell(5));
    lblRefNum->setText(cell(1));
    m_requestNum = cell(8);
    lblRefNum->setProperty("Tag", m_requestNum);
    lblTransdate->setText(cell(6));
    lblQuantity->setText(cell(4));
    // The label holds the display form with two decimals, and cmdSave_Click takes the amount from
    // it again: "1,234.50" in the label is sent as "1234.5" by shortAmount.
    lblAmount->setText(ModVELK::FormatAmount(cell(2), 2));
    lblUserID->setText(cell(3));
    txtSpecification->setText(cell(7));
    txtSpecification->setEnabled(true);
    frameItem->setEnabled(true);
    txtSpecification->setFocus();
    // Taken after the fields are filled, so the values just copied in do not count as the user's
    // changes when Exit asks.
    m_loaded.take(*this);
}

bool frmSpecialProcedures::txtSpecification_Validate()
{
    if (!txtSpecification->text().trimmed().isEmpty())
        return true;
    ui::msgBox(QStringLiteral("Blank specification is not allowed."), ui::Critical, QStringLiteral("Warning"));
    return false;
}

void frmSpecialProcedures::cmdSave_Click()
{
    // A blank text ends the save without a message; the warning comes from
    // txtSpecification_Validate.
    if (txtSpecification->text().trimmed().isEmpty())
        return;
    try {
        // Fetched inside the try, so that a missing connection is caught below.
        db::Connection& c = connection();
        // The specification and the account's refresh stand or fall together.
        db::Transaction tx(c);
        c.execute(posting::saveSpecificationStatement(AdmissionNumber, lblRefNum->text(), txtSpecification->text(),
                                                      lblRevenueID->text(), posting::shortAmount(lblAmount->text()),
                                                      m_requestNum));
        // The account status is worked out after the specification has been sent and while the
        // transaction is still open.
        c.execute(ModAR::UpdateReceivableInfoStatement(AdmissionNumber, CurrentAccountStatusFor(AdmissionNumber),
                                                       ModVELK::EmployeeCode));
        // An exception from either statement skips this line, and tx is destroyed uncommitted
        // before the handler shows its message.
        tx.commit();
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The specification could not be saved."), e, QStringLiteral("Message"),
                                 u"ledger");
        // Leaving here keeps the picked line and the typed text in the frame, so the save can be
        // tried again.
        return;
    }
    ui::msgBox(QStringLiteral("Specification is successfully saved."), ui::Information, QStringLiteral("Message"));
    // The frame is emptied first, then the list is read again so that its Specification column
    // shows what was saved.
    ClearItem();
    FormatGrid();
    LoadList();
    cmdSave->setEnabled(false);
    // The emptied frame becomes the new baseline, so Exit does not ask about a text that is
    // already saved.
    m_loaded.take(*this);
}

} // namespace ledger

namespace {
// The form made here has an empty AdmissionNumber; whoever opens it must fill that in before it
// loads.
const ui::CatalogEntry frmSpecialProceduresEntry(QStringLiteral("frmSpecialProcedures"),
                                                 [] { return std::make_unique<ledger::frmSpecialProcedures>(); });
}
