// The writer: the syntax tree the grammar read (dialect_syntax.h) written back as SQLite's
// tokens, for the emitter.
#include "platform/server/engine/dialect_syntax.h"
#include <algorithm>

namespace server::dialect::grammar {

void Writer::write(const Expr& e, Level& out)
{
    switch (e.k) {
    case Expr::K::Leaf:
        out.push_back(e.node);
        out.back().valueNumber = e.node.is(TokKind::Number);
        break;
    case Expr::K::Star: out.push_back(Node::leaf(TokKind::Op, QStringLiteral("*"))); break;
    case Expr::K::Name:
        for (size_t k = 0; k < e.name.size(); ++k) {
            if (k)
                out.push_back(dot());
            out.push_back(e.name[k]);
        }
        break;
    case Expr::K::Call: {
        out.push_back(e.node);
        Level args;
        if (e.distinct)
            args.push_back(word("DISTINCT"));
        writeList(e.a, args);
        out.push_back(Node::paren(std::move(args)));
        if (e.over) {
            Level w;
            if (!e.over->partition.empty()) {
                w.insert(w.end(), {word("PARTITION"), word("BY")});
                writeList(e.over->partition, w);
            }
            writeOrder(e.over->order, w);
            out.push_back(word("OVER"));
            out.push_back(Node::paren(std::move(w)));
        }
        break;
    }
    case Expr::K::Unary:
        out.push_back(e.node);
        write(e.a[0], out);
        break;
    case Expr::K::Arith:
        write(e.a[0], out);
        for (size_t k = 1; k < e.a.size(); ++k) {
            out.push_back(e.ops[k - 1]);
            write(e.a[k], out);
        }
        break;
    case Expr::K::AndOr: writeAndOr(e, 0, e.a.size(), out); break;
    case Expr::K::Cmp:
        write(e.a[0], out);
        out.push_back(e.node);
        write(e.a[1], out);
        break;
    case Expr::K::Like:
        // The server's LIKE knows sets ('[A-C]%'), SQLite's takes a bracket for itself: a
        // quoted pattern with one goes to tsql_like; any other LIKE stays SQLite's, which an
        // index on the column can serve.
        if (e.a.size() == 2 && e.a[1].leaf(TokKind::String) && e.a[1].node.t.text.contains(u'[')) {
            if (e.neg)
                out.push_back(word("NOT"));
            out.push_back(Node::ident(QStringLiteral("tsql_like")));
            Level args;
            writeList(e.a, args);
            out.push_back(Node::paren(std::move(args)));
            break;
        }
        write(e.a[0], out);
        if (e.neg)
            out.push_back(word("NOT"));
        out.push_back(word("LIKE"));
        write(e.a[1], out);
        if (e.a.size() > 2) {
            out.push_back(word("ESCAPE"));
            write(e.a[2], out);
        }
        break;
    case Expr::K::Between:
        write(e.a[0], out);
        if (e.neg)
            out.push_back(word("NOT"));
        out.push_back(word("BETWEEN"));
        write(e.a[1], out);
        out.push_back(word("AND"));
        write(e.a[2], out);
        break;
    case Expr::K::In: {
        write(e.a[0], out);
        if (e.neg)
            out.push_back(word("NOT"));
        out.push_back(word("IN"));
        Level list;
        if (e.sub) {
            write(*e.sub, list);
        } else {
            for (size_t k = 1; k < e.a.size(); ++k) {
                if (k > 1)
                    list.push_back(comma());
                write(e.a[k], list);
            }
        }
        out.push_back(Node::paren(std::move(list)));
        break;
    }
    case Expr::K::Is:
        write(e.a[0], out);
        out.push_back(word("IS"));
        if (e.neg)
            out.push_back(word("NOT"));
        out.push_back(word("NULL"));
        break;
    case Expr::K::Not:
        out.push_back(word("NOT"));
        write(e.a[0], out);
        break;
    case Expr::K::Case: {
        Node n;
        n.kind = Node::Kind::Case;
        size_t k = 0;
        if (e.caseOperand)
            write(e.a[k++], n.kids);
        const size_t whens = e.a.size() - (e.caseElse ? 1 : 0);
        for (; k + 1 < whens; k += 2) {
            n.kids.push_back(word("WHEN"));
            write(e.a[k], n.kids);
            n.kids.push_back(word("THEN"));
            write(e.a[k + 1], n.kids);
        }
        if (e.caseElse) {
            n.kids.push_back(word("ELSE"));
            write(e.a.back(), n.kids);
        }
        out.push_back(std::move(n));
        break;
    }
    case Expr::K::Exists: {
        out.push_back(word("EXISTS"));
        Level body;
        write(*e.sub, body);
        out.push_back(Node::paren(std::move(body)));
        break;
    }
    case Expr::K::Sub: {
        Level body;
        if (mayReturnRows(*e.sub)) {
            // a subquery used as a value gives one row at most: a second one is the server's 512,
            // where SQLite would take the first
            Select inner = *e.sub;
            inner.branches[0].items[0].alias = Node::ident(QStringLiteral("tsql_scalar"));
            if (inner.branches.size() == 1 && inner.branches[0].top.empty())
                inner.branches[0].top.push_back(Node::leaf(TokKind::Number, QStringLiteral("2")));
            Level from;
            write(inner, from);
            body = {word("SELECT"), Node::ident(QStringLiteral("tsql_single")), Node::paren({Node::ident(QStringLiteral("tsql_scalar"))}),
                    word("FROM"), Node::paren(std::move(from))};
        } else {
            write(*e.sub, body);
        }
        out.push_back(Node::paren(std::move(body)));
        break;
    }
    case Expr::K::Paren: {
        Level inner;
        write(e.a[0], inner);
        out.push_back(Node::paren(std::move(inner)));
        break;
    }
    }
    if (e.collate) {
        out.push_back(word("COLLATE"));
        out.push_back(word("NOCASE"));
    }
}

// SQLite reads a chain of AND or OR as a tree one level higher per operand, and its height
// is bounded (kMaxExpressionHeight): a long chain (a list of conditions a program wrote out)
// is written as a balanced tree of bracketed halves, which means the same, since AND and
// OR group either way, and which SQLite's planner splits into the same terms.
void Writer::writeAndOr(const Expr& e, size_t from, size_t to, Level& out)
{
    if (to - from <= kFlatChain) {
        write(e.a[from], out);
        for (size_t k = from + 1; k < to; ++k) {
            out.push_back(e.ops[k - 1]);
            write(e.a[k], out);
        }
        return;
    }
    const size_t mid = from + (to - from) / 2;
    Level left, right;
    writeAndOr(e, from, mid, left);
    writeAndOr(e, mid, to, right);
    out.push_back(Node::paren(std::move(left)));
    out.push_back(e.ops[mid - 1]);
    out.push_back(Node::paren(std::move(right)));
}

void Writer::writeList(const std::vector<Expr>& list, Level& out)
{
    for (size_t k = 0; k < list.size(); ++k) {
        if (k)
            out.push_back(comma());
        write(list[k], out);
    }
}

void Writer::writeFrom(const std::vector<TableRef>& from, Level& out)
{
    for (const TableRef& r : from) {
        out.insert(out.end(), r.join.begin(), r.join.end());
        if (r.derived) {
            Level body;
            write(*r.derived, body);
            out.push_back(Node::paren(std::move(body)));
        } else {
            out.push_back(r.table);
        }
        if (!r.alias.t.text.isEmpty()) {
            out.push_back(word("AS"));
            out.push_back(r.alias);
        }
        if (r.on) {
            out.push_back(word("ON"));
            write(r.cond, out);
        }
    }
}

// SQLite names a bare column of the select list as the table declares it, the server as
// the statement writes it ("select hospnum" gives "hospnum"); an alias keeps the
// statement's spelling. SQLite names any other column by its SQL text, so the quoted texts
// of such a column stay written in the SQL.
void Writer::writeCore(const Core& s, Level& out)
{
    const bool blank = unnamedBlank; // this select's own columns only, not those of its subqueries
    unnamedBlank = false;
    out.push_back(word("SELECT"));
    if (s.distinct)
        out.push_back(word("DISTINCT"));
    for (size_t k = 0; k < s.items.size(); ++k) {
        if (k)
            out.push_back(comma());
        const Item& it = s.items[k];
        Level item;
        write(it.e, item);
        if (!it.alias.t.text.isEmpty()) {
            item.push_back(word("AS"));
            item.push_back(it.alias);
        } else {
            markFixed(item);
            if (it.e.k == Expr::K::Name && !it.e.name.back().op("*")) {
                item.push_back(word("AS"));
                item.push_back(it.e.name.back());
            } else if (blank && it.e.k != Expr::K::Star && !(it.e.k == Expr::K::Name)) {
                // as on the server, not the text of its translation (tsql_cast(...))
                Node none = Node::ident(QString());
                none.t.quoted = true;
                if (!item.empty() && item.back().is(TokKind::Number)) // "1." would run into the AS
                    item = Level{Node::paren(std::move(item))};
                item.push_back(word("AS"));
                item.push_back(none);
            }
        }
        out.insert(out.end(), std::make_move_iterator(item.begin()), std::make_move_iterator(item.end()));
    }
    if (!s.from.empty()) {
        out.push_back(word("FROM"));
        writeFrom(s.from, out);
    }
    if (s.where) {
        out.push_back(word("WHERE"));
        write(s.whereE, out);
    }
    if (!s.group.empty()) {
        out.push_back(word("GROUP"));
        out.push_back(word("BY"));
        const size_t start = out.size(); // SQLite groups by a column named by its place, too
        writeList(s.group, out);
        keepNumbersWritten(out, start);
    }
    if (s.having) {
        out.push_back(word("HAVING"));
        write(s.havingE, out);
    }
}

void Writer::writeOrder(const std::vector<std::pair<Expr, Node>>& order, Level& out)
{
    if (order.empty())
        return;
    out.push_back(word("ORDER"));
    out.push_back(word("BY"));
    for (size_t k = 0; k < order.size(); ++k) {
        if (k)
            out.push_back(comma());
        // ORDER BY 2 names the second column, ORDER BY ? sorts by nothing.
        const size_t start = out.size();
        write(order[k].first, out);
        keepNumbersWritten(out, start);
        if (!order[k].second.t.text.isEmpty())
            out.push_back(order[k].second);
    }
}

void Writer::writeTop(const Core& core, Level& out)
{
    if (!core.topExpr) {
        out.push_back(core.top[0]);
        return;
    }
    Level count;
    write(core.topE, count);
    keepNumbersWritten(count);
    out.push_back(Node::paren(std::move(count)));
}

// The count of TOP n PERCENT (rounded up, of the rows the select has without its TOP) or
// of TOP n WITH TIES (the rows ranked no further than n by the ORDER BY, so that the rows
// equal to the n-th come too), as a subquery over the same tables.
void Writer::writeTopCount(const Select& s, Level& out)
{
    const Core& core = s.branches[0];
    Core rows = core;
    rows.top.clear();
    rows.topExpr = false;
    rows.percent = rows.withTies = false;
    Level n;
    writeTop(core, n);
    Level inner;
    Level count{Node::ident(QStringLiteral("count")), Node::paren({Node::leaf(TokKind::Op, QStringLiteral("*"))})};
    Level sub{word("SELECT")};
    if (core.percent) {
        writeCore(rows, inner);
        Level share = count;
        share.push_back(Node::leaf(TokKind::Op, QStringLiteral("*")));
        share.push_back(Node::paren(std::move(n)));
        share.push_back(Node::leaf(TokKind::Op, QStringLiteral("/")));
        share.push_back(Node::leaf(TokKind::Number, QStringLiteral("100.0")));
        sub.insert(sub.end(), {word("CAST"), Node::paren({Node::ident(QStringLiteral("ceiling")), Node::paren(std::move(share)),
                                                          word("AS"), word("INTEGER")}),
                               word("FROM"), Node::paren(std::move(inner))});
    } else {
        if (s.order.empty())
            throw db::Error(QStringLiteral("The TOP N WITH TIES clause is not allowed without a corresponding ORDER BY clause.\n%1").arg(text), 1062);
        if (core.distinct)
            notCovered();
        // The ranking sees the tables, not the select's names: an ORDER BY by an item's
        // alias or place ranks by the item's expression.
        Expr rank = callOf("rank", {});
        rank.over = std::make_shared<Window>();
        for (const auto& [e, dir] : s.order) {
            const Expr* by = &e;
            if (e.k == Expr::K::Name && e.name.size() == 1) {
                for (const Item& it : core.items)
                    if (!it.alias.t.text.isEmpty() && it.alias.t.text.compare(e.name[0].t.text, Qt::CaseInsensitive) == 0)
                        by = &it.e;
            } else if (e.leaf(TokKind::Number)) {
                const int place = e.node.t.text.toInt();
                if (place >= 1 && place <= static_cast<int>(core.items.size()))
                    by = &core.items[static_cast<size_t>(place - 1)].e;
            }
            rank.over->order.emplace_back(*by, dir);
        }
        rows.items.clear();
        rows.items.push_back(Item{std::move(rank), Node::ident(QStringLiteral("tsql_rank"))});
        writeCore(rows, inner);
        sub.insert(sub.end(), count.begin(), count.end());
        sub.insert(sub.end(), {word("FROM"), Node::paren(std::move(inner)), word("WHERE"), Node::ident(QStringLiteral("tsql_rank")),
                               Node::leaf(TokKind::Op, QStringLiteral("<=")), Node::paren(std::move(n))});
    }
    out.push_back(Node::paren(std::move(sub)));
}

// SELECT TOP n is LIMIT n at its end. SQLite takes LIMIT only at the end of a whole
// compound, so a branch of a UNION with a TOP becomes SELECT * FROM (branch LIMIT n); an
// ORDER BY after the last branch orders the whole compound, as on the server.
// An aggregate of the select list (outside its subqueries), which makes a select without
// GROUP BY one row.
static bool aggregates(const Expr& e)
{
    if (e.k == Expr::K::Call && !e.over) {
        const QString f = e.node.t.text.toLower();
        if (f == u"sum" || f == u"count" || f == u"min" || f == u"max" || f == u"avg" || f == u"tsql_avg")
            return true;
    }
    return std::any_of(e.a.begin(), e.a.end(), [](const Expr& k) { return aggregates(k); });
}

bool Writer::mayReturnRows(const Select& s)
{
    if (s.branches.empty() || s.branches[0].items.size() != 1 || s.branches[0].items[0].e.k == Expr::K::Star)
        return false; // not a value: SQLite's own refusal stands
    if (s.branches.size() > 1)
        return true;
    const Core& c = s.branches[0];
    if (c.from.empty()) // a select of values alone is one row at most
        return false;
    if (c.group.empty() && !c.having && aggregates(c.items[0].e))
        return false;
    // TOP 1 (or TOP 0) is one row
    return !(c.top.size() == 1 && !c.topExpr && !c.percent && !c.withTies && c.top[0].is(TokKind::Number)
             && (c.top[0].t.text == u"1" || c.top[0].t.text == u"0"));
}

void Writer::write(const Select& s, Level& out)
{
    if (s.branches.size() == 1) {
        writeCore(s.branches[0], out);
        writeOrder(s.order, out);
        if (!s.branches[0].top.empty()) {
            out.push_back(word("LIMIT"));
            if (s.branches[0].percent || s.branches[0].withTies)
                writeTopCount(s, out);
            else
                writeTop(s.branches[0], out);
        }
        return;
    }
    for (const Core& b : s.branches)
        if (b.percent || b.withTies)
            notCovered();
    writeBranches(s, 0, s.branches.size(), out);
    writeOrder(s.order, out);
}

// Branches [from, to) of a UNION, EXCEPT or INTERSECT. INTERSECT binds tighter than UNION and
// EXCEPT, as on the server, where SQLite reads them all left to right: a run of INTERSECTs among
// the others is written as one derived table.
void Writer::writeBranches(const Select& s, size_t from, size_t to, Level& out)
{
    auto intersect = [&](size_t b) { return b + 1 < to && s.setOps[b].word("INTERSECT"); };
    bool mixed = false;
    for (size_t b = from; b + 1 < to; ++b)
        mixed = mixed || !s.setOps[b].word("INTERSECT");
    for (size_t b = from; b < to; ++b) {
        if (b > from) {
            const Node& op = s.setOps[b - 1];
            Node w = op;
            const bool all = op.t.text.endsWith(QLatin1String(" ALL"));
            if (all)
                w.t.text.chop(4);
            out.push_back(w);
            if (all)
                out.push_back(word("ALL"));
        }
        if (mixed && intersect(b)) {
            size_t end = b + 1;
            while (intersect(end))
                ++end;
            Level run;
            writeBranches(s, b, end + 1, run);
            out.insert(out.end(), {word("SELECT"), Node::leaf(TokKind::Op, QStringLiteral("*")), word("FROM"), Node::paren(std::move(run))});
            b = end;
            continue;
        }
        const Core& core = s.branches[b];
        if (core.top.empty()) {
            writeCore(core, out);
            continue;
        }
        Level branch;
        writeCore(core, branch);
        branch.push_back(word("LIMIT"));
        writeTop(core, branch);
        out.insert(out.end(), {word("SELECT"), Node::leaf(TokKind::Op, QStringLiteral("*")), word("FROM"), Node::paren(std::move(branch))});
    }
}

} // namespace server::dialect::grammar
