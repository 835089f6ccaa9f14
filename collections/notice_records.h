#pragma once
#include "platform/db/currency.h"
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace collections {

// The six letters of the collection notice window, by the index of their option. The final
// notice keeps its record with the third notice (kind "3"); the reminder letter has a record of
// its own (kind "5") but the first notice's fields, loader, caption and reminder mark.
enum class NoticeLoader { First, Second, Third, Demand };

struct NoticeOption {
    int option;
    QString caption;       // the option's caption
    QString kindCode;      // "1" to "5": the record's key with the admission
    QString layout;        // the argument of ArrangeNoticeFields
    NoticeLoader loader;
    QString reportFile;
    int reportValues;      // how many values the report takes
    QString viewerCaption;
    QString reminderMark;  // "A", "B" or empty: the reminder date stamped after printing
};

constexpr int kNoticeOptions = 6;
const NoticeOption& noticeOption(int option); // 0 to 5

// Whether a layout shows the interest, totals, as-of and interest-period fields (and hides the
// settlement): the second and third notices do, the others do not.
bool layoutShowsInterest(const QString& layout);

// The next notice from the account's reminder dates: the first while no first reminder date is
// stamped, the second while no second one is, the third after that.
int preselectedOption(const db::Value& firstReminderDate, const db::Value& secondReminderDate);

// Whether the site offers an option at all (ZEKPO keeps no second and third notice, VEQ no
// reminder letter); the preselection may still choose a hidden one.
bool siteShowsOption(const QString& site, int option);

// An amount box's number as the save and the reports carry it: two decimals rounded half away
// from zero, then the shortest plain text ("1,234.50" → "1234.5", "1500.00" → "1500", "" → "0").
// nullopt for a text that is not an amount.
std::optional<QString> noticeNumber(const QString& boxText);

// A notice as the window holds it when "&Save" is pressed: the boxes' texts as they stand.
struct NoticeValues {
    QString kindCode, admissionNumber;
    QString patientName, confinement;
    QString payeeName, address1, address2;
    QDate dueDate, noticeDate, accountAsOf, totalAsOf, interestFrom, interestTo;
    QString amount, interest, total, settlement;
    std::array<QString, 5> doctorCodes, doctorNames, doctorFees;
    QString employeeCode, employeeName;
};

// What keeps a notice from being saved: which box, and the message that says why.
struct NoticeRefusal {
    enum Box { Kind, Amount, Interest, Total, DoctorFee, NoticeDate } box;
    int row = 0; // the doctor's row for a fee
    QString message, title;
};

namespace NoticeStatements {
QString searchReminderDate(const QString& admissionNumber); // "Billing..sp_VELK_SearchReminderDate '<n>'"
QString load(const QString& admissionNumber, const QString& kindCode); // "Billing..sp_VELK_LoadNotice '<n>','<k>'"
QString professionalFees(const QString& admissionNumber);  // "Billing..sp_VELK_LoadProfFees '<n>'"
QString update(const NoticeValues& v);                     // the 26 values; every amount must be one
QString reminderDate(const QString& admissionNumber, const QString& mark); // "...UpdateReminderDate '<n>', 'A'"
} // namespace NoticeStatements

// The save's checks, in the order the clerk meets the boxes: a kind chosen, the amount, the
// interest, the total and the doctors' fees numbers, the notice date not after the due date.
std::optional<NoticeRefusal> noticeRefusal(const NoticeValues& v);

// A notice demands no more than the account owes (`owed`, both sides of its balance, read again
// when the notice is saved): an amount beyond it is refused, naming both figures.
std::optional<NoticeRefusal> noticeBeyondOwed(const NoticeValues& v, db::Currency owed);

// The report values of an option, by position (9, 11, 16, 25 or 26 of them).
std::vector<db::Value> noticeReportValues(int option, const NoticeValues& v);

} // namespace collections
