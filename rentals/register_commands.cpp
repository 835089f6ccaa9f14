#include "rentals/register_commands.h"

namespace rentals {

void registerCommands()
{
}

} // namespace rentals
