// The code look-up: the exact statement first, else the pick list with its search as you type,
// Select and Cancel, and the amounts of a revenue code.
#include "adjustments/help_search.h"
#include "partition_fixture.h"
#include <QTableWidget>

using adjustments::clsHELP;
using adjustments::frmHelpSearch;

namespace {

// Seeds five packages whose IDs sort in row order and points the exact statement at a code that is
// not there, so that a test which changes nothing goes straight to the pick list.
class HelpLookupTest : public partitiontest::PartitionTest {
protected:
    HelpLookupTest()
    {
        // The descriptions cover what the patterns need: a digit, square brackets, lower case and
        // two names beginning with BIRTH.
        const char* packages[][2] = {
            {"HS1", "APPENDECTOMY"}, {"HS2", "BIRTH 2 NORMAL"}, {"HS3", "CESAREAN [A]"}, {"HS4", "dengue care x"}, {"HS5", "BIRTH X"}};
        for (const auto& p : packages)
            server(QStringLiteral("Insert into Build_File..tbCoAdmPackage (PackageID, Package) values ('%1', '%2')")
                       .arg(QLatin1String(p[0]), QLatin1String(p[1])));
        // A static member outlives the window and the test, so a selection made in one test would
        // otherwise show in the next.
        frmHelpSearch::isSelectOk = false;
        help.sqlQuery = QStringLiteral("Build_file.dbo.Help_SearchAdmPackage '1', 'NOSUCH',''");
        help.SQLQuerySearch = kList;
        help.HelpCaption = QStringLiteral("List Of Packages ");
    }
    // The filter keeps other packages out and the order fixes the row numbers: HS1 is row 1 and
    // HS5 is row 5.
    static constexpr const char* kList =
        "Select PackageID, Package From Build_File..tbCoAdmPackage Where PackageID Like 'HS%' Order By PackageID";
    clsHELP help;
};

TEST_F(HelpLookupTest, TheSearchJumpsToTheFirstMatchingDescription)
{
    const struct {
        const char* typed;
        int row; // 0: the current row stays
    } cases[] = {
        {"", 1},      {"A", 1},   {"B", 2},      {"b", 2},    {"BIRTH X", 5}, {"B?RTH #", 2}, {"*X", 4},
        {"[CD]", 3},  {"*[[]", 3}, {"Z", 0},     {"[", 0},    {"DENGUE", 4},
    };
    for (const auto& c : cases) {
        // The handler has to be in place before Help_FindItem is called below, because that call
        // does not return until the window is closed.
        desktop.windows.whileModal(QStringLiteral("frmHelpSearch"), [&](QWidget& w) {
            auto& f = static_cast<frmHelpSearch&>(w);
            EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblCaption"))->text(), "List Of Packages ");
            auto* search = f.control<QLineEdit>(QStringLiteral("txtSearch"));
            search->setText(QStringLiteral("CES")); // a known row first
            ASSERT_EQ(f.currentRow(), 3);
            search->setText(QString::fromLatin1(c.typed));
            // findRow only reports the match, with 0 for none, while currentRow shows whether the
            // typing really moved the grid.
            EXPECT_EQ(f.findRow(QString::fromLatin1(c.typed)), c.row) << c.typed;
            // Without a match the row stays where "CES" had put it, which is row 3.
            EXPECT_EQ(f.currentRow(), c.row ? c.row : 3) << c.typed;
            f.cmdCancel_Click();
        });
        EXPECT_FALSE(help.Help_FindItem(QString(), QString())) << c.typed;
    }
}

TEST_F(HelpLookupTest, ExactListAndCancelPaths)
{
    // Exact: the first row as stored, no window.
    help.sqlQuery = QStringLiteral("Build_file.dbo.Help_SearchAdmPackage '1', 'HS4',''");
    ASSERT_TRUE(help.Help_FindItem(QStringLiteral("HS4")));
    EXPECT_EQ(help.ItemCode, "HS4");
    EXPECT_EQ(help.ItemDescription, "dengue care x");
    // No revenue code is passed here, and the amount comes back empty.
    EXPECT_EQ(help.ItemAmount, "");
    EXPECT_TRUE(desktop.windows.shown.empty());

    // Picked: opened on the typed text, the row comes back trimmed and in capitals.
    help.sqlQuery = QStringLiteral("Build_file.dbo.Help_SearchAdmPackage '1', 'de',''");
    desktop.windows.whileModal(QStringLiteral("frmHelpSearch"), [](QWidget& w) {
        auto& f = static_cast<frmHelpSearch&>(w);
        // No package has the code "de", so the list opens with the text in capitals, and that text
        // has already moved the row to HS4 before Select is pressed.
        EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtSearch"))->text(), "DE");
        f.cmdSelect_Click();
    });
    ASSERT_TRUE(help.Help_FindItem(QStringLiteral("de")));
    EXPECT_EQ(help.ItemCode, "HS4");
    EXPECT_EQ(help.ItemDescription, "DENGUE CARE X");
    EXPECT_TRUE(frmHelpSearch::isSelectOk);

    // Cancel empties what the earlier look-up found, and the outcome stays readable.
    desktop.windows.whileModal(QStringLiteral("frmHelpSearch"),
                               [](QWidget& w) { static_cast<frmHelpSearch&>(w).cmdCancel_Click(); });
    // The exact statement still asks for 'de', so the list opens again whatever code is passed.
    EXPECT_FALSE(help.Help_FindItem(QStringLiteral("Z"), QStringLiteral("LB")));
    EXPECT_EQ(help.ItemCode, "");
    EXPECT_EQ(help.ItemDescription, "");
    EXPECT_EQ(help.ItemAmount, "");
    EXPECT_FALSE(frmHelpSearch::isSelectOk);

    // Closed by its close box after an earlier selection: nothing picked this time.
    frmHelpSearch::isSelectOk = true;
    // The flag was raised by hand just before, so a look-up that failed to reset it would be
    // caught here.
    desktop.windows.whileModal(QStringLiteral("frmHelpSearch"), [](QWidget& w) { w.close(); });
    EXPECT_FALSE(help.Help_FindItem(QStringLiteral("Z")));
    EXPECT_FALSE(frmHelpSearch::isSelectOk);

    // An empty list still selects, with an empty code.
    help.SQLQuerySearch = QStringLiteral("Build_file.dbo.Help_SearchAdmPackage '2', '','Q'") ;
    // With every package set to 'M', none fits the 'Q' asked for and the list is empty.
    server(QStringLiteral("Update Build_File..tbCoAdmPackage Set Gender = 'M'"));
    desktop.windows.whileModal(QStringLiteral("frmHelpSearch"), [](QWidget& w) { static_cast<frmHelpSearch&>(w).cmdSelect_Click(); });
    // A true result therefore means that Select was pressed, not that a code was found; callers
    // still have to look at ItemCode.
    EXPECT_TRUE(help.Help_FindItem());
    EXPECT_EQ(help.ItemCode, "");
}

TEST_F(HelpLookupTest, AmountsOfARevenueCode)
{
    // Both rates must be filled in, since the two look-up paths below read different ones.
    const QString revenue = db.scalar(QStringLiteral("Select min(RevenueID) From Build_File..tbCoRevenueItem Where RateE is not null "
                                                     "And RateF is not null")).text();
    const QString item = db.scalar(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = '%1' "
                                                  "And RateE is not null And RateF is not null").arg(revenue)).text();
    // An empty item would leave the later checks comparing nothing with nothing.
    ASSERT_FALSE(item.isEmpty());
    const double rateE = db.scalar(QStringLiteral("Select RateE From Build_File..tbCoRevenueItem Where RevenueID = '%1' And ItemID = '%2'")
                                       .arg(revenue, item)).toDouble();
    const double rateF = db.scalar(QStringLiteral("Select RateF From Build_File..tbCoRevenueItem Where RevenueID = '%1' And ItemID = '%2'")
                                       .arg(revenue, item)).toDouble();
    help.sqlQuery = QStringLiteral("Build_file.dbo.Help_SearchExams '1', '%1', '%2'").arg(revenue, item);
    ASSERT_TRUE(help.Help_FindItem(item, revenue));
    EXPECT_EQ(help.ItemAmount, QString::number(rateF, 'f', 2)) << "the direct path reads class F";
    EXPECT_EQ(help.GetAmount(revenue, item), QString::number(rateE, 'f', 2)) << "the picked path reads class E";
    // An unknown item gives a formatted zero, not an empty text.
    EXPECT_EQ(help.GetAmount(revenue, QStringLiteral("NOSUCH")), "0.00");
    EXPECT_TRUE(help.SectionExists(QStringLiteral("NOSUCH"), QStringLiteral("NOSUCH")) == false);

