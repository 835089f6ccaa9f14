// Two clerks, each with the program open on one database file, spend the same money at the
// same moment: one save goes through whole, the other is refused with the figure as it now
// stands, and no receipt or excess is ever spent twice.
#include "payments/allocation_line.h"
#include "payments/allocation_posting.h"
#include "payments/apply_deposit.h"
#include "payments/refund_voucher_posting.h"
#include "platform/db/error.h"
#include "platform/server/demo/demo.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/server.h"
#include "support/db_fixture.h"
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The small demo hospital in a file both clerks open, each through its own server and
// connection, as two copies of the program would.
class TwoClerks : public ::testing::Test {
protected:
    // The directory goes in /dev/shm where the machine has one, which on Linux is kept in memory,
    // and otherwise in the usual temporary directory. QTemporaryDir replaces the X's with random
    // characters, so test runs side by side do not share a file.
    TwoClerks()
        : dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/talmeron-XXXXXX")
                                                        : QDir::tempPath() + QStringLiteral("/talmeron-XXXXXX"))
    {
        // Must be set before the first open(), which reads it.
        path = dir.filePath(QStringLiteral("shared.sqlite"));
        auto s = open();
        server::DemoOptions options;
        // Seed, patient count and clock all come from DemoDatabase, so the data does not vary from
        // run to run and the tests can pick their rows by query.
        options.seed = testsupport::DemoDatabase::kSeed;
        options.patients = testsupport::DemoDatabase::kPatients;
        server::fillDemo(*s, options);
    }
    // Each call builds a new server on the same file; no two callers share one. The clock is set
    // on the server object, so it has to be set again at every opening.
    std::shared_ptr<server::Server> open()
    {
        std::shared_ptr<server::Server> s = server::openOffice(path);
        s->setClock([] { return testsupport::DemoDatabase::demoNow(); });
        return s;
    }
    // Reads the first column of the first row through a server opened just for this, so the figure
    // comes from the shared file and not from either clerk's connection. A query that returns no
    // rows gives null.
    db::Value scalar(const QString& sql)
    {
        const auto rs = open()->execute(sql);
        return rs.front().rows().empty() ? db::Value::null() : rs.front().rows().front().front();
    }

    // Runs both saves at once, each on its own connection; their results in clerk order.
    struct Outcome {
        // A save that ends in a db::Error leaves saved false and puts the error's text in message;
        // refused is true only if the save itself set it. That lets a test tell a refusal from a
        // failure.
        bool saved = false, refused = false;
        QString message;
    };
    using Save = std::function<bool(db::Connection&, QString*, bool*)>;
    // The one save is called from both threads at the same time, so whatever it captures must be
    // read only or guarded by a lock.
    std::vector<Outcome> atOnce(const Save& save)
    {
        // Sized before the threads start: each writes only its own element, so the vector never
        // reallocates under them and needs no lock.
        std::vector<Outcome> out(2);
        std::vector<std::unique_ptr<server::EmbeddedConnection>> connections;
        // Both connections are open before any thread starts, so the time taken to open them does
        // not separate the two saves.
        for (int c = 0; c < 2; ++c)
            connections.push_back(std::make_unique<server::EmbeddedConnection>(open()));
        // The count must equal the number of threads: the first to arrive waits until the second
        // does, then both go on. With a higher count they would wait for ever.
        std::latch go(2);
        std::vector<std::thread> clerks;
        for (int c = 0; c < 2; ++c)
            clerks.emplace_back([&, c] {
                go.arrive_and_wait();
                // An exception that left the thread's function would end the whole test program,
                // so a database error is turned into that clerk's outcome here.
                try {
                    out[c].saved = save(*connections[c], &out[c].message, &out[c].refused);
                } catch (const db::Error& e) {
                    out[c].message = e.description();
                }
            });
        // The threads hold references to out, connections, go and save, so both must have finished
        // before this function returns; joining also makes their results visible here.
        for (auto& t : clerks)
            t.join();
        return out;
    }

    // Removes the directory, and the database in it, when the fixture is destroyed; each test has
    // its own fixture and so its own file.
    QTemporaryDir dir;
    QString path;
};

