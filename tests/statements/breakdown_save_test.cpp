/*
 * Checks what a breakdown save sends to the server, what it asks first and what is left stored
 * when it fails, then the menu commands that open the breakdown windows. BreakdownSave is driven
 * first without a window, from hand-made entries, with the recorder and the message boxes showing
 * the outcome. Later tests save through the real windows and reopen them to read the values back.
 * The menu tests replace global summary routines and command registrations, which their fixture
 * puts back or clears afterwards.
 */
#include "breakdown_fixture.h"
#include "app/commands.h"
#include "app/report_output.h"
#include "statements/breakdown_menus.h"
#include "statements/hmo_package_options.h"
#include "ledger/ledger_commands.h"
#include "statements/register_commands.h"
#include "statements_fixture.h"
#include "statements/statement_of_account.h"
#include "statements/summary_format.h"
#include <QAction>
#include <array>

using namespace breakdowntest;
using statements::BreakdownEntries;
using statements::BreakdownKind;
using statements::BreakdownSave;
using statements::breakdownVariant;

namespace {

// The rows of the fixture's admission as the by-group window holds them after a load and an
// entry of 1,500 on room and board.
BreakdownEntries entries(const QString& doctor, const QString& feeShare = QStringLiteral("300.00"))
{
    // The totals agree with the rows: shares 1,500 + 300 = 1,800 and the fee's 300 make 2,100,
    // while excesses 400 + 400 = 800 and the fee's 350 make 1,150. A different feeShare changes
    // that one cell and leaves the totals and the fee's excess as they are.
    BreakdownEntries e;
    e.primaryAccount = QStringLiteral("H003");
    e.hmoAmount = QStringLiteral("2,100.00");
    e.primaryHB = QStringLiteral("1,800.00");
    e.primaryPF = QStringLiteral("300.00");
    e.excess = QStringLiteral("1,150.00");
    e.secondaryHB = QStringLiteral("800.00");
    e.secondaryPF = QStringLiteral("350.00");
    // The cells run: code, item, description, amount, PHIC, share, excess, discount, side, a C or
    // F mark, payment, group, second HMO's share. The rows with an empty code, two group rows and
    // the spare row, must not be sent.
    e.hospital = {
        {"", "", "ROOM AND BOARD", "2,000.00", "", "0.00", "1,900.00", "", "", "", "", "1", ""},
        {"RB", "", ">>ROOM AND BOARD", "2000.00", "", "1,500.00", "400.00", "100.00", "D", "C", "", "1", ""},
        {"", "", "LAB/X-RAY/OTHERS", "1,000.00", "200.00", "300.00", "400.00", "", "", "", "", "3", ""},
        {"LB", "", ">>LAB>>ORATORY", "1000.00", "200.00", "300.00", "400.00", "100.00", "D", "C", "", "3", ""},
        {"", "", "", "", "", "", "", "", "", "", "", "", ""},
    };
    // The apostrophe in the name is there to test quoting in the SQL text.
    e.fees = {{"MD", doctor, "DR. O'NEIL", "1000.00", "200.00", feeShare, "350.00", "100.00", "P", "F", "50.00", "", ""}};
    return e;
}

// The procedure each statement calls, in order.
template <class List> QStringList procedures(const List& texts)
{
    // "Billing..sp_BILLING_ClearPxHMO '399201'" becomes "sp_BILLING_ClearPxHMO": the part after
    // the first "..", up to the first space. Dropping the database name also makes "Billing" and
    // "BILLING" compare alike, and texts that call no procedure are passed over.
    QStringList out;
    for (const QString& t : texts)
        if (t.contains(QLatin1String("..sp_")))
            out << t.section(QLatin1String(".."), 1).section(QLatin1Char(' '), 0, 0);
    return out;
}

} // namespace

// Adds to the breakdown fixture a way to run a save without a window.
class BreakdownSaveTest : public BreakdownTest {
protected:
    // Supplies the two callbacks a window would: one ticks the box and offers the patient's own
    // number as the secondary account, the other hands over the entries. Both refer to the same
    // local copy, so what the first changes is seen by the second, and the caller's entries stay
    // as they were.
    BreakdownSave::Outcome save(BreakdownSave& s, BreakdownEntries e)
    {
        // Leaves in the recorder just the statements of this save.
        recorder->clear();
        return s.save(*conn, [&] {
            e.boxTicked = true;
            if (e.secondaryAccount.isEmpty())
                e.secondaryAccount = hospNum;
        }, [&] { return e; });
    }
};

