// The patient's ledger's whole load (every read of an activation) on the 100,000-patient demo:
// an admission of about 20 lines, and one given 5,000 extra lines. Targets: under 100 ms for
// the long one, and at most twice the time of the short one.
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "unattended.h"
#include "app/modvelk.h"
#include "long_admission.h"
#include "ledger/patients_ledger.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/patient_search.h"
#include "platform/ui/form.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<suite::ScopedConnectionOpener> opener;
    suite::clsCurrentUser user;
    suite::clsPatientSearch patientSearch;
    QString shortAdmission, longAdmission, shortHosp, longHosp;

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        const bench::LongAdmission a = bench::addLongAdmission(*server);
        shortAdmission = a.shortAdmission;
        shortHosp = a.shortHosp;
        longAdmission = a.longAdmission;
        longHosp = a.longHosp;

        opener = std::make_unique<suite::ScopedConnectionOpener>(
            [this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
                return std::make_unique<server::EmbeddedConnection>(server);
            });
        user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
        patientSearch.InitConnection(user.SQLCONNECTION()->connectionString(), QString());
        ModVELK::PatientSearch = &patientSearch;
        ModVELK::PatientClass = &patientSearch.PatientClass();
        ModVELK::Admission = &patientSearch.Admission();
    }
};

World& world()
{
    static World w;
    return w;
}

void loadLedger(benchmark::State& state, bool longOne)
{
    World& w = world();
    auto& f = ui::form<ledger::frmPatientsLedger>();
    f.HospNum = longOne ? w.longHosp : w.shortHosp;
    f.AdmissionNumber = longOne ? w.longAdmission : w.shortAdmission;
    f.load();
    for (auto _ : state)
        f.LoadLedger();
    state.SetLabel(f.AdmissionNumber.toStdString());
}

void BM_LoadLedger20Lines(benchmark::State& state) { loadLedger(state, false); }
void BM_LoadLedger5020Lines(benchmark::State& state) { loadLedger(state, true); }

BENCHMARK(BM_LoadLedger20Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLedger5020Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ui::unloadAll();
    benchmark::Shutdown();
    return 0;
}
