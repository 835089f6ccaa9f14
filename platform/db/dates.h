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

// Each local date and time converted (a stored date's weekday, GetDate(), the demo's dates) asks
// the C library for the local zone, which without TZ looks the zone file up again on every call
// under the GNU C library: a third of a large demo's processor time. This names the zone's own
// file in TZ, which keeps what was read and changes no local time. Only that library reads the
// ":file" form (another C library, Windows' among them, would take it for UTC), so elsewhere it
// does nothing, as it does when the user set TZ. The environment is the program's: a `main`
// calls this once at its start, before any thread; no library does.
void pinLocalZone();

} // namespace db
