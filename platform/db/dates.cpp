#include "platform/db/dates.h"

namespace db {

int wholeYears(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // Also right before `from`: the count rounds down, as a whole part does.
    int years = to.year() - from.year();
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

} // namespace db
