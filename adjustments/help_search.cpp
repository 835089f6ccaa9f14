/*
 * Finds a code with its description, first by an exact statement and then, when that returns no
 * row, through a modal list the user picks from. Help_FindItem hands the list window its caption,
 * statement and start text, and the window answers through static members, so the result outlives
 * the showing. isSelectOk has to be checked before code and Description are read, since a
 * cancelled showing leaves the earlier texts in them. The same helper object also reads prices,
 * checks sections and posts professional fees.
 */
#include "adjustments/help_search.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/report/format.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace adjustments {

namespace {
// A null amount is formatted as zero, so the caller gets "0.00" and not an empty text.
QString helpAmount(const db::Value& v) { return report::formatValue(v.isNull() ? db::Value(0.0) : v, QStringLiteral("######0.00")); }
} // namespace

frmHelpSearch::frmHelpSearch() : ui::Form(QStringLiteral("frmHelpSearch"))
{
    setWindowTitle(QStringLiteral("Help Search"));
    setMinimumSize(ui::twipsToPixels(7000), ui::twipsToPixels(5000));
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    // Row 0 holds the headings as ordinary cells, because the grid's own headers are hidden. Data
    // therefore starts at row 1, and at column 1, column 0 being a narrow margin. The row searches
    // and the selection below count on this layout.
    gridRecord = new QTableWidget(2, 3, this);
    gridRecord->setObjectName(QStringLiteral("gridRecord"));
    gridRecord->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridRecord->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridRecord->setSelectionMode(QAbstractItemView::SingleSelection);
    gridRecord->verticalHeader()->hide();
    gridRecord->horizontalHeader()->hide();
    gridRecord->setColumnWidth(0, 12);
    gridRecord->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Code")));
    gridRecord->setItem(0, 2, new QTableWidgetItem(QStringLiteral("Description")));
    gridRecord->horizontalHeader()->setStretchLastSection(true);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // An auto-default button in a dialog is pressed by Enter; with this off, Enter is left to the
    // search box and the grid.
    for (QPushButton* b : {cmdSelect, cmdCancel})
        b->setAutoDefault(false);

    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("Search:"), this);
    searchLabel->setBuddy(txtSearch);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(txtSearch, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(lblCaption);
    page->addLayout(searchRow);
    page->addWidget(gridRecord, 1);
    page->addLayout(buttons);

    // textEdited fires for the user's typing but not for setText, so the replacement below does
    // not call this handler again. It does fire textChanged, which runs the search on the
    // capitals.
    connect(txtSearch, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Typed characters are capitals.
        if (t != t.toUpper()) {
            // setText moves the cursor to the end; without restoring it, typing in the middle of a
            // word would jump.
            const int at = txtSearch->cursorPosition();
            txtSearch->setText(t.toUpper());
            txtSearch->setCursorPosition(at);
        }
    });
    connect(txtSearch, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { cmdSelect_Click(); });
    // Row 0 is the heading row, so a double click there picks nothing.
    connect(gridRecord, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row > 0)
            cmdSelect_Click();
    });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    txtSearch->installEventFilter(this);
    gridRecord->installEventFilter(this);
    // The form is watched too, so that a key its other children leave unhandled, such as Escape on
    // a button, still reaches the filter.
    installEventFilter(this);
}

// Sizes the grid to the result: a statement with 3 fields and 10 rows gives 4 columns and 11 rows,
// for the margin and the headings. An empty result keeps the constructor's two rows, a heading and
// one blank row.
void frmHelpSearch::formLoad()
{
    lblCaption->setText(GetCaption);
    db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(SQL_Command);
    if (!rs.rows().empty()) {
        const int fields = int(rs.fieldNames().size());
        gridRecord->setColumnCount(fields + 1);
        gridRecord->setRowCount(int(rs.rows().size()) + 1);
        for (int c = 0; c < fields; ++c)
            gridRecord->setItem(0, c + 1, new QTableWidgetItem(rs.fieldNames()[c]));
        int r = 1;
        for (const auto& row : rs.rows()) {
            for (int c = 0; c < fields; ++c)
                gridRecord->setItem(r, c + 1, new QTableWidgetItem(row[size_t(c)].text()));
            ++r;
        }
    }
    gridRecord->setCurrentCell(1, 1);
    // Comes after the rows are filled, because changing the text fires textChanged and so searches
    // them at once. A start text that matches nothing leaves row 1 current, as set just above.
    txtSearch->setText(SearchString.toUpper());
    txtSearch->setFocus();
}

