/*
 * Writes rows for look-ups on top of the finished demo data: stations, officials, discharge
 * notices, a chattel, a mortgage, run logs and, in a second function, exam locks. Each function
 * opens its own Dice from the seed and a text tag, so draws added to one leave the other's values
 * alone. Within a function the order of the draws matters, since each takes the next value of the
 * stream. The notices, the two deeds and the locks depend on rows found by ordered queries, and
 * fewer or none are written when those find little.
 */
#include "platform/server/demo/demo_data_layer.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {

void fillDataLayerDemo(Server& server, quint32 seed)
{
    Dice dice(demoStreamSeed(seed, "data layer"));
    // Read once, so that the dates below are all counted from the same moment.
    const QDateTime now = server.now();

    DemoTable stations(server, QStringLiteral("Build_File..tbCoStation"), {"StationID", "Station"});
    // The same table fills the station file and serves the notices' draw further down, so a notice
    // names only a station that was inserted.
    const char* const kStations[][2] = {{"2F", "SECOND FLOOR STATION"}, {"3F", "THIRD FLOOR STATION"},
                                         {"ICU", "INTENSIVE CARE UNIT"}, {"OB", "OBSTETRICS WARD"}};
    for (const auto& s : kStations)
        stations.insert({s[0], s[1]});

    DemoTable(server, QStringLiteral("Billing..tbVelkHospitalOfficials"), {"Owner", "OIC", "Accountant", "ARHead", "Attorney"})
        .insert({"DR. ORVIN TALQUE", "DR. MARISE VOLDAN", "ELIAS DRONQUE, CPA", "TERESA MAKVIL", "ATTY. BRUNO SALVEK"});

    // Notices of the nurses: some of the admissions still in the hospital may go home.
    const auto inHouse = server.run(QStringLiteral("Select IDNum, HospNum, RoomID From Patient_Data..tbPatient Where DcrDate Is Null "
                                                   "Order By IDNum"),
                                    {});
    DemoTable notices(server, QStringLiteral("Station..tbNurseDischargeNotice"),
                      {"IDNum", "HospNum", "NoticeDate", "StationID", "UserID", "Remarks"});
    int given = 0;
    for (const auto& r : inHouse.front().rows()) {
        // The limit is tested before the draw, so no more values are taken once five notices
        // exist. With few patients in the hospital there may be fewer, or none.
        if (given >= 5)
            break;
        if (!dice.percent(30))
            continue;
        // Counted before the insert, so the first notice has given = 1 and the odd ones get the
        // plain remark, the even ones the remark for billing.
        ++given;
        // The notice lies a drawn number of hours back: a draw of 5 gives -18000 seconds. The
        // hours are drawn before the station, because a braced list is evaluated from left to
        // right.
        notices.insert({r[0], r[1], now.addSecs(-3600 * dice.between(1, 20)), dice.pick(kStations)[0], "NURSE",
                        given % 2 ? "MAY GO HOME" : "MAY GO HOME; FOR BILLING"});
    }

    // A chattel and a mortgage, each on a receivable account with a balance still owed.
    const auto owing = server.run(QStringLiteral("Select top 2 V.IDNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, ''), "
                                                 "isnull(M.Housestreet, '') + ' ' + isnull(M.Barangay, ''), sum(S.SignedAmount) "
                                                 "From Billing..tbVelkMaster V Join Billing..vwVelkSignedLines S On S.IDNum = V.IDNum "
                                                 "Left Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
                                                 "Where V.DcrDate Is Not Null Group By V.IDNum, M.LastName, M.FirstName, M.Housestreet, "
                                                 "M.Barangay Having sum(S.SignedAmount) > 20000 Order By V.IDNum"),
                                  {});
    // At most two discharged accounts owing more than 20000, lowest IDNum first. One account gets
    // the chattel only; with two, the second gets the mortgage. The left join keeps an account
    // whose patient record is absent, with blank name parts.
    const auto& rows = owing.front().rows();
    if (!rows.empty()) {
        const auto& a = rows[0];
        // Values are matched to the columns by position, so both lists must change together. The
        // one address serves as residence and postal address, the amount is the balance owed, and
        // the certificate is dated 30 days before the chattel.
        DemoTable(server, QStringLiteral("Billing..tbVelkChattel"),
                  {"IDNum", "Mortgagor", "Residence", "POAddress", "Make", "MotorNumber", "ChassisNumber", "PlateNumber", "Color",
                   "DocumentNumber", "PageNumber", "BookNumber", "ResCertNumber", "ResCertIssuedIn", "ResCertIssuedOn", "Amount",
                   "ChattelDate", "Witness"})
            .insert({a[0], a[1], a[2], a[2], "TOYOTA", QStringLiteral("MT-%1").arg(dice.between(10000, 99999)),
                     QStringLiteral("CH-%1").arg(dice.between(100000, 999999)), QStringLiteral("ABC %1").arg(dice.between(100, 999)),
                     "SILVER", "112", "23", "IV", QStringLiteral("%1").arg(dice.between(1000000, 9999999)), "NEGRAQEORD",
                     now.addDays(-40), a[3], now.addDays(-10), "TERESA MAKVIL"});
    }
    if (rows.size() > 1) {
        const auto& a = rows[1];
        // The boundaries agree with the site: lot 4 lies between lots 3 and 5. The acknowledgement
        // is dated one day after the mortgage.
        DemoTable(server, QStringLiteral("Billing..tbVelkMortgage"),
                  {"IDNum", "Mortgagor", "Address1", "Address2", "LandSite", "TaxNumber", "Amount", "Period", "North", "South", "East",
                   "West", "Kind", "Area", "MortgageDate", "Witness", "AckDate", "TitleNumber", "LotNumber", "Line1"})
            .insert({a[0], a[1], a[2], "", "LOT 4, BLOCK 9, BOKAQO CITY", QStringLiteral("TD-%1").arg(dice.between(1000, 9999)), a[3], 12,
                     "ROAD LOT", "LOT 5", "LOT 3", "CREEK", "RESIDENTIAL", "240 SQ. M.", now.addDays(-9), "TERESA MAKVIL",
                     now.addDays(-8), QStringLiteral("T-%1").arg(dice.between(10000, 99999)), "4", "FREE FROM ALL LIENS"});
    }

    DemoTable roomLog(server, QStringLiteral("Billing..tbBillAutoRoomLog"), {"LastLog"});
    DemoTable receivableLog(server, QStringLiteral("Billing..tbVelkAutoReceivableLog"), {"LastLog"});
    // Counts down so that the oldest day goes in first and yesterday last; today gets no entry. On
    // 10 March the rows read 03/07, 03/08 and 03/09 with the year, the same in both logs.
    for (int d = 3; d >= 1; --d) {
        const QString day = now.date().addDays(-d).toString(QStringLiteral("MM/dd/yyyy"));
        roomLog.insert({day});
        receivableLog.insert({day});
    }
}

