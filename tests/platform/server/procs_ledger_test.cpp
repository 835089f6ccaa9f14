// The patient's ledger on the server: the confinement bill summed from the lines, the split
// among companies with the primary's share computed when read, the invoice stamps, the
// receivable information and the ledger's writes read back through it.
#include "platform/db/error.h"
#include "platform/server/demo/demo.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>

using testsupport::DemoDatabase;

namespace {

// Common ground for the ledger tests: the constructor builds encounter 399001 and the helpers read
// and write around it. The expected figures in the tests rest on its seven lines, so changing an
// amount here moves them all. Hospital side 10,000 - 1,500 - 2,000 = 6,500, doctors 2,500 - 500 =
// 2,000, benefit 3,000 + 400 = 3,400, leaving a balance of 5,100.
class LedgerProcTest : public testsupport::DbTest {
protected:
    LedgerProcTest()
    {
        // A fresh admission of a demo patient, registered as a receivable account, with one
        // line of every kind the bill adds up: a charge, a payment, a correction, a doctor's
        // fee and its payment, and the PHIC benefit on both sides.
        hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
        doctor = db.scalar(QStringLiteral("Select min(DoctorID) from Build_File..tbCoDoctor")).text();
        // This company becomes the admission's paying account and is stamped on each line. Being
        // the lowest number, it stays apart from the second company that the split test picks with
        // max.
        company = db.scalar(QStringLiteral("Select min(AccountNum) from Build_File..tbCoCompany where Class <> 'EMP'")).text();
        // The credit line of 20,000 is read back later through tbPatient2, and AccountNum decides
        // which invoice stamp counts as the primary's.
        exec(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum, Creditline) "
                            "values ('399001', '%1', '2026-02-01 08:00:00', '2026-02-05 14:00:00', '%2', 20000)")
                 .arg(hospNum, company));
        // This row is what makes the admission a receivable account. AccountStatus starts at 0, so
        // a later update to 2 shows.
        exec(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus) "
                            "values ('399001', '%1', '%2', 0)")
                 .arg(hospNum, company));
        line("RB", "", "D", "10000");
        line("PY", "", "C", "1500");
        line("RB", "", "D", "-2000"); // a correction
        // The fee, its payment and the doctors' benefit all carry side P, so their sign in the
        // bill comes from the revenue code: MD adds, FP and MP deduct.
        line("MD", doctor, "P", "2500");
        line("FP", doctor, "P", "500");
        // The hospital's part of the benefit names the revenue it reduces, RB, as its item, while
        // the doctors' part below names the doctor.
        line("MC", "RB", "C", "3000");
        line("MP", doctor, "P", "400");
    }

    db::Recordset open(const QString& sql) { return db.connection().open(sql); }
    void exec(const QString& sql) { db.connection().execute(sql); }
    // Posts one line on the admission, always dated 2026-02-05. The amount goes into the SQL
    // unquoted, so it must be plain number text such as -2000. The revenue code and the item are
    // quoted by the statement but not escaped.
    void line(const char* code, const QString& item, const char* side, const char* amount)
    {
        exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, "
                            "DrCr, AccountNum, TransDate) values ('I', '399001', '%1', '%2', '%3', %4, '%5', '%6', "
                            "'2026-02-05 12:00:00')")
                 .arg(hospNum, QLatin1String(code), item, QLatin1String(amount), QLatin1String(side), company));
    }
    // A null comes back as -999999 instead of 0, so a column that was not filled fails a
    // comparison with a real amount, even where zero is expected.
    double money(const db::Value& v) { return v.isNull() ? -999999 : v.toCurrency().toDouble(); }

    QString hospNum, doctor, company;
};

// Pins the three sums of the bill to figures worked out by hand, then compares their net with the
// account totals, which come from another procedure.
TEST_F(LedgerProcTest, ConfinementBillIsSummedFromTheLinesAndEndsAtTheAccountBalance)
{
    db::Recordset bill = open(QStringLiteral("Billing..sp_VELK_LoadConfinementBill '399001'"));
    ASSERT_FALSE(bill.eof());
    EXPECT_EQ(money(bill["HospitalBill"]), 6500.0); // 10,000 - 1,500 - 2,000
    EXPECT_EQ(money(bill["ProfFee"]), 2000.0);      // 2,500 - 500
    EXPECT_EQ(money(bill["Medicare"]), 3400.0);     // 3,000 + 400
    db::Recordset totals = open(QStringLiteral("Billing..sp_Suite_AccountTotals '399001'"));
    // The totals already have the benefit taken off, so the bill's side must subtract it: 6,500 +
    // 2,000 - 3,400 = 5,100.
    EXPECT_EQ(money(totals["HospitalBalance"]) + money(totals["MedicalFeeBalance"]), 6500.0 + 2000.0 - 3400.0);

    // An unknown number gives no row here, unlike the complete-bill procedures, which answer it
    // with a row of zeros.
    EXPECT_TRUE(open(QStringLiteral("Billing..sp_VELK_LoadConfinementBill 'NOSUCH'")).eof());
}

