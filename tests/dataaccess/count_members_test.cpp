/*
 * Checks the counting members of clsRetrieveCountProcedures in two ways: the exact statement a
 * call sends, and the number it makes of the rows that come back. The fixture registers five
 * procedures on the test server whose bodies read rowCount and recCounts when they run, so a test
 * sets a field first and then calls a member. The counts share ModVELK::rsAction, so the tests
 * also check that it is closed after a call, even one that raised an error.
 */
#include "dataaccess/count_procedures.h"
#include "dataaccess/shared_recordset.h"
#include "platform/db/error.h"
#include "platform/server/engine/registry.h"
#include "logged_in.h"
#include <gtest/gtest.h>
#include "support/qt_print.h"

namespace {

using S = QString;

// The counting procedures exist only on the office's own server; here they stand in as bodies
// whose answer the test sets: the rows of a row count, or the RecCount values of the rows.
class CountMembersTest : public dataaccesstest::LoggedInTest {
protected:
    CountMembersTest()
    {
        // Six parameters, @p0 to @p5, each with a default-constructed value. One list serves all
        // five procedures because the calls below pass them none, one, three or five arguments.
        std::vector<server::ProcParam> any;
        for (int i = 0; i < 6; ++i)
            any.push_back({QStringLiteral("@p%1").arg(i), db::Value()});
        server::Registry& r = db.server().registry();
        // The body captures this and reads the fixture's fields at each call, so changing a field
        // between two calls changes the answer without registering again. It must not run once the
        // fixture is gone.
        for (const char* name : {"sp_Billing_Admissions_With_Closed_Bills", "sp_Billing_Discharges_With_Open_Bills"})
            r.addProcedure(QStringLiteral("Billing"), QLatin1String(name), any, [this](server::ProcCall& c) {
                // A rowCount of 3 gives the IDNum values A0, A1 and A2; 0 gives a result that has
                // its column but no row.
                std::vector<std::vector<db::Value>> rows;
                for (int i = 0; i < rowCount; ++i)
                    rows.push_back({db::Value(QStringLiteral("A%1").arg(i))});
                c.results.push_back(db::Recordset({QStringLiteral("IDNum")}, std::move(rows)));
            });
        for (const char* name : {"sp_Billing_Discharges_For_The_Day_Count",
                                 "sp_Search_For_Duplicate_Revenue_Center_Posting_In_Billing_Tables",
                                 "sp_Search_For_Duplicate_Exam_Posting_In_Billing_Tables"})
            r.addProcedure(QStringLiteral("Billing"), QLatin1String(name), any, [this](server::ProcCall& c) {
                // One row per entry, in the order of the list, so the first entry becomes the
                // first row.
                std::vector<std::vector<db::Value>> rows;
                for (const db::Value& v : recCounts)
                    rows.push_back({v});
                c.results.push_back(db::Recordset({QStringLiteral("RecCount")}, std::move(rows)));
            });
    }
    QStringList sent() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }

    // Both fields start empty, so a test that sets neither gets results without rows from these
    // procedures.
    int rowCount = 0;
    std::vector<db::Value> recCounts;
};

