#include "platform/db/dates.h"
#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>
#include <ctime>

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

int agingBucket(const QDate& from, const QDate& asOf)
{
    if (!from.isValid() || !asOf.isValid())
        return 0;
    const qint64 days = from.daysTo(asOf);
    if (days < 0)
        return 0;
    // No upper limit: a date older than any counter could hold is simply the oldest bucket.
    if (days < 30)
        return 1;
    if (days < 60)
        return 2;
    if (days < 90)
        return 3;
    if (days < 120)
        return 4;
    return 5;
}

void pinLocalZone()
{
#if defined(__GLIBC__)
    static const char* const zoneFile = "/etc/localtime";
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QLatin1String(zoneFile))) {
        qputenv("TZ", QByteArray(":") + zoneFile);
        tzset();
    }
#endif
}

} // namespace db
