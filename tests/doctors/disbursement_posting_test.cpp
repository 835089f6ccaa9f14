// Posting a period's disbursement, taking it back and recording the bank's remittance date: the
// codes and texts each path sends, the refusals that write nothing, and the all-or-nothing of
// every operation on the fixture's January 2031 fees.
#include "disbursement_fixture.h"
#include "doctors/disbursement_posting.h"

namespace disbtest {

using namespace doctors;

// The two kinds look alike but depend on different inputs. The detailed kind follows the patient
// type and the check box; the remittance kind follows the patient type and, for in-patients, the
// transaction. The second row separates them: an in-patient with the box ticked and a card
// transaction has detailed kind CH but remittance kind CD. The cash and AR rows set both inputs
// and still expect CA and AR.
TEST(DisbursementCodes, OptionsGiveTheLetterKindsCopyAndDocumentNumber)
{
    struct Case {
        PatientChoice patient;
        bool checkBox;
        TransactionChoice transaction;
        const char *letter, *kind, *remittance, *number;
    };
    const QDate end(2026, 12, 15);
    const Case cases[] = {
        {PatientChoice::InPatient, false, TransactionChoice::Check, "I", "CC", "CH", "I261215CH"},
        {PatientChoice::InPatient, true, TransactionChoice::Card, "I", "CH", "CD", "I261215CD"},
        {PatientChoice::InPatient, false, TransactionChoice::Cash, "I", "CC", "CC", "I261215CC"},
        {PatientChoice::OutPatient, true, TransactionChoice::Check, "O", "CH", "CC", "O261215CC"},
        {PatientChoice::OutPatient, false, TransactionChoice::Card, "O", "CC", "CC", "O261215CC"},
        {PatientChoice::Cash, true, TransactionChoice::Check, "C", "CA", "CA", "C261215CA"},
        {PatientChoice::AR, true, TransactionChoice::Card, "A", "AR", "AR", "A261215AR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(patientLetter(c.patient), QLatin1String(c.letter)) << c.number;
        EXPECT_EQ(detailedKind(c.patient, c.checkBox), QLatin1String(c.kind)) << c.number;
        EXPECT_EQ(remittanceKind(c.patient, c.transaction), QLatin1String(c.remittance)) << c.number;
        // The document number is the patient letter, the end date as yyMMdd and the remittance
        // kind run together, so an in-patient's check for 15 December 2026 gives I, 261215 and CH.
        // It must not take the detailed kind: the first row would then end in CC.
        EXPECT_EQ(documentNumber(patientLetter(c.patient), end, remittanceKind(c.patient, c.transaction)),
                  QLatin1String(c.number));
    }
    EXPECT_EQ(copyNumber(CopyChoice::Local), 1);
    EXPECT_EQ(copyNumber(CopyChoice::Bank), 2);
    EXPECT_EQ(copyNumber(CopyChoice::All), 3);
}

// The texts are compared character by character, because some statements separate their arguments
// with a comma and a space, some with a comma alone, and one family mixes both. Dates go out month
// first, so 9 February 2031 is '02/09/2031'. A quote inside a value is doubled, O'NE becoming
// 'O''NE', and an empty doctor code is still sent as '' so that the arguments after it keep their
// places.
TEST(DisbursementCodes, StatementsKeepTheirSeparatorsAndQuoteEveryValue)
{
    const QDate s(2031, 1, 1), e(2031, 1, 31);
    const std::pair<QString, const char*> cases[] = {
        {checkPostedStatement(s, e, QStringLiteral("DEMO"), QStringLiteral("CD"), QStringLiteral("I")),
         "Billing..sp_Velk_CheckDocPosted '01/01/2031', '01/31/2031', 'DEMO', 'CD', 'I'"},
        {markLineStatement(FeeList::Check, QStringLiteral("TD2"), QStringLiteral("T0001"), e),
         "Billing..sp_VELK_Update_DocPostingDate 'TD2','T0001','01/31/2031'"},
        {markLineStatement(FeeList::Card, QStringLiteral("O'NE"), QStringLiteral("T0001"), e),
         "Billing..sp_VELK_Update_DocPostingDate_Card 'O''NE','T0001','01/31/2031'"},
        {postFeesStatement(PatientChoice::InPatient, s, e, QString(), 3),
         "Billing..sp_VELK_PostDisbursement '01/01/2031','01/31/2031','', '3'"},
        {postFeesStatement(PatientChoice::Cash, s, e, QStringLiteral("TD1"), 1),
         "Billing..sp_VELK_PostDisbursement_Cash '01/01/2031','01/31/2031','TD1', '1'"},
        {postFeesStatement(PatientChoice::AR, s, e, QString(), 2),
         "Billing..sp_VELK_PostDisbursement_AR '01/01/2031','01/31/2031','', '2'"},
        {postFeesStatement(PatientChoice::OutPatient, s, e, QString(), 3),
         "Billing..sp_VELK_PostDisbursement_OP '01/01/2031','01/31/2031','', '3'"},
        {postPeriodStatement(s, e, QStringLiteral("DEMO"), QStringLiteral("CA"), QStringLiteral("C")),
         "Billing..sp_Velk_PostDoctorsReport '01/01/2031', '01/31/2031', 'DEMO', 'CA', 'C'"},
        {unpostStatement(PatientChoice::AR, s, e, QStringLiteral("DEMO"), QStringLiteral("AR"), QStringLiteral("A")),
         "Billing..sp_Velk_UnpostDisbursement_AR '01/01/2031', '01/31/2031', 'DEMO', 'AR', 'A'"},
        {unpostStatement(PatientChoice::OutPatient, s, e, QStringLiteral("DEMO"), QStringLiteral("CH"), QStringLiteral("O")),
         "Billing..sp_Velk_UnpostDisbursement '01/01/2031', '01/31/2031', 'DEMO', 'CH', 'O'"},
        {remittanceStatement(QDate(2031, 2, 9), QStringLiteral("C310131CA")),
         "Update Billing..tbbillPostedDisbHeader set RemittanceDate = '02/09/2031' where DocNumber = 'C310131CA'"},
        {remittanceLogStatement(QStringLiteral("C310131CA"), QDate(2031, 2, 9), QStringLiteral("DEMO")),
         "Insert into Billing..tbVelkRemittanceLog(Transdate, DocNum, RemittanceDate, UserID) "
         "values(GetDate(), 'C310131CA', '02/09/2031', 'DEMO' )"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, QLatin1String(expected));
}

// The two counters are read before and after an operation and compared, so the tests do not depend
// on how many rows the database already holds. A refused or failed posting must leave both as they
// were.
class PostingTest : public DisbursementTest {
protected:
    int marks() { return db.count(QStringLiteral("Billing..tbVelkFeeDisbursement")); }
    int periods() { return db.count(QStringLiteral("Billing..tbVelkPostedDisbursement")); }
    // Brings the window to the point just before posting: summary mode, card tab in front, January
    // 2031 listed. The recorder and the message boxes are cleared last, so what a test reads
    // afterwards comes from its own clicks and not from opening the window or generating the list.
    frmPerDoctorPerOR& cardList()
    {
        frmPerDoctorPerOR& f = open("mnuSummary");
        f.control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
        f.cmdGenerate_Click();
        recorder->clear();
        desktop.boxes.shown.clear();
        return f;
    }
};

TEST_F(PostingTest, ACardListIsPostedWholeThenRegeneratedAndAPostedPeriodIsRefusedWithItsUserAndDate)
{
    const int before = marks();
    frmPerDoctorPerOR& f = cardList();
    f.cmdCardPost_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Charges successfully updated!")});
    const QStringList texts = sent();
    ASSERT_GE(texts.size(), 6);
    // The posted-period test runs inside the transaction, and the period is recorded after the
    // last mark, so a failing mark stops the posting before there is a period to record. The
    // statement carries doctor, patient and period end, which is why the two fees TD1 has for the
    // same patient send the same text twice: one mark goes out per listed row, without merging.
    // The list is generated again after the commit, which makes its query the last statement.
    EXPECT_EQ(texts.mid(0, 7),
              (QStringList{QStringLiteral("BEGIN TRANSACTION"),
                           QStringLiteral("Billing..sp_Velk_CheckDocPosted '01/01/2031', '01/31/2031', 'DEMO', 'CD', 'I'"),
                           QStringLiteral("Billing..sp_VELK_Update_DocPostingDate_Card 'TD1','T0001','01/31/2031'"),
                           QStringLiteral("Billing..sp_VELK_Update_DocPostingDate_Card 'TD2','T0001','01/31/2031'"),
                           QStringLiteral("Billing..sp_VELK_Update_DocPostingDate_Card 'TD1','T0001','01/31/2031'"),
                           QStringLiteral("Billing..sp_Velk_PostDoctorsReport '01/01/2031', '01/31/2031', 'DEMO', 'CD', 'I'"),
                           QStringLiteral("COMMIT TRANSACTION")}));
    EXPECT_EQ(texts.last(), QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '01/01/2031', '01/31/2031', 'I'"));
    // A blank grid row reads as thirteen bars: the list has fifteen columns, the first is left
    // out, and the fourteen empty cells that remain are joined with a bar between neighbours.
    EXPECT_EQ(rows(f, "ctlCard"), QStringList{QString(13, QLatin1Char('|'))}) << "nothing left to pay";
    EXPECT_EQ(marks() - before, 6) << "three card lines, both copies";
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkFeeDisbursement "
                                                "Where DocNumber = 'I310131CD' And UserID = 'DEMO'")).toLong(),
              6);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbbillPostedDisbHeader"), QStringLiteral("DocNumber = 'I310131CD'")), 1);

    // The same period again: refused before anything is written.
    const int afterMarks = marks(), afterPeriods = periods();
    const QString posted = db.scalar(QStringLiteral("Select DatePosted From Billing..tbVelkPostedDisbursement "
                                                             "Where DocNumber = 'I310131CD'")).text();
    desktop.boxes.shown.clear();
    recorder->clear();
    f.cmdGenerate_Click();
    desktop.boxes.shown.clear();
    // The regenerated list is empty, yet posting again tells the clerk the period was posted.
    f.cmdCardPost_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Transaction for 01/01/2031 to 01/31/2031 has already been "
                                                     "posted by DEMO last %1.").arg(posted)});
    EXPECT_EQ(periods(), afterPeriods);

    // The refusal of a posted period, through the final posting of the same card kind's period:
    // all card lines are posted, so the server reports the period.
    const std::optional<QString> refusal = alreadyPosted(*conn, QDate(2031, 1, 1), QDate(2031, 1, 31),
                                                         QStringLiteral("DEMO"), QStringLiteral("CD"), QStringLiteral("I"));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, QStringLiteral("Transaction for 01/01/2031 to 01/31/2031 has already been posted by DEMO last %1.")
                            .arg(posted));
    EXPECT_EQ(marks(), afterMarks);
}

