/*
 * Connects the menu and ledger commands to the statement and certification windows. Each opener
 * gets a fresh statement window, fills in the patient and only then shows it: modal from the
 * ledger, modeless from the patient list. Registration also adds the department and breakdown
 * commands and installs two summary routines, which act only on a statement window.
 */
#include "statements/register_commands.h"
#include "app/commands.h"
#include "app/modar.h"
#include "app/selected_patient.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "platform/ui/form.h"
#include "statements/certification.h"
#include "statements/department_statements.h"
#include "statements/breakdown_menus.h"
#include "statements/statement_of_account.h"
#include "platform/ui/workstation.h"
#include "statements/summaries.h"
#include "statements/summary_format.h"
#include <QLineEdit>
#include <cmath>

namespace statements {

namespace {

// Each opening starts afresh: a statement window still open from an earlier choice closes first.
frmStatementOfAccountOptions* freshWindow()
{
    if (auto* open = ui::loadedForm<frmStatementOfAccountOptions>())
        if (!open->unload())
            return nullptr;
    return &ui::form<frmStatementOfAccountOptions>();
}

// A ledger amount box read through "0.00": grouping drops out, an empty box is 0.
db::Currency ledgerAmount(ledger::frmPatientsLedger& l, int index)
{
    return ModAR::ToCurrency(l.control<QLineEdit>(QStringLiteral("txtTransferAmount"), index)->text()).roundedToCents();
}

QString ledgerCompany(ledger::frmPatientsLedger& l, int index)
{
    return l.control<QLineEdit>(QStringLiteral("txtCompany"), index)->text();
}

void OpenFromLedger(ledger::frmPatientsLedger& l)
{
    frmStatementOfAccountOptions* f = freshWindow();
    if (!f)
        return;
    f->AdmissionNumber = l.AdmissionNumber;
    f->HospNum = l.HospNum;
    // A patient without an account number is billed under the hospital number, the same rule as in
    // OpenStatement.
    f->AccountNum = l.AccountNum.isEmpty() ? l.HospNum : l.AccountNum;
    // The primary company is the ledger's fourth row; the others follow in the ledger's order.
    f->PrimaryCompany = ledgerCompany(l, 3);
    f->Company1 = ledgerCompany(l, 0);
    f->Company2 = ledgerCompany(l, 1);
    f->Company3 = ledgerCompany(l, 2);
    f->Company4 = ledgerCompany(l, 4);
    f->Company5 = ledgerCompany(l, 5);
    f->PrimaryAmount = ledgerAmount(l, 3);
    QString* amounts[5] = {&f->Amount1, &f->Amount2, &f->Amount3, &f->Amount4, &f->Amount5};
    // Paired by index with `amounts` and in step with the companies above; row 3 is missing
    // because it is the primary company. For example, i = 3 reads ledger row 4 into Amount4,
    // beside Company4 from the same row.
    const int rows[5] = {0, 1, 2, 4, 5};
    for (int i = 0; i < 5; ++i)
        *amounts[i] = ledgerAmount(l, rows[i]).plain();
    // Shown last: the call returns only when the window closes, so anything set after it would
    // come too late.
    f->showModal();
}

// The ledger's "Certification": the patient as the ledger shows him, owned by the ledger.
void OpenCertification(ledger::frmPatientsLedger& l)
{
    ui::setMousePointer(ui::Pointer::Default);
    auto& f = ui::form<frmCertification>();
    f.AdmissionNumber = l.AdmissionNumber;
    f.Address = l.Address;
    f.PatientName = l.DisplayName;
    f.AdmDate = l.AdmissionDateText;
    f.dcrDate = l.DischargeDateText;
    f.Sex = l.SexCode;
    f.showModal();
}

void OpenSelectedStatement()
{
    // Cleared first, so that the numbers used below come from this selection and not from an
    // earlier one.
    ModVELK::ClearSelection();
    if (!ModVELK::GetSelectedPatient())
        return;
    OpenStatement(ModVELK::SelectedHospNum, ModVELK::SelectedAdmissionNumber, ModVELK::SelectedAccountNum);
}

} // namespace

void OpenStatement(const QString& hospNum, const QString& admissionNumber, const QString& accountNum)
{
    // The old window has to be gone before the fields are set, so one patient's data never mixes
    // with another's.
    frmStatementOfAccountOptions* f = freshWindow();
    if (!f)
        return;
    f->HospNum = hospNum;
    f->AdmissionNumber = admissionNumber;
    f->AccountNum = accountNum.isEmpty() ? hospNum : accountNum;
    f->showModeless();
}

void registerCommands()
{
    app::commands::add(QStringLiteral("mnuSOA"), OpenSelectedStatement);
    // Ledger commands receive the ledger window itself, from which both openers copy their data.
    ledger::commands::add(QStringLiteral("cmdOptions_0"), OpenFromLedger);
    ledger::commands::add(QStringLiteral("cmdOptions_1"), OpenCertification);
    registerDepartmentCommands();
    registerBreakdownCommands();
    // The "Departmental" chain at TARQ runs the summaries as the statement window loads them.
    SummaryRoutines& routines = summaryRoutines();
    // The cast gives null for any other kind of window, and the call then does nothing. This
    // loader has no result to pass on, so the wrapper returns true.
    routines.LoadSummaryColumns = [](QWidget* window, bool complete) {
        if (auto* w = qobject_cast<frmStatementOfAccountOptions*>(window))
            w->runSummary([complete](OptionRun& run) { LoadSummaryColumns(run, complete); return true; }, complete);
    };
    routines.LoadSummaryHMO2 = [](QWidget* window, bool complete) {
        auto* w = qobject_cast<frmStatementOfAccountOptions*>(window);
        // LoadSummaryHMO2 reports success itself, and the viewer opens only when the run returned
        // true. `complete` is captured by value and goes both to the loader and to runSummary.
        if (w && w->runSummary([complete](OptionRun& run) { return LoadSummaryHMO2(run, complete); }, complete))
            summaryRoutines().ShowSummary(QStringLiteral("Summarized Statement Of Accounts"));
    };
}

} // namespace statements
