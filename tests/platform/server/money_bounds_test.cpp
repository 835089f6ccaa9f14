// Amounts a ledger can hold: every money writer takes whole centavos within one bound, and the
// balances never wrap past the limits of money into a figure that looks like a balance.
#include "platform/db/error.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>

namespace {

class MoneyBoundsTest : public testsupport::DbTest {
protected:
    db::Value scalar(const QString& sql) { return db.scalar(sql); }
    long long lines() { return scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions")).toLong(); }
    long long rows(const char* table) { return scalar(QStringLiteral("Select count(*) From %1").arg(QLatin1String(table))).toLong(); }
};

TEST_F(MoneyBoundsTest, EveryWriterTakesWholeCentavosWithinTheBound)
{
    const QString charge = QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '300005', '00100010', 'BIG1', 'LB', 'LB001', '1', %1, "
                                          "'DEMO', '', 'D', '', '', 'H001'");
    const QString allocation = QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '300005', '00100010', 'CP', '%1', 'DEMO', "
                                              "'C', 'HM801', 'H', '', 'AR', 'X', 'NO-SUCH', ' 0', 'H001', '', 0, 0, 0, ''");
    const QString voucher = QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher 'R99999999', '300005', '00100010', %1, 'A', '', "
                                           "'H001', 0, 'SELF', '', 'DEMO'");
    const QString receipt = scalar(QStringLiteral("Select min(RefNum) From Billing..tbCashORMaster Where isnull(Status, '') <> 'C'")).text();
    const QString lumpSum = QStringLiteral("Billing..sp_VELK_UpdateLumpsum '%1', '%2'").arg(receipt, QStringLiteral("%1"));
    // A doctor's month of rental lines: the electric bill, the rental (with its withholding).
    const QString lightBill = QStringLiteral("BILLING..sp_Velk_SaveLightBill '01001R', '01001B', 'QEDEOKREO, FAKRAREL', 'BIG1126R', "
                                             "'13', '11/30/2026', 'DEMO', %1, 267");
    const QString rental = QStringLiteral("BILLING..sp_Velk_SaveBill '01001R', '01001B', 'QEDEOKREO, FAKRAREL', 'BIG1126R', '28', "
                                          "'11/30/2026', 'DEMO', %1");
    struct Case {
        QString statement;
        const char* amount;
        const char* table; // where a refused amount would have been stored
    };
    const Case refused[] = {
        {charge, "500000000000000", "Billing..tbVelkTransactions"}, // two of these wrapped the bill
        {charge, "1000000000", "Billing..tbVelkTransactions"},      // a centavo beyond the bound
        {charge, "-1000000000", "Billing..tbVelkTransactions"},
        {charge, "0.001", "Billing..tbVelkTransactions"},
        {charge, "12.505", "Billing..tbVelkTransactions"},
        {charge, "1e20", "Billing..tbVelkTransactions"},
        {allocation, "0.001", "Billing..tbVelkAllocatedCharges"},
        {allocation, "1000000000.00", "Billing..tbVelkAllocatedCharges"},
        {voucher, "0.001", "Billing..tbBillRefundVoucher"}, // stored, it blocked the full refund
        {lumpSum, "0.005", "Billing..tbCashORMaster"},
        {lightBill, "1000000000", "Billing..tbCashassessment"},
        {lightBill, "500000000000000", "Billing..tbCashassessment"},
        {rental, "15000.555", "Billing..tbCashassessment"},
        {rental, "1000000000.00", "Billing..tbCashassessment"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.statement.arg(QLatin1String(c.amount)).toStdString());
        const long long before = rows(c.table);
        try {
            db.connection().execute(c.statement.arg(QLatin1String(c.amount)));
            ADD_FAILURE() << "accepted";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("is not an amount the ledger takes"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("999,999,999.99"))) << e.description().toStdString();
        }
        EXPECT_EQ(rows(c.table), before);
    }
    // The bound itself, either way, and centavos written with trailing zeros are taken.
    const long long before = lines();
    for (const char* amount : {"999999999.99", "-999999999.99", "12.5000", "0.01"})
        db.connection().execute(charge.arg(QLatin1String(amount)));
    EXPECT_EQ(lines(), before + 4);
    const long long assessed = rows("Billing..tbCashassessment");
    db.connection().execute(lightBill.arg(QLatin1String("999999999.99")));
    EXPECT_EQ(rows("Billing..tbCashassessment"), assessed + 1);
}

TEST_F(MoneyBoundsTest, ABalanceBeyondWhatMoneyHoldsIsRefusedNeverWrapped)
{
    // Lines stored before any bound (straight into the table): read, their sum stops with the
    // server's overflow rather than turning into a large credit.
    for (int i = 0; i < 2; ++i)
        db.connection().execute(QStringLiteral(
            "Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, Amount, TransDate) "
            "Values ('I', '300005', '00100010', 'LB', 'D', 500000000000000, '2026-03-02 09:00:00')"));
    for (const char* statement : {"Billing..sp_Suite_AccountTotals '300005'", "Billing..sp_VELK_LoadConfinementBill '300005'"}) {
        SCOPED_TRACE(statement);
        try {
            const db::Recordset rs = db.connection().open(QLatin1String(statement));
            for (const auto& v : rs.rows().front())
                EXPECT_FALSE(v.toCurrency().isNegative()) << "a wrapped sum: " << v.text().toStdString();
            ADD_FAILURE() << "a balance beyond money was read";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("Overflow"), Qt::CaseInsensitive)) << e.description().toStdString();
        }
    }
}

} // namespace
