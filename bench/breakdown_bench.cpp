// The per-item bill breakdown on the 100,000-patient demo, for an admission given 5,000 charge
// lines of 5,000 items: the window opened with its loads and totals (target: within 1 s), one
// entry's excess and totals (within 30 ms), and the save of the 5,000 shares (within 2 s).
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "app/modvelk.h"
#include "controls/ctl_grid.h"
#include "platform/db/value.h"
#include "demo_database.h"
#include "unattended.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/suite/billing.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "statements/bill_breakdown.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times a per-item breakdown window that works on one admission whose bill has been swollen with
// extra lines. World builds the data once, logs a user in and points the ModVELK globals at its
// own members, so it has to outlive the forms that use them. window() then drops any earlier form
// and loads a new one for that admission. The three benchmarks share this World, so the shares
// saved by one run stay in the database for the next.
struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<suite::ScopedConnectionOpener> opener;
    suite::clsCurrentUser user;
    suite::clsBilling billing;
    QString admission, hospNum;

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        // Takes the lowest IDNum that has 18 to 22 lines of its own, so the 5,000 added below make
        // up nearly the whole bill. With no such admission, at(0) has no row to read.
        const auto rs = server->execute(QStringLiteral(
            "Select top 1 T.IDNum, max(T.HospNum) as HospNum from Billing..tbVelkTransactions T "
            "join Patient_Data..tbPatient P on P.IDNum = T.IDNum where P.DcrDate is not null "
            "group by T.IDNum having count(*) between 18 and 22 order by T.IDNum"));
        admission = rs.front().rows().at(0)[0].text();
        hospNum = rs.front().rows().at(0)[1].text();
        // One transaction holds the 5,000 inserts. Even i gives a PH line and odd i an LB line;
        // amounts run from 100.00 at i = 0 to 999.00 at i = 899 and start again at 100.00 at i =
        // 900.
        server->begin();
        for (int i = 0; i < 5000; ++i)
            server->run(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                       "ItemID, Amount, DrCr, UserID, TransDate) values ('I', ?, ?, ?, ?, ?, ?, 'D', 'CLERK', GetDate())"),
                        {admission, hospNum, QStringLiteral("B%1").arg(i), i % 2 ? QStringLiteral("LB") : QStringLiteral("PH"),
                         QStringLiteral("I%1").arg(i, 5, 10, QLatin1Char('0')), db::Value(db::Currency::fromTenThousandths((100 + i % 900) * 10000LL))});
        server->commit();
        // Must be in place before logIn, so that the login's connection is made to this in-process
        // server.
        opener = std::make_unique<suite::ScopedConnectionOpener>(
            [this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
                return std::make_unique<server::EmbeddedConnection>(server);
            });
        user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        ModVELK::CurrentUser = &user;
        billing.InitConnection(user.SQLCONNECTION()->connectionString());
        ModVELK::Billing = &billing;
    }
};

World& world()
{
    static World w;
    return w;
}

statements::frmSOABreakdownPerItem& window()
{
    World& w = world();
    ui::discardForms();
    auto& f = ui::form<statements::frmSOABreakdownPerItem>();
    // The keys are set before load(), which reads the admission's charges with them.
    f.AdmissionNumber = w.admission;
    f.HospNumber = w.hospNum;
    f.AccountNum = QStringLiteral("H003");
    f.load();
    return f;
}

void BM_OpenPerItemBreakdown(benchmark::State& state)
{
    world(); // the demo is made before the clock runs
    int rows = 0;
    for (auto _ : state)
        rows = window().grdHospCharges->Rows();
    state.SetLabel(std::to_string(rows - 2) + " items");
}

void BM_OneEntry(benchmark::State& state)
{
    auto& f = window();
    int n = 0;
    for (auto _ : state) {
        // Walks rows 1 to 5000, leaving out row 0: n = 0 gives row 1, n = 4999 gives row 5000, and
        // n = 5000 goes back to row 1.
        const int row = 1 + n++ % 5000;
        f.grdHospCharges->SetRow(row);
        f.grdHospCharges->SetText(row, 7, QStringLiteral("10.00"));
        // The handler takes no row argument, so SetRow has to come first.
        f.grdHospCharges_AfterValidate();
    }
}

void BM_SaveShares(benchmark::State& state)
{
    ui::ScriptedDesktop desktop;
    for (auto _ : state) {
        state.PauseTiming();
        auto& f = window();
        // The answer is queued before the click, because the save asks its question while it runs.
        desktop.boxes.answer(ui::Answer::No); // one company only
        state.ResumeTiming();
        f.optOptions_Click(0);
    }
    state.SetLabel(desktop.boxes.texts().last().toStdString());
}

BENCHMARK(BM_OpenPerItemBreakdown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveShares)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The forms are widgets and must go while the QApplication still exists.
    ui::unloadAll();
    benchmark::Shutdown();
    return 0;
}
