// The imaging commission run on the 100,000-patient demo hospital: a month's X-ray exams still
// without commission (the run's second step, target 300 ms), and the account status of every
// admission of that month's grid (its third step, target under 2 ms an admission on average).
#include "app/modvelk.h"
#include "dataaccess/search_procedures.h"
#include "demo_database.h"
#include "doctors/account_status.h"
#include "doctors/commission_run.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPatients = 100000;

std::shared_ptr<server::Server> demo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

// The DEMO user logged in on the demo, as the program's one connection.
struct Session {
    Session()
        : opener([](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              return std::make_unique<server::EmbeddedConnection>(demo());
          })
    {
        user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        ModVELK::CurrentUser = &user;
        const QDate today = demo()->now().date();
        std::tie(first, last) = doctors::commission::previousMonth(today);
    }
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
    QDate first, last;
};

Session& session()
{
    static Session s;
    return s;
}

void BM_CommissionMonthSelection(benchmark::State& state)
{
    Session& s = session();
    doctors::commission::Run run;
    size_t rows = 0;
    for (auto _ : state)
        rows = run.select(s.first, s.last, 0).rows().size();
    state.counters["exams"] = double(rows);
}

void BM_CommissionAccountStatusPerAdmission(benchmark::State& state)
{
    Session& s = session();
    doctors::commission::Run run;
    const db::Recordset grid = run.select(s.first, s.last, 0);
    QStringList admissions;
    for (const auto& row : grid.rows())
        admissions << row[0].text();
    doctors::clsAccountStatus status;
    for (auto _ : state)
        for (const QString& a : admissions)
            benchmark::DoNotOptimize(status.ComputeDebitCreditAndBalance(a));
    state.counters["admissions"] = double(admissions.size());
    state.counters["per admission"] =
        benchmark::Counter(double(admissions.size()) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_CommissionMonthSelection)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CommissionAccountStatusPerAdmission)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
