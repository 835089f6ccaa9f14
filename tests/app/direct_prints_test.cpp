// The main window's own prints: what each asks, the file and values it opens, the viewer's
// caption, the rows of the demo hospital it prints, and the Excel export offered at KTV.
#include "app/commands.h"
#include "app/direct_prints.h"
#include "app/main_window.h"
#include "app/register_commands.h"
#include "app/select_quarter.h"
#include "platform/suite/billing.h"
#include "platform/suite/pick_list.h"
#include "report_fixture.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Runs print commands by name against the demo data. A modal dialog blocks the command that opens
// it, so a test first queues what is to happen in the list, the viewer or the message box, then
// calls run() and checks what was captured.
class DirectPrintTest : public reporttest::ReportOutputTest {
protected:
    DirectPrintTest()
    {
        // The search object uses the logged-in user's connection, which the base fixture has
        // already set up by the time this body runs.
        billing.clsSearch.setConnection(user.SQLCONNECTION());
        ModVELK::Billing = &billing;
        ModVELK::FileSystem = &fs;
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        app::commands::clear();
        app::registerCommands();
        // The exports go to "My Documents" under USERPROFILE, so a temporary profile keeps them
        // off the real one and lets a test count the files in a folder that starts empty.
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        QDir(profile.path()).mkpath(QStringLiteral("My Documents"));
    }
    ~DirectPrintTest() override
    {
        // The command table and the environment outlive the fixture, so both are reset for the
        // tests that follow.
        app::commands::clear();
        qunsetenv("USERPROFILE");
    }

    // What the viewer held while it was open, copied out because the checks run after it has
    // closed. The count adds up over several prints; the other fields describe the latest one.
    struct Seen {
        int shown = 0;
        QString caption;
        QString file;
        QStringList values;
        QString text;
        bool groupTree = false;
    };
    // The handler keeps a reference to seen, so the caller's variable must live until the command
    // has returned.
    void watchViewer(Seen& seen)
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&seen](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            ++seen.shown;
            seen.caption = v.windowTitle();
            seen.file = v.shownReport()->name();
            seen.values = values(*v.shownReport());
            seen.text = reporttest::allText(*v.preview()->document());
            seen.groupTree = v.ShowGroupTree;
        });
    }
    // Must be called before run(). A code the list does not offer fails the test inside the
    // dialog, with the code in the message.
    void pickInList(const QString& code)
    {
        desktop.windows.whileModal(QStringLiteral("frmPickList"), [code](QWidget& w) {
            EXPECT_TRUE(qobject_cast<suite::PickListDialog*>(&w)->pick(code)) << code.toStdString();
        });
    }
    // Counts each showing since the desktop was set up, so a test that expects no new window
    // compares with a count taken just before the command.
    int shownCount(const char* name) const
    {
        int n = 0;
        for (const auto& w : desktop.windows.shown)
            n += w.name == QLatin1String(name);
        return n;
    }
    void run(const char* command) { ui::form<app::frmMain>().runCommand(QLatin1String(command)); }

    suite::clsBilling billing;
    suite::FileSystemObject fs;
    QTemporaryDir profile;
};

// Follows one co-maker from the search list to the printed page, then cancels the same search.
TEST_F(DirectPrintTest, TheCoMakerReportPrintsThePickedCoMaker)
{
    Seen seen;
    pickInList(QStringLiteral("CM0003"));
    watchViewer(seen);
    run("mnuCoMakerReport");
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.caption, "Co-Maker Report");
    EXPECT_EQ(seen.file, "CoMakerReport.rpt");
    // The name is read from the table, so the check follows the demo data and not a copy of it.
    const QString last = db.scalar("Select LastName From Billing..tbVelkCoMaker Where CoMakerCode = 'CM0003'").toString();
    ASSERT_EQ(seen.values.size(), 4);
    EXPECT_EQ(seen.values.mid(0, 3), QStringList({"CM0003", "Korvane Medical Center", "12 rIZAL STREET, quezon-city"}));
    // The fourth value is the co-maker's name, starting with the last name and a comma, all in
    // capitals.
    EXPECT_TRUE(seen.values[3].startsWith(last.toUpper() + ", ")) << seen.values[3].toStdString();
    EXPECT_EQ(seen.values[3], seen.values[3].toUpper());
    // The employer is not among the four values passed, so finding it in the text shows that the
    // co-maker's row was printed too.
    EXPECT_TRUE(seen.text.contains(db.scalar("Select EmployerName From Billing..tbVelkCoMaker Where CoMakerCode = 'CM0003'").toString()));
    EXPECT_FALSE(seen.groupTree);
    // Not at KTV: no export offer.
    EXPECT_TRUE(desktop.boxes.shown.empty());

    // A cancelled search prints nothing and says so.
    desktop.windows.whileModal(QStringLiteral("frmPickList"), [](QWidget& w) {
        qobject_cast<suite::PickListDialog*>(&w)->cancelButton()->click();
    });
    run("mnuCoMakerReport");
    // Still 1 from the first print: the viewer did not open again.
    EXPECT_EQ(seen.shown, 1);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, "No data to print.");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
}

