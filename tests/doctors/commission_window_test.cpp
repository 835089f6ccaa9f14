// The imaging commission window against the small demo hospital, with admissions of the test's
// own in May 2031 (a month the demo never reaches): its six steps paced by the timer, the rows
// they leave, the ways a run stops, the reprint by number and the January default.
#include "../app/report_fixture.h"
#include "app/report_viewers.h"
#include "doctors/commission_run.h"
#include "doctors/commission_window.h"
#include "ledger/ledger_fixture.h"
#include "support/settle.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using doctors::frmCommission;

// Gives each test three admissions with known balances and a counter at 41, so a completed run
// gets number 42. Of the four CT exams of May 2031, three belong to paid accounts (1500, 700 and
// 800) and one, of 2000, to an account that still owes. The expected row counts, tags and totals
// in the tests follow from these lines.
class CommissionTest : public ledgertest::LedgerTest {
protected:
    CommissionTest()
    {
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
        ModVELK::HospitalInfo.Company = QStringLiteral("Korvane Medical Center");
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 Rizal Street");
        ModVELK::HospitalInfo.ClientName = QStringLiteral("PXF");
        // The whole module hangs on this moment: June makes May the proposed period, and a run is
        // stamped 06/15/2031, 02:05 pm.
        desktop.clock.set(QDateTime(QDate(2031, 6, 15), QTime(14, 5)));
        const QString hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
        doctor = db.scalar(QStringLiteral("Select min(DoctorID) from Build_File..tbCoDoctor")).text();
        for (const char* id : {"9100001", "9100002", "9100003"})
            server(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum, AttendingDoctor1) "
                                  "values ('%1', '%2', '2031-05-01 08:00:00', '2031-05-20 14:00:00', '%2', '%3')")
                       .arg(QLatin1String(id), hospNum, doctor));
        // Paid in full, with two CT exams and an X-ray that a CT run leaves alone.
        line("9100001", "CT", "D", "1500", "2031-05-10");
        line("9100001", "CT", "D", "700", "2031-05-18");
        line("9100001", "XR", "D", "300", "2031-05-11");
        line("9100001", "PY", "C", "2500", "2031-05-20");
        // Still owing.
        line("9100002", "CT", "D", "2000", "2031-05-12");
        // Paid in full with a doctor's fee paid as well.
        line("9100003", "CT", "D", "800", "2031-05-15");
        // The fee of 500 and its payment of 500 cancel out, as do the charge and payment of 800.
        // The doctor's number goes in as the item of the line.
        line("9100003", "MD", "P", "500", "2031-05-15", doctor);
        line("9100003", "PY", "C", "800", "2031-05-16");
        line("9100003", "FP", "P", "500", "2031-05-16", doctor);
        server(QStringLiteral("Update Billing..tbVelkLastCommissionNum Set LastCommissionNum = 41"));
        // The demo data may hold runs of its own, so the tests compare against this count and not
        // against zero.
        demoRuns = runs();
        // Leaves only what the window itself sends for traced() to return.
        recorder->clear();
    }
    ~CommissionTest() override { ModVELK::ReleaseReport(); }

    void server(const QString& sql) { db.server().execute(sql); }
    // Adds one ledger line at 10:00 of the given day. The hospital number is taken from the
    // patient's row, so an id without such a row inserts nothing and raises no error here.
    void line(const char* id, const char* code, const char* side, const char* amount, const char* day, const QString& item = {})
    {
        server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Quantity, "
                              "Amount, DrCr, UserID, TransDate) Select 'I', IDNum, HospNum, '%2', '%5', 1, %3, '%4', 'DEMO', '%6 10:00:00' "
                              "From Patient_Data..tbPatient Where IDNum = '%1'")
                   .arg(QLatin1String(id), QLatin1String(code), QLatin1String(amount), QLatin1String(side), item, QLatin1String(day)));
    }
    int count(const QString& sql) { return int(db.scalar(sql).toLong()); }
    int tags(const char* number)
    {
        return count(QStringLiteral("Select count(*) From Billing..tbVelkCommissionTag Where CommissionNum = '%1'").arg(QLatin1String(number)));
    }
    // An empty table reads as 0, which lets the case without a counter row compare before and
    // after like the others.
    int counter() { return count(QStringLiteral("Select isnull(max(LastCommissionNum), 0) From Billing..tbVelkLastCommissionNum")); }
    int runs() { return count(QStringLiteral("Select count(*) From Billing..tbVelkRevenueCommission")); }
    // The tags on the test's own admissions.
    int ourTags()
    {
        return count(QStringLiteral("Select count(*) From Billing..tbVelkCommissionTag G Join Billing..tbVelkTransactions T "
                                    "On T.LineID = G.LineID Where T.IDNum Like '91000%'"));
    }

    // Key clicks and focus checks depend on the window being active, so this waits for the window
    // system to activate it before a test goes on.
    frmCommission& open()
    {
        auto& f = ui::form<frmCommission>();
        f.load();
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    template <class T> static T* ctl(frmCommission& f, const char* name) { return f.control<T>(QLatin1String(name)); }
    // The name is built in a temporary byte array, which lives until the whole expression ends and
    // so outlasts the lookup.
    static QCheckBox* step(frmCommission& f, int i) { return ctl<QCheckBox>(f, QStringLiteral("chk%1").arg(i).toLatin1().constData()); }

    // Unlocks the run with the code typed in lower case, picks the centre by keys, keeps the
    // proposed period (May 2031) and presses Process.
    void process(frmCommission& f, int centre)
    {
        QLineEdit* code = ctl<QLineEdit>(f, "txtPassword");
        // The code field disappears once the window is unlocked, so a second run in the same
        // window skips the typing.
        if (code->isVisible()) {
            code->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(code, QStringLiteral(" belmut.qox"));
        }
        auto* combo = ctl<QComboBox>(f, "Combo1");
        combo->setFocus(Qt::TabFocusReason);
        // Home selects the first entry, wherever the last run left the list, and each Down moves
        // one further: 0 is X-ray, 1 ultrasound, 2 CT. The statements carry the position plus one,
        // so centre 2 shows up there as 3.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < centre; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        auto* next = ctl<QPushButton>(f, "cmdNext");
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(next->isEnabled());
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Space);
    }
    // Lets the timer pace the steps until the window is idle again.
    void untilIdle(frmCommission& f)
    {
        // An enabled cmdNext is taken as the sign that no run is under way, so this belongs after
        // process(), not before it.
        EXPECT_TRUE(testsupport::settles([&] { return ctl<QPushButton>(f, "cmdNext")->isEnabled(); }));
    }
    void watchViewer()
    {
        // Has to be set up before the step that opens the viewer, because the viewer is modal and
        // the test gets no turn while it is open. Caption and text are added together, so the same
        // index in captions and printed means the same report.
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [this](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            captions << v.windowTitle();
            printed << reporttest::allText(*v.preview()->document());
        });
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : desktop.boxes.shown)
            out << m.text;
        return out;
    }
    QStringList traced() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }

    QString doctor;
    int demoRuns = 0;
    QStringList captions, printed;
};

