// The procedures and views behind the shell's reports: the document look-up, the consolidated
// receivables of a patient, and the Billing views the report files read.
#include "platform/db/error.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>
#include <map>

namespace {

class ReportShellProcsTest : public testsupport::DbTest {
protected:
    db::Recordset open(const QString& sql) { return db.connection().open(sql); }

    // A charge slip of the demo data: its reference and the admission it belongs to.
    std::pair<QString, QString> someSlip()
    {
        db::Recordset rs = open(QStringLiteral("Select top 1 RefNum, IDNum From Billing..tbVelkTransactions "
                                               "Where RefNum Like 'C%AR' Order By LineID"));
        EXPECT_FALSE(rs.eof());
        return {rs["RefNum"].toString(), rs["IDNum"].toString()};
    }
};

TEST_F(ReportShellProcsTest, SearchRefNumFindsADocumentByItsReferenceOnly)
{
    const auto [slip, idnum] = someSlip();
    db::Recordset found = open(QStringLiteral("Billing..sp_VELK_SearchRefNum '%1'").arg(slip));
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(found["RefNum"].toString(), slip);
    EXPECT_EQ(found["IDNum"].toString(), idnum);

    // The look-up compares without regard to case, as the hospital server does.
    EXPECT_EQ(open(QStringLiteral("Billing..sp_VELK_SearchRefNum '%1'").arg(slip.toLower())).recordCount(), 1);

    // A receipt of the demo's collections is a document too.
    db::Recordset receipt = open(QStringLiteral("Select top 1 RefNum From Billing..tbVelkTransactions Where RevenueID = 'CP'"));
    ASSERT_FALSE(receipt.eof());
    EXPECT_GE(open(QStringLiteral("Billing..sp_VELK_SearchRefNum '%1'").arg(receipt["RefNum"].toString())).recordCount(), 1);

    // No document: an unknown number, and a blank one (lines posted without a reference
    // carry an empty one, but that names no document).
    ASSERT_GT(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("isnull(RefNum, '') = ''")), 0);
    for (const char* none : {"'C999999AR'", "''", "'   '", ""})
        EXPECT_TRUE(open(QStringLiteral("Billing..sp_VELK_SearchRefNum %1").arg(QLatin1String(none))).eof()) << none;
}

TEST_F(ReportShellProcsTest, ConsolidatedARHoldsEveryReceivableAccountOfThePatientWithItsBalances)
{
    // A patient with more than one receivable account.
    db::Recordset who = open(QStringLiteral("Select HospNum, count(*) as n From Billing..tbVelkMaster Group By HospNum "
                                            "Having count(*) > 1 Order By HospNum"));
    ASSERT_FALSE(who.eof()) << "the demo has a patient with two receivable accounts";
    const QString hospNum = who["HospNum"].toString();
    const int accounts = int(who["n"].toLong());

    db.connection().execute(QStringLiteral("Billing..sp_Velk_RepConsolidatedPatientsAR '%1'").arg(hospNum));
    db::Recordset rows = open(QStringLiteral("Select * From Billing..tbVelkRepConsolidatedAR Order By IDNum"));
    ASSERT_EQ(rows.recordCount(), accounts);
    for (; !rows.eof(); rows.moveNext()) {
        EXPECT_EQ(rows["HospNum"].toString(), hospNum);
        const QString idnum = rows["IDNum"].toString();
        // The balances agree with the suite's own account totals, summed independently.
        db::Recordset totals = open(QStringLiteral("Billing..sp_Suite_AccountTotals '%1'").arg(idnum));
        EXPECT_EQ(rows["HospitalBill"].toCurrency(), totals["HospitalBill"].toCurrency()) << idnum.toStdString();
        EXPECT_EQ(rows["HospitalBalance"].toCurrency(), totals["HospitalBalance"].toCurrency()) << idnum.toStdString();
        EXPECT_EQ(rows["MedicalFeeBalance"].toCurrency(), totals["MedicalFeeBalance"].toCurrency()) << idnum.toStdString();
        EXPECT_EQ(rows["Balance"].toCurrency().tenThousandths(),
                  totals["HospitalBalance"].toCurrency().tenThousandths() + totals["MedicalFeeBalance"].toCurrency().tenThousandths());
        EXPECT_EQ(rows["HospitalBill"].toCurrency().tenThousandths() - rows["HospitalCredits"].toCurrency().tenThousandths(),
                  rows["HospitalBalance"].toCurrency().tenThousandths());
        EXPECT_EQ(rows["PatientType"].toString(), idnum.startsWith('P') ? "OUT-PATIENT" : "IN-PATIENT");
        EXPECT_TRUE(rows["AdmDate"].isDate());
        const QString status = rows["AccountStatus"].toString();
        EXPECT_TRUE(status == "O.K." || status == "D.A." || status == "B.D.") << status.toStdString();
        EXPECT_FALSE(rows["AccountName"].toString().isEmpty());
        EXPECT_FALSE(rows["PatientName"].toString().trimmed().isEmpty());
    }

    // The next call replaces the rows; a patient without receivable accounts leaves none.
    db.connection().execute(QStringLiteral("Billing..sp_Velk_RepConsolidatedPatientsAR 'NOBODY'"));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkRepConsolidatedAR")), 0);
}

