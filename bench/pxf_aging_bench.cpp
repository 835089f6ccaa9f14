// PXF's receivable agings on the 100,000-patient demo hospital: the personal accounts' summary
// of a year up to its first page, as the viewer shows it (target under 3 s), and the detailed
// aging of the largest company laid out in full.
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/server.h"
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

std::unique_ptr<report::Report> openAging(const char* name, const QString& code, const QDate& start, const QDate& end,
                                          db::Connection& c)
{
    auto r = report::Report::open(QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/PXF/") +
                                  QLatin1String(name));
    r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
    r->relocateTables();
    r->setParameters({db::Value(code), db::Value(dateText(start)), db::Value(dateText(end)), db::Value(QStringLiteral("5"))});
    r->setConnection(&c);
    return r;
}

void BM_PersonalAgingSummaryOfAYearFirstPage(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const QDate end = demo()->now().date().addDays(-1);
    int pages = 0;
    for (auto _ : state) {
        auto r = openAging("agingpersonalsummary_PXF.rpt", QString(), end.addYears(-1).addDays(1), end, c);
        const auto first = r->startDocument();
        benchmark::DoNotOptimize(first->pageText(0));
        pages = first->pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PersonalAgingSummaryOfAYearFirstPage)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LargestCompanyAgingDetailed(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const QString company = demo()
                                ->execute(QStringLiteral("Select top 1 AccountNum From Billing..tbVelkMaster Where AccountNum In "
                                                         "(Select AccountNum From Build_File..tbCoCompany) "
                                                         "Group By AccountNum Order By count(*) desc"))
                                .front()
                                .rows()
                                .front()[0]
                                .text();
    const QDate end = demo()->now().date().addDays(-1);
    int pages = 0;
    for (auto _ : state) {
        auto r = openAging("agingcompanyWithPF_PXF.rpt", company, QDate(1990, 1, 1), end, c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_LargestCompanyAgingDetailed)->Unit(benchmark::kMillisecond)->Iterations(2);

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
