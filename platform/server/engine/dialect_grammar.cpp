// The grammar: a statement read by recursive descent into a typed syntax tree (statement,
// clauses, expressions by precedence, dialect_syntax.h), the server's forms rewritten on that
// tree, its types worked out and its values coerced by the type pass (dialect_typing.cpp), and
// the tree handed to the writer (dialect_write.cpp) as SQLite's tokens. Long chains of AND, OR, + and - are read in a
// loop, not by recursion; brackets and CASE arrive already nested (buildLevel caps them), and
// the grammar's own depth is counted so that a deep statement never runs out of stack here.
#include "platform/server/engine/dialect_syntax.h"
#include "platform/server/engine/dialect_typing.h"
#include "platform/server/engine/functions.h"
#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace server::dialect {

// Its own namespace: a unity batch joins the anonymous namespaces of several files.
namespace grammar {
namespace {

struct Cur;
// The cursors being read, innermost last: a refusal names the token where the innermost stands.
thread_local std::vector<const Cur*> tlCursors;

// Levels of brackets, CASE, calls and subqueries the grammar reads (SQLite's parser nests
// less); buildLevel has refused anything past kMaxNesting before.
constexpr int kGrammarDepth = 200;

// A cursor over one level of the tree of brackets.
struct Cur {
    const Level& l;
    size_t i = 0;
    bool nested = true; // a level in brackets (or CASE), not the statement's own

    explicit Cur(const Level& level, size_t at = 0, bool inBrackets = true) : l(level), i(at), nested(inBrackets) { tlCursors.push_back(this); }
    ~Cur() { tlCursors.pop_back(); }
    Cur(const Cur&) = delete;
    Cur& operator=(const Cur&) = delete;
    bool end() const { return i >= l.size(); }
    const Node* peek(size_t k = 0) const { return i + k < l.size() ? &l[i + k] : nullptr; }
    bool word(const char* w, size_t k = 0) const
    {
        const Node* n = peek(k);
        return n && n->word(w);
    }
    bool op(const char* o) const
    {
        const Node* n = peek();
        return n && n->op(o);
    }
    bool is(TokKind kind, size_t k = 0) const
    {
        const Node* n = peek(k);
        return n && n->is(kind);
    }
    bool paren(size_t k = 0) const
    {
        const Node* n = peek(k);
        return n && n->kind == Node::Kind::Paren;
    }
    bool accept(const char* w)
    {
        if (!word(w))
            return false;
        ++i;
        return true;
    }
    void expect(const char* w)
    {
        if (!accept(w))
            notCovered();
    }
    const Node& take()
    {
        if (end())
            notCovered();
        return l[i++];
    }
};

} // namespace

void notCovered()
{
    NotCovered e;
    if (tlCursors.empty()) {
        e.end = true;
    } else if (const Cur& c = *tlCursors.back(); c.end()) {
        e.end = !c.nested;
        e.near.text = QStringLiteral(")");
    } else {
        e.near = c.peek()->t;
    }
    throw e;
}

namespace {

// A name that is no word of the language: a column, a table, an alias.
bool plainName(const Node& n) { return n.is(TokKind::Ident) && (n.t.quoted || !isKeyword(n)); }

bool isTextType(const QString& t)
{
    const QString s = t.toLower();
    return s.startsWith(u"varchar") || s.startsWith(u"char") || s.startsWith(u"nvarchar") || s.startsWith(u"nchar")
           || s == u"text" || s == u"ntext" || s == u"sysname";
}

void dropWords(Level& l, std::initializer_list<const char*> words)
{
    for (size_t i = l.size(); i-- > 0;)
        for (const char* w : words)
            if (l[i].word(w)) {
                l.erase(l.begin() + static_cast<long>(i));
                break;
            }
}

struct Grammar {
    Schema& schema;
    const QString& text;
    QHash<QString, QString>& written;
    QHash<QString, QString> aliases; // lower alias / table name -> SQLite table name
    QSet<QString> ctes;              // lower names of common table expressions
    int depth = 0;
    size_t steps = 0;
    QHash<QString, std::shared_ptr<Select>> derivedTables; // lower alias -> its select, for the types of its columns
    Writer writer{text};
    Typing typer{schema, text, aliases, derivedTables, writer};

    // SQLite's parser nests far less than the server's; a statement nested deeper than the
    // grammar reads is refused as SQLite would refuse it.
    struct Deeper {
        Grammar& g;
        int levels;
        explicit Deeper(Grammar& g, int n = 1) : g(g), levels(n)
        {
            if ((g.depth += n) > kGrammarDepth) {
                g.depth -= n;
                throw db::Error(QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.\n%1")
                                    .arg(g.text.left(200)),
                                191);
            }
        }
        ~Deeper() { g.depth -= levels; }
    };

    void step()
    {
        if (++steps % 4096 == 0)
            if (tsql::TimeLimit* limit = schema.timeLimit(); limit && limit->passed())
                throw db::Error(QStringLiteral("Query timeout expired"), db::kTimeout);
    }

    QString writtenOf(const Token& t) const { return text.mid(t.pos, t.end - t.pos); }

    // The SQLite name of a table as written: a name without a database is the default one's.
    QString nameOf(const Node& n) const
    {
        if (n.is(TokKind::Object))
            return internalName(n.t.db, n.t.text);
        return ownTable(n.t.text) ? n.t.text : internalName(schema.databases().defaultName(), n.t.text);
    }

    // ---- expressions, loosest first ---------------------------------------------------

    Expr expr(Cur& c) { return orChain(c); }

    Expr orChain(Cur& c) { return andOr(c, "OR"); }

    Expr andOr(Cur& c, const char* w)
    {
        const bool isOr = w[0] == 'O';
        Expr first = isOr ? andOr(c, "AND") : notExpr(c);
        if (!c.word(w))
            return first;
        Expr e;
        e.k = Expr::K::AndOr;
        e.a.push_back(std::move(first));
        while (c.word(w)) {
            e.ops.push_back(c.take());
            e.a.push_back(isOr ? andOr(c, "AND") : notExpr(c));
        }
        return e;
    }

    Expr notExpr(Cur& c)
    {
        size_t nots = 0;
        while (c.word("NOT")) {
            ++c.i;
            ++nots;
        }
        if (nots == 0)
            return predicate(c);
        Deeper d(*this, static_cast<int>(std::min<size_t>(nots, kGrammarDepth + 1))); // each NOT is a level of the tree
        Expr e = predicate(c);
        for (; nots > 0; --nots) {
            Expr n;
            n.k = Expr::K::Not;
            n.a.push_back(std::move(e));
            e = std::move(n);
        }
        return e;
    }

    static bool comparison(const Node& n)
    {
        if (!n.is(TokKind::Op))
            return false;
        const QString& o = n.t.text;
        return o == u"=" || o == u"<>" || o == u"!=" || o == u"<" || o == u">" || o == u"<=" || o == u">=";
    }

    Expr predicate(Cur& c)
    {
        if (c.word("EXISTS")) {
            ++c.i;
            Expr e;
            e.k = Expr::K::Exists;
            e.sub = subquery(c.take());
            return e;
        }
        Expr left = additive(c);
        if (c.end())
            return left;
        if (comparison(*c.peek())) {
            Expr e;
            e.k = Expr::K::Cmp;
            e.node = c.take();
            if ((c.word("ALL") || c.word("ANY") || c.word("SOME")) && c.paren(1) && !c.peek(1)->kids.empty() && c.peek(1)->kids[0].word("SELECT")) {
                const bool all = c.take().word("ALL");
                return quantified(std::move(e), std::move(left), subquery(c.take()), all);
            }
            e.a.push_back(std::move(left));
            e.a.push_back(additive(c));
            return e;
        }
        bool neg = false;
        if (c.word("NOT") && (c.word("LIKE", 1) || c.word("BETWEEN", 1) || c.word("IN", 1))) {
            neg = true;
            ++c.i;
        }
        Expr e;
        e.neg = neg;
        e.a.push_back(std::move(left));
        if (c.accept("LIKE")) {
            e.k = Expr::K::Like;
            e.a.push_back(additive(c));
            if (c.accept("ESCAPE"))
                e.a.push_back(additive(c));
            return e;
        }
        if (c.accept("BETWEEN")) {
            e.k = Expr::K::Between;
            e.a.push_back(additive(c));
            c.expect("AND");
            e.a.push_back(additive(c));
            return e;
        }
        if (c.accept("IN")) {
            e.k = Expr::K::In;
            if (!c.paren())
                notCovered();
            const Node& list = c.take();
            if (!list.kids.empty() && list.kids[0].word("SELECT")) {
                e.sub = subquery(list);
            } else {
                Deeper d(*this);
                Cur k{list.kids};
                e.a.push_back(expr(k));
                for (; !k.end(); e.a.push_back(expr(k)))
                    if (!k.is(TokKind::Comma) || (++k.i, k.end()))
                        notCovered();
            }
            return e;
        }
        if (neg)
            notCovered();
        if (c.accept("IS")) {
            e.k = Expr::K::Is;
            e.neg = c.accept("NOT");
            c.expect("NULL");
            return e;
        }
        return std::move(e.a[0]);
    }

