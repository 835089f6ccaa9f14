#pragma once
#include "platform/db/currency.h"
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
// An amount with two decimals and no grouping: 1500 gives "1500.00", 0.5 gives "0.50".
QString amount(db::Currency value);
// An amount typed as text: blank stays blank, a text that is no number passes unchanged.
QString amount(const QString& text);
// The shortest exact text of an amount or a quantity: 1500 gives "1500", 1500.5 "1500.5".
QString shortest(db::Currency value);
QString shortest(double value);
// "hh:mm:ss" on the 24-hour clock; blank stays blank, a text that is no time passes unchanged.
QString timeText(const QString& text);
// "mm/dd/yyyy" of a typed text: blank stays blank, a text that is no date passes unchanged.
QString looseDate(const QString& text);
// Every apostrophe made a back-quote, so that the line can never end its argument.
QString ticks(const QString& text);
// The first 80 characters, blanks and case kept.
QString first80(const QString& text);
// "A" for the hospital bill's part, "B" for the doctors'.
QString aOrB(bool hospitalBillPart);
// The workstation's date, "mm/dd/yyyy".
QString today();
// A value sent without apostrophes must be a number, or it would become part of the statement:
// the trimmed text when it is one, else an error naming the value, before anything is sent.
QString bareNumber(const QString& text, const QString& what);
// The value between apostrophes, escaped.
QString q(const QString& formed);

} // namespace dataaccess::forms
