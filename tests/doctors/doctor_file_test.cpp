// The doctor file window: the list and its search, the record shown, the modes, the save from
// the window and the rental tab, driven with real key events through the "Doctor" command.
#include "app/commands.h"
#include "doctor_fixture.h"
#include "doctors/doctor_file.h"
#include "doctors/register_commands.h"
#include "../app/report_fixture.h"
#include "app/report_output.h"
#include <QGroupBox>
#include <QPixmap>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QKeyEvent>

namespace {

using namespace doctortest;

// Drives the doctor window as a clerk would, with key presses and clicks on its named controls,
// and checks the screen, the statements sent and the stored rows. The constructor seeds a fixed
// set of fifteen doctors into the fixture's database, so row numbers in the tests follow from the
// order of last names. A test passes its steps to withWindow, which runs the menu command and
// hands over the window while it is open; checks on the log or on stored rows mostly follow after
// it has closed. Command registry, message boxes, statement recorder and the ModVELK values
// outlive a single window, so tests clear or reset them where a later check depends on them.
class DoctorFileTest : public DoctorFileFixture {
protected:
    DoctorFileTest()
    {
        // The command registry is shared by the whole program, so it is emptied before registering
        // and again in the destructor; a test then finds only the commands registered here.
        app::commands::clear();
        doctors::registerCommands();
        auto exec = [this](const QString& sql) { db.server().execute(sql); };
        exec(txt("Delete From Build_File..tbCoDoctor"));
        // The last names are in alphabetical order and the list shows them so: ABAD is row 1, CRUZ
        // row 3, JOSE row 10, SMALL row 11, SMITH row 12 and VERA row 15. Adding or renaming a
        // doctor here shifts the row numbers that the tests expect.
        const char* names[][3] = {{"A1", "ABAD", "ANA"},   {"B1", "BATO", "BEN"},  {"C1", "CRUZ", "CARLO"},
                                  {"D1", "DIAZ", "DINA"},  {"E1", "ESPINO", "EVA"}, {"F1", "FLORES", "FE"},
                                  {"G1", "GOMEZ", "GIL"},  {"H1", "HERRERA", "HUGO"}, {"I1", "ILAGAN", "IDA"},
                                  {"J1", "JOSE", "JUN"},   {"S1", "SMALL", "SUE"}, {"S2", "SMITH", "SAM"},
                                  {"T1", "TAN", "TOM"},    {"U1", "UY", "UMA"},    {"V1", "VERA", "VIC"}};
        // The placeholder %1 stands twice in the statement, so the code also makes the license:
        // doctor A1 gets L-A1. The middle name, the sex and the status are the same for the whole
        // set until the two updates below change A1 and B1.
        for (const auto& n : names)
            exec(QStringLiteral("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Sex, Status, License) "
                                "Values ('%1', '%2', '%3', 'M', 'M', 'A', 'L-%1')")
                     .arg(QLatin1String(n[0]), QLatin1String(n[1]), QLatin1String(n[2])));
        // A1 is the full record: resident, visiting, with a room, a rental, a VAT, a birthday, a
        // schedule and codes that need a look-up. It sorts first, so it is also the record the
        // window opens on and the one Cancel returns to.
        exec(txt("Update Build_File..tbCoDoctor Set Sex = 'F', isResident = 1, GrossRental = 2500, RoomId = 'R-1', "
                 "RentalVAT = 12, Birthday = '1970-03-07', SpecializationID = 'S1', CategoryID = 'C1', "
                 "Visiting = 'Y', schedday1 = '9-12' Where DoctorID = 'A1'"));
        // B1 holds the awkward values: lower-case letters in the flags, a middle name with blanks
        // around it, and no birthday.
        exec(txt("Update Build_File..tbCoDoctor Set Sex = 'f', Status = 'a', Visiting = 'y', isForOpdCheckup = 'Y', "
                 "middlename = ' m ' Where DoctorID = 'B1'"));
        // The seeding statements are dropped from the record, so that what a test finds there
        // comes from its own steps.
        recorder->clear();
    }
    ~DoctorFileTest() override { app::commands::clear(); }

