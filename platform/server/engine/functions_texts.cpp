// The server's text functions, LIKE with sets and PATINDEX.
#include "platform/server/engine/functions_impl.h"
#include "platform/db/collation.h"
#include "platform/db/value.h"
#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace server::tsql {

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = asText(argv[0]);
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n; // trailing blanks do not count
    sqlite3_result_int64(ctx, n);
}

void leftRight(sqlite3_context* ctx, sqlite3_value** argv, bool left)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        resultError(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.").arg(left ? u"left" : u"right"));
        return;
    }
    const QString s = asText(argv[0]);
    resultText(ctx, left ? s.left(n) : s.right(n));
}
void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) { leftRight(ctx, argv, true); }
void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) { leftRight(ctx, argv, false); }

void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(std::min(argc, 2), argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString needle = asText(argv[0]);
    const QString hay = asText(argv[1]);
    const qsizetype start = argc > 2 ? std::max<qsizetype>(sqlite3_value_int64(argv[2]), 1) : 1;
    if (needle.isEmpty()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const qsizetype at = hay.indexOf(needle, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(1, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (n < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, QString(static_cast<qsizetype>(std::min<qint64>(n, 8000)), u' '));
}

// REPLICATE(text, n[, type]): the result is of the text's type, so a varchar stops at 8,000
// characters and an nvarchar at 4,000 (replicate without the type, as views made before
// write it, is a varchar's); a max type grows until the engine's limit, which is the server's
// error rather than a cut text.
void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const int code = argc > 2 ? sqlite3_value_int(argv[2]) : kTextResult;
    const qsizetype limit = textLimit(code, engineTextLimit(ctx));
    const QString text = asText(argv[0]);
    if (text.isEmpty() || n == 0)
        return resultText(ctx, QString());
    const qint64 copies = std::min<qint64>(n, limit / text.size() + 1);
    if (code == kMaxTextResult && copies * text.size() > limit)
        return resultError(ctx, QString::fromLatin1(kTextTooLong));
    QString out;
    qsizetype checked = 0;
    for (qint64 k = 0; k < copies && out.size() < limit; ++k) {
        if (out.size() - checked >= kCheckEvery) {
            checked = out.size();
            if (outOfTime(ctx))
                return;
        }
        out += text;
    }
    out.truncate(limit);
    resultText(ctx, out);
}

// CONCAT(a, b, ...) as tsql_concat(a, b, ..., type): NULL joins as an empty text, the result
// keeps the length of its type as `+` of texts does (the translator makes every argument text).
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const qsizetype limit = textLimit(argc > 0 ? sqlite3_value_int(argv[argc - 1]) : kTextResult, engineTextLimit(ctx));
    QString out;
    for (int k = 0; k + 1 < argc && out.size() <= limit; ++k)
        if (sqlite3_value_type(argv[k]) != SQLITE_NULL)
            out += asText(argv[k]);
    if (out.size() > limit) {
        if (sqlite3_value_int(argv[argc - 1]) == kMaxTextResult)
            return resultError(ctx, QString::fromLatin1(kTextTooLong));
        out.truncate(limit);
    }
    resultText(ctx, out);
}

// CHAR(n): the character of code n of the code page, NULL outside 0 to 255 (the inverse of
// ASCII, which answers the code of a text's first character).
void fnChar(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    double d = sqlite3_value_double(argv[0]);
    if (t == SQLITE_TEXT) {
        bool integral = false;
        const auto v = numberOf(textOf(argv[0]), &integral);
        if (!v)
            return resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(textOf(argv[0])));
        d = *v;
    }
    d = std::trunc(d);
    if (!(d >= 0 && d <= 255))
        return sqlite3_result_null(ctx);
    resultText(ctx, QString(QChar(char16_t(d))));
}

// ---- LIKE patterns of the server --------------------------------------------------------

