/*
 * Runs a caller's search statement, shows its rows in a grid and hands the picked row back through
 * process-wide static results. The caller sets the public strings first; formLoad() then runs the
 * first search with `Criteria`, and every edit of the search box runs Search() again. Selecting or
 * cancelling writes the shared results and then unloads the window, so the caller reads them
 * through the static getters afterwards. Keyboard handling sits in an event filter on the box and
 * the grid, with keyPressEvent() as the fallback for Escape.
 */
#include "companies/ar_searcher.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace companies {

// Constructed at static initialisation; it hands the catalog the window's name and a factory that
// makes a new instance.
static const ui::CatalogEntry frmARSearcherEntry(QStringLiteral("frmARSearcher"), [] { return std::make_unique<frmARSearcher>(); });

namespace {
struct SearcherResults {
    QString resultCode, description, code;
    // False until the first Select, so a caller that asks before then sees no choice.
    bool valid = false;
};
// One instance for the process, built on first use and returned by reference so Select and Cancel
// change it in place. Opening the window does not reset it.
SearcherResults& searcherResults()
{
    static SearcherResults r;
    return r;
}
} // namespace

// The getters return copies, so a string already taken does not change when a later Select
// overwrites the results.
QString frmARSearcher::ResultCode() { return searcherResults().resultCode; }
QString frmARSearcher::Description() { return searcherResults().description; }
QString frmARSearcher::code() { return searcherResults().code; }
bool frmARSearcher::Valid() { return searcherResults().valid; }

QString frmARSearcher::statementFor(const QString& query, const QString& text)
{
    // The quoted marker has to be replaced before the bare one: a search for ## alone would also
    // match inside '##', put the text between the template's own quotes and leave nothing for the
    // first replacement to find.
    QString s = query;
    // A marker the template quotes takes the text as one quoted value; a bare marker its
    // escaped text, so no apostrophe can end the template's quoting early.
    s.replace(QStringLiteral("'##'"), db::quoted(text));
    s.replace(QStringLiteral("##"), db::escape(text));
    return s;
}

