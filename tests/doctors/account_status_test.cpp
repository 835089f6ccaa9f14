/*
 * Checks how clsAccountStatus turns the lines of an admission into debit, credit, balance,
 * payment, deposit and Medicare figures, and which statement it sends for which form of admission
 * number. The login in the fixture opens a LinesConnection, so conn is set before a test body
 * starts. A test fills conn->lines, calls ComputeDebitCreditAndBalance and reads the public
 * figures, while conn->texts keeps the statements that were sent. The recordset shared through
 * ModVELK is watched as well: it has to be closed after a result, after an empty answer and after
 * an error.
 */
#include "app/modvelk.h"
#include "dataaccess/shared_recordset.h"
#include "doctors/account_status.h"
#include "platform/db/error.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>
#include <map>
#include "support/qt_print.h"

namespace {

using db::Currency;
using doctors::clsAccountStatus;

// The result of the parse is dereferenced directly, so the text has to be a literal that
// Currency::parse accepts.
Currency amt(const char* t) { return *Currency::parse(QString::fromLatin1(t)); }

// One row of the server's answer in the order DrCr, RevenueID, Amount. The amount is a db::Value
// and not a Currency so that a test can also send a null.
struct Line {
    const char* side;
    const char* code;
    db::Value amount;
};

// The server's answers for the lines of an admission and for its linked visit, given by the
// test: whatever the admission, the statement of the lines returns `lines`.
class LinesConnection : public server::EmbeddedConnection {
public:
    using EmbeddedConnection::EmbeddedConnection;
    std::vector<Line> lines;
    std::map<QString, QString> linked; // admission -> visit
    QStringList texts;

protected:
    // Records every statement first, then answers the two kinds the tests steer. Anything else
    // goes on to the embedded server and its real tables.
    std::vector<db::Recordset> run(const QString& text) override
    {
        texts << text;
        if (text.contains(QLatin1String("sp_Billing_Search_Matching_OPDNumber_At_TbPatient"))) {
            std::vector<std::vector<db::Value>> rows;
            // The admission is looked for together with its quotes, so a link for P123 would not
            // answer a search for 'P1234'. Without a match the answer has its column but no row,
            // which means no linked visit.
            for (const auto& [adm, visit] : linked)
                if (text.contains(QLatin1Char('\'') + adm + QLatin1Char('\'')))
                    rows.push_back({db::Value(visit)});
            return {db::Recordset({QStringLiteral("OPDIdnum")}, rows)};
        }
        // Case is ignored because the consolidated statement is spelled with capitals and the
        // plain one without; both contain this name, so both get the same lines.
        if (text.contains(QLatin1String("sp_transactions_with_doctor_related_entries"), Qt::CaseInsensitive)) {
            std::vector<std::vector<db::Value>> rows;
            for (const Line& l : lines)
                rows.push_back({db::Value(QString::fromLatin1(l.side)), db::Value(QString::fromLatin1(l.code)), l.amount});
            return {db::Recordset({QStringLiteral("DrCr"), QStringLiteral("RevenueID"), QStringLiteral("Amount")}, rows)};
        }
        return EmbeddedConnection::run(text);
    }
};

class AccountStatusTest : public testsupport::DbTest {
protected:
    // The opener has to be in place before the login, since the login is what opens the connection
    // and thereby sets conn. The connection belongs to whoever opened it; conn only borrows it.
    AccountStatusTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<LinesConnection>(db.serverPtr());
              conn = c.get();
              return c;
          })
    {
        ModVELK::reset();
        EXPECT_TRUE(user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{}).ok());
        ModVELK::CurrentUser = &user;
        // Drops the statements sent while logging in, so that texts starts empty for the test.
        conn->texts.clear();
    }
    // Runs before the members are destroyed, so the reset happens while user, to which CurrentUser
    // points, still exists.
    ~AccountStatusTest() override { ModVELK::reset(); }

    ui::ScriptedDesktop desktop;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
    LinesConnection* conn = nullptr;
};

db::Value v(const char* t) { return db::Value(amt(t)); }

