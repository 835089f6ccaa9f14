// The translator's front: a text's statements sorted into procedure calls, transactions and
// SQL; the SQL read by the grammar (dialect_grammar.cpp) and written by the emitter, its quoted
// texts bound.
#include "platform/server/engine/dialect_tree.h"
#include "platform/db/error.h"
#include "platform/server/engine/functions.h"
#include <QSet>
#include <cmath>

namespace server::dialect {

namespace {

// A statement with more quoted texts than this keeps them written in its SQL.
constexpr qsizetype kMaxBoundTexts = 2000;

} // namespace

QString typeText(const Level& l, size_t b, size_t e)
{
    QString s;
    emitSql(Level(l.begin() + static_cast<long>(b), l.begin() + static_cast<long>(e)), s);
    return s.simplified();
}

// The server's bookkeeping belongs to no database. SQLite's own tables (sqlite_master, the
// pragma_... tables, sqlite_stmt) are no names of the server's: like any name a database does
// not have, they end as "Invalid object name" rather than show the engine and the file's path.
bool ownTable(const QString& name)
{
    return name.startsWith(QLatin1String("talmeron_"), Qt::CaseInsensitive);
}

// A quoted date as the server reads it, in the stored form.
QString dateLiteral(const QString& text)
{
    const auto d = tsql::parseDate(text);
    if (!d)
        throw db::Error(QStringLiteral("Conversion failed when converting date and/or time from character string."), 241);
    return tsql::isoText(*d);
}

// A quoted number as the server reads it where it meets a number column: ' 250.5' is 250.5
// and '' is 0.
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

db::Value bitLiteral(const QString& text)
{
    const QString s = text.trimmed();
    if (s.compare(u"true", Qt::CaseInsensitive) == 0)
        return db::Value(std::int64_t(1));
    if (s.compare(u"false", Qt::CaseInsensitive) == 0)
        return db::Value(std::int64_t(0));
    const db::Value n = numberLiteral(s);
    return db::Value(std::int64_t(n.toDouble() != 0 ? 1 : 0));
}

void markFixed(Level& l)
{
    for (Node& n : l) {
        n.fixedLit = true;
        markFixed(n.kids);
    }
}

void keepNumbersWritten(Level& l, size_t from)
{
    for (size_t i = from; i < l.size(); ++i) {
        l[i].valueNumber = false;
        keepNumbersWritten(l[i].kids);
    }
}

bool integerNumber(const QString& written, qint64* value)
{
    for (QChar c : written)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    bool ok = false;
    const qint64 v = written.toLongLong(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

QHash<QString, QString> viewColumnTypes(const QString& viewSql)
{
    QHash<QString, QString> types;
    const QString open = QStringLiteral("/*") + QLatin1String(kViewTypesMark);
    const qsizetype at = viewSql.indexOf(open);
    if (at < 0)
        return types;
    const qsizetype end = viewSql.indexOf(QLatin1String("*/"), at);
    if (end < 0)
        return types;
    const QString list = viewSql.mid(at + open.size(), end - at - open.size());
    for (const QString& entry : list.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq > 0)
            types.insert(entry.left(eq).toLower(), entry.mid(eq + 1).toLower());
    }
    return types;
}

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

namespace {

// How high SQLite's expression tree for a level of the translation can be, at most. The level
// is cut at commas and clause words into expressions; an expression is read by the precedence
// of its operators, a chain of k operators of one precedence standing k nodes over the highest
// of its operands (SQLite builds chains left-deep); a bracket (a call's arguments, a subquery,
// a list) or CASE stands one node over what it holds. A subquery counts once, where it stands.
// SQLite's own count adds a subquery's height again for every subquery around it, which refused
// subqueries nested some forty deep; the project's SQLite is built with that count out of reach
// (CMakeLists.txt), and this one, which follows the stack SQLite actually uses, takes its place.
// Where it cannot tell (BETWEEN's AND, NOT IN), it counts a node more, never less.
int expressionHeight(const Level& level);

int precedence(const Node& n, bool operandBefore)
{
    if (n.kind != Node::Kind::Leaf)
        return -1;
    if (n.t.kind == TokKind::Op) {
        const QString& o = n.t.text;
        if (!operandBefore) // a sign, read with its operand
            return -1;
        if (o == u"=" || o == u"==" || o == u"<>" || o == u"!=" || o == u"<" || o == u">" || o == u"<=" || o == u">=")
            return 3;
        if (o == u"&" || o == u"|" || o == u"<<" || o == u">>")
            return 4;
        if (o == u"+" || o == u"-")
            return 5;
        if (o == u"*" || o == u"/" || o == u"%")
            return 6;
        if (o == u"||")
            return 7;
        return -1;
    }
    if (n.t.kind != TokKind::Ident || n.t.quoted)
        return -1;
    static const QHash<QString, int> words = {{"OR", 0},      {"AND", 1},    {"NOT", 3},     {"IS", 3},    {"IN", 3},
                                              {"LIKE", 3},    {"GLOB", 3},   {"BETWEEN", 3}, {"ESCAPE", 3}, {"MATCH", 3},
                                              {"REGEXP", 3},  {"ISNULL", 3}, {"NOTNULL", 3}, {"COLLATE", 8}};
    return words.value(n.t.text.toUpper(), -1);
}

int operandHeight(const Level& l, size_t b, size_t e)
{
    int nodes = 0, inner = 0;
    for (size_t i = b; i < e; ++i) {
        const Node& n = l[i];
        if (n.kind != Node::Kind::Leaf)
            inner = std::max(inner, 1 + expressionHeight(n.kids));
        else if (n.t.kind == TokKind::Op || n.t.kind == TokKind::Dot || isWord(n.t, "EXISTS") || isWord(n.t, "NOT"))
            ++nodes; // a sign, a name's qualifier, EXISTS
    }
    return e > b ? nodes + std::max(1, inner) : 0;
}

int rangeHeight(const Level& l, size_t b, size_t e, int level)
{
    if (level > 8)
        return operandHeight(l, b, e);
    if (level == 2) { // NOT before an expression
        int nots = 0;
        while (b < e && isWord(l[b].t, "NOT") && l[b].kind == Node::Kind::Leaf) {
            ++b;
            ++nots;
        }
        return nots + rangeHeight(l, b, e, 3);
    }
    int operators = 0, highest = 0;
    size_t from = b;
    bool operandBefore = false;
    for (size_t i = b; i < e; ++i) {
        const int p = precedence(l[i], operandBefore);
        if (p == level) {
            ++operators;
            highest = std::max(highest, rangeHeight(l, from, i, level + 1));
            from = i + 1;
        }
        // After an operator (or NOT, IS, ...) a sign is a sign.
        operandBefore = !(l[i].kind == Node::Kind::Leaf && (l[i].t.kind == TokKind::Op || precedence(l[i], true) >= 0));
    }
    return operators + std::max(highest, rangeHeight(l, from, e, level + 1));
}

int expressionHeight(const Level& level)
{
    int highest = 0;
    size_t from = 0;
    for (size_t i = 0; i <= level.size(); ++i) {
        const bool cut = i == level.size() || level[i].is(TokKind::Comma)
                         || (isKeyword(level[i]) && precedence(level[i], true) < 0 && !isWord(level[i].t, "NOT")
                             && !isWord(level[i].t, "EXISTS"));
        if (!cut)
            continue;
        highest = std::max(highest, rangeHeight(level, from, i, 0));
        from = i + 1;
    }
    return highest;
}

} // namespace

namespace {

Piece translateStatement(const std::vector<Token>& tokens, const QString& text, Schema& schema, int& params, int bindBase,
                         bool bindNumbers)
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
        piece.call = parseCall(toks, text, schema.databases().defaultName());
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
        piece.call = parseCall(toks, text, schema.databases().defaultName());
        return piece;
    }

    size_t at = 0;
    const Level statement = buildLevel(toks, at, text, 0, 0, schema.timeLimit());
    Level top;
    if (!translateByGrammar(statement, schema, text, piece.written, top, piece.ddl))
        throw syntaxError(first.text, text);
    if (tsql::TimeLimit* limit = schema.timeLimit(); limit && limit->passed())
        throw db::Error(QStringLiteral("Query timeout expired"), db::kTimeout);
    if (expressionHeight(top) > kMaxExpressionHeight)
        throw db::Error(QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.\n%1")
                            .arg(text.left(200)),
                        191);
    if (bindBase >= 0 && !piece.ddl) {
        QHash<int, QString> values;
        for (const Token& t : tokens)
            if (t.kind == TokKind::String && t.lit >= 0)
                values.insert(t.lit, t.text);
        // A statement with a great many quoted texts (a long IN-list) keeps them written: it
        // is seldom sent twice, and SQLite takes only so many parameters.
        QHash<int, QString> numbers;
        if (bindNumbers)
            for (const Token& t : tokens)
                if (t.kind == TokKind::Number && t.num >= 0 && (!integerNumber(t.text, nullptr) || integerNumber(t.text, &(qint64&)*std::make_unique<qint64>())))
                    numbers.insert(t.num, t.text);
        Emit sink{values.size() > kMaxBoundTexts, bindBase, &piece.binds, &piece.fixed, &values,
                  values.size() + numbers.size() > kMaxBoundTexts || numbers.isEmpty() ? nullptr : &numbers};
        piece.bindBase = bindBase;
        emitSql(top, piece.sql, &sink);
    } else {
        emitSql(top, piece.sql);
    }
    return piece;
}

} // namespace

