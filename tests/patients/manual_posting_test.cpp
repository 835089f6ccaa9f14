// The manual posting of receivables: load, checks, the one statement, its transaction.
#include "patients/manual_posting.h"
#include "patients/manual_posting_save.h"
#include "patients_fixture.h"
#include <QLabel>

namespace {

// Follows a posting from loading an encounter to the single sp_Velk_ManualPosting statement and
// the transaction around it. The window takes its hospital and visit numbers before load(), fills
// its boxes from stored rows, and on save checks the entries before it starts to write. Tests pick
// a registered admission, an unregistered visit or a "NEW" one, because each opens with different
// boxes locked, hidden or empty. Amounts go through postingAmount, whose own rules come first
// below.
class ManualPostingTest : public patientstest::WindowTest {
protected:
    struct Encounter {
        QString idnum, hospNum;
    };
    // A registered admission, given card, check and LOA amounts.
    Encounter registeredAdmission()
    {
        // Leaves out P numbers, which the out-patient visits carry, and orders the rows so that
        // each run picks the same account.
        const QString id = db.scalar("Select top 1 IDNum from Billing..tbVelkMaster where IDNum not like 'P%' "
                                     "and DcrDate is not null order by IDNum")
                               .text();
        // The three amounts differ in their decimals, so their sum, 1000 + 250.5 + 0.25 = 1250.75,
        // shows that none was dropped or rounded.
        db.server().execute(QStringLiteral("Update Billing..tbVelkMaster set Card = 1000, CheckAmount = 250.5, LOA = 0.25, "
                                           "DueDate = '04/30/2026' where IDNum = '%1'")
                                .arg(id));
        return {id, db.scalar(QStringLiteral("Select HospNum from Billing..tbVelkMaster where IDNum = '%1'").arg(id)).text()};
    }
    // A discharged visit that is no receivable account yet.
    Encounter unregisteredVisit()
    {
        // This query runs on the user's connection, so the recorder and the failure count are
        // reset after it. Otherwise it would appear among the window's own statements.
        db::Recordset rs = user.SQLCONNECTION()->open(
            "Select top 1 IDNum, HospNum from Patient_Data..tbOutPatient where DcrDate is not null and IDNum not in "
            "(Select IDNum from Billing..tbVelkMaster) order by IDNum");
        recorder->clear();
        failing->sent = 0;
        return {rs["IDNum"].text(), rs["HospNum"].text()};
    }
    // The two numbers must be set before load(), which uses them to find the encounter. The window
    // isn't shown here; tests that look at the focus call showActive afterwards.
    frmManualPosting& open(const Encounter& e)
    {
        auto& f = ui::form<frmManualPosting>();
        f.HospNum = e.hospNum;
        f.AdmissionNumber = e.idnum;
        f.load();
        return f;
    }
    static QLineEdit* box(frmManualPosting& f, const QString& name, int index = -1) { return f.control<QLineEdit>(name, index); }
    static void save(frmManualPosting& f) { f.control<QPushButton>("optOptions", 0)->click(); }
    int accounts() { return db.count("Billing..tbVelkMaster"); }
};

TEST(PostingAmounts, AreNumbersWithTwoDecimalsOrNothing)
{
    // Amounts go into the statement without quotes, so anything but a plain number must be
    // refused. Blank counts as zero, 0.005 rounds up to 0.01, and a comma is accepted as a
    // thousands mark ("1,500.5") but not elsewhere ("1,50"). Exponent and hex forms are refused
    // too.
    const struct {
        const char* text;
        const char* sent; // nullptr: refused
    } cases[] = {{"", "0.00"},        {"  ", "0.00"},      {"1500.5", "1500.50"}, {"1,500.5", "1500.50"},
                 {".5", "0.50"},      {"0.005", "0.01"},   {"-20", "-20.00"},    {"12A", nullptr},
                 {"1E5", nullptr},    {"&H1F", nullptr},   {".", nullptr},       {"1.2.3", nullptr},
                 {"0); drop", nullptr}, {"1,50", nullptr}};
    for (const auto& c : cases) {
        const auto got = postingAmount(QString::fromLatin1(c.text));
        // The substitute text makes a wrongly refused amount show up as a readable mismatch
        // instead of reading an empty optional.
        if (c.sent)
            EXPECT_EQ(got.value_or("<refused>"), QString::fromLatin1(c.sent)) << c.text;
        else
            EXPECT_FALSE(got.has_value()) << c.text;
    }
}

TEST_F(ManualPostingTest, AnAdmissionLoadsSavesItsOneStatementAndCloses)
{
    const Encounter e = registeredAdmission();
    frmManualPosting& f = open(e);
    EXPECT_EQ(box(f, "txtIDNum")->text(), e.idnum);
    EXPECT_EQ(box(f, "txtHospNum")->text(), e.hospNum);
    EXPECT_FALSE(box(f, "txtPatientName", 0)->text().isEmpty());
    EXPECT_FALSE(box(f, "txtPatientName", 0)->isEnabled());
    // The credit limit is the sum of the stored card, check and LOA, locked.
    EXPECT_EQ(box(f, "txtCard")->text(), "1000.00");
    EXPECT_EQ(box(f, "txtCheck")->text(), "250.50");
    EXPECT_EQ(box(f, "txtLOA")->text(), "0.25");
    EXPECT_EQ(box(f, "txtCreditLimit")->text(), "1250.75");
    EXPECT_TRUE(box(f, "txtCreditLimit")->isReadOnly());
    EXPECT_EQ(box(f, "txtDueDate")->text(), "04/30/2026"); // the stored due date wins
    EXPECT_FALSE(box(f, "txtDcrDate")->isEnabled());
    // The due date is looked up first and the credit amounts second; both need just the visit
    // number.
    EXPECT_EQ(sent("Billing..").mid(0, 2),
              (QStringList{"Billing..sp_VELK_LoadDueDate '" + e.idnum + "'",
                           "Billing..spVelk_Search_CreditLimit '" + e.idnum + "'"}));

    // The trailing blank is trimmed and the apostrophe is sent as a backquote, which is also what
    // the table then holds.
    box(f, "txtGuarantor", 4)->setText("O'DONNELL ST ");
    // Changing the card recalculates the locked limit at once: 2000 + 250.50 + 0.25 = 2250.75.
    box(f, "txtCard")->setText("2000");
    EXPECT_EQ(box(f, "txtCreditLimit")->text(), "2250.75");
    recorder->clear();
    save(f);
    const QStringList statements = sent("Billing..sp_Velk_ManualPosting");
    ASSERT_EQ(statements.size(), 1);
    const QString s = statements.front();
    EXPECT_TRUE(s.startsWith("Billing..sp_Velk_ManualPosting  '" + e.hospNum + "' , '" + e.idnum + "', '")) << s.toStdString();
    EXPECT_TRUE(s.contains(",  '04/30/2026', ")) << s.toStdString();
    EXPECT_TRUE(s.contains("'O`DONNELL ST', 'DEMO', '")) << s.toStdString();
    // The last four arguments are limit, card, check and LOA, in that order, each with two
    // decimals.
    EXPECT_TRUE(s.endsWith(", 2250.75, 2000.00, 250.50, 0.25")) << s.toStdString();
    // The posting must be alone between begin and commit, so that nothing else is written with it.
    EXPECT_EQ(texts().mid(texts().size() - 3),
              (QStringList{"BEGIN TRANSACTION", statements.front(), "COMMIT TRANSACTION"}));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data has been successfully saved!"});
    EXPECT_EQ(desktop.boxes.last().title, "Notification");
    EXPECT_FALSE(f.isLoaded());
    // Compared as currency, so the number of decimals in the stored value doesn't matter.
    EXPECT_EQ(db.scalar(QStringLiteral("Select Card from Billing..tbVelkMaster where IDNum = '%1'").arg(e.idnum)).toCurrency(),
              db::Value(QStringLiteral("2000")).toCurrency());
    EXPECT_EQ(db.scalar(QStringLiteral("Select EmployerAddress from Billing..tbVelkMaster where IDNum = '%1'").arg(e.idnum)).text(),
              "O`DONNELL ST");
}

TEST_F(ManualPostingTest, ANewVisitDrawsItsNumberAndANumberIsNotGivenBackOnRollback)
{
    const QString hospNum = db.scalar("Select min(HospNum) from Patient_Data..tbMaster").text();
    frmManualPosting& f = open({QStringLiteral("NEW"), hospNum});
    EXPECT_EQ(box(f, "txtCreditLimit")->text(), "0.00");
    // The date box can show blanks and slashes while empty, so both are removed before the test
    // for no date.
    EXPECT_TRUE(box(f, "txtDueDate")->text().remove(' ').remove('/').isEmpty());
    box(f, "txtDueDate")->setText("04/15/2026");
    // With no stored card, check or LOA to add up, the limit can be typed directly.
    box(f, "txtCreditLimit")->setText("500");

    // The posting statement fails: rolled back, said, the window stays; the number is used up.
    failing->failAt = failing->sent + 3; // the patient's check, the number, then the posting
    save(f);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().title, "Error!");
    EXPECT_TRUE(f.isLoaded());
    // A transaction left open here would take the next save's statements into it.
    EXPECT_FALSE(user.SQLCONNECTION()->inTransaction());
    // The drawn number is still recorded after the rollback. The next save therefore takes the
    // following one, leaving a gap but never using a number twice.
    const QString first = db.scalar("Select OPDNum from Patient_Data..tbLastNumbers").text();
    EXPECT_EQ(db.count("Billing..tbVelkMaster", "IDNum like 'P9%' or IDNum = 'P" + first + "'"), 0);
    EXPECT_TRUE(texts().contains("ROLLBACK TRANSACTION"));

