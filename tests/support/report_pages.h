#pragma once
#include "platform/db/recordset.h"
#include "platform/report/document.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

// Everything a laid-out document holds, one line per page, row, cell, rule and group node, at
// full precision: two documents print the same when their texts are equal.
inline QString documentText(const report::Document& d)
{
    QString s;
    auto num = [](double v) { return QString::number(v, 'g', 17); };
    auto rect = [&](const QRectF& r) { return num(r.x()) + ',' + num(r.y()) + ',' + num(r.width()) + ',' + num(r.height()); };
    s += QStringLiteral("doc %1|%2|%3|%4x%5|%6|%7\n")
             .arg(d.title, d.fontFamily, num(d.fontSize), num(d.pageSize.width()), num(d.pageSize.height()), d.paperName)
             .arg(d.complete);
    for (const auto& c : d.columns)
        s += QStringLiteral("column %1 %2 %3\n").arg(num(c.x), num(c.width), c.heading);
    for (const auto& st : d.styles)
        s += QStringLiteral("style %1 %2%3%4\n").arg(num(st.size)).arg(st.bold).arg(st.italic).arg(st.underline);
    for (int p = 0; p < d.pageCount(); ++p) {
        s += QStringLiteral("page %1\n").arg(p + 1);
        for (const auto& r : d.pages[size_t(p)].rows) {
            s += QStringLiteral(" row %1 %2 d%3 b%4 h%5 c%6 g%7 r%8\n")
                     .arg(num(r.y), num(r.height))
                     .arg(r.detail)
                     .arg(int(r.band))
                     .arg(r.headings)
                     .arg(r.continued)
                     .arg(r.group)
                     .arg(r.run);
            for (const auto& c : r.cells)
                s += QStringLiteral("  cell %1 [%2] s%3 a%4 p%5 v%6/%7 f%8 g%9 col%10 cut%11%12\n")
                         .arg(rect(c.rect), d.cellText(c, p))
                         .arg(c.style)
                         .arg(int(c.align))
                         .arg(c.pageNumbers)
                         .arg(int(c.value.type()))
                         .arg(c.value.isEmpty() || c.value.isNull() ? QString() : c.value.text(), c.format)
                         .arg(c.aggregate)
                         .arg(c.column)
                         .arg(c.cut)
                         .arg(c.labelCut);
            for (const auto& l : r.rules)
                s += QStringLiteral("  rule %1 %2 %3 %4\n").arg(num(l.x1()), num(l.y1()), num(l.x2()), num(l.y2()));
        }
    }
    std::function<void(const std::vector<report::GroupNode>&, int)> groups = [&](const std::vector<report::GroupNode>& nodes, int depth) {
        for (const auto& n : nodes) {
            s += QStringLiteral("%1group %2 %3 %4 %5\n").arg(QString(depth, ' '), n.label).arg(n.level).arg(n.page).arg(num(n.y));
            groups(n.children, depth + 1);
        }
    };
    groups(d.groups, 0);
    return s;
}

// The figures the report footer totals, in print order, with two decimals: what two reports of
// one family must end on alike.
inline QStringList reportFooterTotals(const report::Document& d)
{
    QStringList totals;
    for (const auto& page : d.pages)
        for (const auto& row : page.rows)
            if (row.band == report::BandKind::ReportFooter)
                for (const auto& c : row.cells)
                    if (c.aggregate && c.value.isNumber())
                        totals << c.value.toCurrency().twoDecimals();
    return totals;
}

// A report table's rows as text, one a row, its cells joined by "|": amounts to the centavo,
// dates to the second, texts trimmed; two statements give the same rows when these are equal.
inline QStringList recordsetRows(const db::Recordset& rs)
{
    QStringList out;
    for (const auto& r : rs.rows()) {
        QStringList cells;
        for (const db::Value& v : r)
            cells << (v.isNumber() ? v.toCurrency().twoDecimals()
                                   : v.isDate() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : v.text().trimmed());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace testsupport
