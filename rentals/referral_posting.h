#pragma once
#include "platform/db/value.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class QWidget;

namespace db {
class Connection;
}

// The doctors' referral-discount documents: a period of referral discounts posted under the
// next number of the referral series, and its detailed report.
namespace rentals {

// The texts sent, in the order the posting sends them. Dates travel as "mm/dd/yyyy" whatever
// the workstation's own short date is, so that the server never reads a day as a month.
QString referralDateText(const QDate& d);
QString referralCounterRead();
QString referralFirstCounterRow();
QString referralPostedCheck(const QDate& start, const QDate& end);
QString referralHeaderInsert(const QString& number, const QString& employeeCode, const QDate& start, const QDate& end,
                             const QDateTime& postedAt);
QString referralCounterUpdate(const QString& number);

// What a posting came to.
struct ReferralPosting {
    enum class Outcome {
        Posted,              // a new document: `number`
        PostedBefore,        // the period is a standing document's, `number` (counter present)
        PostedBeforeNoCounter, // the same while the counter table was empty (its first row is kept)
        NumberTaken,         // `number` was issued meanwhile by another workstation: nothing kept
    };
    Outcome outcome = Outcome::Posted;
    QString number;
};

// The database part: counter read (its first row when there is none), posted check, header
// and counter, in one transaction committed before anything is shown. A database error
// reaches the caller with nothing written.
ReferralPosting postReferralPeriod(db::Connection& connection, const QDate& start, const QDate& end,
                                   const QString& employeeCode, const QDateTime& postedAt);

// The four values of the detailed report: start, end ("mm/dd/yyyy"), the document number
// (empty for a period posted before), and the copy mark: empty for a new document, "0" a
// reprint, "1" a viewing copy.
std::vector<db::Value> referralDetailedValues(const QDate& start, const QDate& end, const QString& number,
                                              const QString& mark);

// The whole operation behind "Post Transaction ": posts the period, or for a period posted
// before asks to reprint (Yes) or view (No) its document; then the detailed report in the
// modal viewer over `window`. A failure is told in a plain sentence and leaves nothing.
void PostReferralDiscountDocument(const QDate& start, const QDate& end, QWidget* window = nullptr);

} // namespace rentals
