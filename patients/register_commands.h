#pragma once

namespace patients {

// Installs what the patient lists give the program: the docked list in the main window (shown
// at its load, focused at its activations, read by the shared selection) and the activity log
// behind the log-out's "Exit program;". The program's `main` calls it before the main window
// loads.
void registerCommands();

} // namespace patients
