// The bank's diskette and the supporting copy: the rewriting of the exported text, each tab's
// preparation and report, the diskette folder that stands in for drive A, and the bank file of a
// posted period byte for byte.
#include "disbursement_fixture.h"
#include "doctors/disbursement_exports.h"
#include "doctors/disbursement_posting.h"
#include <QFile>

namespace disbtest {

using namespace doctors;

// Pins the order of the cleaning steps: empty lines go first, then one leading blank comes off
// each line that has one, then the rest are joined with CR LF and no line end after the last.
// Stripping before dropping would lose the line of one blank, which has to survive as an empty
// line.
TEST(DisketteText, TheBankGetsTheLinesWithoutEmptyOnesAndOneLeadingBlankLessInLatin1)
{
    struct Case {
        const char* what;
        QByteArray exported, cleaned;
    };
    // In the first row the input splits into two empty lines, " A1", " B2" and an empty tail. The
    // empties go, each remaining line loses one blank, and "A1\r\nB2" is left. Lines without a
    // leading blank, such as "A1" in the LF row, keep their first character. In the Latin-1 row
    // the two bytes C3 91 become the single byte D1.
    const Case cases[] = {
        {"leading empty lines go, no line end in front", "\r\n\r\n A1\r\n B2\r\n", "A1\r\nB2"},
        {"two blanks keep one", "  A1\r\n", " A1"},
        {"a line of one blank becomes an empty line that stays", "A1\r\n \r\nB2", "A1\r\n\r\nB2"},
        {"a line of blanks is one blank shorter", "A1\r\n   \r\n", "A1\r\n  "},
        {"CR alone ends a line", " A1\r B2\r\rC3", "A1\r\nB2\r\nC3"},
        {"LF alone ends a line too", "A1\nB2\n\n", "A1\r\nB2"},
        {"Latin-1", "N\xc3\x91O\r\n", "N\xd1O"},
        {"nothing", "\r\n\r\n", ""},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed
    // label tells which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(cleanedExport(c.exported), c.cleaned) << c.what;
}

// Checks the choice of procedure and report without a database or a window. On the DETAILED tab
// the patient choice picks both; the Card and Check rows expect a procedure named for the tab,
// whatever patient choice is passed. Dates go into the statement month first, as '01/31/2031'.
TEST(DisketteText, EachTabPreparesItsOwnRecordsAndPrintsThemThroughItsFile)
{
    const QDate s(2031, 1, 1), e(2031, 1, 31);
    struct Case {
        ExportTab tab;
        PatientChoice patient;
        const char *statement, *report;
    };
    const Case cases[] = {
        {ExportTab::Detailed, PatientChoice::InPatient, "Billing..sp_Report_BankRemittance_Disk '01/01/2031', '01/31/2031'",
         "DiskStringReport.rpt"},
        {ExportTab::Detailed, PatientChoice::OutPatient, "Billing..sp_Report_BankRemittance_Disk_OP '01/01/2031', '01/31/2031'",
         "DiskStringReportOP.rpt"},
        {ExportTab::Detailed, PatientChoice::Cash, "Billing..sp_Report_BankRemittance_Disk_Cash '01/01/2031', '01/31/2031'",
         "DiskStringReportCash.rpt"},
        {ExportTab::Detailed, PatientChoice::AR, "Billing..sp_Report_BankRemittance_Disk_AR '01/01/2031', '01/31/2031'",
         "DiskStringReportAR.rpt"},
        {ExportTab::Card, PatientChoice::AR, "Billing..sp_Report_BankRemittance_Disk_Card '01/01/2031', '01/31/2031'",
         "DiskStringReportCard.rpt"},
        {ExportTab::Check, PatientChoice::Cash, "Billing..sp_Report_BankRemittance_Disk_Check '01/01/2031', '01/31/2031'",
         "DiskStringReport.rpt"},
    };
    for (const Case& c : cases) {
        const BankDiskette d = bankDiskette(c.tab, c.patient, s, e);
        EXPECT_EQ(d.statement, QLatin1String(c.statement));
        EXPECT_EQ(d.reportFile, QLatin1String(c.report)) << c.statement;
    }
    const SupportingCopy detailed = supportingCopy(ExportTab::Detailed, PatientChoice::AR, s, e);
    EXPECT_EQ(detailed.reportFile, QStringLiteral("rptDoctorsReportMBTC.rpt"));
    // Fatal, because the next check reads values[2] and would run past the end of a shorter list.
    // That third value carries the patient choice, "A" for AR.
    ASSERT_EQ(detailed.values.size(), 3u);
    EXPECT_EQ(detailed.values[2].text(), QStringLiteral("A"));
    EXPECT_FALSE(detailed.text);
    EXPECT_EQ(supportingCopy(ExportTab::Check, PatientChoice::AR, s, e).reportFile, QStringLiteral("rptDoctorsReportMBTC_Check.rpt"));
    // The Card copy is flagged as a text file while the DETAILED one above is not;
    // TheCardSupportingCopyIsATextFileNamedOnTheClock follows the same flag through the window.
    EXPECT_TRUE(supportingCopy(ExportTab::Card, PatientChoice::AR, s, e).text);
}

class DisketteTest : public DisbursementTest {
protected:
    DisketteTest()
    {
        diskette = drive.path() + QStringLiteral("/A");
        qputenv("TALMERON_DRIVE_A", diskette.toLocal8Bit());
    }
    // The variable belongs to the whole process, so it is removed here to keep later tests from
    // seeing a folder that is deleted along with drive.
    ~DisketteTest() override { qunsetenv("TALMERON_DRIVE_A"); }
    QByteArray payroll() const
    {
        QFile f(diskette + QStringLiteral("/PAYROLL.dat"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // January's cash fees posted (TD1's 700.00 at ten per cent: 630.00 net, on the bank copy).
    void postJanuaryCash()
    {
        // Posts through postFinal on the fixture's own connection, without opening a window, so it
        // can be called before one is opened or while one is showing.
        const PostingOutcome o = postFinal(*conn, FinalPosting{QDate(2031, 1, 1), QDate(2031, 1, 31), PatientChoice::Cash, false,
                                                               QString(), 3, QStringLiteral("DEMO")});
        // A fatal assertion leaves just this helper; the calling test carries on and fails at its
        // own checks.
        ASSERT_TRUE(o.posted) << o.refusal.toStdString();
    }
    // Returns the window ready for the DETAILED tab: cash chosen and January set in date boxes 0
    // and 1. The Card tab has its own pair, 2 and 3, which a test must set itself.
    frmPerDoctorPerOR& atm(const char* command = "mnuATM")
    {
        frmPerDoctorPerOR& f = open(command);
        at<QRadioButton>(f, "optCash")->click();
        period(f, 0, QDate(2031, 1, 1), QDate(2031, 1, 31));
        // Cleared last, so that the messages and statements a test looks at come from its own
        // button press and not from the opening of the window.
        desktop.boxes.shown.clear();
        recorder->clear();
        return f;
    }
    QTemporaryDir drive;
    QString diskette;
};

// The diskette folder is never created here. The records are still prepared, as the first
// statement sent shows; the missing drive comes to light after the question is answered Yes.
TEST_F(DisketteTest, WithoutTheDisketteOnlyTheMessageShows)
{
    postJanuaryCash();
    frmPerDoctorPerOR& f = atm();
    desktop.boxes.answer(ui::Answer::Yes);
    f.cmdView_Click();
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.boxes.shown[0].text, QStringLiteral("Do you want to export the file?"));
    EXPECT_EQ(desktop.boxes.shown[1].text, QStringLiteral("Please insert Diskette."));
    EXPECT_EQ(desktop.boxes.shown[1].title, QStringLiteral("MESSAGE"));
    EXPECT_TRUE(captions.isEmpty()) << "no viewer";
    EXPECT_EQ(sent().value(0), QStringLiteral("Billing..sp_Report_BankRemittance_Disk_Cash '01/01/2031', '01/31/2031'"));
}

TEST_F(DisketteTest, TheBankFileOfAPostedPeriodHoldsOneRecordPerBankDoctorAndReplacesTheOldFile)
{
    postJanuaryCash();
    ASSERT_TRUE(QDir().mkpath(diskette));
    {
        // The old file's name differs in case from the PAYROLL.dat that gets written. Where the
        // file system tells case apart these are two files, so the directory listing below proves
        // that the old one was really removed.
        QFile old(diskette + QStringLiteral("/payroll.DAT"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("last month\r\n");
    }
    frmPerDoctorPerOR& f = atm();
    watchViewer();
    desktop.boxes.answer(ui::Answer::Yes);
    f.cmdView_Click();
    const QString target = QDir::toNativeSeparators(diskette + QStringLiteral("/PAYROLL.dat"));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Do you want to export the file?"),
                                       QStringLiteral("Report was successfully exported to ") + target +
                                           QStringLiteral("\n1 record, total 630.00.")}));
    // One record is 16 characters of account, 13 digits of amount in hundredths and 40 of name, 69
    // in all. Here 630.00 becomes 0000000063000, and "ABAD, ANA" is 9 characters followed by 31
    // blanks.
    EXPECT_EQ(payroll(), QByteArray("111-222         0000000063000ABAD, ANA                               "));
    EXPECT_EQ(QDir(diskette).entryList(QDir::Files), QStringList{QStringLiteral("PAYROLL.dat")}) << "the old file is gone";
    EXPECT_EQ(captions, QStringList{QStringLiteral("P. S. Disbursements")});

    // No: the data are prepared and the report shown, the file left as it is.
    QFile::remove(target);
    desktop.boxes.shown.clear();
    desktop.boxes.answer(ui::Answer::No);
    watchViewer();
    f.cmdView_Click();
    EXPECT_EQ(payroll(), QByteArray("<none>"));
    // captions is not cleared between the two presses, so 2 means one viewer after Yes and one
    // after No.
    EXPECT_EQ(captions.size(), 2);
}

// The bank copy opened on today's date once wrote an empty file over the last one and called it a
// success: it opens on the period posted, refuses a period with nothing posted, and tells the
// total of a file it writes, the posted nets of the bank's doctors.
TEST_F(DisketteTest, TheBankCopyOpensOnThePostedPeriodAndNeverWritesAnEmptyFile)
{
    frmPerDoctorPerOR& p = open("mnuSummary");
    period(p, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    p.cmdGenerate_Click();
    db::Currency posted;
    // rows() leaves out grid column 0, so section 2 is column 3, the doctor, and section 10 is
    // column 11, the net. The net is shown with thousands commas, which come out before parsing.
    for (const QString& row : rows(p, "ctlCard"))
        if (row.section(QLatin1Char('|'), 2, 2) == QLatin1String("TD1")) // the doctor with a bank account
            posted += *db::Currency::parse(row.section(QLatin1Char('|'), 10, 10).remove(QLatin1Char(',')));
    // Guards the expected total itself: 1,000.00 nets 865.00, and 333.33 less 33.33 tax and 11.67
    // card charge nets 288.33. TD2's large card fee stays out because that doctor has no bank
    // account.
    ASSERT_EQ(posted, *db::Currency::parse(u"1153.33"));
    p.cmdCardPost_Click();
    // The posting window is closed before mnuATM opens, and p is not used after this.
    p.cmdCancel_Click();
    ASSERT_TRUE(QDir().mkpath(diskette));
    const QString target = diskette + QStringLiteral("/PAYROLL.dat");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("last month\r\n");
    }

    frmPerDoctorPerOR& f = open("mnuATM");
    f.control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    EXPECT_EQ(at<QDateEdit>(f, "dtpReportDate", 2)->date(), QDate(2031, 1, 1)) << "the Card tab opens on the period posted";
    EXPECT_EQ(at<QDateEdit>(f, "dtpReportDate", 3)->date(), QDate(2031, 1, 31));
    // Just the card list was posted, so the Check tab has no period to open on and falls back to
    // the fixture's clock, 3 February 2031.
    EXPECT_EQ(at<QDateEdit>(f, "dtpReportDate", 5)->date(), QDate(2031, 2, 3)) << "nothing posted by check: today";

    // A period with nothing posted: said so, no question, no viewer, the old file untouched.
    period(f, 2, QDate(2031, 2, 1), QDate(2031, 2, 3));
    desktop.boxes.shown.clear();
    // Armed so that a viewer, if one opened, would leave a caption and fail the check below. No
    // answer is queued, since no question is expected.
    watchViewer();
    f.cmdViewCard_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("No card disbursement for the bank was posted from 02/01/2031 to "
                                                     "02/03/2031. The bank file was not written.")});
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(payroll(), QByteArray("last month\r\n"));

    // The period posted: the file holds the bank's records and the message their total.
    period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    desktop.boxes.shown.clear();
    // Answers are used up in the order queued: the first goes to the export question, the second
    // to the offer that follows the export.
    desktop.boxes.answer(ui::Answer::Yes);
    desktop.boxes.answer(ui::Answer::No); // the site's workbook offer
    f.cmdViewCard_Click();
    ASSERT_GE(desktop.boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.boxes.shown[1].text, QStringLiteral("Report was successfully exported to ") +
                                               QDir::toNativeSeparators(target) + QStringLiteral("\n1 record, total ") +
                                               posted.grouped() + QStringLiteral("."));
    // TD1's two card fees are merged into one record, 1,153.33 written as 0000000115333.
    EXPECT_EQ(payroll(), QByteArray("111-222         0000000115333ABAD, ANA                               "));
}

TEST_F(DisketteTest, TheCardSupportingCopyIsATextFileNamedOnTheClock)
{
    // January's card list posted, then its supporting copy in mode 4.
    frmPerDoctorPerOR& p = open("mnuSummary");
    period(p, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    p.cmdGenerate_Click();
    p.cmdCardPost_Click();
    p.cmdCancel_Click();

    frmPerDoctorPerOR& f = open("mnuSupport");
    period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    desktop.boxes.shown.clear();
    watchViewer();
    desktop.boxes.answer(ui::Answer::Yes); // the text file
    desktop.boxes.answer(ui::Answer::No);  // the site's workbook offer of the Card tab
    f.cmdViewCard_Click();
    // The folder comes from USERPROFILE, which the fixture points at its own temporary directory,
    // and the stamp is the scripted clock's 3 February 2031, 14:05:09.
    const QString file = QDir::toNativeSeparators(profile.path() + QStringLiteral("/My Documents/rptDoctorsReportMBTC_Card.2031.02.03.14.05.09.txt"));
    ASSERT_GE(desktop.boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.boxes.shown[0].text, QStringLiteral("Do you want to export the file?"));
    EXPECT_EQ(desktop.boxes.shown[1].text, QStringLiteral("Report was successfully exported to ") + file);
    QFile txt(file);
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(txt.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("ABAD, ANA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n")));
    // The Card copy's report takes two values, the start and end dates, where the DETAILED copy
    // takes three. A single entry also shows that the viewer opened once.
    EXPECT_EQ(viewed, QStringList{QStringLiteral("01/01/2031|01/31/2031")});
}

} // namespace disbtest