void fillExamLocksDemo(Server& server, quint32 seed)
{
    Dice dice(demoStreamSeed(seed, "exam locks"));
    const QDateTime now = server.now();
    // Exists lists an examination once however many lines charged it, so it cannot be locked twice
    // here.
    const auto charged = server.run(QStringLiteral("Select I.RevenueID, I.ItemID From Build_File..tbCoRevenueItem I "
                                                   "Where I.isExam = 1 and Exists (Select 1 From Billing..tbVelkTransactions T "
                                                   "Where T.RevenueID = I.RevenueID and T.ItemID = I.ItemID) "
                                                   "Order By I.RevenueID, I.ItemID"),
                                    {});
    DemoTable locks(server, QStringLiteral("Build_File..tbCoExamLock"), {"RevenueID", "ItemID", "LockedAt"});
    int locked = 0;
    for (const auto& r : charged.front().rows()) {
        // Stops at four locks, before another draw is taken; a short list of charged examinations
        // may yield fewer.
        if (locked >= 4)
            break;
        if (!dice.percent(40))
            continue;
        ++locked;
        // The lock is dated back by a drawn number of days, so it does not lie ahead of the demo's
        // own clock.
        locks.insert({r[0], r[1], now.addDays(-dice.between(1, 60))});
    }
}

} // namespace server
