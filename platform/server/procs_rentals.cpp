// Procedures of the doctors' clinic rentals and share documents.
#include "platform/server/registry.h"

namespace server {

void registerRentalsProcedures(Registry& r)
{
    (void)r;
}

} // namespace server