// The same equation as above, hospital bill plus fees less benefit equals balance, tried on each
// account in tbVelkMaster, the fixture's own included.
TEST_F(LedgerProcTest, EveryDemoAccountsBillEndsAtItsBalance)
{
    db::Recordset accounts = open(QStringLiteral("Select IDNum from Billing..tbVelkMaster"));
    int withBenefit = 0;
    for (; !accounts.eof(); accounts.moveNext()) {
        const QString n = accounts["IDNum"].text();
        db::Recordset bill = open(QStringLiteral("Billing..sp_VELK_LoadConfinementBill '%1'").arg(n));
        db::Recordset totals = open(QStringLiteral("Billing..sp_Suite_AccountTotals '%1'").arg(n));
        ASSERT_FALSE(bill.eof()) << n.toStdString();
        // Compared as whole ten-thousandths, so no floating-point rounding can hide or invent a
        // difference between the two procedures.
        EXPECT_EQ(bill["HospitalBill"].toCurrency().tenThousandths() + bill["ProfFee"].toCurrency().tenThousandths()
                      - bill["Medicare"].toCurrency().tenThousandths(),
                  totals["HospitalBalance"].toCurrency().tenThousandths() + totals["MedicalFeeBalance"].toCurrency().tenThousandths())
            << n.toStdString();
        // The bool adds 0 or 1, counting the accounts with a benefit. Without at least one of them
        // the subtraction above would go untested.
        withBenefit += bill["Medicare"].toCurrency().isPositive();
    }
    EXPECT_GT(withBenefit, 0) << "the demo carries PHIC lines";
}