// At KTV the co-maker report and the blocklisted list offer an Excel export first; declined,
// the report shows all the same.
TEST_F(DirectPrintTest, AtKTVTheReportIsOfferedForExportFirst)
{
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    // The export's file name carries the clock's time to the second, so a fixed clock makes it
    // predictable: 16 March 2026, 9:08:07 becomes 2026.03.16.09.08.07.
    desktop.clock.set(QDateTime(QDate(2026, 3, 16), QTime(9, 8, 7)));
    Seen seen;
    pickInList(QStringLiteral("CM0001"));
    watchViewer(seen);
    // Answers the export question; the answer has to be waiting before the command asks.
    desktop.boxes.answer(ui::Answer::Yes);
    run("mnuCoMakerReport");
    ASSERT_EQ(seen.shown, 1);
    const QString folder = QDir(profile.path()).filePath(QStringLiteral("My Documents"));
    const QString written = QDir(folder).filePath(QStringLiteral("CoMakerReport.2026.03.16.09.08.07.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(written));
    // The question comes first and the success message second; the viewer has opened as well, so
    // exporting does not replace showing the report.
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");
    EXPECT_EQ(desktop.boxes.shown[0].title, "Export Report to Disk");
    EXPECT_EQ(desktop.boxes.shown[1].text, QStringLiteral("Report was successfully exported to ") + written);
    EXPECT_EQ(desktop.boxes.shown[1].title, "Information");
    EXPECT_EQ(desktop.boxes.shown[1].icon, ui::Icon::Information);

    desktop.boxes.answer(ui::Answer::No);
    watchViewer(seen);
    run("mnuBlocklistedPatients");
    EXPECT_EQ(seen.shown, 2);
    EXPECT_EQ(seen.caption, "Blocklisted Patients");
    // The list of boxes keeps growing: two from the first command and one question from this one.
    // A success message after the "No" would make it four.
    EXPECT_EQ(desktop.boxes.shown.size(), 3u);
    // The one file is the co-maker export from before.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

// Two exports within one second used to share a file name, the second overwriting the first;
// each now keeps its own file, the later one numbered.
TEST_F(DirectPrintTest, ExportsWithinOneSecondKeepEachTheirFile)
{
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    // The clock stands still during the loop, so all three exports get the same time stamp,
    // 14:05:09.
    desktop.clock.set(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)));
    const QString folder = QDir(profile.path()).filePath(QStringLiteral("My Documents"));
    for (int i = 0; i < 3; ++i) {
        desktop.boxes.answer(ui::Answer::Yes);
        run("mnuBlocklistedPatients");
    }
    const QStringList expected{QStringLiteral("BlockListedPatients.2026.12.10.14.05.09.xlsx"),
                               QStringLiteral("BlockListedPatients.2026.12.10.14.05.09-2.xlsx"),
                               QStringLiteral("BlockListedPatients.2026.12.10.14.05.09-3.xlsx")};
    QStringList files = QDir(folder).entryList(QDir::Files);
    // Both lists are sorted the same way because name order is not export order: '-' comes before
    // '.', so "09-2.xlsx" sorts ahead of "09.xlsx".
    files.sort();
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(files, sorted);
    // The messages do keep the order of the exports, so they are compared with the unsorted list:
    // plain name, then -2, then -3.
    const QStringList said = desktop.boxes.texts().filter(QStringLiteral("successfully exported"));
    ASSERT_EQ(said.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(said[i], QStringLiteral("Report was successfully exported to ") + QDir(folder).filePath(expected[i]));
}

// Blocklists two patients who have accounts, then compares the printed list with the view's rows.
TEST_F(DirectPrintTest, TheBlocklistedPatientsAreListedWithTheirBalances)
{
    db.server().execute("Update Patient_Data..tbMaster Set PatientStatus = 'B' Where HospNum In "
                        "(Select top 2 HospNum From Billing..tbVelkMaster Order By IDNum)");
    // Counted again after the update, since the demo data may hold other blocklisted patients; the
    // report's total must match this count, not just the two set here.
    const int blocklisted = db.count("Patient_Data..tbMaster", "PatientStatus = 'B'");
    ASSERT_GE(blocklisted, 2);
    Seen seen;
    watchViewer(seen);
    run("mnuBlocklistedPatients");
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, "BlockListedPatients.rpt");
    // This report is opened without any values.
    EXPECT_EQ(seen.values, QStringList());
    EXPECT_TRUE(seen.text.contains(QStringLiteral("%1 blocklisted patients").arg(blocklisted))) << seen.text.toStdString();
    db::Recordset rs = db.connection().open("Select HospNum, PatientName From Billing..vwVelkBlocklistedPatients");
    for (; !rs.eof(); rs.moveNext()) {
        EXPECT_TRUE(seen.text.contains(rs["HospNum"].toString()));
        // Only the first 20 characters are compared, so a name cut short by its column still
        // matches.
        EXPECT_TRUE(seen.text.contains(rs["PatientName"].toString().left(20)));
    }
    // The balance is the one every statement shows: each line with its code's sign.
    const QString hospNum = db.scalar("Select top 1 HospNum From Billing..vwVelkBlocklistedPatients Order By HospNum").toString();
    const db::Value balance = db.scalar(QStringLiteral("Select Balance From Billing..vwVelkBlocklistedPatients Where HospNum = '%1'").arg(hospNum));
    const db::Value expected = db.scalar(QStringLiteral(
        "Select sum(T.Amount * C.Sign) From Billing..tbVelkTransactions T Join Build_File..tbCoRevenueCode C "
        "On C.RevenueID = T.RevenueID Where T.HospNum = '%1'").arg(hospNum));
    // Both sides are compared as currency, so a difference in the type or scale the two queries
    // return does not matter.
    EXPECT_EQ(balance.toCurrency(), expected.toCurrency());
}

TEST_F(DirectPrintTest, TheInquiryOfGuarantorPrintsTheAccountsTheGuarantorStandsFor)
{
    const QString name = db.scalar("Select GuarantorName From Patient_Data..tbPatientGuarantor Where GuarantorID = 'G0101'").toString();
    ASSERT_FALSE(name.isEmpty()) << "the demo gives the first accounts' guarantors codes";
    // Accounts carry the guarantor's name, not the code, so the account expected in the print is
    // found through the name.
    const QString idnum = db.scalar(QStringLiteral("Select top 1 IDNum From Billing..tbVelkMaster Where GuarantorName = '%1'").arg(name)).toString();
    Seen seen;
    pickInList(QStringLiteral("G0101"));
    watchViewer(seen);
    // Drops the statements recorded so far, so that the first one seen below is the command's own.
    recorder->clear();
    run("mnuInquiryOfGuarantor");
    // The command first looks whether there is any guarantor at all; the last part of this test
    // relies on that, where an empty table keeps the search from opening.
    EXPECT_EQ(sent().value(0), "select top 1 * From Patient_Data..tbPatientGuarantor");
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.caption, "Inquiry By Guarantor");
    EXPECT_EQ(seen.file, "InquiryByGuarantor.rpt");
    EXPECT_EQ(seen.values, QStringList({"G0101", "12 rIZAL STREET, quezon-city"}));
    EXPECT_TRUE(seen.text.contains(name));
    EXPECT_TRUE(seen.text.contains(idnum)) << seen.text.toStdString();
    // The hourglass is set once and taken back once. This is checked before the later runs, which
    // could add to the sequence.
    EXPECT_EQ(desktop.pointer.screenSequence(), (std::vector<ui::Pointer>{ui::Pointer::Hourglass, ui::Pointer::Default}));

    // A cancelled search prints nothing and says nothing.
    desktop.windows.whileModal(QStringLiteral("frmPickList"), [](QWidget& w) {
        qobject_cast<suite::PickListDialog*>(&w)->cancelButton()->click();
    });
    run("mnuInquiryOfGuarantor");
    EXPECT_EQ(seen.shown, 1);
    // Unlike the co-maker report, which answers a cancelled search with "No data to print."
    EXPECT_TRUE(desktop.boxes.shown.empty());

    // With no guarantor on file the search never opens.
    db.server().execute("Delete From Patient_Data..tbPatientGuarantor");
    const int searches = shownCount("frmPickList");
    run("mnuInquiryOfGuarantor");
    EXPECT_EQ(shownCount("frmPickList"), searches);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, "No data to print.");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Information);
}

