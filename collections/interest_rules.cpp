/*
 * Turns interest charging into plain decisions and texts: it checks the selection, builds the
 * three procedure calls, decides which rows are charged and words the outcome of a run. Nothing
 * here sends a statement. The one thing that keeps state is ChargeRunTally, which needs each
 * answer through add() and each unmarked row through notMarked() before message() is read, since
 * the wording depends on the counts gathered so far.
 */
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
    // The negated test also refuses a rate that is not a number, which "rate <= 0" would let
    // through.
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

// The charged amount alone decides: above zero, the bill is counted and joins the total and the
// reason is ignored; at zero or below, the bill is filed under its reason.
void ChargeRunTally::add(db::Currency charged, const QString& reason)
{
    if (charged.isPositive()) {
        ++m_charged;
        m_total = m_total + charged;
        return;
    }
    const QString why = reason.trimmed().isEmpty() ? QStringLiteral("nothing to charge") : reason.trimmed();
    // Searching a vector keeps the reasons in the order they first came up, and message() prints
    // them in that order.
    for (auto& [r, n] : m_skipped)
        if (r == why) {
            ++n;
            return;
        }
    m_skipped.emplace_back(why, 1);
}

namespace {

QString bills(int n) { return n == 1 ? QStringLiteral("1 bill") : QStringLiteral("%1 bills").arg(n); }

} // namespace

QString ChargeRunTally::message() const
{
    QStringList lines;
    if (m_charged > 0)
        lines << QStringLiteral("Data was successfully saved.")
              << QStringLiteral("Interest of %1 was charged on %2.").arg(m_total.grouped(), bills(m_charged));
    else if (m_skipped.empty() && m_notMarked == 0)
        lines << QStringLiteral("No interest was charged: the list holds no unpaid bill (a bill charged this month is not "
                                "listed again).");
    else
        lines << QStringLiteral("No interest was charged.");
    for (const auto& [reason, n] : m_skipped)
        lines << QStringLiteral("%1 charged nothing: %2.").arg(bills(n), reason);
    if (m_notMarked > 0)
        lines << QStringLiteral("%1 not marked \"Y\".").arg(bills(m_notMarked));
    return lines.join(QLatin1Char('\n'));
}

QString statementDate(QDate d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

QString InterestStatements::fill(const QString& accountCode, const QString& employeeCode, QDate start, QDate end)
{
    // The values go in through one arg() call, so a "%2" inside an account code stays text and is
    // not taken for a placeholder.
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
    // Interest and balance stand outside quotes, so they are written with plain(): the thousands
    // comma of grouped() would split one number into two arguments.
    return QStringLiteral("BILLING..VELK_ChargeInterestUnpaid '%1', '%2' , %3, '%4', '%5', %6, %7")
        .arg(db::escape(hospNum), db::escape(idnum), interest.plain(), db::escape(employeeCode), statementDate(interestDate),
             db::numberText(rate), balance.plain());
}

} // namespace collections