// One row is expected per company in the split, the primary first. The primary's three amounts are
// what the others leave of the current balance, not what was stored for it.
TEST_F(LedgerProcTest, SplitRowsPrimaryFirstWithTheRemainderComputedWhenRead)
{
    EXPECT_TRUE(open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2 '399001'")).eof()) << "no split, no rows";

    // The highest company number, where the fixture took the lowest, so that slots 2 and 4 of the
    // split hold different accounts as long as two such companies exist.
    const QString other = db.scalar(QStringLiteral("Select max(AccountNum) from Build_File..tbCoCompany where Class <> 'EMP'")).text();
    // The stored 99999 for the primary must not come back. Its share is 5,100 - 1,000 - 500 =
    // 3,600: hospital 3,500 - 600 - 500 = 2,400 and doctors 1,600 - 400 - 0 = 1,200. Slot 3 is
    // left out, and the gap must produce no row. A hospital number as the primary account reads as
    // PERSONAL.
    exec(QStringLiteral("Insert into Billing..tbVelkMultipleCompanyMaster (IDNum, PrimaryAccount, PrimaryAccountAmount, "
                        "Account2, Amount2, HospBill2, ProfFee2, Account4, Amount4, HospBill4, ProfFee4) values "
                        "('399001', '%1', 99999, '%2', 1000, 600, 400, '%3', 500, 500, 0)")
             .arg(hospNum, other, company));
    // Flattens the recordset into strings with two decimals, so one comparison covers order,
    // number of rows and amounts. Invoice is checked as a column name but its value is left out.
    auto rows = [&] {
        std::vector<std::vector<QString>> out;
        db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2 '399001'"));
        // A non-fatal check is needed here: the ASSERT macros return without a value and do not
        // compile in a lambda that returns one.
        EXPECT_EQ(rs.fieldNames(), QStringList({"IsPrimary", "AccountNum", "Company", "Amount", "Invoice", "HospBill", "ProfFee"}));
        for (; !rs.eof(); rs.moveNext())
            out.push_back({rs["IsPrimary"].toBool() ? "1" : "0", rs["AccountNum"].text(), rs["Company"].text(),
                           QString::number(money(rs["Amount"]), 'f', 2), QString::number(money(rs["HospBill"]), 'f', 2),
                           QString::number(money(rs["ProfFee"]), 'f', 2)});
        return out;
    };
    const QString otherName = db.scalar(QStringLiteral("Select Company from Build_File..tbCoCompany where AccountNum = '%1'").arg(other)).text();
    const QString companyName = db.scalar(QStringLiteral("Select Company from Build_File..tbCoCompany where AccountNum = '%1'").arg(company)).text();
    // Balance 5,100.00: hospital 3,500.00, doctors 1,600.00 after the benefit.
    EXPECT_EQ(rows(), (std::vector<std::vector<QString>>{{"1", hospNum, "PERSONAL", "3600.00", "2400.00", "1200.00"},
                                                         {"0", other, otherName, "1000.00", "600.00", "400.00"},
                                                         {"0", company, companyName, "500.00", "500.00", "0.00"}}));
    // The balance grows to 5,800, and with 1,500 still held by the other two companies the
    // primary's share becomes 4,300.
    line("LB", "", "D", "700");
    // Index 3 is Amount in the vectors that rows() builds.
    EXPECT_EQ(rows()[0][3], "4300.00") << "the primary follows a new line";
    EXPECT_EQ(rows()[1][3], "1000.00") << "the others keep their stored shares";
}

TEST_F(LedgerProcTest, InvoiceNumberIsThePrimaryAccountsStampThatNoCancellationUndid)
{
    // Each call runs the query again, so the same lambda shows the state before the stamp, after
    // it and after the cancellation.
    auto invoice = [&] { return open(QStringLiteral("Select Billing.dbo.fn_GetInvoiceNumber('399001') as InvoiceNumber"))["InvoiceNumber"]; };
    EXPECT_TRUE(invoice().isNull());
    exec(QStringLiteral("Insert into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum) values ('00000901', 'I', '%1')").arg(company));
    // This stamp counts because its AccountNum is the admission's own paying account.
    exec(QStringLiteral("Insert into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum) values ('00000901', 'I', '399001', '%1')").arg(company));
    // A higher number on the same encounter, but for another account and with no row in the
    // invoice master. It must neither win over 901 now nor step in once 901 is cancelled.
    exec(QStringLiteral("Insert into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum) values ('00000902', 'I', '399001', 'OTHER')"));
    EXPECT_EQ(invoice().text(), "00000901");
    // Cancelling touches the master alone. The detail row stays, so the function has to look at
    // the master's status too.
    exec(QStringLiteral("Update Billing..tbVelkInvoiceMaster set Status = 'C' where InvoiceNumber = '00000901'"));
    EXPECT_TRUE(invoice().isNull()) << "a cancelled invoice is no stamp";
}

// Four separate writes go to different tables and must all come back in one row of the search
// procedure. Then a flag is cleared again, and a visit's remark is tried.
TEST_F(LedgerProcTest, EveryWriteRoundTripsThroughTheReceivableInformation)
{
    EXPECT_TRUE(open(QStringLiteral("BILLING..spVelk_SearchReceivableInfo '399002'")).eof()) << "not a receivable account";

    // The arguments are the encounter, the new account status and the employee. The call also
    // stamps the time and the user, both checked below.
    exec(QStringLiteral("Billing..spVelk_UpdateReceivableInfo '399001','2','DEMO'"));
    // The doubled apostrophe is SQL's escape and must be stored as a single one, as the comparison
    // further down expects.
    exec(QStringLiteral("Update Patient_Data..tbPatient2 Set Remarks ='O''BRIEN WILL PAY' WHERE Idnum = '399001'"));
    exec(QStringLiteral("Billing..sp_Velk_UpdateReceivableOtherInfo '399001','1'"));
    exec(QStringLiteral("Update Patient_Data..tbPatient set isAdjust = '1' where IDNum = '399001'"));
    db::Recordset info = open(QStringLiteral("BILLING..spVelk_SearchReceivableInfo '399001'"));
    ASSERT_FALSE(info.eof());
    EXPECT_EQ(info.fieldNames(), QStringList({"LastUpdateAR", "UserName", "AccountStatus", "Remarks", "lateCharges", "isAdjust"}));
    EXPECT_EQ(info["AccountStatus"].toLong(), 2);
    EXPECT_EQ(info["Remarks"].text(), "O'BRIEN WILL PAY");
    EXPECT_TRUE(info["lateCharges"].toBool());
    EXPECT_TRUE(info["isAdjust"].toBool());
    // The stamp is taken from the database's own clock, which the fixture holds at demoNow, so an
    // exact comparison is possible.
    EXPECT_EQ(info["LastUpdateAR"].toDate(), DemoDatabase::demoNow());
    // The write was given the employee's ID, but the search answers with the full name, first and
    // last joined by a space.
    const QString name = db.scalar(QStringLiteral("Select FirstName + ' ' + LastName from Password..tbPasswordMain where EmployeeID = 'DEMO'")).text();
    EXPECT_EQ(info["UserName"].text(), name);

    // Setting the flag to 1 and then back to 0 shows that the procedure stores its argument and
    // does not merely switch the flag on.
    exec(QStringLiteral("Billing..sp_Velk_UpdateReceivableOtherInfo '399001','0'"));
    EXPECT_FALSE(open(QStringLiteral("BILLING..spVelk_SearchReceivableInfo '399001'"))["lateCharges"].toBool());

    // A visit keeps the ledger's remarks in its own row.
    const QString visit = db.scalar(QStringLiteral("Select min(IDNum) from Billing..tbVelkMaster where IDNum like 'P%'")).text();
    // Without a visit among the receivable accounts the statements below would have no encounter
    // to work on, so the test stops here.
    ASSERT_FALSE(visit.isEmpty());
    exec(QStringLiteral("Update Patient_Data..tbOutPatient Set Remarks ='CALLED TWICE' WHERE Idnum = '%1'").arg(visit));
    EXPECT_EQ(open(QStringLiteral("BILLING..spVelk_SearchReceivableInfo '%1'").arg(visit))["Remarks"].text(), "CALLED TWICE");
}

// A recompute stores no bill: it renews the time and the user's name on the receivable row, while
// the bill is summed from the lines at each read. The test follows both, then the calls that must
// be refused.
TEST_F(LedgerProcTest, RecomputeRefreshesTheReceivableStampAndTheBillFollowsNewLines)
{
    auto bill = [&] {
        db::Recordset b = open(QStringLiteral("Billing..sp_VELK_LoadConfinementBill '399001'"));
        return money(b["HospitalBill"]) + money(b["ProfFee"]) - money(b["Medicare"]);
    };
    // Reads time and name as a pair, so that one comparison catches a refresh of the one without
    // the other.
    auto stamp = [&] {
        db::Recordset m = open(QStringLiteral("Select LastUpdateAR, UpdatedBy from Billing..tbVelkMaster where IDNum = '399001'"));
        return std::make_pair(m["LastUpdateAR"].toDate(), m["UpdatedBy"].text());
    };
    // Clears the time and plants a known name, so whatever the recompute writes, or leaves alone,
    // can be told apart.
    exec(QStringLiteral("Update Billing..tbVelkMaster set LastUpdateAR = NULL, UpdatedBy = 'EARLIER' where IDNum = '399001'"));
    // A log-out date on each login row means no session is open. The recompute takes no user
    // argument, so it depends on these rows for the name.
    exec(QStringLiteral("Update Billing..tbBilling_UserLogin set LogOutDate = '2026-03-16 09:00:00'"));

    // Nobody logged in: the time is refreshed and the stored name stays.
    exec(QStringLiteral("Billing..sp_VELK_RecomputeInPatient '399001'"));
    EXPECT_EQ(stamp(), std::make_pair(DemoDatabase::demoNow(), QStringLiteral("EARLIER")));

    const double before = bill();
    line("LB", "", "D", "700");
    // The clock moves on an hour before the second recompute. Otherwise its stamp would equal the
    // first one and prove nothing about the time.
    db.setNow(DemoDatabase::demoNow().addSecs(3600));
    // Opens a session for CLERK, whose name the next recompute must put in place of EARLIER.
    exec(QStringLiteral("Billing..SP_Billing_UserLogin '', 'CLERK', 'LOGIN', '', ''"));
    exec(QStringLiteral("Billing..sp_VELK_RecomputeInPatient '399001'"));
    // Exact equality of doubles holds because both balances, 5,100 and 5,800, are whole numbers.
    EXPECT_EQ(bill(), before + 700) << "the bill follows the new line";
    EXPECT_EQ(stamp(), std::make_pair(DemoDatabase::demoNow().addSecs(3600), QStringLiteral("CLERK")));

    // A visit takes the out-patient procedure; the other one refuses it, and a number that is
    // no encounter is named in the error. Nothing is stamped by a refusal.
    const QString visit = db.scalar(QStringLiteral("Select min(IDNum) from Billing..tbVelkMaster where IDNum like 'P%'")).text();
    ASSERT_FALSE(visit.isEmpty());
    exec(QStringLiteral("Billing..sp_VELK_RecomputeOutPatient '%1'").arg(visit));
    EXPECT_EQ(db.scalar(QStringLiteral("Select UpdatedBy from Billing..tbVelkMaster where IDNum = '%1'").arg(visit)).text(), "CLERK");
    // Puts the marker back after the accepted call, so that a refusal which stamped the row all
    // the same would show at the check after the loop.
    exec(QStringLiteral("Update Billing..tbVelkMaster set UpdatedBy = 'EARLIER' where IDNum = '%1'").arg(visit));
    // Four refusals: a visit given to the in-patient procedure, an admission given to the
    // out-patient one, an unknown number holding an apostrophe, and an empty number.
    for (const QString& bad : {QStringLiteral("Billing..sp_VELK_RecomputeInPatient '%1'").arg(visit),
                               QStringLiteral("Billing..sp_VELK_RecomputeOutPatient '399001'"),
                               QStringLiteral("Billing..sp_Velk_RecomputeInpatient 'NO''SUCH'"),
                               QStringLiteral("Billing..sp_VELK_RecomputeOutPatient ''")}) {
        try {
            exec(bad);
            ADD_FAILURE() << "accepted: " << bad.toStdString();
        } catch (const db::Error& e) {
            // Recovers the number from the statement itself. Cut at the quotes, section 1 to -2
            // drops the text before the first quote and after the last, giving NO''SUCH, and the
            // replace turns that into NO'SUCH. For the empty argument it gives an empty text, so
            // the error must contain a bare pair of quotes.
            const QString n = bad.section(QLatin1Char('\''), 1, -2).replace(QStringLiteral("''"), QStringLiteral("'"));
            EXPECT_TRUE(e.description().contains(QStringLiteral("'%1'").arg(n))) << e.description().toStdString();
        }
    }
    EXPECT_EQ(db.scalar(QStringLiteral("Select UpdatedBy from Billing..tbVelkMaster where IDNum = '%1'").arg(visit)).text(), "EARLIER");

    // An admission that is no receivable account has nothing kept to refresh: no error.
    exec(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate) values ('399002', '%1', '2026-03-01')").arg(hospNum));
    EXPECT_NO_THROW(exec(QStringLiteral("Billing..sp_VELK_RecomputeInPatient '399002'")));
    // Passing without an error must not mean that the recompute opened a receivable account on its
    // own.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkMaster"), QStringLiteral("IDNum = '399002'")), 0);
}

TEST_F(LedgerProcTest, LateChargesLogKeepsOneRowPerCallAndRefusesWhatItCannotKeep)
{
    // The demo brings log rows of its own, so the checks count from here and not from zero.
    const int before = db.count(QStringLiteral("Billing..tbVelkLateChargesLog"));
    exec(QStringLiteral("Billing..Velk_Save_LateChargesLog '399001', 'CLERK', 'OPEN'"));
    exec(QStringLiteral("Billing..Velk_Save_LateChargesLog '399001', 'DEMO', 'CLOSE'"));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkLateChargesLog")), before + 2);
    // LogID gives the order of the entries. LogDate could not, since both calls are stamped with
    // the same fixed time.
    db::Recordset last = open(QStringLiteral("Select top 1 * from Billing..tbVelkLateChargesLog where IDNum = '399001' order by LogID desc"));
    EXPECT_EQ(last["UserID"].text(), "DEMO");
    EXPECT_EQ(last["Action"].text(), "CLOSE");
    EXPECT_EQ(last["LogDate"].toDate(), DemoDatabase::demoNow());

    // Refused are an action other than OPEN or CLOSE, a flag other than 0 or 1, and an unknown
    // encounter in either procedure.
    for (const char* bad : {"Billing..Velk_Save_LateChargesLog '399001', 'DEMO', 'MAYBE'",
                            "Billing..Velk_Save_LateChargesLog 'NOSUCH', 'DEMO', 'OPEN'",
                            "Billing..sp_Velk_UpdateReceivableOtherInfo '399001','2'",
                            "Billing..sp_Velk_UpdateReceivableOtherInfo 'NOSUCH','1'"})
        EXPECT_THROW(exec(QLatin1String(bad)), db::Error) << bad;
    // Still two more than at the start: the refused log calls left no row behind.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkLateChargesLog")), before + 2);
}

TEST_F(LedgerProcTest, Patient2HasARowForEveryEncounterAndItsCreditLineIsTheAdmissions)
{
    // The fixture inserted 399001 into tbPatient alone, yet it must be counted in tbPatient2 as
    // well, so the row there appears without a separate insert.
    EXPECT_EQ(db.count(QStringLiteral("Patient_Data..tbPatient2")),
              db.count(QStringLiteral("Patient_Data..tbPatient")) + db.count(QStringLiteral("Patient_Data..tbOutPatient")));
    EXPECT_EQ(money(db.scalar(QStringLiteral("Select CreditLine from Patient_Data..tbPatient2 where IDNum = '399001'"))), 20000.0);
    // Written through tbPatient2 and read from tbPatient on the next line: the two names must
    // stand for one credit line, not two copies that can drift apart.
    exec(QStringLiteral("Update Patient_Data..tbPatient2 set CreditLine = 35000 where IDNum = '399001'"));
    EXPECT_EQ(money(db.scalar(QStringLiteral("Select Creditline from Patient_Data..tbPatient where IDNum = '399001'"))), 35000.0);
    exec(QStringLiteral("Update Patient_Data..tbPatient2 set Remarks = 'X' where IDNum = '399001'"));
    EXPECT_EQ(money(db.scalar(QStringLiteral("Select Creditline from Patient_Data..tbPatient where IDNum = '399001'"))), 35000.0)
        << "a remarks save leaves the credit line alone";
}

TEST_F(LedgerProcTest, DemoCarriesWhatTheLedgerShows)
{
    EXPECT_GT(db.count(QStringLiteral("Billing..tbVelkMultipleCompanyMaster")), 0);
    // Each split has to be matched by an encounter flagged isMultiple, admission or visit. The
    // comparison is by number only.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkMultipleCompanyMaster")),
              db.count(QStringLiteral("Patient_Data..tbPatient"), QStringLiteral("isMultiple = 1"))
                  + db.count(QStringLiteral("Patient_Data..tbOutPatient"), QStringLiteral("isMultiple = 1")));
    EXPECT_GT(db.count(QStringLiteral("Billing..tbVelkInvoiceDetail")), 0);
    EXPECT_GT(db.count(QStringLiteral("Billing..tbVelkMaster"), QStringLiteral("LateCharges = 1")), 0);
    // At least as many and not equal, because an account whose late charges were closed again
    // keeps its OPEN entry in the log.
    EXPECT_GE(db.count(QStringLiteral("Billing..tbVelkLateChargesLog"), QStringLiteral("Action = 'OPEN'")),
              db.count(QStringLiteral("Billing..tbVelkMaster"), QStringLiteral("LateCharges = 1")));
    EXPECT_GT(db.count(QStringLiteral("Patient_Data..tbPatient2"), QStringLiteral("Remarks is not null")), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkMaster V join Patient_Data..tbMaster M on M.HospNum = V.HospNum"),
                       QStringLiteral("M.PatientStatus = 'B'")) > 0,
              true);
}

