// The report dialog's per-day walk and the census on the 100,000-patient demo hospital: the
// detailed receivable discharges of a 31-day month, one report per day printed to a PDF file
// (target: the month within 10 s, each day within 300 ms), and the monthly census of a year
// laid out in full (target: within 3 s).
#include "demo_database.h"
#include "platform/report/report.h"
#include "platform/server/engine/server.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>

namespace {

constexpr int kPatients = 100000;

std::shared_ptr<server::Server> walkDemo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

QString mdy(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

std::unique_ptr<report::Report> openFile(const char* name, const std::vector<db::Value>& values, db::Connection& c)
{
    auto r = report::Report::open(QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/common/")
                                  + QLatin1String(name));
    r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
    r->relocateTables();
    r->setParameters(values);
    r->setConnection(&c);
    return r;
}

// The last full month before the demo's today: 31 days when it has them.
QDate monthStart()
{
    const QDate today = walkDemo()->now().date();
    QDate first(today.year(), today.month(), 1);
    do
        first = first.addMonths(-1);
    while (first.daysInMonth() != 31);
    return first;
}

void BM_DischargesWalkOfAMonthToPdf(benchmark::State& state)
{
    server::EmbeddedConnection c(walkDemo());
    QTemporaryDir out;
    const QDate first = monthStart();
    qint64 slowest = 0, laidOut = 0;
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        laidOut = 0;
        for (QDate day = first; day <= first.addDays(first.daysInMonth() - 1); day = day.addDays(1)) {
            QElapsedTimer t;
            t.start();
            auto r = openFile("ReceivableDischarges_CutOff.rpt", {db::Value(mdy(day)), db::Value(mdy(day))}, c);
            pages += r->document()->pageCount();
            laidOut += t.elapsed();
            QPdfWriter pdf(out.filePath(mdy(day).replace(u'/', u'-') + QStringLiteral(".pdf")));
            r->print(pdf);
            slowest = std::max(slowest, t.elapsed());
        }
    }
    state.counters["days"] = first.daysInMonth();
    state.counters["pages"] = pages;
    state.counters["slowest_day_ms"] = double(slowest);
    state.counters["layout_ms"] = double(laidOut); // the statements and the pages, before printing
}
BENCHMARK(BM_DischargesWalkOfAMonthToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MonthlyCensusOfAYear(benchmark::State& state)
{
    server::EmbeddedConnection c(walkDemo());
    const QDate end = walkDemo()->now().date();
    int pages = 0;
    for (auto _ : state) {
        auto r = openFile("MonthlyCensus.rpt", {db::Value(mdy(end.addYears(-1).addDays(1))), db::Value(mdy(end)),
                                                db::Value(QStringLiteral("12 Rizal Street"))},
                          c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_MonthlyCensusOfAYear)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    walkDemo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