TEST_F(BreakdownSaveTest, TheStatementsOfASaveWithItsSplit)
{
    // Calls statements() directly, so the texts are checked without running them; the second
    // argument says whether the split is included.
    BreakdownSave s(breakdownVariant(BreakdownKind::Partition), QStringLiteral("399201"), QStringLiteral("DEMO"));
    BreakdownEntries e = entries(doctorA);
    e.boxTicked = true;
    e.secondaryAccount = QStringLiteral("H001");
    // The clear must come first, or it would wipe the rows just saved. Cells are cleaned on the
    // way: "1,500.00" loses its separator, an empty PHIC becomes 0.00, an empty payment 0, and
    // both ">>" marks in ">>LAB>>ORATORY" go. In the split, 2100 and 1150 are the totals of the
    // two accounts, 1800 and 800 their hospital parts, 300 and 350 their fee parts.
    EXPECT_EQ(s.statements(e, true),
              (QStringList{
                  "Billing..sp_BILLING_ClearPxHMO '399201'",
                  "BILLING..sp_BILLING_SaveHMO '399201','RB','','ROOM AND BOARD','2000.00','0.00','1500.00','400.00','100.00','D','C','0','1'",
                  "BILLING..sp_BILLING_SaveHMO '399201','LB','','LABORATORY','1000.00','200.00','300.00','400.00','100.00','D','C','0','3'",
                  "Billing..sp_VELK_MultipleCompany '399201','H003','H001','','','','',2100,1150,0,0,0,0,'DEMO',1800,800,0,0,0,0,300,350,0,0,0,0",
                  QStringLiteral("BILLING..sp_BILLING_SaveHMO '399201','MD','%1','DR. O''NEIL','1000.00','200.00','300.00','350.00','100.00','P','F','50.00'").arg(doctorA),
                  QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees '399201','%1','H001','H003',350,'DEMO'").arg(doctorA),
              }));
    // A share above the fee leaves nothing to hand to the secondary account.
    BreakdownEntries over = e;
    // The amount handed over is the fee's excess cell, 350 above, so changing that cell alone is
    // enough for this case.
    over.fees.front().excess = QStringLiteral("-500.00");
    EXPECT_EQ(procedures(s.statements(over, true)).count(QStringLiteral("sp_VELK_UpdateAccountProfessionalFees")), 0);
    // The same rows through the per-line and the two-HMO saves.
    BreakdownSave perItem(breakdownVariant(BreakdownKind::PerItem), QStringLiteral("399201"), QStringLiteral("DEMO"));
    // Three detailed calls, for RB, LB and the fee, stand between the two clears and the summary,
    // which must come last because it is built from the detailed rows. The box is ticked and an
    // account is set, yet no split is sent, since the argument is false.
    EXPECT_EQ(procedures(perItem.statements(e, false)),
              (QStringList{"sp_BILLING_ClearPxHMO_PerItem", "sp_BILLING_ClearPxHMO", "sp_BILLING_SaveHMO_Detailed",
                           "sp_BILLING_SaveHMO_Detailed", "sp_BILLING_SaveHMO_Detailed", "sp_BILLING_SaveHMO_Summary"}));
    // Index 2 is the first share, after the two clears. The by-group save sends '1' as the last
    // argument for the same row.
    EXPECT_TRUE(perItem.statements(e, false)[2].endsWith(QLatin1String("'D','C','0',''"))) << "no group per line";
    BreakdownSave ver2(breakdownVariant(BreakdownKind::Ver2), QStringLiteral("399201"), QStringLiteral("DEMO"));
    // The in-costs go out as bare numbers, so "1,000" has to lose its separator: left in, the
    // comma would split it into two arguments.
    e.primaryInCost = QStringLiteral("1,000");
    e.secondaryInCost = QStringLiteral("50.50");
    e.fees.front().hmo2 = QStringLiteral("25");
    const QStringList v2 = ver2.statements(e, false);
    // Index 1 is room and board, after the single clear. Its empty second share is sent as 0.00,
    // followed by both accounts and both in-costs.
    EXPECT_TRUE(v2[1].endsWith(QLatin1String("'D','C','0','1','0.00','H003','H001',1000,50.5"))) << v2[1].toStdString();
    // The fee has no group, but an empty '' still holds that place, so that the second share of
    // 25.00 stays in its own position.
    EXPECT_TRUE(v2[3].endsWith(QLatin1String("'P','F','50.00','','25.00','H003','H001',1000,50.5"))) << v2[3].toStdString();
}

