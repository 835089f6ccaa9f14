#pragma once
#include <QDate>
#include <QString>

namespace db {
class Connection;
class Recordset;
}

namespace rentals {

// The statements of the monthly batch assessment.
struct BatchAssessStatements {
    // The assessment log's rows of the date's month (the month compared as "yyyy-mm").
    static QString logOfMonth(const QDate& date);
    // "Billing..sp_Cash_RentalCharging 'mm/dd/yyyy','<user>'"
    static QString run(const QDate& date, const QString& user);
};

// What a run tells the clerk from the run's answer: what it charged, or that it charged nothing.
QString BatchAssessOutcome(const db::Recordset& done);

// The batch assessment of the month of `date` as the date dialog's OK runs it: the log looked up,
// the question (or the warning naming who assessed the month before), the run and its message.
// True when the run went through, so that the dialog closes; false when the user said No or the
// run failed (the dialog stays open for another try).
bool BatchAssessRentals(db::Connection& connection, const QDate& date, const QString& user);

} // namespace rentals
