#pragma once
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace doctors::medicalfee {

// What the doctors' report dialog sends and reads, apart from the dialog itself: the recorded
// medical-fee collection run, the user-name look-up and the report chosen by report type.

// A run of the same user and category that already covers part of the period.
struct Reported {
    QString userId;
    QString controlNo;
};
// The earlier run a new one would repeat, if any. The user code is sent trimmed, as the save
// stores it, so that " DEMO" finds DEMO's run.
std::optional<Reported> alreadyReported(db::Connection& connection, const QDate& start, const QDate& end,
                                        const QString& userCode, const QString& category);
// The refusal of a repeated period and category.
QString refusal(const Reported& r);

// Outcome of a save: the refusal of a repeated run, or the number the run is stored under.
struct Saved {
    std::optional<Reported> repeated;
    QString controlNo;
};
// Saves the run: "NEW" (a new run, checked first for a repeat) or the stored number of a
// reprint. The check and the save run in one transaction, so a run another workstation saves
// meanwhile cannot slip between them, and a failure leaves no number drawn.
Saved save(db::Connection& connection, const QString& controlText, const QString& userCode, const QDate& start,
           const QDate& end, const QString& category);

// A stored run, for a reprint.
struct StoredRun {
    QString controlNo, userId, category;
    QDate start, end;
};
std::optional<StoredRun> loadRun(db::Connection& connection, const QString& controlNo);

// The user's name, trimmed; none when the code is not a user.
std::optional<QString> userName(db::Connection& connection, const QString& code);

// The period check: the start not after the end, the end not after today.
bool validPeriod(const QDate& start, const QDate& end, const QDate& today);

// The report of one OK: file of the report folder, values in order, caption, group tree.
struct ReportCall {
    QString file;
    std::vector<db::Value> values;
    QString caption;
    bool groupTree = false;
};
// What the boxes hold when OK is pressed.
struct Boxes {
    QString reportType; // as the opener passed it
    QString doctor, account, accountName;
    QDate start, end;
    bool withBalances = false;
    QString hospitalName, hospitalAddress;
};
// The values of the medical-fee collection report besides the boxes above.
struct RunValues {
    QString certifierName, certifierTitle, headName, headTitle, userCode, userName, controlNo, category;
};
// None for a report type outside the table: nothing is then shown or exported.
std::optional<ReportCall> reportFor(const Boxes& b, const RunValues& run = {});

} // namespace doctors::medicalfee
