// The data layer's reads on the 100,000-patient demo hospital: one round trip each, with demo
// arguments, and the list members over the whole file (the companies, the doctors, a patient's
// receivable admissions, the lines of the admission with the most lines).
#include "app/modvelk.h"
#include "demo_database.h"
#include "dataaccess/search_procedures.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

// The size asked for. demoFile passes it through demoSize, so a positive TALMERON_BENCH_PATIENTS
// replaces it.
constexpr int kPatients = 100000;

// Opened at the first call and shared by every benchmark here. The folder is declared before the
// server, so at exit this reference to the server goes before the folder is removed.
std::shared_ptr<server::Server> demo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

// The first column of the first row of the first result set, as text. The statement must yield at
// least one row, since nothing here checks for an empty result.
QString scalar(const QString& sql)
{
    return demo()->execute(sql).front().rows().front()[0].text();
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
    }
    // Members are built in this order and destroyed in reverse, so the opener is in place before
    // the user exists and outlasts it. CurrentUser keeps the address of `user`, so a Session must
    // stay where it was built.
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
};

// The session is static: the benchmarks that come through here share one login, made before the
// loop and so not timed.
void run(benchmark::State& state, const std::function<dataaccess::SharedRecordset&()>& member)
{
    static Session session;
    int rows = 0;
    for (auto _ : state) {
        // The member returns a reference to a recordset it shares, so the rows are counted while
        // it is open and it is closed before the next call.
        dataaccess::SharedRecordset& rs = member();
        rows = rs.recordCount();
        rs.close();
    }
    state.counters["rows"] = rows;
}

dataaccess::clsSearchProcedures& s()
{
    return ModVELK::SearchProcedures();
}

// The query runs at the first call only; later iterations get the kept id. Admissions with 12, 40
// and 7 lines would give the one with 40.
QString longest()
{
    static const QString id = scalar(QStringLiteral("Select top 1 IDNum From Billing..tbVelkTransactions Group By IDNum Order By count(*) Desc"));
    return id;
}

QString patient()
{
    static const QString hosp = scalar(QStringLiteral("Select top 1 HospNum From Billing..tbVelkMaster Order By IDNum"));
    return hosp;
}

void BM_Accounts(benchmark::State& st) { run(st, []() -> dataaccess::SharedRecordset& { return s().Accounts(QString(), 3); }); }
void BM_Doctors(benchmark::State& st) { run(st, []() -> dataaccess::SharedRecordset& { return s().Doctors(); }); }
void BM_AdmissionReceivable(benchmark::State& st)
{
    run(st, []() -> dataaccess::SharedRecordset& { return s().Admission_Receivable(patient(), QString(), QString(), QStringLiteral("1")); });
}
void BM_TransactionsVaryingSort(benchmark::State& st)
{
    run(st, []() -> dataaccess::SharedRecordset& { return s().Transactions_Varying_Sort(longest(), 2); });
}
void BM_MasterFile(benchmark::State& st)
{
    run(st, []() -> dataaccess::SharedRecordset& { return s().Master_File(patient(), QString(), 1); });
}
void BM_ReceivableSummary(benchmark::State& st)
{
    run(st, []() -> dataaccess::SharedRecordset& { return s().Receivable_Summary(QString(), patient(), QString(), QString()); });
}
void BM_ChargesUnderRevenueCenter(benchmark::State& st)
{
    run(st, []() -> dataaccess::SharedRecordset& { return s().Charges_Under_Revenue_Center(longest(), QStringLiteral("LB"), 0); });
}
// This member yields a value and no recordset to count and close, so it cannot go through run. It
// makes a Session of its own, and CurrentUser points to that one from then on.
void BM_ReceivableTotal(benchmark::State& st)
{
    static Session session;
    for (auto _ : st)
        benchmark::DoNotOptimize(s().Receivable_Total(longest()));
}
BENCHMARK(BM_Accounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Doctors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdmissionReceivable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransactionsVaryingSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MasterFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceivableSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargesUnderRevenueCenter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceivableTotal)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QCoreApplication app(argc, argv);
    // Takes the benchmark library's own flags out of argc and argv before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
