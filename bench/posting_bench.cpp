// The save of the entry window on the 100,000-patient demo: 15 lines without a reference (15
// transactions, one charge slip drawn, the receivable update), as "&Save " runs it. Target:
// under 500 ms for the save.
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "app/modvelk.h"
#include "ledger/transaction_entry.h"
#include "demo_database.h"
#include "unattended.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/patient_search.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Prepares a logged-in session on a private demo database and times the entry form saving 15 lines
// through it. The constructor makes the copy, picks one account, logs in and publishes the session
// through the ModVELK globals, which hold plain pointers into this object. It therefore has to
// stay in place for the whole run, which the static in world() ensures. The benchmark then loads
// the form for that account, fills its grid and saves in a loop.
struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<suite::ScopedConnectionOpener> opener;
    suite::clsCurrentUser user;
    suite::clsPatientSearch patientSearch;
    QString admission, hospNum;

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        // Takes the lowest IDNum that has a discharge date, so the same database gives the same
        // account in every run.
        const auto rs = server->execute(QStringLiteral(
            "Select top 1 V.IDNum, V.HospNum From Billing..tbVelkMaster V, Patient_Data..tbPatient P "
            "Where P.IDNum = V.IDNum and P.DcrDate is not null Order By V.IDNum"));
        admission = rs.front().rows().at(0)[0].text();
        hospNum = rs.front().rows().at(0)[1].text();
        // Ignores the requested server and hands out connections to the demo copy. It is set up
        // before the login, and its callback holds a pointer to this object.
        opener = std::make_unique<suite::ScopedConnectionOpener>(
            [this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
                return std::make_unique<server::EmbeddedConnection>(server);
            });
        user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
        // Uses the login's connection string, so it can't move above logIn.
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

void BM_SaveFifteenLines(benchmark::State& state)
{
    World& w = world();
    ui::ScriptedDesktop desktop;
    auto& f = ui::form<ledger::frmTransactionEntry>();
    // The account and form type are set before load(), so they are already there when the form
    // loads.
    f.HospNum = w.hospNum;
    f.AdmissionNumber = w.admission;
    f.FormType = QStringLiteral("Transaction Entry");
    f.load();
    ctlLineGrid& g = *f.grid();
    for (auto _ : state) {
        // Filling the grid is kept out of the time; only the save is measured. The lines are
        // written again before each save.
        state.PauseTiming();
        for (int r = 1; r <= 15; ++r) {
            g.SetText(r, ledger::col::DeptCode, QStringLiteral("MS"));
            g.SetText(r, ledger::col::Quantity, QStringLiteral("1"));
            // Gives each line its own amount, 101.00 for the first to 115.00 for the last.
            g.SetText(r, ledger::col::Amount, QStringLiteral("%1.00").arg(100 + r));
            g.SetText(r, ledger::col::DrCr, QStringLiteral("D"));
            g.SetText(r, ledger::col::ARCode, QStringLiteral("HR113"));
        }
        state.ResumeTiming();
        if (!f.SaveLines()) {
            // After SkipWithError the loop must be left by hand. The break still reaches the
            // unload below.
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.counters["per_line_ms"] = benchmark::Counter(double(state.iterations()) * 15,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(w.admission.toStdString());
    f.unload();
}

// No fixed count here, so the library may call the function several times with growing counts. The
// session in world() is built only once all the same.
BENCHMARK(BM_SaveFifteenLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Runs while the QApplication still exists, since Qt widgets must not outlive it.
    ui::unloadAll();
    benchmark::Shutdown();
    return 0;
}
