/*
 * Ties command names to the functions that open the ledger's windows. registerCommands fills two
 * tables: handlers given to commands::add receive the ledger window they were called from, while
 * those given to app::commands::add find their patient themselves, in the docked selection or in
 * the choice made in the list of patients. The openers that set up a form follow one order: assign
 * its public fields, call load where they use it, and only then showModal.
 */
#include "ledger/register_commands.h"
#include "app/commands.h"
#include "app/selected_patient.h"
#include "ledger/ledger_menus.h"
#include "ledger/patients_ledger.h"
#include "ledger/reprint_slip.h"
#include "ledger/ar_check.h"
#include "ledger/ledger_commands.h"
#include "ledger/salary_deduction.h"
#include "ledger/transaction_entry.h"
#include "patients/lookup.h"
#include "platform/ui/form.h"
#include "platform/ui/workstation.h"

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
    // ClearSelection runs before GetSelectedPatient, so the three Selected values passed on come
    // from this call's selection; a false result ends here without a window.
    ModVELK::ClearSelection();
    if (!ModVELK::GetSelectedPatient())
        return;
    OpenLedger(ModVELK::SelectedHospNum, ModVELK::SelectedAdmissionNumber, ModVELK::SelectedAccountNum);
}

// "Transaction Entry" and "Trans. Correction": the entry window for the ledger's receivable
// account; the bill, the companies and the receivable information reloaded afterwards.
void OpenTransactionEntry(frmPatientsLedger& ledger, const QString& formType)
{
    // The account check is the first step inside ledgerClick: when it fails, neither the entry
    // form nor the reloads are touched.
    ledgerClick(ledger, [&] {
        if (!CheckARAccount(ledger))
            return;
        auto& f = ui::form<frmTransactionEntry>();
        f.HospNum = ledger.HospNum;
        f.AdmissionNumber = ledger.AdmissionNumber;
        f.FormType = formType;
        f.load();
        // The pointer is reset before showModal, which returns only once the window is closed.
        ui::setMousePointer(ui::Pointer::Default, &ledger);
        f.showModal();
        // These run on every return from the window, whether or not a line was saved, because
        // showModal's result is not looked at.
        ledger.LoadConfinementBill();
        ledger.LoadMultipleCompanies();
        ledger.LoadReceivableInfo();
    });
}

// "Salary Deduction" and its cancellation: the entry window for the ledger's receivable
// account; nothing is reloaded afterwards.
void OpenSalaryDeduction(frmPatientsLedger& ledger, const QString& formType)
{
    ledgerClick(ledger, [&] {
        if (!CheckARAccount(ledger))
            return;
        auto& f = ui::form<frmSalaryDeductionEntry>();
        f.HospNum = ledger.HospNum;
        f.AdmissionNumber = ledger.AdmissionNumber;
        f.FormType = formType;
        // load comes after the assignments because the salary form's formLoad copies FormType into
        // its title labels.
        f.load();
        ui::setMousePointer(ui::Pointer::Default, &ledger);
        f.showModal();
    });
}

void registerCommands()
{
    commands::add(QStringLiteral("cmdOptions_3"),
                  [](frmPatientsLedger& l) { OpenTransactionEntry(l, QStringLiteral("Transaction Entry")); });
    commands::add(QStringLiteral("cmdOptions_8"),
                  [](frmPatientsLedger& l) { OpenTransactionEntry(l, QStringLiteral("Transaction Correction Entry")); });
    // The form types here are the same strings as correctionFormType and entryFormType in
    // salaryDeductionConfig; change them in both places together.
    commands::add(QStringLiteral("cmdOptions_16"),
                  [](frmPatientsLedger& l) { OpenSalaryDeduction(l, QStringLiteral("Salary Deduction Cancellation")); });
    commands::add(QStringLiteral("cmdOptions_17"),
                  [](frmPatientsLedger& l) { OpenSalaryDeduction(l, QStringLiteral("Salary Deduction Entry")); });
    app::commands::add(QStringLiteral("mnuPatientsLedger"), OpenSelectedLedger);
    app::commands::add(QStringLiteral("OpenSelectedLedger"), OpenSelectedLedger);
    app::commands::add(QStringLiteral("LookUpPatientsLedger"), [] {
        // The choice is read when the command runs, not when it is registered, so it is the
        // current one.
        const patients::LookUpChoice& c = patients::lookUpChoice();
        OpenLedger(c.hospNum, c.admissionNumber, c.accountNum);
    });
    // The list of patients has already checked that the admission is a receivable account.
    app::commands::add(QStringLiteral("LookUpTransactionEntry"), [] {
        const patients::LookUpChoice& c = patients::lookUpChoice();
        auto& f = ui::form<frmTransactionEntry>();
        f.HospNum = c.hospNum;
        f.AdmissionNumber = c.admissionNumber;
        f.FormType = c.formType;
        f.load();
        ui::setMousePointer(ui::Pointer::Default);
        f.showModal();
    });
    app::commands::add(QStringLiteral("LookUpListOfAREntries"),
                       [] { ShowListOfAREntries(patients::lookUpChoice().admissionNumber.trimmed()); });
    app::commands::add(QStringLiteral("mnuReprintSlip"), OpenReprintSlip);
    registerLedgerMenuCommands();
}

} // namespace ledger
