/*
 * Pins down how db::Value converts, calculates, compares and prints, together with the free
 * functions that read numbers and dates from text. The conversion and operator tests are tables of
 * CASE rows: runTable evaluates each expression and compares the outcome with a value, by type and
 * content, or with an error's number and description. The number and date tests loop over tables
 * of texts with the expected reading beside each. The last test has no fixed results: it compares
 * a value built from UTF-8 bytes with one built from the same text as a QString. Rows share no
 * changing state, so they can be added or reordered freely.
 */
#include "platform/db/error.h"
#include "platform/db/value.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using db::Currency;
using db::Value;
using db::VarType;

namespace {

// The enumerator's number is the index, so the names must stay in the order of VarType. A type
// added there needs its name here at the same place, or the lookup names the wrong type or reads
// past the array.
const char* typeName(VarType t)
{
    static const char* const names[] = {"Empty", "Null", "Boolean", "Integer", "Long", "Double", "Currency", "Date", "String"};
    return names[static_cast<int>(t)];
}

// Builds the text for failure messages. Null has to be skipped because its toString() throws,
// which would hide the failure being reported. A Double is also shown in fixed notation, so that
// 1E+15 can be read in full.
std::string describe(const Value& v)
{
    std::string out = typeName(v.type());
    if (!v.isNull() && !v.isEmpty())
        out += " " + v.toString().toStdString();
    if (v.type() == VarType::Double)
        out += " (" + std::to_string(v.toDouble()) + ")";
    return out;
}

// The argument counts ten-thousandths: cur(25000) is 2.5 and cur(-500) is -0.05.
Value cur(std::int64_t units) { return Value::fromScaledCurrency(units); }
// The cast picks the 16-bit Integer type; a plain int gives a Long, which is unequal even with the
// same number.
Value i16(int i) { return Value(static_cast<std::int16_t>(i)); }
Value dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return Value(QDateTime(QDate(y, m, d), QTime(h, mi, s, ms)));
}

// Wraps the number so that Expect can tell a wanted error from a wanted value; a bare int would be
// taken as a Long.
struct Err {
    int number;
};

// What a case must give: a value equal in type and content, or a db::Error with a number.
struct Expect {
    // Filled exactly when error is 0, and runTable relies on this when it dereferences the value.
    std::optional<Value> value;
    int error = 0;
    // Lets a row give a plain literal. The literal's C++ type decides the wanted type, so a result
    // of Double 3 must be written 3.0, since 3 would ask for a Long. For a Value or an Err the two
    // plain constructors below are preferred over this template.
    template <typename T> Expect(T v) : value(Value(v)) {}
    Expect(Value v) : value(std::move(v)) {}
    Expect(Err e) : error(e.number) {}
};

struct Case {
    const char* what;
    // Kept as a function so that the expression runs inside runTable's try block and not while the
    // table is being built.
    std::function<Value()> run;
    Expect expected;
};

// Gives the description each error must carry. A number without an entry yields an empty text, so
// a row that expects a new error also needs its line here.
QString descriptionOf(int number)
{
    switch (number) {
    case db::kTypeMismatch:
        return QStringLiteral("Type mismatch");
    case db::kOverflow:
        return QStringLiteral("Overflow");
    case db::kInvalidUseOfNull:
        return QStringLiteral("Invalid use of Null");
    case db::kDivisionByZero:
        return QStringLiteral("Division by zero");
    }
    return QString();
}

// Runs the cases in order. The checks used are non-fatal, so one wrong row does not stop the rest.
// Only db::Error is caught; an exception of another type leaves the loop and ends the test.
void runTable(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // Adds the row's source text to a failure message, which otherwise would show only the
        // line in this loop, the same for all rows.
        SCOPED_TRACE(c.what);
        try {
            const Value got = c.run();
            // Zero stands for "no error wanted", so coming this far with another number means that
            // the expected error was not thrown.
            if (c.expected.error != 0)
                ADD_FAILURE() << "got " << describe(got) << ", want error " << c.expected.error;
            else
                EXPECT_TRUE(got == *c.expected.value) << "got " << describe(got) << ", want " << describe(*c.expected.value);
        } catch (const db::Error& e) {
            // An error where a value was wanted. Reading the expected value is valid here because
            // error is 0.
            if (c.expected.error == 0) {
                ADD_FAILURE() << "got error " << e.number() << " " << e.description().toStdString() << ", want "
                              << describe(*c.expected.value);
            } else {
                EXPECT_EQ(e.number(), c.expected.error);
                EXPECT_EQ(e.description().toStdString(), descriptionOf(c.expected.error).toStdString());
            }
        }
    }
}

