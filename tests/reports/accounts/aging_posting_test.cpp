// The company aging posting: its statement texts, the server's balance by age against the lines
// it comes from and the log it keeps, and the window's checks as a clerk meets them (the total
// against the buckets exactly, a zero total filled, the question for an earlier posting, a post
// without a company refused).
#include "accounts_fixture.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "platform/db/error.h"
#include "reports/accounts/aging_posting.h"
#include <QDateEdit>
#include <QPushButton>

namespace {

using accounts::AgingPostingStatements;

TEST(AgingPostingStatements, TheTextsSent)
{
    const QDate day(2026, 3, 5), sent(2026, 3, 9);
    EXPECT_EQ(AgingPostingStatements::balance(day, QStringLiteral(" C001")),
              QStringLiteral("Billing..VELK_GetCompanyBalanceSOA '03/05/2026 23:59:59.99', ' C001'"));
    EXPECT_EQ(AgingPostingStatements::load(day, QStringLiteral(" C001 ")), QStringLiteral("Billing..VELK_LoadPostedSummaryLog '03/05/2026', 'C001'"));
    AgingPostingStatements::Figures f;
    f.total = db::Currency::fromCents(123450);
    f.current = db::Currency::fromCents(100000);
    f.days31To60 = db::Currency::fromCents(23450);
    EXPECT_EQ(AgingPostingStatements::save(day, QStringLiteral("O'NEIL "), sent, f, QStringLiteral("E01")),
              QStringLiteral("Billing..VELK_SavePostedSummaryLog '03/05/2026', 'O''NEIL', '03/09/2026', 1234.5, 'E01', 1000, 234.5, 0, 0, 0"));
}

class AgingPostingTest : public accountstest::AccountsReportTest {
protected:
    // The demo's own posting (last month's end, its insurance company) is set aside: these tests
    // count what they post themselves.
    AgingPostingTest() { db.server().execute(QStringLiteral("Delete From Billing..tbVelkPostedSummaryLog")); }
    ~AgingPostingTest() override { ui::form<accounts::frmQO>().unload(); }

