// The date picker: Tab goes on to the next control, the arrow keys stay inside the date, and a
// click then digits types a date.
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

// A click then digits types a date: the click that brings the focus selects the month, wherever
// it fell, and the digits fill month, day and year; a click while the picker has the focus
// selects the part clicked, and digits replace it alone.
TEST(DatePicker, AClickThenDigitsTypesADate)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* picker = new controls::DatePicker(&window);
    auto* row = new QHBoxLayout(&window);
    row->addWidget(before);
    row->addWidget(picker);
    picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    picker->setDate(QDate(2026, 3, 16));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();

    auto* text = picker->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    // Where a part of the date lies in the box: after the characters before it.
    const auto at = [&](const char* before) {
        return QPoint(3 + text->fontMetrics().horizontalAdvance(QLatin1String(before)) +
                          text->textMargins().left(),
                      text->height() / 2);
    };
    QTest::mouseClick(text, Qt::LeftButton, {}, at("03/1"));
    QApplication::processEvents();
    ASSERT_TRUE(picker->hasFocus());
    EXPECT_EQ(text->selectedText(), QStringLiteral("03")) << "the month, ready to be typed over";
    QTest::keyClicks(picker, QStringLiteral("12252025"));
    EXPECT_EQ(picker->date(), QDate(2025, 12, 25)) << picker->text().toStdString();

    QTest::mouseClick(text, Qt::LeftButton, {}, at("12/25/20"));
    QApplication::processEvents();
    EXPECT_EQ(text->selectedText(), QStringLiteral("2025")) << "the year clicked";
    QTest::keyClicks(picker, QStringLiteral("2027"));
    EXPECT_EQ(picker->date(), QDate(2027, 12, 25)) << picker->text().toStdString();
}
