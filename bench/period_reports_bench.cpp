// Period reports of the receivable accounts on the 100,000-patient demo hospital: the
// per-patient schedule of a year (the procedure that fills the user's rows, then the report's
// first page; target under 3 s) and the summary of accounts receivable laid out in full for a
// year and for a month (target: the year under 5 s and at most 12 times the month); the Summary
// of Accounts with the cut-off "Payment" (the remark, the work-row fill, then the report's first
// page; target under 3 s), the Summary of Accounts of every account laid out in full, and the
// detail aging of the accounts discharged in the last 18 months laid out in full (target under 5 s).
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/demo.h"
#include "platform/server/server.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPatients = 100000;

std::shared_ptr<server::Server> demo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

QString dateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

QString reportFile(const char* name)
{
    return QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/common/") + QLatin1String(name);
}

std::unique_ptr<report::Report> openReport(const char* name, const std::vector<db::Value>& values, db::Connection& c)
{
    auto r = report::Report::open(reportFile(name));
    r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
    r->relocateTables();
    r->setParameters(values);
    r->setConnection(&c);
    return r;
}

void BM_PerPatientScheduleOfAYear(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const QDate today = demo()->now().date();
    const QString start = dateText(today.addYears(-1)), end = dateText(today);
    double rows = 0;
    for (auto _ : state) {
        c.execute(QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '%1', '%2','%2','DEMO'").arg(start, end));
        auto r = openReport("ReceivableSchedule_Patient.rpt",
                            {db::Value(start), db::Value(end), db::Value(end), db::Value(QStringLiteral("DEMO")),
                             db::Value(QStringLiteral("KORVANE MEDICAL CENTER")), db::Value(QStringLiteral("12 Rizal Street"))},
                            c);
        benchmark::DoNotOptimize(r->document()->pageText(0));
    }
    rows = demo()->execute(QStringLiteral("Select count(*) From Billing..tbVelkReceivableSchedule Where UserID = 'DEMO'"))
               .front().rows().front()[0].toDouble();
    state.counters["accounts"] = rows;
}
BENCHMARK(BM_PerPatientScheduleOfAYear)->Unit(benchmark::kMillisecond)->Iterations(2);

void accountsReceivable(benchmark::State& state, int days)
{
    server::EmbeddedConnection c(demo());
    const QDate today = demo()->now().date();
    int pages = 0;
    for (auto _ : state) {
        auto r = openReport("AccountsReceivable.rpt",
                            {db::Value(dateText(today.addDays(-days))), db::Value(dateText(today)),
                             db::Value(QStringLiteral("12 Rizal Street")), db::Value(QString()), db::Value(QString()),
                             db::Value(std::int16_t(1))},
                            c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
void BM_AccountsReceivableYear(benchmark::State& state) { accountsReceivable(state, 365); }
void BM_AccountsReceivableMonth(benchmark::State& state) { accountsReceivable(state, 30); }
BENCHMARK(BM_AccountsReceivableYear)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AccountsReceivableMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SummaryOfAccountsPayment(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const QString day = dateText(demo()->now().date());
    const QString asOf = day + QStringLiteral(" 23:59:59.99");
    for (auto _ : state) {
        c.execute(QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '%1', 'COLLECTED FROM THE HMOS'").arg(day));
        c.execute(QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '%1', '%2', '', 'DEMO'").arg(day, asOf));
        auto r = openReport("SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt",
                            {db::Value(QStringLiteral("Korvane Medical Center")), db::Value(QStringLiteral("12 Rizal Street")),
                             db::Value(day), db::Value(QStringLiteral("A CLERK")), db::Value(QStringLiteral("DEMO")), db::Value(asOf)},
                            c);
        r->openSubreport(QStringLiteral("Balance")).setParameters({db::Value(day), db::Value(QStringLiteral("DEMO")), db::Value(asOf)});
        benchmark::DoNotOptimize(r->document()->pageText(0));
    }
    state.counters["accounts"] = demo()
                                     ->execute(QStringLiteral("Select count(*) From Billing..tbVelkSummaryOfAccountsBalance "
                                                              "Where UserID = 'DEMO'"))
                                     .front().rows().front()[0].toDouble();
}
BENCHMARK(BM_SummaryOfAccountsPayment)->Unit(benchmark::kMillisecond)->Iterations(2);

// The Summary of Accounts of every account with the cut-off "NONE" (the dialog's default), laid
// out whole with its balance by age.
void BM_SummaryOfAccountsEveryAccount(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const QString day = dateText(demo()->now().date());
    const QString asOf = day + QStringLiteral(" 23:59:59.99");
    int pages = 0;
    for (auto _ : state) {
        auto r = openReport("SummaryOfAccounts.rpt",
                            {db::Value(day), db::Value(asOf), db::Value(QString()), db::Value(QStringLiteral("Korvane Medical Center")),
                             db::Value(QStringLiteral("12 Rizal Street")), db::Value(day), db::Value(QStringLiteral("A CLERK"))},
                            c);
        r->openSubreport(QStringLiteral("Balance")).setParameters({db::Value(day), db::Value(asOf), db::Value(QString()), db::Value(day)});
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_SummaryOfAccountsEveryAccount)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DetailAgingOf18Months(benchmark::State& state)
{
    server::EmbeddedConnection c(demo());
    const QDate today = demo()->now().date();
    int pages = 0;
    for (auto _ : state) {
        auto r = openReport("Aging_Ver2.rpt",
                            {db::Value(dateText(today.addMonths(-18))), db::Value(dateText(today) + QStringLiteral(" 23:59:59.99")),
                             db::Value(QStringLiteral("12 Rizal Street")), db::Value(QString()), db::Value(QString()),
                             db::Value(QStringLiteral("0")), db::Value(QStringLiteral("0")), db::Value(QStringLiteral("0"))},
                            c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DetailAgingOf18Months)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    demo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
