#pragma once

namespace collections {

// Installs the openers of the collection follow-up windows on the ledger's command table.
void registerCommands();

} // namespace collections
