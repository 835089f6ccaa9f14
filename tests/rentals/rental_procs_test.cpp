// The clinic rentals on the embedded server, called with the texts the windows and the batch
// send: what a month's run charges and what a second run leaves, the lists the charge window
// shows, and the rules that keep an amount from being owed twice.
#include "platform/db/error.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"
#include <gtest/gtest.h>

namespace {

class RentalProcsTest : public testsupport::DbTest {
protected:
    RentalProcsTest() : DbTest(testsupport::DemoDatabase::Data::SchemaOnly)
    {
        run("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('WT', 'WITHHOLDING TAX', 'C', -1)");
        // Doctor 4 rents with 10 % withheld and fixed utilities; doctor 41 rents bare; doctor 7 rents nothing.
        run("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, GrossRental, RentalWTax, TelBill, "
            "WaterBill, Cable, ElectricRate, RentalVAT, RoomId) Values ('4', 'SANTOS', 'ANA', 'B', 10000, 10, 500, 300, 200, "
            "9.5, 12, 'C-101')");
        run("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, GrossRental) Values ('41', 'O''HARA', 'LEO', 8000)");
        run("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName) Values ('7', 'CRUZ', 'JOSE')");
        // Receipts paid over the counter, to nobody's account.
        run("Insert Into Billing..tbCashORMaster (RefNum, Amount) Values ('OR-1', 20000)");
        run("Insert Into Billing..tbCashORMaster (RefNum, Amount) Values ('OR-7', 20000)");
    }
    void run(const char* sql) { db.server().execute(QString::fromUtf8(sql)); }
    void send(const QString& text) { db.connection().execute(text); }
    void send(const char* text) { send(QString::fromUtf8(text)); }

