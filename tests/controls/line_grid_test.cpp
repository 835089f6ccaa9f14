// The line grid on its own: the walk over open columns with its wrap and line limit, the
// mirror of the box, the key filters, and an arrival rule that passes every cell over, which
// must end instead of walking the grid for ever.
#include "controls/line_grid.h"
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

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
