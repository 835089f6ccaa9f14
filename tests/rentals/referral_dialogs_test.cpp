// The toolbar's referral-discount dialog and the revocation of its documents, through their
// commands: what they show, send, print and leave in the database.
#include "rentals/referral_discount.h"
#include "rentals/referral_revocation.h"
#include "rentals_fixture.h"
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace rentalstest;
using rentals::frmReportDocNumRevoke;
using rentals::frmReportPeriodDocReferral;

namespace {

// Drives the dialog through the toolbar command that opens it. The script passed to whileReferral
// runs while the dialog is up, so what it fills must be declared outside and is checked after the
// call returns.
class ReferralDialogTest : public RentalsDialogTest {
protected:
    void whileReferral(const std::function<void(frmReportPeriodDocReferral&)>& inside)
    {
        whileDialog<frmReportPeriodDocReferral>("DocDiscRef", QStringLiteral("frmReportPeriodDocReferral"), inside);
    }
    static void period(frmReportPeriodDocReferral& f, const QDate& start, const QDate& end)
    {
        // The two pickers share one name and differ by index: 0 is the start of the period, 1 its
        // end.
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(start);
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(end);
    }
    static QPushButton* ok(frmReportPeriodDocReferral& f) { return f.control<QPushButton>(QStringLiteral("cmdOkTrans")); }
    static QPushButton* post(frmReportPeriodDocReferral& f) { return f.control<QPushButton>(QStringLiteral("cmdPostTrans")); }
    // The referral discounts of a period, summed from the lines.
    QString discounts(const QDate& start, const QDate& end)
    {
        // The upper bound is midnight of the day after the end and is excluded, so lines at any
        // hour of the last day count: an end of 02/28/2026 takes everything before 03/01/2026
        // 00:00. Summing the lines here gives the tests a total that does not come from the
        // report.
        return money(db.server()
                         .run(QStringLiteral("Select sum(Amount) From Billing..tbVelkTransactions Where RevenueID = 'RD' "
                                             "And TransDate >= ? And TransDate < ?"),
                              {QDateTime(start, QTime(0, 0)), QDateTime(end.addDays(1), QTime(0, 0))})
                         .front()
                         .field(0));
    }
};

// Opening, the swap of Ok and Post Transaction, and Enter in a picker moving on.
TEST_F(ReferralDialogTest, OpensOnTheSummaryAndTheReportTypeSwapsTheButtons)
{
    whileReferral([](frmReportPeriodDocReferral& f) {
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("label2"), 0)->text(), "DOCTOR REFERRAL DISCOUNT");
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("label2"), 1)->text(), "DOCTOR REFERRAL DISCOUNT");
        // Both pickers open on March 16, 2026, the day these tests run as today; the refused
        // periods further down depend on it.
        EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->date(), QDate(2026, 3, 16));
        EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->date(), QDate(2026, 3, 16));
        EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optSummary"))->isChecked());
        // The second round shows that going back to the summary fully restores the first state,
        // and that the swap can be repeated.
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(ok(f)->isVisible());
            EXPECT_FALSE(post(f)->isVisible());
            click(f.control<QRadioButton>(QStringLiteral("optDetailed")));
            EXPECT_FALSE(ok(f)->isVisible());
            EXPECT_TRUE(post(f)->isVisible());
            // The blank at the end belongs to the caption, so the comparison must keep it.
            EXPECT_EQ(post(f)->text(), "Post Transaction ");
            click(f.control<QRadioButton>(QStringLiteral("optSummary")));
        }
        auto* start = f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0);
        start->setFocus();
        // Enter in the first picker has to move the focus to the second instead of pressing Ok,
        // which would open a report.
        QTest::keyClick(start, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1));
        f.cmdCancel_Click();
    });
    EXPECT_TRUE(modelessViewers().isEmpty());
    EXPECT_TRUE(writes().isEmpty());
}

