// The disbursement window: the presentation of each mode, fresh and reopened from another mode,
// the card and check lists with their exclusions, the doctor look-up, the buttons of each mode
// and the report views with their export offers and the viewer.
#include "disbursement_fixture.h"
#include "doctors/disbursement_exports.h"
#include <QHeaderView>
#include <QTableWidget>
#include <map>

namespace disbtest {

namespace {

// The controls a mode may change, and how the window shows each: "hidden", "off" (disabled)
// and the caption where a mode changes it.
const char* const kProbes[] = {"fraGroupType", "optGroupDate", "optGroupWTax", "fraCard", "fraCheck", "Frame3", "cmdGenerate",
                               "cmdCardPost", "cmdPostCheck", "cmdGenerateCheck", "cmdViewCard", "cmdCheckView", "Frame5",
                               "cmdPost", "Label2", "dtpReportDate_1", "fraReportType", "fraTransType", "Frame10",
                               "chkCheck", "cmdView", "optAll", "optBank", "optReportOption_2"};

// Describes the window as one string per probe, empty for a control that is shown, enabled and not
// a button. Hidden or off comes before the caption, so a disabled button reads "off Generate" and
// a hidden one "hidden &Post Final Report".
std::map<QString, QString> presentation(frmPerDoctorPerOR& f)
{
    std::map<QString, QString> out;
    auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    out[QStringLiteral("tabs")] = tabs->isTabVisible(1) && tabs->isTabVisible(2) ? QString() : QStringLiteral("hidden");
    for (const char* name : kProbes) {
        auto* w = f.findChild<QWidget*>(QLatin1String(name));
        QStringList look;
        // isHidden() tells whether the control itself was hidden. isVisible() would also depend on
        // its parents and on the window being on the screen, neither of which is the mode's doing.
        if (w->isHidden())
            look << QStringLiteral("hidden");
        // The attribute marks a control disabled by its own setting and not through its parent, so
        // a disabled frame reads off while the controls inside it keep their own look.
        if (w->testAttribute(Qt::WA_ForceDisabled))
            look << QStringLiteral("off");
        if (auto* b = qobject_cast<QPushButton*>(w))
            look << b->text();
        out[QLatin1String(name)] = look.join(QLatin1Char(' '));
    }
    return out;
}

// The changes name the controls that differ from the design in this mode. A control left out must
// look as designed, which is how a leftover of an earlier mode is found.
struct ModeCase {
    int mode;
    std::vector<std::pair<const char*, const char*>> changes; // from the design
};

} // namespace

// Eight modes are presented on six starting states, a new window and one already put in mode 3, 5,
// 6, 7 or 8, and the starting state must make no difference. A mode therefore has to undo what
// another changed: mode 3 disables cmdGenerate, and mode 1 after it expects the button enabled
// again.
TEST_F(DisbursementTest, EachModePresentsTheWindowAsItsMenuItemNeedsFreshOrReopenedFromAnotherMode)
{
    // The design begins with the probes shown and enabled, then receives its hidden controls and
    // button captions. A mode's changes replace whole entries, so an entry for a button has to
    // repeat the caption even when it stays the same: "off Generate", not "off".
    std::map<QString, QString> design;
    for (const char* name : kProbes)
        design[QLatin1String(name)] = QString();
    design[QStringLiteral("tabs")] = QString();
    for (const char* hidden : {"fraGroupType", "fraCard", "fraCheck", "fraReportType", "fraTransType", "Frame10", "chkCheck"})
        design[QLatin1String(hidden)] = QStringLiteral("hidden");
    design[QStringLiteral("cmdViewCard")] = design[QStringLiteral("cmdCheckView")] = QStringLiteral("&View Posted Transaction");
    design[QStringLiteral("cmdView")] = QStringLiteral("&View Report");
    design[QStringLiteral("cmdGenerate")] = design[QStringLiteral("cmdGenerateCheck")] = QStringLiteral("Generate");
    design[QStringLiteral("cmdCardPost")] = QStringLiteral("&Post Card Transaction");
    design[QStringLiteral("cmdPostCheck")] = QStringLiteral("&Post Check Transaction");
    design[QStringLiteral("cmdPost")] = QStringLiteral("&Post Final Report");

    const std::vector<std::pair<const char*, const char*>> bankCopy = {
        {"Frame3", "off"}, {"cmdGenerate", "off Generate"}, {"cmdCardPost", "off &Post Card Transaction"},
        {"cmdPostCheck", "off &Post Check Transaction"}, {"cmdGenerateCheck", "off Generate"}, {"Frame5", "hidden"},
        {"cmdPost", "hidden &Post Final Report"}};
    // Both lists are taken by value, so bankCopy itself stays unchanged. Modes 3 and 4 share it
    // and add the captions in which they differ, Export File and Generate Supporting Copy.
    auto with = [](std::vector<std::pair<const char*, const char*>> base, std::vector<std::pair<const char*, const char*>> more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    const ModeCase cases[] = {
        {1, {{"fraGroupType", ""}, {"optGroupWTax", "off"}}},
        {2, {{"fraCheck", ""}, {"fraCard", ""}, {"fraGroupType", ""}}},
        {3, with(bankCopy, {{"cmdViewCard", "Export File"}, {"cmdCheckView", "Export File"}})},
        {4, with(bankCopy, {{"cmdViewCard", "Generate Supporting Copy"}, {"cmdCheckView", "Generate Supporting Copy"}})},
        {5,
         {{"tabs", "hidden"}, {"optGroupDate", "hidden"}, {"cmdPost", "hidden &Post Final Report"}, {"Label2", "hidden"},
          {"dtpReportDate_1", "hidden"}, {"fraReportType", ""}}},
        {6,
         {{"cmdPost", "hidden &Post Final Report"}, {"fraReportType", ""}, {"tabs", "hidden"}, {"fraTransType", ""},
          {"fraGroupType", ""}, {"optGroupDate", "off"}, {"Frame10", ""}}},
        {7,
         {{"cmdPost", "hidden &Post Final Report"}, {"tabs", "hidden"}, {"chkCheck", ""},
          {"cmdView", "Unpost Transaction"}}},
        {8,
         {{"optAll", "off"}, {"optBank", "off"}, {"optReportOption_2", "off"}, {"tabs", "hidden"}, {"fraTransType", ""},
          {"optGroupDate", "off"}}},
    };
    for (const ModeCase& c : cases) {
        std::map<QString, QString> expected = design;
        for (const auto& [name, look] : c.changes)
            expected[QLatin1String(name)] = QLatin1String(look);
        // Fresh, then over each of the modes that change the most.
        for (int before : {0, 3, 5, 6, 7, 8}) {
            // Drops the loaded window so that the next line gets a new one; otherwise the state
            // left by the previous round would mix with the starting state under test.
            ui::discardForms();
            auto& f = ui::form<frmPerDoctorPerOR>();
            if (before)
                f.presentMode(std::int16_t(before));
            f.presentMode(std::int16_t(c.mode));
            EXPECT_EQ(presentation(f), expected) << "mode " << c.mode << " after mode " << before;
            EXPECT_EQ(f.ReportType(), c.mode);
        }
    }
}

// One window is taken through three modes and then replaced by a new one. Reopening keeps what was
// entered, but a mode still imposes the choices it depends on: local posting moves the copy to
// local, the report option to the one with index 3 and the patient type to in-patient, although
// bank and cash had been clicked before.
TEST_F(DisbursementTest, ReopeningKeepsTheDatesOptionsAndListsAndTheModesSelectWhatTheyNeed)
{
    frmPerDoctorPerOR& f = open("mnuSummary");
    EXPECT_TRUE(desktop.windows.shown.back().modal == false);
    period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    f.cmdGenerate_Click();
    const QStringList card = rows(f, "ctlCard");
    at<QRadioButton>(f, "optCash")->click();
    at<QRadioButton>(f, "optBank")->click();
    at<QLineEdit>(f, "txtDoctorID")->setText(QStringLiteral("TD1"));

    EXPECT_EQ(&open("mnuLocalPosting"), &f) << "the same window, still loaded";
    EXPECT_TRUE(at<QRadioButton>(f, "optLocal")->isChecked());
    EXPECT_TRUE(at<QRadioButton>(f, "optReportOption", 3)->isChecked());
    EXPECT_TRUE(at<QRadioButton>(f, "optInPatient")->isChecked());
    EXPECT_EQ(at<QDateEdit>(f, "dtpReportDate", 2)->date(), QDate(2031, 1, 1));
    EXPECT_EQ(rows(f, "ctlCard"), card);
    EXPECT_EQ(at<QLineEdit>(f, "txtDoctorID")->text(), QStringLiteral("TD1"));

    open("mnuDetails");
    EXPECT_EQ(f.ReportType(), 1);
    EXPECT_TRUE(at<QRadioButton>(f, "optLocal")->isChecked()) << "the choice stays, enabled again";
    EXPECT_TRUE(at<QRadioButton>(f, "optAll")->isEnabled());
    EXPECT_EQ(rows(f, "ctlCard"), card);

    // After Cancel the next command loads the window afresh.
    f.cmdCancel_Click();
    frmPerDoctorPerOR& g = open("mnuDetails");
    EXPECT_NE(&g, &f);
    EXPECT_TRUE(at<QRadioButton>(g, "optAll")->isChecked());
    // 3 February 2031 is the day of the fixture's clock, which also stamps the exported files. A
    // new window starts from that day and not from the period used before.
    EXPECT_EQ(at<QDateEdit>(g, "dtpReportDate", 2)->date(), QDate(2031, 2, 3));
    EXPECT_EQ(rows(g, "ctlCard"), QStringList{QString(13, QLatin1Char('|'))});
    EXPECT_EQ(at<QTabWidget>(g, "SSTab1")->currentIndex(), 0);
    EXPECT_TRUE(f.StartDate().isEmpty());
    for (const QString& e : {g.EndDate(), g.SelectedCollector(), g.Shift(), g.ShiftName()})
        EXPECT_TRUE(e.isEmpty());
}

TEST_F(DisbursementTest, TheCommandsOpenTheirModesModelessAndThePostedTransactionsModally)
{
    // Mode 5 has no row here, because its command opens the window modally and the window has to
    // be looked at from a callback.
    const std::pair<const char*, int> commands[] = {{"mnuDetails", 1}, {"mnuSummary", 2}, {"mnuATM", 3}, {"mnuSupport", 4},
                                                    {"mnuAcct", 6},    {"mnuUnpost", 7},  {"mnuLocalPosting", 8}};
    for (const auto& [command, mode] : commands) {
        frmPerDoctorPerOR& f = open(command);
        EXPECT_EQ(f.ReportType(), mode) << command;
        EXPECT_TRUE(f.isVisible()) << command;
        EXPECT_FALSE(desktop.windows.shown.back().modal) << command;
    }
    int modeShown = 0;
    // The callback is registered before the command, since the mode is read while the modal window
    // is up.
    desktop.windows.whileModal(QStringLiteral("frmPerDoctorPerOR"),
                               [&](QWidget& w) { modeShown = static_cast<frmPerDoctorPerOR&>(w).ReportType(); });
    open("mnuPosted");
    EXPECT_EQ(modeShown, 5);
    EXPECT_TRUE(desktop.windows.shown.back().modal);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

// Generating one list empties the other, so the check list is filled first and its loss can be
// seen once the card list is generated. The test then goes the other way round and ends with a
// period without fees, where the list must still hold one blank row with the current row at 1.
TEST_F(DisbursementTest, GenerateListsThePeriodsCardFeesAndEmptiesTheOtherList)
{
    frmPerDoctorPerOR& f = open("mnuSummary");
    EXPECT_EQ(rows(f, "ctlCard"), QStringList{QString(13, QLatin1Char('|'))}) << "one blank row when loaded";
    const ctlGrid& card = *at<ctlGrid>(f, "ctlCard");
    ASSERT_EQ(card.Cols(), 15);
    // The designed widths, each widened where its heading would be cut ("Net Amount", "Days of
    // Clearing" were): a column is never narrower than designed nor than its heading.
    const QStringList designed = QStringLiteral(
        ":250,Trans. Date:1500,Bank Acct:1500,Doc ID:1000,Doctor Name:3500,Px ID:1000,Px Name:3500,"
        "Amount:1300,WTax %:500,WTax Amt:1300,Card %:1300,Net Amount:1600,Card Date:1500,"
        "Days of Clearing:500,Remarks:1700").split(QLatin1Char(','));
    const auto* view = card.findChild<QTableWidget*>(QStringLiteral("grdGrid"));
    ASSERT_TRUE(view);
    for (int c = 0; c < 15; ++c) {
        const QString heading = designed[c].section(QLatin1Char(':'), 0, 0);
        EXPECT_EQ(card.GetText(0, c), heading);
        EXPECT_GE(card.GetColWidth(c), designed[c].section(QLatin1Char(':'), 1).toInt()) << heading.toStdString();
        // Column 0 of the grid has no counterpart in the table view, whose sections therefore run
        // one behind: grid column 11, the net amount, is section 10.
        if (c > 0) {
            EXPECT_GE(view->horizontalHeader()->sectionSize(c - 1), view->horizontalHeader()->sectionSizeHint(c - 1))
                << heading.toStdString();
        }
    }
    EXPECT_EQ(at<ctlGrid>(f, "ctlCheck")->GetText(0, 10), QStringLiteral("Check %"));

    period(f, 4, QDate(2031, 1, 1), QDate(2031, 1, 31));
    f.cmdGenerateCheck_Click();
    ASSERT_EQ(rows(f, "ctlCheck").size(), 1);
    period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    recorder->clear();
    // The net amount is the amount less the tax and less the card charge, each rounded to
    // centavos. For 333.33 the tax of 10 % is 33.33 and the charge of 3.50 % is 11.67, leaving
    // 288.33. For 1,234,567.50 they are 185,185.12 and 43,209.86, leaving 1,006,172.52.
    f.cmdGenerate_Click();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '01/01/2031', '01/31/2031', 'I'")});
    // 15 % of 1,234,567.50 is 185,185.125: a withholding's half goes to the even centavo.
    EXPECT_EQ(rows(f, "ctlCard"),
              (QStringList{QStringLiteral("01/05/2031|111-222|TD1|ABAD, ANA |T0001|CRUZ, JUAN |1,000.00|10|100.00|3.50|865.00||3|BPI 4111"),
                           QStringLiteral("01/06/2031||TD2|BATO, BEN |T0001|CRUZ, JUAN |1,234,567.50|15|185,185.12|3.50|"
                                          "1,006,172.52||3|BPI 4111"),
                           QStringLiteral("01/07/2031|111-222|TD1|ABAD, ANA |T0001|CRUZ, JUAN |333.33|10|33.33|3.50|288.33||3|BPI 4111")}));
    EXPECT_EQ(card.Row(), 1);
    EXPECT_EQ(rows(f, "ctlCheck"), QStringList{QString(13, QLatin1Char('|'))}) << "the check list is emptied";

    // The check list, with its charge under one per cent; the card list goes back to one blank row.
    f.cmdGenerateCheck_Click();
    // The charge is half a per cent, shown as .50 without a leading zero: 500.00 less 75.00 tax
    // and 2.50 charge leaves 422.50.
    EXPECT_EQ(rows(f, "ctlCheck"),
              QStringList{QStringLiteral("01/08/2031||TD2|BATO, BEN |T0001|CRUZ, JUAN |500.00|15|75.00|.50|422.50||2|BDO CHK77")});
    EXPECT_EQ(rows(f, "ctlCard"), QStringList{QString(13, QLatin1Char('|'))});

    // A period without card fees: one blank row, current row 1.
    period(f, 2, QDate(2031, 2, 1), QDate(2031, 2, 28));
    f.cmdGenerate_Click();
    EXPECT_EQ(rows(f, "ctlCard"), QStringList{QString(13, QLatin1Char('|'))});
    EXPECT_EQ(card.Row(), 1);
    EXPECT_TRUE(messages().isEmpty());
}

// The bank's file and the supporting copy read the posted lines, and their modes cannot generate
// a list: rows another mode listed (the unposted line a posting left) are not shown beside them.
TEST_F(DisbursementTest, TheBankCopyModesShowNoRowsThatAnotherModeListed)
{
    const QString blank(13, QLatin1Char('|'));
    // The number is the index of the tab's first date picker, 2 for the card list and 4 for the
    // check list. It also decides which list is generated and which kind, CD or CH, is looked up
    // as last posted.
    const std::pair<const char*, int> cases[] = {{"mnuATM", 2}, {"mnuSupport", 2}, {"mnuATM", 4}, {"mnuSupport", 4}};
    for (const auto& [command, first] : cases) {
        frmPerDoctorPerOR& f = open("mnuSummary");
        period(f, first, QDate(2031, 1, 1), QDate(2031, 1, 31));
        if (first == 2)
            f.cmdGenerate_Click();
        else
            f.cmdGenerateCheck_Click();
        // Makes sure there were rows to lose; without this the blank lists checked below would
        // prove nothing.
        ASSERT_NE(rows(f, first == 2 ? "ctlCard" : "ctlCheck"), QStringList{blank}) << command;
        open(command);
        EXPECT_EQ(rows(f, "ctlCard"), QStringList{blank}) << command << " over the list of tab " << first;
        EXPECT_EQ(rows(f, "ctlCheck"), QStringList{blank}) << command << " over the list of tab " << first;
        // The tab opens on the period last posted for it (the demo's own), not the one listed.
        const auto posted = doctors::lastPostedPeriod(*conn, first == 2 ? QStringLiteral("CD") : QStringLiteral("CH"),
                                                      QStringLiteral("I"));
        // When no period of this kind has been posted, the expected date is the one the list was
        // generated for.
        EXPECT_EQ(at<QDateEdit>(f, "dtpReportDate", first)->date(), posted ? posted->start : QDate(2031, 1, 1)) << command;
        f.cmdCancel_Click();
    }
}

// The lists' last figure is whole in the window as it opens on a laptop's screen.
TEST_F(DisbursementTest, TheListsShowNetAmountWholeAndTheWindowFitsALaptop)
{
    frmPerDoctorPerOR& f = open("mnuSummary");
    for (const char* list : {"ctlCard", "ctlCheck"}) {
        // A list is measured with its tab in front, and the pending events and the layout are
        // worked off first, because the widths may not be final until then.
        at<QTabWidget>(f, "SSTab1")->setCurrentWidget(at<ctlGrid>(f, list)->parentWidget());
        QCoreApplication::sendPostedEvents();
        f.layout()->activate();
        const auto* view = at<ctlGrid>(f, list)->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
        ASSERT_TRUE(view);
        const QHeaderView* header = view->horizontalHeader();
        ASSERT_EQ(view->horizontalHeaderItem(10)->text(), QStringLiteral("Net Amount"));
        // The right edge of the column is its position plus its width. It has to lie within the
        // viewport, so that the figure can be read without scrolling sideways.
        EXPECT_LE(header->sectionViewportPosition(10) + header->sectionSize(10), view->viewport()->width()) << list;
    }
    EXPECT_LE(f.frameGeometry().width(), 1366);
}

// The other list may be emptied only once a query has succeeded. The failure is set for the very
// next statement, the card query, and the check list has to keep its one row.
TEST_F(DisbursementTest, AFailedListShowsTheServersErrorAndBothListsKeepWhatTheyHeld)
{
    frmPerDoctorPerOR& f = open("mnuSummary");
    period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    period(f, 4, QDate(2031, 1, 1), QDate(2031, 1, 31));
    f.cmdGenerateCheck_Click();
    const QStringList check = rows(f, "ctlCheck");
    ASSERT_EQ(check.size(), 1);
    conn->failAt = conn->sent + 1;
    f.cmdGenerate_Click();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.shown[0].text.startsWith(QStringLiteral("The card disbursements could not be listed.")));
    EXPECT_TRUE(desktop.boxes.shown[0].text.contains(QStringLiteral("failed on purpose")));
    EXPECT_EQ(rows(f, "ctlCheck"), check);
}

// Exclusion works on the grid alone: a row is removed, or blanked when it is the last, and the fee
// table keeps its count. Both buttons are covered, cmdOption3 for the card list and cmdExcude for
// the check list.
TEST_F(DisbursementTest, ExcludingAsksThenRemovesARowOrBlanksTheLastAndWritesNothing)
{
    const int marks = db.count(QStringLiteral("Billing..tbVelkFeeDisbursement"));
    frmPerDoctorPerOR& f = open("mnuSummary");
    ctlGrid& card = *at<ctlGrid>(f, "ctlCard");
    const QString blank(13, QLatin1Char('|'));
    auto generate = [&] {
        period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
        f.cmdGenerate_Click();
    };
    generate();
    const QStringList all = rows(f, "ctlCard");
    ASSERT_EQ(all.size(), 3);
    struct Case {
        const char* what;
        int row;
        ui::Answer answer;
        QStringList left;
    };
    const Case cases[] = {
        {"a middle row", 2, ui::Answer::Yes, {all[0], all[2]}},
        {"the first row", 1, ui::Answer::Yes, {all[1], all[2]}},
        {"the last row is blanked and stays", 3, ui::Answer::Yes, {all[0], all[1], blank}},
        {"No keeps the row", 2, ui::Answer::No, all},
    };
    // The list is generated afresh for each case because an exclusion changes it, and the row
    // numbers and expected rows refer to the full list of three. The single box per round shows
    // that the question is asked once.
    for (const Case& c : cases) {
        generate();
        desktop.boxes.shown.clear();
        card.SetRow(c.row);
        desktop.boxes.answer(c.answer);
        f.cmdOption3_Click();
        ASSERT_EQ(desktop.boxes.shown.size(), 1u) << c.what;
        EXPECT_EQ(desktop.boxes.shown[0].text, QStringLiteral("Do you really wish to delete row?"));
        EXPECT_EQ(desktop.boxes.shown[0].title, QStringLiteral("Warning!"));
        EXPECT_EQ(rows(f, "ctlCard"), c.left) << c.what;
    }

    // An empty list asks and blanks its one row again.
    desktop.boxes.shown.clear();
    period(f, 4, QDate(2031, 3, 1), QDate(2031, 3, 31));
    f.cmdGenerateCheck_Click();
    desktop.boxes.answer(ui::Answer::Yes);
    f.cmdExcude_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Do you really wish to delete row?")});
    EXPECT_EQ(rows(f, "ctlCheck"), QStringList{blank});
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkFeeDisbursement")), marks) << "nothing is written";
}

// Escape is sent to the button that was clicked last and to the window itself. No statement may
// follow: generating again would bring the excluded row back, and the two rows that are left show
// that it did not happen. The window must also stay open and loaded.
TEST_F(DisbursementTest, EscapeOnTheCardTabLeavesBothListsAndTheUsersExclusionsAsTheyWere)
{
    frmPerDoctorPerOR& f = open("mnuSummary");
    auto* tabs = at<QTabWidget>(f, "SSTab1");
    tabs->setCurrentIndex(1);
    period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    QTest::mouseClick(at<QPushButton>(f, "cmdGenerate"), Qt::LeftButton);
    at<ctlGrid>(f, "ctlCard")->SetRow(2);
    desktop.boxes.answer(ui::Answer::Yes);
    QTest::mouseClick(at<QPushButton>(f, "cmdOption3"), Qt::LeftButton);
    const QStringList excluded = rows(f, "ctlCard");
    ASSERT_EQ(excluded.size(), 2);
    recorder->clear();
    for (QWidget* target : {static_cast<QWidget*>(at<QPushButton>(f, "cmdOption3")), static_cast<QWidget*>(&f)})
        QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_TRUE(sent().isEmpty()) << sent().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(f, "ctlCard"), excluded);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isLoaded());
}

