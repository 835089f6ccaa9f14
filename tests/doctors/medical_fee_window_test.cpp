// The doctors' report dialog through its menus: the rows each report shows, the field checks,
// the period check, the report each type prints, the recorded medical-fee run (new, repeated,
// reprinted), and the doctors' category look-up it uses.
#include "disbursement_fixture.h"
#include "app/report_viewers.h"
#include "doctors/acct_conso.h"
#include "doctors/doc_category.h"
#include "doctors/medical_fee_window.h"
#include "platform/suite/billing.h"
#include "rentals/lookup_new.h"
#include <QTableView>

using doctors::clsDocCategory;
using doctors::frmMedicalFeeCollection;

namespace feewindowtest {

// The disbursement fixture (site KTV, the clock at 3 February 2031, a scripted doctor search)
// with the billing component, a certifier and two categories of the test's own.
class MedicalFeeWindowTest : public disbtest::DisbursementTest {
protected:
    // Wires the billing component to the test database through the ModVELK globals, then adds the
    // rows the tests name. The component has to be connected before a menu command runs, because
    // the dialog reaches it through the global pointer and not through this fixture.
    MedicalFeeWindowTest()
    {
        // Billing gets the same connection string as the signed-in user, so a run it saves can be
        // counted and read back through db.
        ModVELK::ConnectionString = user.SQLCONNECTION()->connectionString();
        billing.InitConnection(ModVELK::ConnectionString);
        ModVELK::Billing = &billing;
        // The two category names begin alike, so the text "zz fee" fits both rows while the code
        // 92 fits one. The tests of the pick list and of the direct take rest on that difference.
        for (const char* sql : {"Insert Into Build_File..tbCoSectionHead (Code, SectionHead, Title) Values ('SHT1', 'MARIA CLARA', 'CHIEF CASHIER')",
                                "Insert Into Build_File..tbCoDocCategory Values ('91', 'ZZ FEE SURGEONS')",
                                "Insert Into Build_File..tbCoDocCategory Values ('92', 'ZZ FEE SURGEONS ASSISTING')"})
            db.server().execute(QString::fromUtf8(sql));
        // Cleared last, so a test that compares the recorded statements starts from an empty list
        // and sees just what its own calls sent.
        recorder->clear();
    }
    // The global points at a member of this object; left set, it would dangle once the fixture is
    // destroyed.
    ~MedicalFeeWindowTest() override { ModVELK::Billing = nullptr; }

    // Index -1 is for a control that stands alone, such as txtControlNo. Numbered controls take 0
    // or 1: for doctor, account, certifier and user, 0 holds the code that is typed and 1 the name
    // that is looked up.
    template <class T = QLineEdit> static T* at(frmMedicalFeeCollection& f, const char* name, int index = -1)
    {
        return f.control<T>(QLatin1String(name), index);
    }
    // Sets the dates straight into the boxes and checks nothing; the period is judged later, when
    // cmdOK_Click runs.
    static void period(frmMedicalFeeCollection& f, QDate start, QDate end)
    {
        at<QDateEdit>(f, "dtpPeriod", 0)->setDate(start);
        at<QDateEdit>(f, "dtpPeriod", 1)->setDate(end);
    }
    // Counts the stored runs. The demo data already holds some, so the save test compares with a
    // count taken beforehand rather than with zero.
    int runs() { return db.count(QStringLiteral("Billing..tbVelkMedicalFeeCollection")); }
    // What the next viewer shows: its caption, group tree, report file and values.
    void watchReport()
    {
        // Must be called before the step that prints, since the handler reads the viewer while it
        // is open. It is armed for one viewer, so loops call it again on each pass.
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [this](QWidget& w) {
            auto& v = static_cast<ReportViewerWindow&>(w);
            QStringList values;
            // With no report in the viewer nothing is appended, so a test that expects one entry
            // in reports fails instead of comparing blanks.
            if (auto r = v.shownReport()) {
                for (int i = 0; i < r->parameterCount(); ++i) {
                    const auto value = r->parameterValue(i);
                    values << (value ? value->text() : QStringLiteral("<none>"));
                }
                // Joins everything into one line, for instance "PF AR Report [PFARReport.rpt]:
                // 01/05/2031|...", so a single comparison covers the caption, the file, the group
                // tree and the order of the values.
                reports << QStringLiteral("%1 [%2]%3: %4")
                               .arg(w.windowTitle(), r->name(), v.ShowGroupTree ? QStringLiteral(" tree") : QString(),
                                    values.join(QLatin1Char('|')));
            }
        });
    }
    // Opens the dialog through the menu's command and runs `script` while it is shown.
    void open(const char* command, std::function<void(frmMedicalFeeCollection&)> script)
    {
        // The handler is armed before the command runs, because the script has to act while the
        // dialog is up. The script has finished when open() returns, so the tests may capture
        // locals by reference.
        desktop.windows.whileModal(QStringLiteral("frmMedicalFeeCollection"),
                                   [script](QWidget& w) { script(static_cast<frmMedicalFeeCollection&>(w)); });
        app::commands::run(QLatin1String(command));
    }

