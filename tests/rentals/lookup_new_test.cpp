// The pick list over doctors, revenue codes and doctors' categories: the statement each text
// sends, a single row taken without the dialog, the shown list and its keys, Select and
// Cancel, and a failed search.
#include "rentals/lookup_new.h"
#include "app/modvelk.h"
#include "platform/db/trace.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "platform/ui/twips.h"
#include "support/db_fixture.h"
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using rentals::frmLookUpNew;

namespace lookupnewtest {

// The DEMO user logged in on a connection that can fail a chosen statement, over three small
// lists of our own in place of the demo's.
class LookUpNewTest : public testsupport::DbTest {
protected:
    // The opener's lambda fills conn and recorder when a connection is opened. The login in the
    // body has to come before recorder->clear(), because the recorder does not exist until then.
    LookUpNewTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              // The raw pointer and the recorder are taken before the return hands ownership of
              // the connection to the caller. conn is only borrowed: it is good for as long as
              // whoever opened the connection keeps it.
              auto c = std::make_unique<testsupport::FailingConnection>(db.serverPtr());
              conn = c.get();
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        // Program-wide state left by an earlier test is dropped before the login. CurrentUser then
        // points at this fixture's own member, so the destructor has to reset it again.
        ModVELK::reset();
        EXPECT_TRUE(user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{}).ok());
        ModVELK::CurrentUser = &user;
        // The existing rows go first so that whole lists can be compared. The new ones are picked
        // to collide: SANT begins two last names, 13 is both a code and the beginning of another
        // item's name, CONSULTANT begins two categories, and doctor 102 has a NULL middle name.
        for (const char* sql : {
                 "Delete From Build_File..tbCoDoctor",
                 "Delete From Build_File..tbCoRevenueCode",
                 "Delete From Build_File..tbCoDocCategory",
                 "Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) Values ('101', 'SANTOS', 'JUAN', 'CRUZ')",
                 "Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) Values ('102', 'SANTIAGO', 'ANA', NULL)",
                 "Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) Values ('103', 'REYES', 'PEDRO', 'LIM')",
                 "Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName) Values ('13', 'CLINIC RENTAL')",
                 "Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName) Values ('RN', '13TH MONTH RENTAL')",
                 "Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName) Values ('WT', 'WATER')",
                 "Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName) Values ('EL', 'ELECTRICITY')",
                 "Insert Into Build_File..tbCoDocCategory Values ('1', 'CONSULTANT')",
                 "Insert Into Build_File..tbCoDocCategory Values ('2', 'CONSULTANT EMERITUS')",
                 "Insert Into Build_File..tbCoDocCategory Values ('3', 'RESIDENT')",
             })
            db.server().execute(QString::fromUtf8(sql));
        // LookupValue is a global that outlives a test. Clearing the recorder drops the statements
        // of the login, so a test counts just its own.
        modLookup::LookupValue.clear();
        recorder->clear();
    }
    ~LookUpNewTest() override
    {
        // This body runs while the members still exist: forms go while the connection and user are
        // still there, and the global pointer to user is dropped before user is destroyed.
        ui::discardForms();
        ModVELK::reset();
    }

    // The list's rows as "name|code", one per row.
    static QStringList shown(frmLookUpNew& f)
    {
        QStringList out;
        const auto* m = f.list()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString() + QLatin1Char('|') + m->index(r, 1).data().toString();
        return out;
    }
    static QLineEdit* box(frmLookUpNew& f) { return f.control<QLineEdit>(QStringLiteral("txtSearch")); }
    static QPushButton* select(frmLookUpNew& f) { return f.control<QPushButton>(QStringLiteral("cmdOptions"), 1); }
    // Runs `script` while the list is shown.
    void whileShown(std::function<void(frmLookUpNew&)> script)
    {
        // The script is only registered here and runs later, when lookUpCode opens the dialog, so
        // whileShown must come before that call. It is captured by value because the parameter is
        // gone by then. The form is made the active window since Qt gives keyboard focus, and so
        // hasFocus(), only inside an active window.
        desktop.windows.whileModal(QStringLiteral("frmLookUpNew"), [script](QWidget& w) {
            auto& f = static_cast<frmLookUpNew&>(w);
            QApplication::setActiveWindow(&f);
            script(f);
        });
    }

    ui::ScriptedDesktop desktop;
    std::unique_ptr<db::TraceRecorder> recorder;
    testsupport::FailingConnection* conn = nullptr;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
};