TEST_F(LedgerProcTest, TheLedgersDemoDressesOnlyItsOwnPatients)
{
    // The patients before the ledger's own keep the rows they had: no split, benefit line,
    // flag, late charge or remark of the ledger lands on them.
    const int before = 100000 + DemoDatabase::kPatients + server::demoFamilyPatients(DemoDatabase::kPatients);
    // Hospital numbers are text, so they are padded to eight digits to make text order agree with
    // number order. If before were 100250, first would be 00100251.
    const QString first = QStringLiteral("%1").arg(before + 1, 8, 10, QLatin1Char('0'));
    // Counting from first upwards must give exactly the ledger's own patients, which also shows
    // that nobody is numbered after them.
    EXPECT_EQ(db.count(QStringLiteral("Patient_Data..tbMaster"), QStringLiteral("HospNum >= '%1'").arg(first)),
              server::demoLedgerPatients(DemoDatabase::kPatients));
    // One kind of row the ledger's demo adds. Each table expression must give the alias V to a
    // table having both IDNum and HospNum, because the loop adds conditions on these two. Kinds
    // with shown set to false may have no rows at all.
    struct Case {
        const char* what;
        QString table, where;
        bool shown; // the demo is sure to have one
    } cases[] = {
        {"split", "Billing..tbVelkMultipleCompanyMaster X join Billing..tbVelkMaster V on V.IDNum = X.IDNum", "1 = 1", true},
        {"split admission", "Patient_Data..tbPatient V", "V.isMultiple = 1", false},
        {"split visit", "Patient_Data..tbOutPatient V", "V.isMultiple = 1", false},
        {"benefit line", "Billing..tbVelkTransactions V", "V.RevenueID in ('MC', 'MP')", true},
        {"bad debt", "Patient_Data..tbPatient V", "V.BadDebt = 1", false},
        {"bad debt of a visit", "Patient_Data..tbOutPatient V", "V.BadDebt = 1", false},
        {"adjustment", "Patient_Data..tbPatient V", "V.isAdjust = 1", false},
        {"adjustment of a visit", "Patient_Data..tbOutPatient V", "V.isAdjust = 1", false},
        {"late charges", "Billing..tbVelkMaster V", "V.LateCharges = 1", true},
        {"late-charges log", "Billing..tbVelkLateChargesLog L join Billing..tbVelkMaster V on V.IDNum = L.IDNum", "1 = 1", true},
        {"remark", "Patient_Data..tbPatient2 P join Billing..tbVelkMaster V on V.IDNum = P.IDNum", "P.Remarks is not null", true},
        {"remark of a visit", "Patient_Data..tbOutPatient V", "V.Remarks is not null", false},
    };
    for (const Case& c : cases) {
        // The fixture's own admission aside.
        const QString where = QStringLiteral("(%1) and V.IDNum <> '399001'").arg(c.where);
        // Counts the kind over all patients first. The parentheses around the case's condition
        // keep the added exclusion valid for the whole of it.
        const int all = db.count(c.table, where);
        if (c.shown) {
            EXPECT_GT(all, 0) << c.what;
        }
        // The same count limited to the ledger's own patients must not be smaller. One row on an
        // earlier patient would make the two differ.
        EXPECT_EQ(db.count(c.table, QStringLiteral("%1 and V.HospNum >= '%2'").arg(where, first)), all) << c.what;
    }
    // The flags are optional one by one in the table above, but bad debt and adjustment together
    // must turn up at least once.
    EXPECT_GT(db.count(QStringLiteral("Patient_Data..tbPatient V"), QStringLiteral("V.BadDebt = 1 or V.isAdjust = 1"))
                  + db.count(QStringLiteral("Patient_Data..tbOutPatient V"), QStringLiteral("V.BadDebt = 1 or V.isAdjust = 1")),
              0);
    EXPECT_GT(db.count(QStringLiteral("Billing..tbVelkMaster V join Patient_Data..tbMaster M on M.HospNum = V.HospNum"),
                       QStringLiteral("M.PatientStatus = 'B' and M.HospNum >= '%1'").arg(first)),
              0)
        << "a blocklisted patient of the ledger's own owes";
}

} // namespace

