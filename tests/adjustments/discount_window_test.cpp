// The discount window and its save against the small demo hospital: a fresh receivable
// admission with a room, a laboratory line and one doctor's fee, and the demo's discount types.
#include "adjustments/discount_computation.h"
#include "adjustments/discount_posting.h"
#include "../app/report_fixture.h"
#include "adjustments/register_commands.h"
#include "app/commands.h"
#include "app/report_output.h"
#include "app/report_viewers.h"
#include "ledger/ledger_fixture.h"
#include "controls/ctl_grid.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QDir>

namespace disctest {

// Each test gets a new fixture object, so the constructor's admission and three charge lines are
// the starting point of all the cases. The hospital's lines come to 1,500.50 and the doctor's fee
// to 2,000, and most expected figures below follow from those two sums. Tests drive the window by
// calling its handlers inside a script given to open(), then read the posted result from the
// database.
class DiscountWindowTest : public ledgertest::LedgerTest {
protected:
    DiscountWindowTest()
    {
        // Taking the lowest key of each table gives the fixture a patient and a doctor that exist
        // in the demo data without fixing their numbers here.
        hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
        doctor = db.scalar(QStringLiteral("Select min(DoctorID) from Build_File..tbCoDoctor")).text();
        server(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                              "values ('399301', '%1', '2026-02-01 08:00:00', '2026-02-05 14:00:00', '%1')")
                   .arg(hospNum));
        server(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus) values ('399301', '%1', '%1', 0)")
                   .arg(hospNum));
        // The D lines are the hospital's charges, 1,000 + 500.50. The P line is the fee, and its
        // ItemID holds the doctor's id, which the first save test expects again on the FD discount
        // line.
        line("RB", "", "D", "1000");
        line("LB", "", "D", "500.50");
        line("MD", doctor, "P", "2000");
        // Tests that look at recorded statements must not find the setup among them.
        recorder->clear();
    }

    void server(const QString& sql) { db.server().execute(sql); }
    void line(const char* code, const QString& item, const char* side, const char* amount)
    {
        server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Quantity, "
                              "Amount, DrCr, AccountNum, TransDate) values ('I', '399301', '%1', '%2', '%3', 1, %4, '%5', '%1', "
                              "'2026-02-05 12:00:00')")
                   .arg(hospNum, QLatin1String(code), item, QLatin1String(amount), QLatin1String(side)));
    }

    // showModal returns only when the window is done, so the script is registered first and runs
    // while the window is up. A failed ASSERT in a script leaves only the script; the test goes on
    // after open() returns.
    void open(const std::function<void(adjustments::frmDiscountComputation&)>& script)
    {
        auto& f = ui::form<adjustments::frmDiscountComputation>();
        // These are the window's inputs and have to be in place before it is shown. The patient
        // number serves as the account too, because the setup stored it in both columns.
        f.IDNum = QStringLiteral("399301");
        f.HospNum = hospNum;
        f.RoomNo = QStringLiteral("R101");
        f.Account = hospNum;
        f.LastName = QStringLiteral("CRUZ");
        desktop.windows.whileModal(QStringLiteral("frmDiscountComputation"),
                                   [&](QWidget& w) { script(static_cast<adjustments::frmDiscountComputation&>(w)); });
        f.showModal();
    }
    static void choose(adjustments::frmDiscountComputation& f, const char* code)
    {
        // The code is matched against the start of the item's text. With no match the selection
        // stays as it was, and with several the last one wins.
        auto* list = f.control<QComboBox>(QStringLiteral("cmbDiscount"));
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i).startsWith(QLatin1String(code)))
                list->setCurrentIndex(i);
    }
    static QString box(adjustments::frmDiscountComputation& f, const char* name)
    {
        // The boxes show grouped text with two decimals, such as "3,500.50", while net() gives the
        // database's own text, where the same kind of amount reads "300.1".
        return f.control<QLineEdit>(QLatin1String(name))->text();
    }
    static bool enabled(adjustments::frmDiscountComputation& f, const char* name)
    {
        return f.control<QPushButton>(QLatin1String(name))->isEnabled();
    }
    // Go, a flat rate typed into the box as the arrows would leave it, Compute.
    static void compute(adjustments::frmDiscountComputation& f, const char* code, const char* rate = "10")
    {
        // The handlers are called directly, so a disabled button does not hold them back; a test
        // that cares about the button's state asks enabled() for it. The rate goes in after Go and
        // before Compute, which works with what the box then holds.
        choose(f, code);
        f.cmdGo_Click();
        f.control<QLineEdit>(QStringLiteral("txtRate"))->setText(QLatin1String(rate));
        f.cmdCompute_Click();
    }
    // The net of the type's lines on the admission, and of its doctors' discount lines.
    QString net(const char* code)
    {
        // Amounts are summed with their sign, so a posting and its reversal cancel out: 150.05 -
        // 150.05 + 300.10 gives 300.1. With no lines at all isnull makes the result "0" instead of
        // a null.
        return db.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkTransactions Where IDNum = '399301' "
                                        "And RevenueID = '%1'")
                             .arg(QLatin1String(code)))
            .text();
    }
    // The last control number drawn. A save that goes through moves it on by one, and a refused or
    // failed save must leave it alone.
    QString counter() { return db.scalar(QStringLiteral("Select ControlNum From Billing..tbVelkLastNumber")).text(); }
    QStringList messages() const
    {
        // The texts come in the order the boxes were shown. The list grows over the whole test
        // unless desktop.boxes.shown is cleared.
        QStringList out;
        for (const auto& m : desktop.boxes.shown)
            out << m.text;
        return out;
    }

    QString hospNum, doctor;
};