    // Runs the "Doctor" command; `steps` act on the window while it is open.
    void withWindow(const std::function<void(frmDoctorBF&)>& steps)
    {
        // Without this flag a window that never opened would skip the steps with all their checks,
        // and the test would pass. An ASSERT that fails inside the steps leaves only the steps;
        // the lines after withWindow still run.
        bool ran = false;
        // The handler is set before the command runs because the window is modal: the steps have
        // to be in place by the time it opens. The cast relies on the window name given here, so
        // the name and the type must change together.
        desktop.windows.whileModal(txt("frmDoctorBF"), [&](QWidget& w) {
            ran = true;
            steps(static_cast<frmDoctorBF&>(w));
        });
        app::commands::run(txt("mnuDoctor"));
        EXPECT_TRUE(ran);
    }
    // The index picks one box out of a numbered set, as in txtSpCode with 0; the default of -1 is
    // for a control that stands alone. The type defaults to a line edit, so labels, buttons and
    // tables have to be named as the template argument.
    template <class T = QLineEdit> static T* at(frmDoctorBF& f, const char* name, int index = -1)
    {
        return f.control<T>(QLatin1String(name), index);
    }
    static QString text(frmDoctorBF& f, const char* name, int index = -1) { return at(f, name, index)->text(); }
    static QString label(frmDoctorBF& f, const char* name) { return at<QLabel>(f, name)->text(); }
};

TEST_F(DoctorFileTest, OpensOnTheRentalTabWithTheListAndTheFirstDoctor)
{
    withWindow([&](frmDoctorBF& f) {
        EXPECT_EQ(f.windowTitle(), txt("  Doctor Build File"));
        auto* tabs = at<QTabWidget>(f, "SSTab1");
        // Tab 2 holds the rental terms. Tabs 0 and 1 hold the record and stay switched off while
        // the list is browsed, yet their boxes are filled all the same, which is why their texts
        // can be read below.
        EXPECT_EQ(tabs->currentIndex(), 2);
        EXPECT_FALSE(tabs->isTabEnabled(0));
        EXPECT_FALSE(tabs->isTabEnabled(1));
        auto* grid = at<QTableWidget>(f, "Grid1");
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), txt("Doctor"));
        EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), txt("Tax. No."));
        EXPECT_EQ(f.rowCount(), 15);
        EXPECT_EQ(label(f, "lblRecordNum"), txt("[1]  out of  [15]"));
        EXPECT_EQ(label(f, "lblMode"), txt("( VIEW )"));
        EXPECT_FALSE(at<QPushButton>(f, "cmdPrint")->isVisible());
        EXPECT_FALSE(at<QPushButton>(f, "cmdSave")->isEnabled());
        // The rental boxes are locked, and their Save is off, until the rental Edit button is
        // pressed.
        EXPECT_FALSE(at(f, "txtGrossRental")->isEnabled());
        EXPECT_FALSE(at<QPushButton>(f, "cmdRentalSave")->isEnabled());
        // The first doctor's record, every kind of box.
        EXPECT_EQ(text(f, "txtCode"), txt("A1"));
        // The name box is put together from three columns as last name, comma, first name, middle
        // name: ABAD, ANA and M give "ABAD, ANA M".
        EXPECT_EQ(text(f, "txtName"), txt("ABAD, ANA M"));
        EXPECT_EQ(text(f, "txtGrossRental"), txt("2500"));
        // The seed gives no light bill, and the box shows 0 rather than staying empty.
        EXPECT_EQ(text(f, "txtLightBill"), txt("0"));
        EXPECT_EQ(text(f, "txtRoomID"), txt("R-1"));
        EXPECT_EQ(text(f, "txtRentalVat"), txt("12"));
        // The birthday is stored as 1970-03-07 and shown with the month first, so 03 is March and
        // 07 the day.
        EXPECT_EQ(text(f, "txtBday"), txt("03/07/1970"));
        // The record holds only the codes S1 and C1; the names shown here and in the category box
        // come from a look-up.
        EXPECT_EQ(text(f, "txtspecialization", 0), txt("CARDIOLOGY"));
        EXPECT_EQ(text(f, "txtCategory"), txt("CONSULTANT"));
        EXPECT_EQ(text(f, "txtSchedule", 1), txt("9-12"));
        EXPECT_TRUE(at<QRadioButton>(f, "optFemale")->isChecked());
        EXPECT_TRUE(at<QCheckBox>(f, "chkResident")->isChecked());
        EXPECT_TRUE(at<QCheckBox>(f, "chkStatus")->isChecked());
        // Lower-case letters are not the letters the flags take; a null birthday shows the mask.
        QTest::keyClick(at<QTableWidget>(f, "Grid1"), Qt::Key_B);
        // Rows are counted from 1 here, while the grid's own setCurrentCell counts from 0, so BATO
        // is row 2 in this check and would be row 1 there.
        EXPECT_EQ(f.currentRow(), 2);
        // The row is checked straight after the key, the boxes only after the waiting events have
        // run.
        QApplication::processEvents();
        EXPECT_EQ(text(f, "txtCode"), txt("B1"));
        // The middle name is stored as ' m ' and shown as M: the blanks are cut off and the letter
        // is made a capital.
        EXPECT_EQ(text(f, "txtName"), txt("BATO, BEN M"));
        // B1 has the sex 'f', which is not taken for 'F', so the male option is the one set. In
        // the same way the status 'a' leaves the status box below without a tick.
        EXPECT_TRUE(at<QRadioButton>(f, "optMale")->isChecked());
        EXPECT_FALSE(at<QCheckBox>(f, "chkStatus")->isChecked());
        // Visiting is the exception to the rule on capitals: it is stored as 'y' and the box is
        // still ticked.
        EXPECT_TRUE(at<QCheckBox>(f, "chkVisiting")->isChecked());
        EXPECT_TRUE(at<QCheckBox>(f, "chkOPDCheckup")->isChecked());
        EXPECT_FALSE(at<QCheckBox>(f, "chkResident")->isChecked());
        EXPECT_EQ(text(f, "txtBday"), txt("  /  /    "));
        EXPECT_EQ(text(f, "txtGrossRental"), txt("0"));
    });
    EXPECT_TRUE(remarks().startsWith(txt("Open Doctor;")));
}

TEST_F(DoctorFileTest, TypingInTheSearchBoxFindsTheDoctorAndTheKeysMoveTheList)
{
    withWindow([&](frmDoctorBF& f) {
        auto* search = at(f, "txtSearch");
        search->setFocus();
        // A comma or blank first is refused; letters come as capitals.
        QTest::keyClicks(search, txt(", sm"));
        EXPECT_EQ(search->text(), txt("SM"));
        EXPECT_EQ(f.currentRow(), 11);
        EXPECT_EQ(text(f, "txtCode"), txt("S1"));
        QTest::keyClicks(search, txt("i"));
        EXPECT_EQ(f.currentRow(), 12);
        // One comma is accepted after a name and the second is refused, so two key presses add a
        // single character.
        QTest::keyClicks(search, txt(",,"));
        EXPECT_EQ(search->text(), txt("SMI,"));
        // A character no name continues with leaves the row where it was.
        QTest::keyClicks(search, txt("Q"));
        EXPECT_EQ(f.currentRow(), 12);
        // Setting the text by code and then deleting its only letter leaves the search empty,
        // which takes the list back to row 1.
        search->setText(txt("S"));
        QTest::keyClick(search, Qt::Key_Backspace);
        EXPECT_EQ(f.currentRow(), 1);

        const struct {
            int from, key, to;
        } moves[] = {{11, Qt::Key_PageUp, 1},   {12, Qt::Key_PageUp, 3},    {2, Qt::Key_Up, 1},     {1, Qt::Key_Up, 1},
                     {5, Qt::Key_Up, 4},        {15, Qt::Key_Down, 15},     {3, Qt::Key_Down, 4},   {5, Qt::Key_PageDown, 14},
                     {4, Qt::Key_PageDown, 13}, {6, Qt::Key_PageDown, 15}};
        auto* grid = at<QTableWidget>(f, "Grid1");
        for (const auto& m : moves) {
            // The start row is set on the grid while the key goes to the search box, so the search
            // box is shown to move the list from wherever it stands. The table counts from 1,
            // hence the minus one.
            grid->setCurrentCell(m.from - 1, 1);
            QTest::keyClick(search, Qt::Key(m.key));
            EXPECT_EQ(f.currentRow(), m.to) << m.from << " " << m.key;
            EXPECT_EQ(label(f, "lblRecordNum"), QStringLiteral("[%1]  out of  [15]").arg(m.to));
            // Comparing the first letter of the name box with the list's own cell shows that the
            // record followed the row and not just the counter.
            EXPECT_EQ(text(f, "txtName").left(1), f.cell(m.to, 1).left(1));
        }
        // The list's own keys: End, Home, a letter with and without Shift.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End);
        EXPECT_EQ(f.currentRow(), 15);
        QTest::keyClick(grid, Qt::Key_Home);
        EXPECT_EQ(f.currentRow(), 1);
        // With Shift held the letter T does not move the list; without it the list jumps to TAN in
        // row 13.
        QTest::keyClick(grid, Qt::Key_T, Qt::ShiftModifier);
        EXPECT_EQ(f.currentRow(), 1);
        QTest::keyClick(grid, Qt::Key_T);
        EXPECT_EQ(f.currentRow(), 13);
        // Enter in the search box starts Edit once.
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_EQ(label(f, "lblMode"), txt("( EDIT )"));
        EXPECT_EQ(remarks().count(txt("Click Edit;")), 1);
    });
}

