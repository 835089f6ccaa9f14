#include "platform/server/demo/demo_batch_allocation.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QDateTime>
#include <map>

namespace server {
namespace {

class BatchAllocationDemo {
public:
    BatchAllocationDemo(Server& s, quint32 seed) : m_server(s), m_ctx(s), m_dice(seed) {}

    void run()
    {
        // Discharged company accounts that still owe on the hospital bill and are on no invoice,
        // by company in the order of their first account.
        const db::Recordset open = m_ctx.query(QStringLiteral(
            "Select V.IDNum, V.AccountNum, C.CompanyID From Billing..tbVelkMaster V "
            "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
            "Where V.DcrDate Is Not Null And isnull(C.Class, '') <> 'EMP' And isnull(C.CompanyID, '') <> '' "
            "And V.IDNum Not In (Select IDNum From Billing..tbVelkInvoiceDetail) Order By V.IDNum"));
        std::vector<QString> order;
        std::map<QString, std::vector<std::pair<QString, db::Currency>>> owing;
        std::map<QString, QString> payee;
        for (const auto& r : open.rows()) {
            const QString account = r[1].text();
            auto& list = owing[account];
            if (list.size() >= 15)
                continue;
            const AccountBalance b = accountBalance(m_ctx, r[0].text());
            if (!b.total().isPositive())
                continue;
            if (list.empty())
                order.push_back(account);
            list.push_back({r[0].text(), b.total()});
            payee[account] = r[2].text();
        }
        int invoice = m_ctx.scalar(QStringLiteral("Select max(InvoiceNumber) From Billing..tbVelkInvoiceMaster")).text().toInt();
        int receipt = std::max(700000, m_ctx.scalar(QStringLiteral("Select max(RefNum) From Billing..tbCashORMaster")).text().toInt());
        const QDateTime now = m_server.now();
        int made = 0;
        for (const QString& account : order) {
            auto& list = owing[account];
            if (list.size() < 5 || made >= 3)
                continue;
            list.resize(size_t(m_dice.between(5, int(list.size()))));
            if (made == 0) // an earlier invoice of the first three, cancelled
                addInvoice(++invoice, account, {list.begin(), list.begin() + 3}, now.addDays(-m_dice.between(15, 25)), true);
            addInvoice(++invoice, account, list, now.addDays(-m_dice.between(3, 14)), false);
            db::Currency owed;
            for (const auto& p : list)
                owed += p.second;
            // The receipt covers the invoice and a little more, in whole pesos.
            const std::int64_t pesos = owed.tenThousandths() * m_dice.between(100, 110) / 100 / 10000 + 1;
            const std::int64_t amount = pesos * 100;
            addReceipt(++receipt, account, payee[account], amount, now.addDays(-m_dice.between(1, 3)), false);
            if (made == 0)
                addReceipt(++receipt, account, payee[account], amount, now.addDays(-m_dice.between(1, 3)), true);
            ++made;
        }
        if (made > 0)
            m_ctx.exec(QStringLiteral("Update Billing..tbVelkLastEndorsementNumber set LastInvoiceNum = ?"), {invoice});
    }

private:
    void addInvoice(int number, const QString& account, const std::vector<std::pair<QString, db::Currency>>& patients,
                    const QDateTime& when, bool cancelled)
    {
        const QString n = QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
        // An invoice of all patient types is keyed on the in-patient series, its stamps with it.
        bool in = false, out = false;
        for (const auto& p : patients)
            (isAdmissionNumber(p.first) ? in : out) = true;
        const QString key = in ? QStringLiteral("I") : QStringLiteral("O");
        const QString type = in && out ? QStringLiteral("A") : key;
        m_ctx.exec(QStringLiteral("Insert into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate, "
                                  "UserID, Status, CancelledDate, CancelledBy, InvoiceType) values (?, ?, ?, ?, 'DEMO', ?, ?, ?, ?)"),
                   {n, key, account, when, cancelled ? QStringLiteral("C") : QString(),
                    cancelled ? db::Value(when.addDays(1)) : db::Value::null(),
                    cancelled ? db::Value(QStringLiteral("DEMO")) : db::Value::null(), type});
        for (const auto& p : patients) {
            const AccountBalance b = accountBalance(m_ctx, p.first);
            m_ctx.exec(QStringLiteral("Insert into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum, "
                                      "HospitalBill, ProfessionalFee, StampedDate) values (?, ?, ?, ?, ?, ?, ?)"),
                       {n, key, p.first, account, db::Value(b.hospitalBalance()),
                        db::Value(b.feesBalance), when});
        }
    }

    void addReceipt(int number, const QString& account, const QString& companyId, std::int64_t cents, const QDateTime& when,
                    bool cancelled)
    {
        m_ctx.exec(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID, CheckNum, "
                                  "CollectorID, Status, UserID) values (?, ?, ?, ?, ?, ?, ?, ?, 'CASHIER')"),
                   {QString::number(number), when, centavos(cents), account, companyId,
                    QString::number(m_dice.between(1000000, 9999999)),
                    QStringLiteral("COL%1").arg(m_dice.between(1, 5), 2, 10, QLatin1Char('0')),
                    cancelled ? QStringLiteral("C") : QString()});
    }

    Server& m_server;
    ProcContext m_ctx;
    Dice m_dice;
};

} // namespace

void fillBatchAllocationDemo(Server& server, quint32 seed) { BatchAllocationDemo(server, seed).run(); }

} // namespace server
