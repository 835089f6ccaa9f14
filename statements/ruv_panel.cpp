#include "statements/ruv_panel.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/twips.h"
#include <QHeaderView>
#include <QTableWidget>

namespace statements {

QString ruvStatement(const QString& idnum) { return QStringLiteral("Billing..spBilling_ComputeRUV_Footer ") + db::quoted(idnum); }

void initRUVGrid(QTableWidget* grid)
{
    // clear() drops items and headings but keeps the size, so the row count is set again below,
    // which also shrinks a grid that an earlier fill had grown.
    grid->clear();
    grid->verticalHeader()->setVisible(false);
    grid->setColumnCount(3);
    grid->setRowCount(kRUVRows);
    const int widths[3] = {200, 7000, 5000};
    for (int c = 0; c < 3; ++c)
        grid->setColumnWidth(c, ui::twipsToPixels(widths[c]));
    grid->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("COMPUTATION"), QStringLiteral("PROCEDURE DONE")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void fillRUVGrid(QTableWidget* grid, const db::Recordset& rows)
{
    const int count = int(rows.rows().size());
    if (count > grid->rowCount())
        grid->setRowCount(count);
    const int footer = rows.fieldIndex(QStringLiteral("Footer"));
    const int procedure = rows.fieldIndex(QStringLiteral("RUVDescription"));
    auto text = [](const std::vector<db::Value>& r, int i) {
        // A field absent from the result has a negative index and shows as empty, like a null.
        return i < 0 || r[size_t(i)].isNull() ? QString() : r[size_t(i)].text();
    };
    int row = 0;
    for (const auto& r : rows.rows()) {
        // The grid takes ownership of each item and deletes the one it replaces.
        grid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        grid->setItem(row, 1, new QTableWidgetItem(text(r, footer)));
        grid->setItem(row, 2, new QTableWidgetItem(text(r, procedure)));
        ++row;
    }
}

QString ruvComputation(const QTableWidget* grid, int row)
{
    // A cell never filled, or a row past the end, has no item and gives an empty text.
    const QTableWidgetItem* item = row >= 0 ? grid->item(row, 1) : nullptr;
    return item ? item->text() : QString();
}

} // namespace statements