// No fixture is needed, since searchStatement only builds text. The input is trimmed and put in
// capitals, then tested as a number: " 101 " becomes an exact match on '101', while "sant" becomes
// Like 'SANT%'.
TEST(LookUpNewStatements, ANumberIsACodeAnyOtherTextTheBeginningOfTheName)
{
    const QString doctors = QStringLiteral(
        "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') + isnull(MiddleName, '') as DoctorName, DoctorID as Code "
        "From Build_File..tbCoDoctor");
    const QString revenue =
        QStringLiteral("Select isnull(ItemName,'') as ItemName, RevenueID as Code From Build_File..tbCoRevenueCode");
    const QString categories =
        QStringLiteral("Select isnull(Category,'') as ItemName, CategoryID as Code From Build_File..tbCoDocCategory");
    // A number keeps its spelling: "1,300.5" is compared with its comma and "1e2" as '1E2', not as
    // 100. A leading digit is not enough, so "1' or '1'='1" is searched as a name. Types 0 and 4
    // give an empty statement.
    const struct {
        int type;
        const char* text;
        QString statement;
    } cases[] = {
        {1, "sant", doctors + " Where LastName Like 'SANT%' ORDER by LastName"},
        {1, " 101 ", doctors + " Where DoctorID = '101' ORDER by LastName"},
        {1, "SANTOS, JUAN", doctors + " Where LastName Like 'SANTOS, JUAN%' ORDER by LastName"},
        {2, "13", revenue + " Where RevenueID = '13' ORDER by ItemName"},
        {2, "WT", revenue + " Where ItemName Like 'WT%' ORDER by ItemName"},
        {2, "1,300.5", revenue + " Where RevenueID = '1,300.5' ORDER by ItemName"},
        {2, "1e2", revenue + " Where RevenueID = '1E2' ORDER by ItemName"},
        {3, "", categories + " Where Category Like '%' ORDER by Category"},
        {3, "  ", categories + " Where Category Like '%' ORDER by Category"},
        // An apostrophe is doubled: the text cannot end the quoted value early.
        {3, "o'brien", categories + " Where Category Like 'O''BRIEN%' ORDER by Category"},
        {3, "1' or '1'='1", categories + " Where Category Like '1'' OR ''1''=''1%' ORDER by Category"},
        {0, "1", QString()},
        {4, "A", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmLookUpNew::searchStatement(c.type, QString::fromUtf8(c.text)), c.statement) << c.type << c.text;
}

TEST_F(LookUpNewTest, ASingleRowIsTakenAtOnceAndTheDialogNeverShows)
{
    // Each text matches exactly one row of the fixture: "rey" finds only REYES, and " res " is
    // trimmed to find RESIDENT.
    const struct {
        int type;
        const char* text;
        const char* code;
    } cases[] = {
        {1, "101", "101"}, {1, "rey", "103"},
        {2, "13", "13"}, // the code, not the item whose name begins with 13
        {2, "ELEC", "EL"}, {3, "1", "1"},     {3, " res ", "3"},
    };
    for (const auto& c : cases) {
        // A stale value is planted so that the check below proves the call overwrote it, rather
        // than finding what the round before had left.
        modLookup::LookupValue = QStringLiteral("EARLIER");
        recorder->clear();
        EXPECT_EQ(rentals::lookUpCode(c.type, QString::fromUtf8(c.text)), QString::fromUtf8(c.code)) << c.text;
        EXPECT_EQ(modLookup::LookupValue, QString::fromUtf8(c.code)) << c.text;
        // Exactly one statement is expected: the row found by the first search is used as it is,
        // without a second query to fetch it.
        EXPECT_EQ(recorder->texts(), std::vector<QString>{frmLookUpNew::searchStatement(c.type, QString::fromUtf8(c.text))});
        EXPECT_EQ(ui::loadedForm<frmLookUpNew>(), nullptr) << c.text;
    }
    EXPECT_TRUE(desktop.windows.shown.empty());
}

TEST_F(LookUpNewTest, SeveralRowsAreShownAndSelectReturnsTheCurrentRowsCode)
{
    // These checks run inside the lookUpCode call further down, not here. The box keeps "sant" as
    // the caller gave it, although the statement searches in capitals.
    whileShown([](frmLookUpNew& f) {
        EXPECT_EQ(f.windowTitle(), "Rental Account");
        EXPECT_EQ(box(f)->text(), "sant");
        EXPECT_FALSE(f.blnExactMatch);
        EXPECT_EQ(f.list()->model()->headerData(0, Qt::Horizontal).toString(), "DoctorName");
        EXPECT_EQ(f.list()->model()->headerData(1, Qt::Horizontal).toString(), "Code");
        EXPECT_EQ(f.list()->columnWidth(0), ui::twipsToPixels(4200));
        // First and middle name run together, as the list has always shown them.
        EXPECT_EQ(shown(f), (QStringList{"SANTIAGO, ANA|102", "SANTOS, JUANCRUZ|101"}));
        EXPECT_TRUE(f.list()->isEnabled());
        EXPECT_TRUE(select(f)->isEnabled());
        // The first row is current as soon as the list opens. Moving to the second shows that
        // Select returns the current row and not simply the first: row 1 is SANTOS, hence "101".
        EXPECT_EQ(f.list()->currentIndex().row(), 0);
        f.list()->setCurrentIndex(f.list()->model()->index(1, 0));
        select(f)->click();
    });
    EXPECT_EQ(rentals::lookUpCode(1, QStringLiteral("sant")), "101");
    EXPECT_EQ(modLookup::LookupValue, "101");

    // Categories and revenue codes: no caption of their own (the program's name stands in the
    // title bar), the name under ItemName; a double-click picks.
    whileShown([](frmLookUpNew& f) {
        EXPECT_EQ(f.windowTitle(), "TALMERON");
        EXPECT_EQ(f.list()->model()->headerData(0, Qt::Horizontal).toString(), "ItemName");
        EXPECT_EQ(shown(f), (QStringList{"CONSULTANT|1", "CONSULTANT EMERITUS|2", "RESIDENT|3"}));
        const QModelIndex second = f.list()->model()->index(1, 0);
        // The signal is emitted by hand, without a mouse event. The current row is set to the same
        // index first, as a real double-click would have done.
        f.list()->setCurrentIndex(second);
        emit f.list()->doubleClicked(second);
    });
    // An empty text becomes Like '%', so all three categories are listed by name and the second is
    // CONSULTANT EMERITUS, code 2.
    EXPECT_EQ(rentals::lookUpCode(3, QString()), "2");
}

TEST_F(LookUpNewTest, OneRowFoundInsideTheShownListWaitsForSelectAndCancelReturnsNothing)
{
    modLookup::LookupValue = QStringLiteral("EARLIER");
    whileShown([](frmLookUpNew& f) {
        EXPECT_EQ(shown(f).size(), 4);
        box(f)->setText(QStringLiteral("13"));
        f.cmdSearch_Click();
        // The same single hit that lookUpCode takes at once before showing the list is only marked
        // as exact here. The dialog stays open with the focus on the list, so the user still has
        // to confirm.
        EXPECT_TRUE(f.blnExactMatch);
        EXPECT_EQ(f.SearchString, "13");
        EXPECT_EQ(shown(f), QStringList{"CLINIC RENTAL|13"});
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.list()->hasFocus());
        // Cancel wins over the exact match on screen: the result is empty, and LookupValue is
        // blanked instead of keeping "EARLIER".
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    });
    EXPECT_EQ(rentals::lookUpCode(2, QString()), "");
    EXPECT_EQ(modLookup::LookupValue, "");

    // The close box is a Cancel too.
    whileShown([](frmLookUpNew& f) { f.close(); });
    // A single blank is trimmed to an empty text, which finds all four items, so the list does
    // open and can be closed.
    EXPECT_EQ(rentals::lookUpCode(2, QStringLiteral(" ")), "");
}

