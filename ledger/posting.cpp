/*
 * Builds the text of the ledger's posting statements and lookups, and sends finished statements to
 * the server. The builders touch no connection: they take values, quote them and return text.
 * Arguments are matched by position, so the order in which a builder lists its values is part of
 * its contract with the procedure. A charge line is tested by lineToSave and written by
 * saveChargesStatement, both of which take the amount from sentAmount, so the test sees the figure
 * that is sent. The two senders at the end differ in how much a failure undoes.
 */
#include "ledger/posting.h"
#include "app/modvelk_routines.h"
#include "ledger/transaction_entry.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/procedure_call.h"
#include "platform/db/quote.h"
#include "platform/db/transaction.h"

namespace ledger::posting {

namespace {

QString quotedJoined(const QStringList& values, const QString& separator)
{
    QStringList parts;
    for (const QString& v : values)
        parts << db::quoted(v);
    return parts.join(separator);
}

} // namespace


// Entry mode passes the text through untouched; otherwise the sign is turned, so 150 is sent as
// -150 and -150 as 150.
QString sentAmount(const EntryLine& line, const EntryContext& context)
{
    return context.entryMode ? line.amount : (-db::valAmount(line.amount)).plain();
}

// A line without a department code is refused whatever its amount. A zero amount passes only with
// the mark "P": zero with "C" is skipped, zero with "P" is saved.
bool lineToSave(const EntryLine& line, const EntryContext& context)
{
    if (line.deptCode.trimmed().isEmpty())
        return false;
    return !db::valAmount(sentAmount(line, context)).isZero() || line.drCr.trimmed() == QLatin1String("P");
}

QString saveChargesStatement(const EntryLine& l, const EntryContext& c, const QString& refNum)
{
    // The procedure's nineteen parameters in its order; a line sends every one between quotes,
    // the ones it leaves out as ''.
    static const char* const kParameters[] = {"PatientType", "IDNum",      "HospNum",     "RefNum",           "RevenueID",
                                              "ItemID",      "Quantity",   "Amount",      "UserID",           "RoomID",
                                              "DrCr",        "ARCode",     "Slot13",      "AccountNum",       "PackageMark",
                                              "PackageValue", "DisbursementType", "ARTransDate", "ORDate"};
    // Every parameter starts as '' so that one left unset still holds its place. Slot13,
    // PackageMark and PackageValue are not set below and go out that way.
    std::vector<db::ProcedureCall::Parameter> parameters;
    for (const char* name : kParameters)
        parameters.push_back({QLatin1String(name), QStringLiteral("''")});
    db::ProcedureCall call(QStringLiteral("BILLING..sp_VELK_SaveCharges "), std::move(parameters));
    const auto set = [&](const char* name, const QString& text) { call.set(QLatin1String(name), db::quoted(text)); };
    set("PatientType", c.patientType);
    set("IDNum", c.idNum);
    set("HospNum", c.hospNum);
    set("RefNum", refNum);
    set("RevenueID", l.deptCode);
    set("ItemID", l.itemCode);
    set("Quantity", l.quantity);
    set("Amount", sentAmount(l, c));
    set("UserID", c.user);
    set("RoomID", c.room);
    set("DrCr", l.drCr);
    set("ARCode", c.entryMode ? l.arCode : l.arAdjustCode);
    // Outside entry mode, and for a "CP" line in either mode, the line's own account number is
    // sent. Other entry lines take the context's account, or the hospital number when that is
    // empty.
    const bool companyPayment = l.deptCode.trimmed() == QLatin1String("CP");
    set("AccountNum", c.entryMode && !companyPayment ? (c.account.isEmpty() ? c.hospNum : c.account) : l.accountNum);
    // The AR mark and its date go together: both are filled or both are ''. Without arDisburse
    // neither an "FP" line nor allowManual brings them in.
    const bool arMark = c.arDisburse && (l.deptCode.trimmed() == QLatin1String("FP") || c.allowManual);
    set("DisbursementType", arMark ? QStringLiteral("AR") : QString());
    set("ARTransDate", arMark ? c.postingDate : QString());
    set("ORDate", c.manualOR ? c.orDate : QString());
    return call.text();
}

// The caller fills the array in the procedure's own order, since index 0 to 12 becomes argument 1
// to 13 with no names to check against.
QString salaryDeductionStatement(const std::array<QString, 13>& v)
{
    auto q = [&](int i) { return db::quoted(v[size_t(i)]); };
    return QStringLiteral("BILLING..sp_VELK_SaveSalaryDeduction ") + QStringLiteral(" ") + q(0) + QStringLiteral(", ") + q(1) +
           QStringLiteral(", ") + q(2) + QStringLiteral(" , ") + QStringLiteral(" ") + q(3) + QStringLiteral(", ") + q(4) +
           QStringLiteral(", ") + q(5) + QStringLiteral(" , ") + QStringLiteral(" ") + q(6) + QStringLiteral(", ") + q(7) +
           QStringLiteral(", ") + q(8) + QStringLiteral(", ") + QStringLiteral(" ") + q(9) + QStringLiteral(", ") + q(10) +
           QStringLiteral(", ") + QStringLiteral(" ") + q(11) + QStringLiteral(", ") + q(12);
}

// Fills only the first thirteen parameters of the procedure saveChargesStatement calls, leaving
// the last six out instead of sending ''. The doctor stands as the item, with quantity 1 and the
// points as the amount.
QString loyaltyLineStatement(const QString& patientType, const QString& idNum, const QString& hospNum,
                             const QString& code, const QString& doctorId, db::Currency points, const QString& user,
                             const QString& room)
{
    return QStringLiteral("BILLING..sp_VELK_SaveCharges ") +
           quotedJoined({patientType, idNum, hospNum, QString(), code, doctorId, QStringLiteral("1"),
                         entry::amountText(points), user, room, QStringLiteral("C"), QString(), QString()},
                        QStringLiteral(","));
}

// The points stand outside quotes, so their text has to be a bare number; a comma in it would
// begin another argument.
QString loyaltyRedeemStatement(const QString& doctorId, const QString& idNum, const QString& patientType,
                               db::Currency points)
{
    return QStringLiteral("BILLING..spDoctors_LoyaltyRedeem ") + db::quoted(doctorId) + QStringLiteral(", ") +
           db::quoted(idNum) + QStringLiteral(", ") + db::quoted(patientType) + QStringLiteral(", ") +
           QStringLiteral("'', ") + QStringLiteral("'', ") + entry::amountText(points) + QStringLiteral(", ") +
           QStringLiteral("0.00");
}

QString loyaltyBillStatement(const QString& idNum)
{
    return QStringLiteral("BILLING..sp_VELK_ComputeHospitalBill_Loyalty ") + db::quoted(idNum);
}

QString doctorStatement(const QString& doctorId)
{
    return QStringLiteral("select * from BUILD_FILE..tbCoDoctor where DoctorID = ") + db::quoted(doctorId);
}

// With no rows for the doctor the sum still returns one row, holding Null and not zero.
QString doctorPointsStatement(const QString& doctorId)
{
    return QStringLiteral("select sum(HospitalPoints) Points ") + QStringLiteral("from BILLING..DoctorsLoyaltyTrans ") +
           QStringLiteral("where DoctorID = ") + db::quoted(doctorId);
}

// Blanks around the code are ignored but case counts: " SN " matches, "sn" does not.
bool isDoctorCode(const QString& revenueCode)
{
    static const QStringList kCodes = {"SN", "PU", "OB", "AN", "RV", "SU", "MD"};
    return kCodes.contains(revenueCode.trimmed());
}

// Exactly "I" selects the first table; any other patient type, even "I" with a blank after it,
// reads the OP one.
QString doctorPaymentStatement(const QString& patientType, const QString& idNum, const QString& doctorId)
{
    if (patientType == QLatin1String("I"))
        return QStringLiteral("SELECT RefNum From BILLING..BillingOthersSOA WHERE IDNUM = ") + db::quoted(idNum) +
               QStringLiteral(" AND DrCr = 'P' AND ItemID = ") + db::quoted(doctorId) + QStringLiteral(" AND Lgrp = 'S' ");
    return QStringLiteral("SELECT RefNum From BILLING..OPBillingOthersSOA WHERE IDNUM = ") + db::quoted(idNum) +
           QStringLiteral(" AND DrCr = 'P' AND ItemID = ") + db::quoted(doctorId) + QStringLiteral(" AND Lgrp = 'S' ");
}

// The patient type comes last here, while the charge statements put it first.
QString deleteDoctorStatement(const QString& idNum, const QString& doctorId, const QString& patientType)
{
    return QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction ") +
           quotedJoined({idNum, doctorId, patientType}, QStringLiteral(","));
}

QString searchSpecialProceduresStatement(const QString& idNum)
{
    return QStringLiteral("Billing..spVelk_SearchSpecialProcedures ") + db::quoted(idNum);
}

// The amount is the one value placed without quotes, so the caller has to hand over number text.
QString saveSpecificationStatement(const QString& idNum, const QString& refNum, const QString& specification,
                                   const QString& revenueId, const QString& amount, const QString& requestNum)
{
    return QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification ") + db::quoted(idNum) + QLatin1Char(',') +
           db::quoted(refNum) + QLatin1Char(',') + db::quoted(specification.trimmed()) + QLatin1Char(',') +
           db::quoted(revenueId) + QLatin1Char(',') + amount + QLatin1Char(',') + db::quoted(requestNum);
}

// Works on a copy because remove changes the string in place. The grouping commas go first, so
// "1,250.00" reaches FormatAmount as "1250.00".
QString shortAmount(const QString& shown)
{
    return db::numberText(ModVELK::ToDouble(ModVELK::FormatAmount(QString(shown).remove(QLatin1Char(',')), 1)));
}

// The commit is reached only after every statement has returned; an exception from one leaves the
// loop before it.
void sendInOneTransaction(db::Connection& connection, const QStringList& statements)
{
    db::Transaction tx(connection);
    for (const QString& s : statements)
        connection.execute(s);
    tx.commit();
}

// Each statement is asked for just before it is sent, after done has run for the one before, so
// its text may depend on earlier results. If index 2 throws, 0 and 1 stay committed and nothing
// after 2 is sent.
void sendEachInOwnTransaction(db::Connection& connection, size_t count, const std::function<QString(size_t)>& statement,
                              const std::function<void(size_t)>& done)
{
    for (size_t i = 0; i < count; ++i) {
        sendInOneTransaction(connection, {statement(i)});
        // Runs after the commit, so an exception from the callback stops the remaining items but
        // does not take back this one.
        if (done)
            done(i);
    }
}

} // namespace ledger::posting