// Blanks the account number of one admission and expects exactly that one in the report.
TEST_F(DirectPrintTest, TheReceivablesWithoutAnAccountNumberAreListedByPatientType)
{
    const QString idnum = db.scalar("Select top 1 IDNum From Billing..tbVelkMaster Order By IDNum").toString();
    db.server().execute(QStringLiteral("Update Billing..tbVelkMaster Set AccountNum = '' Where IDNum = '%1'").arg(idnum));
    Seen seen;
    watchViewer(seen);
    run("mnuReceivablesWNoAccountNumber");
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.caption, "Recevables W/ no Account #");
    EXPECT_EQ(seen.file, "ReceivableWithNoAccountNumber.rpt");
    EXPECT_EQ(seen.values, QStringList{"12 rIZAL STREET, quezon-city"});
    EXPECT_TRUE(seen.text.contains(idnum));
    // The end of the line or text is part of the check, as a bare "1 admission" would also be
    // found in "21 admissions".
    EXPECT_TRUE(seen.text.contains("1 admission\n") || seen.text.endsWith("1 admission")) << seen.text.toStdString();
}

// Prints for a quarter known to have withholdings, then covers the cancelled dialog and the absent
// report file.
TEST_F(DirectPrintTest, Form2307AsksTheQuarterAndPrintsItsWithholdings)
{
    // The quarter of the demo's latest doctors' withholding.
    const QDateTime last = db.scalar("Select max(TransDate) From Billing..tbVelkTransactions Where RevenueID = '66'").toDate();
    ASSERT_TRUE(last.isValid());
    // Whole-number division turns the month into its quarter: March gives (3 - 1) / 3 + 1 = 1,
    // April gives 2 and December (12 - 1) / 3 + 1 = 4.
    const int quarter = (last.date().month() - 1) / 3 + 1;
    const int lines = db.count("Billing..vwVelkWithholdingTaxLines",
                               QStringLiteral("TaxYear = %1 and TaxQuarter = %2").arg(last.date().year()).arg(quarter));
    desktop.windows.whileModal(QStringLiteral("frmSelectQuarter"), [&](QWidget& w) {
        auto& f = static_cast<frmSelectQuarter&>(w);
        // The blanks around the year are deliberate: the value that reaches the report below has
        // none.
        f.control<QLineEdit>(QStringLiteral("txtYear"))->setText(QStringLiteral(" %1 ").arg(last.date().year()));
        // The option buttons count from 0 and the quarters from 1. Button 0 of cmdOption accepts
        // the choice, button 1 cancels.
        f.control<QRadioButton>(QStringLiteral("optQuarter"), quarter - 1)->setChecked(true);
        f.control<QPushButton>(QStringLiteral("cmdOption"), 0)->click();
    });
    Seen seen;
    watchViewer(seen);
    run("mnuForm2307");
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.caption, "Quarterly Withholding Tax Report");
    EXPECT_EQ(seen.file, "WTaxQuarter.rpt");
    EXPECT_TRUE(seen.groupTree);
    EXPECT_EQ(seen.values, QStringList({QString::number(last.date().year()), QString::number(quarter),
                                        "Korvane Medical Center", "12 rIZAL STREET, quezon-city"}));
    EXPECT_TRUE(seen.text.contains((lines == 1 ? QStringLiteral("%1 withholding") : QStringLiteral("%1 withholdings")).arg(lines))) << seen.text.toStdString();
    // Guards against an empty quarter, for which the check of the total would prove little.
    EXPECT_GT(lines, 0);

    // Cancelled, nothing prints.
    desktop.windows.whileModal(QStringLiteral("frmSelectQuarter"), [](QWidget& w) {
        static_cast<frmSelectQuarter&>(w).control<QPushButton>(QStringLiteral("cmdOption"), 1)->click();
    });
    run("mnuForm2307");
    EXPECT_EQ(seen.shown, 1);

    // Without the report file the quarter is never asked.
    ModVELK::ReportPath = QDir::toNativeSeparators(dir.path());
    const int asked = shownCount("frmSelectQuarter");
    run("mnuForm2307");
    EXPECT_EQ(shownCount("frmSelectQuarter"), asked);
    ASSERT_FALSE(desktop.boxes.shown.empty());
    EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("Cannot load Quarterly Withholding Tax Report because the file '")
                                              + ModVELK::ReportFile(QStringLiteral("WTaxQuarter.rpt"))
                                              + QStringLiteral("' does not exists. Please contact EDP."));
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
}

