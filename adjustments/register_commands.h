#pragma once
#include <QString>

namespace adjustments {

// Installs the openers of the account-maintenance windows: the partition from the main
// window's "Partition Account" (toolbar "Transfer") and from the ledger's "Multiple Company";
// the patient and co-maker files (registerPatientFileCommands); the corrections of an account
// number, a receipt's data and an admission's zone (registerCorrectionCommands).
void registerCommands();

// The partition window for an admission or visit, modally.
void OpenPartition(const QString& hospNum, const QString& admissionNumber);

} // namespace adjustments
