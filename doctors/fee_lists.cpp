/*
 * Turns the rows of a doctors' fee procedure into grid text for either the card or the check list.
 * readFeeList builds the statement, walks the recordset to its end and hands each row to
 * feeListRow, which takes the field names from feeListColumns and the form of each cell from
 * shownAs. The two lists differ in the procedure called and in the fields of four columns, so one
 * set of column positions and formats serves both.
 */
#include "doctors/fee_lists.h"
#include "platform/db/connection.h"
#include "platform/db/currency.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"

namespace doctors {

namespace {

enum class Shown { AsReturned, Date, Amount, Percent };

// The case numbers are positions in feeListColumns, so moving a column there means changing them
// here too. Column 8, the withholding percentage, falls to the default and shows the value's own
// text.
Shown shownAs(int column)
{
    switch (column) {
    case 1:
    case 12: return Shown::Date;
    case 7:
    case 9:
    case 11: return Shown::Amount;
    case 10: return Shown::Percent;
    default: return Shown::AsReturned;
    }
}

QString formatted(const db::Value& v, Shown how)
{
    // A missing value still yields an empty cell, which keeps the later ones in their columns.
    if (v.isNull() || v.isEmpty())
        return QString();
    switch (how) {
    case Shown::Date: return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case Shown::Amount: return v.toCurrency().grouped();
    case Shown::Percent: {
        // "###,###.00": no digit before the point for a rate under one per cent.
        QString s = v.toCurrency().grouped();
        // Drops just a zero standing alone before the point: "0.75" becomes ".75" and "-0.50"
        // becomes "-.50", while "10.00" stays whole.
        if (s.startsWith(QLatin1String("0.")))
            s.remove(0, 1);
        else if (s.startsWith(QLatin1String("-0.")))
            s.remove(1, 1);
        return s;
    }
    case Shown::AsReturned: break;
    }
    return v.text();
}

} // namespace

std::array<FeeListColumn, kFeeListColumns> feeListColumns(FeeList list)
{
    const bool card = list == FeeList::Card;
    return {{{"", 250, ""},
             {"Trans. Date", 1500, "TransDate"},
             {"Bank Acct", 1500, "BankAccount"},
             {"Doc ID", 1000, "ItemID"},
             {"Doctor Name", 3500, "DoctorName"},
             {"Px ID", 1000, "IDNum"},
             {"Px Name", 3500, "PxName"},
             {"Amount", 1300, "Amount"},
             {"WTax %", 500, "WithholdingTax"},
             {"WTax Amt", 1300, "WTax"},
             {card ? "Card %" : "Check %", 1300, card ? "CardPercentage" : "CheckPercentage"},
             {"Net Amount", 1600, "NetAmount"},
             {card ? "Card Date" : "Check Date", 1500, card ? "CardDate" : "CheckDate"},
             {"Days of Clearing", 500, card ? "CardDay" : "CheckDay"},
             {"Remarks", 1700, card ? "CardRemarks" : "CheckRemarks"}}};
}

QString feeListStatement(FeeList list, const QDate& start, const QDate& end, bool outPatient)
{
    const QString form = QStringLiteral("MM/dd/yyyy");
    return QStringLiteral("Billing..sp_Bill_DoctorsReport_%1 '%2', '%3', '%4'")
        .arg(list == FeeList::Card ? QStringLiteral("Card") : QStringLiteral("Check"), start.toString(form),
             end.toString(form), outPatient ? QStringLiteral("O") : QStringLiteral("I"));
}

QStringList feeListRow(const db::Recordset& rs, FeeList list)
{
    const auto columns = feeListColumns(list);
    QStringList row;
    // Starts past the row-header column, so entry 0 of the row belongs to grid column 1 and entry
    // 13 to column 14.
    for (int c = 1; c < kFeeListColumns; ++c)
        row << formatted(rs[QLatin1String(columns[size_t(c)].field)], shownAs(c));
    return row;
}

std::vector<QStringList> readFeeList(db::Connection& connection, FeeList list, const QDate& start, const QDate& end,
                                     bool outPatient)
{
    db::Recordset rs = connection.open(feeListStatement(list, start, end, outPatient));
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back(feeListRow(rs, list));
    rs.close();
    return rows;
}

} // namespace doctors
