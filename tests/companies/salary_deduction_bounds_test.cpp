// A salary deduction takes no more than the bill owes: the server refuses more, whichever way the
// line arrives, the run's save re-reads the bill inside its transaction, and two clerks whose
// payroll runs listed the same bill deduct it once.
#include "companies/salary_deduction.h"
#include "platform/db/error.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include "support/db_fixture.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace {

using namespace companies;

// An employee's admission that owes both sides, with one doctor owed a fee on it.
struct OwingBill {
    QString idnum, doctor;
    db::Currency hospital, fee;
};

// Query is a callable that runs one SQL text and returns its single value. That lets both fixtures
// use this search, one through its own database and the other through a newly opened office.
template <typename Query>
OwingBill owingBill(Query scalar)
{
    OwingBill b;
    // The join keeps the search to employees' accounts, and the inner sum asks for a hospital side
    // above zero with the 'P' lines left out. min() makes the pick independent of row order. The
    // queries below are built from this number, so the tests check that it is not empty before
    // using the rest.
    b.idnum = scalar(QStringLiteral(
                         "Select min(F.IDNum) From Billing..vwVelkDoctorFees F Join Billing..tbVelkMaster V On V.IDNum = F.IDNum "
                         "Join Billing..vwVelkEmployeeAccounts A On A.AccountNum = V.AccountNum Where F.Balance > 0 "
                         "And (Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Where S.IDNum = F.IDNum "
                         "And S.DrCr <> 'P') > 0"))
                  .text();
    // Several doctors may be owed on the admission. One is picked, and the fee read below is that
    // doctor's balance, not the total of all fees.
    b.doctor = scalar(QStringLiteral("Select min(DoctorID) From Billing..vwVelkDoctorFees Where IDNum = '%1' And Balance > 0")
                          .arg(b.idnum))
                   .text();
    b.hospital = scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '%1' "
                                       "And DrCr <> 'P'").arg(b.idnum))
                     .toCurrency();
    b.fee = scalar(QStringLiteral("Select Balance From Billing..vwVelkDoctorFees Where IDNum = '%1' And DoctorID = '%2'")
                       .arg(b.idnum, b.doctor))
                .toCurrency();
    return b;
}

// The plan holds one hospital line with its amount as plain text. It says nothing of doctors'
// fees, which post() takes from the deductions stored on the server.
payroll::Plan hospitalDeduction(const QString& idnum, db::Currency amount, const QString& user)
{
    return payroll::plan({{idnum, amount.plain()}}, user);
}

class SalaryDeductionBounds : public testsupport::DbTest {
protected:
    db::Value scalar(const QString& sql) { return db.scalar(sql); }
    void exec(const QString& sql) { db.connection().execute(sql); }
    // Builds the statement for one charge line without running it, so a test can prepare a whole
    // sequence first. SD deducts from the hospital bill and SF from a doctor's fee. SF goes out
    // marked 'P' and SD 'C', and a negative amount gives money back.
    QString saveCharges(const OwingBill& b, const char* code, const QString& doctor, const QString& amount)
    {
        return QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '%1', '', '', '%2', '%3', '1', '%4', 'DEMO', '', '%5', ''")
            .arg(b.idnum, QLatin1String(code), doctor, amount,
                 QLatin1String(code) == QLatin1String("SF") ? QStringLiteral("P") : QStringLiteral("C"));
    }
};

