/*
 * Reads one category row of the build file into a pair of fields and keeps it there until the next
 * look-up. The pick-list search yields a code and hands it to the loader, which builds its query
 * with the static statement method and runs it on the current user's connection. A database error
 * comes back as false, not as an exception.
 */
#include "doctors/doc_category.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/current_user.h"
#include "rentals/lookup_new.h"

namespace doctors {

namespace {
constexpr int kCategoryList = 3;
} // namespace

QString clsDocCategory::loadStatement(const QString& categoryID)
{
    return QStringLiteral("Select CategoryID, Category From Build_File..tbCoDocCategory Where CategoryID = ") +
           db::quoted(categoryID.trimmed());
}

bool clsDocCategory::LoadDoctorCategory(const QString& CategoryID)
{
    if (CategoryID == code)
        return true;
    if (CategoryID.isEmpty()) {
        code.clear();
        Description.clear();
        return true;
    }
    try {
        db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(loadStatement(CategoryID), db::CursorType::Static);
        // A code with no row empties both fields, so the category held before does not stay under
        // a code that failed.
        if (rs.eof()) {
            code.clear();
            Description.clear();
            return false;
        }
        code = rs.field(QStringLiteral("CategoryID")).text();
        const db::Value name = rs.field(QStringLiteral("Category"));
        Description = name.isNull() ? QString() : name.text();
        return true;
    } catch (const db::Error&) {
        // The caller keeps its boxes as they were; the server's reason is in the log.
        return false;
    }
}

bool clsDocCategory::SearchDoctorCategory(const QString& CategoryID)
{
    const QString picked = rentals::lookUpCode(kCategoryList, CategoryID);
    return !picked.isEmpty() && LoadDoctorCategory(picked);
}

} // namespace doctors
