// The doctor file's list, reloaded from the server at every activation of the window (after
// each look-up, listing or message box closes over it), with 5,000 doctors: target under 100 ms.
#include "app/modvelk.h"
#include "demo_database.h"
#include "unattended.h"
#include "doctors/doctor_file.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The number of doctors to reach, not to add: a demo that already has as many gets none.
constexpr int kDoctors = 5000;

std::shared_ptr<server::Server> demo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = [] {
        auto server = bench::openDemoCopy(dir, server::DemoOptions{}.patients);
        const int have = server->execute(QStringLiteral("Select count(*) From Build_File..tbCoDoctor")).front().rows()[0][0].toInt();
        // One transaction around all the inserts, so that thousands of rows are committed once and
        // not one by one.
        server->execute(QStringLiteral("Begin Transaction"));
        // With 40 doctors present, i runs from 40 to 4999 and adds 4960, numbered 20040 to 24999.
        // As 7919 shares no factor with 5000, the last names are all different and out of order:
        // 40 gives DOCTOR01760, 41 gives DOCTOR04679.
        for (int i = have; i < kDoctors; ++i)
            server->run(QStringLiteral("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, License, "
                                       "TaxNumber, Status) Values (?, ?, ?, ?, ?, ?, 'A')"),
                        {db::Value(QString::number(20000 + i)), db::Value(QStringLiteral("DOCTOR%1").arg(i * 7919 % kDoctors, 5, 10, QLatin1Char('0'))),
                         db::Value(QStringLiteral("FIRST")), db::Value(QStringLiteral("M")),
                         db::Value(QString::number(1000000 + i)), db::Value(QStringLiteral("123-456-%1").arg(i))});
        server->execute(QStringLiteral("Commit Transaction"));
        return server;
    }();
    return s;
}

void BM_DoctorListReload(benchmark::State& state)
{
    suite::ScopedConnectionOpener opener([](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
        return std::make_unique<server::EmbeddedConnection>(demo());
    });
    suite::clsCurrentUser user;
    user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
    // The pointer is to a local, so it must not be used once this function returns; the reset at
    // the end comes while `user` still exists.
    ModVELK::CurrentUser = &user;
    ModVELK::EmployeeCode = QStringLiteral("DEMO");
    auto& window = ui::form<frmDoctorBF>();
    window.Activate(); // the first activation also shows the first doctor
    for (auto _ : state)
        window.Activate();
    state.counters["rows"] = double(window.rowCount());
    // The windows go first, while the user and the connection opener they were used with are still
    // alive.
    ui::discardForms();
    ModVELK::reset();
}
// The fixed count spares the library its trial runs to find one, so the login and the window's
// setup happen once.
BENCHMARK(BM_DoctorListReload)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which reads QT_QPA_PLATFORM when it is built.
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    // Opens the copy and adds the doctors before any benchmark starts.
    demo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
