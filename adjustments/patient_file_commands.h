#pragma once

namespace adjustments {

// Hangs the patient and co-maker files on the program: the ledger's "Patient Information"
// (with its blocklist mark refreshed afterwards), Maintenance > Build File > "Co Maker", and
// the toolbar's "CI File" (in-patients only) and "ER Findings" (out-patient visits only).
// Called by the folder's registerCommands().
void registerPatientFileCommands();

} // namespace adjustments
