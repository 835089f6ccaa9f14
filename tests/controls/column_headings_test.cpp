// Column headings shown whole: a designed width narrower than its heading grows to fit it.
#include "controls/column_headings.h"
#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

TEST(ColumnHeadings, ANarrowColumnGrowsToItsHeadingAndNoOtherChanges)
{
    QTableWidget t(1, 4);
    t.setHorizontalHeaderLabels({QStringLiteral("REPORT START"), QStringLiteral("Net Amount"), QStringLiteral("ID"),
                                 QStringLiteral("Hidden heading")});
    QHeaderView* h = t.horizontalHeader();
    h->setMinimumSectionSize(1);
    t.setColumnWidth(0, 20);  // the designed width cuts the heading
    t.setColumnWidth(1, 30);
    t.setColumnWidth(2, 300); // wider than its heading: kept
    t.setColumnHidden(3, true);
    controls::widenToHeadings(h);
    for (int c : {0, 1}) {
        EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << c;
        EXPECT_GT(h->sectionSize(c), 30) << c;
    }
    EXPECT_EQ(h->sectionSize(2), 300);
    EXPECT_TRUE(h->isSectionHidden(3));
}
