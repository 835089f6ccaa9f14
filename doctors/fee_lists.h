#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace db {
class Connection;
class Recordset;
}

// The disbursement desk's card and check lists: the statement each list sends, its grid's
// columns, and how a fee line of the list procedure is written into a row. The window only
// places what this returns; no amount is computed here, only formatted.
namespace doctors {

enum class FeeList { Card, Check };

// The grid of a list: column 0 is the blank row-header column, 1 to 14 the fee line's fields.
inline constexpr int kFeeListColumns = 15;

struct FeeListColumn {
    const char* header; // row 0's text ("" for column 0)
    int width;          // twips
    const char* field;  // the list procedure's column; "" for column 0
};
// The columns of a list, card or check.
std::array<FeeListColumn, kFeeListColumns> feeListColumns(FeeList list);

// "Billing..sp_Bill_DoctorsReport_Card '03/01/2026', '03/31/2026', 'I'": the period written
// "mm/dd/yyyy" whatever the workstation's own date form, 'O' for the out-patients' list.
QString feeListStatement(FeeList list, const QDate& start, const QDate& end, bool outPatient);

// One fee line as the grid shows it, columns 1 to 14: dates "mm/dd/yyyy", amounts grouped with
// two decimals, the bank's percentage without a leading zero, the rest as returned.
QStringList feeListRow(const db::Recordset& rs, FeeList list);

// Sends the list's statement and returns its rows as feeListRow writes them; the server's
// error passes to the caller.
std::vector<QStringList> readFeeList(db::Connection& connection, FeeList list, const QDate& start, const QDate& end,
                                     bool outPatient);

} // namespace doctors
