// The beginning-balance registration window: entry checks, the fee grid and the save.
#include "controls/ctl_grid.h"
#include "controls/solvig.h"
#include "patients/ar_registration.h"
#include "patients_fixture.h"
#include <QComboBox>
#include <QDateEdit>

namespace {

// Exercises the window from opening to save: the dates and fee grid it starts with, the checks
// made as the focus leaves a box, the keys typed into the grid, and the transaction that writes
// patient, account, bill and fees. Tests open the window on a fixed clock, fill it by setting
// texts or by typing, and then read the database, the recorded statements and the boxes. Setting a
// text bypasses the key filters, so typing and leaving boxes are tested separately.
class ARRegistrationTest : public patientstest::WindowTest {
protected:
    // The clock must be set before the window opens, since its starting dates are worked out from
    // it: 16 March gives 15 March as yesterday.
    frmARRegistration& open()
    {
        desktop.clock.set(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        patients::OpenARRegistration();
        auto& f = ui::form<frmARRegistration>();
        showActive(f);
        return f;
    }
    // The index picks a member of a numbered group, such as txtPatientName 0 (last name) and 1
    // (first name); -1 is for a box that stands alone.
    static QLineEdit* box(frmARRegistration& f, const QString& name, int index = -1)
    {
        return f.control<QLineEdit>(name, index);
    }
    // A new patient with a last name the master file knows (no spelling question).
    void fill(frmARRegistration& f)
    {
        box(f, "txtPatientName", 0)->setText(db.scalar("Select min(LastName) from Patient_Data..tbMaster").text());
        box(f, "txtPatientName", 1)->setText("ANA");
        box(f, "txtAddress", 0)->setText("12 MABINI ST");
        box(f, "txtAmount")->setText("15000.50");
        f.control<QDateEdit>("dtpAdmDate")->setDate(QDate(2026, 1, 30));
        f.control<QDateEdit>("dtpDcrDate")->setDate(QDate(2026, 1, 31));
        // Row 0 holds the headings, so fees start at row 1; column 2 is the doctor's code and
        // column 4 the amount. These two lines become the two MD transactions counted after a
        // save.
        Solvig* grid = f.control<Solvig>("grdProfFee");
        grid->SetTextMatrix(1, 2, "1001");
        grid->SetTextMatrix(1, 4, "2500.00");
        grid->SetTextMatrix(2, 2, "1002");
        grid->SetTextMatrix(2, 4, "1000.00");
    }
    static void save(frmARRegistration& f) { f.control<QPushButton>("cmdOptions", 0)->click(); }
};

TEST_F(ARRegistrationTest, OpensWithYesterdayAndTheFeeGridSetUp)
{
    frmARRegistration& f = open();
    EXPECT_EQ(f.windowTitle(), "Beginning Balance (Account Info)");
    EXPECT_EQ(f.control<QDateEdit>("dtpAdmDate")->date(), QDate(2026, 3, 15));
    EXPECT_EQ(f.control<QDateEdit>("dtpDcrDate")->maximumDate(), QDate(2026, 3, 15));
    EXPECT_EQ(f.control<QComboBox>("cboCivilStatus")->currentText(), "Single");
    EXPECT_EQ(f.control<QComboBox>("cboPatientType")->currentText(), "Out-Patient");
    EXPECT_EQ(box(f, "txtSSSNum")->text(), "COMPANY");
    Solvig* grid = f.control<Solvig>("grdProfFee");
    // One heading row and ten numbered lines.
    EXPECT_EQ(grid->Rows(), 11);
    EXPECT_EQ(grid->TextMatrix(0, 3), "Doctor's Name");
    EXPECT_EQ(grid->TextMatrix(10, 0), "10");
    // Column 1 has no width: the user never sees it, but the doctor lookup writes "MD" there.
    EXPECT_EQ(grid->ColWidth(1), 0);
    EXPECT_EQ(desktop.windows.shown.back().modal, false);
}

TEST_F(ARRegistrationTest, ANewPatientIsSavedWithItsAccountAndBalances)
{
    frmARRegistration& f = open();
    fill(f);
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data successfully saved!"});
    EXPECT_FALSE(f.isLoaded());
    // The window object outlives its unloading, so the numbers it drew can still be read here.
    const QString hosp = f.heldHospNum(), id = f.heldIDNum();
    EXPECT_TRUE(id.startsWith('P'));
    EXPECT_EQ(db.count("Patient_Data..tbMaster", "HospNum = '" + hosp + "' and FirstName = 'ANA'"), 1);
    EXPECT_EQ(db.count("Billing..tbVelkMaster", "IDNum = '" + id + "'"), 1);
    // The typed 15000.50 becomes a single BF line; the fees follow as separate MD lines under the
    // same visit number.
    EXPECT_EQ(db.count("Billing..tbVelkTransactions", "IDNum = '" + id + "' and RevenueID = 'BF' and Amount = 15000.5"), 1);
    EXPECT_EQ(db.count("Billing..tbVelkTransactions", "IDNum = '" + id + "' and RevenueID = 'MD' and DrCr = 'P'"), 2);
    EXPECT_EQ(sent("Billing..sp_Velk_ManualPosting").size(), 1);
    // The discharge of 31 January appears twice, not the admission of the 30th, and the due date
    // falls on 28 February, the last day of the shorter month.
    EXPECT_TRUE(sent("Billing..sp_Velk_ManualPosting").front().contains("'01/31/2026', '01/31/2026', '',  '02/28/2026'"));
}

TEST_F(ARRegistrationTest, AFailedFeeLineLeavesNothingAndTheWindowKeepsTheHospitalNumber)
{
    frmARRegistration& f = open();
    fill(f);
    // Statements: hospital number, visit number, master, account, bill, first fee (fails).
    failing->failAt = failing->sent + 6;
    const int lines = db.count("Billing..tbVelkTransactions");
    save(f);
    EXPECT_EQ(desktop.boxes.texts().last(), "There was an error in saving the data!");
    EXPECT_TRUE(f.isLoaded());
    // The bill had been written before the fee failed, so an unchanged count shows that the
    // rollback took it back too.
    EXPECT_EQ(db.count("Billing..tbVelkTransactions"), lines);
    EXPECT_EQ(db.count("Patient_Data..tbMaster", "HospNum = '" + f.heldHospNum() + "'"), 0);
    // Taken before the second save, which draws a new visit number and would overwrite the first
    // one.
    const QString hosp = f.heldHospNum(), firstId = f.heldIDNum();
    recorder->clear();
    save(f);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.heldHospNum(), hosp);
    EXPECT_NE(f.heldIDNum(), firstId);
    // The hospital number is drawn once per window: the retry reuses the held one, though its
    // master row was rolled back.
    EXPECT_TRUE(sent("Patient_Data..sp_adm_GetNewHospNum").isEmpty());
    // One BF line and two MD lines, with nothing left over from the failed try.
    EXPECT_EQ(db.count("Billing..tbVelkTransactions", "IDNum = '" + f.heldIDNum() + "'"), 3);
}

TEST_F(ARRegistrationTest, EntryChecksRefuseWithTheirMessages)
{
    frmARRegistration& f = open();
    QWidget* next = box(f, "txtSSSNum");
    // The last name is required: the focus cannot leave its box (where it starts) while empty.
    QLineEdit* last = box(f, "txtPatientName", 0);
    last->setFocus(Qt::TabFocusReason);
    next->setFocus(Qt::TabFocusReason);
    // Lets any queued focus change run before the focus is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), last);
    // An empty last name holds the focus silently; the message boxes are for wrong entries.
    EXPECT_TRUE(desktop.boxes.shown.empty());
    const QString known = db.scalar("Select min(LastName) from Patient_Data..tbMaster").text();
    last->setText(known);

    // The hospital bill: typed letters are dropped; a pasted text that is no number is refused.
    QLineEdit* bill = box(f, "txtAmount");
    bill->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(bill, "1a2b.5");
    EXPECT_EQ(bill->text(), "12.5");
    // The third character is the letter O. Setting the text avoids the key filter, so the check on
    // leaving has to catch it.
    bill->setText("12O0");
    leave(bill, next);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Invalid amount!"});
    EXPECT_EQ(QApplication::focusWidget(), bill);
    // An empty bill is accepted and turned into "0", unlike the text that is no number.
    bill->clear();
    leave(bill, next);
    EXPECT_EQ(bill->text(), "0");

    // A birth date after the admission, or no date at all.
    desktop.boxes.shown.clear();
    // Birth is compared with the admission date: 2 March is one day after it. The second entry, 30
    // February, is no date.
    f.control<QDateEdit>("dtpAdmDate")->setDate(QDate(2026, 3, 1));
    box(f, "txtBirthDate")->setText("03/02/2026");
    leave(box(f, "txtBirthDate"), next);
    box(f, "txtBirthDate")->setText("02/30/1990");
    leave(box(f, "txtBirthDate"), next);
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"Invalid date...", "Invalid date..."}));
    box(f, "txtBirthDate")->setText("03/01/1980");
    leave(box(f, "txtBirthDate"), next);
    // Age is counted at the admission of 1 March 2026, not at the clock's 16 March, so a birth on
    // 1 March 1980 gives exactly 46.
    EXPECT_EQ(box(f, "txtAge")->displayText().trimmed(), "46");
    // A birth date fixes the age and locks its box; clearing the date, further down, opens it
    // again for typing.
    EXPECT_FALSE(box(f, "txtAge")->isEnabled());
    // The day before the birthday the patient is still 45 (the days over 365 would say 46).
    box(f, "txtBirthDate")->setText("03/02/1980");
    leave(box(f, "txtBirthDate"), next);
    EXPECT_EQ(box(f, "txtAge")->displayText().trimmed(), "45");
    box(f, "txtBirthDate")->clear();
    leave(box(f, "txtBirthDate"), next);
    EXPECT_TRUE(box(f, "txtAge")->isEnabled());
    // An age of 0 moves the civil status from its starting "Single" to "Child".
    box(f, "txtAge")->setText("0");
    leave(box(f, "txtAge"), next);
    EXPECT_EQ(f.control<QComboBox>("cboCivilStatus")->currentText(), "Child");

    // Names: labels refused, an unknown name asked about.
    desktop.boxes.shown.clear();
    // Only the label message appears: the refusal comes before any question about spelling.
    last->setText("CRUZ JR");
    leave(last, next);
    EXPECT_EQ(desktop.boxes.texts(),
              QStringList{"Please enter labels like Jr, Sr, II, VI or the like in the patient's firstname..."});
    // The answer must be waiting before the box is left, because the question is asked during that
    // move. No brings the focus back, Yes lets it go on.
    desktop.boxes.answer(ui::Answer::No);
    last->setText("ZZYZX");
    leave(last, next);
    EXPECT_EQ(desktop.boxes.texts().last(),
              "The last name ' ZZYZX ' may not be spelled correctly. Select the 'Yes' botton if correct or 'No' botton if not...");
    EXPECT_EQ(QApplication::focusWidget(), last);
    desktop.boxes.answer(ui::Answer::Yes);
    leave(last, next);
    EXPECT_EQ(QApplication::focusWidget(), next);

    // Save checks stop at the first and write nothing.
    desktop.boxes.shown.clear();
    // The cleared first name alone stops the save, before a hospital number is drawn or a
    // transaction begun, so a refused save uses up no number.
    box(f, "txtPatientName", 1)->clear();
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Invalid patient name..."});
    EXPECT_TRUE(sent("Patient_Data..sp_adm_GetNewHospNum").isEmpty());
    EXPECT_TRUE(sent("BEGIN").isEmpty());
}

