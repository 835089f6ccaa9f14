// Flat buttons and lists show where the focus is once the program's style is installed.
#include "platform/ui/focus_style.h"
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(FocusStyle, AFlatButtonWithTheFocusLooksOtherThanWithout)
{
    ui::showKeyboardFocus();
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

TEST(FocusStyle, AListWithTheFocusLooksOtherThanWithout)
{
    // A search's result list with its first row selected, as a search leaves it: Tab from the
    // search box must show that the list took the focus.
    ui::showKeyboardFocus();
    struct Case {
        const char* kind;
        std::function<QAbstractItemView*(QWidget*)> make;
    };
    const Case cases[] = {
        {"tree list",
         [](QWidget* parent) {
             auto* tree = new QTreeWidget(parent);
             tree->setHeaderLabels({QStringLiteral("Hosp #"), QStringLiteral("Last Name")});
             tree->setAllColumnsShowFocus(true);
             tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("00100001"), QStringLiteral("KAKAL")}));
             tree->setCurrentItem(tree->topLevelItem(0));
             return tree;
         }},
        {"table",
         [](QWidget* parent) {
             auto* table = new QTableWidget(1, 2, parent);
             table->setSelectionBehavior(QAbstractItemView::SelectRows);
             table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("00100001")));
             table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("KAKAL")));
             table->selectRow(0);
             return table;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        QAbstractItemView* list = c.make(&window);
        layout->addWidget(box);
        layout->addWidget(list);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The styles' own hint (a faint ring in the selection's colour around the current row)
        // changes pixels but cannot be seen: the list's edge, away from any row, must change
        // to the selection's colour.
        const QColor highlight = list->palette().color(QPalette::Highlight);
        const auto edge = [list] {
            const QImage image = list->grab().toImage();
            return image.pixelColor(0, image.height() / 2);
        };
        box->setFocus();
        QApplication::processEvents();
        EXPECT_NE(edge(), highlight);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_TRUE(list->hasFocus());
        EXPECT_EQ(edge(), highlight) << "the focus on the list shows";
        box->setFocus();
        QApplication::processEvents();
        EXPECT_NE(edge(), highlight);
    }
}

// A tab bar with the focus shows it on its current tab: Ctrl+Tab onto the bank copy's Card tab
// showed nothing, and the clerk lost track of where the next Tab would go.
TEST(FocusStyle, ATabBarWithTheFocusShowsItOnItsCurrentTab)
{
    ui::showKeyboardFocus();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QWidget(tabs), QStringLiteral("DETAILED"));
    tabs->addTab(new QWidget(tabs), QStringLiteral("Card"));
    layout->addWidget(box);
    layout->addWidget(tabs);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTabBar* bar = tabs->tabBar();
    const auto look = [bar] { return bar->grab().toImage().copy(bar->tabRect(bar->currentIndex())); };
    box->setFocus();
    QApplication::processEvents();
    const QImage without = look();
    bar->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_NE(look(), without) << "the focus on the tab bar shows";
}