TEST_F(AccountStatusTest, TheFiguresOfEachKindOfLine)
{
    // Expected balances with the doctors' fees, without them, and without both fees and Medicare,
    // then the Medicare figure itself.
    struct Expect {
        const char* balanceWith;
        const char* balanceWithout;
        const char* balanceWithoutAll;
        const char* medicare;
    };
    struct Case {
        const char* what;
        std::vector<Line> lines;
        Expect e;
    };
    // An SS credit of 30 against a charge of 500 leaves 470, but 500 in the balance that excludes
    // Medicare, with 30 shown as Medicare. Once an MP debit is present the same 30 lowers all
    // three balances and Medicare stays 0. In the last case 100.005 becomes 100.01 and 0.004
    // becomes 0 before they are subtracted; rounding only the difference, 100.001, would give
    // 100.00.
    const std::vector<Case> cases = {
        {"a charge and a payment", {{"D", "XR", v("1200")}, {"C", "PY", v("200")}}, {"1000", "1000", "1000", "0"}},
        {"sides and codes without regard to case and blanks",
         {{"D", "XR", v("1200")}, {" c", "py ", v("1200")}},
         {"0", "0", "0", "0"}},
        // Equal: only the Medicare sum is deducted, not the MN credit.
        {"MN credit equal to the MP debit", {{"D", "XR", v("500")}, {"C", "MN", v("100")}, {"D", "MP", v("100")}}, {"500", "500", "500", "0"}},
        {"MN credit just above the MP debit",
         {{"D", "XR", v("500")}, {"C", "MN", v("100.01")}, {"D", "MP", v("100")}},
         {"399.99", "399.99", "399.99", "0"}},
        {"MP only", {{"D", "XR", v("500")}, {"D", "MP", v("50")}}, {"450", "450", "450", "0"}},
        {"SS with MP", {{"D", "XR", v("500")}, {"C", "SS", v("30")}, {"D", "MP", v("10")}}, {"470", "470", "470", "0"}},
        {"SS alone", {{"D", "XR", v("500")}, {"C", "SS", v("30")}}, {"470", "470", "500", "30"}},
        {"MF of the doctors counts as Medicare", {{"D", "XR", v("500")}, {"P", "MF", v("40")}}, {"460", "460", "500", "40"}},
        {"a doctor's fee and its payment", {{"D", "XR", v("100")}, {"P", "MD", v("500")}, {"P", "FP", v("200")}}, {"400", "100", "100", "0"}},
        {"only lines of no known side", {{"X", "PY", v("100")}, {"", "MD", v("50")}}, {"0", "0", "0", "0"}},
        {"amounts rounded to centavos", {{"D", "XR", v("100.005")}, {"C", "PY", v("0.004")}}, {"100.01", "100.01", "100.01", "0"}},
    };
    for (const Case& c : cases) {
        conn->lines = c.lines;
        clsAccountStatus s;
        // Lines of an unknown side add nothing to the figures, yet the call still returns true:
        // the result tells whether there were lines, not whether they counted.
        ASSERT_TRUE(s.ComputeDebitCreditAndBalance(QStringLiteral("300001"))) << c.what;
        EXPECT_EQ(s.BalanceWithMedicalFees, amt(c.e.balanceWith)) << c.what;
        EXPECT_EQ(s.BalanceWithoutMedicalFees, amt(c.e.balanceWithout)) << c.what;
        EXPECT_EQ(s.BalanceWithoutMedicalFeesAndMedicare, amt(c.e.balanceWithoutAll)) << c.what;
        EXPECT_EQ(s.Medicare, amt(c.e.medicare)) << c.what;
        EXPECT_EQ(s.TotalCreditMemoAndDeposit, Currency()) << c.what;
        EXPECT_FALSE(ModVELK::rsSearch().isOpen()) << c.what;
    }
}

