// The batch allocation of a receipt to an invoice of 500 patients on the 100,000-patient demo:
// the load as the window sends it (the copy to the user's work rows and the patient list),
// target 1 s, and the whole batch posted in its one transaction (every patient's payment with
// its counter-entry and refresh, and the doctors' posting of every doctor's open fee), target
// 10 s. The save runs once, on a fresh load.
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "payments/batch_posting.h"
#include "platform/db/recordset.h"
#include "demo_database.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/db/transaction.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<server::EmbeddedConnection> connection;
    QString account, companyId;
    const QString invoice = QStringLiteral("99999901");
    const QString receipt = QStringLiteral("999901");

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        connection = std::make_unique<server::EmbeddedConnection>(server);
        connection->setCommandTimeout(0); // the set-up is not measured
        db::Recordset top = connection->open(QStringLiteral(
            "Select top 1 V.AccountNum, C.CompanyID, count(*) From Billing..tbVelkMaster V "
            "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum Where V.DcrDate is not null "
            "Group By V.AccountNum, C.CompanyID Order By 3 Desc"));
        account = top.field(0).text();
        companyId = top.field(1).text();
        connection->execute(QStringLiteral("Insert into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, UserID) "
                                           "values ('%1', 'I', '%2', 'DEMO')").arg(invoice, account));
        db::Recordset ids = connection->open(QStringLiteral(
            "Select top 500 IDNum From Billing..tbVelkMaster Where AccountNum = '%1' And DcrDate is not null Order By IDNum").arg(account));
        {
            db::Transaction tx(*connection);
            for (; !ids.eof(); ids.moveNext())
                connection->execute(QStringLiteral("Insert into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum) "
                                                   "values ('%1', 'I', '%2', '%3')").arg(invoice, ids.field(0).text(), account));
            tx.commit();
        }
        connection->execute(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, Amount, AccountNum, CompanyID) "
                                           "values ('%1', 900000000, '%2', '%3')").arg(receipt, account, companyId));
        connection->setCommandTimeout(30);
    }

    int load()
    {
        connection->execute(payments::dumpBatchStatement(invoice, account, QStringLiteral("DEMO")));
        db::Recordset rs = connection->open(payments::batchPatientListStatement(QStringLiteral("DEMO"), QStringLiteral("A")));
        return rs.recordCount();
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_BatchLoad(benchmark::State& state)
{
    World& w = world();
    int rows = 0;
    for (auto _ : state)
        rows = w.load();
    state.SetLabel(std::to_string(rows) + " patients");
}

void BM_BatchSave(benchmark::State& state)
{
    World& w = world();
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.load();
        // Every doctor paid in full, as a split would store it.
        w.connection->execute(QStringLiteral("Update Billing..tbVelkBatchDoctor set FP = MedFee Where UserID = 'DEMO'"));
        payments::BatchEntry e;
        db::Recordset rs = w.connection->open(payments::batchPatientListStatement(QStringLiteral("DEMO"), QStringLiteral("A")));
        for (; !rs.eof(); rs.moveNext()) {
            payments::BatchRow r;
            r.idnum = rs["IDNum"].text();
            r.hospitalBill = rs["HospFee"].toCurrency();
            r.fees = rs["MedFee"].toCurrency();
            r.payment = r.hospitalBill;
            e.rows.push_back(r);
        }
        e.receipt = w.receipt;
        e.account = w.account;
        e.companyId = w.companyId;
        e.user = QStringLiteral("DEMO");
        e.patientType = QStringLiteral("A");
        const payments::BatchPosting posting(e);
        lines = int(posting.statements().size());
        state.ResumeTiming();
        QString error;
        if (!posting.post(*w.connection, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.SetLabel(std::to_string(lines) + " statements and the doctors' posting");
}

BENCHMARK(BM_BatchLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchSave)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
