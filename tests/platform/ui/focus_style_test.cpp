// A flat button shows where the focus is once the program's style is installed.
#include "platform/ui/focus_style.h"
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(FocusStyle, AFlatButtonWithTheFocusLooksOtherThanWithout)
{
    ui::showFocusOnFlatButtons();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* ok = new QPushButton(QStringLiteral("&OK    "), &window);
    ok->setFlat(true);
    layout->addWidget(other);
    layout->addWidget(ok);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto look = [ok] { return ok->grab().toImage(); };
    other->setFocus();
    QApplication::processEvents();
    const QImage without = look();
    ok->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(ok->hasFocus());
    EXPECT_NE(look(), without) << "the focus on a flat button shows";
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(look(), without);
}
