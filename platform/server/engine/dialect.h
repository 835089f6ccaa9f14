#pragma once
#include "platform/db/value.h"
#include "platform/server/engine/functions.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// The hospital server's statement dialect, translated into SQLite.
//
// Storage names: the databases of one server share one SQLite file, so a table `Sales..tbOrder`
// (also written `SALES..tbOrder`, `Sales.dbo.tbOrder`, `[Sales]..[tbOrder]`) is the SQLite table
// `Sales__tbOrder`: the database's own spelling (Databases), two underscores, the object's name.
// SQLite compares names without regard to ASCII case, which gives the server's case-insensitive
// names for free. A name without a database belongs to the server's default database. Index
// names get the same prefix, since SQLite's index names are file-wide.
//
// Functions of the registry become SQLite functions named the same way (`Sales__fnTotal`).
namespace server::dialect {

enum class TokKind { Ident, String, Number, Param, Var, Op, LParen, RParen, Comma, Dot, Semicolon, Object };

struct Token {
    TokKind kind = TokKind::Op;
    QString text;   // identifier name (no brackets), string value (unescaped), operator text
    int pos = 0;    // where the token starts in the statement text
    int end = 0;    // one past its end
    bool quoted = false; // identifier written in brackets or double quotes
    QString db;     // Object: canonical database name
    int lit = -1;   // String: its place among the text's quoted texts (see Shape)
    int num = -1;   // Number: its place among the text's numbers (see Shape)
};

// The databases a server holds, as its owner named them when opening it, and the one a name
// written without a database belongs to.
class Databases {
public:
    Databases() = default;
    // The default as the names spell it; empty when it is none of them.
    Databases(QStringList names, const QString& defaultName) : m_names(std::move(names)), m_default(canonical(defaultName)) {}
    // The name as the server spells it: `canonical("SALES")` gives "Sales" for a server holding
    // Sales; an empty text for a database it does not hold.
    QString canonical(const QString& name) const
    {
        for (const QString& n : m_names)
            if (name.compare(n, Qt::CaseInsensitive) == 0)
                return n;
        return QString();
    }
    const QString& defaultName() const { return m_default; }
    const QStringList& names() const { return m_names; }

private:
    QStringList m_names;
    QString m_default;
};

QString internalName(const QString& db, const QString& object);

// Splits a text into its tokens; throws db::Error on an unclosed quotation mark or a character
// that cannot start a token, and the time-out error once `limit` has passed.
std::vector<Token> tokenize(const QString& text, tsql::TimeLimit* limit = nullptr);

// The statements of a text: split at top-level ";" (and at lines that say only GO). Database
// names are resolved against `databases`: `db..name` / `db.dbo.name` / `dbo.name` become one
// Object token (`dbo.name` in the default database).
std::vector<std::vector<Token>> statements(const QString& text, const Databases& databases, tsql::TimeLimit* limit = nullptr);

// A text's shape: the text with each quoted text emptied ('' or N''; one that holds a "["
// becomes '[', since that decides how its LIKE runs) and each number written as 0 (00.00 for
// 1.50: a 0 more than its figures before the point, one per decimal; 0e0 for one with an
// exponent; 0 and one per figure for an integer past an int's range: its form decides its
// type), and the
// quoted texts' values and the numbers in the order the tokenizer numbers them (Token::lit,
// Token::num). Texts of one shape translate alike but for their quoted texts and numbers,
// which the translation binds as parameters where they are values. Nullopt for a text whose
// quotation mark is not closed or that tokenize refuses.
struct Shape {
    QString key;
    std::vector<QString> literals;
    std::vector<QString> numbers;
};
std::optional<Shape> shapeOf(const QString& text);
// The same into `shape`, whose buffers it reuses where no one else holds them; false where the
// other gives nullopt (`shape` then holds no meaning).
bool shapeOf(const QString& text, Shape& shape);

// A name in SQLite's double quotes, doubled quotes inside.
QString quoteName(const QString& name);

// What the translator needs to know about the database.
class Schema {
public:
    virtual ~Schema() = default;
    // Declared type of a column, lower case ("varchar(10)", "datetime"); empty when unknown.
    virtual QString columnType(const QString& internalTable, const QString& column) = 0;
    // The columns' declared types in table order (for INSERT without a column list).
    virtual QStringList columnTypes(const QString& internalTable) = 0;
    // The SQLite name of the registry's function, registering it on first use; empty when the
    // registry has no such function.
    virtual QString functionName(const QString& db, const QString& name) = 0;
    // The request's time limit, which a long translation honours; none when null.
    virtual tsql::TimeLimit* timeLimit() { return nullptr; }
    // While the schema files are applied: they were written against the engine's own CHAR,
    // which answers every code point (a landed file's text cannot change).
    virtual bool applyingSchemaFiles() const { return false; }
    // The server's databases: a name written without one belongs to the default.
    virtual const Databases& databases() const = 0;
};

// A call of a stored procedure, as the text wrote it.
struct Call {
    QString database, name; // resolved (database canonical)
    QString written;        // the name as the text wrote it, for messages
    std::vector<db::Value> args;
    std::vector<QString> argNames; // "@x" for named arguments, empty for positional ones
    std::vector<int> argParams;    // n for an argument written `?` (the n-th bound value), else 0
    std::vector<int> argLiterals;  // the quoted text's number (Shape::literals) for a quoted argument, else -1
};

// A quoted text of the statement bound as a parameter: the texts (one, or several that `+`
// joins) and how the value meets its column.
// Written: a number written in the statement, `literals` holding its place among the text's
// numbers (Shape::numbers); it binds as SQLite reads it written.
struct Bind {
    enum class As { Text, Date, Number, Bit, Written } as = As::Text;
    std::vector<int> literals;
};

struct Piece {
    enum class Kind { Sql, Call, Begin, Commit, Rollback } kind = Kind::Sql;
    QString sql;   // SQLite text (Kind::Sql)
    Call call;     // Kind::Call
    bool ddl = false;
    QHash<QString, QString> written; // lower-case SQLite table name -> the name as written
    // Parameter `?(bindBase + 1 + i)` of `sql` takes binds[i].
    int bindBase = 0;
    std::vector<Bind> binds;
    // Quoted texts written into `sql` as they are (a result column's name shows them): the
    // translation holds only for texts with these values.
    std::vector<std::pair<int, QString>> fixed;
    // Numbers the translation did not bind (a position in ORDER BY, a TOP, a type's length, a
    // procedure's argument, a result column's name): it holds only for texts with these numbers.
    std::vector<std::pair<int, QString>> fixedNumbers;
};

// Translates one statement (tokens from `statements`). `text` is the statement's whole text,
// for messages. `params` counts the `?` placeholders seen so far in the text; they become
// numbered parameters so that the translation may move them. With `bindBase` >= 0 the quoted texts
// become parameters numbered after it (it must be at least the text's count of `?`); with -1
// they stay written in the SQL (DDL does so always). With `bindNumbers` the numbers that are
// values become parameters too (Bind::As::Written); every other number is listed in
// Piece::fixedNumbers.
Piece translate(const std::vector<Token>& tokens, const QString& text, Schema& schema, int& params, int bindBase = -1,
                bool bindNumbers = false);

// The value a Bind gives for the quoted texts of a text of the piece's shape; throws the
// server's conversion errors.
db::Value bindValue(const Bind& bind, const std::vector<QString>& literals);

// A number written in a statement as SQLite reads it: an integer that fits 64 bits is that
// integer (`value`); any other is a real, which SQLite converts itself (Bind::As::Written).
bool integerNumber(const QString& written, qint64* value);

// Deepest nesting of brackets and CASE a statement may have.
inline constexpr int kMaxNesting = 1000;
// Highest expression tree a translation may hand SQLite, counted through its subqueries (see
// expressionHeight in dialect.cpp): SQLite walks a tree by recursion on the stack.
inline constexpr int kMaxExpressionHeight = 1000;

// Kinds of declared column types, for reading values back and for coercing what is stored.
enum class TypeClass { None, Text, Date, Money, Bit, Int, Float };
// The comment a translated CREATE VIEW carries its computed columns' types in:
// "/*<mark>Name=money;Other=int*/", right after its AS.
inline constexpr const char* kViewTypesMark = "column types: ";
// The types of that comment in a view's stored SQL, lower-case column -> type.
QHash<QString, QString> viewColumnTypes(const QString& viewSql);
TypeClass typeClass(const QString& declaredType);

} // namespace server::dialect