TEST_F(AccountStatusTest, PaymentsDepositsAndDoctorsFeesFeedTheirOwnTotals)
{
    conn->lines = {{"D", "XR", v("1000")}, {"C", "PY", v("300")}, {"C", "PP", v("250")}, {"C", "DS", v("50")},
                   {"P", "MD", v("500")},  {"P", "FP", v("120")}, {"D", "MP", v("0")}};
    clsAccountStatus s;
    ASSERT_TRUE(s.ComputeDebitCreditAndBalance(QStringLiteral("300001")));
    EXPECT_EQ(s.Payment, amt("300"));
    EXPECT_EQ(s.Deposit, amt("250"));
    // The DS credit of 50 and the fee payment of 120 make 170; the 300 of PY and the 250 of PP are
    // left out.
    EXPECT_EQ(s.CreditWithoutPaymentAndDeposit, amt("170"));
    EXPECT_EQ(s.DebitWithoutPaymentAndDeposit, amt("1500"));
    EXPECT_EQ(s.DebitWithMedicalFees, amt("1500"));
    EXPECT_EQ(s.DebitWithoutMedicalFees, amt("1000"));
    // 300 + 250 + 50 + 120 = 720 with the fee payment, 600 without it. Against debits of 1000 +
    // 500 this gives the balance of 780 checked at the end.
    EXPECT_EQ(s.CreditWithMedicalFees, amt("720"));
    EXPECT_EQ(s.CreditWithoutMedicalFees, amt("600"));
    EXPECT_EQ(s.MedicalFeeDebit, amt("500"));
    EXPECT_EQ(s.MedicalFeeCredit, amt("120"));
    EXPECT_EQ(s.MedicalFeeTotal, amt("380"));
    EXPECT_EQ(s.CreditWithoutMedicalFeesAndMedicare, amt("600"));
    EXPECT_EQ(s.DebitWithoutMedicalFeesAndMedicare, amt("1000"));
    EXPECT_EQ(s.BalanceWithMedicalFees, amt("780"));
}

// No line, or a line the figures cannot take: the last good figures stay, and the shared
// recordset is closed for the next caller.
TEST_F(AccountStatusTest, NoLineOrABadAmountLeavesTheFiguresAsTheyWere)
{
    clsAccountStatus s;
    conn->lines = {{"D", "XR", v("1000")}, {"C", "PY", v("400")}};
    ASSERT_TRUE(s.ComputeDebitCreditAndBalance(QStringLiteral("300001")));
    conn->lines = {};
    EXPECT_FALSE(s.ComputeDebitCreditAndBalance(QStringLiteral("300002")));
    EXPECT_EQ(s.BalanceWithMedicalFees, amt("600"));
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
    // The good payment comes before the null charge on purpose: if figures were stored line by
    // line, Payment would read 100 after the error instead of the earlier 400.
    conn->lines = {{"C", "PY", v("100")}, {"D", "XR", db::Value::null()}};
    EXPECT_THROW(s.ComputeDebitCreditAndBalance(QStringLiteral("300003")), db::Error);
    EXPECT_EQ(s.BalanceWithMedicalFees, amt("600"));
    EXPECT_EQ(s.Payment, amt("400"));
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
    // Where the office formats the amount first, an empty one counts as nothing.
    conn->lines = {{"D", "MP", db::Value::null()}, {"D", "XR", v("10")}};
    ASSERT_TRUE(s.ComputeDebitCreditAndBalance(QStringLiteral("300004")));
    EXPECT_EQ(s.BalanceWithMedicalFees, amt("10"));
}

TEST_F(AccountStatusTest, TheStatementFollowsTheNumber)
{
    conn->linked = {{QStringLiteral("P1234"), QStringLiteral("t555")}};
    conn->lines = {{"D", "XR", v("1")}};
    struct Case {
        const char* number;
        const char* lines;
    };
    // The last argument is 2 for a number that ends in B or starts with T and 1 for the others.
    // P1234 has a linked visit, so it takes the consolidated statement, with the visit t555 sent
    // in capitals. A quote within a number is doubled.
    const Case cases[] = {
        {"1234B", "Billing..sp_transactions_with_doctor_related_entries '1234B',2"},
        {"T1234", "Billing..sp_transactions_with_doctor_related_entries 'T1234',2"},
        {"300001", "Billing..sp_transactions_with_doctor_related_entries '300001',1"},
        {"P1234", "Billing..sp_Transactions_With_Doctor_Related_Entries_Consolidated 'P1234', 'T555'"},
        {"o'neil", "Billing..sp_transactions_with_doctor_related_entries 'o''neil',1"},
    };
    clsAccountStatus s;
    for (const Case& c : cases) {
        conn->texts.clear();
        ASSERT_TRUE(s.ComputeDebitCreditAndBalance(QLatin1String(c.number))) << c.number;
        // The search for a linked visit may come before the statement of the lines, so only the
        // last text is compared.
        EXPECT_EQ(conn->texts.last(), QLatin1String(c.lines)) << c.number;
    }
    // The end of the object releases the shared recordset; its next user makes a new one.
    {
        clsAccountStatus other;
        EXPECT_TRUE(ModVELK::rsSearchExists());
    }
    // The object s is still in scope here, so the recordset goes with the end of one object even
    // while another exists.
    EXPECT_FALSE(ModVELK::rsSearchExists());
}

} // namespace
