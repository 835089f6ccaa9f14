// The line grid on its own: the walk over open columns with its wrap and line limit, the
// mirror of the box, the key filters, and an arrival rule that passes every cell over, which
// must end instead of walking the grid for ever. Then the grid under a clerk's mouse and keys:
// the box never writes where the clerk cannot.
#include "controls/line_grid.h"
#include <QApplication>
#include <QKeySequence>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

namespace {

std::vector<ctlLineGrid::Column> columns()
{
    std::vector<ctlLineGrid::Column> c(5);
    c[1] = {QStringLiteral("Code"), 1000, false, false, 1};
    c[2] = {QStringLiteral("Name"), 2000, true, false, 0};
    c[3] = {QStringLiteral("Qty"), 800, false, false, 2};
    c[4] = {QString(), -1, false, false, 0};
    return c;
}

TEST(LineGrid, WalksOpenColumnsWrapsAndStopsAtTheLastLine)
{
    ctlLineGrid g;
    g.Setup(columns(), 2);
    int limits = 0, moves = 0;
    g.onLimit = [&] { ++limits; };
    g.onMoved = [&] { ++moves; };
    std::vector<std::pair<int, int>> visited;
    for (int i = 0; i < 6; ++i) {
        g.OrdinaryMove();
        visited.emplace_back(g.Row(), g.Col());
    }
    const std::vector<std::pair<int, int>> expected = {{1, 3}, {1, 4}, {2, 1}, {2, 3}, {2, 4}, {2, 4}};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(limits, 1);
    EXPECT_EQ(moves, 5);
    EXPECT_EQ(g.Text(0, 1), "Code");
}

TEST(LineGrid, TheCellMirrorsTheBoxAndFiltersApply)
{
    ctlLineGrid g;
    g.Setup(columns(), 3);
    g.EnterCell();
    QTest::keyClicks(g.editor(), QStringLiteral("ab"));
    EXPECT_EQ(g.Text(1, 1), "AB");
    g.SetCol(3);
    g.EnterCell();
    QTest::keyClicks(g.editor(), QStringLiteral("1x2.5"));
    EXPECT_EQ(g.Text(1, 3), "12.5");
    g.LeaveCell();
    g.editor()->setText(QStringLiteral("not mirrored"));
    EXPECT_EQ(g.Text(1, 3), "12.5") << "a box out of use writes nothing";
    // A locked column takes no box.
    g.SetCol(2);
    g.EnterCell();
    EXPECT_EQ(g.editor()->text(), "not mirrored");
}

TEST(LineGrid, AnArrivalRuleThatPassesEverythingEnds)
{
    ctlLineGrid g;
    g.Setup(columns(), 15);
    int limits = 0;
    g.onLimit = [&] { ++limits; };
    g.passOnArrival = [](int, int) { return true; };
    g.EnterCell(true);
    EXPECT_LE(g.Row(), 15);
    EXPECT_GT(g.Row() * 10 + g.Col(), 11) << "it passed cells over";
}

} // namespace

namespace {

// A grid as an entry window has it: titled columns the clerk types in, a locked one the window
// fills, and untitled working columns to the right, wider together than the view.
std::vector<ctlLineGrid::Column> windowColumns()
{
    std::vector<ctlLineGrid::Column> c(9);
    c[0] = {QString(), 0, false, false, 0};
    c[1] = {QStringLiteral("Code"), 1000, false, false, 1};
    c[2] = {QStringLiteral("Description"), 3000, true, false, 0};
    c[3] = {QStringLiteral("Qty"), 1000, false, false, 2};
    for (int i = 4; i < 8; ++i)
        c[size_t(i)] = {QString(), 1500, true, false, 0}; // the line's working values
    c[8] = {QString(), 1500, false, false, 0};            // an untitled column that takes entries
    return c;
}

struct GridHost {
    ctlLineGrid grid;
    GridHost(int lines = 4)
    {
        grid.Setup(windowColumns(), lines);
        grid.resize(500, 200);
        grid.onEnterKey = [this] { grid.OrdinaryMove(); };
        grid.enterAfterLimit = false;
        for (int r = 1; r <= lines; ++r)
            for (int c = 0; c < grid.Cols(); ++c)
                if (c == 0 || grid.ColumnLock(c))
                    grid.SetText(r, c, QStringLiteral("L%1C%2").arg(r).arg(c));
        grid.show();
        grid.window()->activateWindow();
    }
    QTableWidget& table() const { return *grid.table(); }
    QRect cellRect(int row, int col) const { return table().visualRect(table().model()->index(row - 1, col)); }
    void click(int row, int col)
    {
        table().scrollToItem(table().item(row - 1, col));
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, cellRect(row, col).center());
    }
    // Keys go where a clerk's keys go: into the box while it shows, else to the grid.
    void key(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(grid.editor()->isVisible() ? static_cast<QWidget*>(grid.editor()) : &table(), k, m);
    }
    // Every locked and hidden cell as it stands.
    std::vector<QString> guarded() const
    {
        std::vector<QString> out;
        for (int r = 1; r <= grid.lines(); ++r)
            for (int c = 0; c < grid.Cols(); ++c)
                if (c == 0 || grid.ColumnLock(c))
                    out.push_back(grid.Text(r, c));
        return out;
    }
};

