// The disbursement desk's card and check lists on a small fixture of their own: which fee lines
// each list takes, and the tax, the bank's charge and the net to the centavo.
#include "platform/db/currency.h"
#include "platform/db/recordset.h"
#include "support/db_fixture.h"
#include <QDate>
#include <gtest/gtest.h>

namespace {

using testsupport::DemoDatabase;

// The tests share one set of patients, doctors and receipts, and each adds its own fee lines with
// line(). Expected lists are exact, row by row, so a row added to the constructor can change the
// results of several tests.
class DoctorFeeLists : public testsupport::DbTest {
protected:
    DoctorFeeLists() : DbTest(DemoDatabase::Data::SchemaOnly)
    {
        exec("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName) Values ('H1', 'CRUZ', 'JUAN')");
        exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) Values ('1001', 'H1', 'C01')");
        exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) Values ('1002', 'H1', 'H1')");
        exec("Insert Into Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum) Values ('P001', 'H1', 'H1')");
        // D1 has a bank account, so its fees go on the bank copy; D2 and D3 have none. The rate is
        // stored as a fraction and listed as a percentage: 0.10 comes back as 10.00.
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithholdingTax) "
             "Values ('D1', 'ABAD', 'ANA', '111-222', 0.10)");
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithholdingTax) "
             "Values ('D2', 'BATO', 'BEN', '', 0.15)");
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName) Values ('D3', 'CUA', 'CARL')");
        // BankCharge is already a percentage, unlike the doctors' rate: 3.5 on 1000.00 is 35.00.
        // Bank and TenderNumber come back joined as the remarks, ClearingDays as the day column.
        // RCASH, used by the tests below, gets no row here, and a receipt without a tender row
        // counts as cash.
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
        // The doctor goes into ItemID, and the patient type is taken from the IDNum's first
        // letter: P for a visit, otherwise an admission. The amount is passed as text so that
        // centavos such as 333.33 stay exact; it must be text that parse accepts, since the result
        // is dereferenced at once.
        db.server().run(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                       "ItemID, Amount, DrCr, DisbursementType, TransDate) "
                                       "Values (?, ?, 'H1', ?, ?, ?, ?, 'P', ?, ?)"),
                        {db::Value(QString::fromLatin1(idnum).startsWith(QLatin1Char('P')) ? "O" : "I"),
                         db::Value(idnum), db::Value(receipt), db::Value(code), db::Value(doctor),
                         db::Value(*db::Currency::parse(QString::fromLatin1(amount))), db::Value(disbursementType),
                         db::Value(when)});
        // This gives the new line's ID only while LineID grows with each insert and nothing else
        // inserts in between.
        return db.scalar(QStringLiteral("Select Max(LineID) From Billing..tbVelkTransactions")).toLong();
    }

    // The default hour of ten keeps a line well inside its day; tests pass an hour only where the
    // time could matter.
    static QDateTime march(int day, int hour = 10) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0)); }

    // The list as "doctor patient amount wtax% wtax charge% net day remarks" lines, amounts in centavos.
    QStringList list(const QString& statement)
    {
        const db::Recordset rs = db.connection().execute(statement);
        QStringList out;
        for (const auto& row : rs.rows()) {
            // Columns are found by name, so this helper does not notice a change in their order;
            // the test of the fourteen columns does.
            auto amount = [&](const char* name) { return row[size_t(rs.fieldIndex(QLatin1String(name)))].toCurrency().twoDecimals(); };
            auto text = [&](const char* name) { return row[size_t(rs.fieldIndex(QLatin1String(name)))].text(); };
            // The two lists name their last columns differently, so the presence of CardPercentage
            // decides which set of names is read.
            const bool card = rs.hasField(QStringLiteral("CardPercentage"));
            // The first eight fields must stay in this order and free of spaces, because a later
            // test cuts the row at its spaces by position. The remarks may hold spaces, being
            // last.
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
    // Each line below differs from a listed one in a single respect, such as tender, encounter,
    // posting or date, so a condition dropped from the procedure shows up as one extra row.
    line("1001", "RCARD", "FP", "D1", "1000", march(5));
    line("1002", "RCARD", "FP", "D2", "333.33", march(31, 23)); // the end date's whole day counts
    line("1001", "RCARD", "FP", "D3", "80", march(10));          // a doctor without a rate
    line("P001", "RCARD", "FP", "D1", "200", march(6));          // a visit: the out-patient list
    line("1001", "RCHECK", "FP", "D1", "500", march(7));         // a check: the check list
    line("1001", "RCASH", "FP", "D1", "700", march(8));          // cash: neither list
    // This fee would be on the card list but for the disbursement row inserted below, which marks
    // it as posted.
    const int posted = line("1001", "RCARD", "FP", "D1", "400", march(9));
    // Midnight of April 1 is the first moment outside the period. Together with the line at 23:00
    // on March 31 it pins the upper bound: before the day after the end date, not up to and
    // including it.
    line("1001", "RCARD", "FP", "D1", "600", QDateTime(QDate(2026, 4, 1), QTime(0, 0))); // after the period
    line("1001", "RCARD", "CP", "", "900", march(11));            // a company payment is no fee
    db.server().run(QStringLiteral("Insert Into Billing..tbVelkFeeDisbursement (LineID, CopyNum, PostingDate) Values (?, 2, ?)"),
                    {db::Value(posted), db::Value(march(15))});

    // Net is the amount less the rounded tax and the rounded charge: 1000.00 - 100.00 - 35.00 =
    // 865.00. D3 has no rate, so only the charge comes off: 80.00 - 2.80 = 77.20. Rows are
    // compared in order, here that of the transaction dates: 5, 10 and 31 March.
    EXPECT_EQ(list(QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '03/01/2026', '03/31/2026', 'I'")),
              (QStringList{QStringLiteral("D1 1001 1000.00 10.00 100.00 3.50 865.00 3 BPI 4111"),
                           QStringLiteral("D3 1001 80.00 0.00 0.00 3.50 77.20 3 BPI 4111"),
                           // 49.9995 and 11.66655 round to 50.00 and 11.67; the net is what is left.
                           QStringLiteral("D2 1002 333.33 15.00 50.00 3.50 271.66 3 BPI 4111")}));
    EXPECT_EQ(list(QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '03/01/2026', '03/31/2026', 'O'")),
              QStringList{QStringLiteral("D1 P001 200.00 10.00 20.00 3.50 173.00 3 BPI 4111")});
    // The check's charge is zero, so only the tax comes off: 500.00 - 50.00 = 450.00.
    EXPECT_EQ(list(QStringLiteral("Billing..sp_Bill_DoctorsReport_Check '03/01/2026', '03/31/2026', 'I'")),
              QStringList{QStringLiteral("D1 1001 500.00 10.00 50.00 0.00 450.00 2 BDO CHK77")});
    // No visit was paid by check, so a valid request with nothing to list gives no rows and no
    // error.
    EXPECT_TRUE(list(QStringLiteral("Billing..sp_Bill_DoctorsReport_Check '03/01/2026', '03/31/2026', 'O'")).isEmpty());
}

TEST_F(DoctorFeeLists, ListsGiveTheFourteenColumnsInTheDesksOrderEvenWhenEmpty)
{
    // No fee lines are inserted in this test, so the names must come from the result's own columns
    // and not from a row.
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
    // Two statements spoil the start date and the third the patient type. An error keeps a
    // mistyped request from looking like a period without fees.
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
    // Same admission and doctor as the personal line; only the AR mark differs, and it turns type
    // C into A. The copy stays L, since that depends on the doctor's bank account.
    const int ar = line("1002", "RCASH", "FP", "D2", "100", march(5), "AR");
    struct Case { int lineID; const char* type; const char* copy; };
    for (const Case& c : {Case{company, "I", "B"}, Case{personal, "C", "L"}, Case{visit, "O", "B"}, Case{ar, "A", "L"}}) {
        const db::Recordset rs = db.connection().execute(
            QStringLiteral("Select PatientType, Copy, Tender From Billing..vwVelkDoctorFeeLines Where LineID = %1").arg(c.lineID));
        // The size is asserted, not merely expected, because the next lines index the first row.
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
    line("1002", "RCARD", "FP", "D2", "100", march(6));   // cash patient by card: the card list's, not paid twice
    line("1002", "RCASH", "FP", "D2", "100", march(6));
    line("P001", "RCASH", "FP", "D1", "200", march(7));   // out-patient
    line("P001", "RCARD", "FP", "D1", "200", march(7), "AR"); // an AR visit by card: no tab lists visits
    line("1001", "RCHECK", "FP", "D1", "70", march(7), "AR"); // an AR admission by check: the check list's
    const int posted = line("1001", "RCASH", "FP", "D1", "50", march(8));
    db.server().run(QStringLiteral("Insert Into Billing..tbVelkFeeDisbursement (LineID, CopyNum, PostingDate) Values (?, 2, ?)"),
                    {db::Value(posted), db::Value(march(15))});
    // The procedure takes the doctor before the copy and the type, while this helper takes the
    // doctor last so that it can be left out. Copy 1 is the local copy, 2 the bank's and 3 both.
    auto report = [&](const char* copy, const char* type, const char* doctor = "") {
        QStringList out = list(QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '03/01/2026', '03/31/2026', '%1', %2, '%3'")
                                   .arg(QLatin1String(doctor), QLatin1String(copy), QLatin1String(type)));
        // Keeps doctor, patient, amount, tax and net, and drops the tax rate, the charge
        // percentage, the day and the remarks.
        for (QString& row : out)
            row = row.section(QLatin1Char(' '), 0, 2) + QLatin1Char(' ') + row.section(QLatin1Char(' '), 4, 4) + QLatin1Char(' ') +
                  row.section(QLatin1Char(' '), 6, 6);
        return out;
    };
    // The posted 50.00 is still here: unlike the card and check lists, this report keeps posted
    // fees when no posting state is asked for.
    EXPECT_EQ(report("3", "I"), (QStringList{"D1 1001 1000.00 100.00 900.00", "D1 1001 50.00 5.00 45.00"}));
    EXPECT_EQ(report("2", "I"), (QStringList{"D1 1001 1000.00 100.00 900.00", "D1 1001 50.00 5.00 45.00"}));
    EXPECT_TRUE(report("1", "I").isEmpty());
    EXPECT_EQ(report("1", "C"), (QStringList{"D2 1002 333.33 50.00 283.33", "D2 1002 100.00 15.00 85.00"}));
    EXPECT_EQ(report("4", "O"), QStringList{"D1 P001 200.00 20.00 180.00"});
    // An AR visit paid by card still bears the bank's charge: 200.00 - 20.00 - 7.00 = 173.00.
    EXPECT_EQ(report("3", "A"), QStringList{"D1 P001 200.00 20.00 173.00"});
    EXPECT_TRUE(report("3", "O", "D2").isEmpty());
    // The summaries' one row per doctor sums the lines' own rounded figures.
    const db::Recordset summed = db.connection().execute(
        QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '03/01/2026', '03/31/2026', '', 3, 'C', 'D'"));
    // Both of D2's cash fees fall into one row: 333.33 + 100.00 = 433.33, with tax 50.00 + 15.00 =
    // 65.00.
    ASSERT_EQ(summed.rows().size(), 1u);
    EXPECT_EQ(summed["Amount"].toCurrency().twoDecimals(), QLatin1String("433.33"));
    EXPECT_EQ(summed["WTax"].toCurrency().twoDecimals(), QLatin1String("65.00"));
    EXPECT_EQ(summed["NetAmount"].toCurrency().twoDecimals(), QLatin1String("368.33"));
    EXPECT_EQ(summed["Fees"].toLong(), 2);
    EXPECT_THROW(report("5", "I"), db::Error);
    EXPECT_THROW(report("3", "X"), db::Error);
}

// The other reports read the same procedure: card or check fees with the bank's charge and the
// day the tender clears, the posted fees by document with the remittance date, and the summaries
// per doctor or per day and doctor, whose figures add up to the lines' own.
TEST_F(DoctorFeeLists, TheReportsCardCheckPostedAndDailyFormsAddUpToTheirLines)
{
    // The fixture leaves the card's tender date null; the clearing date needs one, and three
    // clearing days make it 03/08.
    exec("Update Billing..tbVelkReceiptTender Set TenderDate = '2026-03-05' Where RefNum = 'RCARD'");
    line("1001", "RCARD", "FP", "D1", "1000", march(5));
    // The hour is earlier than that of D1's line on the same day, so sorting by the full time
    // would put D2 first and fail the daily report's expected order.
    line("1002", "RCARD", "FP", "D2", "333.33", march(6, 8)); // a cash patient's card fee: on the in-patients' card report
    line("1001", "RCARD", "FP", "D1", "80", march(6, 9));
    line("1001", "RCHECK", "FP", "D1", "500", march(7));
    line("P001", "RCARD", "FP", "D1", "200", march(6));
    const int cash = line("1001", "RCASH", "FP", "D1", "700", march(8));
    const int later = line("1002", "RCASH", "FP", "D2", "120", march(9));
    // The copy number must suit the doctor: 2, the bank copy, for D1 and 1, the local copy, for
    // D2.
    auto post = [&](int lineID, int copy, const char* doc, QDateTime when) {
        db.server().run(QStringLiteral("Insert Into Billing..tbVelkFeeDisbursement (LineID, CopyNum, PostingDate, DocNumber) "
                                       "Values (?, ?, ?, ?)"),
                        {db::Value(lineID), db::Value(copy), db::Value(when), db::Value(doc)});
    };
    post(cash, 2, "I260331CC", march(15));
    post(later, 1, "C260331CA", march(20));
    // Only the first document gets a header, so the second has no remittance date to show.
    exec("Insert Into Billing..tbbillPostedDisbHeader (DocNumber, RemittanceDate) Values ('I260331CC', '2026-04-05')");

    // Each row as "doctor patient-or-day amount wtax charge net [extra]", and the totals of the
    // four amounts.
    struct Read {
        QStringList rows;
        QString totals;
    };
    // The arguments after the two dates are, in order, doctor, copy, patient type, grouping,
    // tender or kind, and posting state; those left off the end take the procedure's defaults.
    auto read = [&](const QString& args, const QStringList& extra = {}) {
        const db::Recordset rs =
            db.connection().execute(QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '03/01/2026', '03/31/2026', ") + args);
        Read out;
        db::Currency sums[4];
        const char* amounts[] = {"Amount", "WTax", "Charge", "NetAmount"};
        for (const auto& row : rs.rows()) {
            auto at = [&](const QString& name) { return row[size_t(rs.fieldIndex(name))]; };
            // Only the summaries have a Fees column. Their rows stand for several patients, so the
            // day of the month is printed in place of the IDNum.
            QStringList parts{at(QStringLiteral("ItemID")).text(), rs.hasField(QStringLiteral("Fees"))
                                                                       ? at(QStringLiteral("TransDay")).toDate().toString(QStringLiteral("dd"))
                                                                       : at(QStringLiteral("IDNum")).text()};
            for (int i = 0; i < 4; ++i) {
                parts << at(QLatin1String(amounts[i])).toCurrency().twoDecimals();
                // Sums the values as read, in currency, so that totals of differently grouped
                // reports can be compared exactly.
                sums[i] = sums[i] + at(QLatin1String(amounts[i])).toCurrency();
            }
            for (const QString& e : extra) {
                const db::Value v = at(e);
                parts << (v.isDate() ? v.toDate().toString(QStringLiteral("MM/dd")) : v.text());
            }
            out.rows << parts.join(QLatin1Char(' '));
        }
        for (const auto& s : sums)
            out.totals += s.twoDecimals() + QLatin1Char(' ');
        return out;
    };

    const Read card = read(QStringLiteral("'', 3, 'I', '', 'CD'"), {QStringLiteral("TenderDate"), QStringLiteral("ClearingDate")});
    EXPECT_EQ(card.rows, (QStringList{"D1 1001 1000.00 100.00 35.00 865.00 03/05 03/08", "D1 1001 80.00 8.00 2.80 69.20 03/05 03/08",
                                      "D2 1002 333.33 50.00 11.67 271.66 03/05 03/08"}));
    // D1's two fees merge: 1000.00 + 80.00 = 1080.00, with charges 35.00 + 2.80 = 37.80. The day
    // shown is 05, the earlier of the two.
    EXPECT_EQ(read(QStringLiteral("'', 3, 'I', 'D', 'CD'")).rows,
              (QStringList{"D1 05 1080.00 108.00 37.80 934.20", "D2 06 333.33 50.00 11.67 271.66"}));
    EXPECT_EQ(read(QStringLiteral("'', 3, 'I', 'D', 'CD'")).totals, card.totals);
    // By day, then by doctor within the day, whatever the hour of the lines.
    const Read daily = read(QStringLiteral("'', 3, 'I', 'Y', 'CD'"));
    EXPECT_EQ(daily.rows, (QStringList{"D1 05 1000.00 100.00 35.00 865.00", "D1 06 80.00 8.00 2.80 69.20",
                                       "D2 06 333.33 50.00 11.67 271.66"}));
    EXPECT_EQ(daily.totals, card.totals);
    EXPECT_EQ(read(QStringLiteral("'', 2, 'I', '', 'CD'")).rows.size(), 2u); // the bank copy: Dr Abad's
    EXPECT_EQ(read(QStringLiteral("'', 3, 'O', '', 'CD'")).rows, QStringList{"D1 P001 200.00 20.00 7.00 173.00"});
    EXPECT_EQ(read(QStringLiteral("'', 3, 'I', '', 'CH'")).rows, QStringList{"D1 1001 500.00 50.00 0.00 450.00"});

    // The accounting report: what was posted of the period, with its document and remittance date.
    const QStringList doc{QStringLiteral("DocNumber"), QStringLiteral("PostingDate"), QStringLiteral("RemittanceDate")};
    EXPECT_EQ(read(QStringLiteral("'', 3, 'I', '', 'CC', 'P'"), doc).rows,
              QStringList{"D1 1001 700.00 70.00 0.00 630.00 I260331CC 03/15 04/05"});
    // The row ends in a space because the remittance date is empty; trimming the expected text
    // would break the comparison.
    EXPECT_EQ(read(QStringLiteral("'', 3, 'C', 'D', 'CA', 'P'"), doc).rows, QStringList{"D2 09 120.00 18.00 0.00 102.00 C260331CA 03/20 "});
    EXPECT_TRUE(read(QStringLiteral("'', 3, 'I', '', 'CD', 'P'")).rows.isEmpty());
    // The posted transactions of one day: what was disbursed that day, by document.
    const db::Recordset day = db.connection().execute(
        QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '03/20/2026', '03/20/2026', '', 3, 'I', '', '', 'D'"));
    ASSERT_EQ(day.rows().size(), 1u);
    EXPECT_EQ(day["DocNumber"].text(), QLatin1String("C260331CA"));

    // The first three each hold one unknown code: tender, posting state, grouping. In the last,
    // every value is valid alone, but type C cannot be combined with card, since cash patients'
    // card fees are reported under I.
    for (const char* bad : {"'', 3, 'I', '', 'XX'", "'', 3, 'I', '', '', 'Q'", "'', 3, 'I', 'Z'", "'', 3, 'C', '', 'CD'"})
        EXPECT_THROW(read(QLatin1String(bad)), db::Error) << bad;
}

} // namespace
