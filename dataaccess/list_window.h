#pragma once
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include <QStringList>
#include <QTableView>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dataaccess {

// The rows of the list window's grid: a copy of the opener's result (the grid owns it, so the
// opener closes its recordset at once), with the headers, alignments and bold header cells
// the list code gives. Column 0 carries no data.
class ListGridModel : public QAbstractTableModel {
public:
    void setRows(const db::Recordset& rs);
    void setColumns(int count);
    void setHeader(int column, const QString& text, bool bold = false, bool centred = false);
    void setAlignment(int column, int qtAlignment);
    void setCell(int dataRow, int column, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Grid row `row` (0 the header row, data rows from 1) and column as text.
    QString text(int row, int column) const;
    // Column 1 of data row `row`, trimmed and upper-cased: what the search and the jump compare.
    const QString& key(int row) const { return m_keys[size_t(row - 1)]; }
    bool headerBold(int column) const;

private:
    struct Head {
        QString text;
        bool bold = false;
        int alignment = 0; // 0: the grid's default
    };
    std::vector<QStringList> m_rows; // column 0 left out: m_rows[r][c - 1] is column c
    std::vector<QString> m_keys;
    std::vector<Head> m_heads = std::vector<Head>(1);
    int m_columns = 1;
};

// The list window's grid: horizontal scrolling is the window's alone (its remembered left
// column), since every row is selected whole and a moving current cell must not shift it.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent);
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Makes `column` the left visible column.
    void setLeftCol(int column);
    int leftCol() const { return m_leftCol; }
    // The first row (1-based, as the window counts) wholly or partly in view.
    int topRow() const;
    bool rowVisible(int row) const;
    // Sees every key before the grid's own handling, which then follows.
    std::function<void(QKeyEvent*)> keyDown;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_leftCol = 0;
};

// The pick list shared by several dialogs. Its opener fills the grid, sets ModVELK::ListCode
// and shows it modally (dataaccess::OpenListWindow); each activation shapes the grid for the
// code, and a pick writes into the opener's box, stores PickedValues, only closes, prints an
// aging specification, or does nothing, as the code's row of the pick table says.
class frmUtilities : public ui::Form {
    Q_OBJECT
public:
    frmUtilities();

    // The grid takes a copy of the rows, as a grid bound to a recordset does.
    void fillFrom(const db::Recordset& rs);

    // The grid as the window counts it: rows with the header row, row 0 the header.
    int rows() const { return m_model->rowCount() + 1; }
    int cols() const { return m_model->columnCount(); }
    int currentRow() const;
    QString textMatrix(int row, int column) const { return m_model->text(row, column); }
    ListGridModel& model() { return *m_model; }
    ListGrid* grid() const { return Grid1; }
    int rememberedColumn() const { return m_rememberedColumn; }
    int gridWidth() const;
    int windowWidth() const { return m_windowWidth; }
    int headerHeight() const;

    // What Enter, a double-click and OK run.
    void pick();

protected:
    void formActivate() override;
    void formUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyListCode();
    void applyFormat(const QString& format);
    void applyAlignment(const QString& pattern);
    void placeControls(int gridWidth);
    void selectRow(int row);
    void selectRowAtTop(int row);
    void refreshRecordLabel();
    void gridKeyDown(QKeyEvent* e);
    void searchKeyDown(int key);
    // False when the key is swallowed.
    bool searchKeyPress(int& keyAscii);
    void printSpecification(const QString& report, bool summary);

    QLabel* Label1;
    QLineEdit* txtSearch;
    ListGrid* Grid1;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
    QLabel* lbl1;
    QLabel* lblRecNum;
    QFrame* Line1;
    ListGridModel* m_model;
    int m_rememberedColumn = 0;
    int m_gridWidth = 0;
    int m_windowWidth = 0;
};

// The opener's side: shows the list window over the rows rsSearch holds. When rsSearch has no
// row it shows `emptyMessage` (titled "Notification"), closes rsSearch and opens nothing;
// otherwise the grid takes the rows, rsSearch is closed, ListCode is set and the window is
// shown modally. True when the window was shown; the pick, if any, is in place on return.
bool ShowListWindow(qint16 listCode, const QString& emptyMessage);

// The openers of the aging and movement dialogs by their list code (14000, 14200, 20005): runs
// the code's search (with `boxText`, trimmed, where the code searches by the box) and shows
// the list over its rows. False for a code without an opener.
bool OpenListWindow(qint16 listCode, const QString& boxText = QString());

} // namespace dataaccess