// The failure is placed by counting statements: BEGIN TRANSACTION is the first, the posted-period
// test the second, and the three rows are the third to the fifth. Two marks have therefore gone
// through when the error comes, and the unchanged counts mean that they were taken back, not that
// nothing was sent.
TEST_F(PostingTest, AFailingThirdCardRowLeavesNothingMarkedAndNoPeriod)
{
    const int beforeMarks = marks(), beforePeriods = periods();
    frmPerDoctorPerOR& f = cardList();
    const QStringList listed = rows(f, "ctlCard");
    // The transaction's start, the test, two rows, then the third row's statement fails.
    conn->failAt = conn->sent + 5;
    f.cmdCardPost_Click();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.shown[0].text.startsWith(QStringLiteral("An error occurred while updating the charges!")));
    EXPECT_EQ(desktop.boxes.shown[0].icon, ui::Icon::Critical);
    EXPECT_EQ(marks(), beforeMarks);
    EXPECT_EQ(periods(), beforePeriods);
    EXPECT_EQ(rows(f, "ctlCard"), listed) << "the list stays for another try";
}

// The steps share one window and depend on their order. The full exclusion writes nothing, which
// leaves the three lines to be listed again, and the refusal over changed dates keeps the list, so
// that it can still be posted once the dates are put back.
TEST_F(PostingTest, ListsPostOnlyTheirLinesForThePeriodTheyWereGeneratedFor)
{
    frmPerDoctorPerOR& f = cardList();
    const int beforeMarks = marks();

    // Every row excluded: the last one is blanked, and a blank row is never sent.
    ctlGrid& card = *at<ctlGrid>(f, "ctlCard");
    // Row 1 is excluded three times: the first two removals move the next row up into its place,
    // and the third meets the last row, which is blanked. The Yes is queued before the click
    // because the exclusion asks while it runs.
    for (int i = 0; i < 3; ++i) {
        card.SetRow(1);
        desktop.boxes.answer(ui::Answer::Yes);
        f.cmdOption3_Click();
    }
    desktop.boxes.shown.clear();
    recorder->clear();
    f.cmdCardPost_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("There is nothing to post.")});
    for (const QString& text : sent())
        EXPECT_TRUE(text.contains(QStringLiteral("CheckDocPosted")) || text.endsWith(QStringLiteral("TRANSACTION")))
            << "only the posted-period test may be sent: " << text.toStdString();
    EXPECT_EQ(marks(), beforeMarks);

    // One row excluded: the two others are posted, the blank never.
    f.cmdGenerate_Click();
    card.SetRow(2);
    desktop.boxes.answer(ui::Answer::Yes);
    f.cmdOption3_Click();

    // Dates changed after the list was generated: generate again first.
    period(f, 2, QDate(2031, 1, 1), QDate(2031, 2, 28));
    desktop.boxes.shown.clear();
    recorder->clear();
    f.cmdCardPost_Click();
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("The dates differ from those the list was generated for. Please generate the list again.")});
    // No statement at all shows that the dates are compared before BEGIN TRANSACTION, unlike the
    // posted-period test, which runs after it.
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(marks(), beforeMarks);

    // Putting the dates back makes the list valid again without generating it, so the exclusion of
    // the TD2 line in row 2 still holds and the two TD1 lines are posted.
    period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    desktop.boxes.shown.clear();
    f.cmdCardPost_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Charges successfully updated!")});
    EXPECT_EQ(marks() - beforeMarks, 4) << "two lines, both copies";
    // The excluded line is still to pay, so the period can be posted again for it.
    EXPECT_EQ(rows(f, "ctlCard").size(), 1);
    EXPECT_TRUE(rows(f, "ctlCard")[0].contains(QStringLiteral("TD2")));
}

