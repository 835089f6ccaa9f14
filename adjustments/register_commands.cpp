#include "adjustments/register_commands.h"
#include "adjustments/patient_file_commands.h"
#include "adjustments/corrections.h"
#include "adjustments/transfer_account.h"
#include "app/commands.h"
#include "app/selected_patient.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"

namespace adjustments {

void OpenPartition(const QString& hospNum, const QString& admissionNumber)
{
    auto& f = ui::form<frmTransferAccount>();
    f.HospNum = hospNum;
    f.AdmissionNumber = admissionNumber;
    f.showModal();
}

void registerCommands()
{
    app::commands::add(QStringLiteral("mnuPartitionAccount"), [] {
        ModVELK::ClearSelection();
        if (ModVELK::GetSelectedPatient())
            OpenPartition(ModVELK::SelectedHospNum, ModVELK::SelectedAdmissionNumber);
    });
    ledger::commands::add(QStringLiteral("cmdOptions_11"), [](ledger::frmPatientsLedger& ledger) {
        OpenPartition(ledger.HospNum, ledger.AdmissionNumber);
        ledger.LoadLedger();
    });
    registerPatientFileCommands();
    registerCorrectionCommands();
}

} // namespace adjustments
