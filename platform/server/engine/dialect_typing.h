#pragma once
// The type pass of the grammar (dialect_grammar.cpp): the server's type of each expression of a
// statement read into its syntax tree, and the tree rewritten where values meet as the server
// has them meet (a quoted date meeting a date column, a text meeting a number, the text rule's
// comparisons, CONVERT and CAST, arithmetic with its result's type, UNION's columns). The rules
// of the types themselves are dialect_types.h; this pass applies them to the tree. Inside the
// translator only, as dialect_syntax.h is.
#include "platform/server/engine/dialect_syntax.h"
#include "platform/server/engine/dialect_types.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

namespace server::dialect::grammar {

// The pass over one statement. It reads the statement's tables as the grammar has named them
// so far (`aliases`: lower alias or table name -> SQLite table name; `derivedTables`: lower
// alias -> its select) and writes through the grammar's writer.
struct Typing {
    Schema& schema;
    const QString& text;
    const QHash<QString, QString>& aliases;
    const QHash<QString, std::shared_ptr<Select>>& derivedTables;
    Writer& writer;
    QSet<const Select*> typing{}; // derived tables whose column types are being worked out

    void write(const Expr& e, Level& out) { writer.write(e, out); }

    // ---- dates and numbers meeting typed columns -----------------------------------------
    QString columnTypeOf(const QString& qualifier, const QString& column);
    static bool isDateType(const QString& declared);
    bool dateTyped(const Expr& e);
    void coerceDate(Expr& e);
    void coerceNumber(Expr& e);
    void coerceFor(const QString& declared, Expr& e);
    static bool isExpression(const Expr& e);

    // ---- the server's types (dialect_types.h holds the rules) -------------------------------
    SqlType typeOf(const Expr& e);
    QString viewColumnTypes(const Select& body);
    SqlType derivedColumnType(const Select& s, const QString& column);
    SqlType unionColumnType(const Select& s, size_t i);
    SqlType callType(const Expr& e);
    bool typedColumn(const Expr& e);
    void textRule(Expr& e);
    static void wrap(Expr& e, const char* name, std::vector<Expr> more = {});
    static Expr numberLeaf(int n);
    void coerceBit(Expr& e);
    bool textMeetsNumber(Expr& text, const SqlType& tt, const SqlType& other);
    QString conversionSource(const Expr& value);
    void coerceCall(Expr& e);
    void convertTo(Expr& e, const SqlType& whole);
    bool nationalLiteral(const Node& n) const;
    void coerceArith(Expr& e);
    int fixedColumnLength(const Expr& e);
    void padFixedPattern(Expr& e);
    bool nationalText(const Expr& e);
    void likeAsServer(Expr& e);
    void coerce(Expr& e);
    void textRuleItems(Core& b);
    void unifyUnion(Select& s);
    void textRuleOrder(Expr& o, const Core& first);
    void coerce(Select& s);
};

} // namespace server::dialect::grammar
