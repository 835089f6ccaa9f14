#pragma once
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

// The statements that post charge lines from the entry windows, and the run that sends a
// save's lines. Every value goes in through db::quoted.
namespace ledger::posting {


// One grid line as the save of the entry window reads it (columns 1 to 16), and what the
// window adds to every line.
struct EntryLine {
    QString deptCode, itemCode, docNum, quantity, amount, drCr, arCode, arAdjustCode, accountNum;
};
struct EntryContext {
    QString patientType, idNum, hospNum, user, room, account; // room and account trimmed by the caller
    bool entryMode = true;
    bool arDisburse = false, allowManual = false, manualOR = false;
    QString postingDate, orDate; // "mm/dd/yyyy"
};

// Whether the line is saved: a code, and an amount to send that is not 0, or a doctor's line.
bool lineToSave(const EntryLine& line, const EntryContext& context);
// The line's BILLING..sp_VELK_SaveCharges call, with the reference number the save gives it
// (its own, or the save's charge slip).
QString saveChargesStatement(const EntryLine& line, const EntryContext& context, const QString& refNum);

// The salary deduction's statement: the transaction date, then the first twelve values of a
// charge line, with the separators the payroll procedure has always been sent.
QString salaryDeductionStatement(const std::array<QString, 13>& values);

// The doctors' loyalty posting: the credit line of 13 values and the redemption record.
QString loyaltyLineStatement(const QString& patientType, const QString& idNum, const QString& hospNum,
                             const QString& code, const QString& doctorId, db::Currency points, const QString& user,
                             const QString& room);
QString loyaltyRedeemStatement(const QString& doctorId, const QString& idNum, const QString& patientType,
                               db::Currency points);
QString loyaltyBillStatement(const QString& idNum);
QString doctorStatement(const QString& doctorId);
QString doctorPointsStatement(const QString& doctorId);

// The deletion of a doctor's transactions.
bool isDoctorCode(const QString& revenueCode);
QString doctorPaymentStatement(const QString& patientType, const QString& idNum, const QString& doctorId);
QString deleteDoctorStatement(const QString& idNum, const QString& doctorId, const QString& patientType);

// Special procedures.
QString searchSpecialProceduresStatement(const QString& idNum);
QString saveSpecificationStatement(const QString& idNum, const QString& refNum, const QString& specification,
                                   const QString& revenueId, const QString& amount, const QString& requestNum);
// The amount as the specification's save sends it: "1,234.50" gives "1234.5", "500.00" "500".
QString shortAmount(const QString& shown);

// Sends the statements in one transaction: all of them or, on a failure (rolled back, the
// error re-raised), none. No transaction is left open on the connection.
void sendInOneTransaction(db::Connection& connection, const QStringList& statements);
// Sends `count` statements, each in a transaction of its own, in order; `statement` builds
// each one just before its transaction begins (a draw it makes stays outside). A failing
// statement is rolled back and its error re-raised; no transaction is left open on the
// connection. `done` is told each index committed, so the caller can take that line off its
// grid.
void sendEachInOwnTransaction(db::Connection& connection, size_t count, const std::function<QString(size_t)>& statement,
                              const std::function<void(size_t)>& done);

} // namespace ledger::posting
