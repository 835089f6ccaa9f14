// The collection notice window against the small demo hospital: the preselection from the
// reminder dates, each letter's record saved through the real procedures and loaded back, the
// defaults without a record, printing with the reminder marks, and the refusals of the save.
#include "promissory_fixture.h"
#include "../app/report_fixture.h"
#include "collections/register_commands.h"
#include "collections/reminder_letter.h"
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace pntest {

using collections::frmReminderLetter;

// Builds on the admissions of PromissoryTest and drives one frmReminderLetter through its public
// clicks, as the menus and buttons would. Values go in and come out through the named controls.
// What reached the database is read either from the recorded procedure calls, with sent(), or from
// the tables, with notices() and reminderDate(). The two views complement each other: sent() shows
// the exact text of a call, the tables show what it left behind.
class NoticeWindowTest : public PromissoryTest {
protected:
    NoticeWindowTest()
    {
        // The layouts are read from the source tree. The test of a failed print replaces this path
        // before it opens the window.
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
        ModVELK::HospitalInfo.Company = QStringLiteral("Korvane Medical Center");
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 Rizal Street");
        // Stands in for the server's date, so the default notice and due dates are 10 March 2026
        // on whatever day the tests run.
        ModVELK::HospitalInfo.CurDate = QStringLiteral("03/10/2026 08:00:00");
        // The account owes what the opener hands over: a notice demands no more.
        line("399401", "LB", "", "D", "0.50");
    }
    ~NoticeWindowTest() override { ModVELK::ReleaseReport(); }

    // Fills the fields a caller sets before the window loads, then loads it without showing it.
    // Tests that look at focus or visibility call show() themselves. The form is the one ui::form
    // hands out, so a test that opens twice unloads it in between.
    frmReminderLetter& open(const char* id = "399401", const char* site = "DEMO")
    {
        ModVELK::HospitalInfo.ClientName = QLatin1String(site);
        auto& f = ui::form<frmReminderLetter>();
        f.AdmissionNumber = QLatin1String(id);
        // The apostrophe shows whether a name survives being written into SQL text.
        f.PatientName = QStringLiteral("Juan O'Neil");
        f.Address1 = QStringLiteral("3 Third St");
        f.Address2 = QStringLiteral("Makati");
        f.HospitalBill = *db::Currency::parse(u"7500.50");
        f.ConfinementDate = QStringLiteral("02/01/2026 - 02/05/2026");
        // Cleared before the load, not after it, so that sent() also covers the procedures the
        // load calls.
        recorder->clear();
        f.load();
        return f;
    }
    static QLineEdit* box(frmReminderLetter& f, const char* name, int index = -1)
    {
        return f.control<QLineEdit>(QLatin1String(name), index);
    }
    static QString shown(frmReminderLetter& f, const char* name, int index = -1) { return box(f, name, index)->text(); }
    static QDateEdit* picker(frmReminderLetter& f, const char* name) { return f.control<QDateEdit>(QLatin1String(name)); }
    static QRadioButton* option(frmReminderLetter& f, int i) { return f.control<QRadioButton>(QStringLiteral("optReminderOption"), i); }
    static QPushButton* button(frmReminderLetter& f, int i) { return f.control<QPushButton>(QStringLiteral("cmdOptions"), i); }

    // Writes both dates at once; nullptr becomes an unquoted NULL, so a case can also take away a
    // date that an earlier one left. For example ("2026-03-01", nullptr) gives the state after a
    // first notice.
    void reminderDates(const char* first, const char* second, const char* id = "399401")
    {
        const auto v = [](const char* d) { return d ? QStringLiteral("'%1'").arg(QLatin1String(d)) : QStringLiteral("NULL"); };
        server(QStringLiteral("Update Billing..tbVelkMaster Set FirstReminderDate = %1, SecondReminderDate = %2 Where IDNum = '%3'")
                   .arg(v(first), v(second), QLatin1String(id)));
    }
    db::Value reminderDate(const char* column, const char* id = "399401")
    {
        return db.scalar(QStringLiteral("Select %1 From Billing..tbVelkMaster Where IDNum = '%2'").arg(QLatin1String(column), QLatin1String(id)));
    }
    // Counts the account's records of all kinds together. Saving one kind again is expected to
    // replace its record, so the count follows the number of different kinds saved.
    int notices(const char* id = "399401")
    {
        return db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkCollectionNotice Where IDNum = '%1'").arg(QLatin1String(id)))
            .toLong();
    }
    // The viewer the next "&Save" opens: its caption and what it printed.
    void watchViewer()
    {
        // The handler has to be in place before the click, because the viewer is modal and the
        // click does not return while it is open. Caption and text are appended together, so
        // captions[i] and printed[i] belong to the same print.
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [this](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            captions << v.windowTitle();
            printed << reporttest::allText(*v.preview()->document());
        });
    }
    // For saves that are expected to reach the viewer. Tests of a refusal or of a failed print
    // click button 0 directly, since no viewer is due there.
    void save(frmReminderLetter& f)
    {
        watchViewer();
        f.cmdOptions_Click(0);
    }
    // Texts of the message boxes in the order shown, since the list was last cleared. Comparing
    // the whole list also proves that no further box appeared.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : desktop.boxes.shown)
            out << m.text;
        return out;
    }

    // Both grow over a whole test and are not reset by save(), so a test with several saves picks
    // its print by index or takes the last.
    QStringList captions, printed;
};