TEST_F(CommissionTest, ARunTagsThePaidExamsRecordsTheRunAdvancesTheCounterAndPrints)
{
    frmCommission& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral(" Doctors' Commission"));
    EXPECT_FALSE(ctl<QPushButton>(f, "cmdNext")->isEnabled());
    watchViewer();
    process(f, 2);
    untilIdle(f);

    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    // 9100001 is inserted twice because the run goes exam by exam and that admission has two CT
    // exams; 9100002 is absent because it still owes. The tagging comes before the run's record,
    // and the counter moves last.
    const QStringList expected = {
        "Billing..sp_Velk_Commission_Covered_By_Date_Range '05/01/2031', '05/31/2031', 3",
        "Billing..sp_Velk_Delete_tbVelkReceivableDorvan",
        "Billing..sp_velk_insert_to_tbvelkReceivableDorvan '9100001'",
        "Billing..sp_velk_insert_to_tbvelkReceivableDorvan '9100001'",
        "Billing..sp_velk_insert_to_tbvelkReceivableDorvan '9100003'",
        "Billing..sp_velk_search_lastcommissionnum",
        "Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission '05/01/2031', '05/31/2031', '0000000042', 3",
        "Billing..sp_Velk_Insert_Commission '0000000042', '05/01/2031', '05/31/2031', '06/15/2031', '02:05 pm','CT'",
        "Billing..sp_Velk_Update_LastCommissionNum '0000000042'",
        "Billing..sp_velk_search_commission_information '0000000042'",
    };
    // The ledger statements that read each balance are left out, so the comparison covers the
    // commission's own statements and their order. Searching for "ommission" finds the word with a
    // capital or a small first letter.
    QStringList sent;
    for (const QString& t : traced())
        if (t.startsWith(QLatin1String("Billing..")) && (t.contains(QLatin1String("ommission")) || t.contains(QLatin1String("Dorvan"))))
            sent << t;
    EXPECT_EQ(sent, expected);
    // Each admission's status was read from its lines, the unpaid one's included.
    EXPECT_EQ(traced().filter(QStringLiteral("sp_transactions_with_doctor_related_entries '9100002',1")).size(), 1);

    EXPECT_EQ(tags("0000000042"), 3);
    // Neither the unpaid admission nor the X-ray of the paid one may carry the new number,
    // although both lie within the period.
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkCommissionTag G Join Billing..tbVelkTransactions T "
                                   "On T.LineID = G.LineID Where G.CommissionNum = '0000000042' And (T.IDNum = '9100002' Or T.RevenueID <> 'CT')")),
              0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkRevenueCommission Where CommissionNum = '0000000042' "
                                   "And RevenueID = 'CT' And RunTime = '02:05 pm'")),
              1);
    EXPECT_EQ(counter(), 42);

    // The report of the new number, by doctor, with the run's values.
    ASSERT_EQ(captions, QStringList{QStringLiteral("Commission Report")});
    ASSERT_EQ(printed.size(), 1);
    // 3,000.00 is the sum of the three tagged exams: 1500 + 700 + 800.
    for (const char* text : {"CT-SCAN COMMISSION REPORT", "0000000042", "05/01/2031 - 05/31/2031", "06/15/2031", "3,000.00"})
        EXPECT_TRUE(printed.front().contains(QLatin1String(text))) << text << "\n" << printed.front().toStdString();

    // The grid holds the step's rows, admission first; the wizard is idle again.
    auto* grid = ctl<QTableWidget>(f, "Grid1");
    // Four rows, not three: the grid shows every exam offered for the period, including the one
    // that turned out to be unpaid.
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("IDNum"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("9100001"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(step(f, i)->isChecked()) << i;
    EXPECT_TRUE(ctl<QComboBox>(f, "Combo1")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), ctl<QComboBox>(f, "Combo1"));
    EXPECT_FALSE(ctl<QLineEdit>(f, "txtPassword")->isVisible());
    EXPECT_FALSE(ctl<QProgressBar>(f, "pb1")->isVisible());
}

