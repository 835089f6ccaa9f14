#pragma once
#include "platform/db/value.h"
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The rules of a discount on an admission's charges, apart from its window: the discount of
// each line, the grid the computation fills, the corrections typed into it and the flat rate's
// arrows. The window holds the grid's texts and the boxes; these routines change them.
namespace adjustments {

// The discount grid's columns.
enum DiscountColumn {
    dcRevenue = 0,     // the line's revenue code ("MD" on a doctors' line)
    dcDescription = 1, // preceded by four blanks on a report line
    dcGross = 2,
    dcPhic = 3,
    dcReport = 4,      // "Y" marks a report line
    dcOrder = 5,
    dcDiscount = 6,    // on report lines only
    dcNetFlag = 7,     // the rate's net-of-PHIC flag
    dcRate = 8,        // the rate in percent, "0.0000"
    dcItem = 9,        // the item, or the doctor's code
    dcLocation = 10,
};
constexpr int kDiscountColumns = 11;

using DiscountRow = std::array<QString, kDiscountColumns>;

// The grid's data rows, row 1 first; the computation always leaves one empty row after them.
using DiscountRows = std::vector<DiscountRow>;

inline bool isReportLine(const DiscountRow& r) { return r[dcReport].trimmed() == QLatin1String("Y"); }
inline bool isDoctorsLine(const DiscountRow& r) { return r[dcRevenue].trimmed() == QLatin1String("MD"); }

// The senior-citizen type, whose discounts the database computes.
inline const QString kSeniorDiscountCode = QStringLiteral("CF");

// Where the site code and the hospital's settings change the window.
struct DiscountSite {
    QString site; // the site code, as the settings hold it
    bool hmoItemized = false;

    bool is(const char* code) const { return site.trimmed().compare(QLatin1String(code), Qt::CaseInsensitive) == 0; }
    // The per-item box and the professional-fee box are offered.
    bool offersPerItem() const { return is("ZUVA") || hmoItemized; }
    // The rate is typed into its box; the arrows are hidden.
    bool typesRate() const { return is("ZEKPO"); }
    // The item code fills its column also outside per-item mode.
    bool itemOutsidePerItem() const { return is("ZUVA") || is("GORV") || is("RWZ") || is("VEQ"); }
};

// A line as the server's search returns it.
struct DiscountSourceLine {
    QString revenueID, description, reportItem, reportOrder, itemID, locationID;
    db::Currency charges, phic, seniorDiscount, gsisDiscount;
};

// A rate row of the type: revenue code, percent, net-of-PHIC flag.
struct DiscountRateRow {
    QString revenueID;
    double percent = 0;
    QString netOfPhic;
};

// The numeric value of a box's or a cell's text: the number when the text is numeric
// (thousands separators allowed), otherwise 0.
double discountNumber(const QString& text);
// Whether a text typed into a cell is a number (an empty text counts as 0).
bool discountCellIsNumber(const QString& text);

// The discount of one line and the grid row it fills, by the first rule that applies: the
// senior-citizen type takes the database's figure; at RWZ type "GD" on revenue "LB" takes the
// database's GSIS figure; a line that is no report line takes nothing; at ZUVA the rate of the
// gross charges capped at charges less PHIC; elsewhere the rate of the charges, or of the
// charges less PHIC when the line's rate says so.
struct DiscountLine {
    DiscountRow row;
    db::Currency discount;
};
DiscountLine discountLine(const QString& code, double flatRate, const std::vector<DiscountRateRow>& rates, bool perItem,
                          const DiscountSite& site, const DiscountSourceLine& line);

// A computation: the grid's rows (with the empty row after them) and the totals. The discount
// total leaves the doctors' lines out; the charges total counts report lines only; the PHIC
// total every line.
struct DiscountComputation {
    DiscountRows rows{DiscountRow{}};
    db::Currency totalDiscount, totalCharges, totalPHIC;
    QString lastRevenueID;
};
DiscountComputation computeDiscount(const QString& code, double flatRate, const std::vector<DiscountRateRow>& rates,
                                    bool perItem, const DiscountSite& site, const std::vector<DiscountSourceLine>& lines);

// The boxes that the corrections change, as texts, and the PHIC breakdown (the PHIC box's tag).
struct DiscountBoxes {
    QString discount = QStringLiteral("0.00");
    QString profDiscount = QStringLiteral("0.00");
    QString phic = QStringLiteral("0.00");
    QString phicBreakdown;
};

struct DiscountRefusal {
    QString message, title; // an empty message refuses without one
};

// Enter in the cell editor over row `row` (1 = the first data row) and column `col` (3 or 6),
// the cell's value before the correction being `old`. Accepted: the cell, the boxes and the
// breakdown change, and nullopt is returned. Refused: nothing changes. A text that is not a
// number is refused without a message.
std::optional<DiscountRefusal> correctDiscountCell(DiscountRows& rows, int row, int col, const QString& old,
                                                   const QString& entered, DiscountBoxes& boxes);

// A new flat rate (a fraction) for every report line, on its charges less PHIC; the rows of
// other lines lose their discount. Nothing happens before a computation.
void recomputeWithRate(DiscountRows& rows, double rate, DiscountBoxes& boxes);

// One step of the rate's arrows (+1 or -1) from the box's text: the new text, or the refusal
// below 0 or above 100.
struct RateStep {
    std::optional<DiscountRefusal> refusal;
    QString text;
};
RateStep stepRate(const QString& current, int delta);

// What a save posts as the type's line: the discount column summed over the report lines that
// are not doctors' lines (the doctors' part goes out as their own lines).
db::Currency postedDiscount(const DiscountRows& rows);

} // namespace adjustments
