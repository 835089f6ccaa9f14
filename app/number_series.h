#pragma once
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The document-number series that the shared modules draw, and the new patient numbers.
//
// A drawn number is never given back: a save that rolls back has used it up. Every draw that
// takes more than one statement runs inside the caller's transaction when one is open, or else
// in a short transaction of its own; either transaction holds the database's write lock from
// its start, so two workstations never draw the same number.
namespace ModAR {

// The next charge slip: "C" n "AR"; at site WENFIK "B" n, or "PK" n for a package entry
// (`package`). The counter row is made when the table has none; a null counter starts at 1.
// A server error reaches the caller.
QString GetNewChargeSlipNum(db::Connection& connection, bool package);

// New hospital, out-patient visit ("P" and the procedure's digits) and temporary admission
// numbers, through the patient database's procedures with one output parameter. A failure
// shows "Unable to assign a new hospnum", "Unable to assign a new OPD Number" or "Unable to
// assign a new Admission Number" ("Error", critical icon) and gives an empty text.
QString GetNewHospNum(db::Connection& connection);
QString GetNewOPDNum(db::Connection& connection);
QString GetNewAdmissionNum(db::Connection& connection);

} // namespace ModAR

namespace ModVELK {

// The next invoice number, 8 digits (6 at site TARQ); at site ZEKPO the in-patient ("IPD") or
// out-patient ("OPD") series, 8 digits. Longer numbers keep all their digits; no counter row
// gives an empty text. A server error reaches the caller.
QString GetNewBSNum(db::Connection& connection);
QString GetNewBSNumByType(db::Connection& connection, const QString& patientType);

// The next OB and ER share-document numbers, 8 digits.
QString GetNewOBShareNum(db::Connection& connection);
QString GetNewERShareNum(db::Connection& connection);

// The next discount control number, as the counter holds it (no leading zeros; "0" when the
// counter has no row). The document is "D" and the number.
QString GetNewDiscountControlNum(db::Connection& connection);

// The refund-voucher series: the counter row of BILLING..tbBillRefundVoucherNumber, read plus 1
// and written back after the voucher is stored. `NextRefundVoucherCounter` reads the next value
// (nullopt when the table has no row: the series is not set up); a save calls it inside its
// own transaction, which holds the write lock, and ends with `SetRefundVoucherCounter`, so two
// workstations never draw one number. `RefundVoucherNumber` is "R" and the value in 8 digits.
std::optional<qint64> NextRefundVoucherCounter(db::Connection& connection);
void SetRefundVoucherCounter(db::Connection& connection, qint64 value);
QString RefundVoucherNumber(qint64 value);
QString RefundVoucherCounterStatement();

} // namespace ModVELK