// Posting a local copy shows no lists to lose: Escape is "&Cancel" there, asking first when a
// doctor's code was typed.
TEST_F(DisbursementTest, EscapeInTheLocalCopyPostingClosesAsCancelDoes)
{
    struct Case {
        const char* typed;
        ui::Answer answer;
        bool asked, closes;
    };
    // Without a typed code the window closes and asks nothing, so the answer in that row is not
    // used. With a code the answer decides: No keeps the window and Yes closes it.
    const Case cases[] = {{"", ui::Answer::Yes, false, true}, {"D1", ui::Answer::No, true, false}, {"D1", ui::Answer::Yes, true, true}};
    for (const Case& c : cases) {
        frmPerDoctorPerOR& f = open("mnuLocalPosting");
        // Keyboard focus needs an active window, and the code is typed through key events so that
        // it arrives the way a user's input does.
        QApplication::setActiveWindow(&f);
        auto* doctor = at<QLineEdit>(f, "txtDoctorID");
        doctor->setFocus();
        QTest::keyClicks(doctor, QLatin1String(c.typed));
        desktop.boxes.shown.clear();
        if (c.asked)
            desktop.boxes.answer(c.answer);
        QTest::keyClick(doctor, Qt::Key_Escape);
        EXPECT_EQ(messages(), c.asked ? QStringList{QStringLiteral("Are you sure you want to exit w/o saving?")} : QStringList())
            << c.typed;
        EXPECT_EQ(!f.isLoaded(), c.closes) << c.typed;
        // The round answered with No leaves the window loaded. It is unloaded here so that the
        // typed code does not reach the next round.
        if (f.isLoaded())
            f.unload();
    }
}

