#pragma once
#include <QDate>
#include <QString>

// The text, amount and date routines of ModVELK that the windows of every subsystem share.
// None of them touches the database.
namespace ModVELK {

// The length of the text without its leading and trailing blanks.
int TrimLength(const QString& text);

// Every apostrophe replaced by a back-quote ("`"): for texts stored where an apostrophe is
// not wanted at all. A statement's quoting is db::quoted's work, never this one's.
QString ReplaceQuote(const QString& text);

// Every apostrophe doubled: db::escape under the module's name.
QString EscapeQuotes(const QString& text);

// "0.00" for an empty text (length 0, blanks count as text); a numeric text formatted
// "####0.00" for style 1, "#,##0.00" for any other style; a text that is not a number comes
// back unchanged.
QString FormatAmount(const QString& text, int style);

// The number when the text is numeric, else 0.
double ToDouble(const QString& text);

// The number written as statement texts carry it with a leading blank: the shortest decimal
// text without grouping, one blank before a number that is not negative, the minus sign before
// a negative one, no zero before the point (1500.5 gives " 1500.5", 0.5 " .5", -20 "-20",
// 0 " 0"). The plain form, without the blank, is db::numberText.
QString Str(double value);
// Str of a box's text read leniently (its leading number, 0 when none): an empty box gives " 0".
QString Str(const QString& text);

// The aging bucket of a date (discharge, or the visit's date): the days from it to `asOf`
// counted, then 1 under 30, 2 under 60, 3 under 90, 4 under 120, 5 otherwise. 0 for a text
// that is not a date and for a date after `asOf`. Every aging of the program uses these
// boundaries. The one-argument form counts to today (ui::now()).
int GetAgingBucket(const QString& date);
int GetAgingBucket(const QString& date, const QDate& asOf);

// Whether the text matches the pattern as a whole, compared case for case: "?" any one
// character, "#" any one digit, "*" any run of characters (none included), "[...]" any one
// character of the list (ranges "A-Z" allowed, "[!...]" any one character not in it), every
// other character itself. An opening bracket without its closing one matches nothing.
bool Like(const QString& text, const QString& pattern);

// Whether the package-deal override was granted by its access-code prompt (frmPassword):
// false at start, false again whenever the prompt loads, true once its code is accepted.
inline bool PackageOverride = false;

} // namespace ModVELK