TEST_F(ReportShellProcsTest, ConsolidatedARSumsTheSidesOfAKnownAccount)
{
    // A small account of its own: two charges, a payment, a correction, a doctor's fee and a
    // payment of it.
    db.server().execute(QStringLiteral(
        "Insert into Billing..tbVelkMaster (IDNum, HospNum, AdmDate, AccountNum, AccountStatus) "
        "values ('999001', '00100001', '2026-01-05', '00100001', 2)"));
    auto charge = [&](const char* code, const char* side, const char* amount, const char* item = "") {
        db.connection().execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '999001', '00100001', 'C900AR', '%1', '%4', "
                                               "'1', '%3', 'DEMO', '', '%2'")
                                    .arg(QLatin1String(code), QLatin1String(side), QLatin1String(amount), QLatin1String(item)));
    };
    charge("LB", "D", "1500.50");
    charge("XR", "D", "800");
    charge("XR", "D", "-800");   // a correction
    charge("PY", "C", "1000.25");
    charge("MD", "P", "3000", "D001");
    charge("FP", "P", "1200", "D001");
    db.connection().execute(QStringLiteral("Billing..sp_Velk_RepConsolidatedPatientsAR '00100001'"));
    db::Recordset r = open(QStringLiteral("Select * From Billing..tbVelkRepConsolidatedAR Where IDNum = '999001'"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r["HospitalBill"].toCurrency(), db::Value(1500.50).toCurrency());
    EXPECT_EQ(r["HospitalCredits"].toCurrency(), db::Value(1000.25).toCurrency());
    EXPECT_EQ(r["HospitalBalance"].toCurrency(), db::Value(500.25).toCurrency());
    EXPECT_EQ(r["MedicalFeeBalance"].toCurrency(), db::Value(1800.0).toCurrency());
    EXPECT_EQ(r["Balance"].toCurrency(), db::Value(2300.25).toCurrency());
    EXPECT_EQ(r["AccountStatus"].toString(), "B.D.");
    EXPECT_EQ(r["AccountName"].toString(), "PERSONAL");
    EXPECT_EQ(r["PatientType"].toString(), "IN-PATIENT");
}

TEST_F(ReportShellProcsTest, BillingViewsReachTheOtherDatabases)
{
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbCoCompany")), db.count(QStringLiteral("Build_File..tbCoCompany")));
    EXPECT_EQ(db.count(QStringLiteral("Billing..vwVelkReportLines")), db.count(QStringLiteral("Billing..tbVelkTransactions")));

    // A charge line with its names: the patient's, the item's, the paying account's.
    db::Recordset line = open(QStringLiteral(
        "Select top 1 * From Billing..vwVelkReportLines Where RevenueID = 'LB' And ItemID <> '' Order By LineID"));
    ASSERT_FALSE(line.eof());
    const QString hospNum = line["HospNum"].toString();
    db::Recordset master = open(QStringLiteral("Select LastName, FirstName From Patient_Data..tbMaster Where HospNum = '%1'").arg(hospNum));
    EXPECT_TRUE(line["PatientName"].toString().startsWith(master["LastName"].toString() + ", " + master["FirstName"].toString()));
    db::Recordset item = open(QStringLiteral("Select ItemName From Build_File..tbCoRevenueItem Where RevenueID = 'LB' And ItemID = '%1'")
                                  .arg(line["ItemID"].toString()));
    if (!item.eof()) {
        EXPECT_EQ(line["Description"].toString(), item["ItemName"].toString());
    }
    EXPECT_EQ(line["BillPart"].toString(), "HOSPITAL BILL");
    EXPECT_TRUE(line["TransDate"].isDate()) << "the view keeps the column's date type";
    EXPECT_EQ(line["Amount"].type(), db::VarType::Currency);

    // A doctor's line names the doctor.
    db::Recordset fee = open(QStringLiteral("Select top 1 * From Billing..vwVelkReportLines Where RevenueID = 'MD'"));
    ASSERT_FALSE(fee.eof());
    EXPECT_TRUE(fee["Description"].toString().startsWith("DR. ")) << fee["Description"].toString().toStdString();
    EXPECT_EQ(fee["BillPart"].toString(), "PROF. FEE");
}

} // namespace
