/*
 * Ties menu command names to the dialogs that print the collection reports. Each command opens its
 * dialog with a title or type string, and that string later decides which report file is built, so
 * it is a key as well as a caption. The daily-charges commands share one dialog, which a small
 * callback sets up for its use. One command goes to the ledger's own table, because it needs the
 * ledger it was called from.
 */
#include "app/commands.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "reports/accounts/collection_dialogs.h"

namespace accounts {

namespace {

// The daily-charges dialog's callers prepare its controls first and give the title last.
void openOPDCharges(const QString& title, const std::function<void(frmOPDCharges&)>& prepare)
{
    // The same form class serves three commands, so each callback has to state the visibility and
    // titles its own report needs. The callback runs after load(), so its settings are applied
    // over what loading left.
    frmOPDCharges& dialog = ui::form<frmOPDCharges>();
    dialog.load();
    prepare(dialog);
    dialog.setReportType(title);
    dialog.showModal();
}

void openOpenItems(const QString& type)
{
    // The letter travels as the report type: openItemsReport hands it on to OpenItem.rpt, while
    // "Confinement Balances" in its place selects the other report of this dialog.
    openReportDialog<frmOpenItemsReport>(type);
}

} // namespace

void registerCollectionCommands()
{
    using app::commands::add;
    // paymentSummaryReport compares these titles in upper case, so rewording one here without
    // changing it there leaves the report with no file.
    add(QStringLiteral("mnuPaymentReport"), [] { openPaymentSummary(QStringLiteral("Payment Summary Report"), true); });
    add(QStringLiteral("mnuOverCollectionDetail"), [] { openPaymentSummary(QStringLiteral("Over All Collection Report"), false); });
    add(QStringLiteral("mnuOverCollectionSummary"),
        [] { openPaymentSummary(QStringLiteral("Over All Collection Summary Report"), false); });
    add(QStringLiteral("mnuOverCollectionByYear"), [] { openPaymentSummary(QStringLiteral("Over All Collection By Year"), false); });
    add(QStringLiteral("mnuOverCollectionByMonth"), [] { openPaymentSummary(QStringLiteral("Over All Collection By Month"), false); });

    add(QStringLiteral("mnuRefund"), [] { openReportDialog<frmRefund>(QStringLiteral("Refunds")); });

    add(QStringLiteral("mnuInpatientOpenIems"), [] { openOpenItems(QStringLiteral("I")); });
    add(QStringLiteral("mnuOutPatientOpenItems"), [] { openOpenItems(QStringLiteral("O")); });
    add(QStringLiteral("mnuAllOpenItems"), [] { openOpenItems(QStringLiteral("A")); });
    // The ledger's table outlives the main window's between tests and sessions of commands.
    if (!ledger::commands::has(QStringLiteral("mnuConfinementBalances"))) {
        // The patient is read from the ledger passed in when the command runs, not at
        // registration, so the dialog gets the patient that ledger holds at that moment.
        ledger::commands::add(QStringLiteral("mnuConfinementBalances"), [](ledger::frmPatientsLedger& ledger) {
            openReportDialog<frmOpenItemsReport>(QStringLiteral("Confinement Balances"), [&ledger](frmOpenItemsReport& f) {
                f.HospNum = ledger.HospNum;
                f.PatientName = ledger.DisplayName;
                f.PatientAddress = ledger.Address;
            });
        });
    }

    add(QStringLiteral("mnuOPDCharges"), [] {
        // "CHARGES" is the key opdChargesReport looks for; the clerk sees the text given to
        // setTitles.
        openOPDCharges(QStringLiteral("CHARGES"), [](frmOPDCharges& f) {
            f.showPatientType(true);
            f.setTitles(QStringLiteral("Daily Charges"));
        });
    });
    add(QStringLiteral("mnuOutPatientAccountStatus"), [] {
        openOPDCharges(QStringLiteral("Out-Patient Account Status"), [](frmOPDCharges& f) {
            // The account status report is given no class code, so the row for one has no use
            // here.
            f.hideBusinessClassRow();
            f.setTitles(QStringLiteral("Out-Patient Account Status"));
        });
    });
    add(QStringLiteral("mnuARVer1Detailed"), [] {
        openOPDCharges(QStringLiteral("ACCOUNT RECEIVABLE REPORT - DETAILED"), [](frmOPDCharges& f) {
            f.showPatientType(false);
            f.setTitles(QStringLiteral("Account Receivable Report - Detailed"));
            f.lockBusinessClass();
            // The detailed receivables have one file whatever the format choice, so the box for it
            // is hidden.
            f.showNewFormat(false);
        });
    });
}

} // namespace accounts