    // The reference's lines as "code amount OR", in line order.
    QStringList lines(const char* ref)
    {
        const db::Recordset rs =
            db.server()
                .run(QStringLiteral("Select RevenueID, Amount, isnull(ORNumber,'') From Billing..tbCashassessment "
                                    "Where RefNum = ? Order By LineID"),
                     {db::Value(QLatin1String(ref))})
                .front();
        QStringList out;
        for (const auto& r : rs.rows())
            out << (r[0].text() + QLatin1Char(' ') + r[1].toCurrency().plain() + (r[2].text().isEmpty() ? QString() : QLatin1Char(' ') + r[2].text()));
        return out;
    }
    db::Recordset list(const QString& text) { return db.connection().open(text); }
};

TEST_F(RentalProcsTest, TheBatchChargesEveryRentingDoctorsMonthOnceAndLogsTheRun)
{
    send("Billing..sp_Cash_RentalCharging '11/30/2025','CLERK'");
    EXPECT_EQ(lines("41125R"), (QStringList{"28 10000", "WT 1000", "MC 1000"}));
    EXPECT_EQ(lines("411125R"), (QStringList{"28 8000"}));
    EXPECT_EQ(db.count("Billing..tbCashassessment", "RefNum Like '7%'"), 0);
    EXPECT_EQ(db.scalar("Select HospNum + '/' + IDNum + '/' + Name From Billing..tbCashassessment Where RefNum = '41125R' "
                        "And RevenueID = '28'").text(),
              "04R/04B/SANTOS, ANA B");
    EXPECT_EQ(db.scalar("Select UserId + ' ' + convert(varchar(10), ReportDate, 101) From Billing..tbBillRentalAssessLog").text(),
              "CLERK 11/30/2025");

    // A second run replaces what is open and leaves what was paid: nothing is charged twice.
    send("Update Billing..tbCashassessment set ORNumber = 'OR-1', RecordStatus = '1', isPartial = 1 where Refnum = '41125R' "
         "and RevenueID = 'MC'");
    run("Update Build_File..tbCoDoctor Set GrossRental = 12000 Where DoctorID = '4'");
    send("Billing..sp_Cash_RentalCharging '11/01/2025','CLERK'");
    EXPECT_EQ(lines("41125R"), (QStringList{"28 12000", "WT 1200", "MC 1000 OR-1"}));
    EXPECT_EQ(db.count("Billing..tbBillRentalAssessLog"), 2);
}

TEST_F(RentalProcsTest, TwoDoctorsWhoseMonthsSpellTheSameReferenceAreBothAssessed)
{
    // Doctor 4's November and doctor 41's January spell the same reference: whichever comes
    // second is kept under the hyphenated one, by the batch and by a hand line alike.
    const struct {
        const char *first, *second;
        const char *firstRef, *secondRef, *secondHosp;
    } cases[] = {
        {"Billing..sp_Cash_RentalCharging '01/15/2025','CLERK'", "Billing..sp_Cash_RentalCharging '11/15/2025','CLERK'",
         "41125R", "4-1125R", "04R"},
        {"Billing..sp_Cash_RentalCharging '11/15/2025','CLERK'", "Billing..sp_Cash_RentalCharging '01/15/2025','CLERK'",
         "41125R", "41-125R", "041R"},
        {"Billing..sp_Cash_RentalCharging '01/15/2025','CLERK'",
         "BILLING..sp_Velk_SaveBill '04R', '04B' , 'SANTOS', '41125R', '13' , '11/30/2025', 'CLERK', 50, 5", "41125R",
         "4-1125R", "04R"},
        {"Billing..sp_Velk_SaveBill '04R', '04B', 'SANTOS', '41125R', '13', '11/03/2025', 'CLERK', 75, 0",
         "Billing..sp_Velk_SaveBill '041R', '041B', 'O''HARA', '41125R', '13', '01/31/2025', 'CLERK', 90, 0", "41125R",
         "41-125R", "041R"},
    };
    for (const auto& c : cases) {
        run("Delete From Billing..tbCashassessment");
        send(c.first);
        const int before = db.count("Billing..tbCashassessment", "RefNum = '" + QString::fromUtf8(c.firstRef) + "'");
        ASSERT_GT(before, 0) << c.first;
        send(c.second);
        EXPECT_EQ(db.count("Billing..tbCashassessment", "RefNum = '" + QString::fromUtf8(c.firstRef) + "'"), before) << c.second;
        EXPECT_GT(db.count("Billing..tbCashassessment", "RefNum = '" + QString::fromUtf8(c.secondRef) + "' And HospNum = '" +
                                                             QString::fromUtf8(c.secondHosp) + "'"),
                  0)
            << c.second;
        EXPECT_EQ(db.count("Billing..tbCashassessment", "RefNum = '" + QString::fromUtf8(c.secondRef) + "' And HospNum <> '" +
                                                             QString::fromUtf8(c.secondHosp) + "'"),
                  0)
            << c.second;
    }
    // A second run of the month finds the hyphenated reference again and charges nothing twice.
    send("Billing..sp_Cash_RentalCharging '01/15/2025','CLERK'");
    send("Billing..sp_Cash_RentalCharging '01/20/2025','CLERK'");
    EXPECT_EQ(lines("41-125R"), (QStringList{"13 90", "28 8000"}));
    // A line under a reference another occupant holds, not the month's own spelling, is refused.
    EXPECT_THROW(send("BILLING..sp_Velk_SaveBill '04R', '04B' , 'SANTOS', '41-125R', '13' , '11/30/2025', 'CLERK', 50, 5"),
                 db::Error);
}

TEST_F(RentalProcsTest, ARerunChargesNothingOfAMonthCarriedReAssessedPaidOrRevoked)
{
    const char* reassess = "BILLING..sp_Velk_SaveReAssessBill '04R', '04B' , 'SANTOS, ANA B', '41025R', '28' , '11/02/2025', "
                           "'CLERK', 9000";
    const char* payRental = "Update Billing..tbCashassessment set ORNumber = 'OR-1', RecordStatus = '1', isPartial = 1 where "
                            "Refnum = '41025R' and RevenueID in ('28','WT') and isnull(ORNumber,'') = ''";
    const struct {
        const char* name;
        std::vector<const char*> steps;
    } cases[] = {
        {"carried by the next month's balance",
         {"Billing..sp_Cash_RentalCharging '11/01/2025','CLERK'",
          "BILLING..sp_Velk_SaveBill '04R', '04B' , 'SANTOS, ANA B', '41125R', 'BB' , '11/01/2025', 'CLERK', 10000"}},
        {"rental re-assessed", {reassess}},
        {"rental re-assessed and paid", {reassess, payRental}},
        {"rental paid", {payRental}},
        {"rental revoked",
         {"Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where Refnum = '41025R' and "
          "RevenueID in ('28','WT') and isnull(ORNumber,'') = ''"}},
        {"withholding alone revoked",
         {"Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where Refnum = '41025R' and "
          "RevenueID = 'WT'"}},
    };
    for (const auto& c : cases) {
        run("Delete From Billing..tbCashassessment");
        run("Delete From Billing..tbBillRentalAssessLog");
        run("Delete From Billing..tbCashORMaster");
        run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-1', 9000, '04R')");
        send("Billing..sp_Cash_RentalCharging '10/01/2025','CLERK'");
        for (const char* step : c.steps)
            send(step);
        const QStringList before = lines("41025R");
        const int logged = db.count("Billing..tbBillRentalAssessLog");
        const QString owed = db.scalar("Select sum(OpenAmount) From Billing..vwVelkRentalLines Where HospNum = '04R'").text();
        db::Recordset ran = list("Billing..sp_Cash_RentalCharging '10/20/2025','CLERK'");
        EXPECT_EQ(lines("41025R"), before) << c.name;
        EXPECT_EQ(db.scalar("Select sum(OpenAmount) From Billing..vwVelkRentalLines Where HospNum = '04R'").text(), owed) << c.name;
        // A run that changed nothing says so and leaves no row in the log.
        EXPECT_EQ(ran["Lines"].toLong(), 0) << c.name;
        EXPECT_EQ(db.count("Billing..tbBillRentalAssessLog"), logged) << c.name;
    }
}

TEST_F(RentalProcsTest, TheBatchTellsWhatItChargedAndNeedsItsUser)
{
    db::Recordset ran = list("Billing..sp_Cash_RentalCharging '10/01/2025','CLERK'");
    EXPECT_EQ(ran["Doctors"].toLong(), 2);
    EXPECT_EQ(ran["Lines"].toLong(), 4);
    EXPECT_EQ(ran["Amount"].toCurrency().plain(), "18000"); // 10000 - 1000 + 1000, and 8000
    run("Update Build_File..tbCoDoctor Set TelBill = 800 Where DoctorID = '4'");
    ran = list("Billing..sp_Cash_RentalCharging '10/02/2025','CLERK'");
    EXPECT_EQ(ran["Lines"].toLong(), 1);
    EXPECT_EQ(ran["Amount"].toCurrency().plain(), "300");
    EXPECT_EQ(db.count("Billing..tbBillRentalAssessLog"), 2);
    for (const char* refused : {"Billing..sp_Cash_RentalCharging '12/05/2025', ''", "Billing..sp_Cash_RentalCharging '12/05/2025'",
                                "Billing..sp_Cash_RentalCharging '', 'CLERK'"})
        EXPECT_THROW(send(refused), db::Error) << refused;
    EXPECT_EQ(db.count("Billing..tbCashassessment", "RefNum Like '%1225R'"), 0);
}

TEST_F(RentalProcsTest, AHandLineIsAboveZeroInCentavosAndARentalTakesItsWithholdingAlong)
{
    send("Billing..sp_Cash_RentalCharging '11/01/2025','CLERK'");
    const QString line = QStringLiteral("Billing..sp_Velk_SaveBill '04R', '04B', 'SANTOS', '41125R', '%1', '11/30/2025', 'CLERK', %2, 0");
    const struct {
        const char *code, *amount;
    } refused[] = {
        {"28", "0"}, {"28", "-5000"}, {"MC", "-5000"}, {"13", "1.23456"}, {"13", "1.235"}, {"13", "0"}, {"WT", "500"},
    };
    const QStringList before = lines("41125R");
    for (const auto& r : refused)
        EXPECT_THROW(send(line.arg(QLatin1String(r.code), QLatin1String(r.amount))), db::Error) << r.code << " " << r.amount;
    EXPECT_EQ(lines("41125R"), before);

    // The rental replaced takes its withholding along (10 %), so the month never owes less than nothing.
    send(line.arg("28", "6000.50"));
    send(line.arg("13", "1.20"));
    EXPECT_EQ(lines("41125R"), (QStringList{"28 6000.5", "WT 600.05", "MC 1000", "13 1.2"}));
    // A month's rental paid or revoked is not charged again by hand.
    send("Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where Refnum = '41125R' and "
         "RevenueID in ('28','WT') and isnull(ORNumber,'') = ''");
    EXPECT_THROW(send(line.arg("28", "6000")), db::Error);
    EXPECT_EQ(db.count("Billing..tbCashassessment", "RefNum = '41125R' And RevenueID In ('28', 'WT')"), 2);
}

TEST_F(RentalProcsTest, TheServerStampsOnlyAReceiptThatCanPayTheLines)
{
    send("Billing..sp_Cash_RentalCharging '10/01/2025','CLERK'");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, Status) Values ('OR-CX', 50000, 'C')");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-CO', 50000, 'H001')");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-41', 50000, '041R')");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-4', 9000, '4')");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-99', 8999.99, '04R')");
    const QString pay = QStringLiteral("Update Billing..tbCashassessment set ORNumber = '%1', RecordStatus = '1', isPartial = 1 "
                                       "where Refnum = '41025R' and RevenueID in ('28','WT') and isnull(ORNumber,'') = ''");
    for (const char* refused : {"OR-NONE", "OR-CX", "OR-CO", "OR-41", "OR-99"})
        EXPECT_THROW(send(pay.arg(QLatin1String(refused))), db::Error) << refused;
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000", "WT 1000", "MC 1000"}));
    send(pay.arg("OR-4"));
    // The receipt is spent: it pays nothing more.
    EXPECT_THROW(send("Update Billing..tbCashassessment set ORNumber = 'OR-4', RecordStatus = '1' where Refnum = '41025R' "
                      "and RevenueID = 'MC'"),
                 db::Error);
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000 OR-4", "WT 1000 OR-4", "MC 1000"}));
}