// Enter has two meanings in this window: in a date picker it moves the focus on, and in the doctor
// code it starts the look-up. The fixture's search notes what it was asked and answers with the
// doctor in pick, or with none when pick is empty, so both outcomes can be set up in advance.
TEST_F(DisbursementTest, EnterInADatePickerMovesOnAndInTheDoctorCodeLooksTheDoctorUp)
{
    frmPerDoctorPerOR& f = open("mnuDetails");
    auto* from = at<QDateEdit>(f, "dtpReportDate", 0);
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), from);

    auto* code = at<QLineEdit>(f, "txtDoctorID");
    auto* name = at<QLineEdit>(f, "txtDoctorName");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("ab"));
    EXPECT_EQ(code->text(), QStringLiteral("ab")) << "other keys pass unchanged";
    EXPECT_TRUE(search.asked.isEmpty());
    search.pick = suite::clsDoctorRecord{QStringLiteral("TD1"), QStringLiteral("ABAD"), QStringLiteral("ANA")};
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(search.asked, QStringList{QStringLiteral("ab:1")});
    EXPECT_TRUE(search.SearchMode());
    EXPECT_EQ(code->text(), QStringLiteral("TD1"));
    EXPECT_EQ(name->text(), QStringLiteral("DR. ABAD, ANA"));

    search.pick.reset();
    // The X goes into a field that still holds TD1, and the look-up now has no doctor to return.
    // The key is the keypad's Enter this time, which has to work as Return does.
    QTest::keyClicks(code, QStringLiteral("X"));
    QTest::keyClick(code, Qt::Key_Enter);
    EXPECT_EQ(code->text(), QString()) << "a code the look-up does not resolve empties both";
    EXPECT_EQ(name->text(), QString());

    // "All Doctors" empties the code and the name.
    code->setText(QStringLiteral("TD2"));
    name->setText(QStringLiteral("DR. BATO, BEN"));
    QTest::mouseClick(at<QRadioButton>(f, "optReportOption", 2), Qt::LeftButton);
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(name->text().isEmpty());
}

