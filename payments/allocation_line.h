#pragma once
#include <QString>
#include <QStringList>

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

// Sends the statements of one save in one transaction. False with the server's message in
// `error` when one failed; the transaction is then rolled back, so nothing of the save is left.
bool postInOneTransaction(db::Connection& connection, const QStringList& statements, QString* error);

} // namespace payments
