// Posting a period of doctors' referral discounts as a numbered document, at the database: the
// statements sent, the rows left, the lines a document fixes, and what a failure leaves.
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "rentals/referral_posting.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

namespace {

using rentals::ReferralPosting;
using Outcome = ReferralPosting::Outcome;

const QDateTime kPostedAt(QDate(2026, 3, 16), QTime(10, 5, 7));

class ReferralPostingTest : public testsupport::DbTest {
protected:
    ReferralPostingTest()
    {
        // Every test starts without documents, counter or referral discounts of the demo.
        for (const char* t : {"Billing..TbDoctorsReferral", "Billing..tbDoctorsReferralHeader", "Billing..tbDoctorLastNum"})
            db.server().execute(QStringLiteral("Delete From %1").arg(QLatin1String(t)));
        db.server().execute(QStringLiteral("Delete From Billing..tbVelkTransactions Where RevenueID = 'RD'"));
        db.trace().clear();
    }
    // A referral discount of `doctor` on an admission of the demo, posted at `when`.
    void discount(const QString& doctor, const QDateTime& when, int pesos)
    {
        const QString idnum = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster")).toString();
        db.server().run(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                       "Quantity, Amount, UserID, DrCr, TransDate) Select 'I', IDNum, HospNum, 'RDX', 'RD', ?, 1, ?, "
                                       "'DEMO', 'C', ? From Billing..tbVelkMaster Where IDNum = ?"),
                        {doctor, db::Value(db::Currency::fromCents(pesos * 100)), when, idnum});
    }
    ReferralPosting post(const QDate& start, const QDate& end)
    {
        return rentals::postReferralPeriod(db.connection(), start, end, QStringLiteral("EMP1"), kPostedAt);
    }
    QStringList sent()
    {
        QStringList out;
        for (const QString& t : db.trace().texts())
            if (!t.endsWith(QLatin1String(" TRANSACTION")))
                out << t;
        db.trace().clear();
        return out;
    }
    QString counter() { return db.scalar(QStringLiteral("Select DocNum From Billing..tbDoctorLastNum")).toString(); }
    QStringList headers()
    {
        QStringList out;
        const db::Recordset rs = db.server()
                                     .execute(QStringLiteral("Select DocNum, UserID, StartDate, EndDate, PostedDate, Status "
                                                             "From Billing..tbDoctorsReferralHeader Order By PostedDate, DocNum"))
                                     .front();
        for (const auto& r : rs.rows())
            out << QStringLiteral("%1 %2 %3-%4 %5 %6")
                       .arg(r[0].text(), r[1].text(), r[2].toDate().toString(QStringLiteral("MM/dd")),
                            r[3].toDate().toString(QStringLiteral("MM/dd")), r[4].toDate().toString(QStringLiteral("MM/dd hh:mm:ss")),
                            r[5].text());
        return out;
    }
};

// The series from an empty counter table, a counter of 9 and one stored as text, with the
// exact texts each case sends: dates as "mm/dd/yyyy" whatever the workstation's own form.
TEST_F(ReferralPostingTest, NumbersFollowTheCounterAndTheTextsAreTheOnesSent)
{
    const QDate jan1(2026, 1, 1), jan31(2026, 1, 31);
    ReferralPosting p = post(jan1, jan31);
    EXPECT_EQ(p.outcome, Outcome::Posted);
    EXPECT_EQ(p.number, "1");
    EXPECT_EQ(sent(), (QStringList{"Billing.dbo.[VELK_GetLastDocNum]", "Insert into Billing..tbDoctorLastNum values(1)",
                                   "Billing.dbo.[VELK_CheckIfPosted] '01/01/2026','01/31/2026'",
                                   "Insert into Billing..tbDoctorsReferralHeader values('1','EMP1','01/01/2026','01/31/2026',"
                                   "'03/16/2026 10:05:07','P')"}));
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(headers(), QStringList{"1 EMP1 01/01-01/31 03/16 10:05:07 P"});

    p = post(QDate(2026, 2, 1), QDate(2026, 2, 28));
    EXPECT_EQ(p.number, "2");
    EXPECT_EQ(sent().last(), "Update Billing..tbDoctorLastNum set DocNum = '2'");
    EXPECT_EQ(counter(), "2");

    struct Case {
        const char* stored; // the counter as another program left it
        const char* next;
    } const cases[] = {{"9", "10"}, {"'7'", "8"}, {"99", "100"}};
    int month = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        db.server().execute(QStringLiteral("Update Billing..tbDoctorLastNum Set DocNum = %1").arg(QLatin1String(c.stored)));
        const QDate start(2026, month, 1);
        ++month;
        p = post(start, start.addMonths(1).addDays(-1));
        EXPECT_EQ(p.outcome, Outcome::Posted);
        EXPECT_EQ(p.number, c.next);
        const QStringList texts = sent();
        ASSERT_EQ(texts.size(), 4);
        EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Insert into Billing..tbDoctorsReferralHeader values('%1','").arg(c.next)));
        EXPECT_EQ(texts[3], QStringLiteral("Update Billing..tbDoctorLastNum set DocNum = '%1'").arg(c.next));
        EXPECT_EQ(counter(), c.next);
    }
}

