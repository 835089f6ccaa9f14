#pragma once
#include "controls/ctl_grid.h"
#include "tools/grid-host/grid_host.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include "support/qt_print.h"

// Readable failure messages for texts and logs.

// A shown, active host window with a 5-column grid (columns 0 to 4) of 4 rows (0 to 3). The
// grid had its first focus when the window came up, so the entry box is open on (1, 1); the
// log starts empty.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<GridHost>();
        g = host->grid();
        g->SetCols(5);
        g->SetRows(4);
        for (int c = 1; c < 5; ++c)
            g->SetText(0, c, QStringLiteral("Col%1").arg(c));
        configure();
        host->resize(820, 460);
        host->show();
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        ASSERT_TRUE(QApplication::focusWidget() != nullptr);
        host->clearLog();
    }

    void TearDown() override { host.reset(); }

    // Settings made before the window is shown, in the order hosts make them.
    virtual void configure() {}

    QLineEdit* entry() const { return g->findChild<QLineEdit*>(QStringLiteral("txtEntry")); }
    QPushButton* button() const { return g->findChild<QPushButton*>(QStringLiteral("cmdEntry")); }
    QTableWidget* view() const { return g->findChild<QTableWidget*>(QStringLiteral("grdGrid")); }

    QRect cellRectInViewport(int r, int c) const { return view()->visualRect(view()->model()->index(r - 1, c - 1)); }
    QRect cellRectInControl(int r, int c) const
    {
        QRect rect = cellRectInViewport(r, c);
        rect.moveTopLeft(view()->viewport()->mapTo(g, rect.topLeft()));
        return rect;
    }

    void click(int r, int c) { QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellRectInViewport(r, c).center()); }
    void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m); }
    void type(const QString& s) { QTest::keyClicks(QApplication::focusWidget(), s); }

    bool entryOpenAt(int r, int c) const
    {
        return entry()->isVisible() && QApplication::focusWidget() == entry() && g->Row() == r && g->Col() == c
            && entry()->geometry() == cellRectInControl(r, c);
    }

    // The first leave of the entry box in the control's life is refused; tests of the ordinary
    // paths spend it first.
    void spendFirstLeave()
    {
        key(Qt::Key_Return);
        host->clearLog();
    }

    QStringList log() const { return host->log(); }

    std::unique_ptr<GridHost> host;
    ctlGrid* g = nullptr;
};