TEST_F(BreakdownSaveTest, QuestionsAndSplitDecideWhatIsSent)
{
    // Without a split the three share calls are RB, LB and the doctor's fee.
    const QStringList shares{"sp_BILLING_ClearPxHMO", "sp_BILLING_SaveHMO", "sp_BILLING_SaveHMO", "sp_BILLING_SaveHMO"};
    // The split goes in between the hospital shares and the fee, and the fee's hand-over to the
    // secondary account follows the fee's own row.
    const QStringList withSplit{"sp_BILLING_ClearPxHMO", "sp_BILLING_SaveHMO", "sp_BILLING_SaveHMO", "sp_VELK_MultipleCompany",
                                "sp_BILLING_SaveHMO", "sp_VELK_UpdateAccountProfessionalFees"};
    const QString companies = QStringLiteral("Does the patient belongs to multiple companies?");
    const QString partition = QStringLiteral("Do you want to directly partition the allocated amounts?");
    // The rules covered: with no stored split, an unticked box brings the companies question, and
    // a ticked box or a Yes brings the partition question. With a stored split nothing is asked,
    // and the split is sent again if the box is ticked and the split differs from the stored one.
    const struct {
        const char* what;
        bool stored;         // a split stored for the admission
        bool ticked;         // "Multiple Company" ticked at the save
        const char* changed; // the stored split differs in: "", "account", "hb"
        std::vector<ui::Answer> answers;
        QStringList questions, sent;
    } cases[] = {
        {"no split, No", false, false, "", {ui::Answer::No}, {companies, "Data successfully saved!"}, shares},
        {"no split, Yes and Yes", false, false, "", {ui::Answer::Yes, ui::Answer::Yes},
         {companies, partition, "Data successfully saved!"}, withSplit},
        {"no split, Yes and No", false, false, "", {ui::Answer::Yes, ui::Answer::No},
         {companies, partition, "Data successfully saved!"}, shares},
        {"no split, ticked, Yes", false, true, "", {ui::Answer::Yes}, {partition, "Data successfully saved!"}, withSplit},
        {"stored split unchanged", true, true, "", {}, {"Data successfully saved!"}, shares},
        {"stored split, new account", true, true, "account", {}, {"Data successfully saved!"}, withSplit},
        {"stored split, same total, new division", true, true, "hb", {}, {"Data successfully saved!"}, withSplit},
        {"stored split, box cleared", true, false, "account", {}, {"Data successfully saved!"}, shares},
    };
    for (const auto& c : cases) {
        BreakdownSave s(breakdownVariant(BreakdownKind::Partition), QStringLiteral("399201"), QStringLiteral("DEMO"));
        BreakdownEntries e = entries(doctorA);
        e.boxTicked = c.ticked;
        // Left empty in the cases without a tick or stored split, so that a Yes has to get the
        // account from the save helper's callback.
        e.secondaryAccount = c.ticked || c.stored ? QStringLiteral("H001") : QString();
        // The stored split is filled from the same entries, so it matches them except for the one
        // value that the case changes.
        if (c.stored) {
            s.hasStoredSplit = true;
            s.stored.account1 = QString::fromLatin1(c.changed) == QLatin1String("account") ? QStringLiteral("H002") : QStringLiteral("H001");
            s.stored.account1Amount = ModAR::ToCurrency(e.excess);
            // 900 against the entry's 800 while account1Amount stays at 1,150: comparing totals
            // alone would miss the new division.
            s.stored.hospBill1 = ModAR::ToCurrency(QString::fromLatin1(c.changed) == QLatin1String("hb") ? QStringLiteral("900") : e.secondaryHB);
            s.stored.profFee1 = ModAR::ToCurrency(e.secondaryPF);
            s.stored.primaryAmount = ModAR::ToCurrency(e.hmoAmount);
            s.stored.hospitalBillPrimary = ModAR::ToCurrency(e.primaryHB);
            s.stored.profFeePrimary = ModAR::ToCurrency(e.primaryPF);
        }
        // Answers are queued in the order of the questions, before the save runs.
        for (ui::Answer a : c.answers)
            desktop.boxes.answer(a);
        desktop.boxes.shown.clear();
        EXPECT_EQ(save(s, e), BreakdownSave::Outcome::Saved) << c.what;
        // The texts include the closing message, so a question too many or too few fails the
        // comparison.
        EXPECT_EQ(desktop.boxes.texts(), c.questions) << c.what;
        EXPECT_EQ(procedures(recorder->texts()), c.sent) << c.what;
    }
    // Only the latest answer decides: a Yes of a failed save is not kept for the next.
    BreakdownSave s(breakdownVariant(BreakdownKind::Partition), QStringLiteral("399201"), QStringLiteral("DEMO"));
    BreakdownEntries e = entries(doctorA);
    e.boxTicked = true;
    e.secondaryAccount = QStringLiteral("H001");
    // Names a statement by its beginning, here the doctor's fee. It comes after the split, so the
    // first save fails with its Yes already acted on.
    conn->refused = QStringList{QStringLiteral("BILLING..sp_BILLING_SaveHMO '399201','MD'")};
    desktop.boxes.answer(ui::Answer::Yes);
    EXPECT_EQ(save(s, e), BreakdownSave::Outcome::Failed);
    conn->refused.clear();
    // The same BreakdownSave object is used again. The box is still ticked, so the partition
    // question returns, and its No must leave the three shares without a split.
    desktop.boxes.answer(ui::Answer::No);
    EXPECT_EQ(save(s, e), BreakdownSave::Outcome::Saved);
    EXPECT_EQ(procedures(recorder->texts()), shares);
}

