#pragma once

namespace rentals {

// Hangs the clinic-rental windows and the doctors' share documents on the commands that open them.
void registerCommands();

} // namespace rentals
