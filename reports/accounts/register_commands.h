#pragma once

namespace accounts {

// Hangs the account and collection report dialogs on the commands that open them.
void registerCommands();

} // namespace accounts