// Runs the choice of the first option over the combinations of account, dates and site. The first
// date decides before the second: with only the second one set, the window still proposes the
// first notice. A site that hides an option does not change the choice, so the ZEKPO rows expect a
// checked option that is not visible.
TEST_F(NoticeWindowTest, ThePreselectionFollowsTheReminderDates)
{
    struct Case {
        const char* what;
        const char* site;
        bool account;
        const char *first, *second;
        // Index of the option button expected to be chosen, -1 for none; an expected kind code is
        // looked up from it.
        int selected;
        bool doctors;
    };
    const Case cases[] = {
        {"not a receivable account", "DEMO", false, nullptr, nullptr, -1, false},
        {"no reminder yet", "DEMO", true, nullptr, nullptr, 0, false},
        {"only the second date", "DEMO", true, nullptr, "2026-03-01", 0, false},
        {"first notice sent", "DEMO", true, "2026-03-01", nullptr, 1, false},
        {"both sent", "DEMO", true, "2026-03-01", "2026-03-05", 2, true},
        {"ZEKPO, second notice hidden", "ZEKPO", true, "2026-03-01", nullptr, 1, false},
        {"ZEKPO, third notice hidden", "ZEKPO", true, "2026-03-01", "2026-03-05", 2, true},
        {"VEQ", "VEQ", true, nullptr, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taking the row out of tbVelkMaster is what makes the admission no receivable account.
        // The second admission is used for this, so the first keeps its row for the cases that
        // follow.
        if (!c.account)
            server(QStringLiteral("Delete From Billing..tbVelkMaster Where IDNum = '399402'"));
        else
            reminderDates(c.first, c.second);
        frmReminderLetter& f = open(c.account ? "399401" : "399402", c.site);
        EXPECT_EQ(f.selectedOption(), c.selected);
        EXPECT_EQ(f.kindCode(), c.selected < 0 ? QString() : collections::noticeOption(c.selected).kindCode);
        EXPECT_EQ(button(f, 3)->isEnabled(), c.doctors);
        // Visibility is compared with the site rule itself for all six options, independent of
        // which one is chosen.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(!option(f, i)->isHidden(), collections::siteShowsOption(QLatin1String(c.site), i)) << i;
        if (c.selected >= 0) {
            EXPECT_TRUE(option(f, c.selected)->isChecked());
        }
        // Without a record the opener's values stand: the patient as payee, the bill unformatted.
        EXPECT_EQ(shown(f, "txtPayeeName"), QStringLiteral("Juan O'Neil"));
        EXPECT_EQ(shown(f, "txtAddress1"), QStringLiteral("3 Third St"));
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblConfinement"))->text(), QStringLiteral("02/01/2026 - 02/05/2026"));
        // Without a chosen kind no notice is looked up, and the amount stays as the opener's value
        // turns into text: 7500.50 shows as 7500.5. With a kind, the defaults are calculated and
        // formatted: 7,500.50 plus interest 0.00 gives a total of 7,500.50.
        if (c.selected < 0) {
            EXPECT_EQ(shown(f, "txtAmount"), QStringLiteral("7500.5"));
            EXPECT_TRUE(sent(QStringLiteral("Billing..sp_VELK_LoadNotice")).isEmpty());
        } else {
            EXPECT_EQ(shown(f, "txtInterest"), QStringLiteral("0.00"));
            EXPECT_EQ(shown(f, "txtTotalAmount"), QStringLiteral("7,500.50"));
            EXPECT_EQ(picker(f, "txtDueDate")->date(), QDate(2026, 3, 10)) << "the server date";
        }
        // Before any kind, and for the first-notice kinds, the settlement shows and the interest does not.
        const bool interest = c.selected == 1 || c.selected == 2;
        EXPECT_EQ(!box(f, "txtInterest")->isHidden(), interest);
        EXPECT_EQ(!box(f, "txtSettlement")->isHidden(), !interest);
        // The next case gets the same form object, so it is unloaded here to make the next load
        // start from the new dates and site.
        f.unload();
    }
}

// Follows one window through three saved letters and back. Switching the option loads that kind's
// record into the same boxes, so the test checks both what is replaced and what is left from the
// kind before. The order of the steps matters, as later expectations rest on values typed for an
// earlier letter.
TEST_F(NoticeWindowTest, EachLetterStoresItsRecordAndLoadsItBack)
{
    // With both dates set the window opens on the third notice, the kind that has the doctors'
    // rows.
    reminderDates("2026-03-01", "2026-03-05");
    frmReminderLetter& f = open();
    ASSERT_EQ(f.kindCode(), QStringLiteral("3"));
    // No third notice stored: the admission's doctors with their open fees.
    EXPECT_EQ(shown(f, "txtFileValue", 0).left(4), QStringLiteral("DR. "));
    // The array holds five names at 0 to 4 and their fees at 5 to 9, so a row's fee sits five
    // places after its name: 5 belongs to 0, 6 to 1. The fee of 1500 comes from the doctor's line
    // the base fixture inserted.
    EXPECT_EQ(shown(f, "txtFileValue", 5), QStringLiteral("1,500.00"));
    EXPECT_EQ(shown(f, "txtFileValue", 1), QString());
    box(f, "txtPayeeName")->setText(QStringLiteral("MARIA O'NEIL"));
    box(f, "txtAmount")->setText(QStringLiteral("6,000.00"));
    // Typed without decimals and read back below as 90.00. The total is not typed: 6,000.00 + 90
    // must come out as 6090 in the saved call.
    box(f, "txtInterest")->setText(QStringLiteral("90"));
    picker(f, "txtInterestFrom")->setDate(QDate(2026, 2, 5));
    picker(f, "txtInterestTo")->setDate(QDate(2026, 3, 5));
    picker(f, "txtAccountAsOf")->setDate(QDate(2026, 3, 1));
    picker(f, "txtDueDate")->setDate(QDate(2026, 3, 31));
    box(f, "txtFileValue", 6)->setText(QStringLiteral("25")); // a fee typed on a row without a doctor
    save(f);
    const QStringList updates = sent(QStringLiteral("Billing..sp_VELK_UpdateNotice"));
    ASSERT_EQ(updates.size(), 1);
    // Checks how the boxes become arguments: the apostrophe is doubled, the thousands separator is
    // gone from 6,000.00, and the due date comes before the notice date, which still has the
    // server's day.
    EXPECT_TRUE(updates[0].startsWith(QStringLiteral("Billing..sp_VELK_UpdateNotice '3','399401','3 Third St', 'Makati', "
                                                     "'MARIA O''NEIL', '03/31/2026','03/10/2026',6000,'03/01/2026','',90,6090,")))
        << updates[0].toStdString();
    // The end of the call carries five doctor codes and then five fees. Row 0 sends the code, not
    // the name on screen, with 1500; row 1 has an empty code but still sends its 25; the unused
    // rows send '' and 0.
    EXPECT_TRUE(updates[0].endsWith(QStringLiteral("','%1','','','','',1500, 25,0,0,0,'DEMO'").arg(doctor))) << updates[0].toStdString();
    EXPECT_EQ(captions, QStringList({QStringLiteral("Third Collection Notice")}));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("MARIA O'NEIL")));
    EXPECT_TRUE(printed[0].contains(QStringLiteral("1,500.00")));
    EXPECT_TRUE(sent(QStringLiteral("Billing..sp_VELK_UpdateReminderDate")).isEmpty()) << "the third notice stamps nothing";

    // What was saved as the third notice shows as the final notice.
    f.optReminderOption_Click(1);
    EXPECT_EQ(shown(f, "txtPayeeName"), QStringLiteral("MARIA O'NEIL")) << "no second notice: the payee stays";
    // The 90 of the third notice must not carry over to a kind that has no record yet, although
    // the payee does.
    EXPECT_EQ(shown(f, "txtInterest"), QStringLiteral("0.00"));
    // Option 4 has the same kind code as option 2, so it finds the record saved through option 2
    // without a save of its own.
    f.optReminderOption_Click(4);
    EXPECT_EQ(f.kindCode(), QStringLiteral("3"));
    EXPECT_EQ(shown(f, "txtAmount"), QStringLiteral("6,000.00"));
    EXPECT_EQ(shown(f, "txtInterest"), QStringLiteral("90.00"));
    EXPECT_EQ(shown(f, "txtTotalAmount"), QStringLiteral("6,090.00"));
    EXPECT_EQ(picker(f, "txtInterestFrom")->date(), QDate(2026, 2, 5));
    EXPECT_EQ(picker(f, "txtInterestTo")->date(), QDate(2026, 3, 5));
    EXPECT_EQ(picker(f, "txtAccountAsOf")->date(), QDate(2026, 3, 1));
    EXPECT_EQ(picker(f, "txtDueDate")->date(), QDate(2026, 3, 31));
    EXPECT_EQ(shown(f, "txtFileValue", 0).left(4), QStringLiteral("DR. ")) << "the name looked up by the stored code";
    // A stored fee is shown as plain text, 1500, while the fee proposed from the ledger above was
    // formatted as 1,500.00.
    EXPECT_EQ(shown(f, "txtFileValue", 5), QStringLiteral("1500"));
    EXPECT_EQ(shown(f, "txtFileValue", 6), QStringLiteral("25"));
    EXPECT_EQ(shown(f, "txtFileValue", 1), QString()) << "a fee without a doctor carries no name";

    // The second notice and the demand letter each keep their own record under their names.
    f.optReminderOption_Click(1);
    // Chosen so that the sum has cents to lose: 5000 + 12.5 must come back as 5,012.50.
    box(f, "txtAmount")->setText(QStringLiteral("5000"));
    box(f, "txtInterest")->setText(QStringLiteral("12.5"));
    picker(f, "txtTotalAmountAsof")->setDate(QDate(2026, 3, 2));
    save(f);
    f.optReminderOption_Click(3);
    // Another payee for this letter shows that the kinds do not share one: going back to the
    // second notice has to bring MARIA O'NEIL again.
    box(f, "txtPayeeName")->setText(QStringLiteral("PEDRO"));
    // The blanks at both ends must survive the save and the load, so the settlement is compared
    // untrimmed below.
    box(f, "txtSettlement")->setText(QStringLiteral("  in cash  "));
    save(f);
    f.optReminderOption_Click(1);
    EXPECT_EQ(shown(f, "txtAmount"), QStringLiteral("5,000.00"));
    EXPECT_EQ(shown(f, "txtInterest"), QStringLiteral("12.50"));
    EXPECT_EQ(shown(f, "txtTotalAmount"), QStringLiteral("5,012.50"));
    EXPECT_EQ(picker(f, "txtTotalAmountAsof")->date(), QDate(2026, 3, 2));
    EXPECT_EQ(shown(f, "txtPayeeName"), QStringLiteral("MARIA O'NEIL"));
    f.optReminderOption_Click(3);
    EXPECT_EQ(shown(f, "txtPayeeName"), QStringLiteral("PEDRO"));
    EXPECT_EQ(shown(f, "txtSettlement"), QStringLiteral("  in cash  "));
    EXPECT_EQ(shown(f, "txtAmount"), QStringLiteral("5,000.00")) << "the demand letter leaves the amount alone";
    EXPECT_EQ(captions, QStringList({QStringLiteral("Third Collection Notice"), QStringLiteral("Second Collection Notice"),
                                     QStringLiteral("Demand Letter")}));
    EXPECT_TRUE(printed[2].contains(QStringLiteral("in cash")));
    // Three kinds were saved. Option 4 only showed the third notice's record and added none.
    EXPECT_EQ(notices(), 3);
    f.unload();
}