// Every way a deduction reaches the ledger is bounded by what the bill owes as it now stands.
TEST_F(SalaryDeductionBounds, TheServerRefusesADeductionBeyondWhatIsOwed)
{
    const OwingBill b = owingBill([&](const QString& sql) { return scalar(sql); });
    ASSERT_FALSE(b.idnum.isEmpty());
    ASSERT_TRUE(b.hospital.isPositive());
    // One centavo over is the smallest excess: a bill of 5000.00 is asked for 5000.01, so a limit
    // that is loose by any rounding shows up.
    const QString more = (b.hospital + db::Currency::fromCents(1)).plain();
    struct Step {
        const char* what;
        QString sql;
        const char* refusal; // null when taken
    };
    // The order matters, since the steps share one database. The refused steps come first and must
    // change nothing, so the whole bill and the whole fee still fit afterwards. Once those are
    // taken, even 0.01 is too much. The statements are all built beforehand from the figures read
    // at the start.
    const Step steps[] = {
        {"the hospital bill and a centavo", saveCharges(b, "SD", QString(), more), "salary deduction of"},
        {"a hundred thousand on a small bill", saveCharges(b, "SD", QString(), QStringLiteral("100000")), "would take more"},
        {"a doctor's fee and a centavo", saveCharges(b, "SF", b.doctor, (b.fee + db::Currency::fromCents(1)).plain()),
         "would pay more than the fee"},
        {"a doctor's deduction that names no doctor", saveCharges(b, "SF", QString(), QStringLiteral("1")), "names no doctor"},
        {"a stored doctor's deduction beyond the fee",
         payroll::updateProfStatement(b.idnum, QStringLiteral("DEMO"), b.doctor, b.fee + db::Currency::fromWhole(1)),
         "would pay more than the fee"},
        {"a stored doctor's deduction below nothing",
         payroll::updateProfStatement(b.idnum, QStringLiteral("DEMO"), b.doctor, -db::Currency::fromWhole(1)), "less than nothing"},
        {"the whole bill", saveCharges(b, "SD", QString(), b.hospital.plain()), nullptr},
        {"the whole fee, stored", payroll::updateProfStatement(b.idnum, QStringLiteral("DEMO"), b.doctor, b.fee), nullptr},
        {"and posted", payroll::saveProfStatement(QStringLiteral("DEMO")), nullptr},
        {"the bill once more", saveCharges(b, "SD", QString(), QStringLiteral("0.01")), "owes 0.00"},
        {"the fee once more", saveCharges(b, "SF", b.doctor, QStringLiteral("0.01")), "is owed 0.00"},
        {"a correction gives back", saveCharges(b, "SD", QString(), (-b.hospital).plain()), nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Counted afresh for each step, because the accepted steps may add lines that the next
        // refusal must not be blamed for.
        const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
        try {
            exec(s.sql);
            // Reaching this line means the server took the step, so a step that expected a refusal
            // fails here.
            EXPECT_EQ(s.refusal, nullptr);
        } catch (const db::Error& e) {
            // This has to come before the text check: a null refusal would turn into an empty
            // text, which contains() finds in any description.
            ASSERT_NE(s.refusal, nullptr) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1String(s.refusal))) << e.description().toStdString();
            EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines);
        }
    }
    // The last step gave back the hospital side only, so the fee that was stored and posted must
    // still stand fully paid.
    EXPECT_EQ(scalar(QStringLiteral("Select Balance From Billing..vwVelkDoctorFees Where IDNum = '%1' And DoctorID = '%2'")
                         .arg(b.idnum, b.doctor))
                  .toCurrency(),
              db::Currency());
}

