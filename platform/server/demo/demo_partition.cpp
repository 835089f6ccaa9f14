#include "platform/server/demo/demo_partition.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QHash>

namespace server {

void fillPartitionDemo(Server& server)
{
    QString select = QStringLiteral("Select IDNum, UserID, PostedDate");
    for (int i = 1; i <= 5; ++i)
        select += QStringLiteral(", Account%1, ProfFee%1").arg(i);
    const auto splits = server.run(select + QStringLiteral(" From Billing..tbVelkMultipleCompanyMaster Order By IDNum"), {});
    DemoTable assigned(server, QStringLiteral("Billing..tbVelkProfFeeAccount"),
                       {"IDNum", "DoctorID", "AccountNum", "Amount", "RevenueID", "UserID", "PostedDate"});
    for (const auto& split : splits.front().rows()) {
        const QString idnum = split[0].text();
        const auto doctors = server.run(QStringLiteral("Select DoctorID, Balance From Billing..vwVelkDoctorFees "
                                                       "Where IDNum = ? And Balance > 0 Order By DoctorID"),
                                        std::vector<db::Value>{idnum});
        std::vector<std::pair<QString, std::int64_t>> left;
        for (const auto& d : doctors.front().rows())
            left.push_back({d[0].text(), d[1].toCurrency().tenThousandths()});
        for (int i = 0; i < 5; ++i) {
            const QString account = split[3 + 2 * i].text().trimmed();
            const db::Value& fee = split[4 + 2 * i];
            std::int64_t share = storedMoney(fee).tenThousandths();
            if (account.isEmpty())
                continue;
            for (auto& [doctor, balance] : left) {
                const std::int64_t take = std::min(share, balance);
                if (take <= 0)
                    continue;
                assigned.insert({idnum, doctor, account, db::Value::fromScaledCurrency(take), QStringLiteral("MD"), split[1], split[2]});
                balance -= take;
                share -= take;
            }
        }
    }
}

} // namespace server
