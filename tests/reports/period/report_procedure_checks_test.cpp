// What the report procedures and their dialogs take in: a posted aging log that adds up and names
// who and what, a user code carried whole inside the fiscal breakdown's statement, a year that is
// a year, and a threshold that is no credit.
#include "app/select_quarter.h"
#include "platform/db/error.h"
#include "reports/period/month_date_catalogue.h"
#include "reports/period/period_catalogue.h"
#include "support/db_fixture.h"

namespace {

class PostedSummaryLogTest : public testsupport::DbTest {
protected:
    PostedSummaryLogTest() : DbTest(testsupport::DemoDatabase::Data::SchemaOnly)
    {
        db.connection().execute(QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company) Values ('C1', 'ALPHA CORP')"));
    }
};

// Each log that would say what its figures do not is refused and writes nothing; the one that
// adds up is kept.
TEST_F(PostedSummaryLogTest, ALogIsRefusedUnlessItAddsUpAndNamesWhoAndWhat)
{
    struct Case {
        const char* what;
        const char* call;
        const char* refusal; // empty: kept
    };
    const Case cases[] = {
        {"a total its buckets do not make", "'03/05/2026', 'C1', '03/09/2026', 100, 'E01', 10, 5, 0, 0, 0", "not the sum of its buckets"},
        {"a company no one has", "'03/05/2026', 'ZZ9', '03/09/2026', 15, 'E01', 10, 5, 0, 0, 0", "is no company"},
        {"no send date", "'03/05/2026', 'C1', '', 15, 'E01', 10, 5, 0, 0, 0", "send date"},
        {"no user", "'03/05/2026', 'C1', '03/09/2026', 15, '', 10, 5, 0, 0, 0", "user"},
        {"no company", "'03/05/2026', '', '03/09/2026', 15, 'E01', 10, 5, 0, 0, 0", "company"},
        {"a log that adds up", "'03/05/2026', 'C1', '03/09/2026', 15.25, 'E01', 10, 5, 0.25, 0, 0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString call = QStringLiteral("Billing..VELK_SavePostedSummaryLog ") + QLatin1String(c.call);
        if (*c.refusal) {
            try {
                db.connection().execute(call);
                ADD_FAILURE() << "kept";
            } catch (const db::Error& e) {
                EXPECT_TRUE(e.description().contains(QLatin1String(c.refusal))) << e.description().toStdString();
            }
            EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPostedSummaryLog")), 0);
        } else {
            db.connection().execute(call);
            EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPostedSummaryLog"), QStringLiteral("TotalAmount = 15.25 And UserID = 'E01'")), 1);
        }
    }
}

TEST(ReportDialogChecks, TheFiscalBreakdownCarriesTheUserCodeWhole)
{
    period::MonthChoices choices;
    choices.reportType = QStringLiteral("FISCAL AGING REPORT - BREAKDOWN");
    choices.month = period::monthOf(QDate(2025, 6, 15));
    choices.cutOff = true;
    choices.userCode = QStringLiteral("O'NEIL");
    EXPECT_EQ(period::monthReport(choices).procedure, QStringLiteral("Billing..VELK_GenerateARSummaryReport '06/30/2025', 'O''NEIL', 1"));
}

TEST(ReportDialogChecks, AYearIsAYearAndAThresholdIsNoCredit)
{
    for (const auto& [text, year] : {std::pair{"0000", false}, std::pair{"0999", false}, std::pair{"1899", false},
                                     std::pair{"1900", true}, std::pair{"2026", true}})
        EXPECT_EQ(frmSelectQuarter::isYear(QLatin1String(text)), year) << text;
    for (const auto& [text, amount] : {std::pair{"-5000", std::optional<db::Currency>()}, std::pair{"-0.01", std::optional<db::Currency>()},
                                       std::pair{"0", std::optional(db::Currency())},
                                       std::pair{"5,000.00", std::optional(db::Currency::fromWhole(5000))}})
        EXPECT_EQ(period::readAmount(QLatin1String(text)), amount) << text;
}

} // namespace
