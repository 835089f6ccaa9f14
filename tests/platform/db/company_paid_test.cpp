// What a company of a split account has paid, as the partition window and the server's split
// procedures both read it, and the bound it sets on the company's share.
#include "platform/db/company_paid.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include <gtest/gtest.h>

namespace {

db::Currency paidMoney(const char* text) { return *db::Currency::parse(QString::fromLatin1(text)); }

db::Value lineAmount(const char* text) { return text ? db::Value(paidMoney(text)) : db::Value::null(); }

// Lines as the view hands them: a payment is a credit (negative), a correction gives it back.
TEST(CompanyPaid, LinesFoldPerAccountAndSideWithTheirSignTurned)
{
    const auto row = [](const char* account, const char* drCr, const char* signedAmount, const char* doctor) {
        return std::vector<db::Value>{db::Value(QLatin1String(account)), db::Value(QLatin1String(drCr)), lineAmount(signedAmount),
                                      db::Value(QLatin1String(doctor))};
    };
    const db::Recordset lines({QStringLiteral("AccountNum"), QStringLiteral("DrCr"), QStringLiteral("SignedAmount"),
                               QStringLiteral("ItemID")},
                              {
                                  row("H001", "C", "-500.00", ""),
                                  row("H001 ", "D", "120.25", ""),      // a correction, the account with a trailing blank
                                  row("H001", "P", "-300.00", "1001 "), // a doctor's fee
                                  row("H001", " P", "-0.01", "1002"),
                                  row("H001", "P", "50.00", "1001"),    // part of the first doctor's payment given back
                                  row("H002", "D", "-80.00", "1003"),   // a credit to the hospital bill: its ItemID names no doctor
                                  row("H002", "C", nullptr, ""),        // no amount: nothing paid
                              });
    const QHash<QString, db::CompanyPaid> paid = db::paidByCompany(lines);
    ASSERT_EQ(paid.size(), 2);
    EXPECT_EQ(paid["H001"].hospital, paidMoney("379.75"));
    EXPECT_EQ(paid["H001"].fees, paidMoney("250.01"));
    EXPECT_EQ(paid["H001"].doctors.value(QStringLiteral("1001")), paidMoney("250.00"));
    EXPECT_EQ(paid["H001"].doctors.value(QStringLiteral("1002")), paidMoney("0.01"));
    EXPECT_EQ(paid["H002"].hospital, paidMoney("80.00"));
    EXPECT_TRUE(paid["H002"].fees.isZero());
    EXPECT_TRUE(paid["H002"].doctors.isEmpty());

    // Lines that name no doctor (the window's) fold the same sides, by column name in any order.
    const db::Recordset window({QStringLiteral("signedamount"), QStringLiteral("AccountNum"), QStringLiteral("DrCr")},
                               {{lineAmount("-300.00"), db::Value(QStringLiteral("H001")), db::Value(QStringLiteral("P"))}});
    const auto folded = db::paidByCompany(window);
    EXPECT_EQ(folded["H001"].fees, paidMoney("300.00"));
    EXPECT_TRUE(folded["H001"].doctors.isEmpty());

    // A column missing is an error, never a side read as nothing.
    EXPECT_THROW(db::paidByCompany(db::Recordset({QStringLiteral("AccountNum"), QStringLiteral("SignedAmount")}, {})),
                 db::Error);
}

TEST(CompanyPaid, AShareBelowWhatWasPaidIsRefusedHospitalSideFirst)
{
    const db::CompanyPaid paid{paidMoney("100.00"), paidMoney("40.00"), {}};
    struct Case {
        const char* hospital;
        const char* fees;
        const char* side; // nullptr: the share stands
    } const cases[] = {
        {"100.00", "40.00", nullptr},           // exactly what was paid
        {"5000.00", "900.00", nullptr},
        {"99.99", "40.00", "hospital bill"},
        {"100.00", "39.99", "doctors' fees"},
        {"0.00", "0.00", "hospital bill"},      // both short: the hospital bill is named
        {"140.00", "0.00", "doctors' fees"},    // the total would cover it; each side stands alone
    };
    for (const Case& c : cases) {
        const auto below = db::shareBelowPaid(paidMoney(c.hospital), paidMoney(c.fees), paid);
        ASSERT_EQ(below.has_value(), c.side != nullptr) << c.hospital << " / " << c.fees;
        if (!below)
            continue;
        EXPECT_STREQ(below->side, c.side);
        const bool hospital = QLatin1String(c.side) == QLatin1String("hospital bill");
        EXPECT_EQ(below->share, paidMoney(hospital ? c.hospital : c.fees));
        EXPECT_EQ(below->paid, hospital ? paid.hospital : paid.fees);
    }
    // A correction that gave back more than was paid leaves a side below nothing: any share stands.
    EXPECT_FALSE(db::shareBelowPaid(paidMoney("0.00"), paidMoney("0.00"), {paidMoney("-5.00"), paidMoney("-1.00"), {}}));
}

} // namespace