    // `x op ANY (subquery)` holds where the comparison holds for some row, `x op ALL (subquery)`
    // where it holds for every row (so for none at all): EXISTS of the rows where it holds, and
    // NOT EXISTS of those where it does not or is unknown. The subquery's column is named for it.
    Expr quantified(Expr cmp, Expr left, std::shared_ptr<Select> sub, bool all)
    {
        if (sub->branches.empty() || sub->branches[0].items.size() != 1 || sub->branches[0].items[0].e.k == Expr::K::Star)
            throw db::Error(QStringLiteral("Only one expression can be specified in the select list when the subquery is not introduced with EXISTS."), 116);
        static const QString column = QStringLiteral("tsql_quantified");
        sub->branches[0].items[0].alias = Node::ident(column);
        cmp.a.push_back(std::move(left));
        Expr value;
        value.k = Expr::K::Name;
        value.name.push_back(Node::ident(column));
        cmp.a.push_back(std::move(value));
        Core rows;
        Item one;
        one.e.node = Node::leaf(TokKind::Number, QStringLiteral("1"));
        rows.items.push_back(std::move(one));
        TableRef from;
        from.derived = std::move(sub);
        rows.from.push_back(std::move(from));
        rows.where = true;
        if (all) { // coalesce(x op v, 0) = 0: false or unknown
            Expr zero;
            zero.node = Node::leaf(TokKind::Number, QStringLiteral("0"));
            std::vector<Expr> args;
            args.push_back(std::move(cmp));
            args.push_back(zero);
            rows.whereE.k = Expr::K::Cmp;
            rows.whereE.node = Node::leaf(TokKind::Op, QStringLiteral("="));
            rows.whereE.a.push_back(callOf("ifnull", std::move(args)));
            rows.whereE.a.push_back(std::move(zero));
        } else {
            rows.whereE = std::move(cmp);
        }
        Expr exists;
        exists.k = Expr::K::Exists;
        exists.sub = std::make_shared<Select>();
        exists.sub->branches.push_back(std::move(rows));
        if (!all)
            return exists;
        Expr no;
        no.k = Expr::K::Not;
        no.a.push_back(std::move(exists));
        return no;
    }

    // term ((+|-) term)*, read in a loop: the server's + and - become the calls that fold them.
    Expr additive(Cur& c)
    {
        Expr first = term(c);
        if (!(c.op("+") || c.op("-")))
            return first;
        std::vector<Expr> terms;
        std::vector<bool> minus;
        terms.push_back(std::move(first));
        while (c.op("+") || c.op("-")) {
            minus.push_back(c.take().op("-"));
            terms.push_back(term(c));
        }
        return plusChain(std::move(terms), minus);
    }

    Expr term(Cur& c)
    {
        Expr first = unary(c);
        if (!(c.op("*") || c.op("/") || c.op("%")))
            return first;
        Expr e;
        e.k = Expr::K::Arith;
        e.a.push_back(std::move(first));
        while (c.op("*") || c.op("/") || c.op("%")) {
            e.ops.push_back(c.take());
            e.a.push_back(unary(c));
        }
        return e;
    }

    Expr unary(Cur& c)
    {
        if (c.op("-") || c.op("+") || c.op("~")) {
            Deeper d(*this);
            Expr e;
            e.k = Expr::K::Unary;
            e.node = c.take();
            e.a.push_back(unary(c));
            return e;
        }
        return primary(c);
    }

    // Near the token just read, which is no operand.
    [[noreturn]] static void refuse(Cur& c)
    {
        --c.i;
        notCovered();
    }

    Expr primary(Cur& c)
    {
        step();
        if (c.end())
            notCovered();
        const Node& n = c.take();
        Expr e;
        if (n.kind == Node::Kind::Paren) {
            // A subquery is one level, which subquery() counts.
            if (!n.kids.empty() && n.kids[0].word("SELECT")) {
                e.k = Expr::K::Sub;
                e.sub = subquery(n);
                return e;
            }
            Deeper d(*this);
            Cur k{n.kids};
            e.k = Expr::K::Paren;
            e.a.push_back(expr(k));
            if (!k.end())
                notCovered();
            return e;
        }
        if (n.kind == Node::Kind::Case)
            return caseExpr(n);
        switch (n.t.kind) {
        case TokKind::Var:
            // the rows the last INSERT, UPDATE or DELETE changed
            if (n.t.text.compare(QLatin1String("@@ROWCOUNT"), Qt::CaseInsensitive) == 0)
                return callOf("changes", {});
            e.node = n;
            return e;
        case TokKind::String:
        case TokKind::Number:
        case TokKind::Param: e.node = n; return e;
        case TokKind::Op:
            if (n.op("*")) {
                e.k = Expr::K::Star;
                return e;
            }
            refuse(c);
        case TokKind::Object:
            if (c.paren())
                return registryCall(n, c.take());
            if (c.is(TokKind::Dot)) { // Sales..tbX.Col: the column of that table
                Node q = n;
                q.t.kind = TokKind::Ident;
                return nameFrom(q, c);
            }
            refuse(c);
        case TokKind::Ident:
            if (n.word("NULL") || n.word("CURRENT_TIMESTAMP")) {
                e.node = n;
                return e;
            }
            if (!plainName(n) && !(c.paren() && !n.t.quoted && (n.word("LEFT") || n.word("RIGHT"))))
                refuse(c);
            if (c.paren()) {
                const Node& args = c.take();
                Expr e = call(n, args);
                if (c.word("OVER") && c.paren(1)) {
                    ++c.i;
                    e.over = window(c.take());
                }
                return e;
            }
            return nameFrom(n, c);
        default: refuse(c);
        }
    }

    Expr nameFrom(const Node& first, Cur& c)
    {
        Expr e;
        e.k = Expr::K::Name;
        e.name.push_back(first);
        while (c.is(TokKind::Dot) && c.peek(1) && (plainName(*c.peek(1)) || c.peek(1)->op("*"))) {
            const bool star = c.peek(1)->op("*");
            e.name.push_back(c.l[c.i + 1]);
            c.i += 2;
            if (star)
                break;
        }
        if (e.name.size() > 2)
            notCovered();
        return e;
    }

    std::vector<Expr> arguments(const Node& args)
    {
        Deeper d(*this);
        std::vector<Expr> out;
        Cur k{args.kids};
        if (k.end())
            return out;
        out.push_back(expr(k));
        while (!k.end()) {
            if (!k.is(TokKind::Comma))
                notCovered();
            ++k.i;
            out.push_back(expr(k));
        }
        return out;
    }

