// What the entry box lets through and what it writes back into the cell.
#include "grid_fixture.h"

namespace {

struct KeyCase {
    int filter;
    QString before;
    bool selectAll;
    int key;  // a character, or a Qt::Key for the control keys
    QString after;
};

} // namespace

TEST_F(GridTest, KeyFiltersAcceptOrRefuseTypedKeys)
{
    const KeyCase cases[] = {
        {0, "", false, 'a', "a"},
        {0, "", false, '.', "."},
        {1, "", false, 'a', "A"},
        {1, "x", false, '1', "x1"},
        {2, "", false, 'a', ""},
        {2, "1", false, '.', "1."},
        {2, "1.5", false, '.', "1.5"},
        {2, "1.5", true, '.', "1.5"},  // refused even though typing would replace the point
        {2, "", false, '-', "-"},
        {2, "5", false, '+', "5+"},
        {2, "", false, '/', ""},
        {2, "1", false, ' ', "1 "},  // the space bar always passes
        {3, "", false, '-', ""},
        {3, "", false, '+', "+"},
        {3, "2.", false, '.', "2."},
        {4, "", false, '/', "/"},
        {4, "", false, '.', ""},
        {4, "", false, '-', ""},
        {4, "1", false, 'a', "1"},
        {4, "12", false, Qt::Key_Backspace, "1"},  // control keys always pass
        {7, "", false, 'z', "z"},  // an unknown filter filters nothing
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("filter %1, \"%2\", key %3").arg(c.filter).arg(c.before).arg(c.key).toStdString());
        g->SetColumnFilter(1, c.filter);
        g->SetTextEntry(c.before);
        if (c.selectAll)
            entry()->selectAll();
        else
            entry()->end(false);
        if (c.key < 128)
            QTest::keyClick(entry(), char(c.key));
        else
            QTest::keyClick(entry(), Qt::Key(c.key));
        EXPECT_EQ(entry()->text(), c.after);
    }
    EXPECT_TRUE(log().isEmpty());
}

// A yes/no column (the interest grid's INCLUDE?): the letter typed is the whole cell wherever
// the cursor stands, as a click into the cell leaves it after the letter; other letters are
// refused. It once took N after a Y and wrote "YN", which is neither.
TEST_F(GridTest, AChoiceColumnTakesTheTypedLetterAsTheWholeCell)
{
    spendFirstLeave();
    g->SetColumnFilter(1, 1);
    g->SetColumnChoices(1, QStringLiteral("YN"));
    const KeyCase cases[] = {
        {1, "Y", false, 'n', "N"}, {1, "Y", false, 'N', "N"}, {1, "Y", true, 'n', "N"},
        {1, "N", false, 'y', "Y"}, {1, "", false, 'n', "N"},  {1, "Y", false, 'x', "Y"},
        {1, "Y", false, '1', "Y"}, {1, "Y", false, Qt::Key_Backspace, ""},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("\"%1\", key %2").arg(c.before).arg(c.key).toStdString());
        g->SetText(1, 1, c.before);
        g->SetRow(1);
        g->SetCol(1);
        click(1, 1);
        if (c.selectAll)
            entry()->selectAll();
        else
            entry()->end(false);
        if (c.key < 128)
            QTest::keyClick(entry(), char(c.key));
        else
            QTest::keyClick(entry(), Qt::Key(c.key));
        EXPECT_EQ(entry()->text(), c.after);
        key(Qt::Key_Return);
        EXPECT_EQ(g->GetText(1, 1), c.after);
    }
}

namespace {

struct WriteCase {
    int filter;
    QString typed;
    QString written;
};

} // namespace

TEST_F(GridTest, LeavingTheBoxWritesTheTextConvertedByTheColumnFilter)
{
    const WriteCase cases[] = {
        {0, "1234.5", "1234.5"},
        {1, "abc", "ABC"},
        {2, "1234.5", "1,234.50"},
        {2, "-5", "-5.00"},
        {2, ".5", "0.50"},
        {2, "+-", "+-"},  // not a number: as typed
        {2, "1234567.891", "1,234,567.89"},
        {3, "+12", "12.00"},
        {4, "2/3/2024", "02/03/2024"},
        {4, "12/31/1999", "12/31/1999"},
        {4, "1/2/24", "01/02/2024"},
        {4, "13/01/2024", "13/01/2024"},  // month 13: not a date
        {4, "2/30/2024", "2/30/2024"},
        {4, "2024", "2024"},
    };
    spendFirstLeave();
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("filter %1, \"%2\"").arg(c.filter).arg(c.typed).toStdString());
        g->SetColumnFilter(1, c.filter);
        g->SetText(1, 1, "");
        g->SetRow(1);
        g->SetCol(1);
        g->ShowEntry();
        type(c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(g->GetText(1, 1), c.written);
    }
}

TEST_F(GridTest, AWrittenAmountReadsBackAsTheSameAmount)
{
    spendFirstLeave();
    g->SetColumnFilter(1, 2);
    g->SetText(1, 1, "1,234.50");
    g->ShowEntry();
    key(Qt::Key_Return);
    EXPECT_EQ(g->GetText(1, 1), "1,234.50");
}

TEST_F(GridTest, AmountsFollowTheControlsRegionalSettings)
{
    spendFirstLeave();
    g->setLocale(QLocale(QLocale::German, QLocale::Germany));
    g->SetColumnFilter(1, 3);
    type("1234.5");
    key(Qt::Key_Return);
    EXPECT_EQ(g->GetText(1, 1), "1.234,50");

    g->SetRow(1);
    g->SetCol(1);
    g->ShowEntry();  // the regional text, unchanged, stays the same amount
    key(Qt::Key_Return);
    EXPECT_EQ(g->GetText(1, 1), "1.234,50");
}

TEST_F(GridTest, EntryBoxLiesOverTheCellInBoldWithTheCellsFont)
{
    EXPECT_TRUE(entryOpenAt(1, 1));
    EXPECT_TRUE(entry()->font().bold());
    EXPECT_EQ(entry()->font().family(), view()->font().family());
    EXPECT_EQ(entry()->font().pointSizeF(), view()->font().pointSizeF());
}