namespace {

// A visit of the fixture's patient with lines on both sides, carried into the admission the
// way the consolidation carries it: the inverse of each line on the visit, the line again on
// the admission, both naming the other encounter, and the link set.
class ConsolidationProcTest : public LedgerProcTest {
protected:
    // The base constructor has already run, so patient, doctor and company are set. The five lines
    // give the visit a hospital balance of 1,250.50 + 480 - 300 - 250.50 = 1,180 and doctors' fees
    // of 900.
    ConsolidationProcTest()
    {
        exec(QStringLiteral("Insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                            "values ('P399001', '%1', '2026-01-20 09:00:00', '2026-01-20 11:00:00', '%2')")
                 .arg(hospNum, company));
        visitLine("LB", "D", "1250.50", "");
        visitLine("PH", "D", "480", "");
        visitLine("PY", "C", "300", "");
        visitLine("MD", "P", "900", doctor);
        visitLine("LB", "D", "-250.50", ""); // a correction, carried with the rest
    }
    // The counterpart of line() for the visit. CarriedIDNum stays null, which marks a line as an
    // original and is how consolidate() finds what to carry.
    void visitLine(const char* code, const char* side, const char* amount, const QString& item)
    {
        exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                            "Amount, DrCr, AccountNum, TransDate) values ('O', 'P399001', '%1', 'C77AR', '%2', '%3', %4, "
                            "'%5', '%6', '2026-01-20 10:00:00')")
                 .arg(hospNum, QLatin1String(code), item, QLatin1String(amount), QLatin1String(side), company));
    }
    // Safe to run again after an undo, since only originals are selected and carried lines are
    // passed over.
    void consolidate()
    {
        const QString columns = QStringLiteral("HospNum, RefNum, RevenueID, ItemID, Quantity, DrCr, AccountNum, TransDate");
        // The inverse lines get CarriedIDNum at once, so the next statement, reading the same
        // visit, does not pick them up. Without that each amount and its inverse would both be
        // carried, adding nothing to the admission.
        exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, %1, Amount, CarriedIDNum) "
                            "Select 'O', IDNum, %1, -Amount, '399001' From Billing..tbVelkTransactions "
                            "Where IDNum = 'P399001' And CarriedIDNum is null")
                 .arg(columns));
        // The second copy keeps its sign but changes patient type and encounter, and names the
        // visit as its source.
        exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, %1, Amount, CarriedIDNum) "
                            "Select 'I', '399001', %1, Amount, 'P399001' From Billing..tbVelkTransactions "
                            "Where IDNum = 'P399001' And CarriedIDNum is null")
                 .arg(columns));
        // The link sits on the admission, not on the visit, which is why the check and the undo
        // are called with the admission's number.
        exec(QStringLiteral("Update Patient_Data..tbPatient set OPDIdnum = 'P399001' where IDNum = '399001'"));
    }
    // Hospital bill and doctors' fees after every deduction, as the reminder letter reads them.
    std::pair<double, double> balances(const QString& idnum)
    {
        // Relies on both procedures giving a row for any number, as the NOSUCH case below
        // confirms, so eof is not tested first.
        return {money(open(QStringLiteral("Billing..sp_VELK_ComputeCompleteHospitalBill '%1'").arg(idnum))["HospitalBillSummarized"]),
                money(open(QStringLiteral("Billing..sp_VELK_ComputeCompleteMedicalFee '%1'").arg(idnum))["MedicalFeeSummarized"])};
    }
    // The procedure answers by the presence of a row. Its columns are not looked at.
    bool consolidated() { return !open(QStringLiteral("Billing..sp_Billing_CheckIfConsolidated '399001'")).eof(); }
};

} // namespace