// The same period again offers only what is left: the unpaid account's exam, so the run stops
// after the balances and writes nothing.
TEST_F(CommissionTest, TheSamePeriodAgainFindsNoneFullyPaidAndWritesNothing)
{
    frmCommission& f = open();
    watchViewer();
    process(f, 2);
    untilIdle(f);
    ASSERT_EQ(counter(), 42);
    // The boxes pile up over the life of the desktop, so they are emptied to see only what the
    // second run says.
    desktop.boxes.shown.clear();
    process(f, 2);
    untilIdle(f);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("No transaction with commission is fully paid.")});
    EXPECT_EQ(desktop.boxes.last().title, QStringLiteral("Notification"));
    // Three of the four exams carry a tag from the first run and are no longer offered; the row
    // left is the exam of 9100002.
    EXPECT_EQ(ctl<QTableWidget>(f, "Grid1")->rowCount(), 1);
    EXPECT_EQ(counter(), 42);
    // The one additional run and the three tags are those of the first run; the second adds
    // nothing to either.
    EXPECT_EQ(runs(), demoRuns + 1);
    EXPECT_EQ(ourTags(), 3);
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(step(f, i)->isChecked()) << i;
    EXPECT_EQ(captions.size(), 1);
}

// The cases share one database and run in this order, each arrange building on the one before: the
// counter row deleted by the second is put back by the third, and the statement refused in the
// third is allowed again in the fourth.
TEST_F(CommissionTest, ARunStopsWritingNothing)
{
    struct Case {
        const char* what;
        int centre;
        std::function<void()> arrange;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no exam of the centre in the period", 1, [] {}, "No more transaction to be given commission within the specified date range."},
        {"no counter row", 2, [this] { server(QStringLiteral("Delete From Billing..tbVelkLastCommissionNum")); },
         "The table tbVelkLastCommissionNum has no data."},
        {"the run's record fails", 2,
         [this] {
             server(QStringLiteral("Insert Into Billing..tbVelkLastCommissionNum (LastCommissionNum) Values (41)"));
             conn->refused << QStringLiteral("Billing..sp_Velk_Insert_Commission");
         },
         "The commission run could not be completed; nothing of it was saved."},
        // Another workstation's run advanced the counter after this one read it: the advance
        // refuses the number, and the whole run with it.
        {"another workstation took the number", 2,
         [this] {
             // With 40 as the canned answer the run takes number 0000000041, while the table
             // already stands at 41 and accepts only 42. The refusal comes at the last statement,
             // after tags and record were written, so it shows that these are undone too.
             conn->refused.clear();
             conn->canned[QStringLiteral("Billing..sp_velk_search_lastcommissionnum")] =
                 db::Recordset({QStringLiteral("LastCommissionNum")}, {{db::Value(40)}});
         },
         "The commission run could not be completed; nothing of it was saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Read after arrange, since some cases change the counter themselves.
        const int before = counter();
        desktop.boxes.shown.clear();
        frmCommission& f = open();
        process(f, c.centre);
        untilIdle(f);
        ASSERT_FALSE(messages().isEmpty());
        // Only the beginning is compared, so a message may go on with the details of the error.
        EXPECT_TRUE(messages().front().startsWith(QLatin1String(c.message))) << messages().front().toStdString();
        EXPECT_EQ(ourTags(), 0);
        EXPECT_EQ(runs(), demoRuns);
        EXPECT_EQ(counter(), before);
        for (int i = 1; i <= 6; ++i)
            EXPECT_FALSE(step(f, i)->isChecked()) << i;
        EXPECT_TRUE(ctl<QPushButton>(f, "cmdNext")->isEnabled());
        // Unloading gives the next case a newly loaded window, with the code to be typed again and
        // no state from this run.
        f.unload();
    }
    EXPECT_TRUE(captions.isEmpty());
}

TEST_F(CommissionTest, AnEndBeforeTheStartIsRefusedAndAnEqualOneAccepted)
{
    frmCommission& f = open();
    auto* from = ctl<QDateEdit>(f, "DTPicker1");
    auto* to = ctl<QDateEdit>(f, "DTPicker2");
    from->setDate(QDate(2031, 5, 20));
    to->setDate(QDate(2031, 5, 19));
    // No wait follows: the period is checked on the key press itself, before the first step is
    // ticked and before the timer has anything to pace.
    process(f, 2);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Ending date should be later than or equal to starting date.")});
    EXPECT_FALSE(step(f, 1)->isChecked());
    EXPECT_TRUE(ctl<QPushButton>(f, "cmdNext")->isEnabled());
    // One day: the unpaid exam of May 12 alone.
    from->setDate(QDate(2031, 5, 12));
    to->setDate(QDate(2031, 5, 12));
    desktop.boxes.shown.clear();
    process(f, 2);
    untilIdle(f);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("No transaction with commission is fully paid.")});
    EXPECT_EQ(ctl<QTableWidget>(f, "Grid1")->rowCount(), 1);
}

