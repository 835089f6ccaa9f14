// Interest charging and the list of promissory notes on the 100,000-patient demo: the clerk's
// fill and load for the personal accounts over the whole 18 months (target 5 s) and over one
// month (target 0.5 s), and the list of all promissory notes to its first page (target 1 s).
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "collections/interest_rules.h"
#include "demo_database.h"
#include "platform/db/recordset.h"
#include "platform/server/engine/server.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<server::EmbeddedConnection> connection;
    QDate first, last;

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        connection = std::make_unique<server::EmbeddedConnection>(server);
        connection->setCommandTimeout(0);
        first = connection->open(QStringLiteral("Select min(DcrDate) From Patient_Data..tbPatient")).field(0).toDate().date();
        last = connection->open(QStringLiteral("Select max(DcrDate) From Patient_Data..tbPatient")).field(0).toDate().date();
    }

    int run(QDate start, QDate end)
    {
        connection->execute(collections::InterestStatements::fill(QStringLiteral("PERSONAL"), QStringLiteral("DEMO"), start, end));
        db::Recordset rs = connection->open(collections::InterestStatements::load(QStringLiteral("DEMO"), 2));
        return rs.recordCount();
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_InterestWholeRange(benchmark::State& state)
{
    World& w = world();
    int rows = 0;
    for (auto _ : state)
        rows = w.run(w.first, w.last);
    state.SetLabel(std::to_string(rows) + " unpaid bills");
}

void BM_InterestOneMonth(benchmark::State& state)
{
    World& w = world();
    const QDate start(w.last.year(), w.last.month(), 1);
    int rows = 0;
    for (auto _ : state)
        rows = w.run(start, w.last);
    state.SetLabel(std::to_string(rows) + " unpaid bills");
}

void BM_PromissoryListFirstPage(benchmark::State& state)
{
    World& w = world();
    QString count;
    for (auto _ : state) {
        db::Recordset rs = w.connection->open(QStringLiteral(
            "Select PnNumber, IDNum, PatientName, DcrDate, PromisoryDate, DueDate, Amount, MakerName "
            "From Billing..vwVelkPromissoryList Order By PatientName, PnNumber"));
        count = QString::number(rs.recordCount());
    }
    state.SetLabel(count.toStdString() + " notes");
}

BENCHMARK(BM_InterestWholeRange)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InterestOneMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PromissoryListFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
