#include "controls/ctl_grid.h"
#include "controls/column_headings.h"

#include "platform/ui/twips.h"
#include "platform/ui/typed_work.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableWidget>
#include <QToolTip>
#include <cmath>
#include <stdexcept>

// The grid widget under the control. Row 0 of the control is the horizontal header and
// column 0 the vertical header, so that both stay in place while the cells scroll; the data
// cell (r, c) of the control is the table's cell (r - 1, c - 1).
class ctlGridView : public QTableWidget {
public:
    explicit ctlGridView(ctlGrid* owner) : QTableWidget(owner), m_owner(owner)
    {
        connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (m_doubleClickButton == Qt::LeftButton)
                m_owner->GridDblClicked(index);
        });
    }

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QTableWidget::focusInEvent(e);
        if (!m_owner->m_destroying)
            m_owner->GridGotFocus(e->reason());
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QTableWidget::focusOutEvent(e);
        if (!m_owner->m_destroying)
            m_owner->PartLostFocus(e->reason());
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        bool consumed = false;
        m_owner->GridKeyPress(e, &consumed);
        if (!consumed)
            QTableWidget::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        m_pressed = e->button() == Qt::LeftButton;
        const QModelIndex index = indexAt(e->position().toPoint());
        QTableWidget::mousePressEvent(e);
        if (index.isValid())
            m_owner->GridMouseDown(index, e->button());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Qt turns a double click that does not fall on the cell of the first press into a
        // press; only the double clicks it reports on a cell are ones for the host.
        m_doubleClickButton = e->button();
        QTableWidget::mouseDoubleClickEvent(e);
        m_doubleClickButton = Qt::NoButton;
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QTableWidget::mouseReleaseEvent(e);
        if (m_pressed && e->button() == Qt::LeftButton) {
            m_pressed = false;
            m_owner->GridClicked();
        }
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QTableWidget::scrollContentsBy(dx, dy);
        m_owner->GridScrolled();
    }

private:
    ctlGrid* m_owner;
    bool m_pressed = false;
    Qt::MouseButton m_doubleClickButton = Qt::NoButton;
};

class ctlGridEntryBox : public QLineEdit {
public:
    explicit ctlGridEntryBox(ctlGrid* owner) : QLineEdit(owner), m_owner(owner) {}

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        if (!m_owner->m_destroying)
            m_owner->EntryGotFocus(e->reason());
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        if (!m_owner->m_destroying)
            m_owner->EntryLostFocus(e->reason());
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!m_owner->EntryKeyPress(e))
            QLineEdit::keyPressEvent(e);
    }

private:
    ctlGrid* m_owner;
};

