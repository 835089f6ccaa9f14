#include "collections/interest_rules.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"

namespace collections {

QString leftTrimmed(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

double interestRateOf(const QString& text) { return db::val(text); }

UnpaidBillsCheck checkUnpaidBills(double rate, const QString& accountCode)
{
    if (!(rate > 0))
        return {UnpaidBillsCheck::Field::Rate, QStringLiteral("Please enter the Interest Rate.")};
    if (accountCode.trimmed().isEmpty())
        return {UnpaidBillsCheck::Field::Account, QStringLiteral("Please enter the Company Account to be generated.")};
    return {};
}

bool rowIsMarked(const QString& include) { return include.trimmed() == QLatin1String("Y"); }

bool rowIsCharged(const QString& include, const QString& idnum, db::Currency interest)
{
    return rowIsMarked(include) && !interest.isZero() && !idnum.isEmpty();
}

QString statementDate(QDate d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

QString InterestStatements::fill(const QString& accountCode, const QString& employeeCode, QDate start, QDate end)
{
    return QStringLiteral("Billing..VELK_InsertUnpaidBills '%1', '%2', '%3', '%4 23:59:59.99'")
        .arg(db::escape(leftTrimmed(accountCode)), db::escape(employeeCode), statementDate(start), statementDate(end));
}

QString InterestStatements::load(const QString& employeeCode, double rate)
{
    return QStringLiteral("BILLING..VELK_LoadUnpaidBills '%1', %2").arg(db::escape(employeeCode), db::numberText(rate));
}

QString InterestStatements::charge(const QString& hospNum, const QString& idnum, db::Currency interest,
                                   const QString& employeeCode, QDate interestDate, double rate, db::Currency balance)
{
    return QStringLiteral("BILLING..VELK_ChargeInterestUnpaid '%1', '%2' , %3, '%4', '%5', %6, %7")
        .arg(db::escape(hospNum), db::escape(idnum), interest.plain(), db::escape(employeeCode), statementDate(interestDate),
             db::numberText(rate), balance.plain());
}

} // namespace collections