// Two controls follow the patient type by different rules. The check box is disabled for cash
// patients and enabled again for out-patients. The transaction frame is hidden for both and comes
// back for in-patients in mode 6, but not in mode 1, so the mode has to be consulted on a click as
// well.
TEST_F(DisbursementTest, PatientTypeClicksSwitchTheCheckBoxAndTheTransactionTypeFrame)
{
    frmPerDoctorPerOR& f = open("mnuAcct");
    auto* check = at<QCheckBox>(f, "chkCheck");
    auto* trans = at<QGroupBox>(f, "fraTransType");
    at<QRadioButton>(f, "optCash")->click();
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(trans->isHidden());
    at<QRadioButton>(f, "optOutPatient")->click();
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(trans->isHidden());
    at<QRadioButton>(f, "optInPatient")->click();
    EXPECT_FALSE(trans->isHidden()) << "in mode 6 the in-patients choose a transaction type";
    open("mnuDetails");
    // AR is chosen first so that going back to in-patients is a change of selection in this mode
    // too.
    at<QRadioButton>(f, "optAR")->click();
    at<QRadioButton>(f, "optInPatient")->click();
    EXPECT_TRUE(trans->isHidden()) << "not in other modes";
}

TEST_F(DisbursementTest, TheLocalCopyWithoutADoctorsCodeAsksForItAndOpensNoReport)
{
    frmPerDoctorPerOR& f = open("mnuLocalPosting");
    at<QPushButton>(f, "cmdView")->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter the doctor's code.")});
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(ModVELK::CurrentReport(), nullptr);
    // The window is asked for its focus widget rather than the application, because it names the
    // child holding the focus within the window even when the window is not the active one.
    EXPECT_EQ(f.focusWidget(), at<QLineEdit>(f, "txtDoctorID"));
}

