/*
 * Builds text boxes and turns the suite's date values into a QDate or into the text of a masked
 * box.
 */
#include "patients/form_parts.h"
#include "app/modvelk.h"
#include "platform/db/value.h"
#include "platform/ui/workstation.h"
#include <QLineEdit>

namespace patientforms {

QLineEdit* newBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QDate recordDate(const db::Value& v)
{
    // Tested before the conversion, so that a numeric 0 counts as no date and is not turned into a
    // day.
    if (v.isNull() || v.isEmpty() || (v.isNumber() && v.toDouble() == 0))
        return {};
    return v.toDate().date();
}

QString dateBoxText(const db::Value& v)
{
    const QDate d = recordDate(v);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : kEmptyDate;
}

QString townLine(const QString& town, const QString& province)
{
    return town.trimmed() + QStringLiteral(", ") + province;
}

QDate today()
{
    const QString cur = ModVELK::HospitalInfo.CurDate;
    // A log-in date that isDate rejects falls back on the workstation's clock.
    if (db::isDate(cur))
        return db::Value(cur).toDate().date();
    return ui::now().date();
}

} // namespace patientforms