// Enter on a search that names nobody says so and puts no doctor into edit: the row still
// current (the first doctor) is not the one typed for, and typing on would overwrite his record.
TEST_F(DoctorFileTest, EnterOnASearchThatFindsNothingSaysSoAndEditsNobody)
{
    struct Case {
        const char* typed;
        bool found;
    };
    // SMX is the telling case: SM already matches SMALL, and only the X makes the search fail, so
    // the whole text must be judged, not whether some row is current. An empty search counts as
    // found and edits the doctor shown.
    const Case cases[] = {{"9001", false}, {"SMX", false}, {"SMI", true}, {"", true}};
    for (const Case& c : cases)
        withWindow([&](frmDoctorBF& f) {
            auto* search = at(f, "txtSearch");
            search->setFocus();
            QTest::keyClicks(search, QLatin1String(c.typed));
            // The list of shown boxes keeps growing from one case to the next, so the check
            // compares with the count taken just before Enter.
            const size_t before = desktop.boxes.shown.size();
            QTest::keyClick(search, Qt::Key_Return);
            if (c.found) {
                EXPECT_EQ(label(f, "lblMode"), txt("( EDIT )")) << c.typed;
                EXPECT_EQ(desktop.boxes.shown.size(), before) << c.typed;
            } else {
                ASSERT_EQ(desktop.boxes.shown.size(), before + 1) << c.typed;
                EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("No doctor's name begins with \"%1\".").arg(QLatin1String(c.typed)));
                EXPECT_NE(label(f, "lblMode"), txt("( EDIT )")) << c.typed;
                EXPECT_TRUE(search->isEnabled()) << c.typed << ": the search goes on";
                EXPECT_EQ(remarks().count(txt("Click Edit;")), 0) << c.typed;
            }
            // Empties the record so that a remark from this case cannot be counted in the next
            // one.
            recorder->clear();
        });
}

