/*
 * Puts six patients who are not in the hospital into new, still open stays with charges, deposits
 * and sometimes a doctor's fee. run() picks the patients and calls admission() for each, which
 * writes the stay, its receivable row and its charges at once but queues the payments in
 * m_payments. After the last stay, run() sorts that queue by time, gives out receipt numbers and
 * inserts the rows. The dice, the admission counter and the queue are shared by all six stays, so
 * the order of calls decides the figures.
 */
#include "platform/server/demo/demo_collection_reports.h"
#include "platform/db/recordset.h"
#include "platform/server/demo/demo.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>
#include <algorithm>

namespace server {
namespace {

// Both post() and run() depend on this order: RefNum is at index 3, where the receipt number is
// filled in, and TransDate is last, where the sort reads it.
const QStringList kConfinedStayLineColumns{"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity",
                               "Amount",      "UserID", "RoomID",  "DrCr",   "ARCode",    "AccountNum", "TransDate"};

class ConfinedDepositsDemo {
public:
    ConfinedDepositsDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed), m_now(s.now()) {}

    void run()
    {
        // Patients not in the hospital now, with the account they usually pay by.
        const db::Recordset patients = m_server.run(QStringLiteral(
            "Select M.HospNum, isnull(M.AccountNum, M.HospNum) From Patient_Data..tbMaster M "
            "Where Not Exists (Select 1 From Patient_Data..tbPatient P Where P.HospNum = M.HospNum And P.DcrDate Is Null) "
            "Order By M.HospNum"), {}).front();
        const std::vector<QString> doctors = column(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Where Status = 'A' Order By DoctorID"));
        const std::vector<QString> rooms = column(QStringLiteral("Select RoomID From Build_File..tbCoRoom Order By RoomID"));
        // Six stretches of at least one patient are needed, which eight patients cover. Below
        // that, or with no active doctor or no room to draw from, nothing is written.
        if (patients.rows().size() < 8 || doctors.empty() || rooms.empty())
            return;
        // Holds the last number used, so the first new admission is 300001 or one above the
        // highest existing number, whichever is greater.
        m_admission = std::max(300000, m_server.run(QStringLiteral("Select max(IDNum) From Patient_Data..tbPatient"), {})
                                           .front().field(0).text().toInt());
        const int count = 6;
        // The list is cut into six stretches that don't overlap and one patient is drawn from
        // each, so no patient comes up twice. With 100 patients the step is 16, and the last
        // stretch covers indexes 80 to 95.
        const int step = int(patients.rows().size()) / count;
        for (int i = 0; i < count; ++i) {
            const auto& p = patients.rows()[size_t(i * step + m_dice.between(0, step - 1))];
            // each draw a statement of its own, in the demo's order, whichever compiler built it
            const QString room = m_dice.pick(rooms);
            const QString doctor = m_dice.pick(doctors);
            admission(p[0].text(), p[1].text(), doctor, room);
        }
        // The cashier numbers receipts as the money comes in: in time order over all the stays.
        std::stable_sort(m_payments.begin(), m_payments.end(),
                         [](const std::vector<db::Value>& a, const std::vector<db::Value>& b) { return a.back().toDate() < b.back().toDate(); });
        DemoTable lines(m_server, QStringLiteral("Billing..tbVelkTransactions"), kConfinedStayLineColumns);
        for (std::vector<db::Value>& row : m_payments) {
            // The number is raised before use, so the earliest payment gets D960001.
            row[3] = QStringLiteral("D%1").arg(++m_receipt);
            lines.insert(std::move(row));
        }
    }

private:
    // Returns the first column as text, in the order the query gives; the ORDER BY in the callers'
    // queries is what makes a draw by position repeatable.
    std::vector<QString> column(const QString& sql)
    {
        std::vector<QString> out;
        const db::Recordset rs = m_server.run(sql, {}).front();
        for (const auto& r : rs.rows())
            out.push_back(r[0].text());
        return out;
    }
    // Gives the lowest item code of a section. min() returns a row with null when the section has
    // no items, hence the null test beside eof(); the charge line then gets a blank item.
    QString item(const char* code)
    {
        const db::Recordset r = m_server.run(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = ?"),
                                             {QLatin1String(code)}).front();
        return r.eof() || r.field(0).isNull() ? QString() : r.field(0).text();
    }

    // An admission of the last two weeks, not yet discharged: room and board for each day so
    // far, a laboratory exam and medicines; a deposit on admission and often a second one;
    // the attending doctor's fee on some, paid in part on a few.
    void admission(const QString& hospNum, const QString& account, const QString& doctor, const QString& room)
    {
        const QString idnum = QString::number(++m_admission);
        const QDate day = m_now.date().addDays(-m_dice.between(2, 12));
        // Minute and hour are drawn in statements of their own, because C++ does not fix the order
        // in which function arguments are evaluated.
        const int minute = m_dice.between(0, 59);
        const int hour = m_dice.between(7, 20);
        const QDateTime admitted(day, QTime(hour, minute));
        const QString clerk = QString::fromLatin1(kClerkUser);
        // The null discharge date is what keeps the stay open, and the patient query in run()
        // leaves out patients who have such a row.
        DemoTable(m_server, QStringLiteral("Patient_Data..tbPatient"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "RoomID", "AttendingDoctor1",
                   "AdmittingClerk", "isMultiple", "isPHIC", "BadDebt", "isAdjust"})
            .insert({idnum, hospNum, admitted, db::Value::null(), db::Value::null(), account, room, doctor, clerk, false,
                     m_dice.percent(50), false, false});
        // Registered as a receivable account on admission, as every account with lines is.
        DemoTable(m_server, QStringLiteral("Billing..tbVelkMaster"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "AccountNum", "UserID", "PostedDate", "AccountStatus"})
            .insert({idnum, hospNum, admitted, db::Value::null(), account, clerk, admitted, std::int16_t(0)});

        DemoTable lines(m_server, QStringLiteral("Billing..tbVelkTransactions"), kConfinedStayLineColumns);
        // A payment waits for its receipt number until every stay is drawn.
        auto post = [&](bool paid, const char* code, const QString& what, int quantity, std::int64_t cents, const char* side,
                        const char* arCode, const QDateTime& when) {
            // The values follow kConfinedStayLineColumns one for one. The blank fourth value is
            // the receipt number; charges keep it blank, and run() fills it in for payments.
            std::vector<db::Value> row{QStringLiteral("I"), idnum, hospNum, QString(), QLatin1String(code), what, double(quantity),
                                       centavos(cents), clerk, room, QLatin1String(side), QLatin1String(arCode), account, when};
            if (paid)
                m_payments.push_back(std::move(row));
            else
                lines.insert(std::move(row));
        };
        // The stay begins 2 to 12 days back, and room and board is one line with the days as its
        // quantity and the whole sum as its amount. Four days at 170000 centavos give quantity 4
        // and 680000.
        const int days = std::max(1, int(day.daysTo(m_now.date())));
        const std::int64_t board = 150000 + std::int64_t(m_dice.between(0, 10)) * 10000;
        post(false, "RB", item("RB"), days, board * days, "D", "HR101", admitted.addSecs(3600));
        post(false, "LB", item("LB"), 1, 45000 + std::int64_t(m_dice.between(0, 60)) * 500, "D", "HR102", admitted.addSecs(3 * 3600));
        const std::int64_t medicines = 30000 + std::int64_t(m_dice.between(0, 120)) * 500;
        const int doses = m_dice.between(2, 8);
        post(false, "PH", item("PH"), doses, medicines, "D", "HR106", admitted.addSecs(5 * 3600));

        // Deposits are taken in round hundreds, on admission and again mid-stay.
        const std::int64_t first = std::int64_t(m_dice.between(30, 150)) * 10000;
        post(true, "DP", QString(), 1, first, "C", "HM802", admitted.addSecs(1800));
        // A second deposit falls at least a day after admission and no later than yesterday: with
        // 5 days so far, the offset is 1 to 4. For a stay of two days the chance is not drawn at
        // all.
        if (days > 2 && m_dice.percent(70)) {
            const int laterMinute = m_dice.between(0, 59);
            const int laterHour = m_dice.between(8, 17);
            const QDateTime later(day.addDays(m_dice.between(1, days - 1)), QTime(laterHour, laterMinute));
            post(true, "DP", QString(), 1, std::int64_t(m_dice.between(20, 100)) * 10000, "C", "HM802", later);
        }
        if (m_dice.percent(60)) {
            const std::int64_t fee = std::int64_t(m_dice.between(10, 50)) * 10000;
            post(false, "MD", doctor, 1, fee, "P", "MM501", admitted.addSecs(8 * 3600));
            // Half the fee is cut down to a whole hundred: 150000 centavos halve to 75000 and
            // become 70000. The payment is dated a day after admission, with an hour before now as
            // the latest moment allowed.
            if (m_dice.percent(50))
                post(true, "FP", doctor, 1, fee / 2 / 10000 * 10000, "P", "MM506",
                     std::min(m_now.addSecs(-3600), admitted.addDays(1)));
        }
    }

    Server& m_server;
    Dice m_dice;
    QDateTime m_now;
    int m_admission = 0;
    int m_receipt = 960000;
    // Payment rows of the stays drawn so far, without receipt numbers until run() has sorted them.
    std::vector<std::vector<db::Value>> m_payments;
};

} // namespace

void fillCollectionReportsDemo(Server& server, quint32 seed) { ConfinedDepositsDemo(server, seed).run(); }

} // namespace server
