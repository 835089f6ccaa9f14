/*
 * Binds menu command names to the code that opens the account report dialogs. registerCommands()
 * adds the receivables and unpaid bills entries itself and calls the sibling register functions
 * for the rest. An entry added here is a lambda that fetches its dialog when the command runs,
 * sets what the menu item implies, and shows the dialog modally. One receivables dialog serves
 * many entries, told apart by the title passed to it, so a title here is a selector as well as a
 * heading.
 */
#include "reports/accounts/register_commands.h"
#include "app/commands.h"
#include "reports/accounts/aging_options.h"
#include "reports/accounts/aging_posting.h"
#include "reports/accounts/collection_dialogs.h"
#include "reports/accounts/income_dialogs.h"
#include "reports/accounts/movement_options.h"
#include "reports/accounts/code_lists.h"
#include "reports/accounts/collector_area.h"
#include "reports/accounts/diagnosis_summary.h"
#include "reports/accounts/employee_receivables.h"
#include "reports/accounts/posted_transactions.h"
#include "reports/accounts/receivables_by_period.h"
#include "reports/accounts/revenue_transactions.h"
#include "reports/accounts/subsidiary_ledger.h"
#include "reports/accounts/unpaid_bills_dialogs.h"
#include <QGroupBox>
#include <QRadioButton>