TEST_F(ARRegistrationTest, TheFeeGridLooksUpTheDoctorAndFormatsTheAmount)
{
    frmARRegistration& f = open();
    // Without a last name its box would not let the focus go, and the grid could never be reached.
    box(f, "txtPatientName", 0)->setText(db.scalar("Select min(LastName) from Patient_Data..tbMaster").text());
    Solvig* grid = f.control<Solvig>("grdProfFee");
    // The grid edits its cells through this inner box, shown over the current cell once the grid
    // has the focus.
    auto* entry = grid->grid()->findChild<QLineEdit*>("txtEntry");
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(entry->isVisible());
    QTest::keyClicks(entry, "1001");
    QTest::keyClick(entry, Qt::Key_Return);
    // The expected name is built from the same doctor table the lookup reads, so the test doesn't
    // depend on the demo names.
    const QString name = "DR. " + db.scalar("Select LastName from Build_File..tbCoDoctor where DoctorID = '1001'").text() + ", " +
                         db.scalar("Select FirstName from Build_File..tbCoDoctor where DoctorID = '1001'").text();
    EXPECT_EQ(grid->TextMatrix(1, 1), "MD");
    EXPECT_EQ(grid->TextMatrix(1, 2), "1001");
    EXPECT_EQ(grid->TextMatrix(1, 3), name);
    // Return commits the code, fills columns 1 and 3, and skips the name to land on the amount.
    EXPECT_EQ(grid->Col(), 4);
    QTest::keyClicks(QApplication::focusWidget(), "2500");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The amount gets two decimals on Return, and the cursor wraps to the code cell of the next
    // line.
    EXPECT_EQ(grid->TextMatrix(1, 4), "2500.00");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
}

