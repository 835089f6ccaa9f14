/*
 * Turns the texts of a posting into one stored-procedure call and runs it in a transaction. save()
 * asks statement() for the text, and statement() passes the four amounts through postingAmount()
 * and the guarantor's values through guarantorText(). An empty statement stands for a refused
 * amount and stops the save before the connection is used.
 */
#include "patients/manual_posting_save.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"
#include "platform/db/transaction.h"
#include <QRegularExpression>

std::optional<QString> postingAmount(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0.00");
    // Digits with one optional point and sign, grouping commas allowed: what a person types
    // as an amount. Exponents, hexadecimal and the like are refused.
    static const QRegularExpression plain(QStringLiteral("^[-+]?([0-9]{1,3}(,[0-9]{3})+|[0-9]*)(\\.[0-9]*)?$"));
    // The pattern alone would also accept "-" or ".", so at least one digit is demanded. "1,50" is
    // refused because a comma needs three digits after it.
    if (!plain.match(t).hasMatch() || !t.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return std::nullopt;
    t.remove(QLatin1Char(','));
    const std::int64_t units = db::Value(t).toCurrency().tenThousandths(); // four decimals
    // Rounds half away from zero: "0.005" is 50 units, plus 50 makes 100, so 1 cent and "0.01".
    // "-0.004" ends at 0 cents and loses its sign.
    const std::int64_t cents = (units >= 0 ? units + 50 : units - 50) / 100;
    const std::int64_t whole = (cents < 0 ? -cents : cents);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100)
        .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

namespace {

QString guarantorText(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('\''), QLatin1Char('`'));
    return db::quoted(t);
}

} // namespace

QString ManualPostingSave::statement() const
{
    const auto credit = postingAmount(creditLimit), cardAmount = postingAmount(card), checkAmount = postingAmount(check),
               loaAmount = postingAmount(loa);
    // The amounts go into the text unquoted, so one refused amount refuses the whole statement.
    if (!credit || !cardAmount || !checkAmount || !loaAmount)
        return {};
    const QString sep = QStringLiteral(", ");
    return QStringLiteral("Billing..sp_Velk_ManualPosting  ") + db::quoted(hospNum.trimmed()) + QStringLiteral(" , ") +
           db::quoted(idNum) + sep + db::quoted(dischargeDate) + sep + db::quoted(billingDate) + sep +
           db::quoted(accountCode.trimmed()) + QStringLiteral(",  ") + db::quoted(dueDate) + sep +
           guarantorText(guarantorName) + sep + guarantorText(guarantorAddress) + sep + guarantorText(guarantorEmployer) +
           sep + guarantorText(guarantorTel) + sep + guarantorText(employerAddress) + sep + db::quoted(user) + sep +
           db::quoted(admissionDate) + sep + db::quoted(age) + sep + *credit + sep + *cardAmount + sep + *checkAmount +
           sep + *loaAmount;
}

QString ManualPostingSave::save(db::Connection& connection) const
{
    const QString text = statement();
    if (text.isEmpty())
        return QStringLiteral("Invalid amount!");
    try {
        // Declared inside the try, so it is destroyed before the handler runs; a failing commit is
        // reported like a failing statement.
        db::Transaction tx(connection);
        connection.execute(text);
        tx.commit();
    } catch (const db::Error& e) {
        return e.description();
    }
    return {};
}