// A click on a cell that takes no entries leaves the box: what is typed afterwards reaches
// no cell, neither the clicked one nor the one the box stood over.
TEST(LineGridUser, AClickOnALockedCellLeavesTheBoxAndTypingWritesNowhere)
{
    GridHost h;
    h.click(1, 1);
    ASSERT_TRUE(h.grid.editor()->isVisible());
    QTest::keyClicks(h.grid.editor(), QStringLiteral("ab"));
    EXPECT_EQ(h.grid.Text(1, 1), "AB");
    for (const int locked : {2, 6}) {
        h.click(2, locked);
        EXPECT_FALSE(h.grid.editor()->isVisible()) << locked;
        // A clerk's keys into the box that is gone, and Enter in the grid, change nothing.
        QTest::keyClick(h.grid.editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(h.grid.editor(), QStringLiteral("C"));
        QTest::keyClick(&h.table(), Qt::Key_Return);
        EXPECT_EQ(h.grid.Text(2, locked), QStringLiteral("L2C%1").arg(locked));
        EXPECT_EQ(h.grid.Text(1, 1), "AB");
    }
    // An arrow key in the box moves the grid's cell: the box leaves with it.
    h.click(1, 1);
    ASSERT_TRUE(h.grid.editor()->isVisible());
    h.key(Qt::Key_Down);
    EXPECT_EQ(h.grid.Row(), 2);
    EXPECT_FALSE(h.grid.editor()->isVisible());
    QTest::keyClicks(h.grid.editor(), QStringLiteral("9"));
    EXPECT_EQ(h.grid.Text(2, 1), "");
    EXPECT_EQ(h.grid.Text(1, 1), "AB");
}

// Scrolling by hand leaves the cell; the box never floats over another cell.
TEST(LineGridUser, ScrollingTheGridByHandLeavesTheCell)
{
    GridHost h;
    h.click(1, 3);
    ASSERT_TRUE(h.grid.editor()->isVisible());
    h.table().horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(h.grid.editor()->isVisible());
    QTest::keyClicks(h.grid.editor(), QStringLiteral("7"));
    EXPECT_EQ(h.grid.Text(1, 3), "");
}

// Walking into the untitled column keeps the line's titled columns in the view.
TEST(LineGridUser, TheViewFollowsTheBoxAcrossTitledColumnsOnly)
{
    GridHost h;
    h.click(1, 1);
    QTest::keyClicks(h.grid.editor(), QStringLiteral("x"));
    h.key(Qt::Key_Return); // to Qty
    EXPECT_EQ(h.grid.Col(), 3);
    h.key(Qt::Key_Return); // to the untitled column 8
    EXPECT_EQ(h.grid.Col(), 8);
    EXPECT_EQ(h.table().horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(h.table().viewport()->rect().contains(h.cellRect(1, 1).center())) << "Code stays in the view";
    // Further down the lines, the rows still follow.
    for (int i = 0; i < 12; ++i)
        h.key(Qt::Key_Return);
    EXPECT_EQ(h.grid.Row(), 4);
    EXPECT_TRUE(h.table().viewport()->rect().intersects(h.cellRect(4, 1)));
}

// Whatever a clerk does with the mouse and the keys, no locked or hidden cell changes.
TEST(LineGridUser, NoSequenceOfClicksAndKeysChangesALockedOrHiddenCell)
{
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Up,    Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Backspace,
                            Qt::Key_Delete, Qt::Key_Home,  Qt::Key_End,  Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_A,
                            Qt::Key_1,      Qt::Key_Minus, Qt::Key_C,    Qt::Key_Space};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        GridHost h;
        const std::vector<QString> before = h.guarded();
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        QStringList done;
        for (int step = 0; step < 150; ++step) {
            switch (pick(5)) {
            case 0:
                h.click(1 + pick(h.grid.lines()), 1 + pick(h.grid.Cols() - 1));
                done << QStringLiteral("click %1,%2").arg(h.grid.Row()).arg(h.grid.Col());
                break;
            case 1:
                h.table().horizontalScrollBar()->triggerAction(pick(2) ? QAbstractSlider::SliderSingleStepAdd
                                                                       : QAbstractSlider::SliderSingleStepSub);
                done << QStringLiteral("scroll");
                break;
            case 2:
                h.key(Qt::Key_A, Qt::ControlModifier);
                done << QStringLiteral("ctrl+a");
                break;
            default: {
                const Qt::Key k = keys[pick(int(std::size(keys)))];
                h.key(k);
                done << QKeySequence(k).toString();
            }
            }
            ASSERT_EQ(h.guarded(), before) << "seed " << seed << ": " << done.join(QStringLiteral(", ")).toStdString();
        }
    }
}

} // namespace

// Tab and Shift+Tab take a keyboard clerk out of the grid to the window's controls after and
// before it, from the box and from the grid itself; inside, the cell stays where it was.
TEST(LineGridUser, TabAndShiftTabLeaveTheGridForTheWindowsOtherControls)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* grid = new ctlLineGrid(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    grid->Setup(windowColumns(), 4);
    grid->onEnterKey = [grid] { grid->OrdinaryMove(); };
    window.resize(500, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        const char* name;
        bool fromBox;
        Qt::KeyboardModifiers shift;
        QLineEdit* lands;
    } cases[] = {
        {"Tab from the box", true, Qt::NoModifier, after},
        {"Shift+Tab from the box", true, Qt::ShiftModifier, before},
        {"Tab from the grid", false, Qt::NoModifier, after},
        {"Shift+Tab from the grid", false, Qt::ShiftModifier, before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetRow(2);
        grid->SetCol(1);
        grid->EnterCell();
        ASSERT_TRUE(grid->editor()->hasFocus());
        QWidget* from = grid->editor();
        if (!c.fromBox) {
            grid->LeaveCell();
            from = grid->table();
            ASSERT_TRUE(from->hasFocus());
        }
        QTest::keyClick(from, Qt::Key_Tab, c.shift);
        EXPECT_EQ(QApplication::focusWidget(), c.lands);
        EXPECT_EQ(grid->Row(), 2);
    }
}
