#include "program/registrations.h"
#include "adjustments/register_commands.h"
#include "app/register_commands.h"
#include "collections/register_commands.h"
#include "companies/register_commands.h"
#include "doctors/register_commands.h"
#include "ledger/register_commands.h"
#include "patients/register_commands.h"
#include "payments/register_commands.h"
#include "reports/accounts/register_commands.h"
#include "reports/period/register_commands.h"
#include "rentals/register_commands.h"
#include "statements/register_commands.h"

namespace program {

void registerEveryFolder()
{
    app::registerCommands();
    patients::registerCommands();
    ledger::registerCommands();
    statements::registerCommands();
    payments::registerCommands();
    adjustments::registerCommands();
    companies::registerCommands();
    collections::registerCommands();
    rentals::registerCommands();
    doctors::registerCommands();
    period::registerCommands();
    accounts::registerCommands();
}

} // namespace program
