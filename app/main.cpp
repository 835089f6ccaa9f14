#include "app/connection_choice.h"
#include "app/program.h"
#include <QApplication>

// The program takes no command-line options: start-up logs the user in and shows the main
// window; the program then lives in the event loop until the main window unloads.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talmeron"));
    app::installConnectionChoice();
    return app::run();
}