// Follows one save from computation to stored rows: what the boxes show, which statements are sent
// and in what order, and how the ledger lines agree with the detail rows.
TEST_F(DiscountWindowTest, AFlatRateSaveLowersTheBalanceAndItsDetailsAddUpToItsLines)
{
    open([&](adjustments::frmDiscountComputation& f) {
        EXPECT_FALSE(enabled(f, "cmdSaveDiscount"));
        compute(f, "OD");
        // The charges box includes the fee, 1,500.50 + 2,000, while the discount box after Compute
        // covers the hospital's lines only.
        EXPECT_EQ(box(f, "txtCharges"), QStringLiteral("3,500.50"));
        EXPECT_EQ(box(f, "txtDiscount"), QStringLiteral("150.05")); // 10 % of 1,500.50; the doctor's 200 apart
        // Grid rows count from one and row 1 is the group's heading, so the first line that can be
        // edited is row 2.
        ASSERT_TRUE(f.chooseCell(2, adjustments::dcDiscount));   // the room's line
        EXPECT_TRUE(f.enterCell(QStringLiteral("90")));
        // 90 typed over the room's 100, plus the laboratory's 50.05.
        EXPECT_EQ(box(f, "txtDiscount"), QStringLiteral("140.05"));
        EXPECT_TRUE(enabled(f, "cmdSaveDiscount"));
        // Clearing here makes the save's BEGIN the first recorded statement, so the positions
        // checked below hold.
        recorder->clear();
        f.cmdSaveDiscount_Click();
        EXPECT_FALSE(enabled(f, "cmdSaveDiscount"));
    });
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Discount Successfully Saved!")}));
    // The discount standing of the type is read again, then the number is drawn and read back,
    // all inside the save's transaction.
    const std::vector<QString> sent = recorder->texts();
    // The checks below index up to sent[4], so a shorter list has to stop the test here.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent[0], QStringLiteral("BEGIN TRANSACTION"));
    EXPECT_EQ(sent[1], QStringLiteral("Billing..sp_Billing_SearchComputedDiscount '399301','OD'"));
    EXPECT_EQ(sent[2], QStringLiteral("Billing..sp_BILLING_GetNewControlNum"));
    EXPECT_EQ(sent[3], QStringLiteral("Select ControlNum from Billing..tbVelkLastNumber"));
    EXPECT_EQ(sent[4], QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails '399301','OD'"));
    EXPECT_EQ(sent.back(), QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_EQ(net("OD"), QStringLiteral("140.05"));
    // The doctor's 10 % of 2,000 is posted under FD with his id as the item, not inside the OD
    // line.
    EXPECT_EQ(net("FD"), QStringLiteral("200"));
    EXPECT_EQ(db.scalar(QStringLiteral("Select ItemID From Billing..tbVelkTransactions Where IDNum = '399301' And RevenueID = 'FD'")).text(),
              doctor);
    // The stored details come to the type's line and the doctors' lines together.
    EXPECT_EQ(db.scalar(QStringLiteral("Select sum(Discount) From Billing..tbVelkDiscountDetails Where IDNum = '399301'")).text(),
              QStringLiteral("340.05"));
}

// A line's discount typed in its cell counts when Save is pressed by its shortcut from the cell.
TEST_F(DiscountWindowTest, ADiscountTypedInItsCellCountsWhenSaveIsPressedFromIt)
{
    // The entry box can take the keyboard focus only in an active window, so the window is
    // activated and waited for before anything is typed.
    open([&](adjustments::frmDiscountComputation& f) {
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        compute(f, "OD");
        ctlGrid& g = *f.control<ctlGrid>(QStringLiteral("grdSeniorDiscount"));
        g.setFocus();
        g.SetRow(2); // the room's line
        g.SetCol(adjustments::dcDiscount);
        // The steps go through the grid's own editor instead of enterCell, because the point is an
        // entry that has been typed and not yet taken over by the grid.
        g.ShowEntry();
        QLineEdit* entry = g.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isVisible());
        // Selecting the old text makes the typed 90 replace it instead of being added to it.
        entry->selectAll();
        QTest::keyClicks(entry, QStringLiteral("90"));
        // The focus must still be in the cell, or the entry could already have been taken over by
        // losing it. click() does not move the focus, just as a shortcut does not, so the save
        // itself has to pick up the pending 90.
        ASSERT_EQ(QApplication::focusWidget(), entry);
        f.control<QPushButton>(QStringLiteral("cmdSaveDiscount"))->click();
    });
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Discount Successfully Saved!")}));
    EXPECT_EQ(net("OD"), QStringLiteral("140.05"));
}

// Saving a type again takes back its earlier lines and posts new ones, so the net is the second
// discount alone and not the sum of both.
TEST_F(DiscountWindowTest, ASecondSaveOfATypeLeavesOneNetDiscountAndGoShowsIt)
{
    // The number the first save will draw; the second save then gets first + 1.
    const qint64 first = counter().toLongLong() + 1;
    open([&](adjustments::frmDiscountComputation& f) {
        compute(f, "OD");
        f.cmdSaveDiscount_Click();
        choose(f, "OD");
        f.cmdGo_Click();
        // After Go this box shows what already stands under the chosen type, here the first save's
        // 10 %.
        EXPECT_EQ(box(f, "txtTotalSenior"), QStringLiteral("150.05"));
        EXPECT_TRUE(enabled(f, "cmdReprintDiscount"));
        f.control<QLineEdit>(QStringLiteral("txtRate"))->setText(QStringLiteral("20"));
        f.cmdCompute_Click();
        f.cmdSaveDiscount_Click();
    });
    // 20 % of the full 1,500.50. The type's own earlier 150.05 does not lower the base, since it
    // is reversed by the same save.
    EXPECT_EQ(net("OD"), QStringLiteral("300.1"));
    EXPECT_EQ(net("FD"), QStringLiteral("400")) << "the first save's doctor's line goes back with it";
    db::Recordset saved = db.connection().open(QStringLiteral("Billing..sp_Billing_SearchComputedDiscount '399301','OD'"));
    ASSERT_FALSE(saved.eof());
    // The search must find the second save's line under its own number, and the details kept under
    // the first number must be gone.
    EXPECT_EQ(saved["RefNum"].text(), QStringLiteral("D%1").arg(first + 1));
    // Compared as currency, because the text of the amount may lack its trailing zero.
    EXPECT_EQ(saved["Amount"].toCurrency(), db::Value(QStringLiteral("300.10")).toCurrency());
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkDiscountDetails"), QStringLiteral("IDNum = '399301' And ControlNum = 'D%1'").arg(first)), 0);
}

// Go on a type with nothing saved must also wipe the standing amount left from the type shown
// before. If the 150.05 of OD stayed loaded, the DC save could take it back.
TEST_F(DiscountWindowTest, GoFindingNothingOfItsTypeNeverReversesAnotherType)
{
    open([&](adjustments::frmDiscountComputation& f) {
        compute(f, "OD");
        f.cmdSaveDiscount_Click();
        choose(f, "OD");
        f.cmdGo_Click();
        EXPECT_EQ(box(f, "txtTotalSenior"), QStringLiteral("150.05"));
        compute(f, "DC"); // nothing saved under this type
        EXPECT_EQ(box(f, "txtTotalSenior"), QStringLiteral("0.00"));
        f.cmdSaveDiscount_Click();
    });
    EXPECT_EQ(net("OD"), QStringLiteral("150.05"));
    // The second type is computed on what the first left of each line: 10 % of 1,350.45.
    EXPECT_EQ(net("DC"), QStringLiteral("135.04"));
}

// Save and Print are called through their handlers although their buttons are disabled, so the
// guard has to lie in the handlers and not only in the buttons.
TEST_F(DiscountWindowTest, ASaveWithoutAComputationPostsNothing)
{
    open([&](adjustments::frmDiscountComputation& f) {
        compute(f, "OD");
        f.cmdSaveDiscount_Click();
        // Drops the first, valid save from the record; a control number drawn after this point
        // would mean that one of the empty saves got through.
        recorder->clear();
        f.cmdSaveDiscount_Click(); // after a save
        f.cmdPrintDiscount_Click();
        compute(f, "OD");
        f.cmdCancelDiscount_Click();
        f.cmdSaveDiscount_Click(); // after Cancel
        EXPECT_FALSE(enabled(f, "cmdSaveDiscount"));
        EXPECT_FALSE(enabled(f, "cmdPrintDiscount"));
    });
    EXPECT_TRUE(sent(QStringLiteral("Billing..sp_BILLING_GetNewControlNum")).isEmpty());
    // Still the one discount of the first save. The second computation was cancelled before it
    // could be posted.
    EXPECT_EQ(net("OD"), QStringLiteral("150.05"));
}

// Escape and the close box leave through Cancel, whose click only clears the computation: with a
// discount computed and not saved they ask first, before anything is cleared, so No keeps the
// computation as it stands and Yes clears it as Cancel does and closes. A clicked Cancel still
// clears with no question, and what it leaves closes at once.
TEST_F(DiscountWindowTest, LeavingWithAnUnsavedDiscountAsksBeforeItIsCleared)
{
    // Both ways out run through the same steps. The boxes are cleared at the start of each round
    // so that the counts of 1 and 2 hold for Escape and for the close box alike.
    const QString question = QStringLiteral("Are you sure you want to exit w/o saving?");
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Escape");
        desktop.boxes.shown.clear();
        open([&](adjustments::frmDiscountComputation& f) {
            QApplication::setActiveWindow(&f);
            // Sends the way out that belongs to this round. The answer has to be set before each
            // call, because the question is asked and answered inside it.
            const auto leave = [&] {
                if (closeBox)
                    f.close();
                else
                    QTest::keyClick(&f, Qt::Key_Escape);
            };
            compute(f, "OD");
            const QString computed = box(f, "txtDiscount");
            // There must be something to lose, or the window would close with no question and the
            // checks on No would prove nothing.
            ASSERT_NE(computed, QStringLiteral("0.00"));
            desktop.boxes.answer(ui::Answer::No);
            leave();
            ASSERT_EQ(messages(), QStringList{question});
            EXPECT_TRUE(f.isLoaded()) << "No keeps the window";
            EXPECT_EQ(box(f, "txtDiscount"), computed) << "and the computation";
            EXPECT_TRUE(enabled(f, "cmdSaveDiscount"));

            // Clicked, Cancel clears and stays; the window it leaves closes at once.
            f.control<QPushButton>(QStringLiteral("cmdCancelDiscount"))->click();
            EXPECT_EQ(messages().size(), 1) << "a click asks nothing";
            EXPECT_TRUE(f.isLoaded());
            EXPECT_EQ(box(f, "txtDiscount"), QStringLiteral("0.00"));
            EXPECT_FALSE(enabled(f, "cmdSaveDiscount"));

            // Cancel has just cleared the computation, so a new one is needed before the Yes case
            // can ask again.
            compute(f, "OD");
            desktop.boxes.answer(ui::Answer::Yes);
            leave();
            EXPECT_EQ(messages().size(), 2);
            EXPECT_FALSE(f.isLoaded()) << "Yes closes";
            // The form object can still be read after it has closed, which lets the test see that
            // the computation was cleared and not just hidden.
            EXPECT_EQ(box(f, "txtDiscount"), QStringLiteral("0.00")) << "cleared as Cancel clears";
        });
        open([&](adjustments::frmDiscountComputation& f) {
            QApplication::setActiveWindow(&f);
            choose(f, "OD");
            f.cmdGo_Click(); // what Go reads is no work of the clerk's
            // close() returns a bool and keyClick nothing, so the cast gives both arms of the
            // conditional the same type.
            closeBox ? void(f.close()) : QTest::keyClick(&f, Qt::Key_Escape);
            EXPECT_FALSE(f.isLoaded()) << "nothing computed: it closes at once";
        });
        // Still the two questions from the first window of this round; the second window asked
        // none.
        EXPECT_EQ(messages().size(), 2);
    }
    EXPECT_EQ(net("OD"), QStringLiteral("0"));
}