    const auto money = [](const char* t) { return db::valAmount(QLatin1String(t)); };
    const db::Currency fees[5] = {money("100"), money("200.5"), money("0"), money("0"), money("1000000")};
    // The quote in the code is doubled, the first argument follows the procedure name without a
    // blank, and amounts carry no padding zeros or exponent: 200.5 and 1000000.
    EXPECT_EQ(clsHELP::updateProfFeeStatement(QStringLiteral("L'B"), item, fees),
              QStringLiteral("Build_file..sp_Update_ProfFee'L''B','%1','100','200.5','0','0','1000000'").arg(item));
    // The five fees go in by position, so the second one, 200.5, is the one read back from
    // ProfFeeB.
    EXPECT_TRUE(help.Update_ProfFee(revenue, item, fees[0], fees[1], fees[2], fees[3], fees[4]));
    EXPECT_EQ(db.scalar(QStringLiteral("Select ProfFeeB From Build_File..tbCoExamProfFee Where RevenueID = '%1' And ItemID = '%2'")
                            .arg(revenue, item)).toDouble(),
              200.5);
    // A refused update is told to the user in one message box and returned as false; no exception
    // reaches the caller.
    EXPECT_FALSE(help.Update_ProfFee(revenue, QStringLiteral("NOSUCH"), fees[0], fees[0], fees[0], fees[0], fees[0]));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.last().text.startsWith("The professional fee could not be updated.\n\n")) << desktop.boxes.last().text.toStdString();
}

} // namespace