// Drives the dialog directly: the quarter it proposes, the years it accepts, and its state after a
// refusal, after Help and after an accepted entry.
TEST_F(DirectPrintTest, TheQuarterDialogProposesThePreviousQuarterAndChecksTheYear)
{
    struct Case {
        QDate today;
        const char* year;
        int option;
    };
    // The option is the zero-based quarter before today's. On 10 February 2025 that is the fourth
    // quarter of 2024, so the year steps back too and the option is 3; on 1 May it is the first
    // quarter, option 0.
    const Case kCases[] = {{QDate(2025, 2, 10), "2024", 3}, {QDate(2025, 5, 1), "2025", 0}, {QDate(2025, 12, 31), "2025", 2}};
    for (const Case& c : kCases) {
        desktop.clock.set(QDateTime(c.today, QTime(9, 0)));
        auto& f = ui::form<frmSelectQuarter>();
        EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtYear"))->text(), c.year);
        EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optQuarter"), c.option)->isChecked());
        // Unloaded so that the next turn loads the dialog afresh and proposes from the new date.
        f.unload();
    }
    // Only a year of four digits: a two-digit one would reach the report as the year 25. The
    // message shows the text as typed; the year is handed back trimmed.
    const std::pair<const char*, bool> kYears[] = {{" 2025 ", true}, {"2005", true}, {"25", false}, {" 05 ", false},
                                                   {"2025x", false}, {"20x5", false}, {"12025", false}, {"", false}};
    for (const auto& [text, year] : kYears)
        EXPECT_EQ(frmSelectQuarter::isYear(QLatin1String(text)), year) << text;
    auto& f = ui::form<frmSelectQuarter>();
    // Counts the refusals seen so far, so that each bad year must bring exactly one more message.
    size_t boxes = 0;
    for (const char* refused : {"20x5 ", "25", "2025x"}) {
        f.control<QLineEdit>(QStringLiteral("txtYear"))->setText(QLatin1String(refused));
        f.control<QPushButton>(QStringLiteral("cmdOption"), 0)->click();
        // A refused year leaves the dialog open for another try and its result not valid.
        EXPECT_TRUE(f.isLoaded());
        EXPECT_FALSE(f.Valid());
        ASSERT_EQ(desktop.boxes.shown.size(), ++boxes);
        EXPECT_EQ(desktop.boxes.last().text, QLatin1String(refused) + QStringLiteral(" is not a valid year."));
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Exclamation);
    }
    // Help does nothing.
    f.control<QPushButton>(QStringLiteral("cmdOption"), 3)->click();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(desktop.boxes.shown.size(), boxes);
    f.control<QLineEdit>(QStringLiteral("txtYear"))->setText(QStringLiteral(" 2025 "));
    f.control<QRadioButton>(QStringLiteral("optQuarter"), 3)->setChecked(true);
    f.control<QPushButton>(QStringLiteral("cmdOption"), 0)->click();
    EXPECT_FALSE(f.isLoaded());
    // The form can still be read after it has unloaded, which is how the choice is fetched once
    // the dialog has closed.
    EXPECT_TRUE(f.Valid());
    EXPECT_EQ(f.Year(), "2025");
    // Option 3 is handed back as quarter 4.
    EXPECT_EQ(f.Quarter(), 4);
}

} // namespace