    suite::clsBilling billing;
    // Grows by one line for each watched viewer that holds a report. Tests that print more than
    // once clear it between prints.
    QStringList reports;
};

TEST_F(MedicalFeeWindowTest, EachMenuShowsItsReportsRows)
{
    // The flags say which rows a menu should show: collection for the fee-run rows, balances for
    // the chkWBalances tick. Only the new run starts with "NEW" in its control number; the reprint
    // starts empty.
    const struct {
        const char* command;
        const char* title;
        bool collection, balances;
        const char* controlNo;
    } cases[] = {
        {"mnuDoctorsCharges", "Doctors Report", false, true, ""},
        {"mnuOCDetailed", "DOCTOR CHARGES DETAILED", false, true, ""},
        {"mnuOutstandingDoctorCharges", "Outstanding Doctor Charges", false, false, ""},
        {"mnuPaymentstoDoctor", "Doctors Payment Report", false, false, ""},
        {"mnuPFPatientLedger_0", "PF Patient's Ledger", false, false, ""},
        {"mnuPFPatientLedger_1", "PF AR Report", false, false, ""},
        {"mnuMedicalFeeCollectionReport", "Medical Fee Collection", true, false, "NEW"},
        {"mnuMedicalFeeCollectionReportReprint", "Medical Fee Collection", true, false, ""},
    };
    for (const auto& c : cases) {
        // The checks sit inside the script, so a command that opened no dialog would pass without
        // testing anything. This flag turns that case into a failure.
        bool ran = false;
        open(c.command, [&](frmMedicalFeeCollection& f) {
            ran = true;
            EXPECT_EQ(f.windowTitle(), c.title);
            EXPECT_EQ(at<QLabel>(f, "lblTitle")->text(), c.title);
            EXPECT_EQ(at<QLabel>(f, "lblSTitle")->text(), c.title);
            // Both ends of the period start on the fixture's today, 3 February 2031.
            EXPECT_EQ(at<QDateEdit>(f, "dtpPeriod", 0)->date(), QDate(2031, 2, 3));
            EXPECT_EQ(at<QDateEdit>(f, "dtpPeriod", 1)->date(), QDate(2031, 2, 3));
            EXPECT_EQ(at(f, "txtControlNo")->isVisible(), c.collection) << c.command;
            EXPECT_EQ(at(f, "txtUser", 0)->isVisible(), c.collection) << c.command;
            EXPECT_EQ(at<QGroupBox>(f, "fraCategory")->isVisible(), c.collection) << c.command;
            // The doctor row is the reverse of the collection rows: one flag shows the control
            // number, user and category and hides the doctor.
            EXPECT_EQ(at(f, "txtDoctor", 0)->isVisible(), !c.collection) << c.command;
            // The account box is tested for being enabled, not for being visible, unlike the rows
            // around it.
            EXPECT_EQ(at(f, "txtAccount", 0)->isEnabled(), !c.collection) << c.command;
            EXPECT_EQ(at<QCheckBox>(f, "chkWBalances")->isVisible(), c.balances) << c.command;
            EXPECT_TRUE(at(f, "txtCollector", 0)->isVisible());
            EXPECT_EQ(at(f, "txtControlNo")->text(), c.controlNo);
            // Tests the first character of the expected text: 'N' of "NEW" means the box must be
            // locked, and the end of an empty string means it must accept a typed number, as the
            // reprint needs.
            EXPECT_EQ(at(f, "txtControlNo")->isReadOnly(), *c.controlNo != 0) << c.command;
        });
        EXPECT_TRUE(ran) << c.command;
    }
}

