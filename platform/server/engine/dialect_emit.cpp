// The emitter: SQLite's text from the tree, quoted texts bound or written.
#include "platform/server/engine/dialect_tree.h"
#include <sqlite3.h>

namespace server::dialect {

namespace {

// True for a name SQLite reads bare as an identifier: ASCII letters, digits and underscores, no
// leading digit, and not one of SQLite's keywords. `tbOrder` passes; `Order` does not.
bool simpleName(const QString& s)
{
    if (s.isEmpty() || !(s[0].isLetter() || s[0] == u'_'))
        return false;
    // Characters outside Latin-1 may be replaced in this copy, which does no harm: the loop below
    // tests the original and refuses anything past ASCII.
    const QByteArray b = s.toLatin1();
    if (sqlite3_keyword_check(b.constData(), static_cast<int>(b.size())))
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127)
            return false;
    return true;
}

// Like simpleName but without the keyword test, so that generated words such as LIMIT pass and
// stay bare.
bool simpleNameOrWord(const QString& s)
{
    if (s.isEmpty() || !(s[0].isLetter() || s[0] == u'_'))
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127)
            return false;
    return true;
}

// A quoted text in SQLite's words. A NUL would end SQLite's reading of the statement, so it
// is joined in as char(0).
void emitText(const QString& value, QString& out)
{
    // The brackets keep the `||` chain one operand beside a neighbouring operator: a, NUL, b
    // becomes ('a'||char(0)||'b').
    const bool nul = value.contains(QChar(0));
    if (nul)
        out += u'(';
    out += u'\'';
    for (QChar ch : value) {
        if (ch == u'\'')
            out += QLatin1String("''");
        else if (ch.unicode() == 0)
            out += QLatin1String("'||char(0)||'");
        else
            out += ch;
    }
    out += u'\'';
    if (nul)
        out += u')';
}

} // namespace

// Appends to `out`, so callers can build on text already there. Without a sink everything is
// written out; with one, nested levels share it, so parameters are numbered in the order they
// appear in the SQL.
void emitSql(const Level& level, QString& out, Emit* sink)
{
    const Node* prev = nullptr;
    for (const Node& n : level) {
        // A bracket directly after a name that is no keyword is a call's and stays attached, as in
        // `count(`; after a keyword it gets a space.
        const bool noSpace = !prev || out.isEmpty() || out.endsWith(u'(') || out.endsWith(u'.') || n.is(TokKind::Dot)
                             || n.is(TokKind::Comma)
                             || (n.kind == Node::Kind::Paren && prev->kind == Node::Kind::Leaf
                                 && prev->t.kind == TokKind::Ident && !isKeyword(*prev));
        if (!noSpace)
            out += u' ';
        switch (n.kind) {
        case Node::Kind::Paren:
            out += u'(';
            emitSql(n.kids, out, sink);
            out += u')';
            break;
        case Node::Kind::Case:
            out += QLatin1String("CASE ");
            emitSql(n.kids, out, sink);
            out += QLatin1String(" END");
            break;
        case Node::Kind::Leaf:
            // A number bound only while it is the one written at its place: a number the
            // grammar made or changed is written.
            if (n.valueNumber && !n.fixedLit && sink && sink->numbers && n.t.kind == TokKind::Number && n.lits.empty()) {
                // A generated number has no place in the map, and a changed one no longer matches
                // its text; both fall through and are written.
                if (const auto it = sink->numbers->constFind(n.t.num); it != sink->numbers->cend() && *it == n.t.text) {
                    sink->binds->push_back(Bind{Bind::As::Written, {n.t.num}});
                    out += u'?';
                    // Counted after the push, so with base 2 the first bind is ?3, which keeps
                    // Piece's rule that ?(bindBase + 1 + i) takes binds[i].
                    out += QString::number(sink->base + static_cast<int>(sink->binds->size()));
                    break;
                }
            }
            // Several texts joined by `+` make one bind holding all their places; bindValue joins
            // their values again.
            if (!n.lits.empty() && sink) {
                if (!n.fixedLit && !sink->inlineAll) {
                    sink->binds->push_back(Bind{n.as, n.lits});
                    out += u'?';
                    out += QString::number(sink->base + static_cast<int>(sink->binds->size()));
                    break;
                }
                // Each text is recorded under its own place, since the SQL written below holds
                // only for these values.
                for (int lit : n.lits)
                    sink->fixed->push_back({lit, sink->values->value(lit)});
            }
            switch (n.t.kind) {
            case TokKind::Ident:
                // Generated words (AS, LIMIT, COLLATE, ...) are never quoted; names only when SQLite needs it.
                out += n.t.quoted && !simpleName(n.t.text) ? quoteName(n.t.text)
                       : !n.t.quoted && !n.t.text.startsWith(u'@') && !simpleNameOrWord(n.t.text) ? quoteName(n.t.text)
                                                                                                   : n.t.text;
                break;
            case TokKind::Object: out += quoteName(internalName(n.t.db, n.t.text)); break;
            case TokKind::String: emitText(n.t.text, out); break;
            case TokKind::Comma: out += u','; break;
            case TokKind::Dot: out += u'.'; break;
            case TokKind::Semicolon: out += u';'; break;
            case TokKind::LParen: out += u'('; break;
            case TokKind::RParen: out += u')'; break;
            // Numbers, operators and variables go as they stand, as do `?` placeholders, which
            // translateStatement has already numbered, and a view's column types comment, carried
            // as an operator.
            default: out += n.t.text; break;
            }
            break;
        }
        prev = &n;
    }
}

} // namespace server::dialect
