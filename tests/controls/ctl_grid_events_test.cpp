// The events a host hears while the user works in the grid, and their order.
#include "grid_fixture.h"

#include <QVBoxLayout>

using Log = QStringList;

TEST_F(GridTest, FirstFocusOfTheGridOpensTheEntryBoxOnTheFirstCell)
{
    auto fresh = std::make_unique<GridHost>();
    fresh->show();
    QApplication::setActiveWindow(fresh.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fresh.get()));
    EXPECT_EQ(fresh->log(), (Log{"EnterCell 1,1", "FocusEntry 1,1"}));
    auto* box = fresh->grid()->findChild<QLineEdit*>("txtEntry");
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// A host that lists the control in its tab order gets it there: Tab from the control before it
// arrives in the grid and opens the entry box, instead of passing the grid by.
TEST(GridTabOrder, TabFromTheControlBeforeArrivesInTheGridAndOpensTheEntryBox)
{
    QWidget window;
    // Made first, so that only the host's order puts the grid between the two boxes.
    auto* grid = new ctlGrid(&window);
    auto* before = new QLineEdit(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(grid), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    QWidget::setTabOrder(before, grid);
    QWidget::setTabOrder(grid, after);
    grid->SetCols(3);
    grid->SetRows(3);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), before);

    QTest::keyClick(before, Qt::Key_Tab);
    auto* box = grid->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    QTest::keyClicks(box, QStringLiteral("ab"));
    EXPECT_EQ(box->text(), "ab");
}

TEST_F(GridTest, FirstLeaveByEnterIsRefusedOnceWithoutEvents)
{
    type("abc");
    key(Qt::Key_Return);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(entryOpenAt(1, 1));
    EXPECT_EQ(entry()->text(), "abc");
    EXPECT_EQ(g->GetText(1, 1), "");

    key(Qt::Key_Return);
    EXPECT_EQ(log(), (Log{"ValidateEntry 1,1 [abc]", "AfterValidate 1,1", "EnterCell 1,2", "EnterCell 1,2",
                          "FocusEntry 1,2"}));
    EXPECT_EQ(g->GetText(1, 1), "abc");
    EXPECT_TRUE(entryOpenAt(1, 2));
}

TEST_F(GridTest, FirstLeaveByClickIsRefusedAndTheClickGoesNowhere)
{
    type("abc");
    click(2, 3);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(entryOpenAt(1, 1));
    EXPECT_EQ(entry()->text(), "abc");

    click(2, 3);
    EXPECT_EQ(log(), (Log{"ValidateEntry 1,1 [abc]", "AfterValidate 1,1", "EnterCell 2,3", "FocusEntry 2,3"}));
    EXPECT_EQ(g->GetText(1, 1), "abc");
    EXPECT_TRUE(entryOpenAt(2, 3));
}

TEST_F(GridTest, TypingRaisesNothingAndTheBoxStartsWithTheCellTextSelected)
{
    g->SetText(2, 2, "old");
    spendFirstLeave();
    click(2, 2);
    host->clearLog();
    EXPECT_EQ(entry()->text(), "old");
    EXPECT_EQ(entry()->selectedText(), "old");
    type("new");
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(entry()->text(), "new");
    EXPECT_EQ(g->GetText(2, 2), "old");
}

