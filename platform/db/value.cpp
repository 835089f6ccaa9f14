/*
 * Implements a variant value that is built from typed data or text, converted on request and
 * combined by arithmetic with classic Basic coercion. Texts are first scanned into digits and a
 * power of ten, or into a millisecond stamp, and then turned into a double, an amount or a date.
 * Dates are kept as milliseconds from day zero and money as a 64-bit count of ten-thousandths, so
 * both can be handled in whole numbers. The scanners report bad input by returning false, and the
 * conversions above them turn that into a Type mismatch or Overflow error.
 */
#include "platform/db/value.h"

#include "platform/db/error.h"

#include <QVarLengthArray>
#include <cstring>
#include <charconv>
#include <cmath>
#include <limits>

namespace db {

namespace {

[[noreturn]] void typeMismatch() { throw Error(QStringLiteral("Type mismatch"), kTypeMismatch); }
[[noreturn]] void overflow() { throw Error(QStringLiteral("Overflow"), kOverflow); }
[[noreturn]] void invalidUseOfNull() { throw Error(QStringLiteral("Invalid use of Null"), kInvalidUseOfNull); }
[[noreturn]] void divisionByZero() { throw Error(QStringLiteral("Division by zero"), kDivisionByZero); }

// ---------------------------------------------------------------------------------------
// Dates: milliseconds of wall-clock time from 12/30/1899 00:00, the classic day zero.

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr std::int64_t kDayZeroJulian = 2'415'019; // 12/30/1899
constexpr std::int64_t kFirstDay = -657'434;       // 1/1/100, the first date the classic type holds
constexpr std::int64_t kLastDay = 2'958'465;       // 12/31/9999

// C++ division truncates toward zero, while this rounds down, so a moment before day zero falls
// into its own day: -1 ms divided by a day gives -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int64_t stampOf(QDate date, QTime time)
{
    return (date.toJulianDay() - kDayZeroJulian) * kMsPerDay + time.msecsSinceStartOfDay();
}

QDateTime dateTimeOf(std::int64_t msecs)
{
    // The floor keeps inDay between 0 and 86,399,999 before day zero as well: -64,800,000 splits
    // into day -1 and 21,600,000 ms, which is 12/29/1899 06:00.
    const std::int64_t days = floorDiv(msecs, kMsPerDay);
    const int inDay = static_cast<int>(msecs - days * kMsPerDay);
    return QDateTime(QDate::fromJulianDay(kDayZeroJulian + days), QTime::fromMSecsSinceStartOfDay(inDay));
}

// The classic day number: the whole part counts days from day zero, the fraction is the
// time of day and keeps its sign, so -1.25 is 12/29/1899 06:00.
double serialOf(std::int64_t msecs)
{
    // The stamp -64,800,000 gives days -1 and fraction 0.25, hence -1.25. Before day zero the
    // serials therefore do not rise with time within a day: 18:00 on that day is -1.75, so compare
    // stamps rather than serials.
    const std::int64_t days = floorDiv(msecs, kMsPerDay);
    const double fraction = static_cast<double>(msecs - days * kMsPerDay) / kMsPerDay;
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

std::int64_t stampOfSerial(double serial)
{
    // Written as a negated range test so that NaN fails as well. The bounds lie one day outside
    // the first and last day and are exclusive, which lets in the times of day on both of them.
    if (!(serial > static_cast<double>(kFirstDay - 1) && serial < static_cast<double>(kLastDay + 1)))
        overflow();
    // Undoes serialOf: -1.25 truncates to day -1 and leaves 0.25 of a day, counted forward from
    // midnight. A serial of -0.25 gives day 0 and so reads the same as 0.25.
    std::int64_t days = static_cast<std::int64_t>(std::trunc(serial));
    std::int64_t inDay = std::llround(std::fabs(serial - static_cast<double>(days)) * kMsPerDay);
    if (inDay >= kMsPerDay) { // the fraction rounded up to the next midnight
        // Adding a day is right on the negative side too, because inDay counts forward: the end of
        // day -1 is the start of day 0.
        ++days;
        inDay = 0;
    }
    return days * kMsPerDay + inDay;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString dateText(std::int64_t msecs)
{
    // The general date format shows whole seconds, rounded.
    const std::int64_t seconds = floorDiv(msecs + 500, 1000);
    // The split comes after the rounding so that a carry reaches the date: 1/1/2024 23:59:59.500
    // shows as 1/2/2024 without a time.
    const std::int64_t days = floorDiv(seconds, 86'400);
    const int inDay = static_cast<int>(seconds - days * 86'400);
    QString out;
    if (days != 0) {
        const QDate d = QDate::fromJulianDay(kDayZeroJulian + days);
        out = QString::number(d.month()) + QLatin1Char('/') + QString::number(d.day()) + QLatin1Char('/')
            + QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
    }
    // Midnight is left out behind a date, and the date is left out on day zero; day zero at
    // midnight would leave nothing, so it prints 12:00:00 AM.
    if (days == 0 || inDay != 0) {
        const int hour = inDay / 3600;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += QString::number(hour12) + QLatin1Char(':') + twoDigits(inDay / 60 % 60) + QLatin1Char(':')
             + twoDigits(inDay % 60) + (hour < 12 ? QLatin1String(" AM") : QLatin1String(" PM"));
    }
    return out;
}

// Accepts ASCII digits alone, unlike QChar::isDigit, because callers subtract '0' to get the
// value.
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\v' || u == '\f';
}

QStringView trimmed(QStringView s)
{
    // The result is a view into the caller's text and must not outlive it. A text of blanks gives
    // an empty view.
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// Reads minDigits to maxDigits decimal digits; fails when more digits follow.
bool readNumber(QStringView s, qsizetype& i, int minDigits, int maxDigits, int& out)
{
    // On failure the index goes back to its start and `out` keeps its value, so the caller can try
    // another form. With one to two digits allowed, "123/" reads 12, sees the 3 and fails.
    const qsizetype start = i;
    int v = 0;
    while (i < s.size() && i - start < maxDigits && isDigit(s[i]))
        v = v * 10 + (s[i++].unicode() - '0');
    if (i - start < minDigits || (i < s.size() && isDigit(s[i]))) {
        i = start;
        return false;
    }
    out = v;
    return true;
}

bool readChar(QStringView s, qsizetype& i, char c)
{
    if (i < s.size() && s[i] == QLatin1Char(c)) {
        ++i;
        return true;
    }
    return false;
}

void skipBlanks(QStringView s, qsizetype& i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
}

} // namespace

// Reads hours and minutes, optional seconds with a fraction, and an optional AM or PM, and must
// reach the end of the text. The index must not lie beyond the end. Blanks after the marker make
// it fail, so callers trim first, as parseStamp does.
std::optional<int> readTimeOfDay(QStringView s, qsizetype i)
{
    int msOfDay = 0;
    int hour = 0, minute = 0, second = 0, ms = 0;
    if (!readNumber(s, i, 1, 2, hour) || !readChar(s, i, ':') || !readNumber(s, i, 1, 2, minute))
        return std::nullopt;
    if (readChar(s, i, ':')) {
        if (!readNumber(s, i, 1, 2, second))
            return std::nullopt;
        if (readChar(s, i, '.')) {
            // The weight runs 100, 10, 1 and then 0, so ".5" adds 500 ms, ".25" adds 250, and
            // digits past the third are dropped without rounding.
            int scale = 100;
            const qsizetype start = i;
            for (; i < s.size() && isDigit(s[i]); ++i) {
                ms += (s[i].unicode() - '0') * scale;
                scale /= 10;
            }
            if (i == start)
                return std::nullopt;
        }
    }
    skipBlanks(s, i);
    if (i < s.size()) {
        const QStringView marker = s.sliced(i);
        const bool am = marker.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
        const bool pm = marker.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        if ((!am && !pm) || hour > 12)
            return std::nullopt;
        // Taking 12 as 0 before adding the afternoon's 12 hours makes 12:30 AM into 0:30 and
        // leaves 12:30 PM at 12:30.
        if (hour == 12)
            hour = 0;
        if (pm)
            hour += 12;
    }
    // Tested after the marker has been applied, so the hour here is on the 24-hour clock.
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    msOfDay = ((hour * 60 + minute) * 60 + second) * 1000 + ms;
    return msOfDay;
}

namespace {


// The date texts the office types: month first ("m/d/yyyy"), ISO ("yyyy-mm-dd", as the
// server writes them), each with an optional time, or a time alone (on day zero).
bool parseStamp(QStringView text, std::int64_t& msecs)
{
    // `msecs` is written on success alone; the callers raise their own error or return an invalid
    // date.
    const QStringView s = trimmed(text);
    if (s.isEmpty())
        return false;
    int year = 0, month = 0, day = 0;
    qsizetype i = 0;
    bool hasDate = false;
    bool iso = false;
    if (readNumber(s, i, 4, 4, year) && readChar(s, i, '-')) {
        if (!readNumber(s, i, 1, 2, month) || !readChar(s, i, '-') || !readNumber(s, i, 1, 2, day))
            return false;
        hasDate = iso = true;
    } else {
        // Four digits may have been read without a '-' behind them, so the index returns to the
        // start before the month-first form is tried.
        i = 0;
        if (readNumber(s, i, 1, 2, month) && readChar(s, i, '/')) {
            if (!readNumber(s, i, 1, 2, day) || !readChar(s, i, '/') || !readNumber(s, i, 4, 4, year))
                return false;
            hasDate = true;
        } else {
            // "14:30" ends up here: 14 was read as a possible month, but no '/' followed, so the
            // text is read again as a time.
            i = 0;
        }
    }
    QDate date(1899, 12, 30);
    if (hasDate) {
        // The year limit agrees with kFirstDay; isValid turns away days such as 2/30.
        if (year < 100 || !QDate::isValid(year, month, day))
            return false;
        date = QDate(year, month, day);
    }
    int msOfDay = 0;
    if (hasDate) {
        // A date without a time means midnight. Returning here also guarantees that s[i] below
        // exists.
        if (i == s.size()) {
            msecs = stampOf(date, QTime(0, 0));
            return true;
        }
        // The time is set off by blanks, or by "T" in the ISO form.
        if (iso && s[i] == QLatin1Char('T'))
            ++i;
        else if (isBlank(s[i]))
            skipBlanks(s, i);
        else
            return false;
    }
    const std::optional<int> time = readTimeOfDay(s, i);
    if (!time)
        return false;
    msOfDay = *time;
    // A time without a date keeps the preset 12/30/1899, whose day number is 0, so the stamp is
    // just the time of day.
    msecs = (date.toJulianDay() - kDayZeroJulian) * kMsPerDay + msOfDay;
    return true;
}

// ---------------------------------------------------------------------------------------
// Numeric texts.

struct NumberText {
    bool radix = false;           // "&H1F", "&O17"
    std::int32_t radixValue = 0;
    // Applies to decimal texts; a radix number carries its sign inside radixValue.
    bool negative = false;
    // Empty stands for zero, as after "0.00", so the converters test for that before they look at
    // the power.
    QVarLengthArray<char, 40> digits; // significant digits, leading zeros dropped
    int power = 0;                    // value = digits * 10^power
};

// Gives -1 for a character that is no digit of the base. The null character that next() returns at
// the end of a text gives -1 too, which ends the loop in scanLeadingNumber.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= '0' && u <= '9')
        d = u - '0';
    else if (u >= 'a' && u <= 'f')
        d = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        d = u - 'A' + 10;
    return d < base ? d : -1;
}

// A radix number takes the narrowest classic integer it fits: up to four hex digits it is
// a 16-bit value, so "&HFFFF" is -1.
std::int32_t radixWrap(std::uint64_t v)
{
    // Callers make sure that v fits 32 bits. "&H8000" is -32768, "&H10000" is 65536 and
    // "&HFFFFFFFF" is -1.
    return v <= 0xFFFF ? static_cast<std::int16_t>(static_cast<std::uint16_t>(v))
                       : static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// IsNumeric's syntax: blanks around, a sign, digits with "," separators before the
// decimal point, an exponent; or "&H"/"&O" and hex/octal digits.
bool scanNumber(QStringView text, NumberText& n)
{
    const QStringView s = trimmed(text);
    qsizetype i = 0;
    const qsizetype end = s.size();
    if (end == 0)
        return false;
    if (s[0] == QLatin1Char('&')) {
        // At least one digit must follow the two-character prefix.
        if (end < 3)
            return false;
        const char16_t k = s[1].toUpper().unicode();
        const int base = k == 'H' ? 16 : k == 'O' ? 8 : 0;
        if (base == 0)
            return false;
        std::uint64_t v = 0;
        for (i = 2; i < end; ++i) {
            const int d = digitValue(s[i], base);
            if (d < 0)
                return false;
            v = v * base + d;
            // Testing after each digit keeps v from wrapping around 64 bits, however long the text
            // is.
            if (v > 0xFFFFFFFFu)
                return false;
        }
        n.radix = true;
        n.radixValue = radixWrap(v);
        return true;
    }
    if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))
        n.negative = s[i++] == QLatin1Char('-');
    bool anyDigit = false;
    int fractionDigits = 0;
    for (; i < end; ++i) {
        if (isDigit(s[i])) {
            anyDigit = true;
            // Leading zeros are dropped and later ones kept, so "0070" stores 70. The converters
            // rely on a first digit that is not zero when they judge the size of the number.
            if (!n.digits.isEmpty() || s[i] != QLatin1Char('0'))
                n.digits.append(static_cast<char>(s[i].unicode()));
        } else if (!(s[i] == QLatin1Char(',') && anyDigit)) {
            // A comma before the first digit stops the scan. Later ones are skipped without
            // looking at the grouping, so "1,23" reads as 123.
            break;
        }
    }
    if (i < end && s[i] == QLatin1Char('.')) {
        for (++i; i < end && isDigit(s[i]); ++i) {
            anyDigit = true;
            // Zeros right after the point are counted even when they are not stored: "0.05" gives
            // the digit 5 and power -2.
            ++fractionDigits;
            if (!n.digits.isEmpty() || s[i] != QLatin1Char('0'))
                n.digits.append(static_cast<char>(s[i].unicode()));
        }
    }
    // Turns away a lone sign or a lone point.
    if (!anyDigit)
        return false;
    int exponent = 0;
    if (i < end && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            negativeExponent = s[i++] == QLatin1Char('-');
        if (i == end || !isDigit(s[i]))
            return false;
        // The cap keeps a long exponent from overflowing an int.
        for (; i < end && isDigit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i].unicode() - '0'), 1'000'000);
        if (negativeExponent)
            exponent = -exponent;
    }
    // The whole text has to be used up, so "12a" is no number here, while scanLeadingNumber would
    // take the 12.
    if (i != end)
        return false;
    // "12.50e3" has the digits 1250, two of them after the point, and exponent 3, so the power is
    // 1 and the value 12500.
    n.power = exponent - fractionDigits;
    return true;
}

// digits * 10^power as a double; false when it is beyond the range of a double.
bool decimalToDouble(const QVarLengthArray<char, 40>& digits, int power, bool negative, double& out)
{
    if (digits.isEmpty()) {
        out = 0.0;
        return true;
    }
    // The number is rebuilt as text, such as "1250e1", so that from_chars rounds once from the
    // written digits instead of gathering errors from repeated multiplication. The scientific
    // format requires an exponent, so one is appended even when it is 0.
    QVarLengthArray<char, 64> buf(digits.begin(), digits.end());
    char exp[16];
    const auto e = std::to_chars(exp, exp + sizeof exp, power);
    buf.append('e');
    buf.append(exp, e.ptr - exp);
    double v = 0.0;
    const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    if (r.ec == std::errc::result_out_of_range) {
        // Out of range covers both ends, and the decimal magnitude tells them apart: "1e400" gives
        // 1 + 400 and fails, "1e-400" gives 1 - 400 and becomes zero.
        if (static_cast<int>(digits.size()) + power > 0)
            return false;
        v = 0.0; // too small to tell from zero
    } else if (r.ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    // Zero is returned without a sign, so "-0" does not give a negative zero.
    out = negative && v != 0.0 ? -v : v;
    return true;
}

bool numberToDouble(const NumberText& n, double& out)
{
    if (n.radix) {
        out = n.radixValue;
        return true;
    }
    return decimalToDouble(n.digits, n.power, n.negative, out);
}

// Currency straight from the decimal digits, so "2.50025" rounds on its written value and
// not on the nearest double.
bool numberToCurrency(const NumberText& n, std::int64_t& out)
{
    if (n.radix) {
        // A 32-bit value times 10000 always fits 64 bits.
        out = static_cast<std::int64_t>(n.radixValue) * 10000;
        return true;
    }
    const int len = static_cast<int>(n.digits.size());
    if (len == 0) {
        out = 0;
        return true;
    }
    // "2.50025" has 6 digits and power -5, so shift is -1 and whole is 5: the first five digits,
    // 25002, are kept and the last 5 decides the rounding. It is an exact half and 25002 is even,
    // so the result is 2.5002.
    const int shift = n.power + 4;  // scaled = digits * 10^shift
    const int whole = len + shift;  // digits left of the scaled value's point
    // The largest amount has 19 scaled digits, and the first digit is not zero, so a 20th digit
    // means overflow. This also bounds the loops below.
    if (whole > 19)
        return false;
    unsigned __int128 acc = 0;
    for (int k = 0; k < std::min(whole, len); ++k)
        acc = acc * 10 + (n.digits[k] - '0');
    // Fills up with zeros when the digits end early: "12" becomes 120000.
    for (int k = len; k < whole; ++k)
        acc *= 10;
    // With whole at 0 the first digit still rounds: "0.00006" becomes 0.0001. A negative whole
    // means less than a twentieth of a unit, which leaves acc at 0.
    if (whole >= 0 && whole < len) {
        const int first = n.digits[whole] - '0';
        bool rest = false;
        for (int k = whole + 1; k < len && !rest; ++k)
            rest = n.digits[k] != '0';
        if (first > 5 || (first == 5 && (rest || (acc & 1))))
            ++acc;
    }
    // The negative side reaches one unit further than the positive one.
    const unsigned __int128 limit = n.negative ? (unsigned __int128)1 << 63 : ((unsigned __int128)1 << 63) - 1;
    if (acc > limit)
        return false;
    // Negating as unsigned can form -2^63, which negating a signed value could not.
    out = n.negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(acc)) : static_cast<std::int64_t>(acc);
    return true;
}

// Rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has the floor -3, which
// is odd, so it gives -2. NaN and infinities come back unchanged, and the callers' range tests
// catch them.
double roundToInteger(double x)
{
    if (!(std::fabs(x) < 4503599627370496.0)) // 2^52: already whole (or not a number)
        return x;
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5)
        return lower + 1.0;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

bool doubleToCurrency(double d, std::int64_t& out)
{
    const double x = roundToInteger(d * 10000.0);
    // The upper bound is exclusive because 2^63 is an exact double that does not fit; -2^63 does
    // fit. NaN fails the negated test.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0))
        return false;
    out = static_cast<std::int64_t>(x);
    return true;
}

template <typename Int> Int roundedInteger(double d)
{
    // The range is tested after rounding: as a 16-bit value 32767.4 becomes 32767, while 32767.5
    // rounds to 32768 and overflows.
    const double r = roundToInteger(d);
    if (!(r >= static_cast<double>(std::numeric_limits<Int>::min())
          && r <= static_cast<double>(std::numeric_limits<Int>::max())))
        overflow();
    return static_cast<Int>(r);
}

// Divides by 10^4 with halves to even.
template <typename Wide> Wide divideScaled(Wide v)
{
    // The remainder takes the sign of v. 25000 stays at 2, 35000 goes to 4 and -35000 to -4. The
    // direction comes from v and not from q, which is 0 for -7000 although the result is -1.
    Wide q = v / 10000;
    const Wide rem = v % 10000;
    const Wide absRem = rem < 0 ? -rem : rem;
    if (absRem > 5000 || (absRem == 5000 && (q % 2 != 0)))
        q += v < 0 ? -1 : 1;
    return q;
}

template <typename Int> Int currencyToInteger(std::int64_t scaled)
{
    // Rounds and tests in whole numbers, so no double comes between the amount and the integer.
    const std::int64_t q = divideScaled<std::int64_t>(scaled);
    if (q < std::numeric_limits<Int>::min() || q > std::numeric_limits<Int>::max())
        overflow();
    return static_cast<Int>(q);
}

QString currencyText(std::int64_t scaled)
{
    const bool negative = scaled < 0;
    // The magnitude is taken as unsigned because the most negative amount has no positive
    // counterpart in 64 bits.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    QString out = QString::number(magnitude / 10000);
    if (negative)
        out.prepend(QLatin1Char('-'));
    unsigned fraction = static_cast<unsigned>(magnitude % 10000);
    if (fraction != 0) {
        int width = 4;
        // Each dropped trailing zero narrows the field, which keeps the leading ones: for 12.05
        // the fraction 0500 becomes 5 with width 2, printed as "05".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        out += QLatin1Char('.') + QString::number(fraction).rightJustified(width, QLatin1Char('0'));
    }
    return out;
}

// Bad syntax is a Type mismatch; a well-formed number that is too large is left to the caller,
// which reports Overflow.
NumberText numberOrMismatch(const QString& s)
{
    NumberText n;
    if (!scanNumber(s, n))
        typeMismatch();
    return n;
}

double textToDouble(const QString& s)
{
    double d = 0.0;
    if (!numberToDouble(numberOrMismatch(s), d))
        overflow();
    return d;
}

} // namespace

// ---------------------------------------------------------------------------------------

struct ValueAccess {
    static Value date(std::int64_t msecs) { return Value::fromStamp(msecs); }
};

// Call this on text values: a short text is converted on each call, and a value of another kind
// ends in std::bad_variant_access.
QString Value::string() const
{
    if (const auto* t = std::get_if<ShortText>(&m_v))
        return t->toString();
    return std::get<QString>(m_v);
}

Value::Value(Utf8 text) : m_v(std::in_place_type<ShortText>)
{
    // An empty or long text is made a QString at once: an empty one allocates nothing (and
    // whether it is null follows the pointer, which is not kept), a long one would anyway.
    if (!text.data || text.size <= 0 || static_cast<std::size_t>(text.size) > ShortText::kCapacity) {
        m_v.emplace<QString>(QString::fromUtf8(text.data, text.size));
        return;
    }
    // Written in place, once: a short text copied out of a temporary right after its bytes
    // were written stalls the processor more than the copying costs.
    ShortText& t = *std::get_if<ShortText>(&m_v);
    std::memcpy(t.bytes, text.data, static_cast<std::size_t>(text.size));
    t.size = static_cast<std::uint8_t>(text.size);
}

// Naming the alternative fixes the kind regardless of implicit conversions: a 16-bit argument
// stays an Integer and an int becomes a Long.
Value::Value(bool b) : m_v(std::in_place_type<bool>, b) {}
Value::Value(std::int16_t i) : m_v(std::in_place_type<std::int16_t>, i) {}
Value::Value(int i) : m_v(std::in_place_type<std::int32_t>, i) {}
// A 64-bit integer has no kind of its own; fromSigned makes it a Long or a Double.
Value::Value(std::int64_t i) : Value(fromSigned(i)) {}
Value::Value(double d) : m_v(std::in_place_type<double>, d) {}
Value::Value(Currency c) : m_v(std::in_place_type<Currency>, c) {}
Value::Value(const QString& s) : m_v(std::in_place_type<QString>, s) {}
Value::Value(QString&& s) : m_v(std::in_place_type<QString>, std::move(s)) {}
Value::Value(const char* s) : m_v(std::in_place_type<QString>, QString::fromUtf8(s)) {}
Value::Value(QLatin1String s) : m_v(std::in_place_type<QString>, s) {}

Value::Value(const QDateTime& d)
{
    // An invalid date becomes Null. Otherwise the clock reading is taken as it stands and its time
    // zone is dropped.
    if (d.isValid())
        m_v.emplace<Stamp>(Stamp{stampOf(d.date(), d.time())});
    else
        m_v.emplace<std::nullptr_t>();
}

Value::Value(const QDate& d)
{
    if (d.isValid())
        m_v.emplace<Stamp>(Stamp{stampOf(d, QTime(0, 0))});
    else
        m_v.emplace<std::nullptr_t>();
}

Value Value::fromSigned(std::int64_t i)
{
    // 2,147,483,648 becomes a Double, and beyond 2^53 a Double can no longer hold every whole
    // number.
    if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
        return Value(static_cast<int>(i));
    return Value(static_cast<double>(i));
}

Value Value::fromUnsigned(std::uint64_t i)
{
    if (i <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return Value(static_cast<int>(i));
    return Value(static_cast<double>(i));
}

Value Value::fromStamp(std::int64_t msecs)
{
    // Makes no range check; arithmetic() gets its stamps from stampOfSerial, which does.
    Value v;
    v.m_v.emplace<Stamp>(Stamp{msecs});
    return v;
}


Value Value::currency(double d)
{
    // Rounds to the nearest ten-thousandth with halves to even; NaN or an amount beyond 64 bits is
    // an Overflow.
    std::int64_t scaled = 0;
    if (!doubleToCurrency(d, scaled))
        overflow();
    return Value(Currency::fromTenThousandths(scaled));
}

// Expects ten-thousandths: 25000 means 2.5.
Value Value::fromScaledCurrency(std::int64_t scaled) { return Value(Currency::fromTenThousandths(scaled)); }

bool Value::isNumber() const
{
    // Tests the kind alone: Empty, Boolean and a text such as "12" give false here, though
    // isNumeric() accepts all three.
    switch (type()) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Currency:
        return true;
    default:
        return false;
    }
}

QString Value::toString() const
{
    switch (type()) {
    case VarType::Empty:
        // Empty gives a null QString, while Null raises an error; text() accepts both.
        return QString();
    case VarType::Null:
        invalidUseOfNull();
    case VarType::Boolean:
        return std::get<bool>(m_v) ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Integer:
        return QString::number(std::get<std::int16_t>(m_v));
    case VarType::Long:
        return QString::number(std::get<std::int32_t>(m_v));
    case VarType::Double:
        return numberText(std::get<double>(m_v));
    case VarType::Currency:
        return currencyText(std::get<Currency>(m_v).tenThousandths());
    case VarType::Date:
        return dateText(std::get<Stamp>(m_v).msecs);
    case VarType::String:
        return string();
    }
    return QString();
}

double Value::toDouble() const
{
    switch (type()) {
    case VarType::Empty:
        return 0.0;
    case VarType::Null:
        invalidUseOfNull();
    case VarType::Boolean:
        // True counts as -1, so True + True is -2.
        return std::get<bool>(m_v) ? -1.0 : 0.0;
    case VarType::Integer:
        return std::get<std::int16_t>(m_v);
    case VarType::Long:
        return std::get<std::int32_t>(m_v);
    case VarType::Double:
        return std::get<double>(m_v);
    case VarType::Currency:
        return static_cast<double>(std::get<Currency>(m_v).tenThousandths()) / 10000.0;
    case VarType::Date:
        return serialOf(std::get<Stamp>(m_v).msecs);
    case VarType::String:
        return textToDouble(string());
    }
    return 0.0;
}

std::int32_t Value::toLong() const
{
    // Whole numbers and amounts skip the double. Everything else rounds through it with halves to
    // even, so the text "3.5" gives 4, and a date after noon rounds up to the next day's number.
    switch (type()) {
    case VarType::Integer:
        return std::get<std::int16_t>(m_v);
    case VarType::Long:
        return std::get<std::int32_t>(m_v);
    case VarType::Currency:
        return currencyToInteger<std::int32_t>(std::get<Currency>(m_v).tenThousandths());
    default:
        return roundedInteger<std::int32_t>(toDouble());
    }
}

std::int16_t Value::toInt() const
{
    // A Long takes the default branch, where a double holds it exactly and 40000 raises Overflow.
    switch (type()) {
    case VarType::Integer:
        return std::get<std::int16_t>(m_v);
    case VarType::Currency:
        return currencyToInteger<std::int16_t>(std::get<Currency>(m_v).tenThousandths());
    default:
        return roundedInteger<std::int16_t>(toDouble());
    }
}

bool Value::toBool() const
{
    switch (type()) {
    case VarType::Boolean:
        return std::get<bool>(m_v);
    case VarType::Currency:
        return std::get<Currency>(m_v).tenThousandths() != 0;
    case VarType::String: {
        // The two words are tried before the number and are not trimmed, so " True" with a blank
        // is a Type mismatch. "0.0" gives false.
        const QString s = string();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return textToDouble(s) != 0.0;
    }
    default:
        return toDouble() != 0.0;
    }
}

Currency Value::toCurrency() const
{
    std::int64_t scaled = 0;
    switch (type()) {
    case VarType::Currency:
        return std::get<Currency>(m_v);
    case VarType::Integer:
    case VarType::Long:
        // Exact, since a 32-bit value times 10000 fits 64 bits.
        return Currency::fromTenThousandths(static_cast<std::int64_t>(toLong()) * 10000);
    case VarType::String:
        // A text is rounded on its written digits and not by way of a double, which may already
        // lie to one side of a half.
        if (!numberToCurrency(numberOrMismatch(string()), scaled))
            overflow();
        return Currency::fromTenThousandths(scaled);
    default:
        if (!doubleToCurrency(toDouble(), scaled))
            overflow();
        return Currency::fromTenThousandths(scaled);
    }
}

QDateTime Value::toDate() const
{
    switch (type()) {
    case VarType::Date:
        return dateTimeOf(std::get<Stamp>(m_v).msecs);
    case VarType::String: {
        std::int64_t msecs = 0;
        // A text has to be written as a date or time: "45000" is a Type mismatch, while the number
        // 45000 is taken as a day number below.
        if (!parseStamp(string(), msecs))
            typeMismatch();
        return dateTimeOf(msecs);
    }
    default:
        return dateTimeOf(stampOfSerial(toDouble()));
    }
}

QDate Value::toDay() const
{
    std::int64_t msecs = 0;
    switch (type()) {
    case VarType::Date:
        msecs = std::get<Stamp>(m_v).msecs;
        break;
    case VarType::String:
        if (!parseStamp(string(), msecs))
            typeMismatch();
        break;
    default:
        msecs = stampOfSerial(toDouble());
    }
    // The floor keeps a time before day zero in its own day: 12/29/1899 06:00 gives 12/29, where
    // truncating would give 12/30.
    return QDate::fromJulianDay(kDayZeroJulian + floorDiv(msecs, kMsPerDay));
}

QString Value::text() const
{
    // Null reads as an empty text here, which concat() relies on.
    if (isEmpty() || isNull())
        return QString();
    return toString();
}

bool Value::isNumeric() const
{
    switch (type()) {
    case VarType::Null:
    case VarType::Date:
        return false;
    case VarType::String:
        return db::isNumeric(string());
    default:
        return true;
    }
}

bool Value::isDateLike() const
{
    // A plain number is not date-like, even though toDate() would accept it.
    if (isDate())
        return true;
    return isString() && db::isDate(string());
}

// ---------------------------------------------------------------------------------------
// Arithmetic. Each operand is first brought to one of the classic numeric kinds; the
// result takes the wider kind of the two.

namespace {

enum class Kind { Integer, Long, Double, Currency, Date };

// The kind says which of the two fields holds the value; the other stays 0.
struct Operand {
    Kind kind;
    std::int64_t i = 0; // Integer, Long; Currency scaled
    double d = 0.0;     // Double; Date as its day number
};

Operand operandOf(const Value& v)
{
    switch (v.type()) {
    case VarType::Empty:
        return {Kind::Integer, 0, 0.0};
    case VarType::Boolean:
    case VarType::Integer:
        return {Kind::Integer, v.toInt(), 0.0};
    case VarType::Long:
        return {Kind::Long, v.toLong(), 0.0};
    case VarType::Currency:
        return {Kind::Currency, v.toCurrency().tenThousandths(), 0.0};
    case VarType::Date:
        return {Kind::Date, 0, v.toDouble()};
    case VarType::Double:
    case VarType::String:
    default:
        return {Kind::Double, 0, v.toDouble()};
    }
}

double asDouble(const Operand& o)
{
    switch (o.kind) {
    case Kind::Integer:
    case Kind::Long:
        return static_cast<double>(o.i);
    case Kind::Currency:
        return static_cast<double>(o.i) / 10000.0;
    default:
        return o.d;
    }
}

std::int64_t asCurrency(const Operand& o)
{
    switch (o.kind) {
    case Kind::Integer:
    case Kind::Long:
        // Integer and Long values are at most 32 bits wide here, so the product cannot overflow.
        return o.i * 10000;
    case Kind::Currency:
        return o.i;
    default: {
        std::int64_t scaled = 0;
        if (!doubleToCurrency(o.d, scaled))
            overflow();
        return scaled;
    }
    }
}

Value checkedDouble(double d)
{
    // Infinity and NaN become an Overflow error, so they do not travel on as results.
    if (!std::isfinite(d))
        overflow();
    return Value(d);
}

// Precedence of the kinds: `+` and `-` keep currency over double, `*` the other way round.
int rank(Kind k, char op)
{
    // Currency + Double is ranked 3 against 2 and stays Currency; Currency * Double is ranked 2
    // against 3 and becomes a Double. Currency * Long stays Currency.
    switch (k) {
    case Kind::Integer:
        return 0;
    case Kind::Long:
        return 1;
    case Kind::Double:
        return op == '*' ? 3 : 2;
    case Kind::Currency:
        return op == '*' ? 2 : 3;
    default:
        return 4;
    }
}

Value arithmetic(char op, const Value& a, const Value& b)
{
    // Null spreads to the result, and the test has to precede operandOf, which would throw.
    if (a.isNull() || b.isNull())
        return Value::null();
    const Operand x = operandOf(a);
    const Operand y = operandOf(b);

    // Division works in doubles for all kinds: 7 / 2 is 3.5, and two amounts give a Double.
    if (op == '/') {
        const double p = asDouble(x), q = asDouble(y);
        if (q == 0.0) {
            // 0 / 0 is reported as Overflow, 5 / 0 as Division by zero.
            if (p == 0.0)
                overflow();
            divisionByZero();
        }
        return checkedDouble(p / q);
    }

    // The difference of two dates is a Double in days, and a product is a plain number. The other
    // cases give a date: 12/30/1899 + 1.5 is 12/31/1899 12:00. A result outside the date range
    // raises Overflow in stampOfSerial.
    if (x.kind == Kind::Date || y.kind == Kind::Date) {
        const double p = asDouble(x), q = asDouble(y);
        if (op == '*')
            return checkedDouble(p * q);
        if (op == '-' && x.kind == Kind::Date && y.kind == Kind::Date)
            return checkedDouble(p - q);
        return ValueAccess::date(stampOfSerial(op == '+' ? p + q : p - q));
    }

    const Kind kind = rank(x.kind, op) >= rank(y.kind, op) ? x.kind : y.kind;
    switch (kind) {
    case Kind::Integer: {
        const std::int64_t r = op == '+' ? x.i + y.i : op == '-' ? x.i - y.i : x.i * y.i;
        if (r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max())
            return Value(static_cast<std::int16_t>(r));
        // The largest product, -32768 * -32768 = 1,073,741,824, still fits a Long.
        return Value(static_cast<int>(r)); // an Integer result that does not fit becomes a Long
    }
    case Kind::Long: {
        const std::int64_t r = op == '+' ? x.i + y.i : op == '-' ? x.i - y.i : x.i * y.i;
        // The sum or product of two 32-bit values fits the 64 bits of r. 2,147,483,647 + 1 leaves
        // the Long range and becomes a Double.
        return Value(r); // and a Long one a Double
    }
    case Kind::Currency: {
        const std::int64_t p = asCurrency(x), q = asCurrency(y);
        std::int64_t r = 0;
        if (op == '*') {
            // Both factors are scaled by 10^4, so one scale has to be divided out: 2.5 * 1.5 is
            // 25000 * 15000 = 375,000,000, which gives 37500, or 3.75. The product needs 128 bits
            // before the division.
            const __int128 product = divideScaled<__int128>(static_cast<__int128>(p) * q);
            if (product < std::numeric_limits<std::int64_t>::min() || product > std::numeric_limits<std::int64_t>::max())
                overflow();
            r = static_cast<std::int64_t>(product);
        } else if (op == '+' ? __builtin_add_overflow(p, q, &r) : __builtin_sub_overflow(p, q, &r)) {
            overflow();
        }
        return Value::fromScaledCurrency(r);
    }
    default: {
        const double p = asDouble(x), q = asDouble(y);
        return checkedDouble(op == '+' ? p + q : op == '-' ? p - q : p * q);
    }
    }
}

} // namespace

// Text and a number are added, not joined: "5" + 3 is 8, and "a" + 3 is a Type mismatch. Text +
// Null gives Null.
Value operator+(const Value& a, const Value& b)
{
    // Texts join; Empty joins as "".
    if (a.isString() && (b.isString() || b.isEmpty()))
        return Value(a.string() + b.text());
    if (a.isEmpty() && b.isString())
        return b;
    return arithmetic('+', a, b);
}

Value operator-(const Value& a, const Value& b) { return arithmetic('-', a, b); }
Value operator*(const Value& a, const Value& b) { return arithmetic('*', a, b); }
Value operator/(const Value& a, const Value& b) { return arithmetic('/', a, b); }

Value Value::concat(const Value& a, const Value& b)
{
    // One Null reads as an empty text; two of them stay Null.
    if (a.isNull() && b.isNull())
        return Value::null();
    return Value(a.text() + b.text());
}

bool operator==(const Value& a, const Value& b)
{
    // A text reads the same whichever way it is kept.
    if (a.isString() && b.isString())
        return a.string() == b.string();
    // The kinds must agree as well: Integer 1 and Long 1 are not equal.
    return a.m_v == b.m_v;
}

// ---------------------------------------------------------------------------------------

bool isNumeric(const QString& s)
{
    NumberText n;
    double d = 0.0;
    // The conversion is part of the test, so "1e400" is not numeric. "1e20" is, although
    // toCurrency() overflows on it.
    return scanNumber(s, n) && numberToDouble(n, d);
}

bool isDate(const QString& s)
{
    std::int64_t msecs = 0;
    return parseStamp(s, msecs);
}

QDateTime parseDate(const QString& s, bool* ok)
{
    std::int64_t msecs = 0;
    const bool parsed = parseStamp(s, msecs);
    // `ok` may be null; failure then shows in the invalid QDateTime.
    if (ok)
        *ok = parsed;
    return parsed ? dateTimeOf(msecs) : QDateTime();
}

namespace {

// Val's syntax: the leading number of a text. Blanks, tabs and line feeds are skipped wherever
// they stand; reading stops at the first character that cannot continue the number.
NumberText scanLeadingNumber(const QString& text)
{
    // Unlike scanNumber this accepts any text: "1 2 3" reads as 123, "1,234" stops at the comma
    // and gives 1, and a text without a number leaves the digits empty, which means 0.
    NumberText n;
    const auto skipped = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); };
    const qsizetype end = text.size();
    qsizetype i = 0;
    // Moves i past the skipped characters, so after a match text[i] is the character just
    // returned. At the end it gives a null character, which matches none of the tests below.
    const auto next = [&] {
        while (i < end && skipped(text[i]))
            ++i;
        return i < end ? text[i] : QChar();
    };

