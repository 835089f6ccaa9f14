#pragma once
#include <QString>

namespace db {
class Connection;
}

namespace doctors {

// One doctors' category of the build file, found by its code or through the pick list, held
// for the window that asked.
class clsDocCategory {
public:
    QString code;
    QString Description;
    // Kept for the caller only: the look-ups run on the program's connection.
    db::Connection* ActiveConnection = nullptr;

    // The category of exactly this code. The code already held is taken without a query; an
    // empty code empties both fields. False (nothing shown) when the code is not stored or
    // the read fails.
    bool LoadDoctorCategory(const QString& CategoryID);
    // A code, or the beginning of a name, through the pick list: a single category is taken at
    // once, otherwise the user picks one or cancels. True when a category was chosen and loaded.
    bool SearchDoctorCategory(const QString& CategoryID);

    static QString loadStatement(const QString& categoryID);
};

} // namespace doctors
