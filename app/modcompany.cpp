/*
 * Normalises text, filters key codes and runs table widgets as searchable lists. Plain functions
 * work out titles, alignment codes and widths, and the grid functions apply them to the table. A
 * typed key goes through SearchKeyRow to a row number, which SelectGridRow can take. Those row
 * numbers count from 1, so one is subtracted before the table is touched.
 */
#include "app/modcompany.h"
#include "platform/ui/twips.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace ModCompany {

QString CleanUpper(const QString& text) { return text.trimmed().toUpper(); }

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

QString Digits() { return QStringLiteral("1234567890"); }

QString Letters() { return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); }

// `allowed` must list capitals, since a letter is raised before the lookup. With Digits(), 'b'
// (98) returns 0 yet leaves 66 in the caller's variable, so the return value decides.
int FilterKey(const QString& allowed, int& keyAscii)
{
    if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 32;
    switch (keyAscii) {
    case 8:
    case 9:
    case 13:
    case 27:
        return keyAscii;
    default:
        return keyAscii > 0 && allowed.contains(QChar(keyAscii)) ? keyAscii : 0;
    }
}

int FilterSearchKey(const QString& boxText, int keyAscii)
{
    // A box holding just blanks counts as empty here.
    if (!boxText.trimmed().isEmpty())
        return keyAscii == ',' && boxText.contains(QLatin1Char(',')) ? 0 : keyAscii;
    return keyAscii == ',' || keyAscii == ' ' ? 0 : keyAscii;
}

bool IsLetterInitial(QString& text)
{
    if (text.isEmpty())
        return false;
    // The cut comes before the test, so "7up" gives false and still leaves "7" with the caller.
    text = text.left(1);
    const char16_t c = text[0].toUpper().unicode();
    return c >= u'A' && c <= u'Z';
}

void SelectText(QLineEdit* box) { box->setSelection(0, static_cast<int>(box->text().size())); }

QStringList GridHeaderTitles(int count, const QString& headers)
{
    QStringList titles;
    qsizetype from = 0;
    for (int col = 1; col < count; ++col) {
        const qsizetype mark = headers.indexOf(QLatin1Char('?'), from);
        if (mark < 0)
            break;
        titles << headers.mid(from, mark - from);
        from = mark + 1;
    }
    return titles;
}

std::vector<int> GridAlignments(const QString& pattern, int columns)
{
    std::vector<int> out;
    for (QChar c : pattern) {
        if (static_cast<int>(out.size()) >= columns)
            break;
        if (c == QLatin1Char('<'))
            out.push_back(1);
        else if (c == QLatin1Char('>'))
            out.push_back(7);
        else if (c == QLatin1Char('^'))
            out.push_back(4);
    }
    return out;
}

int GridFitWidth(const std::vector<int>& columnWidths, int count, int rows, int visibleRows)
{
    int width = 0;
    for (int col = 0; col < count && col < static_cast<int>(columnWidths.size()); ++col)
        width += columnWidths[static_cast<size_t>(col)];
    // Widths 1000 and 2000 with 11 rows and 10 visible give 3310; with 10 rows they give 3050.
    return width + (rows > visibleRows ? 310 : 50);
}

int QtAlignment(int gridAlignment)
{
    switch (gridAlignment) {
    case 4:
        return Qt::AlignCenter;
    case 7:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void SetGridHeader(QTableWidget* grid, int count, const QString& headers)
{
    // The count is set first because Qt ignores a header item for a column that does not exist.
    grid->setColumnCount(count);
    const QStringList titles = GridHeaderTitles(count, headers);
    for (int i = 0; i < titles.size(); ++i) {
        QTableWidgetItem* header = grid->horizontalHeaderItem(i + 1);
        if (!header) {
            header = new QTableWidgetItem;
            grid->setHorizontalHeaderItem(i + 1, header);
        }
        header->setText(titles[i]);
    }
}

void SetGridAlignment(QTableWidget* grid, const QString& pattern)
{
    // The pattern is cut to the current column count, so the columns must exist before this call.
    // Unlike the titles, it starts at column 0.
    const std::vector<int> codes = GridAlignments(pattern, grid->columnCount());
    for (int col = 0; col < static_cast<int>(codes.size()); ++col) {
        const int code = codes[static_cast<size_t>(col)];
        const auto alignment = Qt::Alignment(QtAlignment(code));
        QTableWidgetItem* header = grid->horizontalHeaderItem(col);
        if (!header) {
            header = new QTableWidgetItem;
            grid->setHorizontalHeaderItem(col, header);
        }
        header->setData(Qt::UserRole, code);
        header->setTextAlignment(alignment);
        for (int row = 0; row < grid->rowCount(); ++row)
            if (QTableWidgetItem* cell = grid->item(row, col))
                cell->setTextAlignment(alignment);
    }
}

void FitGridWidth(QTableWidget* grid, int count, int visibleRows)
{
    std::vector<int> widths;
    for (int col = 0; col < grid->columnCount(); ++col)
        widths.push_back(ui::pixelsToTwips(grid->columnWidth(col)));
    grid->setFixedWidth(ui::twipsToPixels(GridFitWidth(widths, count, grid->rowCount() + 1, visibleRows)));
}

bool IsSearchCharacter(int k)
{
    return (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == ' ' || k == '.' || k == ',' || k == '-';
}

namespace {
QString gridText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row - 1, column);
    return CleanUpper(item ? item->text() : QString());
}
} // namespace

// Cells are compared in capitals, so `prefix` must be upper-case. An empty prefix matches row 1 of
// any list that has rows.
int FindGridRow(const QTableWidget* grid, int column, const QString& prefix)
{
    for (int r = 1; r <= grid->rowCount(); ++r)
        if (gridText(grid, r, column).startsWith(prefix))
            return r;
    return 0;
}

int SearchKeyRow(const QTableWidget* grid, int column, const QString& boxText, int keyAscii, bool exact)
{
    if (IsSearchCharacter(keyAscii)) {
        // The box does not hold the key yet, so it is appended: "SM" and 'I' look for "SMI".
        // Lower-case codes fail the test above, so the key must be upper-cased before the call.
        const QString wanted = (boxText + QChar(keyAscii)).toUpper();
        if (!exact)
            return FindGridRow(grid, column, wanted);
        for (int r = 1; r <= grid->rowCount(); ++r)
            if (gridText(grid, r, column) == wanted)
                return r;
        return 0;
    }
    // Other keys search on the text before they act on it: Backspace on "SMI" still looks for
    // "SMI".
    if (boxText.trimmed().size() < 2)
        return grid->rowCount() > 0 ? 1 : 0;
    return FindGridRow(grid, column, boxText.toUpper());
}

void SelectGridRow(QTableWidget* grid, int row, bool scrollTop)
{
    if (row < 1 || row > grid->rowCount())
        return;
    // Column 1 becomes current because column 0 is the fixed one. selectRow follows, since
    // setCurrentCell alone may select just that cell.
    grid->setCurrentCell(row - 1, 1);
    grid->selectRow(row - 1);
    grid->scrollToItem(grid->item(row - 1, 1), scrollTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

} // namespace ModCompany
