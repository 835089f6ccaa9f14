#pragma once
// The translator's inside, shared by its files: the tokenizer (dialect_tokens.cpp), the tree
// of brackets and CASE a statement is first read into (dialect_parse.cpp), the grammar that
// reads that tree into a syntax tree (dialect_grammar.cpp, its types dialect_types.cpp), the
// writer of SQLite's tokens from it (dialect_write.cpp), the SQL text written from those
// tokens (dialect_emit.cpp) and the front (dialect.cpp). Not for use elsewhere; dialect.h is
// the interface.
#include "platform/db/error.h"
#include "platform/server/engine/dialect.h"
#include <QSet>
#include <cstdint>
#include <utility>
#include <vector>

namespace server::dialect {

db::Error syntaxError(const QString& near, const QString& text);

bool isWord(const Token& t, const char* upperWord);

// ---- the tree of brackets -------------------------------------------------------------
// Parentheses and CASE ... END become nodes of their own: the brackets are matched and their
// depth capped before the grammar reads a level, and the tokens the grammar writes keep the
// same form for the emitter.

struct Node {
    enum class Kind { Leaf, Paren, Case } kind = Kind::Leaf;
    Token t;
    std::vector<Node> kids;
    // A quoted text of the statement (String, or the Number it became): the texts it stands
    // for, how it meets its column, and whether it must stay written in the SQL.
    std::vector<int> lits;
    Bind::As as = Bind::As::Text;
    bool fixedLit = false;
    // A number of the statement standing as a value, which may be bound (Token::num); a number
    // SQLite reads for itself (an ORDER BY position, a TOP) is not.
    bool valueNumber = false;

    static Node leaf(TokKind k, const QString& text)
    {
        Node n;
        n.t.kind = k;
        n.t.text = text;
        return n;
    }
    static Node ident(const QString& name) { return leaf(TokKind::Ident, name); }
    static Node paren(std::vector<Node> kids)
    {
        Node n;
        n.kind = Kind::Paren;
        n.t.kind = TokKind::LParen;
        n.kids = std::move(kids);
        return n;
    }
    bool is(TokKind k) const { return kind == Kind::Leaf && t.kind == k; }
    bool word(const char* w) const { return kind == Kind::Leaf && isWord(t, w); }
    bool op(const char* o) const { return is(TokKind::Op) && t.text == QLatin1String(o); }
};

using Level = std::vector<Node>;

// Where the quoted texts of the statement go: parameters numbered after `base`, or (no
// Emit) written into the SQL.
struct Emit {
    bool inlineAll = false; // every quoted text written into the SQL, none bound
    int base = 0;
    std::vector<Bind>* binds = nullptr;
    std::vector<std::pair<int, QString>>* fixed = nullptr;
    const QHash<int, QString>* values = nullptr; // each quoted text's value
    // The statement's numbers as written (by Token::num), when they are bound; null: written.
    const QHash<int, QString>* numbers = nullptr;
};

// ---- tokens ---------------------------------------------------------------------------

// Words that end an expression operand.
const QSet<QString>& keywords();

bool isKeyword(const Node& n);

// Brackets and CASE nest at most kMaxNesting deep: a deeper text is refused as the server
// refuses it, rather than running the process out of stack here or in SQLite.
Level buildLevel(const std::vector<Token>& toks, size_t& i, const QString& text, int closer /*0 none,1 paren,2 case*/, int depth, tsql::TimeLimit* limit);

// Splits a level at its top-level commas into [begin, end) ranges.
std::vector<std::pair<size_t, size_t>> commaRanges(const Level& l, size_t from = 0, size_t to = SIZE_MAX);

Level slice(const Level& l, size_t b, size_t e);

// "Sales..sp_X 'a', 2, NULL" (with or without exec): the arguments as values. A quoted
// argument is a text, a bare number a number, NULL is Null, DEFAULT leaves the declared default.
// A procedure named without a database is the default database's.
Call parseCall(const std::vector<Token>& toks, const QString& text, const QString& defaultDatabase);

void emitSql(const Level& level, QString& out, Emit* sink = nullptr);

// ---- shared by the front and the grammar -----------------------------------------------

// The text of a type written in a statement ("varchar(10)").
QString typeText(const Level& l, size_t b, size_t e);
// The server's bookkeeping (talmeron_...), which belongs to no database.
bool ownTable(const QString& name);
// A quoted date or number as the server reads it where it meets a column of that type.
QString dateLiteral(const QString& text);
db::Value numberLiteral(const QString& text);
// 'true' and 'false' as well as numbers, as a bit column reads them.
db::Value bitLiteral(const QString& text);
// Every quoted text of the level stays written in the SQL.
void markFixed(Level& l);
// Every number of the level stays written in the SQL.
void keepNumbersWritten(Level& l, size_t from = 0);

// The grammar (dialect_grammar.cpp): SELECT, INSERT, UPDATE, DELETE and the DDL of the schema
// files read into a syntax tree and written back as SQLite's level; `ddl` tells a DDL statement.
// Throws the server's syntax error where the statement leaves the grammar; false for a
// statement that begins with no word the grammar reads.
bool translateByGrammar(const Level& statement, Schema& schema, const QString& text, QHash<QString, QString>& written, Level& out, bool& ddl);

} // namespace server::dialect