// The cases build on each other: each save leaves the dates that the next opening reads. A stamps
// the first date, so the window then proposes option 1; B stamps the second, so it proposes option
// 2; the demand letter leaves both, so the proposal stays at 2.
TEST_F(NoticeWindowTest, PrintingStampsTheReminderDateThatChoosesTheNextNotice)
{
    struct Case {
        int option;
        const char* mark;
        int next; // the next opening's preselection
    };
    // In the order a clerk goes: the first notice, then the second; the reminder letter counts
    // as a first notice; the demand letter stamps nothing.
    const Case cases[] = {{0, "A", 1}, {1, "B", 2}, {3, nullptr, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        frmReminderLetter& f = open();
        f.optReminderOption_Click(c.option);
        save(f);
        // Since open() cleared the recorder, the list holds this round's stamps alone. Comparing
        // it whole catches a second stamp as well as a missing one.
        EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_UpdateReminderDate")),
                  c.mark ? QStringList({QStringLiteral("Billing..sp_VELK_UpdateReminderDate '399401', '%1'").arg(QLatin1String(c.mark))})
                         : QStringList());
        f.unload();
        // Opening again is the real check of the stamp: the proposal is made from the stored
        // dates, not from anything the closed window remembered.
        EXPECT_EQ(open().selectedOption(), c.next);
        ui::form<frmReminderLetter>().unload();
    }
    EXPECT_FALSE(reminderDate("FirstReminderDate").isNull());
    EXPECT_FALSE(reminderDate("SecondReminderDate").isNull());
    // Back to an account without reminders; otherwise the second date left by the loop would make
    // the next opening propose option 2, whatever option 5 stamped.
    reminderDates(nullptr, nullptr);
    frmReminderLetter& f = open();
    f.optReminderOption_Click(5);
    save(f);
    EXPECT_EQ(captions.last(), QStringLiteral("First Collection Notice"));
    f.unload();
    EXPECT_EQ(open().selectedOption(), 1) << "the reminder letter stamps A as the first notice does";
}

