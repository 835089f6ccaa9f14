// Period reports of the receivable accounts on the 100,000-patient demo hospital: the
// per-patient schedule of a year (the procedure that fills the user's rows, then the report's
// first page; target under 3 s) and the summary of accounts receivable laid out in full for a
// year and for a month (target: the year under 5 s and at most 12 times the month); the Summary
// of Accounts with the cut-off "Payment" (the remark, the work-row fill, then the report's first
// page; target under 3 s), the Summary of Accounts of every account laid out in full, and the
// detail aging of the accounts discharged in the last 18 months laid out in full (target under 5 s).
// The "first page" entries measure what the viewer waits for: the dialog's statements, then the
// report up to its first page (target under 2 s), over a year of every account, one company's
// files for the company with the most accounts.
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "demo_database.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

// Times receivable reports against one shared in-process demo server, from the preparing
// statements to the finished pages. A benchmark opens its own connection on demo(), counts its
// period back from the server's date, and opens the report through openReport. The earlier
// benchmarks do this themselves and ask for document(). The later ones describe their work as an
// Opening, which firstPage runs through startDocument(). Where a procedure fills work rows, the
// statement, the report values and the row count must carry the same user, DEMO, or they would
// speak of different rows.
constexpr int kPatients = 100000;

// The copy is made on the first call and shared by every benchmark in the process. The order of
// the two statics matters: statics are destroyed in reverse, so the server pointer is released
// before the temporary folder under it is removed.
std::shared_ptr<server::Server> demo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

// Months and days are padded to two digits, so 5 March 2024 becomes 03/05/2024. An invalid date
// gives an empty string.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// The path starts from a source folder fixed at compile time, so the working directory doesn't
// matter. QStringLiteral needs that macro to be a string literal.
QString reportFile(const char* name)
{
    return QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files/common/") + QLatin1String(name);
}

// The values carry no names, so their order in the list is all that ties them to the report's
// parameters. The caller keeps ownership of the connection, and it has to outlive the report: the
// benchmarks declare it before the loop and the report inside it.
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
        // The end date fills both the second and the third argument because %2 appears twice. With
        // today at 06/30/2024 the arguments are '06/30/2023', '06/30/2024','06/30/2024','DEMO'.
        // The statement stands inside the loop, so its time counts with the report's.
        c.execute(QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '%1', '%2','%2','DEMO'").arg(start, end));
        auto r = openReport("ReceivableSchedule_Patient.rpt",
                            {db::Value(start), db::Value(end), db::Value(end), db::Value(QStringLiteral("DEMO")),
                             db::Value(QStringLiteral("KORVANE MEDICAL CENTER")), db::Value(QStringLiteral("12 Rizal Street"))},
                            c);
        // DoNotOptimize keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(r->document()->pageText(0));
    }
    // Runs after the loop and so adds nothing to the time. A count without grouping returns one
    // row even when nothing matches, so taking the front row works for an empty table too and
    // gives 0.
    rows = demo()->execute(QStringLiteral("Select count(*) From Billing..tbVelkReceivableSchedule Where UserID = 'DEMO'"))
               .front().rows().front()[0].toDouble();
    state.counters["accounts"] = rows;
}
// A fixed count makes the library run the body just that often, instead of repeating it until a
// minimum time has passed.
BENCHMARK(BM_PerPatientScheduleOfAYear)->Unit(benchmark::kMillisecond)->Iterations(2);

