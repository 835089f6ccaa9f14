/*
 * Answers small questions about patients, accounts and clerks by building a statement, opening it
 * on the current user's connection and turning the first row into a yes, a text or a small record.
 * Values enter the SQL through db::quoted, and lookupText folds Null and Empty into an empty text,
 * so that no row and no value read alike. A database error passes through to the caller except in
 * GetClerkName. The last part turns an error number into a thrown error.
 */
#include "app/lookups.h"
#include "app/modvelk.h"
#include "platform/db/quote.h"
#include "platform/ui/msgbox.h"
#include "platform/db/error.h"
#include "platform/db/log.h"

namespace {

// Dereferences the current user at once, so a user must be set before a look-up that takes no
// connection of its own.
db::Connection& lookupConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

QString lookupText(const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

} // namespace

namespace ModVELK {

bool IsMultipleAccount(db::Connection& connection, const QString& idnum)
{
    // The form of the number picks the table: "12345" is numeric and is sought among the
    // in-patients, "12345B" is not and is sought among the out-patients.
    const QString table = db::isNumeric(idnum) ? QStringLiteral("PATIENT_DATA..tbPatient")
                                               : QStringLiteral("PATIENT_DATA..tbOutPatient");
    db::Recordset rs = connection.open(QStringLiteral("Select ISNULL( isMultiple, 0) as isMultiple FROM ") + table +
                                       QStringLiteral(" WHERE IDNum = ") + db::quoted(idnum));
    // The end-of-rows test comes first because a field can be read only from a row; an unknown
    // number therefore counts as not split.
    return !rs.eof() && rs.field(QStringLiteral("isMultiple")).toBool();
}

bool IsMultipleAccount(const QString& idnum) { return IsMultipleAccount(lookupConnection(), idnum); }

bool HasInvoiceNum(const QString& idnum, const QString& accountNum)
{
    db::Recordset rs = lookupConnection().open(QStringLiteral("Select Billing.dbo.fnGetInvoiceNum( ") + db::quoted(idnum) +
                                         QLatin1Char(',') + db::quoted(accountNum) + QStringLiteral(") as InvoiceNum"));
    // A Null from the function means no invoice, as an empty text does.
    return !rs.eof() && !lookupText(rs.field(QStringLiteral("InvoiceNum"))).trimmed().isEmpty();
}

bool IsAccountActive(const QString& accountNum)
{
    db::Recordset rs = lookupConnection().open(QStringLiteral("Billing..sp_Velk_GetAccountName ") + db::quoted(accountNum));
    return !rs.eof() && lookupText(rs.field(QStringLiteral("Status"))) == QLatin1String("A");
}

AccountHolder ReadAccountName(const QString& code)
{
    db::Recordset rs = lookupConnection().open(QStringLiteral("Billing..sp_Velk_GetAccountName ") + db::quoted(code.trimmed()));
    AccountHolder holder;
    if (!rs.eof()) {
        holder.company = lookupText(rs.field(QStringLiteral("Company")));
        holder.address = lookupText(rs.field(QStringLiteral("Address")));
    }
    return holder;
}

bool HasPendingRequests(const QString& idnum)
{
    db::Recordset rs = lookupConnection().open(QStringLiteral("Billing..sp_BILLING_RepListOfPendingRequest ") + db::quoted(idnum),
                                         db::CursorType::Dynamic, db::LockType::ReadOnly);
    // A count of zero or less means nothing is pending; the answer is taken before the recordset
    // is closed.
    const bool pending = rs.recordCount() > 0;
    rs.close();
    return pending;
}

void LoadCollectors()
{
    db::Recordset rs = lookupConnection().open(QStringLiteral("Billing..sp_Velk_GetCollectors"), db::CursorType::Dynamic,
                                         db::LockType::ReadOnly);
    // The list is emptied before the row is looked at, so names from an earlier load do not stay
    // when the server now returns nothing.
    Collectors = QStringList(5, QString());
    if (rs.eof())
        return;
    const char* const kFields[] = {"Firstcollector", "SecondCollector", "ThirdCollector", "FourthCollector",
                                   "FifthCollector"};
    for (int i = 0; i < 5; ++i)
        Collectors[i] = lookupText(rs.field(QLatin1String(kFields[i])));
}


} // namespace ModVELK

namespace ModAR {

QString GetCompanyClass(const QString& accountNum)
{
    db::Recordset rs = lookupConnection().open(QStringLiteral("Select Class from Build_File..tbCoCompany Where AccountNum = ") +
                                         db::quoted(accountNum));
    return rs.eof() ? QString() : lookupText(rs.field(QStringLiteral("Class")));
}

QString GetClerkName(const QString& employeeCode)
{
    try {
        db::Recordset rs =
            lookupConnection().execute(QStringLiteral("Patient_Data..sp_Adm_GetClerkName ") + db::quoted(employeeCode));
        return rs.eof() ? QString() : lookupText(rs.field(QStringLiteral("employeename")));
    } catch (const db::Error& e) {
        // A missing clerk's name is no reason to stop the window; the reason goes to the log.
        qCWarning(db::logCategory(u"app")).noquote() << "The clerk's name of" << employeeCode << "could not be read:"
                                                     << e.description();
        return QString();
    }
}

QString GetZipCodeDesc(const QString& zipCode)
{
    // In SQL Server a Null joined with + makes the whole text Null, hence the ISNULL on both
    // parts. A row with neither part set gives ", ", not an empty text.
    db::Recordset rs = lookupConnection().open(
        QStringLiteral("Select ISNULL( Town, '' ) + ', ' + ISNULL( Province, '' ) as ZipCodeDesc From "
                       "Build_File..tbcoAddress Where ZipCode = ") +
        db::quoted(zipCode));
    return rs.eof() ? QString() : lookupText(rs.field(QStringLiteral("ZipCodeDesc")));
}


} // namespace ModAR

namespace modErrorHandling {

QString GetErrorText(long) { return QStringLiteral("An unknown error has occurred!"); }

void RaiseError(long number, const QString& source)
{
    const QString text = GetErrorText(number);
    // Added in 64 bits so that the range can be tested before narrowing to int. Number 5 gives
    // -2147221499; a number below -262144 falls under the 32-bit minimum and throws the overflow
    // error.
    const long long sum = static_cast<long long>(kObjectErrorBase) + number;
    if (sum < INT32_MIN || sum > INT32_MAX)
        throw db::Error(QStringLiteral("Overflow"), db::kOverflow);
    throw RaisedError(text, static_cast<int>(sum), source);
}

} // namespace modErrorHandling