// Each case spoils one value and expects one message, the focus on the control to correct, and no
// save call. The window must stay open, so the clerk loses nothing typed.
TEST_F(NoticeWindowTest, TheSaveRefusesWhatItCannotStoreAndSendsNothing)
{
    // Without its row the account gets no proposed kind, which is the one way the case with option
    // -1 can reach Save with nothing chosen. The other cases click their option themselves.
    server(QStringLiteral("Delete From Billing..tbVelkMaster Where IDNum = '399402'"));
    struct Case {
        const char* what;
        int option;
        std::function<void(frmReminderLetter&)> change;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"no kind chosen", -1, [](frmReminderLetter&) {}, "Please choose the kind of notice first.", "optReminderOption_0"},
        {"amount not a number", 0, [](frmReminderLetter& f) { box(f, "txtAmount")->setText(QStringLiteral("abc")); },
         "Amount due should be of numeric value.", "txtAmount"},
        {"interest not a number", 1, [](frmReminderLetter& f) { box(f, "txtInterest")->setText(QStringLiteral("1.2.3")); },
         "Invalid amount entered.", "txtInterest"},
        {"a doctor's fee not a number", 2, [](frmReminderLetter& f) { box(f, "txtFileValue", 7)->setText(QStringLiteral("x")); },
         "Invalid amount entered.", "txtFileValue_7"},
        {"due date moved before the notice date", 0,
         [](frmReminderLetter& f) { picker(f, "txtDueDate")->setDate(picker(f, "txtNoticeDate")->date().addDays(-1)); },
         "Notice Date cannot be greater than Due Date", "txtNoticeDate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmReminderLetter& f = open("399402");
        // Shown because visibility and the focus widget are checked after the refusal.
        f.show();
        if (c.option >= 0)
            f.optReminderOption_Click(c.option);
        c.change(f);
        // Boxes and calls are cleared after the change and right before Save, so what is found
        // afterwards comes from the save itself.
        desktop.boxes.shown.clear();
        recorder->clear();
        f.cmdOptions_Click(0);
        EXPECT_EQ(messages(), QStringList({QLatin1String(c.message)}));
        EXPECT_TRUE(sent(QStringLiteral("Billing..sp_VELK_UpdateNotice")).isEmpty());
        EXPECT_TRUE(f.isVisible());
        // An assertion, not an expectation, because the next check dereferences the pointer. A
        // control of an array is named with its index, such as txtFileValue_7.
        ASSERT_NE(f.focusWidget(), nullptr);
        EXPECT_EQ(f.focusWidget()->objectName(), QLatin1String(c.focus));
        f.unload();
    }
    EXPECT_EQ(notices("399402"), 0);
}

