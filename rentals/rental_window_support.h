#pragma once
#include "platform/db/currency.h"
#include "platform/db/value.h"
#include <QString>

class QPushButton;
class QWidget;
class ctlGrid;

namespace controls {
class DatePicker;
}
namespace db {
class Connection;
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

// The errors of a save: the plain sentence, the server's text beneath it, and the log.
void reportSaveError(const std::exception& e);
void reportLoadError(const std::exception& e);

} // namespace rentals::support
