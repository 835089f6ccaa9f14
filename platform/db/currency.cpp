/*
 * Computes money exactly as 64-bit counts of ten-thousandths. Sums and products are formed in 128
 * bits, where the product of two 64-bit factors fits, and then pass checkedMoney, which throws
 * Overflow instead of wrapping. Shares are divided and rounded in a single step, so no value is
 * rounded twice. parse rounds on the written digits and answers nullopt where arithmetic would
 * throw. The text forms are built from integer digits, without a double.
 */
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "platform/db/rate.h"
#include "platform/db/value.h"
#include <limits>

namespace db {

namespace {

constexpr std::int64_t kMoneyUnit = 10000;

[[noreturn]] void moneyOverflow() { throw Error(QStringLiteral("Overflow"), kOverflow); }

Currency checkedMoney(__int128 n)
{
    if (n < std::numeric_limits<std::int64_t>::min() || n > std::numeric_limits<std::int64_t>::max())
        moneyOverflow();
    return Currency::fromTenThousandths(static_cast<std::int64_t>(n));
}

// n / d rounded half to even; d > 0.
__int128 moneyDivideHalfEven(__int128 n, __int128 d)
{
    // Division truncates toward zero, so a negative remainder is shifted to make q the floor. -25
    // / 10 gives q -2, r -5, then q -3, r 5: an exact half with q odd, so q goes up to the even
    // -2.
    __int128 q = n / d, r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q & 1)))
        ++q;
    return q;
}

// The magnitude in centavos, half away from zero.
unsigned __int128 moneyCentsOf(std::int64_t tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // Widened before the sign is turned, since the smallest 64-bit value has no positive
    // counterpart. The callers put the sign back. 10050 (1.005) gives 101, 10049 gives 100.
    const unsigned __int128 m = negative ? -static_cast<__int128>(tenThousandths) : tenThousandths;
    return (m + 50) / 100;
}

QString moneyDigitsOf(unsigned __int128 n)
{
    if (n == 0)
        return QStringLiteral("0");
    QString s;
    while (n > 0) {
        s.prepend(QChar(char16_t(u'0' + int(n % 10))));
        n /= 10;
    }
    return s;
}

QString moneyCentsText(std::int64_t tenThousandths, bool group)
{
    const unsigned __int128 cents = moneyCentsOf(tenThousandths);
    QString whole = moneyDigitsOf(cents / 100);
    // Commas go in from the right, so an insertion does not shift the places still to come:
    // 1234567 takes one at 4, then one at 1. The test i > 0 keeps 100 from becoming ",100".
    if (group)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    const int fraction = int(cents % 100);
    // An amount that rounds to nothing loses its sign: -0.0049 prints as 0.00.
    const QString sign = tenThousandths < 0 && cents != 0 ? QStringLiteral("-") : QString();
    return sign + whole + QLatin1Char('.') + QString::number(fraction).rightJustified(2, QLatin1Char('0'));
}

} // namespace

Currency Currency::fromWhole(std::int64_t pesos) { return checkedMoney(static_cast<__int128>(pesos) * kMoneyUnit); }

Currency Currency::fromCents(std::int64_t cents) { return checkedMoney(static_cast<__int128>(cents) * 100); }

std::optional<Currency> Currency::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    unsigned __int128 acc = 0;
    int decimals = 0, digits = 0;
    bool point = false;
    // Beyond four decimals: the first dropped digit and whether any later one is not zero.
    int dropped = -1;
    bool droppedRest = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch == u',' && !point)
            continue;
        if (ch == u'.' && !point) {
            point = true;
            continue;
        }
        // isDigit also accepts digits of other scripts, which subtracting u'0' would misread. A
        // comma after the point is refused here too.
        if (!ch.isDigit() || ch.unicode() > 127)
            return std::nullopt;
        ++digits;
        const int d = ch.unicode() - u'0';
        if (point && decimals == 4) {
            if (dropped < 0)
                dropped = d;
            else if (d != 0)
                droppedRest = true;
            continue;
        }
        acc = acc * 10 + unsigned(d);
        if (point)
            ++decimals;
        // Stops a long text before acc can wrap. The bound lies far above any amount that fits and
        // leaves room for the multiplications by ten that follow the loop.
        if (acc > (static_cast<unsigned __int128>(1) << 80))
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    for (; decimals < 4; ++decimals)
        acc *= 10;
    // 2.50025 leaves acc 25002 with 5 dropped and stays, being even; 2.50035 goes from 25003 to
    // 25004; 2.500251 has a nonzero rest and goes up to 25003.
    if (dropped > 5 || (dropped == 5 && (droppedRest || (acc & 1))))
        ++acc;
    // The negative side reaches one ten-thousandth further than the positive. Negating in unsigned
    // arithmetic below covers that last value without signed overflow.
    const unsigned __int128 limit =
        negative ? static_cast<unsigned __int128>(1) << 63 : (static_cast<unsigned __int128>(1) << 63) - 1;
    if (acc > limit)
        return std::nullopt;
    return fromTenThousandths(negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(acc))
                                       : static_cast<std::int64_t>(acc));
}

