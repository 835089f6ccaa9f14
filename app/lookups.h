#pragma once
#include "platform/db/error.h"
#include <QString>
#include <QStringList>

// Small look-ups against the database that many windows share, and the program's error texts.
// Server errors reach the caller unless a routine says otherwise.
namespace db {
class Connection;
}

namespace ModVELK {

// The collectors, first to fifth, for the signatures of the month and date reports
// (`LoadCollectors`). The credit and collection head is in app/head_info.h.
inline QStringList Collectors = QStringList(5, QString());

// Whether the admission (all digits) or out-patient visit is split among several companies.
bool IsMultipleAccount(const QString& idnum);
// The same on a given connection (a save's own, inside its transaction).
bool IsMultipleAccount(db::Connection& connection, const QString& idnum);
// Whether an invoice that is not cancelled covers the admission for that account.
bool HasInvoiceNum(const QString& idnum, const QString& accountNum);
// Whether the company account exists with status "A".
bool IsAccountActive(const QString& accountNum);
// Whether the out-patient visit has requests not yet charged.
bool HasPendingRequests(const QString& idnum);
// Reads the five collectors; none set up gives five empty texts.
void LoadCollectors();

// A company account's name and address as the report dialogs print them, through
// "Billing..sp_Velk_GetAccountName '<code, trimmed>'": the first row's Company and Address,
// each empty when Null or when no row comes back.
struct AccountHolder {
    QString company, address;
};
AccountHolder ReadAccountName(const QString& code);

} // namespace ModVELK

namespace ModAR {

// The company's class ("HMO", "CORP", ...); empty for an unknown account or a Null.
QString GetCompanyClass(const QString& accountNum);
// The clerk's name for an employee code; empty when unknown or on any error.
QString GetClerkName(const QString& employeeCode);
// "Town, Province" of a zip code; empty for an unknown one.
QString GetZipCodeDesc(const QString& zipCode);


} // namespace ModAR

namespace modErrorHandling {

// The program carries no table of error texts: every number gives the one text.
QString GetErrorText(long number);

// The error raised for the record classes' refusals: its number is the object-error base plus
// the given number, with the source and the text of `GetErrorText`.
class RaisedError : public db::Error {
public:
    RaisedError(const QString& description, int number, const QString& source)
        : db::Error(description, number), m_source(source) {}
    const QString& source() const { return m_source; }

private:
    QString m_source;
};

inline constexpr long kObjectErrorBase = -2147221504L;

// Throws RaisedError; a number for which the sum leaves the 32-bit range throws the overflow
// error (db::Error number 6) instead.
[[noreturn]] void RaiseError(long number, const QString& source);

} // namespace modErrorHandling