    // The company's balance as the lines posted by the moment add up, its accounts discharged by
    // then (one still in the house is not aged), straight from the company's share of each line.
    db::Currency linesOf(const QString& company, const QDateTime& asOf)
    {
        return db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkCompanyStatementLines "
                                        "Where AccountNum = '%1' And TransDate <= '%2' And DcrDate < '%3'")
                             .arg(company, asOf.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                                  asOf.date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"))))
            .toCurrency();
    }
    QString busiestCompany()
    {
        return scalarText(QStringLiteral("Select top 1 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C "
                                         "On C.AccountNum = V.AccountNum Group By V.AccountNum Order By count(*) desc, V.AccountNum"));
    }
    accounts::frmQO& open()
    {
        auto& w = ui::form<accounts::frmQO>();
        w.load();
        w.show();
        return w;
    }
    QLineEdit* box(accounts::frmQO& w, const char* name) { return w.control<QLineEdit>(QLatin1String(name)); }
    int logRows() { return db.count(QStringLiteral("Billing..tbVelkPostedSummaryLog"), QStringLiteral("1 = 1")); }
};

// The balance of the busiest company at several moments equals the sum of its buckets and what
// its lines add up to; a code that is not a company gives no row.
TEST_F(AgingPostingTest, TheBalanceIsTheBucketsAndTheLines)
{
    const QString company = busiestCompany();
    ASSERT_FALSE(company.isEmpty());
    const QDate today = db.scalar(QStringLiteral("Select max(TransDate) From Billing..tbVelkTransactions")).toDate().date();
    int nonZero = 0;
    for (int back : {0, 30, 90, 200}) {
        const QDate day = today.addDays(-back);
        SCOPED_TRACE(day.toString().toStdString());
        db::Recordset rs = db.connection().open(AgingPostingStatements::balance(day, company));
        ASSERT_FALSE(rs.eof());
        db::Currency sum{};
        for (const char* f : {"AgeCurrent", "Age30Day", "Age60Day", "Age90Day", "Age120Day"})
            sum += rs.field(QLatin1String(f)).toCurrency();
        EXPECT_EQ(rs.field(QStringLiteral("balance")).toCurrency(), sum);
        EXPECT_EQ(sum, linesOf(company, QDateTime(day, QTime(23, 59, 59, 990))));
        if (sum != db::Currency{})
            ++nonZero;
    }
    EXPECT_GT(nonZero, 0);
    for (const QString& code : {QStringLiteral("NOSUCH"), QString(), QStringLiteral("HMO")})
        EXPECT_TRUE(db.connection().open(AgingPostingStatements::balance(today, code)).eof()) << code.toStdString();
}

// Two postings of one day and company keep one row, the second's, stamped by the server's clock
// and read back with the poster's name; a posting without a company is refused and writes nothing.
TEST_F(AgingPostingTest, TheLogKeepsOneRowPerDayAndCompany)
{
    const QString company = busiestCompany();
    const QDate day(2026, 11, 30);
    AgingPostingStatements::Figures f;
    f.total = f.current = db::Currency::fromCents(50000);
    db.connection().execute(AgingPostingStatements::save(day, company, day, f, QStringLiteral("DEMO")));
    f.total = f.over120 = db::Currency::fromCents(70000);
    f.current = db::Currency{};
    db.connection().execute(AgingPostingStatements::save(day, company, day.addDays(2), f, QStringLiteral("DEMO")));
    EXPECT_EQ(logRows(), 1);
    db::Recordset rs = db.connection().open(AgingPostingStatements::load(day, company));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(QStringLiteral("TotalAmount")).toCurrency(), db::Currency::fromCents(70000));
    EXPECT_EQ(rs.field(QStringLiteral("AgeCurrent")).toCurrency(), db::Currency{});
    EXPECT_EQ(rs.field(QStringLiteral("SendDate")).toDate().date(), day.addDays(2));
    EXPECT_FALSE(rs.field(QStringLiteral("UserName")).text().isEmpty());
    EXPECT_FALSE(rs.field(QStringLiteral("TransDate")).isNull());
    EXPECT_THROW(db.connection().execute(AgingPostingStatements::save(day, QStringLiteral("  "), day, f, QStringLiteral("DEMO"))),
                 db::Error);
    EXPECT_EQ(logRows(), 1);
}

// Generate, a bucket changed (refused), restored (posted, the window cleared), the same day again
// (the question names the first posting; No keeps every box).
TEST_F(AgingPostingTest, APostingAsTheClerkMakesIt)
{
    auto& w = open();
    const QString company = busiestCompany();
    w.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(QDate(2026, 12, 10));
    box(w, "txtAccount_0")->setText(company);
    click(w.control<QPushButton>(QStringLiteral("cmdGenerate")));
    const QString total = box(w, "txtAmount")->text(), current = box(w, "txtCurrent")->text();
    EXPECT_EQ(ModAR::ToCurrency(total), linesOf(company, QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59, 990))));
    ASSERT_NE(total, QStringLiteral("0.00"));

    box(w, "txtCurrent")->setText(QStringLiteral("1"));
    click(w.control<QPushButton>(QStringLiteral("cmdPost")));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.last().text.startsWith(QStringLiteral("Please check the Total Amount Entered.")));
    EXPECT_EQ(logRows(), 0);

    box(w, "txtCurrent")->setText(current);
    click(w.control<QPushButton>(QStringLiteral("cmdPost")));
    EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("Entry Successfully Posted."));
    EXPECT_EQ(desktop.boxes.last().title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(logRows(), 1);
    EXPECT_TRUE(box(w, "txtAccount_0")->text().isEmpty());
    EXPECT_EQ(box(w, "txtAmount")->text(), QStringLiteral("0.00"));

    w.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(QDate(2026, 12, 10));
    box(w, "txtAccount_0")->setText(company);
    box(w, "txtOver120")->setText(QStringLiteral("250"));
    desktop.boxes.shown.clear();
    desktop.boxes.answer(ui::Answer::No);
    click(w.control<QPushButton>(QStringLiteral("cmdPost")));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.last().text.startsWith(QStringLiteral("Do you want to delete existing record posted last ")));
    EXPECT_TRUE(desktop.boxes.last().text.endsWith(QStringLiteral(" by ") + scalarText(QStringLiteral("Select isnull(Billing.dbo.fncGetUserName(UserID), UserID) From Billing..tbVelkPostedSummaryLog")) + QStringLiteral("?")));
    EXPECT_EQ(box(w, "txtAccount_0")->text(), company);
    EXPECT_EQ(box(w, "txtAmount")->text(), QStringLiteral("250"));
    EXPECT_EQ(box(w, "txtOver120")->text(), QStringLiteral("250"));
    EXPECT_EQ(db.scalar(QStringLiteral("Select TotalAmount From Billing..tbVelkPostedSummaryLog")).toCurrency(), ModAR::ToCurrency(total));
}

