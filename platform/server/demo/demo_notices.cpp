#include "platform/server/demo/demo_notices.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>
#include <QStringList>
#include <utility>

namespace server {
namespace {

using Rows = std::vector<std::vector<db::Value>>;

class NoticesDemo {
public:
    NoticesDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed) {}

    void run()
    {
        // Overdue receivable accounts that still owe something and have had no notice yet.
        const Rows accounts = rows(QStringLiteral(
            "Select V.IDNum, V.DcrDate, M.FirstName, M.LastName From Billing..tbVelkMaster V "
            "Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
            "Where V.DcrDate is not null And V.FirstReminderDate is null And V.SecondReminderDate is null Order By V.IDNum"));
        std::vector<Account> withFees, withoutFees;
        for (const auto& a : accounts) {
            const Rows totals = rows(QStringLiteral("Billing..sp_Suite_AccountTotals ?"), {a[0]});
            if (totals.empty())
                continue;
            const db::Currency owed = totals.front()[2].toCurrency() + totals.front()[3].toCurrency();
            if (!owed.isPositive())
                continue;
            Account acc{a[0].text(), a[1].toDate(), (a[2].text() + QLatin1Char(' ') + a[3].text()).trimmed().toUpper(), owed};
            const Rows fees = rows(QStringLiteral("Select DoctorID From Billing..vwVelkDoctorFees Where IDNum = ? And Balance > 0"),
                                   {a[0]});
            (fees.empty() ? withoutFees : withFees).push_back(acc);
        }
        // The first accounts with doctors' fees keep no reminder date, so that a clerk can walk
        // the whole road from the first notice; the others show each later step.
        size_t k = 0;
        for (int i = 0; i < 3 && k < withoutFees.size(); ++i, ++k)
            notice(withoutFees[k], 1);
        for (int i = 0; i < 2 && k < withoutFees.size(); ++i, ++k)
            notice(withoutFees[k], 2);
        // The third notice names its doctors with what each is still owed, and those fees are part
        // of its amount: an account whose hospital bill is in credit can owe its doctors more
        // than it owes in all, and is passed over for the next.
        for (size_t i = 2; i < withFees.size(); ++i)
            if (feesNamed(withFees[i].idnum).second <= withFees[i].owed) {
                notice(withFees[i], 3);
                break;
            }
    }

private:
    struct Account {
        QString idnum;
        QDateTime discharged;
        QString name;
        db::Currency owed;
    };

    Rows rows(const QString& sql, const std::vector<db::Value>& binds = {})
    {
        const std::vector<db::Recordset> r = m_server.run(sql, binds);
        return r.empty() ? Rows{} : r.front().rows();
    }

    // The doctors a third notice names (at most five, with what each is still owed) and their sum.
    std::pair<Rows, db::Currency> feesNamed(const QString& idnum)
    {
        Rows named = rows(QStringLiteral("Select DoctorID, Balance From Billing..vwVelkDoctorFees "
                                         "Where IDNum = ? And Balance > 0 Order By DoctorID"),
                          {db::Value(idnum)});
        if (named.size() > 5)
            named.resize(5);
        db::Currency sum;
        for (const auto& f : named)
            sum = sum + f[1].toCurrency();
        return {named, sum};
    }

    static QString day(const QDateTime& d) { return d.date().toString(QStringLiteral("MM/dd/yyyy")); }

    // The notices an account has had up to its `step`, stored through the notice procedure as
    // the window would, and the reminder dates its printing stamped.
    void notice(const Account& a, int step)
    {
        static const char* const kStreets[] = {"12 MABINI ST", "45 RIZAL AVE", "7 LUNA ST", "88 BONIFACIO DRIVE", "3 DEL PILAR ST"};
        static const char* const kTowns[] = {"MAKATI", "PASIG", "QUEZON CITY", "MANDALUYONG", "SAN JUAN"};
        static const char* const kSettlements[] = {"Cash or check at the cashier", "Monthly installments agreed with the office",
                                                   "Full payment on the due date"};
        const QString street = QLatin1String(m_dice.pick(kStreets));
        const QString town = QLatin1String(m_dice.pick(kTowns));
        const QDateTime first = a.discharged.addDays(30 + m_dice.between(0, 10));
        const QDateTime second = first.addDays(30 + m_dice.between(0, 10));
        const QDateTime third = second.addDays(30 + m_dice.between(0, 10));
        for (int kind = 1; kind <= step; ++kind) {
            const QDateTime sent = kind == 1 ? first : kind == 2 ? second : third;
            const QDateTime due = sent.addDays(15);
            // A month's interest at 1.5 percent from the second notice on.
            const db::Currency interest = kind == 1 ? db::Currency() : a.owed.times(15, 1000).roundedToCents();
            QStringList doctors, fees;
            if (kind == 3)
                for (const auto& f : feesNamed(a.idnum).first) {
                    doctors << f[0].text();
                    fees << f[1].toCurrency().plain();
                }
            while (doctors.size() < 5) {
                doctors << QString();
                fees << QStringLiteral("0");
            }
            const auto t = [](const QString& x) { return db::Value(x); };
            std::vector<db::Value> values{t(QString::number(kind)), t(a.idnum), t(street), t(town), t(a.name), t(day(due)),
                                          t(day(sent)), t(a.owed.plain()), t(day(sent)),
                                          t(kind == 2 ? QString() : QLatin1String(m_dice.pick(kSettlements))),
                                          t(interest.plain()), t((a.owed + interest).plain()), t(day(sent)),
                                          t(day(a.discharged)), t(day(sent))};
            for (const QString& d : doctors)
                values.push_back(t(d));
            for (const QString& f : fees)
                values.push_back(t(f));
            values.push_back(t(QStringLiteral("DEMO")));
            m_server.run(QStringLiteral("Billing..sp_VELK_UpdateNotice ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "?, ?, ?, ?, ?, ?, ?"),
                         values);
        }
        m_server.run(QStringLiteral("Update Billing..tbVelkMaster Set FirstReminderDate = ?, SecondReminderDate = ? Where IDNum = ?"),
                     {db::Value(first), step >= 2 ? db::Value(second) : db::Value::null(), db::Value(a.idnum)});
    }

    Server& m_server;
    Dice m_dice;
};

} // namespace

void fillNoticesDemo(Server& server, quint32 seed) { NoticesDemo(server, seed).run(); }

} // namespace server