TEST_F(LookUpNewTest, NothingFoundOpensAnEmptyDisabledListUntilASearchFindsRows)
{
    // A revenue code of letters is searched as the beginning of a name; a doctor's "last,
    // first" finds nothing either.
    for (const auto& [type, text] : {std::pair{2, "WT"}, std::pair{1, "SANTOS, JUAN"}}) {
        // The script is registered anew in each round. WT is an existing code, but it is not a
        // number and so is compared with item names, where WATER does not begin with WT. "SANTOS,
        // JUAN" is compared with the last name alone, which is just SANTOS.
        whileShown([](frmLookUpNew& f) {
            EXPECT_TRUE(shown(f).isEmpty());
            EXPECT_FALSE(f.list()->isEnabled());
            EXPECT_FALSE(select(f)->isEnabled());
            // The handler is called directly because click() does nothing on a disabled button.
            // This tests the handler's own guard against a missing row.
            f.cmdOptions_Click(1); // nothing to choose: the list stays
            EXPECT_TRUE(f.isVisible());
            box(f)->clear(); // every row
            f.cmdSearch_Click();
            EXPECT_FALSE(shown(f).isEmpty());
            EXPECT_TRUE(f.list()->isEnabled());
            EXPECT_TRUE(select(f)->isEnabled());
            EXPECT_TRUE(f.list()->hasFocus());
            // No doctor or item begins with Q, so the list is disabled again and the focus returns
            // to the box, ready for another text.
            box(f)->setText(QStringLiteral("Q"));
            f.cmdSearch_Click();
            EXPECT_TRUE(shown(f).isEmpty());
            EXPECT_FALSE(select(f)->isEnabled());
            EXPECT_TRUE(box(f)->hasFocus());
        });
        EXPECT_EQ(rentals::lookUpCode(type, QString::fromUtf8(text)), "") << text;
    }
}