// Makes the save fail at its first statement, then at its second, and so on, and checks after each
// failure that nothing was kept. The loop needs no fixed number of statements, so it still covers
// the save when a step is added.
TEST_F(DiscountWindowTest, AFailingStatementLeavesNothingAndTheCounterAsItWas)
{
    const QString before = counter();
    int statements = 0;
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        desktop.boxes.shown.clear();
        open([&](adjustments::frmDiscountComputation& f) {
            compute(f, "OD");
            // The count restarts after compute(), so that failAt counts the save's own statements
            // and not those of Go and Compute.
            conn->sent = 0;
            conn->failAt = failAt;
            f.cmdSaveDiscount_Click();
            statements = conn->sent;
            // Switched off at once, so the fault cannot hit a statement sent after the save.
            conn->failAt = 0;
            if (failAt <= statements) { // the window keeps its computation for another try
                EXPECT_EQ(box(f, "txtDiscount"), QStringLiteral("150.05"));
            }
        });
        // When failAt passes the number of statements sent, no fault was met and the save went
        // through. With seven statements that is the eighth round, and its posting is what the
        // last check finds.
        if (failAt > statements)
            break;
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.shown[0].title, QStringLiteral("Error"));
        // The control number is drawn inside the transaction, so a rollback gives it back as well.
        EXPECT_EQ(counter(), before);
        EXPECT_EQ(net("OD"), QStringLiteral("0"));
        EXPECT_EQ(net("FD"), QStringLiteral("0"));
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkDiscountDetails"), QStringLiteral("IDNum = '399301'")), 0);
    }
    EXPECT_GE(statements, 6); // draw, read, delete, two details, the doctor's line, the type's line
    EXPECT_EQ(net("OD"), QStringLiteral("150.05"));
}

