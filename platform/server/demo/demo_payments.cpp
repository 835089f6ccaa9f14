#include "platform/server/demo/demo_payments.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QDateTime>
#include <map>

namespace server {
namespace {

quint32 paymentsSeed(quint32 seed) { return demoStreamSeed(seed, "payments"); }

std::int64_t cents(const db::Value& v) { return storedMoney(v).tenThousandths() / 100; }

class PaymentsDemo {
public:
    PaymentsDemo(Server& s, quint32 seed) : m_server(s), m_dice(paymentsSeed(seed)) {}

    void run()
    {
        DemoTable receipts(m_server, QStringLiteral("Billing..tbCashORMaster"),
                           {"RefNum", "TransDate", "Amount", "AccountNum", "CompanyID", "CheckNum", "CollectorID", "Status",
                            "UserID"});
        int last = 700000;
        // The collections: one receipt per company payment, dated as its lines.
        const db::Recordset paid = query(QStringLiteral(
            "Select T.RefNum, min(T.AccountNum), min(T.TransDate), sum(T.Amount), min(C.CompanyID) "
            "From Billing..tbVelkTransactions T Join Build_File..tbCoCompany C On C.AccountNum = T.AccountNum "
            "Where T.RevenueID In ('CP', 'FP') And isnull(T.RefNum, '') <> '' "
            "And T.RefNum In (Select RefNum From Billing..tbVelkTransactions Where RevenueID = 'CP') "
            "Group By T.RefNum Order By T.RefNum"));
        bool partly = false;
        for (const auto& r : paid.rows()) {
            last = std::max(last, r[0].text().toInt());
            std::int64_t amount = cents(r[3]);
            if (!partly || m_dice.percent(15)) {
                amount += std::int64_t(m_dice.between(5, 200)) * 10000;
                partly = true;
            }
            receipts.insert({r[0].text(), r[2], centavos(amount), r[1].text(), r[4].text(), check(), collector(), "",
                             "CASHIER"});
        }

        // Companies whose discharged accounts still owe on both sides, in the order of their
        // first such account.
        const db::Recordset open = query(QStringLiteral(
            "Select V.AccountNum, C.CompanyID, "
            "(Select isnull(sum(S.SignedAmount), 0) From Billing..vwVelkSignedLines S Where S.IDNum = V.IDNum And S.DrCr In ('D', 'C')), "
            "(Select isnull(sum(S.SignedAmount), 0) From Billing..vwVelkSignedLines S Where S.IDNum = V.IDNum And S.DrCr = 'P') "
            "From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
            "Where V.DcrDate Is Not Null And isnull(C.Class, '') <> 'EMP' And isnull(C.CompanyID, '') <> '' "
            "Order By V.IDNum"));
        std::vector<std::pair<QString, QString>> companies;
        std::map<QString, std::int64_t> owed;
        for (const auto& r : open.rows()) {
            if (cents(r[2]) <= 0 || cents(r[3]) <= 0)
                continue;
            const QString account = r[0].text();
            if (!owed.count(account))
                companies.push_back({account, r[1].text()});
            owed[account] += cents(r[2]) + cents(r[3]);
        }
        const QDateTime now = m_server.now();
        int made = 0;
        for (const auto& [account, companyId] : companies) {
            if (made >= 12)
                break;
            const int count = made == 0 ? 2 : 1;
            for (int n = 0; n < count; ++n, ++made) {
                const std::int64_t amount = std::max<std::int64_t>(500000, owed[account] * m_dice.between(30, 90) / 100 / 100 * 100);
                const bool cancelled = made == 1;
                receipts.insert({QString::number(++last), now.addDays(-m_dice.between(1, 20)), centavos(amount), account,
                                 companyId, check(), collector(), cancelled ? "C" : "", "CASHIER"});
            }
        }
    }

private:
    db::Recordset query(const QString& sql)
    {
        std::vector<db::Recordset> r = m_server.execute(sql);
        return r.empty() ? db::Recordset() : r.front();
    }
    QString check() { return m_dice.percent(30) ? QString() : QString::number(m_dice.between(1000000, 9999999)); }
    QString collector() { return QStringLiteral("COL%1").arg(m_dice.between(1, 5), 2, 10, QLatin1Char('0')); }

    Server& m_server;
    Dice m_dice;
};

} // namespace

void fillPaymentsDemo(Server& server, quint32 seed) { PaymentsDemo(server, seed).run(); }

} // namespace server
