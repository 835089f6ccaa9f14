/*
 * Ties four job names to the dialogs that ask for their dates, and words the answer given when
 * such a job is confirmed. Each constant serves as command name, dialog title and comparison key
 * at once, so registration, recognition and refusal stay in step only while they share these
 * texts. Comparisons ignore case.
 */
#include "reports/period/batch_jobs.h"
#include "app/commands.h"
#include "reports/period/report_date.h"
#include "reports/period/report_period.h"

namespace period {

namespace {

constexpr const char* kBatchTransfer = "Transfer Old Transactions";
constexpr const char* kBatchPurging = "Purging";
constexpr const char* kBatchRecomputeIn = "Recompute AR - In Patient";
constexpr const char* kBatchRecomputeOut = "Recompute AR - Out Patient";

QString batchJobDay(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

} // namespace

bool titleIsBatchJob(const QString& title)
{
    for (const char* job : {kBatchTransfer, kBatchPurging, kBatchRecomputeIn, kBatchRecomputeOut})
        if (title.compare(QLatin1String(job), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString batchJobRefusal(const QString& title, const QDate& start, const QDate& end)
{
    // Told as an outcome, with the dates chosen, so that nobody takes the run for done.
    if (title.compare(QLatin1String(kBatchPurging), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Purging as of %1 was not run: this program's server has no purging procedure, so no account "
                              "was purged.")
            .arg(batchJobDay(end));
    // The flag chooses the branch and also the word in the sentence: the out-patient title with 31
    // March 2024 gives "AR Out Patient as of 03/31/2024 was not recomputed".
    const bool in = title.compare(QLatin1String(kBatchRecomputeIn), Qt::CaseInsensitive) == 0;
    if (in || title.compare(QLatin1String(kBatchRecomputeOut), Qt::CaseInsensitive) == 0)
        return QStringLiteral("AR %1 Patient as of %2 was not recomputed: this program's server has no procedure for the "
                              "closing receivables, so nothing was changed.")
            .arg(in ? QStringLiteral("In") : QStringLiteral("Out"), batchJobDay(end));
    if (title.compare(QLatin1String(kBatchTransfer), Qt::CaseInsensitive) == 0)
        return QStringLiteral("The transactions from %1 to %2 were not transferred: this program's server has no procedure "
                              "for moving old transactions, so nothing was changed.")
            .arg(batchJobDay(start), batchJobDay(end));
    return {};
}

void registerBatchJobs()
{
    // The transfer needs a first and a last day, hence the period dialog; the other three need one
    // date.
    app::commands::add(QLatin1String(kBatchTransfer), [] { openReportPeriod(QLatin1String(kBatchTransfer), {}, true); });
    // The lambda copies the pointer, not the loop variable. It points to a string literal, which
    // lives as long as the program, so the command can run long after this loop has ended.
    for (const char* job : {kBatchPurging, kBatchRecomputeIn, kBatchRecomputeOut})
        app::commands::add(QLatin1String(job), [job] { openReportDate(QLatin1String(job), {}, true); });
}

} // namespace period
