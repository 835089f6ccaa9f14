/*
 * Turns a refund voucher into the server's save statements and runs them. Both statement builders
 * take the type from letter() and the money from refundAmount(), so the voucher row and its lines
 * agree. postNew() works in one transaction: re-read the excess, draw a number, save the row,
 * store the counter, save the lines, commit. storeAgain() sends just the voucher statement and
 * needs no counter.
 */
#include "payments/refund_voucher_posting.h"
#include "app/modar.h"
#include "app/modvelk_routines.h"
#include "app/number_series.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/transaction.h"
#include "payments/allocation_line.h"

namespace payments {

const QString RefundVoucherPosting::kCounterMissing =
    QStringLiteral("Refund Voucher Number table is not initialized.\nPlease contact your EDP Administrator.");

QString documentLineStatement(const QString& idNum, const QString& hospNum, const QString& refNum, const QString& code,
                              const QString& item, db::Currency amount, const QString& user, const QString& side,
                              const QString& accountNum)
{
    return QStringLiteral("BILLING..sp_VELK_SaveCharges  ") + db::quoted(ModAR::PatientType(idNum)) + QStringLiteral(", ") +
           db::quoted(idNum) + QStringLiteral(" ,  ") + db::quoted(hospNum) + QStringLiteral(", ") + db::quoted(refNum) +
           QStringLiteral(", ") + db::quoted(code) + QStringLiteral(" ,  ") + db::quoted(item) + QStringLiteral(", '1', ") +
           amount.plain() + QStringLiteral(",  ") + db::quoted(user) + QStringLiteral(", '',  ") + db::quoted(side) +
           QStringLiteral(", '', '', ") + db::quoted(accountNum);
}

namespace {

struct TypeLines {
    const char* letter;
    const char* refundCode; // the refund line's code
    const char* codeLine;   // E to H: the code line with the specification; else null
};
// 'D' has its own row because letter() can turn a 'C' into it; 'B' alone refunds under code 99.
const TypeLines kTypeLines[] = {{"A", "RV", nullptr}, {"B", "99", nullptr}, {"C", "RV", nullptr}, {"D", "RV", nullptr},
                            {"E", "RV", "CA"},    {"F", "RV", "MT"},    {"G", "RV", "DX"},    {"H", "RV", "SP"}};

// Null for a letter outside the table; lineStatements() then returns an empty list. The pointer
// refers to the static table and stays valid.
const TypeLines* typeOf(const QString& letter)
{
    for (const TypeLines& t : kTypeLines)
        if (letter == QLatin1String(t.letter))
            return &t;
    return nullptr;
}

} // namespace

QString RefundVoucherPosting::letter() const
{
    // Just 'C' is changed: with tax 50.00 it becomes 'D', with tax 0 it stays 'C', and an 'E' with
    // tax stays 'E'.
    return m_v.tax.isPositive() && m_v.letter == QLatin1String("C") ? QStringLiteral("D") : m_v.letter;
}

db::Currency RefundVoucherPosting::refundAmount() const
{
    // The letter plays no part here: a new voucher of 1000.00 with tax 100.00 gives 900.00,
    // whatever its type.
    if (m_v.isNew && m_v.tax.isPositive())
        return m_v.amount - m_v.tax;
    return m_v.amount;
}

QString RefundVoucherPosting::voucherStatement(const QString& number) const
{
    return QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher ") + db::quoted(number) + QStringLiteral(", ") +
           db::quoted(m_v.IDNum) + QStringLiteral(", ") + db::quoted(m_v.HospNum) + QStringLiteral(", ") +
           refundAmount().plain() + QStringLiteral(", ") + db::quoted(letter()) + QStringLiteral(", ") +
           db::quoted(m_v.doctor) + QStringLiteral(", ") + db::quoted(m_v.AccountNum) + QStringLiteral(", ") +
           m_v.tax.plain() + QStringLiteral(", ") + db::quoted(m_v.recipient) + QStringLiteral(", ") +
           db::quoted(m_v.relationship) + QStringLiteral(", ") + db::quoted(m_v.user) + QLatin1Char(' ');
}

QStringList RefundVoucherPosting::lineStatements(const QString& number) const
{
    QStringList out;
    const TypeLines* t = typeOf(letter());
    if (!t)
        return out;
    const db::Currency refund = refundAmount();
    auto line = [&](const char* code, const QString& item, db::Currency amount, const char* side) {
        out << documentLineStatement(m_v.IDNum, m_v.HospNum, number, QLatin1String(code), item, amount, m_v.user,
                                     QLatin1String(side), m_v.AccountNum);
    };
    // For a new 'C' voucher of 1000.00 with tax 100.00, the lines are RV 900.00, FP with the
    // payment box's amount, and WD 100.00.
    line(t->refundCode, QString(), refund, "D");
    const QString l = letter();
    if (l == QLatin1String("C") || l == QLatin1String("D"))
        line("FP", m_v.doctor, m_v.payment, "P");
    if (l == QLatin1String("D"))
        line("WD", m_v.doctor, m_v.tax, "P");
    if (t->codeLine) {
        // The code line carries the refund with its sign turned, so the two lines cancel out, as
        // 900.00 and -900.00. The specification below repeats the negative amount.
        line(t->codeLine, QString(), -refund, "D");
        out << QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification ") + db::quoted(m_v.IDNum) +
                   QLatin1Char(',') + db::quoted(number) + QLatin1Char(',') + db::quoted(m_v.description.toUpper()) +
                   QLatin1Char(',') + db::quoted(QLatin1String(t->codeLine)) + QLatin1Char(',') +
                   (-refund).plain() + QStringLiteral(",''");
    }
    return out;
}

std::optional<QString> RefundVoucherPosting::recheck(db::Connection& connection) const
{
    // An excess is a negative balance: hospital -700.00 plus fees 200.00 gives -500.00, an excess
    // of 500.00. A balance of zero or more gives an excess of 0. The amount compared is the gross
    // one, before the tax is taken off.
    const SideBalances now = balancesNow(connection, m_v.IDNum);
    const db::Value balance = now.hospital + now.fees;
    const db::Value excess = balance.toCurrency().isNegative() ? db::Value::currency(0) - balance : db::Value::currency(0);
    const db::Value gross(m_v.amount);
    if (exceeds(gross, excess))
        return QStringLiteral("The excess payment of %1 is now %2; this voucher pays out %3. Nothing was saved.")
            .arg(m_v.IDNum.trimmed(), refusalAmount(excess), refusalAmount(gross));
    return std::nullopt;
}

bool RefundVoucherPosting::postNew(db::Connection& connection, QString* number, QString* error, bool* counterMissing,
                                   bool* refused) const
{
    // Both flags are cleared first, so a false return with neither set means a database error.
    // Each output pointer may be null.
    if (counterMissing)
        *counterMissing = false;
    if (refused)
        *refused = false;
    try {
        db::Transaction tx(connection);
        // The check comes before a number is drawn; leaving here or below without commit() keeps
        // nothing.
        if (const auto refusal = recheck(connection)) {
            if (refused)
                *refused = true;
            if (error)
                *error = *refusal;
            return false;
        }
        const std::optional<qint64> next = ModVELK::NextRefundVoucherCounter(connection);
        if (!next) {
            if (counterMissing)
                *counterMissing = true;
            if (error)
                *error = kCounterMissing;
            return false;
        }
        const QString drawn = ModVELK::RefundVoucherNumber(*next);
        connection.execute(voucherStatement(drawn));
        ModVELK::SetRefundVoucherCounter(connection, *next);
        for (const QString& t : lineStatements(drawn))
            connection.execute(t);
        tx.commit();
        // Handed out after the commit, so the caller gets no number for a voucher that failed to
        // save.
        if (number)
            *number = drawn;
        return true;
    } catch (const db::Error& e) {
        if (error)
            *error = e.description();
    }
    return false;
}

bool RefundVoucherPosting::storeAgain(db::Connection& connection, QString* error) const
{
    // isNew must be false here, or refundAmount() would take the tax off an amount that is already
    // net. A single statement is sent, so no transaction is opened.
    try {
        connection.execute(voucherStatement(m_v.number));
        return true;
    } catch (const db::Error& e) {
        if (error)
            *error = e.description();
    }
    return false;
}

} // namespace payments