TEST_F(ConsolidationProcTest, CompleteBillsAreTheBalancesAfterEveryDeduction)
{
    // Hospital 6,500.00 less the 3,000.00 benefit; doctors 2,000.00 less 400.00.
    EXPECT_EQ(balances(QStringLiteral("399001")), std::make_pair(3500.0, 1600.0));
    // A visit works without a row in tbVelkMaster: hospital 1,180 after the payment and the
    // correction, doctors 900 with nothing paid.
    EXPECT_EQ(balances(QStringLiteral("P399001")), std::make_pair(1180.0, 900.0));
    EXPECT_EQ(balances(QStringLiteral("NOSUCH")), std::make_pair(0.0, 0.0)) << "one row of zeros, never none";
}

// Takes both encounters through a consolidation and back, twice, comparing with the balances noted
// at the start.
TEST_F(ConsolidationProcTest, UnconsolidatingRestoresBothBalancesExactlyAndClearsTheLink)
{
    const auto admission = balances(QStringLiteral("399001"));
    const auto visit = balances(QStringLiteral("P399001"));
    EXPECT_FALSE(consolidated());
    consolidate();
    ASSERT_TRUE(consolidated());
    // Each original on the visit is now met by its inverse, so both sides come to zero although no
    // line was deleted.
    EXPECT_EQ(balances(QStringLiteral("P399001")), std::make_pair(0.0, 0.0));
    // The admission takes over the visit's balances: 3,500 + 1,180 = 4,680 for the hospital and
    // 1,600 + 900 = 2,500 for the doctors.
    EXPECT_EQ(balances(QStringLiteral("399001")), std::make_pair(admission.first + visit.first, admission.second + visit.second));
    const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));

    exec(QStringLiteral("Billing..sp_BILLING_UnConsolidate '399001', '%1', 'DEMO'").arg(hospNum));
    EXPECT_FALSE(consolidated());
    EXPECT_EQ(balances(QStringLiteral("399001")), admission);
    EXPECT_EQ(balances(QStringLiteral("P399001")), visit);
    // Nothing stored was rewritten: four kinds of carried line (the two LB lines net to one),
    // each reversed on the admission and posted again on the visit.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines + 8);
    // The undo signs its lines with the user it was given, while consolidate() sets no UserID, so
    // this finds only what the undo posted on the visit. LB comes back as one line of 1,000, next
    // to PH, PY and MD.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = 'P399001' and UserID = 'DEMO' "
                                                                                     "and CarriedIDNum = '399001'")),
              4);

    // Carried again and undone again: the second round reverses only what the second carried.
    consolidate();
    // The lines of the first round are still in the table at this point, and must not disturb the
    // result.
    exec(QStringLiteral("Billing..sp_BILLING_UnConsolidate '399001', '%1', 'DEMO'").arg(hospNum));
    EXPECT_EQ(balances(QStringLiteral("399001")), admission);
    EXPECT_EQ(balances(QStringLiteral("P399001")), visit);
}

