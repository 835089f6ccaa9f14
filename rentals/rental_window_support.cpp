#include "rentals/rental_window_support.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "controls/amount_box.h"
#include "controls/ctl_grid.h"
#include "controls/date_picker.h"
#include "platform/suite/current_user.h"
#include <QPushButton>

namespace rentals::support {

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
    b->setAutoDefault(false);
    return b;
}

QString cellAmount(const db::Value& v, const ctlGrid* grid)
{
    const db::Currency amount = v.isNull() || v.isEmpty() ? db::Currency() : v.toCurrency();
    return controls::gridAmount(amount.roundedToCents(), grid->locale());
}

db::Currency cellValue(const ctlGrid* grid, int row, int col)
{
    return controls::readGridAmount(grid->GetText(row, col), grid->locale()).value_or(db::Currency()).roundedToCents();
}

QString cellText(const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.text(); }

void reportSaveError(const std::exception& e)
{
    app::reportDatabaseError(QStringLiteral("The assessment could not be saved; nothing of it was written."), e,
                             QString(), u"rentals");
}

void reportLoadError(const std::exception& e)
{
    app::reportDatabaseError(QStringLiteral("The assessments could not be loaded."), e, QString(), u"rentals");
}

} // namespace rentals::support
