/*
 * Checks the demo database itself: that the codes its records use exist in the code lists, and
 * that two databases built separately get the same lists. The coverage checks count the rows whose
 * code has no match, so 0 is the good result and a failure tells how many rows are affected.
 */
#include "support/db_fixture.h"

using testsupport::DbTest;

namespace {

class SuiteDemoTest : public DbTest {};

// The code lists agree with the demo's patients and charge lines, so that every component
// member finds what the demo records point to.
TEST_F(SuiteDemoTest, TheCodeListsCoverWhatTheDemoRecords)
{
    EXPECT_EQ(db.count("Patient_Data..tbPatient P",
                       "not exists (Select 1 from Build_File..tbCoRoom R where R.RoomID = P.RoomID)"),
              0);
    EXPECT_EQ(db.count("Patient_Data..tbMaster M",
                       "not exists (Select 1 from Build_File..tbCoNationality N where N.NationalityID = M.Nationality)"),
              0);
    EXPECT_EQ(db.count("Patient_Data..tbMaster M",
                       "not exists (Select 1 from Build_File..tbCoReligion R where R.ReligionID = M.Religion)"),
              0);
    EXPECT_EQ(db.count("Build_File..tbCoCompany C",
                       "not exists (Select 1 from Build_File..tbCoBusinessClass B where B.Code = C.Class)"),
              0);
    // Lines without an item are left out, and so are the revenue codes whose ItemID is not looked
    // up in the item list. Of these, MC and MP are checked below against the lists their ItemID
    // does point to.
    EXPECT_EQ(db.count("Billing..tbVelkTransactions T",
                       "T.ItemID <> '' and T.RevenueID not in ('MD', 'FP', 'FD', '66', 'SF', 'WD', 'MP', 'MC', 'RD') and not exists "
                       "(Select 1 from Build_File..tbCoRevenueItem I where I.RevenueID = T.RevenueID and I.ItemID = T.ItemID)"),
              0);
    // The PHIC benefit names the revenue code it covers, or the doctor.
    EXPECT_EQ(db.count("Billing..tbVelkTransactions T",
                       "T.RevenueID = 'MC' and not exists (Select 1 from Build_File..tbCoRevenueCode R where R.RevenueID = T.ItemID)"),
              0);
    EXPECT_EQ(db.count("Billing..tbVelkTransactions T",
                       "T.RevenueID = 'MP' and not exists (Select 1 from Build_File..tbCoDoctor D where D.DoctorID = T.ItemID)"),
              0);
    // Exactly one row each: a duplicate fails as well as a missing code.
    for (const char* code : {"AU", "NU", "PA"})
        EXPECT_EQ(db.count("Build_File..tbCoRevenueCode", QStringLiteral("RevenueID = '%1'").arg(QLatin1String(code))), 1);
    EXPECT_GT(db.count("Billing..tbVelkBarangay"), 0);
    EXPECT_GT(db.count("Billing..tbVelkCoMaker"), 0);
}

TEST(SuiteDemo, TheSameSeedGivesTheSameLists)
{
    testsupport::DemoDatabase a, b;
    // The highest name and the sum of the rates stand in for comparing the list row by row.
    const QString sql = QStringLiteral("Select max(ItemName) + '|' + cast(sum(RateC) as varchar(30)) from Build_File..tbCoRevenueItem");
    EXPECT_EQ(a.scalar(sql).text(), b.scalar(sql).text());
    EXPECT_EQ(a.scalar("Select min(CoMakerCode + LastName) from Billing..tbVelkCoMaker").text(),
              b.scalar("Select min(CoMakerCode + LastName) from Billing..tbVelkCoMaker").text());
}

} // namespace