frmARSearcher::frmARSearcher() : ui::Form(QStringLiteral("frmARSearcher"))
{
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    lblSTitle = new QLabel(this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblHospital = new QLabel(this);
    lblHospital->setObjectName(QStringLiteral("lblHospital"));
    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    auto* fraList = new QGroupBox(QStringLiteral("Records List"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    grdDispWindow = new QTableWidget(this);
    grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    grdDispWindow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDispWindow->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDispWindow->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDispWindow->verticalHeader()->setVisible(false);
    auto* list = new QVBoxLayout(fraList);
    list->addWidget(grdDispWindow);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setFlat(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setFlat(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(lblTitle);
    page->addWidget(lblSTitle);
    page->addWidget(lblHospital);
    page->addWidget(txtSearchStr);
    page->addWidget(fraList, 1);
    page->addLayout(buttons);
    resize(ui::twipsToPixels(7000), ui::twipsToPixels(6000));

    // The box and the grid would otherwise handle Enter, Down and letters themselves before the
    // window could act on them.
    txtSearchStr->installEventFilter(this);
    grdDispWindow->installEventFilter(this);
    // Only what the user types searches; the window's own changes to the box do not.
    connect(txtSearchStr, &QLineEdit::textEdited, this, [this](const QString& t) { Search(t.trimmed()); });
    // Column 1 holds the statement's first field, because column 0 is a blank lead column. The row
    // is -1 when the grid has no current cell.
    connect(grdDispWindow, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0 && grdDispWindow->columnCount() > 1)
            if (QTableWidgetItem* item = grdDispWindow->item(row, 1))
                txtSearchStr->setText(item->text());
    });
    connect(grdDispWindow, &QTableWidget::cellDoubleClicked, this, [this] {
        if (cmdSelect->isEnabled())
            cmdSelect_Click();
    });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

db::Connection& frmARSearcher::connection() const
{
    // Throws the same type as a failed statement, so the one catch in Search() reports both.
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
        throw db::Error(QStringLiteral("There is no connection to the database."));
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

bool frmARSearcher::hasRows() const { return grdDispWindow->rowCount() > 0; }

void frmARSearcher::Search(const QString& text)
{
    db::Recordset rs;
    try {
        rs = connection().open(statementFor(Query, text));
    } catch (const db::Error& e) {
        // The grid has not been touched yet, so after a failure the rows of the last good search
        // stay on show.
        app::reportDatabaseError(QStringLiteral("The accounts could not be searched."), e, QStringLiteral("Error"), u"companies");
        return;
    }
    const QStringList columns = rs.fieldNames();
    // Held until the method returns. Without it, choosing the first row below would fire
    // currentCellChanged and overwrite what the user is typing with that row's name.
    QSignalBlocker quiet(grdDispWindow);
    grdDispWindow->clear();
    // One column more than the statement returns: field c goes to column c + 1, so three fields
    // make a grid of four columns.
    grdDispWindow->setColumnCount(int(columns.size()) + 1);
    QStringList headings{QString()};
    headings << columns;
    grdDispWindow->setHorizontalHeaderLabels(headings);
    QFont bold = grdDispWindow->horizontalHeader()->font();
    bold.setBold(true);
    grdDispWindow->horizontalHeader()->setFont(bold);
    grdDispWindow->setRowCount(int(rs.rows().size()));
    int row = 0;
    for (const auto& r : rs.rows()) {
        for (int c = 0; c < int(r.size()); ++c)
            grdDispWindow->setItem(row, c + 1, new QTableWidgetItem(r[size_t(c)].isNull() ? QString() : r[size_t(c)].text()));
        ++row;
    }
    grdDispWindow->setColumnWidth(0, ui::twipsToPixels(200));
    if (columns.size() > 0)
        grdDispWindow->setColumnWidth(1, ui::twipsToPixels(4150));
    if (columns.size() > 1)
        grdDispWindow->setColumnWidth(2, ui::twipsToPixels(2000));
    // With no rows Select is disabled, and the double-click and the grid's Enter test this same
    // state before they select.
    cmdSelect->setEnabled(hasRows());
    if (hasRows())
        grdDispWindow->setCurrentCell(0, 1);
}

void frmARSearcher::formLoad()
{
    // The first search takes its text from `Criteria` without writing it to the search box, so the
    // caller must have set both it and `Query` by now.
    Search(Criteria);
    const QString hospital = ModVELK::HospitalInfo.Company;
    lblHospital->setText(hospital);
    setWindowTitle(SearchCaption);
    lblTitle->setText(SearchCaption);
    lblSTitle->setText(SearchCaption);
}

void frmARSearcher::formActivate()
{
    txtSearchStr->setFocus();
    // With the old text selected, the first letter typed replaces it.
    txtSearchStr->selectAll();
}

// Copies grid columns 1, 2 and 3 to the description, result code and code. With no current row it
// returns at once, leaving the window open and the earlier results as they were.
void frmARSearcher::cmdSelect_Click()
{
    const int row = grdDispWindow->currentRow();
    if (row < 0)
        return;
    // A column the statement did not return reads as empty: two fields give columns 0 to 2, so
    // cell(3) is an empty string.
    auto cell = [this, row](int c) {
        QTableWidgetItem* item = c < grdDispWindow->columnCount() ? grdDispWindow->item(row, c) : nullptr;
        return item ? item->text() : QString();
    };
    SearcherResults& r = searcherResults();
    r.description = cell(1);
    r.resultCode = cell(2);
    r.code = cell(3);
    r.valid = true;
    unload();
}

void frmARSearcher::cmdCancel_Click()
{
    // Only the flag is dropped; the texts of an earlier Select stay, so a caller has to check
    // Valid() before using them.
    searcherResults().valid = false;
    unload();
}

bool frmARSearcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        cancel(); // what the Cancel button does
        return true;
    }
    if (watched == txtSearchStr) {
        if (key->key() == Qt::Key_Down) {
            grdDispWindow->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (hasRows()) {
                // Enter in the search box takes the top row, even if another row was current.
                grdDispWindow->setCurrentCell(0, 1);
                cmdSelect_Click();
            } else {
                focusNextChild();
            }
            return true;
        }
        // Typed letters go in upper-cased.
        const QString t = key->text();
        // Only a lone lower-case letter is swapped; digits and capitals go on to the box
        // unchanged.
        if (t.size() == 1 && t[0].isLower()) {
            txtSearchStr->insert(t.toUpper()); // an edit like a typed one: it searches once
            return true;
        }
    } else if (watched == grdDispWindow && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (cmdSelect->isEnabled())
            cmdSelect_Click();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// The filter watches only the box and the grid; this handles Escape when the focus is elsewhere,
// such as on a button.
void frmARSearcher::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel(); // what the Cancel button does
        return;
    }
    ui::Form::keyPressEvent(event);
}

} // namespace companies
