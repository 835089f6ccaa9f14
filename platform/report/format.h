#pragma once
#include "platform/db/value.h"
#include <QString>

namespace report {

// Formats a value for printing with a pattern of the office's classic format strings:
// numbers "#,##0.00", "0", "#,##0;(#,##0)", "0.00%"; dates "mm/dd/yyyy", "mmmm dd, yyyy",
// "hh:nn AM/PM", "yyyy". An empty pattern gives the type's default: numbers with two
// decimals and digit grouping (whole numbers of integer columns without decimals), dates
// as "mm/dd/yyyy" (with the time when it is not midnight), Booleans "True"/"False".
// Null and Empty print as "". A text is printed as it is.
// The pattern "plural line/lines" prints a count with its noun: "1 line", "0 lines".
QString formatValue(const db::Value& v, const QString& pattern);
QString formatNumber(double d, const QString& pattern);
QString formatDate(const QDateTime& d, const QString& pattern);

// Whether a pattern is a date pattern (has d, m, y, h, n or s codes and no 0 or #).
bool isDatePattern(const QString& pattern);

// The same pattern in the spreadsheet's number-format codes ("n" minutes become "mm").
QString spreadsheetFormat(const QString& pattern, bool isDate);

} // namespace report
