#include "platform/server/demo/demo_rental_documents.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>
#include <QStringList>

namespace server {
namespace {

class RentalDocumentsDemo {
public:
    RentalDocumentsDemo(Server& s, quint32 seed, int patients) : m_server(s), m_dice(seed), m_now(s.now()), m_patients(patients) {}

    void run()
    {
        m_hospNums = column(QStringLiteral("Select HospNum From Patient_Data..tbMaster Order By HospNum"));
        m_doctors = column(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Order By DoctorID"));
        m_rooms = column(QStringLiteral("Select RoomID From Build_File..tbCoRoom Order By RoomID"));
        const db::Recordset companies = query(QStringLiteral(
            "Select AccountNum, Class From Build_File..tbCoCompany Where isnull(Class, '') <> '' "
            "And Class Not In (Select Code From Build_File..tbCoEmployeeClass) Order By Class, AccountNum"));
        for (const auto& r : companies.rows())
            m_companies.push_back({r[0].text(), r[1].text()});
        if (m_hospNums.isEmpty() || m_doctors.isEmpty() || m_rooms.isEmpty())
            return;
        m_admission = query(QStringLiteral("Select max(cast(IDNum as bigint)) From Patient_Data..tbPatient")).field(0).toLong();

        // About one stay in fifty patients a month for each kind, at least a few.
        const int perMonth = std::max(3, m_patients / 50);
        const QDate thisMonth(m_now.date().year(), m_now.date().month(), 1);
        for (int back = 3; back >= 1; --back) {
            const QDate first = thisMonth.addMonths(-back);
            for (int i = 0; i < perMonth; ++i)
                stay(first, "LB", true);
            for (int i = 0; i < perMonth; ++i)
                stay(first, "ER", false);
            for (int i = 0; i < std::max(2, perMonth / 2); ++i)
                stay(first, "US", false);
        }
        documents(thisMonth);
    }

private:
    db::Recordset query(const QString& sql, const std::vector<db::Value>& binds = {})
    {
        return m_server.run(sql, binds).front();
    }
    QStringList column(const QString& sql)
    {
        QStringList out;
        const db::Recordset rs = query(sql);
        for (const auto& r : rs.rows())
            out << r[0].text();
        return out;
    }
    const QString& any(const QStringList& items) { return items.at(m_dice.between(0, int(items.size()) - 1)); }
    void line(const QString& idnum, const QString& hospNum, const QString& account, const QString& ref, const char* code,
              const QString& item, std::int64_t cents, char side, const QDateTime& when)
    {
        m_server.run(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                    "ItemID, Quantity, Amount, UserID, DrCr, AccountNum, TransDate) "
                                    "Values ('I', ?, ?, ?, ?, ?, 1, ?, 'DEMO', ?, ?, ?)"),
                     {idnum, hospNum, ref, QLatin1String(code), item, centavos(cents), QString(QLatin1Char(side)), account, when});
    }

    // A stay of a day or two in the month with one charge of `code`; a referred stay also has
    // its referring doctor's discount on that charge.
    void stay(const QDate& first, const char* code, bool referred)
    {
        const QDate day = first.addDays(m_dice.between(0, first.daysInMonth() - 1));
        const QDateTime admitted(day, QTime(m_dice.between(7, 18), 0));
        const QDateTime discharged = std::min(m_now, admitted.addDays(m_dice.between(0, 1)));
        const QString idnum = QString::number(++m_admission);
        const QString hospNum = any(m_hospNums);
        // Half of the stays on a company of a business class, the others the patient's own.
        QString account = hospNum;
        if (!m_companies.empty() && m_dice.percent(50))
            account = m_dice.pick(m_companies).first;
        m_server.run(QStringLiteral("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum, "
                                    "RoomID) Values (?, ?, ?, ?, ?, ?, ?)"),
                     {idnum, hospNum, admitted, discharged, discharged, account, any(m_rooms)});
        m_server.run(QStringLiteral("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AdmDate, DcrDate, BillingDate, DueDate, "
                                    "AccountNum, UserID, PostedDate, AccountStatus, LastUpdateAR, UpdatedBy) "
                                    "Values (?, ?, ?, ?, ?, ?, ?, 'DEMO', ?, 0, ?, 'DEMO')"),
                     {idnum, hospNum, admitted, discharged, discharged, discharged.addDays(30), account, discharged, discharged});
        const std::int64_t charge = std::int64_t(m_dice.between(5, 40)) * 10000;
        const QDateTime when = admitted.addSecs(3600);
        line(idnum, hospNum, account, QStringLiteral("R%1").arg(++m_slip, 6, 10, QLatin1Char('0')), code, QString(), charge, 'D', when);
        if (referred)
            line(idnum, hospNum, account, QStringLiteral("RD%1").arg(m_slip, 6, 10, QLatin1Char('0')), "RD", any(m_doctors),
                 charge / 10, 'C', when);
    }