// A doctor's rental account after a season of work: three months charged by the batch, one
// partly paid and its rental re-assessed, one carried into the next month's balance, one line
// revoked, and every month's batch run again. What the doctor owes is what was assessed less
// what was paid and revoked, and each month's rental stands once.
TEST_F(RentalProcsTest, TheDoctorsRentalAccountTiesAfterASeasonOfWork)
{
    const auto ran = [&](const char* date) {
        return list(QStringLiteral("Billing..sp_Cash_RentalCharging '%1','CLERK'").arg(QLatin1String(date)))["Lines"].toLong();
    };
    ASSERT_GT(ran("09/01/2025"), 0);
    send("Update Billing..tbCashassessment set ORNumber = 'OR-1', RecordStatus = '1', isPartial = 1 where Refnum = '4925R' "
         "and RevenueID = 'MC' and isnull(ORNumber,'') = ''");
    send("BILLING..sp_Velk_SaveReAssessBill '04R', '04B' , 'SANTOS, ANA B', '4925R', '28' , '10/01/2025', 'CLERK', 9000");
    ASSERT_GT(ran("10/01/2025"), 0);
    ASSERT_GT(ran("11/01/2025"), 0);
    send("BILLING..sp_Velk_SaveBill '04R', '04B' , 'SANTOS, ANA B', '41125R', 'BB' , '11/01/2025', 'CLERK', 10000");
    send("Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where Refnum = '41125R' and "
         "RevenueID = 'MC' and isnull(ORNumber,'') = ''");
    for (const char* again : {"09/20/2025", "10/20/2025", "11/20/2025"})
        EXPECT_EQ(ran(again), 0) << again;

    // Assessed: three months of 10,000 rental less 1,000 withheld plus 1,000 other charges.
    const db::Currency assessed = db::Currency::fromWhole(3 * (10000 - 1000 + 1000));
    const db::Currency paid = db::Currency::fromWhole(1000), revoked = db::Currency::fromWhole(1000);
    EXPECT_EQ(db.scalar("Select sum(OpenAmount) From Billing..vwVelkRentalLines Where HospNum = '04R'").toCurrency(),
              assessed - paid - revoked);
    EXPECT_EQ(db.scalar("Select sum(Paid) From Billing..vwVelkRentalLines Where HospNum = '04R'").toCurrency(), paid);
    EXPECT_EQ(db.scalar("Select sum(Revoked) From Billing..vwVelkRentalLines Where HospNum = '04R'").toCurrency(), revoked);
    // Each month's rental stands once, less its withholding (September's re-assessed as the net).
    for (const char* ref : {"4925R", "41025R", "41125R"}) {
        const QString r = QString::fromUtf8(ref);
        EXPECT_EQ(db.count("Billing..tbCashassessment", "RefNum = '" + r + "' And RevenueID = '28' And isnull(ORNumber,'') <> 'CARRIED'"),
                  ref == QLatin1String("41025R") ? 0 : 1)
            << ref;
        EXPECT_EQ(db.count("Billing..tbCashassessment", "RefNum = '" + r + "' And RevenueID = '28'"), ref == QLatin1String("4925R") ? 2 : 1)
            << ref;
    }
    EXPECT_EQ(lines("4925R"), (QStringList{"28 10000 CARRIED", "WT 1000 CARRIED", "MC 1000 OR-1", "28 9000"}));
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000 CARRIED", "WT 1000 CARRIED", "MC 1000 CARRIED"}));
    EXPECT_EQ(lines("41125R"), (QStringList{"28 10000", "WT 1000", "MC 1000 REVOKED", "BB 10000"}));
}

