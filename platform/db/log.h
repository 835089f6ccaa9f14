#pragma once
#include <QLoggingCategory>
#include <QString>

// The program's log: Qt logging categories named `talmeron.<folder>` (talmeron.db,
// talmeron.ledger, talmeron.payments, ...), written to stderr and, once the program has
// installed it, to a rotating file beside the demo database. The statement trace stays what
// it is (every statement sent); the log holds what went wrong: failed statements with their
// text, failed saves, rollbacks, errors shown to the user.

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace db {

// The category of a folder ("ledger" gives talmeron.ledger; "reports/period" gives
// talmeron.reports.period). One object per name for the life of the program.
const QLoggingCategory& logCategory(QStringView folder);

// Sends every message to `folder`/talmeron.log as well as to what handled them before (stderr).
// When the file grows past `maxBytes` it becomes talmeron.log.1 (the older ones move up, the
// oldest beyond `keep` is dropped). Returns the file's path; an empty text when the folder
// cannot be written, in which case messages still reach stderr.
QString installLogFile(const QString& folder, qint64 maxBytes = 2 * 1024 * 1024, int keep = 3);

// Undoes installLogFile (tests).
void uninstallLogFile();

} // namespace db
