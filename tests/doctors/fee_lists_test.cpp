// The disbursement desk's card and check lists on a small fixture of their own: which fee lines
// each list takes, and the tax, the bank's charge and the net to the centavo.
#include "platform/db/currency.h"
#include "platform/db/recordset.h"
#include "support/db_fixture.h"
#include <QDate>
#include <gtest/gtest.h>

namespace {

using testsupport::DemoDatabase;

class DoctorFeeLists : public testsupport::DbTest {
protected:
    DoctorFeeLists() : DbTest(DemoDatabase::Data::SchemaOnly)
    {
        exec("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName) Values ('H1', 'CRUZ', 'JUAN')");
        exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) Values ('1001', 'H1', 'C01')");
        exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) Values ('1002', 'H1', 'H1')");
        exec("Insert Into Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum) Values ('P001', 'H1', 'H1')");
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithholdingTax) "
             "Values ('D1', 'ABAD', 'ANA', '111-222', 0.10)");
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithholdingTax) "
             "Values ('D2', 'BATO', 'BEN', '', 0.15)");
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName) Values ('D3', 'CUA', 'CARL')");
        exec("Insert Into Billing..tbVelkReceiptTender (RefNum, Tender, TenderDate, Bank, TenderNumber, ClearingDays, BankCharge) "
             "Values ('RCARD', 'CD', null, 'BPI', '4111', 3, 3.5)");
        exec("Insert Into Billing..tbVelkReceiptTender (RefNum, Tender, Bank, TenderNumber, ClearingDays, BankCharge) "
             "Values ('RCHECK', 'CH', 'BDO', 'CHK77', 2, 0)");
    }

    void exec(const char* sql) { db.server().execute(QString::fromUtf8(sql)); }

    // One line of tbVelkTransactions; returns its LineID.
    int line(const char* idnum, const char* receipt, const char* code, const char* doctor, const char* amount,
             QDateTime when, const char* disbursementType = "")
    {
        db.server().run(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                       "ItemID, Amount, DrCr, DisbursementType, TransDate) "
                                       "Values (?, ?, 'H1', ?, ?, ?, ?, 'P', ?, ?)"),
                        {db::Value(QString::fromLatin1(idnum).startsWith(QLatin1Char('P')) ? "O" : "I"),
                         db::Value(idnum), db::Value(receipt), db::Value(code), db::Value(doctor),
                         db::Value(*db::Currency::parse(QString::fromLatin1(amount))), db::Value(disbursementType),
                         db::Value(when)});
        return db.scalar(QStringLiteral("Select Max(LineID) From Billing..tbVelkTransactions")).toLong();
    }

    static QDateTime march(int day, int hour = 10) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0)); }

    // The list as "doctor patient amount wtax% wtax charge% net day remarks" lines, amounts in centavos.
    QStringList list(const QString& statement)
    {
        const db::Recordset rs = db.connection().execute(statement);
        QStringList out;
        for (const auto& row : rs.rows()) {
            auto amount = [&](const char* name) { return row[size_t(rs.fieldIndex(QLatin1String(name)))].toCurrency().twoDecimals(); };
            auto text = [&](const char* name) { return row[size_t(rs.fieldIndex(QLatin1String(name)))].text(); };
            const bool card = rs.hasField(QStringLiteral("CardPercentage"));
            out << QStringList{text("ItemID"), text("IDNum"), amount("Amount"), amount("WithholdingTax"), amount("WTax"),
                               amount(card ? "CardPercentage" : "CheckPercentage"), amount("NetAmount"),
                               text(card ? "CardDay" : "CheckDay"), text(card ? "CardRemarks" : "CheckRemarks")}
                       .join(QLatin1Char(' '));
        }
        return out;
    }
};