    // The server's built-in functions that the dialect answers as the server does (docs/database.md
    // lists them), with the number of arguments each takes (-1: any number). Every other name is
    // refused as the server refuses an unknown function, so that no function of the engine
    // underneath (its internals among them) is reachable; a call with other arguments is refused
    // as the server refuses it, before SQLite could answer in its own words.
    static const QHash<QString, std::pair<int, int>>& dialectFunctions()
    {
        static const QHash<QString, std::pair<int, int>> names = {
            {"ABS", {1, 1}},          {"ASCII", {1, 1}},        {"ATN2", {2, 2}},        {"AVG", {1, 1}},
            {"CAST", {1, 1}},         {"CEILING", {1, 1}},      {"CHAR", {1, 1}},        {"CHARINDEX", {2, 3}},
            {"COALESCE", {1, -1}},    {"CONCAT", {2, 254}},     {"CONVERT", {2, 3}},     {"COUNT", {1, 1}},
            {"COUNT_BIG", {1, 1}},    {"DATALENGTH", {1, 1}},   {"DATEADD", {3, 3}},     {"DATEDIFF", {3, 3}},
            {"DATEDIFF_BIG", {3, 3}}, {"DATENAME", {2, 2}},     {"DATEPART", {2, 2}},    {"DATETRUNC", {2, 2}},
            {"DAY", {1, 1}},          {"DENSE_RANK", {0, 0}},   {"EXP", {1, 1}},         {"FLOOR", {1, 1}},
            {"GETDATE", {0, 0}},      {"IIF", {3, 3}},          {"ISDATE", {1, 1}},      {"ISNULL", {2, 2}},
            {"ISNUMERIC", {1, 1}},    {"LEFT", {2, 2}},         {"LEN", {1, 1}},         {"LOWER", {1, 1}},
            {"LTRIM", {1, 1}},        {"MAX", {1, 1}},          {"MIN", {1, 1}},         {"MONTH", {1, 1}},
            {"NULLIF", {2, 2}},       {"PATINDEX", {2, 2}},     {"POWER", {2, 2}},       {"RANK", {0, 0}},
            {"REPLACE", {3, 3}},      {"REPLICATE", {2, 2}},    {"REVERSE", {1, 1}},     {"RIGHT", {2, 2}},
            {"ROUND", {2, 3}},        {"ROW_NUMBER", {0, 0}},   {"RTRIM", {1, 1}},       {"SIGN", {1, 1}},
            {"SPACE", {1, 1}},        {"SQRT", {1, 1}},         {"STR", {1, 3}},         {"STUFF", {4, 4}},
            {"SUBSTRING", {3, 3}},    {"SUM", {1, 1}},          {"TRIM", {1, 1}},        {"UPPER", {1, 1}},
            {"YEAR", {1, 1}},
        };
        return names;
    }

    static bool dialectFunction(const QString& upper) { return dialectFunctions().contains(upper); }

    // A call with a number of arguments the function does not take: the server's 174 or 189.
    void checkArguments(const Node& fn, const QString& upper, const Node& args)
    {
        const auto [least, most] = dialectFunctions().value(upper);
        if (upper == u"CAST" || upper == u"CONVERT")
            return; // their own forms, read below
        const int n = args.kids.empty() ? 0 : static_cast<int>(commaRanges(args.kids).size());
        if (n >= least && (most < 0 || n <= most))
            return;
        const QString name = fn.t.text.toLower();
        if (least == most)
            throw db::Error(QStringLiteral("The %1 function requires %2 argument(s).").arg(name).arg(least), 174);
        if (most < 0)
            throw db::Error(QStringLiteral("The %1 function requires at least %2 argument(s).").arg(name).arg(least), 174);
        throw db::Error(QStringLiteral("The %1 function requires %2 to %3 arguments.").arg(name).arg(least).arg(most), 189);
    }

    // A trigger's body reaches SQLite as written, so the functions it calls are checked here: the
    // server's own, and the few of SQLite's words the schema files' triggers are written with.
    // Anything else (the engine's internals, a blob of any size) is refused as in a statement.
    static void refuseEngineFunctionsInTrigger(const Level& level)
    {
        static const QSet<QString> sqliteWords = {"RAISE", "IFNULL", "SUBSTR", "LENGTH", "TRIM", "DATETIME"};
        for (size_t i = 0; i < level.size(); ++i) {
            const Node& n = level[i];
            if (n.kind != Node::Kind::Leaf) {
                refuseEngineFunctionsInTrigger(n.kids);
                continue;
            }
            if (!n.is(TokKind::Ident) || i + 1 == level.size() || level[i + 1].kind != Node::Kind::Paren || isKeyword(n))
                continue;
            if (i > 0 && level[i - 1].word("INTO")) // the table an INSERT names, with its columns
                continue;
            const QString upper = n.t.text.toUpper();
            if (!dialectFunction(upper) && !sqliteWords.contains(upper))
                throw db::Error(QStringLiteral("'%1' is not a recognized built-in function name.").arg(n.t.text), 195);
        }
    }

    Expr registryCall(const Node& fn, const Node& args)
    {
        const QString name = schema.functionName(fn.t.db, fn.t.text);
        if (name.isEmpty())
            throw db::Error(QStringLiteral("Cannot find either column \"dbo\" or the user-defined function or aggregate \"%1\", or the name is ambiguous.")
                                .arg(writtenOf(fn.t)),
                            4121);
        Expr e;
        e.k = Expr::K::Call;
        e.node = Node::ident(name);
        e.a = arguments(args);
        return e;
    }

    // CONVERT(type, x[, style]) and CAST(x AS type) become calls of the server's conversions
    // with the type as text; ISNULL, LEFT and RIGHT are words of SQLite's own grammar; the
    // first argument of the date functions is a part's name, no column.
    Expr call(const Node& fn, const Node& args)
    {
        const QString upper = fn.t.text.toUpper();
        if (!dialectFunction(upper))
            throw db::Error(QStringLiteral("'%1' is not a recognized built-in function name.").arg(fn.t.text), 195);
        Expr e;
        e.k = Expr::K::Call;
        e.node = fn;
        if (fn.t.quoted) { // a name in brackets is no word of the server's
            e.a = arguments(args);
            return e;
        }
        checkArguments(fn, upper, args);
        if (upper == u"IIF") { // IIF(c, a, b) is CASE WHEN c THEN a ELSE b END
            Expr c;
            c.k = Expr::K::Case;
            c.a = arguments(args);
            c.caseElse = true;
            return c;
        }
        if (upper == u"TRIM") { // the blanks of both ends
            Expr inner = callOf("rtrim", arguments(args));
            std::vector<Expr> one;
            one.push_back(std::move(inner));
            return callOf("ltrim", std::move(one));
        }
        // the server's names for functions the engine has under its own
        if (upper == u"COUNT_BIG")
            e.node.t.text = QStringLiteral("count");
        else if (upper == u"ATN2")
            e.node.t.text = QStringLiteral("atan2");
        else if (upper == u"CONCAT")
            e.node.t.text = QStringLiteral("tsql_concat");
        else if (upper == u"CHAR" && !schema.applyingSchemaFiles()) // NULL outside the code page
            e.node.t.text = QStringLiteral("tsql_char");
        if (upper == u"CONVERT") {
            Deeper d(*this);
            const auto parts = commaRanges(args.kids);
            if (parts.size() < 2 || parts.size() > 3 || parts[0].first == parts[0].second)
                throw syntaxError(fn.t.text, text);
            e.node.t.text = QStringLiteral("tsql_convert");
            e.a.push_back(stringLeaf(typeText(args.kids, parts[0].first, parts[0].second)));
            checkTypeSize(e.a.back().node.t.text);
            for (size_t p = 1; p < parts.size(); ++p) {
                Cur k{args.kids, parts[p].first};
                e.a.push_back(expr(k));
                if (k.i != parts[p].second)
                    notCovered();
            }
            return e;
        }
        if (upper == u"CAST") {
            Deeper d(*this);
            Cur k{args.kids};
            e.node.t.text = QStringLiteral("tsql_cast");
            e.a.push_back(expr(k));
            if (!k.accept("AS") || k.end())
                throw syntaxError(fn.t.text, text);
            e.a.push_back(stringLeaf(typeText(args.kids, k.i, args.kids.size())));
            checkTypeSize(e.a.back().node.t.text);
            return e;
        }
        if (upper == u"COUNT" && !args.kids.empty() && args.kids[0].word("DISTINCT")) {
            Deeper d(*this);
            Cur k{args.kids, 1};
            e.distinct = true;
            e.a.push_back(expr(k));
            if (!k.end())
                notCovered();
            return e;
        }
        if (upper == u"ISNULL")
            e.node.t.text = QStringLiteral("ifnull");
        else if (upper == u"LEFT")
            e.node.t.text = QStringLiteral("tsql_left");
        else if (upper == u"RIGHT")
            e.node.t.text = QStringLiteral("tsql_right");
        const bool datePart = upper == u"DATEDIFF" || upper == u"DATEADD" || upper == u"DATEPART" || upper == u"DATENAME"
                              || upper == u"DATEDIFF_BIG" || upper == u"DATETRUNC";
        if (datePart && !args.kids.empty() && args.kids[0].is(TokKind::Ident)) {
            Level kids = args.kids;
            kids[0].t.kind = TokKind::String;
            kids[0].t.quoted = false;
            Node copy = args;
            copy.kids = std::move(kids);
            e.a = arguments(copy);
            if (upper == u"DATEDIFF_BIG") { // a bigint: no overflow at an int's end
                e.node.t.text = QStringLiteral("tsql_datediff");
                e.a.push_back(typer.numberLeaf(1));
            }
            return e;
        }
        e.a = arguments(args);
        return e;
    }

