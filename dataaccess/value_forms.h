#pragma once
#include "platform/db/value.h"
#include <QString>

// The forms in which the data layer's wrappers place a value in a statement. Every form that
// quotes goes through db::escape: a value without an apostrophe reads exactly as the office's
// statements have it; one with an apostrophe can no longer end its argument early.
namespace dataaccess::forms {

// Blanks removed at both ends, letters upper-cased.
QString cleaned(const QString& text);
// Blanks removed at both ends, case kept.
QString trimmed(const QString& text);
// A 16-bit integer's digits, a minus before a negative value, no leading blank.
QString numberText(qint16 n);
// "mm/dd/yyyy"; a text is read as a date first. A value that is no date is an error
// ("Type mismatch"), as converting it would be.
QString dateText(const db::Value& value);
// A date and time "mm/dd/yyyy hh:mm:ss" (hours 00-23); empty for Null or Empty.
QString dateTimeText(const db::Value& value);
// The value between apostrophes, escaped.
QString q(const QString& formed);

} // namespace dataaccess::forms
