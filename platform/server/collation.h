#pragma once
// The hospital server's text collation (case-insensitive, accent-sensitive, trailing blanks
// ignored, over the letters of code page 1252) and the case mapping that goes with it. SQLite
// knows it as NOCASE on every connection of the embedded server (functions.cpp), so text
// columns, their indexes and every text comparison the translator marks use it; the C++ bodies
// of procedures sort texts they order themselves with `compareTexts`.
#include <QStringView>

struct sqlite3;

namespace server::tsql {

// The collation: < 0, 0 or > 0. ASCII texts compare as SQLite's NOCASE but for trailing
// blanks; a letter with a mark sorts right after its plain letter (N, Ñ, O; E, É, F) and
// equals its other case (Ñ = ñ) but not the plain letter (Ñ <> N).
int compareUtf8(const char* a, int na, const char* b, int nb);
int compareTexts(QStringView a, QStringView b);

// The other case of a letter of code page 1252 (ñ -> Ñ, é -> É, ü -> Ü, a -> A); any other
// character as it is.
char32_t upperOf(char32_t c);
char32_t lowerOf(char32_t c);

// Where one character sorts under the collation (equal for its two cases): what a set
// `[a-z]` of a LIKE pattern spans.
unsigned sortWeight(char32_t c);

// Registers the collation NOCASE, UPPER, LOWER and SQLite's LIKE (two and three arguments)
// under this rule; `limit` (a TimeLimit) bounds a LIKE over a long text.
void registerCollation(sqlite3* db, void* limit);

} // namespace server::tsql
