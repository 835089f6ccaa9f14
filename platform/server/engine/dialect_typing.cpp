// The type pass (dialect_typing.h): the server's types on the grammar's syntax tree, and the
// coercions where values meet.
#include "platform/server/engine/dialect_typing.h"
#include "platform/server/engine/functions.h"
#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace server::dialect::grammar {

// ---- dates and numbers meeting typed columns -----------------------------------------

QString Typing::columnTypeOf(const QString& qualifier, const QString& column)
{
    if (!qualifier.isEmpty()) {
        const QString table = aliases.value(qualifier.toLower());
        return table.isEmpty() ? QString() : schema.columnType(table, column);
    }
    QSet<QString> seen;
    for (const QString& table : std::as_const(aliases)) {
        if (seen.contains(table))
            continue;
        seen.insert(table);
        const QString t = schema.columnType(table, column);
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

bool Typing::isDateType(const QString& declared) { return typeClass(declared) == TypeClass::Date; }

bool Typing::dateTyped(const Expr& e)
{
    switch (e.k) {
    case Expr::K::Name:
        // a table's column by its declaration, a derived table's by its items
        return typeOf(e).cls == TypeClass::Date;
    case Expr::K::Paren: return dateTyped(e.a[0]);
    case Expr::K::Case: return typeOf(e).cls == TypeClass::Date;
    case Expr::K::Call: {
        const QString f = e.node.t.text.toLower();
        if (f == u"getdate" || f == u"dateadd" || f == u"tsql_todate" || f == u"datetrunc")
            return true;
        if (f == u"tsql_convert")
            return !e.a.empty() && e.a[0].leaf(TokKind::String) && isDateType(e.a[0].node.t.text);
        if (f == u"tsql_cast")
            return e.a.size() > 1 && e.a[1].leaf(TokKind::String) && isDateType(e.a[1].node.t.text);
        if (f == u"coalesce")
            return typeOf(e).cls == TypeClass::Date;
        if (f == u"ifnull" || f == u"tsql_add" || f == u"tsql_sub" || f == u"tsql_chain")
            return !e.a.empty() && dateTyped(e.a[0]);
        // MIN, MAX and NULLIF of a date are dates, in HAVING as anywhere
        if (f == u"min" || f == u"max" || f == u"nullif")
            return !e.a.empty() && dateTyped(e.a[0]);
        return false;
    }
    case Expr::K::Sub: // a scalar subquery's value has its column's type
        return e.sub && !e.sub->branches.empty() && e.sub->branches[0].items.size() == 1 && unionColumnType(*e.sub, 0).cls == TypeClass::Date;
    default: return false;
    }
}

// A value that meets a date: a quoted date is read now, and bound in its stored form;
// anything else that might be text is read as a date when the statement runs.
void Typing::coerceDate(Expr& e)
{
    if (e.leaf(TokKind::String)) {
        e.node.t.text = dateLiteral(e.node.t.text);
        e.node.as = Bind::As::Date;
        return;
    }
    if (e.leaf(TokKind::Number) || (e.k == Expr::K::Leaf && e.node.word("NULL")) || dateTyped(e))
        return;
    Expr call;
    call.k = Expr::K::Call;
    call.node = Node::ident(QStringLiteral("tsql_todate"));
    call.a.push_back(std::move(e));
    e = std::move(call);
}

void Typing::coerceNumber(Expr& e)
{
    if (e.leaf(TokKind::String)) {
        const db::Value v = numberLiteral(e.node.t.text);
        Node n = Node::leaf(TokKind::Number, v.type() == db::VarType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                             : QString::number(v.toLong()));
        n.lits = e.node.lits;
        n.as = Bind::As::Number;
        e.node = std::move(n);
    } else if (e.leaf(TokKind::Param)) {
        Expr call;
        call.k = Expr::K::Call;
        call.node = Node::ident(QStringLiteral("tsql_num"));
        call.a.push_back(std::move(e));
        e = std::move(call);
    }
}

void Typing::coerceFor(const QString& declared, Expr& e)
{
    switch (typeClass(declared)) {
    case TypeClass::Date: coerceDate(e); break;
    case TypeClass::Int:
    case TypeClass::Float:
    case TypeClass::Money: coerceNumber(e); break;
    case TypeClass::Bit: coerceBit(e); break;
    default: break;
    }
}

// An operand that is neither a column nor a single value: a call, a CASE, a bracket, a sum.
bool Typing::isExpression(const Expr& e)
{
    switch (e.k) {
    case Expr::K::Leaf:
    case Expr::K::Name: return false;
    case Expr::K::Unary: { // "-x", "-(x)": two tokens, as good as a value
        const Expr& o = e.a[0];
        const bool one = o.k == Expr::K::Leaf || o.k == Expr::K::Paren || o.k == Expr::K::Case || o.k == Expr::K::Sub
                         || (o.k == Expr::K::Name && o.name.size() == 1);
        return !one || e.node.op("~");
    }
    default: return true;
    }
}

// ---- the server's types (dialect_types.h holds the rules) -------------------------------

SqlType Typing::typeOf(const Expr& e)
{
    switch (e.k) {
    case Expr::K::Leaf:
        if (e.node.is(TokKind::String)) {
            SqlType t;
            t.cls = TypeClass::Text;
            t.national = nationalLiteral(e.node);
            return t;
        }
        if (e.node.is(TokKind::Number) && e.node.lits.empty())
            return literalType(e.node.t.text);
        return {};
    case Expr::K::Name: {
        if (e.name.back().op("*"))
            return {};
        const QString qualifier = e.name.size() == 1 ? QString() : e.name[0].t.text;
        const QString column = e.name.back().t.text;
        if (!qualifier.isEmpty()) {
            if (const auto d = derivedTables.constFind(qualifier.toLower()); d != derivedTables.cend())
                return derivedColumnType(**d, column);
            return declaredType(columnTypeOf(qualifier, column));
        }
        if (const QString t = columnTypeOf(QString(), column); !t.isEmpty())
            return declaredType(t);
        for (const auto& d : std::as_const(derivedTables))
            if (const SqlType t = derivedColumnType(*d, column); t.cls != TypeClass::None)
                return t;
        return {};
    }
    case Expr::K::Paren: return typeOf(e.a[0]);
    case Expr::K::Unary: {
        if (e.node.op("~"))
            return declaredType(QStringLiteral("int"));
        return typeOf(e.a[0]);
    }
    case Expr::K::Arith: {
        SqlType t = typeOf(e.a[0]);
        for (size_t k = 1; k < e.a.size(); ++k)
            t = arithmetic(t, typeOf(e.a[k]), e.ops[k - 1].t.text.isEmpty() ? QChar(u'+') : e.ops[k - 1].t.text[0]);
        return t;
    }
    case Expr::K::Case: {
        // one type for every branch: the one of highest precedence
        SqlType t;
        for (size_t k = e.caseOperand ? 2 : 1; k < e.a.size(); k += 2)
            t = unified(t, typeOf(e.a[k]));
        if (e.caseElse)
            t = unified(t, typeOf(e.a.back()));
        return t;
    }
    case Expr::K::Call: return callType(e);
    default: return {};
    }
}

// SQLite declares no type for a view's computed column; the view's text keeps the types
// the server gives them ("Name=money;..."), which the schema reads back (Schema::columnType).
QString Typing::viewColumnTypes(const Select& body)
{
    QStringList out;
    for (const Item& it : body.branches[0].items) {
        const QString name = !it.alias.t.text.isEmpty() ? it.alias.t.text : it.e.k == Expr::K::Name ? it.e.name.back().t.text : QString();
        if (name.isEmpty() || name.contains(u'*') || name.contains(u'/') || name.contains(u';') || name.contains(u'='))
            continue;
        if (const QString t = typeName(unionColumnType(body, static_cast<size_t>(&it - body.branches[0].items.data()))); !t.isEmpty())
            out << name + u'=' + t;
    }
    return out.join(u';');
}

// A column of a derived table (named by its item in the first branch) has the type of its
// items in every branch, unified as a UNION unifies them.
SqlType Typing::derivedColumnType(const Select& s, const QString& column)
{
    if (s.branches.empty())
        return {};
    const std::vector<Item>& items = s.branches[0].items;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const bool named = !it.alias.t.text.isEmpty() ? it.alias.t.text.compare(column, Qt::CaseInsensitive) == 0
                                                      : it.e.k == Expr::K::Name && it.e.name.back().t.text.compare(column, Qt::CaseInsensitive) == 0;
        if (named) {
            if (typing.contains(&s)) // a name that finds its own item again
                return {};
            typing.insert(&s);
            const SqlType t = unionColumnType(s, i);
            typing.remove(&s);
            return t;
        }
    }
    return {};
}

// The type of the i-th column of a select: its items' types over every branch, unified.
SqlType Typing::unionColumnType(const Select& s, size_t i)
{
    SqlType t;
    for (const Core& b : s.branches)
        if (i < b.items.size())
            t = unified(t, typeOf(b.items[i].e));
    return t;
}

SqlType Typing::callType(const Expr& e)
{
    const QString f = e.node.t.text.toLower();
    if (f == u"tsql_cast")
        return e.a.size() > 1 && e.a[1].leaf(TokKind::String) ? declaredType(e.a[1].node.t.text) : SqlType{};
    if (f == u"tsql_convert")
        return !e.a.empty() && e.a[0].leaf(TokKind::String) ? declaredType(e.a[0].node.t.text) : SqlType{};
    if (f == u"tsql_mul" || f == u"tsql_div" || f == u"tsql_mod")
        return e.a.size() < 2 ? SqlType{} : arithmetic(typeOf(e.a[0]), typeOf(e.a[1]), f == u"tsql_mul" ? u'*' : f == u"tsql_div" ? u'/' : u'%');
    if (f == u"tsql_exact")
        return e.a.empty() ? SqlType{} : typeOf(e.a[0]);
    if ((f == u"sum" || f == u"avg") && !e.a.empty()) {
        // SUM of a decimal keeps its scale, AVG at least six places; both of the integers
        // below int are int
        SqlType t = typeOf(e.a[0]);
        if (t.decimal() && t.scale >= 0)
            return decimalType(tsql::kMaxScale, f == u"avg" ? std::max(t.scale, 6) : t.scale);
        if (t.cls == TypeClass::Int || t.cls == TypeClass::Bit) {
            t.cls = TypeClass::Int;
            t.bytes = std::max(t.bytes, 4);
        }
        return t;
    }
    if ((f == u"floor" || f == u"ceiling") && !e.a.empty()) {
        SqlType t = typeOf(e.a[0]);
        if (t.decimal() && t.scale >= 0)
            t = decimalType(std::max(1, t.precision - t.scale + 1), 0);
        return t;
    }
    static const QSet<QString> same = {"ifnull", "min", "max", "abs", "round", "power", "nullif"};
    if (same.contains(f))
        return e.a.empty() ? SqlType{} : typeOf(e.a[0]);
    if (f == u"coalesce") {
        // the type of highest precedence among the arguments, as a CASE's
        SqlType t;
        for (const Expr& a : e.a)
            t = unified(t, typeOf(a));
        return t;
    }
    if (f == u"tsql_add" || f == u"tsql_sub" || f == u"tsql_chain") {
        if (dateTyped(e))
            return declaredType(QStringLiteral("datetime"));
        const size_t step = f == u"tsql_chain" ? 2 : 1;
        const size_t operands = e.coded ? e.a.size() - 1 : e.a.size();
        SqlType t = typeOf(e.a[0]);
        bool texts = t.cls == TypeClass::Text;
        SqlType joined = t;
        for (size_t k = step; k < operands; k += step) {
            const SqlType n = typeOf(e.a[k]);
            texts = texts && n.cls == TypeClass::Text;
            t = arithmetic(t, n, u'+');
            joined = unified(joined, n);
        }
        if (!texts)
            return t;
        // texts joined: a varchar, an nvarchar where one is national, a max type where one is
        SqlType r = declaredType(QStringLiteral("varchar"));
        r.national = joined.national;
        r.max = joined.max;
        return r;
    }
    static const QSet<QString> ints = {"count", "len", "tsql_avg", "isdate", "tsql_datalength", "charindex", "patindex", "datediff", "datepart", "year", "month",
                                       "day", "ascii", "isnumeric", "tsql_int"};
    if (ints.contains(f))
        return declaredType(QStringLiteral("int"));
    // these keep the kind of text of their first argument: national, max
    static const QSet<QString> sameText = {"upper", "lower", "ltrim", "rtrim", "substring", "substr", "tsql_left", "tsql_right", "replace",
                                           "tsql_replace", "replicate", "tsql_replicate", "stuff", "reverse", "trim", "tsql_concat"};
    if (sameText.contains(f)) {
        SqlType r = declaredType(QStringLiteral("varchar"));
        for (size_t k = 0; k < (f == u"tsql_concat" ? e.a.size() : std::min<size_t>(e.a.size(), 1)); ++k) {
            const SqlType a = typeOf(e.a[k]);
            if (a.cls == TypeClass::Text) {
                r.national = r.national || a.national;
                r.max = r.max || a.max;
            }
        }
        return r;
    }
    static const QSet<QString> texts = {"space", "datename", "str", "char", "tsql_char"};
    if (texts.contains(f))
        return declaredType(QStringLiteral("varchar"));
    if (f == u"getdate" || f == u"dateadd" || f == u"tsql_todate" || f == u"datetrunc")
        return declaredType(QStringLiteral("datetime"));
    if (f == u"tsql_mdiv" || f == u"tsql_money")
        return declaredType(QStringLiteral("money"));
    return {};
}

// A column whose declared type the schema knows: its own collation (every text column is
// declared with the server's) compares it, and an index on it stays usable.
bool Typing::typedColumn(const Expr& e)
{
    if (e.k != Expr::K::Name || e.name.back().op("*"))
        return false;
    if (e.name.size() == 1) {
        for (const auto& d : std::as_const(derivedTables))
            if (!d->branches.empty() && std::any_of(d->branches[0].items.begin(), d->branches[0].items.end(), [&](const Item& it) {
                    return it.alias.t.text.compare(e.name[0].t.text, Qt::CaseInsensitive) == 0;
                }))
                return false;
        return !columnTypeOf(QString(), e.name[0].t.text).isEmpty();
    }
    return !derivedTables.contains(e.name[0].t.text.toLower()) && !columnTypeOf(e.name[0].t.text, e.name[1].t.text).isEmpty();
}

// Texts compare by the server's collation wherever they meet: the rule is SQLite's NOCASE,
// which the server replaces with its own (functions.cpp). A column carries it by its
// declaration; any other text-valued operand gets it written after it.
void Typing::textRule(Expr& e)
{
    if (e.leaf(TokKind::Number) || (e.k == Expr::K::Leaf && e.node.word("NULL")) || e.k == Expr::K::Star || typedColumn(e))
        return;
    if (typeOf(e).textish())
        e.collate = true;
}

void Typing::wrap(Expr& e, const char* name, std::vector<Expr> more)
{
    std::vector<Expr> args;
    args.push_back(std::move(e));
    for (Expr& m : more)
        args.push_back(std::move(m));
    e = callOf(name, std::move(args));
}

Expr Typing::numberLeaf(int n)
{
    Expr e;
    e.node = Node::leaf(TokKind::Number, QString::number(n));
    return e;
}

// A quoted text meeting a bit: 'true' and 'false' are bits too.
void Typing::coerceBit(Expr& e)
{
    if (e.leaf(TokKind::String)) {
        Node n = Node::leaf(TokKind::Number, QString::number(bitLiteral(e.node.t.text).toLong()));
        n.lits = e.node.lits;
        n.as = Bind::As::Bit;
        e.node = std::move(n);
    } else {
        coerceNumber(e);
    }
}

// Where a text meets a number the text converts (data-type precedence): a quoted text is
// read now, anything else when the statement runs, failing as the server fails on a text
// that is no number.
bool Typing::textMeetsNumber(Expr& text, const SqlType& tt, const SqlType& other)
{
    if (tt.cls != TypeClass::Text || !other.numeric())
        return false;
    if (text.leaf(TokKind::String)) {
        if (other.cls == TypeClass::Bit)
            coerceBit(text);
        else
            coerceNumber(text);
        return true;
    }
    const char* target = other.cls == TypeClass::Int ? "int" : other.cls == TypeClass::Money ? "money" : other.cls == TypeClass::Bit ? "bit" : "float";
    wrap(text, "tsql_cast", {stringLeaf(QString::fromLatin1(target))});
    return true;
}

// The type a conversion converts from, for the text it prints: money with two decimals, a
// decimal with its scale, a float in the short form, a date in the default style.
QString Typing::conversionSource(const Expr& value)
{
    if (dateTyped(value))
        return QStringLiteral("datetime");
    const SqlType t = typeOf(value);
    if (t.cls == TypeClass::Money)
        return QStringLiteral("money");
    if (t.cls == TypeClass::Float && t.scale == -1)
        return QStringLiteral("float");
    if (t.decimal() && t.scale >= 0)
        return QStringLiteral("decimal(38,%1)").arg(t.scale);
    return QString();
}

void Typing::coerceCall(Expr& e)
{
    const QString f = e.node.t.text.toLower();
    if (f == u"tsql_cast" || f == u"tsql_convert") {
        const bool cast = f == u"tsql_cast";
        Expr& value = cast ? e.a[0] : e.a[1];
        const Expr& typeArg = cast ? e.a[1] : e.a[0];
        if ((cast ? e.a.size() != 2 : e.a.size() > 3) || !typeArg.leaf(TokKind::String))
            return;
        const TypeClass target = typeClass(typeArg.node.t.text);
        // money to an integer rounds, as every other number to an integer truncates
        if (target == TypeClass::Int && typeOf(value).cls == TypeClass::Money)
            wrap(value, "round");
        // a date to a number is its days from 1900-01-01, which its stored text does not show
        const bool dateToNumber = (target == TypeClass::Int || target == TypeClass::Float) && dateTyped(value);
        if (target != TypeClass::Text && !dateToNumber)
            return;
        const QString from = dateToNumber ? QStringLiteral("datetime") : conversionSource(value);
        if (from.isEmpty())
            return;
        if (!cast && e.a.size() == 2)
            e.a.push_back(Expr{}), e.a.back().node = Node::ident(QStringLiteral("NULL"));
        e.a.push_back(stringLeaf(from));
        return;
    }
    if (f == u"ifnull" && e.a.size() == 2) {
        // ISNULL takes the type and the length of its first argument
        Expr& b = e.a[1];
        if (dateTyped(e.a[0])) {
            if (b.leaf(TokKind::Number) || typeOf(b).numeric()) // isnull(date, 0) is the zero date
                wrap(b, "tsql_todate");
            else
                coerceDate(b);
            return;
        }
        const SqlType ta = typeOf(e.a[0]);
        const SqlType tb = typeOf(b);
        if (ta.cls == TypeClass::Text && ta.length > 0) {
            if (b.leaf(TokKind::String)) // cut whatever text the statement sends
                wrap(b, "substr", {numberLeaf(1), numberLeaf(ta.length)});
            else if (!(tb.cls == TypeClass::Text && tb.length > 0 && tb.length <= ta.length) && !(b.k == Expr::K::Leaf && b.node.word("NULL")))
                wrap(b, "tsql_cast", {stringLeaf(QStringLiteral("varchar(%1)").arg(ta.length))});
        }
        else if (ta.cls == TypeClass::Int && tb.cls != TypeClass::Int && tb.cls != TypeClass::None)
            wrap(b, "tsql_cast", {stringLeaf(QStringLiteral("int"))});
        else if (ta.cls == TypeClass::Money && (tb.cls == TypeClass::Float || tb.cls == TypeClass::Text))
            wrap(b, "tsql_cast", {stringLeaf(QStringLiteral("money"))});
        return;
    }
    if (f == u"coalesce") {
        const SqlType t = callType(e);
        for (Expr& a : e.a)
            convertTo(a, t);
        return;
    }
    if ((f == u"min" || f == u"max" || f == u"nullif") && !e.a.empty()) {
        textRule(e.a[0]);
        return;
    }
    if (f == u"count" && e.distinct && !e.a.empty()) {
        textRule(e.a[0]);
        return;
    }
    if (f == u"datalength" && e.a.size() == 1) {
        // the bytes the server stores the value in: a text's characters (two each in
        // nchar and nvarchar; char(n) and nchar(n) hold n), a number's or a date's size
        const SqlType t = typeOf(e.a[0]);
        const bool national = t.national || (e.a[0].leaf(TokKind::String) && nationalLiteral(e.a[0].node));
        int fixedChars = t.cls == TypeClass::Text && t.fixed && t.length > 0 ? t.length : 0, fixedBytes = 0;
        switch (t.cls) {
        case TypeClass::Int: fixedBytes = t.bytes; break;
        case TypeClass::Bit: fixedBytes = 1; break;
        case TypeClass::Money:
        case TypeClass::Date: fixedBytes = 8; break;
        case TypeClass::Float:
            fixedBytes = t.scale == -1 ? 8 : t.precision <= 9 ? 5 : t.precision <= 19 ? 9 : t.precision <= 28 ? 13 : 17;
            break;
        default: break;
        }
        e.node.t.text = QStringLiteral("tsql_datalength");
        e.a.push_back(numberLeaf(national ? 2 : 1));
        e.a.push_back(numberLeaf(fixedChars));
        e.a.push_back(numberLeaf(fixedBytes));
        return;
    }
    if (f == u"len" && e.a.size() == 1) {
        // LEN of a number counts the characters of its text
        const QString from = conversionSource(e.a[0]);
        if (!from.isEmpty() && from != u"datetime")
            wrap(e.a[0], "tsql_cast", {stringLeaf(QStringLiteral("varchar(8000)")), stringLeaf(from)});
        return;
    }
    // `+` and `-` of numbers the statement types: exact decimals, integers in their range
    if ((f == u"tsql_add" || f == u"tsql_sub" || f == u"tsql_chain") && !e.coded && !dateTyped(e)) {
        const SqlType t = callType(e);
        const int code = t.cls == TypeClass::Text ? textCode(t) : resultCode(t);
        if (exactCode(code) || intCode(code) || t.cls == TypeClass::Text) {
            e.a.push_back(numberLeaf(code));
            e.coded = true;
        }
        if (t.cls == TypeClass::Money)
            wrap(e, "tsql_money");
        return;
    }
    // CONCAT: every argument as its text (a date in style 0, money with two decimals), then
    // the length of the result's type
    if (f == u"tsql_concat" && !e.coded) {
        const SqlType t = callType(e);
        for (Expr& a : e.a) {
            const QString from = conversionSource(a);
            if (!from.isEmpty())
                wrap(a, "tsql_cast", {stringLeaf(QStringLiteral("varchar(8000)")), stringLeaf(from)});
        }
        e.a.push_back(numberLeaf(textCode(t)));
        e.coded = true;
        return;
    }
    // REPLICATE and REPLACE keep their text's type: a varchar stops at 8,000 characters
    if ((f == u"replicate" && e.a.size() == 2) || (f == u"replace" && e.a.size() == 3)) {
        const SqlType t = typeOf(e.a[0]);
        e.node.t.text = f == u"replicate" ? QStringLiteral("tsql_replicate") : QStringLiteral("tsql_replace");
        e.a.push_back(numberLeaf(t.cls == TypeClass::Text ? textCode(t) : tsql::kTextResult));
        return;
    }
    // AVG of an integer is an integer, truncated; of money, money; of a decimal, a decimal
    // of at least six places
    if (f == u"avg" && e.a.size() == 1) {
        const SqlType t = typeOf(e.a[0]);
        if (t.cls == TypeClass::Int || t.cls == TypeClass::Bit) {
            // summed as an int (a bigint's as a bigint), which can overflow as SUM's does
            e.node.t.text = QStringLiteral("tsql_avg");
            e.a.push_back(numberLeaf(t.cls == TypeClass::Int && t.bytes == 8 ? tsql::kBigIntResult : tsql::kIntResult));
        }
        else if (t.cls == TypeClass::Money)
            wrap(e, "round", {numberLeaf(4)});
        else if (t.decimal() && t.scale >= 0)
            wrap(e, "tsql_exact", {numberLeaf(std::max(t.scale, 6))});
        return;
    }
    // SUM of integers is an int: past its range is the server's overflow
    if (f == u"sum" && e.a.size() == 1) {
        const SqlType t = typeOf(e.a[0]);
        if ((t.cls == TypeClass::Int && t.bytes <= 4) || t.cls == TypeClass::Bit)
            wrap(e, "tsql_exact", {numberLeaf(tsql::kIntResult)});
        return;
    }
    // POWER gives the type of its first argument
    if (f == u"power" && e.a.size() == 2) {
        const SqlType t = typeOf(e.a[0]);
        if (t.cls == TypeClass::Int)
            wrap(e, "tsql_int", {numberLeaf(resultCode(t))});
        else if (t.decimal() && t.scale >= 0)
            wrap(e, "round", {numberLeaf(t.scale)});
        else if (t.cls == TypeClass::Money)
            wrap(e, "round", {numberLeaf(4)});
    }
}

// A branch of a CASE or a UNION column made the type of the whole (data type precedence): a
// text where the whole is a number converts when the statement runs, failing as the
// server fails on a text that is no number; a text where it is a date is read as one.
void Typing::convertTo(Expr& e, const SqlType& whole)
{
    // a number where the whole is a date counts days from 1900-01-01
    if (whole.cls == TypeClass::Date && typeOf(e).numeric()) {
        wrap(e, "tsql_todate");
        return;
    }
    if (typeOf(e).cls != TypeClass::Text || whole.cls == TypeClass::Text || whole.cls == TypeClass::None)
        return;
    if (whole.cls == TypeClass::Date) {
        if (e.leaf(TokKind::String)) {
            try {
                coerceDate(e);
                return;
            } catch (const db::Error&) {
            }
        }
        wrap(e, "tsql_todate");
        return;
    }
    if (!whole.numeric())
        return;
    QString target = typeName(whole);
    if (target.isEmpty())
        target = QStringLiteral("float");
    wrap(e, "tsql_cast", {stringLeaf(target)});
}

// N'...': a national text, two bytes a character.
bool Typing::nationalLiteral(const Node& n) const
{
    return n.t.pos >= 0 && n.t.pos < text.size() && (text[n.t.pos] == u'N' || text[n.t.pos] == u'n');
}

// `*`, `/` and `%` as the server computes them, left to right: a decimal or money result
// exactly at its scale (whole amounts are stored as integers, other amounts as binary
// fractions), an integer one in its range, and dividing by zero the server's error. Only a
// product of floats (or of values whose type the statement does not show) stays SQLite's.
// A sum of plain numbers (`0.7 + 0.1`) is SQLite's, made the server's type after.
void Typing::coerceArith(Expr& e)
{
    if (e.node.t.text == u"+-") {
        if (const int code = resultCode(typeOf(e)); exactCode(code) || intCode(code))
            wrap(e, "tsql_exact", {numberLeaf(code)});
        return;
    }
    // A run of integer products is SQLite's (a chain of them stays flat), checked against
    // the int's range once it ends.
    Expr acc = std::move(e.a[0]);
    int pendingInt = 0;
    bool inRun = false; // acc is a flat product of SQLite's
    auto settle = [&] {
        if (pendingInt)
            wrap(acc, "tsql_exact", {numberLeaf(pendingInt)});
        pendingInt = 0;
    };
    for (size_t k = 1; k < e.a.size(); ++k) {
        const SqlType ta = typeOf(acc), tb = typeOf(e.a[k]);
        const Node& op = e.ops[k - 1];
        const QChar o = op.t.text[0];
        const SqlType whole = arithmetic(ta, tb, o);
        const int code = resultCode(whole);
        if (o == u'*' && !exactCode(code)) {
            if (!inRun) {
                Expr next;
                next.k = Expr::K::Arith;
                next.a.push_back(std::move(acc));
                acc = std::move(next);
                inRun = true;
            }
            acc.a.push_back(std::move(e.a[k]));
            acc.ops.push_back(op);
            pendingInt = intCode(code) ? code : 0;
            continue;
        }
        inRun = false;
        settle();
        std::vector<Expr> args;
        args.push_back(std::move(acc));
        args.push_back(std::move(e.a[k]));
        args.push_back(numberLeaf(operandScale(ta)));
        args.push_back(numberLeaf(operandScale(tb)));
        args.push_back(numberLeaf(code));
        acc = callOf(o == u'*' ? "tsql_mul" : o == u'/' ? "tsql_div" : "tsql_mod", std::move(args));
        if (whole.cls == TypeClass::Money) // money is 64 bits of ten-thousandths
            wrap(acc, "tsql_money");
    }
    settle();
    e = std::move(acc);
}

// The length of a char(n) or nchar(n) column, whose values are stored without the blanks
// the server fills them with; 0 else.
int Typing::fixedColumnLength(const Expr& e)
{
    if (e.k != Expr::K::Name)
        return 0;
    const SqlType t = typeOf(e);
    return t.cls == TypeClass::Text && t.fixed && t.length > 0 ? t.length : 0;
}

// On the server a char(n) or nchar(n) column as the pattern is filled with blanks to n, and
// they count.
void Typing::padFixedPattern(Expr& e)
{
    if (const int n = fixedColumnLength(e.a[1]))
        wrap(e.a[1], "tsql_cast", {stringLeaf(QStringLiteral("%1char(%2)").arg(typeOf(e.a[1]).national ? QLatin1String("n") : QLatin1String()).arg(n))});
}

bool Typing::nationalText(const Expr& e) { return typeOf(e).national || (e.leaf(TokKind::String) && nationalLiteral(e.node)); }

// LIKE as the server matches: where a national text takes part, the trailing blanks of the
// text matched count (tsql_like_national); else the text matches with any number of them
// taken off, which SQLite's like() here does too. A fixed column matched is filled back to
// its length (tsql_like(value, pattern, n)), so 'AB' in a char(3) is LIKE 'AB_', and an
// nchar(3)'s is not LIKE 'AB'. Such a LIKE reads no index.
void Typing::likeAsServer(Expr& e)
{
    if (e.a.size() != 2)
        return;
    const bool national = nationalText(e.a[0]) || nationalText(e.a[1]);
    const int n = fixedColumnLength(e.a[0]);
    if (!national && !n)
        return;
    Expr call = callOf(national ? "tsql_like_national" : "tsql_like", {std::move(e.a[0]), std::move(e.a[1]), numberLeaf(n)});
    if (e.neg) {
        Expr no;
        no.k = Expr::K::Not;
        no.a.push_back(std::move(call));
        call = std::move(no);
    }
    e = std::move(call);
}

// Dates sent as 'mm/dd/yyyy' meet columns stored as ISO text in comparisons, BETWEEN and IN;
// a text meeting a number converts; texts compare by the server's collation (textRule).
void Typing::coerce(Expr& e)
{
    for (Expr& k : e.a)
        coerce(k);
    if (e.sub)
        coerce(*e.sub);
    if (e.over) {
        for (Expr& k : e.over->partition) {
            coerce(k);
            textRule(k);
        }
        for (auto& o : e.over->order) {
            coerce(o.first);
            textRule(o.first);
        }
    }
    switch (e.k) {
    case Expr::K::Cmp: {
        Expr& a = e.a[0];
        Expr& b = e.a[1];
        if (dateTyped(b)) {
            coerceDate(a);
        } else if (dateTyped(a)) {
            coerceDate(b);
        } else {
            const SqlType ta = typeOf(a), tb = typeOf(b);
            if (!textMeetsNumber(a, ta, tb) && !textMeetsNumber(b, tb, ta) && !typedColumn(b))
                textRule(a);
        }
        break;
    }
    case Expr::K::Between:
    case Expr::K::In:
        if (e.sub) {
            textRule(e.a[0]);
        } else if (dateTyped(e.a[0])) {
            for (size_t k = 1; k < e.a.size(); ++k)
                coerceDate(e.a[k]);
        } else {
            // the operand meets each value as in a comparison: a text meeting numbers converts
            const SqlType t = typeOf(e.a[0]);
            SqlType highest;
            for (size_t k = 1; k < e.a.size(); ++k)
                if (const SqlType v = typeOf(e.a[k]); v.numeric() && precedenceRank(v) > precedenceRank(highest))
                    highest = v;
            if (t.numeric())
                for (size_t k = 1; k < e.a.size(); ++k)
                    textMeetsNumber(e.a[k], typeOf(e.a[k]), t);
            else if (!textMeetsNumber(e.a[0], t, highest))
                textRule(e.a[0]);
        }
        break;
    case Expr::K::Like:
        padFixedPattern(e);
        likeAsServer(e);
        break;
    case Expr::K::Case: {
        if (e.caseOperand)
            textRule(e.a[0]);
        const SqlType t = typeOf(e);
        for (size_t k = e.caseOperand ? 2 : 1; k < e.a.size(); k += 2)
            convertTo(e.a[k], t);
        if (e.caseElse)
            convertTo(e.a.back(), t);
        break;
    }
    case Expr::K::Call: coerceCall(e); break;
    case Expr::K::Arith: coerceArith(e); break;
    default: break;
    }
}

// The items of a DISTINCT or of a UNION's branches compare as texts compare; an item that
// gets the rule keeps the name SQLite gave it without.
void Typing::textRuleItems(Core& b)
{
    for (Item& it : b.items) {
        if (it.e.collate || it.e.k == Expr::K::Name)
            continue;
        textRule(it.e);
        if (!it.e.collate || !it.alias.t.text.isEmpty())
            continue;
        Level tokens;
        it.e.collate = false;
        write(it.e, tokens);
        it.e.collate = true;
        markFixed(tokens);
        QString name;
        emitSql(tokens, name);
        it.alias = Node::ident(name.trimmed());
        it.alias.t.quoted = true;
    }
}

// The branches of a UNION give each column one type: an item of another is converted. An
// unnamed item of the first branch keeps the name it had.
void Typing::unifyUnion(Select& s)
{
    const size_t columns = s.branches[0].items.size();
    for (size_t i = 0; i < columns; ++i) {
        const SqlType t = unionColumnType(s, i);
        for (size_t b = 0; b < s.branches.size(); ++b) {
            if (i >= s.branches[b].items.size())
                continue;
            Item& it = s.branches[b].items[i];
            if (typeOf(it.e).cls != TypeClass::Text || t.cls == TypeClass::Text || t.cls == TypeClass::None)
                continue;
            if (b == 0 && it.alias.t.text.isEmpty()) {
                if (it.e.k == Expr::K::Name) {
                    it.alias = it.e.name.back();
                } else {
                    Level tokens;
                    write(it.e, tokens);
                    markFixed(tokens);
                    QString name;
                    emitSql(tokens, name);
                    it.alias = Node::ident(name.trimmed());
                    it.alias.t.quoted = true;
                }
            }
            convertTo(it.e, t);
        }
    }
}

// ORDER BY n names the n-th item: it sorts by the rule when the item is a text.
void Typing::textRuleOrder(Expr& o, const Core& first)
{
    if (o.leaf(TokKind::Number)) {
        bool ok = false;
        const int n = o.node.t.text.toInt(&ok);
        if (ok && n >= 1 && static_cast<size_t>(n) <= first.items.size()) {
            const Expr& item = first.items[static_cast<size_t>(n) - 1].e;
            if (item.collate || (!typedColumn(item) && typeOf(item).textish()))
                o.collate = true;
        }
        return;
    }
    textRule(o);
}

void Typing::coerce(Select& s)
{
    for (Core& b : s.branches) {
        if (b.topExpr)
            coerce(b.topE);
        for (Item& it : b.items)
            coerce(it.e);
        for (TableRef& r : b.from) {
            if (r.derived)
                coerce(*r.derived);
            if (r.on)
                coerce(r.cond);
        }
        if (b.where)
            coerce(b.whereE);
        for (Expr& g : b.group) {
            coerce(g);
            if (!g.leaf(TokKind::Number))
                textRule(g);
        }
        if (b.having)
            coerce(b.havingE);
    }
    if (s.branches.size() > 1)
        unifyUnion(s);
    for (Core& b : s.branches)
        if (b.distinct || s.branches.size() > 1)
            textRuleItems(b);
    for (auto& o : s.order) {
        coerce(o.first);
        textRuleOrder(o.first, s.branches[0]);
    }
}

} // namespace server::dialect::grammar