// Compares column 2, the second field of the statement, ignoring case. "AB" becomes the pattern
// "AB*" and matches what begins with it, while a typed "*AB" also finds it inside the text. An
// empty search becomes "*" and gives row 1. Row 0 is never tested, which leaves 0 free to mean no
// match.
int frmHelpSearch::findRow(const QString& searchText) const
{
    const QString pattern = searchText.toUpper() + QLatin1Char('*');
    for (int r = 1; r < gridRecord->rowCount(); ++r) {
        const QTableWidgetItem* cell = gridRecord->item(r, 2);
        if (ModVELK::Like(cell ? cell->text().trimmed().toUpper() : QString(), pattern))
            return r;
    }
    return 0;
}

void frmHelpSearch::search(const QString& text)
{
    // Without a match the selection stays on the last row found while the user types on.
    if (const int r = findRow(text))
        selectWholeRow(r);
}

void frmHelpSearch::selectWholeRow(int row)
{
    // Sets the row that currentRow() later reports, so Select takes the row the search found.
    gridRecord->setCurrentCell(row, 1);
    gridRecord->selectRow(row);
    gridRecord->scrollToItem(gridRecord->item(row, 1) ? gridRecord->item(row, 1) : gridRecord->item(row, 0),
                             QAbstractItemView::PositionAtTop);
}

// Both the heading row and Qt's -1 for no current cell come out as 0.
int frmHelpSearch::currentRow() const { return gridRecord->currentRow() > 0 ? gridRecord->currentRow() : 0; }

void frmHelpSearch::cmdSelect_Click()
{
    // Without a current data row the first one is taken.
    const int r = currentRow() > 0 ? currentRow() : 1;
    auto cell = [&](int c) {
        const QTableWidgetItem* i = r < gridRecord->rowCount() ? gridRecord->item(r, c) : nullptr;
        return i ? i->text().trimmed().toUpper() : QString();
    };
    code = cell(1);
    Description = cell(2);
    isSelectOk = true;
    // Must be set before unload(): formUnload clears isSelectOk while this is still false, which
    // would discard the pick.
    m_selected = true;
    unload();
}

// Closed any other way than by Select (Cancel, Escape, the title bar's close box), the showing
// picked nothing: an earlier showing's selection must not stand for this one.
void frmHelpSearch::formUnload()
{
    if (!m_selected)
        isSelectOk = false;
}

void frmHelpSearch::cmdCancel_Click()
{
    // Only the flag is cleared; code and Description keep the texts of the last selection.
    isSelectOk = false;
    unload();
}

