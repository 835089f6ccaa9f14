// The move after Enter, and the grid's rows, columns and cells.
#include "grid_fixture.h"

#include <stdexcept>

using Log = QStringList;

class LockedGridTest : public GridTest {
protected:
    void configure() override
    {
        g->SetColumnLock(2, true);
        g->SetColumnLock(4, true);
    }
};

TEST_F(LockedGridTest, EnterSkipsLockedColumnsAndWrapsToTheNextRow)
{
    spendFirstLeave();
    key(Qt::Key_Return);
    EXPECT_EQ(log(), (Log{"AfterValidate 1,1", "EnterCell 1,3", "EnterCell 1,3", "FocusEntry 1,3"}));
    EXPECT_TRUE(entryOpenAt(1, 3));
    key(Qt::Key_Return);
    EXPECT_TRUE(entryOpenAt(2, 1));
    EXPECT_EQ(g->Rows(), 4);
}

TEST_F(LockedGridTest, CellsRefusedOnTheWayAreSkipped)
{
    spendFirstLeave();
    host->refuseCell = [](ctlGrid& grid) { return grid.Row() == 1 && grid.Col() == 3; };
    type("a");
    key(Qt::Key_Return);
    EXPECT_EQ(log(), (Log{"ValidateEntry 1,1 [a]", "AfterValidate 1,1", "EnterCell 1,3 Cancel", "EnterCell 2,1",
                          "EnterCell 2,1", "FocusEntry 2,1"}));
    EXPECT_TRUE(entryOpenAt(2, 1));
}

TEST_F(LockedGridTest, EnterOnTheLastRowAppendsARowAndEntersItsFirstUnlockedColumn)
{
    spendFirstLeave();
    g->SetRow(3);
    g->SetCol(3);
    g->ShowEntry();
    g->SetColumnLock(1, true);
    key(Qt::Key_Return);
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_TRUE(entryOpenAt(4, 3));
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g->GetText(4, c), "");
}

TEST_F(LockedGridTest, TheMoveEndsWhenNoCellCanBeEntered)
{
    spendFirstLeave();
    // Every column locked behind the user's back: no move, no new rows.
    host->onAfterValidate = [](ctlGrid& grid) {
        for (int c = 1; c < grid.Cols(); ++c)
            grid.SetColumnLock(c, true);
    };
    key(Qt::Key_Return);
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_FALSE(entry()->isVisible());
}

TEST_F(LockedGridTest, AHostRefusingEveryCellGetsOneNewRowAtMost)
{
    spendFirstLeave();
    g->SetRow(3);
    g->SetCol(3);
    g->ShowEntry();
    host->refuseCell = [](ctlGrid&) { return true; };
    host->clearLog();
    key(Qt::Key_Return);
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(log(), (Log{"AfterValidate 3,3", "EnterCell 4,1 Cancel", "EnterCell 4,3 Cancel", "EnterCell 4,3 Cancel"}));
    EXPECT_FALSE(entry()->isVisible());
}

TEST_F(LockedGridTest, SetNextColumnSteersTheNextMove)
{
    spendFirstLeave();
    g->SetColumnLock(4, false);
    host->onAfterValidate = [](ctlGrid& grid) { grid.SetNextColumn(4); };
    key(Qt::Key_Return);
    EXPECT_TRUE(entryOpenAt(1, 4));
    // Backwards within the row, and the choice lasts one move only.
    host->onAfterValidate = [](ctlGrid& grid) { grid.SetNextColumn(1); };
    key(Qt::Key_Return);
    EXPECT_TRUE(entryOpenAt(1, 1));
    host->onAfterValidate = nullptr;
    key(Qt::Key_Return);
    EXPECT_TRUE(entryOpenAt(1, 3));
}

TEST_F(LockedGridTest, ColsKeepsTheSettingsOfTheColumnsThatRemain)
{
    spendFirstLeave();
    g->SetCols(4);  // drops column 4
    g->SetCols(5);  // a new column 4, unlocked
    ASSERT_EQ(g->Cols(), 5);
    key(Qt::Key_Return);
    EXPECT_TRUE(entryOpenAt(1, 3));  // column 2 still locked
    key(Qt::Key_Return);
    EXPECT_TRUE(entryOpenAt(1, 4));
}

class NumberedGridTest : public GridTest {
protected:
    void configure() override
    {
        g->SetText(0, 0, "#");
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 5; ++c)
                g->SetText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->GetText(r, c);
        return out;
    }
};

TEST_F(NumberedGridTest, SetTextNumbersColumnZeroOnlyWhileTheCornerReadsHash)
{
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    g->SetText(0, 0, "");
    g->SetRows(5);
    g->SetText(4, 1, "x");
    EXPECT_EQ(g->GetText(4, 0), "");
}

