#pragma once
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace payments {

// The statements of the batch allocation and the doctors' split, outside the windows so that
// their texts are checked on their own; every value through db::quoted.
QString checkInvoiceStatement(const QString& invoice);
QString dumpBatchStatement(const QString& invoice, const QString& account, const QString& user);
QString batchPatientListStatement(const QString& user, const QString& patientType);
QString receiptInfoStatement(const QString& receipt);
QString batchDoctorStatement(const QString& user, const QString& idnum);
struct DoctorSplit {
    QString doctor;
    db::Currency payment, discount, tax, discountRate, taxRate;
    bool netOfDiscount = false;
};
QString batchUpdateProfStatement(const QString& user, const QString& idnum, const DoctorSplit& split);
QString batchSaveProfStatement(const QString& user, const QString& receipt, const QString& patientType);

// An amount as both windows write it into a cell or a total: two decimals with grouping, halves
// to the even centavo.
QString formatted(db::Currency amount);
// A discount's percent of an amount (12.5 for 12.5 %), rounded once to centavos with halves to
// the even digit, as the rates of both windows are applied (a withholding is db::withholdingAt).
db::Currency percentInCents(db::Currency amount, db::Currency percent);
// A cell's or box's amount: its currency value, 0 when the text is not numeric.
db::Currency cellAmount(const QString& text);
// A rate box's number as the rate columns show it: its leading number, plainly written.
QString rateText(const QString& text);

// The two rates applied to one bill: the discount, then the withholding (on the bill net of the
// discount when asked), each rounded to cents with halves to the even digit, and what is left
// of the bill as the payment. Both the patients' rows and the doctors' rows apply them so.
struct RatesApplied {
    db::Currency discount, tax, payment;
};
RatesApplied applyRates(db::Currency bill, db::Currency discountPercent, db::Currency taxPercent, bool netOfDiscount);

// One patient row of the batch grid, as the save reads it.
struct BatchRow {
    QString idnum, name;
    db::Currency hospitalBill, fees, payment, discount, tax, feePayment, feeDiscount, feeTax;
};

// What the batch window holds when "Allocate Payments" is pressed.
struct BatchEntry {
    std::vector<BatchRow> rows;
    QString receipt;     // the accepted receipt, trimmed; empty: none accepted
    QString account;     // as shown, untrimmed
    QString companyId;   // trimmed
    QString user;
    QString patientType; // A, I or O: the type the list shows
    db::Currency paymentTotal, feePaymentTotal, unallocated;
};

// The save of a batch allocation: the checks and the statements in a plain class, so that
// their texts are tested without the window. Everything goes out in one transaction: per
// patient in grid order "CP", "AI", the receivable refresh, "CD", "AI", "WT", "AI", then the
// doctors' posting of the patients shown. Any failure rolls all of it back.
class BatchPosting {
public:
    explicit BatchPosting(BatchEntry entry) : m_e(std::move(entry)) {}

    // The first refusal's message, in the order the checks run; nothing when the save may go on.
    std::optional<QString> check() const;
    QStringList statements() const;
    // Inside the save's transaction: the receipt as it now stands (on file, not cancelled, what
    // is left of it) and each patient's balance on each side, against what the rows post. The
    // window may have loaded them long before; the refusal names the figure as it now stands.
    std::optional<QString> recheck(db::Connection& connection) const;
    bool post(db::Connection& connection, QString* error, bool* refused = nullptr) const;

private:
    BatchEntry m_e;
};

} // namespace payments
