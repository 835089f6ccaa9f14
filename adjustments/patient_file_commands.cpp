#include "adjustments/patient_file_commands.h"
#include "adjustments/co_maker_entry.h"
#include "adjustments/patient_master_file.h"
#include "app/commands.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "platform/ui/form.h"
#include "platform/ui/workstation.h"

namespace adjustments {

void registerPatientFileCommands()
{
    ledger::commands::add(QStringLiteral("cmdOptions_12"), [](ledger::frmPatientsLedger& ledger) {
        ui::setMousePointer(ui::Pointer::Default);
        auto& f = ui::form<frmPatientMasterFileInfo>();
        f.InitializeParms(ledger.HospNum);
        f.LoadForm();
        ledger.ShowBlocklistMark();
    });
    app::commands::add(QStringLiteral("mnuBuildCoMaker"), [] { ui::form<frmCoMakerEntry>().showModal(); });
}

} // namespace adjustments
