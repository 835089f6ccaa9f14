// Procedures of the account and collection reports.
#include "platform/server/registry.h"

namespace server {

void registerReportsAccountsProcedures(Registry& r)
{
    (void)r;
}

} // namespace server
