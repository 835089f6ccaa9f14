#pragma once
#include <QString>
#include <QWidget>

class ctlGrid;

// The suite's grid control as the registration and salary-deduction windows use it: an
// editable grid whose row 0 holds the column headings and whose column 0 is the fixed column
// (line numbers, or hidden with width 0). Editing happens in the program's one floating entry
// box (ctlGrid): Enter or a move out of the cell ends the edit and writes the text back, and
// Enter after the last editable cell of the last row appends a row. Up and Down move to the
// cell above or below in the same column.
//
// The two per-column settings are this control's own:
//  - the entry kind: 0 any text, 1 upper-cased text, 2 an amount (only digits, one point and
//    a sign can be typed; the cell shows it "0.00", without grouping);
//  - the alignment: 0 or 1 left, 2 right, 3 centred.
// Widths are in twips; a width of 0 hides the column. Row and column numbers outside the grid
// throw std::out_of_range.
class Solvig : public QWidget {
    Q_OBJECT
public:
    explicit Solvig(QWidget* parent = nullptr);

    // The text in the entry box of the cell being edited.
    QString Text() const;
    void SetText(const QString& text);
    void SetColWidth(int col, int twips);
    int ColWidth(int col) const;
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    int Cols() const;
    void SetCols(int cols);
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    int Rows() const;
    void SetRows(int rows);
    void SetColType(int col, int type);
    void SetColAlignment(int col, int alignment);
    void SetColEditable(int col, bool editable);
    // Empties the grid (no data rows, no headings, every column editable, kind and alignment
    // reset) before a host sets it up again.
    void Clear();

    ctlGrid* grid() const { return m_grid; }

signals:
    // An edit ended and its text is in the cell.
    void EditEnded();
    // A key typed in the grid or its entry box: the classic key code (13 Enter, 27 Escape, or
    // the character's code), before the grid acts on it.
    void KeyPressed(short keyCode);
    // The second end-of-edit notice, with the cell that was edited.
    void EditEnded2(int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ctlGrid* m_grid;
    int m_editRow = 0;
    int m_editCol = 0;
};
