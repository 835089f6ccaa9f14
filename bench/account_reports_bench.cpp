// Account reports on the 100,000-patient demo hospital: the server's preparation of the summary of
// unpaid bills for every account (target under 3 s), that summary's report laid out whole and up to
// its first page (target under 1 s), and a year of the receivables summary in full (target under 5 s).
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/engine/server.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPatients = 100000;

// The first call opens the copy and later calls share it, so all benchmarks work on the same
// server. The directory is declared before the server and so destroyed after it: the server lets
// go of its files before they are removed.
std::shared_ptr<server::Server> demo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

// The path starts from a source directory fixed at build time, so the benchmarks need the source
// tree on the machine they run on.
QString reportFile(const char* name)
{
    return QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/common/") + QLatin1String(name);
}

QString dateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

void BM_PrepareUnpaidBillsEveryAccount(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    for (auto _ : state)
        c.execute(QStringLiteral("Billing..sp_Velk_RepUnpaidBills '', 'A'"));
    // Counted after the timed loop and on the same connection, because the rows are picked by
    // connection ID; another connection would count its own.
    state.counters["rows"] = c.open(QStringLiteral("Select count(*) From Billing..tbVelkRepUnpaidBills Where ConnectionID = "
                                                   "Billing.dbo.fnVelkConnectionID()"))
                                 .field(0)
                                 .toDouble();
}
// A fixed number of runs replaces the library's own choice, which would repeat until a minimum
// time is reached.
BENCHMARK(BM_PrepareUnpaidBillsEveryAccount)->Unit(benchmark::kMillisecond)->Iterations(3);

std::unique_ptr<report::Report> unpaidBills(server::EmbeddedConnection& c)
{
    auto r = report::Report::open(reportFile("UnpaidBills.rpt"));
    r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
    r->relocateTables();
    r->setParameters({db::Value(QStringLiteral("12 Rizal Street")), db::Value(QStringLiteral("ANA CRUZ")), db::Value(QString()),
                      db::Value(QStringLiteral("HEAD")), db::Value(QString()), db::Value(0.02), db::Value(QStringLiteral("A CLERK"))});
    // The report receives a pointer, so the connection must outlive it; both callers create theirs
    // before the loop.
    r->setConnection(&c);
    return r;
}

void BM_UnpaidBillsReport(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    // Run once outside the timed loop, on the connection the report will read from, so only the
    // report itself is measured.
    c.execute(QStringLiteral("Billing..sp_Velk_RepUnpaidBills '', 'A'"));
    int pages = 0;
    for (auto _ : state) {
        // Each round opens the report file afresh, so the time covers opening as well as the full
        // layout.
        pages = unpaidBills(c)->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_UnpaidBillsReport)->Unit(benchmark::kMillisecond)->Iterations(2);

// What the viewer waits for before it shows the first page (target under 1 s): the summary is
// read an account at a time.
void BM_UnpaidBillsFirstPage(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    c.execute(QStringLiteral("Billing..sp_Velk_RepUnpaidBills '', 'A'"));
    int ready = 0;
    for (auto _ : state) {
        // startDocument returns before the whole layout has to be done; finishedPages tells how
        // many pages were ready at that moment.
        ready = unpaidBills(c)->startDocument()->finishedPages();
        benchmark::DoNotOptimize(ready);
    }
    state.counters["pages ready"] = ready;
}
BENCHMARK(BM_UnpaidBillsFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReceivablesSummaryOfAYear(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    // The year ends on the server's date, not this machine's. From 02/29, addYears(-1) gives
    // 02/28.
    const QDate today = demo()->now().date();
    int pages = 0;
    for (auto _ : state) {
        auto r = report::Report::open(reportFile("AccountsReceivableDetail.rpt"));
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
        r->relocateTables();
        r->setParameters({db::Value(dateText(today.addYears(-1))), db::Value(dateText(today)), db::Value(QString()),
                          db::Value(QStringLiteral("12 Rizal Street")), db::Value(std::int16_t(3))});
        r->setConnection(&c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReceivablesSummaryOfAYear)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

// The offscreen platform is chosen first, because Qt loads its platform plugin while
// QGuiApplication is constructed. demo() then opens the database before any benchmark starts.
int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    demo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
