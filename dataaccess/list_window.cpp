/*
 * Shows search results in a modal list and acts on the row chosen. OpenListWindow runs the search
 * for a code; ShowListWindow copies the shared recordset's rows into the grid model, closes the
 * recordset, stores the code in ModVELK::ListCode and shows the form. On activation the form takes
 * its title, columns and width from that code's layout, and later key steps and picks read the
 * same global, so it must not change while the window is open. The search box and the grid handle
 * keys separately but move one common selection. Rows count from 1, with 0 for the heading row, so
 * a grid row is one more than its model index.
 */
#include "dataaccess/list_window.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modcompany.h"
#include "app/modfunctions_basic.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "dataaccess/list_codes.h"
#include "dataaccess/search_procedures.h"
#include "dataaccess/shared_recordset.h"
#include "dataaccess/value_forms.h"
#include "platform/db/currency.h"
#include "platform/ui/desktop.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollBar>

Q_LOGGING_CATEGORY(lcListWindow, "talmeron.dataaccess")

namespace dataaccess {

namespace {

const ui::CatalogEntry utilitiesEntry(QStringLiteral("frmUtilities"), [] { return std::make_unique<frmUtilities>(); });

// The design's client area and places, in twips.
constexpr int kClientHeight = 6675;
// The grid ends at 510 + 5595 = 6105, above the button row at 6240; a taller grid would run into
// the buttons.
constexpr int kGridTop = 510;
constexpr int kGridHeight = 5595;
// Holds only until activation, when placeControls sizes the window to its list.
constexpr int kDesignWidth = 9390;

QRect twips(int left, int top, int width, int height) { return ui::twipsToPixels(QRect(left, top, width, height)); }

// The characters the search box takes (the letters after upper-casing).
QString searchCharacters() { return ModCompany::Digits() + ModCompany::Letters() + QStringLiteral(",.-/ "); }

// The typed characters that extend the search text; the other keys that pass the filters
// (Backspace, Tab, Enter, Escape, the slash) search with the text as it stands.
bool extendsSearch(int k)
{
    return (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == '-' || k == ' ' || k == '.' || k == ',';
}

// The key code of a typed key as the search box's filter counts it; 0 for a key that types
// nothing (arrows, function keys).
int keyAsciiOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    // Delete and Ctrl shortcuts carry a control character or no text, so they give 0. The event
    // filter lets 0 through to the box, which keeps editing keys working there.
    const QString t = e->text();
    return t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() < 127 ? t[0].unicode() : 0;
}

} // namespace

// ---- ListGridModel ----------------------------------------------------------------------------

void ListGridModel::setRows(const db::Recordset& rs)
{
    // `m_rows` and `m_keys` run in parallel, one key per row. They are replaced between the begin
    // and end of a reset so that the view never reads a half-filled model.
    beginResetModel();
    m_rows.clear();
    m_keys.clear();
    m_rows.reserve(rs.rows().size());
    m_keys.reserve(rs.rows().size());
    for (const auto& row : rs.rows()) {
        QStringList cells;
        cells.reserve(int(row.size()));
        for (const db::Value& v : row)
            cells << v.text();
        // The key is column 1 cleaned and upper-cased in advance, so a prefix search need not
        // clean every row at each keystroke. value(0) yields an empty key for a row without
        // fields.
        m_keys.push_back(ModCompany::CleanUpper(cells.value(0)));
        m_rows.push_back(std::move(cells));
    }
    // Column 0 holds no data, hence the extra column: field 0 of the recordset appears in column
    // 1.
    m_columns = rs.fieldCount() + 1;
    // Headings and alignments of an earlier list are dropped here, so a layout has to be applied
    // after the rows are set, not before.
    m_heads.assign(size_t(m_columns), Head());
    endResetModel();
}

void ListGridModel::setColumns(int count)
{
    // A reset also clears the view's current row, so it is avoided when the count already fits.
    // After a real change the caller has to select a row again.
    if (count == m_columns)
        return;
    beginResetModel();
    m_columns = std::max(count, 1);
    m_heads.resize(size_t(m_columns));
    endResetModel();
}

void ListGridModel::setHeader(int column, const QString& text, bool bold, bool centred)
{
    if (column < 0 || column >= m_columns)
        return;
    Head& h = m_heads[size_t(column)];
    h.text = text;
    h.bold = bold;
    // A column has one alignment for its heading and its cells, so centring the heading centres
    // the data under it too.
    if (centred)
        h.alignment = Qt::AlignCenter;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListGridModel::setAlignment(int column, int qtAlignment)
{
    if (column < 0 || column >= m_columns)
        return;
    m_heads[size_t(column)].alignment = qtAlignment;
    emit headerDataChanged(Qt::Horizontal, column, column);
    // Without rows the last index would be row -1, so the cells are announced only when there are
    // some.
    if (!m_rows.empty())
        emit dataChanged(index(0, column), index(int(m_rows.size()) - 1, column), {Qt::TextAlignmentRole});
}

void ListGridModel::setCell(int dataRow, int column, const QString& text)
{
    if (dataRow < 1 || dataRow > int(m_rows.size()) || column < 1)
        return;
    QStringList& cells = m_rows[size_t(dataRow - 1)];
    // A row can be shorter than the grid. Writing column 3 of a row with one cell first grows it
    // to three, the middle one empty.
    while (cells.size() < column)
        cells << QString();
    cells[column - 1] = text;
    // Keeps the search key in step with the text it was made from; otherwise typing would still
    // find the old value.
    if (column == 1)
        m_keys[size_t(dataRow - 1)] = ModCompany::CleanUpper(text);
    emit dataChanged(index(dataRow - 1, column), index(dataRow - 1, column));
}

int ListGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ListGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant ListGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row() + 1, index.column());
    if (role == Qt::TextAlignmentRole) {
        const int a = m_heads[size_t(index.column())].alignment;
        // 0 stands for no alignment set, and the empty variant leaves the choice to the view.
        return a ? QVariant(a) : QVariant();
    }
    return {};
}

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return {};
    const Head& h = m_heads[size_t(section)];
    switch (role) {
    case Qt::DisplayRole: return h.text;
    case Qt::TextAlignmentRole: return h.alignment ? QVariant(h.alignment) : QVariant();
    case Qt::FontRole:
        if (h.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default: return {};
    }
}

