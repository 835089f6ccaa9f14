// The statement extras on the 100,000-patient demo, for an admission given 5,000 lines: "By OR
// Date" and the Quillon statement from the command to their first page drawn (targets: within
// 1 s), the RUV panel's fill and the statement viewing list's fill (within 100 ms each).
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "unattended.h"
#include "long_admission.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/report/report.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/patient_search.h"
#include "platform/ui/form.h"
#include "statements/department_statements.h"
#include "statements/ruv_panel.h"
#include "statements/statement_of_account.h"
#include "statements/statement_viewing.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times opening two statement reports and filling two lists, all against one shared world: a demo
// database copy with one long admission, a logged-in user and the ModVELK globals set for them.
// The benchmarks reach that world through world() or window() before their timed loops, so
// building it isn't measured. The two report benchmarks share firstPage, which reads the values,
// loads the report and draws a page. main readies the application first and releases the report
// and the forms before it goes.
struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<suite::ScopedConnectionOpener> opener;
    suite::clsCurrentUser user;
    suite::clsPatientSearch patientSearch;
    bench::LongAdmission a;

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        a = bench::addLongAdmission(*server);
        server->begin();
        // Units run from 2.5 to 26.5, and 5000000 ten-thousandths is a conversion factor of
        // 500.0000. These rows are the 25 computations the RUV benchmark's label speaks of.
        for (int i = 0; i < 25; ++i)
            server->run(QStringLiteral("Insert into Billing..tbVelkRUVProcedure (IDNum, ProcedureDone, Units, ConversionFactor) "
                                       "values (?, ?, ?, ?)"),
                        {a.longAdmission, QStringLiteral("PROCEDURE %1").arg(i), 2.5 + i, db::Value(db::Currency::fromTenThousandths(5000000))});
        server->commit();
        // Whatever server is chosen, the opener hands out a new connection to this one embedded
        // server. It goes in before the log-in and stays a member, so it lasts as long as the
        // world.
        opener = std::make_unique<suite::ScopedConnectionOpener>(
            [this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
                return std::make_unique<server::EmbeddedConnection>(server);
            });
        user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        // The globals keep plain pointers into this object, so it must neither move nor die while
        // a form can still use them.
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
    // Built on the first call, which comes from inside a benchmark: QApplication exists by then,
    // and a run whose filter matches nothing skips the cost.
    static World w;
    return w;
}

statements::frmStatementOfAccountOptions& window()
{
    World& w = world();
    auto& f = ui::form<statements::frmStatementOfAccountOptions>();
    // The keys are set ahead of load(), so the form loads for the long admission.
    f.AdmissionNumber = w.a.longAdmission;
    f.HospNum = w.a.longHosp;
    f.load();
    return f;
}

// The command's reads and report load, then the report laid out and its first page drawn (the
// viewer's first sight of it).
void firstPage(benchmark::State& state, statements::DepartmentStatement which)
{
    auto& f = window();
    int pages = 0;
    for (auto _ : state) {
        const QString age = statements::LookedUpAge(f.connection(), f.AdmissionNumber, f.HospNum);
        const auto values = which == statements::DepartmentStatement::Quillon ? statements::QuillonValues(f.source(), age)
                                                                               : statements::ORDateValues(f.source(), age);
        // LoadReport leaves its result as the current report, which the next step picks up, so the
        // two must stay in this order.
        ModVELK::LoadReport(ModVELK::ReportPath
                                + statements::departmentFile(statements::departmentFormat(which), f.AdmissionNumber, true),
                            values);
        const auto doc = ModVELK::CurrentReport()->document();
        pages = doc->pageCount();
        // Keeps the drawn page in use, so the compiler can't drop the drawing.
        benchmark::DoNotOptimize(doc->renderPage(0));
    }
    state.SetLabel(std::to_string(pages) + " pages");
}

void BM_ByORDateFirstPage(benchmark::State& state) { firstPage(state, statements::DepartmentStatement::ORDate); }
void BM_QuillonFirstPage(benchmark::State& state) { firstPage(state, statements::DepartmentStatement::Quillon); }

void BM_RUVPanelFill(benchmark::State& state)
{
    auto& f = window();
    for (auto _ : state)
        f.LoadRUV(f.connection());
    state.SetLabel("25 computations");
}

void BM_ViewingListFill(benchmark::State& state)
{
    World& w = world();
    int rows = 0;
    for (auto _ : state) {
        // Each pass needs a new window; one kept from the pass before could already hold its rows.
        // The discard is timed along with the fill.
        ui::discardForms();
        auto& v = ui::form<statements::frmStatementOfAccountViewing>();
        v.SortType = QStringLiteral("R");
        v.AdmissionNumber = w.a.longAdmission;
        rows = v.control<QTableWidget>(QStringLiteral("grdLookup"))->rowCount();
    }
    state.SetLabel(std::to_string(rows) + " rows");
}

BENCHMARK(BM_ByORDateFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuillonFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RUVPanelFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewingListFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform while QApplication is constructed, so this must come first.
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Widgets can't outlive QApplication, so the report and the forms go while app still stands.
    ModVELK::ReleaseReport();
    ui::unloadAll();
    benchmark::Shutdown();
    return 0;
}
