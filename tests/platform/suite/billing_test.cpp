/*
 * Checks the billing searches, the revenue code checks and the bill totals against the fixture's
 * demo database. Expected values are mostly read from the same tables by direct queries, the rest
 * are fixed demo values. A search answers true or false and leaves what it found in public result
 * members, which stay there until a later success replaces them. A search that has to ask the user
 * opens its pick list during the call, so a test arranges the answer first, then searches, then
 * reads the members. pickListsShown() is a running count, used to prove that a search settled
 * without asking.
 */
#include <QPushButton>
#include "platform/db/error.h"
#include "platform/suite/billing.h"
#include "suite_fixture.h"
#include <QLineEdit>

using suitetest::SuiteTest;

namespace {

// GoogleTest builds a new fixture object for each test, so the result members one test leaves in
// billing are never seen by another.
class BillingTest : public SuiteTest {
protected:
    // The SuiteTest base is constructed before this body runs, so connectionString() can already
    // be asked here, and each test body starts with billing connected.
    BillingTest() { billing.InitConnection(connectionString()); }
    suite::clsBilling billing;
};

// The failed InitConnection must leave the object unconnected: a search on it throws as well,
// instead of answering false, which a caller would take for a code not found.
TEST_F(BillingTest, InitConnectionWithAStringNoOneOpenedIsAnError)
{
    // A separate object is needed, since the fixture's own billing is already connected.
    suite::clsBilling other;
    EXPECT_THROW(other.InitConnection(QStringLiteral("Provider=Nothing")), db::Error);
    EXPECT_THROW(other.clsSearch.SearchCompany(QStringLiteral("H001")), db::Error);
}

// Every search with an exact code: found without a list, result members from the tables.
TEST_F(BillingTest, EverySearchFindsAnExactCode)
{
    // All the searches below share this one object, so each block must read its members before the
    // next search. ResultCode, for one, holds SH01 after the section head and G0003 after the
    // guarantor.
    auto& s = billing.clsSearch;
    ASSERT_TRUE(s.SearchCompany(QStringLiteral("H001")));
    EXPECT_EQ(s.CompanyCode, "H001");
    EXPECT_EQ(s.CompanyName, text("Select Company from Build_File..tbCoCompany where AccountNum = 'H001'"));

    ASSERT_TRUE(s.SearchBusinessClass(QStringLiteral("HMO")));
    EXPECT_EQ(s.BusinessClassCode, "HMO");
    EXPECT_EQ(s.BusinessClass, "HEALTH MAINTENANCE ORGANIZATION");

    ASSERT_TRUE(s.SearchSectionHead(QStringLiteral("SH01")));
    EXPECT_EQ(s.ResultCode, "SH01");
    EXPECT_EQ(s.SectionHead, text("Select SectionHead from Build_File..tbCoSectionHead where Code = 'SH01'"));
    EXPECT_EQ(s.SectionHeadTitle, "CREDIT AND COLLECTION HEAD");

    ASSERT_TRUE(s.SearchCollector(QStringLiteral("COL02")));
    EXPECT_EQ(s.CollectorID, "COL02");
    EXPECT_EQ(s.CollectorName, text("Select CollectorName from Billing..tbCashCollector where CollectorID = 'COL02'"));

    // The order by makes top 1 give the same barangay on each run. The search is by name here; the
    // test of zones below covers the search by code.
    const QString barangay = text("Select top 1 Barangay from Billing..tbVelkBarangay order by Barangay");
    ASSERT_TRUE(s.SearchBarangay(barangay));
    EXPECT_EQ(s.Barangay, barangay);
    EXPECT_EQ(s.Zone, text("Select Zone from Billing..tbVelkBarangay where Barangay = '" + barangay + "'"));
    EXPECT_EQ(s.CollectorID, text("Select CollectorID from Billing..tbVelkBarangay where Barangay = '" + barangay + "'"));

    ASSERT_TRUE(s.SearchCoMaker(QStringLiteral("CM0001")));
    EXPECT_EQ(s.CoMakerCode, "CM0001");
    // Only the start is compared: the last name followed by a comma and a blank.
    EXPECT_TRUE(s.CoMakerDesc.startsWith(text("Select LastName from Billing..tbVelkCoMaker where CoMakerCode = 'CM0001'") + ", "));

    ASSERT_TRUE(s.SearchApprovedBy(QStringLiteral("DEMO")));
    EXPECT_EQ(s.ApprovedBy, "DEMO");
    EXPECT_EQ(s.ApproveByName, "ADMIN D. DEMO");

    ASSERT_TRUE(s.SearchGuarantor(QStringLiteral("G0003")));
    EXPECT_EQ(s.ResultCode, "G0003");
    // One check at the end is enough for the whole test, because a list shown by any search above
    // would have raised the count.
    EXPECT_EQ(pickListsShown(), 0);
}

TEST_F(BillingTest, InactiveEntriesAreNotOffered)
{
    // The codes are given in full, the form that finds SH01, COL02 and DEMO in the test above, yet
    // here the searches must answer false.
    EXPECT_FALSE(billing.clsSearch.SearchSectionHead(QStringLiteral("SH04")));
    EXPECT_FALSE(billing.clsSearch.SearchCollector(QStringLiteral("COL05")));
    EXPECT_FALSE(billing.clsSearch.SearchApprovedBy(QStringLiteral("APR02")));
}

// The zone is the barangay's code: the windows put it into their code box and check the box
// again each time the focus leaves it, so it must find its barangay again without a list.
TEST_F(BillingTest, ABarangayIsFoundByItsZoneAgainAndAgain)
{
    auto& s = billing.clsSearch;
    const QString name = text("Select top 1 Barangay from Billing..tbVelkBarangay order by Barangay desc");
    const QString zone = text("Select Zone from Billing..tbVelkBarangay where Barangay = '" + name + "'");
    ASSERT_FALSE(zone.isEmpty());
    // This is a precondition of what follows: if two barangays shared the zone, the search by code
    // would go to the list and could not settle by itself.
    EXPECT_EQ(db.count("Billing..tbVelkBarangay", "Zone = '" + zone + "'"), 1) << "one barangay per zone code";

    ASSERT_TRUE(s.SearchBarangay(name)) << "its name typed in full";
    EXPECT_EQ(s.Zone, zone);
    ASSERT_TRUE(s.SearchBarangay(s.Zone)) << "the code the box now holds";
    EXPECT_EQ(s.Barangay, name);
    // Lower case and two trailing blanks must still match, so neither case nor padding in the box
    // makes the code unknown.
    ASSERT_TRUE(s.SearchBarangay(zone.toLower() + QStringLiteral("  ")));
    EXPECT_EQ(s.Barangay, name);
    EXPECT_EQ(s.CollectorID, text("Select CollectorID from Billing..tbVelkBarangay where Zone = '" + zone + "'"));
    EXPECT_EQ(pickListsShown(), 0);

    // A zone several barangays share (as older files have it) is settled in the list.
    const QString first = text("Select min(Barangay) from Billing..tbVelkBarangay");
    // The next name after the first, so the two are certain to be different rows.
    const QString second = text("Select min(Barangay) from Billing..tbVelkBarangay where Barangay > '" + first + "'");
    db.server().execute("Update Billing..tbVelkBarangay set Zone = 'ZONE 9' where Barangay in ('" + first + "', '" +
                        second + "')");
    int listed = 0;
    // The handler must be in place before SearchBarangay is called, because the list opens and is
    // answered inside that call.
    whilePickList([&](suite::PickListDialog& d) {
        listed = int(d.listedRows().size());
        // Both rows carry ZONE 9, so the row has to be chosen by the barangay's name.
        EXPECT_TRUE(d.pick(second, 1));
    });
    ASSERT_TRUE(s.SearchBarangay(QStringLiteral("ZONE 9")));
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(s.Barangay, second);
}

TEST_F(BillingTest, GuarantorSearchWithABlankListsThemAll)
{
    int listed = 0;
    whilePickList([&](suite::PickListDialog& d) {
        listed = int(d.listedRows().size());
        EXPECT_TRUE(d.pick(QStringLiteral("G0005")));
    });
    ASSERT_TRUE(billing.clsSearch.SearchGuarantor(QStringLiteral(" ")));
    // The count of the whole table is the expected length: a single blank must filter nothing out.
    EXPECT_EQ(listed, db.count("Patient_Data..tbPatientGuarantor"));
    EXPECT_EQ(billing.clsSearch.ResultCode, "G0005");
}

TEST_F(BillingTest, CompanyByPartOfItsNameAndCancel)
{
    const QString name = text("Select Company from Build_File..tbCoCompany where AccountNum = 'C003'");
    // Four letters of a name are not an exact code, so the search goes to the list, where this
    // answer is waiting.
    pickInList(QStringLiteral("C003"));
    ASSERT_TRUE(billing.clsSearch.SearchCompany(name.left(4)));
    EXPECT_EQ(billing.clsSearch.CompanyCode, "C003");
    EXPECT_EQ(billing.clsSearch.CompanyName, name);

    whilePickList([](suite::PickListDialog& d) { d.cancelButton()->click(); });
    EXPECT_FALSE(billing.clsSearch.SearchCompany(QString()));
    // Cancelling answers false but does not clear the members: C003 is still the company of the
    // search before. A caller must therefore go by the return value, not by whether CompanyCode is
    // filled.
    EXPECT_EQ(billing.clsSearch.CompanyCode, "C003");
}

TEST_F(BillingTest, OutPatientVisitsForConsolidation)
{
    // The demo's patients have one visit each: this one gets a second, later one.
    const QString hosp = text("Select top 1 HospNum from Patient_Data..tbOutPatient order by HospNum");
    const QString visit = text("Select top 1 IDNum from Patient_Data..tbOutPatient where HospNum = '" + hosp + "'");
    db.server().execute("Insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, AccountNum) "
                        "values ('OPD-SECOND', '" + hosp + "', '03/01/2026', 'PERSONAL')");
    QStringList listed;
    whilePickList([&](suite::PickListDialog& d) {
        // The rows are read from the widget in display order, since the order is what is tested.
        // Hidden rows are passed over because the user would not see them.
        for (int i = 0; i < d.list()->topLevelItemCount(); ++i)
            if (!d.list()->topLevelItem(i)->isHidden())
                listed << d.list()->topLevelItem(i)->text(0);
        EXPECT_TRUE(d.pick(visit));
    });
    ASSERT_TRUE(billing.clsSearch.SearchOPDForConsolidation(hosp));
    EXPECT_EQ(billing.clsSearch.IDNum, visit);
    EXPECT_EQ(listed, (QStringList{"OPD-SECOND", visit})) << "the latest visit first";

    // A visit already carried into an admission is not offered again.
    db.server().execute("Update Patient_Data..tbPatient set OPDIdnum = '" + visit + "' where IDNum = "
                        "(Select min(IDNum) from Patient_Data..tbPatient)");
    QStringList listedAfter;
    whilePickList([&](suite::PickListDialog& d) {
        for (int i = 0; i < d.list()->topLevelItemCount(); ++i)
            if (!d.list()->topLevelItem(i)->isHidden())
                listedAfter << d.list()->topLevelItem(i)->text(0);
        // pick() answers false for a row that is not listed and leaves the search without a
        // choice, so the handler has to cancel.
        EXPECT_FALSE(d.pick(visit));
        d.cancelButton()->click();
    });
    EXPECT_FALSE(billing.clsSearch.SearchOPDForConsolidation(hosp));
    EXPECT_EQ(listedAfter, QStringList{"OPD-SECOND"});

    // With every visit carried, no list is shown at all.
    db.server().execute("Update Patient_Data..tbPatient set OPDIdnum = 'OPD-SECOND' where IDNum = "
                        "(Select max(IDNum) from Patient_Data..tbPatient)");
    // The first visit was carried by the admission with the lowest IDNum, this one by the highest.
    // On a single row the second update would overwrite the first, and the first visit would be
    // offered again.
    const int shownBefore = pickListsShown();
    EXPECT_FALSE(billing.clsSearch.SearchOPDForConsolidation(hosp));
    EXPECT_EQ(pickListsShown(), shownBefore);

    EXPECT_FALSE(billing.clsSearch.SearchOPDForConsolidation(QStringLiteral("NOBODY")));
}

TEST_F(BillingTest, RevenueCodeValidationKeepsTheLastSuccessfulValues)
{
    auto& r = billing.clsRevenueCode;
    ASSERT_TRUE(r.ValidateVELKRevenue(QStringLiteral("PH")));
    EXPECT_EQ(r.RevenueID, "PH");
    EXPECT_EQ(r.Revenue, "PHARMACY");
    EXPECT_EQ(r.WithItems, "Y");
    EXPECT_TRUE(r.SearchInventory);
    EXPECT_EQ(r.LocationID, "PHARM");
    EXPECT_EQ(r.DrCr, "D");
    EXPECT_EQ(r.LGRP, text("Select LGRP from Build_File..tbCoRevenueCode where RevenueID = 'PH'"));
    EXPECT_EQ(r.ARCode, "HR106");
    EXPECT_EQ(r.ARAdjustCode, "HA106");

    // An unknown code answers false and leaves the PH values standing, in the same way as a
    // cancelled search.
    EXPECT_FALSE(r.ValidateVELKRevenue(QStringLiteral("ZZ")));
    EXPECT_EQ(r.RevenueID, "PH");
    EXPECT_EQ(r.WithItems, "Y");

    ASSERT_TRUE(r.ValidateVELKRevenue(QStringLiteral("MD")));
    // A success replaces the earlier values, including the flag SearchInventory, which goes back
    // to false.
    EXPECT_EQ(r.WithItems, "N");
    EXPECT_FALSE(r.SearchInventory);
    EXPECT_EQ(r.DrCr, "P");

    QLineEdit box(QStringLiteral("XR"));
    // This overload takes the code from the text of the edit box.
    ASSERT_TRUE(r.ValidateRevenue(&box));
    EXPECT_EQ(r.RevenueID, "XR");
    EXPECT_EQ(r.Revenue, "X-RAY");
    // The blanks around the code are dropped: RevenueID comes back as LB.
    ASSERT_TRUE(r.ValidateBillingRevenue(QStringLiteral(" LB ")));
    EXPECT_EQ(r.RevenueID, "LB");
    EXPECT_FALSE(r.ValidateRevenue(QString()));
    EXPECT_EQ(r.RevenueID, "LB");
}

TEST_F(BillingTest, PostedTransactionOfACode)
{
    auto& r = billing.clsRevenueCode;
    // An admission with exactly one room-and-board line: taken without a list.
    const QString id = text("Select top 1 IDNum from Billing..tbVelkTransactions where RevenueID = 'RB' and PatientType = 'I' "
                            "group by IDNum having count(*) = 1 order by IDNum");
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(r.ValidatePostedTransactions(QStringLiteral("I"), QStringLiteral("RB"), id));
    EXPECT_EQ(r.Amount, db.scalar("Select Amount from Billing..tbVelkTransactions where IDNum = '" + id +
                                  "' and RevenueID = 'RB'").toCurrency());
    EXPECT_DOUBLE_EQ(r.Quantity, db.scalar("Select Quantity from Billing..tbVelkTransactions where IDNum = '" + id +
                                           "' and RevenueID = 'RB'").toDouble());
    EXPECT_EQ(r.RefNum, text("Select RefNum from Billing..tbVelkTransactions where IDNum = '" + id + "' and RevenueID = 'RB'"));
    EXPECT_EQ(r.AccountNum, text("Select AccountNum from Billing..tbVelkTransactions where IDNum = '" + id + "' and RevenueID = 'RB'"));
    EXPECT_EQ(pickListsShown(), 0);

    // The wrong patient type or a code never posted: nothing.
    EXPECT_FALSE(r.ValidatePostedTransactions(QStringLiteral("O"), QStringLiteral("RB"), id));
    EXPECT_FALSE(r.ValidatePostedTransactions(QStringLiteral("I"), QStringLiteral("NU"), id));
    EXPECT_EQ(pickListsShown(), 0);

    // Several lines of the code: the user picks one. An empty code lists every line.
    const QString several = text("Select top 1 IDNum from Billing..tbVelkTransactions where RevenueID = 'MD' "
                                 "group by IDNum having count(*) > 1 order by IDNum");
    ASSERT_FALSE(several.isEmpty());
    // Admissions have numeric IDNums and out-patient visits do not, so the patient type can be
    // told from the number itself.
    const QString type = db::isNumeric(several) ? QStringLiteral("I") : QStringLiteral("O");
    int listed = 0;
    whilePickList([&](suite::PickListDialog& d) {
        listed = int(d.listedRows().size());
        // Item 1 is the second row; the having count(*) > 1 above guarantees that it exists.
        d.list()->setCurrentItem(d.list()->topLevelItem(1));
        d.okButton()->click();
    });
    ASSERT_TRUE(r.ValidatePostedTransactions(type, QStringLiteral("MD"), several));
    EXPECT_EQ(listed, db.count("Billing..tbVelkTransactions", "IDNum = '" + several + "' and RevenueID = 'MD'"));
    whilePickList([&](suite::PickListDialog& d) {
        listed = int(d.listedRows().size());
        d.cancelButton()->click();
    });
    // The answer is false because the list is cancelled; the number of rows was noted before that.
    EXPECT_FALSE(r.ValidatePostedTransactions(type, QString(), several));
    EXPECT_EQ(listed, db.count("Billing..tbVelkTransactions", "IDNum = '" + several + "'"));
}

// A correction is offered what is left to take back: neither a line reversed in full nor a
// reversal line; a line partly reversed comes with what is left of it.
TEST_F(BillingTest, ACorrectionIsOfferedOnlyWhatIsLeftToReverse)
{
    auto& r = billing.clsRevenueCode;
    // The number must have no lines of its own in the demo data, or the count of five at the end
    // would not hold.
    const QString id = QStringLiteral("399990");
    // Posts one LB line through the stored procedure. A reversal repeats the RefNum of its charge
    // with a negative amount, while its quantity stays positive.
    const auto post = [&](const char* ref, const char* quantity, const char* amount) {
        db.connection().execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '%1', '00100001', '%2', 'LB', 'LB01', "
                                               "'%3', '%4', 'DEMO', '', 'D', ''")
                                    .arg(id, QLatin1String(ref), QLatin1String(quantity), QLatin1String(amount)));
    };
    post("CS-1001", "1", "3772.00");
    post("CS-1002", "2", "2000.00");
    post("CS-1001", "1", "-3772.00"); // CS-1001 reversed in full
    // Only CS-1002 is left: taken without a list.
    ASSERT_TRUE(r.ValidatePostedTransactions(QStringLiteral("I"), QStringLiteral("LB"), id));
    EXPECT_EQ(r.RefNum, "CS-1002");
    EXPECT_EQ(r.Amount, db::Currency::fromWhole(2000));
    EXPECT_EQ(pickListsShown(), 0);

    // Half of CS-1002 taken back: the other half is offered, with its quantity.
    post("CS-1002", "1", "-1000.00");
    ASSERT_TRUE(r.ValidatePostedTransactions(QStringLiteral("I"), QStringLiteral("LB"), id));
    EXPECT_EQ(r.RefNum, "CS-1002");
    EXPECT_EQ(r.Amount, db::Currency::fromWhole(1000));
    // Of 2 posted, 1 was taken back, so 1 is left, just as 2000 less 1000 leaves 1000. The
    // reversal's quantity is positive, so it has to be subtracted, not added.
    EXPECT_DOUBLE_EQ(r.Quantity, 1);

    // All of it taken back: nothing is offered, and the clerk is told why.
    post("CS-1002", "1", "-1000.00");
    // Remembered so that the check below proves exactly one message came from this call.
    const auto shown = desktop.boxes.shown.size();
    EXPECT_FALSE(r.ValidatePostedTransactions(QStringLiteral("I"), QStringLiteral("LB"), id));
    EXPECT_EQ(pickListsShown(), 0);
    ASSERT_EQ(desktop.boxes.shown.size(), shown + 1);
    EXPECT_EQ(desktop.boxes.last().text, "Every posted line of LB has already been reversed.");

    // The list of posted charges still shows every line.
    int listed = 0;
    whilePickList([&](suite::PickListDialog& d) {
        listed = int(d.listedRows().size());
        d.cancelButton()->click();
    });
    EXPECT_FALSE(r.ValidatePostedTransactions(QStringLiteral("I"), QString(), id));
    // Two charges and three reversals. With an empty code nothing is netted or left out.
    EXPECT_EQ(listed, 5);
}

