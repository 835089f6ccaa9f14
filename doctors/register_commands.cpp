#include "doctors/register_commands.h"

namespace doctors {

// The disbursement commands (Doctor Reports > Disbursement, "Post Local Copy (Per Doctor)",
// "Accounting Report", "Unpost Posted Disbursement") join here with the disbursement window;
// until then the command table answers that they are not available yet.
void registerCommands()
{
}

} // namespace doctors
