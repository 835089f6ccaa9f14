#pragma once
// The syntax tree the grammar reads a statement into (dialect_grammar.cpp) and the writer that
// writes it back as SQLite's tokens (dialect_write.cpp). Inside the translator only, as
// dialect_tree.h is.
#include "platform/server/engine/dialect_tree.h"
#include <memory>
#include <utility>
#include <vector>

namespace server::dialect::grammar {

// What the grammar cannot read: where it stopped, for the message.
struct NotCovered {
    Token near;
    bool end = false; // at the end of the statement
};

// Stops the reading of a statement where the grammar (or the writer) meets what it does not
// read; the grammar's cursors tell where.
[[noreturn]] void notCovered();

struct Select;
struct Window;

struct Expr {
    enum class K { Leaf, Name, Call, Unary, Arith, Cmp, Like, Between, In, Is, Not, AndOr, Case, Exists, Sub, Paren, Star } k = K::Leaf;
    Node node;              // Leaf: the value; Unary / Cmp: the operator; Call: the function's name
    std::vector<Node> name; // Name: its parts (a . b), the last possibly "*"
    std::vector<Expr> a;    // operands, arguments; Case: [operand] when, then, ... [else]
    std::vector<Node> ops;  // Arith / AndOr: the operators between the operands
    std::shared_ptr<Select> sub;
    std::shared_ptr<Window> over; // Call: its window
    bool neg = false;     // NOT LIKE / NOT BETWEEN / NOT IN / IS NOT
    bool collate = false; // COLLATE NOCASE after it
    bool distinct = false; // count(DISTINCT x)
    bool caseOperand = false, caseElse = false;
    bool coded = false; // tsql_add, tsql_sub, tsql_chain: the last argument is the result's type

    bool leaf(TokKind kind) const { return k == K::Leaf && node.is(kind); }
};

// OVER (PARTITION BY ... ORDER BY ...) of a call.
struct Window {
    std::vector<Expr> partition;
    std::vector<std::pair<Expr, Node>> order; // expression, ASC/DESC (empty text: none)
};

struct TableRef {
    std::vector<Node> join; // the words before it: "," / INNER JOIN / LEFT OUTER JOIN ...
    Node table;             // its SQLite name
    std::shared_ptr<Select> derived;
    Node source;            // the name as the statement wrote it
    Node alias;             // empty text: none
    bool aliasWritten = false;
    bool on = false;
    Expr cond;
};

struct Item {
    Expr e;
    Node alias; // empty text: none
};

struct Core {
    bool distinct = false;
    std::vector<Node> top; // the count, when the select has a TOP
    bool topExpr = false;  // TOP (expression): the count is topE
    bool percent = false, withTies = false; // TOP n PERCENT, TOP n WITH TIES
    Expr topE;
    std::vector<Item> items;
    std::vector<TableRef> from;
    bool where = false, having = false;
    Expr whereE, havingE;
    std::vector<Expr> group;
};

struct Select {
    std::vector<Core> branches;
    std::vector<Node> setOps; // between branches: UNION [ALL] / EXCEPT / INTERSECT, one level each
    std::vector<std::pair<Expr, Node>> order; // expression, ASC/DESC (empty text: none)
};

inline Node word(const char* w) { return Node::ident(QString::fromLatin1(w)); }
inline Node comma() { return Node::leaf(TokKind::Comma, QStringLiteral(",")); }
inline Node dot() { return Node::leaf(TokKind::Dot, QStringLiteral(".")); }

inline Expr callOf(const char* name, std::vector<Expr> args)
{
    Expr call;
    call.k = Expr::K::Call;
    call.node = Node::ident(QString::fromLatin1(name));
    call.a = std::move(args);
    return call;
}

inline Expr stringLeaf(const QString& s)
{
    Expr e;
    e.node = Node::leaf(TokKind::String, s);
    return e;
}

// The tree written as SQLite's tokens. Reading and rewriting are the grammar's; this only
// spells out what the tree already says.
struct Writer {
    const QString& text; // the statement, for the messages
    bool unnamedBlank = false; // the statement's own result: an unnamed expression has no column name

    void write(const Expr& e, Level& out);
    void write(const Select& s, Level& out);
    void writeList(const std::vector<Expr>& list, Level& out);
    void writeFrom(const std::vector<TableRef>& from, Level& out);
    void writeAndOr(const Expr& e, size_t from, size_t to, Level& out);
    void writeCore(const Core& s, Level& out);
    void writeOrder(const std::vector<std::pair<Expr, Node>>& order, Level& out);
    void writeTop(const Core& core, Level& out);
    void writeTopCount(const Select& s, Level& out);
    void writeBranches(const Select& s, size_t from, size_t to, Level& out);
    // A subquery used as a value that may give more than one row (checked when it runs).
    static bool mayReturnRows(const Select& s);

    // Operands of AND or OR written flat; a longer chain is written as a balanced tree.
    static constexpr size_t kFlatChain = 16;
};

} // namespace server::dialect::grammar
