#include "adjustments/discount_rules.h"
#include "app/modar.h"
#include "app/modvelk_routines.h"
#include <cmath>

namespace adjustments {

namespace {

QString currencyText(db::Currency c) { return db::Value(c).text(); }
db::Currency currencyOf(double value) { return db::Value::currency(value).toCurrency(); }
db::Currency plus(db::Currency a, db::Currency b) { return db::Currency::fromTenThousandths(a.tenThousandths() + b.tenThousandths()); }
db::Currency minus(db::Currency a, db::Currency b) { return db::Currency::fromTenThousandths(a.tenThousandths() - b.tenThousandths()); }
QString plainCurrency(db::Currency c) { return ModVELK::FormatAmount(currencyText(c), 1); }

} // namespace

double discountNumber(const QString& text) { return toDouble(ModAR::ToCurrency(text)); }

bool discountCellIsNumber(const QString& text) { return text.trimmed().isEmpty() || db::isNumeric(text); }

db::Currency roundCentavos(double value)
{
    // Through the amount type first, so that a product such as 100.25 x 0.1 is the half it is
    // meant to be and not the binary fraction just above it.
    const db::Currency exact = currencyOf(value);
    return db::Currency::fromTenThousandths(std::int64_t(db::roundHalfEven(double(exact.tenThousandths()) / 100.0)) * 100);
}

double toDouble(db::Currency c) { return c.toDouble(); }

QString plainAmount(double value) { return plainCurrency(currencyOf(value)); }

QString groupedAmount(double value) { return ModVELK::FormatAmount(currencyText(currencyOf(value)), 2); }

DiscountLine discountLine(const QString& code, double flatRate, const std::vector<DiscountRateRow>& rates, bool perItem,
                          const DiscountSite& site, const DiscountSourceLine& line)
{
    const QString revenue = line.revenueID.trimmed();
    double rate = flatRate;
    QString flag = QStringLiteral("N");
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
    row[dcNetFlag] = code == kSeniorDiscountCode ? QStringLiteral("N") : flag;
    row[dcRate] = QString::number(rate * 100, 'f', 4);
    row[dcDescription] = report ? QStringLiteral("    ") + line.description : line.description;
    row[dcGross] = plainCurrency(line.charges);
    row[dcPhic] = plainCurrency(line.phic);
    row[dcReport] = line.reportItem;
    row[dcOrder] = line.reportOrder;
    // A doctors' line always names its doctor: the doctor's discount line is posted under it.
    const bool doctor = revenue == QLatin1String("MD");
    row[dcItem] = perItem || doctor || site.itemOutsidePerItem() ? line.itemID : QString();
    row[dcLocation] = perItem ? line.locationID : QString();

    const double charges = toDouble(line.charges), phic = toDouble(line.phic);
    db::Currency discount;
    if (code == kSeniorDiscountCode)
        discount = roundCentavos(toDouble(line.seniorDiscount));
    else if (site.is("RWZ") && revenue == QLatin1String("LB") && code == QLatin1String("GD"))
        discount = line.gsisDiscount;
    else if (!report)
        discount = db::Currency{};
    else if (site.is("ZUVA")) {
        const db::Currency base = minus(line.charges, line.phic);
        if (!base.isZero()) {
            discount = roundCentavos(charges * rate);
            if (discount.tenThousandths() > base.tenThousandths())
                discount = base;
        }
    } else
        discount = roundCentavos((flag == QLatin1String("Y") ? charges - phic : charges) * rate);
    out.discount = discount;
    row[dcDiscount] = report ? plainCurrency(discount) : QString();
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
        if (l.reportItem.trimmed() == QLatin1String("Y"))
            c.totalCharges = plus(c.totalCharges, l.charges);
        c.totalPHIC = plus(c.totalPHIC, l.phic);
        if (l.revenueID.trimmed() != QLatin1String("MD"))
            c.totalDiscount = plus(c.totalDiscount, d.discount);
        c.lastRevenueID = l.revenueID.trimmed();
    }
    c.rows.push_back(DiscountRow{});
    return c;
}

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
    auto moved = [&](const QString& box) { return plus(minus(ModAR::ToCurrency(box), oldValue), newValue); };

    if (col == dcDiscount) {
        if (newValue.tenThousandths() > charges.tenThousandths())
            return DiscountRefusal{QStringLiteral("Discount cannot be greater than total charges."), QStringLiteral("Message")};
        r[dcDiscount] = plainCurrency(newValue);
        boxes.discount = plainCurrency(moved(boxes.discount));
        if (isDoctorsLine(r))
            boxes.profDiscount = plainCurrency(moved(boxes.profDiscount));
        return std::nullopt;
    }

    const QString info = QStringLiteral("Information");
    if (newValue.tenThousandths() > charges.tenThousandths())
        return DiscountRefusal{QStringLiteral("PhilHealth Amount should not be greater than total charges."), info};
    if (newValue.isNegative())
        return DiscountRefusal{QStringLiteral("Negative Amount is not allowed."), info};
    const db::Currency breakdown = moved(boxes.phicBreakdown);
    if (breakdown.tenThousandths() > ModAR::ToCurrency(boxes.phic).tenThousandths())
        return DiscountRefusal{QStringLiteral("PHIC Breakdown cannot be greater than actual PHIC Deduction."), info};
    boxes.phicBreakdown = currencyText(breakdown);
    r[dcPhic] = plainCurrency(newValue);
    const db::Currency without = minus(ModAR::ToCurrency(boxes.discount), ModAR::ToCurrency(r[dcDiscount]));
    const double rate = db::isNumeric(r[dcRate]) ? discountNumber(r[dcRate]) * 0.01 : 0.0;
    const double base = r[dcNetFlag].trimmed() == QLatin1String("Y") ? toDouble(minus(charges, newValue)) : toDouble(charges);
    const db::Currency discount = currencyOf(rate * base);
    r[dcDiscount] = plainCurrency(discount);
    boxes.discount = plainCurrency(plus(discount, without));
    return std::nullopt;
}

void recomputeWithRate(DiscountRows& rows, double rate, DiscountBoxes& boxes)
{
    if (rows.size() <= 1)
        return; // nothing computed
    for (DiscountRow& r : rows) {
        if (!isReportLine(r)) {
            r[dcDiscount].clear();
            continue;
        }
        const db::Currency without = minus(ModAR::ToCurrency(boxes.discount), ModAR::ToCurrency(r[dcDiscount]));
        const db::Currency discount =
            roundCentavos(toDouble(minus(ModAR::ToCurrency(r[dcGross]), ModAR::ToCurrency(r[dcPhic]))) * rate);
        r[dcDiscount] = plainCurrency(discount);
        boxes.discount = plainCurrency(plus(discount, without));
    }
}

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

db::Currency postedDiscount(const DiscountRows& rows)
{
    db::Currency total;
    for (const DiscountRow& r : rows)
        if (isReportLine(r) && !isDoctorsLine(r))
            total = plus(total, ModAR::ToCurrency(r[dcDiscount]));
    return total;
}

} // namespace adjustments
