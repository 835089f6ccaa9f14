// The amount type: its text forms, its two roundings and the limits of money.
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "platform/db/rate.h"
#include "platform/db/value.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

using db::Currency;

Currency money(const char* text)
{
    const auto c = Currency::parse(QString::fromLatin1(text));
    if (!c)
        throw std::invalid_argument(text);
    return *c;
}

TEST(CurrencyTest, TextFormsOfOneAmount)
{
    struct Case {
        const char* amount;
        const char* plain;
        const char* blank;
        const char* two;
        const char* grouped;
    };
    const Case cases[] = {
        {"1500", "1500", " 1500", "1500.00", "1,500.00"},
        {"1500.5", "1500.5", " 1500.5", "1500.50", "1,500.50"},
        {"0.5", "0.5", " .5", "0.50", "0.50"},
        {"-20", "-20", "-20", "-20.00", "-20.00"},
        {"-0.25", "-0.25", "-.25", "-0.25", "-0.25"},
        {"0", "0", " 0", "0.00", "0.00"},
        {"1234567.8915", "1234567.8915", " 1234567.8915", "1234567.89", "1,234,567.89"},
        {"999.995", "999.995", " 999.995", "1000.00", "1,000.00"},
        {"-0.004", "-0.004", "-.004", "0.00", "0.00"},
        {"100", "100", " 100", "100.00", "100.00"},
        {"1000000", "1000000", " 1000000", "1000000.00", "1,000,000.00"},
        // Sixteen significant digits: a double keeps fifteen, so its text would have dropped the
        // last ten-thousandth.
        {"100000000000.0001", "100000000000.0001", " 100000000000.0001", "100000000000.00", "100,000,000,000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const Currency a = money(c.amount);
        EXPECT_EQ(a.plain(), QLatin1String(c.plain));
        EXPECT_EQ(a.withLeadingBlank(), QLatin1String(c.blank));
        EXPECT_EQ(a.twoDecimals(), QLatin1String(c.two));
        EXPECT_EQ(a.grouped(), QLatin1String(c.grouped));
        // The plain form is the variant's own text of the amount, so the texts statements
        // carried before stay as they were.
        EXPECT_EQ(a.plain(), db::Value(a).text());
    }
}

TEST(CurrencyTest, ParsingTakesTypedFormsAndRefusesTheRest)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> tenThousandths;
    };
    const Case cases[] = {
        {"1,500.25", 15002500},
        {" .5 ", 5000},
        {"-20", -200000},
        {"+3", 30000},
        {"2.50025", 25002},      // half to even on the written digits
        {"2.50035", 25004},
        {"2.500251", 25003},
        {"-2.50025", -25002},
        {"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
        {"-922337203685477.5808", std::numeric_limits<std::int64_t>::min()},
        {"922337203685477.5808", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"12a", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Currency::parse(QString::fromLatin1(c.text));
        ASSERT_EQ(parsed.has_value(), c.tenThousandths.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->tenThousandths(), *c.tenThousandths);
        }
    }
}

TEST(CurrencyTest, RoundingToCentsIsHalfAwayFromZeroAndProductsHalfToEven)
{
    struct Case {
        const char* amount;
        const char* cents;
    };
    const Case toCents[] = {{"2.005", "2.01"}, {"2.015", "2.02"}, {"-2.005", "-2.01"}, {"2.0049", "2"},
                            {"0.125", "0.13"}, {"-0.0049", "0"}};
    for (const Case& c : toCents) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(money(c.amount).roundedToCents().plain(), QLatin1String(c.cents));
    }
    // 0.0025 * 0.5 = 0.00125: half to even at the fourth decimal gives 0.0012; 0.0035 * 0.5
    // = 0.00175 gives 0.0018. The variant's currency product rounds the same way.
    EXPECT_EQ(money("0.0025").times(money("0.5")).plain(), "0.0012");
    EXPECT_EQ(money("0.0035").times(money("0.5")).plain(), "0.0018");
    const db::Value product = db::Value(money("0.0025")) * db::Value(money("0.5"));
    EXPECT_EQ(product.toCurrency(), money("0.0012"));
    // A twelve and a half per cent share and a third.
    EXPECT_EQ(money("1000").times(125, 1000).plain(), "125");
    EXPECT_EQ(money("100").times(1, 3).plain(), "33.3333");
    EXPECT_EQ(money("-100").times(2, 3).plain(), "-66.6667");
    EXPECT_EQ(money("100").times(1, -4).plain(), "-25");

    // A share rounded once to centavos, halves to the even centavo. 0.0101 at 50 % is exactly
    // 0.00505, which rounds up to 0.01; rounding to four decimals first (0.0050, a half) and then
    // to centavos would give 0.
    const struct {
        const char* amount;
        std::int64_t numerator, denominator;
        const char* share;
    } shares[] = {{"0.0101", 1, 2, "0.01"},   {"0.01", 1, 2, "0"},       {"0.03", 1, 2, "0.02"},   {"100.25", 1, 10, "10.02"},
                  {"100.35", 1, 10, "10.04"}, {"-100.35", 1, 10, "-10.04"}, {"1000", 125, 1000, "125"}, {"100", 1, -3, "-33.33"}};
    for (const auto& c : shares) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(money(c.amount).timesToCents(c.numerator, c.denominator).plain(), QLatin1String(c.share));
    }
    // The printed figures' rounding takes the same share with its halves away from zero.
    const auto away = Currency::Halves::AwayFromZero;
    EXPECT_EQ(money("0.01").timesToCents(1, 2, away).plain(), "0.01");
    EXPECT_EQ(money("-0.01").timesToCents(1, 2, away).plain(), "-0.01");
    EXPECT_EQ(money("0.0099").timesToCents(1, 2, away).plain(), "0");
    EXPECT_EQ(money("1120").timesToCents(125000, 1120000, away).plain(), "125");
    EXPECT_THROW((void)money("1").timesToCents(1, 0), db::Error);
}