TEST_F(RentalProcsTest, TheLogQueryOfTheDateDialogFindsTheMonthOfAnyDay)
{
    send("Billing..sp_Cash_RentalCharging '02/28/2025','CLERK'");
    const char* query = "Select * from Billing..tbBillRentalAssessLog where convert(varchar(7), ReportDate, 120) = "
                        "convert(varchar(7), '%1', 120)";
    EXPECT_EQ(list(QString::fromUtf8(query).arg("2025-02-01")).recordCount(), 1);
    EXPECT_EQ(list(QString::fromUtf8(query).arg("2025-03-01")).recordCount(), 0);
}

TEST_F(RentalProcsTest, AssessingTwiceChargesTheElectricBillOnceAndTheBalanceIsCarriedOnce)
{
    send("Billing..sp_Cash_RentalCharging '10/05/2025','CLERK'");
    send("Billing..sp_Cash_RentalCharging '11/05/2025','CLERK'");
    db::Recordset rs = list("BILLING..sp_VELK_LoadAssessRental '11/01/2025', '11/30/2025'");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs["RefNum"].text(), "411125R"); // O'HARA before SANTOS
    rs.moveNext();
    EXPECT_EQ(rs["RefNum"].text(), "41125R");
    EXPECT_EQ(rs["GrossRental"].toCurrency().plain(), "10000");
    EXPECT_EQ(rs["WTax"].toCurrency().plain(), "1000");
    EXPECT_EQ(rs["PerWatt"].toCurrency().plain(), "9.5");
    EXPECT_EQ(rs["Miscellaneous"].toCurrency().plain(), "1000");
    EXPECT_EQ(rs["EVat"].toCurrency().plain(), "1200");
    // October left 10000 - 1000 + 1000 open and nothing of it was paid.
    EXPECT_EQ(rs["balance"].toCurrency().plain(), "10000");
    EXPECT_EQ(rs["HospNum"].text(), "04R");

    const QString assess = QStringLiteral("BILLING..sp_Velk_SaveBill '04R', '04B' , 'SANTOS, ANA B', '41125R', '%1' , "
                                          "'11/30/2025', 'CLERK', %2");
    for (int pass = 0; pass < 2; ++pass)
        send(assess.arg("13").arg(pass == 0 ? "1168.5, 123" : "1200, 126"));
    send(assess.arg("BB").arg("10000"));
    EXPECT_EQ(lines("41125R"), (QStringList{"28 10000", "WT 1000", "MC 1000", "13 1200", "BB 10000"}));
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000 CARRIED", "WT 1000 CARRIED", "MC 1000 CARRIED"}));
    // The list now shows the electric bill and no balance left to carry; a stale balance is refused.
    rs = list("BILLING..sp_VELK_LoadAssessRental '11/01/2025', '11/30/2025'");
    rs.moveNext();
    EXPECT_EQ(rs["LightBill"].toCurrency().plain(), "1200");
    EXPECT_EQ(rs["Watts"].toDouble(), 126);
    EXPECT_EQ(rs["balance"].toCurrency().plain(), "0");
    EXPECT_THROW(send(assess.arg("BB").arg("10000")), db::Error);
    EXPECT_EQ(lines("41125R").size(), 5);
}