// The total against the buckets, exactly: grouping does not matter, a ten-thousandth does; a zero,
// empty or non-numeric total takes the bucket sum as plain text; no company, nothing is written.
TEST_F(AgingPostingTest, TheTotalAgainstTheBuckets)
{
    const QString company = busiestCompany();
    struct Case {
        const char* total;
        const char* current;
        const char* over120;
        const char* totalAfter;
        bool posted;
    };
    const Case cases[] = {{"12,345.60", "12345.6", "0", "12,345.60", true},
                          {"12345.60", "12,000.00", "345.6", "12345.60", true},
                          {"100.00", "100.0001", "0", "100.00", false},
                          {"0", "1,234.50", "0.25", "1234.75", true},
                          {"", "10", "5", "15", true},
                          {"abc", "7.5", "0", "7.5", true}};
    auto& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        desktop.boxes.shown.clear();
        db.connection().execute(QStringLiteral("Delete From Billing..tbVelkPostedSummaryLog"));
        box(w, "txtAccount_0")->setText(company);
        for (const char* b : {"txt31To60", "txt61To90", "txt91To120"})
            box(w, b)->setText(QStringLiteral("0.00"));
        box(w, "txtAmount")->setText(QLatin1String(c.total));
        box(w, "txtCurrent")->setText(QLatin1String(c.current));
        box(w, "txtOver120")->setText(QLatin1String(c.over120));
        click(w.control<QPushButton>(QStringLiteral("cmdPost")));
        EXPECT_EQ(logRows(), c.posted ? 1 : 0);
        if (!c.posted)
            EXPECT_EQ(box(w, "txtAmount")->text(), QLatin1String(c.totalAfter));
        else
            EXPECT_EQ(db.scalar(QStringLiteral("Select TotalAmount From Billing..tbVelkPostedSummaryLog")).toCurrency(),
                      ModAR::ToCurrency(QLatin1String(c.totalAfter)));
    }

    // No company: refused before anything is read or written; the entries stay.
    desktop.boxes.shown.clear();
    db.connection().execute(QStringLiteral("Delete From Billing..tbVelkPostedSummaryLog"));
    box(w, "txtAccount_0")->clear();
    box(w, "txtAmount")->setText(QStringLiteral("5"));
    box(w, "txtCurrent")->setText(QStringLiteral("5"));
    click(w.control<QPushButton>(QStringLiteral("cmdPost")));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("Please select company account first."));
    EXPECT_EQ(desktop.boxes.last().title, QStringLiteral("IMPORTANT"));
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(box(w, "txtAmount")->text(), QStringLiteral("5"));
}

} // namespace
