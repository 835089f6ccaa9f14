// The doctors' fee disbursement desk on the 100,000-patient demo hospital: a month's card list as
// the desk reads it into its grid (target under 200 ms), and a month's summary of the in-patients'
// fees laid out in full (target under 1 s).
#include "demo_database.h"
#include "doctors/disbursement_reports.h"
#include "doctors/fee_lists.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/server/engine/server.h"
#include <QFileInfo>
#include <QGuiApplication>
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

// The last whole month before the demo's today: its fees are not posted yet.
std::pair<QDate, QDate> lastMonth()
{
    const QDate today = demo()->now().date();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addMonths(1).addDays(-1)};
}

void BM_MonthCardList(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const auto [start, end] = lastMonth();
    size_t rows = 0;
    for (auto _ : state) {
        rows = doctors::readFeeList(c, doctors::FeeList::Card, start, end, false).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_MonthCardList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MonthSummaryLayout(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const auto [start, end] = lastMonth();
    doctors::DisbursementOptions o;
    o.mode = 2;
    o.start = start;
    o.end = end;
    o.copy = doctors::CopyChoice::All;
    o.hospitalName = QStringLiteral("KORVANE MEDICAL CENTER");
    o.hospitalAddress = QStringLiteral("12 Rizal Street");
    o.userName = QStringLiteral("ANA CRUZ");
    const auto view = doctors::disbursementReport(doctors::DisbursementView::DetailsSummary, o);
    // The site's report folder the build lays beside the program.
    const QString file = QStringLiteral(TALMERON_BENCH_DIR "/../REPORTS_KTV/") + view->file;
    int pages = 0;
    for (auto _ : state) {
        auto r = report::Report::open(file);
        r->setHeadings(o.hospitalName, o.hospitalAddress);
        r->relocateTables();
        r->setParameters(view->values);
        r->setConnection(&c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_MonthSummaryLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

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