TEST_F(BreakdownSaveTest, RefusedSavesLeaveTheStoredSharesAsTheyWere)
{
    // The two stored shares of 300 add up to 600. The sum is checked together with the row count,
    // since either alone could stay the same while rows change.
    const auto stored = [&] {
        return db.scalar(QStringLiteral("Select sum(Amount) from Billing..tbBillHMOCharges where IDNum = '399201'")).text();
    };
    const QString before = stored();
    // The first two cases fail on the entries themselves, the last two on a statement the
    // connection refuses. A refusal must undo what went before it: the clear and the RB share in
    // the third case, and the shares and the split in the fourth.
    const struct {
        const char* what;
        bool ticked;
        QString account, feeShare, refused, message;
    } cases[] = {
        {"no secondary account", true, "", "300.00", "", "Please indicate the secondary account of the patient."},
        {"letters in a fee share", false, "", "abc", "", "The share of DR. O'NEIL is not an amount: \"abc\"."},
        {"a share refused midway", false, "", "300.00", "BILLING..sp_BILLING_SaveHMO '399201','LB'",
         "There was an error in saving the data!\n\nThe statement failed on purpose."},
        {"the fee account refused", true, "H001", "300.00", "Billing..sp_VELK_UpdateAccountProfessionalFees",
         "There was an error in saving the data!\n\nThe statement failed on purpose."},
    };
    for (const auto& c : cases) {
        BreakdownSave s(breakdownVariant(BreakdownKind::Partition), QStringLiteral("399201"), QStringLiteral("DEMO"));
        // It also keeps the first case honest: a Yes would let the helper's callback fill in an
        // account, and the message about the missing one could not appear.
        s.hasStoredSplit = true; // no questions
        BreakdownEntries e = entries(doctorA, c.feeShare);
        e.boxTicked = c.ticked;
        e.secondaryAccount = c.account;
        conn->refused = c.refused.isEmpty() ? QStringList() : QStringList{c.refused};
        desktop.boxes.shown.clear();
        // Compares against Saved, not against one kind of failure, because the cases stop at
        // different stages.
        EXPECT_NE(save(s, e), BreakdownSave::Outcome::Saved) << c.what;
        EXPECT_EQ(desktop.boxes.texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(stored(), before) << c.what;
        EXPECT_EQ(shareRows(), 2) << c.what;
        // Matters most in the last case, where the split is sent before the refused statement: it
        // must not outlive the failure.
        EXPECT_TRUE(db.scalar(QStringLiteral("Select IDNum from Billing..tbVelkMultipleCompanyMaster where IDNum = '399201'")).isNull())
            << c.what;
        // A transaction left open would carry over into the next save on this connection.
        EXPECT_FALSE(conn->inTransaction()) << c.what;
    }
    conn->refused.clear();
}

TEST_F(BreakdownSaveTest, SavedFromTheWindowAndReadBack)
{
    // The primary has paid 350.00 of the doctor's fee: it keeps at least that much of the fee, so
    // that the other account is billed no more than the 650.00 still owed.
    server(QStringLiteral("Update Billing..tbBillHMOCharges Set Amount = 350 Where IDNum = '399201' and RevenueID = 'MD'"));
    // With 350 stored, the fee's excess is 1,000 - 50 - 100 - 200 - 350 = 300, which is what the
    // other account is handed.
    open<statements::frmSOABreakDownPartition>([&](statements::frmSOABreakDownPartition& f) {
        enter(f, true, 2, 5, QStringLiteral("1,500.00"));
        // Ticking the box first skips the question about multiple companies, so a single answer is
        // queued below.
        f.chkMultipleCompany->setChecked(true);
        f.txtAccount->setText(QStringLiteral("H001"));
        ASSERT_TRUE(f.txtAccount_Validate());
        desktop.boxes.answer(ui::Answer::Yes); // partition directly
        f.optOptions_Click(0);
        // Takes the last text because the partition question was shown before it.
        EXPECT_EQ(desktop.boxes.texts().last(), "Data successfully saved!");
    });
    // The split is written in two places: the company master row and the patient's isMultiple
    // mark.
    EXPECT_EQ(db.scalar(QStringLiteral("Select Account1 from Billing..tbVelkMultipleCompanyMaster where IDNum = '399201'")).text(), "H001");
    EXPECT_TRUE(db.scalar(QStringLiteral("Select isMultiple from Patient_Data..tbPatient where IDNum = '399201'")).toBool());
    // A second window on the same admission shows that the values come from the database. The
    // total of 1,800 is the saved 1,500 plus the LB share of 300, which was loaded and saved again
    // unchanged.
    open<statements::frmSOABreakDownPartition>([&](statements::frmSOABreakDownPartition& f) {
        EXPECT_EQ(f.grdHospCharges->GetText(2, 5), "1500.00");
        EXPECT_TRUE(f.chkMultipleCompany->isChecked());
        EXPECT_EQ(f.txtAccount->text(), "H001");
        EXPECT_EQ(f.txtCompany->text(), "VAILUA HEALTH PLAN INC.");
        EXPECT_EQ(f.txtPrimaryHB->text(), "1,800.00");
        // The flag that silences the questions is set by the load when the admission has a split.
        EXPECT_TRUE(f.save().hasStoredSplit);
        desktop.boxes.shown.clear();
        f.optOptions_Click(0);
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data successfully saved!"}) << "no question with a stored split";
    });
}

// ---- the statement window's menus ----------------------------------------------------------

class BreakdownMenuTest : public BreakdownTest {
protected:
    // Commands are registered globally, so whatever an earlier test left is cleared before the
    // breakdown's own are added.
    BreakdownMenuTest()
    {
        app::commands::clear();
        statements::registerBreakdownCommands();
    }
    // The tests put lambdas into these global routines that refer to their own local variables.
    // Replacing them here keeps a later call from reaching variables that no longer exist.
    ~BreakdownMenuTest() override
    {
        statements::summaryRoutines().LoadSummaryColumns = nullptr;
        statements::summaryRoutines().LoadSummaryHMO2 = nullptr;
        statements::summaryRoutines().ShowSummary = [](const QString& caption) { ModVELK::ShowReport(false, caption, false, true); };
        app::commands::clear();
    }
    // Prepares the statement window for the fixture's admission as the menu commands expect to
    // find it. The account and company are set after load() so that it cannot overwrite them, and
    // they are padded with spaces to show what is trimmed on the way to the breakdown.
    statements::frmStatementOfAccountOptions& statement()
    {
        auto& f = ui::form<statements::frmStatementOfAccountOptions>();
        f.AdmissionNumber = QStringLiteral("399201");
        f.HospNum = hospNum;
        f.load();
        f.Header.AdmissionAccount = QStringLiteral("  H003 ");
        f.Header.AdmissionCompany = QStringLiteral("  THE HMO  ");
        return f;
    }
};

TEST_F(BreakdownMenuTest, FormatTicks)
{
    // The three formats behave like radio buttons, and tabularSummary() is true for the first one
    // alone.
    auto& f = statement();
    const std::array items{f.findChild<QAction*>(QStringLiteral("mnuFormat1")), f.findChild<QAction*>(QStringLiteral("mnuFormat2")),
                           f.findChild<QAction*>(QStringLiteral("mnuFormat3"))};
    for (QAction* a : items)
        ASSERT_NE(a, nullptr);
    // Format 1 is clicked twice in a row on purpose: the second click unticks it in Qt, and the
    // handler has to tick it again.
    for (int click : {3, 1, 1, 2}) {
        items[click - 1]->trigger(); // Qt flips the tick first, as a click does
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(items[i]->isChecked(), i == click - 1) << click;
        EXPECT_EQ(statements::tabularSummary(&f), click == 1);
    }
}

TEST_F(BreakdownMenuTest, TheBreakdownItemsPerSite)
{
    // The site decides what "Departmental" opens: the by-group window at DEMO, the two-HMO window
    // followed by the summaries at TARQ. "Itemized" opens the per-item window at both and runs no
    // summary.
    const struct {
        const char* site;
        const char* item;
        const char* window;
        bool hmo2;
        QStringList after;
    } cases[] = {
        {"DEMO", "mnuItemized", "frmSOABreakdownPerItem", false, {}},
        {"TARQ", "mnuItemized", "frmSOABreakdownPerItem", false, {}},
        {"DEMO", "mnuDepartmental", "frmSOABreakDownPartition", false, {}},
        {"TARQ", "mnuDepartmental", "frmSOABreakDownPartitionVer2", false, {"columns Y", "shown", "hmo2 Y"}},
        {"TARQ", "mnuDepartmental", "frmSOABreakDownPartitionVer2", true, {"columns Y", "shown", "hmo2 Y", "shown"}},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.site) + " " + c.item + (c.hmo2 ? " with a second HMO" : "");
        ModVELK::HospitalInfo.ClientName = QLatin1String(c.site);
        auto& f = statement();
        QStringList calls;
        // The summary routines are replaced by ones that note their calls, so that the order can
        // be compared: columns are loaded, the summary is shown, and then the second HMO is looked
        // at.
        statements::summaryRoutines().LoadSummaryColumns = [&](QWidget* w, bool complete) {
            EXPECT_EQ(w, &f);
            calls << QStringLiteral("columns ") + (complete ? "Y" : "N");
        };
        statements::summaryRoutines().LoadSummaryHMO2 = [&](QWidget*, bool complete) {
            calls << QStringLiteral("hmo2 ") + (complete ? "Y" : "N");
            // As arranged here, the second HMO's routine does its own showing, which is why a
            // second "shown" follows only in the last case.
            if (c.hmo2)
                statements::summaryRoutines().ShowSummary(QStringLiteral("Summarized Statement Of Accounts"));
        };
        statements::summaryRoutines().ShowSummary = [&](const QString& caption) {
            EXPECT_EQ(caption, "Summarized Statement Of Accounts");
            calls << QStringLiteral("shown");
        };
        desktop.windows.whileModal(QLatin1String(c.window), [&](QWidget& w) {
            auto& b = static_cast<statements::frmSOABreakDown&>(w);
            EXPECT_EQ(b.AdmissionNumber, "399201") << what;
            EXPECT_EQ(b.AccountNum, "H003") << what;
            // The account loses the spaces on both sides, the company name just the leading ones.
            EXPECT_EQ(b.AccountName, "THE HMO  ") << what;
            b.optOptions_Click(1); // cancelled: the summaries follow all the same at TARQ
        });
        // The command runs the whole chain, modal window included, before it returns, so the
        // script above had to be set first and the calls can be compared right after.
        app::commands::run(QStringLiteral("frmStatementOfAccountOptions.") + QLatin1String(c.item));
        EXPECT_EQ(calls, c.after) << what;
        f.unload();
    }
}

