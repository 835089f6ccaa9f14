/*
 * Does the arithmetic and bookkeeping of a package deal in memory and turns the result into the
 * statements that store it. Recordset rows become text cells through linesFrom and itemsFrom, then
 * go into the grids through setActual, setItems and setOther. markUsed compares the actual package
 * with the package items, and notCharged reads the marks it leaves, so it has to run first. The
 * moves pass lines between two grids and share FirstRowFlag. PackageSave takes the finished lines
 * and totals and sends its statements in one transaction.
 */
#include "adjustments/package_deal.h"
#include "app/modar.h"
#include "app/number_series.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/report/format.h"
#include "platform/db/transaction.h"
#include <QDateTime>

namespace adjustments {

namespace {

// Adds whole ten-thousandths, so no binary rounding creeps in: "1.50" and "2.25" add 15000 and
// 22500, giving 3.75. Cells that are not numeric count as 0.
db::Currency pkgSumOf(const auto& grid, int column)
{
    std::int64_t sum = 0;
    for (const auto& row : grid)
        sum += ModAR::ToCurrency(row[size_t(column)]).tenThousandths();
    return db::Currency::fromTenThousandths(sum);
}

QString pkgCode(const QString& s) { return s.trimmed(); }

// Dates take the same pattern that PackageSave::statements parses later, and setOther compares
// this text, so a change of pattern has to be made in both places.
QString pkgCellText(const db::Value& v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    if (v.isDate())
        return v.toDate().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    return v.text();
}

} // namespace

// A null becomes 0.00 here, not an empty cell.
QString fixedAmount(const db::Value& v) { return report::formatValue(v.isNull() ? db::Value(0.0) : v, QStringLiteral("######0.00")); }
QString fixedAmount(const QString& text) { return fixedAmount(db::Value(ModAR::ToCurrency(text))); }

// Recordset column c lands in cell c + 1 because cell 0 is kept blank. A row with fewer than nine
// columns leaves its remaining cells empty, and columns past the ninth are ignored.
std::vector<PackageDeal::Line> PackageDeal::linesFrom(const db::Recordset& rs)
{
    std::vector<Line> lines;
    for (const auto& r : rs.rows()) {
        Line l;
        for (size_t c = 0; c < 9 && c < r.size(); ++c)
            l[c + 1] = pkgCellText(r[c]);
        // Replaces the plain text the loop has just put in the amount cell with two decimals, so a
        // value of 12.5 shows as "12.50".
        l[4] = fixedAmount(r.size() > 3 ? r[3] : db::Value());
        lines.push_back(l);
    }
    // The moves call front() and compare size() with 1, so an empty vector must not get out of
    // here.
    if (lines.empty())
        lines.push_back(Line{});
    return lines;
}

// Shifts by one cell like linesFrom, but for six columns. Cell 0 stays empty, which notCharged
// reads as "not used" until markUsed has run.
std::vector<PackageDeal::Item> PackageDeal::itemsFrom(const db::Recordset& rs)
{
    std::vector<Item> list;
    for (const auto& r : rs.rows()) {
        Item i;
        for (size_t c = 0; c < 6 && c < r.size(); ++c)
            i[c + 1] = pkgCellText(r[c]);
        i[4] = fixedAmount(r.size() > 3 ? r[3] : db::Value());
        list.push_back(i);
    }
    if (list.empty())
        list.push_back(Item{});
    return list;
}

// The shades run parallel to the lines, one for one. moveToOther erases from both vectors at the
// same index, so they are resized together here.
void PackageDeal::setActual(std::vector<Line> lines)
{
    actual = lines.empty() ? std::vector<Line>{Line{}} : std::move(lines);
    actualShade.assign(actual.size(), Shade::None);
}

void PackageDeal::setItems(std::vector<Item> list)
{
    items = list.empty() ? std::vector<Item>{Item{}} : std::move(list);
    itemShade.assign(items.size(), Shade::None);
}

// Cell 0 is not looked at, and cells of blanks count as empty. An amount of "0.00" is text, so a
// row holding just that is not blank.
bool PackageDeal::isBlank(const Line& line)
{
    for (size_t c = 1; c < line.size(); ++c)
        if (!line[c].trimmed().isEmpty())
            return false;
    return true;
}

// Both an empty code and "0" stand for no group; without the second test, lines coded "0" would
// count as one group.
bool PackageDeal::isGrouped(const QString& groupCode)
{
    const QString g = groupCode.trimmed();
    return !g.isEmpty() && g != QLatin1String("0");
}

// Works in passes whose later shades win: a direct match turns green, a group match then turns the
// item cyan, and the optional last pass turns the group's first item green again. The "*" from an
// earlier pass survives all of this, so the sums do not depend on firstOfGroup.
void PackageDeal::markUsed(bool firstOfGroup)
{
    // Marks follow the actual package as it is now, never an earlier one.
    itemShade.assign(items.size(), Shade::None);
    actualShade.assign(actual.size(), Shade::None);
    for (Item& i : items)
        i[0].clear();
    auto mark = [&](size_t i, Shade s) {
        items[i][0] = QStringLiteral("*");
        itemShade[i] = s;
    };
    // An empty line must be skipped, because its empty codes would equal those of the blank
    // placeholder item and mark it.
    for (const Line& line : actual) {
        if (isBlank(line))
            continue;
        for (size_t i = 0; i < items.size(); ++i)
            if (pkgCode(items[i][1]) == pkgCode(line[1]) && pkgCode(items[i][2]) == pkgCode(line[2])) {
                mark(i, Shade::Green);
                break;
            }
    }
    for (size_t a = 0; a < actual.size(); ++a) {
        if (!isGrouped(actual[a][9]))
            continue;
        // One grouped line uses up its whole group: with three items in group "7", a single actual
        // line of group "7" marks all three, and notCharged leaves out all three amounts.
        actualShade[a] = Shade::LightRed;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i][6].trimmed() == actual[a][9].trimmed())
                mark(i, Shade::Cyan);
    }
    if (!firstOfGroup)
        return;
    // Changes the shade alone. The items it reaches share the line's group code, so the pass
    // before has already given them their "*".
    for (const Line& line : actual) {
        if (!isGrouped(line[9]))
            continue;
        for (size_t i = 0; i < items.size(); ++i)
            if (isGrouped(items[i][6]) && items[i][6].trimmed() == line[9].trimmed()) {
                itemShade[i] = Shade::Green;
                break;
            }
    }
}

