#pragma once
#include <QDate>

namespace db {

// Whole years from `from` to `to` as people count an age: a year is complete on the day of
// the month it began (one born on 29 February completes it on 1 March in other years).
// Counting days and dividing by 365 is off by one in the days before a birthday once enough
// leap days have passed, so every age of the program is counted here. Before `from` the count
// rounds down (a day before gives -1); 0 when either date is invalid.
int wholeYears(const QDate& from, const QDate& to);

} // namespace db
