/*
 * Computes the discount grid and keeps its rows and total boxes in step while it is corrected.
 * computeDiscount builds the rows from the source lines through discountLine; correctDiscountCell
 * and recomputeWithRate then change those rows in place and move the boxes by the difference, so
 * the caller must pass rows and boxes that belong together. Amounts are read back from the cells'
 * text, so later steps and postedDiscount work from what the grid holds.
 */
#include "adjustments/discount_rules.h"
#include "app/modar.h"
#include "app/modvelk_routines.h"
#include "platform/db/rate.h"

namespace adjustments {

namespace {

// A rate as the grid shows it: a percent with four decimals, held exactly so that the share of
// an amount is computed in fixed point. A fraction of 0.125 is 12.5 %, 125000 ten-thousandths.
std::int64_t percentTenThousandths(double fraction) { return db::rateOf(fraction * 100).tenThousandths(); }

// The share of an amount at a rate, to four decimals (a corrected line keeps its decimals).
db::Currency shareAt(db::Currency base, double fraction) { return base.times(percentTenThousandths(fraction), 1000000); }

// The discount of an amount at a rate: rounded once to centavos, halves to the even centavo.
db::Currency discountAt(db::Currency base, double fraction) { return base.timesToCents(percentTenThousandths(fraction), 1000000); }


} // namespace

double discountNumber(const QString& text) { return ModAR::ToCurrency(text).toDouble(); }

// A blank entry passes, so clearing a cell is not refused as text would be.
bool discountCellIsNumber(const QString& text) { return text.trimmed().isEmpty() || db::isNumeric(text); }

DiscountLine discountLine(const QString& code, double flatRate, const std::vector<DiscountRateRow>& rates, bool perItem,
                          const DiscountSite& site, const DiscountSourceLine& line)
{
    const QString revenue = line.revenueID.trimmed();
    double rate = flatRate;
    QString flag = QStringLiteral("N");
    // Once a type has a rate table, the flat rate no longer counts: a revenue missing from the
    // table gets 0. With a flat 0.05 and a table holding just LB at 20, LB gets 0.20 and other
    // revenues nothing. The first matching row wins.
    if (!rates.empty()) {
        rate = 0;
        for (const DiscountRateRow& r : rates)
            if (r.revenueID.trimmed() == revenue) {
                rate = r.percent * 0.01;
                flag = r.netOfPhic.trimmed().toUpper();
                break;
            }
    }
    const bool report = line.reportItem.trimmed() == QLatin1String("Y");
    DiscountLine out;
    DiscountRow& row = out.row;
    row[dcRevenue] = line.revenueID;
    // The senior type shows N, so a later PHIC correction of such a row takes the rate on the full
    // charges.
    row[dcNetFlag] = code == kSeniorDiscountCode ? QStringLiteral("N") : flag;
    row[dcRate] = QString::number(rate * 100, 'f', 4);
    row[dcDescription] = report ? QStringLiteral("    ") + line.description : line.description;
    row[dcGross] = line.charges.twoDecimals();
    row[dcPhic] = line.phic.twoDecimals();
    row[dcReport] = line.reportItem;
    row[dcOrder] = line.reportOrder;
    // A doctors' line always names its doctor: the doctor's discount line is posted under it.
    const bool doctor = revenue == QLatin1String("MD");
    row[dcItem] = perItem || doctor || site.itemOutsidePerItem() ? line.itemID : QString();
    row[dcLocation] = perItem ? line.locationID : QString();

    // The order of the cases matters: the first two take an amount the source line brings and
    // ignore the rate. In the last case, charges of 1000.00 with PHIC 400.00 at 5 % give 30.00
    // under flag Y and 50.00 otherwise.
    db::Currency discount;
    if (code == kSeniorDiscountCode)
        discount = line.seniorDiscount.timesToCents(1, 1);
    else if (site.is("RWZ") && revenue == QLatin1String("LB") && code == QLatin1String("GD"))
        discount = line.gsisDiscount;
    else if (!report)
        discount = db::Currency{};
    else if (site.is("ZUVA")) {
        // Here the rate applies to the full charges, but the discount stops at what PHIC leaves:
        // 1000.00 at 20 % is 200.00, cut to 100.00 when PHIC pays 900.00.
        const db::Currency base = line.charges - line.phic;
        if (!base.isZero()) {
            discount = discountAt(line.charges, rate);
            if (discount > base)
                discount = base;
        }
    } else
        discount = discountAt(flag == QLatin1String("Y") ? line.charges - line.phic : line.charges, rate);
    out.discount = discount;
    row[dcDiscount] = report ? discount.twoDecimals() : QString();
    return out;
}

DiscountComputation computeDiscount(const QString& code, double flatRate, const std::vector<DiscountRateRow>& rates,
                                    bool perItem, const DiscountSite& site, const std::vector<DiscountSourceLine>& lines)
{
    DiscountComputation c;
    c.rows.clear();
    for (const DiscountSourceLine& l : lines) {
        const DiscountLine d = discountLine(code, flatRate, rates, perItem, site, l);
        c.rows.push_back(d.row);
        // The three totals cover different lines: charges count report lines, PHIC counts every
        // line, and the discount leaves out the MD lines.
        if (l.reportItem.trimmed() == QLatin1String("Y"))
            c.totalCharges += l.charges;
        c.totalPHIC += l.phic;
        if (l.revenueID.trimmed() != QLatin1String("MD"))
            c.totalDiscount += d.discount;
        c.lastRevenueID = l.revenueID.trimmed();
    }
    // The empty closing row is there even without lines, which is why recomputeWithRate takes a
    // single row as nothing computed.
    c.rows.push_back(DiscountRow{});
    return c;
}

// Returns nullopt when the entry was taken. The row counts from 1, and every refusal comes before
// the first change, so a refused entry leaves rows and boxes as they were.
std::optional<DiscountRefusal> correctDiscountCell(DiscountRows& rows, int row, int col, const QString& old,
                                                   const QString& entered, DiscountBoxes& boxes)
{
    if (row < 1 || row > int(rows.size()) || (col != dcPhic && col != dcDiscount))
        return DiscountRefusal{};
    if (!discountCellIsNumber(entered))
        return DiscountRefusal{};
    DiscountRow& r = rows[size_t(row - 1)];
    if (!isReportLine(r))
        return DiscountRefusal{};
    const db::Currency charges = ModAR::ToCurrency(r[dcGross]);
    const db::Currency oldValue = ModAR::ToCurrency(old), newValue = ModAR::ToCurrency(entered);
    // Swaps the cell's old value for the new one in a total: a box of 150.00 with a cell going
    // from 50.00 to 30.00 becomes 130.00. This holds only if old is the value the box still
    // counts.
    auto moved = [&](const QString& box) { return ModAR::ToCurrency(box) - oldValue + newValue; };

    if (col == dcDiscount) {
        if (newValue > charges)
            return DiscountRefusal{QStringLiteral("Discount cannot be greater than total charges."), QStringLiteral("Message")};
        r[dcDiscount] = newValue.twoDecimals();
        boxes.discount = moved(boxes.discount).twoDecimals();
        if (isDoctorsLine(r))
            boxes.profDiscount = moved(boxes.profDiscount).twoDecimals();
        return std::nullopt;
    }

    const QString info = QStringLiteral("Information");
    if (newValue > charges)
        return DiscountRefusal{QStringLiteral("PhilHealth Amount should not be greater than total charges."), info};
    if (newValue.isNegative())
        return DiscountRefusal{QStringLiteral("Negative Amount is not allowed."), info};
    // The new breakdown is tested before it is stored: 300.00 with a cell raised from 100.00 to
    // 150.00 makes 350.00, refused when the PHIC box holds 320.00.
    const db::Currency breakdown = moved(boxes.phicBreakdown);
    if (breakdown > ModAR::ToCurrency(boxes.phic))
        return DiscountRefusal{QStringLiteral("PHIC Breakdown cannot be greater than actual PHIC Deduction."), info};
    boxes.phicBreakdown = breakdown.plain();
    r[dcPhic] = newValue.twoDecimals();
    // Taken before the discount cell is overwritten below, as it needs the row's previous discount
    // to leave the other rows' share.
    const db::Currency without = ModAR::ToCurrency(boxes.discount) - ModAR::ToCurrency(r[dcDiscount]);
    const double rate = db::isNumeric(r[dcRate]) ? discountNumber(r[dcRate]) * 0.01 : 0.0;
    // With charges of 1000.00, PHIC corrected to 300.00 and a rate of 5.0000, flag Y gives 35.00;
    // otherwise the discount is 50.00 whatever the PHIC.
    const db::Currency base = r[dcNetFlag].trimmed() == QLatin1String("Y") ? charges - newValue : charges;
    const db::Currency discount = shareAt(base, rate);
    r[dcDiscount] = discount.twoDecimals();
    boxes.discount = (discount + without).twoDecimals();
    return std::nullopt;
}

// The rate is a fraction, and it applies to charges less PHIC on every report line, without regard
// to the row's net flag.
void recomputeWithRate(DiscountRows& rows, double rate, DiscountBoxes& boxes)
{
    if (rows.size() <= 1)
        return; // nothing computed
    for (DiscountRow& r : rows) {
        if (!isReportLine(r)) {
            r[dcDiscount].clear();
            continue;
        }
        // The box moves row by row: with 1000.00 gross, 200.00 PHIC and a rate of 0.10, a row goes
        // from 50.00 to 80.00 and a box of 150.00 to 180.00.
        const db::Currency without = ModAR::ToCurrency(boxes.discount) - ModAR::ToCurrency(r[dcDiscount]);
        const db::Currency discount = discountAt(ModAR::ToCurrency(r[dcGross]) - ModAR::ToCurrency(r[dcPhic]), rate);
        r[dcDiscount] = discount.twoDecimals();
        boxes.discount = (discount + without).twoDecimals();
    }
}

// Works in percent, and a refused step hands back the current text: 99.5 plus 1 is refused, while
// 100 itself is allowed. The limit is tested in the direction of the step, so a rate above 100 can
// still be stepped down.
RateStep stepRate(const QString& current, int delta)
{
    const double next = discountNumber(current) + delta;
    if (delta < 0 && next < 0)
        return {DiscountRefusal{QStringLiteral("Discount rate cannot be lesser than Zero(0)."), QStringLiteral("Message")}, current};
    if (delta > 0 && next > 100)
        return {DiscountRefusal{QStringLiteral("Discount rate cannot be greater than 100 Percent."), QStringLiteral("Message")},
                current};
    return {std::nullopt, db::numberText(next)};
}

// Both the check in DiscountPosting::save and the type's line use this sum, so the amount checked
// is the amount posted. Rows of 100.00 and 20.00 with a doctor's 50.00 give 120.00.
db::Currency postedDiscount(const DiscountRows& rows)
{
    db::Currency total;
    for (const DiscountRow& r : rows)
        if (isReportLine(r) && !isDoctorsLine(r))
            total += ModAR::ToCurrency(r[dcDiscount]);
    return total;
}

} // namespace adjustments