    void orderList(Cur& c, std::vector<std::pair<Expr, Node>>& order)
    {
        do {
            Expr e = expr(c);
            Node dir;
            if (c.word("ASC") || c.word("DESC"))
                dir = c.take();
            order.push_back({std::move(e), dir});
        } while (c.is(TokKind::Comma) && (++c.i, true));
    }

    std::shared_ptr<Window> window(const Node& paren)
    {
        Deeper d(*this);
        auto w = std::make_shared<Window>();
        Cur k{paren.kids};
        if (k.word("PARTITION") && k.word("BY", 1)) {
            k.i += 2;
            do
                w->partition.push_back(expr(k));
            while (k.is(TokKind::Comma) && (++k.i, true));
        }
        if (k.word("ORDER") && k.word("BY", 1)) {
            k.i += 2;
            orderList(k, w->order);
        }
        if (!k.end())
            notCovered();
        return w;
    }

    Expr caseExpr(const Node& n)
    {
        Deeper d(*this);
        Cur k{n.kids};
        Expr e;
        e.k = Expr::K::Case;
        if (!k.word("WHEN")) {
            e.caseOperand = true;
            e.a.push_back(expr(k));
        }
        if (!k.word("WHEN"))
            notCovered();
        while (k.accept("WHEN")) {
            e.a.push_back(expr(k));
            k.expect("THEN");
            e.a.push_back(expr(k));
        }
        if (k.accept("ELSE")) {
            e.caseElse = true;
            e.a.push_back(expr(k));
        }
        if (!k.end())
            notCovered();
        return e;
    }

    // ---- the server's + and - ----------------------------------------------------------

    // The server's `+` joins two texts and adds two numbers; SQLite's only adds. Each additive
    // chain is folded left to right at run time by our functions, which decide by the values'
    // types: tsql_add(a, b) and tsql_sub(a, b) for one operator, tsql_chain(a, 1, b, 2, c, ...)
    // (1 `+`, 2 `-`) for longer ones, so that a chain of any length is one flat call and not a
    // nest of calls as deep as it is long. `-` goes the same way, since on the server a date
    // less a number is a date. Quoted texts side by side are joined here, so that
    // '01/05/2024' + ' 23:59:59' is one literal that a date column can read; plain numbers at
    // the start keep SQLite's own operator.
    static constexpr size_t kChainOperands = 60; // per call: SQLite takes at most 127 arguments
    static constexpr size_t kChainCalls = 10;    // nested calls of one chain: SQLite's parser nests ~30 deep

    Expr plusChain(std::vector<Expr> terms, const std::vector<bool>& minus)
    {
        Expr acc = std::move(terms[0]);
        std::vector<std::pair<bool, Expr>> rest;
        for (size_t t = 1; t < terms.size(); ++t) {
            Expr& term = terms[t];
            if (rest.empty()) {
                const bool accNumber = acc.leaf(TokKind::Number) || (acc.k == Expr::K::Arith && acc.node.t.text == u"+-");
                if (accNumber && term.leaf(TokKind::Number)) {
                    if (acc.k != Expr::K::Arith) {
                        Expr a;
                        a.k = Expr::K::Arith;
                        a.node.t.text = QStringLiteral("+-"); // a sum of plain numbers
                        a.a.push_back(std::move(acc));
                        acc = std::move(a);
                    }
                    acc.ops.push_back(Node::leaf(TokKind::Op, minus[t - 1] ? QStringLiteral("-") : QStringLiteral("+")));
                    acc.a.push_back(std::move(term));
                    continue;
                }
                if (!minus[t - 1] && acc.leaf(TokKind::String) && term.leaf(TokKind::String)) {
                    acc.node.t.text += term.node.t.text;
                    acc.node.lits.insert(acc.node.lits.end(), term.node.lits.begin(), term.node.lits.end());
                    continue;
                }
            }
            rest.push_back({minus[t - 1], std::move(term)});
        }
        if (rest.empty())
            return acc;
        if (rest.size() == 1) {
            Expr e;
            e.k = Expr::K::Call;
            e.node = Node::ident(rest[0].first ? QStringLiteral("tsql_sub") : QStringLiteral("tsql_add"));
            e.a.push_back(std::move(acc));
            e.a.push_back(std::move(rest[0].second));
            return e;
        }
        if ((rest.size() + kChainOperands - 1) / kChainOperands > kChainCalls)
            throw db::Error(QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.\n%1")
                                .arg(text.left(200)),
                            191);
        for (size_t from = 0; from < rest.size(); from += kChainOperands) {
            Expr e;
            e.k = Expr::K::Call;
            e.node = Node::ident(QStringLiteral("tsql_chain"));
            e.a.push_back(std::move(acc));
            for (size_t k = from; k < std::min(rest.size(), from + kChainOperands); ++k) {
                e.a.push_back(Expr{});
                e.a.back().node = Node::leaf(TokKind::Number, rest[k].first ? QStringLiteral("2") : QStringLiteral("1"));
                e.a.push_back(std::move(rest[k].second));
            }
            acc = std::move(e);
        }
        return acc;
    }

    // ---- statements ----------------------------------------------------------------------

    std::shared_ptr<Select> subquery(const Node& paren)
    {
        if (paren.kind != Node::Kind::Paren)
            notCovered();
        Deeper d(*this);
        Cur k{paren.kids};
        auto s = std::make_shared<Select>(select(k));
        if (!k.end())
            notCovered();
        return s;
    }

    Select select(Cur& c)
    {
        Select s;
        s.branches.push_back(core(c));
        while (c.word("UNION") || c.word("EXCEPT") || c.word("INTERSECT")) {
            std::vector<Node> op{c.take()};
            if (op[0].word("UNION") && c.word("ALL"))
                op.push_back(c.take());
            Node joined = op[0];
            if (op.size() == 2)
                joined.t.text += QStringLiteral(" ALL");
            s.setOps.push_back(joined);
            s.branches.push_back(core(c));
        }
        if (c.accept("ORDER")) {
            c.expect("BY");
            orderList(c, s.order);
            // the server sorts such a result by its own columns only
            const bool sets = s.branches.size() > 1;
            if (sets || s.branches[0].distinct)
                for (const auto& o : s.order)
                    if (!inSelectList(o.first, s.branches[0]))
                        throw sets ? db::Error(QStringLiteral("ORDER BY items must appear in the select list if the statement contains a UNION, INTERSECT or EXCEPT operator."), 104)
                                   : db::Error(QStringLiteral("ORDER BY items must appear in the select list if SELECT DISTINCT is specified."), 145);
        }
        if (c.word("OPTION") && c.paren(1)) // query hints mean nothing here
            c.i += 2;
        if (c.word("FOR") && c.word("BROWSE", 1))
            throw db::Error(QStringLiteral("FOR BROWSE is not supported.\n%1").arg(text), 102);
        return s;
    }

    // An ORDER BY item that names a column of the select list (by its name, alias or position)
    // or repeats one of its expressions. The columns of a UNION are named by its first branch.
    bool inSelectList(const Expr& o, const Core& first)
    {
        if (o.leaf(TokKind::Number))
            return true;
        auto written = [this](const Expr& e) {
            Level l;
            writer.write(e, l);
            QString out;
            emitSql(l, out);
            return out.simplified().toLower();
        };
        const QString order = written(o);
        for (const Item& it : first.items) {
            if (it.e.k == Expr::K::Star || (it.e.k == Expr::K::Name && it.e.name.back().op("*")))
                return true; // the columns behind a star are the tables'
            if (o.k == Expr::K::Name && o.name.size() == 1) {
                const QString& n = o.name[0].t.text;
                if (it.alias.t.text.compare(n, Qt::CaseInsensitive) == 0)
                    return true;
                if (it.alias.t.text.isEmpty() && it.e.k == Expr::K::Name && it.e.name.back().t.text.compare(n, Qt::CaseInsensitive) == 0)
                    return true;
            }
            if (o.k == Expr::K::Name && it.e.k == Expr::K::Name && o.name.size() == 2 && it.e.name.size() == 1
                && o.name[1].t.text.compare(it.e.name[0].t.text, Qt::CaseInsensitive) == 0)
                return true; // t.Col where the list has Col
            if (written(it.e) == order)
                return true;
        }
        return false;
    }