namespace accounts {

namespace {

// Not opened through openReportDialog(), because this dialog takes a patient type besides its
// report type. Both are set before the modal show, so they are in place when the user first sees
// the window.
void openSummaryOfUnpaidBills(const QString& patientType, const QString& reportType)
{
    auto& f = ui::form<frmSummaryOfUnpaidBills>();
    f.PatientType = patientType;
    f.setReportType(reportType);
    f.showModal();
}

// The title goes to setReportType() first and adjust runs after it, so an adjustment has the last
// word over what the title set. With no adjust the empty function is skipped and the title alone
// decides.
void openReceivables(const QString& title, const std::function<void(frmAccountsReceivable_byPeriod&)>& adjust = {})
{
    openReportDialog<frmAccountsReceivable_byPeriod>(title, adjust);
}

} // namespace

void registerCommands()
{
    using app::commands::add;
    registerIncomeCommands();
    registerAgingOptionsCommands();
    registerMovementOptionsCommands();
    add(QStringLiteral("mnuPosting"), [] { ui::form<frmQO>().showModal(); });
    add(QStringLiteral("mnuAccountsReceivableDetail"), [] {
        openReceivables(QStringLiteral("Summary Report - Accounts Receivable"), [](frmAccountsReceivable_byPeriod& d) {
            d.control<QWidget>(QStringLiteral("fraOptions"))->setVisible(true);
            auto* all = d.control<QRadioButton>(QStringLiteral("optOption"), 0);
            // With optOption(0) hidden, optOption(1) is the only one of the pair the user can
            // still pick.
            all->setVisible(false);
            // Neither All nor Specific stays chosen: a radio group needs its exclusivity lifted
            // to leave both unticked.
            auto* specific = d.control<QRadioButton>(QStringLiteral("optOption"), 1);
            // The order matters: Qt ignores setChecked(false) on the ticked button of an exclusive
            // group, so both buttons leave the group rule before either is unticked.
            all->setAutoExclusive(false);
            specific->setAutoExclusive(false);
            all->setChecked(false);
            specific->setChecked(false);
            // Turning exclusivity back on ticks nothing by itself; it only makes the next click
            // behave as in an ordinary radio group.
            all->setAutoExclusive(true);
            specific->setAutoExclusive(true);
        });
    });
    add(QStringLiteral("mnuCompanyPaymentDetail"), [] { openReceivables(QStringLiteral("Company Payment - Detailed")); });
    add(QStringLiteral("mnuCompanyPaymentSummary"), [] { openReceivables(QStringLiteral("Company Payment - Summarized")); });
    add(QStringLiteral("mnuGNWHCReport"), [] { openReceivables(QStringLiteral("Health Care Report")); });
    add(QStringLiteral("mnuARCollectionSummary"), [] { openReceivables(QStringLiteral("AR Collection - Summary")); });
    add(QStringLiteral("mnuARCollectionDetailed"), [] { openReceivables(QStringLiteral("AR Collection - Detailed")); });
    add(QStringLiteral("mnuHMOARReport"), [] { openReceivables(QStringLiteral("HMO Account Receivable Report")); });
    add(QStringLiteral("HMOARSum"), [] { openReceivables(QStringLiteral("HMO Account Receivable Report - Summary")); });
    add(QStringLiteral("mnuUnTransmittedSummary"), [] { openReceivables(QStringLiteral("UnTransmitted Accounts - Summary")); });
    add(QStringLiteral("mnuUnTransmittedDetailed"), [] { openReceivables(QStringLiteral("UnTransmitted Accounts - Detailed")); });
    add(QStringLiteral("mnuAccountLedger"), [] {
        openReceivables(QStringLiteral("Account's Ledger Report"), [](frmAccountsReceivable_byPeriod& d) {
            // Fetched as a plain QWidget because only its enabled and visible states change here;
            // the detail entry above needs the QRadioButton type for its ticks.
            auto* all = d.control<QWidget>(QStringLiteral("optOption"), 0);
            all->setEnabled(false);
            all->setVisible(false);
            d.control<QWidget>(QStringLiteral("fraSort"))->setVisible(true);
            d.control<QWidget>(QStringLiteral("chkBC"))->setVisible(true);
        });
    });
    // Statement Of Account > Summary of Unpaid Bills.
    add(QStringLiteral("mnuSOAInPatient"), [] { openSummaryOfUnpaidBills(QStringLiteral("I"), QStringLiteral("C")); });
    // The three statement entries pass the same report type, C, and differ in the patient type
    // alone: I, O or A.
    add(QStringLiteral("mnuSOAOutPatient"), [] { openSummaryOfUnpaidBills(QStringLiteral("O"), QStringLiteral("C")); });
    add(QStringLiteral("mnuSOAAll"), [] { openSummaryOfUnpaidBills(QStringLiteral("A"), QStringLiteral("C")); });
    // Same patient type as mnuSOAAll, A; only the report type changes, from C to P.
    add(QStringLiteral("mnuUnpaidNoNegative"), [] { openSummaryOfUnpaidBills(QStringLiteral("A"), QStringLiteral("P")); });
    add(QStringLiteral("mnuUnpaidBillsbyPeriod"), [] { ui::form<frmUnpaidBills_byPeriod>().showModal(); });
    add(QStringLiteral("mnuMonthlySummaryOfUnpaidBills"), [] {
        openReportDialog<frmMonthlySummaryOfAR>(QStringLiteral("Monthly Summary of AR"), [](frmMonthlySummaryOfAR& d) {
            // Label1 and dtpPeriod are control arrays, so index 0 and then index 1 shows a label
            // together with its picker.
            for (int i = 0; i < 2; ++i) {
                d.control<QWidget>(QStringLiteral("Label1"), i)->setVisible(true);
                d.control<QWidget>(QStringLiteral("dtpPeriod"), i)->setVisible(true);
            }
        });
    });
    // The main window's "PF Allocated Payments" at every site but JQU, whose item opens the
    // company reports' dialog.
    add(QStringLiteral("OpenAllocatedPFPayments"), [] {
        openReceivables(QStringLiteral("PF Allocated Payments"), [](frmAccountsReceivable_byPeriod& d) {
            // Runs after setReportType(), so this caption is the last one set before the dialog is
            // shown.
            d.control<QGroupBox>(QStringLiteral("Frame1"))->setTitle(QStringLiteral("Date of Allocation"));
        });
    });
    // These dialogs add their own commands in their own sources; a new group of commands needs its
    // register function called from here to be reachable.
    registerCollectionCommands();
    registerCodeListCommands();
    registerPostedTransactionCommands();
    registerDiagnosisSummaryCommands();
    registerCollectorAreaCommands();
    registerRevenueTransactionCommands();
    registerSubsidiaryLedgerCommands();
    registerEmployeeReceivableCommands();
}

} // namespace accounts
