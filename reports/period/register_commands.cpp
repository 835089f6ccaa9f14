#include "reports/period/register_commands.h"

namespace period {

// The dialog's menu items keep answering "This function is not available yet." until the dialog
// that reads the catalogue (period_catalogue.h) stands; each then becomes one line here.
void registerCommands() {}

} // namespace period