    recorder->clear();
    save(f);
    const QStringList statements = sent("Billing..sp_Velk_ManualPosting");
    ASSERT_EQ(statements.size(), 1);
    const QString number = db.scalar("Select OPDNum from Patient_Data..tbLastNumbers").text();
    EXPECT_EQ(number.toInt(), first.toInt() + 1);
    // The number is padded to six digits after the P, so 42 would be sent as P000042. The whole
    // statement is compared because the position of each empty argument matters.
    EXPECT_EQ(statements.front(),
              "Billing..sp_Velk_ManualPosting  '" + hospNum + "' , 'P" + QString("%1").arg(number.toInt(), 6, 10, QChar('0')) +
                  "', '', '', '" + box(f, "txtAccount", 0)->text().trimmed() + "',  '04/15/2026', '', '', '', '', '', 'DEMO', '', '" + ModVELK::PatientClass->Patientmaster.Age + "', 500.00, 0.00, 0.00, 0.00");
    // The window goes on showing NEW; the drawn number appears in the statement and in the
    // out-patient row, which also gets its ARDate.
    EXPECT_EQ(box(f, "txtIDNum")->text(), "NEW");
    EXPECT_EQ(db.count("Patient_Data..tbOutPatient", "HospNum = '" + hospNum + "' and IDNum like 'P%' and ARDate is not null"), 1);
}

