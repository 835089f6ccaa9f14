/*
 * Holds a doctor or a revenue code together with its display name. Searching runs through the
 * look-up dialog to a code, and the code through a query to the held fields; both classes share
 * loadRow for that last step. A load that finds nothing or fails empties the object, so it does
 * not keep a former row's name.
 */
#include "rentals/lookup_classes.h"
#include "rentals/lookup_new.h"
#include "rentals/rental_window_support.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include <QLoggingCategory>

namespace rentals {

namespace {

Q_LOGGING_CATEGORY(lcLookupClasses, "talmeron.rentals")

// A load by code: the row's code and name, false when there is none. A failed statement
// counts as no row; it is logged, never shown.
bool loadRow(const QString& statement, const char* codeField, const char* nameField, QString* code, QString* name)
{
    try {
        const db::Recordset rs = support::connection().open(statement);
        if (rs.eof())
            return false;
        *code = rs.field(QLatin1String(codeField)).text();
        const db::Value& n = rs.field(QLatin1String(nameField));
        *name = n.isNull() ? QString() : n.text();
        return true;
    } catch (const db::Error& e) {
        qCWarning(lcLookupClasses) << "look-up by code failed:" << e.description();
        return false;
    }
}

} // namespace

// The isnull calls matter because joining a null part can make the whole name null in SQL Server.
// Without a middle name, DOE and JANE give "DOE, JANE " with a blank at the end.
QString clsDoctor::loadStatement(const QString& doctorID)
{
    return QStringLiteral("Select DoctorID, isnull(LastName,'') + ', ' + isnull(FirstName,'') +  ' ' + isnull(MiddleName, '') "
                          "as DoctorName From Build_File..tbCoDoctor Where DoctorID = %1")
        .arg(db::quoted(doctorID.trimmed()));
}

void clsDoctor::reset()
{
    code.clear();
    Description.clear();
    Status.clear();
}

// Asking again for the held code costs no query. An empty code empties the object and still
// answers true, so true alone does not mean that a doctor is held.
bool clsDoctor::LoadDoctor(const QString& doctorID)
{
    if (doctorID == code)
        return true;
    if (doctorID.isEmpty()) {
        reset();
        return true;
    }
    if (!loadRow(loadStatement(doctorID), "DoctorID", "DoctorName", &code, &Description)) {
        reset();
        return false;
    }
    return true;
}

// List 1 holds the doctors. A cancelled dialog gives an empty code, and the object then keeps what
// it held.
bool clsDoctor::SearchDoctor(const QString& searchText)
{
    const QString chosen = lookUpCode(1, searchText);
    return !chosen.isEmpty() && LoadDoctor(chosen);
}

QString clsRevenue::loadStatement(const QString& revenueID)
{
    return QStringLiteral("Select RevenueID, isnull(ItemName,'') as ItemName From Build_File..tbCoRevenueCode Where RevenueID = %1")
        .arg(db::quoted(revenueID.trimmed()));
}

void clsRevenue::reset()
{
    code.clear();
    Description.clear();
    Status.clear();
}

// Follows the same rules as LoadDoctor; a change to one usually belongs in both.
bool clsRevenue::LoadRevenue(const QString& revenueID)
{
    if (revenueID == code)
        return true;
    if (revenueID.isEmpty()) {
        reset();
        return true;
    }
    if (!loadRow(loadStatement(revenueID), "RevenueID", "ItemName", &code, &Description)) {
        reset();
        return false;
    }
    return true;
}

// List 2 holds the revenue codes.
bool clsRevenue::SearchRevenue(const QString& searchText)
{
    const QString chosen = lookUpCode(2, searchText);
    return !chosen.isEmpty() && LoadRevenue(chosen);
}

} // namespace rentals
