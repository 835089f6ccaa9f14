#include "platform/server/dialect_tree.h"
#include "platform/db/error.h"
#include "platform/server/functions.h"
#include <QSet>
#include <sqlite3.h>

namespace server::dialect {

namespace {

// ---- the statement being translated ---------------------------------------------------

struct Ctx {
    Schema& schema;
    const QString& text;
    QHash<QString, QString>& written;
    QHash<QString, QString> aliases; // lower alias / table name -> SQLite table name
    QSet<QString> ctes;              // lower names of common table expressions
    QString writtenOf(const Token& t) const { return text.mid(t.pos, t.end - t.pos); }
};

// Changes to one level, recorded by a pass as it walks the level and made in one sweep at its
// end: a level with many of them (a long OR of comparisons, a wide select list) costs no more
// than one with few. Positions are those of the level as it was; changes must not overlap.
struct Edits {
    struct Edit {
        size_t from, to;
        Level with;
    };
    std::vector<Edit> list;

    void replace(size_t from, size_t to, Level with) { list.push_back({from, to, std::move(with)}); }
    void insert(size_t at, Level with) { replace(at, at, std::move(with)); }
    void apply(Level& l)
    {
        if (list.empty())
            return;
        std::stable_sort(list.begin(), list.end(), [](const Edit& a, const Edit& b) { return a.from < b.from; });
        Level out;
        out.reserve(l.size() + 2 * list.size());
        size_t at = 0;
        for (Edit& e : list) {
            for (; at < e.from && at < l.size(); ++at)
                out.push_back(std::move(l[at]));
            for (Node& n : e.with)
                out.push_back(std::move(n));
            at = std::max(at, e.to);
        }
        for (; at < l.size(); ++at)
            out.push_back(std::move(l[at]));
        l = std::move(out);
        list.clear();
    }
};

QString columnTypeOf(Ctx& c, const QString& qualifier, const QString& column)
{
    if (!qualifier.isEmpty()) {
        const QString table = c.aliases.value(qualifier.toLower());
        return table.isEmpty() ? QString() : c.schema.columnType(table, column);
    }
    QSet<QString> seen;
    for (const QString& table : std::as_const(c.aliases)) {
        if (seen.contains(table))
            continue;
        seen.insert(table);
        const QString t = c.schema.columnType(table, column);
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

// ---- pass: T-SQL functions whose form SQLite does not share ----------------------------

} // namespace

QString typeText(const Level& l, size_t b, size_t e)
{
    QString s;
    emitSql(Level(l.begin() + static_cast<long>(b), l.begin() + static_cast<long>(e)), s);
    return s.simplified();
}

namespace {

// CONVERT(type, x[, style]) and CAST(x AS type) take a type where SQLite expects a value, and
// the server's conversions (date styles, whole numbers as text without ".0") differ from
// SQLite's CAST; both become calls of our own conversion functions with the type as text.
// ISNULL, LEFT and RIGHT are words of SQLite's own grammar and are renamed. The first
// argument of DATEDIFF/DATEADD/DATEPART is a bare word that SQLite would take for a column.
void rewriteFunctions(Level& l, Ctx& c)
{
    for (size_t i = 0; i + 1 < l.size(); ++i) {
        Node& fn = l[i];
        Node& args = l[i + 1];
        if (args.kind != Node::Kind::Paren)
            continue;
        const bool tablePosition = i > 0 && (l[i - 1].word("INTO") || l[i - 1].word("FROM") || l[i - 1].word("JOIN") || l[i - 1].word("UPDATE"));
        if (fn.is(TokKind::Object) && !tablePosition) {
            const QString name = c.schema.functionName(fn.t.db, fn.t.text);
            if (name.isEmpty())
                throw db::Error(QStringLiteral("Cannot find either column \"dbo\" or the user-defined function or aggregate \"%1\", or the name is ambiguous.")
                                    .arg(c.writtenOf(fn.t)),
                                4121);
            fn.t.kind = TokKind::Ident;
            fn.t.text = name;
            fn.t.quoted = false;
            continue;
        }
        if (fn.is(TokKind::Ident) && fn.t.text.compare(QLatin1String("load_extension"), Qt::CaseInsensitive) == 0)
            throw db::Error(QStringLiteral("'%1' is not a recognized built-in function name.").arg(fn.t.text), 195);
        if (!fn.is(TokKind::Ident) || fn.t.quoted || tablePosition)
            continue;
        const QString name = fn.t.text.toUpper();
        if (name == u"ISNULL") {
            fn.t.text = QStringLiteral("ifnull");
        } else if (name == u"LEFT" || name == u"RIGHT") {
            fn.t.text = name == u"LEFT" ? QStringLiteral("tsql_left") : QStringLiteral("tsql_right");
        } else if (name == u"CONVERT") {
            auto parts = commaRanges(args.kids);
            if (parts.size() < 2 || parts.size() > 3)
                throw syntaxError(fn.t.text, c.text);
            Level kids;
            kids.push_back(Node::leaf(TokKind::String, typeText(args.kids, parts[0].first, parts[0].second)));
            for (size_t p = 1; p < parts.size(); ++p) {
                kids.push_back(Node::leaf(TokKind::Comma, QStringLiteral(",")));
                for (size_t k = parts[p].first; k < parts[p].second; ++k)
                    kids.push_back(args.kids[k]);
            }
            fn.t.text = QStringLiteral("tsql_convert");
            args.kids = std::move(kids);
        } else if (name == u"CAST") {
            size_t as = SIZE_MAX;
            for (size_t k = 0; k < args.kids.size(); ++k)
                if (args.kids[k].word("AS"))
                    as = k;
            if (as == SIZE_MAX || as + 1 >= args.kids.size())
                throw syntaxError(fn.t.text, c.text);
            Level kids = slice(args.kids, 0, as);
            kids.push_back(Node::leaf(TokKind::Comma, QStringLiteral(",")));
            kids.push_back(Node::leaf(TokKind::String, typeText(args.kids, as + 1, args.kids.size())));
            fn.t.text = QStringLiteral("tsql_cast");
            args.kids = std::move(kids);
        } else if (name == u"DATEDIFF" || name == u"DATEADD" || name == u"DATEPART" || name == u"DATENAME") {
            if (!args.kids.empty() && args.kids[0].is(TokKind::Ident)) {
                args.kids[0].t.kind = TokKind::String;
                args.kids[0].t.quoted = false;
            }
        }
    }
}

// ---- pass: table references -------------------------------------------------------------

// SQLite's own tables and the server's bookkeeping belong to no database.
} // namespace

bool ownTable(const QString& name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || name.startsWith(QLatin1String("pragma_"), Qt::CaseInsensitive)
           || name.startsWith(QLatin1String("talmeron_"), Qt::CaseInsensitive);
}

namespace {

// Gives a table reference its SQLite name. A reference without an alias gets its own short
// name as alias, so that "tbVelkMaster.IDNum" works as it does on the hospital server.
void rewriteTableRefs(Level& l, Ctx& c)
{
    Edits edits;
    for (size_t i = 0; i < l.size(); ++i) {
        const bool fromList = l[i].word("FROM");
        const bool from = fromList || l[i].word("JOIN");
        const bool into = l[i].word("INTO");
        if (!from && !into && !l[i].word("UPDATE"))
            continue;
        size_t j = i + 1;
        while (j < l.size()) {
            Node& ref = l[j];
            const bool name = ref.is(TokKind::Object) || (ref.is(TokKind::Ident) && !isKeyword(ref));
            const bool tableFunction = from && ref.is(TokKind::Ident) && j + 1 < l.size() && l[j + 1].kind == Node::Kind::Paren;
            if (ref.kind == Node::Kind::Paren || tableFunction) {
                j += tableFunction ? 2 : 1; // a derived table keeps its own alias
                if (j + 1 < l.size() && l[j].word("AS"))
                    j += 2;
                else if (j < l.size() && l[j].is(TokKind::Ident) && !isKeyword(l[j]))
                    ++j;
            } else if (name) {
                const QString shortName = ref.t.text;
                QString internal;
                if (ref.is(TokKind::Object))
                    internal = internalName(ref.t.db, ref.t.text);
                else if (c.ctes.contains(shortName.toLower()) || ownTable(shortName))
                    internal = shortName;
                else
                    internal = internalName(QStringLiteral("Billing"), shortName);
                c.written.insert(internal.toLower(), c.writtenOf(ref.t));
                ref.t.kind = TokKind::Ident;
                ref.t.text = internal;
                ref.t.quoted = false;
                ++j;
                QString alias;
                if (j + 1 < l.size() && l[j].word("AS") && l[j + 1].is(TokKind::Ident)) {
                    alias = l[j + 1].t.text;
                    j += 2;
                } else if (!into && j < l.size() && l[j].is(TokKind::Ident) && !isKeyword(l[j])) {
                    alias = l[j].t.text;
                    ++j;
                } else if (!into && internal != shortName) {
                    alias = shortName;
                    Node aliasName = Node::ident(shortName);
                    aliasName.t.quoted = true; // quoted should it be a word of SQLite's ("[Order]")
                    edits.insert(j, {Node::ident(QStringLiteral("AS")), aliasName});
                }
                c.aliases.insert(internal.toLower(), internal);
                c.aliases.insert(shortName.toLower(), internal);
                if (!alias.isEmpty())
                    c.aliases.insert(alias.toLower(), internal);
                // Locking hints mean nothing to a single-file database.
                if (from && j + 1 < l.size() && l[j].word("WITH") && l[j + 1].kind == Node::Kind::Paren) {
                    edits.replace(j, j + 2, {});
                    j += 2;
                } else if (from && j < l.size() && l[j].kind == Node::Kind::Paren && !l[j].kids.empty() && l[j].kids[0].word("NOLOCK")) {
                    edits.replace(j, j + 1, {});
                    ++j;
                }
            } else {
                break;
            }
            if (fromList && j < l.size() && l[j].is(TokKind::Comma)) {
                ++j;
                continue;
            }
            break;
        }
    }
    edits.apply(l);
    // Any other database-qualified name: "Billing..tbX.Col" is the column of that table.
    for (size_t i = 0; i < l.size(); ++i) {
        if (!l[i].is(TokKind::Object))
            continue;
        if (i + 1 < l.size() && l[i + 1].is(TokKind::Dot)) {
            l[i].t.kind = TokKind::Ident;
        } else {
            const QString internal = internalName(l[i].t.db, l[i].t.text);
            c.written.insert(internal.toLower(), c.writtenOf(l[i].t));
            l[i].t.kind = TokKind::Ident;
            l[i].t.text = internal;
        }
    }
}

// ---- pass: TOP n ----------------------------------------------------------------------

bool isSetOperator(const Node& n) { return n.word("UNION") || n.word("EXCEPT") || n.word("INTERSECT"); }

bool isCompound(const Level& l)
{
    return std::any_of(l.begin(), l.end(), [](const Node& n) { return isSetOperator(n); });
}

// Where the TOP of a SELECT at `i` stands: [from, count) are "TOP n"; from == npos: none.
std::pair<size_t, Node> topOf(const Level& l, size_t i, const Ctx& c)
{
    size_t j = i + 1;
    if (j < l.size() && (l[j].word("DISTINCT") || l[j].word("ALL")))
        ++j;
    if (!(j + 1 < l.size() && l[j].word("TOP")))
        return {SIZE_MAX, Node()};
    Node count = l[j + 1];
    if (count.kind == Node::Kind::Paren && count.kids.size() == 1)
        count = count.kids[0];
    if (!count.is(TokKind::Number) && !count.is(TokKind::Param))
        throw syntaxError(l[j].t.text, c.text);
    if (j + 2 < l.size() && l[j + 2].word("PERCENT"))
        throw db::Error(QStringLiteral("TOP n PERCENT is not supported.\n%1").arg(c.text), 102);
    return {j, count};
}

// SELECT TOP n is LIMIT n at the end of that select. In a UNION each branch has its own TOP;
// those are left for wrapCompoundTops, which runs once the branches are translated.
void rewriteTop(Level& l, Ctx& c)
{
    if (isCompound(l))
        return;
    for (size_t i = 0; i < l.size(); ++i) {
        if (!l[i].word("SELECT"))
            continue;
        auto [j, count] = topOf(l, i, c);
        if (j == SIZE_MAX)
            continue;
        l.erase(l.begin() + static_cast<long>(j), l.begin() + static_cast<long>(j + 2));
        size_t end = l.size();
        if (end > 0 && l[end - 1].is(TokKind::Semicolon))
            --end;
        l.insert(l.begin() + static_cast<long>(end), {Node::ident(QStringLiteral("LIMIT")), count});
    }
}

// "SELECT TOP 1 a FROM x UNION ALL SELECT TOP 1 b FROM y": SQLite takes LIMIT only at the end
// of the whole compound, so each branch with a TOP becomes SELECT * FROM (branch LIMIT n).
// An ORDER BY after the last branch orders the whole compound, as on the server, and stays.
void wrapCompoundTops(Level& l, Ctx& c)
{
    for (Node& n : l)
        if (n.kind != Node::Kind::Leaf)
            wrapCompoundTops(n.kids, c);
    if (!isCompound(l))
        return;
    Level out;
    size_t start = 0;
    while (start < l.size()) {
        size_t end = start;
        while (end < l.size() && !isSetOperator(l[end]))
            ++end;
        size_t branchEnd = end;
        if (end == l.size()) // the last branch: its trailing ORDER BY belongs to the compound
            for (size_t k = start; k + 1 < end; ++k)
                if (l[k].word("ORDER") && l[k + 1].word("BY")) {
                    branchEnd = k;
                    break;
                }
        auto [j, count] = start < l.size() && l[start].word("SELECT") ? topOf(l, start, c) : std::pair<size_t, Node>{SIZE_MAX, Node()};
        if (j != SIZE_MAX && j < branchEnd) {
            Level branch;
            for (size_t k = start; k < branchEnd; ++k)
                if (k != j && k != j + 1)
                    branch.push_back(std::move(l[k]));
            branch.push_back(Node::ident(QStringLiteral("LIMIT")));
            branch.push_back(count);
            out.insert(out.end(), {Node::ident(QStringLiteral("SELECT")), Node::leaf(TokKind::Op, QStringLiteral("*")),
                                   Node::ident(QStringLiteral("FROM")), Node::paren(std::move(branch))});
        } else {
            for (size_t k = start; k < branchEnd; ++k)
                out.push_back(std::move(l[k]));
        }
        for (size_t k = branchEnd; k < end; ++k)
            out.push_back(std::move(l[k]));
        if (end < l.size()) {
            out.push_back(std::move(l[end])); // UNION / EXCEPT / INTERSECT
            if (end + 1 < l.size() && l[end + 1].word("ALL")) {
                out.push_back(std::move(l[end + 1]));
                ++end;
            }
        }
        start = end + 1;
    }
    l = std::move(out);
}

// ---- pass: + ----------------------------------------------------------------------------

// The server's `+` joins two texts and adds two numbers; SQLite's only adds. Each additive
// chain is folded left to right at run time by our functions, which decide by the values'
// types: tsql_add(a, b) and tsql_sub(a, b) for one operator, tsql_chain(a, 1, b, 2, c, ...)
// (1 `+`, 2 `-`) for longer chains, so that a chain of any length is one flat call and not
// a nest of calls as deep as it is long. `-` goes the same way, because on the server a date
// less a number is a date (GetDate() - 1 is yesterday) where SQLite would read the date's
// text as its year. Two quoted texts side by side are joined right here, so that
// '01/05/2024' + ' 23:59:59' is one literal that the date pass can read; two plain numbers
// keep SQLite's own operator.
constexpr qsizetype kMaxBoundTexts = 2000;
constexpr size_t kChainOperands = 60; // per call: SQLite takes at most 127 arguments
constexpr size_t kChainCalls = 10;    // nested calls of one chain: SQLite's parser nests ~30 deep

void rewritePlus(Level& l, Ctx& c)
{
    Edits edits;
    for (size_t i = 0; i < l.size();) {
        std::vector<std::pair<size_t, size_t>> terms;
        const size_t e = parseChain(l, i, &terms);
        if (e == SIZE_MAX) {
            ++i;
            continue;
        }
        if (terms.size() < 2) {
            i = e;
            continue;
        }
        Level acc = slice(l, terms[0].first, terms[0].second);
        std::vector<std::pair<bool, Level>> rest; // (is `-`, operand) after acc, once a call is needed
        for (size_t t = 1; t < terms.size(); ++t) {
            const Node& op = l[terms[t].first - 1];
            Level term = slice(l, terms[t].first, terms[t].second);
            if (rest.empty()) {
                const bool accString = acc.size() == 1 && acc[0].is(TokKind::String);
                const bool termString = term.size() == 1 && term[0].is(TokKind::String);
                const bool accNumber = acc.size() == 1 && acc[0].is(TokKind::Number);
                const bool termNumber = term.size() == 1 && term[0].is(TokKind::Number);
                if (accNumber && termNumber) {
                    acc.push_back(op);
                    acc.insert(acc.end(), term.begin(), term.end());
                    continue;
                }
                if (op.op("+") && accString && termString) {
                    acc[0].t.text += term[0].t.text;
                    acc[0].lits.insert(acc[0].lits.end(), term[0].lits.begin(), term[0].lits.end());
                    continue;
                }
            }
            rest.push_back({op.op("-"), std::move(term)});
        }
        if (rest.size() == 1) {
            Level args = std::move(acc);
            args.push_back(Node::leaf(TokKind::Comma, QStringLiteral(",")));
            args.insert(args.end(), rest[0].second.begin(), rest[0].second.end());
            acc = {Node::ident(rest[0].first ? QStringLiteral("tsql_sub") : QStringLiteral("tsql_add")), Node::paren(std::move(args))};
        } else if (!rest.empty()) {
            if ((rest.size() + kChainOperands - 1) / kChainOperands > kChainCalls)
                throw db::Error(QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.\n%1")
                                    .arg(c.text.left(200)),
                                191);
            for (size_t from = 0; from < rest.size(); from += kChainOperands) {
                Level args = std::move(acc);
                for (size_t k = from; k < std::min(rest.size(), from + kChainOperands); ++k) {
                    args.push_back(Node::leaf(TokKind::Comma, QStringLiteral(",")));
                    args.push_back(Node::leaf(TokKind::Number, rest[k].first ? QStringLiteral("2") : QStringLiteral("1")));
                    args.push_back(Node::leaf(TokKind::Comma, QStringLiteral(",")));
                    args.insert(args.end(), std::make_move_iterator(rest[k].second.begin()), std::make_move_iterator(rest[k].second.end()));
                }
                acc = {Node::ident(QStringLiteral("tsql_chain")), Node::paren(std::move(args))};
            }
        }
        edits.replace(terms[0].first, e, std::move(acc));
        i = e;
    }
    edits.apply(l);
}

// ---- pass: LIKE with sets ------------------------------------------------------------------

// The server's LIKE knows sets ('[A-C]%', '[^0-9]%'), SQLite's takes a bracket for itself. A
// quoted pattern with a bracket goes to tsql_like; every other LIKE stays SQLite's own, which
// an index on the column can serve.
void rewriteLike(Level& l)
{
    Edits edits;
    for (size_t i = 0; i < l.size();) {
        const size_t a = i;
        const size_t ae = parseChain(l, i);
        if (ae == SIZE_MAX) {
            ++i;
            continue;
        }
        size_t k = ae;
        const bool negated = k < l.size() && l[k].word("NOT");
        if (negated)
            ++k;
        const bool sets = k + 1 < l.size() && l[k].word("LIKE") && l[k + 1].is(TokKind::String) && l[k + 1].t.text.contains(u'[')
                          && !(k + 2 < l.size() && l[k + 2].word("ESCAPE"));
        if (!sets) {
            i = ae;
            continue;
        }
        Level args = slice(l, a, ae);
        args.push_back(Node::leaf(TokKind::Comma, QStringLiteral(",")));
        args.push_back(l[k + 1]);
        Level call;
        if (negated)
            call.push_back(Node::ident(QStringLiteral("NOT")));
        call.push_back(Node::ident(QStringLiteral("tsql_like")));
        call.push_back(Node::paren(std::move(args)));
        edits.replace(a, k + 2, std::move(call));
        i = k + 2;
    }
    edits.apply(l);
}

// ---- pass: dates and numbers meeting typed columns -----------------------------------

bool isDateType(const QString& declared) { return typeClass(declared) == TypeClass::Date; }

bool dateTyped(const Level& l, size_t b, size_t e, Ctx& c)
{
    if (e - b == 1 && l[b].is(TokKind::Ident))
        return isDateType(columnTypeOf(c, QString(), l[b].t.text));
    if (e - b == 3 && l[b].is(TokKind::Ident) && l[b + 1].is(TokKind::Dot) && l[b + 2].is(TokKind::Ident))
        return isDateType(columnTypeOf(c, l[b].t.text, l[b + 2].t.text));
    if (e - b == 1 && l[b].kind == Node::Kind::Paren) {
        const Level& k = l[b].kids;
        return !k.empty() && parseChain(k, 0) == k.size() && dateTyped(k, 0, k.size(), c);
    }
    if (e - b == 2 && l[b].is(TokKind::Ident) && l[b + 1].kind == Node::Kind::Paren) {
        const QString f = l[b].t.text.toLower();
        const Level& args = l[b + 1].kids;
        if (f == u"getdate" || f == u"dateadd")
            return true;
        auto typeArgIsDate = [&](size_t at) {
            return at < args.size() && args[at].is(TokKind::String) && isDateType(args[at].t.text);
        };
        if (f == u"tsql_convert")
            return typeArgIsDate(0);
        if (f == u"tsql_cast")
            return !args.empty() && typeArgIsDate(args.size() - 1);
        if (f == u"ifnull" || f == u"coalesce" || f == u"tsql_add" || f == u"tsql_sub" || f == u"tsql_chain") {
            const auto parts = commaRanges(args);
            return !parts.empty() && dateTyped(args, parts[0].first, parts[0].second, c);
        }
    }
    return false;
}

// A value that meets a date: a quoted date becomes ISO text now; anything else that might be
// text is read as a date when the statement runs.
// A quoted date as the server reads it, in the stored form.
} // namespace

QString dateLiteral(const QString& text)
{
    const auto d = tsql::parseDate(text);
    if (!d)
        throw db::Error(QStringLiteral("Conversion failed when converting date and/or time from character string."), 241);
    return tsql::isoText(*d);
}

namespace {

// A quoted number as the server reads it where it meets a number column: ' 250.5' is 250.5
// and '' is 0.
} // namespace

db::Value numberLiteral(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return db::Value(std::int64_t(0));
    bool ok = false;
    const qint64 i = s.toLongLong(&ok);
    if (ok)
        return db::Value(static_cast<std::int64_t>(i));
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw db::Error(QStringLiteral("Error converting data type varchar to numeric."), 8114);
    return db::Value(d);
}

namespace {

void coerceDate(Level& l, size_t b, size_t e, Ctx& c, Edits& edits)
{
    if (e - b == 1 && l[b].is(TokKind::String)) {
        l[b].t.text = dateLiteral(l[b].t.text);
        l[b].as = Bind::As::Date;
        return;
    }
    if (e - b == 1 && (l[b].is(TokKind::Number) || l[b].word("NULL")))
        return;
    if (dateTyped(l, b, e, c))
        return;
    edits.replace(b, e, {Node::ident(QStringLiteral("tsql_todate")), Node::paren(slice(l, b, e))});
}

// A value that meets a number column.
void coerceNumber(Level& l, size_t b, size_t e, Edits& edits)
{
    if (e - b == 1 && l[b].is(TokKind::String)) {
        const db::Value v = numberLiteral(l[b].t.text);
        Node n = Node::leaf(TokKind::Number, v.type() == db::VarType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                             : QString::number(v.toLong()));
        n.lits = l[b].lits;
        n.fixedLit = l[b].fixedLit;
        n.as = Bind::As::Number;
        l[b] = std::move(n);
        return;
    }
    if (e - b == 1 && l[b].is(TokKind::Param))
        edits.replace(b, e, {Node::ident(QStringLiteral("tsql_num")), Node::paren(slice(l, b, e))});
}

void coerceFor(const QString& declared, Level& l, size_t b, size_t e, Ctx& c, Edits& edits)
{
    switch (typeClass(declared)) {
    case TypeClass::Date: coerceDate(l, b, e, c, edits); break;
    case TypeClass::Int:
    case TypeClass::Float:
    case TypeClass::Money:
    case TypeClass::Bit: coerceNumber(l, b, e, edits); break;
    default: break;
    }
}

bool isComparison(const Node& n)
{
    if (!n.is(TokKind::Op))
        return false;
    const QString& o = n.t.text;
    return o == u"=" || o == u"<>" || o == u"!=" || o == u"<" || o == u">" || o == u"<=" || o == u">=" || o == u"!<"
           || o == u"!>";
}

// An operand that is neither a column nor a single value: a call, a CASE, a bracket, a sum.
bool isExpression(const Level& l, size_t b, size_t e)
{
    if (e == b + 1)
        return l[b].kind != Node::Kind::Leaf;
    const bool qualifiedColumn = e == b + 3 && l[b].is(TokKind::Ident) && l[b + 1].is(TokKind::Dot) && l[b + 2].is(TokKind::Ident);
    return !qualifiedColumn && !(e == b + 2 && (l[b].op("-") || l[b].op("+")));
}

// Dates sent as 'mm/dd/yyyy' meet columns stored as ISO text in comparisons, BETWEEN and IN.
// A quoted text that meets an expression rather than a column compares as the server's texts
// do, without regard to case or trailing blanks (COLLATE NOCASE, see functions.h); beside a
// column the column's own collation does that and keeps its index usable.
void coerceComparisons(Level& l, Ctx& c)
{
    for (Node& n : l)
        if (n.kind != Node::Kind::Leaf)
            coerceComparisons(n.kids, c);
    Edits edits;
    for (size_t i = 0; i < l.size();) {
        const size_t a = i;
        size_t ae = parseChain(l, i);
        if (ae == SIZE_MAX) {
            ++i;
            continue;
        }
        size_t k = ae;
        if (k < l.size() && l[k].word("NOT"))
            ++k;
        if (k < l.size() && isComparison(l[k])) {
            const size_t b = k + 1;
            size_t be = parseChain(l, b);
            if (be == SIZE_MAX) {
                i = b;
                continue;
            }
            if (dateTyped(l, b, be, c)) {
                coerceDate(l, a, ae, c, edits);
            } else if (dateTyped(l, a, ae, c)) {
                coerceDate(l, k + 1, be, c, edits);
            } else if (be == b + 1 && l[b].is(TokKind::String) && isExpression(l, a, ae)) {
                edits.insert(be, {Node::ident(QStringLiteral("COLLATE")), Node::ident(QStringLiteral("NOCASE"))});
            } else if (ae == a + 1 && l[a].is(TokKind::String) && isExpression(l, b, be)) {
                edits.insert(ae, {Node::ident(QStringLiteral("COLLATE")), Node::ident(QStringLiteral("NOCASE"))});
            }
            i = be;
        } else if (k < l.size() && l[k].word("BETWEEN")) {
            size_t lo = k + 1;
            size_t loE = parseChain(l, lo);
            if (loE == SIZE_MAX || loE >= l.size() || !l[loE].word("AND")) {
                i = k + 1;
                continue;
            }
            size_t hi = loE + 1;
            size_t hiE = parseChain(l, hi);
            if (hiE == SIZE_MAX) {
                i = hi;
                continue;
            }
            if (dateTyped(l, a, ae, c)) {
                coerceDate(l, lo, loE, c, edits);
                coerceDate(l, hi, hiE, c, edits);
            }
            i = hiE;
        } else if (k + 1 < l.size() && l[k].word("IN") && l[k + 1].kind == Node::Kind::Paren) {
            Level& list = l[k + 1].kids;
            if (dateTyped(l, a, ae, c) && !(list.size() > 0 && list[0].word("SELECT"))) {
                Edits listEdits;
                for (auto [pb, pe] : commaRanges(list))
                    coerceDate(list, pb, pe, c, listEdits);
                listEdits.apply(list);
            }
            i = k + 2;
        } else {
            i = std::max(ae, a + 1);
        }
    }
    edits.apply(l);
}

// UPDATE ... SET col = value and INSERT ... VALUES: the value takes the column's type.
void coerceAssignments(Level& l, Ctx& c)
{
    if (l.empty())
        return;
    if (l[0].word("UPDATE") && l.size() > 1) {
        const QString table = l[1].t.text;
        size_t set = 0;
        while (set < l.size() && !l[set].word("SET"))
            ++set;
        size_t i = set + 1;
        Edits edits;
        while (i < l.size()) {
            // "alias.col =" is "col =" in SQLite's SET
            if (i + 3 < l.size() && l[i].is(TokKind::Ident) && l[i + 1].is(TokKind::Dot) && l[i + 2].is(TokKind::Ident)
                && l[i + 3].op("=")) {
                edits.replace(i, i + 2, {});
                i += 2;
            }
            if (!(i + 1 < l.size() && l[i].is(TokKind::Ident) && l[i + 1].op("=")))
                break;
            const QString column = l[i].t.text;
            const size_t b = i + 2;
            const size_t e = parseChain(l, b);
            if (e == SIZE_MAX)
                break;
            coerceFor(c.schema.columnType(table, column), l, b, e, c, edits);
            if (e < l.size() && l[e].is(TokKind::Comma))
                i = e + 1;
            else
                break;
        }
        edits.apply(l);
        return;
    }
    if (l[0].word("INSERT") && l.size() > 2 && l[1].word("INTO")) {
        const QString table = l[2].t.text;
        size_t i = 3;
        QStringList types;
        if (i < l.size() && l[i].kind == Node::Kind::Paren) {
            for (auto [b, e] : commaRanges(l[i].kids))
                types << (e == b + 1 ? c.schema.columnType(table, l[i].kids[b].t.text) : QString());
            ++i;
        } else {
            types = c.schema.columnTypes(table);
        }
        if (i >= l.size() || !l[i].word("VALUES"))
            return;
        for (++i; i < l.size(); ++i) {
            if (l[i].kind != Node::Kind::Paren)
                continue;
            Level& values = l[i].kids;
            const auto parts = commaRanges(values);
            Edits edits;
            for (size_t p = 0; p < std::min<size_t>(parts.size(), static_cast<size_t>(types.size())); ++p)
                coerceFor(types[static_cast<qsizetype>(p)], values, parts[p].first, parts[p].second, c, edits);
            edits.apply(values);
        }
    }
}

// ---- pass: names of result columns ------------------------------------------------------

// SQLite names a bare column of the select list as the table declares it, the server as the
// statement writes it ("select hospnum" gives "hospnum"); an alias keeps the statement's
// spelling. The alias does not change the column's declared type. SQLite names any other
// column by its SQL text, so the quoted texts of such a column stay written in the SQL.
} // namespace

void markFixed(Level& l)
{
    for (Node& n : l) {
        n.fixedLit = true;
        markFixed(n.kids);
    }
}

namespace {

void aliasBareColumns(Level& l)
{
    Edits edits;
    auto endsItem = [&](size_t e) {
        return e >= l.size() || l[e].is(TokKind::Comma) || l[e].is(TokKind::Semicolon) || l[e].word("FROM")
               || l[e].word("UNION") || l[e].word("EXCEPT") || l[e].word("INTERSECT") || l[e].word("ORDER")
               || l[e].word("LIMIT") || l[e].word("WHERE") || l[e].word("GROUP");
    };
    for (size_t i = 0; i < l.size(); ++i) {
        if (!l[i].word("SELECT"))
            continue;
        size_t j = i + 1;
        if (j < l.size() && (l[j].word("DISTINCT") || l[j].word("ALL")))
            ++j;
        if (j + 1 < l.size() && l[j].word("TOP")) // a branch of a UNION keeps its TOP till later
            j += 2;
        while (j < l.size()) {
            size_t e = parseChain(l, j);
            if (e == SIZE_MAX)
                e = j + 1; // "*"
            size_t itemEnd = std::max(e, j + 1);
            while (!endsItem(itemEnd))
                ++itemEnd;
            if (itemEnd >= 2 && itemEnd - 2 >= j && l[itemEnd - 2].word("AS")) {
                // named by its alias
            } else if (itemEnd > e && itemEnd - 1 > j && l[itemEnd - 1].is(TokKind::Ident) && !isKeyword(l[itemEnd - 1])) {
                // named by its alias
            } else {
                for (size_t k = j; k < itemEnd; ++k) {
                    l[k].fixedLit = true;
                    markFixed(l[k].kids);
                }
            }
            const bool bare = (e == j + 1 && l[j].is(TokKind::Ident) && !isOperandWord(l[j]))
                              || (e == j + 3 && l[j].is(TokKind::Ident) && l[j + 1].is(TokKind::Dot) && l[j + 2].is(TokKind::Ident));
            if (bare && endsItem(e)) {
                edits.insert(e, {Node::ident(QStringLiteral("AS")), l[e - 1]});
            } else if (e + 1 < l.size() && l[e].word("AS")) {
                e += 2;
            } else if (e < l.size() && l[e].is(TokKind::Ident) && !isKeyword(l[e])) {
                ++e;
            }
            if (e < l.size() && l[e].is(TokKind::Comma)) {
                j = e + 1;
                continue;
            }
            break;
        }
    }
    edits.apply(l);
}

// ---- pass: UPDATE / DELETE with a FROM clause ----------------------------------------------

// A table reference of a FROM clause: where its name stands and its alias (empty: none).
struct FromRef {
    size_t at;
    QString alias;
};

std::vector<FromRef> fromRefs(const Level& l, size_t from, size_t end)
{
    std::vector<FromRef> refs;
    for (size_t i = from; i < end; ++i) {
        const bool tablePosition = l[i].word("FROM") || l[i].word("JOIN") || l[i].is(TokKind::Comma);
        if (!tablePosition || i + 1 >= end)
            continue;
        const Node& ref = l[i + 1];
        if (!ref.is(TokKind::Object) && !(ref.is(TokKind::Ident) && !isKeyword(ref)))
            continue;
        QString alias;
        if (i + 3 < end && l[i + 2].word("AS"))
            alias = l[i + 3].t.text;
        else if (i + 2 < end && l[i + 2].is(TokKind::Ident) && !isKeyword(l[i + 2]))
            alias = l[i + 2].t.text;
        refs.push_back({i + 1, alias});
    }
    return refs;
}

// Does the UPDATE's or DELETE's target name this reference of its FROM clause?
bool namesRef(const Node& target, const Node& ref, const QString& alias)
{
    if (target.is(TokKind::Object))
        return ref.is(TokKind::Object) && ref.t.db == target.t.db && ref.t.text.compare(target.t.text, Qt::CaseInsensitive) == 0;
    if (!alias.isEmpty())
        return alias.compare(target.t.text, Qt::CaseInsensitive) == 0;
    return ref.t.text.compare(target.t.text, Qt::CaseInsensitive) == 0;
}

size_t topWord(const Level& l, const char* word, size_t from, size_t end)
{
    for (size_t i = from; i < end; ++i)
        if (l[i].word(word))
            return i;
    return end;
}

// The server's "UPDATE x SET ... FROM tbA x JOIN tbB y ON ..." updates the rows of tbA that
// the FROM clause finds, x being one of its tables (by alias or by name). SQLite's UPDATE ...
// FROM would join tbA once more to the FROM clause and update every row of tbA from any row
// of the join. So the FROM clause becomes a derived table that gives the target's rowid and
// the new values, and the update takes them by rowid. A target that the FROM clause does not
// name is joined to it, as SQLite does already. "DELETE x FROM ..." deletes by rowid likewise.
void rewriteUpdateDeleteFrom(Level& l)
{
    const bool update = l.size() > 3 && l[0].word("UPDATE");
    const bool del = l.size() > 3 && l[0].word("DELETE");
    if (!update && !del)
        return;
    size_t t = 1;
    if (del && l[t].word("FROM"))
        ++t;
    const Node target = l[t];
    if (!target.is(TokKind::Object) && !target.is(TokKind::Ident))
        return;
    const size_t set = update ? t + 1 : SIZE_MAX;
    if (update && !(set < l.size() && l[set].word("SET")))
        return;
    const size_t from = topWord(l, "FROM", update ? set + 1 : t + 1, l.size());
    if (from == l.size() || (del && from != t + 1))
        return;
    const size_t where = topWord(l, "WHERE", from + 1, l.size());

    Level fromClause = slice(l, from, where); // FROM ... joins
    Level condition = where < l.size() ? slice(l, where, l.size()) : Level{};
    QString qualifier;
    Node table = target;
    for (const FromRef& r : fromRefs(l, from, where))
        if (namesRef(target, l[r.at], r.alias)) {
            table = l[r.at];
            qualifier = r.alias.isEmpty() ? l[r.at].t.text : r.alias;
            break;
        }
    if (qualifier.isEmpty()) {
        if (update)
            return;
        // DELETE tbA FROM tbB WHERE tbA.x = tbB.x: tbA takes part in the join under its name.
        qualifier = target.t.text;
        fromClause.insert(fromClause.begin() + 1, {target, Node::leaf(TokKind::Comma, QStringLiteral(","))});
    }
    const Node rowid = Node::ident(QStringLiteral("rowid"));
    const Node dot = Node::leaf(TokKind::Dot, QStringLiteral("."));
    const Node comma = Node::leaf(TokKind::Comma, QStringLiteral(","));
    Level select = {Node::ident(QStringLiteral("SELECT")), Node::ident(qualifier), dot, rowid};
    Level out;
    if (update) {
        select.insert(select.end(), {Node::ident(QStringLiteral("AS")), Node::ident(QStringLiteral("tsql_rowid"))});
        out = {l[0], table, l[set]};
        int n = 0;
        for (auto [b, e] : commaRanges(l, set + 1, from)) {
            // "x.col = value" and "col = value": the column, then the value
            if (e - b >= 4 && l[b].is(TokKind::Ident) && l[b + 1].is(TokKind::Dot) && l[b + 3].op("="))
                b += 2;
            if (e - b < 3 || !l[b].is(TokKind::Ident) || !l[b + 1].op("="))
                return;
            if (out.size() > 3)
                out.push_back(comma);
            // A constant stays in place, where the column's type reads it as the server would.
            const Node& v = l[b + 2];
            if (e == b + 3 && (v.is(TokKind::String) || v.is(TokKind::Number) || v.is(TokKind::Param) || v.word("NULL"))) {
                out.insert(out.end(), {l[b], l[b + 1], v});
                continue;
            }
            const QString value = QStringLiteral("tsql_v%1").arg(++n);
            select.push_back(comma);
            select.insert(select.end(), l.begin() + static_cast<long>(b + 2), l.begin() + static_cast<long>(e));
            select.insert(select.end(), {Node::ident(QStringLiteral("AS")), Node::ident(value)});
            out.insert(out.end(), {l[b], l[b + 1], Node::ident(QStringLiteral("tsql_src")), dot, Node::ident(value)});
        }
        select.insert(select.end(), fromClause.begin(), fromClause.end());
        select.insert(select.end(), condition.begin(), condition.end());
        out.insert(out.end(), {Node::ident(QStringLiteral("FROM")), Node::paren(std::move(select)), Node::ident(QStringLiteral("AS")),
                               Node::ident(QStringLiteral("tsql_src")), Node::ident(QStringLiteral("WHERE")),
                               Node::ident(table.t.text), dot, rowid, Node::leaf(TokKind::Op, QStringLiteral("=")),
                               Node::ident(QStringLiteral("tsql_src")), dot, Node::ident(QStringLiteral("tsql_rowid"))});
    } else {
        select.insert(select.end(), fromClause.begin(), fromClause.end());
        select.insert(select.end(), condition.begin(), condition.end());
        out = {l[0], Node::ident(QStringLiteral("FROM")), table, Node::ident(QStringLiteral("WHERE")), rowid,
               Node::ident(QStringLiteral("IN")), Node::paren(std::move(select))};
    }
    l = std::move(out);
}

// ---- one level, all passes -------------------------------------------------------------

void rewriteLevel(Level& l, Ctx& c)
{
    rewriteFunctions(l, c);
    rewriteTableRefs(l, c);
    rewriteTop(l, c);
    aliasBareColumns(l);
    for (Node& n : l)
        if (n.kind != Node::Kind::Leaf)
            rewriteLevel(n.kids, c);
    rewritePlus(l, c);
    rewriteLike(l);
}

} // namespace

TypeClass typeClass(const QString& declared)
{
    if (declared.isEmpty())
        return TypeClass::None;
    const QString t = declared.toLower();
    auto starts = [&](const char* p) { return t.startsWith(QLatin1String(p)); };
    if (starts("datetime") || starts("smalldatetime") || t == u"date" || starts("date "))
        return TypeClass::Date;
    if (starts("money") || starts("smallmoney"))
        return TypeClass::Money;
    if (starts("bit"))
        return TypeClass::Bit;
    if (starts("int") || starts("bigint") || starts("smallint") || starts("tinyint"))
        return TypeClass::Int;
    if (starts("float") || starts("real") || starts("double") || starts("decimal") || starts("numeric"))
        return TypeClass::Float;
    if (starts("varchar") || starts("char") || starts("nvarchar") || starts("nchar") || starts("text") || starts("ntext")
        || starts("sysname"))
        return TypeClass::Text;
    return TypeClass::None;
}

Piece translate(const std::vector<Token>& tokens, const QString& text, Schema& schema, int& params, int bindBase)
{
    Piece piece;
    if (tokens.empty())
        return piece;
    // `?` placeholders numbered through the whole text; a copy only when there are any.
    std::vector<Token> numbered;
    if (std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == TokKind::Param; })) {
        numbered = tokens;
        for (Token& t : numbered)
            if (t.kind == TokKind::Param)
                t.text = QLatin1Char('?') + QString::number(++params);
    }
    const std::vector<Token>& toks = numbered.empty() ? tokens : numbered;
    const Token& first = toks[0];
    if (isWord(first, "EXEC") || isWord(first, "EXECUTE")) {
        piece.kind = Piece::Kind::Call;
        piece.call = parseCall(toks, text);
        return piece;
    }
    if (isWord(first, "BEGIN") && (toks.size() == 1 || isWord(toks[1], "TRAN") || isWord(toks[1], "TRANSACTION"))) {
        piece.kind = Piece::Kind::Begin;
        return piece;
    }
    if (isWord(first, "COMMIT") || isWord(first, "ROLLBACK")) {
        piece.kind = isWord(first, "COMMIT") ? Piece::Kind::Commit : Piece::Kind::Rollback;
        return piece;
    }
    // The client never sends these; they would reach past the databases to the file itself.
    static const QSet<QString> refused = {"PRAGMA", "ATTACH", "DETACH", "VACUUM"};
    if (first.kind == TokKind::Ident && !first.quoted && refused.contains(first.text.toUpper()))
        throw syntaxError(first.text, text);
    static const QSet<QString> sqlStarts = {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "CREATE", "DROP",
                                            "ALTER", "EXPLAIN", "VALUES"};
    const bool sql = first.kind == TokKind::LParen || (first.kind == TokKind::Ident && !first.quoted && sqlStarts.contains(first.text.toUpper()));
    if (!sql) {
        if (first.kind != TokKind::Object && first.kind != TokKind::Ident)
            throw syntaxError(first.text, text);
        piece.kind = Piece::Kind::Call;
        piece.call = parseCall(toks, text);
        return piece;
    }

