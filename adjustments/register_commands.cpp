/*
 * Connects the account-maintenance windows to the menu and ledger commands that open them. The
 * partition and discount openers copy patient data into the window's public fields, show it
 * modally and, when they came from the ledger, reload the ledger's figures afterwards.
 * registerCommands adds these and calls the register functions of the other groups.
 */
#include "adjustments/register_commands.h"
#include "adjustments/package_commands.h"
#include "adjustments/patient_file_commands.h"
#include "adjustments/corrections.h"
#include "adjustments/discount_computation.h"
#include "adjustments/transfer_account.h"
#include "app/commands.h"
#include "app/selected_patient.h"
#include "ledger/ar_check.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "platform/ui/workstation.h"
#include <QLineEdit>

namespace adjustments {

void OpenPartition(const QString& hospNum, const QString& admissionNumber)
{
    // Both fields must be set before showModal, because the window's formLoad reads the admission
    // and its split by them. The call returns once the window has closed, so a caller can reload
    // its own figures straight after it.
    auto& f = ui::form<frmTransferAccount>();
    f.HospNum = hospNum;
    f.AdmissionNumber = admissionNumber;
    f.showModal();
}

// "Discount Entry": the discount window for the ledger's receivable account, given the
// ledger's admission, room, account and name; the bill is shown again afterwards, lower by
// what was saved.
void OpenDiscountEntry(ledger::frmPatientsLedger& ledger)
{
    ledger::ledgerClick(ledger, [&] {
        if (!ledger::CheckARAccount(ledger))
            return;
        ui::setMousePointer(ui::Pointer::Default, &ledger);
        // Reads a ledger box by name. Index -1 stands for a box without an index; the name boxes
        // share one name and differ by index, 0 for the last name, 1 for the first and 2 for the
        // middle.
        auto text = [&](const QString& name, int index = -1) { return ledger.control<QLineEdit>(name, index)->text(); };
        auto& f = ui::form<frmDiscountComputation>();
        f.IDNum = text(QStringLiteral("txtIDNum"));
        f.HospNum = text(QStringLiteral("txtHospNum"));
        f.RoomNo = text(QStringLiteral("txtRoom"));
        f.Account = text(QStringLiteral("txtAccount"), 0);
        f.LastName = text(QStringLiteral("txtPatientName"), 0);
        f.FirstName = text(QStringLiteral("txtPatientName"), 1);
        f.MiddleName = text(QStringLiteral("txtPatientName"), 2);
        f.showModal();
        ledger.LoadConfinementBill();
    });
}

void registerCommands()
{
    app::commands::add(QStringLiteral("mnuPartitionAccount"), [] {
        ModVELK::ClearSelection();
        if (ModVELK::GetSelectedPatient())
            OpenPartition(ModVELK::SelectedHospNum, ModVELK::SelectedAdmissionNumber);
    });
    ledger::commands::add(QStringLiteral("cmdOptions_11"), [](ledger::frmPatientsLedger& ledger) {
        // The ledger already has its patient, so none is asked for. The reload runs after Cancel
        // as well as after OK.
        OpenPartition(ledger.HospNum, ledger.AdmissionNumber);
        ledger.LoadLedger();
    });
    ledger::commands::add(QStringLiteral("cmdOptions_14"), OpenDiscountEntry);
    registerPatientFileCommands();
    registerCorrectionCommands();
    registerPackageCommands();
}

} // namespace adjustments
