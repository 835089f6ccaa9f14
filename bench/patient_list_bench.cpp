// The docked patient list on the demo hospital (100,000 patients unless TALMERON_BENCH_PATIENTS
// says otherwise): from the Search button to the list filled (statement, rows, list items,
// sort), for the demo's commonest last name (many hits) and for the hospital number of a patient
// with several admissions in the middle of the file (one patient's admissions and visits), both
// read from the demo so that every size has them.
#include "app/modvelk.h"
#include "patients/searcher.h"
#include "demo_database.h"
#include "unattended.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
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

struct LoggedIn {
    LoggedIn()
        : opener([](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              return std::make_unique<server::EmbeddedConnection>(demo());
          })
    {
        user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
    }
    ~LoggedIn()
    {
        ui::discardForms();
        ModVELK::CurrentUser = nullptr;
    }
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
};

void search(benchmark::State& state, const QString& kind, const QString& text)
{
    LoggedIn session;
    auto& pane = ui::form<patients::frmSearcher>();
    pane.resize(1100, 700);
    pane.load();
    pane.show();
    pane.control<QComboBox>(QStringLiteral("cboSearch"))->setCurrentText(kind);
    pane.control<QLineEdit>(QStringLiteral("txtSearch"))->setText(text);
    auto* button = pane.control<QPushButton>(QStringLiteral("cmdFind"));
    auto* list = pane.control<QTreeWidget>(QStringLiteral("lvwLookUp"));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        button->click();
        list->viewport()->repaint(); // the first rows on the screen
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    state.counters["rows"] = list->topLevelItemCount();
}

// The first column of a statement's rows on the demo.
QStringList column(const QString& sql)
{
    QStringList out;
    const auto results = demo()->execute(sql);
    if (!results.empty())
        for (const auto& row : results.front().rows())
            out << row.front().toString();
    return out;
}

void BM_LastNameSearch(benchmark::State& state)
{
    const QStringList names =
        column(QStringLiteral("Select top 1 LastName From Patient_Data..tbMaster Group By LastName Order By count(*) desc, LastName"));
    search(state, QStringLiteral("Last Name"), names.value(0));
}
BENCHMARK(BM_LastNameSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HospitalNumberSearch(benchmark::State& state)
{
    const QStringList several = column(QStringLiteral(
        "Select HospNum From Billing..tbVelkMaster Group By HospNum Having count(*) > 1 Order By HospNum"));
    search(state, QStringLiteral("Advanced"), QStringLiteral("H") + several.value(several.size() / 2));
}
BENCHMARK(BM_HospitalNumberSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    app.setQuitOnLastWindowClosed(false);
    demo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
