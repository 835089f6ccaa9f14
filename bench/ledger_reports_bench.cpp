// The ledger's two long reports on the 100,000-patient demo, for a patient one of whose
// admissions was given 5,000 extra lines: "ReceivableLedger.rpt" (kind P, every account of the
// patient) and "ListOfAREntries.rpt" (the long admission). Each is opened as the program opens
// it (relocated to Billing, its values given); "first page" is the statements run and the first
// page painted, "whole" every page laid out and painted. Targets: 1 s and 3 s.
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "long_admission.h"
#include "platform/db/value.h"
#include "platform/report/report.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<server::EmbeddedConnection> connection;
    QString admission, hospNum;
    QString reports = QDir::cleanPath(QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/common"));

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        const bench::LongAdmission a = bench::addLongAdmission(*server);
        admission = a.longAdmission;
        hospNum = a.longHosp;
        connection = std::make_unique<server::EmbeddedConnection>(server);
    }

    std::unique_ptr<report::Report> open(const char* file, const std::vector<db::Value>& values)
    {
        auto r = report::Report::open(reports + QLatin1Char('/') + QLatin1String(file));
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("118 Pelindra Avenue, Sorvada City"));
        r->relocateTables(QStringLiteral("Billing"));
        r->setParameters(values);
        r->setConnection(connection.get());
        return r;
    }
};

World& world()
{
    static World w;
    return w;
}

std::unique_ptr<report::Report> receivableLedger()
{
    World& w = world();
    return w.open("ReceivableLedger.rpt", {w.hospNum, QStringLiteral("P"), QStringLiteral("118 Pelindra Avenue"),
                                           QStringLiteral("PERSONAL"), QString()});
}

std::unique_ptr<report::Report> listOfAREntries()
{
    World& w = world();
    return w.open("ListOfAREntries.rpt", {w.admission, QStringLiteral("118 Pelindra Avenue")});
}

void firstPage(benchmark::State& state, std::unique_ptr<report::Report> (*make)())
{
    int pages = 0;
    for (auto _ : state) {
        auto r = make();
        const auto doc = r->document();
        const QImage page = doc->renderPage(0, 1.0, 96);
        benchmark::DoNotOptimize(page.constBits());
        pages = doc->pageCount();
    }
    state.counters["pages"] = pages;
}

void wholeDocument(benchmark::State& state, std::unique_ptr<report::Report> (*make)())
{
    for (auto _ : state) {
        auto r = make();
        const auto doc = r->document();
        for (int i = 0; i < doc->pageCount(); ++i) {
            QPicture pic;
            QPainter p(&pic);
            doc->paintPage(p, i, 1.0);
        }
    }
}

void BM_ReceivableLedgerFirstPage(benchmark::State& s) { firstPage(s, receivableLedger); }
void BM_ReceivableLedgerWhole(benchmark::State& s) { wholeDocument(s, receivableLedger); }
void BM_ListOfAREntriesFirstPage(benchmark::State& s) { firstPage(s, listOfAREntries); }
void BM_ListOfAREntriesWhole(benchmark::State& s) { wholeDocument(s, listOfAREntries); }

BENCHMARK(BM_ReceivableLedgerFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceivableLedgerWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOfAREntriesFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOfAREntriesWhole)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    world(); // the demo is made before the clock starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