// January has one check line, so the posting consists of the period test, one mark and the period
// record; the comparison starts at index 1 to pass over BEGIN TRANSACTION. Check lines are marked
// by the procedure without the _Card suffix, and the kind CH also ends the header's number,
// I310131CH.
TEST_F(PostingTest, CheckPostingSendsItsOwnKindAndLetter)
{
    frmPerDoctorPerOR& f = open("mnuSummary");
    period(f, 4, QDate(2031, 1, 1), QDate(2031, 1, 31));
    f.cmdGenerateCheck_Click();
    recorder->clear();
    f.cmdPostCheck_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Charges successfully updated!")});
    EXPECT_EQ(sent().mid(1, 3),
              (QStringList{QStringLiteral("Billing..sp_Velk_CheckDocPosted '01/01/2031', '01/31/2031', 'DEMO', 'CH', 'I'"),
                           QStringLiteral("Billing..sp_VELK_Update_DocPostingDate 'TD2','T0001','01/31/2031'"),
                           QStringLiteral("Billing..sp_Velk_PostDoctorsReport '01/01/2031', '01/31/2031', 'DEMO', 'CH', 'I'")}));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbbillPostedDisbHeader"), QStringLiteral("DocNumber = 'I310131CH'")), 1);
}

// One cash period goes through local posting, final posting and unposting. A window is cancelled
// before the next command, so that the next step starts from fresh options. The steps build on
// what the earlier ones left in the tables and cannot be reordered.
TEST_F(PostingTest, FinalPostingRefusesAPostedPeriodAndUnpostingTakesItBack)
{
    struct Step {
        const char* what;
        const char* command;
        std::function<void(frmPerDoctorPerOR&)> press;
        QStringList texts;
        QString message;
    };
    const int beforeMarks = marks();
    auto cash = [](frmPerDoctorPerOR& f) {
        at<QRadioButton>(f, "optCash")->click();
        period(f, 0, QDate(2031, 1, 1), QDate(2031, 1, 31));
    };

    // Mode 8: the typed doctor's local copy only; TD1 has a bank account, so nothing of his is
    // local: nothing is marked, so no period is recorded and the clerk hears there was nothing
    // to post (it once recorded an empty period and reported it posted).
    const int beforePeriods = periods();
    frmPerDoctorPerOR& f = open("mnuLocalPosting");
    cash(f);
    // The blanks around the code must not reach the server: the statement expected below carries
    // 'TD1'.
    at<QLineEdit>(f, "txtDoctorID")->setText(QStringLiteral(" TD1 "));
    recorder->clear();
    f.cmdPost_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("There is nothing to post from 01/01/2031 to 01/31/2031.")});
    EXPECT_FALSE(f.completed());
    // With no fee marked the period statement is left out, yet the transaction is committed, as
    // there is nothing to take back. The closing '1' is the number of the local copy.
    EXPECT_EQ(sent(),
              (QStringList{QStringLiteral("BEGIN TRANSACTION"),
                           QStringLiteral("Billing..sp_Velk_CheckDocPosted '01/01/2031', '01/31/2031', 'DEMO', 'CA', 'C'"),
                           QStringLiteral("Billing..sp_VELK_PostDisbursement_Cash '01/01/2031','01/31/2031','TD1', '1'"),
                           QStringLiteral("COMMIT TRANSACTION")}));
    EXPECT_EQ(marks(), beforeMarks);
    EXPECT_EQ(periods(), beforePeriods);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbbillPostedDisbHeader"), QStringLiteral("DocNumber = 'C310131CA'")), 0);

    // Mode 2, "All Doctors", "ALL": the doctor code goes as '' and both copies are posted.
    f.cmdCancel_Click();
    frmPerDoctorPerOR& g = open("mnuSummary");
    cash(g);
    desktop.boxes.shown.clear();
    recorder->clear();
    g.cmdPost_Click();
    // Index 2 is the posting statement, after BEGIN TRANSACTION and the period test. value() gives
    // an empty string when fewer statements were sent, so a short list fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(sent().value(2), QStringLiteral("Billing..sp_VELK_PostDisbursement_Cash '01/01/2031','01/31/2031','', '3'"));
    EXPECT_EQ(marks() - beforeMarks, 2);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbbillPostedDisbHeader"), QStringLiteral("DocNumber = 'C310131CA'")), 1);

    // Again: refused, nothing written.
    desktop.boxes.shown.clear();
    g.cmdPost_Click();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.shown[0].text.startsWith(
        QStringLiteral("Transaction for 01/01/2031 to 01/31/2031 has already been posted by DEMO last ")));
    EXPECT_EQ(marks() - beforeMarks, 2);

    // Mode 7 takes it back: marks, period records and the header.
    g.cmdCancel_Click();
    frmPerDoctorPerOR& u = open("mnuUnpost");
    cash(u);
    desktop.boxes.shown.clear();
    recorder->clear();
    // In mode 7 the view button unposts instead of opening a report. Its statement carries the
    // same period, user, kind and letter as the posted-period test, and the marks must return to
    // the count taken before the first posting.
    u.cmdView_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Transaction successfully unposted!")});
    EXPECT_EQ(sent(), (QStringList{QStringLiteral("BEGIN TRANSACTION"),
                                   QStringLiteral("Billing..sp_Velk_UnpostDisbursement '01/01/2031', '01/31/2031', 'DEMO', 'CA', 'C'"),
                                   QStringLiteral("COMMIT TRANSACTION")}));
    EXPECT_EQ(marks(), beforeMarks);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbbillPostedDisbHeader"), QStringLiteral("DocNumber = 'C310131CA'")), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPostedDisbursement"), QStringLiteral("DocNumber = 'C310131CA'")), 0);

    // Nothing left to take back: an error, never a success.
    desktop.boxes.shown.clear();
    u.cmdView_Click();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.shown[0].text.startsWith(QStringLiteral("An error occurred while unposting the transactions!")));
    EXPECT_FALSE(u.completed());
}

