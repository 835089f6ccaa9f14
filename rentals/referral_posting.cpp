/*
 * Posts a period of doctors' referral discounts as a numbered document, then shows the detailed
 * report for it. The text functions build the statements, postReferralPeriod sends them in one
 * transaction and answers with an outcome and a number, and PostReferralDiscountDocument turns
 * that answer into report values or a message. Inside the transaction the order matters: the
 * counter is read first, the period is checked next, and the header goes in before the counter
 * moves. The viewer opens after the transaction has ended and the report has been loaded.
 */
#include "rentals/referral_posting.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/transaction.h"
#include "platform/suite/current_user.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"

namespace rentals {

namespace {

// The counter's value as the number it stands for: a text "7" counts as 7, nothing as 0.
qint64 referralCounterValue(const db::Value& v)
{
    if (v.isNull() || v.isEmpty())
        return 0;
    // A double holds whole numbers exactly up to 2^53; a fraction would be cut off, not rounded.
    return qint64(v.toDouble());
}

// Asked after the rollback, so a header found under the number cannot be the failed posting's own.
bool referralNumberIssued(db::Connection& connection, const QString& number)
{
    return !connection
                .open(QStringLiteral("Select DocNum From Billing..tbDoctorsReferralHeader Where DocNum = ") + db::quoted(number))
                .eof();
}

} // namespace

// The fifth of March 2024 gives "03/05/2024"; an invalid date gives an empty text.
QString referralDateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

QString referralCounterRead() { return QStringLiteral("Billing.dbo.[VELK_GetLastDocNum]"); }

QString referralFirstCounterRow() { return QStringLiteral("Insert into Billing..tbDoctorLastNum values(1)"); }

QString referralPostedCheck(const QDate& start, const QDate& end)
{
    // For March 2024 the text ends in '03/01/2024','03/31/2024'. The dates are formatted here from
    // digits and slashes, so they need no escaping.
    return QStringLiteral("Billing.dbo.[VELK_CheckIfPosted] '") + referralDateText(start) + QStringLiteral("','")
        + referralDateText(end) + QStringLiteral("'");
}

QString referralHeaderInsert(const QString& number, const QString& employeeCode, const QDate& start, const QDate& end,
                             const QDateTime& postedAt)
{
    // Without an AM/PM mark "hh" is the 24-hour clock: five past two in the afternoon is sent as
    // 14:05:00.
    const QString posted = postedAt.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    // No columns are named, so the six values must stay in the table's own column order. The
    // closing 'P' is the status that revokeReferralDocument requires before it revokes a document.
    return QStringLiteral("Insert into Billing..tbDoctorsReferralHeader values('") + db::escape(number)
        + QStringLiteral("','") + db::escape(employeeCode) + QStringLiteral("','") + referralDateText(start)
        + QStringLiteral("','") + referralDateText(end) + QStringLiteral("','") + posted + QStringLiteral("','P')");
}

QString referralCounterUpdate(const QString& number)
{
    // There is no Where clause: the number goes into whatever rows the table has, which suits a
    // table of one counter row.
    return QStringLiteral("Update Billing..tbDoctorLastNum set DocNum = '") + db::escape(number) + QStringLiteral("'");
}

ReferralPosting postReferralPeriod(db::Connection& connection, const QDate& start, const QDate& end,
                                   const QString& employeeCode, const QDateTime& postedAt)
{
    // Declared outside the try so that the handler can still see it. It stays empty until a number
    // has been chosen, which tells a failed counter read or posted check from a failed header or
    // counter write.
    QString attempted;
    try {
        return db::inTransaction(connection, [&] {
            ReferralPosting p;
            db::Recordset counter = connection.open(referralCounterRead());
            // Kept from before the first row is inserted, because three later choices depend on
            // it: the outcome for a posted period, the source of the number, and whether the
            // counter needs an update.
            const bool hadCounter = !counter.eof();
            // The series starts at 1: its counter row is made before anything else and stays,
            // also when the period turns out to be posted already.
            if (!hadCounter)
                connection.execute(referralFirstCounterRow());
            db::Recordset posted = connection.open(referralPostedCheck(start, end));
            // One row is enough to count the period as posted; the number comes from that row and
            // no header is written.
            if (!posted.eof()) {
                p.outcome = hadCounter ? ReferralPosting::Outcome::PostedBefore : ReferralPosting::Outcome::PostedBeforeNoCounter;
                p.number = posted.field(QStringLiteral("DocNum")).text().trimmed();
                return p;
            }
            // A counter of 41 gives document 42, and a row whose DocNum is null gives 1. With no
            // row at all the number is 1, the value the inserted first row already holds.
            p.number = hadCounter ? QString::number(referralCounterValue(counter.field(QStringLiteral("DocNum"))) + 1)
                                  : QStringLiteral("1");
            // Set before the insert, since the insert is the step that can fail on a number
            // someone else has used.
            attempted = p.number;
            connection.execute(referralHeaderInsert(p.number, employeeCode, start, end, postedAt));
            // The first document skips this: its counter row was created with 1, the number just
            // used.
            if (hadCounter)
                connection.execute(referralCounterUpdate(p.number));
            return p;
        });
    } catch (const db::Error&) {
        // Rolled back by now. Another workstation that took the same number owns the header
        // under it; that is worth saying in plain words, anything else is the server's error.
        if (!attempted.isEmpty() && referralNumberIssued(connection, attempted))
            return {ReferralPosting::Outcome::NumberTaken, attempted};
        // Passes on the original error unchanged.
        throw;
    }
}

std::vector<db::Value> referralDetailedValues(const QDate& start, const QDate& end, const QString& number,
                                              const QString& mark)
{
    return {db::Value(referralDateText(start)), db::Value(referralDateText(end)), db::Value(number), db::Value(mark)};
}

void PostReferralDiscountDocument(const QDate& start, const QDate& end, QWidget* window)
{
    std::vector<db::Value> values;
    {
        // Lives until the inner block closes, so the busy pointer is gone before the modal viewer
        // opens.
        ui::BusyPointer busy(window);
        ReferralPosting p;
        try {
            p = postReferralPeriod(*ModVELK::CurrentUser->SQLCONNECTION(), start, end,
                                   ModVELK::CurrentUser->employeecode(), ui::now());
        } catch (const std::exception& e) {
            app::reportDatabaseError(QStringLiteral("The referral discount document could not be posted."), e, QString(),
                                     u"rentals");
            return;
        }
        switch (p.outcome) {
        case ReferralPosting::Outcome::Posted:
            values = referralDetailedValues(start, end, p.number, QString());
            break;
        case ReferralPosting::Outcome::PostedBefore: {
            const ui::Answer a = ui::msgBox(QStringLiteral("This Date Range has been Posted by Document Number: ") + p.number
                                                + QStringLiteral("\r\nClick YES to REPRINT and NO to VIEW."),
                                            ui::YesNo | ui::Information);
            // The number stays empty for a standing document. Only Yes makes a reprint, "0"; any
            // other answer gives the viewing copy, "1".
            values = referralDetailedValues(start, end, QString(),
                                            a == ui::Answer::Yes ? QStringLiteral("0") : QStringLiteral("1"));
            break;
        }
        // Ends with the message alone: no number is named and no report is offered.
        case ReferralPosting::Outcome::PostedBeforeNoCounter:
            ui::msgBox(QStringLiteral("This Date Range has been Posted"), ui::Information);
            return;
        // Posting again reads the counter afresh, so the new attempt works from the counter as it
        // then stands.
        case ReferralPosting::Outcome::NumberTaken:
            ui::msgBox(QStringLiteral("Document Number %1 was taken by another workstation at the same moment. "
                                      "Nothing was posted; post the period again.")
                           .arg(p.number),
                       ui::Exclamation);
            return;
        }
        try {
            // The posting transaction has ended by now, so a report that fails to load does not
            // take a new document back.
            ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("DoctorsReferralDiscountReportDetailed.rpt")), values);
        } catch (const std::exception& e) {
            app::reportDatabaseError(QStringLiteral("The detailed report could not be prepared."), e, QString(), u"rentals");
            return;
        }
    }
    ModVELK::ShowReport(false, QStringLiteral("Doctors Referral Discount Detailed Report"), false, true);
}

} // namespace rentals
