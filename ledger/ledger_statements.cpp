/*
 * Builds the statements with which the ledger loads and saves an account, and translates between
 * stored codes and shown texts. Apart from sendAll, the functions only return their result and
 * leave the sending to the caller. Where in-patients and out-patients are kept in different
 * tables, ModAR::PatientType of the admission number decides which one is named. Values enter the
 * SQL through db::quoted.
 */
#include "ledger/ledger_statements.h"
#include "app/modar.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/transaction.h"

namespace ledger {
namespace {

bool admission(const QString& admissionNumber) { return ModAR::PatientType(admissionNumber) == QLatin1String("I"); }

} // namespace

QString confinementBillStatement(const QString& n)
{
    return QStringLiteral("Billing..sp_VELK_LoadConfinementBill ") + db::quoted(n);
}

QString multipleCompaniesStatement(const QString& n)
{
    return QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2 ") + db::quoted(n);
}

QString invoiceNumberStatement(const QString& n)
{
    return QStringLiteral("Select Billing.dbo.fn_GetInvoiceNumber(") + db::quoted(n) + QStringLiteral(") as InvoiceNumber");
}

QString receivableInfoStatement(const QString& n)
{
    return QStringLiteral("BILLING..spVelk_SearchReceivableInfo ") + db::quoted(n);
}

QString encounterFlagsStatement(const QString& n)
{
    const QString k = n.trimmed();
    if (admission(n))
        return QStringLiteral("Select * from Patient_Data..tbPatient where IDNum = ") + db::quoted(k);
    return QStringLiteral("Select * from Patient_Data..tbOutPatient where IDNum = ") + db::quoted(k);
}

QString blocklistStatement(const QString& hospNum)
{
    return QStringLiteral("Select PatientStatus from Patient_Data..tbMaster Where HospNum = ") + db::quoted(hospNum);
}

// The number "123" gives "Open Patient Info 123;".
QString openRemark(const QString& n) { return QStringLiteral("Open Patient Info ") + n + QLatin1Char(';'); }

QString flagStatement(Flag flag, const QString& n, bool checked)
{
    const QString v = checked ? QStringLiteral("1") : QStringLiteral("0");
    const QString where = QStringLiteral(" where IDNum = ") + db::quoted(n);
    const bool in = admission(n);
    switch (flag) {
    case Flag::BadDebt:
        if (in)
            return QStringLiteral("Update Patient_Data..tbPatient set BadDebt = ") + db::quoted(v) + where;
        return QStringLiteral("Update Patient_Data..tbOutPatient set BadDebt = ") + db::quoted(v) + where;
    case Flag::ExcludePHIC:
        if (in)
            return QStringLiteral("Update Patient_Data..tbPatient set isPHIC = ") + db::quoted(v) + where;
        return QStringLiteral("Update Patient_Data..tbOutPatient set isPHIC = ") + db::quoted(v) + where;
    case Flag::MedicareAdjustment:
        // Leaves the switch for the two isAdjust statements below, which also give the function a
        // return after it.
        break;
    }
    if (in)
        return QStringLiteral("Update Patient_Data..tbPatient set isAdjust = ") + db::quoted(v) + where;
    return QStringLiteral("Update Patient_Data..tbOutPatient set isAdjust = ") + db::quoted(v) + where;
}

// In sending order: the log entry, then the receivable's flag. Opening sends "OPEN" and "1",
// closing "CLOSE" and "0". As a list, both can go through sendAll in one transaction.
QStringList lateChargesStatements(const QString& n, const QString& employeeCode, bool open)
{
    return {QStringLiteral("Billing..Velk_Save_LateChargesLog ") + db::quoted(n) + QStringLiteral(", ") + db::quoted(employeeCode)
                + QStringLiteral(", ") + db::quoted(open ? QStringLiteral("OPEN") : QStringLiteral("CLOSE")),
            QStringLiteral("Billing..sp_Velk_UpdateReceivableOtherInfo ") + db::quoted(n) + QLatin1Char(',')
                + db::quoted(open ? QStringLiteral("1") : QStringLiteral("0"))};
}

QString remarksStatement(const QString& n, const QString& remarks)
{
    // Cut before quoting, so the limit counts the remark's own characters and the closing quote is
    // never cut off.
    const QString r = remarks.left(kRemarksLength);
    // In-patient remarks are in tbPatient2, not in the tbPatient that holds the flags;
    // out-patients have both in tbOutPatient.
    if (admission(n))
        return QStringLiteral("Update Patient_Data..tbPatient2 Set Remarks =") + db::quoted(r) + QStringLiteral(" WHERE Idnum = ")
               + db::quoted(n);
    return QStringLiteral("Update Patient_Data..tbOutPatient Set Remarks =") + db::quoted(r) + QStringLiteral(" WHERE Idnum = ")
           + db::quoted(n);
}

// The position of a text is its stored code, so a change of order here changes what statusCode
// saves.
QStringList statusTexts() { return {QStringLiteral("O.K."), QStringLiteral("D.A."), QStringLiteral("B.D.")}; }

// "D.A." is at position 1 and gives "1". A text not in the list gives back `loaded`, so the status
// read earlier is kept.
QString statusCode(const QString& shownText, const QString& loaded)
{
    const int i = statusTexts().indexOf(shownText.trimmed());
    return i < 0 ? loaded : QString::number(i);
}

// Null or blank counts as 0, and " 1 " gives 1. Text that is no number, or a number outside 0 to 2
// such as "7", gives -1; the upper limit must follow the length of statusTexts.
int statusIndex(const QString& storedStatus, bool isNull)
{
    if (isNull || storedStatus.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int i = storedStatus.trimmed().toInt(&ok);
    return ok && i >= 0 && i <= 2 ? i : -1;
}

// Buckets run from 1 to 5; other numbers get an empty label.
QString ageLabel(int bucket)
{
    switch (bucket) {
    case 1:
        return QStringLiteral("Current");
    case 2:
        return QStringLiteral("30 Days");
    case 3:
        return QStringLiteral("60 Days");
    case 4:
        return QStringLiteral("90 Days");
    case 5:
        return QStringLiteral("120 Days & Over");
    default:
        return QString();
    }
}

// An empty result means that the statements were committed; otherwise it is the description of the
// error that stopped them.
QString sendAll(db::Connection& connection, const QStringList& statements)
{
    try {
        db::Transaction tx(connection);
        for (const QString& s : statements)
            connection.execute(s);
        // Reached only after each statement went through. On a db::Error the rest are not sent,
        // and `tx` goes out of scope uncommitted before the description is returned.
        tx.commit();
    } catch (const db::Error& e) {
        return e.description();
    }
    return QString();
}

} // namespace ledger
