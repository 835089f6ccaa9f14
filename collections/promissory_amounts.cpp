/*
 * Keeps the promissory note's amount boxes in step and converts their figures between stored,
 * shown, saved and printed forms. set() stores a text and calls changed(), which computes the
 * dependent box and hands it back to set() until a box receives the text it already holds.
 */
#include "collections/promissory_amounts.h"
#include "app/modar.h"
#include "app/modvelk_routines.h"
#include "platform/report/format.h"

namespace collections {

void PromissoryAmounts::set(Box box, const QString& text)
{
    if (m_text[box] == text)
        return;
    m_text[box] = text;
    // Each chain settles within a few steps, since a box given its own text stops it; the
    // bound only keeps a fault in a rule from looping for ever.
    if (m_depth > 32)
        return;
    ++m_depth;
    changed(box);
    --m_depth;
}

// With an AR balance of 10000 and PF at 500, an LOA of 2000 sets Deduction to 2000, Total to 8000
// and Amount to 8500; Amount then recomputes Total as 8000, which ends the chain.
void PromissoryAmounts::changed(Box box)
{
    switch (box) {
    case LOA:
    case CreditCard:
    case MBF:
        set(Deduction, (db::valAmount(m_text[LOA]) + db::valAmount(m_text[CreditCard]) + db::valAmount(m_text[MBF])).plain());
        break;
    case Deduction:
    case Amount:
        set(Total, (db::valAmount(m_text[ARBalance]) - db::valAmount(m_text[Deduction])).plain());
        break;
    case Total:
    case PF:
        set(Amount, (db::Value(ModAR::ToCurrency(m_text[Total])) + db::Value(ModAR::ToCurrency(m_text[PF]))).toString());
        break;
    // A new AR balance runs no rule, so Total keeps its old figure until Deduction or Amount
    // changes.
    case ARBalance:
    case BoxCount:
        break;
    }
}

QString storedFigure(const db::Value& value)
{
    if (value.isNull() || value.isEmpty())
        return QStringLiteral("0");
    return value.toCurrency().withLeadingBlank().trimmed();
}

QString balanceFigure(db::Currency amount) { return amount.withLeadingBlank(); }

QString feeFigure(db::Currency amount) { return report::formatValue(db::Value(amount), QStringLiteral("#,###,#00.00")); }

QString savedAmount(const QString& boxText) { return db::valAmount(QString(boxText).remove(QLatin1Char(','))).withLeadingBlank(); }

db::Currency printedAmount(const QString& boxText)
{
    return ModAR::ToCurrency(boxText);
}

} // namespace collections