Piece translate(const std::vector<Token>& tokens, const QString& text, Schema& schema, int& params, int bindBase, bool bindNumbers)
{
    Piece piece = translateStatement(tokens, text, schema, params, bindBase, bindNumbers);
    // Whatever number the translation did not bind, it holds for that number only.
    QSet<int> bound;
    for (const Bind& b : piece.binds)
        if (b.as == Bind::As::Written)
            bound.insert(b.literals.front());
    for (const Token& t : tokens)
        if (t.kind == TokKind::Number && t.num >= 0 && !bound.contains(t.num))
            piece.fixedNumbers.push_back({t.num, t.text});
    return piece;
}

db::Value bindValue(const Bind& bind, const std::vector<QString>& literals)
{
    QString text;
    for (int lit : bind.literals)
        if (lit >= 0 && static_cast<size_t>(lit) < literals.size())
            text += literals[static_cast<size_t>(lit)];
    switch (bind.as) {
    // A number kept as the statement wrote it is bound as that text.
    case Bind::As::Text:
    case Bind::As::Written: break;
    case Bind::As::Date: return db::Value(dateLiteral(text));
    case Bind::As::Number: return numberLiteral(text);
    case Bind::As::Bit: return bitLiteral(text);
    }
    return db::Value(std::move(text));
}

} // namespace server::dialect