TEST_F(CommissionTest, TheAccessCodeUnlocksInAnyCaseAndOnlyWhole)
{
    // Case and surrounding blanks do not matter, but a missing last letter, a missing dot or an
    // empty text does not unlock.
    const std::pair<const char*, bool> typed[] = {
        {"BELMUT.QOX", true}, {"belmut.qox", true}, {"  Belmut.Qox  ", true}, {"BELMUT.QO", false}, {"BELMUTQOX", false}, {"", false}};
    for (const auto& [text, opens] : typed)
        EXPECT_EQ(doctors::commission::unlocks(QLatin1String(text)), opens) << text;
    frmCommission& f = open();
    QLineEdit* code = ctl<QLineEdit>(f, "txtPassword");
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    code->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(code, QStringLiteral("belmut.qo"));
    // The field turns what is typed into capitals at once, and all but the last letter leaves
    // Process disabled.
    EXPECT_EQ(code->text(), QStringLiteral("BELMUT.QO"));
    EXPECT_FALSE(ctl<QPushButton>(f, "cmdNext")->isEnabled());
    // The last letter unlocks by itself, without Enter; the field and its label then disappear.
    QTest::keyClicks(code, QStringLiteral("x"));
    EXPECT_TRUE(ctl<QPushButton>(f, "cmdNext")->isEnabled());
    EXPECT_FALSE(code->isVisible());
    EXPECT_FALSE(ctl<QLabel>(f, "lbl69")->isVisible());
}

