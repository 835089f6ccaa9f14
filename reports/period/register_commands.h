#pragma once

namespace period {

// Hangs the period and aging report dialogs on the menus that open them.
void registerCommands();

} // namespace period
