#pragma once
#include "platform/db/currency.h"
#include <QDateTime>
#include <QString>
#include <concepts>
#include <optional>
#include <cstdint>
#include <type_traits>
#include <variant>

namespace db {

// The variant the whole program passes around: the values of result-set fields, of
// procedure arguments and of many window properties. It follows the classic variant
// rules that the office's code relies on: Empty and Null are distinct, Null propagates
// through arithmetic and joining with `+`, a text converts to a number only when it is
// numeric, a number converts to text without a leading blank, a Boolean is -1/0 as a
// number, currency is 64-bit fixed point with four decimals.
enum class VarType { Empty, Null, Boolean, Integer, Long, Double, Currency, Date, String };

// UTF-8 bytes for a String value (Value(Utf8{...})), as a database hands its texts over.
struct Utf8 {
    const char* data;
    qsizetype size;
};


class Value {
public:
    Value() = default;                       // Empty
    Value(bool b);                           // Boolean
    Value(std::int16_t i);                   // Integer
    Value(int i);                            // Long
    Value(std::int64_t i);                   // Long when it fits, else Double
    Value(double d);                         // Double
    Value(Currency c);                       // Currency
    Value(const QDateTime& d);               // Date; an invalid date-time gives Null
    Value(const QDate& d);                   // Date (midnight); an invalid date gives Null
    Value(const QString& s);                 // String
    Value(QString&& s);                      // String
    Value(const char* s);                    // String (UTF-8)
    Value(QLatin1String s);                  // String
    // String reading as QString::fromUtf8(data, size) reads. A short text is kept as its bytes
    // and made a QString only when a caller reads it: the rows of a result set are made of such
    // texts and are mostly read a few columns at a time.
    explicit Value(Utf8 text);

    // Any other integer type (qint64, unsigned, ...): Long when it fits, else Double.
    template <std::integral T>
        requires(!std::is_same_v<T, bool> && !std::is_same_v<T, std::int16_t> && !std::is_same_v<T, int> &&
                 !std::is_same_v<T, std::int64_t>)
    Value(T i) : Value(std::is_signed_v<T> ? fromSigned(static_cast<std::int64_t>(i))
                                           : fromUnsigned(static_cast<std::uint64_t>(i)))
    {
    }

    static Value null() { return Value(NullTag{}); }
    static Value currency(double d);         // banker's rounding to four decimals; Overflow out of range
    static Value fromScaledCurrency(std::int64_t scaled);

    VarType type() const
    {
        const std::size_t i = m_v.index();
        return i == kShortIndex ? VarType::String : static_cast<VarType>(i);
    }
    bool isEmpty() const { return type() == VarType::Empty; }
    bool isNull() const { return type() == VarType::Null; }
    bool isNumber() const; // Boolean excluded: Integer, Long, Double, Currency
    bool isString() const { return type() == VarType::String; }
    bool isDate() const { return type() == VarType::Date; }

    // Conversions with the classic rules. Each throws db::Error: "Invalid use of Null" for
    // Null (except where noted), "Type mismatch" for a text that is not numeric or not a
    // date, "Overflow" when the number does not fit.
    QString toString() const;      // CStr; Empty gives ""
    double toDouble() const;       // CDbl; Empty gives 0; a Date gives its day number (12/30/1899 = 0)
    std::int32_t toLong() const;   // CLng, banker's rounding
    std::int16_t toInt() const;    // CInt, banker's rounding
    bool toBool() const;           // CBool: 0 false, any other number true; "True"/"False" texts
    Currency toCurrency() const;   // CCur; a text is rounded from its exact decimal digits
    QDateTime toDate() const;      // CDate; local time; a number is a day number
    // The calendar day of toDate(). Without a time of day it needs no time zone, which makes it
    // the cheap read of a date for rules counted in whole days, called once per row.
    QDate toDay() const;

    // The value joined with an empty text: Null and Empty read as "".
    QString text() const;

    // IsNumeric / IsDate of this value.
    bool isNumeric() const;
    bool isDateLike() const;

    // Arithmetic as the classic operators do it: Null in, Null out; `+` of two texts joins
    // them, of a number and a numeric text adds them. The result type follows the operands
    // (Integer, Long, Double, Currency, Date); an Integer or Long result that does not fit
    // widens to the next type. Division always gives a Double; dividing by zero throws
    // "Division by zero" (0/0 throws "Overflow").
    friend Value operator+(const Value& a, const Value& b);
    friend Value operator-(const Value& a, const Value& b);
    friend Value operator*(const Value& a, const Value& b);
    friend Value operator/(const Value& a, const Value& b);
    static Value concat(const Value& a, const Value& b); // `&`: Null reads as ""

    // Equality of the stored values (type and content), for tests and containers.
    friend bool operator==(const Value& a, const Value& b);

private:
    // A date is kept as wall-clock milliseconds from 12/30/1899 00:00, without a time zone,
    // so that copying and comparing it costs no more than an integer.
    struct Stamp {
        std::int64_t msecs = 0;
        friend bool operator==(Stamp a, Stamp b) = default;
    };
    static Value fromSigned(std::int64_t i);
    static Value fromUnsigned(std::uint64_t i);
    static Value fromStamp(std::int64_t msecs);
    struct NullTag {};
    explicit Value(NullTag) : m_v(std::in_place_type<std::nullptr_t>) {}
    friend struct ValueAccess;

    // A short text in UTF-8, held in the value itself: no allocation to make, copy or free it.
    struct ShortText {
        static constexpr std::size_t kCapacity = sizeof(QString) - 1;
        char bytes[kCapacity];
        std::uint8_t size;
        QString toString() const { return QString::fromUtf8(bytes, size); }
        friend bool operator==(const ShortText& a, const ShortText& b) { return a.toString() == b.toString(); }
    };
    // The text of a String value, however it is kept.
    QString string() const;

    using Storage = std::variant<std::monostate /*Empty*/, std::nullptr_t /*Null*/, bool, std::int16_t,
                                 std::int32_t, double, Currency, Stamp, QString, ShortText /*String*/>;
    static constexpr std::size_t kShortIndex = 9;
    Storage m_v;
};

// Free routines on texts that build on the same rules.
bool isNumeric(const QString& s);   // IsNumeric: "1E5", " 12 ", "&H1F", "-3.5", "1,234.5" numeric; "12345B", "" not
bool isDate(const QString& s);      // IsDate for the formats the office types
double val(const QString& s);       // Val: the leading number of a text, 0 when none ("12345B" -> 12345)
// Val read as an amount: the same leading number taken exactly from its digits (beyond four
// decimals halves go to the even digit), never through a double; "Overflow" past money's limits.
Currency valAmount(const QString& s);
QString numberText(double d);       // CStr of a number: no leading blank, up to 15 significant digits
QDateTime parseDate(const QString& s, bool* ok = nullptr); // "mm/dd/yyyy[ hh:mm:ss[ AM|PM]]", ISO, ...
// A time of day "h:mm[:ss[.fff]][ AM|PM]" from `from` to the end of the text, in milliseconds;
// nullopt when that is no time. The program's one reading of times (the server's dates too).
std::optional<int> readTimeOfDay(QStringView text, qsizetype from = 0);
double roundHalfEven(double d, int decimals = 0);
// A count with its noun: "0 companies", "1 account", "2 accounts". The singular is used for
// exactly one.
QString countText(qint64 n, const QString& singular, const QString& plural);

} // namespace db