    Core core(Cur& c)
    {
        Core s;
        c.expect("SELECT");
        if (c.word("DISTINCT") || c.word("ALL"))
            s.distinct = c.take().word("DISTINCT");
        if (c.word("TOP")) {
            const Node& top = c.take();
            const Node* n = c.peek();
            const Node* count = n && n->kind == Node::Kind::Paren && n->kids.size() == 1 ? &n->kids[0] : n;
            if (count && (count->is(TokKind::Number) || count->is(TokKind::Param))) {
                s.top.push_back(*count);
            } else if (n && n->kind == Node::Kind::Paren && !n->kids.empty()) {
                // TOP (expression): any expression in brackets, a subquery too; without the
                // brackets only a number, as on the server.
                if (n->kids[0].word("SELECT")) {
                    s.topE.k = Expr::K::Sub;
                    s.topE.sub = subquery(*n);
                } else {
                    Deeper d(*this);
                    Cur k{n->kids};
                    s.topE = expr(k);
                    if (!k.end())
                        notCovered();
                }
                s.topExpr = true;
                s.top.push_back(*n);
            } else {
                throw syntaxError(top.t.text, text);
            }
            ++c.i;
            if (c.word("PERCENT")) {
                ++c.i;
                s.percent = true;
            }
            if (c.word("WITH")) {
                if (!c.word("TIES", 1))
                    notCovered();
                c.i += 2;
                s.withTies = true;
            }
        }
        do {
            Item item;
            item.e = expr(c);
            // `Select Name = expr` names the column, as `expr AS Name` does
            if (item.e.k == Expr::K::Cmp && item.e.node.op("=") && item.e.a[0].k == Expr::K::Name && item.e.a[0].name.size() == 1
                && !item.e.a[0].name[0].op("*")) {
                item.alias = item.e.a[0].name[0];
                Expr value = std::move(item.e.a[1]);
                item.e = std::move(value);
                s.items.push_back(std::move(item));
                continue;
            }
            if (c.accept("AS")) {
                if (!(c.is(TokKind::Ident) || c.is(TokKind::String)))
                    notCovered();
                item.alias = c.take();
            } else if (c.peek() && (plainName(*c.peek()) || c.is(TokKind::String))) {
                item.alias = c.take();
            }
            if (item.alias.is(TokKind::String)) {
                // `expr AS 'Name'`: a name, written into the SQL; the translation holds for
                // texts with this name only.
                item.alias.t.kind = TokKind::Ident;
                item.alias.t.quoted = true;
                item.alias.fixedLit = true;
            }
            s.items.push_back(std::move(item));
        } while (c.is(TokKind::Comma) && (++c.i, true));
        if (c.word("INTO"))
            notCovered();
        if (c.accept("FROM"))
            fromList(c, s.from, true);
        if (c.accept("WHERE")) {
            s.where = true;
            s.whereE = expr(c);
        }
        if (c.accept("GROUP")) {
            c.expect("BY");
            if (c.word("ALL"))
                notCovered();
            do
                s.group.push_back(expr(c));
            while (c.is(TokKind::Comma) && (++c.i, true));
            if (c.word("WITH"))
                notCovered();
        }
        if (c.accept("HAVING")) {
            s.having = true;
            s.havingE = expr(c);
        }
        return s;
    }

    // A table reference of FROM or JOIN, UPDATE or DELETE: its SQLite name, and an alias when it
    // has none and its name is not SQLite's, so that "tbOrder.OrderNo" works as on the server.
    TableRef tableRef(Cur& c, bool allowDerived)
    {
        TableRef r;
        const Node& n = c.take();
        if (n.kind == Node::Kind::Paren) {
            if (allowDerived && !n.kids.empty() && n.kids[0].word("VALUES"))
                return valuesTable(n, c);
            if (!allowDerived || n.kids.empty() || !n.kids[0].word("SELECT"))
                notCovered();
            r.derived = subquery(n);
            if (c.accept("AS") && !c.is(TokKind::Ident))
                notCovered();
            if (c.peek() && plainName(*c.peek())) {
                r.alias = c.take();
                derivedTables.insert(r.alias.t.text.toLower(), r.derived);
            }
            return r;
        }
        if (n.is(TokKind::Var))
            throw db::Error(QStringLiteral("Table variables (%1) are not supported.\n%2").arg(n.t.text, text), 102);
        if (!(n.is(TokKind::Object) || plainName(n)) || c.paren()) // table functions, and what is no name
            notCovered();
        notSupportedAfterTable(c);
        std::optional<Node> alias;
        if (c.word("FOR")) {
            // no alias: FOR begins a clause
        } else if (c.accept("AS")) {
            if (!c.peek() || !plainName(*c.peek()))
                notCovered();
            alias = c.take();
        } else if (c.peek() && plainName(*c.peek())) {
            alias = c.take();
        }
        notSupportedAfterTable(c);
        // Locking hints mean nothing to a single-file database.
        if (c.word("WITH") && c.paren(1))
            c.i += 2;
        else if (c.paren() && !c.peek()->kids.empty() && c.peek()->kids[0].word("NOLOCK"))
            ++c.i;
        return named(n, alias);
    }

    // Forms of the server's that this one does not keep: a table's history.
    void notSupportedAfterTable(const Cur& c)
    {
        if (c.word("FOR") && c.word("SYSTEM_TIME", 1))
            throw db::Error(QStringLiteral("FOR SYSTEM_TIME (temporal tables) is not supported.\n%1").arg(text), 102);
    }

    // (VALUES (...), (...)) AS name (column, ...): rows written in the statement, as a derived
    // table of one SELECT per row joined by UNION ALL, under the names the column list gives.
    TableRef valuesTable(const Node& paren, Cur& c)
    {
        Deeper d(*this);
        std::vector<std::vector<Expr>> rows;
        {
            Cur k{paren.kids};
            k.expect("VALUES");
            do {
                if (!k.paren() || k.peek()->kids.empty())
                    notCovered();
                rows.push_back(arguments(k.take()));
            } while (k.is(TokKind::Comma) && (++k.i, true));
            if (!k.end())
                notCovered();
        }
        TableRef r;
        c.accept("AS");
        if (!c.peek() || !plainName(*c.peek()))
            notCovered();
        r.alias = c.take();
        const QString name = r.alias.t.text;
        std::vector<Node> columns;
        if (c.paren()) {
            Cur k{c.take().kids};
            do {
                if (!k.peek() || !plainName(*k.peek()))
                    notCovered();
                columns.push_back(k.take());
            } while (k.is(TokKind::Comma) && (++k.i, true));
            if (!k.end())
                notCovered();
        }
        for (const auto& row : rows) {
            if (row.size() != rows.front().size())
                throw db::Error(QStringLiteral("All of the rows in a table value constructor must have the same number of values.\n%1").arg(text), 10709);
        }
        if (columns.size() < rows.front().size())
            throw db::Error(QStringLiteral("No column name was specified for column %1 of '%2'.").arg(columns.size() + 1).arg(name), 8155);
        if (columns.size() > rows.front().size())
            throw db::Error(QStringLiteral("'%1' has fewer columns than were specified in the column list.").arg(name), 8158);
        auto body = std::make_shared<Select>();
        for (auto& row : rows) {
            if (!body->branches.empty())
                body->setOps.push_back(Node::ident(QStringLiteral("UNION ALL")));
            Core core;
            for (size_t k = 0; k < row.size(); ++k)
                core.items.push_back(Item{std::move(row[k]), columns[k]});
            body->branches.push_back(std::move(core));
        }
        r.derived = std::move(body);
        return r;
    }

