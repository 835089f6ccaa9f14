#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The statements of the patient's ledger, built outside the window so that their texts can be
// checked on their own. Every value goes in through db::quoted. An admission number of digits
// only is an in-patient admission (tbPatient); any other is an out-patient visit (tbOutPatient).
namespace ledger {

// The reads of the account view.
QString confinementBillStatement(const QString& admissionNumber);
QString multipleCompaniesStatement(const QString& admissionNumber);
QString invoiceNumberStatement(const QString& admissionNumber);
QString receivableInfoStatement(const QString& admissionNumber);
QString encounterFlagsStatement(const QString& admissionNumber);
QString blocklistStatement(const QString& hospNum);
// The activity-log remark of each load.
QString openRemark(const QString& admissionNumber);

// The flag boxes that write a column of the admission or visit.
enum class Flag { BadDebt, ExcludePHIC, MedicareAdjustment };
QString flagStatement(Flag flag, const QString& admissionNumber, bool checked);
// Opening or closing late charges: the log row, then the flag.
QStringList lateChargesStatements(const QString& admissionNumber, const QString& employeeCode, bool open);
// The ledger's remarks: tbPatient2 for an admission, the visit's own row for a visit.
QString remarksStatement(const QString& admissionNumber, const QString& remarks);
inline constexpr int kRemarksLength = 60;

// The status list's entries in order, and the code of a shown text: "O.K." 0, "D.A." 1,
// "B.D." 2 (the text trimmed); any other text gives `loaded`, the status loaded last.
QStringList statusTexts();
QString statusCode(const QString& shownText, const QString& loaded);
// The list entry of a stored status: 0, 1, 2; -1 (no entry) for anything else. A null reads 0.
int statusIndex(const QString& storedStatus, bool isNull);

// The age box's text for an aging bucket: 1 "Current" ... 5 "120 Days & Over", else "".
QString ageLabel(int bucket);

// The company rows: the primary row's index, and the other rows' indexes in the order they
// are shown and filled.
inline constexpr int kPrimaryRow = 3;
inline constexpr int kCompanyRows[5] = {0, 1, 2, 4, 5};

// Sends the statements in order in one transaction (the caller's, when one is open): all of them
// or none. Returns the server's text of the failure, or "" when every statement went through.
QString sendAll(db::Connection& connection, const QStringList& statements);

} // namespace ledger
