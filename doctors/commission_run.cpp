/*
 * Does the database work of a commission run and prepares the calls that open its reports. A run
 * goes from select to begin, then keepFullyPaid, drawNumber, tag, record and commit, and the
 * number drawn must be the one passed to tag and record. Searches share one recordset, which a
 * small guard object closes on each way out. Inside the program a centre is a zero-based index,
 * dates travel as text, and control numbers as ten digits.
 */
#include "doctors/commission_run.h"
#include "dataaccess/action_procedures.h"
#include "dataaccess/search_procedures.h"
#include "dataaccess/shared_recordset.h"
#include "doctors/account_status.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include <limits>

namespace doctors::commission {

namespace {

QString runDay(const QDate& d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

// A stored date as the run's labels show it; a value that is no date shows as stored.
QString storedDate(const db::Value& v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    try {
        return runDay(v.toDate().date());
    } catch (const db::Error&) {
        return v.text();
    }
}

// "hh:mm am" on the twelve-hour clock, as the office's runs were stamped.
QString runTime(const QTime& t)
{
    // Hours 0 and 12 both leave remainder 0 and must show as 12: 00:05 gives "12:05 am", 12:00
    // gives "12:00 pm" and 13:07 gives "01:07 pm".
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

// Closes the shared search recordset at the end of a scope, by return or by exception. It is
// declared before the search starts, so a search that throws is covered too; the isOpen test
// handles one that never opened.
struct CloseSearch {
    ~CloseSearch()
    {
        if (ModVELK::rsSearch().isOpen())
            ModVELK::rsSearch().close();
    }
};

} // namespace

const std::vector<Centre>& centres()
{
    static const std::vector<Centre> list = {
        {"X-Ray (XR)", "XR", "X-RAY"},
        {"Ultrasound (US)", "US", "ULTRASOUND"},
        {"CT-Scan (CT)", "CT", "CT-SCAN"},
    };
    return list;
}

QString departmentWord(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    for (const Centre& centre : centres())
        if (c == QLatin1String(centre.code))
            return QLatin1String(centre.word);
    return QString();
}

bool unlocks(const QString& typed)
{
    return typed.trimmed().toUpper() == QLatin1String("BELMUT.QOX");
}

std::pair<QDate, QDate> previousMonth(const QDate& today)
{
    // Starting from day 1 keeps month lengths out of the sum. For 15 March 2024 the first day is 1
    // February, and one month on less one day gives 29 February.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addMonths(1).addDays(-1)};
}

QString controlNumber(qint32 number)
{
    // The largest qint32, 2147483647, has exactly ten digits, so no positive number outgrows the
    // width.
    return QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
}

StoredRun loadRun(const QString& number)
{
    CloseSearch closer;
    dataaccess::SharedRecordset& rs = ModVELK::SearchProcedures().Commission(number);
    StoredRun run;
    if (rs.recordCount() <= 0)
        return run;
    run.found = true;
    // The separator is added even when both dates are blank, so a run that exists never has an
    // empty dateRange; the window relies on this to tell found from not found.
    run.dateRange = storedDate(rs.field(QStringLiteral("StartDate"))) + QStringLiteral(" - ") +
                    storedDate(rs.field(QStringLiteral("EndingDate")));
    run.issueDate = storedDate(rs.field(QStringLiteral("Rundate")));
    run.issueTime = rs.field(QStringLiteral("runtime")).text();
    run.department = departmentWord(rs.field(QStringLiteral("RevenueID")).text());
    return run;
}

ReportCall commissionReport(const StoredRun& run, const QString& number)
{
    return {QStringLiteral("commission.rpt"),
            {db::Value(run.issueDate), db::Value(run.issueTime), db::Value(run.dateRange),
             db::Value(run.department + QStringLiteral(" COMMISSION REPORT")), db::Value(number)},
            QStringLiteral("Commission Report")};
}

ReportCall unpaidReport(int centre, const QDate& start, const QDate& end)
{
    // at() throws for an index outside the list, including the -1 a combo gives when nothing is
    // selected.
    const Centre& c = centres().at(size_t(centre));
    return {QStringLiteral("commissionunpaid.rpt"),
            {db::Value(runDay(start) + QStringLiteral(" - ") + runDay(end)),
             db::Value(QLatin1String(c.word) + QStringLiteral(" COMMISSION (UNPAID) REPORT")), db::Value(QLatin1String(c.code)),
             db::Value(runDay(start)), db::Value(runDay(end))},
            QStringLiteral("Commission (Unpaid) Report")};
}

ReportCall examsWithoutCommission()
{
    return {QStringLiteral("examswithoutcommission.rpt"), {}, QStringLiteral("Exams Without Commission")};
}

Run::Run() = default;

// Defined here because the header only forward-declares db::Transaction, and destroying the
// unique_ptr needs the complete type.
Run::~Run() = default;

db::Recordset Run::select(const QDate& start, const QDate& end, int centre)
{
    CloseSearch closer;
    dataaccess::SharedRecordset& rs =
        ModVELK::SearchProcedures().Commission_Covered_By_Date_Range(runDay(start), runDay(end), qint16(centre + 1));
    // The result is built before the guard's destructor runs, so the rows are taken while the
    // recordset is still open.
    return rs.rows();
}

void Run::begin()
{
    m_tx = std::make_unique<db::Transaction>(ModVELK::dataConnection());
}

bool Run::active() const
{
    return m_tx && m_tx->active();
}

int Run::keepFullyPaid(const QStringList& admissions, clsAccountStatus& status, const std::function<void(int)>& progress)
{
    ModVELK::DeleteProcedures().TbVelkReceivableDorvan();
    int added = 0;
    for (int i = 0; i < admissions.size(); ++i) {
        const QString& admission = admissions.at(i);
        // Rounding comes before the test, so a remainder too small to make a cent does not hold an
        // admission back. A false result from the computation gives a zero balance, which passes
        // as paid.
        const db::Currency balance =
            status.ComputeDebitCreditAndBalance(admission) ? status.BalanceWithMedicalFees.roundedToCents() : db::Currency();
        if (!balance.isPositive()) {
            ModVELK::InsertProcedures().TbVelkReceivableDorvan(admission);
            ++added;
        }
        // Calling an empty std::function would throw, so the callback may be left out.
        if (progress)
            progress(i + 1);
    }
    return added;
}

std::optional<qint32> Run::drawNumber()
{
    CloseSearch closer;
    dataaccess::SharedRecordset& rs = ModVELK::SearchProcedures().Commission_Last_Number();
    if (rs.recordCount() <= 0)
        return std::nullopt;
    const db::Value last = rs.field(QStringLiteral("LastCommissionNum"));
    // A blank counter counts as 0, so the first number is 1. Only record moves the counter;
    // drawing again before that gives the same number.
    const qint64 value = last.isNull() || last.text().trimmed().isEmpty() ? 0 : qint64(last.toDouble());
    // Adding one to the largest qint32 would overflow. The last value accepted is 2147483646,
    // which yields 2147483647.
    if (value < 0 || value >= std::numeric_limits<qint32>::max())
        throw db::Error(QStringLiteral("The commission counter stands at %1 and cannot give another number.").arg(value));
    return qint32(value + 1);
}

void Run::tag(const QDate& start, const QDate& end, qint32 number, int centre)
{
    // The server gets the centre as a number here, 1 for index 0, while record sends its code,
    // "XR" for the same index.
    ModVELK::UpdateProcedures().Transactions_To_Be_Given_Commission(runDay(start), runDay(end), controlNumber(number),
                                                                     qint16(centre + 1));
}

void Run::record(qint32 number, const QDate& start, const QDate& end, int centre, const QDateTime& now)
{
    const QString n = controlNumber(number);
    ModVELK::InsertProcedures().Commission(n, runDay(start), runDay(end), runDay(now.date()), runTime(now.time()),
                                           QLatin1String(centres().at(size_t(centre)).code));
    // The counter receives the same padded text as the run: "0000000042" is read back as 42, and
    // the next draw gives 43.
    ModVELK::UpdateProcedures().Commission_Last_Number(n);
}

void Run::commit()
{
    // If commit throws, the reset is not reached, so the transaction is still held for a later
    // rollback.
    if (m_tx)
        m_tx->commit();
    m_tx.reset();
}

void Run::rollback()
{
    // Does nothing without a transaction, so callers may use it at any stage, even before begin.
    if (m_tx)
        m_tx->rollback();
    m_tx.reset();
}

} // namespace doctors::commission