TEST_F(GridTest, TabValidatesWithoutMovingAndLeavingTheControlHidesTheBox)
{
    spendFirstLeave();
    type("x");
    key(Qt::Key_Tab);
    EXPECT_EQ(log(), (Log{"ValidateEntry 1,1 [x]", "AfterValidate 1,1", "LostFocus"}));
    EXPECT_EQ(g->GetText(1, 1), "x");
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_FALSE(entry()->isVisible());
    EXPECT_FALSE(g->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(GridTest, F1RaisesKeyDownF1Alone)
{
    type("7");
    key(Qt::Key_F1);
    EXPECT_EQ(log(), (Log{"KeyDownF1 1,1"}));
    EXPECT_TRUE(entryOpenAt(1, 1));
    EXPECT_EQ(entry()->text(), "7");
}

TEST_F(GridTest, ClickOnAnotherCellValidatesThenEntersTheClickedCell)
{
    spendFirstLeave();
    type("12");
    click(3, 4);
    EXPECT_EQ(log(), (Log{"ValidateEntry 1,1 [12]", "AfterValidate 1,1", "EnterCell 3,4", "FocusEntry 3,4"}));
    EXPECT_EQ(g->GetText(1, 1), "12");
    EXPECT_TRUE(entryOpenAt(3, 4));
}

TEST_F(GridTest, EnterOnAnEmptyBoxWritesBlankWithoutValidateUnlessTheColumnAsksForIt)
{
    spendFirstLeave();
    g->SetText(1, 1, "gone");
    g->ShowEntry();
    entry()->clear();
    host->clearLog();
    key(Qt::Key_Return);
    EXPECT_EQ(log(), (Log{"AfterValidate 1,1", "EnterCell 1,2", "EnterCell 1,2", "FocusEntry 1,2"}));
    EXPECT_EQ(g->GetText(1, 1), "");

    g->ValidateBlank(2, true);
    host->clearLog();
    key(Qt::Key_Return);
    EXPECT_EQ(log(), (Log{"ValidateEntry 1,2 []", "AfterValidate 1,2", "EnterCell 1,3", "EnterCell 1,3",
                          "FocusEntry 1,3"}));
}

TEST_F(GridTest, ValidateCancelKeepsTheBoxOpenWithItsTextAndTheCellUnchanged)
{
    spendFirstLeave();
    g->SetText(1, 1, "before");
    bool refuse = true;
    host->refuseEntry = [&](ctlGrid&) { return refuse; };
    type("bad");

    key(Qt::Key_Return);
    click(3, 3);
    key(Qt::Key_Tab);
    EXPECT_EQ(log(), (Log{"ValidateEntry 1,1 [bad] Cancel", "ValidateEntry 1,1 [bad] Cancel",
                          "ValidateEntry 1,1 [bad] Cancel"}));
    EXPECT_TRUE(entryOpenAt(1, 1));
    EXPECT_EQ(entry()->text(), "bad");
    EXPECT_EQ(g->GetText(1, 1), "before");

    // A refused Enter is spent: the click that is accepted later goes where it was aimed.
    refuse = false;
    host->clearLog();
    click(3, 3);
    EXPECT_EQ(log(), (Log{"ValidateEntry 1,1 [bad]", "AfterValidate 1,1", "EnterCell 3,3", "FocusEntry 3,3"}));
    EXPECT_EQ(g->GetText(1, 1), "bad");
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_TRUE(entryOpenAt(3, 3));
}

TEST_F(GridTest, EnterCellCancelInShowEntryHidesTheBoxButLeavesTheBrowseButton)
{
    g->SetColumnBrowse(1, true);
    g->ShowEntry();
    ASSERT_TRUE(button()->isVisible());
    host->refuseCell = [](ctlGrid&) { return true; };
    host->clearLog();
    g->ShowEntry();
    EXPECT_EQ(log(), (Log{"EnterCell 1,1 Cancel"}));
    EXPECT_FALSE(entry()->isVisible());
    EXPECT_TRUE(button()->isVisible());
}

class BrowseGridTest : public GridTest {
protected:
    void configure() override
    {
        g->SetColumnBrowse(2, true);
        g->SetColWidth(2, 2000);
    }
};

TEST_F(BrowseGridTest, TheBrowseButtonSitsAtTheRightEndOfTheCell)
{
    spendFirstLeave();
    click(2, 2);
    const QRect cell = cellRectInControl(2, 2);
    ASSERT_TRUE(button()->isVisible());
    EXPECT_EQ(button()->text(), "...");
    EXPECT_EQ(button()->width(), 21);  // 315 twips
    EXPECT_EQ(button()->height(), cell.height());
    EXPECT_EQ(button()->geometry().right(), cell.right());
    EXPECT_EQ(button()->y(), cell.y());
    EXPECT_EQ(entry()->geometry(), QRect(cell.topLeft(), QSize(cell.width() - 21, cell.height())));

    click(2, 3);
    EXPECT_FALSE(button()->isVisible());
    EXPECT_EQ(entry()->geometry(), cellRectInControl(2, 3));
}

TEST_F(BrowseGridTest, TheButtonRaisesBrowseAndReopensTheBoxWithTheCellsNewText)
{
    click(1, 2);  // the first leave is refused, so the click only gave the box the cell
    ASSERT_TRUE(entryOpenAt(1, 1));
    g->SetCol(2);
    g->ShowEntry();
    type("typed");
    host->onBrowse = [](ctlGrid& grid) { grid.SetText(grid.Row(), 2, "C042"); };
    host->clearLog();
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_EQ(log(), (Log{"Browse 1,2", "EnterCell 1,2", "FocusEntry 1,2"}));
    EXPECT_EQ(entry()->text(), "C042");
    EXPECT_EQ(QApplication::focusWidget(), entry());
    EXPECT_TRUE(button()->isVisible());

    // The typed text was dropped unvalidated; the reopened box validates as usual.
    host->clearLog();
    key(Qt::Key_Return);
    EXPECT_EQ(log().value(0), "ValidateEntry 1,2 [C042]");
    EXPECT_EQ(g->GetText(1, 2), "C042");
}

class GridKeyTest : public GridTest {
protected:
    void configure() override { g->SetColumnLock(1, true); }
};

TEST_F(GridKeyTest, KeysOnTheGridItselfActivateIt)
{
    // The first cell is locked, so the grid kept the focus at its first activation.
    ASSERT_EQ(QApplication::focusWidget(), view());
    ASSERT_FALSE(entry()->isVisible());

    key(Qt::Key_Return);  // once for the key, once for the character
    EXPECT_EQ(log(), (Log{"EnterCell 1,1", "FocusEntry 1,1", "EnterCell 1,1", "FocusEntry 1,1"}));
    EXPECT_FALSE(entry()->isVisible());

    // On a locked cell the key goes on to the grid, which moves; the next key opens the box.
    host->clearLog();
    key(Qt::Key_Right);
    EXPECT_EQ(log(), (Log{"EnterCell 1,1", "FocusEntry 1,1"}));
    EXPECT_EQ(g->Col(), 2);
    host->clearLog();
    key(Qt::Key_Down);
    EXPECT_EQ(log(), (Log{"EnterCell 1,2", "FocusEntry 1,2"}));
    EXPECT_TRUE(entryOpenAt(1, 2));  // the key opened the box and did not move the grid
}

// The character typed on the grid itself opens the box and is the box's first character, through
// the column's filter: a clerk who types N on a cell of Y's gets N, not the Y selected.
TEST_F(GridKeyTest, TheCharacterThatOpensTheBoxIsTypedIntoIt)
{
    g->SetColumnFilter(3, 1);
    g->SetColumnChoices(3, QStringLiteral("YN"));
    g->SetColumnFilter(4, 2);
    const struct {
        int col;
        const char* before;
        char typed;
        const char* shown;
    } cases[] = {
        {2, "OLD", 'x', "x"}, // the cell's text, selected, gives way to the character
        {3, "Y", 'n', "N"},   // a one-letter choice takes the letter, upper-cased
        {4, "", '7', "7"},    // a figure column takes a figure
        {4, "", 'q', ""},     // and still refuses a letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("column %1, '%2'").arg(c.col).arg(QLatin1Char(c.typed)).toStdString());
        g->SetText(1, c.col, QLatin1String(c.before));
        g->SetCol(1); // the box, if open, goes away unwritten
        g->SetCol(c.col);
        view()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), view());
        ASSERT_FALSE(entry()->isVisible());
        QTest::keyClick(view(), c.typed);
        ASSERT_TRUE(entryOpenAt(1, c.col));
        EXPECT_EQ(entry()->text(), QLatin1String(c.shown));
    }
}

