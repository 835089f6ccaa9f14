#pragma once

namespace app {

// The main window's commands that work on the patient selected in the docked list and need no
// window of a later subsystem. Each takes the selection first and ends quietly when there is
// none (the selection's own message was shown).

// "Blocklist/Revoke Blocklisting": asks which way by the patient's status (exactly "B" is
// blocklisted), then lets the server switch it.
void BlocklistOrRevoke();

// "Consolidated Patient's AR" for the selected patient.
void ConsolidatedPatientsAR();

} // namespace app
