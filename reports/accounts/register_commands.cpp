#include "reports/accounts/register_commands.h"

namespace accounts {

void registerCommands()
{
}

} // namespace accounts
