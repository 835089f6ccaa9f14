#include "app/connection_choice.h"
#include "app/program.h"
#include "platform/db/dates.h"
#include "platform/db/log.h"
#include "program/registrations.h"
#include <QApplication>
#include <QStandardPaths>

// The program takes no command-line options: start-up logs the user in and shows the main
// window; the program then lives in the event loop until the main window closes.
int main(int argc, char** argv)
{
    db::pinLocalZone();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talmeron"));
    // The log lives beside the demo database, in the user's application-data folder.
    db::installLogFile(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    app::installConnectionChoice();
    program::registerEveryFolder();
    return app::run();
}
