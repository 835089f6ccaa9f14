/*
 * Checks the search that turns a typed code or piece of text into a filled record, against the
 * fixture's demo database. The fixture sets up one search object; a test then calls SearchListing
 * and reads the record member that belongs to the kind it asked for. An exact code fills the
 * record at once, while partial or empty text in search mode opens a modal pick list. Such a list
 * blocks the call, so a test that expects one registers a script with whilePickList before it
 * searches. Expected values are mostly read from the tables by SQL instead of being written into
 * the tests.
 */
#include <QPushButton>
#include "platform/db/error.h"
#include "platform/suite/code_search.h"
#include "suite_fixture.h"

using suite::clsCodeSearch;
using suitetest::SuiteTest;

namespace {

// Each test gets its own search object on the fixture's database, with search mode on, so a test
// that wants exact codes only has to switch it off itself.
class CodeSearchTest : public SuiteTest {
protected:
    CodeSearchTest()
    {
        cs.setMTS_Server(QStringLiteral("DEMOMTS"));
        cs.setSearchMode(true);
        cs.Initialize_Classes();
        cs.setConnection(&db.connection());
        cs.setCompanyName(QStringLiteral("KORVANE MEDICAL CENTER"));
        // Doctors 1001 and 1005 practise; 1002 no longer does.
        db.server().execute(QStringLiteral("Update Build_File..tbCoDoctor set Status = 'A' where DoctorID in ('1001', '1005')"));
        db.server().execute(QStringLiteral("Update Build_File..tbCoDoctor set Status = 'I' where DoctorID = '1002'"));
    }
    clsCodeSearch cs;
};

// The record a kind fills: its code, its name field and, for the items, its rates.
struct KindCase {
    // Passed as the second argument of SearchListing; the numbers are not consecutive, so a case
    // names its kind explicitly instead of relying on its place in the list.
    long kind;
    QString code;
    // Set before each search, also when empty, so the "PH" of kind 21 does not stay behind for the
    // kinds after it.
    QString otherSection;
    std::function<QString(clsCodeSearch&)> code_;
    std::function<QString(clsCodeSearch&)> name;
    // Null for kinds 0, 1, 2 and 7, which have no rates; the test must check it before calling.
    std::function<const suite::clsRatedRecord*(clsCodeSearch&)> rated;
    QString nameSql; // the expected name, straight from the table
};

// Pairs each kind with accessors instead of values, because the records are empty until the search
// has run. Where a name has two parts, accessor and SQL both join them with "|", so a mix-up
// between the parts would show.
std::vector<KindCase> kindCases()
{
    // Builds the case of a revenue item. The recordOf lambdas must return a reference: the address
    // taken here has to point into the search object itself, since a copy would be gone once the
    // accessor returned.
    auto item = [](long kind, const QString& code, auto nameOf, auto recordOf, const QString& section = {}) {
        return KindCase{kind,
                        code,
                        section,
                        [recordOf](clsCodeSearch& c) { return recordOf(c).ResultCode; },
                        nameOf,
                        [recordOf](clsCodeSearch& c) -> const suite::clsRatedRecord* { return &recordOf(c); },
                        QStringLiteral("Select ItemName from Build_File..tbCoRevenueItem where ItemID = '%1'").arg(code)};
    };
    return {
        {0, "4000", {}, [](clsCodeSearch& c) { return c.AddressRecord.ResultCode; },
         [](clsCodeSearch& c) { return c.AddressRecord.Town + "|" + c.AddressRecord.Province; }, nullptr,
         "Select Town + '|' + Province from Build_File..tbcoAddress where ZipCode = '4000'"},
        {1, "1001", {}, [](clsCodeSearch& c) { return c.DoctorRecord.ResultCode; },
         [](clsCodeSearch& c) { return c.DoctorRecord.LastName + "|" + c.DoctorRecord.FirstName; }, nullptr,
         "Select LastName + '|' + FirstName from Build_File..tbCoDoctor where DoctorID = '1001'"},
        {2, "01", {}, [](clsCodeSearch& c) { return c.ReligionRecord.ResultCode; },
         [](clsCodeSearch& c) { return c.ReligionRecord.Religion; }, nullptr,
         "Select Religion from Build_File..tbCoReligion where ReligionID = '01'"},
        {7, "02", {}, [](clsCodeSearch& c) { return c.NationalityRecord.ResultCode; },
         [](clsCodeSearch& c) { return c.NationalityRecord.Nationality; }, nullptr,
         "Select Nationality from Build_File..tbCoNationality where NationalityID = '02'"},
        item(12, "AU0001", [](clsCodeSearch& c) { return c.AudioExamRecord.AudioExam; },
             [](clsCodeSearch& c) -> suite::clsRatedRecord& { return c.AudioExamRecord; }),
        item(14, "CT0002", [](clsCodeSearch& c) { return c.CTExamRecord.CTExam; },
             [](clsCodeSearch& c) -> suite::clsRatedRecord& { return c.CTExamRecord; }),
        item(17, "HS0003", [](clsCodeSearch& c) { return c.HSExamRecord.HSExam; },
             [](clsCodeSearch& c) -> suite::clsRatedRecord& { return c.HSExamRecord; }),
        item(18, "LB0004", [](clsCodeSearch& c) { return c.LABExamRecord.LABEXAM; },
             [](clsCodeSearch& c) -> suite::clsRatedRecord& { return c.LABExamRecord; }),
        item(20, "NU0001", [](clsCodeSearch& c) { return c.NuclearExamRecord.NuclearExam; },
             [](clsCodeSearch& c) -> suite::clsRatedRecord& { return c.NuclearExamRecord; }),
        item(21, "PH0005", [](clsCodeSearch& c) { return c.OtherRevenueRecord.OtherRevenue; },
             [](clsCodeSearch& c) -> suite::clsRatedRecord& { return c.OtherRevenueRecord; }, "PH"),
        item(23, "PT0006", [](clsCodeSearch& c) { return c.PTExamRecord.PTExam; },
             [](clsCodeSearch& c) -> suite::clsRatedRecord& { return c.PTExamRecord; }),
        item(25, "PA0002", [](clsCodeSearch& c) { return c.RTSExamRecord.RTSExam; },
             [](clsCodeSearch& c) -> suite::clsRatedRecord& { return c.RTSExamRecord; }),
        item(27, "US0007", [](clsCodeSearch& c) { return c.UltraSoundRecord.ultraExam; },
             [](clsCodeSearch& c) -> suite::clsRatedRecord& { return c.UltraSoundRecord; }),
        item(29, "XR0008", [](clsCodeSearch& c) { return c.XRayExamRecord.XRayExam; },
             [](clsCodeSearch& c) -> suite::clsRatedRecord& { return c.XRayExamRecord; }),
    };
}

TEST_F(CodeSearchTest, ExactCodeOfEveryKindIsTakenWithoutAList)
{
    for (const KindCase& k : kindCases()) {
        SCOPED_TRACE(QStringLiteral("kind %1, code %2").arg(k.kind).arg(k.code).toStdString());
        cs.setOtherSectionID(k.otherSection);
        // A failed search ends the test here, because the record would still hold what an earlier
        // search left and the checks below would mean nothing.
        ASSERT_TRUE(cs.SearchListing(k.code, k.kind));
        EXPECT_EQ(k.code_(cs), k.code);
        EXPECT_EQ(k.name(cs), text(k.nameSql));
        // Two empty strings would compare equal above, so this makes sure a real name was
        // compared.
        EXPECT_FALSE(k.name(cs).isEmpty());
        if (k.rated) {
            const suite::clsRatedRecord* r = k.rated(cs);
            // One letter serves both sides: for i = 2 it is "C", which asks the record for
            // rate("C") and the table for column RateC.
            const char* classes = "ABCDEFGH";
            for (int i = 0; i < 8; ++i) {
                const QString c(QLatin1Char(classes[i]));
                const db::Value stored = db.scalar(QStringLiteral("Select Rate%1 from Build_File..tbCoRevenueItem "
                                                                  "where ItemID = '%2'")
                                                       .arg(c, k.code));
                EXPECT_DOUBLE_EQ(r->rate(c).toDouble(), stored.toDouble()) << "rate " << classes[i];
            }
            // A class letter outside A to H gives an empty rate, neither an error nor the rate of
            // another class.
            EXPECT_TRUE(r->rate(QStringLiteral("X")).isEmpty());
        }
    }
    EXPECT_EQ(pickListsShown(), 0);
}

TEST_F(CodeSearchTest, PartialTextOpensTheListFilteredByItAndTakesThePick)
{
    // Read from the table, so the test holds whatever name the demo data gives this doctor.
    const QString last = text("Select LastName from Build_File..tbCoDoctor where DoctorID = '1005'");
    // Three letters in lower case: too short to be a code, and found only if the comparison
    // ignores case.
    const QString typed = last.left(3).toLower();
    // Registered before the search, because SearchListing does not return until the list it opens
    // has been closed.
    whilePickList([&](suite::PickListDialog& d) {
        EXPECT_EQ(d.filterBox()->text(), typed);
        // Without a row the loop below would check nothing and still pass.
        ASSERT_FALSE(d.listedRows().empty());
        for (int i = 0; i < d.list()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = d.list()->topLevelItem(i);
            EXPECT_TRUE(item->text(0).contains(typed, Qt::CaseInsensitive) || item->text(1).contains(typed, Qt::CaseInsensitive)
                        || item->text(2).contains(typed, Qt::CaseInsensitive) || item->text(3).contains(typed, Qt::CaseInsensitive));
        }
        // The pick ends the dialog, and SearchListing then fills the record from the chosen code,
        // not from the typed text.
        EXPECT_TRUE(d.pick(QStringLiteral("1005")));
    });
    ASSERT_TRUE(cs.SearchListing(typed, clsCodeSearch::Doctor));
    EXPECT_EQ(cs.DoctorRecord.ResultCode, "1005");
    EXPECT_EQ(cs.DoctorRecord.LastName, last);
    EXPECT_EQ(pickListsShown(), 1);
}

TEST_F(CodeSearchTest, EmptyTextListsEverythingAndCancelReturnsFalse)
{
    // Fills the record first, so that the cancelled search below has something it could wrongly
    // overwrite.
    ASSERT_TRUE(cs.SearchListing(QStringLiteral("01"), clsCodeSearch::Religion));
    // Stays -1 if the script never runs, which no row count can equal.
    int listed = -1;
    whilePickList([&](suite::PickListDialog& d) {
        listed = int(d.listedRows().size());
        d.cancelButton()->click();
    });
    EXPECT_FALSE(cs.SearchListing(QString(), clsCodeSearch::Religion));
    EXPECT_EQ(listed, db.count("Build_File..tbCoReligion"));
    EXPECT_EQ(cs.ReligionRecord.ResultCode, "01") << "a refused search leaves the record as it was";
}

TEST_F(CodeSearchTest, TextThatMatchesNothingIsRefusedWithoutAList)
{
    EXPECT_FALSE(cs.SearchListing(QStringLiteral("NO SUCH ZIP"), clsCodeSearch::Address));
    // The apostrophe would end the SQL literal early if it were not doubled; the trace is searched
    // for the doubled form below.
    EXPECT_FALSE(cs.SearchListing(QStringLiteral("O'NEIL"), clsCodeSearch::Doctor));
    EXPECT_EQ(pickListsShown(), 0);
    bool quoted = false;
    for (const QString& t : db.trace().texts())
        quoted = quoted || t.contains(QStringLiteral("'O''NEIL'"));
    EXPECT_TRUE(quoted) << "typed text goes into the statement quoted";
}

TEST_F(CodeSearchTest, WithoutSearchModeOnlyAnExactCodeIsFound)
{
    cs.setSearchMode(false);
    // Text that is not a code is refused outright here, where search mode would go on to look for
    // matches and offer a list.
    EXPECT_FALSE(cs.SearchListing(QStringLiteral("CHEST"), clsCodeSearch::XRayExam));
    EXPECT_TRUE(cs.SearchListing(QStringLiteral("XR0001"), clsCodeSearch::XRayExam));
    EXPECT_EQ(pickListsShown(), 0);
}

TEST_F(CodeSearchTest, OtherRevenueListsOnlyTheNonExamItemsOfTheSection)
{
    // For this kind the section narrows both the list and the exact codes that are accepted.
    cs.setOtherSectionID(QStringLiteral("XR"));
    whilePickList([&](suite::PickListDialog& d) {
        EXPECT_EQ(int(d.listedRows().size()),
                  db.count("Build_File..tbCoRevenueItem", "RevenueID = 'XR' and isExam = 0"));
        // The prefix tells the two sorts of item apart: XRF002 is listed, while an examination
        // such as XR0001 is not.
        for (int i = 0; i < d.list()->topLevelItemCount(); ++i)
            EXPECT_TRUE(d.list()->topLevelItem(i)->text(0).startsWith(QLatin1String("XRF")));
        EXPECT_TRUE(d.pick(QStringLiteral("XRF002")));
    });
    ASSERT_TRUE(cs.SearchListing(QString(), clsCodeSearch::OtherRevenue));
    EXPECT_EQ(cs.OtherRevenueRecord.ResultCode, "XRF002");
    // An examination code is no other item of its section.
    EXPECT_FALSE(cs.SearchListing(QStringLiteral("XR0001"), clsCodeSearch::OtherRevenue));
}

TEST_F(CodeSearchTest, APriceNotSetReadsAsNullAndFailsAsANumber)
{
    db.server().execute(QStringLiteral("Update Build_File..tbCoRevenueItem set RateC = NULL where ItemID = 'LB0001'"));
    ASSERT_TRUE(cs.SearchListing(QStringLiteral("LB0001"), clsCodeSearch::LABExam));
    EXPECT_TRUE(cs.LABExamRecord.RateC.isNull());
    // A missing price must not pass for a price of zero, so the conversion throws and the caller
    // has to ask isNull() first.
    EXPECT_THROW(cs.LABExamRecord.RateC.toDouble(), db::Error);
    EXPECT_FALSE(cs.LABExamRecord.RateA.isNull());
}

TEST_F(CodeSearchTest, ADoctorWhoNoLongerPractisesIsNotFound)
{
    // The full code is given, so it is the status 'I' set by the fixture that keeps the doctor
    // from being found.
    EXPECT_FALSE(cs.SearchListing(QStringLiteral("1002"), clsCodeSearch::Doctor));
    EXPECT_EQ(pickListsShown(), 0);
}

// The doctor-code boxes hand over the box itself: its text is searched, the box is left alone.
TEST_F(CodeSearchTest, TheCodeBoxItselfIsSearchedByItsText)
{
    // The blanks are ignored for the search but must still be in the box afterwards.
    QLineEdit box(QStringLiteral(" 1005 "));
    ASSERT_TRUE(cs.SearchListing(&box, clsCodeSearch::Doctor));
    EXPECT_EQ(cs.DoctorRecord.ResultCode, "1005");
    EXPECT_EQ(box.text(), " 1005 ");
    box.setText(QStringLiteral("1002"));
    EXPECT_FALSE(cs.SearchListing(&box, clsCodeSearch::Doctor));
    // Still the doctor of the first search: a failed one does not clear the record.
    EXPECT_EQ(cs.DoctorRecord.ResultCode, "1005");
    // A null box counts as nothing found; it neither throws nor opens a list.
    EXPECT_FALSE(cs.SearchListing(static_cast<const QLineEdit*>(nullptr), clsCodeSearch::Doctor));
    EXPECT_EQ(pickListsShown(), 0);
}

TEST_F(CodeSearchTest, UnknownKindAndMissingConnectionAreErrors)
{
    // The connection is set here, so the error can only come from the kind number.
    EXPECT_THROW(cs.SearchListing(QStringLiteral("X"), 5), db::Error);
    // The reverse case: a valid kind on an object that was given no connection.
    clsCodeSearch unset;
    EXPECT_THROW(unset.SearchListing(QStringLiteral("X"), clsCodeSearch::Doctor), db::Error);
}

TEST_F(CodeSearchTest, InitializeClassesEmptiesTheRecords)
{
    // The record has to be filled first, or an Initialize_Classes that did nothing would pass too.
    ASSERT_TRUE(cs.SearchListing(QStringLiteral("1001"), clsCodeSearch::Doctor));
    cs.Initialize_Classes();
    EXPECT_TRUE(cs.DoctorRecord.ResultCode.isEmpty());
}

} // namespace