TEST_F(ManualPostingTest, BadInputIsRefusedWithAMessageTheFocusBackAndNothingWritten)
{
    const Encounter e = unregisteredVisit();
    const int before = accounts();
    // Each row names the box, the wrong text and the message. A missing date, an impossible month
    // and 30 February get the same answer.
    const struct {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"txtDueDate", "", "Please enter a valid Due date!"},
        {"txtDueDate", "13/45/2026", "Please enter a valid Due date!"},
        {"txtDueDate", "02/30/2026", "Please enter a valid Due date!"},
        {"txtCreditLimit", "12A", "Invalid amount!"},
        {"txtCreditLimit", "1); drop", "Invalid amount!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Discarding the old window makes the next open() build a fresh one, so no entry or focus
        // carries over between cases.
        ui::discardForms();
        desktop.boxes.shown.clear();
        frmManualPosting& f = open(e);
        showActive(f);
        // A good due date goes in first, so the amount cases get past the date check; the date
        // cases overwrite it on the next line.
        box(f, "txtDueDate")->setText("04/15/2026");
        box(f, c.box)->setText(QString::fromLatin1(c.text));
        save(f);
        EXPECT_EQ(desktop.boxes.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(desktop.boxes.last().title, "Warning");
        EXPECT_EQ(QApplication::focusWidget(), box(f, c.box));
        EXPECT_TRUE(f.isLoaded());
    }
    // A patient the master file does not hold.
    ui::discardForms();
    desktop.boxes.shown.clear();
    // The visit is real but the hospital number is not, and the entries are good, so the master
    // file check is what refuses the save.
    frmManualPosting& f = open({e.idnum, QStringLiteral("09999999")});
    box(f, "txtDueDate")->setText("04/15/2026");
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Hospital Number '09999999' does not exist in the masterfile."});
    EXPECT_TRUE(sent("Billing..sp_Velk_ManualPosting").isEmpty());
    // Refusals come before the transaction begins, so there is nothing to roll back.
    EXPECT_TRUE(sent("BEGIN").isEmpty());
    EXPECT_EQ(accounts(), before);
}

TEST_F(ManualPostingTest, AmountBoxesRefuseTypedLetters)
{
    frmManualPosting& f = open(unregisteredVisit());
    showActive(f);
    QLineEdit* limit = box(f, "txtCreditLimit");
    limit->setFocus();
    limit->clear();
    // Typed key by key, because setText would pass by the filter. The letters a, b and x are
    // dropped, leaving 150.25.
    QTest::keyClicks(limit, "1a5b0.2x5");
    EXPECT_EQ(limit->text(), "150.25");
}

TEST_F(ManualPostingTest, DischargeAndDueDatesAreCheckedWhenLeft)
{
    frmManualPosting& f = open(unregisteredVisit());
    // A visit whose discharge is still open.
    box(f, "txtDcrDate")->setEnabled(true);
    box(f, "txtAdmDate")->setText("03/01/2026");
    showActive(f);
    QWidget* next = box(f, "txtGuarantor", 4);
    // The admission is 1 March and today 16 March, so a discharge may fall from 1 to 15 March.
    // Today itself is refused, as is 28 February, and 15 March passes.
    const struct {
        const char* text;
        const char* message; // nullptr: accepted
    } cases[] = {
        {"", "Invalid Date!"},
        {"13/01/2026", "Invalid Date!"},
        {"03/16/2026", "Please enter a date earlier than today!"},
        {"02/28/2026", "Please enter a date not earlier than the Admission Date or Admission Date!"},
        {"03/15/2026", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        desktop.boxes.shown.clear();
        box(f, "txtDcrDate")->setText(QString::fromLatin1(c.text));
        leave(box(f, "txtDcrDate"), next);
        if (c.message) {
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QString::fromLatin1(c.message)});
            // A refused date brings the focus back to its box, so the user corrects it before
            // going on.
            EXPECT_EQ(QApplication::focusWidget(), box(f, "txtDcrDate"));
        } else {
            EXPECT_TRUE(desktop.boxes.shown.empty());
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
    }
    // An accepted discharge date is copied to the admission and billing boxes: the admission typed
    // as 1 March now reads 15 March.
    EXPECT_EQ(box(f, "txtAdmDate")->text(), "03/15/2026");
    EXPECT_EQ(box(f, "txtBillingDate")->text(), "03/15/2026");

    desktop.boxes.shown.clear();
    // April has 30 days, so the text fits the pattern but is no date.
    box(f, "txtDueDate")->setText("04/31/2026");
    leave(box(f, "txtDueDate"), next);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Invalid Date!"});
    EXPECT_EQ(QApplication::focusWidget(), box(f, "txtDueDate"));
    // Cancel skips the check and asks first.
    desktop.boxes.shown.clear();
    desktop.boxes.answer(ui::Answer::No);
    f.control<QPushButton>("optOptions", 1)->setFocus(Qt::MouseFocusReason);
    f.control<QPushButton>("optOptions", 1)->click();
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Are you sure you want to exit w/o saving?"});
    EXPECT_EQ(desktop.boxes.last().title, "Vreification");
    // Buttons count from 0, so 1 is the second one.
    EXPECT_EQ(desktop.boxes.last().defaultButton, 1) << "No: Enter keeps what was typed";
    EXPECT_TRUE(f.isLoaded());
}

TEST_F(ManualPostingTest, AVisitWithACreditRowHidesCardCheckAndLOAAndSendsThemAsZero)
{
    const Encounter e = unregisteredVisit();
    // Posts the account directly with limit 700, card 100, check 200 and LOA 300, so that the
    // window opens on a visit that already has these amounts.
    db.server().execute(QStringLiteral("Billing..sp_Velk_ManualPosting '%1', '%2', '', '', '', '04/01/2026', 'A', '', '', '', "
                                       "'', 'DEMO', '', '30', 700, 100, 200, 300")
                            .arg(e.hospNum, e.idnum));
    frmManualPosting& f = open(e);
    showActive(f);
    EXPECT_TRUE(box(f, "txtCard")->isHidden());
    EXPECT_TRUE(f.control<QLabel>("lblCreditLimit", 2)->isHidden());
    // With the three parts hidden the limit is no sum, so it's open for typing, unlike that of the
    // registered admission.
    EXPECT_FALSE(box(f, "txtCreditLimit")->isReadOnly());
    EXPECT_EQ(box(f, "txtGuarantor", 0)->text(), "A");
    EXPECT_FALSE(box(f, "txtGuarantor", 0)->isEnabled());
    box(f, "txtCreditLimit")->setText("1500.5");
    recorder->clear();
    save(f);
    ASSERT_EQ(sent("Billing..sp_Velk_ManualPosting").size(), 1);
    // The stored 100, 200 and 300 are not carried along: the hidden boxes are sent as zeros beside
    // the new limit.
    EXPECT_TRUE(sent("Billing..sp_Velk_ManualPosting").front().endsWith(", 1500.50, 0.00, 0.00, 0.00"));
}

TEST_F(ManualPostingTest, CompanyCodeIsLookedUpUnlessItIsAnEmployeeNumber)
{
    frmManualPosting& f = open(unregisteredVisit());
    showActive(f);
    QLineEdit* code = box(f, "txtAccount", 0);
    QLineEdit* name = box(f, "txtAccount", 1);
    QWidget* next = box(f, "txtCreditLimit");
    const QString h001 = db.scalar("Select Company from Build_File..tbCoCompany where AccountNum = 'H001'").text();
    // The cases share one window and depend on their order: the six-digit number keeps the company
    // name that "h001" looked up before it. An unknown code clears both boxes with a message; an
    // empty one clears them silently.
    const struct {
        const char* typed;
        const char* code;
        QString name;
        const char* message;
    } cases[] = {
        {"h001", "H001", h001, nullptr},
        {"123456", "123456", h001, nullptr}, // six digits: taken as typed, the name untouched
        {"ZZZ", "", "", "Account Code does not exist..."},
        {"", "", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        desktop.boxes.shown.clear();
        code->setText(QString::fromLatin1(c.typed));
        leave(code, next);
        EXPECT_EQ(code->text(), QString::fromLatin1(c.code));
        EXPECT_EQ(name->text(), c.name);
        EXPECT_EQ(desktop.boxes.texts(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        // Only the unknown code holds the focus in its box; the other entries let it move on.
        EXPECT_EQ(QApplication::focusWidget(), c.message ? static_cast<QWidget*>(code) : next);
    }
    EXPECT_FALSE(ModVELK::BrowseRequested);
}

// Escape asks what Cancel asks, and neither checks the bad date first.
TEST_F(ManualPostingTest, EscapeAsksCancelsQuestionEvenOverABadDate)
{
    frmManualPosting& f = open(unregisteredVisit());
    showActive(f);
    // No month 99 exists, so leaving this box in the usual way would bring up the date message.
    box(f, "txtDueDate")->setText("99/99/9999");
    box(f, "txtDueDate")->setFocus(Qt::TabFocusReason);
    desktop.boxes.answer(ui::Answer::No);
    QTest::keyClick(box(f, "txtDueDate"), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(f.isLoaded());
    // The second Escape meets Yes and closes the window; after the first, answered No, it had
    // stayed open with its entries.
    desktop.boxes.answer(ui::Answer::Yes);
    QTest::keyClick(box(f, "txtDueDate"), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(f.isLoaded());
    // Two Escapes gave two boxes, both the exit question, so the bad date was never complained
    // about.
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.boxes.shown[0].text, "Are you sure you want to exit w/o saving?");
    EXPECT_TRUE(sent("Billing..sp_Velk_ManualPosting").isEmpty());
}

} // namespace
