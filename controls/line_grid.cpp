#include "controls/line_grid.h"
#include "platform/ui/twips.h"
#include "platform/ui/typed_work.h"
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Keeps characters the column's filter allows; control characters always pass.
bool filterRefuses(int filter, const QString& typed)
{
    if (filter != 2 || typed.isEmpty())
        return false;
    const QChar c = typed.front();
    return c.unicode() >= 32 && !QStringLiteral("1234567890.+-").contains(c);
}

} // namespace

ctlLineGrid::ctlLineGrid(QWidget* parent) : QWidget(parent)
{
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("grdLines"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->verticalHeader()->setVisible(false);
    // Tab leaves the grid for the window's next control; the arrow keys walk the cells.
    m_table->setTabKeyNavigation(false);
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);
    m_editor = new QLineEdit(m_table->viewport());
    m_editor->setObjectName(QStringLiteral("txtEntry"));
    ui::markCellEditor(*m_editor);
    m_editor->setFrame(false);
    m_editor->hide();
    m_editor->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    setFocusProxy(m_table);

    // The cell the box was opened for mirrors the box, also when the window sets the box's
    // text itself; no other cell ever takes its text.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_editing)
            SetText(m_editRow, m_editCol, text);
    });
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        if (!m_windowMove && r >= 0 && c >= 0)
            userMovedTo(r + 1, c);
    });
    // Scrolling the grid by hand leaves the cell: the box would otherwise float over whatever
    // cell scrolled under it. The grid's own scrolling to the box is no action of the user's.
    for (QScrollBar* bar : {m_table->horizontalScrollBar(), m_table->verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, [this](int) {
            if (m_editing)
                LeaveCell();
        });
}

void ctlLineGrid::Setup(const std::vector<Column>& columns, int lines)
{
    m_columns = columns;
    m_lines = lines;
    m_editing = false;
    m_editor->hide();
    m_windowMove = true;
    m_table->clear();
    m_table->setColumnCount(int(columns.size()));
    m_table->setRowCount(lines);
    QStringList titles;
    for (const Column& c : columns)
        titles << c.title;
    m_table->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < int(columns.size()); ++c) {
        if (c == 0)
            m_table->setColumnHidden(0, true);
        else if (columns[size_t(c)].widthTwips >= 0)
            m_table->setColumnWidth(c, ui::twipsToPixels(columns[size_t(c)].widthTwips));
        for (int r = 0; r < lines; ++r)
            m_table->setItem(r, c, new QTableWidgetItem);
    }
    m_row = 1;
    m_col = 1;
    m_table->setCurrentCell(0, 1);
    m_windowMove = false;
}

QString ctlLineGrid::Text(int row, int col) const
{
    if (row == 0)
        return m_columns.at(size_t(col)).title;
    const QTableWidgetItem* item = m_table->item(tableRow(row), col);
    return item ? item->text() : QString();
}

void ctlLineGrid::SetText(int row, int col, const QString& text)
{
    if (row < 1 || row > m_lines || col < 0 || col >= Cols())
        return;
    if (QTableWidgetItem* item = m_table->item(tableRow(row), col))
        item->setText(text);
}

void ctlLineGrid::SetRow(int row)
{
    m_row = std::clamp(row, 1, m_lines);
    windowMove();
}

void ctlLineGrid::SetCol(int col)
{
    m_col = std::clamp(col, 1, Cols() - 1);
    windowMove();
}

bool ctlLineGrid::followed(int col) const { return !m_columns.at(size_t(col)).title.isEmpty(); }

void ctlLineGrid::windowMove()
{
    // The table scrolls to its current cell by itself; across the untitled columns the view
    // stays where it is.
    QScrollBar* across = m_table->horizontalScrollBar();
    const int keep = across->value();
    m_windowMove = true;
    m_table->setCurrentCell(tableRow(m_row), m_col);
    m_windowMove = false;
    if (!followed(m_col))
        across->setValue(keep);
}

void ctlLineGrid::userMovedTo(int row, int col)
{
    // Any move of the user's (a click, an arrow key, Tab) leaves the cell the box stands over.
    if (m_editing) {
        const int row = m_editRow, col = m_editCol;
        LeaveCell();
        if (onLeft)
            onLeft(row, col);
    }
    m_row = row;
    m_col = col;
    // A line is always begun in its first column.
    if (Text(row, col).isEmpty() && col != 1)
        SetCol(1);
}

