#include "platform/server/demo/demo_summary_of_accounts.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {

namespace {

const char* const kRemarks[] = {
    "HMO PAYMENTS POSTED, COLLECTION ON TRACK",
    "CORPORATE ACCOUNTS FOLLOWED UP BY PHONE",
    "PHIC CLAIMS STILL PENDING, NO RECEIPTS",
    "TWO COMPANIES ASKED FOR A STATEMENT REPRINT",
    "CHECKS DEPOSITED, AWAITING CLEARING",
    "DEMAND LETTERS SENT TO PERSONAL ACCOUNTS",
};

} // namespace

void fillSummaryOfAccountsDemo(Server& server, quint32 seed)
{
    Dice dice(seed);
    DemoTable remarks(server, QStringLiteral("Billing..tbVelkSummaryOfAccounts_Remarks"), {"ReportDate", "Remarks"});
    const QDate today = server.now().date();
    // The last four month-ends, then a few earlier days of this month.
    QDate monthStart(today.year(), today.month(), 1);
    for (int i = 4; i >= 1; --i) {
        const QDate monthEnd = monthStart.addMonths(-i + 1).addDays(-1);
        remarks.insert({QDateTime(monthEnd, QTime(0, 0)), QLatin1String(dice.pick(kRemarks))});
    }
    for (int day = 1; day < today.day(); day += dice.between(3, 6))
        remarks.insert({QDateTime(QDate(today.year(), today.month(), day), QTime(0, 0)), QLatin1String(dice.pick(kRemarks))});
}

} // namespace server