// Goes through the refusals one after another in one window; the list of messages at the end shows
// which of them speak and which are silent.
TEST_F(DiscountWindowTest, BadInputIsRefusedWithItsMessageAndChangesNothing)
{
    open([&](adjustments::frmDiscountComputation& f) {
        f.cmdCompute_Click(); // no type
        compute(f, "OD");
        // A copy of the grid after Compute, for proving that the refused entries left no trace in
        // it.
        const adjustments::DiscountRows rows = f.rows();
        f.control<QLineEdit>(QStringLiteral("txtRate"))->setText(QStringLiteral("100"));
        // 100 is the upper limit itself and is kept; only the step above it is refused with a
        // message.
        f.cmdRate_Up();
        EXPECT_EQ(box(f, "txtRate"), QStringLiteral("100"));
        EXPECT_FALSE(f.chooseCell(1, adjustments::dcDiscount)); // the group's heading
        ASSERT_TRUE(f.chooseCell(2, adjustments::dcPhic));
        EXPECT_FALSE(f.enterCell(QStringLiteral("-1")));
        // Text that is no number is refused without a message, which is why only three messages
        // are expected below.
        EXPECT_FALSE(f.enterCell(QStringLiteral("x")));
        EXPECT_EQ(f.rows(), rows);
        // The last line: the editor goes to the empty row after it and hides.
        const int last = int(f.rows().size()) - 1;
        ASSERT_TRUE(f.chooseCell(last, adjustments::dcDiscount));
        EXPECT_TRUE(f.enterCell(QStringLiteral("100")));
        EXPECT_EQ(f.editRow(), 0);
        f.cmdCancelDiscount_Click();
    });
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Please select discount type."),
                                       QStringLiteral("Discount rate cannot be greater than 100 Percent."),
                                       QStringLiteral("Negative Amount is not allowed.")}));
    EXPECT_EQ(desktop.boxes.shown[0].title, QStringLiteral("Important"));
    EXPECT_EQ(net("OD"), QStringLiteral("0"));
}