// "HMO - Detailed" splits the bill in the per-item window first: the statements' commands set
// its call point to open that window for the admission's own account.
TEST_F(BreakdownMenuTest, TheDetailedHMOOptionOpensThePerItemBreakdown)
{
    // Registering the commands must have filled this call point; calling it empty would throw.
    ASSERT_TRUE(statements::perItemBreakdown());
    // The expectations inside the script run only if the window opens, so the flag makes sure that
    // they were reached.
    bool opened = false;
    desktop.windows.whileModal(QStringLiteral("frmSOABreakdownPerItem"), [&](QWidget& w) {
        auto& b = static_cast<statements::frmSOABreakDown&>(w);
        opened = true;
        EXPECT_EQ(b.AdmissionNumber, "399201");
        EXPECT_EQ(b.HospNumber, hospNum);
        EXPECT_EQ(b.AccountNum, "H003");
        EXPECT_EQ(b.AccountName, "THE HMO  ");
        b.optOptions_Click(1);
    });
    // The arguments are the admission, the hospital number, the account and the company name. The
    // last two are padded as in the statement window and must be trimmed the same way.
    statements::perItemBreakdown()({QStringLiteral("399201"), hospNum, QStringLiteral("  H003 "), QStringLiteral("  THE HMO  ")});
    EXPECT_TRUE(opened);
}