TEST_F(ConsolidationProcTest, UnconsolidateRefusesWhatItCannotUndoAndLeavesEverythingAsItWas)
{
    EXPECT_TRUE(open(QStringLiteral("Billing..sp_Billing_CheckIfConsolidated 'P399001'")).eof());
    const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
    // Neither call has a consolidation to undo: the admission is not linked yet, and the second
    // number is the visit's.
    for (const QString& bad : {QStringLiteral("Billing..sp_BILLING_UnConsolidate '399001', '%1', 'DEMO'").arg(hospNum),
                               QStringLiteral("Billing..sp_BILLING_UnConsolidate 'P399001', '%1', 'DEMO'").arg(hospNum)})
        EXPECT_THROW(exec(bad), db::Error) << bad.toStdString();
    consolidate();
    const int carried = db.count(QStringLiteral("Billing..tbVelkTransactions"));
    // The consolidation exists now, so the only thing wrong is the hospital number, which must
    // belong to the admission's patient.
    EXPECT_THROW(exec(QStringLiteral("Billing..sp_BILLING_UnConsolidate '399001', 'OTHER', 'DEMO'")), db::Error)
        << "another patient's number";
    EXPECT_TRUE(consolidated());
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), carried);
    // Makes sure the consolidation had really posted lines, ten in all with five inverses and five
    // copies, so the unchanged count above means something.
    EXPECT_GT(carried, lines);
}

// A doctor's fee carried from the visit and paid on the admission since stays paid: taking the
// fee back to the visit would leave less of it than was paid (the admission's fee is 1,600.00
// open before, the visit's 900.00 carried makes it 2,500.00).
TEST_F(ConsolidationProcTest, UnconsolidateLeavesNoFeeBelowWhatWasPaidOnIt)
{
    // Both sides of the limit. After 1,600.01 only 899.99 of the 2,500 is open, less than the 900
    // due back to the visit, so the undo is refused. After 1,600 exactly 900 is left, and it goes
    // through.
    const struct {
        const char* paidSince;
        bool refused;
    } cases[] = {{"1600.01", true}, {"2500", true}, {"1600", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paidSince);
        consolidate();
        // The payment gets a RefNum of its own, so that it can be deleted later without touching
        // the fixture's FP line.
        exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, "
                            "DrCr, AccountNum, TransDate) values ('I', '399001', '%1', 'OR901', 'FP', '%2', %3, 'P', '%4', "
                            "'2026-02-06 12:00:00')")
                 .arg(hospNum, doctor, QLatin1String(c.paidSince), company));
        // Counted after the payment is posted, so that a refused undo must leave exactly this
        // number.
        const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
        const auto undo = [&] { exec(QStringLiteral("Billing..sp_BILLING_UnConsolidate '399001', '%1', 'DEMO'").arg(hospNum)); };
        if (c.refused) {
            try {
                undo();
                ADD_FAILURE() << "unconsolidated";
            } catch (const db::Error& e) {
                // The text is checked as well, since an error raised for some other reason would
                // otherwise pass for this refusal.
                EXPECT_TRUE(e.description().contains(QStringLiteral("below what was paid on it"))) << e.description().toStdString();
            }
            EXPECT_TRUE(consolidated());
            EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines);
            // With the payment gone the same undo must succeed, which shows that the payment alone
            // stood in its way. It also clears the link for the next case.
            exec(QStringLiteral("Delete From Billing..tbVelkTransactions Where RefNum = 'OR901'"));
            undo();
        } else {
            undo();
            EXPECT_FALSE(consolidated());
            // The admission's own fee of 1,600 is now fully paid, and the visit has its 900 back.
            EXPECT_EQ(balances(QStringLiteral("399001")).second, 0.0);
            exec(QStringLiteral("Delete From Billing..tbVelkTransactions Where RefNum = 'OR901'"));
        }
        // Removes what the round carried and leaves the originals, whose CarriedIDNum is null, so
        // each case starts from the same lines.
        exec(QStringLiteral("Delete From Billing..tbVelkTransactions Where CarriedIDNum is not null"));
    }
}