TEST_F(TwoClerks, OneReceiptAllocatedByBothAtOnceIsSpentOnce)
{
    // An admission that owes the hospital more than twice what a new receipt of its company
    // holds, so that only the receipt stops the second clerk.
    const auto rs = open()->execute(QStringLiteral(
        "Select top 1 V.IDNum, V.HospNum, V.AccountNum, C.CompanyID From Billing..tbVelkMaster V "
        "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
        "Where (Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Where S.IDNum = V.IDNum "
        "And S.DrCr In ('C', 'D')) > 2000 Order By V.IDNum"));
    // Stops the test here, since front() on an empty set of rows is undefined.
    ASSERT_FALSE(rs.front().rows().empty());
    const auto& row = rs.front().rows().front();
    open()->execute(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID, Status) "
                                   "values ('799001', '03/10/2026', 930, '%1', '%2', '')")
                        .arg(row[2].text(), row[3].text()));

    payments::AllocationEntry e;
    e.AdmissionNumber = row[0].text();
    e.HospNum = row[1].text();
    e.AccountNum = row[2].text();
    e.CompanyID = row[3].text();
    e.FormType = QStringLiteral("P");
    e.DocNum = QStringLiteral("799001");
    e.NetAmount = QStringLiteral("930.00");
    e.Remittance = QStringLiteral("930.00"); // as both pickers listed it
    e.postingDate = QDate(2026, 3, 16);
    e.site = QStringLiteral("DEMO");
    e.user = QStringLiteral("DEMO");
    // One posting serves both clerks, so each sends the same 930.00 against a receipt of 930. The
    // debt of more than 2000 would bear both (1860), which leaves the receipt as the only limit.
    const payments::AllocationPosting posting(e);
    ASSERT_FALSE(posting.check().has_value()) << "each window alone sees nothing wrong";

    const auto out = atOnce([&](db::Connection& c, QString* error, bool* refused) { return posting.post(c, error, refused); });
    ASSERT_EQ(out[0].saved + out[1].saved, 1) << out[0].message.toStdString() << " / " << out[1].message.toStdString();
    // Either clerk may win, so the loser is found from the results and never assumed by position.
    const Outcome& lost = out[0].saved ? out[1] : out[0];
    EXPECT_TRUE(lost.refused) << lost.message.toStdString();
    EXPECT_EQ(lost.message, QStringLiteral("Receipt 799001 now has 0.00 left to allocate; this allocation takes 930.00. "
                                           "Nothing was saved."));
    EXPECT_EQ(scalar(QStringLiteral("Select Remainder From Billing..vwVelkReceiptRemainder Where RefNum = '799001'")).toDouble(), 0);
    // Two lines would mean that both saves went through.
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where RefNum = '799001'")).toLong(), 1);
}

TEST_F(TwoClerks, OneExcessRefundedByBothAtOnceIsPaidOutOnce)
{
    // Accounts that already have a refund voucher are left out, so the count of vouchers at the
    // end can be exactly one.
    const auto rs = open()->execute(QStringLiteral(
        "Select top 1 V.IDNum, V.HospNum, V.AccountNum, (Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S "
        "Where S.IDNum = V.IDNum) From Billing..tbVelkMaster V Where (Select sum(S.SignedAmount) From "
        "Billing..vwVelkSignedLines S Where S.IDNum = V.IDNum) < 0 And V.IDNum Not In (Select IDNum From "
        "Billing..tbBillRefundVoucher) Order By V.IDNum"));
    ASSERT_FALSE(rs.front().rows().empty()) << "the demo has an account that paid more than it owes";
    const auto& row = rs.front().rows().front();
    payments::RefundVoucher v;
    v.isNew = true;
    v.number = QStringLiteral("NEW");
    v.IDNum = row[0].text();
    v.HospNum = row[1].text();
    v.AccountNum = row[2].text();
    // An overpaid account sums below zero, so the sign is turned: a balance of -250.00 gives a
    // voucher of 250.00. Taking the whole excess leaves 0.00 for the second clerk.
    v.amount = db::Value::currency(-row[3].toDouble()).toCurrency(); // the whole excess
    v.letter = QStringLiteral("A");
    v.user = QStringLiteral("DEMO");
    const payments::RefundVoucherPosting posting(v);

    const auto out = atOnce([&](db::Connection& c, QString* error, bool* refused) {
        // Local to each call, so the two threads do not write their voucher numbers into one
        // string.
        QString number;
        return posting.postNew(c, &number, error, nullptr, refused);
    });
    ASSERT_EQ(out[0].saved + out[1].saved, 1) << out[0].message.toStdString() << " / " << out[1].message.toStdString();
    const Outcome& lost = out[0].saved ? out[1] : out[0];
    EXPECT_TRUE(lost.refused) << lost.message.toStdString();
    EXPECT_EQ(lost.message, QStringLiteral("The excess payment of %1 is now 0.00; this voucher pays out %2. Nothing was saved.")
                                .arg(v.IDNum, payments::refusalAmount(db::Value(v.amount))));
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) From Billing..tbBillRefundVoucher Where IDNum = '%1'").arg(v.IDNum)).toLong(), 1);
    // The voucher and its ledger line are counted separately, so a refused save that left only one
    // of them behind would show.
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where IDNum = '%1' And RevenueID = 'RV'")
                         .arg(v.IDNum))
                  .toLong(),
              1);
}

