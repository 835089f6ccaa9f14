/*
 * Turns rows of the charge grids into stored-procedure calls and sends them as one unit. The three
 * list builders go through the rows in order, make a RentalLine for each amount that is not zero,
 * and have RentalStatements write it as text. saveLines then runs the finished texts in one
 * transaction and tells whether the server changed anything. Building touches no database, so a
 * list can be checked before it is sent.
 */
#include "rentals/rental_lines.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace rentals {

namespace {

QString mdy(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// The pieces every line statement shares after the procedure's name.
QString linePieces(const RentalLine& l, bool withQuantity)
{
    // All eight values go into one arg call, which replaces the places in a single pass: an
    // occupant's name containing "%1" stays as it is. Chained calls would replace inside texts
    // already put in. The amount stands without quotes.
    QString s = QStringLiteral("'%1', '%2' , '%3', '%4', '%5' , '%6', '%7', %8")
                    .arg(db::escape(l.hospNum), db::escape(l.idNum), db::escape(l.occupant), db::escape(l.refNum),
                         db::escape(l.code), mdy(l.date), db::escape(l.user), l.amount.plain());
    // Both conditions are needed: the procedure must take a quantity and the line must carry one.
    if (withQuantity && l.quantity)
        s += QStringLiteral(", ") + l.quantity->plain();
    return s;
}

RentalLine lineOf(const QString& hospNum, const QString& idNum, const QString& occupant, const QString& refNum,
                  const char* code, const QDate& date, const QString& user, db::Currency amount,
                  std::optional<db::Currency> quantity = std::nullopt)
{
    // Filled by position, so this order must follow the fields of RentalLine; the texts share one
    // type, and the compiler would not notice two of them swapped.
    return RentalLine{hospNum, idNum, occupant, refNum, QLatin1String(code), date, user, amount, quantity};
}

} // namespace

QString RentalStatements::chargesList(const QDate& from, const QDate& to)
{
    return QStringLiteral("BILLING..sp_VELK_LoadAssessRental '%1', '%2'").arg(mdy(from), mdy(to));
}

QString RentalStatements::balancesList(const QDate& from)
{
    return QStringLiteral("BILLING..sp_VELK_LoadReAssessBalance '%1'").arg(mdy(from));
}

QString RentalStatements::assessLine(const RentalLine& line)
{
    return QStringLiteral("BILLING..sp_Velk_SaveBill ") + linePieces(line, true);
}

QString RentalStatements::reAssessLine(const RentalLine& line)
{
    // The false drops a quantity even when the line has one.
    return QStringLiteral("BILLING..sp_Velk_SaveReAssessBill ") + linePieces(line, false);
}

QString RentalStatements::lightBillLine(const RentalLine& line)
{
    return QStringLiteral("BILLING..sp_Velk_SaveLightBill ") + linePieces(line, true);
}

QStringList assessStatements(const std::vector<ChargesRow>& rows, const QDate& date, const QString& user)
{
    QStringList out;
    const db::Currency zero;
    for (const ChargesRow& r : rows) {
        if (r.refNum.isEmpty())
            continue;
        // The amount decides, not the consumption: watts beside a light bill of zero send nothing.
        // A row with light 120, misc 0 and balance 50 yields two statements, '13' with the watts
        // and then 'BB'.
        if (r.light != zero)
            out << RentalStatements::assessLine(
                lineOf(r.hospNum, r.idNum, r.occupant, r.refNum, kElectricBill, date, user, r.light, r.watts));
        if (r.misc != zero)
            out << RentalStatements::assessLine(
                lineOf(r.hospNum, r.idNum, r.occupant, r.refNum, kOtherCharges, date, user, r.misc));
        if (r.balance != zero)
            out << RentalStatements::assessLine(
                lineOf(r.hospNum, r.idNum, r.occupant, r.refNum, kBalanceCarried, date, user, r.balance));
    }
    return out;
}

QStringList reAssessStatements(const std::vector<BalancesRow>& rows, const QDate& date, const QString& user)
{
    QStringList out;
    const db::Currency zero;
    for (const BalancesRow& r : rows) {
        if (r.refNum.isEmpty())
            continue;
        // The order of this array is the order of the statements: electric, other, rental.
        const std::pair<const char*, db::Currency> lines[] = {
            {kElectricBill, r.electric}, {kOtherCharges, r.other}, {kRental, r.rental}};
        for (const auto& [code, amount] : lines)
            if (amount != zero)
                out << RentalStatements::reAssessLine(
                    lineOf(r.hospNum, r.idNum, r.occupant, r.refNum, code, date, user, amount));
    }
    return out;
}

QStringList ktvAssessStatements(const std::vector<KTVChargesRow>& rows, const QDate& date, const QString& user)
{
    QStringList out;
    const db::Currency zero;
    for (const KTVChargesRow& r : rows) {
        if (r.refNum.isEmpty())
            continue;
        // Same rule as in assessStatements, but the line goes to the light-bill procedure.
        if (r.light != zero)
            out << RentalStatements::lightBillLine(
                lineOf(r.hospNum, r.idNum, r.occupant, r.refNum, kElectricBill, date, user, r.light, r.watts));
        if (r.goodwill != zero)
            out << RentalStatements::lightBillLine(
                lineOf(r.hospNum, r.idNum, r.occupant, r.refNum, kGoodwill, date, user, r.goodwill));
    }
    return out;
}

db::Currency lightBill(db::Currency perWatt, db::Currency watts)
{
    // Both factors are rounded before multiplying, so the bill agrees with the figures on screen:
    // a rate of 10.504 for 3 counts as 10.50 and gives 31.50, where the unrounded rate would give
    // 31.51.
    return perWatt.roundedToCents().times(watts.roundedToCents()).roundedToCents();
}

bool saveLines(db::Connection& connection, const QStringList& statements)
{
    db::Transaction tx(connection);
    // Stays false for an empty list.
    bool changed = false;
    for (const QString& s : statements) {
        db::Recordset rs = connection.execute(s);
        // Only a row whose `Changed` is 0 counts as unchanged; a missing column or an empty answer
        // counts as written. The statement has already run above, so a true `changed` skips the
        // test but never a line.
        changed = changed || !rs.hasField(QStringLiteral("Changed")) || rs.eof() || rs[QStringLiteral("Changed")].toLong() != 0;
    }
    // Reached only when no line has thrown; an exception before this leaves the transaction
    // uncommitted.
    tx.commit();
    return changed;
}

} // namespace rentals
