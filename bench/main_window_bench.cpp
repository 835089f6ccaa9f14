// From the log-in's acceptance to the main window shown: the rest of start-up (hospital
// settings, components, the log-in row), the main window built with every menu and toolbar
// button, the site rules, and the rights pass of its first activation, on the demo hospital
// (200 patients). The password check itself lies before the acceptance and is not counted.
#include "app/main_window.h"
#include "app/modvelk.h"
#include "app/register_commands.h"
#include "demo_database.h"
#include "unattended.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::shared_ptr<server::Server> demo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, server::DemoOptions{}.patients);
    return s;
}

// The log-in dialog accepted at once: the user is checked, and the clock starts when the
// check has passed.
QElapsedTimer acceptedAt;

class AcceptedUser : public suite::clsCurrentUser {
public:
    void ShowMain() override
    {
        logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        acceptedAt.start();
    }
};

void BM_LogInAcceptedToMainWindowShown(benchmark::State& state)
{
    suite::ScopedConnectionOpener opener([](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
        return std::make_unique<server::EmbeddedConnection>(demo());
    });
    ModVELK::componentFactory().currentUser = [] { return std::make_unique<AcceptedUser>(); };
    for (auto _ : state) {
        ModVELK::Main();
        QWidget* main = ModVELK::MainWindow();
        QCoreApplication::processEvents();
        const double seconds = double(acceptedAt.nsecsElapsed()) / 1e9;
        if (!main) {
            state.SkipWithError("the main window was not shown");
            break;
        }
        state.SetIterationTime(seconds);
        static_cast<ui::Form*>(main)->unload();
        ui::discardForms();
        ModVELK::reset();
    }
}
BENCHMARK(BM_LogInAcceptedToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    app.setQuitOnLastWindowClosed(false);
    app::registerCommands();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