// The order is question, export, message, viewer. The file is named after the layout without its
// extension, then the clock's time: 3 February 2031, 14:05:09 becomes 2031.02.03.14.05.09.
TEST_F(DisbursementTest, TheDetailsAreExportedUnderTheReportsNameAndTheTimeThenShownInTheModalViewer)
{
    frmPerDoctorPerOR& f = open("mnuDetails");
    period(f, 0, QDate(2031, 1, 1), QDate(2031, 1, 31));
    // Has to be set up before the click, because the viewer is modal and is already over when the
    // click returns.
    watchViewer();
    desktop.boxes.answer(ui::Answer::Yes);
    at<QPushButton>(f, "cmdView")->click();
    ASSERT_EQ(desktop.boxes.shown.size(), 2u) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(desktop.boxes.shown[0].text, QStringLiteral("Do you wish to export the report?"));
    EXPECT_EQ(desktop.boxes.shown[0].title, QStringLiteral("Export Report to Disk"));
    const QString written = QDir(profile.filePath(QStringLiteral("My Documents")))
                                .filePath(QStringLiteral("rptDoctorsReportDetails.2031.02.03.14.05.09.xlsx"));
    EXPECT_EQ(desktop.boxes.shown[1].text, QStringLiteral("Report was successfully exported to ") + written);
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(captions, QStringList{QStringLiteral("P. S. Disbursements")});
    ASSERT_EQ(viewed.size(), 1);
    // The values are joined with bars in the order of their positions. The empty place after the
    // dates is the doctor code, and 3 is the code for both copies. The user's name follows the
    // address and is passed over by comparing the start and the end separately.
    EXPECT_TRUE(viewed[0].startsWith(QStringLiteral("01/01/2031|01/31/2031||Korvane Medical Center|3|12 Rizal Street|")))
        << viewed[0].toStdString();
    EXPECT_TRUE(viewed[0].endsWith(QStringLiteral("|W| - BOTH BANK & LOCAL|I|IN-PATIENT TRANSACTIONS (CASH)")))
        << viewed[0].toStdString();
    EXPECT_TRUE(desktop.windows.shown.back().modal);
}

