// The list of promissory notes: the period check, the values the list is printed with, and the
// Excel export that only KTV is offered.
#include "../app/report_fixture.h"
#include "app/commands.h"
#include "collections/promissory_list.h"
#include "collections/register_commands.h"
#include "ledger/ledger_commands.h"
#include "platform/suite/file_system.h"
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using collections::frmPromisoryNoteReport;

// Opens the list through its menu command and watches the viewer it prints to. Clock, profile
// folder and file system are replaced, so an export lands in a temporary folder under a name known
// beforehand.
class PromissoryListTest : public reporttest::ReportOutputTest {
protected:
    PromissoryListTest()
    {
        ModVELK::FileSystem = &fs;
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        // Both command lists are emptied before registering, so the commands run here are those of
        // collections and not left from another test.
        app::commands::clear();
        ledger::commands::clear();
        collections::registerCommands();
        // The export goes to My Documents under the user's profile. The folder is created here,
        // inside a temporary one that disappears with the fixture.
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        QDir(profile.path()).mkpath(QStringLiteral("My Documents"));
        // The export's file name is made from this time, down to the second.
        desktop.clock.set(QDateTime(QDate(2024, 6, 30), QTime(14, 5, 9)));
    }
    ~PromissoryListTest() override
    {
        app::commands::clear();
        ledger::commands::clear();
        qunsetenv("USERPROFILE");
    }

    // Runs the command first and then asks for the form, which gives the window the command has
    // just shown.
    frmPromisoryNoteReport& open()
    {
        app::commands::run(QStringLiteral("mnuPromisoryNote"));
        auto& f = ui::form<frmPromisoryNoteReport>();
        EXPECT_TRUE(f.isVisible()) << "shown modeless";
        return f;
    }
    // Sets both ends in code, which also works while the boxes are disabled. That is how a
    // reversed period gets in when all notes are chosen.
    static void period(frmPromisoryNoteReport& f, QDate start, QDate end)
    {
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(start);
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(end);
    }
    static QStringList texts(const std::vector<db::Value>& values)
    {
        QStringList out;
        for (const db::Value& v : values)
            out << v.text();
        return out;
    }
    // The viewer's report values and printed text.
    void watchViewer()
    {
        // Must be called before OK, as the viewer is modal. The count tells a test that expects no
        // viewer from one whose viewer printed nothing.
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [this](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            ++viewers;
            caption = v.windowTitle();
            printed = reporttest::allText(*v.preview()->document());
        });
    }

    suite::FileSystemObject fs;
    QTemporaryDir profile;
    int viewers = 0;
    QString caption, printed;
};

// The report takes its values by position: start, end, sort letter, address, scope letter. The two
// calls flip both flags, so P with N and D with Y show that neither letter is fixed; an empty
// address still keeps its place.
TEST_F(PromissoryListTest, TheValuesCarryThePeriodTheSortAndTheScope)
{
    const QDate a(2026, 1, 1), b(2026, 1, 31);
    EXPECT_EQ(texts(collections::promissoryListValues(a, b, true, QStringLiteral("12 Rizal St"), false)),
              QStringList({"01/01/2026", "01/31/2026", "P", "12 Rizal St", "N"}));
    EXPECT_EQ(texts(collections::promissoryListValues(a, b, false, QString(), true)),
              QStringList({"01/01/2026", "01/31/2026", "D", "", "Y"}));
}

TEST_F(PromissoryListTest, APeriodThatEndsBeforeItStartsIsRefusedWhateverTheScope)
{
    frmPromisoryNoteReport& f = open();
    EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optReportOption"), 1)->isChecked());
    EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optSorting"), 0)->isChecked());
    // Choosing all notes disables the period, yet its dates are still checked at OK: 1 February to
    // 31 January is refused although the scope would not use it.
    f.control<QRadioButton>(QStringLiteral("optReportOption"), 0)->click();
    EXPECT_FALSE(f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->isEnabled());
    period(f, QDate(2026, 2, 1), QDate(2026, 1, 31));
    f.cmdOK_Click();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].text, QStringLiteral("Invalid Report Period..."));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(viewers, 0);
    f.cmdCancel_Click();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PromissoryListTest, AllNotesSortedByDischargeAreShownWithoutAnExportOfferOutsideKTV)
{
    watchViewer();
    frmPromisoryNoteReport& f = open();
    f.control<QRadioButton>(QStringLiteral("optReportOption"), 0)->click();
    // The second sorting button, the opposite of the default checked at opening.
    f.control<QRadioButton>(QStringLiteral("optSorting"), 1)->click();
    f.cmdOK_Click();
    EXPECT_EQ(viewers, 1);
    EXPECT_EQ(caption, QStringLiteral("TALMERON")) << "no caption of its own: the program's name";
    EXPECT_TRUE(desktop.boxes.shown.empty()) << "no export question";
    const QString note = db.scalar(QStringLiteral("Select min(PnNumber) From Billing..tbVelkPromisory")).toString();
    // An empty number would be found in any text, so the next check would pass without proving
    // anything.
    ASSERT_FALSE(note.isEmpty()) << "the demo has notes";
    EXPECT_TRUE(printed.contains(note)) << printed.toStdString();
    // The printed total is compared with the table's count, worded by the same helper so that one
    // note and several notes both read correctly.
    const qint64 notes = db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkPromisory")).toLong();
    EXPECT_TRUE(printed.contains(db::countText(notes, QStringLiteral("promissory note"), QStringLiteral("promissory notes"))))
        << printed.toStdString();
}

TEST_F(PromissoryListTest, AtKTVTheListIsOfferedForExportUnderTheReportsNameAndTheTime)
{
    // Replaces the DEMO of the constructor, which is what brings the export question up.
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    watchViewer();
    // Given before OK, because the question is asked and answered inside that click.
    desktop.boxes.answer(ui::Answer::Yes);
    frmPromisoryNoteReport& f = open();
    f.cmdOK_Click();
    ASSERT_GE(desktop.boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.boxes.shown[0].text, QStringLiteral("Do you wish to export the report?"));
    EXPECT_EQ(desktop.boxes.shown[0].title, QStringLiteral("Export Report to Disk"));
    // With the clock at 30 June 2024, 14:05:09, the name ends in 2024.06.30.14.05.09. The message
    // must give the full path, and the file must really be there.
    const QString written =
        QDir(QDir(profile.path()).filePath(QStringLiteral("My Documents"))).filePath(QStringLiteral("ListOfPromisory.2024.06.30.14.05.09.xlsx"));
    EXPECT_EQ(desktop.boxes.shown[1].text, QStringLiteral("Report was successfully exported to ") + written);
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(viewers, 1) << "shown after the export";
}

} // namespace