// Ok prints the period's discounts per doctor; one day goes twice, as "mm/dd/yyyy".
TEST_F(ReferralDialogTest, OkPrintsTheSummaryOfThePeriod)
{
    const QDate first(2025, 12, 1), last(2026, 2, 28);
    // The watchers are used up in the order they are registered, one for each viewer that opens:
    // the first Ok fills seen, the second fills day. Both must be registered before the dialog
    // opens, as each click runs its viewer to the end.
    Seen seen, day;
    watchModalViewer(seen);
    watchModalViewer(day);
    whileReferral([&](frmReportPeriodDocReferral& f) {
        period(f, first, last);
        click(ok(f));
        period(f, QDate(2026, 1, 7), QDate(2026, 1, 7));
        click(ok(f));
        f.cmdCancel_Click();
    });
    EXPECT_EQ(seen.caption, "Doctors Referral Discount Summary Report");
    EXPECT_EQ(seen.file, "DoctorsReferralDiscountReportSummary.rpt");
    EXPECT_EQ(seen.values, QStringList({"12/01/2025", "02/28/2026", "", "1"}));
    // The report's text must contain the total summed straight from the lines, so changing the
    // demo data does not break the test.
    EXPECT_TRUE(seen.text.contains(discounts(first, last))) << seen.text.toStdString();
    EXPECT_EQ(day.values, QStringList({"01/07/2026", "01/07/2026", "", "1"}));
}

// A period ending after today, or starting after its end, prints and posts nothing.
TEST_F(ReferralDialogTest, AnInvalidPeriodIsRefused)
{
    // Counted beforehand, so the check at the end holds however many documents the demo data has.
    const int headers = db.count(QStringLiteral("Billing..tbDoctorsReferralHeader"));
    whileReferral([&](frmReportPeriodDocReferral& f) {
        struct Case {
            QDate start, end;
            bool detailed;
        } const cases[] = {
            {QDate(2026, 3, 10), QDate(2026, 3, 9), false},
            {QDate(2026, 3, 10), QDate(2026, 3, 17), false},
            {QDate(2026, 3, 10), QDate(2026, 3, 9), true},
            {QDate(2026, 3, 1), QDate(2026, 4, 30), true},
        };
        for (const Case& c : cases) {
            period(f, c.start, c.end);
            // The report type is chosen first because it decides which of the two buttons is
            // visible to be clicked.
            click(f.control<QRadioButton>(c.detailed ? QStringLiteral("optDetailed") : QStringLiteral("optSummary")));
            click(c.detailed ? post(f) : ok(f));
            EXPECT_EQ(desktop.boxes.last().text, "Invalid Report Period...");
        }
        f.cmdCancel_Click();
    });
    // Four cases and four boxes: each refusal gives one message and nothing further is asked.
    EXPECT_EQ(desktop.boxes.shown.size(), 4u);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbDoctorsReferralHeader")), headers);
    EXPECT_TRUE(writes().isEmpty());
}