// A period sharing a day with a standing document is not posted again: the answer names that
// document (not the counter's last number), and nothing but the counter's first row is left.
TEST_F(ReferralPostingTest, APeriodPostedBeforeIsNamedAndNothingIsWritten)
{
    ASSERT_EQ(post(QDate(2026, 1, 1), QDate(2026, 1, 31)).number, "1");
    ASSERT_EQ(post(QDate(2026, 2, 1), QDate(2026, 2, 28)).number, "2");
    sent();
    struct Case {
        QDate start, end;
        Outcome outcome;
        const char* number;
    } const cases[] = {
        {QDate(2026, 1, 1), QDate(2026, 1, 31), Outcome::PostedBefore, "1"},
        {QDate(2026, 1, 15), QDate(2026, 1, 20), Outcome::PostedBefore, "1"},
        {QDate(2026, 2, 28), QDate(2026, 3, 5), Outcome::PostedBefore, "2"},
        {QDate(2025, 12, 1), QDate(2026, 1, 1), Outcome::PostedBefore, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start.toString() + " " + c.end.toString()).toStdString());
        const ReferralPosting p = post(c.start, c.end);
        EXPECT_EQ(p.outcome, c.outcome);
        EXPECT_EQ(p.number, c.number);
        EXPECT_EQ(sent().size(), 2); // the counter read and the check
        EXPECT_EQ(counter(), "2");
        EXPECT_EQ(headers().size(), 2);
    }

    // With the counter table empty, its first row is made before the check and stays.
    db.server().execute(QStringLiteral("Delete From Billing..tbDoctorLastNum"));
    const ReferralPosting p = post(QDate(2026, 1, 10), QDate(2026, 1, 12));
    EXPECT_EQ(p.outcome, Outcome::PostedBeforeNoCounter);
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(headers().size(), 2);
}

// A revoked document no longer holds its period: the period is posted again under a new
// number, and the new document takes the discounts the revoked one had.
TEST_F(ReferralPostingTest, TheDocumentFixesThePeriodsFreeDiscountsAndARevokedPeriodPostsAgain)
{
    discount(QStringLiteral("D1"), QDateTime(QDate(2026, 1, 1), QTime(0, 0)), 100);
    discount(QStringLiteral("D1"), QDateTime(QDate(2026, 1, 31), QTime(23, 59)), 200);
    discount(QStringLiteral("D2"), QDateTime(QDate(2026, 2, 1), QTime(0, 0)), 400); // after the period
    ASSERT_EQ(post(QDate(2026, 1, 1), QDate(2026, 1, 31)).number, "1");
    EXPECT_EQ(db.count(QStringLiteral("Billing..TbDoctorsReferral"), QStringLiteral("DocNum = '1'")), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("Select sum(Amount) From Billing..TbDoctorsReferral")).toCurrency(),
              db::Currency::fromCents(30000));

    // A wider period posted later leaves the first document's lines to it.
    db.server().execute(QStringLiteral("Update Billing..tbDoctorsReferralHeader Set Status = 'C' Where DocNum = '1'"));
    db.server().execute(QStringLiteral("Delete From Billing..TbDoctorsReferral Where DocNum = '1'"));
    const ReferralPosting again = post(QDate(2026, 1, 1), QDate(2026, 2, 28));
    EXPECT_EQ(again.outcome, Outcome::Posted);
    EXPECT_EQ(again.number, "2");
    EXPECT_EQ(db.count(QStringLiteral("Billing..TbDoctorsReferral"), QStringLiteral("DocNum = '2'")), 3);
}