TEST_F(MedicalFeeWindowTest, FieldChecksFillRefuseAndSayWhy)
{
    open("mnuPaymentstoDoctor", [this](frmMedicalFeeCollection& f) {
        // Doctor: found fills the name; not found empties both boxes and says nothing.
        search.pick = suite::clsDoctorRecord{QStringLiteral("TD1"), QStringLiteral("ABAD"), QStringLiteral("ANA")};
        // The scripted search answers with search.pick whatever is typed. The code box must then
        // hold the record's own code, TD1, in place of "aba", and the name box the composed "DR.
        // ABAD, ANA".
        at(f, "txtDoctor", 0)->setText(QStringLiteral("aba"));
        EXPECT_TRUE(f.checkDoctor());
        EXPECT_EQ(at(f, "txtDoctor", 0)->text(), "TD1");
        EXPECT_EQ(at(f, "txtDoctor", 1)->text(), "DR. ABAD, ANA");
        // With no pick set, the scripted search finds nobody.
        search.pick.reset();
        at(f, "txtDoctor", 0)->setText(QStringLiteral("NOBODY"));
        EXPECT_FALSE(f.checkDoctor());
        EXPECT_EQ(at(f, "txtDoctor", 0)->text(), "");
        EXPECT_EQ(at(f, "txtDoctor", 1)->text(), "");
        EXPECT_FALSE(f.checkDoctor()); // an empty code is looked up too, outside the PF AR report
        // The list keeps the searches in the order they were made. The last entry, ":1", shows
        // that the empty code really reached the search.
        EXPECT_EQ(search.asked, (QStringList{"aba:1", "NOBODY:1", ":1"}));
        EXPECT_TRUE(desktop.boxes.shown.empty());

        // Account: a number is taken as typed; an unknown name empties both boxes, with a message.
        at(f, "txtAccount", 1)->setText(QStringLiteral("EARLIER NAME"));
        // The name box was filled by hand just before. That its text survives shows a number is
        // accepted without the name being looked up or cleared.
        at(f, "txtAccount", 0)->setText(QStringLiteral("12345"));
        EXPECT_TRUE(f.checkAccount());
        EXPECT_EQ(at(f, "txtAccount", 0)->text(), "12345");
        EXPECT_EQ(at(f, "txtAccount", 1)->text(), "EARLIER NAME");
        at(f, "txtAccount", 0)->setText(QStringLiteral("QQNOSUCHFIRM"));
        EXPECT_FALSE(f.checkAccount());
        EXPECT_EQ(at(f, "txtAccount", 0)->text(), "");
        EXPECT_EQ(at(f, "txtAccount", 1)->text(), "");
        EXPECT_EQ(messages(), QStringList{"Account Code does not exist..."});
        // An empty box is every account: no company list, no refusal.
        at(f, "txtAccount", 0)->setText(QStringLiteral("  "));
        EXPECT_TRUE(f.checkAccount());
        // The one window shown so far is the dialog itself, so no company list was opened.
        EXPECT_EQ(desktop.windows.names().size(), 1);

        // Certifier: found keeps the title; not found clears it, with no message.
        at(f, "txtCollector", 0)->setText(QStringLiteral(" SHT1 "));
        // The spaces around the code do not stop the row from being found.
        EXPECT_TRUE(f.checkCertifier());
        EXPECT_EQ(at(f, "txtCollector", 1)->text(), "MARIA CLARA");
        // The title has no box of its own and is read through certifierTitle(). It goes with the
        // name: set when the code is found and emptied when it is not.
        EXPECT_EQ(f.certifierTitle(), "CHIEF CASHIER");
        at(f, "txtCollector", 0)->setText(QStringLiteral("QQNOBODY"));
        EXPECT_FALSE(f.checkCertifier());
        EXPECT_EQ(at(f, "txtCollector", 1)->text(), "");
        EXPECT_EQ(f.certifierTitle(), "");
        // Still the one message from the refused account, so the unknown certifier added none.
        EXPECT_EQ(messages().size(), 1);
        // An empty certifier is accepted, and the window count below shows that no list was opened
        // to ask for one.
        at(f, "txtCollector", 0)->setText(QString());
        EXPECT_TRUE(f.checkCertifier());
        EXPECT_EQ(desktop.windows.names().size(), 1);
    });
    // The PF AR report takes an empty doctor without a look-up.
    open("mnuPFPatientLedger_1", [this](frmMedicalFeeCollection& f) {
        // The list still holds the searches of the first dialog, which would hide whether this
        // check made one.
        search.asked.clear();
        EXPECT_TRUE(f.checkDoctor());
        EXPECT_TRUE(search.asked.isEmpty());
    });

    // The account message from the first dialog is still recorded and would be counted below.
    desktop.boxes.shown.clear();
    open("mnuMedicalFeeCollectionReportReprint", [this](frmMedicalFeeCollection& f) {
        // A null message means that no box may appear. A name of "*" asks for DEMO's stored name,
        // and an empty one leaves the name box unchecked.
        const struct {
            const char* user;
            bool ok;
            const char* message;
            const char* name;
        } users[] = {
            {"  ", false, "Please enter User Code to search.", ""},
            {"QQNOUSER", false, "Invalid User Code entered.", ""},
            {" demo ", true, nullptr, "*"},
            {"all", true, nullptr, "*"}, // no look-up: the name stays
        };
        // The expected name comes from the database function instead of being written here, so the
        // test does not depend on how the demo user is called.
        const QString demoName =
            db.scalar(QStringLiteral("Select Billing.dbo.fncGetUserName('DEMO')")).text().trimmed();
        // An empty name would let the later comparisons pass on two empty texts. An ASSERT inside
        // a script leaves the script alone; the test body goes on after open().
        ASSERT_FALSE(demoName.isEmpty());
        // The rows share one dialog and their order counts: "all" expects the name that " demo "
        // has just put in the box.
        for (const auto& u : users) {
            desktop.boxes.shown.clear();
            at(f, "txtUser", 0)->setText(QLatin1String(u.user));
            EXPECT_EQ(f.checkUser(), u.ok) << u.user;
            EXPECT_EQ(messages(), u.message ? QStringList{QLatin1String(u.message)} : QStringList()) << u.user;
            if (*u.name == '*') {
                EXPECT_EQ(at(f, "txtUser", 1)->text(), demoName) << u.user;
            }
        }

        // Control number: empty and unknown refused with their messages; NEW passes.
        const struct {
            const char* number;
            const char* message;
            ui::Icon icon;
        } refused[] = {{"", "Please enter Control Number to search.", ui::Icon::Information},
                       {"999", "Control Number not found!", ui::Icon::None},
                       {"12A", "Control Number not found!", ui::Icon::None}}; // not an error converting it
        // Each refusal is checked for its text, its icon and an unlocked box, so that another
        // number can be typed. An empty number gets the Information icon; an unknown one gets
        // none.
        for (const auto& r : refused) {
            desktop.boxes.shown.clear();
            at(f, "txtControlNo")->setText(QLatin1String(r.number));
            EXPECT_FALSE(f.checkControlNo()) << r.number;
            // Stops the script when the message is missing, because the icon check below reads the
            // last box shown.
            ASSERT_EQ(messages(), QStringList{QLatin1String(r.message)});
            EXPECT_EQ(desktop.boxes.last().icon, r.icon);
            EXPECT_FALSE(at(f, "txtControlNo")->isReadOnly());
        }
        at(f, "txtControlNo")->setText(QStringLiteral(" NEW "));
        // NEW is accepted with spaces around it, although no stored run has that number.
        EXPECT_TRUE(f.checkControlNo());
    });
}