// A host that shows no entry box (the package window's line grids) hears a double click after
// the first click's refused cell, with the clicked cell current; elsewhere no double click.
TEST_F(GridTest, DoubleClickOnACellRaisesDblClickWithThatCellCurrent)
{
    spendFirstLeave();
    host->refuseCell = [](ctlGrid&) { return true; };
    const QPoint below = cellRectInViewport(3, 1).center() + QPoint(0, 3 * cellRectInViewport(3, 1).height());
    const struct {
        const char* what;
        Qt::MouseButton button;
        QPoint at;
        Log doubleClicks;
    } cases[] = {
        {"left button on a cell", Qt::LeftButton, cellRectInViewport(2, 3).center(), {"DblClick 2,3"}},
        {"left button on another cell", Qt::LeftButton, cellRectInViewport(3, 4).center(), {"DblClick 3,4"}},
        {"right button", Qt::RightButton, cellRectInViewport(3, 2).center(), {}},
        {"below the last row", Qt::LeftButton, below, {}},
    };
    for (const auto& c : cases) {
        host->clearLog();
        // What the window system sends: a click, then the second press as a double click.
        QTest::mouseClick(view()->viewport(), c.button, {}, c.at);
        QTest::mouseDClick(view()->viewport(), c.button, {}, c.at);
        QTest::mouseRelease(view()->viewport(), c.button, {}, c.at);
        EXPECT_EQ(log().filter(QStringLiteral("DblClick")), c.doubleClicks) << c.what;
        if (!c.doubleClicks.isEmpty()) {
            EXPECT_EQ(log().filter(QStringLiteral(",")).last(), c.doubleClicks.last()) << c.what << ": the last event heard";
        }
    }
    // The first click's activation comes before it, and the second click activates nothing.
    host->clearLog();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellRectInViewport(1, 2).center());
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cellRectInViewport(1, 2).center());
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, cellRectInViewport(1, 2).center());
    EXPECT_EQ(log(), (Log{"EnterCell 1,2 Cancel", "DblClick 1,2"}));
    EXPECT_FALSE(entry()->isVisible());
}

