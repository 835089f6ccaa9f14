#pragma once
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// An amount box's text as the posting sends it: "0.00" for an empty box, else the number with
// two decimals and no grouping ("1,500.5" gives "1500.50"); nothing for a text that is not a
// plain number, which must never reach a statement.
std::optional<QString> postingAmount(const QString& text);

// The receivable-account registration of the manual-posting window, beside it: the window
// copies its boxes here; this builds the one statement and sends it in one transaction.
struct ManualPostingSave {
    QString hospNum;          // trimmed when sent
    QString idNum;            // the number to save
    QString dischargeDate;    // "mm/dd/yyyy" or ''
    QString billingDate;
    QString accountCode;      // trimmed when sent
    QString dueDate;
    QString guarantorName, guarantorAddress, guarantorTel, guarantorEmployer, employerAddress;
    QString user;
    QString admissionDate;
    QString age;
    QString creditLimit, card, check, loa; // the boxes' texts

    // "Billing..sp_Velk_ManualPosting  '<HospNum>' , '<IDNum>', ..., '<age>', <credit limit>,
    // <card>, <check>, <LOA>": the guarantor's values trimmed with each apostrophe made a
    // back-quote, the employer before the telephone. Amounts that are not numbers make no
    // statement (an empty text).
    QString statement() const;

    // Begins a transaction, sends the statement, commits; rolls back on any error. Returns the
    // error's text, empty when the posting is stored.
    QString save(db::Connection& connection) const;
};