    if (next() == QLatin1Char('&')) {
        ++i;
        const char16_t k = next().toUpper().unicode();
        const int base = k == 'H' ? 16 : k == 'O' ? 8 : 0;
        if (base == 0)
            return n;
        ++i;
        std::uint64_t v = 0;
        for (int d; (d = digitValue(next(), base)) >= 0; ++i) {
            v = v * base + d;
            // More than 32 bits raises an error here, where scanNumber would merely reject the
            // text.
            if (v > 0xFFFFFFFFu)
                overflow();
        }
        n.radix = true;
        // The Long suffix keeps "&HFFFF&" at 65535.
        n.radixValue = next() == QLatin1Char('&') ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v)) : radixWrap(v);
        return n;
    }

    if (next() == QLatin1Char('+') || next() == QLatin1Char('-')) {
        n.negative = next() == QLatin1Char('-');
        ++i;
    }
    int fractionDigits = 0;
    for (; isDigit(next()); ++i)
        if (!n.digits.isEmpty() || text[i] != QLatin1Char('0'))
            n.digits.append(static_cast<char>(text[i].unicode()));
    if (next() == QLatin1Char('.')) {
        for (++i; isDigit(next()); ++i) {
            ++fractionDigits;
            if (!n.digits.isEmpty() || text[i] != QLatin1Char('0'))
                n.digits.append(static_cast<char>(text[i].unicode()));
        }
    }
    int exponent = 0;
    const char16_t e = next().toUpper().unicode();
    // Both E and D introduce an exponent; scanNumber knows E alone.
    if (e == 'E' || e == 'D') {
        const qsizetype mark = i;
        ++i;
        bool negativeExponent = false;
        if (next() == QLatin1Char('+') || next() == QLatin1Char('-')) {
            negativeExponent = next() == QLatin1Char('-');
            ++i;
        }
        // Without a digit behind it the letter is not part of the number: "3e" and "3 east" read
        // as 3.
        if (isDigit(next())) {
            for (; isDigit(next()); ++i)
                exponent = std::min(exponent * 10 + (text[i].unicode() - '0'), 1'000'000);
            if (negativeExponent)
                exponent = -exponent;
        } else {
            i = mark;
        }
    }
    n.power = exponent - fractionDigits;
    return n;
}

} // namespace

