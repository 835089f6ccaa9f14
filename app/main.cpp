#include <QApplication>
#include <QMainWindow>

// Until start-up and the main window are built, the program shows an empty main window.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("TALMERON"));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