TEST_F(MedicalFeeWindowTest, EachReportTypePrintsItsFileWithTheBoxesValues)
{
    ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO"); // no export question
    search.pick = suite::clsDoctorRecord{QStringLiteral("TD1"), QStringLiteral("ABAD"), QStringLiteral("ANA")};
    // The expected lines differ in more than the file. The two charges reports carry no account,
    // the PF AR report puts the dates before the doctor, and payments and outstanding charges
    // share DoctorsPayment.rpt, told apart by the fourth value: 1 and 2.
    const struct {
        const char* command;
        bool tick;
        const char* report;
    } cases[] = {
        {"mnuDoctorsCharges", true,
         "Doctors Report [DoctorsReport_WBalances.rpt] tree: TD1|01/05/2031|01/20/2031|Korvane Medical Center|12 Rizal Street"},
        {"mnuDoctorsCharges", false,
         "Doctors Report [DoctorsReport.rpt] tree: TD1|01/05/2031|01/20/2031|Korvane Medical Center|12 Rizal Street"},
        {"mnuOCDetailed", true,
         "DOCTOR CHARGES DETAILED [DoctorsReportDetailed_WBalances.rpt] tree: TD1|01/05/2031|01/20/2031|Korvane Medical "
         "Center|12 Rizal Street"},
        {"mnuPaymentstoDoctor", false,
         "Doctors Payment Report [DoctorsPayment.rpt]: TD1|01/05/2031|01/20/2031|1|12345|"},
        {"mnuOutstandingDoctorCharges", false,
         "Outstanding Doctor Charges [DoctorsPayment.rpt]: TD1|01/05/2031|01/20/2031|2|12345|"},
        {"mnuPFPatientLedger_0", false, "PF Patient's Ledger [DoctorsPFAccountLedger.rpt]: TD1|01/05/2031|01/20/2031|12345|"},
        {"mnuPFPatientLedger_1", false,
         "PF AR Report [PFARReport.rpt]: 01/05/2031|01/20/2031|TD1|12345|Korvane Medical Center|12 Rizal Street"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the comparison below holds exactly one line and also fails if
        // a case prints twice.
        reports.clear();
        watchReport();
        open(c.command, [&](frmMedicalFeeCollection& f) {
            at(f, "txtDoctor", 0)->setText(QStringLiteral("ABA"));
            // Turns the typed "ABA" into TD1, the code that the expected lines carry.
            ASSERT_TRUE(f.checkDoctor());
            // Filled for each type, including the charges reports, whose expected lines show that
            // they do not pass it on.
            at(f, "txtAccount", 0)->setText(QStringLiteral("12345"));
            period(f, QDate(2031, 1, 5), QDate(2031, 1, 20));
            // The tick is what moves a charges report to its _WBalances file. It is set only in
            // cases whose dialog shows the box.
            if (c.tick)
                at<QCheckBox>(f, "chkWBalances")->setChecked(true);
            f.cmdOK_Click();
            // A printed report closes the dialog; a refusal leaves it open, as the period test
            // below shows.
            EXPECT_FALSE(f.isLoaded()) << c.command;
        });
        EXPECT_EQ(reports, QStringList{QLatin1String(c.report)}) << c.command;
    }
    // Covers the whole loop: no case asked about an export or complained about a field.
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MedicalFeeWindowTest, OKRefusesABadPeriodAndAReportTypeOfNoReport)
{
    // The cases sit right at the limits: an end one day before its start, an end one day after the
    // fixture's today, and a period of the single day today.
    const struct {
        QDate start, end;
        bool valid;
    } periods[] = {
        {QDate(2031, 1, 10), QDate(2031, 1, 9), false},
        {QDate(2031, 2, 1), QDate(2031, 2, 4), false}, // the end after today
        {QDate(2031, 2, 3), QDate(2031, 2, 3), true},  // one day, today
    };
    ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
    for (const auto& p : periods) {
        desktop.boxes.shown.clear();
        reports.clear();
        // A viewer is awaited only where one should open; a handler armed for a refused period
        // would be left waiting.
        if (p.valid)
            watchReport();
        open("mnuPFPatientLedger_1", [&](frmMedicalFeeCollection& f) {
            period(f, p.start, p.end);
            f.cmdOK_Click();
            // The dialog stays open exactly when the period is refused, so the dates can be
            // corrected.
            EXPECT_EQ(f.isLoaded(), !p.valid);
        });
        EXPECT_EQ(messages(), p.valid ? QStringList() : QStringList{"Invalid Report Period..."});
        EXPECT_EQ(reports.size(), p.valid ? 1 : 0);
    }

    // A type outside the report table: nothing shown, nothing exported, the dialog stays.
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    // The client is KTV again, for which the fee run below offers an export. Under that setting
    // the empty message list means something.
    desktop.boxes.shown.clear();
    // Windows from the periods above are already listed, so only the names added after this point
    // are compared.
    const int shownBefore = int(desktop.windows.shown.size());
    // This type is passed straight to OpenDoctorsReport instead of through a menu command, so the
    // handler is armed here and not by open().
    desktop.windows.whileModal(QStringLiteral("frmMedicalFeeCollection"), [](QWidget& w) {
        auto& f = static_cast<frmMedicalFeeCollection&>(w);
        // The dates are untouched, today to today, which is a valid period; the type alone is what
        // keeps anything from printing.
        f.cmdOK_Click();
        EXPECT_TRUE(f.isLoaded());
    });
    doctors::OpenDoctorsReport(QStringLiteral("Doctors Commission"), false);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(desktop.windows.names().mid(shownBefore), QStringList{"frmMedicalFeeCollection"});
}

// The parts build on one another and cannot be reordered: the first saves the run and reads its
// number, the second expects that number in the refusal, and the third reprints the run by it.
TEST_F(MedicalFeeWindowTest, ANewRunPrintsItsStoredNumberARepeatIsRefusedAReprintKeepsItsNumber)
{
    const int before = runs();
    // Fills the dialog the same way for the first run and for the repeat, so the period and
    // category clash. The user code is typed but not checked here; OK does that itself.
    auto fill = [this](frmMedicalFeeCollection& f) {
        period(f, QDate(2031, 1, 1), QDate(2031, 1, 31));
        at(f, "txtUser", 0)->setText(QStringLiteral("DEMO"));
        at(f, "txtCollector", 0)->setText(QStringLiteral("SHT1"));
        // Needed for more than the name: this check also fetches the title CHIEF CASHIER, which
        // the printed line expects after MARIA CLARA.
        ASSERT_TRUE(f.checkCertifier());
        at(f, "txtDocCategoryID")->setText(QStringLiteral("91"));
        f.cmdCategory_Click(); // a single category: taken without the pick list
        EXPECT_EQ(at(f, "txtDocCategory")->text(), "ZZ FEE SURGEONS");
    };

    // A new run at KTV: saved, the export offered (declined), then the report with its number.
    desktop.boxes.answer(ui::Answer::No);
    watchReport();
    open("mnuMedicalFeeCollectionReport", [&](frmMedicalFeeCollection& f) {
        fill(f);
        f.cmdOK_Click();
        EXPECT_FALSE(f.isLoaded());
    });
    // The queries below read the row this run saved, so the test stops here if there is none.
    ASSERT_EQ(runs(), before + 1);
    // Category 91 is the fixture's own and has one run so far, so the category is enough to find
    // the number.
    const QString stored = db.scalar(QStringLiteral("Select ControlNo From Billing..tbVelkMedicalFeeCollection Where "
                                                    "DocCategory = '91'"))
                               .text();
    const QString name = db.scalar(QStringLiteral("Select Billing.dbo.fncGetUserName('DEMO')")).text().trimmed();
    ASSERT_EQ(reports.size(), 1);
    // The line ends with the user code, the user's name, the stored number and the category. The
    // caption gains the word "Report", which the dialog's title lacks.
    EXPECT_EQ(reports[0], QStringLiteral("Medical Fee Collection Report [MedicalFeeCollection.rpt]: 01/01/2031|01/31/2031|12 "
                                         "Rizal Street|MARIA CLARA|CHIEF CASHIER|%1|%2|DEMO|%3|%4|91")
                              .arg(db.scalar(QStringLiteral("Select CollectionHead From Billing..tbVelkInfo")).text(),
                                   db.scalar(QStringLiteral("Select Title From Billing..tbVelkInfo")).text(), name, stored));
    // The export question is the only box, so saving and printing gave no message of their own.
    EXPECT_EQ(messages(), QStringList{"Do you wish to export the report?"});

    // The same period and category again: refused, nothing saved, the dialog stays.
    desktop.boxes.shown.clear();
    reports.clear();
    // No viewer is awaited and no answer prepared, since the repeat must stop before the export
    // question.
    open("mnuMedicalFeeCollectionReport", [&](frmMedicalFeeCollection& f) {
        fill(f);
        f.cmdOK_Click();
        EXPECT_TRUE(f.isLoaded());
    });
    EXPECT_EQ(runs(), before + 1);
    // The message names the user and the number of the first run, which proves that the stored row
    // was found and not just that the input was refused.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Report Range and Category entered was already reported by User: DEMO "
                                                     "with Control #: %1\r\nPlease Choose another report date range or Category.")
                                          .arg(stored)});
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(reports.isEmpty());

    // The reprint: the stored run fills and locks its boxes and prints under its own number.
    desktop.boxes.shown.clear();
    // The reprint offers the export as well, so it needs an answer of its own.
    desktop.boxes.answer(ui::Answer::No);
    watchReport();
    open("mnuMedicalFeeCollectionReportReprint", [&](frmMedicalFeeCollection& f) {
        at(f, "txtControlNo")->setText(stored);
        // Loads the stored run into the dialog. Nothing but the number was typed, so the user,
        // period and category checked below come from the table.
        ASSERT_TRUE(f.checkControlNo());
        EXPECT_TRUE(at(f, "txtControlNo")->isReadOnly());
        EXPECT_TRUE(at(f, "txtUser", 0)->isReadOnly());
        EXPECT_EQ(at(f, "txtUser", 1)->text(), name);
        EXPECT_FALSE(at<QDateEdit>(f, "dtpPeriod", 0)->isEnabled());
        EXPECT_EQ(at<QDateEdit>(f, "dtpPeriod", 0)->date(), QDate(2031, 1, 1));
        EXPECT_EQ(at<QDateEdit>(f, "dtpPeriod", 1)->date(), QDate(2031, 1, 31));
        EXPECT_EQ(at(f, "txtDocCategory")->text(), "ZZ FEE SURGEONS");
        f.cmdOK_Click();
    });
    // A reprint reads the stored run and adds no row.
    EXPECT_EQ(runs(), before + 1);
    ASSERT_EQ(reports.size(), 1);
    // Compares only the end of the line, where the user, the number and the category must be those
    // of the first run.
    EXPECT_TRUE(reports[0].endsWith(QStringLiteral("|DEMO|%1|%2|91").arg(name, stored))) << reports[0].toStdString();

    // A demo run of every category is reprinted without offering a category.
    reports.clear();
    desktop.boxes.answer(ui::Answer::No);
    watchReport();
    open("mnuMedicalFeeCollectionReportReprint", [&](frmMedicalFeeCollection& f) {
        // Run 1 belongs to the demo data and has no category stored, so the category box stays
        // empty after the load.
        at(f, "txtControlNo")->setText(QStringLiteral("1"));
        ASSERT_TRUE(f.checkControlNo());
        EXPECT_EQ(at(f, "txtDocCategoryID")->text(), "");
        f.cmdOK_Click();
    });
    ASSERT_EQ(reports.size(), 1);
    // The last two values are the number 1 and an empty category, hence the bar at the very end.
    EXPECT_TRUE(reports[0].endsWith(QStringLiteral("|1|"))) << reports[0].toStdString();
    EXPECT_EQ(runs(), before + 1);
}