// A text without a leading number gives 0 and "12 pcs" gives 12; a number beyond the range of a
// double raises Overflow.
double val(const QString& text)
{
    double d = 0.0;
    if (!numberToDouble(scanLeadingNumber(text), d))
        overflow();
    return d;
}

Currency valAmount(const QString& text)
{
    // Goes from the digits straight to ten-thousandths: "2.50025 kg" gives 2.5002, rounded on the
    // written half.
    std::int64_t tenThousandths = 0;
    if (!numberToCurrency(scanLeadingNumber(text), tenThousandths))
        overflow();
    return Currency::fromTenThousandths(tenThousandths);
}

QString countText(qint64 n, const QString& singular, const QString& plural)
{
    // The singular goes with 1 alone; 0 and negative counts take the plural.
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}

QString numberText(double d)
{
    if (d == 0.0)
        return QStringLiteral("0"); // never "-0"
    char buf[32];
    // Fifteen significant digits hide the binary remainder, so 0.1 + 0.2 prints as 0.3. From 1E+15
    // upward the exponent form is used.
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    for (char* p = buf; p != r.ptr; ++p)
        if (*p == 'e')
            *p = 'E';
    return QString::fromLatin1(buf, r.ptr - buf);
}

double roundHalfEven(double d, int decimals)
{
    // These powers are exact as doubles up to 10^22, which is why more decimals return the number
    // unchanged.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimals < 0)
        decimals = 0;
    if (decimals > 22)
        return d;
    const double scale = kPowers[decimals];
    const double x = d * scale;
    if (!(std::fabs(x) < 4503599627370496.0))
        return d; // no digits left to round at that place
    // Halves are judged on the scaled double: with two decimals 0.125 becomes 12.5 and gives 0.12,
    // while 0.375 becomes 37.5 and gives 0.38.
    return roundToInteger(x) / scale;
}

} // namespace db