// Adds the amount cells as they stand; the quantity in cell 5 is not multiplied in.
db::Currency PackageDeal::actualTotal() const { return pkgSumOf(actual, 4); }
db::Currency PackageDeal::otherTotal() const { return pkgSumOf(other, 4); }

// Depends on the marks of the last markUsed call. Moving lines afterwards does not change this sum
// until the marks are made again.
db::Currency PackageDeal::notCharged() const
{
    std::int64_t sum = 0;
    for (const Item& i : items)
        if (i[0].isEmpty())
            sum += ModAR::ToCurrency(i[4]).tenThousandths();
    return db::Currency::fromTenThousandths(sum);
}

// With 900 charged, 300 not charged and a deal price of 1000 the result is 200; with 500 charged
// it is -200. The window shows the negative case in the same box, as a discount.
db::Currency PackageDeal::income(db::Currency charged, db::Currency notCharged, db::Currency deal)
{
    return db::Currency::fromTenThousandths(charged.tenThousandths() + notCharged.tenThousandths() - deal.tenThousandths());
}

// Subtracts the smaller figure from the larger, so the text has no minus sign: 1200 against a deal
// of 1000 gives "PO P200.00", 800 gives "PK P200.00". Equal figures fall to the second case and
// give "PK P0.00".
PackageDeal::Captions PackageDeal::captions(db::Currency actual, db::Currency deal)
{
    if (actual.tenThousandths() > deal.tenThousandths())
        return {QStringLiteral("Package Deal Discount"),
                QStringLiteral("PO P") + report::formatValue(db::Value(db::Currency::fromTenThousandths(actual.tenThousandths() - deal.tenThousandths())), QStringLiteral("0.00"))};
    return {QStringLiteral("Package Deal Income"),
            QStringLiteral("PK P") + report::formatValue(db::Value(db::Currency::fromTenThousandths(deal.tenThousandths() - actual.tenThousandths())), QStringLiteral("0.00"))};
}

// Empties cells from `from` onward but keeps the row. The caller must pass a row that exists, as
// nothing is checked here.
void PackageDeal::blank(std::vector<Line>& grid, int row, int from)
{
    for (size_t c = size_t(from); c < grid[size_t(row)].size(); ++c)
        grid[size_t(row)][c].clear();
}