// A share whose ratio is two amounts (a per cent over 100, a line's amount over a total) rounds
// as the share by counts does, and the truncated form drops every fraction of a centavo toward
// zero: a floor would take a centavo too many from a credit, a rounding to the nearest would let
// the parts of a spread exceed their total.
TEST(CurrencyTest, ASharesRatioMayBeTwoAmounts)
{
    const struct {
        const char *amount, *numerator, *denominator;
        const char *toEven, *awayFromZero, *truncated;
    } cases[] = {
        {"30", "2.55", "100", "0.76", "0.77", "0.76"},     {"1000", "12.5", "100", "125", "125", "125"},
        {"0.05", "1", "3", "0.02", "0.02", "0.01"},        {"-0.05", "1", "3", "-0.02", "-0.02", "-0.01"},
        {"100", "-1", "3", "-33.33", "-33.33", "-33.33"},  {"100", "1", "-3", "-33.33", "-33.33", "-33.33"},
        {"0.0101", "0.5", "1", "0.01", "0.01", "0"},       {"0.03", "1", "2", "0.02", "0.02", "0.01"},
        {"0.01", "1", "2", "0", "0.01", "0"},              {"-0.01", "1", "2", "0", "-0.01", "0"},
        {"-0.07", "0.03", "0.07", "-0.03", "-0.03", "-0.03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " x " + c.numerator + " / " + c.denominator);
        const Currency amount = money(c.amount), numerator = money(c.numerator), denominator = money(c.denominator);
        EXPECT_EQ(amount.timesToCents(numerator, denominator).plain(), QLatin1String(c.toEven));
        EXPECT_EQ(amount.timesToCents(numerator, denominator, Currency::Halves::AwayFromZero).plain(),
                  QLatin1String(c.awayFromZero));
        EXPECT_EQ(amount.timesToCentsTruncated(numerator, denominator).plain(), QLatin1String(c.truncated));
    }
    EXPECT_THROW((void)money("1").timesToCents(money("1"), Currency()), db::Error);
    EXPECT_THROW((void)money("1").timesToCentsTruncated(money("1"), Currency()), db::Error);
    EXPECT_THROW((void)Currency::largestLedgerAmount().timesToCentsTruncated(Currency::largestLedgerAmount(), money("0.0001")),
                 db::Error);
}

// Every withholding is one share of the amount at a rate in per cent, rounded once, straight to
// the centavo, its halves to the even centavo: rounded first to four decimals and then to
// centavos, 0.01 at 49.99 % (0.004999) came out a centavo, and 15 % of 1,234,567.50
// (185,185.125) came out 185,185.13.
TEST(CurrencyTest, AWithholdingRoundsOnceToTheEvenCentavo)
{
    struct Case {
        const char* amount;
        const char* percent;
        const char* withheld;
    } const cases[] = {
        {"663", "10", "66.3"},       {"0.01", "49.99", "0"},        {"1234567.5", "15", "185185.12"},
        {"1234567.7", "15", "185185.16"}, {"-66.3", "10", "-6.63"},  {"-0.05", "10", "0"},
        {"-0.15", "10", "-0.02"},    {"1000", "0", "0"},            {"99.99", "12.5", "12.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::withholdingAt(money(c.amount), money(c.percent)).plain(), QLatin1String(c.withheld))
            << c.amount << " at " << c.percent << " %";
}

// A bill that includes its VAT is withheld on its part net of the VAT, by the same one rounding:
// 11,228.28 at 2 % net of 12 % is 200.505, withheld as 200.50, the even centavo.
TEST(CurrencyTest, AWithholdingNetOfVATRoundsOnceToo)
{
    struct Case {
        const char* amount;
        const char* percent;
        const char* vat;
        const char* withheld;
    } const cases[] = {
        {"560", "2", "12", "10"},          {"11228.28", "2", "12", "200.5"}, {"0.56", "1", "12", "0"},
        {"2.8", "1", "12", "0.02"},        {"-11228.28", "2", "12", "-200.5"}, {"1000", "0", "12", "0"},
        {"1234567.5", "15", "0", "185185.12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::withholdingAt(money(c.amount), money(c.percent), money(c.vat)).plain(), QLatin1String(c.withheld))
            << c.amount << " at " << c.percent << " % with VAT " << c.vat;
}

// A rate kept as a double reads to the nearest ten-thousandth: a fraction of 0.0255 made a per
// cent (2.5499999999999998 as a double) is 2.55, not 2.5499; a rate of more decimals is rounded,
// never cut.
TEST(CurrencyTest, ARateKeptAsADoubleReadsToFourDecimals)
{
    struct Case {
        double rate;
        const char* read;
    } const cases[] = {
        {0.0255 * 100, "2.55"}, {2.5499999999999998, "2.55"}, {12.5, "12.5"}, {0.125, "0.125"},
        {33.333333, "33.3333"}, {66.666666, "66.6667"},      {0.0, "0"},      {-1.23456, "-1.2346"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::rateOf(c.rate).plain(), QLatin1String(c.read)) << c.rate;
}

TEST(CurrencyTest, TheLeadingNumberOfATextReadsAsValReadsIt)
{
    struct Case {
        const char* text;
        const char* amount;
    };
    const Case cases[] = {
        {"12345B", "12345"}, {"1,500.00", "1"},   {" 1 2.5", "12.5"}, {"-.5", "-0.5"},     {"1.2.3", "1.2"},
        {"1e3", "1000"},     {"&H10", "16"},      {"", "0"},          {"abc", "0"},        {"- 20", "-20"},
        {"0.1", "0.1"},      {"2.50025", "2.5002"}, {"100000000000.0001", "100000000000.0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(db::valAmount(text), money(c.amount));
        // The same number Val reads, exact where the double is not.
        EXPECT_DOUBLE_EQ(db::valAmount(text).toDouble(), db::Value::currency(db::val(text)).toCurrency().toDouble());
    }
    EXPECT_THROW((void)db::valAmount(QStringLiteral("1e20")), db::Error);
}

TEST(CurrencyTest, ArithmeticIsExactAndStopsAtTheLimitsOfMoney)
{
    // A tenth added ten times is exactly one: the double it replaces is not.
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += money("0.1");
    EXPECT_EQ(sum, Currency::fromWhole(1));
    EXPECT_EQ(money("1500.25") - money("0.25"), Currency::fromWhole(1500));
    EXPECT_EQ(money("12.5") * 3, money("37.5"));
    EXPECT_EQ(Currency::fromCents(150025), money("1500.25"));
    EXPECT_LT(money("-1"), Currency{});
    EXPECT_EQ(money("-3.5").abs(), money("3.5"));

    const Currency top = Currency::fromTenThousandths(std::numeric_limits<std::int64_t>::max());
    const Currency bottom = Currency::fromTenThousandths(std::numeric_limits<std::int64_t>::min());
    const auto overflows = [](auto&& f) {
        try {
            f();
        } catch (const db::Error& e) {
            return e.number() == db::kOverflow;
        }
        return false;
    };
    EXPECT_TRUE(overflows([&] { (void)(top + money("0.0001")); }));
    EXPECT_TRUE(overflows([&] { (void)(bottom - money("0.0001")); }));
    EXPECT_TRUE(overflows([&] { (void)-bottom; }));
    EXPECT_TRUE(overflows([&] { (void)(top * 2); }));
    EXPECT_TRUE(overflows([&] { (void)top.times(money("1.0001")); }));
    EXPECT_TRUE(overflows([&] { (void)Currency::fromWhole(std::numeric_limits<std::int64_t>::max() / 10000 + 1); }));
    EXPECT_EQ(bottom.plain(), "-922337203685477.5808");
    EXPECT_EQ(top.grouped(), "922,337,203,685,477.58");
    EXPECT_THROW((void)money("1").times(1, 0), db::Error);
}

} // namespace