    TableRef named(const Node& n, const std::optional<Node>& alias)
    {
        TableRef r;
        r.source = n;
        const QString shortName = n.t.text;
        const QString internal = n.is(TokKind::Object)                                     ? internalName(n.t.db, n.t.text)
                                 : ownTable(shortName) || ctes.contains(shortName.toLower()) ? shortName
                                                                                             : internalName(schema.databases().defaultName(), shortName);
        written.insert(internal.toLower(), writtenOf(n.t));
        r.table = Node::ident(internal);
        if (alias) {
            r.alias = *alias;
            r.aliasWritten = true;
        } else if (internal != shortName) {
            r.alias = Node::ident(shortName);
            r.alias.t.quoted = true; // quoted should it be a word of SQLite's ("[Order]")
        }
        aliases.insert(internal.toLower(), internal);
        aliases.insert(shortName.toLower(), internal);
        if (!r.alias.t.text.isEmpty())
            aliases.insert(r.alias.t.text.toLower(), internal);
        return r;
    }

    // The name by which the statement reaches a table reference's columns.
    static Node qualifierOf(const TableRef& r)
    {
        if (!r.alias.t.text.isEmpty())
            return r.alias;
        Node n = r.source;
        n.t.kind = TokKind::Ident;
        return n;
    }

    // Does the UPDATE's or DELETE's target name this reference of its FROM clause?
    static bool namesRef(const Node& target, const TableRef& r)
    {
        if (r.derived)
            return false;
        if (target.is(TokKind::Object))
            return r.source.is(TokKind::Object) && r.source.t.db == target.t.db
                   && r.source.t.text.compare(target.t.text, Qt::CaseInsensitive) == 0;
        if (r.aliasWritten)
            return r.alias.t.text.compare(target.t.text, Qt::CaseInsensitive) == 0;
        return r.source.t.text.compare(target.t.text, Qt::CaseInsensitive) == 0;
    }

    void fromList(Cur& c, std::vector<TableRef>& from, bool allowDerived)
    {
        from.push_back(tableRef(c, allowDerived));
        for (;;) {
            std::vector<Node> join;
            if (c.is(TokKind::Comma)) {
                join.push_back(c.take());
            } else {
                size_t k = 0;
                if (c.word("INNER") || c.word("CROSS")) {
                    k = 1;
                } else if (c.word("LEFT") || c.word("RIGHT") || c.word("FULL")) {
                    k = c.word("OUTER", 1) ? 2 : 1;
                }
                // A join hint after the join's type tells the server how to join; the result
                // is the same without it.
                const bool hint = k > 0 && !c.word("CROSS")
                                  && (c.word("HASH", k) || c.word("LOOP", k) || c.word("MERGE", k) || c.word("REMOTE", k));
                if (!c.word("JOIN", hint ? k + 1 : k))
                    break;
                for (size_t j = 0; j < k; ++j)
                    join.push_back(c.take());
                if (hint)
                    ++c.i;
                join.push_back(c.take());
            }
            TableRef r = tableRef(c, allowDerived);
            r.join = std::move(join);
            if (!r.join[0].is(TokKind::Comma) && !r.join[0].word("CROSS")) {
                c.expect("ON");
                r.on = true;
                r.cond = expr(c);
            }
            from.push_back(std::move(r));
        }
    }

    // ---- writing SQLite's tokens (dialect_write.cpp) ---------------------------------------

    void write(const Expr& e, Level& out) { writer.write(e, out); }
    void write(const Select& s, Level& out) { writer.write(s, out); }
    void writeList(const std::vector<Expr>& list, Level& out) { writer.writeList(list, out); }
    void writeFrom(const std::vector<TableRef>& from, Level& out) { writer.writeFrom(from, out); }

    // ---- INSERT, UPDATE, DELETE ----------------------------------------------------------

    // INSERT [INTO] table [(columns)] VALUES (...)[, (...)] | SELECT ...: each value takes its
    // column's type.
    void insert(Cur& c, Level& out)
    {
        c.expect("INSERT");
        c.accept("INTO");
        const Node& n = c.take();
        if (!(n.is(TokKind::Object) || plainName(n)) || n.t.text.startsWith(u'#'))
            notCovered();
        const QString table = nameOf(n);
        written.insert(table.toLower(), writtenOf(n.t));
        aliases.insert(table.toLower(), table);
        out.insert(out.end(), {word("INSERT"), word("INTO"), Node::ident(table)});
        QStringList types;
        if (c.paren()) {
            const Node& cols = c.take();
            Level list;
            for (auto [b, e] : commaRanges(cols.kids)) {
                if (e != b + 1 || !plainName(cols.kids[b]))
                    notCovered();
                if (!list.empty())
                    list.push_back(comma());
                list.push_back(cols.kids[b]);
                types << schema.columnType(table, cols.kids[b].t.text);
            }
            out.push_back(Node::paren(std::move(list)));
        } else {
            types = schema.columnTypes(table);
        }
        if (c.word("SELECT")) {
            Select s = select(c);
            typer.coerce(s);
            // A quoted value takes its column's type as in a VALUES row: a date written as the
            // office writes it is stored as a date, not as the text it was written, which every
            // comparison with stored dates would misread. Where a star stands, no item's column
            // is known.
            for (Core& b : s.branches) {
                const bool starred = std::any_of(b.items.begin(), b.items.end(), [](const Item& it) {
                    return it.e.k == Expr::K::Star ||
                           (it.e.k == Expr::K::Name && !it.e.name.empty() && it.e.name.back().t.text == QLatin1String("*"));
                });
                for (size_t p = 0; !starred && p < b.items.size() && p < static_cast<size_t>(types.size()); ++p)
                    if (b.items[p].e.leaf(TokKind::String))
                        typer.coerceFor(types[static_cast<qsizetype>(p)], b.items[p].e);
            }
            write(s, out);
            return;
        }
        c.expect("VALUES");
        out.push_back(word("VALUES"));
        do {
            if (!c.paren())
                notCovered();
            std::vector<Expr> values = arguments(c.take());
            for (size_t p = 0; p < values.size(); ++p) {
                typer.coerce(values[p]);
                if (p < static_cast<size_t>(types.size()))
                    typer.coerceFor(types[static_cast<qsizetype>(p)], values[p]);
            }
            Level row;
            writeList(values, row);
            out.push_back(Node::paren(std::move(row)));
            if (c.is(TokKind::Comma))
                out.push_back(c.take());
            else
                break;
        } while (true);
    }

    static bool constant(const Expr& e)
    {
        return e.leaf(TokKind::String) || e.leaf(TokKind::Number) || e.leaf(TokKind::Param) || (e.k == Expr::K::Leaf && e.node.word("NULL"));
    }

    const Node& targetName(Cur& c)
    {
        const Node& n = c.take();
        if (!(n.is(TokKind::Object) || plainName(n)) || n.t.text.startsWith(u'#'))
            notCovered();
        return n;
    }