// As a user types: every key goes to whatever has the focus, the grid is reached by Tab from
// the hospital bill, and no key is sent to the grid's parts directly.
TEST_F(ARRegistrationTest, TheFeeGridTakesTheKeysTypedThroughTheWindow)
{
    frmARRegistration& f = open();
    box(f, "txtPatientName", 0)->setText(db.scalar("Select min(LastName) from Patient_Data..tbMaster").text());
    Solvig* grid = f.control<Solvig>("grdProfFee");
    auto* entry = grid->grid()->findChild<QLineEdit*>("txtEntry");
    // The focus is looked up anew for each key, so typing follows it if a key moves it.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto type = [](const QString& text) {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    };
    box(f, "txtAmount")->setFocus(Qt::TabFocusReason);
    type("15000");
    press(Qt::Key_Tab);
    ASSERT_TRUE(entry->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), entry);
    // Tabbing in starts at the first fee line's code, the first cell a user fills.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 2);

    type("1001");
    EXPECT_EQ(entry->text(), "1001");
    press(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 1), "MD");
    EXPECT_EQ(grid->TextMatrix(1, 2), "1001");
    EXPECT_TRUE(grid->TextMatrix(1, 3).startsWith("DR. "));
    EXPECT_EQ(grid->Col(), 4);
    type("2500");
    press(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 4), "2500.00");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    // The next line starts afresh: nothing typed before piles into its cells.
    type("1002");
    press(Qt::Key_Return);
    type("1000");
    press(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 2), "1002");
    EXPECT_EQ(grid->TextMatrix(2, 4), "1000.00");
    // The bill still reads 15000, so no key meant for the grid went to the box that had the focus
    // before.
    EXPECT_EQ(box(f, "txtAmount")->text(), "15000");
}

} // namespace
