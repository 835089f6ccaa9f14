// A doctor's month of clinic rental taken through every act that touches its lines in turn:
// the batch, Assess from the charge window, the payment of the rental with its withholding,
// Assess again on the list as loaded, revocations (one after the receipt was cancelled) and a
// last Assess and batch. At every step each line stands once, the rental and its withholding
// stand together, and what the doctor owes is what is open.
#include "rental_fixture.h"
#include "rentals/payment_rules.h"
#include "rentals/rental_lines.h"
#include "platform/db/connection.h"
#include "support/qt_print.h"

namespace {

using namespace rentaltest;
using rentals::PaymentMode;

class RentalAccountTest : public RentalFixture {
protected:
    const QString ref = txt("9901531R");

    // Assess on the month's list: what it shows, with the light bill typed where `light` says.
    void assess(std::optional<db::Currency> light = std::nullopt, db::Currency watts = {})
    {
        db::Recordset rs = conn->open(rentals::RentalStatements::chargesList(QDate(2031, 5, 1), QDate(2031, 5, 31)));
        std::vector<rentals::ChargesRow> rows;
        for (; !rs.eof(); rs.moveNext()) {
            rentals::ChargesRow r{rs["RefNum"].text(),          rs["PatientName"].text(),        rs["IDNum"].text(),
                                  rs["HospNum"].text(),         rs["LightBill"].toCurrency(),    rs["Watts"].toCurrency(),
                                  rs["Miscellaneous"].toCurrency(), rs["balance"].toCurrency()};
            if (light && r.refNum == ref) {
                r.light = *light;
                r.watts = watts;
            }
            rows.push_back(r);
        }
        rentals::saveLines(*conn, rentals::assessStatements(rows, QDate(2031, 5, 31), txt("DEMO")));
    }
    bool act(PaymentMode mode, const char* code, const char* receipt = "")
    {
        const rentals::PaymentResult r = rentals::applyPayment(*conn, mode, ref, txt(code), txt(receipt));
        EXPECT_TRUE(r.refused.isEmpty()) << r.refused.toStdString();
        return r.changed;
    }
    // What the doctor owes: the open lines, the withholding taking away.
    QString owed()
    {
        return db.scalar("Select isnull(sum(OpenAmount), 0) From Billing..vwVelkRentalLines Where HospNum = '09901R'")
            .toCurrency()
            .plain();
    }
    // The rental's lines and its withholding's carry the same receipt or revocation.
    void expectTogether(const char* step)
    {
        EXPECT_EQ(db.count("Billing..tbCashassessment R Join Billing..tbCashassessment W On W.RefNum = R.RefNum And "
                           "W.RevenueID = 'WT'",
                           "R.RevenueID = '28' And isnull(R.ORNumber,'') <> isnull(W.ORNumber,'')"),
                  0)
            << step;
    }
};

TEST_F(RentalAccountTest, NothingIsChargedTwiceAndTheRentalKeepsItsWithholding)
{
    run("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum) Values ('OR-NET', '2031-06-01', 9000, '09901R')");
    assessMonth("05/02/2031");
    assess(rentals::lightBill(db::Currency::fromCents(950), db::Currency::fromWhole(123)), db::Currency::fromWhole(123));
    const QStringList assessed{"28 10000", "WT 1000", "MC 1000", "13 1168.5 x123"};
    EXPECT_EQ(lines(ref), assessed);
    EXPECT_EQ(owed(), "11168.5");
    for (int again = 0; again < 2; ++again)
        assess();
    EXPECT_EQ(lines(ref), assessed);
    expectTogether("assessed");

    // The clerk picks the withholding line: the receipt of the net pays the rental with it.
    EXPECT_TRUE(act(PaymentMode::Allocate, "WT", "OR-NET"));
    EXPECT_TRUE(act(PaymentMode::Allocate, "13", "OR-1"));
    const QStringList paid{"28 10000 OR-NET", "WT 1000 OR-NET", "MC 1000", "13 1168.5 x123 OR-1"};
    EXPECT_EQ(lines(ref), paid);
    EXPECT_EQ(owed(), "1000");
    expectTogether("paid");
    for (int again = 0; again < 2; ++again)
        assess();
    EXPECT_EQ(lines(ref), paid);
    EXPECT_EQ(owed(), "1000");

    // What is paid is not revoked; the other charges are.
    EXPECT_FALSE(act(PaymentMode::Revoke, "28"));
    EXPECT_FALSE(act(PaymentMode::Revoke, "WT"));
    EXPECT_TRUE(act(PaymentMode::Revoke, "MC"));
    EXPECT_EQ(lines(ref), (QStringList{"28 10000 OR-NET", "WT 1000 OR-NET", "MC 1000 REVOKED", "13 1168.5 x123 OR-1"}));
    expectTogether("other charges revoked");

    // The rental's receipt bounces: the rental is revoked with its withholding.
    run("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = 'OR-NET'");
    EXPECT_TRUE(act(PaymentMode::Revoke, "WT"));
    const QStringList revoked{"28 10000 REVOKED", "WT 1000 REVOKED", "MC 1000 REVOKED", "13 1168.5 x123 OR-1"};
    EXPECT_EQ(lines(ref), revoked);
    EXPECT_EQ(owed(), "0");
    expectTogether("revoked");

    // Assess and the batch again: a settled month takes nothing more.
    assess();
    EXPECT_EQ(db.server().run(txt("Billing..sp_Cash_RentalCharging '05/20/2031','DEMO'"), {}).front().rows()[0][1].toLong(), 0);
    EXPECT_EQ(lines(ref), revoked);
    EXPECT_EQ(owed(), "0");
}

// A receipt cancelled after it paid the rental paid nothing: the rental lines read open again on
// the view every rental report reads, and the re-assessment's balance counts them, while the
// light bill paid by a standing receipt stays paid.
TEST_F(RentalAccountTest, ACancelledReceiptPaysNoRentalOnAnyReport)
{
    run("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum) Values ('OR-NET', '2031-06-01', 9000, '09901R')");
    assessMonth("05/02/2031");
    assess(rentals::lightBill(db::Currency::fromCents(950), db::Currency::fromWhole(123)), db::Currency::fromWhole(123));
    EXPECT_TRUE(act(PaymentMode::Allocate, "WT", "OR-NET"));
    EXPECT_TRUE(act(PaymentMode::Allocate, "13", "OR-1"));
    // "paid open statuses" of the month's lines, and the re-assessment's rental balance and paid.
    auto read = [&] {
        const db::Recordset v = db.connection().execute(
            QStringLiteral("Select sum(Paid), sum(OpenAmount), min(LineStatus), max(LineStatus) From Billing..vwVelkRentalLines "
                           "Where RefNum = '9901531R' And RevenueID In ('28', 'WT')"));
        QString out = QStringLiteral("%1 %2 %3-%4").arg(v.rows()[0][0].toCurrency().plain(), v.rows()[0][1].toCurrency().plain(),
                                                        v.rows()[0][2].text(), v.rows()[0][3].text());
        const db::Recordset re = db.connection().execute(QStringLiteral("Billing..sp_VELK_LoadReAssessBalance '06/15/2031'"));
        for (const auto& r : re.rows())
            if (r[0].text() == ref)
                out += QStringLiteral(" | balance %1 paid %2")
                           .arg(r[size_t(re.fieldIndex(QStringLiteral("RentalBalance")))].toCurrency().plain(),
                                r[size_t(re.fieldIndex(QStringLiteral("ORAmount")))].toCurrency().plain());
        return out;
    };
    EXPECT_EQ(read(), "9000 0 PAID-PAID | balance 0 paid 10168.5");
    run("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = 'OR-NET'");
    EXPECT_EQ(read(), "0 9000 OPEN-OPEN | balance 9000 paid 1168.5");
    EXPECT_EQ(owed(), "10000") << "the rental's 9,000 net and the other charges' 1,000";
}

} // namespace
