// The company aging posting and PXF's movements on the 100,000-patient demo hospital: the largest
// company's balance by age as of today (target under 500 ms), and the largest company's over-all
// movement summary of a year, laid out in full. (PXF's agings have their own benchmark.)
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/engine/server.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times two pieces of work against one shared demo server: a balance statement run through an
// embedded connection, and a report file opened, given its values and laid out to its page count.
// Both ask about the same company, found by a query, and take today from the server's clock, not
// the machine's. The database is made before the benchmarks run, and each benchmark opens its own
// connection to it.
constexpr int kMovementPatients = 100000;

std::shared_ptr<server::Server> movementDemo()
{
    // Declared before the server because statics are destroyed in reverse order: this reference to
    // the server goes first, then the folder with its files.
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kMovementPatients);
    return s;
}

// The company with the most admissions and visits.
QString largestCompany()
{
    static const QString code = [] {
        // The query runs on the first call only. The account number breaks ties, so equal counts
        // still pick the same company.
        const db::Recordset r = movementDemo()->execute(QStringLiteral(
            "Select top 1 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
            "Group By V.AccountNum Order By count(*) desc, V.AccountNum")).front();
        return r.eof() ? QString() : r.rows().front()[0].text();
    }();
    return code;
}

QString movementDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

void BM_LargestCompanysBalanceByAge(benchmark::State& state)
{
    server::EmbeddedConnection c(movementDemo());
    // The time suffix takes in the whole of today: 01/31/2031 becomes '01/31/2031 23:59:59.99'.
    const QString statement = QStringLiteral("Billing..VELK_GetCompanyBalanceSOA '%1 23:59:59.99', '%2'")
                                  .arg(movementDate(movementDemo()->now().date()), largestCompany());
    int rows = 0;
    for (auto _ : state) {
        rows = c.open(statement).recordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LargestCompanysBalanceByAge)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LargestCompanysMovementOfAYear(benchmark::State& state)
{
    server::EmbeddedConnection c(movementDemo());
    const QDate today = movementDemo()->now().date();
    // Ends yesterday so that the range is one year without a repeated day: on 03/15/2031 it runs
    // from 03/15/2030 to 03/14/2031.
    const QString from = movementDate(today.addYears(-1)), to = movementDate(today.addDays(-1));
    int pages = 0;
    for (auto _ : state) {
        // Opened anew in each pass, so the time includes reading the report file as well as its
        // layout.
        auto r = report::Report::open(QStringLiteral(TALMERON_BENCH_SOURCE_DIR) +
                                      QStringLiteral("/../reports/files/PXF/receivablemovementsummaryall.rpt"));
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
        r->relocateTables();
        r->setParameters({db::Value(largestCompany()), db::Value(from), db::Value(to), db::Value(QStringLiteral("2")),
                          db::Value(QStringLiteral("From: ") + from + QStringLiteral(" - ") + to), db::Value(QStringLiteral("A COMPANY")),
                          db::Value(QStringLiteral("1 MAIN ST., CENTRO")), db::Value(QStringLiteral("A TOWN, A PROVINCE")),
                          db::Value(QStringLiteral("January 31, 2031")), db::Value(QString()), db::Value(QString()), db::Value(QString()),
                          db::Value(QStringLiteral("Over-all Statement of Accounts (Summary)"))});
        r->setConnection(&c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_LargestCompanysMovementOfAYear)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, since Qt picks its platform plugin while
    // constructing it.
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    movementDemo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