TEST_F(CommissionTest, ReprintFindsARunByItsNumberReprintsItAndCancelsBack)
{
    // The stored run and its tag are written directly, so the reprint is tested without a run
    // before it. The tagged exam is the 800 of 9100003, which the printed report has to show.
    server(QStringLiteral("Insert Into Billing..tbVelkRevenueCommission (CommissionNum, StartDate, EndingDate, RunDate, RunTime, RevenueID) "
                          "Values ('0000000007', '2031-05-01', '2031-05-31', '2031-06-02', '10:15 am', 'CT')"));
    server(QStringLiteral("Insert Into Billing..tbVelkCommissionTag (LineID, CommissionNum) Select LineID, '0000000007' "
                          "From Billing..tbVelkTransactions Where IDNum = '9100003' And RevenueID = 'CT'"));
    frmCommission& f = open();
    auto* tab = ctl<QLabel>(f, "lbl1001");
    QTest::mouseClick(tab, Qt::LeftButton);
    auto* box = ctl<QLineEdit>(f, "txtControlNum");
    auto* print = ctl<QPushButton>(f, "cmdPrint");
    auto* cancel = ctl<QPushButton>(f, "cmdCancel");
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(print->text(), QStringLiteral("&Find"));

    // Only digits go in, ten at most.
    QTest::keyClicks(box, QStringLiteral("9a9-"));
    EXPECT_EQ(box->text(), QStringLiteral("99"));
    // Enter in the box does the same as the Find button. After a number that is not found, the
    // button, the empty labels and the focus stay as they were, ready for another try.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Control No. does not exist.")});
    EXPECT_EQ(print->text(), QStringLiteral("&Find"));
    EXPECT_TRUE(ctl<QLabel>(f, "lblDateRange")->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box);

    // Selecting the text first makes the typing replace the 99. Of the twelve digits typed only
    // the first ten are kept: nine zeros and the 7.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("000000000712"));
    EXPECT_EQ(box->text(), QStringLiteral("0000000007"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(ctl<QLabel>(f, "lblIssueDate")->text(), QStringLiteral("06/02/2031"));
    EXPECT_EQ(ctl<QLabel>(f, "lblIssueTime")->text(), QStringLiteral("10:15 am"));
    EXPECT_EQ(ctl<QLabel>(f, "lblDepartment")->text(), QStringLiteral("CT-SCAN"));
    EXPECT_EQ(ctl<QLabel>(f, "lblDateRange")->text(), QStringLiteral("05/01/2031 - 05/31/2031"));
    // A run that was found changes the button from Find to Reprint and locks the number, so the
    // number in the box stays that of the run on display.
    EXPECT_EQ(print->text(), QStringLiteral("&Reprint"));
    EXPECT_FALSE(box->isEnabled());

    watchViewer();
    print->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.front().contains(QLatin1String("CT-SCAN COMMISSION REPORT")));
    EXPECT_TRUE(printed.front().contains(QLatin1String("800.00")));
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(step(f, i)->isChecked()) << i;

    // Cancel works in two stages: the first press drops the run found and frees the box, the
    // second, with nothing found, goes back to the first page.
    cancel->click();
    EXPECT_EQ(print->text(), QStringLiteral("&Find"));
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(ctl<QLabel>(f, "lblIssueDate")->text().isEmpty());
    cancel->click();
    EXPECT_TRUE(ctl<QWidget>(f, "pic1")->isVisible());
    EXPECT_FALSE(ctl<QWidget>(f, "pic2")->isVisible());
}

TEST_F(CommissionTest, TheUnpaidTabAndTheExamsWithoutCommissionPrintTheirReports)
{
    frmCommission& f = open();
    watchViewer();
    process(f, 2);
    untilIdle(f);
    // The run's report closed a moment ago; the window has the keyboard again once the window
    // system says so, a turn or two later on a busy machine.
    ASSERT_TRUE(testsupport::settles([&] { return QApplication::activeWindow() == &f; }));
    QTest::mouseClick(ctl<QLabel>(f, "lbl1002"), Qt::LeftButton);
    auto* centre = ctl<QComboBox>(f, "Combo2");
    EXPECT_EQ(QApplication::focusWidget(), centre);
    // End selects the last centre of the list, which is CT here.
    QTest::keyClick(centre, Qt::Key_End);
    // Set up again for each report expected, here the unpaid one and further down the exams
    // without commission.
    watchViewer();
    ctl<QPushButton>(f, "cmdLook")->click();
    QTest::mouseClick(ctl<QLabel>(f, "lbl1000"), Qt::LeftButton);
    watchViewer();
    ctl<QPushButton>(f, "cmdExams")->click();
    // The size is settled before printed is indexed: entry 0 is the report of the run, 1 the
    // unpaid report, 2 the exams without commission.
    ASSERT_EQ(captions, (QStringList{QStringLiteral("Commission Report"), QStringLiteral("Commission (Unpaid) Report"),
                                     QStringLiteral("Exams Without Commission")}));
    // 9100002 still owes and is listed; 9100003 is paid and was tagged by the run above, so it
    // must not appear.
    EXPECT_TRUE(printed[1].contains(QLatin1String("CT-SCAN COMMISSION (UNPAID) REPORT")));
    EXPECT_TRUE(printed[1].contains(QLatin1String("9100002")));
    EXPECT_FALSE(printed[1].contains(QLatin1String("9100003")));
    EXPECT_TRUE(printed[2].contains(QLatin1String("9100002")));
    EXPECT_FALSE(printed[2].contains(QLatin1String("9100001 ")));
}

// The tabs are labels: the mouse clicks them, the keyboard steps through them.
TEST_F(CommissionTest, CtrlTabStepsThroughTheTabs)
{
    frmCommission& f = open();
    // Gives the position of the first visible page, counted from 0, while the controls are named
    // pic1 to pic3; -1 means that none is visible.
    auto shown = [&] {
        for (int i = 0; i < 3; ++i)
            if (ctl<QWidget>(f, QStringLiteral("pic%1").arg(i + 1).toLatin1().constData())->isVisible())
                return i;
        return -1;
    };
    EXPECT_EQ(shown(), 0);
    // The key goes to whatever control has the focus, which changes with each page, so the
    // shortcut has to work from inside all of them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(QApplication::focusWidget(), ctl<QLineEdit>(f, "txtControlNum"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shown(), 2);
    // The step after the last page leads round to the first, and the step back from the first to
    // the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shown(), 0);
    // Qt reports Tab with Shift held as Backtab, so the way back is sent as that key together with
    // both modifiers.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), 2);
}

TEST_F(CommissionTest, ThePeriodProposedIsThePreviousMonthDecemberInJanuary)
{
    // January has to go back a year as well as a month. March 31 has no counterpart in February,
    // so the end must be worked out from the month and not by keeping the day; March 2032 does the
    // same for a leap year.
    const std::tuple<QDate, QDate, QDate> cases[] = {
        {QDate(2032, 1, 10), QDate(2031, 12, 1), QDate(2031, 12, 31)},
        {QDate(2031, 3, 31), QDate(2031, 2, 1), QDate(2031, 2, 28)},
        {QDate(2032, 3, 1), QDate(2032, 2, 1), QDate(2032, 2, 29)},
    };
    for (const auto& [today, first, last] : cases) {
        // The period is proposed when the window loads, so the clock is set before load() and the
        // window is unloaded after each date.
        desktop.clock.set(QDateTime(today, QTime(9, 0)));
        auto& f = ui::form<frmCommission>();
        f.load();
        EXPECT_EQ(ctl<QDateEdit>(f, "DTPicker1")->date(), first) << today.toString().toStdString();
        EXPECT_EQ(ctl<QDateEdit>(f, "DTPicker2")->date(), last);
        EXPECT_EQ(ctl<QDateEdit>(f, "DTPicker3")->date(), first);
        EXPECT_EQ(ctl<QDateEdit>(f, "DTPicker4")->date(), last);
        EXPECT_EQ(ctl<QComboBox>(f, "Combo1")->currentText(), QStringLiteral("X-Ray (XR)"));
        f.unload();
    }
}

// Plain functions without database or window, hence TEST without the fixture.
TEST(CommissionRules, NumbersWordsAndTheReportsValues)
{
    using namespace doctors::commission;
    // The number is padded with zeros to ten digits. The largest 32-bit integer has exactly ten
    // and comes out unchanged.
    EXPECT_EQ(controlNumber(42), QStringLiteral("0000000042"));
    EXPECT_EQ(controlNumber(2147483647), QStringLiteral("2147483647"));
    // Codes are matched without regard to case and blanks; an unknown or empty one gives an empty
    // word, not an error.
    const std::pair<const char*, const char*> words[] = {{"XR", "X-RAY"}, {" us ", "ULTRASOUND"}, {"ct", "CT-SCAN"}, {"LB", ""}, {"", ""}};
    for (const auto& [code, word] : words)
        EXPECT_EQ(departmentWord(QLatin1String(code)), QLatin1String(word)) << code;
    StoredRun lab;
    lab.found = true;
    lab.department = departmentWord(QStringLiteral("LB"));
    // With no word for the department the title keeps the blank that would have followed it.
    EXPECT_EQ(commissionReport(lab, QStringLiteral("7")).values[3].text(), QStringLiteral(" COMMISSION REPORT"));
    // Centre 1 is the second entry of the list, ultrasound, and is sent both as a word in the
    // title and as the code US.
    const ReportCall unpaid = unpaidReport(1, QDate(2031, 5, 1), QDate(2031, 5, 31));
    EXPECT_EQ(unpaid.file, QStringLiteral("commissionunpaid.rpt"));
    QStringList v;
    for (const db::Value& x : unpaid.values)
        v << x.text();
    // The order matters as much as the texts, since values are picked by position: printed range,
    // title, code, then start and end on their own.
    EXPECT_EQ(v, (QStringList{"05/01/2031 - 05/31/2031", "ULTRASOUND COMMISSION (UNPAID) REPORT", "US", "05/01/2031", "05/31/2031"}));
    EXPECT_TRUE(examsWithoutCommission().values.empty());
}

} // namespace
