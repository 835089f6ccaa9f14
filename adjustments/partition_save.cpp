/*
 * Turns a partition held in memory into stored procedure calls and runs them as one database
 * transaction. The statement builders only compose text, with strings passed through db::quoted
 * and amounts written by plain(), so they can be checked without a connection. The save first
 * compares the split with the bill as it stands, then sends the split, the fee lines, the
 * recompute and the receivable refresh in that order. Amounts that accounts have already paid are
 * read separately and added to the balance for that comparison.
 */
#include "adjustments/partition_save.h"
#include "adjustments/admission_header.h"
#include "app/modar.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "app/modvelk_routines.h"
#include "platform/suite/billing.h"

namespace adjustments {

namespace {
QString groupedText(const db::Value& v) { return v.toCurrency().grouped(); }
} // namespace

// Builds a cleaned copy of the text character by character and converts that. "1 250.50" gives
// 1250.50, "1,250.50" gives 1 because the comma stops the loop, and "12.5.3" gives 12.5 because a
// second point does too.
db::Currency leadingAmount(const QString& text)
{
    QString number;
    bool point = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        // QChar::isDigit also accepts digits of other scripts; the bound of 128 keeps to 0 through
        // 9.
        if (c.isDigit() && c.unicode() < 128)
            number += c;
        else if (c == QLatin1Char('.') && !point)
            point = true, number += c;
        else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && number.isEmpty())
            number += c;
        else
            break;
    }
    // A lone sign or point gets through the loop, so at least one digit is required before the
    // text is converted; "-" therefore gives zero.
    bool digits = false;
    for (const QChar c : number)
        digits = digits || c.isDigit();
    return digits ? db::Value(number).toCurrency() : db::Currency{};
}


QString PartitionSave::paidStatement(const QString& idNum)
{
    return QStringLiteral("Select AccountNum, DrCr, SignedAmount From Billing..vwVelkCompanyAllocationLines Where IDNum = ") +
           db::quoted(idNum);
}

PaidByAccount PartitionSave::paidByAccount(db::Connection& connection, const QString& idNum)
{
    return db::paidByCompany(connection.open(paidStatement(idNum)));
}

// Accounts are looked up trimmed because the hash is keyed that way while the slots hold them as
// typed. Empty slots and accounts that paid nothing add nothing.
PartitionPaid PartitionSave::paidByPartitions(const PartitionData& d, const PaidByAccount& paid)
{
    PartitionPaid sum;
    for (int slot : kPartitionSlots) {
        const QString account = d.accounts[size_t(slot)].account.trimmed();
        if (account.isEmpty() || !paid.contains(account))
            continue;
        sum.hospital += paid[account].hospital;
        sum.fees += paid[account].fees;
    }
    return sum;
}

QString PartitionSave::multipleCompanyStatement(const PartitionData& d)
{
    // The procedure takes its values by position: the primary account leads each group of six,
    // followed by the partitions. With the admission number and the user, that makes 1 + 6 + 6 + 1
    // + 6 + 6 = 26 values.
    static constexpr std::array<int, 6> order{kPrimarySlot, 0, 1, 2, 4, 5};
    QStringList values{db::quoted(d.idNum)};
    for (int s : order)
        values << db::quoted(d.accounts[s].account);
    for (int s : order)
        values << d.accounts[s].total.plain();
    values << db::quoted(d.user);
    for (int s : order)
        values << d.accounts[s].hospital.plain();
    for (int s : order)
        values << d.accounts[s].fees.plain();
    return QStringLiteral("Billing..sp_VELK_MultipleCompany ") + values.join(QStringLiteral(", "));
}

