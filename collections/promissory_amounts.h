#pragma once
#include "platform/db/value.h"
#include <QString>
#include <array>

namespace collections {

// The amount boxes of the promissory note and the rules that tie them together, without the
// window: the deductions add up, Total Hosp is what the AR balance leaves after them, and
// Amount Due is Total Hosp plus the doctors' fees. A rule runs when its box's text changes,
// whether typed or assigned; giving a box the text it already holds changes nothing, which is
// what ends each chain (typing into Total Hosp is therefore undone at once, while a typed
// Amount Due stands until Total Hosp or PF changes).
class PromissoryAmounts {
public:
    enum Box { ARBalance, LOA, CreditCard, MBF, Deduction, Total, PF, Amount, BoxCount };

    const QString& text(Box box) const { return m_text[box]; }
    // Gives the box its text; when that is a change, the box's rules run, and theirs in turn.
    void set(Box box, const QString& text);

private:
    void changed(Box box);

    std::array<QString, BoxCount> m_text;
    int m_depth = 0;
};

// The deductions and Total Hosp read their boxes by their leading number (db::valAmount):
// "1,500.00" reads as 1, "1.2.3" as 1.2, an empty box as 0.

// A figure as the amount boxes show a stored note's number: trimmed, no zero before the point
// (0.5 as ".5", -20 as "-20"); a Null as "0".
QString storedFigure(const db::Value& value);

// The AR balance as its box shows it: a blank before a figure that is not negative
// (" 12345.67", " .5", "-20").
QString balanceFigure(db::Currency amount);

// The doctors' fees as the PF box shows them: "#,###,#00.00" (1234.5 as "1,234.50", 5 as
// "05.00", 0 as "00.00").
QString feeFigure(db::Currency amount);

// An amount box as the note's save sends it: separators dropped, the leading number written
// with a blank before it when not negative and no zero before the point (" 7350", " .5",
// "-20"); an empty box as " 0".
QString savedAmount(const QString& boxText);

// An amount box as the printed note takes it: 0 when blank, else its text read as a number,
// separators accepted ("1,234.50" gives 1234.5).
db::Currency printedAmount(const QString& boxText);

} // namespace collections
