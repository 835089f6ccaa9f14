#pragma once
// The hospital server's text collation (case-insensitive, accent-sensitive, trailing blanks
// ignored, over the letters of code page 1252) and the case mapping that goes with it. SQLite
// knows it as NOCASE on every connection of the embedded server (functions.cpp), so text
// columns, their indexes and every text comparison the translator marks use it; the C++ bodies
// of procedures sort texts they order themselves with db::compareTexts.

struct sqlite3;

namespace server::tsql {

// The collation (db::compareTexts's order) over UTF-8: < 0, 0 or > 0. ASCII texts compare
// as SQLite's NOCASE but for trailing blanks.
int compareUtf8(const char* a, int na, const char* b, int nb);

// Registers the collation NOCASE, UPPER, LOWER and SQLite's LIKE (two and three arguments)
// under this rule; `limit` (a TimeLimit) bounds a LIKE over a long text.
void registerCollation(sqlite3* db, void* limit);

} // namespace server::tsql