// Accented letters typed into the name boxes and the search show as the save stores them: upper case.
TEST_F(DoctorFileTest, AccentedLettersShowAsCapitals)
{
    // The stored name has a capital Ñ while the search is typed with a small one, so the doctor is
    // found only if the accented letter is raised along with the plain ones.
    db.server().execute(QStringLiteral("Update Build_File..tbCoDoctor Set LastName = 'PEÑA' Where DoctorID = 'T1'"));
    // Keys as a Spanish keyboard sends them: the letter is in the key's text.
    const auto typeKeys = [](QWidget* box, const QString& text) {
        for (const QChar c : text) {
            // A plain letter gets its real key code. An accented one has no code here and goes out
            // as an unknown key, so a box that looked at the key code instead of the event's text
            // would miss it.
            QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown,
                            Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    };
    withWindow([&](frmDoctorBF& f) {
        auto* search = at(f, "txtSearch");
        search->setFocus();
        typeKeys(search, QStringLiteral("peñ"));
        EXPECT_EQ(search->text(), QStringLiteral("PEÑ"));
        EXPECT_EQ(text(f, "txtCode"), txt("T1")) << "the accented name is found";
        auto* tabs = at<QTabWidget>(f, "SSTab1");
        tabs->setTabEnabled(0, true);
        tabs->setCurrentIndex(0);
        QTest::mouseClick(at<QPushButton>(f, "cmdAdd"), Qt::LeftButton);
        QApplication::processEvents();
        for (const char* box : {"txtLastName", "txtFirstName", "txtMiddleName"}) {
            // The blank inside the text is kept, so the filter of the name boxes changes the
            // letters without dropping what lies between them.
            typeKeys(at(f, box), QStringLiteral("josé ñ"));
            EXPECT_EQ(text(f, box), QStringLiteral("JOSÉ Ñ")) << box;
        }
    });
}

TEST_F(DoctorFileTest, AddStartsEmptyCancelGoesBackToTheFirstDoctor)
{
    withWindow([&](frmDoctorBF& f) {
        at<QTableWidget>(f, "Grid1")->setCurrentCell(0, 1);
        // A1 is shown first because it has a value in the fields checked below. If Add left
        // anything of the old record behind, such as the schedule 9-12 or the VAT of 12, one of
        // these checks would see it.
        f.ShowDoctorRecord(); // the resident with a schedule, a category and a VAT %
        QTest::mouseClick(at<QPushButton>(f, "cmdAdd"), Qt::LeftButton);
        EXPECT_EQ(label(f, "lblMode"), txt("( ADD ) "));
        EXPECT_EQ(label(f, "lblRecordNum"), txt("NEW"));
        // A new doctor starts with the status box ticked, while resident and visiting start
        // without a tick.
        EXPECT_TRUE(at<QCheckBox>(f, "chkStatus")->isChecked());
        EXPECT_FALSE(at<QCheckBox>(f, "chkResident")->isChecked());
        EXPECT_FALSE(at<QCheckBox>(f, "chkVisiting")->isChecked());
        EXPECT_EQ(text(f, "txtSchedule", 1), txt(""));
        EXPECT_EQ(text(f, "txtCategoryID"), txt(""));
        EXPECT_EQ(text(f, "txtRentalVat"), txt("0"));
        EXPECT_EQ(text(f, "txtGrossRental"), txt("0"));
        // The search and the list are switched off during Add, so the clerk cannot move to another
        // doctor with a half-typed record on screen.
        EXPECT_FALSE(at(f, "txtSearch")->isEnabled());
        EXPECT_FALSE(at<QTableWidget>(f, "Grid1")->isEnabled());
        EXPECT_TRUE(at<QPushButton>(f, "cmdSave")->isEnabled());
        EXPECT_FALSE(at<QPushButton>(f, "cmdEdit")->isEnabled());

        // The code check: a code in use keeps the focus; a new one moves on.
        auto* code = at(f, "txtDoctorID");
        // The text is set by code, so it reaches the check in lower case; s1 is still recognised
        // as the S1 already in use.
        code->setText(txt("s1"));
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_EQ(desktop.boxes.texts().last(),
                  txt("There is already another doctor with exactly the same code. Please choose another code."));

        // A disabled grid can still be moved by code. Putting it on row 10 first shows that the
        // return to row 1 is done by Cancel.
        at<QTableWidget>(f, "Grid1")->setCurrentCell(9, 1);
        QTest::mouseClick(at<QPushButton>(f, "cmdCancel"), Qt::LeftButton);
        // Cancel writes this label without the blank before the bracket, unlike the opening and
        // the save, and the comparison is exact.
        EXPECT_EQ(label(f, "lblMode"), txt("( VIEW)"));
        EXPECT_EQ(f.currentRow(), 1);
        EXPECT_EQ(text(f, "txtCode"), txt("A1"));
        EXPECT_TRUE(at(f, "txtSearch")->isEnabled());
        EXPECT_FALSE(at<QPushButton>(f, "cmdSave")->isEnabled());
    });
    EXPECT_TRUE(remarks().contains(txt("Click add; Click Cancel;")));
}

// The record's boxes lie on the tab the window switches off; the keys still work on them, and
// with the tab switched on again (as here) the focus can be watched moving.
TEST_F(DoctorFileTest, TheRecordsKeysMoveThroughTheBoxesLookUpAndFilterTyping)
{
    withWindow([&](frmDoctorBF& f) {
        auto* tabs = at<QTabWidget>(f, "SSTab1");
        tabs->setTabEnabled(0, true);
        tabs->setCurrentIndex(0);
        QTest::mouseClick(at<QPushButton>(f, "cmdAdd"), Qt::LeftButton);
        QApplication::processEvents();
        // Returns the object name of the box with the focus, or an empty text if there is none, so
        // that a lost focus fails a comparison instead of crashing the test.
        auto focused = [&] { return f.focusWidget() ? f.focusWidget()->objectName() : QString(); };
        ASSERT_EQ(focused(), txt("txtDoctorID"));

        // Typing is upper-cased and an apostrophe becomes a back-quote in the name and code boxes
        // only; the code check moves a new code on to the common code, the box after it.
        QTest::keyClicks(at(f, "txtDoctorID"), txt("d'9"));
        EXPECT_EQ(text(f, "txtDoctorID"), txt("D`9"));
        QTest::keyClick(at(f, "txtDoctorID"), Qt::Key_Return);
        EXPECT_EQ(focused(), txt("txtCommonCode"));
        QTest::keyClicks(at(f, "txtLastName"), txt("o'hara"));
        EXPECT_EQ(text(f, "txtLastName"), txt("O`HARA"));
        // The telephone box takes the same apostrophe and small letters unchanged, which shows
        // that the filter belongs to certain boxes and not to the window.
        QTest::keyClicks(at(f, "txtTelephone"), txt("o'k"));
        EXPECT_EQ(text(f, "txtTelephone"), txt("o'k"));

        const struct {
            const char* from;
            int key;
            const char* to;
        } moves[] = {
            {"txtCommonCode", Qt::Key_Return, "txtLastName"}, {"txtCommonCode", Qt::Key_Up, "txtDoctorID"},
            {"txtLastName", Qt::Key_Return, "txtFirstName"},  {"txtLastName", Qt::Key_Up, "txtCommonCode"},
            {"txtFirstName", Qt::Key_Down, "txtMiddleName"},  {"txtFirstName", Qt::Key_Up, "txtLastName"},
            {"txtMiddleName", Qt::Key_Enter, "txtAddress"},   {"txtAddress", Qt::Key_Down, "txtPMCC"},
            {"txtAddress", Qt::Key_Up, "txtMiddleName"},      {"txtPMCC", Qt::Key_Return, "txtSpCode_0"},
            {"txtPMCC", Qt::Key_Up, "txtAddress"},            {"txtTitle", Qt::Key_Down, "txtVendorID"},
            {"txtTitle", Qt::Key_Up, "txtCategoryID"},        {"txtTelephone", Qt::Key_Return, "txtLicense"},
            {"txtTelephone", Qt::Key_Up, "txtVendorID"},      {"txtLicense", Qt::Key_Down, "txtTaxNum"},
            {"txtLicense", Qt::Key_Up, "txtTelephone"},       {"txtTaxNum", Qt::Key_Return, "txtBankAccount"},
            {"txtTaxNum", Qt::Key_Up, "txtLicense"},          {"txtBankAccount", Qt::Key_Down, "txtDocClinic"},
            {"txtBankAccount", Qt::Key_Up, "txtTaxNum"},      {"txtDocClinic", Qt::Key_Return, "optMale"},
            {"txtDocClinic", Qt::Key_Up, "txtBankAccount"},   {"txtSpCode_0", Qt::Key_Down, "txtSpCode_0"},
        };
        for (const auto& m : moves) {
            // A key click goes to the box it is given whether or not that box has the focus. The
            // focus is set first so that a key which does nothing is seen as staying put, as with
            // Down in txtSpCode_0.
            at(f, m.from)->setFocus();
            QTest::keyClick(at(f, m.from), Qt::Key(m.key));
            EXPECT_EQ(focused(), QLatin1String(m.to)) << m.from << " " << m.key;
        }
        // The way on from the clinic box depends on the sex options: the table above expects
        // optMale, and with optFemale checked the same box leads there instead.
        at<QRadioButton>(f, "optFemale")->setChecked(true);
        QTest::keyClick(at(f, "txtDocClinic"), Qt::Key_Down);
        EXPECT_EQ(focused(), txt("optFemale"));

        // Enter in a code box runs its look-up; the third specialization goes on to the category,
        // the category (looked up by its name box) on to the title.
        at(f, "txtSpCode", 0)->setText(txt("s1"));
        QTest::keyClick(at(f, "txtSpCode", 0), Qt::Key_Return);
        EXPECT_EQ(text(f, "txtSpCode", 0), txt("S1"));
        EXPECT_EQ(text(f, "txtspecialization", 0), txt("CARDIOLOGY"));
        at(f, "txtSpCode1", 2)->setText(txt("S1"));
        QTest::keyClick(at(f, "txtSpCode1", 2), Qt::Key_Return);
        EXPECT_EQ(text(f, "txtspecialization", 2), txt("CARDIOLOGY"));
        EXPECT_EQ(focused(), txt("txtCategoryID"));
        at(f, "txtCategory")->setText(txt("CONSUL"));
        bool picked = false;
        // The pick list is modal and opens inside the key press below, so its handler must be
        // waiting before the key is sent. Selecting at once takes the entry the list opens on,
        // which for CONSUL is CONSULTANT with the code C1.
        desktop.windows.whileModal(txt("frmHelpSearch"), [&](QWidget& w) {
            picked = true;
            static_cast<adjustments::frmHelpSearch&>(w).cmdSelect_Click();
        });
        QTest::keyClick(at(f, "txtCategoryID"), Qt::Key_Return);
        EXPECT_TRUE(picked) << "a name is no code: the pick list of names beginning with it";
        EXPECT_EQ(text(f, "txtCategoryID"), txt("C1"));
        EXPECT_EQ(focused(), txt("txtTitle"));

        // A box that selects its text on the focus.
        at(f, "txtAddress")->setText(txt("12 RIZAL ST"));
        at(f, "txtAddress")->setFocus();
        // The text is selected only after the focus has arrived, so the waiting events run before
        // the selection is read.
        QApplication::processEvents();
        EXPECT_EQ(at(f, "txtAddress")->selectedText(), txt("12 RIZAL ST"));

        // While a doctor is edited the code cannot be gone back to.
        QTest::mouseClick(at<QPushButton>(f, "cmdCancel"), Qt::LeftButton);
        tabs->setCurrentIndex(0);
        QTest::mouseClick(at<QPushButton>(f, "cmdEdit"), Qt::LeftButton);
        ASSERT_EQ(focused(), txt("txtLastName"));
        // Up still goes from the last name to the common code, but from there it stops, whereas
        // during Add the same key reached the doctor code.
        QTest::keyClick(at(f, "txtLastName"), Qt::Key_Up);
        EXPECT_EQ(focused(), txt("txtCommonCode"));
        QTest::keyClick(at(f, "txtCommonCode"), Qt::Key_Up);
        EXPECT_EQ(focused(), txt("txtCommonCode"));
    });
}

// Two checks of the window nothing calls yet: a code file with rows sets the shared pick list's
// code; an empty one is told and closes the window.
TEST_F(DoctorFileTest, TheBusinessClassAndZipCodeChecks)
{
    // An empty zip code table is what makes the second check below fail; the business classes are
    // left as the fixture has them.
    db.server().execute(txt("Delete From Build_File..tbcoAddress"));
    withWindow([&](frmDoctorBF& f) {
        // Starting from 0 shows that the check itself sets 4000. The failed zip code check must
        // then leave that value alone, and the later one that succeeds changes it to 4001.
        ModVELK::ListCode = 0;
        EXPECT_TRUE(f.CheckBusinessClasses());
        EXPECT_EQ(ModVELK::ListCode, 4000);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.CheckZipCodes());
        EXPECT_EQ(ModVELK::ListCode, 4000);
        EXPECT_EQ(desktop.boxes.texts().last(),
                  txt("The zip code build file has no record. Please contact your local EDP for support."));
    });
    // The statements are copied before the second window opens, and they are compared as whole
    // texts, so a change in the arguments fails as well as a missing call.
    const std::vector<QString> sent = recorder->texts();
    for (const char* statement : {"build_file..sp_Bui_Search_BusinessClass '', '1'", "build_file..sp_Bui_Search_Zipcode '', '', '1'"})
        EXPECT_NE(std::find(sent.begin(), sent.end(), QLatin1String(statement)), sent.end()) << statement;
    db.server().execute(txt("Insert Into Build_File..tbcoAddress Values ('6000', 'CEBU CITY', 'CEBU')"));
    withWindow([&](frmDoctorBF& f) { EXPECT_TRUE(f.CheckZipCodes()); });
    EXPECT_EQ(ModVELK::ListCode, 4001);
}