// With USERPROFILE empty the export needs another folder, so HOME is pointed at a temporary
// directory that holds Documents. The expected path is taken from app::exportFolder() and must not
// lie under the profile used by the other tests.
TEST_F(DisbursementTest, WithoutAProfileTheSummaryGoesToTheDocumentsFolderAndOutsideKTVNothingIsAsked)
{
    qputenv("USERPROFILE", QByteArray());
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    frmPerDoctorPerOR& f = open("mnuSummary");
    watchViewer();
    desktop.boxes.answer(ui::Answer::Yes);
    at<QPushButton>(f, "cmdView")->click();
    ASSERT_EQ(desktop.boxes.shown.size(), 2u) << messages().join(QLatin1Char('\n')).toStdString();
    const QString written =
        QDir(app::exportFolder()).filePath(QStringLiteral("rptDoctorsReport.2031.02.03.14.05.09.xlsx"));
    EXPECT_FALSE(written.contains(profile.path()));
    EXPECT_EQ(desktop.boxes.shown[1].text, QStringLiteral("Report was successfully exported to ") + written);
    EXPECT_EQ(captions.size(), 1);

    // Answering No still shows the report; outside KTV the question is not asked at all.
    desktop.boxes.shown.clear();
    // The watch is set again before each view, while the captions add up over the test: one, two,
    // then three viewers. The last count shows that the report still opens when no question is
    // asked.
    watchViewer();
    desktop.boxes.answer(ui::Answer::No);
    at<QPushButton>(f, "cmdView")->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Do you wish to export the report?")});
    EXPECT_EQ(captions.size(), 2);
    ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
    desktop.boxes.shown.clear();
    watchViewer();
    at<QPushButton>(f, "cmdView")->click();
    EXPECT_TRUE(desktop.boxes.shown.empty());
    EXPECT_EQ(captions.size(), 3);
}

