// The tokenizer: a text into tokens and statements, and its shape.
#include "platform/server/engine/dialect_tree.h"
#include <array>

namespace server::dialect {

namespace {

// Inline: the shape of every text sent reads each of its characters through these.
inline bool isIdentStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#' || c == u'@'; }

inline bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'@' || c == u'$'; }

// Numbers, read alike by the tokenizer and the shape, so that the shape's numbers are the
// tokens' numbers. A number starts at a figure, or at a "." before one where the token before
// is no name, "." or ")"; where one ends, with the count of its decimals (-1: no point) and
// whether it has an exponent. A letter right after it is no number (an error to the tokenizer).
inline bool startsNumber(const QChar* p, qsizetype i, qsizetype n, bool afterName)
{
    return p[i].isDigit() || (p[i] == u'.' && i + 1 < n && p[i + 1].isDigit() && !afterName);
}

qsizetype numberEnd(const QChar* p, qsizetype i, qsizetype n, qsizetype* scale, bool* exponent)
{
    while (i < n && p[i].isDigit())
        ++i;
    *scale = -1;
    if (i < n && p[i] == u'.') {
        const qsizetype dot = i++;
        while (i < n && p[i].isDigit())
            ++i;
        *scale = i - dot - 1;
    }
    *exponent = false;
    if (i < n && (p[i] == u'e' || p[i] == u'E')) {
        qsizetype k = i + 1;
        if (k < n && (p[k] == u'+' || p[k] == u'-'))
            ++k;
        if (k < n && p[k].isDigit()) {
            i = k;
            while (i < n && p[i].isDigit())
                ++i;
            *exponent = true;
        }
    }
    return i;
}

bool letterAfterNumber(const QChar* p, qsizetype i, qsizetype n) { return i < n && isIdentStart(p[i]) && p[i] != u'@'; }

// The ASCII characters as the tests above class them, looked up: the shape reads every
// character of every text sent, and most are letters and blanks.
enum : unsigned char { kAsciiBlank = 1, kAsciiNameStart = 2, kAsciiNamePart = 4 };
const std::array<unsigned char, 128> kAscii = [] {
    std::array<unsigned char, 128> classes{};
    for (char16_t u = 0; u < 128; ++u) {
        const QChar c(u);
        // A name that starts here reads as any name, with nothing else to tell: not "@" (a
        // variable) nor N or n (which may start N'...').
        const bool plainStart = isIdentStart(c) && u != u'@' && u != u'N' && u != u'n';
        classes[u] = (c.isSpace() ? kAsciiBlank : 0) | (plainStart ? kAsciiNameStart : 0) | (isIdentPart(c) ? kAsciiNamePart : 0);
    }
    return classes;
}();

} // namespace

// ---- tokens ---------------------------------------------------------------------------

db::Error syntaxError(const QString& near, const QString& text)
{
    return db::Error(QStringLiteral("Incorrect syntax near '%1'.\n%2").arg(near, text), 102);
}

bool isWord(const Token& t, const char* upperWord)
{
    return t.kind == TokKind::Ident && !t.quoted && t.text.compare(QLatin1String(upperWord), Qt::CaseInsensitive) == 0;
}

// ---- public ----------------------------------------------------------------------------------

QString internalName(const QString& db, const QString& object) { return db + QLatin1String("__") + object; }