// The two dates are checked against each other at Save, never as a date is left: a clerk who set
// the due date before the notice date leaves the notice date, reaches the due date to mend it,
// and Cancel answers its first click (with the question a typed date asks, no date message).
TEST_F(NoticeWindowTest, TheDatesAreCheckedAtSaveAndNeverHoldTheFocus)
{
    frmReminderLetter& f = open();
    f.show();
    // Qt delivers focus changes reliably only in the active window, and the test is about leaving
    // and entering boxes; hence the wait before the first key.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.optReminderOption_Click(0);
    QDateEdit* notice = picker(f, "txtNoticeDate");
    QDateEdit* due = picker(f, "txtDueDate");
    due->setDate(notice->date().addDays(-1));
    notice->setFocus(Qt::TabFocusReason);
    // A real Tab key instead of a call to clearFocus, so that any check tied to leaving the box
    // would run and could hold the focus.
    QTest::keyClick(notice, Qt::Key_Tab);
    EXPECT_TRUE(desktop.boxes.shown.empty());
    EXPECT_FALSE(notice->hasFocus()) << "the notice date lets the focus go";
    due->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(due->hasFocus());

    // Save with the dates still reversed: refused, the focus on the notice date, nothing sent.
    f.cmdOptions_Click(0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Notice Date cannot be greater than Due Date")});
    EXPECT_TRUE(notice->hasFocus());
    EXPECT_TRUE(sent(QStringLiteral("Billing..sp_VELK_UpdateNotice")).isEmpty());
    // Mended, it is saved.
    due->setDate(notice->date().addDays(30));
    save(f);
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_UpdateNotice")).size(), 1);
    // Unloads only a window that is still loaded after its save, so the second part starts from a
    // fresh one in either case.
    if (f.isLoaded())
        f.unload();

    // Cancel with the dates reversed and the focus in the notice date: one click asks whether
    // the typed date may go, and closes.
    frmReminderLetter& g = open();
    g.show();
    QApplication::setActiveWindow(&g);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    picker(g, "txtDueDate")->setDate(picker(g, "txtNoticeDate")->date().addDays(-1));
    picker(g, "txtNoticeDate")->setFocus(Qt::TabFocusReason);
    desktop.boxes.shown.clear();
    // The answer is given before the click, because the question is modal and is answered while
    // the click is still being handled.
    desktop.boxes.answer(ui::Answer::Yes);
    // A mouse click on the button, not cmdOptions_Click(1), so the press also has to get past the
    // focus in the notice date, as it would for a clerk.
    QTest::mouseClick(button(g, 1), Qt::LeftButton);
    EXPECT_EQ(g.state(), ui::Form::State::Unloaded);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Are you sure you want to exit w/o saving?")});
}

// Types into the boxes and leaves them with Tab, since the checks and the formatting happen when a
// box is left. Setting the text alone would trigger neither.
TEST_F(NoticeWindowTest, TheBoxesChecksAndTextRules)
{
    frmReminderLetter& f = open();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QLineEdit* amount = box(f, "txtAmount");
    // Zero asks first; No keeps the focus and the text, Yes formats it.
    amount->setFocus(Qt::TabFocusReason);
    amount->setText(QStringLiteral("0"));
    desktop.boxes.answer(ui::Answer::No);
    QTest::keyClick(amount, Qt::Key_Tab);
    ASSERT_FALSE(desktop.boxes.shown.empty());
    EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("Amount entered is less than zero.\nIs this correct?"));
    EXPECT_EQ(QApplication::focusWidget(), amount);
    EXPECT_EQ(amount->text(), QStringLiteral("0"));
    desktop.boxes.answer(ui::Answer::Yes);
    // The refused zero is still in the box, so leaving it again asks again. With Yes the text
    // becomes 0.00.
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_EQ(amount->text(), QStringLiteral("0.00"));
    amount->setFocus(Qt::TabFocusReason);
    amount->setText(QStringLiteral("1234.5"));
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_EQ(amount->text(), QStringLiteral("1,234.50"));
    // Leaving the amount also renews the total: 1,234.50 plus an interest of 0.00.
    EXPECT_EQ(shown(f, "txtTotalAmount"), QStringLiteral("1,234.50"));
    // Names upper-cased with a back-quote for the apostrophe; the settlement keeps its case.
    QLineEdit* payee = box(f, "txtPayeeName");
    payee->setFocus(Qt::TabFocusReason);
    payee->setText(QStringLiteral("maria o'neil"));
    QTest::keyClick(payee, Qt::Key_Tab);
    EXPECT_EQ(payee->text(), QStringLiteral("MARIA O`NEIL"));
    QLineEdit* settlement = box(f, "txtSettlement");
    settlement->setFocus(Qt::TabFocusReason);
    settlement->setText(QStringLiteral("o'clock"));
    QTest::keyClick(settlement, Qt::Key_Tab);
    EXPECT_EQ(settlement->text(), QStringLiteral("o`clock"));
    // The doctors' panel opens and closes, and "&Doctors" can open it again.
    f.optReminderOption_Click(2);
    QGroupBox* panel = f.control<QGroupBox>(QStringLiteral("fraDoctors"));
    f.cmdOptions_Click(3);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(button(f, 3)->isEnabled());
    f.cmdOptions_Click(2);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(button(f, 3)->isEnabled());
    f.unload();
}

