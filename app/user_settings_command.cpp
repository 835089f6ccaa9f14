/*
 * Puts the rights editor behind a menu command: registration adds the command, and running it
 * checks the current user before opening the window.
 */
#include "app/user_settings_command.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "app/user_settings.h"
#include "platform/ui/msgbox.h"

namespace app {

void OpenUserSettings()
{
    // No current user counts as not authorized; the null test must stay first.
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->CheckUserSettings()) {
        ui::msgBox(QStringLiteral("You are not authorized to edit USER SETTINGS."), ui::Information,
                   QStringLiteral("Message"));
        return;
    }
    auto& editor = ui::form<frmUserSettings>();
    // Set before showing, because formLoad picks the tab from it.
    editor.FormType = QStringLiteral("VELK");
    editor.showModeless();
}

void registerUserSettingsCommands() { commands::add(QLatin1String(kUserSettingsCommand), OpenUserSettings); }

} // namespace app
