#pragma once
#include "platform/db/currency.h"
#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace rentals {

// What the payment window does with the selected line.
enum class PaymentMode { Allocate, Revoke };

// A line of the loaded assessment as the grid shows it.
struct AssessmentLine {
    QString revenueID, orNumber, status;
    bool receiptCancelled = false; // the receipt stamped on it has been cancelled since
    // Paid: a receipt stamped with status '1', unless that receipt was cancelled since (it paid
    // nothing, so the line may be paid again or revoked). Revoked: "REVOKED" in place of a receipt.
    bool processed() const;
    bool revoked() const;
};

// What the window knows at the click: the assessment loaded into the grid and the number the
// box shows now, the lines, the grid's current line (0-based, -1 for none), the revenue code
// and receipt number the boxes show.
struct PaymentRequest {
    PaymentMode mode = PaymentMode::Allocate;
    QString loadedNumber, boxNumber;
    std::vector<AssessmentLine> lines;
    int currentLine = -1;
    QString revenueID, orNumber;
};

// The check's outcome: the message to show (with its icon and title) and stop, or the line to
// act on.
struct PaymentCheck {
    QString message; // empty: go on
    int icon = 0;
    QString title;
    int line = -1;    // the line acted on (0-based)
};

// The checks before the question, in order. The line acted on is the one the revenue code
// names: the current line when it carries that code, else the assessment's first line of the
// code (the grid then moves to it); a code no line carries is refused. The assessment acted on
// is the loaded one: a number changed in the box since is refused until it is loaded.
PaymentCheck checkPayment(const PaymentRequest& request);

// The statements: the payment and the revocation of the rental '28' or its withholding 'WT' act
// on both, which are one debt; they change only lines without a receipt number or whose receipt
// was cancelled since; `openLines` counts what they would change.
struct PaymentStatements {
    static QString details(const QString& refNum);
    static QString receiptAmount(const QString& orNumber);
    static QString payment(const QString& refNum, const QString& revenueID, const QString& orNumber);
    static QString revocation(const QString& refNum, const QString& revenueID);
    static QString openLines(const QString& refNum, const QString& revenueID);
    // The receipt's standing: amount, status, payee, and what it paid already.
    static QString receiptStanding(const QString& orNumber);
};

// A receipt as a payment reads it inside its transaction, and what the payment would pay.
struct ReceiptStanding {
    bool onFile = false;
    bool cancelled = false;
    QString account;           // whom it was issued to; empty over the counter
    db::Currency amount, used; // its amount, and what it paid already (rental lines and patients' accounts)
};

// Why the receipt cannot pay `paying` (signed: a rental less its withholding) for the occupant
// `hospNum`, empty when it can: it must be on file, not cancelled, the occupant's (its rental
// account or doctor code) or nobody's, and have that much left.
QString receiptRefusal(const QString& orNumber, const ReceiptStanding& receipt, const QString& hospNum, db::Currency paying);

// What a payment or revocation did.
struct PaymentResult {
    bool changed = false;
    QString refused; // the receipt's refusal; nothing was sent
};

// Sends the payment or revocation of the line in one transaction after counting the lines it
// would change: not changed, and nothing sent, when none is left without a receipt (another
// clerk paid or revoked it meanwhile), or when the receipt cannot pay them (re-read inside the
// transaction). A failing statement reaches the caller as db::Error.
PaymentResult applyPayment(db::Connection& connection, PaymentMode mode, const QString& refNum, const QString& revenueID,
                           const QString& orNumber);

} // namespace rentals
