#include "app/head_info.h"
#include "platform/db/connection.h"

namespace ModVELK {

void LoadHeadInfo(db::Connection& connection)
{
    db::Recordset rs = connection.open(QStringLiteral("Billing..sp_VELK_GetHeadInfo"), db::CursorType::Dynamic,
                                       db::LockType::ReadOnly);
    CollectionHead.clear();
    HeadTitle.clear();
    if (rs.eof())
        return;
    CollectionHead = rs.field(QStringLiteral("CollectionHead")).text();
    HeadTitle = rs.field(QStringLiteral("Title")).text();
}

} // namespace ModVELK