// The flag stored with the admission decides first; only when it is null does the age count, and
// that is the age on the day of admission.
TEST_F(DiscountWindowTest, TheSeniorTestTakesTheAdmissionsFlagBeforeTheAge)
{
    // A patient of 36 at admission, so the age alone gives no and Compute stays closed for this
    // type until the box is ticked.
    server(QStringLiteral("Update Patient_Data..tbMaster Set BirthDate = '1990-01-01' Where HospNum = '%1'").arg(hospNum));
    open([&](adjustments::frmDiscountComputation& f) {
        choose(f, "CF");
        f.cmdGo_Click();
        EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkSeniorCitizen"))->isChecked());
        EXPECT_FALSE(f.control<QPushButton>(QStringLiteral("cmdCompute"))->isEnabled());
        f.control<QCheckBox>(QStringLiteral("chkSeniorCitizen"))->setChecked(true); // writes the flag
        EXPECT_TRUE(f.control<QPushButton>(QStringLiteral("cmdCompute"))->isEnabled());
        // The apostrophe would end a quoted SQL string early, so the number arrives whole only if
        // it is escaped on its way to the server.
        f.control<QLineEdit>(QStringLiteral("txtSeniorCitizenID"))->setText(QStringLiteral("SC-O'1"));
        f.txtSeniorCitizenID_Leave();
        // No rate is typed in this test, so the 20 % comes from what Go loaded for the type.
        f.cmdCompute_Click();
        EXPECT_EQ(box(f, "txtDiscount"), QStringLiteral("300.10")); // 20 % of 1,500.50
        f.cmdSaveDiscount_Click();
    });
    // Yes in spite of the 1990 birth date, because the flag is set.
    EXPECT_EQ(db.scalar(QStringLiteral("Select Billing.dbo.fn_CheckIfSeniorCitizen('399301')")).toLong(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("Select SeniorCitizenID From Patient_Data..tbMaster Where HospNum = '%1'").arg(hospNum)).text(),
              QStringLiteral("SC-O'1"));
    EXPECT_EQ(net("CF"), QStringLiteral("300.1"));
    // With the flag back to null the two dates that follow test the age limit from both sides: 66
    // at admission passes, and one day short of 60 does not.
    server(QStringLiteral("Update Patient_Data..tbPatient2 Set SeniorCitizen = NULL Where IDNum = '399301'"));
    server(QStringLiteral("Update Patient_Data..tbMaster Set BirthDate = '1960-02-01' Where HospNum = '%1'").arg(hospNum));
    EXPECT_EQ(db.scalar(QStringLiteral("Select Billing.dbo.fn_CheckIfSeniorCitizen('399301')")).toLong(), 1); // 66 at admission
    server(QStringLiteral("Update Patient_Data..tbMaster Set BirthDate = '1966-02-02' Where HospNum = '%1'").arg(hospNum));
    EXPECT_EQ(db.scalar(QStringLiteral("Select Billing.dbo.fn_CheckIfSeniorCitizen('399301')")).toLong(), 0); // 59 the day before
}

// An account with a rate of its own gets only its own rows. The general ones are not mixed in, so
// H003 has no LB or XR rate although the type has general ones for both.
TEST_F(DiscountWindowTest, RatesAreTheAccountsOwnElseThoseForEveryAccount)
{
    server(QStringLiteral("Insert into Build_File..tbCoDiscountRate (DiscountCode, AccountNum, RevenueID, Percentage, NetOfPHIC) "
                          "values ('GD', 'H003', 'RB', 40, 'Y')"));
    // Each row becomes one string of revenue, percentage and the net-of-PHIC mark, so "RB=40Y"
    // means 40 % of the room charge after PHIC is taken off.
    auto rates = [&](const char* account) {
        QStringList out;
        for (db::Recordset rs = db.connection().open(
                 QStringLiteral("BILLING..sp_Billing_LoadDiscountRates 'GD','%1','','399301'").arg(QLatin1String(account)));
             !rs.eof(); rs.moveNext())
            out << rs.field(0).text() + QLatin1Char('=') + rs.field(1).text() + rs.field(2).text();
        return out;
    };
    EXPECT_EQ(rates("H003"), QStringList({QStringLiteral("RB=40Y")}));
    EXPECT_EQ(rates("H001"), QStringList({QStringLiteral("LB=10N"), QStringLiteral("RB=5Y"), QStringLiteral("XR=10N")}));
}

// Checks the rows the window is filled from: a heading before each group, with an empty revenue
// and N as its report mark, and the lines with the discounts the database worked out itself.
TEST_F(DiscountWindowTest, TheLinesCarryTheBreakdownsPHICAndTheDatabasesDiscounts)
{
    // The benefit names the revenue it pays for in its ItemID, which is how the 300 gets into the
    // PHIC column of the room's line.
    line("MC", QStringLiteral("RB"), "C", "300"); // the PHIC benefit on the room
    QStringList lines;
    for (db::Recordset rs = db.connection().open(QStringLiteral("Billing..spBilling_SearchItemsForDiscount '399301','','OD'"));
         !rs.eof(); rs.moveNext()) {
        QStringList v;
        for (const char* f : {"RevenueID", "Description", "Charges", "PHIC", "ReportItem", "ItemID", "SeniorDiscount", "GSISDiscount"})
            v << rs.field(QLatin1String(f)).text();
        lines << v.join(QLatin1Char('|'));
    }
    const QString fee = db.scalar(QStringLiteral("Select 'DR. ' + FirstName + ' ' + LastName From Build_File..tbCoDoctor Where DoctorID = '%1'")
                                      .arg(doctor))
                            .text();
    // The first discount is 20 %, taken after PHIC: (1,000 - 300) gives 140, 500.50 gives 100.1
    // and the fee of 2,000 gives 400. The second has no rate for the fee and gives 0 there.
    EXPECT_EQ(lines, QStringList({QStringLiteral("|ROOM AND BOARD|0|0|N||0|0"),
                                  QStringLiteral("RB|ROOM AND BOARD|1000|300|Y||140|35"), // GD: 5 % of 700
                                  QStringLiteral("|LAB/X-RAY/OTHERS|0|0|N||0|0"),
                                  QStringLiteral("LB|LABORATORY|500.5|0|Y||100.1|50.05"), // GD: 10 % of 500.50
                                  QStringLiteral("|PROFESSIONAL FEES|0|0|N||0|0"),
                                  QStringLiteral("MD|%1|2000|0|Y|%2|400|0").arg(fee, doctor)}));
}