TEST_F(DoctorFileTest, SaveFromTheWindowReselectsTheSavedDoctor)
{
    withWindow([&](frmDoctorBF& f) {
        QTest::mouseClick(at<QPushButton>(f, "cmdAdd"), Qt::LeftButton);
        // Texts set by code pass by the key filter of the boxes, so the capitals expected below
        // come from the save and not from the typing.
        at(f, "txtDoctorID")->setText(txt("k9"));
        at(f, "txtLastName")->setText(txt("kalaw"));
        at(f, "txtFirstName")->setText(txt("karl"));
        at<QRadioButton>(f, "optMale")->setChecked(true);
        at(f, "txtBday")->setText(txt("12/25/1980"));
        QTest::mouseClick(at<QPushButton>(f, "cmdSave"), Qt::LeftButton);
        EXPECT_EQ(desktop.boxes.texts().last(), txt("Doctor Information was registered in the build file."));
        EXPECT_EQ(label(f, "lblMode"), txt("( VIEW )"));
        EXPECT_EQ(f.rowCount(), 16);
        // The saved doctor is found by the code in column 2 of the current row. KALAW sorts
        // between JOSE and SMALL, so staying on the old row or going to the last one would both
        // fail here.
        EXPECT_EQ(f.cell(f.currentRow(), 2), txt("K9"));
        // The middle name was left empty, but the blank in front of it remains, hence the blank at
        // the end.
        EXPECT_EQ(text(f, "txtName"), txt("KALAW, KARL "));
        EXPECT_TRUE(at(f, "txtSearch")->isEnabled());

        // A refused edit keeps the mode and the boxes.
        QTest::mouseClick(at<QPushButton>(f, "cmdEdit"), Qt::LeftButton);
        // A single blank counts as an empty last name, so the save is refused.
        at(f, "txtLastName")->setText(txt(" "));
        QTest::mouseClick(at<QPushButton>(f, "cmdSave"), Qt::LeftButton);
        EXPECT_EQ(desktop.boxes.texts().last(), txt("Last Name field must not be left blank."));
        EXPECT_EQ(label(f, "lblMode"), txt("( EDIT )"));
    });
    // The row still reads KALAW after the refused edit, so the blank name was not written. Status
    // A comes from the tick that Add sets, and style 101 gives the date as month, day and year.
    EXPECT_EQ(row("K9", "LastName, Status, Convert(varchar(10), Birthday, 101)"), txt("KALAW|A|12/25/1980"));
}

