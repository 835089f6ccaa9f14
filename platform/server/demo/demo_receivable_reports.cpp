#include "platform/server/demo/demo_receivable_reports.h"
#include "platform/db/recordset.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"

namespace server {
namespace {

class ReceivableReportsDemo {
public:
    ReceivableReportsDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed) {}

    void run()
    {
        // Patients the PHIC benefit already covers, so that no benefit lands on a patient the
        // earlier parts of the demo keep without one.
        const std::vector<QString> patients = column(QStringLiteral(
            "Select Distinct HospNum From Billing..tbVelkTransactions Where RevenueID In ('MC', 'MP') Order By HospNum"));
        m_doctors = column(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Where Status = 'A' Order By DoctorID"));
        if (patients.size() < 3 || m_doctors.empty())
            return;
        m_room = first(QStringLiteral("Select min(RoomID) From Build_File..tbCoRoom"));
        DemoTable(m_server, QStringLiteral("Build_File..tbCoCompany"),
                  {"AccountNum", "Company", "Class", "Status", "Housestreet", "ContactPerson", "Officer", "Position", "CreditLimit",
                   "CompanyDiscount", "VAT"})
            .insert({kAccount, QStringLiteral("SAN ROQUE PROVINCE"), QStringLiteral("GOVT"), QStringLiteral("A"),
                     QStringLiteral("CAPITOL COMPOUND"), QStringLiteral("LUZ ABRENICA"), QStringLiteral("LUZ ABRENICA"),
                     QStringLiteral("PROVINCIAL TREASURER"), centavos(50000000), 0.0, QStringLiteral("VAT")});
        for (int i = 0; i < 3; ++i)
            admission(m_dice.pick(patients));
    }

private:
    static inline const QString kAccount = QStringLiteral("G001");

    db::Recordset query(const QString& sql) { return m_server.execute(sql).front(); }
    QString first(const QString& sql)
    {
        const db::Recordset r = query(sql);
        return r.eof() || r.rows().front()[0].isNull() ? QString() : r.rows().front()[0].text();
    }
    std::vector<QString> column(const QString& sql)
    {
        std::vector<QString> out;
        const db::Recordset rs = query(sql);
        for (const auto& r : rs.rows())
            out.push_back(r[0].text());
        return out;
    }

    // A discharged admission on the government account: its charges and a doctor's fee on the
    // days of the stay, the PHIC benefit on both sides a few days into the next month.
    void admission(const QString& hospNum)
    {
        const QString last = first(QStringLiteral("Select max(IDNum) From Patient_Data..tbPatient"));
        const QString idnum = QStringLiteral("%1").arg(std::max(last.toInt(), 300000) + 1, 6, 10, QLatin1Char('0'));
        const QDateTime now = m_server.now();
        const QDateTime admitted(now.date().addDays(-m_dice.between(45, 150)), QTime(9, 0));
        const QDateTime discharged = admitted.addDays(m_dice.between(2, 7)).addSecs(5 * 3600);
        const QDate nextMonth = discharged.date().addMonths(1);
        const QDateTime benefit(QDate(nextMonth.year(), nextMonth.month(), m_dice.between(2, 6)), QTime(10, 0));
        const QString doctor = m_dice.pick(m_doctors);
        DemoTable(m_server, QStringLiteral("Patient_Data..tbPatient"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "RoomID", "AttendingDoctor1",
                   "AdmittingClerk", "BillingClerk", "DischargeClerk", "isMultiple"})
            .insert({idnum, hospNum, admitted, discharged, discharged, kAccount, m_room, doctor, kClerk, kClerk, kClerk, false});
        DemoTable(m_server, QStringLiteral("Billing..tbVelkMaster"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "DueDate", "AccountNum", "UserID", "PostedDate",
                   "AccountStatus", "LastUpdateAR", "UpdatedBy"})
            .insert({idnum, hospNum, admitted, discharged, discharged, discharged.addDays(30), kAccount, kClerk,
                     discharged.addSecs(3600), std::int16_t(0), discharged.addSecs(3600), kClerk});
        DemoTable lines(m_server, QStringLiteral("Billing..tbVelkTransactions"),
                        {"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity", "Amount", "UserID",
                         "RoomID", "DrCr", "ARCode", "AccountNum", "TransDate"});
        auto post = [&](const char* code, const QString& item, const char* side, const char* arCode, std::int64_t cents,
                        const QDateTime& when, const QString& ref = QString()) {
            lines.insert({QStringLiteral("I"), idnum, hospNum, ref, QLatin1String(code), item, 1.0, centavos(cents), kClerk, m_room,
                          QLatin1String(side), QLatin1String(arCode), kAccount, when});
        };
        const qint64 stay = std::max<qint64>(1, admitted.daysTo(discharged));
        const std::int64_t room = 180000 * stay, lab = 65000 + m_dice.between(0, 60) * 100,
                           drugs = 90000 + m_dice.between(0, 120) * 100, fee = 600000 + m_dice.between(0, 30) * 10000;
        post("RB", first(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'RB'")), "D", "HR101",
             room, admitted.addSecs(3 * 3600));
        post("LB", first(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB'")), "D", "HR102",
             lab, admitted.addSecs(26 * 3600));
        post("PH", first(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'PH'")), "D", "HR106",
             drugs, admitted.addSecs(30 * 3600));
        post("MD", doctor, "P", "MM501", fee, discharged);
        // Whole centavos of a share of the bill and the fee.
        post("MC", QStringLiteral("RB"), "C", "HM809", (room + lab + drugs) * m_dice.between(15, 30) / 100, benefit, QStringLiteral("PHIC"));
        post("MP", doctor, "P", "MM509", fee * m_dice.between(10, 25) / 100, benefit, QStringLiteral("PHIC"));
    }

    static inline const QString kClerk = QStringLiteral("DEMO");
    Server& m_server;
    Dice m_dice;
    std::vector<QString> m_doctors;
    QString m_room;
};

} // namespace

void fillReceivableReportsDemo(Server& server, quint32 seed) { ReceivableReportsDemo(server, seed).run(); }

} // namespace server
