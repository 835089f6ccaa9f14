// A connection that stays open all day stays as fast as a new one: 10,000 statements of the
// ledger, its reports and the processing sheet, sent in turn on one connection to the demo
// hospital (3,000 patients unless TALMERON_BENCH_PATIENTS says otherwise), the last thousand
// timed against the first thousand (target: within 1.2 times), and 200 processing sheets on the
// fresh connection (their pages read once before) against the same after the 10,000.
#include "demo_database.h"
#include "platform/db/recordset.h"
#include "platform/server/engine/server.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPatients = 3000;
constexpr int kStatements = 10000;
constexpr int kCompared = 1000;

struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server = bench::openDemoCopy(dir, kPatients);
    QStringList admissions, patients;
    World()
    {
        const auto sets = server->execute(QStringLiteral("Select IDNum, HospNum From Billing..tbVelkMaster Order By IDNum"));
        for (const auto& row : sets.front().rows()) {
            admissions << row[0].text();
            patients << row[1].text();
        }
    }
};

// The i-th statement of the day: the receivable ledger report's lines (its four kinds) and
// patient heading, the ledger window's admission reads, the processing sheet.
QString statement(const World& w, int i)
{
    const QString idnum = w.admissions[(i * 7919) % w.admissions.size()];
    const QString hospnum = w.patients[(i * 7919) % w.patients.size()];
    const QString kind = QStringLiteral("CPME").mid(i / 6 % 4, 1);
    switch (i % 6) {
    case 0:
        return QStringLiteral("SELECT IDNum, PatientType, AdmDate, DcrDate, AccountNum, AccountName, AccountStatus, LineID, TransDate, "
                              "RefNum, RevenueID, Description, Debit, Credit, SignedAmount FROM Billing..vwVelkReceivableLedger "
                              "WHERE HospNum = '%1' AND (('%2' = 'C' AND DrCr <> 'P') OR '%2' = 'P' OR ('%2' = 'M' AND "
                              "EmployeesMedicine = 1) OR ('%2' = 'E' AND EmployeesMedicine = 0)) ORDER BY AdmDate, IDNum, LineID")
            .arg(hospnum, kind);
    case 1:
        return QStringLiteral("SELECT TOP 1 HospNum, LastName, FirstName, MiddleName, Address FROM Billing..vwVelkPatientInformation "
                              "WHERE HospNum = '%1'")
            .arg(hospnum);
    case 2:
        return QStringLiteral("Select * from Billing..tbVelkMaster where IDNum = '%1'").arg(idnum);
    case 3:
        return QStringLiteral("Select * From Billing..vwVelkReceivableLedger Where HospNum = '%1' Order By IDNum, LineID").arg(hospnum);
    case 4:
        return QStringLiteral("Select * from Patient_Data..tbPatient where IDNum = '%1'").arg(idnum);
    default:
        return QStringLiteral("Select * From Billing..vwVelkProcessingSheet Where IDNum = '%1' Order By Section, Code").arg(idnum);
    }
}

double processingSheets(server::EmbeddedConnection& c, const World& w)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 200; ++i)
        c.execute(QStringLiteral("Select * From Billing..vwVelkProcessingSheet Where IDNum = '%1' Order By Section, Code")
                      .arg(w.admissions[(i * 104729) % w.admissions.size()]));
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_TenThousandStatementsOnOneConnection(benchmark::State& state)
{
    World w;
    for (auto _ : state) {
        server::EmbeddedConnection c(w.server);
        processingSheets(c, w); // the pages they read, into the cache
        const double freshSheets = processingSheets(c, w);
        double first = 0, last = 0;
        QElapsedTimer total;
        total.start();
        for (int i = 0; i < kStatements; ++i) {
            QElapsedTimer t;
            t.start();
            c.execute(statement(w, i));
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (i < kCompared)
                first += ms;
            else if (i >= kStatements - kCompared)
                last += ms;
        }
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        state.counters["first_1000_ms"] = first;
        state.counters["last_1000_ms"] = last;
        state.counters["last_over_first"] = last / first;
        state.counters["sheets_fresh_ms"] = freshSheets;
        state.counters["sheets_after_ms"] = processingSheets(c, w);
    }
}
BENCHMARK(BM_TenThousandStatementsOnOneConnection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
