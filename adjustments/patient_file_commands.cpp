/*
 * Registers the handlers that open the patient windows, one on the ledger's list of commands and
 * the others on the main program's. The windows that need a patient get their numbers before they
 * are shown, and the two toolbar handlers first have one picked through ModVELK, then test the
 * kind of visit.
 */
#include "adjustments/patient_file_commands.h"
#include "adjustments/admission_header.h"
#include "adjustments/ci_file.h"
#include "adjustments/co_maker_entry.h"
#include "adjustments/er_file.h"
#include "adjustments/patient_master_file.h"
#include "app/commands.h"
#include "app/selected_patient.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"

namespace adjustments {

void registerPatientFileCommands()
{
    ledger::commands::add(QStringLiteral("cmdOptions_12"), [](ledger::frmPatientsLedger& ledger) {
        ui::setMousePointer(ui::Pointer::Default);
        auto& f = ui::form<frmPatientMasterFileInfo>();
        // The number must be set first, because LoadForm reads the record by it. LoadForm returns
        // once the window has closed, so the mark is drawn from what was saved there.
        f.InitializeParms(ledger.HospNum);
        f.LoadForm();
        ledger.ShowBlocklistMark();
    });
    app::commands::add(QStringLiteral("mnuBuildCoMaker"), [] { ui::form<frmCoMakerEntry>().showModal(); });
    // The toolbar's two buttons for the selected patient, each for one kind of visit only.
    app::commands::add(QStringLiteral("CIFile"), [] {
        // GetSelectedPatient leaves its answer in shared ModVELK fields, so an earlier patient is
        // cleared before a new one is picked.
        ModVELK::ClearSelection();
        if (!ModVELK::GetSelectedPatient())
            return;
        if (!isInPatient(ModVELK::SelectedAdmissionNumber)) {
            ui::msgBox(QStringLiteral("This option is only allowed for In-Patients"), ui::Information,
                       QStringLiteral("Notification"));
            return;
        }
        auto& f = ui::form<frmCIFile>();
        f.HospNum = ModVELK::SelectedHospNum;
        f.AdmissionNumber = ModVELK::SelectedAdmissionNumber;
        f.load();
        // load() reports failure through this field, and a window without its record is unloaded
        // unseen.
        if (f.LoadFailed) {
            f.unload();
            return;
        }
        f.showModal();
    });
    app::commands::add(QStringLiteral("ER"), [] {
        ModVELK::ClearSelection();
        if (!ModVELK::GetSelectedPatient())
            return;
        if (isInPatient(ModVELK::SelectedAdmissionNumber)) {
            ui::msgBox(QStringLiteral("This option is only allowed for Out-Patients"), ui::Information,
                       QStringLiteral("Notification"));
            return;
        }
        auto& f = ui::form<frmERFile>();
        f.AdmissionNumber = ModVELK::SelectedAdmissionNumber;
        f.showModal();
    });
}

} // namespace adjustments