// Enters through the ledger's menu command instead of open(), so the fields are filled by the
// command and not by the test.
TEST_F(NoticeWindowTest, TheLedgersReminderLetterOpensTheNoticeWithTheAccountsAmount)
{
    collections::registerCommands();
    // Registered before the ledger runs its command, because the notice opens modally inside that
    // call. The expectations live in the handler and would be skipped silently if the window never
    // came up; the check of the window names at the end covers that.
    desktop.windows.whileModal(QStringLiteral("frmReminderLetter"), [&](QWidget& w) {
        auto& f = static_cast<frmReminderLetter&>(w);
        EXPECT_EQ(f.AdmissionNumber, QStringLiteral("399401"));
        EXPECT_EQ(f.selectedOption(), 0);
        // The bill of 6000.50 and the fee of 1500, both still owed.
        EXPECT_EQ(shown(f, "txtAmount"), QStringLiteral("7500.5"));
        EXPECT_EQ(f.ConfinementDate, QStringLiteral("02/01/2026 - 02/05/2026"));
        EXPECT_FALSE(f.PatientName.startsWith(QStringLiteral("Mr")));
        EXPECT_EQ(shown(f, "txtPayeeName"), f.PatientName);
    });
    openLedger({QStringLiteral("399401"), hospNum}, [](ledger::frmPatientsLedger& l) { ledger::commands::run(QStringLiteral("mnuReminder"), l); });
    EXPECT_TRUE(desktop.windows.names().contains(QStringLiteral("frmReminderLetter")));
}