// Takes a zero-based row. The first move into a single blank row fills that row and returns
// Replaced; otherwise the line is appended. From three actual lines with FirstRowFlag 0, moving
// row 2 leaves two actual lines and one other line and sets the flag to 1, so the next move
// appends.
PackageDeal::Moved PackageDeal::moveToOther(int row)
{
    if (row < 0 || row >= int(actual.size()) || isBlank(actual[size_t(row)]))
        return Moved::Nothing;
    // Copied, not referenced, because the erase or blanking below would change the source row.
    const Line line = actual[size_t(row)];
    // A target whose only row holds a real line gets the moved line beside it, never over it.
    const bool firstRow = other.size() == 1 && FirstRowFlag == 0;
    Moved moved = Moved::Appended;
    if (firstRow && isBlank(other.front())) {
        other.front() = line;
        moved = Moved::Replaced;
    } else {
        other.push_back(line);
    }
    auto removeFromActual = [&] {
        // The last remaining row is emptied instead of erased, which keeps the grid at one row or
        // more.
        if (actual.size() == 1) {
            blank(actual, row, 1);
        } else {
            actual.erase(actual.begin() + row);
            actualShade.erase(actualShade.begin() + row);
        }
    };
    if (firstRow) {
        // On this first move, row 0 stays in place as an empty row even when more lines follow.
        // markUsed and the save both skip such a row.
        if (row == 0)
            blank(actual, row, 1);
        else
            removeFromActual();
        FirstRowFlag = 1;
        return moved;
    }
    removeFromActual();
    return Moved::Appended;
}

// Mirrors moveToOther with the grids exchanged, but treats row 0 of the other charges differently
// once the first-row case is past.
PackageDeal::Moved PackageDeal::moveToActual(int row)
{
    if (row < 0 || row >= int(other.size()) || isBlank(other[size_t(row)]))
        return Moved::Nothing;
    const Line line = other[size_t(row)];
    const bool firstRow = actual.size() == 1 && FirstRowFlag == 0;
    auto removeFromOther = [&] {
        if (other.size() == 1)
            blank(other, row, 0);
        else
            other.erase(other.begin() + row);
    };
    if (firstRow && isBlank(actual.front())) {
        actual.front() = line;
        actualShade.assign(1, Shade::None);
        removeFromOther();
        FirstRowFlag = 1;
        return Moved::Replaced;
    }
    actual.push_back(line);
    // The new line gets an unshaded entry to keep the shades in step; its group colour appears at
    // the next markUsed.
    actualShade.push_back(Shade::None);
    if (firstRow) {
        removeFromOther();
        FirstRowFlag = 1;
        return Moved::Appended;
    }
    // Row 0 is emptied and the flag goes back to 0. If it was the sole row, the next moveToOther
    // then fills this empty row instead of appending below it.
    if (row == 0) {
        blank(other, row, 0);
        FirstRowFlag = 0;
    } else {
        removeFromOther();
    }
    return Moved::Appended;
}

// Each actual line takes away at most one match, so three equal charges against one actual line
// leave two. The match is on exact text, untrimmed, which works as both grids were filled by the
// same conversion.
void PackageDeal::setOther(std::vector<Line> lines)
{
    other = lines.empty() ? std::vector<Line>{Line{}} : std::move(lines);
    for (const Line& a : actual) {
        for (size_t i = 0; i < other.size(); ++i)
            if (other[i][1] == a[1] && other[i][2] == a[2] && other[i][8] == a[8]) {
                // The break is needed as well for the count as for the loop, which must not go on
                // over a vector that has just shrunk.
                other.erase(other.begin() + long(i));
                break;
            }
    }
    if (other.empty())
        other.push_back(Line{});
}

// ---- the save ----------------------------------------------------------------------------------

namespace {
QString pkgFixed(db::Currency c) { return report::formatValue(db::Value(c), QStringLiteral("0.00")); }
QString pkgFixed(const QString& text) { return pkgFixed(ModAR::ToCurrency(text)); }
} // namespace

// The procedure gets its values by position, so the order of the array is the contract. The
// differing separators vary in blanks alone; one comma stands between any two values.
QString PackageSave::chargeLine(const QString& slip, const QString& revenue, const QString& item, const QString& quantity,
                                const QString& amount) const
{
    const QString v[16] = {inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                           IDNum,
                           HospNum,
                           slip,
                           revenue,
                           item,
                           quantity,
                           amount,
                           employeeCode,
                           Room,
                           QStringLiteral("D"),
                           QString(),
                           QString(),
                           AccountNum,
                           QStringLiteral("PK"),
                           packageCode};
    QString sql = QStringLiteral("BILLING..sp_VELK_SaveCharges ");
    for (int i = 0; i < 16; ++i) {
        if (i == 2)
            sql += QStringLiteral(" , ");
        else if (i == 12 || i == 14 || i == 15)
            sql += QLatin1Char(',');
        else if (i > 0)
            sql += QStringLiteral(", ");
        sql += db::quoted(v[i]);
    }
    return sql;
}

