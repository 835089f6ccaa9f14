/*
 * Adds imaging stays for the three full months before the current one and records two commission
 * runs as if made in the past. For each month and centre there is one paid and one unpaid stay, 18
 * in all, written directly with SQL. The runs then select exams from the stored lines by their
 * balance, so they must come after all the stays. The lists of patients, doctors and rooms are
 * loaded first, and the counters for admissions, slips and receipts carry on from one stay to the
 * next.
 */
#include "platform/server/demo/demo_imaging_commission.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {
namespace {

// These are the revenue codes themselves: exam() uses them both to look up items and to mark the
// exam's line.
const char* const kCentres[] = {"XR", "US", "CT"};

// Short stays of the hospital's own patients, each with one imaging exam, numbered after the
// demo's admissions: the accounts and figures the rest of the demo made stay as they were.
class ImagingDemo {
public:
    ImagingDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed), m_now(s.now()) {}

    void run()
    {
        const db::Recordset patients = m_server.run(QStringLiteral("Select HospNum From Patient_Data..tbMaster Order By HospNum"), {}).front();
        for (const auto& r : patients.rows())
            m_patients << r[0].text();
        const db::Recordset doctors = m_server.run(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Order By DoctorID"), {}).front();
        for (const auto& r : doctors.rows())
            m_doctors << r[0].text();
        const db::Recordset rooms = m_server.run(QStringLiteral("Select RoomID From Build_File..tbCoRoom Order By RoomID"), {}).front();
        for (const auto& r : rooms.rows())
            m_rooms << r[0].text();
        // exam() draws an index up to size - 1 from each list, which needs at least one entry in
        // all three.
        if (m_patients.isEmpty() || m_doctors.isEmpty() || m_rooms.isEmpty())
            return;
        // Read once; exam() then counts on in memory, so nothing else may add admissions while
        // this runs. With no admissions the text converts to 0 and the first stay is number 1.
        m_admission = m_server.run(QStringLiteral("Select max(IDNum) From Patient_Data..tbPatient"), {}).front().field(0).text().toInt();
        const QDate thisMonth(m_now.date().year(), m_now.date().month(), 1);
        // Goes from the oldest month to the latest: in May it covers February, March and April,
        // and leaves the current month out.
        for (int back = 3; back >= 1; --back) {
            const QDate first = thisMonth.addMonths(-back);
            for (const char* centre : kCentres) {
                exam(centre, first, true);
                exam(centre, first, false);
            }
        }
        // Run 1 covers X-ray in the oldest month and run 2 ultrasound in the next. These calls
        // leave CT and the whole latest month without a number, so a later run still has exams to
        // find.
        earlierRun(1, "XR", thisMonth.addMonths(-3));
        earlierRun(2, "US", thisMonth.addMonths(-2));
        // Must equal the highest number used by the calls above, so that the counter agrees with
        // the runs on file.
        m_server.run(QStringLiteral("Update Billing..tbVelkLastCommissionNum Set LastCommissionNum = 2"), {});
    }

private:
    void line(const QString& idnum, const QString& hospNum, const QString& ref, const char* code, const QString& item,
              std::int64_t cents, char side, const QDateTime& when)
    {
        // The patient's number is bound twice, as HospNum and as AccountNum, so the stay is
        // charged to the patient and not to a company.
        m_server.run(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                    "ItemID, Quantity, Amount, UserID, DrCr, AccountNum, TransDate) "
                                    "Values ('I', ?, ?, ?, ?, ?, 1, ?, 'DEMO', ?, ?, ?)"),
                     {idnum, hospNum, ref, QLatin1String(code), item, centavos(cents), QString(QLatin1Char(side)), hospNum, when});
    }