TEST_F(RentalProcsTest, APartlyPaidAssessmentIsReAssessedForWhatItLeftOpen)
{
    send("Billing..sp_Cash_RentalCharging '10/05/2025','CLERK'");
    send("BILLING..sp_Velk_SaveBill '04R', '04B' , 'SANTOS, ANA B', '41025R', '13' , '10/31/2025', 'CLERK', 950, 100");
    send("Update Billing..tbCashassessment set ORNumber = 'OR-7', RecordStatus = '1', isPartial = 1 where Refnum = '41025R' "
         "and RevenueID = 'MC'");
    // A paid line keeps the assessment out of the balance the next month carries.
    send("Billing..sp_Cash_RentalCharging '11/05/2025','CLERK'");
    db::Recordset charges = list("BILLING..sp_VELK_LoadAssessRental '11/01/2025', '11/30/2025'");
    charges.moveNext();
    EXPECT_EQ(charges["balance"].toCurrency().plain(), "0");

    db::Recordset rs = list("BILLING..sp_VELK_LoadReAssessBalance '11/01/2025'");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["RefNum"].text(), "41025R");
    EXPECT_EQ(rs["ORNumber"].text(), "OR-7");
    EXPECT_EQ(rs["ORAmount"].toCurrency().plain(), "1000");
    EXPECT_EQ(rs["AssessAmount"].toCurrency().plain(), "10950");
    EXPECT_EQ(rs["RentalBalance"].toCurrency().plain(), "9000");
    EXPECT_EQ(rs["ElectBalance"].toCurrency().plain(), "950");
    EXPECT_EQ(rs["OtherBalance"].toCurrency().plain(), "0");
    EXPECT_EQ(list("BILLING..sp_VELK_LoadReAssessBalance '10/01/2025'").recordCount(), 0);

    const QString reassess = QStringLiteral("BILLING..sp_Velk_SaveReAssessBill '04R', '04B' , 'SANTOS, ANA B', '41025R', "
                                            "'%1' , '11/30/2025', 'CLERK', %2");
    EXPECT_THROW(send(reassess.arg("28").arg("10000")), db::Error) << "the withholding is part of the rental's balance";
    send(reassess.arg("13").arg("950"));
    send(reassess.arg("28").arg("9000"));
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000 CARRIED", "WT 1000 CARRIED", "MC 1000 OR-7", "13 950 CARRIED",
                                            "13 950", "28 9000"}));
    EXPECT_EQ(list("BILLING..sp_VELK_LoadReAssessBalance '11/01/2025'").recordCount(), 0);
    EXPECT_THROW(send(reassess.arg("28").arg("9000").replace("41025R", "99999R")), db::Error);
}

TEST_F(RentalProcsTest, TheDetailsOfAnAssessmentNameTheirItems)
{
    send("Billing..sp_Cash_RentalCharging '10/05/2025','CLERK'");
    send("BILLING..sp_Velk_SaveLightBill '04R', '04B' , 'SANTOS', '41025R', 'MH' , '10/31/2025', 'CLERK', 250");
    db::Recordset rs = list("BILLING..sp_Velk_LoadAssessmentDetails '41025R'");
    QStringList seen;
    for (; !rs.eof(); rs.moveNext())
        seen << rs["RevenueID"].text() + QLatin1Char(' ') + rs["ItemName"].text();
    EXPECT_EQ(seen, (QStringList{"28 CLINIC RENTAL", "WT WITHHOLDING TAX", "MC OTHER CHARGES", "MH GOODWILL"}));
    // The rental statements print the same names, not the patients' bill's name of a code.
    run("Update Build_File..tbCoRevenueCode Set ItemName = 'PHIC - HOSPITAL BILL' Where RevenueID = 'MC'");
    rs = list("Select RevenueID + ' ' + Description As Item From Billing..vwVelkRentalLines Where RefNum = '41025R' Order By LineID");
    QStringList printed;
    for (; !rs.eof(); rs.moveNext())
        printed << rs["Item"].text();
    EXPECT_EQ(printed, seen);
    EXPECT_THROW(send("BILLING..sp_Velk_SaveBill '04R', '04B' , 'SANTOS', '41025R', 'ZZ' , '10/31/2025', 'CLERK', 1, 0"),
                 db::Error);
    EXPECT_THROW(send("BILLING..sp_Velk_SaveBill '04R', '04B' , 'SANTOS', '41025R', '13' , '10/31/2025', 'CLERK', abc, 0"),
                 db::Error);
}