// The right button's press makes its cell current, like the left one's, and tells the host
// which button it was. Like any press that takes the focus, it first leaves the entry box.
TEST_F(GridTest, MouseDownMakesThePressedCellCurrentAndNamesTheButton)
{
    spendFirstLeave();
    type("typed");
    QList<std::pair<int, QString>> heard;
    QObject::connect(g, &ctlGrid::MouseDown, g, [&](int button) {
        heard.append({button, QStringLiteral("%1,%2").arg(g->Row()).arg(g->Col())});
    });
    QTest::mousePress(view()->viewport(), Qt::RightButton, {}, cellRectInViewport(3, 2).center());
    QTest::mouseRelease(view()->viewport(), Qt::RightButton, {}, cellRectInViewport(3, 2).center());
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0], (std::pair<int, QString>{2, "3,2"}));
    EXPECT_EQ(g->GetText(1, 1), "typed");
    EXPECT_FALSE(entry()->isVisible());
    EXPECT_EQ(log(), (Log{"ValidateEntry 1,1 [typed]", "AfterValidate 1,1"})) << "a right button press enters no cell";

    heard.clear();
    click(2, 4);
    EXPECT_EQ(heard, (QList<std::pair<int, QString>>{{1, "2,4"}}));
    EXPECT_TRUE(entryOpenAt(2, 4));
    heard.clear();
    QTest::mousePress(view()->viewport(), Qt::RightButton, {},
                      cellRectInViewport(3, 1).center() + QPoint(0, 3 * cellRectInViewport(3, 1).height()));
    EXPECT_TRUE(heard.isEmpty()) << "a press below the rows is on no cell";
}