// One element of a pattern at `p`: `_`, a set `[...]` / `[^...]` or a character. Sets a
// one-past-the-end and whether `c` is matched; false when `p` is `%`.
bool elementMatches(QStringView pat, qsizetype p, QChar c, qsizetype& next)
{
    const QChar folded(char16_t(db::lowerOf(c.unicode())));
    if (pat[p] == u'_') {
        next = p + 1;
        return true;
    }
    if (pat[p] == u'[') {
        const qsizetype close = pat.indexOf(u']', p + 2 <= pat.size() ? p + 2 : pat.size());
        if (close > p) {
            qsizetype k = p + 1;
            const bool negate = pat[k] == u'^' && close > k + 1;
            if (negate)
                ++k;
            bool in = false;
            for (; k < close; ++k) {
                if (k + 2 < close && pat[k + 1] == u'-') {
                    // A range spans the collation's order: [a-z] holds ñ and é.
                    const unsigned w = db::sortWeight(c.unicode());
                    in = in || (w >= db::sortWeight(pat[k].unicode()) && w <= db::sortWeight(pat[k + 2].unicode()));
                    k += 2;
                } else {
                    in = in || QChar(char16_t(db::lowerOf(pat[k].unicode()))) == folded;
                }
            }
            next = close + 1;
            return in != negate;
        }
        // a bracket that never closes stands for itself
    }
    next = p + 1;
    return QChar(char16_t(db::lowerOf(pat[p].unicode()))) == folded;
}

// Does `s` match the pattern whole? Every element but `%` takes one character, so on a
// mismatch it is enough to let the last `%` take one character more: at most one pass over
// `s` per element of the pattern. Nullopt when the time ran out.
std::optional<bool> likeMatch(QStringView s, QStringView pat, sqlite3_context* ctx)
{
    qsizetype i = 0, p = 0;
    qsizetype starP = -1, starI = 0;
    qsizetype steps = 0;
    while (i < s.size()) {
        if (++steps % kCheckEvery == 0 && outOfTime(ctx))
            return std::nullopt;
        qsizetype next = 0;
        if (p < pat.size() && pat[p] == u'%') {
            starP = ++p;
            starI = i;
        } else if (p < pat.size() && elementMatches(pat, p, s[i], next)) {
            p = next;
            ++i;
        } else if (starP >= 0) {
            p = starP;
            i = ++starI;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == u'%')
        ++p;
    return p == pat.size();
}

namespace {

// `value LIKE pattern` with the server's sets; `trimmed` lets the pattern match the text with
// any number of its trailing blanks taken off, as the server matches texts of the code page
// (those of the pattern count). A third argument n fills the value with blanks to n: the server
// holds a char(n) or nchar(n) value so, and it is stored here without them.
void like(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool trimmed)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    QString text = asText(argv[0]);
    if (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_INTEGER)
        text = text.leftJustified(static_cast<qsizetype>(std::clamp<sqlite3_int64>(sqlite3_value_int64(argv[2]), 0, 8000)), u' ');
    const QString pattern = asText(argv[1]);
    qsizetype end = text.size();
    while (trimmed && end > 0 && text[end - 1] == u' ')
        --end;
    const auto m = matchesSomeTrailingBlanksOff(size_t(text.size()), size_t(end), size_t(pattern.size()), [&](size_t n) {
        return likeMatch(QStringView(text).left(qsizetype(n)), pattern, ctx);
    });
    if (m)
        sqlite3_result_int(ctx, *m ? 1 : 0);
}

} // namespace

// The server's LIKE of texts of the code page, without regard to case: tsql_like(value,
// pattern [, n]).
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) { like(ctx, argc, argv, true); }

// The server's LIKE where a national text (nchar, nvarchar, N'...') takes part: the trailing
// blanks of the text matched count as the pattern's do. tsql_like_national(value, pattern, n).
void fnLikeNational(sqlite3_context* ctx, int argc, sqlite3_value** argv) { like(ctx, argc, argv, false); }

// The elements of a pattern up to its next `%`: each takes exactly one character.
std::vector<qsizetype> segmentElements(QStringView pat, qsizetype from, qsizetype* end)
{
    std::vector<qsizetype> at;
    qsizetype p = from;
    while (p < pat.size() && pat[p] != u'%') {
        at.push_back(p);
        qsizetype next = p + 1;
        if (pat[p] == u'[') {
            const qsizetype close = pat.indexOf(u']', p + 2 <= pat.size() ? p + 2 : pat.size());
            if (close > p)
                next = close + 1;
        }
        p = next;
    }
    *end = p;
    return at;
}

bool segmentAt(QStringView s, qsizetype i, QStringView pat, const std::vector<qsizetype>& elements)
{
    if (i + static_cast<qsizetype>(elements.size()) > s.size())
        return false;
    qsizetype next = 0;
    for (size_t k = 0; k < elements.size(); ++k)
        if (!elementMatches(pat, elements[k], s[i + static_cast<qsizetype>(k)], next))
            return false;
    return true;
}

