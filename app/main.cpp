#include "app/connection_choice.h"
#include "app/program.h"
#include "adjustments/register_commands.h"
#include "app/register_commands.h"
#include "collections/register_commands.h"
#include "companies/register_commands.h"
#include "doctors/register_commands.h"
#include "ledger/register_commands.h"
#include "patients/register_commands.h"
#include "statements/register_commands.h"
#include "payments/register_commands.h"
#include "reports/period/register_commands.h"
#include "reports/accounts/register_commands.h"
#include "rentals/register_commands.h"
#include "platform/db/log.h"
#include <QApplication>
#include <QStandardPaths>

// The program takes no command-line options: start-up logs the user in and shows the main
// window; the program then lives in the event loop until the main window closes.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talmeron"));
    // The log lives beside the demo database, in the user's application-data folder.
    db::installLogFile(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    app::installConnectionChoice();
    // Every folder's commands, before the main window can run one.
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
    return app::run();
}
