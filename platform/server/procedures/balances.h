#pragma once
#include "platform/db/currency.h"
#include <QDateTime>
#include <QString>
#include <vector>

namespace server {

class ProcContext;

// An admission's or visit's balances.
//
// The one rule of a balance: a charge line counts as its Amount times the Sign of its code.
// DrCr only says which balance the line belongs to: D and C the hospital bill, P the doctors'
// fees. A line whose code is unknown or has no Sign takes the usual sign of its side (C takes
// away, D and P add). Every procedure that shows a balance sums through here.
struct AccountBalance {
    db::Currency hospitalCharges; // hospital-side lines whose code adds
    db::Currency hospitalCredits; // hospital-side lines whose code takes away, as posted
    db::Currency feesCharged;     // doctors' lines whose code adds (the fees)
    db::Currency feesBalance;     // the doctors' side, every line with its sign

    db::Currency hospitalBalance() const { return hospitalCharges - hospitalCredits; }
    db::Currency total() const { return hospitalBalance() + feesBalance; }
};

AccountBalance accountBalance(ProcContext& ctx, const QString& idnum);
// The same from the lines posted before `postedBefore` only: the balance as it stood then.
AccountBalance accountBalance(ProcContext& ctx, const QString& idnum, const QDateTime& postedBefore);

// What one doctor's fee on an admission or visit still owes: that doctor's lines of the doctors'
// side, each with its sign, summed by the same rule.
db::Currency doctorFeeBalance(ProcContext& ctx, const QString& idnum, const QString& doctor);

// A doctor's fees on an admission cannot fall below what was paid on them while the payment
// stands: a change of `feeChange` (below zero: a correction or a deletion) that would leave his
// side of the account below zero is refused, naming what was paid, on which receipts, and that
// those payments are reversed first.
void refuseFeeBelowPaid(ProcContext& ctx, const char* proc, const QString& idnum, const QString& doctor, db::Currency feeChange);

// A doctor's payment pays no more than that doctor's fee on the admission or visit still owes,
// whichever writer posts it (a deposit applied, an allocation, a charge line): two clerks who
// both saw the fee open must not pay it twice. A refusal names the procedure and both figures;
// a payment of nothing or less (a correction) is not bounded here.
void refuseFeePaymentBeyondBalance(ProcContext& ctx, const char* proc, const QString& idnum, const QString& doctor,
                                   db::Currency payment);

// A doctor's fee a note, a letter or a notice may demand of an admission or visit: the fee still
// open (the doctor's side of the account, every line with its sign) and the part of it owed.
// An account owes its hospital side and its doctors' side together: a deposit that leaves the
// hospital side in credit covers the fees, so the fees are owed, doctor by doctor in the order of
// their codes, only up to what the whole account still owes, and an account in credit owes no
// doctor anything. The one cap of the doctors' fees: every procedure that names them reads it.
struct FeeOwed {
    QString doctor;
    db::Currency open, owed;
};
std::vector<FeeOwed> feesOwed(ProcContext& ctx, const QString& idnum);

// A promissory note promises no more than the account owes: its balance of both sides, every
// credit and the PHIC benefit counted (total()), as a letter's demand is bounded. Refuses, naming
// `procedure`, a note of more. A collection notice demands no more either: `document` names it.
void checkNoteWithinBalance(ProcContext& ctx, const char* procedure, const QString& idnum, db::Currency amount,
                            const char* document = "a promissory note");

// An IDNum of digits only is an in-patient admission, any other an out-patient visit: the rule
// the whole program tells them by.
bool isAdmissionNumber(const QString& idnum);

} // namespace server
