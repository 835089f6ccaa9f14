// The clinic rentals at the size of a large hospital: 300 renting doctors with two years of
// monthly assessments, each month's electric bills charged and one line in ten paid. The batch
// run of a month (target 1 s), and Generate of the charge window, both lists, for a month (target
// 200 ms, at most 15 times what 30 doctors take).
#include "platform/db/recordset.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include "rentals/rental_lines.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Builds a rental office in memory and times its monthly charging run and its two window lists
// against it. The constructor adds the doctors, then for each of 24 months runs the charging
// procedure, assesses an electric bill per doctor and marks one in ten as paid. world() keeps a
// small and a large instance for the whole process, and the benchmarks share them. The charging
// benchmark rewrites the last month of the large one, while the others only read, so the order of
// registration decides which data the lists see.
struct RentalWorld {
    std::shared_ptr<server::Server> server;
    // Declared after the server, so it is destroyed first and never outlives the member it was
    // made from.
    std::unique_ptr<server::EmbeddedConnection> connection;
    // First day of the last month filled; after the constructor it is 1 December 2025.
    QDate lastMonth;

    explicit RentalWorld(int doctors)
    {
        server = server::openOffice(QStringLiteral(":memory:"));
        connection = std::make_unique<server::EmbeddedConnection>(server);
        connection->setCommandTimeout(0);
        server->execute(QStringLiteral("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) "
                                       "Values ('WT', 'WITHHOLDING TAX', 'C', -1)"));
        // IDs run from 5001. The rent repeats every 40 doctors: 8,250 for the first, 17,750 for
        // the 39th, 8,000 for the 40th, then 8,250 again.
        for (int d = 1; d <= doctors; ++d)
            server->execute(QStringLiteral("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, GrossRental, "
                                           "RentalWTax, TelBill, WaterBill, Cable, ElectricRate, RentalVAT) Values "
                                           "('%1', 'DOCTOR%1', 'RENT', %2, 5, 400, 300, 650, 11.5, 12)")
                                .arg(5000 + d)
                                .arg(8000 + 250 * (d % 40)));
        const QDate start(2024, 1, 1);
        for (int m = 0; m < 24; ++m) {
            const QDate first = start.addMonths(m);
            const QDate last(first.year(), first.month(), first.daysInMonth());
            server->execute(QStringLiteral("Billing..sp_Cash_RentalCharging '%1','BENCH'").arg(first.toString(QStringLiteral("MM/dd/yyyy"))));
            for (int d = 1; d <= doctors; ++d) {
                const QString code = QString::number(5000 + d);
                // Doctor 5001 in January 2024 gets 5001124R, and in December 50011224R. The month
                // is not padded, yet references stay distinct because the doctor's code has four
                // digits and the year two.
                const QString ref = code + QString::number(first.month()) + first.toString(QStringLiteral("yy")) + QLatin1Char('R');
                // Spreads the readings over 150 to 549, varying by doctor and month but the same
                // on every run. The first doctor's first month gives 157.
                const int watts = 150 + (d * 7 + m * 13) % 400;
                // The amount is in cents, 1150 per unit, which matches the ElectricRate of 11.5
                // stored for each doctor: 157 units make 1,805.50. Changing one of the two rates
                // means changing the other.
                rentals::RentalLine line{QLatin1Char('0') + code + QLatin1Char('R'), QLatin1Char('0') + code + QLatin1Char('B'),
                                         QStringLiteral("DOCTOR") + code, ref, QStringLiteral("13"), last, QStringLiteral("BENCH"),
                                         db::Currency::fromCents(watts * 1150), db::Currency::fromWhole(watts)};
                connection->execute(rentals::RentalStatements::assessLine(line));
                // In the first month this picks doctors 10, 20, 30 and so on, in the second 9, 19,
                // 29. The paid bills thus move through all doctors instead of staying with the
                // same tenth.
                if ((d + m) % 10 == 0)
                    server->execute(QStringLiteral("Update Billing..tbCashassessment Set ORNumber = 'OR-%1', RecordStatus = '1' "
                                                   "Where RefNum = '%2' And RevenueID = 'MC'")
                                        .arg(d)
                                        .arg(ref));
            }
            lastMonth = first;
        }
    }

    int generate(const QDate& month)
    {
        const QDate end(month.year(), month.month(), month.daysInMonth());
        // Both lists are opened and counted, as one Generate needs both. The month is passed on as
        // given, so callers hand in its first day; only the end is worked out here.
        db::Recordset charges = connection->open(rentals::RentalStatements::chargesList(month, end));
        db::Recordset balances = connection->open(rentals::RentalStatements::balancesList(month));
        return charges.recordCount() + balances.recordCount();
    }
};

RentalWorld& world(int doctors)
{
    // Both worlds are built on the first call, whichever size is asked for, so that call takes far
    // longer than later ones. The benchmarks make it before their timed loops. Any number other
    // than 30 gets the world of 300.
    static RentalWorld small(30), large(300);
    return doctors == 30 ? small : large;
}

void BM_RentalChargingOneMonth(benchmark::State& state)
{
    RentalWorld& w = world(300);
    // The remainder keeps the date inside the last month, adding 19 days at most. The three
    // iterations ask for 2, 3 and 4 December, so the statement's text differs each time while the
    // month stays the same.
    int day = 1;
    for (auto _ : state) {
        // A month's run over again replaces what it charged: each iteration does the whole work.
        w.server->execute(QStringLiteral("Billing..sp_Cash_RentalCharging '%1','BENCH'")
                              .arg(w.lastMonth.addDays(day++ % 20).toString(QStringLiteral("MM/dd/yyyy"))));
    }
}

void BM_RentalGenerate(benchmark::State& state)
{
    RentalWorld& w = world(int(state.range(0)));
    int rows = 0;
    for (auto _ : state)
        rows = w.generate(w.lastMonth);
    state.SetLabel(std::to_string(rows) + " rows");
}

void BM_RentalChargesList(benchmark::State& state)
{
    RentalWorld& w = world(300);
    // Worked out before the loop so that only the opening of the list is timed.
    const QDate end(w.lastMonth.year(), w.lastMonth.month(), w.lastMonth.daysInMonth());
    for (auto _ : state)
        w.connection->open(rentals::RentalStatements::chargesList(w.lastMonth, end));
}

void BM_RentalBalancesList(benchmark::State& state)
{
    RentalWorld& w = world(300);
    for (auto _ : state)
        w.connection->open(rentals::RentalStatements::balancesList(w.lastMonth));
}

// Benchmarks run in the order registered by default, so the two lists are timed before the
// charging runs rewrite the last month.
BENCHMARK(BM_RentalChargesList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RentalBalancesList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RentalChargingOneMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
// The two arguments give the times whose ratio shows how the cost grows from 30 to 300 doctors.
BENCHMARK(BM_RentalGenerate)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
