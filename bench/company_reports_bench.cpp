// Company reports on the 100,000-patient demo hospital: the aging recompute of the company with
// the most patients (target under 2 s) and the overall statement of account of every company,
// laid out in full (target under 10 s), and its first page (target under 300 ms).
#include "companies/company_reports.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/demo/demo.h"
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

QString dateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

void BM_AgingRecomputeLargestCompany(benchmark::State& state)
{
    server::Server& s = *demo();
    const QString account = s.execute(QStringLiteral("Select top 1 V.AccountNum From Billing..tbVelkMaster V "
                                                     "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                                                     "Group By V.AccountNum Order By count(*) Desc"))
                                .front().rows().front()[0].text();
    server::EmbeddedConnection c(demo());
    const QDate today = s.now().date();
    for (auto _ : state)
        companies::recomputeAging(c, dateText(today.addMonths(-18)), dateText(today), account);
    state.counters["accounts"] =
        s.execute(QStringLiteral("Select count(*) From Billing..tbVelkMaster Where AccountNum = '%1'").arg(account)).front().rows().front()[0].toDouble();
    state.counters["aging rows"] =
        s.execute(QStringLiteral("Select count(*) From Billing..tbVelkRepAging Where AccountNum = '%1'").arg(account)).front().rows().front()[0].toDouble();
}
BENCHMARK(BM_AgingRecomputeLargestCompany)->Unit(benchmark::kMillisecond)->Iterations(3);

std::unique_ptr<report::Report> overallStatement(db::Connection& c)
{
    const QString file = QStringLiteral(TALMERON_BENCH_SOURCE_DIR)
        + QStringLiteral("/../reports/files/common/OverAllStatementOfAccount.rpt");
    const QDate today = demo()->now().date();
    auto r = report::Report::open(file);
    r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
    r->relocateTables();
    r->setParameters({db::Value(QString()), db::Value(QStringLiteral("12 Rizal Street")), db::Value(dateText(today.addYears(-3))),
                      db::Value(dateText(today)), db::Value(QStringLiteral("ANA CRUZ")), db::Value(QStringLiteral("HEAD")),
                      db::Value(QString()), db::Value(QString()), db::Value(QStringLiteral("A")),
                      db::Value(QStringLiteral("KORVANE MEDICAL CENTER"))});
    r->setConnection(&c);
    return r;
}

// Every page, as printing and exports take it (read whole).
void BM_OverallStatementAllCompanies(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    int pages = 0;
    for (auto _ : state) {
        auto r = overallStatement(c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OverallStatementAllCompanies)->Unit(benchmark::kMillisecond)->Iterations(2);

// What the viewer waits for before it shows the first page (target under 300 ms): the report
// is read a company at a time.
void BM_OverallStatementFirstPage(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    int ready = 0;
    for (auto _ : state) {
        auto r = overallStatement(c);
        ready = r->startDocument()->finishedPages();
        benchmark::DoNotOptimize(ready);
    }
    state.counters["pages ready"] = ready;
}
BENCHMARK(BM_OverallStatementFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every page read a company at a time, as the viewer goes on reading after the first.
void BM_OverallStatementInParts(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    int pages = 0;
    for (auto _ : state) {
        auto r = overallStatement(c);
        auto doc = r->startDocument();
        while (r->layoutMore()) {
        }
        pages = doc->pageCount();
        benchmark::DoNotOptimize(pages);
        if (state.iterations() == 0) {
            // Read in parts, the report must print what it prints read whole (1: it does).
            state.PauseTiming();
            const auto whole = overallStatement(c)->document();
            bool same = whole->pageCount() == doc->pageCount();
            for (int p = 0; same && p < doc->pageCount(); ++p)
                same = whole->pageText(p) == doc->pageText(p);
            state.counters["same as whole"] = same ? 1 : 0;
            state.ResumeTiming();
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OverallStatementInParts)->Unit(benchmark::kMillisecond)->Iterations(2);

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
