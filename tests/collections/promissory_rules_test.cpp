// The promissory note's amount rules and number forms, without the window.
#include "collections/promissory_amounts.h"
#include "collections/promissory_save.h"
#include "support/qt_print.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using collections::PromissoryAmounts;
using B = PromissoryAmounts::Box;

struct Step {
    B box;
    const char* text;
};

struct ChainCase {
    const char* name;
    std::vector<Step> steps;
    const char* deduction;
    const char* total;
    const char* amount;
};

// The window's load leaves AR Balance " 6000" and PF "1,500.00" before the clerk types.
const std::vector<Step> kLoaded = {{B::ARBalance, " 6000"}, {B::Total, " 6000"}, {B::PF, "1,500.00"}};

std::vector<Step> loadedThen(std::vector<Step> typed)
{
    std::vector<Step> all = kLoaded;
    all.insert(all.end(), typed.begin(), typed.end());
    return all;
}

TEST(PromissoryAmounts, EachChangeRunsItsRulesUntilABoxGetsItsOwnText)
{
    const ChainCase cases[] = {
        {"as loaded", kLoaded, "", "6000", "7500"},
        {"three deductions", loadedThen({{B::LOA, "100"}, {B::CreditCard, "50"}, {B::MBF, "25.5"}}), "175.5", "5824.5",
         "7324.5"},
        {"Total Hosp typed is undone", loadedThen({{B::LOA, "100"}, {B::Total, "9000"}}), "100", "5900", "7400"},
        {"Amount Due typed stays", loadedThen({{B::Amount, "7000"}}), "", "6000", "7000"},
        {"a later PF replaces a typed Amount Due", loadedThen({{B::Amount, "7000"}, {B::PF, "2000"}}), "", "6000", "8000"},
        {"a deduction replaces a typed Amount Due", loadedThen({{B::Amount, "7000"}, {B::MBF, "1000"}}), "1000", "5000",
         "6500"},
        {"1.2.3 counts as 1.2", loadedThen({{B::LOA, "1.2.3"}}), "1.2", "5998.8", "7498.8"},
        {"1,500.00 typed as a deduction counts as 1", loadedThen({{B::CreditCard, "1,500.00"}}), "1", "5999", "7499"},
        {"PF that is no number counts as 0", loadedThen({{B::PF, "1.2.3"}}), "", "6000", "6000"},
        {"a stored note reloaded", {{B::Amount, "7350"}, {B::Deduction, "150"}, {B::Total, "5000"}, {B::PF, "1500"},
                                    {B::LOA, "100"}, {B::MBF, "0"}, {B::CreditCard, "50"}, {B::ARBalance, " 6000"},
                                    {B::Total, " 6000"}, {B::PF, "1,500.00"}, {B::Amount, "7350"}},
         "150", "5850", "7350"},
        {"a negative balance", {{B::ARBalance, "-20"}, {B::Total, "-20"}, {B::PF, "0.00"}}, "", "-20", "-20"},
        {"fifteen significant digits", {{B::ARBalance, " .3"}, {B::LOA, ".1"}, {B::CreditCard, ".2"}}, "0.3", "0", "0"},
    };
    for (const ChainCase& c : cases) {
        PromissoryAmounts a;
        for (const Step& s : c.steps)
            a.set(s.box, QLatin1String(s.text));
        EXPECT_EQ(a.text(B::Deduction), QLatin1String(c.deduction)) << c.name;
        EXPECT_EQ(a.text(B::Total), QLatin1String(c.total)) << c.name;
        EXPECT_EQ(a.text(B::Amount), QLatin1String(c.amount)) << c.name;
    }
}

TEST(PromissoryAmounts, FiguresTakeTheFormsOfTheirBoxes)
{
    using namespace collections;
    auto money = [](const char* t) { return db::Value(QLatin1String(t)).toCurrency(); };
    EXPECT_EQ(storedFigure(db::Value(0.5)), QStringLiteral(".5"));
    EXPECT_EQ(storedFigure(db::Value(money("-20"))), QStringLiteral("-20"));
    EXPECT_EQ(storedFigure(db::Value(money("5000"))), QStringLiteral("5000"));
    EXPECT_EQ(storedFigure(db::Value::null()), QStringLiteral("0"));
    EXPECT_EQ(balanceFigure(money("12345.67")), QStringLiteral(" 12345.67"));
    EXPECT_EQ(balanceFigure(money("-20")), QStringLiteral("-20"));
    EXPECT_EQ(feeFigure(money("1234.5")), QStringLiteral("1,234.50"));
    EXPECT_EQ(feeFigure(money("5")), QStringLiteral("05.00"));
    EXPECT_EQ(feeFigure(money("0")), QStringLiteral("00.00"));

    const std::pair<const char*, const char*> saved[] = {{"7350", " 7350"}, {"1500.5", " 1500.5"}, {"0.5", " .5"},
                                                         {".5", " .5"},     {"-20", "-20"},          {"1,500.00", " 1500"},
                                                         {"", " 0"},        {"1.2.3", " 1.2"}};
    for (const auto& [box, sent] : saved)
        EXPECT_EQ(savedAmount(QLatin1String(box)), QLatin1String(sent)) << box;
    EXPECT_EQ(printedAmount(QStringLiteral("1,234.50")), money("1234.5"));
    EXPECT_EQ(printedAmount(QStringLiteral("   ")), db::Currency{});
}

TEST(PromissoryNumbers, TheNextNumberHasEightDigitsAndIsNeverCut)
{
    EXPECT_EQ(collections::nextNoteNumber(QString()), QStringLiteral("00000001"));
    EXPECT_EQ(collections::nextNoteNumber(QStringLiteral("42")), QStringLiteral("00000042"));
    EXPECT_EQ(collections::nextNoteNumber(QStringLiteral("99999999")), QStringLiteral("99999999"));
    EXPECT_EQ(collections::nextNoteNumber(QStringLiteral("100000000")), QStringLiteral("100000000"));
}

} // namespace