TEST_F(LookUpNewTest, KeysOfTheBoxAndTheList)
{
    whileShown([this](frmLookUpNew& f) {
        QLineEdit* search = box(f);
        QTableView* list = f.list();
        EXPECT_TRUE(search->hasFocus());
        EXPECT_TRUE(f.control<QPushButton>(QStringLiteral("cmdSearch"))->isDefault());
        // The dialog opened with the caller's "c" in the box, which would otherwise stand before
        // the typed letters.
        search->clear();
        QTest::keyClicks(search, QStringLiteral("cons"));
        EXPECT_EQ(search->text(), "CONS"); // typed characters are capitals
        // Enter in the box searches, then moves both the focus and the default button on to the
        // list and Select, so that the next Enter picks instead of searching again.
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_EQ(shown(f), (QStringList{"CONSULTANT|1", "CONSULTANT EMERITUS|2"}));
        EXPECT_TRUE(list->hasFocus());
        EXPECT_TRUE(select(f)->isDefault());
        EXPECT_FALSE(f.control<QPushButton>(QStringLiteral("cmdSearch"))->isDefault());

        // A letter in the list starts a new text in the box; Backspace cuts the box's text
        // from the list. Neither searches.
        recorder->clear();
        // The letter replaces the whole "CONS" instead of being added to it, and the cursor stands
        // after it so that typing can go on.
        QTest::keyClick(list, Qt::Key_R);
        EXPECT_EQ(search->text(), "R");
        EXPECT_EQ(search->cursorPosition(), 1);
        EXPECT_TRUE(search->hasFocus());
        QTest::keyClick(search, Qt::Key_Down);
        EXPECT_TRUE(list->hasFocus());
        search->setText(QStringLiteral("CONS  "));
        // Trailing blanks are dropped before the last character is cut: "CONS  " gives "CON". A
        // text of blanks alone has nothing to cut and is left as it is.
        QTest::keyClick(list, Qt::Key_Backspace);
        EXPECT_EQ(search->text(), "CON");
        EXPECT_TRUE(list->hasFocus());
        search->setText(QStringLiteral("  "));
        QTest::keyClick(list, Qt::Key_Backspace);
        EXPECT_EQ(search->text(), "  ");
        EXPECT_TRUE(recorder->texts().empty());

        // Enter in the list picks its current row.
        QTest::keyClick(list, Qt::Key_Down);
        // The list still holds the two rows found for CONS, since none of the keys above searched.
        // Down moves from the first to the second, so Enter returns "2".
        QTest::keyClick(list, Qt::Key_Return);
    });
    // "c" begins two categories, which is what makes the dialog open; a text with one hit would
    // return before any key could be tried.
    EXPECT_EQ(rentals::lookUpCode(3, QStringLiteral("c")), "2");

    // Escape is Cancel.
    whileShown([](frmLookUpNew& f) { QTest::keyClick(f.list(), Qt::Key_Escape); });
    EXPECT_EQ(rentals::lookUpCode(3, QStringLiteral("c")), "");
}

TEST_F(LookUpNewTest, AFailedSearchIsReportedAndTheListKeepsItsRows)
{
    whileShown([this](frmLookUpNew& f) {
        // The connection counts what it sends, so sent + 1 makes exactly the next statement fail.
        // The count then moves past failAt and later searches go through.
        conn->failAt = conn->sent + 1;
        box(f)->setText(QStringLiteral("RES"));
        f.cmdSearch_Click();
        // A fatal check, because last() below needs a box to look at. It leaves only this script,
        // not the whole test.
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_TRUE(desktop.boxes.last().text.startsWith("The list could not be searched."));
        EXPECT_TRUE(desktop.boxes.last().text.contains("failed on purpose"));
        EXPECT_FALSE(f.blnExactMatch);
        EXPECT_EQ(shown(f), (QStringList{"CONSULTANT|1", "CONSULTANT EMERITUS|2"}));
        EXPECT_TRUE(box(f)->hasFocus());
        // The next search works again.
        f.cmdSearch_Click();
        // The box still holds RES, so the same search is simply repeated. Its single hit waits for
        // Select, as the list is already open.
        EXPECT_EQ(shown(f), QStringList{"RESIDENT|3"});
        select(f)->click();
    });
    EXPECT_EQ(rentals::lookUpCode(3, QStringLiteral("CONS")), "3");
}

} // namespace lookupnewtest
