#pragma once
#include "platform/db/currency.h"
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <array>
#include <span>

class QHBoxLayout;
class QPushButton;
class QWidget;
class ctlGrid;

namespace controls {
class DatePicker;
}
namespace db {
class Connection;
class Recordset;
}

// What the rental windows share: the shared connection and the user, their date pickers, and
// amounts in and out of a grid in the workstation's number format.
namespace rentals::support {

db::Connection& connection();
QString employeeCode();

controls::DatePicker* datePicker(QWidget* parent, const QString& name);
QPushButton* button(QWidget* parent, const QString& caption, const QString& name);

// An amount field of a list as a cell shows it ("1,168.50"); Null shows as 0.00.
QString cellAmount(const db::Value& v, const ctlGrid* grid);
// A cell read back as an amount, to the centavo; a text that is no number counts as 0.
db::Currency cellValue(const ctlGrid* grid, int row, int col);
// A text field of a list; Null shows as empty.
QString cellText(const db::Value& v);

// A column of a charge grid: its caption, the list's field it shows, width (twips, 0 hides),
// whether the user types into it (key filter 3, non-negative numbers) and whether it is an amount.
struct GridColumn {
    const char* caption;
    const char* field; // nullptr: column 0
    int width;
    bool editable;
    bool amount;
};
// The grid in its opening state: the caption row and one empty row, the columns as the table says.
void initializeGrid(ctlGrid* g, std::span<const GridColumn> columns);
// Back to the caption row and one empty data row.
void clearGrid(ctlGrid* g, int columns);
// One data row per record of the list, the first in row 1.
void fillGrid(ctlGrid* g, std::span<const GridColumn> columns, db::Recordset& rs);

// The date range line: "DATE RANGE:", the two pickers, "to" and Generate.
QHBoxLayout* dateRange(QWidget* parent, std::array<controls::DatePicker*, 2>& dtpPeriod, QPushButton*& cmdGenerate);
// Sends a save's lines in one transaction; the error is reported and false returned, or the
// success message is shown. A save that wrote no line says so and returns false.
bool saveAndTell(QWidget* window, const QStringList& statements);

// The errors of a save: the plain sentence, the server's text beneath it, and the log.
void reportSaveError(const std::exception& e);
void reportLoadError(const std::exception& e);

} // namespace rentals::support