// What the charge windows send back from a month's list is the month's whole figure of each
// code, paid lines and open ones together. Assess, KTV's Assess and the single entry, run on
// the list as loaded again and again, charge no paid line twice; a figure above what is paid
// leaves the rest open, one below it is refused.
TEST_F(RentalProcsTest, AListSavedAsLoadedChargesNoPaidLineAgain)
{
    send("Billing..sp_Cash_RentalCharging '10/05/2025','CLERK'");
    send("BILLING..sp_Velk_SaveBill '04R', '04B' , 'SANTOS, ANA B', '41025R', '13' , '10/31/2025', 'CLERK', 2937, 267");
    send("BILLING..sp_Velk_SaveLightBill '04R', '04B' , 'SANTOS, ANA B', '41025R', 'MH' , '10/31/2025', 'CLERK', 250");
    for (const char* code : {"13", "MC", "MH"})
        send(QStringLiteral("Update Billing..tbCashassessment set ORNumber = 'OR-1', RecordStatus = '1', isPartial = 1 "
                            "where Refnum = '41025R' and RevenueID = '%1'")
                 .arg(QLatin1String(code)));
    const QStringList paid{"28 10000", "WT 1000", "MC 1000 OR-1", "13 2937 OR-1", "MH 250 OR-1"};
    ASSERT_EQ(lines("41025R"), paid);

    // Each window's line, with the figure the list shows now.
    const QString head = QStringLiteral("BILLING..%1 '04R', '04B' , 'SANTOS, ANA B', '41025R', '%2' , '10/31/2025', 'CLERK', ");
    const struct {
        const char *what, *proc, *code, *field, *quantity;
    } windows[] = {
        {"Assess's electric bill", "sp_Velk_SaveBill", "13", "LightBill", "Watts"},
        {"Assess's other charges", "sp_Velk_SaveBill", "MC", "Miscellaneous", nullptr},
        {"KTV's electric bill", "sp_Velk_SaveLightBill", "13", "LightBill", "Watts"},
        {"KTV's goodwill", "sp_Velk_SaveLightBill", "MH", "GoodWill", nullptr},
    };
    for (const auto& w : windows) {
        for (int pass = 0; pass < 3; ++pass) {
            db::Recordset rs = list("BILLING..sp_VELK_LoadAssessRental '10/01/2025', '10/31/2025'");
            rs.moveNext(); // O'HARA, then SANTOS
            ASSERT_EQ(rs["RefNum"].text(), "41025R");
            QString text = head.arg(QLatin1String(w.proc), QLatin1String(w.code)) +
                           rs[QLatin1String(w.field)].toCurrency().plain();
            if (w.quantity)
                text += QStringLiteral(", ") + QString::number(rs[QLatin1String(w.quantity)].toDouble());
            send(text);
        }
        EXPECT_EQ(lines("41025R"), paid) << w.what;
    }

    // A figure above what is paid leaves the rest open, once however often it is sent; back at
    // what is paid, nothing is left open; below it, the save is refused.
    const QString light = head.arg("sp_Velk_SaveBill", "13");
    send(light + "3000, 280");
    send(light + "3000, 280");
    EXPECT_EQ(lines("41025R"), paid + QStringList{"13 63"});
    EXPECT_EQ(db.scalar("Select Quantity From Billing..tbCashassessment Where RefNum = '41025R' And RevenueID = '13' "
                        "And isnull(ORNumber,'') = ''").toDouble(),
              13);
    send(light + "2937, 267");
    EXPECT_EQ(lines("41025R"), paid + QStringList{"13 63 REVOKED"});
    EXPECT_THROW(send(light + "2000, 200"), db::Error);
    EXPECT_THROW(send(head.arg("sp_Velk_SaveBill", "MC") + "999.99"), db::Error);
    EXPECT_EQ(lines("41025R"), paid + QStringList{"13 63 REVOKED"});
}

// The withholding is the rental times the doctor's per cent, rounded once to the centavo with
// its halves to the even centavo, whether the batch or a hand line charges the rental.
TEST_F(RentalProcsTest, TheWithholdingIsRoundedOnceToTheCentavo)
{
    const struct {
        const char *gross, *percent, *withheld;
    } cases[] = {
        {"10000.99", "0.5", "50"},     // 50.00495: rounded to four places first it became 50.01
        {"12500.10", "5", "625"},      // 625.005: the half goes to the even centavo
        {"12500.30", "5", "625.02"},   // 625.015
        {"1234.50", "12.5", "154.31"}, // 154.3125
        {"10000", "10", "1000"},
    };
    for (const auto& c : cases) {
        run("Delete From Billing..tbCashassessment");
        db.server().execute(QStringLiteral("Update Build_File..tbCoDoctor Set GrossRental = %1, RentalWTax = %2 Where DoctorID = '4'")
                                .arg(QLatin1String(c.gross), QLatin1String(c.percent)));
        send("Billing..sp_Cash_RentalCharging '10/05/2025','CLERK'");
        EXPECT_EQ(db.scalar("Select Amount From Billing..tbCashassessment Where RefNum = '41025R' And RevenueID = 'WT'")
                      .toCurrency()
                      .plain(),
                  QLatin1String(c.withheld))
            << "batch " << c.gross << " at " << c.percent;
        run("Delete From Billing..tbCashassessment");
        send(QStringLiteral("BILLING..sp_Velk_SaveBill '04R', '04B' , 'SANTOS, ANA B', '41025R', '28' , '10/31/2025', 'CLERK', %1")
                 .arg(QLatin1String(c.gross)));
        EXPECT_EQ(db.scalar("Select Amount From Billing..tbCashassessment Where RefNum = '41025R' And RevenueID = 'WT'")
                      .toCurrency()
                      .plain(),
                  QLatin1String(c.withheld))
            << "hand " << c.gross << " at " << c.percent;
    }
}