TEST_F(MedicalFeeWindowTest, OKChecksTheUserAStillFocusedBoxHolds)
{
    // A shortcut can press OK before the user box was left: OK checks it itself.
    open("mnuMedicalFeeCollectionReport", [this](frmMedicalFeeCollection& f) {
        period(f, QDate(2031, 1, 1), QDate(2031, 1, 31));
        // The user box is still empty and the script never calls checkUser(), so the first message
        // can only come from OK.
        f.cmdOK_Click();
        EXPECT_TRUE(f.isLoaded());
        at(f, "txtUser", 0)->setText(QStringLiteral("QQNOUSER"));
        f.cmdOK_Click();
        EXPECT_TRUE(f.isLoaded());
    });
    EXPECT_EQ(messages(), (QStringList{"Please enter User Code to search.", "Invalid User Code entered."}));
    // An absolute count: nothing was saved by either press. It has to be changed when the demo
    // data gains or loses a run.
    EXPECT_EQ(runs(), 2); // the demo's two
}

// ---- the doctors' category ---------------------------------------------------------------

TEST_F(MedicalFeeWindowTest, CategoryLoadsByCodeAndSearchesThroughThePickList)
{
    // One object serves the whole test, and what it holds carries over: 91, then emptied, then 92,
    // and at the end 91 again. Moving a step changes what the later ones expect.
    clsDocCategory c;
    EXPECT_TRUE(c.LoadDoctorCategory(QString())); // empty into a fresh object
    EXPECT_TRUE(recorder->texts().empty());
    EXPECT_TRUE(c.LoadDoctorCategory(QStringLiteral(" 91 ")));
    EXPECT_EQ(c.code, "91");
    EXPECT_EQ(c.Description, "ZZ FEE SURGEONS");
    // Just one statement, with the spaces trimmed from " 91 ": the earlier call with an empty code
    // sent nothing.
    EXPECT_EQ(recorder->texts(), std::vector<QString>{
                                     "Select CategoryID, Category From Build_File..tbCoDocCategory Where CategoryID = '91'"});
    // Unknown: false and emptied; a failed read: false, nothing shown.
    EXPECT_FALSE(c.LoadDoctorCategory(QStringLiteral("QQ")));
    EXPECT_EQ(c.code, "");
    EXPECT_EQ(c.Description, "");
    // Makes the very next statement fail, whatever the number sent so far: after two statements it
    // would be the third.
    conn->failAt = conn->sent + 1;
    EXPECT_FALSE(c.LoadDoctorCategory(QStringLiteral("92")));
    EXPECT_TRUE(messages().isEmpty());

    // A single fit is taken without the list; several show it, and Cancel chooses nothing.
    EXPECT_TRUE(c.SearchDoctorCategory(QStringLiteral("92")));
    EXPECT_EQ(c.Description, "ZZ FEE SURGEONS ASSISTING");
    EXPECT_TRUE(desktop.windows.shown.empty());
    desktop.windows.whileModal(QStringLiteral("frmLookUpNew"), [](QWidget& w) {
        auto& list = static_cast<rentals::frmLookUpNew&>(w);
        // Both test categories fit the lower-case "zz fee", so the search does not depend on case.
        EXPECT_EQ(list.list()->model()->rowCount(), 2);
        // Option 0 is the list's Cancel; option 1, used further down, takes the selected row.
        list.cmdOptions_Click(0);
    });
    EXPECT_FALSE(c.SearchDoctorCategory(QStringLiteral("zz fee")));
    // Cancelling keeps the category loaded before, unlike an unknown code, which empties the
    // object.
    EXPECT_EQ(c.code, "92");
    // Picked from the list: loaded.
    desktop.windows.whileModal(QStringLiteral("frmLookUpNew"), [](QWidget& w) {
        auto& list = static_cast<rentals::frmLookUpNew&>(w);
        // A row has to be current before option 1 is pressed. The first row is category 91.
        list.list()->setCurrentIndex(list.list()->model()->index(0, 0));
        list.cmdOptions_Click(1);
    });
    EXPECT_TRUE(c.SearchDoctorCategory(QStringLiteral("ZZ")));
    EXPECT_EQ(c.code, "91");
    EXPECT_EQ(c.Description, "ZZ FEE SURGEONS");

    // The held code is taken without reading, even when the row has changed since.
    db.server().execute(QStringLiteral("Update Build_File..tbCoDocCategory Set Category = 'RENAMED' Where CategoryID = '91'"));
    // The earlier reads are still recorded and would hide whether the next call sends one.
    recorder->clear();
    EXPECT_TRUE(c.LoadDoctorCategory(QStringLiteral("91")));
    // The old name shows that the object answered from what it holds: 91 was loaded by the pick
    // above, before the row was renamed.
    EXPECT_EQ(c.Description, "ZZ FEE SURGEONS");
    EXPECT_TRUE(recorder->texts().empty());
}

} // namespace feewindowtest

