#include "ledger/register_commands.h"
#include "app/commands.h"
#include "app/selected_patient.h"
#include "ledger/ledger_menus.h"
#include "ledger/patients_ledger.h"
#include "ledger/reprint_slip.h"
#include "patients/lookup.h"
#include "platform/ui/form.h"

namespace ledger {

void OpenLedger(const QString& hospNum, const QString& admissionNumber, const QString& accountNum)
{
    auto& f = ui::form<frmPatientsLedger>();
    f.HospNum = hospNum;
    f.AdmissionNumber = admissionNumber;
    f.AccountNum = accountNum;
    f.showModal();
}

void OpenSelectedLedger()
{
    ModVELK::ClearSelection();
    if (!ModVELK::GetSelectedPatient())
        return;
    OpenLedger(ModVELK::SelectedHospNum, ModVELK::SelectedAdmissionNumber, ModVELK::SelectedAccountNum);
}

void registerCommands()
{
    app::commands::add(QStringLiteral("mnuPatientsLedger"), OpenSelectedLedger);
    app::commands::add(QStringLiteral("OpenSelectedLedger"), OpenSelectedLedger);
    app::commands::add(QStringLiteral("LookUpPatientsLedger"), [] {
        const patients::LookUpChoice& c = patients::lookUpChoice();
        OpenLedger(c.hospNum, c.admissionNumber, c.accountNum);
    });
    app::commands::add(QStringLiteral("mnuReprintSlip"), OpenReprintSlip);
    registerLedgerMenuCommands();
}

} // namespace ledger
