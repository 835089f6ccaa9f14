// The amount box: what can be typed into it, and that typing is refused, not turned into 0.00.
#include "controls/amount_box.h"
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using controls::AmountSign;
using controls::AmountValidator;

TEST(AmountBox, TakesOnlyWhatAnAmountCanBe)
{
    struct Case {
        const char* text;
        bool positive; // taken by a box without credits
        bool credit;   // taken by a box that allows a credit
    };
    const Case cases[] = {
        {"", true, true},
        {"5000", true, true},
        {"5000.25", true, true},
        {"1,234,567.50", true, true},   // the separators the box shows
        {" 1500.5", true, true},        // the office's number text with its leading blank
        {" .5", true, true},
        {"5000 ", true, true},
        {".", true, true},              // unfinished: the window's own check reads it
        {"-", false, true},
        {"-20", false, true},
        {"-1,000.00", false, true},
        {"5a", false, false},
        {"abc", false, false},
        {"1.2.3", false, false},        // one point only
        {"1.2,3", false, false},        // no separator among the decimals
        {",100", false, false},         // nor before the first digit
        {"5-", false, false},           // a minus leads or is absent
        {"--5", false, false},
        {"+5", false, false},
        {"1 000", false, false},
        {"\xd9\xa3", false, false},     // a digit of another script
        {"5e3", false, false},
        {"999,999,999.99", true, true}, // the ledger's largest amount
        {"-999999999", false, true},
        {"0001000000000", false, false}, // ten whole digits: beyond it, leading zeros aside
        {"00999999999.5", true, true},
        {"1,000,000,000", false, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(AmountValidator::isAmountText(text, AmountSign::PositiveOnly), c.positive) << c.text;
        EXPECT_EQ(AmountValidator::isAmountText(text, AmountSign::CreditAllowed), c.credit) << c.text;
    }
}

TEST(AmountBox, TypedLettersNeverReachTheBoxAndEnterStillFires)
{
    QLineEdit box;
    controls::installAmountBox(&box);
    int entered = 0;
    QObject::connect(&box, &QLineEdit::returnPressed, [&] { ++entered; });
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("5a0-0,0.x5.0"));
    EXPECT_EQ(box.text(), QStringLiteral("500,0.50"));
    EXPECT_EQ(box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // An unfinished text still lets Enter through: the window decides what it means.
    box.setText(QStringLiteral("."));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(entered, 1);

    QLineEdit credit;
    controls::installAmountBox(&credit, AmountSign::CreditAllowed);
    credit.show();
    QTest::keyClicks(&credit, QStringLiteral("-12-a.5"));
    EXPECT_EQ(credit.text(), QStringLiteral("-12.5"));
}

// An amount box takes no third decimal (5000.555 stood on screen while 5,000.56 was posted); a
// rate box takes as many as are typed.
TEST(AmountBox, AnAmountBoxRefusesTheThirdDecimalAsItIsTyped)
{
    QLineEdit box;
    controls::installAmountBox(&box);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("15,000.555a"));
    EXPECT_EQ(box.text(), QStringLiteral("15,000.55"));
    EXPECT_EQ(box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    box.clear();
    QTest::keyClicks(&box, QStringLiteral("-.5"));
    EXPECT_EQ(box.text(), QStringLiteral(".5"));
}

TEST(AmountBox, ARateBoxKeepsEveryDecimal)
{
    QLineEdit box;
    controls::installRateBox(&box);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("12.125%"));
    EXPECT_EQ(box.text(), QStringLiteral("12.125"));
    EXPECT_EQ(box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}
