#include "doctors/register_commands.h"
#include "app/commands.h"
#include "doctors/acct_conso.h"
#include "doctors/commission_window.h"
#include "doctors/disbursement_modes.h"
#include "doctors/disbursement_window.h"
#include "doctors/doctor_file.h"
#include "doctors/medical_fee_window.h"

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
    // The doctors' reports, one dialog; the charges' two offer "With Balances".
    app::commands::add(QStringLiteral("mnuDoctorsCharges"), [] { OpenDoctorsReport(QStringLiteral("Doctors Report"), true); });
    app::commands::add(QStringLiteral("mnuOCDetailed"), [] { OpenDoctorsReport(QStringLiteral("DOCTOR CHARGES DETAILED"), true); });
    app::commands::add(QStringLiteral("mnuOutstandingDoctorCharges"),
                       [] { OpenDoctorsReport(QStringLiteral("Outstanding Doctor Charges"), false); });
    app::commands::add(QStringLiteral("mnuPaymentstoDoctor"),
                       [] { OpenDoctorsReport(QStringLiteral("Doctors Payment Report"), false); });
    app::commands::add(QStringLiteral("mnuPFPatientLedger_0"), [] { OpenDoctorsReport(QStringLiteral("PF Patient's Ledger"), false); });
    app::commands::add(QStringLiteral("mnuPFPatientLedger_1"), [] { OpenDoctorsReport(QStringLiteral("PF AR Report"), false); });
    // Collection Reports > "Medical Fee Collection": a new run, or a stored one by its number.
    app::commands::add(QStringLiteral("mnuMedicalFeeCollectionReport"), [] { OpenMedicalFeeCollection(QStringLiteral("NEW")); });
    app::commands::add(QStringLiteral("mnuMedicalFeeCollectionReportReprint"), [] { OpenMedicalFeeCollection(QString()); });
    // "Consolidated PF Disbursement": stays open beside the main window.
    app::commands::add(QStringLiteral("mnuConso"), OpenAcctConso);
}

} // namespace doctors
