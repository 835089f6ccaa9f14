// The aging dialog's reports on the 100,000-patient demo hospital: the first page of each, as the
// viewer waits for it (target: under 2 s), with the file and the values the dialog gives for its
// boxes: the last year of every account, the detail aging also over 18 months, and the largest
// company alone. The dialog runs no procedure before these reports. "pages ready" is how many
// whole pages the viewer had when it showed the first; the rest is read while it is shown.
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/engine/server.h"
#include "reports/period/aging_catalogue.h"
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kAgingPatients = 100000;

std::shared_ptr<server::Server> agingDemo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kAgingPatients);
    return s;
}

// The company with the most admissions of the hospital.
QString largestCompany()
{
    static const QString code = agingDemo()
                                    ->execute(QStringLiteral("Select top 1 AccountNum From Billing..tbVelkMaster Where AccountNum In "
                                                             "(Select AccountNum From Build_File..tbCoCompany) "
                                                             "Group By AccountNum Order By count(*) desc"))
                                    .front()
                                    .rows()
                                    .front()[0]
                                    .text()
                                    .trimmed();
    return code;
}

enum class Scope { Everyone, LargestCompany };

struct AgingRun {
    const char* title;
    const char* site;
    bool newFormat, withPF;
    int months;
    Scope scope;
};

// The dialog's choice of file and values for these boxes, the period ending today.
period::AgingReport dialogReport(const AgingRun& run)
{
    const QDate today = agingDemo()->now().date();
    period::AgingChoices c;
    c.reportType = QLatin1String(run.title);
    c.site = QLatin1String(run.site);
    c.start = today.addMonths(-run.months);
    c.end = today;
    c.companyCode = run.scope == Scope::LargestCompany ? largestCompany() : QString();
    c.newFormat = run.newFormat;
    c.withPF = run.withPF;
    c.address = QStringLiteral("12 Rizal Street");
    c.userCode = QStringLiteral("DEMO");
    c.userName = QStringLiteral("DEMO USER");
    return period::agingReport(c);
}

QString siteFile(const AgingRun& run, const QString& file)
{
    const QString folder = QLatin1String(run.site) == QLatin1String("VEQ") ? QStringLiteral("VEQ") : QStringLiteral("common");
    return QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/") + folder + QLatin1Char('/') + file;
}

void firstAgingPage(benchmark::State& state, const AgingRun& run)
{
    server::EmbeddedConnection c(agingDemo());
    const period::AgingReport report = dialogReport(run);
    int ready = 0;
    for (auto _ : state) {
        auto r = report::Report::open(siteFile(run, report.file));
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
        r->relocateTables();
        r->setParameters(report.values);
        r->setConnection(&c);
        auto doc = r->startDocument();
        ready = doc->finishedPages();
        benchmark::DoNotOptimize(doc->pageText(0));
    }
    state.SetLabel(report.file.toStdString());
    state.counters["pages ready"] = ready;
}

constexpr const char* kDetail = "Aging - Detail Report";
constexpr const char* kSummary = "Aging - Summary Report";
constexpr const char* kByAge = "Receivable Schedule by Age";

// The files the dialog opens, each over a year of every account.
const AgingRun kYear[] = {
    {kDetail, "DEMO", false, false, 12, Scope::Everyone}, // Aging_Ver2.rpt
    {kDetail, "DEMO", true, false, 12, Scope::Everyone},  // AgingWAdd_Ver2.rpt
    {kDetail, "DEMO", false, true, 12, Scope::Everyone},  // Aging_PF_Ver2.rpt
    {kDetail, "DEMO", true, true, 12, Scope::Everyone},   // Aging_WAdd_Ver2_PFNew.rpt
    {kSummary, "DEMO", true, false, 12, Scope::Everyone}, // AgingSummary_Ver2.rpt
    {kSummary, "DEMO", true, true, 12, Scope::Everyone},  // AgingSummary_PF_Ver2.rpt
    {kByAge, "DEMO", true, false, 12, Scope::Everyone},   // AgingByYear.rpt
    {kDetail, "VEQ", true, false, 12, Scope::Everyone},   // VEQ/Aging.rpt
    {kSummary, "VEQ", true, false, 12, Scope::Everyone},  // VEQ/AgingSummary.rpt
};

void BM_AgingFirstPageOfAYear(benchmark::State& state) { firstAgingPage(state, kYear[state.range(0)]); }
BENCHMARK(BM_AgingFirstPageOfAYear)->DenseRange(0, static_cast<int>(std::size(kYear)) - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The detail agings over 18 months.
const AgingRun kLonger[] = {
    {kDetail, "DEMO", false, false, 18, Scope::Everyone},
    {kDetail, "DEMO", true, false, 18, Scope::Everyone},
};

void BM_AgingFirstPageOf18Months(benchmark::State& state) { firstAgingPage(state, kLonger[state.range(0)]); }
BENCHMARK(BM_AgingFirstPageOf18Months)->DenseRange(0, static_cast<int>(std::size(kLonger)) - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest company alone over a year.
const AgingRun kOneCompany[] = {
    {kDetail, "DEMO", false, false, 12, Scope::LargestCompany},
    {kDetail, "DEMO", true, false, 12, Scope::LargestCompany},
    {kSummary, "DEMO", true, false, 12, Scope::LargestCompany},
    {kByAge, "DEMO", true, false, 12, Scope::LargestCompany},
    {kDetail, "VEQ", true, false, 12, Scope::LargestCompany},
};

void BM_AgingFirstPageOfTheLargestCompany(benchmark::State& state) { firstAgingPage(state, kOneCompany[state.range(0)]); }
BENCHMARK(BM_AgingFirstPageOfTheLargestCompany)
    ->DenseRange(0, static_cast<int>(std::size(kOneCompany)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    agingDemo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
