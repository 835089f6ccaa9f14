// The server's type rules (dialect_types.h).
#include "platform/server/engine/dialect_types.h"
#include "platform/db/error.h"
#include <QStringList>
#include <algorithm>
#include <limits>

namespace server::dialect {

// Reads declarations and written numbers into SqlType values, then combines those: arithmetic for
// operators, unified where alternative values share one type. Both rank their operands with
// precedenceRank, view exact ones as precision and scale through asDecimal, and let capped fit the
// outcome into tsql::kMaxScale digits. The finished type is turned into a result code, an operand
// scale or a name for the caller. No state is shared, so the functions can be called in any order.
SqlType declaredType(const QString& declared)
{
    SqlType r;
    r.cls = typeClass(declared);
    const QString l = declared.trimmed().toLower();
    const bool exact = l.startsWith(u"decimal") || l.startsWith(u"numeric");
    // Decimal and float share the class Float and only the scale separates them: a bare "decimal"
    // ends as precision 18, scale 0, a "real" keeps -1.
    if (r.cls == TypeClass::Float)
        r.scale = exact ? 0 : -1;
    if (exact)
        r.precision = 18;
    if (r.cls == TypeClass::Text) {
        r.national = l.startsWith(u'n');
        r.fixed = l.startsWith(u"char") || l.startsWith(u"nchar");
        r.max = l.startsWith(u"text") || l.startsWith(u"ntext") || QString(l).remove(u' ').contains(QLatin1String("(max)"));
    }
    if (r.cls == TypeClass::Int)
        r.bytes = l.startsWith(u"tinyint") ? 1 : l.startsWith(u"smallint") ? 2 : l.startsWith(u"bigint") ? 8 : 4;
    const qsizetype open = l.indexOf(u'(');
    if (open >= 0) {
        const QStringList parts = l.mid(open + 1).section(u')', 0, 0).split(u',');
        bool ok = false;
        const int first = parts.value(0).trimmed().toInt(&ok);
        if (r.cls == TypeClass::Text && ok)
            r.length = first;
        if (exact && ok)
            r.precision = std::clamp(first, 1, tsql::kMaxScale);
        // Has to follow the precision, which bounds it: decimal(5,9) gets scale 5. A scale that
        // does not parse counts as 0.
        if (exact && parts.size() > 1)
            r.scale = std::clamp(parts[1].trimmed().toInt(), 0, r.precision);
    }
    return r;
}

SqlType decimalType(int precision, int scale)
{
    SqlType r;
    r.cls = TypeClass::Float;
    r.precision = precision;
    r.scale = scale;
    return r;
}

SqlType literalType(const QString& n)
{
    SqlType t;
    if (n.contains(u'e') || n.contains(u'E')) {
        t.cls = TypeClass::Float;
        return t;
    }
    const qsizetype dot = n.indexOf(u'.');
    const QStringView whole = QStringView(n).left(dot < 0 ? n.size() : dot);
    qsizetype first = 0;
    // Leading zeros are no digits of the precision: 007.5 has one whole digit and one decimal, so
    // it is decimal(2,1).
    while (first < whole.size() && whole[first] == u'0')
        ++first;
    const int digits = static_cast<int>(whole.size() - first);
    if (dot >= 0) {
        const int scale = static_cast<int>(n.size() - dot - 1);
        return decimalType(std::clamp(digits + scale, 1, tsql::kMaxScale), std::min(scale, tsql::kMaxScale));
    }
    bool ok = false;
    // More than ten digits cannot fit an int, so they are not parsed at all. 2147483647 is still
    // an int; 2147483648 becomes decimal(10,0).
    const qint64 v = digits <= 10 ? whole.toLongLong(&ok) : 0;
    if (ok && v <= std::numeric_limits<qint32>::max()) {
        t.cls = TypeClass::Int;
        return t;
    }
    return decimalType(std::clamp(digits, 1, tsql::kMaxScale), 0);
}

int precedenceRank(const SqlType& t)
{
    switch (t.cls) {
    case TypeClass::Float: return t.scale == -1 ? 5 : 4;
    case TypeClass::Money: return 3;
    case TypeClass::Int: return 2;
    case TypeClass::Bit: return 1;
    default: return 0;
    }
}

std::pair<int, int> asDecimal(const SqlType& t)
{
    switch (t.cls) {
    case TypeClass::Money: return {19, 4};
    case TypeClass::Int: return {t.bytes == 1 ? 3 : t.bytes == 2 ? 5 : t.bytes == 8 ? 19 : 10, 0};
    case TypeClass::Bit: return {1, 0};
    // A decimal without a known precision counts as 38 digits. The scale is returned as it stands,
    // so callers rule out -1 and -2 first.
    default: return {t.precision > 0 ? t.precision : 38, t.scale};
    }
}

SqlType capped(int precision, int scale, int integral, bool multiplicative)
{
    if (precision <= tsql::kMaxScale)
        return decimalType(precision, scale);
    // Whole digits win over decimals: decimal(38,10) + decimal(38,2) needs 36 whole digits, which
    // leaves decimal(38,2).
    if (!multiplicative)
        return decimalType(tsql::kMaxScale, std::min(scale, std::max(0, tsql::kMaxScale - integral)));
    if (integral < 32)
        return decimalType(tsql::kMaxScale, std::min(scale, tsql::kMaxScale - integral));
    // With 32 or more whole digits the scale drops to 6 at most: decimal(38,10) * decimal(38,10)
    // asks for scale 20 and 57 whole digits, and gets decimal(38,6).
    return decimalType(tsql::kMaxScale, scale < 6 ? scale : 6);
}

SqlType arithmetic(const SqlType& a, const SqlType& b, QChar op)
{
    if (!a.numeric() || !b.numeric())
        return {};
    // Must precede the decimal branch: a float beside a decimal would enter it and hand its scale
    // of -1 to asDecimal.
    if (precedenceRank(a) == 5 || precedenceRank(b) == 5) {
        SqlType r;
        r.cls = TypeClass::Float;
        return r;
    }
    if (a.decimal() || b.decimal()) {
        // The decimal() test matters because money and integers also carry the default scale of
        // -1, which means nothing for them.
        if ((a.decimal() && a.scale < 0) || (b.decimal() && b.scale < 0))
            return decimalType(tsql::kMaxScale, -2);
        const auto [p1, s1] = asDecimal(a);
        const auto [p2, s2] = asDecimal(b);
        if (op == u'*')
            return capped(p1 + p2 + 1, s1 + s2, p1 + p2 + 1 - s1 - s2, true);
        if (op == u'/') {
            // decimal(9,2) / int: the scale is max(6, 2 + 10 + 1) = 13 and the precision 9 - 2 + 0
            // + 13 = 20.
            const int scale = std::max(6, s1 + p2 + 1);
            return capped(p1 - s1 + s2 + scale, scale, p1 - s1 + s2, true);
        }
        if (op == u'%')
            return capped(std::min(p1 - s1, p2 - s2) + std::max(s1, s2), std::max(s1, s2), 0, false);
        // The extra digit below holds a carry: decimal(5,2) + decimal(4,3) has 3 whole digits and
        // scale 3, so it is decimal(7,3).
        const int integral = std::max(p1 - s1, p2 - s2);
        return capped(std::max(s1, s2) + integral + 1, std::max(s1, s2), integral, false);
    }
    SqlType r;
    if (a.cls == TypeClass::Money || b.cls == TypeClass::Money) {
        r.cls = TypeClass::Money;
        return r;
    }
    r.cls = TypeClass::Int;
    // A bit counts as 0 bytes, since its default of 4 would widen a tinyint. Two bits give an int.
    const int ba = a.cls == TypeClass::Int ? a.bytes : 0, bb = b.cls == TypeClass::Int ? b.bytes : 0;
    r.bytes = std::max(ba, bb) > 0 ? std::max(ba, bb) : 4;
    return r;
}

SqlType unified(const SqlType& a, const SqlType& b)
{
    // None is neutral, so a caller can start from an empty SqlType and fold in one value after
    // another.
    if (a.cls == TypeClass::None)
        return b;
    if (b.cls == TypeClass::None)
        return a;
    if (a.cls == TypeClass::Date || b.cls == TypeClass::Date)
        return a.cls == TypeClass::Date ? a : b;
    if (a.numeric() && b.numeric()) {
        if ((a.decimal() || b.decimal()) && precedenceRank(a) < 5 && precedenceRank(b) < 5) {
            if ((a.decimal() && a.scale < 0) || (b.decimal() && b.scale < 0))
                return decimalType(tsql::kMaxScale, -2);
            const auto [p1, s1] = asDecimal(a);
            const auto [p2, s2] = asDecimal(b);
            const int scale = std::max(s1, s2);
            // Values are chosen here, not added, so there is no carry digit: an int with
            // decimal(5,2) gives decimal(12,2).
            return capped(scale + std::max(p1 - s1, p2 - s2), scale, std::max(p1 - s1, p2 - s2), false);
        }
        if (precedenceRank(a) != precedenceRank(b))
            return precedenceRank(a) > precedenceRank(b) ? a : b;
        SqlType r = a;
        if (a.cls == TypeClass::Int)
            r.bytes = std::max(a.bytes, b.bytes);
        return r;
    }
    if (a.numeric() || b.numeric())
        return a.numeric() ? a : b;
    SqlType r = a;
    // One unknown length makes the result's unknown, so a known length is never too short for
    // either side.
    r.length = a.length > 0 && b.length > 0 ? std::max(a.length, b.length) : -1;
    r.national = a.national || b.national;
    r.max = a.max || b.max;
    return r;
}

int textCode(const SqlType& t)
{
    return t.max ? tsql::kMaxTextResult : t.national ? tsql::kNationalTextResult : tsql::kTextResult;
}

void checkTypeSize(const QString& declared)
{
    const QString l = declared.simplified().toLower();
    const qsizetype open = l.indexOf(u'(');
    if (open < 0)
        return;
    const QString base = l.left(open).trimmed();
    const bool national = base == u"nchar" || base == u"nvarchar";
    if (!national && base != u"char" && base != u"varchar" && base != u"binary" && base != u"varbinary")
        return;
    const QString size = l.mid(open + 1).section(u')', 0, 0).trimmed();
    if (size == u"max" && (base == u"varchar" || base == u"nvarchar" || base == u"varbinary"))
        return;
    bool ok = false;
    const qint64 n = size.toLongLong(&ok);
    const int most = national ? 4000 : 8000;
    if (ok && n >= 1 && n <= most)
        return;
    // Zero has its own error and is tested first; a negative size, one too large, or "max" on char
    // falls through to 131.
    if (ok && n == 0)
        throw db::Error(QStringLiteral("Length or precision specification 0 is invalid."), 1001);
    throw db::Error(QStringLiteral("The size (%1) given to the type '%2' exceeds the maximum allowed for any data type (%3).").arg(size, base).arg(most), 131);
}

int resultCode(const SqlType& t)
{
    switch (t.cls) {
    case TypeClass::Money: return 4;
    case TypeClass::Int: return t.bytes == 1 ? tsql::kTinyIntResult : t.bytes == 2 ? tsql::kSmallIntResult : t.bytes == 8 ? tsql::kBigIntResult : tsql::kIntResult;
    // A decimal's code is its scale, which exactCode recognises. A scale of -2 is coded as float.
    case TypeClass::Float: return t.scale >= 0 ? t.scale : tsql::kFloatResult;
    default: return tsql::kUnknownResult;
    }
}

int operandScale(const SqlType& t)
{
    switch (t.cls) {
    case TypeClass::Money: return 4;
    case TypeClass::Int:
    case TypeClass::Bit: return 0;
    case TypeClass::Float: return t.scale >= 0 ? t.scale : -1;
    default: return -1;
    }
}

QString typeName(const SqlType& t)
{
    switch (t.cls) {
    case TypeClass::Money: return QStringLiteral("money");
    case TypeClass::Int: return QStringLiteral("int");
    case TypeClass::Bit: return QStringLiteral("bit");
    case TypeClass::Date: return QStringLiteral("datetime");
    case TypeClass::Text: return t.length > 0 ? QStringLiteral("varchar(%1)").arg(t.length) : QStringLiteral("varchar");
    case TypeClass::Float:
        // The declared precision is dropped for 38. A scale of -2 gives an empty name, which
        // convertTo replaces with "float".
        return t.scale == -1 ? QStringLiteral("float") : t.scale >= 0 ? QStringLiteral("decimal(38,%1)").arg(t.scale) : QString();
    default: return QString();
    }
}

} // namespace server::dialect