TEST_F(DoctorFeeLists, EachListTakesTheUnpostedFeesOfItsTenderEncounterAndPeriodWithTheNetToTheCentavo)
{
    line("1001", "RCARD", "FP", "D1", "1000", march(5));
    line("1002", "RCARD", "FP", "D2", "333.33", march(31, 23)); // the end date's whole day counts
    line("1001", "RCARD", "FP", "D3", "80", march(10));          // a doctor without a rate
    line("P001", "RCARD", "FP", "D1", "200", march(6));          // a visit: the out-patient list
    line("1001", "RCHECK", "FP", "D1", "500", march(7));         // a check: the check list
    line("1001", "RCASH", "FP", "D1", "700", march(8));          // cash: neither list
    const int posted = line("1001", "RCARD", "FP", "D1", "400", march(9));
    line("1001", "RCARD", "FP", "D1", "600", QDateTime(QDate(2026, 4, 1), QTime(0, 0))); // after the period
    line("1001", "RCARD", "CP", "", "900", march(11));            // a company payment is no fee
    db.server().run(QStringLiteral("Insert Into Billing..tbVelkFeeDisbursement (LineID, CopyNum, PostingDate) Values (?, 2, ?)"),
                    {db::Value(posted), db::Value(march(15))});

    EXPECT_EQ(list(QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '03/01/2026', '03/31/2026', 'I'")),
              (QStringList{QStringLiteral("D1 1001 1000.00 10.00 100.00 3.50 865.00 3 BPI 4111"),
                           QStringLiteral("D3 1001 80.00 0.00 0.00 3.50 77.20 3 BPI 4111"),
                           // 49.9995 and 11.66655 round to 50.00 and 11.67; the net is what is left.
                           QStringLiteral("D2 1002 333.33 15.00 50.00 3.50 271.66 3 BPI 4111")}));
    EXPECT_EQ(list(QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '03/01/2026', '03/31/2026', 'O'")),
              QStringList{QStringLiteral("D1 P001 200.00 10.00 20.00 3.50 173.00 3 BPI 4111")});
    EXPECT_EQ(list(QStringLiteral("Billing..sp_Bill_DoctorsReport_Check '03/01/2026', '03/31/2026', 'I'")),
              QStringList{QStringLiteral("D1 1001 500.00 10.00 50.00 0.00 450.00 2 BDO CHK77")});
    EXPECT_TRUE(list(QStringLiteral("Billing..sp_Bill_DoctorsReport_Check '03/01/2026', '03/31/2026', 'O'")).isEmpty());
}

TEST_F(DoctorFeeLists, ListsGiveTheFourteenColumnsInTheDesksOrderEvenWhenEmpty)
{
    const db::Recordset card = db.connection().execute(QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '03/01/2026', '03/31/2026', 'I'"));
    EXPECT_EQ(card.fieldNames().join(QLatin1Char(',')),
              QStringLiteral("TransDate,BankAccount,ItemID,DoctorName,IDNum,PxName,Amount,WithholdingTax,WTax,"
                             "CardPercentage,NetAmount,CardDate,CardDay,CardRemarks"));
    const db::Recordset check = db.connection().execute(QStringLiteral("Billing..sp_Bill_DoctorsReport_Check '03/01/2026', '03/31/2026', 'O'"));
    EXPECT_EQ(check.fieldNames().join(QLatin1Char(',')),
              QStringLiteral("TransDate,BankAccount,ItemID,DoctorName,IDNum,PxName,Amount,WithholdingTax,WTax,"
                             "CheckPercentage,NetAmount,CheckDate,CheckDay,CheckRemarks"));
}

TEST_F(DoctorFeeLists, ABadPeriodOrPatientTypeIsRefusedNotReadAsAnEmptyList)
{
    for (const char* statement : {"Billing..sp_Bill_DoctorsReport_Card 'x', '03/31/2026', 'I'",
                                  "Billing..sp_Bill_DoctorsReport_Card '', '03/31/2026', 'I'",
                                  "Billing..sp_Bill_DoctorsReport_Check '03/01/2026', '03/31/2026', 'Z'"})
        EXPECT_THROW(db.connection().execute(QString::fromLatin1(statement)), db::Error) << statement;
}

TEST_F(DoctorFeeLists, EachFeeLineTellsItsPatientTypeAndCopyFromTheLineTheEncounterAndTheDoctor)
{
    const int company = line("1001", "RCASH", "FP", "D1", "100", march(5));
    const int personal = line("1002", "RCASH", "FP", "D2", "100", march(5));
    const int visit = line("P001", "RCASH", "FP", "D1", "100", march(5));
    const int ar = line("1002", "RCASH", "FP", "D2", "100", march(5), "AR");
    struct Case { int lineID; const char* type; const char* copy; };
    for (const Case& c : {Case{company, "I", "B"}, Case{personal, "C", "L"}, Case{visit, "O", "B"}, Case{ar, "A", "L"}}) {
        const db::Recordset rs = db.connection().execute(
            QStringLiteral("Select PatientType, Copy, Tender From Billing..vwVelkDoctorFeeLines Where LineID = %1").arg(c.lineID));
        ASSERT_EQ(rs.rows().size(), 1u) << c.lineID;
        EXPECT_EQ(rs.rows()[0][0].text(), QLatin1String(c.type)) << c.lineID;
        EXPECT_EQ(rs.rows()[0][1].text(), QLatin1String(c.copy)) << c.lineID;
        EXPECT_EQ(rs.rows()[0][2].text(), QLatin1String("CA")) << c.lineID;
    }
}

} // namespace

namespace {

// The reports of the "DETAILED" tab read their fees through one procedure: by patient type, copy
// and doctor, posted or not, with the same amounts as the lists.
TEST_F(DoctorFeeLists, TheReportsFeesFollowThePatientTypeTheCopyAndTheDoctor)
{
    line("1001", "RCASH", "FP", "D1", "1000", march(5));  // in-patient cash, bank copy
    line("1001", "RCARD", "FP", "D1", "300", march(5));   // in-patient card: its own report
    line("1002", "RCASH", "FP", "D2", "333.33", march(6)); // cash patient, local copy
    line("1002", "RCARD", "FP", "D2", "100", march(6));   // cash patient by card still counts
    line("P001", "RCASH", "FP", "D1", "200", march(7));   // out-patient
    const int posted = line("1001", "RCASH", "FP", "D1", "50", march(8));
    db.server().run(QStringLiteral("Insert Into Billing..tbVelkFeeDisbursement (LineID, CopyNum, PostingDate) Values (?, 2, ?)"),
                    {db::Value(posted), db::Value(march(15))});
    auto report = [&](const char* copy, const char* type, const char* doctor = "") {
        QStringList out = list(QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '03/01/2026', '03/31/2026', '%1', %2, '%3'")
                                   .arg(QLatin1String(doctor), QLatin1String(copy), QLatin1String(type)));
        for (QString& row : out)
            row = row.section(QLatin1Char(' '), 0, 2) + QLatin1Char(' ') + row.section(QLatin1Char(' '), 4, 4) + QLatin1Char(' ') +
                  row.section(QLatin1Char(' '), 6, 6);
        return out;
    };
    EXPECT_EQ(report("3", "I"), (QStringList{"D1 1001 1000.00 100.00 900.00", "D1 1001 50.00 5.00 45.00"}));
    EXPECT_EQ(report("2", "I"), (QStringList{"D1 1001 1000.00 100.00 900.00", "D1 1001 50.00 5.00 45.00"}));
    EXPECT_TRUE(report("1", "I").isEmpty());
    EXPECT_EQ(report("1", "C"), (QStringList{"D2 1002 333.33 50.00 283.33", "D2 1002 100.00 15.00 81.50"}));
    EXPECT_EQ(report("4", "O"), QStringList{"D1 P001 200.00 20.00 180.00"});
    EXPECT_TRUE(report("3", "O", "D2").isEmpty());
    // The summaries' one row per doctor sums the lines' own rounded figures.
    const db::Recordset summed = db.connection().execute(
        QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '03/01/2026', '03/31/2026', '', 3, 'C', 'D'"));
    ASSERT_EQ(summed.rows().size(), 1u);
    EXPECT_EQ(summed["Amount"].toCurrency().twoDecimals(), QLatin1String("433.33"));
    EXPECT_EQ(summed["WTax"].toCurrency().twoDecimals(), QLatin1String("65.00"));
    EXPECT_EQ(summed["NetAmount"].toCurrency().twoDecimals(), QLatin1String("364.83"));
    EXPECT_EQ(summed["Fees"].toLong(), 2);
    EXPECT_THROW(report("5", "I"), db::Error);
    EXPECT_THROW(report("3", "X"), db::Error);
}

} // namespace
