#pragma once
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace db {

// An amount of money: 64-bit fixed point with four decimals, the server's money type. Every
// amount of the program is one of these from the box it is typed in to the statement that
// carries it; a double never holds money, because a binary fraction cannot hold 0.10 and the
// sums of a ledger must come out to the centavo.
//
// Two roundings, each the same on both sides of the connection:
// - to four decimals (a typed "2.50025", a product of two amounts) half to even, as the
//   variant's currency conversion and the server's money arithmetic do;
// - to centavos (every two-decimal text form, roundedToCents) half away from zero, as the
//   server's round(x, 2) and the office's printouts do.
// Arithmetic beyond the limits of money throws db::Error "Overflow" (number 6).
class Currency {
public:
    constexpr Currency() = default;

    // The amount as a count of ten-thousandths: the stored form, for the data layer and the
    // server, which keep money as exact integers.
    static constexpr Currency fromTenThousandths(std::int64_t n)
    {
        Currency c;
        c.m_tenThousandths = n;
        return c;
    }
    constexpr std::int64_t tenThousandths() const { return m_tenThousandths; }

    // A whole number of pesos.
    static Currency fromWhole(std::int64_t pesos);
    // Centavos (1500.25 is 150025).
    static Currency fromCents(std::int64_t cents);
    // A typed or stored amount: blanks around it, a leading sign, grouping commas and a point
    // are taken ("1,500.25", " .5", "-20"); more than four decimals round half to even on the
    // written digits. nullopt for a text that is no amount or does not fit.
    static std::optional<Currency> parse(QStringView text);

    // The bound of what the ledger takes: an amount of one line, receipt, voucher or note is
    // whole centavos and no more than 999,999,999.99 either way. Far beyond any bill, and far
    // enough below the limits of money that the sums of a hospital's lines never reach them.
    // The server's writers refuse anything else, and an amount box takes no more digits.
    static constexpr std::int64_t kLargestLedgerCents = 99'999'999'999;
    static constexpr int kLedgerWholeDigits = 9;
    static constexpr Currency largestLedgerAmount() { return fromTenThousandths(kLargestLedgerCents * 100); }
    constexpr bool isLedgerAmount() const
    {
        return m_tenThousandths % 100 == 0 && m_tenThousandths <= kLargestLedgerCents * 100
            && m_tenThousandths >= -kLargestLedgerCents * 100;
    }

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

    constexpr bool isZero() const { return m_tenThousandths == 0; }
    constexpr bool isNegative() const { return m_tenThousandths < 0; }
    constexpr bool isPositive() const { return m_tenThousandths > 0; }
    Currency abs() const;

    Currency operator-() const;
    friend Currency operator+(Currency a, Currency b);
    friend Currency operator-(Currency a, Currency b);
    Currency& operator+=(Currency b) { return *this = *this + b; }
    Currency& operator-=(Currency b) { return *this = *this - b; }
    // Times a count (a quantity of items).
    friend Currency operator*(Currency a, std::int64_t n);
    friend Currency operator*(std::int64_t n, Currency a) { return a * n; }
    // Times another amount or a rate held as one (a price times a fractional quantity, a
    // percentage as 12.5): rounded half to even to four decimals.
    Currency times(Currency factor) const;
    // A share: this amount times numerator / denominator, rounded half to even to four
    // decimals (a percentage of 12.5 is times(125, 1000)). Throws "Division by zero" for 0.
    Currency times(std::int64_t numerator, std::int64_t denominator) const;
    // How a share rounds its halves to centavos: to the even centavo, as the office's discount
    // and withholding rules do, or away from zero, as its printed figures do.
    enum class Halves { ToEven, AwayFromZero };
    // A share rounded once straight to whole centavos: this amount times numerator / denominator
    // (a discount of 12.5 % is timesToCents(125, 1000)). Rounding to four decimals first and then
    // to centavos would round twice and move some halves the wrong way. Throws "Division by
    // zero" for 0.
    Currency timesToCents(std::int64_t numerator, std::int64_t denominator, Halves halves = Halves::ToEven) const;
    // The same share where the ratio is two amounts (a rate in per cent over 100, a fraction or
    // a quantity over 1, an item's amount over a total), so that no caller takes a count of
    // ten-thousandths out of an amount to build one.
    Currency timesToCents(Currency numerator, Currency denominator, Halves halves = Halves::ToEven) const
    {
        return timesToCents(numerator.m_tenThousandths, denominator.m_tenThousandths, halves);
    }
    // A share in whole centavos with every fraction of a centavo dropped (toward zero), so that it
    // never exceeds the exact share: the parts an amount is spread into, the rest left on one.
    // Throws "Division by zero" for 0.
    Currency timesToCentsTruncated(Currency numerator, Currency denominator) const;
    // This amount divided by another amount or a quantity held as one (a line's amount over its
    // quantity), rounded half to even to four decimals. Throws "Division by zero" for 0.
    Currency dividedBy(Currency divisor) const { return times(10000, divisor.m_tenThousandths); }
    // Half away from zero to whole centavos.
    Currency roundedToCents() const;
    // The nearest double, for the few places that draw or chart a figure (the report engine's
    // number formats). Never for a sum, a comparison of money or a statement text.
    double toDouble() const { return static_cast<double>(m_tenThousandths) / 10000.0; }

    // The text forms.
    // "1500", "1500.5", "-20", "0": the shortest exact text, no grouping; the form statement
    // texts carry an amount in.
    QString plain() const;
    // " 1500.5", " .5", "-20", " 0": the plain form with one blank before an amount that is not
    // negative and no zero before the point, as the procedures' callers send it.
    QString withLeadingBlank() const;
    // "1500.00": two decimals, rounded to centavos.
    QString twoDecimals() const;
    // "1,500.00": grouped by thousands, two decimals, rounded to centavos.
    QString grouped() const;

private:
    std::int64_t m_tenThousandths = 0; // the amount * 10000
};

// The tax withheld from an amount (a doctor's fee, a clinic's rent) at a rate in per cent (10
// for ten per cent): the one rounding of every withholding, once, straight to the centavo,
// halves to the even centavo. Whatever pays, posts or prints a withholding takes it from here,
// so that the desk, the posting, the bank file and the reports can never differ by a centavo.
Currency withholdingAt(Currency amount, Currency ratePercent);

// The withholding on an amount that includes VAT (a bill with its 12 %): taken on the part net
// of the VAT, amount / (1 + vat / 100) x rate / 100, by the same one rounding as withholdingAt
// (once, straight to the centavo, halves to the even centavo), so that a window's "With 12% VAT"
// withholds no differently from any other withholding. 12 % VAT is amount x rate / 112.
Currency withholdingAt(Currency amount, Currency ratePercent, Currency vatPercent);

} // namespace db
