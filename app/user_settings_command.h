#pragma once

// The File menu's "User Settings": only a user whom the login component allows to edit rights
// gets the rights editor, on this program's tab and modeless; anyone else is told so.
namespace app {

// The command's name in the command table: the menu item's name.
inline constexpr const char* kUserSettingsCommand = "mnuUserSettings";

void OpenUserSettings();

// Registers the command (called from the program's command registration).
void registerUserSettingsCommands();

} // namespace app