TEST_F(NoticeWindowTest, AFailedPrintIsToldTheNoticeStaysStoredAndNothingIsStamped)
{
    // A folder that does not exist makes the print fail after the save has gone through. The
    // constructor's path has to be replaced before Save looks for the layout.
    ModVELK::ReportPath = QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/no-such-report-folder"));
    frmReminderLetter& f = open();
    ASSERT_EQ(f.selectedOption(), 0);
    // The steps under test are store, tell, print, stamp. A failure at the third keeps the record
    // and the first message but must not reach the stamp, so the next opening still proposes the
    // first notice.
    f.cmdOptions_Click(0);
    EXPECT_EQ(notices(), 1) << "the notice was stored before the print failed";
    ASSERT_GE(desktop.boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.boxes.shown[0].text, QStringLiteral("Collection Notice is successfully saved."));
    EXPECT_TRUE(desktop.boxes.last().text.startsWith(QStringLiteral("The notice could not be printed.")))
        << desktop.boxes.last().text.toStdString();
    EXPECT_TRUE(sent(QStringLiteral("Billing..sp_VELK_UpdateReminderDate")).isEmpty());
    EXPECT_TRUE(reminderDate("FirstReminderDate").isNull());
    EXPECT_TRUE(f.isLoaded()) << "the window stays open";
    f.unload();
}

