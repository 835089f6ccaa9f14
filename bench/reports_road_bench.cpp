// The first page of each report of the reports road, as the viewer waits for it, over the last
// year of the 100,000-patient demo hospital (target: each under 2 s): the unallocated receipts,
// the transmittals' summary, the aging summary, one doctor's charges, the company payments per
// receipt and the schedule of discounts. The viewer reads the rest of a report in parts while
// the first page is shown; "pages ready" is how many pages it had then.
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

// Times how soon a report can show its first page, for six reports that differ only in their file
// and parameter values. Each benchmark hands firstPage() a file name and a function that turns the
// start and end of the year into the report's values. firstPage() calls that function once, then
// in every round opens the report anew, starts its document and asks for the text of page 0. All
// of them read the one server that roadDemo() keeps open, which main opens before the library
// starts.
constexpr int kRoadPatients = 100000;

std::shared_ptr<server::Server> roadDemo()
{
    // The server must be closed before its folder is removed, and reverse destruction of statics
    // gives that order.
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kRoadPatients);
    return s;
}

QString roadDay(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

QString roadReportFile(const QString& name)
{
    // Built from a source folder fixed at compile time, so the reports are found whatever the
    // working directory is.
    return QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/common/") + name;
}

// The report's values for the year up to the demo's today.
using RoadValues = std::function<std::vector<db::Value>(const QString& start, const QString& end)>;

// The values must follow the order in which the report file declares its parameters, since they
// are passed by position and not by name.
void firstPage(benchmark::State& state, const QString& file, const RoadValues& values)
{
    server::EmbeddedConnection c(roadDemo());
    const QDate today = roadDemo()->now().date();
    // Made once, outside the timing. If the demo's today is 15 March 2024, the function gets
    // 03/15/2023 and 03/15/2024 as text.
    const std::vector<db::Value> v = values(roadDay(today.addYears(-1)), roadDay(today));
    int ready = 0;
    for (auto _ : state) {
        auto r = report::Report::open(roadReportFile(file));
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
        r->relocateTables();
        r->setParameters(v);
        r->setConnection(&c);
        // startDocument() is used instead of document() so that the round can go on while later
        // pages are still to come, as in the viewer.
        auto doc = r->startDocument();
        // Taken before pageText(0) asks for anything, so it tells how far the layout had come when
        // startDocument() returned. The counter keeps the last round's figure.
        ready = doc->finishedPages();
        benchmark::DoNotOptimize(doc->pageText(0));
    }
    state.counters["pages ready"] = ready;
}

// The same name and address that firstPage() sets as headings; some reports also take them as
// parameters.
const db::Value kName(QStringLiteral("KORVANE MEDICAL CENTER")), kAddress(QStringLiteral("12 Rizal Street"));

void BM_UnallocatedPaymentsFirstPage(benchmark::State& state)
{
    firstPage(state, QStringLiteral("UnallocatedPayments.rpt"),
              [](const QString& s, const QString& e) { return std::vector<db::Value>{db::Value(s), db::Value(e)}; });
}
BENCHMARK(BM_UnallocatedPaymentsFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EndorsementSummaryFirstPage(benchmark::State& state)
{
    firstPage(state, QStringLiteral("EndorsementSummary.rpt"), [](const QString& s, const QString& e) {
        return std::vector<db::Value>{db::Value(s), db::Value(e), db::Value(QString())};
    });
}
BENCHMARK(BM_EndorsementSummaryFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AgingSummaryFirstPage(benchmark::State& state)
{
    firstPage(state, QStringLiteral("AgingSummary_Ver2.rpt"), [](const QString& s, const QString& e) {
        // The end carries a time, as in 03/15/2024 23:59:59.99, because a bare date compared as a
        // date and time means midnight at its start and would leave out that day's later entries.
        return std::vector<db::Value>{db::Value(s), db::Value(e + QStringLiteral(" 23:59:59.99")), kAddress, db::Value(QString()),
                                      db::Value(QString()), db::Value(QStringLiteral("0")), db::Value(QStringLiteral("0")),
                                      db::Value(QStringLiteral("DEMO"))};
    });
}
BENCHMARK(BM_AgingSummaryFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DoctorsChargesFirstPage(benchmark::State& state)
{
    // Looked up before the timed loop, so its cost stays out of the result. The lambda holds a
    // copy of the ID, and taking the smallest one gives the same doctor on each run over the same
    // data.
    const QString doctor = roadDemo()->execute(QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor")).front().rows().front()[0].text();
    firstPage(state, QStringLiteral("DoctorsReport.rpt"), [doctor](const QString& s, const QString& e) {
        return std::vector<db::Value>{db::Value(doctor), db::Value(s), db::Value(e), kName, kAddress};
    });
}
BENCHMARK(BM_DoctorsChargesFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompanyPaymentPerReceiptFirstPage(benchmark::State& state)
{
    firstPage(state, QStringLiteral("CompanyPaymentBreakdwon_Summary.rpt"), [](const QString& s, const QString& e) {
        // This report takes the address without the name, unlike the doctor's charges and the
        // schedule of discounts, which take both.
        return std::vector<db::Value>{db::Value(s), db::Value(e), db::Value(QString()), kAddress};
    });
}
BENCHMARK(BM_CompanyPaymentPerReceiptFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScheduleOfDiscountsFirstPage(benchmark::State& state)
{
    firstPage(state, QStringLiteral("ScheduleofDiscounts.rpt"), [](const QString& s, const QString& e) {
        return std::vector<db::Value>{db::Value(s), db::Value(e), db::Value(QStringLiteral("ALL")), kName, kAddress};
    });
}
BENCHMARK(BM_ScheduleOfDiscountsFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    // Opens the demo once up front, so no benchmark is the one that waits for it; later calls
    // return the same server. It comes before the command line is read, so even a run that filters
    // out every benchmark pays for it.
    roadDemo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
