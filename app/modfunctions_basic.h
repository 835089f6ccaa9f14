#pragma once
#include "app/modcompany.h"
#include "platform/db/value.h"
#include <QString>

class QWidget;

// Shared number, text and date routines of the basic-functions module (report periods of the
// period and aging reports, the bill footers, the procedure classes).
namespace ModFunctionsBasic {

// The value, as text and trimmed, rounded to a whole number with halves to even when it is
// numeric; 0 otherwise. A number beyond the 16-bit range throws db::Error "Overflow".
int ToInt(const db::Value& value);

// The first `length` characters of a longer text, else the text.
QString TruncateText(const QString& text, int length);

// Whether a number is an out-patient's: false for a blank text; true when it ends in "B" and
// begins with a digit, or begins with "T" and the rest is numeric.
bool IsOutPatientNumber(const QString& number);

// The month before as two digits ("07" for 8); January gives "01", as the reports of January
// take January itself.
QString PrevMonthText(int month);

// This year as text, or the year before when the flag is 1 (today is ui::now()).
QString YearText(int flag);

// The same day of the next month of a date "mm/dd/yyyy", with the month written without a
// leading zero: "01/31/2023" gives "2/28/2023", "03/31/2023" "4/30/2023", "12/15/2023"
// "01/15/2024". The days that the next month lacks are cut to its last day.
QString AddOneMonth(const QString& date);

// The same routine as ModCompany's.
using ModCompany::SelectText;

// Moves the window to the centre of its screen.
void CenterForm(QWidget* window);

} // namespace ModFunctionsBasic