TEST_F(BillingTest, BillTotalsFromTheChargeLines)
{
    // A receivable account with payments: charged amounts and what is still owed differ.
    const QString id = text("Select top 1 IDNum from Billing..tbVelkTransactions where RevenueID in ('PY', 'CP') order by IDNum");
    ASSERT_FALSE(id.isEmpty());
    // Sums the account's lines that meet the condition, in ten-thousandths as a whole number, so
    // the comparisons are exact. isnull turns the sum of no lines into 0. The join gives the
    // conditions access to C.Sign.
    auto sum = [&](const QString& where) {
        return db.scalar("Select isnull(sum(T.Amount), 0) from Billing..tbVelkTransactions T join Build_File..tbCoRevenueCode C "
                         "on C.RevenueID = T.RevenueID where T.IDNum = '" + id + "' and " + where)
            .toCurrency()
            .tenThousandths();
    };
    const std::int64_t debits = sum("T.DrCr = 'D'");
    const std::int64_t credits = sum("T.DrCr = 'C'");
    // Lines marked P are split by the sign of their revenue code, since DrCr alone does not tell a
    // fee from a credit against it.
    const std::int64_t fees = sum("T.DrCr = 'P' and C.Sign = 1");
    const std::int64_t feeCredits = sum("T.DrCr = 'P' and C.Sign = -1");
    // Amounts to the ten-thousandth: totals of currency are exact.
    EXPECT_EQ(billing.HospitalBill(id).tenThousandths(), debits);
    EXPECT_EQ(billing.MedicalFee(id).tenThousandths(), fees);
    // The plain bill counts debits only, the receivable one takes credits off: debits of 5000 and
    // credits of 2000 give 5000 above and 3000 here.
    EXPECT_EQ(billing.clsAR.HospitalBill(id).tenThousandths(), debits - credits);
    EXPECT_EQ(billing.clsAR.MedicalFee(id).tenThousandths(), fees - feeCredits);
    // Without any credits the two hospital bills would be equal, and the test could not tell one
    // calculation from the other.
    EXPECT_GT(credits, 0);
    // An account without lines has a total of zero; it is not an error.
    EXPECT_EQ(billing.HospitalBill(QStringLiteral("NONE")), db::Currency{});
    EXPECT_EQ(billing.clsAR.MedicalFee(QStringLiteral("NONE")), db::Currency{});
}

} // namespace