// The document number is worked out from the window's options: C for cash patients, 310131 for the
// end date, then CA. The first update is tried before such a header exists and must leave no log
// row; after the posting the same click succeeds.
TEST_F(PostingTest, TheRemittanceDateNeedsAPostedHeaderAndLogsEveryChange)
{
    frmPerDoctorPerOR& f = open("mnuAcct");
    at<QRadioButton>(f, "optCash")->click();
    period(f, 0, QDate(2031, 1, 1), QDate(2031, 1, 31));
    at<QDateEdit>(f, "dtpReportDate", 6)->setDate(QDate(2031, 2, 9));
    const int logs = db.count(QStringLiteral("Billing..tbVelkRemittanceLog"));

    f.cmdUpdate_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("No posted disbursement has the number C310131CA.")});
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkRemittanceLog")), logs);

    // The period is posted straight through postFinal, so the open window keeps its options and
    // dates. The empty doctor code stands for all doctors and 3 for both copies.
    postFinal(*conn, FinalPosting{QDate(2031, 1, 1), QDate(2031, 1, 31), PatientChoice::Cash, false, QString(), 3,
                                  QStringLiteral("DEMO")});
    // The same date is recorded twice: the log gets a row per click even when the date does not
    // change, which gives the two rows counted at the end.
    for (int i = 0; i < 2; ++i) {
        desktop.boxes.shown.clear();
        recorder->clear();
        f.cmdUpdate_Click();
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Remittance Date successfully updated!")});
        EXPECT_EQ(sent().mid(2, 2),
                  (QStringList{QStringLiteral("Update Billing..tbbillPostedDisbHeader set RemittanceDate = '02/09/2031' "
                                              "where DocNumber = 'C310131CA'"),
                               QStringLiteral("Insert into Billing..tbVelkRemittanceLog(Transdate, DocNum, RemittanceDate, UserID) "
                                              "values(GetDate(), 'C310131CA', '02/09/2031', 'DEMO' )")}));
    }
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkRemittanceLog"), QStringLiteral("DocNum = 'C310131CA' And UserID = 'DEMO'")), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("Select RemittanceDate From Billing..tbbillPostedDisbHeader "
                                                "Where DocNumber = 'C310131CA'")).toDate().date(),
              QDate(2031, 2, 9));
}

} // namespace disbtest