namespace disbtest {

// Every bank file, whichever tab writes it, holds the bank's 69-character records in Latin-1, one
// byte a character: a doctor's name with Ñ once made the card tab's record 70 bytes in UTF-8.
TEST_F(DisketteTest, EveryTabsBankFileHoldsFixedRecordsInOneEncoding)
{
    // Changed before the lists are generated and posted, so that both bank files carry the new
    // name.
    db.server().execute(QStringLiteral("Update Build_File..tbCoDoctor Set LastName = 'PEÑA', FirstName = 'NIÑA' Where DoctorID = 'TD1'"));
    frmPerDoctorPerOR& p = open("mnuSummary");
    period(p, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    p.cmdGenerate_Click();
    p.cmdCardPost_Click();
    postJanuaryCash();
    p.cmdCancel_Click();
    ASSERT_TRUE(QDir().mkpath(diskette));

    // 1,000.00 and 333.33 by card, each less 10 % tax and the card's 3.5 %: 865.00 + 288.33.
    const QByteArray card = QByteArray("111-222         0000000115333") + QString(QStringLiteral("PEÑA, NIÑA")).toLatin1() +
        QByteArray(30, ' ');
    // The name is 10 characters, so 30 blanks fill its 40. It holds two Ñ, so in UTF-8 the same
    // record would be 71 bytes instead of 69.
    const QByteArray cash = QByteArray("111-222         0000000063000") + QString(QStringLiteral("PEÑA, NIÑA")).toLatin1() +
        QByteArray(30, ' ');
    struct Case {
        const char* what;
        int tab;
        std::function<void(frmPerDoctorPerOR&)> press;
        QByteArray file;
    };
    const Case cases[] = {
        {"Card", 1, [](frmPerDoctorPerOR& f) { f.cmdViewCard_Click(); }, card},
        {"DETAILED", 0, [](frmPerDoctorPerOR& f) { f.cmdView_Click(); }, cash},
    };
    for (const Case& c : cases) {
        frmPerDoctorPerOR& f = atm();
        period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
        f.control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(c.tab);
        // Both tabs write the same file name. Without this, a tab that wrote nothing would be
        // judged on the file of the round before.
        QFile::remove(diskette + QStringLiteral("/PAYROLL.dat"));
        desktop.boxes.answer(ui::Answer::Yes);
        desktop.boxes.answer(ui::Answer::No);
        watchViewer();
        c.press(f);
        const QByteArray file = payroll();
        EXPECT_EQ(file, c.file) << c.what;
        // The length is taken from the untrimmed record without its CR, so the padding counts. A
        // blank piece, such as one after a final line end, is passed as 69.
        for (const QByteArray& record : file.split('\n'))
            EXPECT_EQ(record.trimmed().size() > 0 ? QByteArray(record).replace("\r", "").size() : 69, 69) << c.what;
        f.cmdCancel_Click();
    }
}

} // namespace disbtest
