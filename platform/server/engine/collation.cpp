#include "platform/server/engine/collation.h"
#include "platform/server/engine/functions_impl.h"
#include "platform/db/collation.h"
#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <string>
#include <sqlite3.h>

namespace server::tsql {

namespace {

// A byte that is no UTF-8 stands for itself past every character.
constexpr char32_t kStrayByte = 0x110000;

char32_t nextChar(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p;
    if (b < 0x80) {
        ++p;
        return b;
    }
    const int more = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : -1;
    if (more < 0 || end - p <= more) {
        ++p;
        return kStrayByte + b;
    }
    char32_t c = b & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
        if ((p[k] & 0xC0) != 0x80) {
            ++p;
            return kStrayByte + b;
        }
        c = (c << 6) | (p[k] & 0x3F);
    }
    p += more + 1;
    return c;
}

void appendChar(std::string& out, char32_t c)
{
    if (c >= kStrayByte) {
        out += static_cast<char>(c - kStrayByte);
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Where a character sorts. ASCII keeps SQLite's NOCASE order (its small letter's code); every
// other character that is no letter of the code page sorts after them by its code, as its
// UTF-8 bytes did.
std::uint32_t weightOf(char32_t c)
{
    return db::sortWeight(c);
}

char32_t foldOf(char32_t c) { return db::lowerOf(c); }

int collateNoCase(void*, int n1, const void* p1, int n2, const void* p2)
{
    return compareUtf8(static_cast<const char*>(p1), n1, static_cast<const char*>(p2), n2);
}

std::u32string charsOf(sqlite3_value* v)
{
    const auto* p = sqlite3_value_text(v);
    const auto* end = p + sqlite3_value_bytes(v);
    std::u32string out;
    out.reserve(static_cast<size_t>(end - p));
    while (p < end)
        out += foldOf(nextChar(p, end));
    return out;
}

// `%` any run, `_` one character, `esc` (0: none) takes the next character as itself. On a
// mismatch the last `%` takes one character more, so it is at most one pass over the text
// per element of the pattern. Nullopt when the time ran out.
std::optional<bool> matches(std::u32string_view s, const std::u32string& pat, char32_t esc, bool hasEsc,
                            sqlite3_context* ctx)
{
    size_t i = 0, p = 0, starP = 0, starI = 0;
    bool star = false;
    qsizetype steps = 0;
    while (i < s.size()) {
        if (++steps % kCheckEvery == 0 && outOfTime(ctx))
            return std::nullopt;
        if (p < pat.size() && pat[p] == U'%' && !(hasEsc && esc == U'%')) {
            star = true;
            starP = ++p;
            starI = i;
            continue;
        }
        bool ok = false;
        size_t next = p + 1;
        if (p < pat.size()) {
            if (hasEsc && pat[p] == esc) {
                ok = p + 1 < pat.size() && pat[p + 1] == s[i];
                next = p + 2;
            } else {
                ok = pat[p] == U'_' || pat[p] == s[i];
            }
        }
        if (ok) {
            p = next;
            ++i;
        } else if (star) {
            p = starP;
            i = ++starI;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == U'%' && !(hasEsc && esc == U'%'))
        ++p;
    return p == pat.size();
}

// like(pattern, text [, escape]), as SQLite calls it for `text LIKE pattern`.
void fnLikeNoCase(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int k = 0; k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    if (sqlite3_value_bytes(argv[0]) > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
        return sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
    char32_t esc = 0;
    if (argc > 2) {
        const std::u32string e = charsOf(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        esc = e[0];
    }
    // 'abc ' is LIKE 'abc' and LIKE 'abc ', as on the server.
    const std::u32string pat = charsOf(argv[0]);
    const std::u32string s = charsOf(argv[1]);
    size_t end = s.size();
    while (end > 0 && s[end - 1] == U' ')
        --end;
    const auto m = matchesSomeTrailingBlanksOff(s.size(), end, pat.size(), [&](size_t n) {
        return matches(std::u32string_view(s).substr(0, n), pat, esc, argc > 2, ctx);
    });
    if (m)
        sqlite3_result_int(ctx, *m ? 1 : 0);
}

void mapCase(sqlite3_context* ctx, sqlite3_value* v, char32_t (*to)(char32_t))
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto* p = sqlite3_value_text(v);
    const auto* end = p + sqlite3_value_bytes(v);
    std::string out;
    out.reserve(static_cast<size_t>(end - p));
    while (p < end)
        appendChar(out, to(nextChar(p, end)));
    sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) { mapCase(ctx, argv[0], db::upperOf); }
void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) { mapCase(ctx, argv[0], db::lowerOf); }

} // namespace

int compareUtf8(const char* pa, int n1, const char* pb, int n2)
{
    const auto* a = reinterpret_cast<const unsigned char*>(pa);
    const auto* b = reinterpret_cast<const unsigned char*>(pb);
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    const int n = std::min(n1, n2);
    int i = 0;
    // Bytes that are the same are the same in either case: an index seek or a grouping compares
    // keys that mostly agree, so the equal part is skipped eight bytes at a time.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
    }
    for (; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        if (a[i] >= 0x80 || b[i] >= 0x80)
            break;
        const int x = a[i] >= 'A' && a[i] <= 'Z' ? a[i] + 32 : a[i];
        const int y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : b[i];
        if (x != y)
            return x - y;
    }
    if (i == n)
        return n1 - n2;
    // A character beyond ASCII: from its first byte (the bytes before are the same in both),
    // character by character.
    while (i > 0 && (a[i] & 0xC0) == 0x80)
        --i;
    const unsigned char* p = a + i;
    const unsigned char* q = b + i;
    const unsigned char* pend = a + n1;
    const unsigned char* qend = b + n2;
    while (p < pend && q < qend) {
        const std::uint32_t x = weightOf(nextChar(p, pend));
        const std::uint32_t y = weightOf(nextChar(q, qend));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return p < pend ? 1 : q < qend ? -1 : 0;
}

void registerCollation(sqlite3* db, void* limit)
{
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, collateNoCase, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, fnUpper, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, fnLower, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 2, flags, limit, fnLikeNoCase, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, limit, fnLikeNoCase, nullptr, nullptr, nullptr);
}

} // namespace server::tsql