    // The server's `UPDATE x SET ... FROM tbA x JOIN tbB y ON ...` updates the rows of tbA that
    // the FROM clause finds, x being one of its tables (by alias or by name). SQLite's UPDATE
    // ... FROM would join tbA once more and update every row of tbA from any row of the join.
    // So the FROM clause becomes a derived table that gives the target's rowid and the new
    // values, and the update takes them by rowid; a constant stays in place, where the column's
    // type reads it. A target that the FROM clause does not name is joined to it, as SQLite
    // does already. Each value takes its column's type.
    void update(Cur& c, Level& out)
    {
        c.expect("UPDATE");
        const Node target = targetName(c);
        if (c.word("WITH") && c.paren(1))
            c.i += 2;
        c.expect("SET");
        std::vector<std::pair<Node, Expr>> sets;
        do {
            if (c.peek() && plainName(*c.peek()) && c.is(TokKind::Dot, 1))
                c.i += 2; // "alias.col =" is "col =" in SQLite's SET
            if (!(c.peek() && plainName(*c.peek()) && c.peek(1) && c.peek(1)->op("=")))
                notCovered();
            Node column = c.take();
            ++c.i;
            sets.push_back({std::move(column), additive(c)});
        } while (c.is(TokKind::Comma) && (++c.i, true));
        std::vector<TableRef> from;
        if (c.accept("FROM"))
            fromList(c, from, true);
        const bool hasWhere = c.accept("WHERE");
        Expr cond;
        if (hasWhere)
            cond = expr(c);
        size_t found = from.size();
        for (size_t k = 0; k < from.size() && found == from.size(); ++k)
            if (namesRef(target, from[k]))
                found = k;
        const TableRef ref = found < from.size() ? from[found] : named(target, std::nullopt);
        const QString table = ref.table.t.text;
        for (auto& [column, value] : sets) {
            typer.coerce(value);
            typer.coerceFor(schema.columnType(table, column.t.text), value);
        }
        for (TableRef& r : from) {
            if (r.derived)
                typer.coerce(*r.derived);
            if (r.on)
                typer.coerce(r.cond);
        }
        if (hasWhere)
            typer.coerce(cond);
        auto assign = [&](size_t k, Level& to, Level value) {
            if (k)
                to.push_back(comma());
            to.push_back(sets[k].first);
            to.push_back(Node::leaf(TokKind::Op, QStringLiteral("=")));
            to.insert(to.end(), std::make_move_iterator(value.begin()), std::make_move_iterator(value.end()));
        };
        out.push_back(word("UPDATE"));
        if (found == from.size()) {
            writeFrom({ref}, out);
            out.push_back(word("SET"));
            for (size_t k = 0; k < sets.size(); ++k) {
                Level value;
                write(sets[k].second, value);
                assign(k, out, std::move(value));
            }
            if (!from.empty()) {
                out.push_back(word("FROM"));
                writeFrom(from, out);
            }
            if (hasWhere) {
                out.push_back(word("WHERE"));
                write(cond, out);
            }
            return;
        }
        Level select = {word("SELECT"), qualifierOf(ref), dot(), word("rowid"), word("AS"), word("tsql_rowid")};
        out.push_back(ref.table);
        out.push_back(word("SET"));
        int n = 0;
        for (size_t k = 0; k < sets.size(); ++k) {
            Level value;
            if (constant(sets[k].second)) {
                write(sets[k].second, value);
            } else {
                const QString name = QStringLiteral("tsql_v%1").arg(++n);
                select.push_back(comma());
                write(sets[k].second, select);
                select.insert(select.end(), {word("AS"), Node::ident(name)});
                value = {Node::ident(QStringLiteral("tsql_src")), dot(), Node::ident(name)};
            }
            assign(k, out, std::move(value));
        }
        select.push_back(word("FROM"));
        writeFrom(from, select);
        if (hasWhere) {
            select.push_back(word("WHERE"));
            write(cond, select);
        }
        out.insert(out.end(), {word("FROM"), Node::paren(std::move(select)), word("AS"), word("tsql_src"), word("WHERE"), ref.table, dot(),
                               word("rowid"), Node::leaf(TokKind::Op, QStringLiteral("=")), word("tsql_src"), dot(), word("tsql_rowid")});
    }

    // DELETE [FROM] table [WHERE ...]. `DELETE x FROM tbA x JOIN ...` deletes the rows of the
    // target that its FROM clause finds, by rowid; a target the FROM clause does not name takes
    // part in the join under its name.
    void del(Cur& c, Level& out)
    {
        c.expect("DELETE");
        c.accept("FROM");
        const Node target = targetName(c);
        std::optional<Node> alias;
        if (!c.word("FROM") && c.accept("AS")) {
            if (!c.peek() || !plainName(*c.peek()))
                notCovered();
            alias = c.take();
        } else if (c.peek() && plainName(*c.peek())) {
            alias = c.take();
        }
        std::vector<TableRef> from;
        if (!alias && c.accept("FROM"))
            fromList(c, from, true);
        const bool hasWhere = c.accept("WHERE");
        Expr cond;
        if (hasWhere) {
            cond = expr(c);
            typer.coerce(cond);
        }
        for (TableRef& r : from) {
            if (r.derived)
                typer.coerce(*r.derived);
            if (r.on)
                typer.coerce(r.cond);
        }
        out.insert(out.end(), {word("DELETE"), word("FROM")});
        if (from.empty()) {
            writeFrom({named(target, alias)}, out);
            if (hasWhere) {
                out.push_back(word("WHERE"));
                write(cond, out);
            }
            return;
        }
        size_t found = from.size();
        for (size_t k = 0; k < from.size() && found == from.size(); ++k)
            if (namesRef(target, from[k]))
                found = k;
        if (found == from.size()) {
            TableRef t = named(target, std::nullopt);
            if (!from.empty())
                from[0].join = {comma()};
            from.insert(from.begin(), std::move(t));
            found = 0;
        }
        Level select = {word("SELECT"), qualifierOf(from[found]), dot(), word("rowid"), word("FROM")};
        writeFrom(from, select);
        if (hasWhere) {
            select.push_back(word("WHERE"));
            write(cond, select);
        }
        out.insert(out.end(), {from[found].table, word("WHERE"), word("rowid"), word("IN"), Node::paren(std::move(select))});
    }

    // WITH name [(columns)] AS (select), ...: names of no table of the default database, which the statement
    // after them reads.
    void with(Cur& c, Level& out)
    {
        c.expect("WITH");
        out.push_back(word("WITH"));
        do {
            const Node& name = c.take();
            if (!plainName(name))
                notCovered();
            ctes.insert(name.t.text.toLower());
            out.push_back(name);
            if (c.paren()) {
                const Node& cols = c.take();
                for (auto [b, e] : commaRanges(cols.kids))
                    if (e != b + 1 || !plainName(cols.kids[b]))
                        notCovered();
                out.push_back(cols);
            }
            c.expect("AS");
            std::shared_ptr<Select> body = subquery(c.take());
            typer.coerce(*body);
            Level sql;
            write(*body, sql);
            out.push_back(word("AS"));
            out.push_back(Node::paren(std::move(sql)));
            if (c.is(TokKind::Comma))
                out.push_back(c.take());
            else
                break;
        } while (true);
    }

    // ---- DDL -------------------------------------------------------------------------------

