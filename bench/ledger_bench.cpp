// The patient's ledger's whole load (every read of an activation) on the 100,000-patient demo:
// an admission of about 20 lines, and one given 5,000 extra lines. Targets: under 100 ms for
// the long one, and at most twice the time of the short one.
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "app/modvelk.h"
#include "ledger/patients_ledger.h"
#include "platform/db/value.h"
#include "platform/server/demo.h"
#include "platform/server/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/patient_search.h"
#include "platform/ui/form.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<suite::ScopedConnectionOpener> opener;
    suite::clsCurrentUser user;
    suite::clsPatientSearch patientSearch;
    QString shortAdmission, longAdmission, shortHosp, longHosp;

    World()
    {
        server = server::Server::open(dir.filePath(QStringLiteral("demo.sqlite")));
        server::fillDemo(*server, server::DemoOptions{1, 100000, QStringLiteral("DEMO")});
        // Two discharged receivable admissions with about 20 lines each; the second gets 5,000 more.
        const auto rs = server->execute(QStringLiteral(
            "Select top 2 T.IDNum, max(T.HospNum) as HospNum from Billing..tbVelkTransactions T "
            "join Patient_Data..tbPatient P on P.IDNum = T.IDNum where P.DcrDate is not null "
            "group by T.IDNum having count(*) between 18 and 22 order by T.IDNum"));
        const auto& rows = rs.front().rows();
        shortAdmission = rows.at(0)[0].text();
        shortHosp = rows.at(0)[1].text();
        longAdmission = rows.at(1)[0].text();
        longHosp = rows.at(1)[1].text();
        server->begin();
        for (int i = 0; i < 5000; ++i)
            server->run(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                       "Amount, DrCr, TransDate) values ('I', ?, ?, ?, ?, ?, ?, GetDate())"),
                        {longAdmission, longHosp, QStringLiteral("B%1").arg(i), i % 5 == 0 ? QStringLiteral("PY") : QStringLiteral("LB"),
                         db::Value(db::Currency{(100 + i % 900) * 10000LL}), i % 5 == 0 ? QStringLiteral("C") : QStringLiteral("D")});
        server->commit();

        opener = std::make_unique<suite::ScopedConnectionOpener>(
            [this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
                return std::make_unique<server::EmbeddedConnection>(server);
            });
        user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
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

void loadLedger(benchmark::State& state, bool longOne)
{
    World& w = world();
    auto& f = ui::form<ledger::frmPatientsLedger>();
    f.HospNum = longOne ? w.longHosp : w.shortHosp;
    f.AdmissionNumber = longOne ? w.longAdmission : w.shortAdmission;
    f.load();
    for (auto _ : state)
        f.LoadLedger();
    state.SetLabel(f.AdmissionNumber.toStdString());
}

void BM_LoadLedger20Lines(benchmark::State& state) { loadLedger(state, false); }
void BM_LoadLedger5020Lines(benchmark::State& state) { loadLedger(state, true); }

BENCHMARK(BM_LoadLedger20Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLedger5020Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ui::unloadAll();
    benchmark::Shutdown();
    return 0;
}
