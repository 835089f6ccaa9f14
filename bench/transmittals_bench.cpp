// Transmittals on the 100,000-patient demo hospital: the patients the server offers the largest
// HMO over 18 months of discharges, and a generation of 500 patients (account, draw, 500 stamps,
// header, endorsement, head of collection, in one transaction).
#include "app/modvelk.h"
#include "companies/transmittals.h"
#include "platform/db/recordset.h"
#include "demo_database.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times two steps of making transmittals on an embedded connection, with no windows: listing the
// patients on offer for the largest HMO, and generating transmittals of 500 of them. Both build
// the listing with offerStatement, but ask for different date handling. Generation uses up the
// patients it takes, so its passes aren't independent and the number of them is fixed.
constexpr int kPatients = 100000;

std::shared_ptr<server::Server> demo()
{
    static QTemporaryDir dir;
    // Declared after dir, so it is destroyed first and the server lets go of its files before the
    // folder is removed.
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

// The HMO with the most receivable accounts.
QString largestHmo(server::Server& s)
{
    // Takes the first row as it comes, so the data must hold at least one HMO account.
    return s.execute(QStringLiteral("Select top 1 V.AccountNum From Billing..tbVelkMaster V "
                                    "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum Where C.Class = 'HMO' "
                                    "Group By V.AccountNum Order By count(*) Desc"))
        .front()
        .rows()
        .front()[0]
        .text();
}

QString offerStatement(const QString& account, bool allDates)
{
    // Dates count back from the server's clock, not the machine's: 06/30/2024 there gives a range
    // from 12/30/2022. The range is sent even with allDates, which only turns the last argument to
    // 1.
    const QDate today = demo()->now().date();
    return QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '%1', 'A', '%2', '%3', '', '%4'")
        .arg(account, today.addMonths(-18).toString(QStringLiteral("MM/dd/yyyy")), today.toString(QStringLiteral("MM/dd/yyyy")),
             allDates ? QStringLiteral("1") : QStringLiteral("0"));
}

void BM_OfferLargestHmo18Months(benchmark::State& state)
{
    const QString hmo = largestHmo(*demo());
    server::EmbeddedConnection c(demo());
    const QString sql = offerStatement(hmo, false);
    size_t rows = 0;
    for (auto _ : state) {
        db::Recordset rs = c.open(sql);
        rows = rs.rows().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["patients"] = double(rows);
}
BENCHMARK(BM_OfferLargestHmo18Months)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Generate500Patients(benchmark::State& state)
{
    const QString hmo = largestHmo(*demo());
    server::EmbeddedConnection c(demo());
    for (auto _ : state) {
        // Listing and picking patients stay off the clock; only generate is timed.
        state.PauseTiming();
        companies::TransmittalGeneration g;
        g.code = hmo;
        g.patientType = QStringLiteral("A");
        g.userName = QStringLiteral("BENCH");
        const db::Recordset rs = c.open(offerStatement(hmo, true));
        for (const auto& r : rs.rows()) {
            if (g.patients.size() == 500)
                break;
            // Columns are taken by position, so this depends on the procedure's column order.
            g.patients.push_back({r[1].text(), r[3].text(), r[4].text()});
        }
        // A short batch would pass for a full one in the timings. SkipWithError doesn't leave the
        // loop by itself, hence the break.
        if (g.patients.size() < 500) {
            state.SkipWithError("fewer than 500 patients left to transmit");
            break;
        }
        state.ResumeTiming();
        g.generate(c, companies::transmittalSite(QString()));
    }
}
BENCHMARK(BM_Generate500Patients)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Makes the database up front, so no benchmark bears the cost.
    demo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
