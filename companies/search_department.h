#pragma once
#include <QString>

namespace db {
class Connection;
}

namespace companies {

// The department look-up: an exact code finds its department at once; a text that is no code
// lets the user pick from "List of Departments"; a code that matches several departments is
// refused. One object per use.
class clsSearchDepartment {
public:
    static constexpr const char* kListTemplate = "BILLING..sp_VELK_SearchDepartment '1','##'";
    static QString exactStatement(const QString& code);

    // True when a department was found or picked; `code()` and `Description()` then hold it.
    // A failed search leaves both as they were. Database errors reach the caller.
    bool SearchDepartment(db::Connection& connection, QString& code);

    const QString& code() const { return m_code; }
    const QString& Description() const { return m_description; }

private:
    QString m_code, m_description;
};

} // namespace companies
