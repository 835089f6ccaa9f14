// Tokens into the tree of brackets and CASE that the grammar reads, and the calls of
// procedures.
#include "platform/server/engine/dialect_tree.h"
#include <sqlite3.h>

namespace server::dialect {

namespace {

// ---- procedure calls ----------------------------------------------------------------------

db::Value numberValue(const QString& text, bool negative)
{
    bool ok = false;
    if (!text.contains(u'.') && !text.contains(u'e', Qt::CaseInsensitive)) {
        const qint64 i = text.toLongLong(&ok);
        if (ok)
            return db::Value(negative ? -i : i);
    }
    const double d = text.toDouble(&ok);
    return db::Value(negative ? -d : d);
}

} // namespace

// Words that end an expression operand.
const QSet<QString>& keywords()
{
    static const QSet<QString> k = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "ON", "AS", "SET", "VALUES", "GROUP", "ORDER", "BY",
        "HAVING", "UNION", "ALL", "DISTINCT", "TOP", "LIKE", "BETWEEN", "IN", "IS", "JOIN", "INNER", "LEFT",
        "RIGHT", "OUTER", "CROSS", "FULL", "LIMIT", "OFFSET", "ASC", "DESC", "INTO", "INSERT", "UPDATE",
        "DELETE", "EXISTS", "ESCAPE", "WHEN", "THEN", "ELSE", "END", "CASE", "COLLATE", "WITH", "EXCEPT",
        "INTERSECT", "CREATE", "TABLE", "INDEX", "VIEW", "DROP", "ALTER", "ADD", "PRIMARY", "KEY", "UNIQUE",
        "DEFAULT", "CONSTRAINT", "REFERENCES", "FOREIGN", "CHECK", "OPTION", "GLOB", "USING", "NATURAL",
        "RECURSIVE", "PERCENT", "OUTPUT"};
    return k;
}

bool isKeyword(const Node& n)
{
    return n.kind == Node::Kind::Leaf && n.t.kind == TokKind::Ident && !n.t.quoted
           && keywords().contains(n.t.text.toUpper());
}

// Brackets and CASE nest at most kMaxNesting deep: a deeper text is refused as the server
// refuses it, rather than running the process out of stack here or in SQLite.
Level buildLevel(const std::vector<Token>& toks, size_t& i, const QString& text, int closer /*0 none,1 paren,2 case*/,
                 int depth, tsql::TimeLimit* limit)
{
    Level level;
    if (depth == 0)
        level.reserve(toks.size() - i); // the statement's own level holds most of its tokens
    while (i < toks.size()) {
        if (limit && i % 4096 == 0 && limit->passed())
            throw db::Error(QStringLiteral("Query timeout expired"), db::kTimeout);
        const Token& t = toks[i];
        if (t.kind == TokKind::RParen) {
            if (closer != 1)
                throw syntaxError(QStringLiteral(")"), text);
            ++i;
            return level;
        }
        if (closer == 2 && isWord(t, "END")) {
            ++i;
            return level;
        }
        const bool paren = t.kind == TokKind::LParen;
        if (paren || isWord(t, "CASE")) {
            if (depth >= kMaxNesting)
                throw syntaxError(t.text, text);
            Node n;
            n.kind = paren ? Node::Kind::Paren : Node::Kind::Case;
            n.t = t;
            ++i;
            n.kids = buildLevel(toks, i, text, paren ? 1 : 2, depth + 1, limit);
            // ((x)) is (x): SQLite's parser has a shallow stack of its own.
            if (paren && n.kids.size() == 1 && n.kids[0].kind == Node::Kind::Paren) {
                Node inner = std::move(n.kids[0]);
                n = std::move(inner);
            }
            level.push_back(std::move(n));
            continue;
        }
        Node n;
        n.t = t;
        if (t.kind == TokKind::String && t.lit >= 0)
            n.lits.push_back(t.lit);
        level.push_back(std::move(n));
        ++i;
    }
    if (closer != 0)
        throw syntaxError(toks.empty() ? QString() : toks.back().text, text);
    return level;
}

// Splits a level at its top-level commas into [begin, end) ranges.
std::vector<std::pair<size_t, size_t>> commaRanges(const Level& l, size_t from, size_t to)
{
    std::vector<std::pair<size_t, size_t>> r;
    to = std::min(to, l.size());
    size_t s = from;
    for (size_t i = from; i < to; ++i)
        if (l[i].is(TokKind::Comma)) {
            r.push_back({s, i});
            s = i + 1;
        }
    if (s < to || !r.empty())
        r.push_back({s, to});
    return r;
}

Level slice(const Level& l, size_t b, size_t e) { return Level(l.begin() + static_cast<long>(b), l.begin() + static_cast<long>(e)); }

// "Sales..sp_X 'a', 2, NULL" (with or without exec): the arguments as values. A quoted
// argument is a text, a bare number a number, NULL is Null, DEFAULT leaves the declared default.
Call parseCall(const std::vector<Token>& toks, const QString& text, const QString& defaultDatabase)
{
    size_t i = 0;
    if (isWord(toks[0], "EXEC") || isWord(toks[0], "EXECUTE"))
        ++i;
    if (i >= toks.size())
        throw syntaxError(toks.back().text, text);
    const Token& name = toks[i];
    if (name.kind != TokKind::Object && name.kind != TokKind::Ident)
        throw syntaxError(name.text, text);
    Call call;
    call.database = name.kind == TokKind::Object ? name.db : defaultDatabase;
    call.name = name.text;
    call.written = text.mid(name.pos, name.end - name.pos);
    ++i;
    while (i < toks.size()) {
        QString argName;
        if (toks[i].kind == TokKind::Var && i + 1 < toks.size() && toks[i + 1].kind == TokKind::Op && toks[i + 1].text == u"=") {
            argName = toks[i].text;
            i += 2;
        }
        if (i >= toks.size())
            throw syntaxError(toks.back().text, text);
        const Token& t = toks[i];
        db::Value v;
        int param = 0;
        int literal = -1;
        if (t.kind == TokKind::String) {
            v = db::Value(t.text);
            literal = t.lit;
        } else if (t.kind == TokKind::Number) {
            v = numberValue(t.text, false);
        } else if (t.kind == TokKind::Op && (t.text == u"-" || t.text == u"+") && i + 1 < toks.size()
                   && toks[i + 1].kind == TokKind::Number) {
            ++i;
            v = numberValue(toks[i].text, t.text == u"-");
        } else if (t.kind == TokKind::Param) {
            param = t.text.mid(1).toInt();
        } else if (isWord(t, "NULL")) {
            v = db::Value::null();
        } else if (isWord(t, "DEFAULT")) {
            v = db::Value();
        } else if (t.kind == TokKind::Ident && !t.quoted) {
            v = db::Value(t.text); // the server takes a bare word as a text argument
        } else {
            throw syntaxError(t.text, text);
        }
        ++i;
        if (i < toks.size() && (isWord(toks[i], "OUTPUT") || isWord(toks[i], "OUT")))
            ++i;
        call.args.push_back(v);
        call.argNames.push_back(argName);
        call.argParams.push_back(param);
        call.argLiterals.push_back(literal);
        if (i < toks.size()) {
            if (toks[i].kind != TokKind::Comma)
                throw syntaxError(toks[i].text, text);
            ++i;
            if (i >= toks.size())
                throw syntaxError(QStringLiteral(","), text);
        }
    }
    return call;
}

} // namespace server::dialect