    size_t at = 0;
    bool viaGrammar = false;
    Level top = buildLevel(toks, at, text, 0, 0, schema.timeLimit());

    // The grammar reads the statements it knows whole; any other form goes through the
    // rewrites below.
    if (Level sql; translateByGrammar(top, schema, text, piece.written, sql, piece.ddl)) {
        top = std::move(sql);
        viaGrammar = true;
    }

    Ctx c{schema, text, piece.written, {}, {}};
    // Names of common table expressions are no tables of Billing.
    if (!top.empty() && top[0].word("WITH")) {
        for (size_t i = 1; i + 1 < top.size(); ++i)
            if (top[i].is(TokKind::Ident) && !isKeyword(top[i])
                && (top[i + 1].word("AS") || (top[i + 1].kind == Node::Kind::Paren && i + 2 < top.size() && top[i + 2].word("AS"))))
                c.ctes.insert(top[i].t.text.toLower());
    }
    // DELETE table / INSERT table without FROM / INTO.
    if (top.size() > 1 && top[0].word("DELETE") && !top[1].word("FROM"))
        top.insert(top.begin() + 1, Node::ident(QStringLiteral("FROM")));
    if (top.size() > 1 && top[0].word("INSERT") && !top[1].word("INTO"))
        top.insert(top.begin() + 1, Node::ident(QStringLiteral("INTO")));
    // OPTION (...) query hints have no meaning here.
    for (size_t i = 0; i + 1 < top.size(); ++i)
        if (top[i].word("OPTION") && top[i + 1].kind == Node::Kind::Paren) {
            top.erase(top.begin() + static_cast<long>(i), top.begin() + static_cast<long>(i) + 2);
            break;
        }
    if (!viaGrammar)
        rewriteUpdateDeleteFrom(top);

