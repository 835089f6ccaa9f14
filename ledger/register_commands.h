#pragma once
#include <QString>

namespace ledger {

// Installs the openers of the patient's ledger in the program's command table: the main
// window's "&Patient's Ledger" and its toolbar button, `OpenSelectedLedger` (the docked list's
// Enter, double-click and single hit) for the patient selected in the docked list, and the
// list of patients' "Patient's Ledger" choice. The program's `main` calls it before the main
// window loads.
void registerCommands();

// Opens the one ledger on an admission or visit, modally.
void OpenLedger(const QString& hospNum, const QString& admissionNumber, const QString& accountNum);

// The ledger for the patient selected in the docked list; nothing opens when there is no
// selection (its message was shown).
void OpenSelectedLedger();

} // namespace ledger