// The report path is an empty folder, so none of the three views can find its layout. The listed
// card rows must survive the failures.
TEST_F(DisbursementTest, AReportFileThatCannotBeOpenedShowsItsErrorAndNoViewer)
{
    QTemporaryDir empty;
    ModVELK::ReportPath = QDir::toNativeSeparators(empty.path());
    frmPerDoctorPerOR& f = open("mnuSummary");
    period(f, 2, QDate(2031, 1, 1), QDate(2031, 1, 31));
    f.cmdGenerate_Click();
    const QStringList card = rows(f, "ctlCard");
    for (const char* view : {"cmdView", "cmdViewCard", "cmdCheckView"}) {
        desktop.boxes.shown.clear();
        at<QPushButton>(f, view)->click();
        // A single box means that the error comes instead of the export question: a report that
        // cannot be opened is not offered for export.
        ASSERT_EQ(desktop.boxes.shown.size(), 1u) << view;
        EXPECT_TRUE(desktop.boxes.shown[0].text.startsWith(QStringLiteral("The disbursement report could not be shown.\n\n")))
            << desktop.boxes.shown[0].text.toStdString();
    }
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(rows(f, "ctlCard"), card);
}

// The client name decides whether the report question is asked: the card summary asks it under one
// name and not under the other. The check view has a question of its own, about the file, and asks
// it even under the name for which the card summary asks nothing.
TEST_F(DisbursementTest, EachViewOpensItsLayoutWithItsValuesAndOnlyItsOwnExportQuestion)
{
    struct Case {
        const char* site;
        const char* command;
        const char* button;
        const char* question; // "" when none is asked
        const char* file;     // the layout, as the export names it
        const char* values;   // positions 2 and 4 onwards (after the period and before the user)
    };
    const Case cases[] = {
        {"DEMO", "mnuDetails", "cmdCheckView", "Do you want to export the file?", "rptDoctorsReportDetails_Check",
         "|3|12 Rizal Street|W|BOTH BANK & LOCAL|I"},
        {"KTV", "mnuSummary", "cmdViewCard", "Do you wish to export the report?", "rptDoctorsReport_Card",
         "|3|12 Rizal Street|W|I|BOTH BANK & LOCAL|IN-PATIENT TRANSACTIONS (CARD)"},
        {"DEMO", "mnuSummary", "cmdViewCard", "", "rptDoctorsReport_Card",
         "|3|12 Rizal Street|W|I|BOTH BANK & LOCAL|IN-PATIENT TRANSACTIONS (CARD)"},
        {"KTV", "mnuAcct", "cmdView", "Do you wish to export the report?", "rptDoctorsReport_AR_POSTED",
         "|3|12 Rizal Street|W||I|CC|IN-PATIENT TRANSACTION - CASH"},
        {"KTV", "mnuLocalPosting", "cmdView", "Do you wish to export the report?", "rptDoctorsReportDetailsPayroll",
         "TD1|1|12 Rizal Street|| - LOCAL COPY|I|IN-PATIENT TRANSACTIONS (CASH)"},
    };
    for (const Case& c : cases) {
        ModVELK::HospitalInfo.ClientName = QLatin1String(c.site);
        desktop.boxes.shown.clear();
        captions.clear();
        viewed.clear();
        frmPerDoctorPerOR& f = open(c.command);
        // The window is not cancelled between the cases, so the code is set or emptied in each
        // round; among these views the local copy is the one that needs it.
        at<QLineEdit>(f, "txtDoctorID")->setText(qstrcmp(c.command, "mnuLocalPosting") == 0 ? QStringLiteral("TD1") : QString());
        desktop.clock.advance(1);
        // Read after the clock has moved and before the click, since the export takes its stamp
        // from the same clock.
        const QString stamp = desktop.clock.current.toString(QStringLiteral("yyyy.MM.dd.hh.mm.ss"));
        watchViewer();
        if (*c.question)
            desktop.boxes.answer(ui::Answer::Yes);
        at<QPushButton>(f, c.button)->click();
        const QString what = QLatin1String(c.command) + QLatin1Char(' ') + QLatin1String(c.button) + QLatin1Char(' ') + QLatin1String(c.site);
        ASSERT_EQ(captions, QStringList{QStringLiteral("P. S. Disbursements")}) << what.toStdString() << messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(viewed.size(), 1);
        QStringList values = viewed[0].split(QLatin1Char('|'));
        // The higher index is removed first: taking out position 3 first would move the user's
        // name from 6 to 5. Dropping the two dates then puts the doctor code in front. The local
        // copy's row comes down to TD1, 1, the address, an empty tax criterion and its three
        // texts.
        values.removeAt(6);     // the user's name
        values.removeAt(3);     // the hospital's name
        values = values.mid(2); // the period
        EXPECT_EQ(values.join(QLatin1Char('|')), QLatin1String(c.values)) << what.toStdString();
        if (!*c.question) {
            EXPECT_TRUE(desktop.boxes.shown.empty()) << what.toStdString();
            continue;
        }
        ASSERT_EQ(desktop.boxes.shown.size(), 2u) << what.toStdString();
        EXPECT_EQ(desktop.boxes.shown[0].text, QLatin1String(c.question)) << what.toStdString();
        const QString written = QDir(profile.filePath(QStringLiteral("My Documents")))
                                    .filePath(QLatin1String(c.file) + QLatin1Char('.') + stamp + QStringLiteral(".xlsx"));
        EXPECT_EQ(desktop.boxes.shown[1].text, QStringLiteral("Report was successfully exported to ") + written) << what.toStdString();
        EXPECT_TRUE(QFileInfo::exists(written)) << what.toStdString();
    }
}