// Add leads to a record the keyboard can fill and save: the record's tabs, switched off while
// the list is browsed, come on with Add (and Edit) and go off again once the doctor is saved.
TEST_F(DoctorFileTest, AddLeadsToARecordTheKeyboardCanSave)
{
    withWindow([&](frmDoctorBF& f) {
        auto* tabs = at<QTabWidget>(f, "SSTab1");
        EXPECT_FALSE(tabs->isTabEnabled(0));
        QTest::mouseClick(at<QPushButton>(f, "cmdAdd"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(tabs->isTabEnabled(0));
        EXPECT_TRUE(tabs->isTabEnabled(1));
        EXPECT_EQ(tabs->currentIndex(), 0);
        QLineEdit* code = at(f, "txtDoctorID");
        // ASSERT is used for the focus because the keys that follow go to whatever box has it;
        // going on from a wrong box would type the name into another field.
        ASSERT_EQ(f.focusWidget(), code);
        EXPECT_TRUE(code->isVisible() && code->isEnabled());
        QTest::keyClicks(code, txt("k9"));
        QTest::keyClick(code, Qt::Key_Return);
        ASSERT_EQ(f.focusWidget(), at(f, "txtCommonCode"));
        // The common code may be left empty: Enter on it goes on to the last name without a
        // message.
        QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        ASSERT_EQ(f.focusWidget(), at(f, "txtLastName"));
        QTest::keyClicks(f.focusWidget(), txt("kalaw"));
        QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        ASSERT_EQ(f.focusWidget(), at(f, "txtFirstName"));
        QTest::keyClicks(f.focusWidget(), txt("karl"));
        QTest::mouseClick(at<QRadioButton>(f, "optMale"), Qt::LeftButton);
        QTest::mouseClick(at<QPushButton>(f, "cmdSave"), Qt::LeftButton);
        EXPECT_EQ(desktop.boxes.texts().last(), txt("Doctor Information was registered in the build file."));
        EXPECT_EQ(label(f, "lblMode"), txt("( VIEW )"));
        // After the save the window is back in its browsing state, with the record's tabs off and
        // the rental tab in front.
        EXPECT_FALSE(tabs->isTabEnabled(0));
        EXPECT_EQ(tabs->currentIndex(), 2);
    });
    EXPECT_EQ(row("K9", "LastName, FirstName, Sex"), txt("KALAW|KARL|M"));
}

// At a laptop's screen a clerk types a new doctor by the keys alone. The record being added is
// seen whole, and each entry the keys reach is in sight when it has the focus: by Tab from box to
// box, look-ups included, or by Enter, which goes on from the clinic to the sex options; Space
// chooses one and Tab goes on to Save.
TEST_F(DoctorFileTest, ALaptopClerkTypesTheWholeRecordByTheKeys)
{
    // One way through the record by a single key: the box to start from, the key to repeat, and
    // four entries that must have had the focus before the sex options are reached.
    struct Road {
        const char* from;
        Qt::Key key;
        const char* mustReach[4];
    };
    const Road roads[] = {
        {"txtFirstName", Qt::Key_Tab, {"txtSpCode1_2", "cmdHelp1_2", "txtCPNum", "txtWithTax"}},
        {"txtTelephone", Qt::Key_Return, {"txtLicense", "txtTaxNum", "txtBankAccount", "txtDocClinic"}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.from);
        withWindow([&](frmDoctorBF& f) {
            QTest::mouseClick(at<QPushButton>(f, "cmdAdd"), Qt::LeftButton);
            QApplication::processEvents();
            auto* frame = at<QGroupBox>(f, "frameDoctor");
            // The visible region leaves out what is clipped by a parent, so it has the frame's
            // full size only if no edge of the record is cut off.
            EXPECT_EQ(frame->visibleRegion().boundingRect().size(), frame->size()) << "the record is seen whole";
            QTest::keyClicks(f.focusWidget(), txt("k9"));
            QTest::keyClick(f.focusWidget(), Qt::Key_Return);
            QTest::keyClick(f.focusWidget(), Qt::Key_Return); // the common code, left empty
            QTest::keyClicks(f.focusWidget(), txt("kalaw"));
            QTest::keyClick(f.focusWidget(), Qt::Key_Return);
            QTest::keyClicks(f.focusWidget(), txt("karl"));
            // The road starts here rather than at the first box; the code and the names have
            // already been typed, so the record can be saved at the end.
            at(f, road.from)->setFocus();
            QStringList reached, outOfSight;
            auto press = [&](Qt::Key key) {
                QTest::keyClick(f.focusWidget(), key);
                QApplication::processEvents();
                reached << f.focusWidget()->objectName();
                // An empty visible region means that the entry has the focus but lies outside what
                // can be seen. The names are collected and reported together, so one run shows
                // them all.
                if (f.focusWidget()->visibleRegion().isEmpty())
                    outOfSight << f.focusWidget()->objectName();
            };
            auto* male = at<QRadioButton>(f, "optMale");
            // The limit of 40 presses ends the loop if the focus goes round in a circle or sticks;
            // the check after it then fails and prints the path taken.
            for (int n = 0; n < 40 && f.focusWidget() != male; ++n)
                press(road.key);
            ASSERT_EQ(f.focusWidget(), male) << reached.join(u' ').toStdString();
            QTest::keyClick(male, Qt::Key_Space);
            EXPECT_TRUE(male->isChecked());
            auto* save = at<QPushButton>(f, "cmdSave");
            for (int n = 0; n < 10 && f.focusWidget() != save; ++n)
                press(Qt::Key_Tab);
            EXPECT_TRUE(outOfSight.isEmpty()) << "out of sight: " << outOfSight.join(u' ').toStdString();
            for (const char* name : road.mustReach)
                EXPECT_TRUE(reached.contains(txt(name))) << name << " not reached: " << reached.join(u' ').toStdString();
            ASSERT_EQ(f.focusWidget(), save) << reached.join(u' ').toStdString();
            QTest::keyClick(save, Qt::Key_Space);
            // The whole list is compared, so a single extra message on the way also fails. It is
            // emptied below because the second road expects exactly one message again.
            EXPECT_EQ(desktop.boxes.texts(), QStringList{txt("Doctor Information was registered in the build file.")});
            desktop.boxes.shown.clear();
        });
        EXPECT_EQ(row("K9", "LastName, FirstName, Sex"), txt("KALAW|KARL|M"));
        // Both roads add the same code K9, so the first doctor has to be gone before the second
        // road begins, or the code check would refuse it.
        db.server().execute(txt("Delete From Build_File..tbCoDoctor Where DoctorID = 'K9'"));
    }
}

// Exit, Escape and the close box (Alt+F4) ask while the rental terms (or the record) are being
// edited, and No keeps what was typed; while the list is browsed they close at once.
TEST_F(DoctorFileTest, EscapeAndTheCloseBoxAskWhileTheTermsAreEdited)
{
    withWindow([&](frmDoctorBF& f) {
        QTest::mouseClick(at<QPushButton>(f, "cmdRentalEdit"), Qt::LeftButton);
        QLineEdit* gross = at(f, "txtGrossRental");
        gross->selectAll();
        QTest::keyClicks(gross, txt("1500"));
        // The answer is given before the key because the question is asked and answered inside the
        // key press. Each question uses up one answer, so one is set before each attempt to close.
        desktop.boxes.answer(ui::Answer::No);
        QTest::keyClick(gross, Qt::Key_Escape);
        EXPECT_EQ(desktop.boxes.texts(), QStringList{txt("Are you sure you want to exit w/o saving?")});
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(gross->text(), txt("1500"));
        desktop.boxes.answer(ui::Answer::No);
        // The close box goes through the same question: No makes close return false and the window
        // stays loaded.
        EXPECT_FALSE(f.close());
        EXPECT_TRUE(f.isLoaded());
        desktop.boxes.answer(ui::Answer::Yes);
        QTest::keyClick(gross, Qt::Key_Escape);
        EXPECT_FALSE(f.isLoaded());
    });
    // The count is taken after the three questions above, so the second window must add none to
    // it.
    const auto asked = desktop.boxes.shown.size();
    withWindow([&](frmDoctorBF& f) {
        QTest::keyClick(at<QTableWidget>(f, "Grid1"), Qt::Key_Escape);
        EXPECT_FALSE(f.isLoaded());
    });
    EXPECT_EQ(desktop.boxes.shown.size(), asked) << "browsing: no question";
}

TEST_F(DoctorFileTest, RentalTermsAreEditedAndKept)
{
    withWindow([&](frmDoctorBF& f) {
        auto* edit = at<QPushButton>(f, "cmdRentalEdit");
        QTest::keyClick(at<QTableWidget>(f, "Grid1"), Qt::Key_C);
        QApplication::processEvents();
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_TRUE(at<QPushButton>(f, "cmdRentalSave")->isEnabled());
        auto* gross = at(f, "txtGrossRental");
        ASSERT_TRUE(gross->isEnabled());
        gross->selectAll();
        // The amount is typed with a comma for the thousands. The box keeps it as typed, while the
        // server is sent 1500.5 and the room loses the blanks around it.
        QTest::keyClicks(gross, txt("1,500.50"));
        at(f, "txtRoomID")->setText(txt(" 2B "));
        QTest::mouseClick(at<QPushButton>(f, "cmdRentalSave"), Qt::LeftButton);
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_FALSE(gross->isEnabled());
        EXPECT_EQ(gross->text(), txt("1,500.50"));
        EXPECT_FALSE(at<QPushButton>(f, "cmdRentalSave")->isEnabled());

        // Cancel keeps what was typed on screen, locked.
        QTest::mouseClick(edit, Qt::LeftButton);
        gross->setText(txt("9"));
        QTest::mouseClick(at<QPushButton>(f, "cmdRentalCancel"), Qt::LeftButton);
        EXPECT_EQ(gross->text(), txt("9"));
        EXPECT_FALSE(gross->isEnabled());

        // A server refusal is told and the tab stays in editing.
        QTest::mouseClick(edit, Qt::LeftButton);
        // Makes the next statement on the connection fail, which is the one the save sends. With 9
        // in the box, the stored amount checked below also shows that neither Cancel nor the
        // refused save wrote it.
        conn->failAt = conn->sent + 1;
        QTest::mouseClick(at<QPushButton>(f, "cmdRentalSave"), Qt::LeftButton);
        EXPECT_TRUE(desktop.boxes.last().text.startsWith(txt("Error saving data.")));
        EXPECT_EQ(desktop.boxes.last().title, txt("ERROR SAVING"));
        EXPECT_TRUE(gross->isEnabled());
        EXPECT_FALSE(edit->isEnabled());
    });
    EXPECT_EQ(row("C1", "GrossRental, RoomId"), txt("1500.5|2B"));
    const auto sent = recorder->texts();
    // The arguments start with the doctor's code and the gross rental; the room is the seventh.
    // Amounts left alone go out as 0, so the order and the count of the arguments are both held by
    // this text.
    EXPECT_NE(std::find(sent.begin(), sent.end(), txt("Billing..VELK_Update_Doctor 'C1','1500.5','0','0','0','0','2B','0','0','0'")),
              sent.end());
}

TEST_F(DoctorFileTest, RentalTermsOutOfBoundsAreRefusedWithTheFocusOnTheBox)
{
    // The stored values are read before the window opens and compared at the end, so the test
    // needs no knowledge of what an unset column holds.
    const QString before = row("C1", "GrossRental, RentalWTax, RentalVAT");
    withWindow([&](frmDoctorBF& f) {
        QTest::keyClick(at<QTableWidget>(f, "Grid1"), Qt::Key_C);
        QApplication::processEvents();
        QTest::mouseClick(at<QPushButton>(f, "cmdRentalEdit"), Qt::LeftButton);
        const struct {
            const char *box, *typed, *message;
        } cases[] = {
            {"txtGrossRental", "-500", "Gross Rental cannot be negative."},
            {"txtTaxPercent", "150", "Withholding Tax % must be from 0 to 100."},
            {"txtRentalVat", "-12", "VAT % cannot be negative."},
        };
        for (const auto& c : cases) {
            at(f, c.box)->setText(txt(c.typed));
            // The record is emptied before each press, so the search for the update statement
            // looks only at what this attempt sent.
            recorder->clear();
            QTest::mouseClick(at<QPushButton>(f, "cmdRentalSave"), Qt::LeftButton);
            EXPECT_EQ(desktop.boxes.last().text, txt(c.message)) << c.box;
            EXPECT_EQ(f.focusWidget(), at(f, c.box)) << c.box;
            EXPECT_TRUE(at<QPushButton>(f, "cmdRentalSave")->isEnabled()) << c.box;
            for (const QString& t : recorder->texts())
                EXPECT_FALSE(t.contains(txt("VELK_Update_Doctor"))) << c.box;
            // The box is put back to a valid 0; otherwise the next case could be stopped by this
            // box's message instead of its own.
            at(f, c.box)->setText(txt("0"));
        }
    });
    EXPECT_EQ(row("C1", "GrossRental, RentalWTax, RentalVAT"), before);
}

TEST_F(DoctorFileTest, SignaturePreviewAndTheHiddenPrintPanel)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(txt("sig.png"));
    QPixmap pixels(40, 20);
    pixels.fill(Qt::black);
    ASSERT_TRUE(pixels.save(picture));
    ModVELK::ProgramFolder = reporttest::sourceReportFiles() + txt("/program");
    // This address is set only to be found again as parameter 5 of the report, which shows that
    // the hospital's details reach the printed list.
    ModVELK::HospitalInfo.Address1 = txt("12 Rizal Street");
    withWindow([&](frmDoctorBF& f) {
        // One answer is set for the file dialog, so the first Browse gets the picture and the
        // second finds none and counts as cancelled.
        desktop.files.answer(picture);
        f.cmdBrowse_Click();
        EXPECT_EQ(desktop.files.requests.back().title, txt("Open Doctor's Signature"));
        EXPECT_FALSE(at<QLabel>(f, "imgSig")->pixmap().isNull());
        f.cmdBrowse_Click(); // cancelled: the picture stays
        EXPECT_FALSE(at<QLabel>(f, "imgSig")->pixmap().isNull());

        EXPECT_FALSE(at<QGroupBox>(f, "pictPrintOption")->isVisible());
        // The Print button is hidden, as the first test checks, so it is pressed through its click
        // method and not with the mouse.
        at<QPushButton>(f, "cmdPrint")->click();
        EXPECT_TRUE(at<QGroupBox>(f, "pictPrintOption")->isVisible());
        f.cmdPrintList_Click(); // no option chosen: nothing
        EXPECT_FALSE(remarks().contains(txt("Click Print;")));
        at<QRadioButton>(f, "optPrint", 1)->setChecked(true);
        f.cmdPrintList_Click();
        EXPECT_TRUE(remarks().contains(txt("Click Print;")));
        ASSERT_NE(ModVELK::CurrentReport(), nullptr);
        EXPECT_EQ(ModVELK::CurrentReport()->parameterValue(5)->toString(), txt("12 Rizal Street"));
    });
    // The viewer is searched for by the start of its name among the windows shown. It is not
    // modal, so it is looked up in this list after the doctor window has closed.
    const auto viewer = std::find_if(desktop.windows.shown.begin(), desktop.windows.shown.end(),
                                     [](const ui::ShownWindow& w) { return w.name.startsWith(txt("frmReportViewer")); });
    ASSERT_NE(viewer, desktop.windows.shown.end()) << desktop.boxes.texts().join(u'\n').toStdString();
    EXPECT_FALSE(viewer->modal);
    EXPECT_EQ(viewer->caption, txt("List of Doctors"));
    // The current report is held outside the window and outlives it, so the test lets go of it
    // here.
    ModVELK::ReleaseReport();
}

} // namespace
