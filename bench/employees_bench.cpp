// The payroll run's preparation on the 100,000-patient demo hospital: every employees' class at
// once (an empty class code), so every employee's admission is summed, then the list read back.
#include "companies/salary_deduction.h"
#include "platform/db/recordset.h"
#include "demo_database.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times the payroll preparation and the reading of its list through an embedded connection to one
// demo server, opened on first use. Both statements are built before the loop with the same BENCH
// code, so the load reads back what the preparation wrote. Preparing must come first in each pass.
constexpr int kPatients = 100000;

std::shared_ptr<server::Server> demo()
{
    // Declared before the server because statics are destroyed in reverse order: the server is let
    // go first, then its folder is removed.
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

void BM_PrepareEveryEmployee(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const QString period = demo()->now().date().toString(QStringLiteral("MM/dd/yyyy"));
    const QString prepare = companies::payroll::prepareStatement(period, QString(), QStringLiteral("BENCH"));
    const QString load = companies::payroll::loadStatement(QStringLiteral("BENCH"));
    size_t rows = 0;
    for (auto _ : state) {
        c.execute(prepare);
        db::Recordset rs = c.open(load);
        rows = rs.rows().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["admissions"] = double(rows);
    // Counted after the loop, so this query adds nothing to the measured time.
    state.counters["accounts"] =
        double(demo()->execute(QStringLiteral("Select count(*) From Billing..vwVelkEmployeeAccounts")).front().rows().front()[0].toLong());
}
BENCHMARK(BM_PrepareEveryEmployee)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
