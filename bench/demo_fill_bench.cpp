// What making the demo hospital costs (talmeron-sql --create F --demo=N): the fill of a new file
// with the schema and nothing else, its commit and the file's closing, timed as processor time of
// the process. Aim: the 100,000-patient demo within a minute on one quiet core.
//
// The size is --patients=N on the command line, else TALMERON_BENCH_PATIENTS, else 100,000; the
// server's clock stands still on one day, so that every run makes the same rows. Three runs; the
// median is the figure to quote.
#include "demo_database.h"
#include "platform/db/recordset.h"
#include "platform/server/demo/demo.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/server.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int g_patients = 100000;

void BM_DemoFill(benchmark::State& state)
{
    const QDateTime clock(QDate(2026, 3, 14), QTime(10, 30));
    double lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto server = server::openOffice(dir.filePath(QStringLiteral("demo.sqlite")));
        server->setClock([clock] { return clock; });
        state.ResumeTiming();

        server::fillDemo(*server, server::DemoOptions{1, g_patients, QStringLiteral("DEMO")});

        state.PauseTiming();
        lines = server->execute(QStringLiteral("Select count(*) From Billing..tbVelkTransactions")).front().field(0).toDouble();
        state.ResumeTiming();
        server.reset(); // closing folds what the file still owes into it
    }
    state.counters["patients"] = g_patients;
    state.counters["charge lines"] = lines;
}
BENCHMARK(BM_DemoFill)->Iterations(1)->Repetitions(3)->MeasureProcessCPUTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_patients = bench::demoSize(g_patients);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--patients=", 11) == 0)
            g_patients = std::max(0, std::atoi(argv[i] + 11));
        else
            rest.push_back(argv[i]);
    }
    // The users' password hashes are slow on purpose and made once per process (about half a
    // second, which the tool pays on top): a first fill of one patient makes them, so that
    // the three runs are alike.
    {
        QTemporaryDir dir;
        auto server = server::openOffice(dir.filePath(QStringLiteral("warm.sqlite")));
        server::fillDemo(*server, server::DemoOptions{1, 1, QStringLiteral("DEMO")});
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
