#include "platform/server/demo/demo_refunds.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {
namespace {

std::int64_t centsOf(const db::Value& v) { return storedMoney(v).tenThousandths() / 100; }

class RefundsDemo {
public:
    RefundsDemo(Server& s, quint32 seed) : m_server(s), m_dice(demoStreamSeed(seed, "refunds")) {}

    void run()
    {
        struct Account {
            QString idnum, hospNum, account, doctor;
            QDateTime discharged;
            std::int64_t hospital = 0, fees = 0;
        };
        const auto found = m_server.run(QStringLiteral(
            "Select V.IDNum, V.HospNum, V.AccountNum, V.DcrDate, "
            "sum(CASE WHEN S.DrCr = 'P' THEN 0 ELSE S.SignedAmount END), "
            "sum(CASE WHEN S.DrCr = 'P' THEN S.SignedAmount ELSE 0 END), "
            "max(CASE WHEN S.DrCr = 'P' AND S.SignedAmount > 0 THEN T.ItemID ELSE '' END) "
            "From Billing..tbVelkMaster V Join Billing..vwVelkSignedLines S On S.IDNum = V.IDNum "
            "Join Billing..tbVelkTransactions T On T.LineID = S.LineID "
            "Left Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
            "Where V.DcrDate Is Not Null And C.AccountNum Is Null Group By V.IDNum, V.HospNum, V.AccountNum, V.DcrDate Order By V.IDNum"), {});
        std::vector<Account> accounts;
        for (const auto& r : found.front().rows()) {
            Account a{r[0].text(), r[1].text(), r[2].text(), r[6].text(), r[3].toDate(), centsOf(r[4]), centsOf(r[5])};
            if (a.fees > 0 && a.hospital > 0 && !a.doctor.isEmpty())
                accounts.push_back(a);
        }
        if (accounts.empty())
            return;

        struct Voucher {
            Account a;
            QString type;
            std::int64_t amount = 0;
        };
        std::vector<Voucher> vouchers;
        {
            DemoTable lines(m_server, QStringLiteral("Billing..tbVelkTransactions"),
                            QStringList{"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity",
                                        "Amount", "UserID", "RoomID", "DrCr", "ARCode", "Slot13", "AccountNum", "TransDate"});
            auto line = [&](const Account& a, const QString& ref, const char* code, const QString& item, std::int64_t cents,
                            const char* side, const QDateTime& when) {
                lines.insert({a.idnum.startsWith(QLatin1Char('P')) ? "O" : "I", a.idnum, a.hospNum, ref, code, item, 1,
                              centavos(cents), "CASHIER", "", side, "", "", a.account, when});
            };
            int deposit = 800000;
            const char* const kTypes[] = {"A", "B", "D", "E"};
            int made = 0;
            for (const Account& a : accounts) {
                // The first accounts show each kind; after them one in fifty gets a deposit.
                const bool early = made < 14;
                if (!early && !m_dice.percent(2))
                    continue;
                const bool excess = early ? made < 8 : m_dice.percent(40);
                const std::int64_t bill = a.hospital + a.fees;
                const std::int64_t amount = excess ? bill + std::int64_t(m_dice.between(5, 30)) * 10000
                                                   : std::max<std::int64_t>(100000, std::min(a.fees, a.hospital) / 2 / 100 * 100);
                const QDateTime when = a.discharged.addDays(-1);
                line(a, QStringLiteral("D%1").arg(++deposit), "DP", QString(), amount, "C", when);
                if (excess && early && made >= 4)
                    vouchers.push_back({a, QLatin1String(kTypes[made - 4]), amount - bill});
                ++made;
            }
            for (size_t i = 0; i < vouchers.size(); ++i) {
                const Voucher& v = vouchers[i];
                const QString number = QStringLiteral("R%1").arg(int(i + 1), 8, 10, QLatin1Char('0'));
                const QDateTime when = v.a.discharged.addDays(2);
                const std::int64_t tax = v.type == QLatin1String("D") ? v.amount / 1000 * 100 : 0;
                const std::int64_t refund = v.amount - tax;
                line(v.a, number, v.type == QLatin1String("B") ? "99" : "RV", QString(), refund, "D", when);
                if (v.type == QLatin1String("D")) {
                    line(v.a, number, "FP", v.a.doctor, refund, "P", when);
                    line(v.a, number, "WD", v.a.doctor, tax, "P", when);
                }
                if (v.type == QLatin1String("E"))
                    line(v.a, number, "CA", QString(), -refund, "D", when);
                m_vouchers.push_back({number, v.a.idnum, v.a.hospNum, v.a.account, v.type, v.type == QLatin1String("D") ? v.a.doctor : QString(),
                                      refund, tax, when});
            }
        }
        DemoTable rows(m_server, QStringLiteral("Billing..tbBillRefundVoucher"),
                       {"VoucherNum", "IDNum", "HospNum", "AccountNum", "RefundAmount", "RefundType", "DoctorCode",
                        "WithholdingTax", "Recipient", "Relationship", "UserID", "TransDate"});
        const char* const kRelations[] = {"SELF", "SPOUSE", "SON", "DAUGHTER", "MOTHER"};
        for (const Issued& v : m_vouchers) {
            rows.insert({v.number, v.idnum, v.hospNum, v.account, centavos(v.refund), v.type, v.doctor, centavos(v.tax),
                         v.type == QLatin1String("D") ? QStringLiteral("DR. ") + v.doctor : QStringLiteral("PATIENT"),
                         QLatin1String(m_dice.pick(kRelations)), "CASHIER", v.when});
            if (v.type == QLatin1String("E"))
                m_server.run(QStringLiteral("Insert into Billing..tbVelkSpecialProcedureSpec (LineID, IDNum, RefNum, RevenueID, "
                                            "Specification, Amount, UserID, TransDate) Select max(LineID), ?, ?, 'CA', "
                                            "'PAYMENT TO BRANTOK', ?, 'CASHIER', ? From Billing..tbVelkTransactions "
                                            "Where RefNum = ? And RevenueID = 'CA'"),
                             {v.idnum, v.number, centavos(-v.refund), v.when, v.number});
        }
        if (!m_vouchers.empty())
            m_server.run(QStringLiteral("Update Billing..tbBillRefundVoucherNumber set LastRVNum = ?"), {int(m_vouchers.size())});
    }

private:
    struct Issued {
        QString number, idnum, hospNum, account, type, doctor;
        std::int64_t refund = 0, tax = 0;
        QDateTime when;
    };
    Server& m_server;
    Dice m_dice;
    std::vector<Issued> m_vouchers;
};

} // namespace

void fillRefundsDemo(Server& server, quint32 seed) { RefundsDemo(server, seed).run(); }

} // namespace server
