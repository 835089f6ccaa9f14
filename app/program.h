#pragma once

namespace app {

// The program's whole run: start-up (log-in, settings, the log-in row, the main window), then
// the event loop for as long as the main window is loaded. Unloading the main window, by its
// Exit command or its close box, runs the log-out (the window's own unload step) and ends the
// loop; every window still loaded is then unloaded and no window instance is left behind.
// Returns the program's exit status, 0, also when start-up ended early (a cancelled log-in).
int run();

} // namespace app
