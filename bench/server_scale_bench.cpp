// The embedded server at hospital scale: what one patient's or one admission's views cost on the
// 10,000- and the 100,000-patient demo (the second within 1.5 times the first), and what a day's
// many statement shapes cost against one reused (target: 1,000 shapes in rotation within twice
// the cost of one reused).
#include "demo_database.h"
#include "platform/db/recordset.h"
#include "platform/server/engine/server.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    QString shortPatient, feesAdmission;
    int shortPatientLines = 0;

    explicit World(int patients)
    {
        server = bench::openDemoCopy(dir, patients);
        // A patient of about two dozen receivable lines, and an admission with doctors' fees
        // of a usual size.
        auto first = [&](const QString& text) { return server->execute(text).front().rows().at(0); };
        const auto patient = first(QStringLiteral("Select top 1 T.HospNum, count(*) From Billing..tbVelkTransactions T "
                                                  "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
                                                  "Group By T.HospNum Having count(*) = 23 Order By T.HospNum"));
        shortPatient = patient[0].text();
        shortPatientLines = patient[1].toInt();
        feesAdmission = first(QStringLiteral("Select top 1 IDNum From Billing..tbVelkTransactions Where DrCr = 'P' "
                                             "Group By IDNum Having count(*) between 4 and 8 Order By IDNum"))[0]
                            .text();
    }
};

World& world(int patients)
{
    static std::map<int, std::unique_ptr<World>> worlds;
    auto& w = worlds[patients];
    if (!w)
        w = std::make_unique<World>(patients);
    return *w;
}

void run(benchmark::State& state, const QString& text)
{
    World& w = world(static_cast<int>(state.range(0)));
    size_t rows = 0;
    for (auto _ : state) {
        const auto sets = w.server->execute(text);
        rows = sets.front().rows().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_ReceivableLedgerOfAPatient(benchmark::State& state)
{
    World& w = world(static_cast<int>(state.range(0)));
    run(state, QStringLiteral("Select * From Billing..vwVelkReceivableLedger Where HospNum = '%1' Order By IDNum, LineID").arg(w.shortPatient));
}
BENCHMARK(BM_ReceivableLedgerOfAPatient)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DoctorFeesOfAnAdmission(benchmark::State& state)
{
    World& w = world(static_cast<int>(state.range(0)));
    run(state, QStringLiteral("Select * From Billing..vwVelkDoctorFees Where IDNum = '%1' Order By DoctorID").arg(w.feesAdmission));
}
BENCHMARK(BM_DoctorFeesOfAnAdmission)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ProcessingSheetOfAnAdmission(benchmark::State& state)
{
    World& w = world(static_cast<int>(state.range(0)));
    run(state, QStringLiteral("Select * From Billing..vwVelkProcessingSheet Where IDNum = '%1' Order By Section, Code").arg(w.feesAdmission));
}
BENCHMARK(BM_ProcessingSheetOfAnAdmission)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One point lookup, the same shape every time, against state.range(0) shapes that differ in a
// column's name, sent in turn (each with a new quoted value).
void BM_PointLookupShapesInRotation(benchmark::State& state)
{
    World& w = world(10000);
    const int shapes = static_cast<int>(state.range(0));
    QStringList texts;
    for (int i = 0; i < shapes; ++i)
        texts << QStringLiteral("Select HospNum as shape%1, LastName From Patient_Data..tbMaster Where HospNum = '%2'").arg(i);
    for (const QString& t : texts) // the first round prepares
        w.server->execute(t.arg(QStringLiteral("00100123")));
    int i = 0;
    for (auto _ : state) {
        const auto sets = w.server->execute(texts[i % shapes].arg(QString::number(100001 + i % 9000).rightJustified(8, u'0')));
        benchmark::DoNotOptimize(sets);
        ++i;
    }
}
BENCHMARK(BM_PointLookupShapesInRotation)->Arg(1)->Arg(1000);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