std::vector<Token> tokenize(const QString& text, tsql::TimeLimit* limit)
{
    std::vector<Token> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int literals = 0;
    int numbers = 0;
    int parens = 0; // open brackets
    out.reserve(static_cast<size_t>(n / 3 + 16));
    auto push = [&](TokKind k, QString s, qsizetype from, qsizetype to, bool quoted = false) {
        Token t;
        t.kind = k;
        t.text = std::move(s);
        t.pos = static_cast<int>(from);
        t.end = static_cast<int>(to);
        t.quoted = quoted;
        out.push_back(std::move(t));
    };
    // Texts in quotes and names in brackets alike end at their closing character, which is
    // written twice to stand for itself.
    auto readQuoted = [&](QChar close) {
        QString value;
        while (i < n) {
            if (text[i] == close) {
                if (i + 1 < n && text[i + 1] == close) {
                    value += close;
                    i += 2;
                    continue;
                }
                ++i;
                return value;
            }
            value += text[i++];
        }
        throw db::Error(QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(value), 105);
    };
    while (i < n) {
        if (limit && out.size() % 4096 == 4095 && limit->passed())
            throw db::Error(QStringLiteral("Query timeout expired"), db::kTimeout);
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            while (i < n && text[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype e = text.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        const bool national = (c == u'N' || c == u'n') && i + 1 < n && text[i + 1] == u'\'';
        if (c == u'\'' || national) {
            const qsizetype start = i;
            i += national ? 2 : 1;
            QString value = readQuoted(u'\'');
            push(TokKind::String, std::move(value), start, i);
            out.back().lit = literals++;
            continue;
        }
        if (c == u'[' || c == u'"') {
            const qsizetype start = i++;
            QString name = readQuoted(c == u'[' ? u']' : u'"');
            push(TokKind::Ident, std::move(name), start, i, true);
            continue;
        }
        const bool prevIsName = !out.empty()
                                && (out.back().kind == TokKind::Ident || out.back().kind == TokKind::Dot
                                    || out.back().kind == TokKind::RParen);
        if (startsNumber(text.constData(), i, n, prevIsName)) {
            const qsizetype start = i;
            qsizetype scale;
            bool exponent;
            i = numberEnd(text.constData(), i, n, &scale, &exponent);
            if (letterAfterNumber(text.constData(), i, n))
                throw syntaxError(text.mid(start, i - start + 1), text);
            push(TokKind::Number, text.mid(start, i - start), start, i);
            out.back().num = numbers++;
            continue;
        }
        if (isIdentStart(c)) {
            const qsizetype start = i++;
            while (i < n && isIdentPart(text[i]))
                ++i;
            push(c == u'@' ? TokKind::Var : TokKind::Ident, text.mid(start, i - start), start, i);
            continue;
        }
        switch (c.unicode()) {
        case '(':
            // Refused here already, before a huge nest costs a token each.
            if (++parens > kMaxNesting)
                throw syntaxError(QStringLiteral("("), text);
            push(TokKind::LParen, QStringLiteral("("), i, i + 1);
            ++i;
            continue;
        case ')':
            --parens;
            push(TokKind::RParen, QStringLiteral(")"), i, i + 1);
            ++i;
            continue;
        case ',': push(TokKind::Comma, QStringLiteral(","), i, i + 1); ++i; continue;
        case '.': push(TokKind::Dot, QStringLiteral("."), i, i + 1); ++i; continue;
        case ';': push(TokKind::Semicolon, QStringLiteral(";"), i, i + 1); ++i; continue;
        case '?': push(TokKind::Param, QStringLiteral("?"), i, i + 1); ++i; continue;
        default: break;
        }
        static const char* const two[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||"};
        bool matched = false;
        for (const char* t : two) {
            if (i + 1 < n && text[i] == QLatin1Char(t[0]) && text[i + 1] == QLatin1Char(t[1])) {
                push(TokKind::Op, QLatin1String(t), i, i + 2);
                i += 2;
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (QStringLiteral("=<>+-*/%&|^~").contains(c)) {
            push(TokKind::Op, QString(c), i, i + 1);
            ++i;
            continue;
        }
        throw syntaxError(QString(c), text);
    }
    return out;
}

// Reads the text as tokenize does as far as quoted texts, comments, quoted names, names and
// numbers go, and no further: on the road of a text seen before, this is all the reading it gets.
std::optional<Shape> shapeOf(const QString& text)
{
    Shape shape;
    if (!shapeOf(text, shape))
        return std::nullopt;
    return shape;
}

bool shapeOf(const QString& text, Shape& shape)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    // Texts and numbers are written over those of the text before, in place.
    size_t literals = 0;
    size_t numbers = 0;
    auto nextLiteral = [&]() -> QString& {
        if (literals == shape.literals.size())
            shape.literals.emplace_back();
        return shape.literals[literals++];
    };
    shape.key.resize(0);
    shape.key.reserve(n);
    qsizetype copied = 0; // text[copied, i) is still to go into the key
    qsizetype i = 0;
    bool afterName = false; // the token before is a name, "." or ")": a "." there starts no number
    while (i < n) {
        const QChar c = p[i];
        if (const char16_t u = c.unicode(); u < 128) {
            if (kAscii[u] & kAsciiBlank) {
                ++i;
                continue;
            }
            if (kAscii[u] & kAsciiNameStart) {
                ++i;
                while (i < n && (p[i].unicode() < 128 ? (kAscii[p[i].unicode()] & kAsciiNamePart) != 0 : isIdentPart(p[i])))
                    ++i;
                afterName = true;
                continue;
            }
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && p[i + 1] == u'-') {
            while (i < n && p[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && p[i + 1] == u'*') {
            const qsizetype e = text.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : u'"';
            ++i;
            for (;;) {
                if (i >= n)
                    return false;
                if (p[i] == close) {
                    if (i + 1 < n && p[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            afterName = true;
            continue;
        }
        if (c == u'\'') {
            shape.key.append(p + copied, i - copied);
            // The text up to its closing quote, taken whole between doubled quotes (one each).
            qsizetype from = ++i;
            while (i < n && p[i] != u'\'')
                ++i;
            if (i >= n)
                return false;
            QString& value = nextLiteral();
            if (i > from) {
                value.resize(0);
                value.append(p + from, i - from);
            } else {
                value = QString(); // '' is a null text, as the tokenizer reads it
            }
            while (i + 1 < n && p[i + 1] == u'\'') {
                value += u'\'';
                from = i += 2;
                while (i < n && p[i] != u'\'')
                    ++i;
                if (i >= n)
                    return false;
                value.append(p + from, i - from);
            }
            ++i;
            shape.key += value.contains(u'[') ? QLatin1String("'['") : QLatin1String("''");
            copied = i;
            afterName = false;
            continue;
        }
        if (startsNumber(p, i, n, afterName)) {
            const qsizetype start = i;
            qsizetype scale;
            bool exponent;
            i = numberEnd(p, i, n, &scale, &exponent);
            if (letterAfterNumber(p, i, n))
                return false;
            shape.key.append(p + copied, start - copied);
            // The translation types a number by its form: an exponent makes a float; a point a
            // decimal of its figures before and after it; an integer past an int's range a
            // decimal too. Figures before the point (leading zeros aside) count one 0 each.
            qsizetype whole = 0;
            for (qsizetype k = start; k < i && p[k].isDigit(); ++k)
                if (whole || p[k] != u'0')
                    ++whole;
            if (exponent)
                shape.key += QLatin1String("0e0");
            else if (scale >= 0)
                shape.key += QString(whole + 1, u'0') + u'.' + QString(scale, u'0');
            else if (whole > 10 || (whole == 10 && QStringView(p + start, i - start).toLongLong() > 2147483647))
                shape.key += QString(whole + 1, u'0');
            else
                shape.key += u'0';
            if (numbers == shape.numbers.size())
                shape.numbers.emplace_back();
            QString& number = shape.numbers[numbers++];
            number.resize(0);
            number.append(p + start, i - start);
            copied = i;
            afterName = false;
            continue;
        }
        if (isIdentStart(c)) {
            if ((c == u'N' || c == u'n') && i + 1 < n && p[i + 1] == u'\'') { // N'...': a quoted text
                ++i;
                continue;
            }
            ++i;
            while (i < n && isIdentPart(p[i]))
                ++i;
            afterName = c != u'@'; // a variable is no name here
            continue;
        }
        afterName = c == u'.' || c == u')';
        ++i;
    }
    shape.key.append(p + copied, n - copied);
    shape.literals.resize(literals);
    shape.numbers.resize(numbers);
    return true;
}

QString quoteName(const QString& s) { return QLatin1Char('"') + QString(s).replace(u'"', QLatin1String("\"\"")) + QLatin1Char('"'); }

std::vector<std::vector<Token>> statements(const QString& text, const Databases& databases, tsql::TimeLimit* limit)
{
    std::vector<Token> toks = tokenize(text, limit);
    // Database-qualified names become one token, in place: a long text is not copied.
    size_t w = 0;
    for (size_t i = 0; i < toks.size(); ++i) {
        auto at = [&](size_t k, TokKind kind) { return k < toks.size() && toks[k].kind == kind; };
        const Token& t = toks[i];
        if (t.kind == TokKind::Ident && !(i > 0 && toks[i - 1].kind == TokKind::Dot)) {
            // The schema may be written in brackets as any other part of the name ("[dbo]").
            auto isDbo = [&](size_t k) {
                return at(k, TokKind::Ident) && toks[k].text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
            };
            const QString db = databases.canonical(t.text);
            size_t nameAt = 0;
            QString resolved = db;
            // A database the server does not have still makes a name of three parts: the
            // statement then fails as the server's does, on an object it cannot find.
            if (db.isEmpty())
                resolved = t.text;
            if (at(i + 1, TokKind::Dot) && at(i + 2, TokKind::Dot) && at(i + 3, TokKind::Ident))
                nameAt = i + 3;
            else if (at(i + 1, TokKind::Dot) && isDbo(i + 2) && at(i + 3, TokKind::Dot) && at(i + 4, TokKind::Ident))
                nameAt = i + 4;
            else if (isDbo(i) && at(i + 1, TokKind::Dot) && at(i + 2, TokKind::Ident)) {
                nameAt = i + 2;
                resolved = databases.defaultName();
            }
            if (nameAt) {
                const int pos = t.pos;
                Token o = std::move(toks[nameAt]);
                o.kind = TokKind::Object;
                o.db = resolved;
                o.pos = pos;
                toks[w++] = std::move(o);
                i = nameAt;
                continue;
            }
        }
        if (w != i)
            toks[w] = std::move(toks[i]);
        ++w;
    }
    toks.resize(w);
    // Where the statements end: ";" and lines that say only GO, the batch separator.
    // A trigger's body holds statements of its own: its semicolons stay inside it up to the
    // END that closes its BEGIN (a CASE's END closes the CASE).
    std::vector<size_t> separators;
    bool inTrigger = false;
    int caseDepth = 0;
    for (size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        const size_t start = separators.empty() ? 0 : separators.back() + 1;
        if (i == start + 1 && isWord(toks[start], "CREATE") && isWord(t, "TRIGGER"))
            inTrigger = true;
        if (inTrigger) {
            if (isWord(t, "CASE"))
                ++caseDepth;
            else if (isWord(t, "END") && caseDepth > 0)
                --caseDepth;
            else if (isWord(t, "END"))
                inTrigger = false;
            continue;
        }
        if (t.kind == TokKind::Semicolon) {
            separators.push_back(i);
        } else if (isWord(t, "GO")) {
            const bool lineStart = i == 0 || text.mid(toks[i - 1].end, t.pos - toks[i - 1].end).contains(u'\n');
            const bool lineEnd = i + 1 == toks.size() || text.mid(t.end, toks[i + 1].pos - t.end).contains(u'\n');
            if (lineStart && lineEnd)
                separators.push_back(i);
        }
    }
    std::vector<std::vector<Token>> out;
    if (separators.empty()) {
        if (!toks.empty())
            out.push_back(std::move(toks));
        return out;
    }
    size_t from = 0;
    separators.push_back(toks.size());
    for (size_t end : separators) {
        if (end > from)
            out.emplace_back(std::make_move_iterator(toks.begin() + static_cast<long>(from)),
                             std::make_move_iterator(toks.begin() + static_cast<long>(end)));
        from = end + 1;
    }
    return out;
}

} // namespace server::dialect
