#pragma once
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace suite {

// One list a search of the suite offers: a plain SELECT on one table of the server.
struct ListingQuery {
    // A condition every listed row meets. Values are quoted when the statement is written
    // (db::quoted for texts), so no caller places quotes or joins condition texts itself.
    struct Condition {
        enum class Kind { Equals, NullOr, NotIn };
        Kind kind = Kind::Equals;
        QString column;
        db::Value value;
        QString otherTable, otherColumn;

        // column = value
        static Condition equals(const QString& column, const db::Value& value) { return {Kind::Equals, column, value, {}, {}}; }
        // (column is null or column = value): the usual "active" flag, unset meaning active
        static Condition nullOr(const QString& column, const db::Value& value) { return {Kind::NullOr, column, value, {}, {}}; }
        // column not in (Select otherColumn From otherTable Where otherColumn is not null)
        static Condition notIn(const QString& column, const QString& otherTable, const QString& otherColumn)
        {
            return {Kind::NotIn, column, db::Value(), otherTable, otherColumn};
        }
        QString text() const;
    };

    QString title;      // caption of the pick list
    QString select;     // "Select ZipCode, Town, Province From Build_File..tbcoAddress"
    std::vector<Condition> where; // all of them hold for every listed row; may be empty
    QString codeColumn; // the column a typed code is compared with
    QString orderBy;
    QStringList headers; // captions of the first fields of the select, the columns shown
    // Where no code equals the typed text: a second column (a name typed in full) whose value,
    // when exactly one row has it, is taken the same way. Empty: codes only.
    QString nameColumn{};
};

// The entry the user means: the row whose code equals the typed text (trimmed) when there is
// exactly one, else the one row whose `nameColumn` equals it; otherwise, with `allowList`, the
// row chosen in the pick list filtered by the text. Nothing, and no dialog, when no row of the
// list matches the text at all. The result holds the one row taken, positioned on it.
std::optional<db::Recordset> searchEntry(db::Connection& connection, const ListingQuery& listing, const QString& typed,
                                         bool allowList = true);

// The text of a field, Null read as "" and surrounding blanks removed.
QString fieldText(const db::Recordset& rs, const QString& name);

} // namespace suite
