#pragma once
#include <QString>

namespace statements {

// The openers of the statement window: the main window's "Statement of Account" (modeless, for
// the patient selected in the docked list) and the ledger's button "Statement of Account"
// (modal, with the companies and amounts of the ledger).
void registerCommands();

// Opens the statement window modeless for one admission or visit; an empty account number
// takes the hospital number.
void OpenStatement(const QString& hospNum, const QString& admissionNumber, const QString& accountNum);

} // namespace statements
