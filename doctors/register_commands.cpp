#include "doctors/register_commands.h"
#include "app/commands.h"
#include "doctors/commission_window.h"
#include "doctors/disbursement_modes.h"
#include "doctors/disbursement_window.h"
#include "doctors/doctor_file.h"

namespace doctors {

// The disbursement commands open the one disbursement window, each in its own mode.
void registerCommands()
{
    for (const DisbursementMode& m : disbursementModes())
        app::commands::add(m.command, [mode = std::int16_t(m.reportType)] { OpenDisbursement(mode); });
    // "&PXF Reports" > "Commission Report": the menu shows it at site PXF only.
    app::commands::add(QStringLiteral("mnuCommission"), OpenCommission);
    // Maintenance > Build File > "Doctor".
    app::commands::add(QStringLiteral("mnuDoctor"), OpenDoctorFile);
}

} // namespace doctors
