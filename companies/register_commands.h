#pragma once

namespace companies {
// Registers the openers of the transmittal windows in the program's command table.
void registerCommands();
} // namespace companies
