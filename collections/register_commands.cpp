#include "collections/register_commands.h"

namespace collections {

void registerCommands()
{
}

} // namespace collections
