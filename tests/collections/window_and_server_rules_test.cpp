// The collection rules checked twice: by the window's save before it sends, and by the server's
// procedure, whoever sends it. One list of cases goes to both, the server receiving the very
// statement the window would send, so that neither stores what the other refuses. What only one
// side can see stays with that side's own tests: a box that holds no number (the statement never
// carries one), an account the hospital does not keep and a note beyond the balance (the window
// has nothing to compare with).
#include "collections/notice_records.h"
#include "collections/promissory_save.h"
#include "platform/db/error.h"
#include "promissory_fixture.h"

namespace pntest {

using collections::NoticeRefusal;
using collections::NoticeValues;

namespace {

// A third notice of the fixture's receivable admission that both sides take.
NoticeValues thirdNotice()
{
    NoticeValues v;
    v.kindCode = QStringLiteral("3");
    v.admissionNumber = QStringLiteral("399401");
    v.payeeName = QStringLiteral("MARIA O'NEIL");
    v.address1 = QStringLiteral("1 FIRST ST");
    v.address2 = QStringLiteral("MAKATI");
    v.dueDate = QDate(2026, 3, 31);
    v.noticeDate = QDate(2026, 3, 10);
    v.accountAsOf = v.totalAsOf = v.interestFrom = v.interestTo = QDate(2026, 3, 1);
    v.amount = QStringLiteral("1,234.50");
    v.interest = QStringLiteral("12.35");
    v.total = QStringLiteral("1,246.85");
    v.doctorCodes = {QStringLiteral("D1"), QStringLiteral("D2"), QString(), QString(), QString()};
    v.doctorFees = {QStringLiteral("1,000.00"), QStringLiteral("34.5"), QString(), QString(), QString()};
    v.employeeCode = QStringLiteral("DEMO");
    return v;
}

} // namespace

class WindowAndServerRulesTest : public PromissoryTest {
protected:
    // Sends a statement as the window would; whether the server refused it.
    bool refusedBy(const QString& statement)
    {
        try {
            server(statement);
        } catch (const db::Error&) {
            return true;
        }
        return false;
    }
};

TEST_F(WindowAndServerRulesTest, ACollectionNotice)
{
    const struct {
        const char* what;
        std::function<void(NoticeValues&)> change;
        std::optional<NoticeRefusal::Box> refused; // the window's box; none: stored
    } cases[] = {
        {"as it stands", [](NoticeValues&) {}, std::nullopt},
        {"no kind chosen", [](NoticeValues& v) { v.kindCode.clear(); }, NoticeRefusal::Kind},
        {"a credit as the amount", [](NoticeValues& v) { v.amount = QStringLiteral("-0.01"); }, NoticeRefusal::Amount},
        {"less than half a centavo below zero is nothing", [](NoticeValues& v) { v.amount = QStringLiteral("-0.004"); v.doctorFees = {}; },
         std::nullopt},
        {"a credit as the total", [](NoticeValues& v) { v.total = QStringLiteral("-1"); }, NoticeRefusal::Total},
        {"a credit as the interest", [](NoticeValues& v) { v.interest = QStringLiteral("-1"); }, std::nullopt},
        {"a doctor's fee as a credit", [](NoticeValues& v) { v.doctorFees[4] = QStringLiteral("-0.01"); }, NoticeRefusal::DoctorFee},
        {"the fees a centavo beyond the amount", [](NoticeValues& v) { v.doctorFees[2] = QStringLiteral("200.01"); },
         NoticeRefusal::DoctorFee},
        {"the fees the whole amount", [](NoticeValues& v) { v.doctorFees[2] = QStringLiteral("200"); }, std::nullopt},
        {"the fees beyond by less than half a centavo", [](NoticeValues& v) { v.doctorFees[2] = QStringLiteral("200.004"); },
         std::nullopt},
        {"a first notice names no fees to bound", [](NoticeValues& v) { v.kindCode = QStringLiteral("1"); v.doctorFees[2] = QStringLiteral("9000"); },
         std::nullopt},
        {"the due date the notice date", [](NoticeValues& v) { v.dueDate = v.noticeDate; }, std::nullopt},
        {"the due date a day before the notice date", [](NoticeValues& v) { v.dueDate = v.noticeDate.addDays(-1); },
         NoticeRefusal::NoticeDate},
        {"no due date", [](NoticeValues& v) { v.dueDate = QDate(); }, std::nullopt},
        {"no notice date", [](NoticeValues& v) { v.noticeDate = QDate(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NoticeValues v = thirdNotice();
        c.change(v);
        const auto refusal = collections::noticeRefusal(v);
        EXPECT_EQ(refusal ? std::optional(refusal->box) : std::nullopt, c.refused);

        server(QStringLiteral("Delete From Billing..tbVelkCollectionNotice"));
        const bool serverRefused = refusedBy(collections::NoticeStatements::update(v));
        EXPECT_EQ(serverRefused, c.refused.has_value());
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCollectionNotice"), QStringLiteral("IDNum = '399401'")),
                  serverRefused ? 0 : 1);
    }
}

// The promissory note of 399401, which owes 7,500.00 (the fixture's note asks 7,350.00).
TEST_F(WindowAndServerRulesTest, APromissoryNote)
{
    using Box = collections::PromissorySave::Box;
    const struct {
        const char* what;
        std::function<void(collections::PromissoryNoteValues&)> change;
        Box refused; // the window's box; None: stored
    } cases[] = {
        {"as it stands", [](auto&) {}, Box::None},
        {"the whole balance", [](auto& v) { v.amount = QStringLiteral("7,500.00"); }, Box::None},
        {"a centavo", [](auto& v) { v.amount = QStringLiteral("0.01"); }, Box::None},
        {"nothing", [](auto& v) { v.amount = QStringLiteral("0"); }, Box::Amount},
        {"an empty amount", [](auto& v) { v.amount.clear(); }, Box::Amount},
        {"a credit", [](auto& v) { v.amount = QStringLiteral("-2,300.00"); }, Box::Amount},
        // The ledger keeps whole centavos: a third decimal was let through by the window and
        // refused by the server as a database error.
        {"a third decimal", [](auto& v) { v.amount = QStringLiteral("7350.005"); }, Box::Amount},
        {"less than a centavo", [](auto& v) { v.amount = QStringLiteral("0.001"); }, Box::Amount},
        {"a fifth decimal, which the amount's four decimals drop", [](auto& v) { v.amount = QStringLiteral("7350.00001"); },
         Box::None},
        {"a number with a letter", [](auto& v) { v.pnNumber = QStringLiteral("0000004A"); }, Box::Number},
        {"a number of nine digits", [](auto& v) { v.pnNumber = QStringLiteral("100000000"); }, Box::Number},
        {"no number", [](auto& v) { v.pnNumber.clear(); }, Box::Number},
        {"a negative rate", [](auto& v) { v.interestRate = QStringLiteral("-0.5"); }, Box::InterestRate},
        {"no rate", [](auto& v) { v.interestRate.clear(); }, Box::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        collections::PromissoryNoteValues v = note("399401", "00000042");
        c.change(v);
        const collections::PromissorySave save(v, QStringLiteral("DEMO"));
        EXPECT_EQ(save.refusedBox(), c.refused);
        EXPECT_EQ(save.refusal().isEmpty(), c.refused == Box::None);

        server(QStringLiteral("Delete From Billing..tbVelkPromisory"));
        const bool serverRefused = refusedBy(save.statement());
        EXPECT_EQ(serverRefused, c.refused != Box::None);
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPromisory"), QStringLiteral("IDNum = '399401'")), serverRefused ? 0 : 1);
    }
}

} // namespace pntest
