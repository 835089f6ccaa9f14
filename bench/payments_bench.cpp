// The payment picker's two searches on the 100,000-patient demo, as the picker sends them: the
// list of receipts with something left to allocate ("P"), target 500 ms, and a last-name search
// among the admissions of one receipt's company, target 100 ms (by three letters, by the
// initial, and with no text: every admission of the company that owes).
//
// The deposit list of the deposits applied to doctors' fees with an empty text (every
// discharged account with a deposit balance and open fees), target 500 ms.
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "payments/apply_deposit.h"
#include "payments/show_allocation.h"
#include "platform/db/recordset.h"
#include "demo_database.h"
#include "unattended.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<server::EmbeddedConnection> connection;
    QString account, receipt, lastName;

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        connection = std::make_unique<server::EmbeddedConnection>(server);
        // The company with the most receivable accounts among those with a receipt left to allocate.
        db::Recordset rs = connection->open(QStringLiteral(
            "Select top 1 R.RefNum, R.AccountNum, (Select count(*) From Billing..tbVelkMaster V Where V.AccountNum = R.AccountNum) as N "
            "From Billing..vwVelkReceiptRemainder R Where R.Remainder > 0 Order By 3 Desc"));
        receipt = rs["RefNum"].text();
        account = rs["AccountNum"].text();
        db::Recordset name = connection->open(QStringLiteral(
            "Select top 1 M.LastName From Billing..tbVelkMaster V Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
            "Where V.AccountNum = '%1' Order By V.IDNum").arg(account));
        lastName = name["LastName"].text().left(3);
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_PaymentListP(benchmark::State& state)
{
    World& w = world();
    int rows = 0;
    for (auto _ : state) {
        db::Recordset rs = w.connection->open(payments::searchPaymentsStatement(QString(), QStringLiteral("P")));
        rows = rs.recordCount();
    }
    state.SetLabel(std::to_string(rows) + " receipts");
}

// The last name's first `letters` letters (0: an empty search text, the whole account).
void searchByLastName(benchmark::State& state, int letters)
{
    World& w = world();
    const QString text = w.lastName.left(letters);
    int rows = 0;
    for (auto _ : state) {
        db::Recordset rs = w.connection->open(
            payments::listPatientsStatement(w.account, QStringLiteral("Last Name"), text, QStringLiteral("P"), w.receipt));
        rows = rs.recordCount();
    }
    state.SetLabel(w.account.toStdString() + " '" + text.toStdString() + "': " + std::to_string(rows) + " admissions");
}

void BM_PatientSearchByLastName(benchmark::State& state) { searchByLastName(state, 3); }
void BM_PatientSearchByInitial(benchmark::State& state) { searchByLastName(state, 1); }
void BM_PatientSearchWholeAccount(benchmark::State& state) { searchByLastName(state, 0); }

void BM_DepositList(benchmark::State& state)
{
    World& w = world();
    int rows = 0;
    for (auto _ : state) {
        db::Recordset rs = w.connection->open(payments::loadApplyToPFStatement(QString()));
        rows = rs.recordCount();
    }
    state.SetLabel(std::to_string(rows) + " deposits");
}

BENCHMARK(BM_DepositList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaymentListP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientSearchByLastName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientSearchByInitial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientSearchWholeAccount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
