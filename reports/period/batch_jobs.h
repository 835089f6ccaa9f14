#pragma once
#include <QDate>
#include <QString>

namespace period {

// The four batch jobs the access prompt guards: each opens the date or the period dialog under
// its own title. The server procedures these jobs would run (purging, the closing receivables,
// the transfer of old transactions) belong to the hospital's own server and are not part of
// this program's server, so OK refuses them in plain words and changes nothing.
bool titleIsBatchJob(const QString& title);

// The sentence OK answers for a job title (empty for any other title); `start` is the period's
// first day (the transfer only), `end` the chosen date.
QString batchJobRefusal(const QString& title, const QDate& start, const QDate& end);

// Registers the four jobs in the command table under the names the access prompt runs.
void registerBatchJobs();

} // namespace period