// PATINDEX('%pattern%', text): where the pattern first matches, 0 when nowhere. The first
// place where the pattern's leading part matches is the only one to try: a match that starts
// later would match from there too, the `%` after that part taking the difference. Only a
// pattern without a further `%` is bound to the end of the text instead.
void fnPatIndex(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pat = asText(argv[0]);
    const QString s = asText(argv[1]);
    if (!pat.startsWith(u'%')) {
        const auto m = likeMatch(s, pat, ctx);
        if (m)
            sqlite3_result_int(ctx, *m ? 1 : 0);
        return;
    }
    const QStringView rest = QStringView(pat).mid(1);
    qsizetype segmentEnd = 0;
    const std::vector<qsizetype> first = segmentElements(rest, 0, &segmentEnd);
    const qsizetype width = static_cast<qsizetype>(first.size());
    qsizetype start = -1;
    if (s.isEmpty() || (width == 0 && segmentEnd == rest.size())) {
        // nothing to find, or a pattern of nothing but "%"
    } else if (segmentEnd == rest.size()) {
        // "%abc": the text's last characters or nothing
        if (width <= s.size() && segmentAt(s, s.size() - width, rest, first))
            start = s.size() - width;
    } else {
        for (qsizetype i = 0; i + width <= s.size(); ++i) {
            if (i % kCheckEvery == kCheckEvery - 1 && outOfTime(ctx))
                return;
            if (segmentAt(s, i, rest, first)) {
                const auto m = likeMatch(QStringView(s).mid(i), rest, ctx);
                if (!m)
                    return;
                if (*m)
                    start = i;
                break;
            }
        }
    }
    sqlite3_result_int64(ctx, start < 0 ? 0 : start + 1);
}

// STUFF(text, start, length, insert): `length` characters from `start` replaced.
void fnStuff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = asText(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 length = sqlite3_value_int64(argv[2]);
    if (start < 1 || start > s.size() || length < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString insert = sqlite3_value_type(argv[3]) == SQLITE_NULL ? QString() : asText(argv[3]);
    // a length past the end deletes to the end (and adding it to the start could overflow)
    const qint64 rest = s.size() - (start - 1);
    resultText(ctx, s.left(start - 1) + insert + s.mid(start - 1 + std::min(length, rest)));
}

void fnReverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(1, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = asText(argv[0]);
    std::reverse(s.begin(), s.end());
    resultText(ctx, s);
}

void fnAscii(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString s = anyNull(1, argv) ? QString() : asText(argv[0]);
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, s[0].unicode());
}

// REPLACE(text, find, with[, type]) finds the text by the server's collation: without regard to
// case, as texts compare. The result is of the text's type and stops at its length (a varchar
// at 8,000 characters; replace without the type, as views made before write it, is one), so
// the work is bounded by what is kept, not by every copy a long text could make.
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int code = argc > 3 ? sqlite3_value_int(argv[3]) : kTextResult;
    const qsizetype limit = textLimit(code, engineTextLimit(ctx));
    const QString s = asText(argv[0]);
    const QString find = asText(argv[1]);
    if (find.isEmpty()) {
        resultText(ctx, s.left(limit));
        return;
    }
    const QString with = asText(argv[2]);
    auto fold = [](QChar c) { return QChar(char16_t(db::lowerOf(c.unicode()))); };
    QString out;
    qsizetype i = 0;
    while (i < s.size() && out.size() <= limit) {
        if (i % kCheckEvery == 0 && i && outOfTime(ctx))
            return;
        bool hit = i + find.size() <= s.size();
        for (qsizetype k = 0; hit && k < find.size(); ++k)
            hit = fold(s[i + k]) == fold(find[k]);
        if (hit) {
            out += with;
            i += find.size();
        } else {
            out += s[i++];
        }
    }
    if (out.size() > limit) {
        if (code == kMaxTextResult)
            return resultError(ctx, QString::fromLatin1(kTextTooLong));
        out.truncate(limit);
    }
    resultText(ctx, out);
}

// SUBSTRING(text, start, length): the characters from `start` to `start + length`, counted
// from 1; a start before the first character shortens the length (SQLite would count it from
// the end). A negative length is an error.
void fnSubstring(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 length = sqlite3_value_int64(argv[2]);
    if (length < 0) {
        resultError(ctx, QStringLiteral("Invalid length parameter passed to the substring function."));
        return;
    }
    const QString s = asText(argv[0]);
    const qint64 from = std::max<qint64>(start, 1);
    const qint64 to = std::min<qint64>(start > std::numeric_limits<qint64>::max() - length ? std::numeric_limits<qint64>::max() : start + length, s.size() + 1);
    resultText(ctx, to <= from ? QString() : s.mid(static_cast<qsizetype>(from - 1), static_cast<qsizetype>(to - from)));
}

} // namespace server::tsql
