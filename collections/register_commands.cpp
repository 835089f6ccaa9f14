#include "collections/register_commands.h"
#include "collections/interest_charging.h"
#include "collections/promissory_list.h"
#include "collections/promissory_note.h"
#include "app/commands.h"
#include "ledger/ar_check.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "platform/ui/workstation.h"

namespace collections {

// "Promissory Note" of the ledger's "Letters / Reports": the note of a receivable account only;
// for any other the AR check offers manual posting instead.
void OpenPromissoryNote(ledger::frmPatientsLedger& ledger)
{
    ledger::ledgerClick(ledger, [&] {
        if (!ledger::CheckARAccount(ledger))
            return;
        ui::setMousePointer(ui::Pointer::Default, &ledger);
        auto& f = ui::form<frmPromisory>();
        f.AdmissionNumber = ledger.AdmissionNumber;
        f.HospNum = ledger.HospNum;
        f.PatientName = ledger.DisplayName;
        f.Address = ledger.Address;
        f.TelNum = ledger.TelNumber;
        f.showModal();
    });
}

void registerCommands()
{
    ledger::commands::add(QStringLiteral("mnuPromisory"), OpenPromissoryNote);
    app::commands::add(QStringLiteral("mnuChargeInterest"), [] { ui::form<frmUnpaidBill>().showModal(); });
    app::commands::add(QStringLiteral("mnuPromisoryNote"), [] { ui::form<frmPromisoryNoteReport>().showModeless(); });
}

} // namespace collections
