#pragma once

namespace adjustments {

// Hangs the package deal on the ledger's "Package Entry", the consolidation on its
// "Consolidate", and the charge slip's account correction on the main window's Maintenance menu.
void registerPackageCommands();

} // namespace adjustments
