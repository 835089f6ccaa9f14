#pragma once
#include <QDate>

namespace db {

// Whole years from `from` to `to` as people count an age: a year is complete on the day of
// the month it began (one born on 29 February completes it on 1 March in other years).
// Counting days and dividing by 365 is off by one in the days before a birthday once enough
// leap days have passed, so every age of the program is counted here. Before `from` the count
// rounds down (a day before gives -1); 0 when either date is invalid.
int wholeYears(const QDate& from, const QDate& to);

// The aging bucket of an age counted in days from `from` (a discharge, or a visit's date) to
// `asOf`: 1 under 30 days, 2 under 60, 3 under 90, 4 under 120, 5 otherwise; 0 when either
// date is invalid or `from` is after `asOf`. Every aging of the program and of its server
// sorts its amounts by this one rule.
int agingBucket(const QDate& from, const QDate& asOf);

} // namespace db
