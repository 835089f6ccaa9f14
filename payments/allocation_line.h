#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include "platform/db/value.h"

namespace db {
class Connection;
}

namespace payments {

// One allocation line: the 20 values of Billing..sp_VELK_SaveAllocatedCharges, in order. Texts
// go between quotes (through db::quoted); WithholdingAmount, WithholdingRate and VATDivisor are
// bare numbers in plain notation. The single allocation and the batch allocation both send
// their lines through this one builder.
struct AllocationLine {
    QString PatientType;       //  1 'I' or 'O'
    QString IDNum;             //  2 empty on counter-entries
    QString HospNum;           //  3
    QString Code;              //  4 line code: CP, AI, CD/CO, WT, FP, 66, FD
    QString Amount;            //  5
    QString UserID;            //  6
    QString DrCr;              //  7 C hospital bill, P doctors' fees
    QString RevenueID;         //  8
    QString BillPart;          //  9 H or P
    QString Remarks;           // 10
    QString TransType;         // 11 AR, WT, DS
    QString Payee;             // 12 company payee code or doctor
    QString DocNum;            // 13 the receipt
    QString CompanyShare;      // 14 number text with a leading blank
    QString AccountNum;        // 15
    QString DisbursementType;  // 16
    QString WithholdingAmount = QStringLiteral("0"); // 17
    QString WithholdingRate = QStringLiteral("0");   // 18
    QString VATDivisor = QStringLiteral("0");        // 19
    QString PostingDate;       // 20 "mm/dd/yyyy" or empty
};

// "Billing..sp_VELK_SaveAllocatedCharges '<1>', ..., '<16>', <17>, <18>, <19>, '<20>'".
QString SaveAllocatedChargesStatement(const AllocationLine& line);

// An admission's or visit's balance on each side as it now stands (suite::accountTotals), read
// inside the caller's transaction; 0 when unknown.
struct SideBalances {
    db::Value hospital, fees; // currency
};
SideBalances balancesNow(db::Connection& connection, const QString& idnum);

// A receipt as it now stands, read with "Billing..VELK_LoadCPReceiptInfo '<RefNum>'": the
// refusal when it is not on file or was cancelled, else what is left of it and what it holds.
struct ReceiptNow {
    std::optional<QString> refusal;
    bool cancelled = false; // the refusal is the receipt's cancellation
    db::Value left, amount; // currency
};
ReceiptNow receiptNow(db::Connection& connection, const QString& receipt);

// What a receipt paid one payee (the company of a 'CP', the doctor of an 'FP') on one admission or
// visit under one line code, its corrections taken off, read inside the caller's transaction: what
// a correction may give back to that payee.
QString paidToPayeeStatement(const QString& receipt, const QString& idnum, const QString& code, const QString& payee);
db::Value paidToPayeeNow(db::Connection& connection, const QString& receipt, const QString& idnum, const QString& code,
                         const QString& payee);

// An amount as a refusal names it: "9,300.00".
QString refusalAmount(const db::Value& amount);
// Whether amount `a` is more than `b`, both exact.
bool exceeds(const db::Value& a, const db::Value& b);

// What a money save re-reads inside its transaction, before it writes anything: the refusal's
// message naming the figure as it now stands, or nothing when the save may go on. The window
// checked figures read when it opened; a second clerk may have used them since.
using Recheck = std::function<std::optional<QString>(db::Connection&)>;

// Sends the statements of one save in one transaction, after `recheck` (when given) let it go
// on. False with the server's message, or the re-read's refusal, in `error`; `refused` tells
// the two apart. The transaction is then rolled back, so nothing of the save is left.
bool postInOneTransaction(db::Connection& connection, const QStringList& statements, QString* error,
                          const Recheck& recheck = {}, bool* refused = nullptr);

} // namespace payments