// With the statements' own commands registered, TARQ's "Departmental" chain prepares the
// summary rows on the server and shows the tabular summary, then the second HMO's statement
// only when a second HMO is stored.
TEST_F(BreakdownMenuTest, AtTarqTheDepartmentalChainRunsTheRealSummaries)
{
    // Drops the fixture's breakdown-only registration so that the full set is registered once, on
    // empty command tables.
    app::commands::clear();
    ledger::commands::clear();
    statements::registerCommands();
    ModVELK::HospitalInfo.ClientName = QStringLiteral("TARQ");
    // The tabular setting is put both in the program's copy of the hospital information and in the
    // database row, so the two agree whichever is read.
    ModVELK::HospitalInfo.isHMOTabular = true;
    server(QStringLiteral("Update Patient_Data..tbHospitalInfo set isHMOTabular = 1"));
    ModVELK::ReportPath = QDir::toNativeSeparators(statementstest::sourceReports());
    // The pass without a second HMO has to come first, because the row inserted for the second
    // pass stays stored.
    for (const bool second : {false, true}) {
        if (second)
            server(QStringLiteral("Insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, Amount, SecondaryAmount, DrCr, "
                                  "PrimaryAccount, SecondaryAccount) values ('399201', 'RB', '', 0, 100, 'D', 'H003', 'H001')"));
        auto& f = statement();
        QStringList shown;
        // Only the showing is replaced here; the loading routines are those that
        // registerCommands() put in place.
        statements::summaryRoutines().ShowSummary = [&](const QString& caption) { shown << caption; };
        // The breakdown is cancelled, and the summaries are still expected afterwards.
        desktop.windows.whileModal(QStringLiteral("frmSOABreakDownPartitionVer2"),
                                   [&](QWidget& w) { static_cast<statements::frmSOABreakDown&>(w).optOptions_Click(1); });
        app::commands::run(QStringLiteral("frmStatementOfAccountOptions.mnuDepartmental"));
        EXPECT_EQ(shown.size(), second ? 2 : 1) << second;
        EXPECT_TRUE(desktop.boxes.texts().isEmpty()) << desktop.boxes.texts().join('|').toStdString();
        // The rows marked Complete = 'Y' show that the summary was prepared on the server and not
        // merely announced. They are checked in both passes.
        EXPECT_GT(db.scalar(QStringLiteral("Select count(*) from Billing..tbVelkSOASummary where IDNum = '399201' "
                                           "and Complete = 'Y'"))
                      .toInt(),
                  0)
            << second;
        f.unload();
    }
    // The base fixture's destructor clears the app commands; the report and the ledger's commands
    // are released here.
    ModVELK::ReleaseReport();
    ledger::commands::clear();
}