// The period is counted in days, so the year here can differ by a day from the addYears(-1) used
// elsewhere. From 01/15/2025, 365 days back is 01/16/2024, while one year back is 01/15/2024,
// because 29 February lies between.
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
    // The page count of the last pass shows how much output the time paid for, which helps tell a
    // slower layout from a longer report.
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
    // A bare date read as a time means midnight at its start. The suffix moves the limit to the
    // end of the day, so 03/05/2024 becomes 03/05/2024 23:59:59.99 and the day's own entries fall
    // before it.
    const QString asOf = day + QStringLiteral(" 23:59:59.99");
    for (auto _ : state) {
        c.execute(QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '%1', 'COLLECTED FROM THE HMOS'").arg(day));
        // Fills the work rows under DEMO. The report and its subreport are given the same user
        // below, so a change of the name has to be made in all of them and in the count after the
        // loop.
        c.execute(QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '%1', '%2', '', 'DEMO'").arg(day, asOf));
        auto r = openReport("SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt",
                            {db::Value(QStringLiteral("Korvane Medical Center")), db::Value(QStringLiteral("12 Rizal Street")),
                             db::Value(day), db::Value(QStringLiteral("A CLERK")), db::Value(QStringLiteral("DEMO")), db::Value(asOf)},
                            c);
        // The subreport has its own, shorter list: day, user, limit. It is set before document()
        // is called, since that call produces the pages.
        r->openSubreport(QStringLiteral("Balance")).setParameters({db::Value(day), db::Value(QStringLiteral("DEMO")), db::Value(asOf)});
        benchmark::DoNotOptimize(r->document()->pageText(0));
    }
    // Counts the work rows left by the last pass, outside the timed loop.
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
        // No statement runs first, so this loop times the report alone.
        // BM_SummaryOfAccountsEveryAccountFirstPage uses the same file but also sends the remark
        // in each pass.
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
        // The start is a bare date and the end carries the last moment of its day, so both end
        // days belong to the period whole. Going back by months keeps within the month's length:
        // 18 months before 08/31/2024 is 02/28/2023.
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


// What the dialog sends and opens for one report: its statements first, then the file with its
// values (and a subreport's).
struct Opening {
    QStringList statements;
    // A plain pointer, not a copy, so the name has to outlive the Opening. The makers below are
    // given string literals, which last for the whole run.
    const char* file = nullptr;
    std::vector<db::Value> values;
    // When this is empty firstPage opens no subreport and ignores subreportValues. The defaults
    // let a maker's braces end after values.
    QString subreport = {};
    std::vector<db::Value> subreportValues = {};
};

// The search runs once per process, on first use, and the benchmarks that need the code share the
// answer. They call this from their makers, which firstPage runs before its loop, so even the
// first search is not timed.
QString largestCompany()
{
    static const QString code = bench::largestCompany(*demo());
    return code;
}

// The same texts that openReport sets as headings. The makers below pass them again as parameter
// values, because those reports take them as parameters too.
const db::Value kHospital(QStringLiteral("KORVANE MEDICAL CENTER")), kStreet(QStringLiteral("12 Rizal Street"));

// The first page as the viewer waits for it; "pages ready" is how many pages it had then.
void firstPage(benchmark::State& state, const std::function<Opening(const QDate& today)>& make)
{
    server::EmbeddedConnection c(demo());
    const Opening o = make(demo()->now().date());
    int ready = 0;
    for (auto _ : state) {
        // An Opening without statements falls straight through to the report. Where there are
        // some, they must finish before the report is opened, since they prepare what it reads.
        for (const QString& s : o.statements)
            c.execute(s);
        auto r = openReport(o.file, o.values, c);
        if (!o.subreport.isEmpty())
            r->openSubreport(o.subreport).setParameters(o.subreportValues);
        // The document is held in a variable so that the text and the page count come from the
        // same layout run. The count is read after page 0 was fetched and can be lower than the
        // full number of pages.
        const auto doc = r->startDocument();
        benchmark::DoNotOptimize(doc->pageText(0));
        ready = doc->finishedPages();
    }
    state.counters["pages ready"] = ready;
}

// The last value follows the company: an empty code, meaning every account, gives 1 and a real
// code gives 0. Changing one without the other would ask for a mix that no benchmark here uses.
// The first pair of braces is the empty statement list.
Opening accountsReceivableYear(const char* file, const QDate& today, const QString& company)
{
    return {{}, file, {db::Value(dateText(today.addYears(-1))), db::Value(dateText(today)), kStreet, db::Value(QString()),
                       db::Value(company), db::Value(std::int16_t(company.isEmpty() ? 1 : 0))}};
}

void BM_AccountsReceivableYearFirstPage(benchmark::State& state)
{
    firstPage(state, [](const QDate& today) { return accountsReceivableYear("AccountsReceivable.rpt", today, QString()); });
}
BENCHMARK(BM_AccountsReceivableYearFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AccountsReceivableWithFeesYearFirstPage(benchmark::State& state)
{
    firstPage(state, [](const QDate& today) { return accountsReceivableYear("AccountsReceivable_WithPF.rpt", today, QString()); });
}
BENCHMARK(BM_AccountsReceivableWithFeesYearFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AccountsReceivableLargestCompanyYearFirstPage(benchmark::State& state)
{
    firstPage(state, [](const QDate& today) { return accountsReceivableYear("AccountsReceivable.rpt", today, largestCompany()); });
}
BENCHMARK(BM_AccountsReceivableLargestCompanyYearFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both procedures are called with this one argument pattern, so a procedure passed in must accept
// start, end, end and user in that order. The end date appears twice because %3 does. The report
// then gets the same dates and user, which makes it read the rows just filled.
Opening perPatientSchedule(const char* procedure, const QDate& today)
{
    const QString start = dateText(today.addYears(-1)), end = dateText(today);
    return {{QStringLiteral("%1 '%2', '%3','%3','DEMO'").arg(QLatin1String(procedure), start, end)},
            "ReceivableSchedule_Patient.rpt",
            {db::Value(start), db::Value(end), db::Value(end), db::Value(QStringLiteral("DEMO")), kHospital, kStreet}};
}

void BM_PerPatientScheduleOfAYearFirstPage(benchmark::State& state)
{
    firstPage(state, [](const QDate& today) { return perPatientSchedule("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current", today); });
}
BENCHMARK(BM_PerPatientScheduleOfAYearFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PerPatientDischargedScheduleOfAYearFirstPage(benchmark::State& state)
{
    firstPage(state, [](const QDate& today) {
        return perPatientSchedule("Billing..sp_VELK_Load_ReceivableSchedule_Cutoff_CurrentDischarged", today);
    });
}
BENCHMARK(BM_PerPatientDischargedScheduleOfAYearFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// The schedules by year and by month read the lines themselves.
void scheduleYear(benchmark::State& state, const char* file)
{
    firstPage(state, [file](const QDate& today) {
        return Opening{{}, file, {db::Value(dateText(today.addYears(-1))), db::Value(dateText(today)), kHospital, kStreet}};
    });
}
void BM_ScheduleByYearFirstPage(benchmark::State& state) { scheduleYear(state, "ReceivableSchedule.rpt"); }
void BM_ScheduleByYearVEQFirstPage(benchmark::State& state) { scheduleYear(state, "ReceivableSchedule_VEQ.rpt"); }
void BM_ScheduleByMonthFirstPage(benchmark::State& state) { scheduleYear(state, "ReceivableSchedule_Monthly.rpt"); }
void BM_ScheduleByMonthDetailedFirstPage(benchmark::State& state) { scheduleYear(state, "ReceivableSchedule_MonthlyDetailed.rpt"); }
BENCHMARK(BM_ScheduleByYearFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScheduleByYearVEQFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScheduleByMonthFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScheduleByMonthDetailedFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// The Summary of Accounts of the day: the remark first, then (cut-off "Payment") the work rows.
void BM_SummaryOfAccountsPaymentFirstPage(benchmark::State& state)
{
    firstPage(state, [](const QDate& today) {
        const QString day = dateText(today), asOf = day + QStringLiteral(" 23:59:59.99");
        return Opening{{QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '%1', 'COLLECTED FROM THE HMOS'").arg(day),
                        QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '%1', '%2', '', 'DEMO'").arg(day, asOf)},
                       "SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt",
                       {kHospital, kStreet, db::Value(day), db::Value(QStringLiteral("A CLERK")), db::Value(QStringLiteral("DEMO")),
                        db::Value(asOf)},
                       QStringLiteral("Balance"),
                       {db::Value(day), db::Value(QStringLiteral("DEMO")), db::Value(asOf)}};
    });
}
BENCHMARK(BM_SummaryOfAccountsPaymentFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// The company goes into both the report's list and the subreport's, and the two must agree or the
// balance would cover other accounts than the page around it. An empty code stands for every
// account. Only the remark is sent first; these files get no work rows.
Opening summaryOfAccounts(const char* file, const QDate& today, const QString& company)
{
    const QString day = dateText(today), asOf = day + QStringLiteral(" 23:59:59.99");
    return {{QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '%1', 'COLLECTED FROM THE HMOS'").arg(day)},
            file,
            {db::Value(day), db::Value(asOf), db::Value(company), kHospital, kStreet, db::Value(day), db::Value(QStringLiteral("A CLERK"))},
            QStringLiteral("Balance"),
            {db::Value(day), db::Value(asOf), db::Value(company), db::Value(day)}};
}

void BM_SummaryOfAccountsEveryAccountFirstPage(benchmark::State& state)
{
    firstPage(state, [](const QDate& today) { return summaryOfAccounts("SummaryOfAccounts.rpt", today, QString()); });
}
BENCHMARK(BM_SummaryOfAccountsEveryAccountFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SummaryOfAccountsLargestCompanyFirstPage(benchmark::State& state)
{
    firstPage(state, [](const QDate& today) { return summaryOfAccounts("SummaryOfAccountsCompany.rpt", today, largestCompany()); });
}
BENCHMARK(BM_SummaryOfAccountsLargestCompanyFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SummaryOfAccountsLargestCompanyFeesFirstPage(benchmark::State& state)
{
    firstPage(state, [](const QDate& today) {
        return summaryOfAccounts("SummaryOfAccountsCompanyPFPayment.rpt", today, largestCompany());
    });
}
BENCHMARK(BM_SummaryOfAccountsLargestCompanyFeesFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// The period dialog's "Aging Report": the Summary of Accounts by age at the end date.
void summaryAging(benchmark::State& state, const char* file)
{
    firstPage(state, [file](const QDate& today) {
        const QString day = dateText(today);
        return Opening{{}, file, {db::Value(day), db::Value(day + QStringLiteral(" 23:59:59.99")), db::Value(QString()), kHospital, kStreet}};
    });
}
void BM_SummaryOfAccountsAgingDetailsFirstPage(benchmark::State& state) { summaryAging(state, "SummaryOfAccountsAgingDetails.rpt"); }
void BM_SummaryOfAccountsAgingSummaryFirstPage(benchmark::State& state) { summaryAging(state, "SummaryOfAccountsAgingSummary.rpt"); }
BENCHMARK(BM_SummaryOfAccountsAgingDetailsFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SummaryOfAccountsAgingSummaryFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// The fiscal aging breakdown at the end of the day, with and without the cut-off.
void fiscalBreakdown(benchmark::State& state, int cutOff)
{
    firstPage(state, [cutOff](const QDate& today) {
        const QString day = dateText(today);
        const auto flag = db::Value(std::int16_t(cutOff));
        // The two arg calls are chained because one value is text and the other a number. The
        // first fills %1, the next the lowest marker left, %2. For 06/30/2024 with the cut-off the
        // arguments read '06/30/2024', 'DEMO', 1.
        return Opening{{QStringLiteral("Billing..VELK_GenerateARSummaryReport '%1', 'DEMO', %2").arg(day).arg(cutOff)},
                       "ARSummaryReport.rpt",
                       {db::Value(QStringLiteral("DEMO")), db::Value(day), db::Value(QString()), flag, kHospital, kStreet},
                       QStringLiteral("Breakdown"),
                       {db::Value(QStringLiteral("DEMO")), db::Value(day), db::Value(QString()), flag}};
    });
}
void BM_FiscalBreakdownFirstPage(benchmark::State& state) { fiscalBreakdown(state, 0); }
void BM_FiscalBreakdownCutOffFirstPage(benchmark::State& state) { fiscalBreakdown(state, 1); }
BENCHMARK(BM_FiscalBreakdownFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FiscalBreakdownCutOffFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first.
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    // Makes the database copy now, before the library starts, so that its cost lies outside every
    // benchmark.
    demo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
