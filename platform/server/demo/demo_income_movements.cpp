/*
 * Builds a small company account and writes its history straight into the billing tables: three
 * stays, their receipts, a PHIC payment and one posted aging row. Reference values are read first,
 * and nothing is inserted unless patients, doctors and a zip code are found. Each stay is then
 * charged and its balance kept in centavos, and the receipts are worked out from those balances.
 * The aging row comes last because a stored procedure computes it from the lines already in place.
 * Dates count back from the server's clock, and amounts come from one seeded dice, so the order of
 * the draws decides the result.
 */
#include "platform/server/demo/demo_income_movements.h"
#include "platform/db/recordset.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {
namespace {

class IncomeMovementsDemo {
public:
    IncomeMovementsDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed) {}

    void run()
    {
        // Patients the PHIC benefit already covers, so that no benefit lands on a patient the
        // earlier parts of the demo keep without one.
        const std::vector<QString> patients = column(QStringLiteral(
            "Select Distinct HospNum From Billing..tbVelkTransactions Where RevenueID In ('MC', 'MP') Order By HospNum"));
        m_doctors = column(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Where Status = 'A' Order By DoctorID"));
        const QString zip = first(QStringLiteral("Select min(ZipCode) From Build_File..tbcoAddress"));
        const QString klass = first(QStringLiteral("Select min(Code) From Build_File..tbCoBusinessClass"));
        // Leaves before the first insert, so a database without the needed reference rows stays
        // untouched. Three covered patients must exist, but each stay draws its patient
        // independently, so two stays may fall on the same one.
        if (patients.size() < 3 || m_doctors.empty() || zip.isEmpty())
            return;
        m_room = first(QStringLiteral("Select min(RoomID) From Build_File..tbCoRoom"));
        // The code is added only when it is missing, since the "OC" lines of every stay post to
        // it.
        if (first(QStringLiteral("Select RevenueID From Build_File..tbCoRevenueCode Where RevenueID = 'OC'")).isEmpty())
            DemoTable(m_server, QStringLiteral("Build_File..tbCoRevenueCode"),
                      {"RevenueID", "ItemName", "DrCr", "Sign", "ARCode", "ARAdjustCode", "LGRP", "WithItems", "SearchInventory",
                       "LocationID", "isActive"})
                .insert({QStringLiteral("OC"), QStringLiteral("OTHER CHARGES"), QStringLiteral("D"), std::int16_t(1),
                         QStringLiteral("HR930"), QStringLiteral("HA930"), QStringLiteral("C"), false, false, QString(), true});
        DemoTable(m_server, QStringLiteral("Build_File..tbCoCompany"),
                  {"AccountNum", "Company", "Class", "Status", "Housestreet", "Barangay", "ZipCode", "ContactPerson", "CreditLimit",
                   "CompanyID"})
            .insert({kAccount, QStringLiteral("TAMBULI ASSURANCE"), klass, QStringLiteral("A"), QStringLiteral("8 REGENCY TOWER"),
                     QStringLiteral("SAN ANTONIO"), zip, QStringLiteral("MARISOL DEGAMO"), centavos(80000000), QStringLiteral("P0063")});
        m_collector = first(QStringLiteral("Select min(CollectorID) From Billing..tbCashORMaster"));
        // Numbers go on after the highest receipt on file but never start below 700001: a highest
        // number of 700250 gives 700251, and an empty table gives 700001.
        m_nextReceipt = std::max(first(QStringLiteral("Select max(RefNum) From Billing..tbCashORMaster")).toInt(), 700000) + 1;

        const QDate today = m_server.now().date();
        // One admission per age: a few weeks, two months and five months back.
        const int ages[] = {m_dice.between(12, 25), m_dice.between(65, 80), m_dice.between(140, 170)};
        std::vector<Stay> stays;
        // The index carries meaning from here on: 0 is the newest stay, 1 the middle one and 2 the
        // oldest. It also picks the variant that admission() writes. The vector does not grow
        // after this loop, so the receipts can point into it.
        for (int i = 0; i < 3; ++i)
            stays.push_back(admission(patients[size_t(m_dice.between(0, int(patients.size()) - 1))], today.addDays(-ages[i]), i));

        // Receipt one pays part of the two older bills; receipt two pays the newest one in full
        // and a little more, so that it ends overpaid.
        const QDateTime paid1(std::max(stays[2].discharged.date().addDays(40), stays[1].discharged.date().addDays(5)), QTime(10, 30));
        // Both shares stay below the balance, at 40 to 60 percent of the oldest and 20 to 40
        // percent of the middle one, so both bills remain open. The date is the later of two, so
        // the receipt precedes neither discharge: with ages 150 and 70 the choice is between 110
        // and 65 days back, and 65 wins.
        receipt({{&stays[2], stays[2].owed * m_dice.between(40, 60) / 100}, {&stays[1], stays[1].owed * m_dice.between(20, 40) / 100}},
                paid1);
        // Held to yesterday at 15:00 at the latest, so the payment is never in the future. A
        // discharge 12 days back paid 8 days later still falls 4 days back, within the limit.
        const QDateTime paid2 = std::min(stays[0].discharged.addDays(m_dice.between(3, 8)), QDateTime(today.addDays(-1), QTime(15, 0)));
        // The excess is 50000 to 200000 centavos, that is 500.00 to 2,000.00 above the balance.
        receipt({{&stays[0], stays[0].owed + m_dice.between(5, 20) * 10000}}, paid2);
        // PHIC has paid part of its share of the oldest admission only.
        DemoTable(m_server, QStringLiteral("Billing..tbVelkMedicarePayment"), {"IDNum", "Amount", "RefNum", "PostedAt"})
            .insert({stays[2].idnum, centavos(stays[2].phic * m_dice.between(50, 80) / 100), QStringLiteral("PHIC-CHK"),
                     QDateTime(stays[2].discharged.date().addDays(60), QTime(9, 0))});
        // The first of this month less one day is the last day of the month before, whatever its
        // length: any day in May gives April 30. This runs after all the lines are written,
        // because the balance is computed from them.
        postedLog(QDate(today.year(), today.month(), 1).addDays(-1));
    }

private:
    // The one account that the stays, lines, receipts and posted balance share. postedLog() asks
    // for the balance by this same number, so a line under another account would drop out of it.
    static inline const QString kAccount = QStringLiteral("I063");
    static inline const QString kClerk = QStringLiteral("DEMO");

    // What admission() hands back to run(), so that payments can be sized and dated without
    // reading the lines again.
    struct Stay {
        QString idnum, hospNum;
        QDateTime discharged;
        std::int64_t owed = 0; // centavos: what the company owes after the benefit and the rebate
        std::int64_t phic = 0; // centavos: the PHIC benefit
    };

    QString first(const QString& sql) { return demoFirstText(m_server, sql); }
    std::vector<QString> column(const QString& sql) { return demoColumn(m_server, sql); }
    // Writes one transaction line of quantity 1 on the company's account. The amount is passed as
    // a positive number for charges and credits alike; the side and the codes tell them apart. A
    // line without a document number gets an empty reference.
    void line(const Stay& s, const char* code, const QString& item, const char* side, const char* arCode, std::int64_t cents,
              const QDateTime& when, const QString& ref = QString())
    {
        DemoTable(m_server, QStringLiteral("Billing..tbVelkTransactions"),
                  {"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity", "Amount", "UserID", "RoomID",
                   "DrCr", "ARCode", "AccountNum", "TransDate"})
            .insert({QStringLiteral("I"), s.idnum, s.hospNum, ref, QLatin1String(code), item, 1.0, centavos(cents), kClerk, m_room,
                     QLatin1String(side), QLatin1String(arCode), kAccount, when});
    }

    // A discharged admission on the company: room, laboratory, other charges (one corrected),
    // on the second a clinic rental with its withholding tax, a doctor's fee; the PHIC benefit
    // on both sides and the company's rebate after the discharge.
    Stay admission(const QString& hospNum, const QDate& dischargeDay, int which)
    {
        // Numbers starting with P are left out, and the search runs anew for each stay, so the
        // master row inserted below moves the next stay on by one. With nothing above 300000 on
        // file the first stay becomes 300001.
        const QString last = first(QStringLiteral("Select max(IDNum) From Billing..tbVelkMaster Where IDNum Not Like 'P%'"));
        Stay s;
        s.idnum = QStringLiteral("%1").arg(std::max(last.toInt(), 300000) + 1, 6, 10, QLatin1Char('0'));
        s.hospNum = hospNum;
        s.discharged = QDateTime(dischargeDay, QTime(m_dice.between(9, 16), 0));
        // Going back whole days and then four hours keeps the admission on the intended day, since
        // the discharge hour is 9 to 16 and so the admission hour 5 to 12. The shortest stay is 52
        // hours, so the charges below, at most 30 hours after admission, all come before the
        // discharge.
        const QDateTime admitted = s.discharged.addDays(-m_dice.between(2, 6)).addSecs(-4 * 3600);
        const QString doctor = m_dice.pick(m_doctors);
        DemoTable(m_server, QStringLiteral("Patient_Data..tbPatient"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "RoomID", "AttendingDoctor1",
                   "AdmittingClerk", "BillingClerk", "DischargeClerk", "isMultiple"})
            .insert({s.idnum, hospNum, admitted, s.discharged, s.discharged, kAccount, m_room, doctor, kClerk, kClerk, kClerk, false});
        DemoTable(m_server, QStringLiteral("Billing..tbVelkMaster"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "DueDate", "AccountNum", "UserID", "PostedDate",
                   "AccountStatus", "LastUpdateAR", "UpdatedBy"})
            .insert({s.idnum, hospNum, admitted, s.discharged, s.discharged, s.discharged.addDays(30), kAccount, kClerk,
                     s.discharged.addSecs(3600), std::int16_t(0), s.discharged.addSecs(3600), kClerk});
        // Counts calendar days between the two dates, which gives 2 to 6 here; the floor of one
        // keeps a same-day stay from having a free room. Three nights at 195000 centavos make
        // 585000.
        const qint64 nights = std::max<qint64>(1, admitted.daysTo(s.discharged));
        const std::int64_t room = 195000 * nights, lab = 48000 + m_dice.between(0, 80) * 100,
                           other = 35000 + m_dice.between(0, 60) * 100, correction = m_dice.between(5, 15) * 100,
                           fee = 450000 + m_dice.between(0, 40) * 10000;
        const QString doc = QStringLiteral("CS%1").arg(m_dice.between(500000, 599999));
        line(s, "RB", first(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'RB'")), "D", "HR101",
             room, admitted.addSecs(2 * 3600), doc);
        line(s, "LB", first(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB'")), "D", "HR102",
             lab, admitted.addSecs(20 * 3600), doc);
        line(s, "OC", QString(), "D", "HR930", other, admitted.addSecs(28 * 3600), doc);
        // Running total of the hospital side only. The doctor's fee stays apart, because the
        // benefit takes a different percentage of each and the rebate is reckoned on the hospital
        // side alone.
        std::int64_t hospital = room + lab + other;
        if (which != 1) {
            // An item charged twice by mistake, taken back on the same code.
            line(s, "OC", QString(), "C", "HA930", correction, admitted.addSecs(30 * 3600), doc);
            hospital -= correction;
        } else {
            // The tax is a tenth of the rental and is credited under the same document number. A
            // rental of 165000 centavos carries 16500 of tax and adds 148500 to the hospital side.
            const std::int64_t rental = 150000 + m_dice.between(0, 20) * 5000, tax = rental / 10;
            const QString rentalDoc = QStringLiteral("RN%1").arg(m_dice.between(100000, 199999));
            line(s, "28", QString(), "D", "HR922", rental, admitted.addSecs(26 * 3600), rentalDoc);
            line(s, "WT", QString(), "C", "HA950", tax, admitted.addSecs(26 * 3600), rentalDoc);
            hospital += rental - tax;
        }
        line(s, "MD", doctor, "P", "MM501", fee, s.discharged);
        // Integer division drops any fraction of a centavo. The results are stored in the lines
        // and reused for the balance, so the two cannot drift apart.
        const std::int64_t phicBill = hospital * m_dice.between(15, 25) / 100, phicFee = fee * m_dice.between(10, 20) / 100;
        const QDateTime after = s.discharged.addDays(2);
        line(s, "MC", QStringLiteral("RB"), "C", "HM809", phicBill, after, QStringLiteral("PHIC"));
        line(s, "MP", doctor, "P", "MM509", phicFee, after, QStringLiteral("PHIC"));
        // Taken on what remains of the hospital side after the benefit, so the benefit has to be
        // computed first. The oldest stay books its rebate under "CO", the other two under "CD".
        const std::int64_t rebate = (hospital - phicBill) * m_dice.between(3, 8) / 100;
        line(s, which == 2 ? "CO" : "CD", QString(), "C", "HA810", rebate, after.addSecs(3600), QStringLiteral("CD%1").arg(s.idnum));
        s.phic = phicBill + phicFee;
        // Must match the lines written above, or the receipts would miss their intended share.
        // Hospital 674000 and fee 500000, less benefits of 134800 and 50000 and a rebate of 26960,
        // leave 962240 centavos, or 9,622.40.
        s.owed = hospital + fee - s.phic - rebate;
        return s;
    }

    // An official receipt of the company paying one or more admissions, wholly allocated.
    void receipt(const std::vector<std::pair<const Stay*, std::int64_t>>& paid, const QDateTime& when)
    {
        // The number is taken once, so every payment line and the receipt row carry the same one.
        const QString number = QString::number(m_nextReceipt++);
        std::int64_t total = 0;
        for (const auto& [stay, cents] : paid) {
            line(*stay, "CP", QString(), "C", "HA801", cents, when, number);
            total += cents;
        }
        // Written after the loop because its amount is the sum of the lines, which keeps the
        // receipt wholly allocated.
        DemoTable(m_server, QStringLiteral("Billing..tbCashORMaster"),
                  {"RefNum", "TransDate", "Amount", "AccountNum", "CompanyID", "CheckNum", "CollectorID", "UserID"})
            .insert({number, when, centavos(total), kAccount, QStringLiteral("P0063"), QString::number(m_dice.between(1000000, 9999999)),
                     m_collector, QStringLiteral("CASHIER")});
    }

    // The company's balance by age at the end of `day`, as the posting window would post it.
    void postedLog(const QDate& day)
    {
        // The time is the last instant of the day, so that lines dated during that day still
        // count.
        const QString asOf = day.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 23:59:59.99");
        const db::Recordset r = m_server.execute(QStringLiteral("Billing..VELK_GetCompanyBalanceSOA '%1', '%2'").arg(asOf, kAccount)).front();
        // Without a balance row there is nothing to post, and no log row is written.
        if (r.eof())
            return;
        // Columns are read by position: the total, then the current, 30, 60, 90 and 120 day
        // amounts, in the order of the insert below.
        const auto& row = r.rows().front();
        DemoTable(m_server, QStringLiteral("Billing..tbVelkPostedSummaryLog"),
                  {"ReportDate", "AccountNum", "SendDate", "TotalAmount", "AgeCurrent", "Age30Day", "Age60Day", "Age90Day", "Age120Day",
                   "UserID", "TransDate"})
            .insert({QDateTime(day, QTime(0, 0)), kAccount, QDateTime(day.addDays(2), QTime(0, 0)), row[0], row[1], row[2], row[3], row[4],
                     row[5], kClerk, QDateTime(day.addDays(2), QTime(16, 20))});
    }

    Server& m_server;
    Dice m_dice;
    std::vector<QString> m_doctors;
    QString m_room, m_collector;
    int m_nextReceipt = 0;
};

} // namespace

void fillIncomeMovementsDemo(Server& server, quint32 seed) { IncomeMovementsDemo(server, seed).run(); }

} // namespace server
