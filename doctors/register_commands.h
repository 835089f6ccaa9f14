#pragma once

namespace doctors {

// Installs the openers of the doctors' fee disbursement windows on the program's command table.
void registerCommands();

} // namespace doctors
