// The doctors' reports of the medical-fee dialog on the 100,000-patient demo hospital: a month's
// medical-fee collection run (the repeat check and save, rolled back afterwards) with its
// report's first page, and a month's doctors' charges, each within 1 s; a year's PF receivables
// laid out in full within 3 s.
#include "demo_database.h"
#include "doctors/medical_fee_run.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "platform/server/engine/server.h"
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

// The last whole month before the demo's today: the demo's own runs leave it free.
std::pair<QDate, QDate> lastMonth()
{
    const QDate today = demo()->now().date();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addMonths(1).addDays(-1)};
}

doctors::medicalfee::Boxes boxes(const QString& type, const QDate& start, const QDate& end)
{
    doctors::medicalfee::Boxes b;
    b.reportType = type;
    b.start = start;
    b.end = end;
    b.hospitalName = QStringLiteral("KORVANE MEDICAL CENTER");
    b.hospitalAddress = QStringLiteral("12 Rizal Street");
    return b;
}

// The report's pages as the viewer first shows them.
int firstPages(server::EmbeddedConnection& c, const doctors::medicalfee::ReportCall& call)
{
    auto r = report::Report::open(QStringLiteral(TALMERON_BENCH_DIR "/../REPORTS_DEMO/") + call.file);
    r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
    r->relocateTables();
    r->setParameters(call.values);
    r->setConnection(&c);
    return r->startDocument()->pageCount();
}

void BM_MonthMedicalFeeRunFirstPage(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const auto [start, end] = lastMonth();
    int pages = 0;
    for (auto _ : state) {
        db::Transaction tx(c); // rolled back: every iteration is a new run of the same month
        const auto saved = doctors::medicalfee::save(c, QStringLiteral("NEW"), QStringLiteral("ALL"), start, end, QString());
        doctors::medicalfee::RunValues run;
        run.userCode = QStringLiteral("ALL");
        run.controlNo = saved.controlNo;
        pages = firstPages(c, *doctors::medicalfee::reportFor(boxes(QStringLiteral("Medical Fee Collection"), start, end), run));
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_MonthMedicalFeeRunFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MonthDoctorsReportFirstPage(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const auto [start, end] = lastMonth();
    auto b = boxes(QStringLiteral("Doctors Report"), start, end);
    b.withBalances = state.range(0) != 0;
    int pages = 0;
    for (auto _ : state) {
        pages = firstPages(c, *doctors::medicalfee::reportFor(b));
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_MonthDoctorsReportFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_YearPFARLayout(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const QDate end = lastMonth().second;
    const auto call = *doctors::medicalfee::reportFor(boxes(QStringLiteral("PF AR Report"), end.addYears(-1).addDays(1), end));
    int pages = 0;
    for (auto _ : state) {
        auto r = report::Report::open(QStringLiteral(TALMERON_BENCH_DIR "/../REPORTS_DEMO/") + call.file);
        r->relocateTables();
        r->setParameters(call.values);
        r->setConnection(&c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_YearPFARLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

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
