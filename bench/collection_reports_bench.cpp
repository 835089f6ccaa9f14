// Collection reports on the 100,000-patient demo hospital: a year of the detailed over-all
// collection in full (target under 5 s) and a month of the daily charges (target under 2 s).
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/engine/server.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Lays out two collection reports from first to last page and counts the pages. Both benchmarks go
// through pagesOf, which opens the report file anew on each call, so opening, querying and layout
// are all inside the measured time. They share one demo database, which main makes before the
// benchmarks start.
constexpr int kCollectionPatients = 100000;

std::shared_ptr<server::Server> collectionDemo()
{
    // Declared before the server so that it is destroyed after it: the folder is removed once this
    // hold on the database is gone.
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kCollectionPatients);
    return s;
}

QString collectionReportFile(const char* name)
{
    return QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/common/") + QLatin1String(name);
}

QString collectionDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// The values carry no names, so their order must be that of the report's own parameters. The
// report gets a bare pointer to the connection, which the caller keeps alive for the whole call.
int pagesOf(const char* file, server::EmbeddedConnection& c, const std::vector<db::Value>& values)
{
    auto r = report::Report::open(collectionReportFile(file));
    r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
    r->relocateTables();
    r->setParameters(values);
    r->setConnection(&c);
    return r->document()->pageCount();
}

void BM_OverAllCollectionOfAYear(benchmark::State& state)
{
    server::EmbeddedConnection c(collectionDemo());
    // Today is the server's date, and the period starts on 1 January: on 31 March the report
    // covers three months, so times taken at different dates are not comparable.
    const QDate today = collectionDemo()->now().date();
    int pages = 0;
    for (auto _ : state) {
        pages = pagesOf("OverAllCollection.rpt", c,
                        {db::Value(collectionDate(QDate(today.year(), 1, 1))), db::Value(collectionDate(today)), db::Value(QStringLiteral("1")),
                         db::Value(QStringLiteral("KORVANE MEDICAL CENTER")), db::Value(QStringLiteral("12 Rizal Street")),
                         db::Value(QStringLiteral("1"))});
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OverAllCollectionOfAYear)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DailyChargesOfAMonth(benchmark::State& state)
{
    server::EmbeddedConnection c(collectionDemo());
    // The period runs from the first of the current month to today, a single day when today is the
    // 1st.
    const QDate today = collectionDemo()->now().date();
    int pages = 0;
    for (auto _ : state) {
        pages = pagesOf("DailyOPDCharges.rpt", c,
                        {db::Value(QString()), db::Value(QStringLiteral("12 Rizal Street")), db::Value(QString()), db::Value(QString()),
                         db::Value(QStringLiteral("A HEAD")), db::Value(QStringLiteral("Section Head")),
                         db::Value(collectionDate(QDate(today.year(), today.month(), 1))), db::Value(collectionDate(today)),
                         db::Value(QStringLiteral("O")), db::Value(QString())});
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DailyChargesOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    collectionDemo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