TEST_F(DiscountWindowTest, ADiscountAtARateIsRoundedOnceStraightToTheCentavo)
{
    // 33.33 % of 48.50 is 16.16505: the even centavo is 16.17. Rounded to four decimals first
    // (16.1650) and only then to the centavo, the line would lose that centavo.
    server(QStringLiteral("Insert into Build_File..tbCoDiscountRate (DiscountCode, AccountNum, RevenueID, Percentage, NetOfPHIC) "
                          "values ('GD', '%1', 'XR', 33.33, 'N')")
               .arg(hospNum));
    // The rate above was stored under the admission's own account, so it is used in place of the
    // general 10 % for XR, which would give 4.85.
    line("XR", QString(), "D", "48.50");
    // Stays empty if no XR line comes back, so a missing line fails the check too.
    QString discount;
    for (db::Recordset rs = db.connection().open(QStringLiteral("Billing..spBilling_SearchItemsForDiscount '399301','','OD'"));
         !rs.eof(); rs.moveNext())
        if (rs.field(QLatin1String("RevenueID")).text() == QLatin1String("XR"))
            discount = rs.field(QLatin1String("GSISDiscount")).text();
    EXPECT_EQ(discount, QStringLiteral("16.17"));
}

// With the per-item box ticked, each item's discount is stored on its own and the detail rows are
// the sums by revenue. The lines posted to the ledger are the same as without it.
TEST_F(DiscountWindowTest, PerItemTheItemsAreSummedPerRevenueUnderTheSavesNumber)
{
    // A global setting, which the window needs before it opens in order to show the box. It is set
    // back right after, so that later tests do not run with it.
    ModVELK::HospitalInfo.isHMOItemized = true;
    open([&](adjustments::frmDiscountComputation& f) {
        EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkPerItem"))->isHidden());
        f.control<QCheckBox>(QStringLiteral("chkPerItem"))->setChecked(true);
        compute(f, "OD");
        f.cmdSaveDiscount_Click();
    });
    ModVELK::HospitalInfo.isHMOItemized = false;
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkDiscountedItems"), QStringLiteral("IDNum = '399301' And DiscountCode = 'OD'")), 3);
    QStringList details;
    for (db::Recordset rs = db.connection().open(QStringLiteral(
             "Select RevenueID, Discount, ControlNum From Billing..tbVelkDiscountDetails Where IDNum = '399301' Order By RevenueID"));
         !rs.eof(); rs.moveNext())
        details << rs["RevenueID"].text() + QLatin1Char('=') + rs["Discount"].text() + QLatin1Char(' ') + rs["ControlNum"].text().left(1);
    // Only the first letter of the control number is kept, since the digits depend on the counter.
    // The D shows that the rows carry the number the save drew.
    EXPECT_EQ(details, QStringList({QStringLiteral("LB=50.05 D"), QStringLiteral("MD=200 D"), QStringLiteral("RB=100 D")}));
    EXPECT_EQ(net("OD"), QStringLiteral("150.05"));
    EXPECT_EQ(net("FD"), QStringLiteral("200"));
}

// The print at the time of saving and the later reprint must give the same text, so the reprint
// has to find all its figures in what the save stored.
TEST_F(DiscountWindowTest, SavePrintAndReprintShowTheFormFromTheReportFolder)
{
    ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
    QStringList captions, texts;
    // One script is queued for each viewer, the first for Print and the second for Reprint. They
    // have to be waiting before the buttons are pressed, as the viewer is modal.
    for (int i = 0; i < 2; ++i)
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            captions << v.windowTitle();
            texts << reporttest::allText(*v.preview()->document());
        });
    open([&](adjustments::frmDiscountComputation& f) {
        compute(f, "OD");
        // Print saves the computation before it shows the form, so the Go after it finds a
        // discount that can be reprinted.
        f.cmdPrintDiscount_Click();
        choose(f, "OD");
        f.cmdGo_Click();
        f.cmdReprintDiscount_Click();
    });
    ModVELK::ReleaseReport();
    EXPECT_EQ(captions, QStringList({QStringLiteral("Discount Form"), QStringLiteral("Discount Form")}));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], texts[1]);
    // 350.05 is the hospital lines' 150.05 and the doctor's 200 together, unlike the window's
    // discount box, which shows 150.05 after Compute.
    for (const char* shown : {"OTHER DISCOUNT", "ROOM AND BOARD", "PROFESSIONAL FEES", "TOTAL DISCOUNT:", "350.05", "Control #: D"})
        EXPECT_TRUE(texts[0].contains(QLatin1String(shown))) << shown << "\n" << texts[0].toStdString();
}