TEST_F(NumberedGridTest, RemoveRowDropsAMiddleRowAndRenumbers)
{
    g->RemoveRow(1);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(column(1), (QStringList{"r2c1", "r3c1"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2"}));
    EXPECT_FALSE(entry()->isVisible());
}

TEST_F(NumberedGridTest, RemoveRowOnTheLastRowBlanksItAndKeepsTheCount)
{
    g->RemoveRow(3);
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(column(4), (QStringList{"r1c4", "r2c4", ""}));
    EXPECT_EQ(g->GetText(3, 0), "3");
}

TEST_F(GridTest, RemoveRowRenumbersNothingWithoutTheHash)
{
    for (int r = 1; r < 4; ++r)
        g->SetText(r, 0, QStringLiteral("x%1").arg(r));
    g->RemoveRow(2);
    EXPECT_EQ(g->GetText(1, 0), "x1");
    EXPECT_EQ(g->GetText(2, 0), "x3");
}

TEST_F(NumberedGridTest, InsertRowShiftsTheCellsDownButNotColumnZero)
{
    g->InsertRow(2);
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(column(1), (QStringList{"r1c1", "", "r2c1", "r3c1"}));
    EXPECT_EQ(column(4), (QStringList{"r1c4", "", "r2c4", "r3c4"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", ""}));
    EXPECT_FALSE(entry()->isVisible());
}

TEST_F(GridTest, RowsAddsAndDropsRowsAtTheEnd)
{
    g->SetText(2, 3, "kept");
    g->SetText(3, 3, "dropped");
    g->SetRows(3);
    g->SetRows(6);
    EXPECT_EQ(g->Rows(), 6);
    EXPECT_EQ(g->GetText(2, 3), "kept");
    EXPECT_EQ(g->GetText(3, 3), "");
    EXPECT_EQ(g->GetText(5, 0), "");  // no row numbers of the widget's own
}

TEST_F(GridTest, SetRowBackColorPaintsTheDataCellsAndMovesToTheLastColumn)
{
    g->SetRowBackColor(0, 0x0000FF);
    g->SetRowBackColor(4, 0x0000FF);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_TRUE(entry()->isVisible());

    g->SetRowBackColor(2, 0x00FF80);  // red 0x80, green 0xFF, blue 0
    for (int c = 1; c < 5; ++c)
        EXPECT_EQ(view()->item(1, c - 1)->background().color(), QColor(0x80, 0xFF, 0x00));
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 4);
    // The box went with its cell: it never stays over a cell that is not current.
    EXPECT_FALSE(entry()->isVisible());
}

TEST_F(GridTest, ScrollingHidesTheEntryBox)
{
    g->SetRows(80);
    QCoreApplication::processEvents();
    ASSERT_TRUE(entry()->isVisible());
    view()->verticalScrollBar()->setValue(20);
    EXPECT_FALSE(entry()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), view());
    EXPECT_FALSE(g->RowIsVisible(1));
    EXPECT_TRUE(g->RowIsVisible(0));
}

TEST_F(GridTest, WidthsAndPositionsAreInTwips)
{
    g->SetColWidth(0, 0);
    g->SetColWidth(1, 1500);
    g->SetColWidth(2, 0);
    g->SetColWidth(3, 1000);
    EXPECT_EQ(g->GetColWidth(0), 0);
    EXPECT_EQ(g->GetColWidth(1), 1500);
    EXPECT_EQ(g->GetColWidth(2), 0);
    EXPECT_EQ(g->GetColWidth(3), 1000);
    EXPECT_EQ(g->ColPos(1), 0);
    EXPECT_EQ(g->ColPos(3), 1500);
    EXPECT_EQ(g->RowPos(1), view()->horizontalHeader()->height() * 15);
    EXPECT_EQ(g->CellHeight(), view()->rowHeight(0) * 15);
}

TEST_F(GridTest, FormatStringSetsCaptionsAlignmentsAndColumns)
{
    g->SetFormatString("^#|<Code|>Amount;A|B");
    EXPECT_EQ(g->FormatString(), "^#|<Code|>Amount;A|B");
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->GetText(0, 0), "#");
    EXPECT_EQ(g->GetText(0, 1), "Code");
    EXPECT_EQ(g->GetText(0, 2), "Amount");
    EXPECT_EQ(g->GetText(2, 0), "B");
    g->SetText(1, 2, "5.00");
    EXPECT_TRUE(Qt::Alignment(view()->item(0, 1)->textAlignment()) & Qt::AlignRight);
    EXPECT_GT(g->GetColWidth(1), 0);
    g->SetColumnFilter(2, 2);  // the column tables follow the new column count
}

TEST_F(GridTest, EnabledSwitchesTheGridBoxAndButtonTogether)
{
    g->SetEnabled(false);
    EXPECT_FALSE(g->Enabled());
    EXPECT_FALSE(view()->isEnabled());
    EXPECT_FALSE(entry()->isEnabled());
    EXPECT_FALSE(button()->isEnabled());
    g->SetEnabled(true);
    EXPECT_TRUE(g->Enabled());
    EXPECT_TRUE(entry()->isEnabled());
}

TEST_F(GridTest, ArgumentsOutsideTheGridAreErrors)
{
    EXPECT_THROW(g->GetText(4, 1), std::out_of_range);
    EXPECT_THROW(g->SetText(1, 5, "x"), std::out_of_range);
    EXPECT_THROW(g->SetColumnLock(5, true), std::out_of_range);
    EXPECT_THROW(g->RemoveRow(0), std::out_of_range);
    EXPECT_THROW(g->SetRow(9), std::out_of_range);
}

TEST(GridDesign, ANewGridHasSixRowsTwoColumnsAndTakesFiltersWithoutCols)
{
    ctlGrid grid;
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    grid.SetColumnFilter(1, 2);
    EXPECT_EQ(grid.GetText(0, 1), "");
    EXPECT_EQ(grid.GetText(5, 0), "");
}

TEST_F(GridTest, CellColoursAndBoldStayInTheirCellAndLeaveTheCurrentCell)
{
    const int base = g->CellBackColor(2, 2);
    EXPECT_EQ(base, 0xFFFFFF) << "the grid's own background";
    g->SetCellBackColor(2, 3, 0x80FF00);  // red 0, green 0xFF, blue 0x80
    g->SetCellFontBold(2, 3, true);
    EXPECT_EQ(view()->item(1, 2)->background().color(), QColor(0x00, 0xFF, 0x80));
    EXPECT_EQ(g->CellBackColor(2, 3), 0x80FF00);
    EXPECT_TRUE(g->CellFontBold(2, 3));
    for (const auto& [r, c] : {std::pair{2, 2}, std::pair{2, 4}, std::pair{1, 3}, std::pair{3, 3}}) {
        EXPECT_EQ(g->CellBackColor(r, c), base) << r << "," << c;
        EXPECT_FALSE(g->CellFontBold(r, c)) << r << "," << c;
    }
    // The entry box stays open on its cell, and the cell's text is kept.
    EXPECT_TRUE(entryOpenAt(1, 1));
    g->SetText(2, 3, QStringLiteral("kept"));
    g->SetCellFontBold(2, 3, false);
    g->SetCellBackColor(2, 3, 0xFFFFFF);
    EXPECT_EQ(g->GetText(2, 3), "kept");
    EXPECT_FALSE(g->CellFontBold(2, 3));
    EXPECT_EQ(g->CellBackColor(2, 3), 0xFFFFFF);

    // The row colour reads back cell by cell; fixed cells keep their look.
    g->SetRowBackColor(3, 0x0000FF);
    EXPECT_EQ(g->CellBackColor(3, 1), 0x0000FF);
    g->SetCellBackColor(0, 2, 0x0000FF);
    g->SetCellFontBold(2, 0, true);
    EXPECT_EQ(g->CellBackColor(0, 2), base);
    EXPECT_FALSE(g->CellFontBold(2, 0));
    EXPECT_THROW(g->SetCellBackColor(4, 1, 0), std::out_of_range);
    EXPECT_THROW(g->SetCellFontBold(1, 5, true), std::out_of_range);
    EXPECT_THROW((void)g->CellBackColor(-1, 1), std::out_of_range);
}

TEST_F(GridTest, FixedAlignmentAlignsTheHeadingAloneUntilTheColumnIsAlignedAgain)
{
    const auto align = [](const QTableWidgetItem* item) { return Qt::Alignment(item->textAlignment()) & Qt::AlignHorizontal_Mask; };
    g->SetText(1, 3, "5.00");
    g->SetColumnAlignment(3, Qt::AlignRight);
    g->SetFixedAlignment(3, Qt::AlignLeft);
    g->SetText(3, 3, "7.00");
    EXPECT_EQ(align(view()->horizontalHeaderItem(2)), Qt::AlignLeft);
    EXPECT_EQ(align(view()->item(0, 2)), Qt::AlignRight);
    EXPECT_EQ(align(view()->item(2, 2)), Qt::AlignRight) << "a cell made later";
    EXPECT_EQ(align(view()->horizontalHeaderItem(1)), Qt::AlignLeft) << "other headings as they were";
    g->SetColumnAlignment(3, Qt::AlignHCenter);
    EXPECT_EQ(align(view()->horizontalHeaderItem(2)), Qt::AlignHCenter);
    EXPECT_THROW(g->SetFixedAlignment(5, Qt::AlignLeft), std::out_of_range);
}
