#include "platform/server/procedures.h"

namespace server {

// procedure groups are registered here
void registerAllProcedures(Registry& r)
{
    registerShellProcedures(r);
    registerSuiteProcedures(r);
    registerReportShellProcedures(r);
    registerPatientsProcedures(r);
}

} // namespace server
