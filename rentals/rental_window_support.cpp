/*
 * Shared helpers for the rental windows: they build date pickers, buttons and grids, move amounts
 * between database values and grid cells, and run a save with its messages. A grid is set up by
 * initializeGrid, emptied by clearGrid and filled by fillGrid, all relying on row 0 for captions
 * and data from row 1. Amounts are written and read back with the grid's own locale, so the two
 * directions must stay matched.
 */
#include "rentals/rental_window_support.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "controls/amount_box.h"
#include "controls/ctl_grid.h"
#include "controls/date_picker.h"
#include "rentals/rental_lines.h"
#include "platform/ui/form.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/suite/current_user.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace rentals::support {

// Needs a current user with a connection already in place; the reference is borrowed, not owned by
// the caller.
db::Connection& connection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

QString employeeCode() { return ModVELK::CurrentUser->employeecode(); }

controls::DatePicker* datePicker(QWidget* parent, const QString& name)
{
    auto* d = new controls::DatePicker(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton* button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog Qt makes push buttons auto-default, and Enter in a field could then press one;
    // this turns that off.
    b->setAutoDefault(false);
    return b;
}

QString cellAmount(const db::Value& v, const ctlGrid* grid)
{
    // Null and empty both show as a zero amount rather than a blank cell.
    const db::Currency amount = v.isNull() || v.isEmpty() ? db::Currency() : v.toCurrency();
    return controls::gridAmount(amount.roundedToCents(), grid->locale());
}

db::Currency cellValue(const ctlGrid* grid, int row, int col)
{
    // A cell that cannot be read as an amount counts as zero, and the statement builders then send
    // no line for it.
    return controls::readGridAmount(grid->GetText(row, col), grid->locale()).value_or(db::Currency()).roundedToCents();
}

QString cellText(const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.text(); }

void reportSaveError(const std::exception& e)
{
    app::reportDatabaseError(QStringLiteral("The assessment could not be saved; nothing of it was written."), e,
                             QString(), u"rentals");
}

void initializeGrid(ctlGrid* g, std::span<const GridColumn> columns)
{
    g->SetCols(int(columns.size()));
    // One caption row and one blank data row, the smallest grid the other helpers work with.
    g->SetRows(2);
    for (size_t c = 0; c < columns.size(); ++c) {
        g->SetText(0, int(c), QLatin1String(columns[c].caption));
        g->SetColWidth(int(c), columns[c].width);
        g->SetColumnLock(int(c), !columns[c].editable);
        g->SetColumnFilter(int(c), columns[c].editable ? 3 : 0);
    }
}

void clearGrid(ctlGrid* g, int columns)
{
    g->SetCols(columns);
    g->SetRows(2);
    // Starts at column 1, so the text in column 0 of the remaining row is left alone.
    for (int c = 1; c < columns; ++c)
        g->SetText(1, c, QString());
}

void fillGrid(ctlGrid* g, std::span<const GridColumn> columns, db::Recordset& rs)
{
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        // Counts from 1 because row 0 holds the captions.
        ++n;
        // With two rows the first record fits in row 1 and the second adds a row. The grid only
        // grows here, so rows of a longer earlier list remain unless clearGrid runs first.
        if (n >= g->Rows())
            g->SetRows(g->Rows() + 1);
        // Column 0 is not filled from the recordset, so its `field` is never looked up.
        for (size_t c = 1; c < columns.size(); ++c) {
            const db::Value& v = rs.field(QLatin1String(columns[c].field));
            g->SetText(n, int(c), columns[c].amount ? cellAmount(v, g) : cellText(v));
        }
    }
}

QHBoxLayout* dateRange(QWidget* parent, std::array<controls::DatePicker*, 2>& dtpPeriod, QPushButton*& cmdGenerate)
{
    for (int i = 0; i < 2; ++i)
        dtpPeriod[size_t(i)] = datePicker(parent, ui::controlName(QStringLiteral("dtpPeriod"), i));
    cmdGenerate = button(parent, QStringLiteral("&Generate"), QStringLiteral("cmdGenerate"));
    // Made without a parent: the caller has to add it to a layout of its own, while the pickers
    // and the button already belong to `parent`.
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("DATE RANGE:"), parent));
    range->addWidget(dtpPeriod[0]);
    range->addWidget(new QLabel(QStringLiteral("to"), parent));
    range->addWidget(dtpPeriod[1]);
    range->addWidget(cmdGenerate);
    range->addStretch();
    return range;
}

bool saveAndTell(QWidget* window, const QStringList& statements)
{
    // "Saved" means lines were written: a list with no amount to charge says so instead.
    if (statements.isEmpty()) {
        ui::msgBox(QStringLiteral("Nothing was saved: no row of the list has an amount to charge."), ui::Information,
                   QStringLiteral("Information"));
        return false;
    }
    bool changed = false;
    try {
        // Confined to the try block, so the pointer is back to normal before any message appears.
        ui::BusyPointer busy(window);
        changed = saveLines(connection(), statements);
    } catch (const db::Error& e) {
        reportSaveError(e);
        return false;
    }
    // The save went through, but each line answered that nothing changed; the caller gets false,
    // as it does for an empty list or an error.
    if (!changed) {
        ui::msgBox(QStringLiteral("Nothing was changed: every line of the list already stands as shown."), ui::Information,
                   QStringLiteral("Information"));
        return false;
    }
    ui::msgBox(QStringLiteral("Data was successfully saved."), ui::Information, QStringLiteral("Information"));
    return true;
}

void reportLoadError(const std::exception& e)
{
    // Meant for reading: unlike reportSaveError, its sentence makes no statement about what was
    // written.
    app::reportDatabaseError(QStringLiteral("The assessments could not be loaded."), e, QString(), u"rentals");
}

} // namespace rentals::support
