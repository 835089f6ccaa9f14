#pragma once
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The report dialogs by month and by date: which file each title opens, with what values, after
// which statement, and how the viewer shows it. The dialogs only read these tables.
namespace period {

// One report of either dialog. An empty file: the dialog holds no report of that title.
struct DayReport {
    QString file;
    QString procedure; // sent before the report opens, for its effect only
    std::vector<db::Value> values;
    QString subreport; // opened with subreportValues when named
    std::vector<db::Value> subreportValues;
    QString caption;
    bool groupTree = false;
};

// The month of a picked date: its first and last day. The day picked plays no part.
struct MonthRange {
    QDate first, last;
};
MonthRange monthOf(const QDate& picked);

// Whether the title's report names the office's collectors (read just before it is built).
bool titleNamesCollectors(const QString& reportType);

struct MonthChoices {
    QString reportType; // as the opener passed it
    MonthRange month;
    bool excludePF = false, cutOff = false;
    QStringList collectors; // the five collectors' names, empty texts when there are none
    QString hospitalName, address, userCode;
};
DayReport monthReport(const MonthChoices& choices);

struct DateChoices {
    QString reportType;
    QDate date;
    QStringList collectors;
    QString hospitalName, address;
};
DayReport dateReport(const DateChoices& choices);

// The date dialog's title that hands over to the clinic rentals' batch assessment.
bool titleAssessesRentals(const QString& reportType);

} // namespace period