QString ListGridModel::text(int row, int column) const
{
    if (column < 0 || column >= m_columns)
        return {};
    if (row == 0)
        return m_heads[size_t(column)].text;
    // Rows outside the data give empty text instead of failing, which covers an empty list and a
    // grid with no current row.
    if (row < 1 || row > int(m_rows.size()) || column == 0)
        return {};
    return m_rows[size_t(row - 1)].value(column - 1);
}

bool ListGridModel::headerBold(int column) const
{
    return column >= 0 && column < m_columns && m_heads[size_t(column)].bold;
}

// ---- ListGrid ---------------------------------------------------------------------------------

ListGrid::ListGrid(QWidget* parent) : QTableView(parent)
{
    // setLeftCol writes a pixel position to the scroll bar, which is right only in this mode; when
    // scrolling by item the bar counts columns.
    setHorizontalScrollMode(ScrollPerPixel);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(255));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The layouts give column 0 a width of 0, so no minimum may stand in the way.
    horizontalHeader()->setMinimumSectionSize(0);
}

// The base class also scrolls sideways to show the index's column. Rows are selected through
// column 0, so without restoring the bar each move would throw away the left column the user had
// stepped to.
void ListGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int left = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(left);
}

void ListGrid::setLeftCol(int column)
{
    m_leftCol = column;
    // The scroll bar clamps the value, so a column near the right end may not reach the left edge.
    horizontalScrollBar()->setValue(column <= 0 ? 0 : horizontalHeader()->sectionPosition(column));
}

int ListGrid::topRow() const
{
    // rowAt gives -1 when no row lies at the top, which becomes 0, the same answer as for no row.
    const int r = rowAt(0);
    return r < 0 ? 0 : r + 1;
}

bool ListGrid::rowVisible(int row) const
{
    if (row < 1 || !model() || row > model()->rowCount())
        return false;
    // The whole row must fit: one cut off at the top or bottom counts as not visible and gets
    // scrolled to.
    const int y = rowViewportPosition(row - 1);
    return y >= 0 && y + rowHeight(row - 1) <= viewport()->height();
}

void ListGrid::keyPressEvent(QKeyEvent* e)
{
    // The callback runs before the view's own handling, which then does the row movement for keys
    // such as Up and Down. Escape or Enter may have closed the window in the callback, and a
    // hidden grid takes no further part.
    if (keyDown)
        keyDown(e);
    if (isVisible())
        QTableView::keyPressEvent(e);
}

