// The doctors' referral and share documents on the 100,000-patient demo hospital: posting a
// month of referral discounts (header and its lines, target 1 s), covering a month's ER lines
// by a share document (target 1 s), and listing a business class's 1,000 share documents
// (target 100 ms).
#include "demo_database.h"
#include "platform/server/engine/server.h"
#include "rentals/referral_posting.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Each benchmark reaches one shared demo server through demo(), which opens the copy on first use
// and keeps it for the rest of the process. The two month benchmarks work on the period given by
// lastMonth() and delete the lines they made after each round, with the clock paused, so every
// round starts without them. The list benchmark adds its own class of documents once and then only
// reads. The counts are reported as counters, so a fast time over an empty result is noticed.
constexpr int kPatients = 100000;

std::shared_ptr<server::Server> demo()
{
    // Declared before the server so that it is destroyed after it: static locals go in reverse
    // order, and the folder must outlast the database opened in it.
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

// The month before the demo's: no document of the demo holds it.
std::pair<QDate, QDate> lastMonth()
{
    // With today at 15 March 2024, first is 1 February and last is 1 March less a day, 29
    // February, so month lengths and leap years need no case of their own.
    const QDate today = demo()->now().date();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addMonths(1).addDays(-1)};
}

void BM_ReferralPostMonth(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const auto [first, last] = lastMonth();
    int lines = 0;
    for (auto _ : state) {
        // The posting is dated 09:00 on the day after the period ends, so for February 2024 it
        // carries 1 March.
        const rentals::ReferralPosting p =
            rentals::postReferralPeriod(c, first, last, QStringLiteral("DEMO"), QDateTime(last.addDays(1), QTime(9, 0)));
        state.PauseTiming();
        lines = demo()->execute(QStringLiteral("Select count(*) From Billing..TbDoctorsReferral Where DocNum = '%1'").arg(p.number))
                    .front().field(0).toInt();
        // Revoked again, so that the next round posts the same month.
        demo()->execute(QStringLiteral("Update Billing..tbDoctorsReferralHeader Set Status = 'C' Where DocNum = '%1'").arg(p.number));
        // The header row stays behind with status 'C', so one cancelled header is added per round
        // while the lines are gone.
        demo()->execute(QStringLiteral("Delete From Billing..TbDoctorsReferral Where DocNum = '%1'").arg(p.number));
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

void BM_ShareUpdateMonth(benchmark::State& state)
{
    const auto [first, last] = lastMonth();
    const QString period = QStringLiteral("'%1', '%2'").arg(first.toString(QStringLiteral("MM/dd/yyyy")), last.toString(QStringLiteral("MM/dd/yyyy")));
    int round = 0, lines = 0;
    for (auto _ : state) {
        // Gives '9' and seven padded digits: round 1 is 90000001. The leading 9 keeps these
        // numbers apart from the 8-series that BM_ShareListOfAClass inserts.
        const QString number = QStringLiteral("9%1").arg(++round, 7, 10, QLatin1Char('0'));
        // period already holds two quoted dates with their comma, so %1 fills the procedure's
        // first two arguments and must not be quoted again here.
        demo()->execute(QStringLiteral("Billing..sp_VELK_UpdateERShareNumber %1, '%2', '', 'N'").arg(period, number));
        state.PauseTiming();
        lines = demo()->execute(QStringLiteral("Select count(*) From Billing..tbVelkShareLine Where Kind = 'ER' And ShareNum = '%1'").arg(number))
                    .front().field(0).toInt();
        // Frees the month's lines for the next round, which would otherwise find them already
        // covered by this number.
        demo()->execute(QStringLiteral("Delete From Billing..tbVelkShareLine Where ShareNum = '%1'").arg(number));
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

void BM_ShareListOfAClass(benchmark::State& state)
{
    // The library may enter a benchmark function more than once, for instance with repetitions;
    // the flag keeps the class at 1,000 documents instead of adding them again.
    static bool filled = false;
    if (!filled) {
        filled = true;
        // One transaction spans all the inserts. Document n is numbered 8 and n padded to seven
        // digits and dated n days after 1 January 2024, so 80000001 falls on 2 January 2024 and
        // 80001000 on 27 September 2026.
        demo()->begin();
        for (int n = 1; n <= 1000; ++n)
            demo()->run(QStringLiteral("Insert Into Billing..tbVelkShareDocument (Kind, ShareNum, ShareDate, AccountNum, StartDate, EndDate, "
                                       "Sender, Personal, ClassCode) Values ('ER', ?, ?, 'BENCH', ?, ?, 'BENCH USER', 'N', 'BENCH')"),
                        {QStringLiteral("8%1").arg(n, 7, 10, QLatin1Char('0')), QDateTime(QDate(2024, 1, 1).addDays(n), QTime(9, 0)),
                         QDateTime(QDate(2024, 1, 1).addDays(n), QTime(0, 0)), QDateTime(QDate(2024, 1, 1).addDays(n), QTime(0, 0))});
        demo()->commit();
    }
    server::EmbeddedConnection c(demo());
    int rows = 0;
    for (auto _ : state)
        rows = c.open(QStringLiteral("Billing..sp_VELK_LoadERShare 'BENCH'")).recordCount();
    state.counters["documents"] = rows;
}

BENCHMARK(BM_ReferralPostMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShareUpdateMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShareListOfAClass)->Unit(benchmark::kMillisecond)->Iterations(20);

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
