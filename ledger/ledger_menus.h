#pragma once
#include <QString>
#include <vector>

class QMenu;

// The ledger's own commands of its button bar (list of AR entries, next patient, close,
// recompute, save), its three popup menus (receivable ledger, reports, consolidation) and the
// undoing of a consolidation. Statements are built here so that their texts can be checked on
// their own; every value goes in through db::quoted.
namespace ledger {

class frmPatientsLedger;

QString recomputeStatement(const QString& admissionNumber);
QString accountNameStatement(const QString& hospNum);
QString checkIfConsolidatedStatement(const QString& admissionNumber);
QString unconsolidateStatement(const QString& admissionNumber, const QString& hospNum, const QString& employeeCode);

// The messages of the commands, as the office knows them.
inline constexpr const char* kRecomputedText = "Patient's confinement bill has been recomputed";
inline constexpr const char* kInvoicedText =
    "Patient's account has already been invoiced.\nCancel Invoice number first before doing this option.";
inline constexpr const char* kSavedText = "Receivable Status and Remarks info were updated.";
inline constexpr const char* kOutPatientRefusal = "Sorry, you are not allowed to use this option to OPD";
inline constexpr const char* kNotConsolidatedText = "The patient was not consolidated with OPD bill!";
inline constexpr const char* kUnconsolidateQuestion = "Are you sure you want to unconsolidate OPD with In patient bill?";
inline constexpr const char* kUnconsolidatedText = "In patient charges has been successfully unconsolidated with OPD charges";
inline constexpr const char* kUnconsolidateFailedText = "An error occurred while consolidating the patients";

// The admission's list of AR entries in the modal viewer, as the ledger's button and the list
// of patients show it.
void ShowListOfAREntries(const QString& admissionNumber);

// One of the ledger's popup menus, "mnuReceivableLedger", "mnuReports" or "mnuCon", built on
// first use as a child of the window; its entries run the ledger commands of their names.
QMenu* ledgerMenu(frmPatientsLedger& ledger, const QString& name);

// Puts the commands above in the ledger's command table (the program's `main` through
// ledger::registerCommands, tests directly).
void registerLedgerMenuCommands();

} // namespace ledger