// Post Transaction: a new number and its detailed report; posted again, the question naming
// that number, Yes a reprint and No a viewing copy, nothing written.
TEST_F(ReferralDialogTest, PostingNumbersThePeriodAndAPostedPeriodIsReprintedOrViewed)
{
    const QDate first(2026, 2, 1), last(2026, 2, 28);
    // The number expected is the last one used plus one. It has to be read before the dialog
    // posts, since posting takes that number.
    const QString next = QString::number(db.scalar(QStringLiteral("Select DocNum From Billing..tbDoctorLastNum")).toInt() + 1);
    Seen posted, reprint, viewing;
    watchModalViewer(posted);
    watchModalViewer(reprint);
    watchModalViewer(viewing);
    // Two answers serve three clicks: the first post finds the period free and asks nothing, so
    // Yes goes to the second click and No to the third.
    desktop.boxes.answer(ui::Answer::Yes);
    desktop.boxes.answer(ui::Answer::No);
    whileReferral([&](frmReportPeriodDocReferral& f) {
        period(f, first, last);
        click(f.control<QRadioButton>(QStringLiteral("optDetailed")));
        click(post(f));
        // Cleared after the real posting, whose writes are expected, so that writes() at the end
        // covers only the reprint and the viewing copy.
        recorder->clear();
        click(post(f));
        click(post(f));
        f.cmdCancel_Click();
    });
    EXPECT_EQ(posted.caption, "Doctors Referral Discount Detailed Report");
    EXPECT_EQ(posted.file, "DoctorsReferralDiscountReportDetailed.rpt");
    EXPECT_EQ(posted.values, QStringList({"02/01/2026", "02/28/2026", next, ""}));
    EXPECT_TRUE(posted.text.contains("Document No. " + next)) << posted.text.toStdString();
    EXPECT_TRUE(posted.text.contains(discounts(first, last)));
    // Posting leaves exactly one header under the new number, with status P.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbDoctorsReferralHeader"), QStringLiteral("DocNum = '%1' And Status = 'P'").arg(next)), 1);

    // Two boxes for three clicks confirm that the first posting went through without a question.
    // The check is fatal because the loop would otherwise pass over an empty list.
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    for (const auto& box : desktop.boxes.shown) {
        EXPECT_EQ(box.text, "This Date Range has been Posted by Document Number: " + next + "\r\nClick YES to REPRINT and NO to VIEW.");
        EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(box.icon, ui::Icon::Information);
    }
    // The reprint and the viewing copy pass the same period and a blank number, and differ only in
    // the last value, 0 against 1. The document number still appears in the reprint's text.
    EXPECT_EQ(reprint.values, QStringList({"02/01/2026", "02/28/2026", "", "0"}));
    EXPECT_TRUE(reprint.text.contains("REPRINT"));
    EXPECT_TRUE(reprint.text.contains("Document No. " + next));
    EXPECT_EQ(viewing.values, QStringList({"02/01/2026", "02/28/2026", "", "1"}));
    EXPECT_TRUE(viewing.text.contains("VIEWING COPY"));
    EXPECT_TRUE(writes().isEmpty()) << writes().join('\n').toStdString();
}

// Starts each test with one document that can be revoked and one that cannot, so both branches are
// reached without posting through the other dialog.
class RevocationTest : public RentalsDialogTest {
protected:
    RevocationTest()
    {
        // Document 12, posted, with two lines; document 13, revoked before.
        db.server().execute(QStringLiteral("Insert Into Billing..tbDoctorsReferralHeader values('12','DEMO','06/01/2025','06/30/2025',"
                                           "'07/01/2025 09:00:00','P')"));
        db.server().execute(QStringLiteral("Insert Into Billing..tbDoctorsReferralHeader values('13','DEMO','07/01/2025','07/31/2025',"
                                           "'08/01/2025 09:00:00','C')"));
        // Two lines rather than one, so the tests can tell a delete by document number from one
        // that removes a single line.
        for (int line : {900001, 900002})
            db.server().execute(QStringLiteral("Insert Into Billing..TbDoctorsReferral (DocNum, LineID, Amount) Values ('12', %1, 100)")
                                    .arg(line));
        // The setup's own statements must not show up among the writes a test compares.
        recorder->clear();
    }
    QString status(const char* number)
    {
        return db.scalar(QStringLiteral("Select Status From Billing..tbDoctorsReferralHeader Where DocNum = '%1'").arg(QLatin1String(number)))
            .toString();
    }
};