// The run's save reads the bill again inside its transaction and refuses with the figure as it
// stands, before anything is sent.
TEST_F(SalaryDeductionBounds, TheSaveReReadsTheBillItDeductsFrom)
{
    const OwingBill b = owingBill([&](const QString& sql) { return scalar(sql); });
    ASSERT_FALSE(b.idnum.isEmpty());
    // The plan keeps the amount as read now and is used unchanged below, which makes it out of
    // date once the other clerk's line is in.
    const payroll::Plan whole = hospitalDeduction(b.idnum, b.hospital, QStringLiteral("DEMO"));
    EXPECT_FALSE(payroll::deductionBeyondOwed(db.connection(), whole).has_value());
    // Another clerk deducted a part meanwhile.
    exec(saveCharges(b, "SD", QString(), QStringLiteral("100")));
    // If 5000 was owed at first, the message must name 4900 as owed now and 5000 as the deduction
    // refused. The other clerk's 100 must itself fit the bill, or the statement above would throw.
    EXPECT_EQ(payroll::deductionBeyondOwed(db.connection(), whole).value_or(QString()),
              QStringLiteral("The hospital bill of %1 now owes %2; a deduction of %3 would take more. Nothing was saved.")
                  .arg(b.idnum, (b.hospital - db::Currency::fromWhole(100)).grouped(), b.hospital.grouped()));
    // Taken after the other clerk's line, so any difference below could only come from post().
    const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
    QString error;
    // post() makes the same check by itself and reports it through its return value and the error
    // text, not by throwing.
    EXPECT_FALSE(payroll::post(db.connection(), whole, QStringLiteral("DEMO"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The hospital bill of %1 now owes").arg(b.idnum))) << error.toStdString();
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines);
}

// Two clerks, each with the program open on one database file, run the payroll over the same
// employee and save at the same moment: the bill and the fee are deducted once.
class SalaryTwoClerks : public ::testing::Test {
protected:
    // Uses the memory-backed directory where the system has one and the ordinary temporary path
    // elsewhere. QTemporaryDir replaces the X's with a unique ending, so parallel runs do not
    // share a file.
    SalaryTwoClerks()
        : dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/talmeron-XXXXXX")
                                                        : QDir::tempPath() + QStringLiteral("/talmeron-XXXXXX"))
    {
        path = dir.filePath(QStringLiteral("shared.sqlite"));
        server::DemoOptions options;
        options.seed = testsupport::DemoDatabase::kSeed;
        options.patients = testsupport::DemoDatabase::kPatients;
        // This server is dropped at the end of the statement. The demo data must therefore live in
        // the file, where each later open() finds it.
        server::fillDemo(*open(), options);
    }
    // Each call opens a server of its own on the same file, as a separate workstation would. The
    // clock is set to the demo's moment so that all of them agree on the date.
    std::shared_ptr<server::Server> open()
    {
        std::shared_ptr<server::Server> s = server::openOffice(path);
        s->setClock([] { return testsupport::DemoDatabase::demoNow(); });
        return s;
    }
    // Reads through a newly opened server, so the answer is what the file holds and not what one
    // clerk's connection remembers. No rows gives null.
    db::Value scalar(const QString& sql)
    {
        const auto rs = open()->execute(sql);
        return rs.front().rows().empty() ? db::Value::null() : rs.front().rows().front().front();
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(SalaryTwoClerks, TwoWorkstationsDeductOneBillOnce)
{
    const OwingBill b = owingBill([&](const QString& sql) { return scalar(sql); });
    ASSERT_FALSE(b.idnum.isEmpty());
    const QString users[] = {QStringLiteral("DEMO"), QStringLiteral("CLERK")};
    std::vector<std::unique_ptr<server::EmbeddedConnection>> connections;
    // Each clerk lists the bill and stores the doctor's whole fee as a deduction before either saves.
    for (const QString& user : users) {
        connections.push_back(std::make_unique<server::EmbeddedConnection>(open()));
        connections.back()->execute(payroll::prepareStatement(QStringLiteral("03/16/2026"), QString(), user));
        connections.back()->execute(payroll::updateProfStatement(b.idnum, user, b.doctor, b.fee));
    }
    // First the doctors' fees alone (the server alone holds them), then the hospital bill.
    for (const bool hospital : {false, true}) {
        SCOPED_TRACE(hospital ? "the hospital bill" : "the doctor's fee");
        bool saved[2] = {false, false};
        QString errors[2];
        // Holds both threads until each has its plan ready. Without it the first clerk could
        // finish before the second had started, and the saves would not compete.
        std::latch go(2);
        std::vector<std::thread> clerks;
        // The clerk's index is captured by value, because the loop variable moves on while the
        // threads run.
        for (int c = 0; c < 2; ++c)
            clerks.emplace_back([&, c] {
                const payroll::Plan p = hospital ? hospitalDeduction(b.idnum, b.hospital, users[c]) : payroll::Plan{};
                go.arrive_and_wait();
                // Each thread uses its own connection and writes its own array elements, so no
                // lock is needed. The results are read only after both joins.
                saved[c] = payroll::post(*connections[size_t(c)], p, users[c], &errors[c]);
            });
        for (auto& t : clerks)
            t.join();
        // A sum of 0 would mean that both were refused, and 2 that the same money was taken twice.
        EXPECT_EQ(int(saved[0]) + int(saved[1]), 1) << errors[0].toStdString() << " / " << errors[1].toStdString();
        const QString& lost = saved[0] ? errors[1] : errors[0];
        EXPECT_TRUE(lost.contains(hospital ? QStringLiteral("now owes 0.00") : QStringLiteral("is owed 0.00"))) << lost.toStdString();
        // Left in place, that row could fail the clerk's next post over the fee, and the hospital
        // round would then test the wrong refusal.
        if (!hospital) // the loser's stored deduction stays for its next save; it would still be refused
            open()->execute(QStringLiteral("Delete From Billing..tbVelkProfDeduction"));
    }
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where IDNum = '%1' And RevenueID = 'SF' "
                                    "And Amount = %2").arg(b.idnum, b.fee.plain())).toLong(),
              1);
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where IDNum = '%1' And RevenueID = 'SD' "
                                    "And Amount = %2").arg(b.idnum, b.hospital.plain())).toLong(),
              1);
    // A second deduction would leave this sum below zero by the whole bill, so exactly zero is
    // required.
    EXPECT_EQ(scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '%1' And DrCr <> 'P'")
                         .arg(b.idnum))
                  .toCurrency(),
              db::Currency());
    EXPECT_EQ(scalar(QStringLiteral("Select Balance From Billing..vwVelkDoctorFees Where IDNum = '%1' And DoctorID = '%2'")
                         .arg(b.idnum, b.doctor))
                  .toCurrency(),
              db::Currency());
}

} // namespace