QString PartitionSave::feeStatement(const PartitionData& d, int slot, const PartitionFeeLine& line, const QString& revenueCode)
{
    const QString values = db::quoted(d.idNum) + QStringLiteral(", ") + db::quoted(line.code) + QStringLiteral(", ") +
                           db::quoted(d.accounts[slot].account) + QStringLiteral(", ") + db::quoted(d.accounts[kPrimarySlot].account) +
                           QStringLiteral(", ") + line.amount.plain() + QStringLiteral(", ") + db::quoted(d.user);
    // This variant takes one more value at the end. The appended blank means that a line with no
    // revenue code passes " " to the quoting, not an empty string.
    if (d.zekpo)
        return QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees_QIM ") + values + QStringLiteral(", ") +
               db::quoted(revenueCode + QLatin1Char(' '));
    return QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees ") + values;
}

QString PartitionSave::feeRevenueStatement(const QString& code, const QString& idNum)
{
    return QStringLiteral("Select RevenueID from billing..tbbilldailybill where itemID =") + db::quoted(code) +
           QStringLiteral(" and idnum =") + db::quoted(idNum);
}

QString PartitionSave::recomputeStatement(const QString& idNum)
{
    return (isInPatient(idNum) ? QStringLiteral("Billing..sp_Velk_RecomputeInpatient ")
                               : QStringLiteral("Billing..sp_Velk_RecomputeOutpatient ")) +
           db::quoted(idNum);
}

QString PartitionSave::GetFeeRevenueID(db::Connection& connection, const QString& code, const QString& idNum)
{
    db::Recordset rs = connection.open(feeRevenueStatement(code, idNum));
    const QString id = rs.eof() ? QString() : rs[QStringLiteral("RevenueID")].text();
    rs.close();
    return id;
}

bool PartitionSave::save(db::Connection& connection, const PartitionData& d, QString* error, bool* refused)
{
    // Cleared first, so a caller that sees false with this still unset knows a database error
    // stopped the save, not a changed bill.
    if (refused)
        *refused = false;
    try {
        db::Transaction tx(connection);
        if (!d.zekpo) {
            db::Value hospital = db::Value::currency(0), fees = db::Value::currency(0);
            // Sums all six slots, the primary included, since together they must make up the whole
            // bill.
            for (const PartitionSlot& s : d.accounts) {
                hospital = hospital + db::Value(s.hospital);
                fees = fees + db::Value(s.fees);
            }
            const suite::AccountTotals now = suite::accountTotals(connection, d.idNum);
            const PartitionPaid paid = paidByPartitions(d, paidByAccount(connection, d.idNum));
            // Compares one side of the split with its bill and fills in the message when they
            // differ. With a balance of 5000 and 1000 already paid by the partitions' companies,
            // the slots must add up to 6000.
            const auto moved = [&](const db::Value& split, db::Currency bill, const QString& side) -> bool {
                if ((split - db::Value(bill)).toCurrency().isZero())
                    return false;
                if (error)
                    *error = QStringLiteral("The %1 of %2 is now %3; the partition divides %4. Nothing was saved.")
                                 .arg(side, d.idNum.trimmed(), groupedText(db::Value(bill)), groupedText(split));
                if (refused)
                    *refused = true;
                return true;
            };
            // The companies' shares include what they paid of them; the balance no longer does.
            if (moved(hospital, now.hospitalBalance + paid.hospital, QStringLiteral("hospital bill")) ||
                moved(fees, now.medicalFeeBalance + paid.fees, QStringLiteral("doctors' fees")))
                return false;
        }
        connection.execute(multipleCompanyStatement(d));
        for (int slot : kPartitionSlots)
            for (const PartitionFeeLine& line : d.accounts[slot].lines) {
                if (line.code.isEmpty())
                    continue;
                // The lookup uses the same connection, so it runs inside the open transaction.
                const QString revenue = d.zekpo ? GetFeeRevenueID(connection, line.code, d.idNum) : QString();
                connection.execute(feeStatement(d, slot, line, revenue));
            }
        // Must follow the fee calls so that it works from the lines as moved; the receivable
        // refresh then comes after the recomputed figures.
        connection.execute(recomputeStatement(d.idNum));
        connection.execute(ModAR::UpdateReceivableInfoStatement(d.idNum, d.status, d.user));
        tx.commit();
    } catch (const db::Error& e) {
        if (error)
            *error = e.description();
        return false;
    }
    return true;
}

} // namespace adjustments