// A notice demands no more than the account owes, read again when it is saved (a payment since
// the window opened lowers it), and a stored notice is shown for what is owed today, the clerk
// told what it held.
TEST_F(NoticeWindowTest, ANoticeDemandsNoMoreThanIsOwedNowAndAStoredOneIsReadAgain)
{
    // The opening balance is 5000 + 1000 + 0.50 + 1500 = 7,500.50, the same as the amount handed
    // over.
    frmReminderLetter& f = open();
    f.show();
    ASSERT_EQ(f.kindCode(), QStringLiteral("1"));
    // Types an amount, saves, and expects one message, no save call and the focus back on the
    // amount. Both lists are cleared each time, so the calls do not see each other's boxes.
    const auto refusedAt = [&](const char* amount, const char* message) {
        SCOPED_TRACE(amount);
        box(f, "txtAmount")->setText(QLatin1String(amount));
        desktop.boxes.shown.clear();
        recorder->clear();
        f.cmdOptions_Click(0);
        EXPECT_EQ(messages(), QStringList{QLatin1String(message)});
        EXPECT_TRUE(sent(QStringLiteral("Billing..sp_VELK_UpdateNotice")).isEmpty());
        ASSERT_NE(f.focusWidget(), nullptr);
        EXPECT_EQ(f.focusWidget()->objectName(), QStringLiteral("txtAmount"));
    };
    // One cent over what is owed, to show that the limit is exact.
    refusedAt("7500.51", "The account now owes 7,500.50; a notice cannot demand more than is owed (7,500.51).");
    // Another clerk's payment after the window opened.
    line("399401", "PY", "", "C", "500");
    refusedAt("7500.50", "The account now owes 7,000.50; a notice cannot demand more than is owed (7,500.50).");
    // Exactly what is owed is accepted, so the limit includes the balance itself.
    box(f, "txtAmount")->setText(QStringLiteral("7000.50"));
    save(f);
    ASSERT_EQ(notices(), 1);
    EXPECT_TRUE(f.control<QLabel>(QStringLiteral("lblStoredAmount"))->isHidden());

    // Paid down since it was stored: shown for what is owed now, and saved so.
    line("399401", "PY", "", "C", "1000");
    f.optReminderOption_Click(0);
    EXPECT_EQ(shown(f, "txtAmount"), QStringLiteral("6,000.50"));
    QLabel* held = f.control<QLabel>(QStringLiteral("lblStoredAmount"));
    EXPECT_FALSE(held->isHidden());
    EXPECT_EQ(held->text(), QStringLiteral("Amount lowered to what the account owes today; the notice holds 7,000.50."));
    // The first save of this notice is cleared away, so the one call found below is the second.
    recorder->clear();
    save(f);
    const QStringList updates = sent(QStringLiteral("Billing..sp_VELK_UpdateNotice"));
    ASSERT_EQ(updates.size(), 1);
    EXPECT_TRUE(updates[0].contains(QStringLiteral("'03/10/2026',6000.5,"))) << updates[0].toStdString();
    // Stored and owed are both 6,000.50 after that save, so there is nothing to tell and the label
    // goes away.
    f.optReminderOption_Click(0);
    EXPECT_TRUE(held->isHidden()) << "what it holds is what is owed";
    f.unload();
}

} // namespace pntest