void ctlLineGrid::placeEditor()
{
    const int r = tableRow(m_row);
    // The view follows the box across the titled columns only: the untitled ones hold the
    // line's working values, and scrolling to them would take the line's visible columns
    // out of the view. The row is always brought into the view.
    QScrollBar* across = m_table->horizontalScrollBar();
    const int keep = across->value();
    m_table->scrollToItem(m_table->item(r, m_col));
    if (!followed(m_col))
        across->setValue(keep);
    const QRect cell = m_table->visualRect(m_table->model()->index(r, m_col));
    m_editor->setGeometry(cell);
}

void ctlLineGrid::EnterCell(bool arrival)
{
    if (ColumnLock(m_col) || m_table->isColumnHidden(m_col))
        return;
    m_editing = true;
    m_editRow = m_row;
    m_editCol = m_col;
    m_editor->setText(Text(m_row, m_col));
    placeEditor();
    m_editor->show();
    if (onEnterColumn)
        onEnterColumn(m_col);
    m_editor->selectAll();
    m_editor->setFocus(Qt::OtherFocusReason);
    if (arrival && passOnArrival && passOnArrival(m_row, m_col) && m_arrivals < Cols()) {
        ++m_arrivals;
        OrdinaryMove();
        --m_arrivals;
    }
}

void ctlLineGrid::LeaveCell()
{
    // The grid takes the focus before the box goes: a focused box that is hidden hands the
    // focus on along the tab order, which the grid would take for the user tabbing into it.
    m_moving = true;
    m_editing = false;
    m_table->setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    m_moving = false;
}

bool ctlLineGrid::MoveToNextCell()
{
    int next = -1;
    for (int c = m_col + 1; c < Cols(); ++c)
        if (!ColumnLock(c)) {
            next = c;
            break;
        }
    int row = m_row;
    if (next < 0) {
        for (int c = 1; c < Cols(); ++c)
            if (!ColumnLock(c)) {
                next = c;
                break;
            }
        if (m_row >= m_lines) {
            if (onLimit)
                onLimit();
            return false;
        }
        ++row;
    }
    m_row = row;
    SetCol(next < 0 ? 1 : next);
    if (onMoved)
        onMoved();
    return true;
}

void ctlLineGrid::OrdinaryMove()
{
    LeaveCell();
    // At the limit nothing moved: the box comes back to its cell without passing it over again.
    const bool moved = MoveToNextCell();
    if (moved || enterAfterLimit)
        EnterCell(moved);
}

bool ctlLineGrid::backtabOutOfGrid()
{
    // Shift+Tab from the box goes to the control before the grid, as Tab goes to the one after:
    // the grid before the box would only open the box again, and the window's other controls
    // (the account, the date boxes) would be out of a keyboard clerk's reach.
    for (QWidget* w = m_table->previousInFocusChain(); w && w != m_table && w != m_editor; w = w->previousInFocusChain()) {
        if (w == this || isAncestorOf(w) || w->window() != window() || !(w->focusPolicy() & Qt::TabFocus)
            || !w->isVisible() || !w->isEnabled())
            continue;
        w->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool ctlLineGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (onEnterKey)
                onEnterKey();
            return true;
        }
        const bool backtab = key->key() == Qt::Key_Backtab
                             || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (backtab && backtabOutOfGrid())
            return true;
        const int filter = ColumnFilter(m_col);
        if (filterRefuses(filter, key->text()))
            return true;
        if (filter == 1 && !key->text().isEmpty() && key->text() != key->text().toUpper()) {
            m_editor->insert(key->text().toUpper());
            return true;
        }
        return false;
    }
    if (watched == m_editor && event->type() == QEvent::FocusOut && m_editing && onLeft) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason)
            onLeft(m_editRow, m_editCol);
    }
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The click has made its cell current (and begun an empty line in its first column).
        EnterCell(true);
        return false;
    }
    if (watched == m_table && event->type() == QEvent::FocusIn && !m_moving && !m_editing) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            EnterCell(true);
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            EnterCell(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
