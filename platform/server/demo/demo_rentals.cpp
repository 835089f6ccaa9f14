#include "platform/server/demo/demo_rentals.h"
#include "platform/db/currency.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <algorithm>

namespace server {

namespace {

constexpr int kRenters = 10;
constexpr int kMonths = 6;

db::Value rentalPesos(int pesos) { return db::Value(db::Currency::fromWhole(pesos)); }

QString mdyText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

} // namespace

void fillRentalsDemo(Server& server, quint32 seed)
{
    Dice dice(seed);
    // Active doctors who hold no clinic yet take one until ten rent.
    const int renting =
        int(server.run(QStringLiteral("Select count(*) From Build_File..tbCoDoctor Where isnull(GrossRental,0) > 0"), {})
                .front()
                .field(0)
                .toLong());
    const db::Recordset free = server
                                   .run(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Where isnull(GrossRental,0) = 0 "
                                                       "And Status = 'A' Order By DoctorID"),
                                        {})
                                   .front();
    int room = 201;
    for (const auto& row : free.rows()) {
        if (renting + room - 201 >= kRenters)
            break;
        server.run(QStringLiteral("Update Build_File..tbCoDoctor Set RoomId = ?, GrossRental = ?, LightBill = ?, TelBill = ?, "
                                  "WaterBill = ?, Cable = ?, RentalWTax = ?, ElectricRate = ?, RentalVAT = ? Where DoctorID = ?"),
                   {db::Value(QStringLiteral("MAB-%1").arg(room)), rentalPesos(dice.between(16, 40) * 500),
                    rentalPesos(dice.between(15, 40) * 100),
                    rentalPesos(dice.between(3, 8) * 100), rentalPesos(dice.between(2, 6) * 100),
                    rentalPesos(dice.percent(50) ? 650 : 0), db::Value(5.0), rentalPesos(dice.between(10, 13)),
                    db::Value(12.0), row[0]});
        ++room;
    }
    // Site KTV's own terms, on every renter.
    const db::Recordset renters =
        server.run(QStringLiteral("Select DoctorID, ElectricRate From Build_File..tbCoDoctor Where isnull(GrossRental,0) > 0 "
                                  "Order By DoctorID"),
                   {})
            .front();
    for (const auto& r : renters.rows())
        server.run(QStringLiteral("Update Build_File..tbCoDoctor Set MonthlyDues = ?, CCTV = ?, GoodWill = ? Where DoctorID = ?"),
                   {rentalPesos(dice.between(5, 15) * 100), rentalPesos(dice.percent(40) ? 250 : 0),
                    rentalPesos(dice.percent(20) ? 1000 : 0), r[0]});

    // The six months before this one, each assessed on its first day and its electric bills
    // charged on its last, as the office does by hand after the meter reading.
    const QDate today = server.now().date();
    const QDate thisMonth(today.year(), today.month(), 1);
    QString firstRef, secondRef;
    for (int m = kMonths; m >= 1; --m) {
        const QDate first = thisMonth.addMonths(-m);
        const QDate last(first.year(), first.month(), first.daysInMonth());
        server.execute(QStringLiteral("Billing..sp_Cash_RentalCharging '%1','DEMO'").arg(mdyText(first)));
        for (const auto& r : renters.rows()) {
            const QString code = r[0].text().trimmed();
            const QString ref = code + QString::number(first.month()) + first.toString(QStringLiteral("yy")) + QLatin1Char('R');
            const int watts = dice.between(150, 600);
            const db::Currency rate = storedMoney(r[1]);
            const db::Currency light = rate.times(db::Currency::fromWhole(watts)).roundedToCents();
            const QString name = server.run(QStringLiteral("Select top 1 Name From Billing..tbCashassessment Where RefNum = ?"),
                                            {db::Value(ref)})
                                     .front()
                                     .field(0)
                                     .text();
            const QString hospNum = QLatin1Char('0') + code + QLatin1Char('R');
            const QString idNum = QLatin1Char('0') + code + QLatin1Char('B');
            server.execute(QStringLiteral("BILLING..sp_Velk_SaveBill '%1', '%2' , '%3', '%4', '13' , '%5', 'DEMO', %6, %7")
                               .arg(hospNum, idNum, QString(name).replace(QLatin1Char('\''), QStringLiteral("''")), ref,
                                    mdyText(last), light.plain(), QString::number(watts)));
            if (m == kMonths && firstRef.isEmpty())
                firstRef = ref;
            else if (m == kMonths && secondRef.isEmpty())
                secondRef = ref;
        }
    }
    if (firstRef.isEmpty() || secondRef.isEmpty())
        return;
    // The oldest month: another doctor's other charges were revoked (the first doctor's electric
    // bill is paid at the end of the demo, fillRentalReceiptsDemo).
    server.execute(QStringLiteral("Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where "
                                  "Refnum = '%1' and RevenueID = 'MC' and isnull(ORNumber,'') = ''")
                       .arg(secondRef));
}

void fillRentalReceiptsDemo(Server& server)
{
    // The oldest month's first electric bill, paid at the cashier's over the counter by its
    // doctor: a receipt of the occupant's own, numbered after every other receipt of the demo
    // and filed last, so that the series the other builders continue is as before.
    const db::Recordset line = server
                                   .run(QStringLiteral("Select top 1 RefNum, HospNum, Amount, TransDate From Billing..tbCashassessment "
                                                       "Where RevenueID = '13' And isnull(ORNumber,'') = '' Order By LineID"),
                                        {})
                                   .front();
    if (line.eof())
        return;
    const auto& l = line.rows().front();
    const QString receipt = QString::number(
        std::max(700000, server.run(QStringLiteral("Select max(RefNum) From Billing..tbCashORMaster"), {}).front().field(0).text().toInt())
        + 1);
    server.run(QStringLiteral("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, UserID) "
                              "Values (?, ?, ?, ?, 'CASHIER')"),
               {db::Value(receipt), db::Value(l[3].toDate().addSecs(16 * 3600)), l[2], l[1]});
    server.execute(QStringLiteral("Update Billing..tbCashassessment set ORNumber = '%1', RecordStatus = '1', isPartial = 1 "
                                  "where Refnum = '%2' and RevenueID = '13' and isnull(ORNumber,'') = ''")
                       .arg(receipt, l[0].text()));
}

} // namespace server