// The expression is both the row's label and the body of a lambda without captures, so it can use
// constants and functions of this file but no local variable of a test. Wrapping it in Value lets
// a bool, a QString or a Currency result be compared like the rest.
#define CASE(expr, expected) Case{#expr, [] { return Value(expr); }, Expect(expected)}

// The ends of the Currency range as ten-thousandths: 922337203685477.5807 and, one step further
// from zero, -922337203685477.5808.
constexpr std::int64_t kMaxScaled = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinScaled = std::numeric_limits<std::int64_t>::min();

} // namespace

// Rounding comes before the range check: 2147483647.4 becomes 2147483647 and fits, while
// 2147483647.5 rounds to 2147483648 and overflows. Likewise 32766.5 goes to the even 32766, but
// 32767.5 goes to 32768, too large for an Integer. Hex texts are read as signed when they fill 16
// bits, so "&HFFFF" is -1 while "&H10000" is 65536. True counts as -1, in Currency as -10000
// ten-thousandths.
TEST(Value, ConversionsFollowTheClassicRules)
{
    // A Double prints with at most 15 significant digits, so 0.1 + 0.2 gives "0.3", and switches
    // to an exponent at 1E+15. In Currency, "2.50005" lies midway between 2.5000 and 2.5001 and
    // takes the even 25000, "2.50015" takes 25002, and "2.500250001" is past the middle and goes
    // up to 25003. In a negative day number the whole part counts back from 30 December 1899 but
    // the fraction counts forward: -1.25 is 29 December at 6:00.
    runTable({
        // Construction picks the classic type.
        CASE(Value(std::int64_t{7}).type() == VarType::Long, true),
        CASE(Value(std::int64_t{3'000'000'000}).type() == VarType::Double, true),
        CASE(Value(qint64{-5}).type() == VarType::Long, true),
        CASE(Value(QDateTime()).isNull(), true),

        // CStr
        CASE(Value().toString(), ""),
        CASE(Value::null().toString(), Err{db::kInvalidUseOfNull}),
        CASE(Value(true).toString(), "True"),
        CASE(Value(false).toString(), "False"),
        CASE(i16(-5).toString(), "-5"),
        CASE(Value(42).toString(), "42"),
        CASE(Value(0.5).toString(), "0.5"),
        CASE(Value(-1.5).toString(), "-1.5"),
        CASE(Value(-0.0).toString(), "0"),
        CASE(Value(0.1 + 0.2).toString(), "0.3"),
        CASE(Value(1.0 / 3).toString(), "0.333333333333333"),
        CASE(Value(123456789012345.0).toString(), "123456789012345"),
        CASE(Value(1e15).toString(), "1E+15"),
        CASE(Value(1e20).toString(), "1E+20"),
        CASE(Value(123456789012345678.0).toString(), "1.23456789012346E+17"),
        CASE(Value(0.0001).toString(), "0.0001"),
        CASE(Value(0.00001).toString(), "1E-05"),
        CASE(cur(25000).toString(), "2.5"),
        CASE(cur(-12345).toString(), "-1.2345"),
        CASE(cur(-500).toString(), "-0.05"),
        CASE(cur(kMaxScaled).toString(), "922337203685477.5807"),
        CASE(cur(kMinScaled).toString(), "-922337203685477.5808"),

        // CDbl of texts and other types
        CASE(Value(" 12 ").toDouble(), 12.0),
        CASE(Value("1,234.5").toDouble(), 1234.5),
        CASE(Value("1E5").toDouble(), 100000.0),
        CASE(Value("-3.5").toDouble(), -3.5),
        CASE(Value("+.5").toDouble(), 0.5),
        CASE(Value("&H1F").toDouble(), 31.0),
        CASE(Value("&O17").toDouble(), 15.0),
        CASE(Value("&HFFFF").toDouble(), -1.0),
        CASE(Value("&H10000").toDouble(), 65536.0),
        CASE(Value("12345B").toDouble(), Err{db::kTypeMismatch}),
        CASE(Value("").toDouble(), Err{db::kTypeMismatch}),
        CASE(Value("1E400").toDouble(), Err{db::kOverflow}),
        CASE(Value("1E-400").toDouble(), 0.0),
        CASE(Value(true).toDouble(), -1.0),
        CASE(Value().toDouble(), 0.0),
        CASE(Value::null().toDouble(), Err{db::kInvalidUseOfNull}),
        CASE(cur(12345).toDouble(), 1.2345),
        CASE(Value(QDate(2000, 1, 1)).toDouble(), 36526.0),
        CASE(dt(1899, 12, 29, 6).toDouble(), -1.25),

        // CLng / CInt: halves to even, Overflow out of range
        CASE(Value(2.5).toLong(), 2),
        CASE(Value(3.5).toLong(), 4),
        CASE(Value(-2.5).toLong(), -2),
        CASE(Value(2.5000001).toLong(), 3),
        CASE(Value("2.5").toLong(), 2),
        CASE(Value(" 1,000 ").toLong(), 1000),
        CASE(Value("abc").toLong(), Err{db::kTypeMismatch}),
        CASE(Value(2147483647.4).toLong(), 2147483647),
        CASE(Value(2147483647.5).toLong(), Err{db::kOverflow}),
        CASE(cur(25000).toLong(), 2),
        CASE(cur(35000).toLong(), 4),
        CASE(cur(-25000).toLong(), -2),
        CASE(cur(25001).toLong(), 3),
        CASE(Value(true).toInt(), i16(-1)),
        CASE(Value(32766.5).toInt(), i16(32766)),
        CASE(Value(-32768.0).toInt(), i16(-32768)),
        CASE(Value(32767.5).toInt(), Err{db::kOverflow}),
        CASE(Value(40000).toInt(), Err{db::kOverflow}),
        CASE(Value("&HFFFF").toInt(), i16(-1)),
        CASE(Value::null().toInt(), Err{db::kInvalidUseOfNull}),

        // CBool
        CASE(Value(0.0).toBool(), false),
        CASE(Value(-0.1).toBool(), true),
        CASE(Value().toBool(), false),
        CASE(Value("TRUE").toBool(), true),
        CASE(Value("false").toBool(), false),
        CASE(Value("0").toBool(), false),
        CASE(Value(" 2 ").toBool(), true),
        CASE(Value("yes").toBool(), Err{db::kTypeMismatch}),
        CASE(Value("").toBool(), Err{db::kTypeMismatch}),
        CASE(Value::null().toBool(), Err{db::kInvalidUseOfNull}),

        // CCur: four decimals, halves to even; a text rounds on its written digits
        CASE(Value("2.50005").toCurrency(), Currency::fromTenThousandths(25000)),
        CASE(Value("2.50015").toCurrency(), Currency::fromTenThousandths(25002)),
        CASE(Value("2.50025").toCurrency(), Currency::fromTenThousandths(25002)),
        CASE(Value("2.500250001").toCurrency(), Currency::fromTenThousandths(25003)),
        CASE(Value("-2.50015").toCurrency(), Currency::fromTenThousandths(-25002)),
        CASE(Value("1,234.5").toCurrency(), Currency::fromTenThousandths(12345000)),
        CASE(Value("1.5E3").toCurrency(), Currency::fromTenThousandths(15000000)),
        CASE(Value("5E-5").toCurrency(), Currency::fromTenThousandths(0)),
        CASE(Value("6E-5").toCurrency(), Currency::fromTenThousandths(1)),
        CASE(Value("922337203685477.5807").toCurrency(), Currency::fromTenThousandths(kMaxScaled)),
        CASE(Value("-922337203685477.5808").toCurrency(), Currency::fromTenThousandths(kMinScaled)),
        CASE(Value("922337203685477.5808").toCurrency(), Err{db::kOverflow}),
        CASE(Value("1E20").toCurrency(), Err{db::kOverflow}),
        CASE(Value("abc").toCurrency(), Err{db::kTypeMismatch}),
        CASE(Value(2.50005).toCurrency(), Currency::fromTenThousandths(25000)),
        CASE(Value(2.50015).toCurrency(), Currency::fromTenThousandths(25002)),
        CASE(Value::currency(-2.50005), cur(-25000)),
        CASE(Value::currency(1e16), Err{db::kOverflow}),
        CASE(Value(true).toCurrency(), Currency::fromTenThousandths(-10000)),
        CASE(Value(7).toCurrency(), Currency::fromTenThousandths(70000)),
        CASE(Value::null().toCurrency(), Err{db::kInvalidUseOfNull}),

        // CDate
        CASE(Value("01/15/2024").toDate(), dt(2024, 1, 15)),
        CASE(Value(1.5).toDate(), dt(1899, 12, 31, 12)),
        CASE(Value(-1.25).toDate(), dt(1899, 12, 29, 6)),
        CASE(Value("20240115").toDate(), Err{db::kTypeMismatch}),
        CASE(Value(1e10).toDate(), Err{db::kOverflow}),
        CASE(Value::null().toDate(), Err{db::kInvalidUseOfNull}),

        // text(): Null and Empty read as ""
        CASE(Value::null().text(), ""),
        CASE(Value().text(), ""),
        CASE(Value(2.5).text(), "2.5"),

        // roundHalfEven
        CASE(db::roundHalfEven(2.5), 2.0),
        CASE(db::roundHalfEven(3.5), 4.0),
        CASE(db::roundHalfEven(-2.5), -2.0),
        CASE(db::roundHalfEven(0.125, 2), 0.12),
        CASE(db::roundHalfEven(0.375, 2), 0.38),
        CASE(db::roundHalfEven(1234.5678, 2), 1234.57),
        CASE(db::roundHalfEven(1e300, 4), 1e300),
    });
}

// Null wins over errors: Null / 0 and "x" * Null are Null, neither a division by zero nor a type
// mismatch. Whole numbers widen when the result does not fit: Integer 32767 + 1 is the Long 32768,
// and Long 2147483647 + 1 is the Double 2147483648. Double and Currency have nothing wider to go
// to, so they overflow. Empty acts as "" when added to a text but as 0 in arithmetic, hence "5" -
// Empty is 5.
TEST(Value, OperatorsPropagateNullAndWidenTheirResult)
{
    // A Currency product is scaled back once: 12345 * 5000 is 61725000, divided by 10000 is
    // 6172.5, and the half goes to the even 6172. A Double added to Currency is rounded to four
    // decimals, so 1.5 + 0.00006 gives 1.5001. Dividing 1 by zero or Empty is a division by zero,
    // whereas 0 / 0 reports an overflow. Noon on 1 March 2024 less midnight on 28 February is 2.5
    // days, as that year has a 29 February.
    runTable({
        // Null in, Null out, before any other check
        CASE(Value::null() + Value(1), Value::null()),
        CASE(Value(1) + Value::null(), Value::null()),
        CASE(Value("a") + Value::null(), Value::null()),
        CASE(Value::null() + Value("a"), Value::null()),
        CASE(Value::null() - Value(1), Value::null()),
        CASE(Value(2) * Value::null(), Value::null()),
        CASE(Value::null() / Value(0), Value::null()),
        CASE(Value("x") * Value::null(), Value::null()),

        // `+` of texts joins; of a number and a numeric text adds
        CASE(Value("a") + Value("b"), "ab"),
        CASE(Value("1") + Value("2"), "12"),
        CASE(Value("a") + Value(), "a"),
        CASE(Value() + Value("a"), "a"),
        CASE(Value(1) + Value("2"), 3.0),
        CASE(Value(" 2 ") + Value(1), 3.0),
        CASE(Value(1) + Value("x"), Err{db::kTypeMismatch}),
        CASE(Value("x") + Value(true), Err{db::kTypeMismatch}),
        CASE(Value("5") - Value("3"), 2.0),
        CASE(Value("5") - Value(), 5.0),
        CASE(Value("2") * Value("3"), 6.0),

        // Empty is 0; result types widen instead of overflowing
        CASE(Value() + Value(), i16(0)),
        CASE(Value() + Value(5), 5),
        CASE(Value() - Value(2.5), -2.5),
        CASE(i16(2) + i16(3), i16(5)),
        CASE(Value(true) + Value(true), i16(-2)),
        CASE(i16(32767) + i16(1), 32768),
        CASE(i16(-32768) - i16(1), -32769),
        CASE(i16(200) * i16(200), 40000),
        CASE(Value(2147483647) + Value(1), 2147483648.0),
        CASE(Value(65536) * Value(65536), 4294967296.0),
        CASE(Value(1) + Value(1.5), 2.5),
        CASE(Value(1e308) * Value(10.0), Err{db::kOverflow}),

        // Currency keeps its four decimals; `*` with a Double gives a Double
        CASE(cur(15000) + Value(1), cur(25000)),
        CASE(cur(15000) + Value(0.00006), cur(15001)),
        CASE(cur(15000) - cur(25000), cur(-10000)),
        CASE(cur(15000) * cur(15000), cur(22500)),
        CASE(cur(12345) * cur(5000), cur(6172)), // 0.61725 rounds to even
        CASE(cur(15000) * Value(2.0), 3.0),
        CASE(cur(kMaxScaled) + cur(1), Err{db::kOverflow}),

        // Division always gives a Double
        CASE(Value(7) / Value(2), 3.5),
        CASE(i16(6) / i16(3), 2.0),
        CASE(cur(10000) / Value(4), 0.25),
        CASE(Value(1) / Value(0), Err{db::kDivisionByZero}),
        CASE(Value(1) / Value(), Err{db::kDivisionByZero}),
        CASE(Value(0) / Value(0.0), Err{db::kOverflow}),

        // Dates count in days
        CASE(dt(2024, 2, 28) + Value(1), dt(2024, 2, 29)),
        CASE(dt(2024, 2, 28, 18) + Value(0.25), dt(2024, 2, 29)),
        CASE(dt(2024, 3, 1) - Value(1), dt(2024, 2, 29)),
        CASE(dt(2024, 3, 1, 12) - dt(2024, 2, 28), 2.5),
        CASE(dt(9999, 12, 31) + Value(1), Err{db::kOverflow}),

        // `&`: Null reads as "", Null only when both are
        CASE(Value::concat(Value::null(), Value::null()), Value::null()),
        CASE(Value::concat(Value::null(), Value("a")), "a"),
        CASE(Value::concat(Value("a"), Value::null()), "a"),
        CASE(Value::concat(Value(1), Value("a")), "1a"),
        CASE(Value::concat(Value(1.5), Value()), "1.5"),
        CASE(Value::concat(Value(true), Value(cur(5000))), "True0.5"),
        CASE(Value::concat(Value(), Value()), ""),

        // Equality is by type and content
        CASE(Value(1) == Value(1.0), false),
        CASE(Value(1) == i16(1), false),
        CASE(Value() == Value::null(), false),
        CASE(Value("a") == Value(QStringLiteral("a")), true),
        CASE(dt(2024, 1, 1) == Value(QDate(2024, 1, 1)), true),
    });
}

// The two readings differ on purpose in these rows: isNumeric accepts a text only as a whole,
// while val takes the number at its start and gives 0 if there is none. "1.5e2x" is therefore not
// numeric, yet val reads 150.
TEST(Value, NumericTextsAndVal)
{
    struct Row {
        const char* text;
        bool numeric;
        double val;
    };
    // For val a comma ends the number, so "1,234.5" is 1, but blanks are skipped, so "1 2" is 12.
    // An exponent without digits is dropped: "1E" is 1. In "&O18" the 8 is no octal digit and
    // reading stops at 1. Eight hex digits fill 32 bits, which makes "&HFFFFFFFF" -1; a ninth
    // overflows. A D works as an exponent for val only: "1D2" gives 100 but is not numeric.
    const Row rows[] = {
        {"1E5", true, 100000},
        {"1e+5", true, 100000},
        {"1.5e2x", false, 150},
        {" 12 ", true, 12},
        {"\t12\t", true, 12},
        {"&H1F", true, 31},
        {"&h1f", true, 31},
        {" &H1F ", true, 31},
        {"&HFFFF", true, -1},
        {"&HFFFFFFFF", true, -1},
        {"&H100000000", false, 0}, // Val overflows: checked below
        {"&O17", true, 15},
        {"&O18", false, 1},
        {"&H", false, 0},
        {"&HG", false, 0},
        {"-3.5", true, -3.5},
        {"+3", true, 3},
        {"1,234.5", true, 1},
        {"1,234,567", true, 1},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"-.5", true, -0.5},
        {"12345B", false, 12345},
        {"", false, 0},
        {"   ", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"1E", false, 1},
        {"1.5e", false, 1.5},
        {"E5", false, 0},
        {"1.2.3", false, 1.2},
        {"1.5,0", false, 1.5},
        {",5", false, 0},
        {"1 2", false, 12},
        {"  1 2 3x", false, 123},
        {"- 3", false, -3},
        {"1D2", false, 100},
        {"abc", false, 0},
        {"$5", false, 0},
        {"1E400", false, 0}, // Val overflows: checked below
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // The free function and the method of a text value must agree on every row.
        EXPECT_EQ(db::isNumeric(QString::fromUtf8(r.text)), r.numeric);
        EXPECT_EQ(Value(r.text).isNumeric(), r.numeric);
        // These two rows make val throw, so their val column is not compared. QByteArray compares
        // the characters, where comparing the bare pointers would not.
        if (QByteArray(r.text) != "&H100000000" && QByteArray(r.text) != "1E400") {
            EXPECT_EQ(db::val(QString::fromUtf8(r.text)), r.val);
        }
    }
    // The closing & keeps the hex number from being read as 16 bits: 65535 here, against -1 for
    // "&HFFFF" in the table.
    EXPECT_EQ(db::val(QStringLiteral("&HFFFF&")), 65535.0);
    EXPECT_EQ(db::val(QStringLiteral("0001.2500")), 1.25);
    for (const char* overflowing : {"&H100000000", "1E400"}) {
        try {
            db::val(QString::fromUtf8(overflowing));
            // Reached only when val returned instead of throwing.
            ADD_FAILURE() << overflowing << " gave no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::kOverflow) << overflowing;
        }
    }

    // IsNumeric of the other types
    EXPECT_TRUE(Value().isNumeric());
    EXPECT_TRUE(Value(true).isNumeric());
    EXPECT_TRUE(cur(1).isNumeric());
    EXPECT_FALSE(Value::null().isNumeric());
    EXPECT_FALSE(Value(QDate(2024, 1, 1)).isNumeric());
}

// Dates are read month first with slashes or year first with hyphens, and written back in the
// slash form. A text of digits alone is never taken as a date, neither "20230115" nor "12345".
TEST(Value, DatesReadAndWrite)
{
    struct Row {
        const char* text;
        QDateTime expected; // invalid: not a date
    };
    // A default-constructed QDateTime is invalid, which marks the rows whose text must be refused.
    const QDateTime no;
    // The year needs four digits, and the day must exist: 02/29 passes in 2024 but not in 2023. A
    // time must be parted from its date, and 13:45 cannot carry PM. 12:00:00 AM is midnight and
    // 12:30:05 pm stays at 12:30. A time without a date falls on 30 December 1899, day zero of the
    // day numbers.
    const Row rows[] = {
        {"01/15/2024", QDateTime(QDate(2024, 1, 15), QTime(0, 0))},
        {"1/5/2024", QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
        {" 1/5/2024 ", QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
        {"02/29/2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"02/29/2023", no},
        {"02/30/2023", no},
        {"13/01/2024", no},
        {"01/15/2024 3:45 PM", QDateTime(QDate(2024, 1, 15), QTime(15, 45))},
        {"01/15/2024 12:00:00 AM", QDateTime(QDate(2024, 1, 15), QTime(0, 0))},
        {"01/15/2024 12:30:05 pm", QDateTime(QDate(2024, 1, 15), QTime(12, 30, 5))},
        {"01/15/2024 13:45:10", QDateTime(QDate(2024, 1, 15), QTime(13, 45, 10))},
        {"01/15/2024 13:45 PM", no},
        {"01/15/2024 10:60", no},
        {"01/15/202410:00", no},
        {"2023-01-15", QDateTime(QDate(2023, 1, 15), QTime(0, 0))},
        {"2023-01-15 13:45:10.250", QDateTime(QDate(2023, 1, 15), QTime(13, 45, 10, 250))},
        {"2023-01-15T08:00:00", QDateTime(QDate(2023, 1, 15), QTime(8, 0))},
        {"2023-02-29", no},
        {"3:45:10 PM", QDateTime(QDate(1899, 12, 30), QTime(15, 45, 10))},
        {"20230115", no},
        {"12345", no},
        {"  /  /    ", no},
        {"", no},
        {"abc", no},
        {"01/15/24", no},
        {"01/15/2024 x", no},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const QString text = QString::fromUtf8(r.text);
        bool ok = false;
        const QDateTime parsed = db::parseDate(text, &ok);
        // parseDate, isDate and isDateLike must accept and refuse the same texts.
        EXPECT_EQ(ok, r.expected.isValid());
        EXPECT_EQ(db::isDate(text), r.expected.isValid());
        EXPECT_EQ(Value(text).isDateLike(), r.expected.isValid());
        if (r.expected.isValid()) {
            // Compared with milliseconds, so that the row ending in .250 would fail if its
            // fraction were lost.
            EXPECT_EQ(parsed.toString(Qt::ISODateWithMs).toStdString(), r.expected.toString(Qt::ISODateWithMs).toStdString());
            // The day alone, read without the time zone, is the day of the whole date.
            EXPECT_EQ(Value(text).toDay(), r.expected.date());
        }
    }
    // The day of a date value and of a day number, the fraction (time of day) left out, also
    // before day zero; a text that is no date is refused as by CDate.
    for (const Value& v : {dt(2024, 1, 5, 23, 59, 59), dt(2024, 1, 5), Value(1.5), Value(-1.25), Value(45000.999)})
        EXPECT_EQ(v.toDay(), v.toDate().date()) << v.toString().toStdString();
    // The whole part is cut toward zero: -1.25 gives day -1, 29 December. Rounding down would give
    // day -2, the 28th.
    EXPECT_EQ(Value(-1.25).toDay(), QDate(1899, 12, 29));
    // The eight digits must not be taken as a day number either.
    EXPECT_THROW(Value(QStringLiteral("20240115")).toDay(), db::Error);

    // CStr of a date, and the text reads back as the same date
    const std::pair<Value, const char*> written[] = {
        {dt(2024, 1, 5, 15, 4, 5), "1/5/2024 3:04:05 PM"},
        {dt(2024, 12, 31), "12/31/2024"},
        {dt(2024, 1, 5, 0, 0, 1), "1/5/2024 12:00:01 AM"},
        {dt(2024, 1, 5, 12), "1/5/2024 12:00:00 PM"},
        {dt(1899, 12, 30, 9, 5), "9:05:00 AM"},
        {dt(1899, 12, 30), "12:00:00 AM"},
        {dt(1899, 12, 29, 6), "12/29/1899 6:00:00 AM"},
    };
    // The text leaves out what is zero: midnight drops the time and day zero drops the date. When
    // both are zero the time is written, so that the text is not empty.
    for (const auto& [value, text] : written) {
        EXPECT_EQ(value.toString().toStdString(), text);
        // Reading back gives the same date because none of these values has milliseconds, which
        // the text does not carry.
        EXPECT_TRUE(Value(value.toString()).toDate() == value.toDate()) << text;
    }
    // Whole seconds, rounded: half a second before midnight is the next day.
    EXPECT_EQ(dt(2024, 1, 5, 23, 59, 59, 600).toString().toStdString(), "1/6/2024");
    // Rounding to seconds belongs to the text only; toDate() keeps the 250 milliseconds.
    EXPECT_EQ(dt(2024, 1, 5, 10, 0, 0, 250).toDate().time(), QTime(10, 0, 0, 250));
}

// A text made from the database's UTF-8 (short ones are kept as their bytes until read) must
// behave in every reading exactly as the QString of the same bytes does.
TEST(Value, TextsFromUtf8ReadAsTheQStringOfTheirBytes)
{
    struct Bytes {
        const char* what;
        const char* data;
        // The length is given apart from the pointer because the bytes may contain a NUL and the
        // text must not end there.
        qsizetype size;
    };
    // The limit for keeping a text in the value is 23 bytes, not letters, so both sides of it are
    // tried with plain and with accented letters. These strings must outlive the table below,
    // which holds pointers into them.
    const std::string longest(23, 'x'), tooLong(24, 'x');
    const std::string accentedAtLimit = std::string(21, 'a') + "\xc3\xa9";   // 23 bytes
    const std::string accentedPastLimit = std::string(22, 'a') + "\xc3\xa9"; // 24 bytes
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: unsplit, "\xb1" would swallow the 100 and "\xfe" the A.
    const Bytes cases[] = {
        {"no pointer", nullptr, 0},
        {"empty", "", 0},
        {"one letter", "A", 1},
        {"a number", " 12.50 ", 7},
        {"a negative amount", "-1,234.5", 8},
        {"true", "tRUE", 4},
        {"a date", "01/02/2024", 10},
        {"a date and time", "1/5/2024 3:04:05 PM", 19},
        {"the longest kept in the value", longest.data(), 23},
        {"one byte longer", tooLong.data(), 24},
        {"an accented letter ending at the limit", accentedAtLimit.data(), 23},
        {"an accented letter past the limit", accentedPastLimit.data(), 24},
        {"letters of three bytes", "\xe2\x82\xb1" "100 \xc3\x91", 9},
        {"bytes that are no UTF-8", "\xff\xfe" "A", 3},
        {"a sequence cut short", "ab\xc3", 3},
        {"a NUL inside", "a\0b", 3},
    };
    // Applies one reading to both values and compares what came out. A conversion that fails is an
    // outcome too, so no table of expected results is needed: both must give the same text or fail
    // with the same error number.
    auto sameOutcome = [](const char* what, const std::function<QString(const Value&)>& read, const Value& got, const Value& want) {
        auto outcome = [&](const Value& v) {
            try {
                const QString s = read(v);
                // A null QString and an empty one compare equal, so the outcome spells out which
                // it was. This matters for the rows with no pointer and with no bytes.
                return QStringLiteral("%1 %2").arg(s.isNull() ? QStringLiteral("null") : QStringLiteral("text"), s);
            } catch (const db::Error& e) {
                return QStringLiteral("error %1").arg(e.number());
            }
        };
        EXPECT_EQ(outcome(got).toStdString(), outcome(want).toStdString()) << what;
    };
    for (const Bytes& c : cases) {
        SCOPED_TRACE(c.what);
        // The value under test; the one below, decoded at once by Qt, is the measure. For broken
        // UTF-8 this means that both must show the same replacement characters.
        const Value got = Value(db::Utf8{c.data, c.size});
        const Value want(QString::fromUtf8(c.data, c.size));
        EXPECT_EQ(got.type(), VarType::String);
        EXPECT_TRUE(got.isString());
        // A text without bytes is still a String, not Empty.
        EXPECT_FALSE(got.isEmpty() || got.isNull() || got.isNumber() || got.isDate());
        // The same two values pass through all the readings below, so a reading that changed what
        // is stored would show up in a later one.
        sameOutcome("toString", [](const Value& v) { return v.toString(); }, got, want);
        sameOutcome("text", [](const Value& v) { return v.text(); }, got, want);
        // Seventeen significant digits tell any two different doubles apart, so a difference in
        // the last bit is noticed.
        sameOutcome("toDouble", [](const Value& v) { return QString::number(v.toDouble(), 'g', 17); }, got, want);
        sameOutcome("toLong", [](const Value& v) { return QString::number(v.toLong()); }, got, want);
        sameOutcome("toCurrency", [](const Value& v) { return QString::number(v.toCurrency().tenThousandths()); }, got, want);
        sameOutcome("toBool", [](const Value& v) { return QString::number(v.toBool()); }, got, want);
        sameOutcome("toDate", [](const Value& v) { return v.toDate().toString(Qt::ISODateWithMs); }, got, want);
        sameOutcome("isNumeric", [](const Value& v) { return QString::number(v.isNumeric()); }, got, want);
        sameOutcome("isDateLike", [](const Value& v) { return QString::number(v.isDateLike()); }, got, want);
        sameOutcome("joined after", [](const Value& v) { return (v + Value("|")).toString(); }, got, want);
        sameOutcome("joined before", [](const Value& v) { return (Value("|") + v).toString(); }, got, want);
        sameOutcome("after Empty", [](const Value& v) { return (Value() + v).toString(); }, got, want);
        sameOutcome("concatenated", [](const Value& v) { return Value::concat(v, Value::null()).toString(); }, got, want);
        // With a number, + must read the text as a number: " 12.50 " gives 13.5, and "A" must fail
        // alike on both sides.
        sameOutcome("plus a number", [](const Value& v) { return (v + Value(1)).toString(); }, got, want);
        // Equal to the QString's value both ways, and so are its copies.
        EXPECT_TRUE(got == want);
        EXPECT_TRUE(want == got);
        const Value copy = got;
        // Starts as a Double so that the assignment has to replace the type as well as the
        // content.
        Value assigned(3.5);
        assigned = got;
        Value moved = Value(got);
        EXPECT_TRUE(copy == want && assigned == want && moved == want);
        EXPECT_EQ(copy.toString(), want.toString());
        // And unequal where the QString's value is unequal.
        EXPECT_FALSE(got == Value(QString::fromUtf8(c.data, c.size) + u'!'));
        EXPECT_FALSE(got == Value::null());
    }
    // A text never equals a number, however it reads.
    EXPECT_FALSE(Value(db::Utf8{"1", 1}) == Value(1));
    // Here both sides are built from bytes, a pairing the loop does not try with separately made
    // values.
    EXPECT_TRUE(Value(db::Utf8{"1", 1}) == Value(db::Utf8{"1", 1}));
    // The length counts in the comparison: the second text has a NUL as its third byte, and
    // comparing only up to the NUL would find the two equal.
    EXPECT_FALSE(Value(db::Utf8{"ab", 2}) == Value(db::Utf8{"ab\0", 3}));
}
