#pragma once

namespace app {

// Registers the commands of the windows that live in app/: the main window's own (Exit,
// Printer Setup), the verification windows and the direct prints. The program's composition
// (program/registrations.h) calls it with the other folders' registerCommands(), before the
// main window loads.
void registerCommands();

} // namespace app
