// The list of lump sums on the 100,000-patient demo, as the dialog prints it: the report file
// opened with its three values and its first page laid out and drawn, for the list with
// balances by company in descending order (the grouped one) and for every receipt by date.
// Target: the first page within 1 s.
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<server::EmbeddedConnection> connection;
    QString path;
    int receipts = 0;

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        connection = std::make_unique<server::EmbeddedConnection>(server);
        receipts = connection->open(QStringLiteral("Select count(*) as N From Billing..vwVelkLumpsumList"))["N"].toInt();
        path = QDir::cleanPath(QStringLiteral(TALMERON_BENCH_SOURCE_DIR) +
                               QStringLiteral("/../reports/files/common/ListOfLumpsumPayments.rpt"));
    }
};

World& world()
{
    static World w;
    return w;
}

void firstPage(benchmark::State& state, const char* type, const char* order)
{
    World& w = world();
    int pages = 0;
    for (auto _ : state) {
        auto r = report::Report::open(w.path);
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("118 Pelindra Avenue"));
        r->relocateTables();
        r->setParameters({db::Value(QString::fromLatin1(type)), db::Value(QString::fromLatin1(order)), db::Value(QStringLiteral("address"))});
        r->setConnection(w.connection.get());
        const QImage page = r->document()->renderPage(0, 1.0, 96);
        benchmark::DoNotOptimize(page.constBits());
        pages = r->document()->pageCount();
    }
    state.SetLabel(std::to_string(w.receipts) + " receipts, " + std::to_string(pages) + " pages");
}

void BM_ByCompanyDescending(benchmark::State& state) { firstPage(state, "C", "D"); }
BENCHMARK(BM_ByCompanyDescending)->Unit(benchmark::kMillisecond);

void BM_AllByDate(benchmark::State& state) { firstPage(state, "A", "A"); }
BENCHMARK(BM_AllByDate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
