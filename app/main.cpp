#include "app/modvelk.h"
#include <QApplication>

// The program takes no command-line options: start-up logs the user in and shows the main
// window; the program then lives in the event loop until the main window closes.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talmeron"));
    ModVELK::Main();
    if (!ModVELK::MainWindow())
        return 0;
    return app.exec();
}
