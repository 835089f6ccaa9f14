// A box's own key filter: each typed character replaced or dropped by the filter, editing keys
// untouched, and other boxes of the window not affected.
#include "platform/ui/key_filter.h"
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(KeyFilterTest, TypedCharactersGoThroughTheFilterOfTheirBoxOnly)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* filtered = new QLineEdit(&window);
    auto* plain = new QLineEdit(&window);
    layout->addWidget(filtered);
    layout->addWidget(plain);
    // Capitals, an apostrophe as a back-quote, digits dropped.
    new ui::KeyFilter(filtered, [](int c) {
        if (c >= '0' && c <= '9')
            return 0;
        if (c == '\'')
            return int('`');
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    });
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"o'hara", "O`HARA"}, {"unit 12b", "UNIT B"}, {"ÑAÑO", "ÑAÑO"}, {"123", ""}};
    for (const Case& c : cases) {
        filtered->clear();
        plain->clear();
        QTest::keyClicks(filtered, QString::fromUtf8(c.typed));
        QTest::keyClicks(plain, QString::fromUtf8(c.typed));
        EXPECT_EQ(filtered->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(plain->text(), QString::fromUtf8(c.typed)) << c.typed;
    }
    // Editing keys pass as they are.
    filtered->setText(QStringLiteral("ABC"));
    filtered->end(false);
    QTest::keyClick(filtered, Qt::Key_Backspace);
    QTest::keyClick(filtered, Qt::Key_Home);
    QTest::keyClick(filtered, Qt::Key_Delete);
    EXPECT_EQ(filtered->text(), "B");
}

} // namespace
