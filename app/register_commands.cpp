#include "app/register_commands.h"
#include "app/commands.h"
#include "app/direct_prints.h"
#include "app/main_window.h"
#include "app/patient_commands.h"
#include "app/user_settings_command.h"
#include "app/verification.h"
#include "platform/ui/printer.h"

namespace app {

namespace {

void openVerification(const QString& reportType)
{
    auto& f = ui::form<frmVerification>();
    f.ReportType = reportType;
    f.showModal();
}

} // namespace

void registerCommands()
{
    registerUserSettingsCommands();
    commands::add(QStringLiteral("mnuExit"), [] {
        // Unloading the main window logs out and ends the program.
        if (frmMain* main = ui::loadedForm<frmMain>())
            main->unload();
    });
    commands::add(QStringLiteral("mnuPrinterSetup"), [] {
        // Whatever goes wrong here, a cancelled dialog among it, is of no consequence.
        try {
            ui::printer().setup(QStringLiteral("Page Setup"));
        } catch (...) {
        }
    });
    commands::add(QStringLiteral("mnuVerification"), [] { openVerification(QStringLiteral("OR Verification")); });
    commands::add(QStringLiteral("mnuPaymentAllocationVerification"),
                  [] { openVerification(QStringLiteral("Allocation Verification")); });
    commands::add(QStringLiteral("mnuCoMakerReport"), PrintCoMakerReport);
    commands::add(QStringLiteral("mnuBlocklistedPatients"), PrintBlocklistedPatients);
    commands::add(QStringLiteral("mnuInquiryOfGuarantor"), PrintInquiryOfGuarantor);
    commands::add(QStringLiteral("mnuReceivablesWNoAccountNumber"), PrintReceivablesWithNoAccountNumber);
    commands::add(QStringLiteral("mnuForm2307"), PrintWTaxQuarter);
    commands::add(QStringLiteral("mnuBlocklist"), BlocklistOrRevoke);
    commands::add(QStringLiteral("mnuConsolidatedPatientsAR"), ConsolidatedPatientsAR);
}

} // namespace app