    // Posted through the same procedures and trigger the office's posting and issuing use.
    void documents(const QDate& thisMonth)
    {
        const QDate first1 = thisMonth.addMonths(-3), first2 = thisMonth.addMonths(-2);
        const auto last = [](const QDate& first) { return first.addMonths(1).addDays(-1); };
        const auto text = [](const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); };
        const auto header = [&](const char* number, const QDate& first) {
            m_server.run(QStringLiteral("Insert Into Billing..tbDoctorsReferralHeader values(?, 'DEMO', ?, ?, ?, 'P')"),
                         {QLatin1String(number), QDateTime(first, QTime(0, 0)), QDateTime(last(first), QTime(0, 0)),
                          QDateTime(last(first).addDays(1), QTime(9, 30))});
        };
        header("1", first1);
        header("2", first2);
        // The second was revoked: its period is open for posting again.
        m_server.run(QStringLiteral("Update Billing..tbDoctorsReferralHeader Set Status = 'C' Where DocNum = '2'"), {});
        m_server.run(QStringLiteral("Delete From Billing..TbDoctorsReferral Where DocNum = '2'"), {});
        m_server.run(QStringLiteral("Insert Into Billing..tbDoctorLastNum (DocNum) Values (2)"), {});

        const QString someClass = m_companies.empty() ? QString() : m_companies.front().second;
        const auto share = [&](const char* kind, const char* number, const QDate& first, const QString& classCode, const char* personal) {
            const QString k = QLatin1String(kind);
            const db::Recordset stamped =
                m_server
                    .execute(QStringLiteral("Billing..sp_VELK_Update%1ShareNumber '%2', '%3', '%4', '%5', '%6'")
                                 .arg(k, text(first), text(last(first)), QLatin1String(number), classCode, QLatin1String(personal)))
                    .front();
            // A small demo may have no such charge that month: a document of nothing is not issued.
            if (stamped.eof() || stamped.field(0).toLong() == 0) {
                m_server.run(QStringLiteral("Delete From Billing..tbVelkShareDocument Where Kind = ? And ShareNum = ?"),
                             {k, QLatin1String(number)});
                return;
            }
            m_server.execute(QStringLiteral("BILLING..sp_VELK_Save%1Share '%2', '%3', '%4', '%5', 'DEMO USER'")
                                 .arg(k, text(first), text(last(first)), QLatin1String(number), classCode));
        };
        share("ER", "00000001", first1, QString(), "N");
        share("ER", "00000002", first2, someClass, "N");
        share("OB", "00000001", first1, QString(), "Y");
        m_server.run(QStringLiteral("Update Billing..tbVelkLastNumber Set ERShareNum = 2, OBShareNum = 1"), {});
    }

    Server& m_server;
    Dice m_dice;
    QDateTime m_now;
    int m_patients;
    QStringList m_hospNums, m_doctors, m_rooms;
    std::vector<std::pair<QString, QString>> m_companies; // account, business class
    qint64 m_admission = 0;
    int m_slip = 0;
};

} // namespace

void fillRentalDocumentsDemo(Server& server, quint32 seed, int patients)
{
    RentalDocumentsDemo(server, seed, patients).run();
}

} // namespace server
