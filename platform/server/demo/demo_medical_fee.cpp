/*
 * Writes two saved monthly runs and sets the run counter to match, all reckoned from the server's
 * present date.
 */
#include "platform/server/demo/demo_medical_fee.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {

void fillMedicalFeeDemo(Server& server)
{
    const QDate month = server.now().date().addDays(1 - server.now().date().day());
    DemoTable runs(server, QStringLiteral("Billing..tbVelkMedicalFeeCollection"),
                   {"ControlNo", "UserId", "StartDate", "EndDate", "DocCategory", "SavedOn"});
    for (int n = 1; n <= 2; ++n) {
        // In June, run 1 covers 1 to 31 March and run 2 covers 1 to 30 April.
        const QDate start = month.addMonths(n - 4);
        const QDate end = start.addMonths(1).addDays(-1);
        runs.insert({db::Value(n), db::Value(QStringLiteral("DEMO")), db::Value(QDateTime(start, QTime(0, 0))),
                     db::Value(QDateTime(end, QTime(0, 0))), db::Value(QString()), db::Value(QDateTime(end.addDays(1), QTime(9, 0)))});
    }
    // Must equal the last ControlNo written by the loop above.
    server.run(QStringLiteral("Update Billing..tbVelkMedicalFeeCollectionNumber Set LastControlNo = 2"), {});
}

} // namespace server
