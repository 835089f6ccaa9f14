// Posting and the bank's file on the 100,000-patient demo hospital: a month's in-patient posting
// with its period record (target under 1 s, rolled back after each run so every run posts the same
// month), and the bank's preparation with the text export of its file (target under 1 s).
#include "demo_database.h"
#include "doctors/disbursement_exports.h"
#include "doctors/disbursement_posting.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "platform/server/engine/server.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPatients = 100000;

std::shared_ptr<server::Server> postingDemo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

// A month of the demo: `back` months before the demo's today.
std::pair<QDate, QDate> demoMonth(int back)
{
    const QDate today = postingDemo()->now().date();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-back);
    return {first, first.addMonths(1).addDays(-1)};
}

void BM_MonthInPatientPosting(benchmark::State& state)
{
    server::EmbeddedConnection c(postingDemo());
    const auto [start, end] = demoMonth(1);
    for (auto _ : state) {
        db::Transaction outer(c); // rolled back: the next run posts the same month
        const doctors::PostingOutcome o = doctors::postFinal(
            c, doctors::FinalPosting{start, end, doctors::PatientChoice::InPatient, false, QString(), 3, QStringLiteral("DEMO")});
        benchmark::DoNotOptimize(o.posted);
        if (!o.posted)
            state.SkipWithError("the month was already posted");
    }
}
BENCHMARK(BM_MonthInPatientPosting)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BankFileOfAPostedMonth(benchmark::State& state)
{
    server::EmbeddedConnection c(postingDemo());
    const auto [start, end] = demoMonth(4);
    const doctors::BankDiskette d = doctors::bankDiskette(doctors::ExportTab::Detailed, doctors::PatientChoice::InPatient, start, end);
    const QString file = QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/common/") + d.reportFile;
    QTemporaryDir out;
    qint64 bytes = 0;
    for (auto _ : state) {
        c.execute(d.statement);
        auto r = report::Report::open(file);
        r->relocateTables();
        r->setConnection(&c);
        const QString path = out.filePath(QStringLiteral("PAYROLL.dat"));
        r->exportText(path);
        doctors::CleanExportFile(path);
        bytes = QFileInfo(path).size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_BankFileOfAPostedMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    postingDemo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
