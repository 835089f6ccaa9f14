#pragma once
#include <QString>

namespace patients {

// Installs what the patient folder gives the program: the openers of its windows (profile,
// registration, manual posting, collection head), the command "ShowPatientList" that puts the
// docked list into the main window at its load, the reading of its selected row for the shared
// selection, and the activity log behind the log-out's "Exit program;". The program's `main` calls it before the main window
// loads.
void registerCommands();

// Manual posting for the patient selected in the docked list: "NEW" opens it for a new
// out-patient visit of that patient, any other mode for the selected admission. Nothing opens
// when there is no selection (its message was shown). The command "OpenSelectedManualPosting"
// runs it with "Select" (the ledger's offer to post an admission that is no receivable yet).
void OpenSelectedManualPosting(const QString& mode);

} // namespace patients
