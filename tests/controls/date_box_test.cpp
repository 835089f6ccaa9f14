// The date box that may be left empty: what typing leaves in it, and how its text reads.
#include "controls/date_box.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

TEST(DateBox, TypingKeepsDigitsAndSlashesAndTheEditingKeys)
{
    QWidget window;
    auto* box = new controls::DateBox(&window);
    auto* after = new QLineEdit(&window);
    auto* row = new QHBoxLayout(&window);
    row->addWidget(box);
    row->addWidget(after);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();

    QTest::keyClicks(box, QStringLiteral("03a/1-5/2026 x.'"));
    EXPECT_EQ(box->text(), QStringLiteral("03/15/2026"));
    // Backspace and the arrows still edit; Tab still leaves.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QStringLiteral("07"));
    EXPECT_EQ(box->text(), QStringLiteral("03/15/2007"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

TEST(DateBox, ItsTextReadsAsEmptyADateOrNoDate)
{
    using R = controls::DateBox::Reading;
    struct Case {
        const char* text;
        R reading;
        QDate date;
    };
    const Case cases[] = {
        {"", R::Empty, {}},
        {"   ", R::Empty, {}},
        {"03/15/2026", R::Date, QDate(2026, 3, 15)},
        {" 3/5/2026 ", R::Date, QDate(2026, 3, 5)},
        {"02/29/2024", R::Date, QDate(2024, 2, 29)},
        {"02/29/2026", R::NotADate, {}},
        {"13/45/2026", R::NotADate, {}},
        {"0315", R::NotADate, {}},
        {"//", R::NotADate, {}},
    };
    controls::DateBox box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(box.reading(), c.reading);
        EXPECT_EQ(box.date(), c.date);
    }
    box.setDate(QDate(2026, 1, 9));
    EXPECT_EQ(box.text(), QStringLiteral("01/09/2026"));
    box.setDate(QDate());
    EXPECT_EQ(box.reading(), R::Empty);
}