// Returning true swallows the key, so the focused widget does not act on it as well; everything
// not handled here goes on to the base form.
bool frmHelpSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        cancel(); // what the Cancel button does
        return true;
    }
    // Down leaves the search box for the row the search found, or for row 1 when there is none.
    if (watched == txtSearch && key == Qt::Key_Down) {
        gridRecord->setFocus();
        selectWholeRow(currentRow() > 0 ? currentRow() : 1);
        return true;
    }
    if (watched == gridRecord) {
        // From the first data row, Up goes back to the search box; the grid's own handling would
        // move onto the heading row.
        if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && currentRow() <= 1) {
            txtSearch->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdSelect_Click();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- clsHELP ---------------------------------------------------------------------------------

clsHELP::clsHELP() = default;
// The object keeps a pointer and does not own the connection, which must outlive it.
clsHELP::clsHELP(db::Connection& connection) : m_connection(&connection) {}

// Without a connection of its own, the object uses the current user's, looked up afresh on each
// call.
db::Connection& clsHELP::connection() { return m_connection ? *m_connection : *ModVELK::CurrentUser->SQLCONNECTION(); }

// The caller must set sqlQuery, and for the pick list also SQLQuerySearch and HelpCaption,
// beforehand. strItem is not put into either statement; it is only the list's start text, so
// sqlQuery must already contain the code being looked for.
bool clsHELP::Help_FindItem(const QString& strItem, const QString& strRevenueID)
{
    ItemCode.clear();
    ItemDescription.clear();
    ItemAmount.clear();
    db::Recordset rs = connection().open(sqlQuery);
    if (!rs.eof()) {
        ItemCode = rs.field(QStringLiteral("code")).text();
        ItemDescription = rs.field(QStringLiteral("Description")).text();
        // The statement needs a RateF column only when a revenue code is given.
        if (!strRevenueID.isEmpty())
            ItemAmount = helpAmount(rs.field(QStringLiteral("RateF")));
        return true;
    }
    auto& pick = ui::form<frmHelpSearch>();
    pick.GetCaption = HelpCaption;
    pick.SQL_Command = SQLQuerySearch;
    pick.SearchString = strItem;
    pick.showModal();
    // Tested before the statics are copied, so a cancelled list leaves the three fields cleared as
    // they were at the start.
    if (!frmHelpSearch::isSelectOk)
        return false;
    ItemCode = frmHelpSearch::code;
    ItemDescription = frmHelpSearch::Description;
    if (!strRevenueID.isEmpty())
        ItemAmount = GetAmount(strRevenueID, ItemCode);
    return true;
}

QString clsHELP::GetAmount(const QString& strRevID, const QString& strCode)
{
    db::Recordset rs = connection().open(QStringLiteral("Build_file.dbo.Help_SearchExams '1', ") + db::quoted(strRevID) +
                                         QStringLiteral(", ") + db::quoted(strCode));
    // A missing row and a null rate both end as "0.00", so the caller cannot tell them apart.
    return rs.eof() ? QStringLiteral("0.00") : helpAmount(rs.field(QStringLiteral("RateE")));
}

bool clsHELP::SectionExists(const QString& strGRevenueID, const QString& strGSectionID)
{
    // The section goes first, the revenue code second: the procedure's own order.
    return !connection()
                .open(QStringLiteral("Build_file.dbo.Help_SearchSection '1', ") + db::quoted(strGSectionID) +
                      QStringLiteral(", ") + db::quoted(strGRevenueID) + QLatin1Char(' '))
                .eof();
}

// Only builds the text and needs no connection. The two codes come first, then the fees in array
// order, seven quoted arguments in all; the array must hold five elements, as the parameter's size
// is not checked by the language.
QString clsHELP::updateProfFeeStatement(const QString& revenueID, const QString& examID, const db::Currency fees[5])
{
    QString sql = QStringLiteral("Build_file..sp_Update_ProfFee") + db::quoted(revenueID) + QLatin1Char(',') + db::quoted(examID);
    for (int i = 0; i < 5; ++i)
        sql += QLatin1Char(',') + db::quoted(fees[i].plain());
    return sql;
}

bool clsHELP::Update_ProfFee(const QString& strRevenueID, const QString& strExamID, db::Currency fltProfFeeA,
                             db::Currency fltProfFeeB, db::Currency fltProfFeeC, db::Currency fltProfFeeD, db::Currency fltProfFeeE)
{
    // The order here decides which argument of the statement each fee becomes.
    const db::Currency fees[5] = {fltProfFeeA, fltProfFeeB, fltProfFeeC, fltProfFeeD, fltProfFeeE};
    try {
        connection().execute(updateProfFeeStatement(strRevenueID, strExamID, fees));
        return true;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The professional fee could not be updated."), e, QString(), u"adjustments");
        return false;
    }
}

// Lets the catalog build the window from its factory, the way ui::form obtains windows by type
// being separate from it.
const ui::CatalogEntry frmHelpSearchEntry(QStringLiteral("frmHelpSearch"), [] { return std::make_unique<frmHelpSearch>(); });

} // namespace adjustments