// The one test that reaches the window from the ledger instead of through open(), so the fields it
// reads were filled by the command and not by this fixture.
TEST_F(DiscountWindowTest, TheLedgersDiscountEntryHandsOverItsAdmissionAndShowsTheLowerBill)
{
    // The command table is shared, so it is emptied before and after. Otherwise this test could
    // pass on another's registration or leave its own behind.
    app::commands::clear();
    adjustments::registerCommands();
    EXPECT_TRUE(ledger::commands::has(QStringLiteral("cmdOptions_14")));
    QStringList given;
    // Queued before the ledger opens, because the click on option 14 returns only after the
    // discount window has closed.
    desktop.windows.whileModal(QStringLiteral("frmDiscountComputation"), [&](QWidget& w) {
        auto& f = static_cast<adjustments::frmDiscountComputation&>(w);
        given << f.IDNum << f.HospNum << f.Account << f.LastName;
        compute(f, "OD");
        f.cmdSaveDiscount_Click();
    });
    QString before, after;
    openLedger({QStringLiteral("399301"), hospNum}, [&](ledger::frmPatientsLedger& l) {
        before = text(l, "txtTotalHospBill");
        l.control<QPushButton>(QStringLiteral("cmdOptions"), 14)->click();
        // Read after the click returns, so it shows that the ledger refreshed its total: 1,500.50
        // less the 150.05 just saved. The fee is not part of this total.
        after = text(l, "txtTotalHospBill");
    });
    app::commands::clear();
    const QString last = db.scalar(QStringLiteral("Select LastName From Patient_Data..tbMaster Where HospNum = '%1'").arg(hospNum)).text();
    EXPECT_EQ(given, QStringList({QStringLiteral("399301"), hospNum, hospNum, last}));
    EXPECT_EQ(before, QStringLiteral("1,500.50"));
    EXPECT_EQ(after, QStringLiteral("1,350.45"));
}

// Under this client name the arrows are hidden and the rate is typed by hand, so leaving the box
// has to do the checking and recomputing.
TEST_F(DiscountWindowTest, AtZEKPOTheRateIsTypedAndLeavingTheBoxRecomputes)
{
    // Set before the window opens, since the first checks look at how it has arranged its
    // controls. It is a global, so it is put back at the end.
    ModVELK::HospitalInfo.ClientName = QStringLiteral("ZEKPO");
    open([&](adjustments::frmDiscountComputation& f) {
        auto* rate = f.control<QLineEdit>(QStringLiteral("txtRate"));
        EXPECT_FALSE(rate->isReadOnly());
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("cmdRate"))->isHidden());
        compute(f, "OD");
        EXPECT_EQ(box(f, "txtDiscount"), QStringLiteral("150.05"));
        rate->setText(QStringLiteral("0"));
        // Zero is refused like 101, but only 101 brings a message, so one message is expected at
        // the end.
        EXPECT_FALSE(f.txtRate_Leave()); // the focus stays, without a message
        rate->setText(QStringLiteral("101"));
        EXPECT_FALSE(f.txtRate_Leave());
        rate->setText(QStringLiteral("20"));
        EXPECT_TRUE(f.txtRate_Leave());
        // rows() counts from zero, so index 1 is the room's line, which is row 2 in the grid: 20 %
        // of 1,000.
        EXPECT_EQ(f.rows()[1][adjustments::dcDiscount], QStringLiteral("200.00"));
        // The box moves by every report line's change, the doctor's too; a save posts the
        // hospital lines' 300.10 and the doctor's 400 apart.
        EXPECT_EQ(box(f, "txtDiscount"), QStringLiteral("500.10"));
        f.cmdCancelDiscount_Click();
    });
    ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Discount rate cannot be greater than 100 Percent.")}));
}

} // namespace disctest

namespace disctest {
namespace {

// A discount of one type is never reversed under another, nor posted twice: Compute takes the
// chosen type's standing discount whatever Go loaded, Cancel leaves Compute for the next Go, and
// the save reads the standing discount again inside its transaction.
TEST_F(DiscountWindowTest, ATypesDiscountStandsOnceAndIsReversedOnlyAsItself)
{
    open([&](adjustments::frmDiscountComputation& f) {
        compute(f, "OD");
        f.cmdSaveDiscount_Click();
        // Go on OD shows its 150.05; then DC is chosen and computed without a Go of its own.
        choose(f, "OD");
        f.cmdGo_Click();
        EXPECT_EQ(box(f, "txtTotalSenior"), QStringLiteral("150.05"));
        choose(f, "DC");
        f.control<QLineEdit>(QStringLiteral("txtRate"))->setText(QStringLiteral("10"));
        f.cmdCompute_Click();
        // OD's 150.05 must give way to DC's own standing amount, which is zero, although no Go was
        // made for DC.
        EXPECT_EQ(box(f, "txtTotalSenior"), QStringLiteral("0.00"));
        f.cmdSaveDiscount_Click();

        // Cancel after Go: Compute waits for the next Go.
        compute(f, "OD");
        f.cmdCancelDiscount_Click();
        EXPECT_FALSE(enabled(f, "cmdCompute"));
    });
    EXPECT_EQ(net("OD"), QStringLiteral("150.05"));
    EXPECT_EQ(net("DC"), QStringLiteral("135.04"));
    // Reversals are posted with quantity -1, so none at all means that the DC save took nothing
    // back from OD.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '399301' And Quantity = -1")), 0);

    // A save that would not reverse what stands now (posted by another clerk meanwhile) is refused.
    adjustments::DiscountSaveInput in;
    // The input says nothing of a standing discount, while 150.05 of OD is on the admission.
    // save() has to notice the difference and throw instead of posting a second discount.
    in.idNum = QStringLiteral("399301");
    in.hospNum = hospNum;
    in.code = QStringLiteral("OD");
    in.user = QStringLiteral("DEMO");
    const QString counterBefore = counter();
    try {
        adjustments::DiscountPosting::save(db.connection(), in);
        ADD_FAILURE() << "a second OD discount was posted beside the first";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("The discount of type OD standing on 399301 is now 150.05")))
            << e.description().toStdString();
    }
    // The refusal must cost no control number either.
    EXPECT_EQ(counter(), counterBefore);
    EXPECT_EQ(net("OD"), QStringLiteral("150.05"));
}

