#include "platform/server/demo/demo_transmittals.h"
#include "platform/db/recordset.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"

namespace server {
namespace {

class TransmittalDemo {
public:
    TransmittalDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed ^ nameHash("transmittals")) {}

    void run()
    {
        // Every number given out so far lifts the counter first (see sp_VELK_GetNewBSNum).
        const std::vector<QString> hmos = codes(QStringLiteral("Select AccountNum From Build_File..tbCoCompany "
                                                               "Where Class = 'HMO' and Status = 'A' Order By AccountNum"));
        const std::vector<QString> others = codes(QStringLiteral("Select AccountNum From Build_File..tbCoCompany "
                                                                 "Where Class = 'CORP' and Status = 'A' Order By AccountNum"));
        int made = 0;
        for (const QString& hmo : hmos) {
            const std::vector<Offered> offered = offer(hmo);
            // Each HMO keeps at least one patient to transmit.
            if (offered.size() < 2)
                continue;
            const QString number = transmit(hmo, {offered[size_t(m_dice.between(0, int(offered.size()) - 2))]});
            if (made == 0)
                run(QStringLiteral("Billing..spVelk_SaveReceivedInvoice '%1', 'MARIVIC SALDANA', '%2', '', ''")
                        .arg(number, m_server.now().toString(QStringLiteral("MM/dd/yyyy"))));
            else if (made == 1)
                run(QStringLiteral("Billing..sp_VELK_CancelInvoiceMaster '%1', 'DEMO'").arg(number));
            if (++made == 3)
                break;
        }
        for (const QString& company : others) {
            const std::vector<Offered> offered = offer(company);
            if (!offered.empty()) {
                transmit(company, {offered.front()});
                break;
            }
        }
        // A transmittal to the HMOs as a class: one patient of the last HMO that has two.
        for (auto it = hmos.rbegin(); it != hmos.rend(); ++it) {
            const std::vector<Offered> offered = offer(*it);
            if (offered.size() >= 2) {
                transmit(QStringLiteral("HMO"), {offered.back()});
                break;
            }
        }
    }

private:
    struct Offered {
        QString idnum, amount, company;
    };

    static quint32 nameHash(const char* name)
    {
        quint32 h = 2166136261u;
        for (const char* p = name; *p; ++p)
            h = (h ^ quint32(static_cast<unsigned char>(*p))) * 16777619u;
        return h;
    }

    std::vector<db::Recordset> run(const QString& sql) { return m_server.execute(sql); }

    std::vector<QString> codes(const QString& sql)
    {
        std::vector<QString> out;
        const std::vector<db::Recordset> rs = run(sql);
        for (const auto& r : rs.front().rows())
            out.push_back(r[0].text());
        return out;
    }

    std::vector<Offered> offer(const QString& account)
    {
        std::vector<Offered> out;
        const std::vector<db::Recordset> rs =
            run(QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '%1', 'A', '', '', '', '1'").arg(account));
        for (const auto& r : rs.front().rows())
            if (r[3].toCurrency().isPositive())
                out.push_back({r[1].text(), r[3].text(), r[4].text()});
        return out;
    }

    // The generation's statements, as a workstation sends them.
    QString transmit(const QString& code, const std::vector<Offered>& patients)
    {
        run(QStringLiteral("Billing..sp_VELK_GetNewBSNum"));
        const std::vector<db::Recordset> n = run(QStringLiteral("Select top 1 BSNum from Billing..tbVelkBSNum"));
        const QString number = QStringLiteral("%1").arg(n.front().rows().front()[0].toLong(), 8, 10, QLatin1Char('0'));
        db::Currency total;
        for (const Offered& p : patients) {
            run(QStringLiteral("Billing..sp_Velk_UpdateBSNum '%1', '%2', '%3'").arg(p.idnum, number, QString(p.company).replace(QLatin1Char('\''), QStringLiteral("''"))));
            total += db::Currency::fromTenThousandths(db::Value(p.amount).toCurrency().tenThousandths());
        }
        run(QStringLiteral("Billing..sp_VELK_UpdateInvoice '%1', 'DEMO USER', '', '%2', 'A', %3, 'DEMO', '0', ''")
                .arg(number, code, db::Value(total).text()));
        run(QStringLiteral("Billing..sp_VELK_EndorsementReprint '%1'").arg(number));
        return number;
    }

    Server& m_server;
    Dice m_dice;
};

} // namespace

void fillTransmittalDemo(Server& server, quint32 seed)
{
    TransmittalDemo(server, seed).run();
}

} // namespace server