// OK asks first whatever the box holds; only a posted document's number is revoked, header
// and lines together, and the status line tells each outcome.
TEST_F(RevocationTest, OnlyAPostedDocumentIsRevokedAndTheStatusLineTellsWhy)
{
    // The order of the cases matters, since they share one dialog and one database. Document 12 is
    // first declined and must stay posted, then revoked, and the last case meets it already
    // revoked. " 12" passes as a number but is looked up with its blank, so it is not found.
    struct Case {
        const char* typed;
        ui::Answer answer;
        const char* status; // null: the line stays hidden
        bool writes;
    } const cases[] = {
        {"12a", ui::Answer::Yes, "Unable to Process Character!", false},
        {"", ui::Answer::Yes, "Unable to Process Character!", false},
        {"12", ui::Answer::No, nullptr, false},
        {"99", ui::Answer::Yes, "Document Number: 99 was not found.", false},
        {" 12", ui::Answer::Yes, "Document Number:  12 was not found.", false},
        {"13", ui::Answer::Yes, "Document Number: 13 was revoked before.", false},
        {"12", ui::Answer::Yes, "Document Number: 12 Revoked.", true},
        {"12", ui::Answer::Yes, "Document Number: 12 was revoked before.", false},
    };
    whileDialog<frmReportDocNumRevoke>("mnuPostedCancel", QStringLiteral("frmReportDocNumRevoke"), [&](frmReportDocNumRevoke& f) {
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label2"), 0)->text(), "REVOKE DOCTOR NUM");
        auto* box = f.control<QLineEdit>(QStringLiteral("txtDocNum"));
        auto* line = f.control<QLabel>(QStringLiteral("lblStatus"));
        EXPECT_TRUE(line->isHidden());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.typed + "\"");
            // Clearing first forces a text change even when the same number follows itself,
            // because QLineEdit signals only real changes. Without it the second "12" in a row
            // would leave the earlier "Revoked." message showing.
            box->clear();
            box->setText(QLatin1String(c.typed));
            // While typing: hidden for a number, "Invalid Character!" otherwise.
            const bool number = db::isNumeric(QLatin1String(c.typed));
            // The form is held to the same numeric test as the rest of the program; an empty box
            // does not count as a number.
            EXPECT_EQ(line->isHidden(), number);
            if (!number) {
                EXPECT_EQ(line->text(), "Invalid Character!");
            }
            recorder->clear();
            // The answer must be queued before the click, because the question is asked and
            // answered inside it.
            desktop.boxes.answer(c.answer);
            click(f.control<QPushButton>(QStringLiteral("cmdOK")));
            // The typed text is repeated exactly as it stands, blank or letters included, which
            // shows that the question comes before any check of the number.
            EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("Do you really want to revoke Document Number:") + QLatin1String(c.typed));
            EXPECT_EQ(desktop.boxes.last().buttons, ui::Buttons::YesNo);
            if (c.status) {
                EXPECT_FALSE(line->isHidden());
                EXPECT_EQ(line->text(), QLatin1String(c.status));
            } else {
                // After No the line stays as typing left it, so for a number it is still hidden.
                EXPECT_EQ(line->isHidden(), number);
            }
            const QStringList sent = writes();
            if (c.writes) {
                // The header is marked before the lines are deleted, and the statements are
                // compared to the letter, including the two blanks before "where".
                EXPECT_EQ(sent, (QStringList{"UPDATE Billing..TbDoctorsReferralHeader SET Status = 'C'  where DocNum = '12'",
                                             "DELETE from Billing..TbDoctorsReferral where DocNum = '12'"}));
            } else {
                EXPECT_TRUE(sent.isEmpty()) << sent.join('\n').toStdString();
            }
        }
        EXPECT_TRUE(f.isVisible()); // open for the next number
        f.cmdCancel_Click();
    });
    // The header row stays with status C, which is how a later attempt can tell "revoked before"
    // from "not found"; only the lines are gone.
    EXPECT_EQ(status("12"), "C");
    EXPECT_EQ(status("13"), "C");
    EXPECT_EQ(db.count(QStringLiteral("Billing..TbDoctorsReferral"), QStringLiteral("DocNum = '12'")), 0);
}

// The two statements stand or fall together.
TEST_F(RevocationTest, AFailedDeleteKeepsTheDocumentPosted)
{
    // The third statement sent fails, so the header's update has already been carried out when the
    // delete breaks off.
    testsupport::FailingConnection failing(db.serverPtr(), 3); // the check, the update, the delete
    EXPECT_THROW(rentals::revokeReferralDocument(failing, QStringLiteral("12")), db::Error);
    // Status P again means the update was rolled back with the failed delete. Otherwise the
    // document would count as revoked while its two lines remained, and a second attempt would be
    // turned away.
    EXPECT_EQ(status("12"), "P");
    EXPECT_EQ(db.count(QStringLiteral("Billing..TbDoctorsReferral"), QStringLiteral("DocNum = '12'")), 2);
    // The same call on a working connection then succeeds, so the failure leaves nothing behind
    // that blocks a retry.
    EXPECT_EQ(rentals::revokeReferralDocument(db.connection(), QStringLiteral("12")), rentals::ReferralRevocation::Revoked);
    EXPECT_EQ(status("12"), "C");
}

} // namespace
