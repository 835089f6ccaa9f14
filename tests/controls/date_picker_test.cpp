// The date picker: Tab goes on to the next control, the arrow keys stay inside the date.
#include "controls/date_picker.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(DatePicker, TabLeavesForTheNextControlAndShiftTabComesBack)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* picker = new controls::DatePicker(&window);
    auto* after = new QLineEdit(&window);
    auto* row = new QHBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(picker), static_cast<QWidget*>(after)})
        row->addWidget(w);
    picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    picker->setDate(QDate(2026, 3, 16));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);

    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), picker);
    QTest::keyClick(picker, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);

    // The date itself is untouched by the moves.
    EXPECT_EQ(picker->date(), QDate(2026, 3, 16));
}
