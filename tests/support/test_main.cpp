#include "platform/db/dates.h"
#include "platform/ui/scripted.h"
#include "test_folders.h"
#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for the whole test program: windows and controls are driven offscreen.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Run by hand, the program reads the source tree's and the build folder's files where
    // ctest would name them.
    if (qEnvironmentVariableIsEmpty("TALMERON_SOURCE_DIR"))
        qputenv("TALMERON_SOURCE_DIR", TALMERON_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("TALMERON_BINARY_DIR"))
        qputenv("TALMERON_BINARY_DIR", TALMERON_TEST_BINARY_DIR);
    // As the program's main does (the engine's tests of dates run with TZ unset on their own).
    db::pinLocalZone();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A queued answer or window script that was never used fails the test that queued it.
    ui::ScriptedDesktop::unusedHandler() = [](const QStringList& unused) {
        for (const QString& u : unused)
            ADD_FAILURE() << "queued and never used: " << u.toStdString();
    };
    return RUN_ALL_TESTS();
}