// A failure part-way leaves nothing of the posting; a number another workstation issued
// meanwhile (the unique key) is told as such, with the counter as it was.
TEST_F(ReferralPostingTest, AFailureLeavesNothingAndATakenNumberIsTold)
{
    db.server().execute(QStringLiteral("Insert Into Billing..tbDoctorLastNum (DocNum) Values (9)"));
    discount(QStringLiteral("D1"), QDateTime(QDate(2026, 1, 5), QTime(9, 0)), 100);
    for (int failAt : {3, 4}) { // the header insert, the counter update
        SCOPED_TRACE(failAt);
        testsupport::FailingConnection failing(db.serverPtr(), failAt);
        EXPECT_THROW(rentals::postReferralPeriod(failing, QDate(2026, 1, 1), QDate(2026, 1, 31), QStringLiteral("EMP1"), kPostedAt),
                     db::Error);
        EXPECT_EQ(counter(), "9");
        EXPECT_TRUE(headers().isEmpty());
        EXPECT_EQ(db.count(QStringLiteral("Billing..TbDoctorsReferral")), 0);
    }
    // Number 10 went to another workstation's document of another period.
    db.server().execute(QStringLiteral("Insert Into Billing..tbDoctorsReferralHeader values('10','EMP2','06/01/2025','06/30/2025',"
                                       "'03/16/2026 10:00:00','P')"));
    const ReferralPosting p = post(QDate(2026, 1, 1), QDate(2026, 1, 31));
    EXPECT_EQ(p.outcome, Outcome::NumberTaken);
    EXPECT_EQ(p.number, "10");
    EXPECT_EQ(counter(), "9");
    EXPECT_EQ(headers(), QStringList{"10 EMP2 06/01-06/30 03/16 10:00:00 P"});
    EXPECT_EQ(db.count(QStringLiteral("Billing..TbDoctorsReferral")), 0);
}

// The posting joins a transaction its caller holds, and the check of the server counts only
// standing documents.
TEST_F(ReferralPostingTest, TheCheckCountsStandingDocumentsOnly)
{
    db.server().execute(QStringLiteral("Insert Into Billing..tbDoctorsReferralHeader values('4','EMP2','01/01/2026','01/31/2026',"
                                       "'02/01/2026 08:00:00','C')"));
    db.server().execute(QStringLiteral("Insert Into Billing..tbDoctorsReferralHeader values('5','EMP2','01/10/2026','01/20/2026',"
                                       "'02/01/2026 09:00:00','P')"));
    const auto rows = [&](const char* start, const char* end) {
        return db.connection()
            .open(QStringLiteral("Billing.dbo.[VELK_CheckIfPosted] '%1','%2'").arg(QLatin1String(start), QLatin1String(end)))
            .recordCount();
    };
    EXPECT_EQ(rows("01/01/2026", "01/09/2026"), 0);
    EXPECT_EQ(rows("01/20/2026", "01/25/2026"), 1);
    EXPECT_EQ(rows("12/01/2025", "02/01/2026"), 1);
    EXPECT_THROW(rows("", "01/25/2026"), db::Error);
}

// A header the server takes only for a period that runs forward and shares no day with a
// standing document, whoever inserts it; a revoked document's period posts again.
TEST_F(ReferralPostingTest, TheServerRefusesAReversedOrAnOverlappingPeriod)
{
    const QString header = QStringLiteral("Insert into Billing..tbDoctorsReferralHeader values('%1','EMP1','%2','%3','03/01/2026 08:00:00','P')");
    db.server().execute(header.arg("7", "02/01/2026", "02/28/2026"));
    const struct {
        const char *start, *end;
        bool refused;
    } cases[] = {
        {"03/31/2026", "03/01/2026", true},  // reversed
        {"02/28/2026", "03/10/2026", true},  // shares the 28th
        {"01/15/2026", "02/01/2026", true},  // shares the 1st
        {"02/10/2026", "02/12/2026", true},  // inside
        {"03/01/2026", "03/31/2026", false},
        {"01/01/2026", "01/31/2026", false},
    };
    int number = 8;
    for (const auto& c : cases) {
        const QString text = header.arg(QString::number(number++), QLatin1String(c.start), QLatin1String(c.end));
        if (c.refused)
            EXPECT_THROW(db.connection().execute(text), db::Error) << c.start << "-" << c.end;
        else
            EXPECT_NO_THROW(db.connection().execute(text)) << c.start << "-" << c.end;
    }
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbDoctorsReferralHeader")), 3);
    db.server().execute(QStringLiteral("UPDATE Billing..TbDoctorsReferralHeader SET Status = 'C'  where DocNum = '7'"));
    EXPECT_NO_THROW(db.connection().execute(header.arg("20", "02/10/2026", "02/12/2026")));
}

} // namespace
