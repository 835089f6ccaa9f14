// Listings of a month's transactions on the 100,000-patient demo hospital: the list of posted
// transactions of every user and department up to its first page (target under 1 s) and whole,
// and the transaction report by revenue of every company account, whole.
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/engine/server.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times two listings of the last whole month on a shared in-process copy of the demo database.
// Each pass opens a fresh report, sets its parameters and connection, and then asks for its pages.
// postedTransactions prepares one report for two benchmarks, which differ in whether they call
// startDocument() or document(). The period comes from the demo server's date through lastMonth,
// so both listings cover the same days.
constexpr int kPatients = 100000;

// The folder is declared before the server pointer so that it is destroyed after it; the other
// order would remove the files while the server is still held.
std::shared_ptr<server::Server> demo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

QString reportFile(const char* name)
{
    return QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/common/") + QLatin1String(name);
}

QString dateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// The last whole month before the demo's today.
std::pair<QDate, QDate> lastMonth()
{
    const QDate today = demo()->now().date();
    // Going to the first of the month before stepping back avoids any clipping of the day. From
    // 01/10/2024 this gives 12/01/2023.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    // The last day is the day before the next month starts, which gets month lengths and leap
    // years right: 02/01/2024 leads to 03/01/2024 and then to 02/29/2024.
    return {first, first.addMonths(1).addDays(-1)};
}

// The caller owns the report but has to keep the connection alive for as long as the report is
// used.
std::unique_ptr<report::Report> postedTransactions(server::EmbeddedConnection& c)
{
    const auto [first, last] = lastMonth();
    auto r = report::Report::open(reportFile("PostedTransactions.rpt"));
    r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
    r->relocateTables();
    r->setParameters({db::Value(dateText(first)), db::Value(dateText(last)), db::Value(QString()), db::Value(QString()),
                      db::Value(QStringLiteral("A")), db::Value(QStringLiteral("12 Rizal Street")), db::Value(QString())});
    r->setConnection(&c);
    return r;
}

// What the viewer waits for before it shows the first page.
void BM_PostedTransactionsFirstPage(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    int ready = 0;
    for (auto _ : state) {
        // The report is a temporary that lives to the end of this statement, so the count is read
        // while it still exists. Keeping only the document for later use would let the report go
        // first.
        ready = postedTransactions(c)->startDocument()->finishedPages();
        benchmark::DoNotOptimize(ready);
    }
    state.counters["pages ready"] = ready;
}
BENCHMARK(BM_PostedTransactionsFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PostedTransactionsWhole(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    int pages = 0;
    for (auto _ : state) {
        pages = postedTransactions(c)->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PostedTransactionsWhole)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TransactionReportByRevenueWhole(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const auto [first, last] = lastMonth();
    int pages = 0;
    for (auto _ : state) {
        auto r = report::Report::open(reportFile("TransactionReportbyRevenue.rpt"));
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
        r->relocateTables();
        const db::Value begin(dateText(first)), end(dateText(last)), flag(QStringLiteral("N"));
        const db::Value none = db::Value(QString());
        r->setParameters({begin, end, db::Value(QStringLiteral("12 Rizal Street")), flag, none, none, none, none});
        // The subreport takes its own five values, not the report's eight. Period and flag are the
        // same variables in both, so the summary can't drift from the listing.
        r->openSubreport(QStringLiteral("Summary")).setParameters({begin, end, flag, none, none});
        r->setConnection(&c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_TransactionReportByRevenueWhole)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, whose construction picks the Qt platform.
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    demo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