// Order matters: the reversal leads, and each clearing call precedes the saves it makes room for.
// Two unused items and three filled lines give 13 statements when unused items are not charged one
// by one, and 14 when they are.
QStringList PackageSave::statements(const QString& slip) const
{
    const QString id = IDNum.trimmed();
    const QString code = packageCode.trimmed();
    auto q = [](const QString& s) { return db::quoted(s); };
    QStringList out;
    out << (inPatient ? QStringLiteral("BILLING..spPre_SavePDeal_Reverse ") : QStringLiteral("BILLING..spPre_SavePDealOut_Reverse "))
               + q(id) + QStringLiteral(", ") + q(employeeCode);
    out << QStringLiteral("BILLING..spPre_ClearPackageUnused ") + q(id);
    for (const PackageDeal::Item& i : unused) {
        out << QStringLiteral("BILLING..spPre_SavePackageUnused ") + q(id) + QStringLiteral(", ") + q(i[1].trimmed())
                   + QStringLiteral(", ") + q(i[2].trimmed()) + QStringLiteral(", ") + q(i[3].trimmed()) + QStringLiteral(", ")
                   + q(i[4].trimmed()) + QStringLiteral(", ") + q(i[5].trimmed()) + QStringLiteral(", ") + q(code)
                   + QLatin1Char(' ');
        // Unused items are charged either one by one here or as a single "PK" line further down;
        // the same flag decides both, so they are not charged twice.
        if (chargeUnusedItems)
            out << chargeLine(slip, i[1], i[2], pkgFixed(i[5]), pkgFixed(i[4]));
    }
    out << QStringLiteral("BILLING..spPre_ClearPackage ") + q(id);
    for (const PackageDeal::Line& l : lines) {
        if (PackageDeal::isBlank(l))
            continue;
        // Text that does not parse as a date is sent as it stands, cut to 23 characters. A parsed
        // date takes 19, so the cut does not touch it.
        QString when = l[8].trimmed();
        const QDateTime parsed = QDateTime::fromString(when, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        if (parsed.isValid())
            when = parsed.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        out << QStringLiteral("BILLING..spPre_SavePackage ") + q(id) + QStringLiteral(", ") + q(l[1].trimmed())
                   + QStringLiteral(", ") + q(l[2].trimmed()) + QStringLiteral(", ") + q(l[3].trimmed()) + QStringLiteral(", ")
                   + q(l[4].trimmed()) + QStringLiteral(", ") + q(l[5].trimmed()) + QStringLiteral(", ") + q(code)
                   + QStringLiteral(", ") + q(l[6].trimmed()) + QStringLiteral(", '', ") + q(when.left(23));
    }
    // Called twice, for the actual total and for what is left of the deal price. A deal of 1000
    // with 800 actual stores 800.00 and 200.00; with 1200 actual the second row is -200.00.
    // Together they make up the deal price.
    auto summary = [&](db::Currency amount) {
        return QStringLiteral("BILLING..spPre_SavePackage ") + q(id) + QStringLiteral(", '', '', ") + q(packageName.trimmed())
               + QStringLiteral(", ") + q(pkgFixed(amount)) + QStringLiteral(", '', ") + q(code) + QStringLiteral(", '', '', ''");
    };
    out << summary(actualTotal);
    out << summary(db::Currency::fromTenThousandths(dealPrice.tenThousandths() - actualTotal.tenThousandths()));
    if (!chargeUnusedItems)
        out << chargeLine(slip, QStringLiteral("PK"), QString(), QStringLiteral("1"), pkgFixed(notCharged));
    out << chargeLine(slip, QStringLiteral("EP"), QString(), QStringLiteral("1"), pkgFixed(income));
    out << QStringLiteral("BILLING..sp_Bill_SavePackage ") + q(packageCode) + QLatin1Char(',') + q(IDNum);
    return out;
}

// The slip number is drawn inside the transaction and before the statements are built, since the
// charge lines carry it. An exception from any statement skips the commit.
void PackageSave::run(db::Connection& c) const
{
    db::Transaction tx(c);
    const QString slip = ModAR::GetNewChargeSlipNum(c, true);
    for (const QString& s : statements(slip))
        c.execute(s);
    tx.commit();
}

// Filters on IDNum alone, so the rows of every package under that number go, not just those of the
// package on screen.
QString PackageSave::clearAllStatement(const QString& idnum)
{
    return QStringLiteral("Delete Billing..tbPackage_Transaction Where IDNum = ") + db::quoted(idnum);
}

void PackageSave::clearAll(db::Connection& c, const QString& idnum)
{
    db::inTransaction(c, [&] { c.execute(clearAllStatement(idnum)); });
}

} // namespace adjustments
