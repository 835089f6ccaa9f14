// The statement of account on the 100,000-patient demo, for an admission given 5,000 lines: the
// window's load (targets: within 100 ms), and option 6 "With Running Balance" from the click to
// its first page drawn (within 1 s) and to the whole report laid out (within 3 s). The engine
// lays a report out in one pass before its first page shows, so both figures cover the reads and
// the whole layout; the first adds the drawing of page 1.
//
// The summaries on the same admission: the preparation of its rows by sp_VELK_LoadSOA and
// sp_VELK_LoadSOA_Ver2 on the server (within 200 ms each), and the block summary (option 5)
// from the click to its first page drawn (within 1 s).
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "unattended.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/value.h"
#include "platform/report/report.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/patient_search.h"
#include "platform/ui/form.h"
#include "statements/statement_of_account.h"
#include "statements/statement_options.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "long_admission.h"
#include <memory>

namespace {

struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<suite::ScopedConnectionOpener> opener;
    suite::clsCurrentUser user;
    suite::clsPatientSearch patientSearch;
    QString admission, hospNum;

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        const bench::LongAdmission a = bench::addLongAdmission(*server);
        admission = a.longAdmission;
        hospNum = a.longHosp;

        opener = std::make_unique<suite::ScopedConnectionOpener>(
            [this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
                return std::make_unique<server::EmbeddedConnection>(server);
            });
        user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
        ModVELK::HospitalInfo.Company = QStringLiteral("KORVANE MEDICAL CENTER");
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        ModVELK::ReportPath = QDir::toNativeSeparators(QStringLiteral(TALMERON_BENCH_SOURCE_DIR)
                                                       + QStringLiteral("/../reports/files/common"));
        patientSearch.InitConnection(user.SQLCONNECTION()->connectionString(), QString());
        ModVELK::PatientSearch = &patientSearch;
        ModVELK::PatientClass = &patientSearch.PatientClass();
        ModVELK::Admission = &patientSearch.Admission();
    }
};

World& world()
{
    static World w;
    return w;
}

statements::frmStatementOfAccountOptions& window()
{
    World& w = world();
    auto& f = ui::form<statements::frmStatementOfAccountOptions>();
    f.AdmissionNumber = w.admission;
    f.HospNum = w.hospNum;
    f.load();
    return f;
}

void BM_LoadStatementWindow(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        ui::discardForms();
        auto& f = ui::form<statements::frmStatementOfAccountOptions>();
        f.AdmissionNumber = w.admission;
        f.HospNum = w.hospNum;
        f.load();
    }
    state.SetLabel(w.admission.toStdString() + ", 5,020 lines");
}

// An option as the printing frame runs it, then the report laid out (and its first page drawn).
void statementOption(benchmark::State& state, int option, bool drawFirstPage)
{
    auto& f = window();
    statements::ReportCalls calls;
    int pages = 0;
    for (auto _ : state) {
        statements::OptionRun run;
        run.option = option;
        run.source = f.source();
        run.reportFolder = ModVELK::ReportPath;
        run.reports = &calls;
        statements::statementOptions().at(option).load(run);
        const auto doc = ModVELK::CurrentReport()->document();
        pages = doc->pageCount();
        if (drawFirstPage)
            benchmark::DoNotOptimize(doc->renderPage(0));
    }
    state.SetLabel(std::to_string(pages) + " pages");
}

// Option 6, the running balance, against option 11, the complete statement by date: the same
// lines, without the doctors' fees per doctor.
void BM_RunningBalanceFirstPage(benchmark::State& state) { statementOption(state, 6, true); }
void BM_RunningBalanceWholeLayout(benchmark::State& state) { statementOption(state, 6, false); }
void BM_CompleteByDateFirstPage(benchmark::State& state) { statementOption(state, 11, true); }

// A summary's rows prepared on the server for the user.
void prepare(benchmark::State& state, const char* procedure)
{
    World& w = world();
    for (auto _ : state)
        w.user.SQLCONNECTION()->execute(QStringLiteral("BILLING..%1 '%2','','Y','DEMO'").arg(QLatin1String(procedure), w.admission));
    state.SetLabel(w.admission.toStdString());
}

void BM_PrepareLoadSOA(benchmark::State& state) { prepare(state, "sp_VELK_LoadSOA"); }
void BM_PrepareLoadSOAVer2(benchmark::State& state) { prepare(state, "sp_VELK_LoadSOA_Ver2"); }

// Option 5 in block format as the printing frame runs it, to its first page drawn.
void BM_BlockSummaryFirstPage(benchmark::State& state)
{
    auto& f = window();
    statements::ReportCalls calls;
    int pages = 0;
    for (auto _ : state) {
        statements::OptionRun run;
        run.option = 5;
        run.source = f.source();
        run.reportFolder = ModVELK::ReportPath;
        run.reports = &calls;
        run.userCode = QStringLiteral("DEMO");
        run.connection = world().user.SQLCONNECTION();
        statements::statementOptions().at(5).load(run);
        const auto doc = ModVELK::CurrentReport()->document();
        pages = doc->pageCount();
        benchmark::DoNotOptimize(doc->renderPage(0));
    }
    state.SetLabel(std::to_string(pages) + " pages");
}

BENCHMARK(BM_LoadStatementWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareLoadSOA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareLoadSOAVer2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockSummaryFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningBalanceFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningBalanceWholeLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteByDateFirstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ModVELK::ReleaseReport();
    ui::unloadAll();
    benchmark::Shutdown();
    return 0;
}
