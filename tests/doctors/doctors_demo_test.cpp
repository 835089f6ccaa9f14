// The demo hospital's side of the disbursement desk: card and check receipts, doctors without a
// bank account, AR disbursements, and the months older than three posted with their documents.
#include "platform/db/recordset.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>

namespace {

class DoctorsDemo : public testsupport::DbTest {
protected:
    long long number(const char* sql) { return db.scalar(QString::fromUtf8(sql)).toLong(); }
};

TEST_F(DoctorsDemo, FeesArePaidInEveryTenderAndBothCopiesHaveTheirDoctors)
{
    // The small hospital has few receipts beyond each month's cash ones: a card or a check.
    EXPECT_GT(number("Select count(*) From Billing..vwVelkDoctorFeeLines Where Tender In ('CD', 'CH')"), 0);
    EXPECT_GT(number("Select count(*) From Billing..vwVelkDoctorFeeLines Where Tender = 'CA'"), 0);
    for (const char* type : {"I", "C", "A", "O"})
        EXPECT_GT(db.count(QStringLiteral("Billing..vwVelkDoctorFeeLines"), QStringLiteral("PatientType = '%1'").arg(QLatin1String(type))), 0)
            << type;
    const long long doctors = number("Select count(*) From Build_File..tbCoDoctor");
    const long long withoutBank = number("Select count(*) From Build_File..tbCoDoctor Where isnull(BankAccount, '') = ''");
    EXPECT_GT(withoutBank, doctors / 8);
    EXPECT_LT(withoutBank, doctors / 2);
    EXPECT_GT(number("Select count(*) From Billing..vwVelkDoctorFeeLines Where Copy = 'L'"), 0);
    // Card and check receipts are in-patients' only.
    EXPECT_EQ(number("Select count(*) From Billing..vwVelkDoctorFeeLines Where Tender <> 'CA' And Encounter = 'O'"), 0);
}

TEST_F(DoctorsDemo, MonthsOlderThanThreeArePostedWithTheirDocumentsAndSomeRemittanceDates)
{
    const QDate today = testsupport::DemoDatabase::demoNow().date();
    const QString cutoff = QDate(today.year(), today.month(), 1).addMonths(-3).toString(QStringLiteral("yyyy-MM-dd"));
    const QString older = QStringLiteral("TransDate < '%1'").arg(cutoff);
    ASSERT_GT(db.count(QStringLiteral("Billing..vwVelkDoctorFeeLines"), older), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..vwVelkDoctorFeeLines"),
                       older + QStringLiteral(" And (LocalPosted is null Or BankPosted is null Or DocNumber is null)")),
              0)
        << "every older fee is posted, both copies, under a document";
    EXPECT_EQ(db.count(QStringLiteral("Billing..vwVelkDoctorFeeLines"),
                       QStringLiteral("TransDate >= '%1' And (LocalPosted is not null Or BankPosted is not null)").arg(cutoff)),
              0)
        << "the last three months are still to be posted";
    // Each document has its period record and its header; the number is the kind's letter, the
    // period's end as yyMMdd and the kind code.
    EXPECT_EQ(number("Select count(*) From Billing..tbbillPostedDisbHeader"),
              number("Select count(distinct DocNumber) From Billing..tbVelkFeeDisbursement"));
    EXPECT_EQ(number("Select count(*) From Billing..tbVelkPostedDisbursement P Where Not Exists "
                     "(Select 1 From Billing..tbbillPostedDisbHeader H Where H.DocNumber = P.DocNumber)"),
              0);
    const db::Recordset rs = db.connection().open(QStringLiteral(
        "Select DocNumber, EndDate, Kind, PatientType From Billing..tbbillPostedDisbHeader Order By DocNumber"));
    for (const auto& row : rs.rows()) {
        const QString expected = row[3].text() + row[1].toDate().toString(QStringLiteral("yyMMdd")) + row[2].text();
        EXPECT_EQ(row[0].text(), expected);
    }
    EXPECT_GT(number("Select count(*) From Billing..tbbillPostedDisbHeader Where RemittanceDate is not null"), 0);
    EXPECT_GT(number("Select count(*) From Billing..tbbillPostedDisbHeader Where RemittanceDate is null"), 0);
}

// The doctor file's side: every code a doctor carries names a row of its code file (the record's
// joined names are never empty), most doctors reach a vendor by their last name, and the clinic
// renters have whole terms.
TEST_F(DoctorsDemo, DoctorsCarryCodesTheirFilesKnowVendorsAndRentalTerms)
{
    const long long doctors = number("Select count(*) From Build_File..tbCoDoctor");
    EXPECT_EQ(number("Select count(*) From Build_File..tbCoDoctor Where SpecializationID Is Null Or CategoryID Is Null"), 0);
    EXPECT_EQ(number("Select count(*) From Build_File..tbCoDoctor D Where Not Exists (Select 1 From "
                     "Build_File..tbCoSpecialization S Where S.SpecializationID = D.SpecializationID)"),
              0);
    EXPECT_EQ(number("Select count(*) From Build_File..tbCoDoctor D Where Not Exists (Select 1 From "
                     "Build_File..tbCoDocCategory C Where C.CategoryID = D.CategoryID)"),
              0);
    EXPECT_GT(number("Select count(*) From Build_File..tbCoDoctor Where SpecializationID2 Is Not Null"), 0);
    EXPECT_EQ(number("Select count(*) From Build_File..tbCoDoctor Where isResident = 1 And CategoryID <> '3'"), 0);
    EXPECT_EQ(number("Select count(*) From Build_File..tbCoDoctor Where coalesce(schedday1, schedday2, schedday3, "
                     "schedday4, schedday5, schedday6, schedday7) Is Null"),
              0)
        << "every doctor keeps clinic hours on some day";

    const long long linked = number("Select count(*) From Build_File..tbCoDoctor D Where Exists (Select 1 From "
                                    "Accounting..VEND V Where V.Company Like D.LastName + ', %')");
    EXPECT_GT(linked, doctors * 2 / 3);
    EXPECT_LT(linked, doctors);
    EXPECT_GE(number("Select count(*) From Accounting..VEND Where Class = 'C'"), 2);

    const db::Recordset renters = db.connection().open(QStringLiteral(
        "Select RoomId, GrossRental, LightBill, ElectricRate, RentalVAT, RentalWTax, Status From Build_File..tbCoDoctor "
        "Where RoomId Is Not Null"));
    ASSERT_GE(renters.rows().size(), 2u);
    for (const auto& r : renters.rows()) {
        EXPECT_GT(r[1].toDouble(), 0) << r[0].text().toStdString();
        EXPECT_GT(r[2].toDouble(), 0);
        EXPECT_GT(r[3].toDouble(), 0);
        EXPECT_EQ(r[4].toDouble(), 12);
        EXPECT_EQ(r[5].toDouble(), 5);
        EXPECT_EQ(r[6].text(), QStringLiteral("A"));
    }
}

} // namespace
