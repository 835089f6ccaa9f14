#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;
class QTableWidget;

// The grid of an entry window that takes a fixed number of lines typed cell by cell: one text
// box floats over the current cell and is the only way text gets into the grid (the cell
// mirrors the box on every change). What a window adds is configuration: the column table
// (title, width, whether the cursor stops there, whether Enter browses, the key filter), the
// rule that passes a cell over when the cursor arrives on it, and what Enter does per column.
//
// Two kinds of move exist. The ordinary move (`ordinaryMove`: leave, `MoveToNextCell`, enter)
// and a click let the arrival rule pass the cell over; a direct move (`setCol` then
// `EnterCell(false)`), which the window makes while the box keeps the focus, offers the cell
// whatever the rule says. A move of the user's own (a click, a key, scrolling the grid) leaves
// the cell; the box shows only over a cell that takes entries and writes only into the cell it
// was opened for. The view follows the box across the titled columns; the untitled ones hold a
// line's working values and do not pull the view away from the line. Rows are numbered as the window sees them: row 0 is the title row
// and lines are rows 1 to `lines()`; column 0 is the fixed, hidden column.
class ctlLineGrid : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString title;       // empty: no title
        int widthTwips = -1; // -1: the grid's default width
        bool lock = false;   // the cursor passes over it and it gets no box
        bool browse = false; // Enter runs the window's look-up instead of moving on
        int filter = 0;      // 1 upper case, 2 "1234567890.+-" only, any other: none
    };

    explicit ctlLineGrid(QWidget* parent = nullptr);

    // Lays the grid out afresh: the columns as given (column 0 first) and `lines` empty lines.
    void Setup(const std::vector<Column>& columns, int lines);

    int lines() const { return m_lines; }
    int Cols() const { return int(m_columns.size()); }
    QString Text(int row, int col) const;
    void SetText(int row, int col, const QString& text);

    int Row() const { return m_row; }
    int Col() const { return m_col; }
    // Moves the current cell as the window does it itself: none of the user's rules apply.
    void SetRow(int row);
    void SetCol(int col);

    bool ColumnLock(int col) const { return m_columns.at(size_t(col)).lock; }
    void SetColumnLock(int col, bool lock) { m_columns.at(size_t(col)).lock = lock; }
    bool ColumnBrowse(int col) const { return m_columns.at(size_t(col)).browse; }
    int ColumnFilter(int col) const { return m_columns.at(size_t(col)).filter; }

    // The floating box (txtRevenueEntry of the window) and the grid itself.
    QLineEdit* editor() const { return m_editor; }
    QTableWidget* table() const { return m_table; }

    // Enters the current cell with the box. `arrival`: the box comes from elsewhere, so the
    // arrival rule may pass the cell over.
    void EnterCell(bool arrival = false);
    // Hides the box and gives the grid the focus.
    void LeaveCell();
    // Moves to the next open column, wrapping to the next line; on the last line the window's
    // limit handler runs instead and nothing moves. False when it did not move.
    bool MoveToNextCell();
    // Leave, move, enter (with the arrival rule).
    void OrdinaryMove();

    // The window's rules.
    std::function<void(int col)> onEnterColumn;           // after the box took the cell's text
    std::function<bool(int row, int col)> passOnArrival;  // the arrival rule
    std::function<void()> onEnterKey;                     // Enter in the box
    std::function<void()> onLimit;                        // the move past the last line
    std::function<void()> onMoved;                        // after every move to a next cell
    // The user left the box by a move of their own (Tab, an arrow key, a click elsewhere): the
    // cell it stood over, whose text the box has already written. Enter is not a leave. It may
    // come twice for one leave.
    std::function<void(int row, int col)> onLeft;
    // After the limit handler the box comes back to its cell; false leaves the focus where the
    // handler put it (the cell stays current).
    bool enterAfterLimit = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeEditor();
    void windowMove(); // makes (m_row, m_col) the table's current cell
    bool followed(int col) const; // the view scrolls to bring the column in
    bool backtabOutOfGrid(); // Shift+Tab from the box: the control before the grid takes the focus
    void userMovedTo(int row, int col);
    int tableRow(int row) const { return row - 1; }

    QTableWidget* m_table;
    QLineEdit* m_editor;
    std::vector<Column> m_columns;
    int m_lines = 0;
    int m_row = 1, m_col = 1;
    bool m_windowMove = false;
    bool m_editing = false; // the box stands over the cell it was opened for
    int m_editRow = 1, m_editCol = 1; // that cell: the only one the box writes into
    bool m_moving = false; // the window is handing the focus between the box and the grid
    int m_arrivals = 0; // guards the arrival rule against passing cells over without end
};
