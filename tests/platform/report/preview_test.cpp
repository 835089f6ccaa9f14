/*
 * Drives the report preview widget through its actions, key presses and direct calls, and checks
 * the page, scroll position, image size and group tree that result. Each test lays out a charges
 * report from the fixture, sizes and shows the widget, then hands it the document. Scroll ranges
 * and viewport widths depend on that window size, so the key and zoom checks do too. Page indexes
 * count from 0, while the label counts from 1.
 */
#include <QLabel>
#include "fixture.h"
#include "platform/report/preview.h"
#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

using namespace reporttest;

using ReportPreview = ReportFixture;

namespace {
// The name must match the action's object name exactly: findChild gives null for one it does not
// find, and the callers use the result at once.
QAction* action(QWidget& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }
} // namespace

TEST_F(ReportPreview, PagesThroughTheDocument)
{
    auto r = chargesReport(200);
    report::PreviewWidget w;
    w.resize(900, 700);
    w.show();
    w.setDocument(r->document());
    const int n = w.pageCount();
    // With more than three pages, two steps forward reach index 2 without being stopped at the
    // end.
    ASSERT_GT(n, 3);
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_FALSE(action(w, "previousPage")->isEnabled());
    action(w, "nextPage")->trigger();
    action(w, "nextPage")->trigger();
    EXPECT_EQ(w.currentPage(), 2);
    action(w, "previousPage")->trigger();
    EXPECT_EQ(w.currentPage(), 1);
    action(w, "lastPage")->trigger();
    EXPECT_EQ(w.currentPage(), n - 1);
    EXPECT_FALSE(action(w, "nextPage")->isEnabled());
    // Called directly because triggering a disabled action does nothing and would not reach the
    // method's own limit.
    w.nextPage(); // past the end: stays
    EXPECT_EQ(w.currentPage(), n - 1);
    action(w, "firstPage")->trigger();
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(w.findChild<QLabel*>("pageLabel")->text(), QStringLiteral("Page 1 of %1").arg(n));
}

// Reading by the keyboard: Page Down scrolls the page and goes on to the next one at its end,
// Page Up goes back to the end of the previous one, Ctrl+Home and Ctrl+End to the first and last.
TEST_F(ReportPreview, PageKeysReadOnAcrossThePages)
{
    auto r = chargesReport(200);
    report::PreviewWidget w;
    w.resize(900, 700);
    w.show();
    w.setDocument(r->document());
    const int n = w.pageCount();
    ASSERT_GT(n, 3);
    QScrollArea* area = w.pageArea();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "a page taller than the window";
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(area, key, mods); };

    int downs = 0;
    // The cap ends the loop if the page never turns; the checks below then fail instead of
    // hanging.
    while (w.currentPage() == 0 && downs < 50) {
        press(Qt::Key_PageDown);
        ++downs;
    }
    EXPECT_GT(downs, 1) << "the first presses scroll the page";
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(bar->value(), bar->minimum()) << "the next page from its top";
    press(Qt::Key_PageUp);
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "back at the end of the previous page";
    press(Qt::Key_PageUp);
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_LT(bar->value(), bar->maximum());

    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.currentPage(), n - 1);
    for (int i = 0; i < 50; ++i)
        press(Qt::Key_PageDown);
    EXPECT_EQ(w.currentPage(), n - 1) << "no page after the last";
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(bar->value(), bar->minimum());
}

TEST_F(ReportPreview, ZoomScalesThePage)
{
    auto r = chargesReport();
    report::PreviewWidget w;
    w.resize(900, 700);
    w.show();
    w.setDocument(r->document());
    w.setZoom(1.0);
    const QSize full = w.pageImage().size();
    w.setZoom(0.5);
    const QSize half = w.pageImage().size();
    // Widths are whole pixels, so doubling the half-size width doubles its rounding error too.
    EXPECT_NEAR(half.width() * 2, full.width(), 2);
    EXPECT_NEAR(full.width() / double(full.height()), 612.0 / 792.0, 0.01);
    w.setZoomMode(report::PreviewWidget::ZoomMode::PageWidth);
    EXPECT_LE(w.pageImage().width(), w.pageArea()->viewport()->width());
    // With a viewport 800 pixels wide, widths from 761 to 800 pass: the page fills the width
    // without needing to scroll sideways.
    EXPECT_GT(w.pageImage().width(), w.pageArea()->viewport()->width() - 40);
}

TEST_F(ReportPreview, GroupTreeJumpsToTheGroupAndCanBeHidden)
{
    auto r = chargesReport(200);
    report::PreviewWidget w;
    w.resize(900, 700);
    w.show();
    w.setDocument(r->document());
    QTreeWidget* tree = w.groupTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("Department X-RAY"));
    const int page = r->document()->groups[2].page;
    // The view starts on page 0, so a group there would pass even if the jump did nothing.
    ASSERT_GT(page, 0);
    w.jumpToGroup(tree->topLevelItem(2));
    EXPECT_EQ(w.currentPage(), page);

    EXPECT_TRUE(w.isGroupTreeVisible());
    w.setGroupTreeVisible(false);
    EXPECT_FALSE(w.isGroupTreeVisible());
    EXPECT_FALSE(action(w, "groupTreeToggle")->isVisible());
    // The trigger flips the current state, so the tree must be showing again for one trigger to
    // hide it.
    w.setGroupTreeVisible(true);
    action(w, "groupTreeToggle")->trigger(); // the user hides it
    EXPECT_FALSE(w.isGroupTreeVisible());
}
