#include "rentals/register_commands.h"
#include "rentals/document_commands.h"

namespace rentals {

void registerCommands()
{
    registerDocumentCommands();
}

} // namespace rentals