    // A stay of one to three days in the month with one exam of the centre; a paid one also
    // has its doctor's fee now and then, and a payment of the whole.
    void exam(const char* centre, const QDate& first, bool paid)
    {
        // The offset starts at 0, so a month of 30 days draws 0 to 29 and the admission stays
        // within the month.
        const QDate day = first.addDays(m_dice.between(0, first.daysInMonth() - 1));
        const QDateTime admitted(day, QTime(m_dice.between(7, 12), 0));
        // A stay begun on the last day of last month could end after the present moment; it is cut
        // off at m_now so that no discharge lies in the future.
        const QDateTime discharged = std::min(m_now, admitted.addDays(m_dice.between(1, 3)));
        const QString idnum = QString::number(++m_admission);
        const QString hospNum = m_patients.at(m_dice.between(0, int(m_patients.size()) - 1));
        const QString doctor = m_doctors.at(m_dice.between(0, int(m_doctors.size()) - 1));
        const QString room = m_rooms.at(m_dice.between(0, int(m_rooms.size()) - 1));
        m_server.run(QStringLiteral("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum, "
                                    "RoomID, AttendingDoctor1) Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {idnum, hospNum, admitted, discharged, discharged, hospNum, room, doctor});
        // A receivable account of its own, as every admission with lines in the demo is.
        m_server.run(QStringLiteral("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AdmDate, DcrDate, BillingDate, DueDate, "
                                    "AccountNum, UserID, PostedDate, AccountStatus, LastUpdateAR, UpdatedBy) "
                                    "Values (?, ?, ?, ?, ?, ?, ?, 'DEMO', ?, 0, ?, 'DEMO')"),
                     {idnum, hospNum, admitted, discharged, discharged, discharged.addDays(30), hospNum, discharged, discharged});

        const db::Recordset items = m_server.run(
            QStringLiteral("Select ItemID, isnull(RateA, 0) From Build_File..tbCoRevenueItem Where RevenueID = ? Order By ItemID"),
            {QLatin1String(centre)}).front();
        QString item;
        // A price of 800.00 to 6,000.00 in centavos, kept when the centre has no items or the
        // chosen item has no positive rate. It is drawn in either case, before the item.
        std::int64_t price = std::int64_t(m_dice.between(8, 60)) * 10000;
        if (!items.rows().empty()) {
            const auto& it = items.rows()[size_t(m_dice.between(0, int(items.rows().size()) - 1))];
            item = it[0].text();
            // Converts ten-thousandths to centavos: a rate of 1,250.00 is 12500000
            // ten-thousandths, and divided by 100 gives 125000 centavos.
            if (it[1].toCurrency().isPositive())
                price = it[1].toCurrency().tenThousandths() / 100;
        }
        // At most 6 hours after an admission no later than 12:00, so the exam is over by 18:00 on
        // the same day and belongs to the month it was made for.
        const QDateTime when = admitted.addSecs(m_dice.between(1, 6) * 3600);
        line(idnum, hospNum, QStringLiteral("X%1").arg(++m_slip, 6, 10, QLatin1Char('0')), centre, item, price, 'D', when);
        std::int64_t fee = 0;
        if (m_dice.percent(40)) {
            fee = std::int64_t(m_dice.between(5, 30)) * 10000;
            line(idnum, hospNum, QString(), "MD", doctor, fee, 'P', when);
        }
        // The payments cancel the charges exactly, which is what earlierRun() looks for: with a
        // price of 125000 and a fee of 80000, 125000 + 80000 - 125000 - 80000 = 0. An unpaid stay
        // keeps a balance above zero.
        if (paid) {
            const QString receipt = QStringLiteral("OR%1").arg(++m_receipt);
            // One receipt number covers both the hospital's payment and the doctor's, so the
            // counter moves once for each paid stay.
            line(idnum, hospNum, receipt, "PY", QString(), price, 'C', discharged);
            if (fee > 0)
                line(idnum, hospNum, receipt, "FP", doctor, fee, 'P', discharged);
        }
    }

    // A run of the past: the centre's exams of the month on the accounts it found fully paid
    // (their lines summed as the account status sums them; accounts with PHIC lines or a
    // linked visit, which the status reads otherwise, are left to the next run) carry its number.
    void earlierRun(int number, const char* centre, const QDate& first)
    {
        const QDate last = first.addMonths(1).addDays(-1);
        const QString num = QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
        // The balance adds debits and MD fees and takes off credits and the other P lines; zero or
        // less counts as paid. The upper bound is the day after the last, exclusive, because a
        // bound of the last day at midnight would lose exams made during that day. Exams that have
        // a number already are passed over. The selection is not limited to the stays made here:
        // other exams in the view that meet the conditions are tagged too.
        m_server.run(
            QStringLiteral("Insert Into Billing..tbVelkCommissionTag (LineID, CommissionNum) Select E.LineID, ? "
                           "From Billing..vwVelkImagingExams E Where E.RevenueID = ? And E.CommissionNum Is Null "
                           "And E.TransDate >= ? And E.TransDate < ? "
                           "And Not Exists (Select 1 From Billing..tbVelkTransactions M Where M.IDNum = E.IDNum "
                           "And M.RevenueID In ('SS', 'MN', 'MP', 'MF')) "
                           "And isnull((Select P.OPDIdnum From Patient_Data..tbPatient P Where P.IDNum = E.IDNum), '') = '' "
                           "And (Select isnull(sum(CASE WHEN T.DrCr = 'D' THEN T.Amount WHEN T.DrCr = 'P' And T.RevenueID = 'MD' "
                           "THEN T.Amount WHEN T.DrCr In ('C', 'P') THEN -T.Amount ELSE 0 END), 0) "
                           "From Billing..tbVelkTransactions T Where T.IDNum = E.IDNum) <= 0"),
            {num, QLatin1String(centre), QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0))});
        // The run is recorded even if no exam was tagged. Its end date is the last day of the
        // month itself, not the exclusive bound used above, and it is dated five days later.
        m_server.run(QStringLiteral("Insert Into Billing..tbVelkRevenueCommission (CommissionNum, StartDate, EndingDate, RunDate, RunTime, "
                                    "RevenueID) Values (?, ?, ?, ?, '10:15 am', ?)"),
                     {num, QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0)), QDateTime(last.addDays(5), QTime(0, 0)),
                      QLatin1String(centre)});
    }

    Server& m_server;
    Dice m_dice;
    // Taken once at construction, so the months and the cut-off of discharges go by the same
    // moment throughout.
    QDateTime m_now;
    QStringList m_patients, m_doctors, m_rooms;
    int m_admission = 0;
    // Both are raised before use, so the first slip is X000001 and the first receipt OR900001.
    int m_slip = 0, m_receipt = 900000;
};

} // namespace

void fillImagingCommissionDemo(Server& server, quint32 seed)
{
    ImagingDemo(server, seed).run();
}

} // namespace server