// Two clerks apply the one deposit to the same doctor's fee, both from the fee as their window
// loaded it: one is paid, the other is refused inside its transaction and leaves nothing. The
// program re-reads the fee itself; statements sent without that re-read (another program on the
// same server) are refused by the server.
TEST_F(TwoClerks, OneDoctorsFeePaidFromADepositByBothAtOnceIsPaidOnce)
{
    const auto rs = open()->execute(QStringLiteral(
        "Select top 1 F.IDNum, F.DoctorID, F.Balance From Billing..vwVelkDoctorFees F Where F.Balance > 0 "
        "And F.IDNum In (Select IDNum From Billing..tbVelkTransactions Where RevenueID = 'DP') Order By F.IDNum, F.DoctorID"));
    ASSERT_FALSE(rs.front().rows().empty()) << "the demo has a deposit and an open doctor's fee on one admission";
    const QString idnum = rs.front().rows().front()[0].text();
    const QString doctor = rs.front().rows().front()[1].text();
    const db::Currency fee = rs.front().rows().front()[2].toCurrency();
    // Counts the lines of both clerks together, since both document numbers begin with DOC-.
    const auto lines = [&] {
        return scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where IDNum = '%1' And RevenueID In ('AF', 'FP') "
                                     "And RefNum Like 'DOC-%'").arg(idnum))
            .toLong();
    };
    // The two applications differ in document number and user only; each pays the whole fee as
    // first read, so there is room for just one.
    const auto application = [&](int clerk) {
        payments::DepositApplication a;
        a.IDNum = idnum;
        a.DocNum = clerk == 0 ? QStringLiteral("DOC-A") : QStringLiteral("DOC-B");
        a.user = clerk == 0 ? QStringLiteral("DEMO") : QStringLiteral("CLERK");
        a.rows = {{doctor, fee.plain()}};
        return a;
    };
    struct Case {
        const char* name;
        bool program; // through the program's save; else its statement texts alone
        QString refusal;
    };
    const Case cases[] = {
        {"the program", true,
         QStringLiteral("The fee of doctor %1 on %2 now has 0.00 left to pay; this deposit would pay %3 on it. Nothing was saved.")
             .arg(doctor, idnum, fee.grouped())},
        {"its statements alone", false,
         QStringLiteral("sp_VELK_SaveCharges: doctor '%1' is owed 0.00 on '%2'; a payment of %3 would pay more than the fee.")
             .arg(doctor, idnum, fee.grouped())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines of the first case stay in the file, so each case is measured from its own
        // starting count: 0 to 2, then 2 to 4.
        const long before = lines();
        int clerk = 0;
        std::mutex m;
        const auto out = atOnce([&](db::Connection& conn, QString* error, bool* refused) {
            int me;
            {
                // Held only while a clerk number is taken. Held through the save as well, it would
                // make the two saves run one after the other and there would be no race.
                std::lock_guard lock(m);
                me = clerk++;
            }
            const payments::DepositApplication a = application(me);
            if (c.program)
                return a.post(conn, error, refused);
            // The application is several statements, so they are wrapped in one transaction to
            // stand or fall together, as the program's own save is not used here.
            conn.execute(QStringLiteral("BEGIN TRANSACTION"));
            try {
                for (const QString& t : a.statements())
                    conn.execute(t);
                conn.execute(QStringLiteral("COMMIT TRANSACTION"));
                return true;
            } catch (const db::Error& e) {
                // Undoes whatever statements had already run, so the loser adds nothing to the
                // count of lines below.
                conn.execute(QStringLiteral("ROLLBACK TRANSACTION"));
                *error = e.description();
                // Leaves refused false: the server's refusal arrives as an error, which is why the
                // check below expects refused only for the program's own save.
                return false;
            }
        });
        ASSERT_EQ(out[0].saved + out[1].saved, 1) << out[0].message.toStdString() << " / " << out[1].message.toStdString();
        const Outcome& lost = out[0].saved ? out[1] : out[0];
        EXPECT_EQ(lost.refused, c.program);
        EXPECT_EQ(lost.message, c.refusal);
        // Had both saves gone through, the count would have risen by four.
        EXPECT_EQ(lines(), before + 2) << "one AF and one FP";
        EXPECT_EQ(scalar(QStringLiteral("Select Balance From Billing..vwVelkDoctorFees Where IDNum = '%1' And DoctorID = '%2'")
                             .arg(idnum, doctor))
                      .toDouble(),
                  0);
        // The second case pays the same fee again: its fee is put back as a new charge.
        open()->execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '%1', '', 'FEE-AGAIN', 'MD', '%2', '1', %3, 'DEMO', '', 'P', "
                                       "'', '', ''")
                            .arg(idnum, doctor, fee.plain()));
    }
}

} // namespace
