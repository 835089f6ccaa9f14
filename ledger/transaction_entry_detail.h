#pragma once
// Helpers shared by the files of the transaction-entry window; not for other windows.
#include "app/modvelk.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include <QString>

namespace ledger::entry_detail {

// A field's text, empty for NULL.
inline QString fieldText(const db::Recordset& rs, const char* name)
{
    const db::Value v = rs.field(QString::fromLatin1(name));
    return v.isNull() || v.isEmpty() ? QString() : v.text();
}

inline suite::clsBilling& billing()
{
    if (!ModVELK::Billing)
        throw db::Error(QStringLiteral("The billing component is not available."));
    return *ModVELK::Billing;
}

inline suite::clsCodeSearch& codeSearch()
{
    if (!ModVELK::CodeSearch)
        throw db::Error(QStringLiteral("The code search is not available."));
    return *ModVELK::CodeSearch;
}

} // namespace ledger::entry_detail