// A rental kept with a third decimal (typed before the doctor file kept to centavos) stops the
// batch before it charges anyone, naming the doctor.
TEST_F(RentalProcsTest, TheBatchRefusesATermBeyondTheCentavo)
{
    for (const char* term : {"GrossRental = 15000.555", "TelBill = 500.001", "Cable = 0.125"}) {
        run("Update Build_File..tbCoDoctor Set GrossRental = 10000, TelBill = 500, Cable = 200 Where DoctorID = '4'");
        db.server().execute(QStringLiteral("Update Build_File..tbCoDoctor Set %1 Where DoctorID = '4'").arg(QLatin1String(term)));
        try {
            send("Billing..sp_Cash_RentalCharging '10/05/2025','CLERK'");
            ADD_FAILURE() << term << " was charged";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String("doctor 4"))) << e.description().toStdString();
        }
        EXPECT_EQ(db.count("Billing..tbCashassessment"), 0) << term;
        EXPECT_EQ(db.count("Billing..tbBillRentalAssessLog"), 0) << term;
    }
}

// The rental and its withholding are one debt: whichever of the two a statement names, the
// receipt or the revocation lands on both, and a receipt stamped on the withholding is checked
// for the net rental, so it never gains what it withholds.
TEST_F(RentalProcsTest, TheRentalAndItsWithholdingArePaidAndRevokedTogether)
{
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-S', 1000, '04R')");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-N', 9000, '04R')");
    const QString pay = QStringLiteral("Update Billing..tbCashassessment set ORNumber = '%1', RecordStatus = '1', isPartial = 1 "
                                       "where Refnum = '41025R' and RevenueID %2");
    const QString revoke = QStringLiteral("Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' "
                                          "where Refnum = '41025R' and RevenueID %1 and isnull(ORNumber,'') = ''");
    const struct {
        const char *what;
        QString statement;
        const char *rental, *withholding; // the two lines after it
    } cases[] = {
        {"the withholding paid alone", pay.arg("OR-N", "= 'WT'"), "28 10000 OR-N", "WT 1000 OR-N"},
        {"the rental paid alone", pay.arg("OR-N", "= '28'"), "28 10000 OR-N", "WT 1000 OR-N"},
        {"both paid", pay.arg("OR-N", "in ('28','WT')"), "28 10000 OR-N", "WT 1000 OR-N"},
        {"the withholding revoked alone", revoke.arg("= 'WT'"), "28 10000 REVOKED", "WT 1000 REVOKED"},
        {"the rental revoked alone", revoke.arg("= '28'"), "28 10000 REVOKED", "WT 1000 REVOKED"},
    };
    for (const auto& c : cases) {
        run("Delete From Billing..tbCashassessment");
        send("Billing..sp_Cash_RentalCharging '10/05/2025','CLERK'");
        send(c.statement);
        EXPECT_EQ(lines("41025R"), (QStringList{c.rental, c.withholding, "MC 1000"})) << c.what;
    }

    // A receipt of 1,000 stamped on the withholding alone would pay the rental's 9,000 net: refused,
    // and the receipt keeps its 1,000.
    run("Delete From Billing..tbCashassessment");
    send("Billing..sp_Cash_RentalCharging '10/05/2025','CLERK'");
    EXPECT_THROW(send(pay.arg("OR-S", "= 'WT'")), db::Error);
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000", "WT 1000", "MC 1000"}));
    EXPECT_EQ(db.scalar("Select Remainder From Billing..vwVelkReceiptRemainder Where RefNum = 'OR-S'").toCurrency().plain(), "1000");
    // Paid together, neither is revoked alone.
    send(pay.arg("OR-N", "= 'WT'"));
    EXPECT_EQ(db.scalar("Select Remainder From Billing..vwVelkReceiptRemainder Where RefNum = 'OR-N'").toCurrency().plain(), "0");
    send(revoke.arg("= 'WT'"));
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000 OR-N", "WT 1000 OR-N", "MC 1000"}));
}

