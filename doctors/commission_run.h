#pragma once
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Transaction;
}

namespace doctors {

class clsAccountStatus;

// The imaging commission run: what it sends, what it reads back, and the rules it applies,
// apart from the window that paces it.
namespace commission {

// The three imaging revenue centres, in the combos' order; the number sent to the server is
// the place in this list plus one.
struct Centre {
    const char* item;
    const char* code;
    const char* word; // the department word of the reports' titles
};
const std::vector<Centre>& centres();
// The department word of a stored run's code, compared trimmed and upper-cased; empty for any
// other code.
QString departmentWord(const QString& code);

// The access code that unlocks a run, as the box holds it: trimmed and upper-cased.
bool unlocks(const QString& typed);

// The first and last day of the month before `today` (December of the year before in January).
std::pair<QDate, QDate> previousMonth(const QDate& today);

// A control number as every statement and report carries it: ten digits, leading zeros.
QString controlNumber(qint32 number);

// A run read back by its control number; every text empty when there is none.
struct StoredRun {
    bool found = false;
    QString dateRange; // "mm/dd/yyyy - mm/dd/yyyy"
    QString issueDate; // "mm/dd/yyyy"
    QString issueTime; // as stored
    QString department;
};
StoredRun loadRun(const QString& number);

// A report to open: the file of the report folder, its values by position and the viewer's
// caption.
struct ReportCall {
    QString file;
    std::vector<db::Value> values;
    QString caption;
};
ReportCall commissionReport(const StoredRun& run, const QString& number);
ReportCall unpaidReport(int centre, const QDate& start, const QDate& end);
ReportCall examsWithoutCommission();

// The database work of one run, step by step. The writes from emptying the work table to
// advancing the counter form one transaction: `begin()` opens it, `commit()` ends it, and a
// failure (or the object's end without commit) rolls it back, so a failed run leaves no exam
// tagged, no run recorded and the counter as it was.
class Run {
public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The period's exams of the centre still without commission (the grid's rows, header
    // first in the column names); the shared search recordset is closed again.
    db::Recordset select(const QDate& start, const QDate& end, int centre);

    void begin();
    bool active() const;
    // Empties the work table and adds each admission (once per row, as the grid lists them)
    // whose balance with the doctors' fees is not above zero; an admission without lines
    // counts as paid. `progress` is told the rows done. Returns how many were added.
    int keepFullyPaid(const QStringList& admissions, clsAccountStatus& status, const std::function<void(int)>& progress);
    // The next control number: the counter plus one; nullopt when the counter has no row.
    std::optional<qint32> drawNumber();
    void tag(const QDate& start, const QDate& end, qint32 number, int centre);
    // Records the run (the workstation's date and time "hh:mm am") and advances the counter.
    void record(qint32 number, const QDate& start, const QDate& end, int centre, const QDateTime& now);
    void commit();
    void rollback();

private:
    std::unique_ptr<db::Transaction> m_tx;
};

} // namespace commission
} // namespace doctors
