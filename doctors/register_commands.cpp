#include "doctors/register_commands.h"
#include "app/commands.h"
#include "doctors/disbursement_modes.h"
#include "doctors/disbursement_window.h"

namespace doctors {

// The disbursement commands open the one disbursement window, each in its own mode.
void registerCommands()
{
    for (const DisbursementMode& m : disbursementModes())
        app::commands::add(m.command, [mode = std::int16_t(m.reportType)] { OpenDisbursement(mode); });
}

} // namespace doctors
