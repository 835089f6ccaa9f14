#pragma once
// The hospital server's order of texts, character by character: case-insensitive and
// accent-sensitive over the letters of code page 1252, trailing blanks ignored. The embedded
// server's collation (platform/server/engine/collation.cpp) is built on it, and a list the client
// sorts itself (a header click) sorts as the server would.
#include <QStringView>

namespace db {

// The other case of a letter of code page 1252 (ñ -> Ñ, é -> É, ü -> Ü, a -> A); any other
// character as it is.
char32_t upperOf(char32_t c);
char32_t lowerOf(char32_t c);

// Where a character sorts (equal for its two cases). ASCII keeps its order with the small
// letters' codes; a letter with a mark sorts right after its plain letter (N, Ñ, O; E, É, F);
// every other character after them by its code.
unsigned sortWeight(char32_t c);

// < 0, 0 or > 0.
int compareTexts(QStringView a, QStringView b);

} // namespace db
