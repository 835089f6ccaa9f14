// The date picker: Tab goes on to the next control, the arrow keys stay inside the date, and a
// click then digits types a date.
#include "controls/date_picker.h"
#include "platform/ui/scripted.h"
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

namespace {

// A picker beside a box, shown and active, dated 12/14/2026, under a scripted desktop.
struct PickerWindow {
    ui::ScriptedDesktop desktop;
    QWidget window;
    controls::DatePicker* picker = new controls::DatePicker(&window);
    QLineEdit* after = new QLineEdit(&window);
    QLineEdit* text = nullptr;
    PickerWindow()
    {
        auto* row = new QHBoxLayout(&window);
        row->addWidget(picker);
        row->addWidget(after);
        picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        picker->setDate(QDate(2026, 12, 14));
        window.show();
        QApplication::setActiveWindow(&window);
        text = picker->findChild<QLineEdit*>();
        picker->setFocus(Qt::TabFocusReason);
    }
};

} // namespace

// A whole date typed in one go is taken whichever part of the date was selected when the typing
// began (the year, after a click on it, poured every digit into the year alone: "12/14/0000").
TEST(DatePicker, AWholeDateTypedIntoAnyPartIsTaken)
{
    const QDateTimeEdit::Section parts[] = {QDateTimeEdit::MonthSection, QDateTimeEdit::DaySection, QDateTimeEdit::YearSection};
    for (const QDateTimeEdit::Section part : parts)
        for (const char* typed : {"03012026", "3/1/2026"}) {
            if (part != QDateTimeEdit::MonthSection && QLatin1String(typed).contains(QLatin1Char('/')))
                continue; // a separator moves on from the part typed: from the month only
            PickerWindow w;
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
            w.picker->setSelectedSection(part);
            QTest::keyClicks(w.picker, QLatin1String(typed));
            EXPECT_EQ(w.picker->date(), QDate(2026, 3, 1)) << typed << " into part " << int(part);
            EXPECT_EQ(w.picker->text(), QStringLiteral("03/01/2026")) << typed << " into part " << int(part);
            EXPECT_TRUE(w.desktop.boxes.shown.empty()) << typed << " into part " << int(part);
            // Tab leaves without a word, the date kept.
            QTest::keyClick(w.picker, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), w.after) << typed << " into part " << int(part);
            EXPECT_EQ(w.picker->date(), QDate(2026, 3, 1));
        }
}

// A text that is no date is refused with a message on the way out (Tab, Enter), the focus and
// the text kept; the old date is never put back in silence.
TEST(DatePicker, ATextThatIsNoDateIsRefusedWithTheFocusKept)
{
    struct Case {
        const char* what;
        QDateTimeEdit::Section part;
        const char* typed;
        Qt::Key leave;
    };
    const Case cases[] = {
        {"a year typed half, then Tab", QDateTimeEdit::YearSection, "0", Qt::Key_Tab},
        {"a year typed half, then Enter", QDateTimeEdit::YearSection, "20", Qt::Key_Return},
        {"a day the month has not", QDateTimeEdit::MonthSection, "02", Qt::Key_Tab},
    };
    for (const Case& c : cases) {
        PickerWindow w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        if (QLatin1String(c.what) == QLatin1String("a day the month has not")) {
            w.picker->setDate(QDate(2026, 1, 31));
            w.picker->setSelectedSection(QDateTimeEdit::MonthSection);
        } else {
            w.picker->setSelectedSection(c.part);
        }
        QTest::keyClicks(w.picker, QLatin1String(c.typed));
        const QString shown = w.picker->text();
        const QDate held = w.picker->date();
        if (QDate::fromString(shown, w.picker->displayFormat()).isValid())
            continue; // Qt mended it itself (a 31st clipped to the month's end): nothing to refuse
        QTest::keyClick(w.picker, c.leave);
        QApplication::processEvents();
        ASSERT_EQ(w.desktop.boxes.shown.size(), 1u) << c.what;
        EXPECT_EQ(w.desktop.boxes.last().text, QStringLiteral("Invalid date format. You must follow Year 2000 format: mm/dd/yyyy")) << c.what;
        EXPECT_TRUE(w.picker->hasFocus()) << c.what;
        EXPECT_EQ(w.picker->text(), shown) << c.what << ": the text kept to be mended";
        EXPECT_EQ(w.picker->date(), held) << c.what;
    }
}