TEST_F(BreakdownSaveTest, TheTwoHMOWindowKeepsItsSecondHMOAndInCosts)
{
    open<statements::frmSOABreakDownPartitionVer2>([&](statements::frmSOABreakDownPartitionVer2& f) {
        f.chkMultipleCompany->setChecked(true);
        EXPECT_EQ(f.txtAccount->text(), "") << "the two-HMO window offers no personal account";
        f.txtAccount->setText(QStringLiteral("H001"));
        ASSERT_TRUE(f.txtAccount_Validate());
        // Column 6 is the second HMO's share in this window, open now that H001 has been accepted.
        // Row 2 is room and board.
        enter(f, true, 2, 6, QStringLiteral("250.00"));
        f.txtPrimaryIncremental->setText(QStringLiteral("100"));
        f.txtSecondIncremental->setText(QStringLiteral("50.5"));
        desktop.boxes.shown.clear();
        f.optOptions_Click(0);
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data successfully saved!"}) << "no question in the two-HMO window";
    });
    open<statements::frmSOABreakDownPartitionVer2>([&](statements::frmSOABreakDownPartitionVer2& f) {
        // Everything is read back from the share rows: the box, the account and both in-costs, the
        // latter without added decimals. Here the secondary's hospital figure is the sum of its
        // own shares, 250.00, and not the balance that the primary leaves.
        EXPECT_TRUE(f.chkMultipleCompany->isChecked());
        EXPECT_EQ(f.txtAccount->text(), "H001");
        EXPECT_EQ(f.txtPrimaryIncremental->text(), "100");
        EXPECT_EQ(f.txtSecondIncremental->text(), "50.5");
        EXPECT_EQ(f.txtTotalIncremental->text(), "150.50");
        EXPECT_EQ(f.grdHospCharges->GetText(2, 6), "250.00");
        EXPECT_EQ(f.txtSecondaryHB->text(), "250.00");
        f.optOptions_Click(1);
    });
    EXPECT_TRUE(db.scalar(QStringLiteral("Select IDNum from Billing..tbVelkMultipleCompanyMaster where IDNum = '399201'")).isNull())
        << "the two-HMO window keeps no split among companies";
}

