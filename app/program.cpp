#include "app/program.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/ui/focus_style.h"
#include "platform/ui/form.h"
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace app {

int run()
{
    ui::showKeyboardFocus();
    ModVELK::Main();
    QPointer<QWidget> mainWindow = ModVELK::MainWindow();
    auto* form = qobject_cast<ui::Form*>(mainWindow.data());
    // Whatever window start-up made the main one, its unload is the end of the run. Hiding
    // it alone would leave a process without a window.
    const bool running = form ? form->isLoaded() : mainWindow && mainWindow->isVisible();
    if (running) {
        QMetaObject::Connection ends = form ? QObject::connect(form, &ui::Form::unloaded, qApp, [] { QCoreApplication::exit(0); })
                                            : QObject::connect(mainWindow, &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        QObject::disconnect(ends);
    }
    // The program ends: windows left open (a modeless viewer, a list) go with it, and so does
    // every window instance left hidden after its unload.
    ui::unloadAll(ui::UnloadMode::AppWindows);
    ui::discardForms();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Form*>(w))
            w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ModVELK::ReleaseReport();
    ModVELK::reset();
    return 0;
}

} // namespace app
