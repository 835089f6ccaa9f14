/*
 * Gives each character a number to sort by and compares texts by these numbers. An ASCII weight is
 * the character's code, in lower case for a letter, shifted left by eight bits, which leaves room
 * after each plain letter for its marked forms. sortWeight() folds the case of other letters
 * through lowerOf(), and compareTexts() builds on sortWeight().
 */
#include "platform/db/collation.h"
#include "platform/db/cancel_mark.h"
#include <algorithm>

namespace db {

namespace {

// A small letter of code page 1252 with a mark (or a letter of its own, as æ, ð, ø, ß, þ)
// sorts right after its plain letter, the marks in the order of the code page.
unsigned markedWeight(char32_t small)
{
    // For ñ this gives 0x6E01, between n at 0x6E00 and o at 0x6F00.
    auto w = [](char base, unsigned rank) { return (static_cast<unsigned>(base) << 8) + rank; };
    if (small >= 0xE0 && small <= 0xE6)
        return w('a', small - 0xE0 + 1);
    if (small >= 0xE8 && small <= 0xEB)
        return w('e', small - 0xE8 + 1);
    if (small >= 0xEC && small <= 0xEF)
        return w('i', small - 0xEC + 1);
    if (small >= 0xF2 && small <= 0xF6)
        return w('o', small - 0xF2 + 1);
    if (small >= 0xF9 && small <= 0xFC)
        return w('u', small - 0xF9 + 1);
    switch (small) {
    case 0xE7: return w('c', 1);
    case 0xF0: return w('d', 1);
    case 0xF1: return w('n', 1);
    // The range above used ranks 1 to 5 for o, so these continue with 6 and 7.
    case 0xF8: return w('o', 6);
    case 0x153: return w('o', 7); // œ
    case 0x161: return w('s', 1); // š
    case 0xDF: return w('s', 2);  // ß
    case 0xFE: return w('t', 1);
    case 0xFD: return w('y', 1);
    case 0xFF: return w('y', 2);
    case 0x17E: return w('z', 1); // ž
    default: return 0;
    }
}

} // namespace

char32_t upperOf(char32_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 32 : c;
    // 0xF7 is the division sign; shifted, it would become the multiplication sign. 0xFF is handled
    // below, as its capital is 0x178.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0x153: return 0x152; // œ
    case 0x161: return 0x160; // š
    case 0x17E: return 0x17D; // ž
    case 0xFF: return 0x178;  // ÿ
    default: return c;
    }
}

char32_t lowerOf(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x152: return 0x153;
    case 0x160: return 0x161;
    case 0x17D: return 0x17E;
    case 0x178: return 0xFF;
    default: return c;
    }
}

unsigned sortWeight(char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned>(c >= 'A' && c <= 'Z' ? c + 32 : c) << 8;
    if (const unsigned w = markedWeight(lowerOf(c)))
        return w;
    // Higher than the weights above, the largest of which is 0x7F00.
    return 0x10000 + static_cast<unsigned>(c);
}

int compareTexts(QStringView a, QStringView b)
{
    qsizetype n1 = a.size(), n2 = b.size();
    while (n1 > 0 && a[n1 - 1] == u' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == u' ')
        --n2;
    const qsizetype n = std::min(n1, n2);
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        // The two cases of a letter weigh the same, so the loop then goes on.
        const unsigned x = sortWeight(a[i].unicode()), y = sortWeight(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    // No difference within the shared length: the shorter text sorts first, so "AB" comes before
    // "ABC", while "AB " equals "AB".
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

bool isCancelledMark(QStringView status) { return compareTexts(status, u"C") == 0; }

} // namespace db