TEST_F(BreakdownSaveTest, ThePerItemSaveStoresItemsAndTheirSummary)
{
    // Rows 2 and 3 are items L1 and L2, and column 7 is the share. The one answer, No, is for the
    // question about multiple companies.
    open<statements::frmSOABreakdownPerItem>([&](statements::frmSOABreakdownPerItem& f) {
        enter(f, true, 2, 7, QStringLiteral("100.00"));
        enter(f, true, 3, 7, QStringLiteral("50.25"));
        desktop.boxes.answer(ui::Answer::No);
        f.optOptions_Click(0);
    });
    // 100.00 + 50.25: the summary of the two items takes the place of the 300 that the fixture
    // stored for LB.
    EXPECT_EQ(db.scalar(QStringLiteral("Select Amount from Billing..tbBillHMOCharges where IDNum = '399201' and RevenueID = 'LB'")).text(),
              "150.25");
    // The reopened window reads the shares per item again, so L2 keeps its own 50.25 and the
    // hospital total is the sum of both.
    open<statements::frmSOABreakdownPerItem>([&](statements::frmSOABreakdownPerItem& f) {
        EXPECT_EQ(f.grdHospCharges->GetText(3, 7), "50.25");
        EXPECT_EQ(f.txtPrimaryHB->text(), "150.25");
        f.optOptions_Click(1);
    });
}
