#include "platform/ui/scripted.h"
#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for the whole test program: windows and controls are driven offscreen.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A queued answer or window script that was never used fails the test that queued it.
    ui::ScriptedDesktop::unusedHandler() = [](const QStringList& unused) {
        for (const QString& u : unused)
            ADD_FAILURE() << "queued and never used: " << u.toStdString();
    };
    return RUN_ALL_TESTS();
}
