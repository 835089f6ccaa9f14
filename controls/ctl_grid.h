#pragma once
#include <QString>
#include <QWidget>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class ctlGridView;
class ctlGridEntryBox;

// The program's editable grid. The user never types into the grid itself: the cell to be
// edited gets a single-line entry box laid over it (with a "..." button at its right end in a
// browse column); leaving the box writes its text back into the cell, formatted by the
// column's key filter. Enter moves the box on to the next unlocked column, wrapping to the
// next row and appending a row after the last one.
//
// Rows and columns are numbered as the host sees them: row 0 is the fixed header row and
// column 0 the fixed column (hosts hide it with width 0 or use it for row numbers); data
// cells start at (1, 1). Widths and positions are in twips. Properties read through their
// name and are set through Set<name>. An argument outside the grid throws std::out_of_range.
//
// Numbers written back in filter 2 and 3 columns follow the control's locale(), US English
// unless the host gives the control another one with setLocale().
class ctlGrid : public QWidget {
    Q_OBJECT
public:
    explicit ctlGrid(QWidget* parent = nullptr);
    ~ctlGrid() override;

    void ShowEntry(const QString& strShowText = QString());
    // Takes what the open entry box holds into its cell, through the cell's check, as leaving
    // the box would, and closes the box. A save calls it first: its shortcut may press it with
    // the focus still in the box. False when the check refused: the box stays open on its cell
    // with the focus. True at once when no box is open.
    bool CommitEntry();
    int Cols() const;
    void SetCols(int intCols);
    int GetColWidth(int intCol) const;
    void SetColWidth(int intCol, int intWidth);
    QString GetText(int intRow, int intCol) const;
    void SetText(int intRow, int intCol, const QString& strText);
    int Row() const;
    void SetRow(int intRow);
    int Col() const;
    void SetCol(int intCol);
    QString TextEntry() const;
    void SetTextEntry(const QString& strText);
    void SetColumnBrowse(int intCol, bool blnBrowse);
    void SetColumnLock(int intCol, bool blnLock);
    void SetColumnFilter(int intCol, int intFilter);
    // A column whose cell is one letter of `letters` ("YN"): the letter typed, in either case,
    // becomes the whole cell, wherever the cursor stands; any other character is refused. Empty
    // letters make it an ordinary column again.
    void SetColumnChoices(int intCol, const QString& letters);
    // Widens the shown columns narrower than their headings to fit them (after the widths and
    // the heading row are set): see controls::widenToHeadings.
    void WidenToHeadings();
    // The horizontal alignment of a column's cells and heading (FormatString's '<', '^', '>').
    void SetColumnAlignment(int intCol, Qt::Alignment alignment);
    // The alignment of a column's heading alone, for a host whose headings keep one alignment
    // over cells of another; a later SetColumnAlignment aligns the heading with the cells again.
    void SetFixedAlignment(int intCol, Qt::Alignment alignment);
    int Rows() const;
    void SetRows(int intRows);
    void Refresh();
    int CellHeight() const;
    bool RowIsVisible(int Index) const;
    int ColPos(int Index) const;
    int RowPos(int Index) const;
    QString FormatString() const;
    void SetFormatString(const QString& strFormat);
    void ValidateBlank(int intCol, bool blnAllow);
    void RemoveRow(int intRow);
    bool Enabled() const;
    void SetEnabled(bool blnEnabled);
    void SetNextColumn(int Index);
    void InsertRow(int Index);
    // intColor as the classic colour value: red in the low byte, then green, then blue.
    void SetRowBackColor(int intRow, int intColor);
    // One data cell's back colour (as SetRowBackColor takes it) and bold weight. Unlike the row
    // colour they leave the current cell where it is: hosts that shade cells while the user
    // works in the grid must not close the entry box. Fixed cells keep their look; reading a
    // cell never coloured gives the grid's own background.
    int CellBackColor(int intRow, int intCol) const;
    void SetCellBackColor(int intRow, int intCol, int intColor);
    bool CellFontBold(int intRow, int intCol) const;
    void SetCellFontBold(int intRow, int intCol, bool blnBold);
    // Whether the entry box's first leave in the control's life is refused (on by default). A
    // control built on this one that has no start-up leave of its own to absorb turns it off, or
    // the user's first edit would be the one refused.
    void SetSkipFirstValidate(bool blnSkip);

signals:
    // Handlers run synchronously; setting *Cancel refuses the entry or the cell.
    void ValidateEntry(bool* Cancel);
    void Browse();
    void AfterValidate();
    void FocusEntry();
    void KeyDownF1();
    void EnterCell(bool* Cancel);
    // The ordinary loss-of-focus notice of a control: the focus went from the grid, its entry
    // box or its button to a control outside it.
    void LostFocus();
    // A double click with the left button on a data cell, raised once that cell is current.
    // A double click that lands on the open entry box belongs to the box and raises nothing.
    void DblClick();
    // A mouse button went down on a data cell, which is current by then. Button is 1 for the
    // left button, 2 for the right one and 4 for the middle one.
    void MouseDown(int Button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ctlGridView;
    friend class ctlGridEntryBox;

    // the parts
    ctlGridView* grdGrid = nullptr;
    ctlGridEntryBox* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    QAbstractButton* m_corner = nullptr;

    // control state
    bool blnAdvancePending = false;
    bool blnFirstFocus = true;
    bool blnSkipFirstValidate = true;
    int intLastKey = 0;
    std::vector<bool> arrColumnLocked;
    std::vector<bool> arrColumnBrowse;
    std::vector<bool> arrColumnValidateBlank;
    std::vector<int> arrColumnFilter;
    std::vector<QString> m_columnChoices;
    int intNextColumn = -1;

    // what the grid widget does not hold itself
    QString m_cornerText;
    QString m_formatString;
    std::vector<int> m_colTwips;          // width last set per column, -1 = the default
    std::vector<Qt::Alignment> m_colAlign;

    // guards of the focus hand-over between the parts
    bool m_validating = false;
    bool m_internalFocusMove = false;
    bool m_restoringFocus = false;
    bool m_inShowEntry = false;
    bool m_swallowMouse = false;
    bool m_destroying = false;

    // handlers called by the parts
    void GridGotFocus(Qt::FocusReason reason);
    void GridKeyPress(QKeyEvent* event, bool* consumed);
    void GridClicked();
    void GridMouseDown(const QModelIndex& index, Qt::MouseButton button);
    void GridDblClicked(const QModelIndex& index);
    void GridScrolled();
    void EntryGotFocus(Qt::FocusReason reason);
    void EntryLostFocus(Qt::FocusReason reason);
    bool EntryKeyPress(QKeyEvent* event);
    void PartLostFocus(Qt::FocusReason reason);
    void BrowseClicked();
    void CurrentCellChanged();

    void ActivateGrid();
    void AdvanceToNextColumn();
    bool LeaveEntry();
    bool RunValidation();
    void FocusGrid();
    void HideParts(bool entry, bool button);
    void SwallowMouseUntilRelease();

    // cells
    bool HasCurrentCell() const;
    void CheckRow(int intRow) const;
    void CheckCol(int intCol) const;
    QTableWidgetItem* Item(int intRow, int intCol);
    void WriteCell(int intRow, int intCol, const QString& strText);
    void SetCurrentCell(int intRow, int intCol);
    void FillHeaderItems();
    void ResizeColumnTables(int intCols);
    int ColumnFilter(int intCol) const;
    QString EntryToCell(const QString& strText, int intFilter) const;
    QRect CurrentCellRect() const;
    int Twips(int pixels) const;
    int Pixels(int twips) const;
};
