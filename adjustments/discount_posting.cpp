/*
 * Turns a discount grid into the server statements that store it, and runs them in one
 * transaction. save() first checks the grid's sums, then opens the transaction, reads the standing
 * discount again, loads its doctors' lines, draws the control number and sends what statements()
 * builds from all this. statements() touches no connection, so the order of the save can be read
 * from its list alone. Reversals go out under the old reference number and new lines under the new
 * one, which keeps the two discounts apart.
 */
#include "adjustments/discount_posting.h"
#include "platform/db/transaction.h"
#include "app/modar.h"
#include "app/modvelk_routines.h"
#include "app/number_series.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/transaction.h"

namespace adjustments {

namespace {

// Joins the values as they are, so a text must already be quoted when it comes here; numbers from
// cellNumber go in bare.
QString args(const QStringList& values) { return values.join(QLatin1Char(',')); }

// Values are quoted before the join, so a comma inside one does not start another argument, and an
// empty value still holds its position.
QString quotedList(std::initializer_list<QString> values)
{
    QStringList out;
    for (const QString& v : values)
        out << db::quoted(v);
    return args(out);
}

// A cell sent to the server: the number it holds, never the text as typed.
QString cellNumber(const QString& cell) { return ModAR::ToCurrency(cell).twoDecimals(); }

// The description is trimmed because report lines carry four leading blanks; a cell of blanks
// alone counts as no description.
bool hasDiscount(const DiscountRow& r)
{
    return !r[dcDescription].trimmed().isEmpty() && !ModAR::ToCurrency(r[dcDiscount]).isZero();
}

} // namespace

QString DiscountStatements::types() { return QStringLiteral("Billing..sp_Billing_DiscType '3', ''"); }

QString DiscountStatements::rates(const QString& code, const QString& account, const QString& idNum)
{
    return QStringLiteral("BILLING..sp_Billing_LoadDiscountRates ") + quotedList({code, account, QString(), idNum});
}

// save() runs this again inside its transaction, so a change to the columns RefNum and Amount must
// be carried into the check there.
QString DiscountStatements::savedDiscount(const QString& idNum, const QString& code)
{
    return QStringLiteral("Billing..sp_Billing_SearchComputedDiscount ") + quotedList({idNum, code});
}

QString DiscountStatements::seniorTest(const QString& idNum)
{
    return QStringLiteral("Select billing.dbo.fn_CheckIfSeniorCitizen(") + db::quoted(idNum) + QStringLiteral(") as SeniorCitizen");
}

QString DiscountStatements::seniorCitizenID(const QString& hospNum)
{
    return QStringLiteral("Select IsNull( SeniorCitizenID, '' ) as SeniorCitizenID From Patient_Data..tbMaster Where HospNum = ") +
           db::quoted(hospNum);
}

// Both values go in through one arg call, so a %1 or %2 inside a value is not replaced in turn.
// The flag is written for the admission (IDNum), whereas the ID below is written for the patient
// (HospNum).
QString DiscountStatements::seniorFlagWrite(const QString& idNum, bool senior)
{
    return QStringLiteral("Update Patient_Data..tbPatient2 Set SeniorCitizen = %1 Where IDNum = %2")
        .arg(db::quoted(senior ? QStringLiteral("1") : QStringLiteral("0")), db::quoted(idNum));
}

QString DiscountStatements::seniorIDWrite(const QString& hospNum, const QString& id)
{
    return QStringLiteral("Update Patient_Data..tbMaster Set SeniorCitizenID = ") + db::quoted(id) + QStringLiteral(" Where HospNum = ") +
           db::quoted(hospNum);
}

QString DiscountStatements::perItemPreparation(const QString& idNum, const QString& code)
{
    return QStringLiteral("Billing..Billing_InsertSeniorDiscount ") + quotedList({idNum, QString(), code});
}

// Both procedures take the same three arguments, so perItem changes nothing but the name.
QString DiscountStatements::lines(const QString& idNum, const QString& code, bool perItem)
{
    return (perItem ? QStringLiteral("Billing..spBilling_SearchItemsForDiscount_PerItem ") : QStringLiteral("Billing..spBilling_SearchItemsForDiscount ")) +
           quotedList({idNum, QString(), code});
}

// A numeric idNum gives type I, another one O: "12345" is I, "12345B" is O. No sign is changed
// here, so a caller that reverses a line passes quantity -1 and an amount already negated. The
// values go by position, so the two empty ones at the end must stay.
QString DiscountPosting::chargeLineStatement(const DiscountSaveInput& in, const QString& refNum, const QString& revenue,
                                             const QString& item, const QString& quantity, db::Currency amount,
                                             const QString& side)
{
    const QString type = db::isNumeric(in.idNum) ? QStringLiteral("I") : QStringLiteral("O");
    return QStringLiteral("BILLING..sp_VELK_SaveCharges_Discount ") +
           quotedList({type, in.idNum, in.hospNum, refNum, revenue, item, quantity, amount.withLeadingBlank(), in.user,
                       in.roomNo, side, QString(), QString()});
}

QStringList DiscountPosting::statements(const DiscountSaveInput& in, const QString& controlNum)
{
    QStringList out;
    // Goes first: sent after the loop, it would meet the new details, which are stored for the
    // same admission and type.
    out << QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails ") + quotedList({in.idNum, in.code});
    // The standing discount's doctors' lines go back first, so that each doctor's new line is
    // bounded by his fee without the discount it replaces.
    for (const auto& [doctor, amount] : in.savedDoctors)
        out << chargeLineStatement(in, in.savedRefNum, QStringLiteral("FD"), doctor, QStringLiteral("-1"),
                                   db::Currency::fromTenThousandths(-amount.tenThousandths()), QStringLiteral("P"));
    for (const DiscountRow& r : in.rows) {
        const QString revenue = r[dcRevenue].trimmed();
        if (hasDiscount(r)) {
            // The per-item statement carries neither the type nor the control number; the
            // per-revenue statement after the loop brings both.
            if (in.perItem)
                out << QStringLiteral("Billing..sp_Billing_SaveDiscountedItems ") +
                           quotedList({in.idNum, revenue, r[dcItem], cellNumber(r[dcGross]), cellNumber(r[dcDiscount]),
                                       r[dcLocation]});
            else
                out << QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New ") +
                           args({db::quoted(in.idNum), db::quoted(in.code), db::quoted(r[dcDescription].trimmed()),
                                 cellNumber(r[dcDiscount]), cellNumber(r[dcGross]), db::quoted(controlNum),
                                 cellNumber(r[dcPhic]), db::quoted(revenue), db::quoted(in.account), db::quoted(QString())});
        }
        // Tests the discount without the description, unlike the detail above; save() has already
        // refused a grid whose sums differ for that reason. A doctor's row of 50.00 yields a
        // detail and also an FD line of 50.00 under the doctor in dcItem.
        if (revenue == QLatin1String("MD") && !ModAR::ToCurrency(r[dcDiscount]).isZero())
            out << chargeLineStatement(in, controlNum, QStringLiteral("FD"), r[dcItem], QStringLiteral("1"),
                                       ModAR::ToCurrency(r[dcDiscount]), QStringLiteral("P"));
    }
    if (in.perItem)
        out << QStringLiteral("Billing..sp_Billing_SaveDiscountPerRevenue ") + quotedList({in.idNum, controlNum, in.code, in.account});
    // An earlier 200.00 goes back as quantity -1 and -200.00 under its own number; without an
    // earlier amount there is nothing to reverse.
    if (!in.savedAmount.isZero())
        out << chargeLineStatement(in, in.savedRefNum, in.code, QString(), QStringLiteral("-1"),
                                   db::Currency::fromTenThousandths(-in.savedAmount.tenThousandths()), QStringLiteral("C"));
    const db::Currency posted = postedDiscount(in.rows);
    // A discount resting wholly on doctors' rows writes FD lines but no type's line, and a grid
    // without discounts just reverses the earlier one.
    if (!posted.isZero())
        out << chargeLineStatement(in, controlNum, in.code, QString(), QStringLiteral("1"), posted, QStringLiteral("C"));
    return out;
}

DiscountPosting::Result DiscountPosting::save(db::Connection& connection, const DiscountSaveInput& in)
{
    // The details must come to the type's line plus the doctors' lines; a row the details leave
    // out (a discount without a description) would post what no detail explains.
    std::int64_t details = 0, doctors = 0;
    // A row of 100.00 and a doctor's row of 50.00 give details of 150.00, equal to 100.00 posted
    // plus 50.00 for doctors. Had the first row no description, the details would be 50.00 and the
    // save refused. The sums are whole ten-thousandths, so the comparison is exact.
    for (const DiscountRow& r : in.rows) {
        const std::int64_t d = ModAR::ToCurrency(r[dcDiscount]).tenThousandths();
        if (hasDiscount(r))
            details += d;
        if (isDoctorsLine(r))
            doctors += d;
    }
    const db::Currency posted = postedDiscount(in.rows);
    if (details != posted.tenThousandths() + doctors)
        throw db::Error(QStringLiteral("The discount's lines do not add up to its details; nothing was saved."));

    Result result;
    // The control number is drawn inside the save, so a failed save leaves the counter as it was.
    db::Transaction tx(connection);
    // The discount of the type standing now is the one the save reverses: the window read it when
    // the type was chosen, and another clerk (or another type's figure left in the window) may
    // differ from it by the time Save is pressed.
    {
        // No row found counts as a zero amount, which agrees with a window that holds no saved
        // discount.
        db::Recordset rs = connection.open(DiscountStatements::savedDiscount(in.idNum, in.code));
        const QString ref = rs.eof() ? QString() : rs.field(QStringLiteral("RefNum")).text().trimmed();
        const db::Currency amount = rs.eof() ? db::Currency{} : rs.field(QStringLiteral("Amount")).toCurrency();
        rs.close();
        // The reference number matters only beside a nonzero amount, since a zero amount leaves
        // nothing to reverse under it.
        if (!(amount == in.savedAmount) || (!(amount == db::Currency{}) && ref != in.savedRefNum.trimmed()))
            throw db::Error(QStringLiteral("The discount of type %1 standing on %2 is now %3%4; the window would reverse %5. "
                                           "Choose the type again. Nothing was saved.")
                                .arg(in.code, in.idNum, amount.grouped(),
                                     ref.isEmpty() ? QString() : QStringLiteral(" (") + ref + QLatin1Char(')'),
                                     in.savedAmount.grouped()));
    }
    // The doctors' lines the standing discount posted under its number, as they stand now.
    DiscountSaveInput withSaved = in;
    // Whatever the caller put in savedDoctors is dropped, so the reversals rest on what this
    // transaction reads.
    withSaved.savedDoctors.clear();
    if (!in.savedRefNum.trimmed().isEmpty() && !in.savedAmount.isZero()) {
        // The sum merges a doctor's lines under the number into one reversal, and a doctor whose
        // lines already net to zero is left out. 'FD' must stay the code under which statements()
        // posts doctors' lines.
        db::Recordset fd = connection.open(QStringLiteral("Select ItemID, sum(Amount) As Amount From Billing..tbVelkTransactions "
                                                          "Where IDNum = %1 And RefNum = %2 And RevenueID = 'FD' Group By ItemID "
                                                          "Having sum(Amount) <> 0 Order By ItemID")
                                               .arg(db::quoted(in.idNum), db::quoted(in.savedRefNum.trimmed())));
        for (; !fd.eof(); fd.moveNext())
            withSaved.savedDoctors.push_back({fd.field(0).text().trimmed(), fd.field(1).toCurrency()});
    }
    result.controlNum = QLatin1Char('D') + ModVELK::GetNewDiscountControlNum(connection);
    for (const QString& s : statements(withSaved, result.controlNum))
        connection.execute(s);
    tx.commit();
    result.posted = posted;
    return result;
}

} // namespace adjustments
