#pragma once
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The aging dialog's reports: which file a title opens at which site with which boxes, the
// values in order, the viewer and whether the export question comes first. The dialog only
// reads this table.
namespace period {

// The dialog's boxes as they stand, with the site, the hospital and the user.
struct AgingChoices {
    QString reportType; // as the opener passed it
    QString site;
    QDate start, end;
    QString companyCode, classCode, className; // as typed; trimmed here
    bool newFormat = true, withPF = false, withCutOff = false, withAddress = false;
    db::Currency balanceFrom; // the diagnosis summary's "Balance >=" amount
    QString address, userCode, userName;
};

// One aging report. An empty file: the dialog holds no report of that title.
struct AgingReport {
    QString file;
    std::vector<db::Value> values;
    QString caption;
    bool groupTree = false;
    bool asksExport = false;
};

AgingReport agingReport(const AgingChoices& choices);

// The period the dialog accepts: the start not after the end, the end not after today.
bool agingPeriodValid(const QDate& start, const QDate& end, const QDate& today);

// The amount box: a number, grouping commas and outer blanks allowed; nothing otherwise.
std::optional<db::Currency> agingAmount(const QString& text);

// The amount as the box shows it once the focus leaves it ("#,##0.00").
QString agingAmountText(db::Currency amount);

} // namespace period
