#include "platform/suite/search_support.h"
#include "platform/db/quote.h"
#include "platform/suite/pick_list.h"

namespace suite {

namespace {

QString valueText(const db::Value& v)
{
    switch (v.type()) {
    case db::VarType::Boolean: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case db::VarType::Integer:
    case db::VarType::Long:
    case db::VarType::Double:
    case db::VarType::Currency: return v.text();
    default: return db::quoted(v.text());
    }
}

QString whereText(const ListingQuery& l)
{
    QStringList parts;
    for (const ListingQuery::Condition& c : l.where)
        parts << c.text();
    return parts.join(QStringLiteral(" and "));
}

QString listText(const ListingQuery& l)
{
    QString sql = l.select;
    if (const QString where = whereText(l); !where.isEmpty())
        sql += QStringLiteral(" Where ") + where;
    if (!l.orderBy.isEmpty())
        sql += QStringLiteral(" Order By ") + l.orderBy;
    return sql;
}

QString exactText(const ListingQuery& l, const QString& column, const QString& code)
{
    QString sql = l.select + QStringLiteral(" Where ");
    if (const QString where = whereText(l); !where.isEmpty())
        sql += where + QStringLiteral(" and ");
    return sql + column + QStringLiteral(" = ") + db::quoted(code);
}

db::Recordset rowOf(const db::Recordset& rs, int index)
{
    db::Recordset one(rs.fieldNames(), {rs.rows()[size_t(index)]});
    one.moveFirst();
    return one;
}

} // namespace

QString ListingQuery::Condition::text() const
{
    switch (kind) {
    case Kind::Equals: return column + QStringLiteral(" = ") + valueText(value);
    case Kind::NullOr:
        return QStringLiteral("(%1 is null or %1 = %2)").arg(column, valueText(value));
    case Kind::NotIn:
        return QStringLiteral("%1 not in (Select %2 From %3 Where %2 is not null)").arg(column, otherColumn, otherTable);
    }
    return QString();
}

QString fieldText(const db::Recordset& rs, const QString& name) { return rs.field(name).text().trimmed(); }

std::optional<db::Recordset> searchEntry(db::Connection& connection, const ListingQuery& listing, const QString& typed,
                                         bool allowList)
{
    const QString text = typed.trimmed();
    if (!text.isEmpty()) {
        for (const QString& column : {listing.codeColumn, listing.nameColumn}) {
            if (column.isEmpty())
                continue;
            db::Recordset exact =
                connection.open(exactText(listing, column, text), db::CursorType::Dynamic, db::LockType::ReadOnly);
            if (exact.recordCount() == 1)
                return rowOf(exact, 0);
        }
    }
    if (!allowList)
        return std::nullopt;

    db::Recordset all = connection.open(listText(listing), db::CursorType::Dynamic, db::LockType::ReadOnly);
    const int shown = std::min<int>(int(listing.headers.size()), all.fieldCount());
    std::vector<QStringList> rows;
    bool anyMatch = text.isEmpty();
    for (const auto& r : all.rows()) {
        QStringList display;
        for (int c = 0; c < shown; ++c) {
            display << r[size_t(c)].text().trimmed();
            if (!anyMatch && display.back().contains(text, Qt::CaseInsensitive))
                anyMatch = true;
        }
        rows.push_back(display);
    }
    if (rows.empty() || !anyMatch)
        return std::nullopt;

    const int chosen = pickEntry(listing.title, listing.headers.mid(0, shown), rows, text, 0);
    if (chosen < 0)
        return std::nullopt;
    return rowOf(all, chosen);
}

} // namespace suite
