#pragma once
#include "controls/amount_box.h"
#include "platform/db/currency.h"
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace collections {

// The rate typed in "Interest Rate: ": the leading number of the text ("2.5%" is 2.5, a text
// that does not begin with a number is 0).
double interestRateOf(const QString& text);

// What stops the selection of unpaid bills before anything is sent: the rate first, then the
// account; an empty message lets it go on. Only a positive rate is a rate: 0 and a negative
// one (which would post negative interest as charges) are both refused.
struct UnpaidBillsCheck {
    enum class Field { None, Rate, Account };
    Field field = Field::None;
    QString message;
};
UnpaidBillsCheck checkUnpaidBills(double rate, const QString& accountCode);

// The interest list shows and reads its amounts in the workstation's number format.
using controls::gridAmount;
using controls::readGridAmount;

// A row of the list takes part in the charge when its mark, trimmed, is exactly "Y"; a marked
// row sends its charge only when it has an admission and an interest.
bool rowIsMarked(const QString& include);
bool rowIsCharged(const QString& include, const QString& idnum, db::Currency interest);

// What one charge run did, counted as the server answered each row: the bills charged and
// their interest, and the bills charged nothing, grouped by the server's reason.
class ChargeRunTally {
public:
    void add(db::Currency charged, const QString& reason);
    void notMarked() { ++m_notMarked; }
    // What the clerk is told: "Data was successfully saved." with the count and the interest
    // when a bill was charged, else that nothing was; then each reason a bill was skipped.
    QString message() const;

private:
    int m_charged = 0;
    int m_notMarked = 0;
    db::Currency m_total;
    std::vector<std::pair<QString, int>> m_skipped;
};

// The statement texts of interest charging, exactly as the server takes them.
struct InterestStatements {
    // The clerk's list of the account's unpaid bills discharged in the range, the whole last
    // day included.
    static QString fill(const QString& accountCode, const QString& employeeCode, QDate start, QDate end);
    static QString load(const QString& employeeCode, double rate);
    static QString charge(const QString& hospNum, const QString& idnum, db::Currency interest,
                          const QString& employeeCode, QDate interestDate, double rate, db::Currency balance);
};

// The text without its leading blanks (trailing ones stay), as the account boxes are sent.
QString leftTrimmed(const QString& text);

// "mm/dd/yyyy", the form every date of these statements takes.
QString statementDate(QDate d);

} // namespace collections