// A group of option buttons takes one place in the walk, at its chosen button, so optInPatient is
// followed by the first date picker and not by the other patient types.
TEST_F(DisbursementTest, TabWalksEachTabInReadingOrderThroughEveryGroupOfOptions)
{
    frmPerDoctorPerOR& f = open("mnuSummary");
    QApplication::setActiveWindow(&f);
    // Notes the focused control before sending Tab, so the first name is the starting control and
    // ten steps check nine moves. When nothing has the focus it notes (none) and sends the key to
    // the start, not to a null pointer.
    auto walk = [&](QWidget* from, int steps) {
        from->setFocus();
        QStringList seen;
        for (int i = 0; i < steps; ++i) {
            QWidget* w = QApplication::focusWidget();
            seen << (w ? w->objectName() : QStringLiteral("(none)"));
            QTest::keyClick(w ? w : from, Qt::Key_Tab);
        }
        return seen;
    };
    EXPECT_EQ(walk(at<QRadioButton>(f, "optInPatient"), 10),
              (QStringList{"optInPatient", "dtpReportDate_0", "dtpReportDate_1", "optReportOption_2", "txtDoctorID", "optAll",
                           "optCashNone", "cmdView", "cmdPost", "cmdCancel"}));
    at<QTabWidget>(f, "SSTab1")->setCurrentIndex(1);
    EXPECT_EQ(walk(at<QRadioButton>(f, "optInPatientCard"), 6),
              (QStringList{"optInPatientCard", "dtpReportDate_2", "dtpReportDate_3", "optCardAll", "Option1", "cmdGenerate"}));
}

} // namespace disbtest