namespace {

constexpr int kBrowseButtonWidthTwips = 315;
constexpr int kBrowseButtonHeightTwips = 255;

// A key that types a character into a box: neither a control key nor a shortcut.
bool typesACharacter(const QKeyEvent& e)
{
    const QString text = e.text();
    return !text.isEmpty() && text.at(0).unicode() > 32 && text.at(0).isPrint()
        && !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Focus changes that come from switching windows or opening menus are not a user leaving a
// control: nothing is validated or hidden for them.
bool isWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || reason == Qt::MenuBarFocusReason;
}

bool readsAsNumber(const QString& text, const QLocale& locale, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Typed numbers carry a point whatever the regional settings (the key filters admit no
    // other separator); a text written back earlier carries the regional format.
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = locale.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Month first, as the workstations' short date; a two-digit year falls in 1930 to 2029.
bool readsAsDate(const QString& text, QDate* date)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    const QDate d(year, m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid())
        return false;
    *date = d;
    return true;
}

} // namespace

ctlGrid::ctlGrid(QWidget* parent) : QWidget(parent)
{
    // The hospital's workstations run US regional settings.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    grdGrid = new ctlGridView(this);
    grdGrid->setObjectName(QStringLiteral("grdGrid"));
    grdGrid->setFont(QFont(QStringLiteral("Tahoma"), 9));
    grdGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    grdGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdGrid->setTabKeyNavigation(false);
    grdGrid->setWordWrap(false);
    grdGrid->setCornerButtonEnabled(false);
    for (QHeaderView* h : {grdGrid->horizontalHeader(), grdGrid->verticalHeader()}) {
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setMinimumSectionSize(1);
    }
    grdGrid->verticalHeader()->setDefaultSectionSize(grdGrid->fontMetrics().height() + 6);
    grdGrid->verticalHeader()->setFixedWidth(grdGrid->horizontalHeader()->defaultSectionSize());
    m_corner = grdGrid->findChild<QAbstractButton*>();
    if (m_corner)
        m_corner->installEventFilter(this);
    connect(grdGrid, &QTableWidget::currentCellChanged, this, [this] { CurrentCellChanged(); });
    // The control is one stop in its window's tab order: a host's setTabOrder ignores a widget
    // that takes no focus, and the focus that arrives goes to the grid, whose arrival opens the
    // entry box.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(grdGrid);

    txtEntry = new ctlGridEntryBox(this);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    ui::markCellEditor(*txtEntry);
    txtEntry->setFrame(false);
    QFont entryFont(QStringLiteral("Arial"), 9);
    entryFont.setBold(true);
    txtEntry->setFont(entryFont);
    QPalette pal = txtEntry->palette();
    pal.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    txtEntry->setPalette(pal);
    txtEntry->hide();

    cmdEntry = new QPushButton(QStringLiteral("..."), this);
    cmdEntry->setObjectName(QStringLiteral("cmdEntry"));
    cmdEntry->setFont(entryFont);
    cmdEntry->resize(Pixels(kBrowseButtonWidthTwips), Pixels(kBrowseButtonHeightTwips));
    cmdEntry->installEventFilter(this);
    cmdEntry->hide();
    connect(cmdEntry, &QPushButton::clicked, this, [this] { BrowseClicked(); });

    // Design size: 6 rows and 2 columns, the first of each fixed.
    grdGrid->setRowCount(5);
    grdGrid->setColumnCount(1);
    ResizeColumnTables(2);
    FillHeaderItems();
    grdGrid->setCurrentCell(0, 0);
}

ctlGrid::~ctlGrid()
{
    m_destroying = true;
    if (m_swallowMouse)
        qApp->removeEventFilter(this);
    delete cmdEntry;
    delete txtEntry;
    delete grdGrid;
}

// ---------------------------------------------------------------------------------------
// Public members

void ctlGrid::ShowEntry(const QString& strShowText)
{
    bool Cancel = false;
    emit EnterCell(&Cancel);
    if (Cancel) {
        HideParts(true, false);
        return;
    }
    emit FocusEntry();

    const int col = Col();
    if (!HasCurrentCell() || arrColumnLocked[col]) {
        HideParts(true, true);
        return;
    }
    const bool browse = arrColumnBrowse[col];
    if (txtEntry->hasFocus()) {
        // Already in the box: it only moves, so the focus never passes through the grid.
        if (!browse)
            HideParts(false, true);
    } else {
        HideParts(true, true);
    }

    m_inShowEntry = true;
    const QModelIndex index = grdGrid->currentIndex();
    grdGrid->doItemsLayout();
    grdGrid->scrollTo(index);
    const QRect cell = CurrentCellRect();
    m_inShowEntry = false;

    const QTableWidgetItem* item = grdGrid->item(index.row(), index.column());
    const QFont cellFont = item ? item->font() : grdGrid->font();
    QFont entryFont = txtEntry->font();
    entryFont.setFamily(cellFont.family());
    if (cellFont.pointSizeF() > 0)
        entryFont.setPointSizeF(cellFont.pointSizeF());
    txtEntry->setFont(entryFont);

    if (browse) {
        const int buttonWidth = Pixels(kBrowseButtonWidthTwips);
        txtEntry->setGeometry(cell.left(), cell.top(), cell.width() - buttonWidth, cell.height());
        cmdEntry->setGeometry(txtEntry->geometry().right() + 1, cell.top(), buttonWidth, cell.height());
        cmdEntry->show();
        cmdEntry->raise();
    } else {
        txtEntry->setGeometry(cell);
    }

    txtEntry->setText(strShowText.isEmpty() ? GetText(Row(), col) : strShowText);
    txtEntry->show();
    txtEntry->raise();
    if (txtEntry->hasFocus()) {
        EntryGotFocus(Qt::OtherFocusReason);
    } else {
        txtEntry->setFocus(Qt::OtherFocusReason);
        // In a window that is not active the box only becomes the window's focus widget.
        if (!txtEntry->hasFocus())
            EntryGotFocus(Qt::OtherFocusReason);
    }
}

int ctlGrid::Cols() const
{
    return grdGrid->columnCount() + 1;
}

void ctlGrid::SetCols(int intCols)
{
    if (intCols < 1)
        throw std::out_of_range("ctlGrid: column count below 1");
    grdGrid->setColumnCount(intCols - 1);
    ResizeColumnTables(intCols);
    FillHeaderItems();
    if (!grdGrid->currentIndex().isValid() && grdGrid->rowCount() > 0 && grdGrid->columnCount() > 0)
        grdGrid->setCurrentCell(0, 0);
}

int ctlGrid::GetColWidth(int intCol) const
{
    CheckCol(intCol);
    if (intCol == 0) {
        if (grdGrid->verticalHeader()->isHidden())
            return 0;
        const int px = grdGrid->verticalHeader()->width();
        return m_colTwips[0] >= 0 && Pixels(m_colTwips[0]) == px ? m_colTwips[0] : Twips(px);
    }
    if (grdGrid->isColumnHidden(intCol - 1))
        return 0;
    const int px = grdGrid->columnWidth(intCol - 1);
    return m_colTwips[intCol] >= 0 && Pixels(m_colTwips[intCol]) == px ? m_colTwips[intCol] : Twips(px);
}

void ctlGrid::SetColWidth(int intCol, int intWidth)
{
    CheckCol(intCol);
    const int px = intWidth < 0 ? grdGrid->horizontalHeader()->defaultSectionSize() : Pixels(intWidth);
    m_colTwips[intCol] = intWidth < 0 ? -1 : intWidth;
    if (intCol == 0) {
        QHeaderView* h = grdGrid->verticalHeader();
        if (px <= 0) {
            h->hide();
        } else {
            h->setFixedWidth(px);
            h->show();
        }
        return;
    }
    if (px <= 0) {
        grdGrid->setColumnHidden(intCol - 1, true);
    } else {
        grdGrid->setColumnHidden(intCol - 1, false);
        grdGrid->setColumnWidth(intCol - 1, px);
    }
}

QString ctlGrid::GetText(int intRow, int intCol) const
{
    CheckRow(intRow);
    CheckCol(intCol);
    if (intRow == 0 && intCol == 0)
        return m_cornerText;
    if (intRow == 0) {
        const QTableWidgetItem* h = grdGrid->horizontalHeaderItem(intCol - 1);
        return h ? h->text() : QString();
    }
    if (intCol == 0) {
        const QTableWidgetItem* h = grdGrid->verticalHeaderItem(intRow - 1);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* item = grdGrid->item(intRow - 1, intCol - 1);
    return item ? item->text() : QString();
}

void ctlGrid::SetText(int intRow, int intCol, const QString& strText)
{
    WriteCell(intRow, intCol, strText);
    if (m_cornerText == QLatin1String("#") && intRow > 0)
        WriteCell(intRow, 0, QString::number(intRow));
}

int ctlGrid::Row() const
{
    const QModelIndex i = grdGrid->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

void ctlGrid::SetRow(int intRow)
{
    CheckRow(intRow);
    if (intRow == 0)
        throw std::out_of_range("ctlGrid: the fixed row cannot be the current row");
    SetCurrentCell(intRow, HasCurrentCell() ? Col() : 1);
}

int ctlGrid::Col() const
{
    const QModelIndex i = grdGrid->currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void ctlGrid::SetCol(int intCol)
{
    CheckCol(intCol);
    if (intCol == 0)
        throw std::out_of_range("ctlGrid: the fixed column cannot be the current column");
    SetCurrentCell(HasCurrentCell() ? Row() : 1, intCol);
}

QString ctlGrid::TextEntry() const
{
    return txtEntry->text();
}

void ctlGrid::SetTextEntry(const QString& strText)
{
    txtEntry->setText(strText);
}

void ctlGrid::SetColumnBrowse(int intCol, bool blnBrowse)
{
    CheckCol(intCol);
    arrColumnBrowse[intCol] = blnBrowse;
}

void ctlGrid::SetColumnLock(int intCol, bool blnLock)
{
    CheckCol(intCol);
    arrColumnLocked[intCol] = blnLock;
}

void ctlGrid::SetColumnFilter(int intCol, int intFilter)
{
    CheckCol(intCol);
    arrColumnFilter[intCol] = intFilter;
}

void ctlGrid::SetColumnChoices(int intCol, const QString& letters)
{
    CheckCol(intCol);
    m_columnChoices[std::size_t(intCol)] = letters.toUpper();
}

void ctlGrid::WidenToHeadings() { controls::widenToHeadings(grdGrid->horizontalHeader()); }

void ctlGrid::SetColumnAlignment(int intCol, Qt::Alignment alignment)
{
    CheckCol(intCol);
    m_colAlign[intCol] = alignment;
    if (intCol == 0)
        return;
    if (QTableWidgetItem* h = grdGrid->horizontalHeaderItem(intCol - 1))
        h->setTextAlignment(alignment | Qt::AlignVCenter);
    for (int r = 0; r < grdGrid->rowCount(); ++r)
        if (QTableWidgetItem* item = grdGrid->item(r, intCol - 1))
            item->setTextAlignment(alignment | Qt::AlignVCenter);
}

void ctlGrid::SetFixedAlignment(int intCol, Qt::Alignment alignment)
{
    CheckCol(intCol);
    if (intCol == 0)
        return;
    if (QTableWidgetItem* h = grdGrid->horizontalHeaderItem(intCol - 1))
        h->setTextAlignment(alignment | Qt::AlignVCenter);
}

int ctlGrid::Rows() const
{
    return grdGrid->rowCount() + 1;
}

void ctlGrid::SetRows(int intRows)
{
    if (intRows < 1)
        throw std::out_of_range("ctlGrid: row count below 1");
    grdGrid->setRowCount(intRows - 1);
    FillHeaderItems();
    if (!grdGrid->currentIndex().isValid() && grdGrid->rowCount() > 0 && grdGrid->columnCount() > 0)
        grdGrid->setCurrentCell(grdGrid->rowCount() - 1, 0);
}

void ctlGrid::Refresh()
{
    grdGrid->viewport()->update();
    grdGrid->horizontalHeader()->viewport()->update();
    grdGrid->verticalHeader()->viewport()->update();
}

int ctlGrid::CellHeight() const
{
    if (!HasCurrentCell())
        return Twips(grdGrid->horizontalHeader()->height());
    return Twips(grdGrid->rowHeight(Row() - 1));
}

bool ctlGrid::RowIsVisible(int Index) const
{
    CheckRow(Index);
    if (Index == 0)
        return true;
    if (grdGrid->isRowHidden(Index - 1))
        return false;
    const int top = grdGrid->rowViewportPosition(Index - 1);
    const int bottom = top + grdGrid->rowHeight(Index - 1);
    return bottom > 0 && top < grdGrid->viewport()->height();
}

int ctlGrid::ColPos(int Index) const
{
    CheckCol(Index);
    if (Index == 0)
        return 0;
    const int left = grdGrid->verticalHeader()->isHidden() ? 0 : grdGrid->verticalHeader()->width();
    return Twips(left + grdGrid->columnViewportPosition(Index - 1));
}

int ctlGrid::RowPos(int Index) const
{
    CheckRow(Index);
    if (Index == 0)
        return 0;
    const int top = grdGrid->horizontalHeader()->isHidden() ? 0 : grdGrid->horizontalHeader()->height();
    return Twips(top + grdGrid->rowViewportPosition(Index - 1));
}

QString ctlGrid::FormatString() const
{
    return m_formatString;
}

// The notation: the column fields separated by "|", each optionally led by an alignment
// symbol ("<" left, "^" centre, ">" right) and sized to fit its caption; after a ";" the
// captions of column 0 for rows 1, 2 and so on. The first column field is column 0.
void ctlGrid::SetFormatString(const QString& strFormat)
{
    m_formatString = strFormat;
    const int semicolon = strFormat.indexOf(QLatin1Char(';'));
    const QString columnPart = semicolon < 0 ? strFormat : strFormat.left(semicolon);
    const QString rowPart = semicolon < 0 ? QString() : strFormat.mid(semicolon + 1);
    const QFontMetrics fm(grdGrid->font());
    const int margin = 2 * fm.horizontalAdvance(QLatin1Char(' ')) + 4;

    int widest0 = 0;
    if (!columnPart.isEmpty()) {
        const QStringList fields = columnPart.split(QLatin1Char('|'));
        SetCols(int(fields.size()));
        for (int c = 0; c < int(fields.size()); ++c) {
            QString caption = fields[c];
            Qt::Alignment align = Qt::AlignLeft;
            bool aligned = false;
            if (!caption.isEmpty()) {
                const QChar a = caption.at(0);
                if (a == QLatin1Char('<') || a == QLatin1Char('^') || a == QLatin1Char('>')) {
                    align = a == QLatin1Char('<') ? Qt::AlignLeft : a == QLatin1Char('^') ? Qt::AlignHCenter : Qt::AlignRight;
                    caption.remove(0, 1);
                    aligned = true;
                }
            }
            WriteCell(0, c, caption);
            const int width = fm.horizontalAdvance(caption) + margin;
            if (c == 0) {
                widest0 = width;
                continue;
            }
            SetColWidth(c, Twips(width));
            if (aligned) {
                m_colAlign[c] = align;
                grdGrid->horizontalHeaderItem(c - 1)->setTextAlignment(align | Qt::AlignVCenter);
                for (int r = 0; r < grdGrid->rowCount(); ++r)
                    if (QTableWidgetItem* item = grdGrid->item(r, c - 1))
                        item->setTextAlignment(align | Qt::AlignVCenter);
            }
        }
    }
    if (!rowPart.isEmpty()) {
        const QStringList labels = rowPart.split(QLatin1Char('|'));
        SetRows(int(labels.size()) + 1);
        for (int r = 0; r < int(labels.size()); ++r) {
            WriteCell(r + 1, 0, labels[r]);
            widest0 = std::max(widest0, fm.horizontalAdvance(labels[r]) + margin);
        }
    }
    if (!columnPart.isEmpty() || !rowPart.isEmpty())
        SetColWidth(0, Twips(widest0));
}

void ctlGrid::ValidateBlank(int intCol, bool blnAllow)
{
    CheckCol(intCol);
    arrColumnValidateBlank[intCol] = blnAllow;
}

void ctlGrid::RemoveRow(int intRow)
{
    CheckRow(intRow);
    if (intRow == 0)
        throw std::out_of_range("ctlGrid: the fixed row cannot be removed");
    HideParts(true, true);
    if (intRow == Rows() - 1) {
        for (int c = 1; c < Cols(); ++c)
            WriteCell(intRow, c, QString());
        return;
    }
    grdGrid->removeRow(intRow - 1);
    if (m_cornerText == QLatin1String("#"))
        for (int r = 1; r < Rows(); ++r)
            WriteCell(r, 0, QString::number(r));
}

bool ctlGrid::Enabled() const
{
    return grdGrid->isEnabled();
}

void ctlGrid::SetEnabled(bool blnEnabled)
{
    grdGrid->setEnabled(blnEnabled);
    txtEntry->setEnabled(blnEnabled);
    cmdEntry->setEnabled(blnEnabled);
}

void ctlGrid::SetSkipFirstValidate(bool blnSkip)
{
    blnSkipFirstValidate = blnSkip;
}

void ctlGrid::SetNextColumn(int Index)
{
    intNextColumn = Index;
}

void ctlGrid::InsertRow(int Index)
{
    if (Index < 1 || Index > Rows())
        throw std::out_of_range("ctlGrid: row out of range");
    HideParts(true, true);
    grdGrid->setRowCount(grdGrid->rowCount() + 1);
    FillHeaderItems();
    for (int r = Rows() - 2; r >= Index; --r)
        for (int c = 1; c < Cols(); ++c)
            WriteCell(r + 1, c, GetText(r, c));
    for (int c = 1; c < Cols(); ++c)
        WriteCell(Index, c, QString());
}

void ctlGrid::SetRowBackColor(int intRow, int intColor)
{
    if (intRow <= 0 || intRow >= Rows())
        return;
    const QColor color(intColor & 0xFF, (intColor >> 8) & 0xFF, (intColor >> 16) & 0xFF);
    for (int c = 1; c < Cols(); ++c)
        Item(intRow, c)->setBackground(color);
    if (Cols() > 1)
        SetCurrentCell(intRow, Cols() - 1);
}

int ctlGrid::CellBackColor(int intRow, int intCol) const
{
    CheckRow(intRow);
    CheckCol(intCol);
    QColor color = grdGrid->palette().color(QPalette::Base);
    if (intRow > 0 && intCol > 0)
        if (const QTableWidgetItem* item = grdGrid->item(intRow - 1, intCol - 1))
            if (item->background().style() != Qt::NoBrush)
                color = item->background().color();
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

void ctlGrid::SetCellBackColor(int intRow, int intCol, int intColor)
{
    CheckRow(intRow);
    CheckCol(intCol);
    if (intRow == 0 || intCol == 0)
        return;
    Item(intRow, intCol)->setBackground(QColor(intColor & 0xFF, (intColor >> 8) & 0xFF, (intColor >> 16) & 0xFF));
}

bool ctlGrid::CellFontBold(int intRow, int intCol) const
{
    CheckRow(intRow);
    CheckCol(intCol);
    if (intRow == 0 || intCol == 0)
        return false;
    const QTableWidgetItem* item = grdGrid->item(intRow - 1, intCol - 1);
    return item && item->font().bold();
}

void ctlGrid::SetCellFontBold(int intRow, int intCol, bool blnBold)
{
    CheckRow(intRow);
    CheckCol(intCol);
    if (intRow == 0 || intCol == 0)
        return;
    QTableWidgetItem* item = Item(intRow, intCol);
    QFont font = item->font();
    font.setBold(blnBold);
    item->setFont(font);
}

// ---------------------------------------------------------------------------------------
// Focus, keys and clicks

void ctlGrid::GridGotFocus(Qt::FocusReason reason)
{
    if (m_internalFocusMove || m_validating || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return;
    if (blnFirstFocus) {
        blnFirstFocus = false;
        ActivateGrid();
    }
    if (blnAdvancePending)
        ActivateGrid();
}

void ctlGrid::GridKeyPress(QKeyEvent* event, bool* consumed)
{
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return;
    ActivateGrid();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ActivateGrid();
    // Once the entry box is open over the current cell the key is spent: letting the grid
    // move its current cell now would leave the box over a cell that is no longer current.
    *consumed = txtEntry->isVisible() && txtEntry->hasFocus();
    if (*consumed && typesACharacter(*event)) {
        // The character that opened the box is the clerk's first one: it goes into the box (its
        // column's filter and all) instead of being lost.
        QKeyEvent typed(event->type(), key, event->modifiers(), event->text(), event->isAutoRepeat(), event->count());
        QCoreApplication::sendEvent(txtEntry, &typed);
    }
}

void ctlGrid::GridClicked()
{
    ActivateGrid();
}

void ctlGrid::GridMouseDown(const QModelIndex& index, Qt::MouseButton button)
{
    // A press refused by the entry box's validation never gets here (it is swallowed).
    const int Button = button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : button == Qt::MiddleButton ? 4 : 0;
    if (Button == 0)
        return;
    if (grdGrid->currentIndex() != index)
        SetCurrentCell(index.row() + 1, index.column() + 1);
    emit MouseDown(Button);
}

void ctlGrid::GridDblClicked(const QModelIndex& index)
{
    if (grdGrid->currentIndex() != index)
        SetCurrentCell(index.row() + 1, index.column() + 1);
    emit DblClick();
}

void ctlGrid::GridScrolled()
{
    if (!m_inShowEntry)
        HideParts(true, true);
}

void ctlGrid::EntryGotFocus(Qt::FocusReason reason)
{
    if (m_restoringFocus || isWindowSwitch(reason))
        return;
    txtEntry->selectAll();
    intNextColumn = -1;
    intLastKey = 0;
}

void ctlGrid::EntryLostFocus(Qt::FocusReason reason)
{
    if (m_internalFocusMove || m_validating || m_restoringFocus || isWindowSwitch(reason))
        return;
    // The browse button leaves the entry as it is; its click reopens the box.
    if (QApplication::focusWidget() == cmdEntry)
        return;
    if (!LeaveEntry()) {
        m_restoringFocus = true;
        txtEntry->setFocus(Qt::OtherFocusReason);
        m_restoringFocus = false;
        if (reason == Qt::MouseFocusReason)
            SwallowMouseUntilRelease();
        return;
    }
    PartLostFocus(reason);
}

bool ctlGrid::EntryKeyPress(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_F1) {
        emit KeyDownF1();
        return false;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter leaves the box as Tab would, and the move to the next column follows.
        intLastKey = 13;
        LeaveEntry();
        return true;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        if (key == Qt::Key_Backspace)
            intLastKey = 8;
        else if (key == Qt::Key_Escape)
            intLastKey = 27;
        return false;
    }
    const QChar ch = text.at(0);
    intLastKey = ch.unicode();
    if (ch.unicode() <= 32)
        return false;

    // A one-letter choice: a click may have left the cursor after the cell's letter, where a
    // typed N would make "YN" of "Y".
    const int col = Col();
    if (col >= 0 && col < int(m_columnChoices.size()) && !m_columnChoices[std::size_t(col)].isEmpty()) {
        const QChar letter = ch.toUpper();
        if (m_columnChoices[std::size_t(col)].contains(letter)) {
            txtEntry->setText(QString(letter));
            txtEntry->selectAll();
        }
        return true;
    }

    switch (ColumnFilter(Col())) {
    case 1: {
        const QString upper = text.toUpper();
        if (upper == text)
            return false;
        txtEntry->insert(upper);
        return true;
    }
    case 2:
    case 3: {
        const QString allowed = ColumnFilter(Col()) == 2 ? QStringLiteral("1234567890.+-") : QStringLiteral("1234567890.+");
        if (!allowed.contains(ch))
            return true;
        // Also when the point already there is selected and would be replaced.
        if (ch == QLatin1Char('.') && txtEntry->text().contains(QLatin1Char('.')))
            return true;
        return false;
    }
    case 4:
        return !QStringLiteral("1234567890/").contains(ch);
    default:
        return false;
    }
}

void ctlGrid::PartLostFocus(Qt::FocusReason reason)
{
    if (m_internalFocusMove || isWindowSwitch(reason))
        return;
    QWidget* now = QApplication::focusWidget();
    if (now && (now == this || isAncestorOf(now)))
        return;
    HideParts(true, true);
    emit LostFocus();
}

void ctlGrid::BrowseClicked()
{
    emit Browse();
    ShowEntry();
}

void ctlGrid::CurrentCellChanged()
{
    // The entry box belongs to the current cell; when the current cell moves under it (a
    // host setting Row or Col, a click, colouring a row) it goes away unwritten.
    if (!m_inShowEntry && txtEntry->isVisible())
        HideParts(true, true);
}

bool ctlGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (m_swallowMouse && watched->isWidgetType()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseButtonRelease:
            m_swallowMouse = false;
            qApp->removeEventFilter(this);
            return true;
        default:
            break;
        }
    }
    if (watched == cmdEntry && event->type() == QEvent::FocusOut && !m_destroying)
        PartLostFocus(static_cast<QFocusEvent*>(event)->reason());
    if (watched == m_corner && event->type() == QEvent::Paint) {
        // The corner cell is a cell of the grid like any other and shows its text.
        QStylePainter painter(m_corner);
        QStyleOptionHeader opt;
        opt.initFrom(m_corner);
        opt.state |= QStyle::State_Raised;
        opt.rect = m_corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = m_cornerText;
        opt.textAlignment = Qt::AlignCenter;
        painter.drawControl(QStyle::CE_Header, opt);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ctlGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    grdGrid->setGeometry(rect());
}

// ---------------------------------------------------------------------------------------
// Editing

// A click on a cell, or a key pressed while the grid itself has the focus.
void ctlGrid::ActivateGrid()
{
    if (blnAdvancePending) {
        blnAdvancePending = false;
        AdvanceToNextColumn();
    }
    ShowEntry();
}

void ctlGrid::AdvanceToNextColumn()
{
    const int lastCol = Cols() - 1;
    if (!HasCurrentCell())
        return;
    // With every editable column locked there is nowhere to go; the search would append rows
    // without end.
    bool anyOpen = false;
    for (int c = 1; c <= lastCol; ++c)
        anyOpen = anyOpen || !arrColumnLocked[c];
    if (!anyOpen)
        return;

    int appended = 0;
    for (;;) {
        int candidate = Col();
        if (intNextColumn != -1) {
            candidate = std::clamp(intNextColumn - 1, 0, lastCol);
            intNextColumn = -1;
        }
        int row = Row();
        for (;;) {
            if (candidate >= lastCol) {
                if (row == Rows() - 1) {
                    // A host that refuses every cell of the rows it is given would have the
                    // move append rows for ever: one new row per move is the most it gets.
                    if (appended > 0)
                        return;
                    SetRows(Rows() + 1);
                    ++appended;
                }
                ++row;
                candidate = 1;
            } else {
                ++candidate;
            }
            if (!arrColumnLocked[candidate])
                break;
        }
        SetCurrentCell(row, candidate);
        bool Cancel = false;
        emit EnterCell(&Cancel);
        if (!Cancel)
            return;
    }
}

// Leaving the entry box. Returns false when the leave is refused: the focus stays in the box.
bool ctlGrid::LeaveEntry()
{
    const bool withEnter = intLastKey == 13;
    if (!RunValidation()) {
        // The refused key is spent; a later leave by Tab or a click is not an Enter.
        intLastKey = 0;
        return false;
    }
    if (withEnter) {
        blnAdvancePending = true;
        FocusGrid();
    }
    return true;
}

bool ctlGrid::CommitEntry()
{
    if (!txtEntry->isVisible())
        return true;
    intLastKey = 0;
    blnSkipFirstValidate = false; // a save is no first arrival in the grid
    if (!RunValidation()) {
        m_restoringFocus = true;
        txtEntry->setFocus(Qt::OtherFocusReason);
        m_restoringFocus = false;
        return false;
    }
    HideParts(true, true);
    return true;
}

bool ctlGrid::RunValidation()
{
    if (blnSkipFirstValidate) {
        blnSkipFirstValidate = false;
        return false;
    }
    m_validating = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_validating};

    const int col = Col();
    if (!txtEntry->text().isEmpty() || (col > 0 && arrColumnValidateBlank[col])) {
        bool Cancel = false;
        emit ValidateEntry(&Cancel);
        if (Cancel)
            return false;
    }
    if (HasCurrentCell())
        WriteCell(Row(), Col(), EntryToCell(txtEntry->text(), ColumnFilter(Col())));
    txtEntry->clear();
    emit AfterValidate();
    return true;
}

void ctlGrid::FocusGrid()
{
    m_internalFocusMove = true;
    grdGrid->setFocus(Qt::OtherFocusReason);
    m_internalFocusMove = false;
    GridGotFocus(Qt::OtherFocusReason);
}

void ctlGrid::HideParts(bool entry, bool button)
{
    // Hiding the focused part would pass the focus on to whatever control comes next (and
    // validate on the way); the grid keeps it instead, unvalidated.
    const bool wasInternal = m_internalFocusMove;
    m_internalFocusMove = true;
    QWidget* fw = QApplication::focusWidget();
    if ((entry && fw == txtEntry && txtEntry->isVisible()) || (button && fw == cmdEntry && cmdEntry->isVisible()))
        grdGrid->setFocus(Qt::OtherFocusReason);
    if (entry)
        txtEntry->hide();
    if (button)
        cmdEntry->hide();
    m_internalFocusMove = wasInternal;
}

// A refused leave by a click: the press that took the focus away must not reach its target.
void ctlGrid::SwallowMouseUntilRelease()
{
    if (m_swallowMouse)
        return;
    m_swallowMouse = true;
    qApp->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------
// Cells

bool ctlGrid::HasCurrentCell() const
{
    return grdGrid->currentIndex().isValid();
}

void ctlGrid::CheckRow(int intRow) const
{
    if (intRow < 0 || intRow >= Rows())
        throw std::out_of_range("ctlGrid: row out of range");
}

void ctlGrid::CheckCol(int intCol) const
{
    if (intCol < 0 || intCol >= Cols())
        throw std::out_of_range("ctlGrid: column out of range");
}

QTableWidgetItem* ctlGrid::Item(int intRow, int intCol)
{
    QTableWidgetItem* item = grdGrid->item(intRow - 1, intCol - 1);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setTextAlignment(m_colAlign[intCol] | Qt::AlignVCenter);
        grdGrid->setItem(intRow - 1, intCol - 1, item);
    }
    return item;
}

void ctlGrid::WriteCell(int intRow, int intCol, const QString& strText)
{
    CheckRow(intRow);
    CheckCol(intCol);
    if (intRow == 0 && intCol == 0) {
        m_cornerText = strText;
        if (m_corner)
            m_corner->update();
    } else if (intRow == 0) {
        grdGrid->horizontalHeaderItem(intCol - 1)->setText(strText);
    } else if (intCol == 0) {
        grdGrid->verticalHeaderItem(intRow - 1)->setText(strText);
    } else {
        Item(intRow, intCol)->setText(strText);
    }
}

void ctlGrid::SetCurrentCell(int intRow, int intCol)
{
    grdGrid->setCurrentCell(intRow - 1, intCol - 1);
}

// Qt numbers header sections that have no item; the fixed cells of this grid start blank.
void ctlGrid::FillHeaderItems()
{
    for (int c = 0; c < grdGrid->columnCount(); ++c)
        if (!grdGrid->horizontalHeaderItem(c)) {
            auto* h = new QTableWidgetItem;
            h->setTextAlignment(m_colAlign[c + 1] | Qt::AlignVCenter);
            grdGrid->setHorizontalHeaderItem(c, h);
        }
    for (int r = 0; r < grdGrid->rowCount(); ++r)
        if (!grdGrid->verticalHeaderItem(r))
            grdGrid->setVerticalHeaderItem(r, new QTableWidgetItem);
}

void ctlGrid::ResizeColumnTables(int intCols)
{
    const auto n = std::size_t(intCols);
    arrColumnLocked.resize(n, false);
    arrColumnBrowse.resize(n, false);
    arrColumnValidateBlank.resize(n, false);
    arrColumnFilter.resize(n, 0);
    m_columnChoices.resize(n);
    m_colTwips.resize(n, -1);
    m_colAlign.resize(n, Qt::AlignLeft);
}

int ctlGrid::ColumnFilter(int intCol) const
{
    return intCol >= 0 && intCol < int(arrColumnFilter.size()) ? arrColumnFilter[intCol] : 0;
}

QString ctlGrid::EntryToCell(const QString& strText, int intFilter) const
{
    if (intFilter == 2 || intFilter == 3) {
        double value = 0;
        if (readsAsNumber(strText, locale(), &value))
            return locale().toString(value, 'f', 2);
    } else if (intFilter == 4) {
        QDate date;
        if (readsAsDate(strText, &date))
            return date.toString(QStringLiteral("MM/dd/yyyy"));
    }
    return strText;
}

QRect ctlGrid::CurrentCellRect() const
{
    QRect r = grdGrid->visualRect(grdGrid->currentIndex());
    r.moveTopLeft(grdGrid->viewport()->mapTo(this, r.topLeft()));
    return r;
}

int ctlGrid::Twips(int pixels) const
{
    return ui::pixelsToTwips(pixels);
}

int ctlGrid::Pixels(int twips) const
{
    return ui::twipsToPixels(twips);
}