namespace feewindowtest {

// ---- the consolidated accounting report ----------------------------------------------------

TEST_F(MedicalFeeWindowTest, ConsolidatedReportTakesItsFileByLayoutAndStaysOpen)
{
    // This form is not modal: the command returns with the form still open, so the test fetches it
    // with loadedForm and works on it directly, without a handler.
    app::commands::run(QStringLiteral("mnuConso"));
    auto* f = ui::loadedForm<doctors::frmAcctConso>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Disbursement - Accounting Report (Consolidated)");
    EXPECT_TRUE(f->control<QRadioButton>(QStringLiteral("optSummary"))->isChecked());
    EXPECT_FALSE(f->control<QCheckBox>(QStringLiteral("chkGroupbyTax"))->isChecked());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f->control<QDateEdit>(QStringLiteral("dtpReportDate"), i)->date(), QDate(2031, 2, 3));
    // Each of the three boxes now has a different date, so a swapped value would show. Box 1
    // prints first as 01/12/2031, box 0 fourth as 01/01/2031, and box 2 last with its untouched
    // 02/03/2031.
    f->control<QDateEdit>(QStringLiteral("dtpReportDate"), 1)->setDate(QDate(2031, 1, 12));
    f->control<QDateEdit>(QStringLiteral("dtpReportDate"), 0)->setDate(QDate(2031, 1, 1));