TEST_F(CountMembersTest, EachMemberSendsItsTextExactly)
{
    dataaccess::clsRetrieveCountProcedures counts;
    struct Case {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { counts.Pending_Request(S(" 300001b ")); },
         "Billing..sp_billing_searchpendingrequests_screen_only '300001B'"},
        {[&] { counts.Admission_With_Closed_Bills(); }, "Billing..sp_Billing_Admissions_With_Closed_Bills"},
        {[&] { counts.Discharges_With_Open_Bills(); }, "Billing..sp_Billing_Discharges_With_Open_Bills"},
        {[&] { counts.Billing_Discharges_For_The_Day(S("3/5/2026")); },
         "Billing..sp_Billing_Discharges_For_The_Day_Count '03/05/2026'"},
        {[&] { counts.Duplicate_Revenue_Center_Posting_In_Billing_Tables(S("300001"), S(" lb ")); },
         "Billing..sp_Search_For_Duplicate_Revenue_Center_Posting_In_Billing_Tables '300001','LB',1"},
        // An out-patient visit number is recognised after cleaning: blanks and a lower-case b.
        {[&] { counts.Duplicate_Revenue_Center_Posting_In_Billing_Tables(S(" 00123b "), S("LB")); },
         "Billing..sp_Search_For_Duplicate_Revenue_Center_Posting_In_Billing_Tables '00123B','LB',2"},
        {[&] { counts.Duplicate_Revenue_Center_Posting_In_Billing_Tables(S(), S("LB")); },
         "Billing..sp_Search_For_Duplicate_Revenue_Center_Posting_In_Billing_Tables '','LB',1"},
        // The item code goes as typed; the flag is quoted here.
        {[&] { counts.Duplicate_Exam_Posting_In_Billing_Tables(S("300001"), S(" r1 "), S("xr"), S(" cbc ")); },
         "Billing..sp_Search_For_Duplicate_Exam_Posting_In_Billing_Tables '300001', 'R1', 'XR', ' cbc ','1'"},
        {[&] { counts.Duplicate_Exam_Posting_In_Billing_Tables(S("00123B"), S("R1"), S("XR"), S("CBC")); },
         "Billing..sp_Search_For_Duplicate_Exam_Posting_In_Billing_Tables '00123B', 'R1', 'XR', 'CBC','2'"},
        {[&] { counts.Receivable(S(" h1 "), S("300001")); },
         "Billing..sp_Velk_Search_Admission_Receivables 'H1', '300001','','99'"},
        {[&] { counts.Hospital_Number(S(" h1 ")); },
         "select hospnum from patient_data..tbmaster2 where hospnum = 'H1'"},
        // An apostrophe cannot end a value early.
        {[&] { counts.Hospital_Number(S("o'neil")); },
         "select hospnum from patient_data..tbmaster2 where hospnum = 'O''NEIL'"},
    };
    // The recorder is cleared before each call, so sent() holds this call's statements alone.
    // Comparing with a list of one also fails a member that sends a second statement.
    for (const Case& c : cases) {
        recorder->clear();
        c.call();
        EXPECT_EQ(sent(), QStringList{QString::fromLatin1(c.text)});
        EXPECT_FALSE(ModVELK::rsAction().isOpen()) << c.text;
    }
}

TEST_F(CountMembersTest, RowCountsAndRecCountsAreRead)
{
    dataaccess::clsRetrieveCountProcedures counts;
    // These members count the rows themselves, so three rows give 3 whatever the rows hold.
    rowCount = 3;
    EXPECT_EQ(counts.Admission_With_Closed_Bills(), 3);
    rowCount = 0;
    EXPECT_EQ(counts.Discharges_With_Open_Bills(), 0);

    // The first row's RecCount, whatever follows; a text RecCount is read as a number.
    recCounts = {db::Value(7), db::Value(9)};
    // With rows of 7 and 9 the answer is 7: neither their sum, 16, nor the number of rows, 2.
    EXPECT_EQ(counts.Billing_Discharges_For_The_Day(S("03/05/2026")), 7);
    recCounts = {db::Value(QStringLiteral("12"))};
    EXPECT_EQ(counts.Duplicate_Revenue_Center_Posting_In_Billing_Tables(S("300001"), S("LB")), 12);
    recCounts = {db::Value(0)};
    EXPECT_EQ(counts.Duplicate_Exam_Posting_In_Billing_Tables(S("300001"), S("R1"), S("XR"), S("CBC")), 0);
    // A result without rows counts as 0, unlike a row whose RecCount is null, which raises in the
    // next test.
    recCounts = {};
    EXPECT_EQ(counts.Billing_Discharges_For_The_Day(S("03/05/2026")), 0);

    // The hospital numbers of the demo's master file are found once each; an unknown one is 0.
    const S known = db.scalar(QStringLiteral("select min(HospNum) from Patient_Data..tbMaster")).toString();
    // The number was read from the master table itself, so the test does not depend on particular
    // demo data.
    EXPECT_EQ(counts.Hospital_Number(known), 1);
    EXPECT_EQ(counts.Hospital_Number(S("NO-SUCH")), 0);
    EXPECT_EQ(counts.Pending_Request(S("NO-SUCH")), 0);
}

TEST_F(CountMembersTest, ANullRecCountRaisesAndTheSharedRecordsetIsFreeAfterwards)
{
    dataaccess::clsRetrieveCountProcedures counts;
    // One row whose only value is null: there is a row to read, but no number in it.
    recCounts = {db::Value::null()};
    EXPECT_THROW(counts.Billing_Discharges_For_The_Day(S("03/05/2026")), db::Error);
    EXPECT_FALSE(ModVELK::rsAction().isOpen());
    // A statement the server refuses reaches the caller too; the next count still runs.
    EXPECT_THROW(counts.Billing_Discharges_For_The_Day(S("not a date")), db::Error);
    // Two calls have failed by now. A correct 4 shows that neither left anything behind that stops
    // the next count.
    recCounts = {db::Value(4)};
    EXPECT_EQ(counts.Billing_Discharges_For_The_Day(S("03/05/2026")), 4);
}

} // namespace