// ---- frmUtilities -----------------------------------------------------------------------------

frmUtilities::frmUtilities() : ui::Form(QStringLiteral("frmUtilities"))
{
    setWindowTitle(QStringLiteral("Utility Form"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(twips(810, 120, 3105, 330));
    Label1 = new QLabel(QStringLiteral("&Search"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(txtSearch);
    Label1->setGeometry(twips(120, 180, 675, 375));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_model = new ListGridModel;
    m_model->setParent(this);
    Grid1 = new ListGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setModel(m_model);
    Grid1->setGeometry(twips(0, kGridTop, 9375, kGridHeight));

    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(120, 6240, 1215, 375));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(twips(1440, 6240, 1215, 375));
    lbl1 = new QLabel(QStringLiteral("Rec. No."), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setGeometry(twips(6630, 6300, 765, 255));
    lblRecNum = new QLabel(QStringLiteral("1"), this);
    lblRecNum->setObjectName(QStringLiteral("lblRecNum"));
    QFont bold = lblRecNum->font();
    bold.setBold(true);
    lblRecNum->setFont(bold);
    lblRecNum->setGeometry(twips(7530, 6300, 1665, 255));
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setGeometry(twips(7620, 6570, 9060 - 7620, 15));
    setFixedSize(ui::twipsToPixels(QSize(kDesignWidth, kClientHeight)));

    // Escape closes the window wherever the focus is; the box filters its own keys.
    new ui::KeyPreview(this, {.upperCase = false, .enterMovesNext = false, .escapeCloses = true});
    setCancelButton(cmdExit);

    connect(cmdOK, &QPushButton::clicked, this, [this] { pick(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { unload(); });
    // A click copies the row's column 1 into the search box, so typing afterwards continues from
    // that text.
    connect(Grid1, &QTableView::clicked, this, [this] {
        txtSearch->setText(ModCompany::CleanUpper(textMatrix(currentRow(), 1)));
    });
    connect(Grid1, &QTableView::doubleClicked, this, [this] {
        if (currentRow() > 0)
            pick();
    });
    // Connected after setModel, because setting a model gives the view a new selection model and a
    // connection to the old one would stay silent.
    connect(Grid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { refreshRecordLabel(); });
    Grid1->keyDown = [this](QKeyEvent* e) { gridKeyDown(e); };
    txtSearch->installEventFilter(this);
}

void frmUtilities::fillFrom(const db::Recordset& rs)
{
    // The rows go in before the window is activated, since the title, the room rates and the first
    // selection all depend on them.
    load();
    m_model->setRows(rs);
}

int frmUtilities::currentRow() const
{
    const QModelIndex i = Grid1->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int frmUtilities::gridWidth() const { return m_gridWidth; }

int frmUtilities::headerHeight() const { return ui::pixelsToTwips(Grid1->horizontalHeader()->height()); }

void frmUtilities::formActivate()
{
    ModVELK::rsSearch().cursorLocation = kUseClient;
    // The current width is the fallback for a code without a layout; applyListCode replaces it
    // when there is one.
    m_gridWidth = ui::pixelsToTwips(Grid1->width());
    applyListCode();
    // The margin depends on the column count: code 10 with ten columns gives 10160 + 190 = 10350
    // twips. This has to follow applyListCode, which settles both numbers.
    m_windowWidth = m_gridWidth + (cols() > 5 ? 190 : 100);
    placeControls(m_gridWidth);
    // Selected only now, because changing the columns resets the model and would lose the
    // selection.
    if (rows() > 1)
        selectRow(1);
    // Centring needs the final size, which placeControls has just set.
    ModFunctionsBasic::CenterForm(this);
    txtSearch->setFocus();
    ModCompany::SelectText(txtSearch);
    refreshRecordLabel();
    m_rememberedColumn = 0;
    unsetCursor();
}

void frmUtilities::formUnload() { unsetCursor(); }

void frmUtilities::applyListCode()
{
    const ListLayout* layout = listLayout(ModVELK::ListCode);
    if (!layout)
        return;
    // rows() counts the heading row, so one discharge notice gives 2 and the single title, while
    // two give 3 and the plural one.
    QString title = layout->titleFor(rows());
    if (layout->extra == ListLayout::Extra::ChargeSlips)
        title += ModCompany::CleanUpper(textMatrix(1, 1));
    if (!title.isEmpty())
        setWindowTitle(title);
    if (!layout->format.isEmpty())
        applyFormat(layout->format);
    // Resizing keeps the alignments the format has set for the columns that remain, so the format
    // can go first and the layout's own count still decides.
    m_model->setColumns(layout->columns);
    const QStringList titles = ModCompany::GridHeaderTitles(layout->columns, layout->headers);
    // The first title belongs to column 1; column 0 gets none.
    for (int c = 0; c < titles.size(); ++c)
        m_model->setHeader(c + 1, titles[c]);
    for (int c = 0; c < layout->columns && c < int(layout->widths.size()); ++c)
        Grid1->setColumnWidth(c, ui::twipsToPixels(layout->widths[size_t(c)]));
    if (!layout->alignment.isEmpty())
        applyAlignment(layout->alignment);
    m_gridWidth = layout->gridWidth();
    switch (layout->extra) {
    case ListLayout::Extra::RoomRates:
        for (int r = 1; r < rows(); ++r) {
            // Text that does not parse as an amount is put back trimmed, so an unusual entry stays
            // readable.
            const QString rate = textMatrix(r, 2).trimmed();
            const auto amount = db::Currency::parse(rate);
            m_model->setCell(r, 2, amount ? amount->grouped() : rate);
        }
        break;
    case ListLayout::Extra::ChargeSlips:
        Grid1->horizontalHeader()->setFixedHeight(ui::twipsToPixels(270));
        cmdOK->setText(QStringLiteral("&Print"));
        break;
    case ListLayout::Extra::CompanyHeads:
        // Set after applyAlignment, which writes the same alignment field and would undo the
        // centring.
        m_model->setHeader(1, QStringLiteral("Company Name"), true, true);
        m_model->setHeader(2, QStringLiteral("Acct. No."), true, true);
        break;
    case ListLayout::Extra::None: break;
    }
}

void frmUtilities::applyFormat(const QString& format)
{
    // The text's length serves as an upper bound on the columns: three symbols with their
    // separators take five characters, so the bound cannot cut any off.
    const std::vector<int> codes = ModCompany::GridAlignments(format, format.size());
    m_model->setColumns(int(codes.size()));
    applyAlignment(format);
}

void frmUtilities::applyAlignment(const QString& pattern)
{
    const std::vector<int> codes = ModCompany::GridAlignments(pattern, cols());
    for (int c = 0; c < int(codes.size()); ++c)
        m_model->setAlignment(c, ModCompany::QtAlignment(codes[size_t(c)]));
}

void frmUtilities::placeControls(int gridWidth)
{
    // Label and line are placed from the right edge, so `m_windowWidth` must be set first. At
    // 10350 twips the record number and the line start at 8850 and the caption at 7850.
    const int w = m_windowWidth;
    Grid1->setGeometry(twips(0, kGridTop, gridWidth, kGridHeight));
    lblRecNum->move(ui::twipsToPixels(QPoint(w - 1500, 6300)));
    Line1->setGeometry(twips(w - 1500, 6570, 1200, 15));
    lbl1->move(ui::twipsToPixels(QPoint(w - 2500, 6300)));
    setFixedSize(ui::twipsToPixels(QSize(w, kClientHeight)));
}

void frmUtilities::selectRow(int row)
{
    // Valid rows run from 1 to rows() - 1. Anything else is ignored, so callers may pass a
    // computed row without checking it.
    if (row < 1 || row >= rows())
        return;
    const QModelIndex at = m_model->index(row - 1, 0);
    Grid1->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void frmUtilities::selectRowAtTop(int row)
{
    selectRow(row);
    // selectRow may have refused the row, so the range is tested again before an index is made
    // from it.
    if (row >= 1 && row < rows())
        Grid1->scrollTo(m_model->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

void frmUtilities::refreshRecordLabel()
{
    lblRecNum->setText(ModAR::VarToText(db::Value(currentRow())) + QStringLiteral("  out of  ") +
                       ModAR::VarToText(db::Value(rows() - 1)));
}

void frmUtilities::gridKeyDown(QKeyEvent* e)
{
    const int key = e->key();
    switch (key) {
    case Qt::Key_Escape: unload(); return;
    // The row itself is moved by the view after this returns; here only the stepped left column is
    // put back.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_Up: Grid1->setLeftCol(m_rememberedColumn); return;
    case Qt::Key_Right:
        // With limit 4, Right goes from 0 through 1, 2, 3 and 4. The next press shows column 5 but
        // the remembered column stays 4, so Left then goes to 3, and a row move returns to 4.
        if (const auto limit = columnStepLimit(ModVELK::ListCode)) {
            if (m_rememberedColumn < *limit)
                Grid1->setLeftCol(++m_rememberedColumn);
            else
                Grid1->setLeftCol(*limit + 1);
        }
        return;
    case Qt::Key_Left:
        if (columnStepLimit(ModVELK::ListCode)) {
            if (m_rememberedColumn >= 2)
                Grid1->setLeftCol(--m_rememberedColumn);
            else
                Grid1->setLeftCol(0);
        }
        return;
    case Qt::Key_Home:
        if (rows() > 1)
            selectRowAtTop(1);
        return;
    case Qt::Key_End:
        if (rows() > 1)
            selectRowAtTop(rows() - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (currentRow() > 0)
            pick();
        return;
    default: break;
    }
    // A digit or a letter jumps to the first row whose column 1 begins with it.
    if (key < Qt::Key_0 || key > Qt::Key_Z || (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    // Qt's codes for digits and letters equal their ASCII codes, in capitals however they are
    // typed, and the keys are upper-cased too, so a plain prefix test is enough. The scan starts
    // at row 1 each time, so repeating the key stays on the first match.
    const QChar wanted(key);
    for (int r = 1; r < rows(); ++r)
        if (m_model->key(r).startsWith(wanted)) {
            selectRowAtTop(r);
            return;
        }
}

void frmUtilities::searchKeyDown(int key)
{
    const int last = rows() - 1;
    const int row = currentRow();
    // 0 means no move; the range test further down also discards targets that an empty list makes
    // impossible.
    int to = 0;
    switch (key) {
    case Qt::Key_Down:
        if (row < last)
            to = row + 1;
        break;
    case Qt::Key_Up:
        // From row 2, row 1 or no current row the target is row 1.
        if (row > 2)
            to = row - 1;
        else if (rows() > 1)
            to = 1;
        break;
    // A page is 22 rows. With 50 rows, row 27 goes to 49, while row 28 goes straight to 50;
    // upwards, row 25 goes to 3 and row 24 to 1.
    case Qt::Key_PageDown: to = row + 23 <= last ? row + 22 : last; break;
    case Qt::Key_PageUp: to = row - 23 > 1 ? row - 22 : 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: pick(); break;
    default: break;
    }
    if (to >= 1 && to <= last) {
        selectRow(to);
        // Scrolling only when the row is out of view keeps the list still during small moves.
        if (!Grid1->rowVisible(to))
            Grid1->scrollTo(m_model->index(to - 1, 0), QAbstractItemView::PositionAtTop);
    }
    // Enter may have closed the window through pick, and then the label is left alone.
    if (isLoaded())
        refreshRecordLabel();
}

bool frmUtilities::searchKeyPress(int& keyAscii)
{
    // The filter sees the key before the box does, so this is the text without the new character,
    // which is why it is appended below.
    const QString text = txtSearch->text();
    if (ModCompany::FilterKey(searchCharacters(), keyAscii) == 0 || ModCompany::FilterSearchKey(text, keyAscii) == 0) {
        keyAscii = 0;
        return false;
    }
    QString wanted;
    if (extendsSearch(keyAscii)) {
        wanted = text + QChar(keyAscii);
    } else if (text.trimmed().size() < 2) {
        // With fewer than two characters there is nothing worth matching, for example when
        // Backspace is about to remove the only one, so the list returns to its first row.
        if (rows() > 1)
            selectRowAtTop(1);
        return true;
    } else {
        wanted = text;
    }
    // The first match in list order wins. Without a match the selection stays where it was and the
    // key is still accepted.
    for (int r = 1; r < rows(); ++r)
        if (m_model->key(r).startsWith(wanted)) {
            selectRowAtTop(r);
            break;
        }
    return true;
}

bool frmUtilities::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::FocusIn) {
        ModCompany::SelectText(txtSearch);
        return false;
    }
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        // Movement keys and Enter are handled first. If Enter closed the window, the event ends
        // here, before anything more is done with the box.
        searchKeyDown(e->key());
        if (!isLoaded())
            return true;
        int keyAscii = keyAsciiOf(e);
        if (keyAscii == 0)
            return false;
        if (!searchKeyPress(keyAscii))
            return true; // swallowed
        if (keyAscii == 13)
            return true;
        // Inserted by hand and then consumed; passing the event on as well would type the
        // character a second time.
        if (keyAscii >= 32) {
            // The box gets the character as the filter left it (capitals).
            txtSearch->insert(QString(QChar(keyAscii)));
            return true;
        }
        // Backspace, Tab and Escape go on to their normal handling, so the box still deletes and
        // focus still moves.
        return false;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmUtilities::pick()
{
    const int row = currentRow();
    if (row <= 0)
        return;
    const ListPick p = listPick(ModVELK::ListCode);
    switch (p.kind) {
    case ListPick::Kind::Nothing: return;
    case ListPick::Kind::ReturnValue:
        // The opener is looked up by name at the moment of the pick. If it is no longer loaded,
        // the pick is logged and the list closes all the same. The box name must exist in that
        // window, since the result is used at once.
        if (ui::Form* opener = ui::loadedForm(p.window))
            opener->control<QLineEdit>(p.box)->setText(ModCompany::CleanUpper(textMatrix(row, p.column)));
        else
            qCWarning(lcListWindow) << "list" << ModVELK::ListCode << "picked with" << p.window << "not loaded";
        unload();
        return;
    case ListPick::Kind::StoreTwo:
        ModVELK::PickedValues = {ModCompany::CleanUpper(textMatrix(row, 1)), ModCompany::CleanUpper(textMatrix(row, 2))};
        unload();
        return;
    case ListPick::Kind::Close: unload(); return;
    case ListPick::Kind::PrintSpecification: printSpecification(p.report, p.summary); return;
    }
}

// Values are passed by position, so their order matters. Column 2 is the code of the business
// class in the layout of 20002 and 20003.
void frmUtilities::printSpecification(const QString& report, bool summary)
{
    // The business class of the row, from the first day the office kept receivables to today,
    // every kind of patient.
    std::vector<db::Value> values{db::Value(ModCompany::CleanUpper(textMatrix(currentRow(), 2))),
                                  db::Value(QStringLiteral("01/01/1996")), db::Value(forms::today()),
                                  db::Value(QStringLiteral("3"))};
    if (summary)
        values.emplace_back(QString());
    // A failure in loading or showing the report is reported here and goes no further, so the list
    // stays open for another try.
    try {
        ModVELK::LoadReport(ModVELK::ProgramReportFile(report), values);
        ModVELK::ShowReport(false, QStringLiteral("Aging [Specific Company Business Class]"), false, false);
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The aging specification could not be printed."), e, {}, u"dataaccess");
    }
}

// ---- The openers ------------------------------------------------------------------------------

bool ShowListWindow(qint16 listCode, const QString& emptyMessage)
{
    SharedRecordset& rs = ModVELK::rsSearch();
    if (rs.recordCount() < 1) {
        // Left open, the search recordset would refuse the next search.
        if (rs.isOpen())
            rs.close();
        ui::msgBox(emptyMessage, ui::Information, QStringLiteral("Notification"));
        return false;
    }
    auto& list = ui::form<frmUtilities>();
    list.fillFrom(rs.rows());
    // The model holds its own text copies, so the recordset can be closed before the window opens
    // and is free for another search meanwhile.
    rs.close();
    // Must precede showModal: activation reads the code to shape the grid.
    ModVELK::ListCode = listCode;
    list.showModal();
    // Tells that the list was shown, not that a row was picked; leaving with Exit gives true as
    // well.
    return true;
}

bool OpenListWindow(qint16 listCode, const QString& boxText)
{
    // A code without an opener returns false with no search run and no message, unlike an empty
    // result, which also returns false but notifies the user.
    const ListOpener* opener = listOpener(listCode);
    if (!opener)
        return false;
    // Of the present openers only 20005 narrows its search by the box's text; the others ignore
    // `boxText`.
    const QString criterion = opener->usesBoxText ? boxText.trimmed() : QString();
    if (opener->search == ListOpener::Search::Accounts)
        ModVELK::SearchProcedures().Accounts(criterion, 3);
    else
        ModVELK::SearchProcedures().Business_Class(criterion, QStringLiteral("1"));
    return ShowListWindow(listCode, opener->emptyMessage);
}

} // namespace dataaccess