    if (!viaGrammar) {
        rewriteLevel(top, c);
        coerceComparisons(top, c);
        coerceAssignments(top, c);
        wrapCompoundTops(top, c);
    }
    if (tsql::TimeLimit* limit = schema.timeLimit(); limit && limit->passed())
        throw db::Error(QStringLiteral("Query timeout expired"), db::kTimeout);
    if (bindBase >= 0 && !piece.ddl) {
        QHash<int, QString> values;
        for (const Token& t : tokens)
            if (t.kind == TokKind::String && t.lit >= 0)
                values.insert(t.lit, t.text);
        // A statement with a great many quoted texts (a long IN-list) keeps them written: it
        // is seldom sent twice, and SQLite takes only so many parameters.
        Emit sink{values.size() > kMaxBoundTexts, bindBase, &piece.binds, &piece.fixed, &values};
        piece.bindBase = bindBase;
        emitSql(top, piece.sql, &sink);
    } else {
        emitSql(top, piece.sql);
    }
    return piece;
}

db::Value bindValue(const Bind& bind, const std::vector<QString>& literals)
{
    QString text;
    for (int lit : bind.literals)
        if (lit >= 0 && static_cast<size_t>(lit) < literals.size())
            text += literals[static_cast<size_t>(lit)];
    switch (bind.as) {
    case Bind::As::Text: break;
    case Bind::As::Date: return db::Value(dateLiteral(text));
    case Bind::As::Number: return numberLiteral(text);
    }
    return db::Value(std::move(text));
}

} // namespace server::dialect