    // The two controls act independently: Detailed adds "_Details" to the file name, and grouping
    // by tax adds "_WTax" after it.
    const struct {
        bool detailed, tax;
        const char* file;
    } layouts[] = {
        {false, false, "rptDoctorsReport_Acctng_Consolidated.rpt"},
        {false, true, "rptDoctorsReport_Acctng_Consolidated_WTax.rpt"},
        {true, false, "rptDoctorsReport_Acctng_Consolidated_Details.rpt"},
        {true, true, "rptDoctorsReport_Acctng_Consolidated_Details_WTax.rpt"},
    };
    for (const auto& l : layouts) {
        reports.clear();
        desktop.boxes.shown.clear();
        // Each save asks about the export once, so an answer is prepared on each pass.
        desktop.boxes.answer(ui::Answer::No);
        watchReport();
        f->control<QRadioButton>(QLatin1String(l.detailed ? "optDetailed" : "optSummary"))->setChecked(true);
        f->control<QCheckBox>(QStringLiteral("chkGroupbyTax"))->setChecked(l.tax);
        f->cmdSave_Click();
        // The bank copy's text whatever the layout; the dialog stays for the next report.
        EXPECT_EQ(reports, QStringList{QStringLiteral("P. S. Disbursements [%1]: 01/12/2031|Korvane Medical Center| - BANK "
                                                      "COPY|01/01/2031|02/03/2031")
                                           .arg(QLatin1String(l.file))});
        EXPECT_EQ(messages(), QStringList{"Do you want to export the file?"});
        EXPECT_TRUE(f->isLoaded());
    }

    // Yes writes the file named after the layout and the time into the documents folder.
    reports.clear();
    desktop.boxes.shown.clear();
    desktop.boxes.answer(ui::Answer::Yes);
    watchReport();
    f->cmdSave_Click();
    // The layout is still the last one of the loop, detailed with tax. The rest of the name is the
    // fixture's clock, 14:05:09 on 3 February 2031, written from the year down to the second.
    const QString file = QDir(profile.path()).filePath(
        QStringLiteral("My Documents/rptDoctorsReport_Acctng_Consolidated_Details_WTax.2031.02.03.14.05.09.xlsx"));
    // The question comes first and the result second; the test stops here if either is missing,
    // because the next line reads the second.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1], QStringLiteral("Report was successfully exported to ") + file);
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // Exporting does not replace the viewer: the report is shown as well.
    EXPECT_EQ(reports.size(), 1);

    // Cancel unloads the form, so the check asks loadedForm again instead of using f.
    f->control<QPushButton>(QStringLiteral("cmdCancel"))->click();
    EXPECT_EQ(ui::loadedForm<doctors::frmAcctConso>(), nullptr);
}

} // namespace feewindowtest
