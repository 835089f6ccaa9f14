/*
 * Finds a department by its code and falls back on a pick list. The exact query comes first: a
 * single row is accepted, several are refused, and no row opens the modal list with the typed text
 * as its criteria. On success the caller's code is overwritten with the one found.
 */
#include "companies/search_department.h"
#include "companies/ar_searcher.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"

namespace companies {

QString clsSearchDepartment::exactStatement(const QString& code)
{
    return QStringLiteral("BILLING..sp_VELK_SearchDepartment '0',") + db::quoted(code);
}

bool clsSearchDepartment::SearchDepartment(db::Connection& connection, QString& code)
{
    db::Recordset rs = connection.open(exactStatement(code));
    const int rows = int(rs.rows().size());
    if (rows == 1) {
        const db::Value c = rs[QStringLiteral("code")];
        const db::Value d = rs[QStringLiteral("Description")];
        m_code = c.isNull() ? QString() : c.text();
        m_description = d.isNull() ? QString() : d.text();
        code = m_code;
        return true;
    }
    // Single matches have returned already, so only an empty result goes on to the list.
    if (rows > 1)
        return false;
    auto& list = ui::form<frmARSearcher>();
    list.SearchCaption = QStringLiteral("List of Departments");
    list.Criteria = code;
    list.Query = QLatin1String(kListTemplate);
    list.showModal();
    if (!frmARSearcher::Valid())
        return false;
    m_code = frmARSearcher::ResultCode();
    m_description = frmARSearcher::Description();
    code = m_code;
    return true;
}

} // namespace companies
