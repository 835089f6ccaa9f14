/*
 * Reads the signatory's details from the server into the namespace's shared variables, replacing
 * what an earlier call left there.
 */
#include "app/head_info.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"

namespace ModVELK {

void LoadHeadInfo(db::Connection& connection)
{
    db::Recordset rs = connection.open(QStringLiteral("Billing..sp_VELK_GetHeadInfo"), db::CursorType::Dynamic,
                                       db::LockType::ReadOnly);
    // Cleared only after the query has opened: an error there keeps the old values, while an empty
    // result blanks them.
    CollectionHead.clear();
    HeadTitle.clear();
    HeadName.clear();
    if (rs.eof())
        return;
    CollectionHead = rs.field(QStringLiteral("CollectionHead")).text();
    HeadTitle = rs.field(QStringLiteral("Title")).text();
    // Case and outer spaces are ignored, so " zekpo " matches too; elsewhere HeadName stays empty.
    if (HospitalInfo.ClientName.trimmed().toUpper() == QLatin1String("ZEKPO"))
        HeadName = rs.field(QStringLiteral("HeadName")).text();
}

} // namespace ModVELK
