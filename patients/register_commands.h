#pragma once

namespace patients {

// Installs what the patient lists give the program: the command "ShowPatientList" that puts the
// docked list into the main window at its load, the reading of its selected row for the shared
// selection, and the activity log behind the log-out's "Exit program;". The program's `main` calls it before the main window
// loads.
void registerCommands();

} // namespace patients