// The smallest representable amount throws Overflow here, because its negation does not fit.
Currency Currency::abs() const { return isNegative() ? -*this : *this; }

Currency Currency::operator-() const { return checkedMoney(-static_cast<__int128>(m_tenThousandths)); }

Currency operator+(Currency a, Currency b)
{
    return checkedMoney(static_cast<__int128>(a.m_tenThousandths) + b.m_tenThousandths);
}

Currency operator-(Currency a, Currency b)
{
    return checkedMoney(static_cast<__int128>(a.m_tenThousandths) - b.m_tenThousandths);
}

Currency operator*(Currency a, std::int64_t n) { return checkedMoney(static_cast<__int128>(a.m_tenThousandths) * n); }

Currency Currency::times(Currency factor) const
{
    // Both factors carry the scale of 10000, so one is divided out again: 2.5 x 0.5 is 25000 x
    // 5000 / 10000 = 12500, or 1.25.
    return checkedMoney(moneyDivideHalfEven(static_cast<__int128>(m_tenThousandths) * factor.m_tenThousandths, kMoneyUnit));
}

Currency Currency::times(std::int64_t numerator, std::int64_t denominator) const
{
    if (denominator == 0)
        throw Error(QStringLiteral("Division by zero"), kDivisionByZero);
    __int128 n = static_cast<__int128>(m_tenThousandths) * numerator;
    __int128 d = denominator;
    // moneyDivideHalfEven needs d > 0, so the denominator's sign moves to n.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return checkedMoney(moneyDivideHalfEven(n, d));
}

Currency Currency::timesToCents(std::int64_t numerator, std::int64_t denominator, Halves halves) const
{
    if (denominator == 0)
        throw Error(QStringLiteral("Division by zero"), kDivisionByZero);
    __int128 n = static_cast<__int128>(m_tenThousandths) * numerator;
    // The extra 100 makes the quotient whole centavos, scaled back on return. 0.20 x 125 / 1000 is
    // 250000 / 100000, or 2.5 centavos: 0.02 to even, 0.03 away from zero.
    __int128 d = static_cast<__int128>(denominator) * 100;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    if (halves == Halves::ToEven)
        return checkedMoney(moneyDivideHalfEven(n, d) * 100);
    const bool negative = n < 0;
    const __int128 m = negative ? -n : n;
    const __int128 cents = (m + d / 2) / d; // d holds the factor 100, so its half is whole
    return checkedMoney((negative ? -cents : cents) * 100);
}

Currency Currency::timesToCentsTruncated(Currency numerator, Currency denominator) const
{
    if (denominator.isZero())
        throw Error(QStringLiteral("Division by zero"), kDivisionByZero);
    // The scales of the two ratio amounts cancel. A third of 100.00 comes to 3333 centavos, so
    // three such parts leave 0.01 over.
    const __int128 n = static_cast<__int128>(m_tenThousandths) * numerator.m_tenThousandths;
    const __int128 d = static_cast<__int128>(denominator.m_tenThousandths) * 100;
    return checkedMoney(n / d * 100); // integer division drops the fraction toward zero, either sign
}

Currency withholdingAt(Currency amount, Currency ratePercent)
{
    return withholdingAt(amount, ratePercent, Currency());
}

Currency withholdingAt(Currency amount, Currency ratePercent, Currency vatPercent)
{
    // Rate and divisor are both in ten-thousandths, so the scale cancels. 1120.00 at 10 % with 12
    // % VAT is 1120.00 x 100000 / 1120000 = 100.00; without VAT the divisor is plain 100 %.
    return amount.timesToCents(ratePercent.tenThousandths(), 100LL * 10000 + vatPercent.tenThousandths());
}

Currency Currency::roundedToCents() const
{
    const __int128 cents = static_cast<__int128>(moneyCentsOf(m_tenThousandths));
    return checkedMoney((m_tenThousandths < 0 ? -cents : cents) * 100);
}

QString Currency::plain() const
{
    const bool negative = m_tenThousandths < 0;
    const unsigned __int128 m = negative ? -static_cast<__int128>(m_tenThousandths) : m_tenThousandths;
    QString out = moneyDigitsOf(m / kMoneyUnit);
    unsigned fraction = unsigned(m % kMoneyUnit);
    if (fraction != 0) {
        // width counts the decimals left after trailing zeros go, so that leading ones can be
        // restored: 0.0250 has fraction 250, becomes 25 with width 3, and prints as 0.025.
        int width = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        out += QLatin1Char('.') + QString::number(fraction).rightJustified(width, QLatin1Char('0'));
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString Currency::withLeadingBlank() const
{
    const QString p = plain();
    QString digits = isNegative() ? p.mid(1) : p;
    // Testing for "0." rather than "0" leaves a plain zero its digit: 0.5 gives " .5", 0 gives "
    // 0".
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (isNegative() ? QLatin1Char('-') : QLatin1Char(' ')) + digits;
}

QString Currency::twoDecimals() const { return moneyCentsText(m_tenThousandths, false); }

QString Currency::grouped() const { return moneyCentsText(m_tenThousandths, true); }

Currency rateOf(double rate) { return Value(rate).toCurrency(); }

} // namespace db
