// PXF's receivable agings on the 100,000-patient demo hospital: the personal accounts' summary
// of a year up to its first page, as the viewer shows it (target under 3 s), and the detailed
// aging of the largest company laid out in full. The "first page" entries go through every one
// of the 36 files up to its first page (target under 2 s): the personal accounts of a year, the
// company with the most accounts and the business class with the most accounts since 1990.
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/engine/server.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QStringList>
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
    const QString company = bench::largestCompany(*demo());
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


QString largestOf(const char* select)
{
    return demo()->execute(QLatin1String(select)).front().rows().front()[0].text();
}

// One file up to its first page; "pages ready" is how many pages the viewer had then.
void agingFirstPage(benchmark::State& state, const QString& file, const QString& code, const QDate& start)
{
    server::EmbeddedConnection c(demo());
    const QDate end = demo()->now().date().addDays(-1);
    int ready = 0;
    for (auto _ : state) {
        auto r = openAging(file.toLatin1().constData(), code, start.isValid() ? start : end.addYears(-1).addDays(1), end, c);
        const auto first = r->startDocument();
        benchmark::DoNotOptimize(first->pageText(0));
        ready = first->finishedPages();
    }
    state.counters["pages ready"] = ready;
}

// Every file of the template's choices: scope × layout × side × fees.
void registerEveryAgingFile()
{
    const char* const scopes[] = {"personal", "company", "specification"};
    for (const char* scope : scopes)
        for (const char* layout : {"", "summary"})
            for (const char* side : {"", "debitonly", "creditonly"})
                for (const char* pf : {"", "WithPF"}) {
                    const QString file = QStringLiteral("aging%1%2%3%4_PXF.rpt").arg(QLatin1String(scope), QLatin1String(layout),
                                                                                       QLatin1String(side), QLatin1String(pf));
                    const QString name = QStringLiteral("BM_FirstPage/") + file;
                    const QString which = QLatin1String(scope);
                    benchmark::RegisterBenchmark(name.toStdString().c_str(), [file, which](benchmark::State& state) {
                        if (which == QLatin1String("personal"))
                            agingFirstPage(state, file, QString(), QDate());
                        else if (which == QLatin1String("company"))
                            agingFirstPage(state, file,
                                           bench::largestCompany(*demo()),
                                           QDate(1990, 1, 1));
                        else
                            agingFirstPage(state, file,
                                           largestOf("Select top 1 C.Class From Billing..tbVelkMaster V Join Build_File..tbCoCompany C "
                                                     "On C.AccountNum = V.AccountNum Group By C.Class Order By count(*) desc"),
                                           QDate(1990, 1, 1));
                    })->Unit(benchmark::kMillisecond)->Iterations(2);
                }
}

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    demo();
    registerEveryAgingFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