// The server keeps the same rule whatever a caller sends.
TEST_F(DiscountWindowTest, TheServerPostsATypesLineOnceAndReversesItOnlyAsItself)
{
    open([&](adjustments::frmDiscountComputation& f) {
        compute(f, "OD");
        f.cmdSaveDiscount_Click();
    });
    // Only one OD line exists at this point, so the query gives the number under which it was
    // posted; a reversal has to name it.
    const QString ref = db.scalar(QStringLiteral("Select RefNum From Billing..tbVelkTransactions Where IDNum = '399301' "
                                                 "And RevenueID = 'OD'")).text();
    const QString head = QStringLiteral("BILLING..sp_VELK_SaveCharges_Discount 'I','399301','%1',").arg(hospNum);
    // Each call breaks one rule: a second posting while one stands, a reversal under another type,
    // and a reversal of 150.06 where 150.05 was posted, one centavo too much.
    const struct {
        QString sql;
        const char* why;
    } cases[] = {
        {head + QStringLiteral("'D999','OD','','1','10','DEMO','R101','C','',''"), "already stands on '399301'"},
        {head + QStringLiteral("'%1','DC','','-1','-150.05','DEMO','R101','C','',''").arg(ref), "it cannot be reversed as type 'DC'"},
        {head + QStringLiteral("'%1','OD','','-1','-150.06','DEMO','R101','C','',''").arg(ref), "takes back more"},
    };
    for (const auto& c : cases) {
        try {
            db.connection().execute(c.sql);
            // Reached only if the server took the call. A refusal arrives as db::Error, and its
            // text must name the rule that was broken.
            ADD_FAILURE() << "accepted: " << c.why;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.why))) << e.description().toStdString();
        }
    }
    EXPECT_EQ(net("OD"), QStringLiteral("150.05"));
    EXPECT_EQ(net("DC"), QStringLiteral("0"));
    // Its own reversal, then a new line of the type, go through.
    db.connection().execute(head + QStringLiteral("'%1','OD','','-1','-150.05','DEMO','R101','C','',''").arg(ref));
    db.connection().execute(head + QStringLiteral("'D999','OD','','1','10','DEMO','R101','C','',''"));
    EXPECT_EQ(net("OD"), QStringLiteral("10"));
}

// A doctor's discount is bounded by what his fee still owes: with 1,900.00 of his 2,000.00 paid,
// a discount of 100.01 would leave the fee below what was paid on it.
TEST_F(DiscountWindowTest, ADoctorsDiscountTakesNoMoreThanHisFeeStillOwes)
{
    // The payment is tied to the doctor by his id in ItemID, so his fee still owes 2,000 - 1,900 =
    // 100.
    server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                          "Amount, DrCr, AccountNum, TransDate) values ('I', '399301', '%1', 'OR77', 'FP', '%2', 1, 1900, 'P', '%1', "
                          "'2026-02-06 12:00:00')")
               .arg(hospNum, doctor));
    const QString head = QStringLiteral("BILLING..sp_VELK_SaveCharges_Discount 'I','399301','%1','D901','FD','%2','1',").arg(hospNum, doctor);
    const struct {
        const char* amount;
        bool refused;
        // The cases build on each other. The 100 that is accepted uses up all that was owed, so
        // after it even 0.01 is refused and the net stays at 100.
        const char* net; // the doctor's discount lines after the try
    } cases[] = {{"' 100.01'", true, "0"}, {"' 2000'", true, "0"}, {"' 100'", false, "100"}, {"' 0.01'", true, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        try {
            db.connection().execute(head + QLatin1String(c.amount) + QStringLiteral(",'DEMO','R101','P','',''"));
            EXPECT_FALSE(c.refused);
        } catch (const db::Error& e) {
            EXPECT_TRUE(c.refused) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("is owed"))) << e.description().toStdString();
        }
        EXPECT_EQ(net("FD"), QLatin1String(c.net));
    }
    // The window's save of a flat 10 % (the doctor's 200.00 of it, while 100.00 is owed) is
    // refused whole: neither the doctor's line nor the type's is left.
    server(QStringLiteral("Delete From Billing..tbVelkTransactions Where IDNum = '399301' And RevenueID = 'FD'"));
    desktop.boxes.shown.clear();
    open([&](adjustments::frmDiscountComputation& f) {
        compute(f, "OD");
        f.cmdSaveDiscount_Click();
    });
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(net("FD"), QStringLiteral("0"));
    EXPECT_EQ(net("OD"), QStringLiteral("0"));
}

} // namespace
} // namespace disctest