    // A column definition of the server: texts compare without regard to case as on the server
    // (COLLATE NOCASE); IDENTITY is SQLite's INTEGER PRIMARY KEY AUTOINCREMENT; a function as
    // default needs parentheses in SQLite.
    Level columnDef(Level def, bool tableHasKey)
    {
        if (def.empty())
            return def;
        if (def[0].word("CONSTRAINT") || def[0].word("PRIMARY") || def[0].word("UNIQUE") || def[0].word("FOREIGN")
            || def[0].word("CHECK")) {
            dropWords(def, {"CLUSTERED", "NONCLUSTERED"});
            return def;
        }
        if (def.size() < 2)
            throw syntaxError(def[0].t.text, text);
        size_t typeEnd = 2;
        if (typeEnd < def.size() && def[typeEnd].kind == Node::Kind::Paren)
            ++typeEnd;
        const QString type = typeText(def, 1, typeEnd);
        checkTypeSize(type);
        Level out = slice(def, 0, typeEnd);
        Level rest = slice(def, typeEnd, def.size());
        dropWords(rest, {"CLUSTERED", "NONCLUSTERED"});
        bool identity = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i].word("IDENTITY")) {
                identity = true;
                const size_t n = i + 1 < rest.size() && rest[i + 1].kind == Node::Kind::Paren ? 2 : 1;
                rest.erase(rest.begin() + static_cast<long>(i), rest.begin() + static_cast<long>(i + n));
                --i;
            } else if (rest[i].word("DEFAULT") && i + 2 < rest.size() && rest[i + 1].is(TokKind::Ident)
                       && rest[i + 2].kind == Node::Kind::Paren) {
                Cur k{rest, i + 1};
                const Expr value = primary(k);
                Level call;
                write(value, call);
                rest.erase(rest.begin() + static_cast<long>(i + 1), rest.begin() + static_cast<long>(i + 3));
                rest.insert(rest.begin() + static_cast<long>(i + 1), Node::paren(std::move(call)));
            }
        }
        if (identity) {
            out = {def[0], Node::ident(QStringLiteral("INTEGER"))};
            bool hasKey = false;
            for (size_t i = 0; i + 1 < rest.size(); ++i)
                if (rest[i].word("PRIMARY") && rest[i + 1].word("KEY")) {
                    rest.insert(rest.begin() + static_cast<long>(i + 2), Node::ident(QStringLiteral("AUTOINCREMENT")));
                    hasKey = true;
                    break;
                }
            if (!hasKey && !tableHasKey) {
                rest.push_back(Node::ident(QStringLiteral("PRIMARY")));
                rest.push_back(Node::ident(QStringLiteral("KEY")));
                rest.push_back(Node::ident(QStringLiteral("AUTOINCREMENT")));
            }
        } else if (isTextType(type)) {
            out.push_back(Node::ident(QStringLiteral("COLLATE")));
            out.push_back(Node::ident(QStringLiteral("NOCASE")));
        }
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }


    // CREATE TABLE / INDEX / VIEW, DROP and ALTER TABLE ... ADD with database-qualified names.
    // Returns false when the statement is no DDL of these kinds.
    bool ddl(Level& l)
    {
        if (l.empty())
            return false;
        const bool create = l[0].word("CREATE");
        if (create && l.size() > 2 && l[1].word("TABLE")) {
            size_t n = 2;
            if (l.size() > 5 && l[2].word("IF") && l[3].word("NOT") && l[4].word("EXISTS"))
                n = 5;
            if (n + 1 >= l.size() || l[n + 1].kind != Node::Kind::Paren)
                throw syntaxError(l[n].t.text, text);
            written.insert(nameOf(l[n]).toLower(), writtenOf(l[n].t));
            l[n] = Node::ident(nameOf(l[n]));
            Level& defs = l[n + 1].kids;
            const auto parts = commaRanges(defs);
            bool tableHasKey = false;
            for (auto [b, e] : parts)
                if (e > b && (defs[b].word("PRIMARY") || (defs[b].word("CONSTRAINT") && e > b + 2 && defs[b + 2].word("PRIMARY"))))
                    tableHasKey = true;
            Level out;
            for (auto [b, e] : parts) {
                if (!out.empty())
                    out.push_back(Node::leaf(TokKind::Comma, QStringLiteral(",")));
                Level def = columnDef(slice(defs, b, e), tableHasKey);
                out.insert(out.end(), def.begin(), def.end());
            }
            defs = std::move(out);
            l.erase(l.begin() + static_cast<long>(n) + 2, l.end()); // "ON [PRIMARY]" and the like
            return true;
        }
        if (create) {
            size_t i = 1;
            dropWords(l, {"CLUSTERED", "NONCLUSTERED"});
            if (i < l.size() && l[i].word("UNIQUE"))
                ++i;
            if (i + 3 < l.size() && l[i].word("INDEX") && l[i + 2].word("ON")) {
                const Node& table = l[i + 3];
                const QString db = table.is(TokKind::Object) ? table.t.db : schema.databases().defaultName();
                l[i + 1] = Node::ident(internalName(db, l[i + 1].t.text));
                l[i + 3] = Node::ident(nameOf(table));
                    return true;
            }
            if (i + 1 < l.size() && l[i].word("TRIGGER")) {
                // A trigger's body is written in SQLite's own words (its statements name their
                // tables without an alias, as SQLite wants there): only the names are mapped.
                std::function<void(Level&)> rename = [&](Level& level) {
                    for (Node& n : level) {
                        if (n.kind == Node::Kind::Paren) {
                            rename(n.kids);
                        } else if (n.is(TokKind::Object)) {
                            written.insert(nameOf(n).toLower(), writtenOf(n.t));
                            n = Node::ident(nameOf(n));
                        }
                    }
                };
                rename(l);
                refuseEngineFunctionsInTrigger(l);
                return true;
            }
            if (i + 2 < l.size() && l[i].word("VIEW")) {
                written.insert(nameOf(l[i + 1]).toLower(), writtenOf(l[i + 1].t));
                l[i + 1] = Node::ident(nameOf(l[i + 1]));
                Cur k{l, i + 2};
                k.expect("AS");
                Select body = select(k);
                if (!k.end())
                    notCovered();
                typer.coerce(body);
                // a computed text column carries the collation, as a table's text column does
                for (Core& b : body.branches)
                    typer.textRuleItems(b);
                l.erase(l.begin() + static_cast<long>(i) + 3, l.end());
                if (const QString types = typer.viewColumnTypes(body); !types.isEmpty())
                    l.push_back(Node::leaf(TokKind::Op, QStringLiteral("/*%1%2*/").arg(QLatin1String(kViewTypesMark), types)));
                write(body, l);
                    return true;
            }
            return false;
        }
        if (l[0].word("DROP") && l.size() > 2 && (l[1].word("TABLE") || l[1].word("VIEW") || l[1].word("INDEX") || l[1].word("TRIGGER"))) {
            size_t n = 2;
            if (l.size() > 4 && l[2].word("IF") && l[3].word("EXISTS"))
                n = 4;
            if (n < l.size()) {
                written.insert(nameOf(l[n]).toLower(), writtenOf(l[n].t));
                l[n] = Node::ident(nameOf(l[n]));
            }
            return true;
        }
        // ALTER INDEX ALL ON t REBUILD re-makes the table's indexes, SQLite's REINDEX of it: an
        // index built before the collation changed is put in the order the collation gives now.
        if (l[0].word("ALTER") && l.size() == 6 && l[1].word("INDEX") && l[2].word("ALL") && l[3].word("ON")
            && l[5].word("REBUILD")) {
            const QString table = nameOf(l[4]);
            written.insert(table.toLower(), writtenOf(l[4].t));
            l = Level{Node::ident(QStringLiteral("REINDEX")), Node::ident(table)};
            return true;
        }
        if (l[0].word("ALTER") && l.size() > 3 && l[1].word("TABLE")) {
            const QString table = nameOf(l[2]);
            written.insert(table.toLower(), writtenOf(l[2].t));
            if (!l[3].word("ADD")) {
                l[2] = Node::ident(table);
                    return true;
            }
            // The server adds several columns in one statement, SQLite one per statement.
            Level out;
            for (auto [b, e] : commaRanges(l, 4)) {
                size_t s = b;
                if (s < e && l[s].word("COLUMN"))
                    ++s;
                if (!out.empty())
                    out.push_back(Node::leaf(TokKind::Semicolon, QStringLiteral(";")));
                out.push_back(Node::ident(QStringLiteral("ALTER")));
                out.push_back(Node::ident(QStringLiteral("TABLE")));
                out.push_back(Node::ident(table));
                out.push_back(Node::ident(QStringLiteral("ADD")));
                out.push_back(Node::ident(QStringLiteral("COLUMN")));
                Level def = columnDef(slice(l, s, e), true);
                out.insert(out.end(), def.begin(), def.end());
            }
            l = std::move(out);
            return true;
        }
        return false;
    }
};

} // namespace
} // namespace grammar

bool translateByGrammar(const Level& statement, Schema& schema, const QString& text, QHash<QString, QString>& written, Level& out, bool& ddl)
{
    using namespace grammar;
    if (statement.empty())
        return false;
    QHash<QString, QString> names;
    Grammar g{schema, text, names, {}, {}, 0, 0, {}};
    Cur c{statement, 0, false};
    Level sql;
    try {
        if (c.word("CREATE") || c.word("DROP") || c.word("ALTER")) {
            sql = statement;
            if (!g.ddl(sql))
                return false;
            ddl = true;
            for (auto it = names.cbegin(); it != names.cend(); ++it)
                written.insert(it.key(), it.value());
            out = std::move(sql);
            return true;
        }
        if (c.word("WITH"))
            g.with(c, sql);
        if (c.word("SELECT")) {
            Select s = g.select(c);
            g.typer.coerce(s);
            g.writer.unnamedBlank = true;
            g.write(s, sql);
        } else if (c.word("INSERT")) {
            g.insert(c, sql);
        } else if (c.word("UPDATE")) {
            g.update(c, sql);
        } else if (c.word("DELETE")) {
            g.del(c, sql);
        } else {
            return false;
        }
        if (c.word("OPTION") && c.paren(1)) // query hints mean nothing here
            c.i += 2;
        while (c.is(TokKind::Semicolon))
            ++c.i;
        if (!c.end())
            notCovered();
    } catch (const NotCovered& e) {
        if (e.end)
            throw db::Error(QStringLiteral("Incorrect syntax near the end of the statement.\n%1").arg(text), 102);
        const bool asWritten = (e.near.kind == TokKind::String || e.near.kind == TokKind::Object) && e.near.end > e.near.pos;
        throw syntaxError(asWritten ? text.mid(e.near.pos, e.near.end - e.near.pos) : e.near.text, text);
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        written.insert(it.key(), it.value());
    out = std::move(sql);
    return true;
}

} // namespace server::dialect