// A line paid by a receipt cancelled later paid nothing: it may be paid again by a good receipt
// or revoked, the rental taking its withholding along. A line paid by a standing receipt keeps
// it, whatever statement is sent.
TEST_F(RentalProcsTest, ALinePaidByAReceiptCancelledLaterCanBeTakenBack)
{
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-X', 9000, '04R')");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-N', 9000, '04R')");
    const char* unpaid = "(isnull(ORNumber,'') = '' or ORNumber in (Select RefNum from Billing..tbCashORMaster where Status = 'C'))";
    const QString pay = QStringLiteral("Update Billing..tbCashassessment set ORNumber = '%1', RecordStatus = '1', isPartial = 1 "
                                       "where Refnum = '41025R' and RevenueID %2 and %3");
    const QString revoke = QStringLiteral("Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' "
                                          "where Refnum = '41025R' and RevenueID %1");
    send("Billing..sp_Cash_RentalCharging '10/05/2025','CLERK'");
    send(pay.arg("OR-X", "in ('28','WT')", unpaid));
    send(pay.arg("OR-1", "= 'MC'", unpaid));
    // Standing receipts: nothing takes their lines back.
    for (const QString& s : {revoke.arg("in ('28','WT')"), revoke.arg("= 'MC'"), pay.arg("OR-N", "= '28'", "1 = 1")})
        EXPECT_THROW(send(s), db::Error) << s.toStdString();
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000 OR-X", "WT 1000 OR-X", "MC 1000 OR-1"}));

    run("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = 'OR-X'");
    EXPECT_EQ(list("BILLING..sp_Velk_LoadAssessmentDetails '41025R'")["ReceiptCancelled"].toLong(), 1);
    // Paid again by a receipt of exactly the net, naming the rental alone.
    send(pay.arg("OR-N", "= '28'", unpaid));
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000 OR-N", "WT 1000 OR-N", "MC 1000 OR-1"}));
    run("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = 'OR-N'");
    send(revoke.arg("= 'WT'") + " and " + unpaid);
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000 REVOKED", "WT 1000 REVOKED", "MC 1000 OR-1"}));
}

// The hospital's server reads a receipt's cancel mark by its collation, so a receipt marked 'c'
// is as cancelled as one marked 'C' for every guard of the rental lines: it stamps nothing, and a
// line it paid is unpaid again, to be paid by a good receipt or revoked, the pair together.
TEST_F(RentalProcsTest, AReceiptMarkedCancelledInSmallLettersPaysNothing)
{
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum, Status) Values ('OR-SC', 50000, '04R', 'c')");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-X', 9000, '04R')");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-N', 9000, '04R')");
    const QString pay = QStringLiteral("Update Billing..tbCashassessment set ORNumber = '%1', RecordStatus = '1', isPartial = 1 "
                                       "where Refnum = '41025R' and RevenueID %2");
    send("Billing..sp_Cash_RentalCharging '10/05/2025','CLERK'");
    EXPECT_THROW(send(pay.arg("OR-SC", "in ('28','WT')")), db::Error);
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000", "WT 1000", "MC 1000"}));

    send(pay.arg("OR-X", "in ('28','WT')"));
    run("Update Billing..tbCashORMaster Set Status = 'c' Where RefNum = 'OR-X'");
    EXPECT_EQ(list("BILLING..sp_Velk_LoadAssessmentDetails '41025R'")["ReceiptCancelled"].toLong(), 1);
    // Paid again by a receipt of exactly the net, naming the rental alone: its withholding follows.
    send(pay.arg("OR-N", "= '28'"));
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000 OR-N", "WT 1000 OR-N", "MC 1000"}));
    run("Update Billing..tbCashORMaster Set Status = 'c' Where RefNum = 'OR-N'");
    send("Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where Refnum = '41025R' and RevenueID = 'WT'");
    EXPECT_EQ(lines("41025R"), (QStringList{"28 10000 REVOKED", "WT 1000 REVOKED", "MC 1000"}));
}

} // namespace

namespace {

// The demo hospital's rentals: ten renters, six months assessed through the batch with their
// electric bills, one line paid by a receipt and one revoked.
TEST(RentalDemo, TenRentersAndSixAssessedMonths)
{
    testsupport::DemoDatabase db;
    EXPECT_EQ(db.count("Build_File..tbCoDoctor", "GrossRental > 0"), 10);
    EXPECT_EQ(db.count("Billing..tbBillRentalAssessLog"), 6);
    EXPECT_EQ(db.count("Billing..tbCashassessment", "RevenueID = '28'"), 60);
    EXPECT_EQ(db.count("Billing..tbCashassessment", "RevenueID = '13' And Quantity > 0"), 60);
    // The paid line's receipt is on file, the occupant's own, and spent on it.
    EXPECT_EQ(db.count("Billing..tbCashassessment", "RecordStatus = '1' And isnull(ORNumber,'') <> ''"), 1);
    EXPECT_EQ(db.count("Billing..vwVelkReceiptRemainder R Join Billing..tbCashassessment A On A.ORNumber = R.RefNum",
                       "A.RevenueID = '13' And R.AccountNum = A.HospNum And R.Amount = A.Amount And isnull(R.Status,'') = '' "
                       "And R.Remainder = 0"),
              1);
    EXPECT_EQ(db.count("Billing..tbCashassessment", "ORNumber = 'REVOKED'"), 1);
    EXPECT_EQ(db.connection().open("BILLING..sp_VELK_LoadReAssessBalance '" +
                                   db.server().now().date().toString("MM/dd/yyyy") + "'").recordCount(),
              1);
}

} // namespace