// A receipt's payment on the visit, carried into the admission and given back there in part
// since: undoing the consolidation would take the whole payment back to the visit and leave the
// admission with the give-back alone, the receipt paying it less than nothing.
TEST_F(ConsolidationProcTest, UnconsolidateLeavesNoReceiptGivingBackMoreThanItPaidOnTheAdmission)
{
    // The receipt itself, for 1,000. The payment lines below refer to it by RefNum.
    exec(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, Status) "
                        "values ('OR555', '2026-01-20', 1000, '%1', '')").arg(company));
    // Posts a line of receipt OR555 on either encounter. A negative amount is a give-back.
    const auto payment = [&](const char* idnum, const char* amount) {
        exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, "
                            "DrCr, AccountNum, TransDate) values ('O', '%1', '%2', 'OR555', 'CP', 'P01', %3, 'C', '%4', "
                            "'2026-01-21 10:00:00')")
                 .arg(QLatin1String(idnum), hospNum, QLatin1String(amount), company));
    };
    // Posted once, before the loop. It is an original line of the visit, so each consolidate()
    // below carries it again.
    payment("P399001", "400");
    // The receipt has 400 carried to the admission. After a give-back of 0.01 it stands at 399.99,
    // and taking 400 back would leave -0.01, so even one cent is refused. With 0 the receipt ends
    // at exactly nothing there, which is allowed.
    const struct {
        const char* givenBack;
        bool refused;
    } cases[] = {{"-0.01", true}, {"-400", true}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.givenBack);
        consolidate();
        payment("399001", c.givenBack);
        const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
        const auto undo = [&] { exec(QStringLiteral("Billing..sp_BILLING_UnConsolidate '399001', '%1', 'DEMO'").arg(hospNum)); };
        if (c.refused) {
            EXPECT_THROW(undo(), db::Error);
            EXPECT_TRUE(consolidated());
            EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines);
        } else {
            undo();
            EXPECT_FALSE(consolidated());
        }
        // Deletes the give-back only. The conditions spare the visit's original payment, which the
        // next case needs, and the carried copies go with the next statement.
        exec(QStringLiteral("Delete From Billing..tbVelkTransactions Where IDNum = '399001' And RefNum = 'OR555' And CarriedIDNum is null"));
        exec(QStringLiteral("Delete From Billing..tbVelkTransactions Where CarriedIDNum is not null"));
        // A refused undo leaves the link set, and this loop does not repeat the undo afterwards,
        // so the link has to be cleared by hand before the next case.
        exec(QStringLiteral("Update Patient_Data..tbPatient Set OPDIdnum = NULL Where IDNum = '399001'"));
    }
}

// One procedure takes either kind of number. The expected rows are built from the tables directly,
// so the test does not depend on particular demo names.
TEST_F(LedgerProcTest, AccountNameAnswersACompanyCodeAndAHospitalNumber)
{
    // An unknown code gives an empty list, which cannot be confused with a found row, as that has
    // three entries even when they are blank. Officer and Position are checked by column name
    // only.
    auto row = [&](const QString& code) {
        db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_GetAccountName '%1'").arg(code));
        EXPECT_EQ(rs.fieldNames(), QStringList({"Company", "Address", "Status", "Officer", "Position"}));
        return rs.eof() ? QStringList() : QStringList{rs["Company"].text(), rs["Address"].text(), rs["Status"].text()};
    };
    const db::Recordset c = open(QStringLiteral("Select C.Company, C.Housestreet, C.Barangay, A.Town, A.Province, C.Status "
                                                "From Build_File..tbCoCompany C Left Join Build_File..tbcoAddress A "
                                                "On A.ZipCode = C.ZipCode Where C.AccountNum = '%1'")
                                     .arg(company));
    // join() does not skip empty parts, so this expected text matches only while the company has
    // street, barangay, town and province filled in.
    const QString address = QStringList{c["Housestreet"].text(), c["Barangay"].text(), c["Town"].text(), c["Province"].text()}
                                .join(QStringLiteral(", "));
    EXPECT_EQ(row(company), QStringList({c["Company"].text(), address, c["Status"].text()}));

    // A hospital number: the patient's usual paying account, else PERSONAL at the patient's address.
    exec(QStringLiteral("Update Patient_Data..tbMaster set AccountNum = '%1' where HospNum = '%2'").arg(company, hospNum));
    // With a company as the usual paying account, the hospital number must answer exactly as the
    // company's own code does.
    EXPECT_EQ(row(hospNum), row(company));
    // The patient now pays for himself, as his account is his own hospital number. The empty
    // barangay must drop out of the address without leaving a stray comma, and the apostrophe must
    // survive.
    exec(QStringLiteral("Update Patient_Data..tbMaster set AccountNum = '%1', Housestreet = '12 O''HARA ST.', Barangay = '' "
                        "where HospNum = '%1'")
             .arg(hospNum));
    const db::Recordset z = open(QStringLiteral("Select A.Town, A.Province From Patient_Data..tbMaster M Join "
                                                "Build_File..tbcoAddress A On A.ZipCode = M.ZipCode Where M.HospNum = '%1'")
                                     .arg(hospNum));
    // The inner join gives no row when the patient's zip code is not in the address table, and
    // then there would be no town or province to compare with.
    ASSERT_FALSE(z.eof());
    EXPECT_EQ(row(hospNum), QStringList({"PERSONAL", QStringLiteral("12 O'HARA ST., %1, %2").arg(z["Town"].text(), z["Province"].text()), ""}));
    EXPECT_TRUE(row(QStringLiteral("NOSUCH")).isEmpty());
}
