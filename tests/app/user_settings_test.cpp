// The rights editor, its statements, the "User Settings" check and the access-code prompts,
// against the small demo hospital with DEMO logged in.
#include "app/access_prompts.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/rights.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "app/user_settings.h"
#include "app/user_settings_command.h"
#include "app/user_settings_store.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using Store = app::UserSettingsStore;

QString qs(const char* text) { return QString::fromUtf8(text); }

// Runs the windows on a scripted desktop with DEMO logged in. The suite's connections reach the
// same server as db, so a test can change or read rows behind a window's back through db, while
// recorder notes only what the suite's own connection sends.
class UserSettingsTest : public testsupport::DbTest {
protected:
    // The opener must be in place before logIn, because the log-in opens the connection and that
    // fills recorder. Each opened connection gets a new recorder, so sent() speaks for the latest
    // one. ModVELK is global and is reset before logIn writes the user into it.
    UserSettingsTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<server::EmbeddedConnection>(db.serverPtr());
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        ModVELK::reset();
        logIn(QStringLiteral("DEMO"), QStringLiteral("demo"));
    }
    // This body runs before the members are destroyed, so the forms and the global state are dealt
    // with while desktop, opener and user still exist. ModVELK::CurrentUser points at the member
    // user and would otherwise outlive it.
    ~UserSettingsTest() override
    {
        ui::discardForms();
        app::commands::clear();
        ModVELK::reset();
    }

    // Logs in through the suite and then sets the two globals the windows read. The ASSERT leaves
    // only this function when the log-in fails; the calling test or constructor goes on. Clearing
    // recorder last keeps the log-in's own statements out of what the tests compare.
    void logIn(const QString& id, const QString& password)
    {
        const suite::LoginAttempt attempt = user.logIn(id, password, suite::ServerChoice{});
        ASSERT_TRUE(attempt.ok()) << attempt.message.toStdString();
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = id;
        recorder->clear();
    }
    // The texts since recorder was last cleared, as a QStringList so that they compare directly
    // with a list of literals.
    QStringList sent() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }

    // FormType goes in before the form is shown, because it decides which tab the window opens on.
    // ui::form hands out one instance per form type, so a test that wants another FormType unloads
    // the window first.
    frmUserSettings& open(const QString& formType = QStringLiteral("VELK"))
    {
        auto& f = ui::form<frmUserSettings>();
        f.FormType = formType;
        f.showModeless();
        return f;
    }
    static QLineEdit* userBox(frmUserSettings& f) { return f.control<QLineEdit>(QStringLiteral("txtFileValue"), 0); }
    static QLineEdit* nameBox(frmUserSettings& f) { return f.control<QLineEdit>(QStringLiteral("txtFileValue"), 1); }
    // One control array serves the three tabs: 0 to 8 are the cashier's, 9 to 25 billing's, 26 to
    // 42 VELK's. Boxes 8, 9 and 26 are the "Check All" of their tabs, so billing and VELK have it
    // first and the cashier last.
    static QCheckBox* box(frmUserSettings& f, int i) { return f.control<QCheckBox>(QStringLiteral("chkCashier"), i); }
    // Even indexes are OK and odd ones Cancel, but the pairs do not follow the order of the tabs:
    // billing saves with 0, the cashier with 2 and VELK with 4.
    static QPushButton* option(frmUserSettings& f, int i) { return f.control<QPushButton>(QStringLiteral("optOptions"), i); }
    // Replaces the whole text and presses Return, which starts the search. When a user is found
    // the window writes that user's code over the typed text.
    static void find(frmUserSettings& f, const QString& text)
    {
        userBox(f)->setFocus();
        userBox(f)->setText(text);
        QTest::keyClick(userBox(f), Qt::Key_Return);
    }
    // The ticked boxes from `first` to `last`, by index.
    static std::vector<int> ticked(frmUserSettings& f, int first, int last)
    {
        std::vector<int> out;
        // Both ends count, so a caller takes "Check All" in or leaves it out by its choice of
        // first: 26 or 27 on the VELK tab.
        for (int i = first; i <= last; ++i)
            if (box(f, i)->isChecked())
                out.push_back(i);
        return out;
    }
    // formType is the digit stored in the row ('1' cashier, '2' billing, '3' VELK), not the name
    // given to open(). Both values go into the text as they are, so they must hold no quote. The
    // read uses db's connection and does not show up in sent().
    db::Recordset row(const QString& id, const QString& formType)
    {
        return db.connection().open(
            QStringLiteral("Select * From Billing..tbFinancialUserSettings Where UserID = '%1' and FormType = '%2'")
                .arg(id, formType));
    }
    // Every right column of a row, "1" or "0" (NULL as "-"), in the save's order.
    QString rowBits(const QString& id, const QString& formType)
    {
        db::Recordset rs = row(id, formType);
        if (rs.eof())
            return QStringLiteral("<none>");
        QString out;
        for (const char* c : Store::columns())
            out += rs[QLatin1String(c)].isNull() ? QLatin1Char('-') : rs[QLatin1String(c)].toBool() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }

    ui::ScriptedDesktop desktop;
    // Declared ahead of opener, whose lambda fills it. Members are destroyed in reverse order, so
    // the opener is gone before the recorder it writes to.
    std::unique_ptr<db::TraceRecorder> recorder;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
};

// The store builds its texts without a connection, so this test needs no fixture. It fixes the
// doubling of quotes in both the search text and the user's code.
TEST(UserSettingsStore, StatementTexts)
{
    EXPECT_EQ(Store::searchStatement(qs("7"), qs("mar")), qs("BILLING..spBilling_SearchFinancialUsers '7','mar'"));
    EXPECT_EQ(Store::searchStatement(qs("7"), qs("O'NEIL")), qs("BILLING..spBilling_SearchFinancialUsers '7','O''NEIL'"));
    EXPECT_EQ(Store::loadStatement(qs("CLERK"), qs("3")),
              qs("Select * From Billing..tbFinancialUserSettings Where UserID = 'CLERK' and FormType = '3'"));
    EXPECT_EQ(Store::loadStatement(qs("D'X"), qs("1")),
              qs("Select * From Billing..tbFinancialUserSettings Where UserID = 'D''X' and FormType = '1'"));

    Store::Values v{};
    v[0] = true;  // Verify
    v[27] = true; // RecomputeBill
    v[31] = true; // OpenLateCharge
    // Values 0 to 27 come before the form type and the last four after it. So v[27] is the 1 just
    // ahead of '3', and v[31] is the final 1, behind three zeros.
    EXPECT_EQ(Store::saveStatement(qs("CLERK"), qs("3"), v),
              qs("BILLING..spBilling_SaveUserSettings 'CLERK',1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,"
                "'3', 0,0,0,1"));
    EXPECT_EQ(Store::position(qs("OpenLateCharge")), 31);
    // Column names are matched whatever their case, and an unknown name gives -1, which a caller
    // must check before using it as an index.
    EXPECT_EQ(Store::position(qs("verify")), 0);
    EXPECT_EQ(Store::position(qs("Nothing")), -1);
}

TEST_F(UserSettingsTest, TheWindowAsDesigned)
{
    auto& f = open(QStringLiteral("velk")); // compared upper-cased
    EXPECT_EQ(f.windowTitle(), "Financial User Settings");
    // The upper-casing is for the comparison only; the field keeps the text the caller gave.
    EXPECT_EQ(f.FormType, "velk");
    EXPECT_EQ(f.control<QGroupBox>(QStringLiteral("fraUserInfo"))->title(), " USER INFO ");
    EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblUserID"))->text(), " User ID");
    EXPECT_EQ(f.control<QPushButton>(QStringLiteral("cmdHeld"))->text(), "...");
    EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblInstruction"))->text(),
              "Select the desired options by clicking on the Check Box then Click OK or Press Alt + O to save changes "
              "otherwise Click Cancel or Press Alt + C to Close Form.");
    auto* tabs = f.control<QTabWidget>(QStringLiteral("tabSettings"));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "CASHIER");
    EXPECT_EQ(tabs->tabText(1), "BILLING");
    EXPECT_EQ(tabs->tabText(2), "VELK");
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_FALSE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_TRUE(tabs->isTabVisible(2));

    // 9 cashier boxes, 17 for billing and 17 for VELK make 43. The indexes are what ties a box to
    // its column, so a box added in the middle would shift the ones behind it.
    EXPECT_EQ(f.controlArray<QCheckBox>(QStringLiteral("chkCashier")).size(), 43u);
    EXPECT_EQ(box(f, 8)->text(), "Check All");
    EXPECT_EQ(box(f, 9)->text(), "Check All");
    EXPECT_EQ(box(f, 26)->text(), "Check All");
    EXPECT_EQ(box(f, 0)->text(), "Edit Official Receipt");
    EXPECT_EQ(box(f, 14)->text(), "Consolidate / Unconsolidate Bill");
    EXPECT_EQ(box(f, 31)->text(), "Block / Unblock Patient");
    EXPECT_EQ(box(f, 42)->text(), "Open for Late Charges");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(option(f, i)->text(), i % 2 == 0 ? "&OK    " : "&Cancel") << i;

    // No user yet: the tab's boxes and its OK are off; Cancel works.
    for (int i = 26; i <= 42; ++i)
        EXPECT_FALSE(box(f, i)->isEnabled()) << i;
    EXPECT_FALSE(option(f, 4)->isEnabled());
    EXPECT_TRUE(option(f, 5)->isEnabled());
    EXPECT_EQ(f.focusWidget(), userBox(f));
    // Cancel has to work before any user is found, and it closes the window without sending a
    // statement.
    option(f, 5)->click();
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(sent().isEmpty());
}

// A form type that matches none of the three programs must not fall back to a tab, or rights could
// be edited for the wrong program.
TEST_F(UserSettingsTest, AnUnknownFormTypeLeavesEveryTabOff)
{
    auto& f = open(QStringLiteral("PAYROLL"));
    auto* tabs = f.control<QTabWidget>(QStringLiteral("tabSettings"));
    for (int t = 0; t < 3; ++t)
        EXPECT_FALSE(tabs->widget(t)->isEnabled()) << t;
}

TEST_F(UserSettingsTest, FindingAUserTicksTheBoxesFromTheRow)
{
    auto& f = open();
    // The search goes by the start of the last name, so "mar" finds MARSINO. The row is then
    // loaded with the code that was found, CLERK, not with what was typed. The program has two
    // numbers here: '7' in the search and '3' in the rights row.
    find(f, QStringLiteral("mar"));
    EXPECT_EQ(sent(), (QStringList{
                          "BILLING..spBilling_SearchFinancialUsers '7','mar'",
                          "Select * From Billing..tbFinancialUserSettings Where UserID = 'CLERK' and FormType = '3'",
                      }));
    EXPECT_EQ(userBox(f)->text(), "CLERK");
    EXPECT_EQ(nameBox(f)->text(), "MARSINO, TELA D.");
    // The clerk's rights: Verify, Reports, SOA, UpdateBill, MasterFile, PatientLedger,
    // Blocklist, ManualAR, CIFile.
    EXPECT_EQ(ticked(f, 26, 42), (std::vector<int>{27, 28, 29, 31, 32, 34, 35, 39, 41}));
    for (int i = 26; i <= 42; ++i)
        EXPECT_TRUE(box(f, i)->isEnabled()) << i;
    EXPECT_TRUE(option(f, 4)->isEnabled());

    // The "..." button searches too; a user without a row for the program shows every box clear.
    db.server().execute(QStringLiteral("Delete From Billing..tbFinancialUserSettings Where UserID = 'CLERK'"));
    userBox(f)->setText(QStringLiteral("CLERK"));
    f.control<QPushButton>(QStringLiteral("cmdHeld"))->click();
    // Nine boxes were ticked by the first search, so this also shows that a new search clears what
    // the one before it left. OK stays on because saving is what creates the missing row.
    EXPECT_TRUE(ticked(f, 26, 42).empty());
    EXPECT_TRUE(option(f, 4)->isEnabled());
}

TEST_F(UserSettingsTest, ABlankOrUnknownSearchSaysSo)
{
    auto& f = open();
    // Blanks alone are refused before anything is sent, which is why the only statement expected
    // below is the search for ZZZ.
    find(f, QStringLiteral("   "));
    find(f, QStringLiteral("ZZZ"));
    EXPECT_EQ(desktop.boxes.texts(),
              (QStringList{"Please enter Employee ID or First Few Letters of Last Name to Search.", "Employee(s) not found."}));
    EXPECT_EQ(desktop.boxes.shown[0].title, "Information");
    EXPECT_EQ(desktop.boxes.shown[0].icon, ui::Icon::Information);
    EXPECT_EQ(desktop.boxes.shown[1].title, "Message");
    EXPECT_EQ(desktop.boxes.shown[1].icon, ui::Icon::Critical);
    EXPECT_EQ(sent(), QStringList{"BILLING..spBilling_SearchFinancialUsers '7','ZZZ'"});
    // A search without a result empties the box and puts the focus back there, ready for the next
    // try; OK stays off as no user is loaded.
    EXPECT_EQ(userBox(f)->text(), "");
    EXPECT_EQ(f.focusWidget(), userBox(f));
    EXPECT_FALSE(option(f, 4)->isEnabled());
}

TEST_F(UserSettingsTest, SaveSendsTheTabsBoxesAndLeavesTheOtherProgramsRows)
{
    // Taken before the save and compared after it: writing the clerk's VELK row must leave DEMO's
    // cashier and billing rows as they were.
    const QString demoCashier = rowBits("DEMO", "1"), demoBilling = rowBits("DEMO", "2");
    auto& f = open();
    find(f, QStringLiteral("CLERK"));
    box(f, 27)->setChecked(false); // Reports
    box(f, 30)->setChecked(true);  // Payment Allocation
    box(f, 42)->setChecked(true);  // Open for Late Charges
    recorder->clear();
    option(f, 4)->click();

    // Verify Reports BuildFile Discharge Consolidate Partition UpdateAccount SOA UpdateBill
    // AdjustBill, the billing and cashier columns as 0, MasterFile PatientLedger Allocation
    // Blocklist ManualAR CIFile RecomputeBill; the form type; the spares; OpenLateCharge.
    EXPECT_EQ(sent(), QStringList{"BILLING..spBilling_SaveUserSettings 'CLERK',1,0,0,0,0,0,0,1,1,0,0,0,0,0,0,0,0,0,0,0,0,"
                                  "1,1,1,1,1,1,0,'3', 0,0,0,1"});
    // Position 1, Reports, has gone to 0, while position 23, Allocation, and position 31,
    // OpenLateCharge, have become 1. Positions 9 to 20 hold AdjustBill and the other programs'
    // columns, which this tab saves as 0.
    EXPECT_EQ(rowBits("CLERK", "3"), "10000001100000000000011111100001");
    EXPECT_EQ(rowBits("DEMO", "1"), demoCashier);
    EXPECT_EQ(rowBits("DEMO", "2"), demoBilling);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"VELK Settings has been successfully saved."});
    EXPECT_EQ(desktop.boxes.last().title, "Message");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Information);

    // Back to the state without a user.
    EXPECT_EQ(userBox(f)->text(), "");
    EXPECT_EQ(nameBox(f)->text(), "");
    EXPECT_TRUE(ticked(f, 26, 42).empty());
    EXPECT_FALSE(option(f, 4)->isEnabled());
    EXPECT_EQ(f.focusWidget(), userBox(f));
    // Saving does not close the window, so the next user can be looked up at once.
    EXPECT_TRUE(f.isVisible());
}

TEST_F(UserSettingsTest, CheckAllLeavesLateChargesAndStaysTickedForTheNextUser)
{
    auto& f = open();
    find(f, QStringLiteral("CLERK"));
    box(f, 42)->setChecked(true);
    // "Check All" ticks 27 to 41 only. Box 42 was ticked by hand just before, which is how the
    // count reaches 17 with box 26 itself included.
    box(f, 26)->click();
    EXPECT_EQ(ticked(f, 26, 42).size(), 17u);
    box(f, 42)->setChecked(false);
    box(f, 26)->click(); // cleared: 27 to 41 go, Open for Late Charges keeps its state
    box(f, 42)->setChecked(true);
    EXPECT_EQ(ticked(f, 26, 42), std::vector<int>{42});
    box(f, 26)->click();
    // Box 42 is cleared by hand so that its tick after the next search can only come from DEMO's
    // row.
    box(f, 42)->setChecked(false);

    // A second user loaded while "Check All" is ticked: the boxes follow that user's row.
    find(f, QStringLiteral("DEMO"));
    EXPECT_TRUE(box(f, 26)->isChecked());
    EXPECT_EQ(ticked(f, 27, 42).size(), 16u); // DEMO has every right
    find(f, QStringLiteral("CLERK"));
    // "Check All" is not worked out from the row: it stays ticked although the clerk has only nine
    // of the rights. A row loaded under it must still win over it.
    EXPECT_TRUE(box(f, 26)->isChecked());
    EXPECT_EQ(ticked(f, 27, 42), (std::vector<int>{27, 28, 29, 31, 32, 34, 35, 39, 41}));

    // Saving clears "Check All", which clears the boxes.
    recorder->clear();
    option(f, 4)->click();
    EXPECT_FALSE(box(f, 26)->isChecked());
    EXPECT_TRUE(ticked(f, 26, 42).empty());
}

TEST_F(UserSettingsTest, AnotherCodeTypedOverTheLoadedUserIsNotSavedWithItsBoxes)
{
    const QString demoRights = rowBits("DEMO", "3");
    auto& f = open();
    find(f, QStringLiteral("CLERK"));
    box(f, 30)->setChecked(true);
    // The user types DEMO over CLERK and reaches for OK without Enter: the clerk's boxes are
    // gone and OK is off, so they cannot land in DEMO's row.
    userBox(f)->setFocus();
    userBox(f)->selectAll();
    // The keys arrive one at a time, so the first letter already replaces the selected CLERK and
    // parts the typed code from the loaded user.
    QTest::keyClicks(userBox(f), QStringLiteral("DEMO"));
    EXPECT_EQ(nameBox(f)->text(), "");
    EXPECT_TRUE(ticked(f, 27, 42).empty());
    EXPECT_FALSE(option(f, 4)->isEnabled());
    // A click on a disabled button does nothing in Qt, so DEMO's row has to read the same as
    // before.
    option(f, 4)->click();
    EXPECT_EQ(rowBits("DEMO", "3"), demoRights);

    // The same code in another case is the same user.
    find(f, QStringLiteral("CLERK"));
    userBox(f)->setText(QStringLiteral("clerk"));
    EXPECT_TRUE(option(f, 4)->isEnabled());
    EXPECT_EQ(nameBox(f)->text(), "MARSINO, TELA D.");
}

TEST_F(UserSettingsTest, AFailedSaveKeepsTheWindowAsItWas)
{
    auto& f = open();
    find(f, QStringLiteral("CLERK"));
    box(f, 30)->setChecked(true);
    // The employee left the suite meanwhile: the server refuses a row for an unknown user.
    db.server().execute(QStringLiteral("Delete From Password..tbPasswordMain Where EmployeeID = 'CLERK'"));
    // The row in tbPasswordMain is gone but the window still shows the clerk as loaded, so the
    // refusal comes from the server during the save and not from the window's own checks.
    option(f, 4)->click();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, "The user's rights could not be saved.\n\nspBilling_SaveUserSettings: there is no user 'CLERK'.");
    EXPECT_EQ(desktop.boxes.last().title, "Warning!");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    // Code, ticks and OK all survive the error, so the user can try again without entering them
    // anew. After a save that works the same fields are emptied.
    EXPECT_EQ(userBox(f)->text(), "CLERK");
    EXPECT_TRUE(box(f, 30)->isChecked());
    EXPECT_TRUE(option(f, 4)->isEnabled());
    // NULL and 0 both mean that the right was not given, and either shows that the refused save
    // wrote nothing here.
    EXPECT_TRUE(row("CLERK", "3")["Allocation"].isNull() || !row("CLERK", "3")["Allocation"].toBool());
}

TEST_F(UserSettingsTest, SavingTheUsersOwnRowAppliesItAtOnce)
{
    auto& main = ui::form<app::frmMain>();
    // Loading is enough to reach the menu items; the main window need not be shown. The rights are
    // then applied by hand, so that Reports starts out enabled from DEMO's row.
    main.load();
    ModVELK::ApplyUserRights(QStringLiteral("DEMO"), QStringLiteral("3"));
    QAction* reports = main.menuItem(QStringLiteral("mnuReports"));
    ASSERT_TRUE(reports->isEnabled());
    auto& f = open();
    find(f, QStringLiteral("CLERK"));
    box(f, 27)->setChecked(false);
    option(f, 4)->click();
    EXPECT_TRUE(reports->isEnabled()); // another user's row: the main window waits for its activation
    find(f, QStringLiteral("demo"));
    box(f, 27)->setChecked(false); // no more Reports for DEMO
    option(f, 4)->click();
    // The saved user is now the one logged in, so the menu follows in the same step, with no
    // second call to ApplyUserRights from the test.
    EXPECT_FALSE(row("DEMO", "3")["Reports"].toBool());
    EXPECT_FALSE(reports->isEnabled());
}

TEST_F(UserSettingsTest, TheCashierAndBillingTabsSendOnlyTheirOwnColumns)
{
    {
        auto& f = open(QStringLiteral("CASHIER"));
        find(f, QStringLiteral("ORD"));
        EXPECT_EQ(userBox(f)->text(), "CASHIER");
        // Edit OR, Clearance Slip, Refund, Computerized OR, Manual OR, Temporary OR, Reports.
        EXPECT_EQ(ticked(f, 0, 8), (std::vector<int>{0, 1, 2, 4, 5, 6, 7}));
        // The row gave seven boxes and "Check All" adds box 3, so eight columns are sent as 1:
        // positions 1, 2, 10 and 16 to 20. Position 1 is Reports, which the VELK tab saves too;
        // the form type keeps the two rows apart.
        box(f, 8)->click(); // Check All
        recorder->clear();
        option(f, 2)->click();
        EXPECT_EQ(sent(), QStringList{"BILLING..spBilling_SaveUserSettings 'CASHIER',0,1,1,0,0,0,0,0,0,0,1,0,0,0,0,0,1,"
                                      "1,1,1,1,0,0,0,0,0,0,0,'1', 0,0,0,0"});
        EXPECT_EQ(desktop.boxes.last().text, "Cashier Settings has been successfully saved.");
        // Unloading lets the next open() start a fresh window for billing; the same form would
        // otherwise still hold the cashier's user and tab.
        f.unload();
    }
    recorder->clear();
    auto& f = open(QStringLiteral("Billing"));
    find(f, QStringLiteral("DEMO"));
    EXPECT_EQ(sent().at(0), "BILLING..spBilling_SearchFinancialUsers '2','DEMO'");
    // Boxes 10 to 25 are the sixteen billing rights without their "Check All", and the save below
    // sends them as ones in positions 0 to 15.
    EXPECT_EQ(ticked(f, 10, 25).size(), 16u);
    recorder->clear();
    option(f, 0)->click();
    EXPECT_EQ(sent(), QStringList{"BILLING..spBilling_SaveUserSettings 'DEMO',1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0,0,"
                                  "0,0,0,0,0,0,0,0,'2', 0,0,0,0"});
    EXPECT_EQ(desktop.boxes.last().text, "Billing Settings has been successfully saved.");
    // The clerk is given the billing program too: the first save adds the row.
    find(f, QStringLiteral("CLERK"));
    EXPECT_EQ(desktop.boxes.last().text, "Employee(s) not found.");
    // The search lists only employees entered for the program, and '2' is the number the billing
    // search sends. The same search for CLERK found nobody a moment ago and finds him now.
    db.server().execute(QStringLiteral("Insert into Password..tbPasswordDepartment values ('CLERK', '2')"));
    find(f, QStringLiteral("CLERK"));
    EXPECT_TRUE(ticked(f, 9, 25).empty());
    box(f, 10)->setChecked(true);
    option(f, 0)->click();
    // Box 10 feeds position 0, so only the first character is 1. The remaining columns are written
    // as 0 and not left NULL, which would show as "-". The message boxes are added to a failure
    // because they would carry the reason for a refused save.
    EXPECT_EQ(rowBits("CLERK", "2"), "10000000000000000000000000000000") << desktop.boxes.texts().join("|").toStdString();
}

// ---- The File menu's check, and the access-code prompts ----------------------------------

TEST_F(UserSettingsTest, OnlyAUserAllowedToEditRightsGetsTheEditor)
{
    app::commands::clear();
    app::registerUserSettingsCommands();
    app::commands::run(QLatin1String(app::kUserSettingsCommand));
    // loadedForm only looks for a form that is already there and gives null otherwise, so asking
    // does not create the editor the way ui::form would.
    auto* editor = ui::loadedForm<frmUserSettings>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->FormType, "VELK");
    ASSERT_EQ(desktop.windows.shown.size(), 1u);
    EXPECT_EQ(desktop.windows.shown[0].name, "frmUserSettings");
    EXPECT_FALSE(desktop.windows.shown[0].modal);
    editor->unload();

    // The log-in changes the current user and code that the command checks. The editor was
    // unloaded first, so a form found afterwards could only have been opened for the clerk.
    logIn(QStringLiteral("CLERK"), QStringLiteral("clerk"));
    app::commands::run(QLatin1String(app::kUserSettingsCommand));
    EXPECT_EQ(ui::loadedForm<frmUserSettings>(), nullptr);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, "You are not authorized to edit USER SETTINGS.");
    EXPECT_EQ(desktop.boxes.last().title, "Message");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Information);
}

TEST_F(UserSettingsTest, PackageOverrideCode)
{
    // A package-entry window with its note, as the packages' folder will have it.
    struct PackageEntry : ui::Form {
        PackageEntry() : ui::Form(QStringLiteral("frmPackageEntry"))
        {
            note = new QLabel(QStringLiteral("Note: Please press Enter Key for every changes to verify/confirm"), this);
            note->setObjectName(QStringLiteral("lblNote"));
            note->hide();
        }
        QLabel* note;
    };
    // Loaded ahead of the prompt, because granting the override reveals the note of the entry
    // window that is already there.
    auto& entry = ui::form<PackageEntry>();
    entry.load();

    struct Case {
        const char* typed;
        bool granted;
    };
    // The leading blank belongs to the code and letter case does not matter. Without that blank,
    // or with one more at the end, the entry is refused, so the prompt must not trim what was
    // typed.
    const Case cases[] = {{" plovers", true}, {" PLOVERS", true}, {" PloVers", true}, {"PLOVERS", false},
                          {" PLOVERS ", false}, {"", false}};
    for (const Case& c : cases) {
        ModVELK::PackageOverride = true; // granted before: loading the prompt takes it back
        desktop.boxes.shown.clear();
        auto& p = ui::form<frmPassword>();
        p.showModeless();
        EXPECT_FALSE(ModVELK::PackageOverride);
        auto* box = p.control<QLineEdit>(QStringLiteral("txtPassword"));
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        box->setText(QString::fromUtf8(c.typed));
        p.control<QPushButton>(QStringLiteral("cmdOK"))->click();
        EXPECT_EQ(ModVELK::PackageOverride, c.granted) << '"' << c.typed << '"';
        EXPECT_EQ(p.isLoaded(), !c.granted) << c.typed;
        // The entry window is loaded but never shown, so isVisible would be false in every case;
        // isHidden tells whether the note itself was hidden.
        EXPECT_EQ(entry.note->isHidden(), !c.granted) << c.typed;
        if (!c.granted) {
            ASSERT_EQ(desktop.boxes.shown.size(), 1u);
            EXPECT_EQ(desktop.boxes.last().text, "Unauthorized access!");
            EXPECT_EQ(desktop.boxes.last().title, "MESSAGE");
            EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Exclamation);
            EXPECT_EQ(box->text(), "");
            // After a refusal the focus sits on Cancel and not in the emptied box. Cancelling
            // closes the prompt, so the next case loads a new one.
            EXPECT_EQ(p.focusWidget(), p.control<QPushButton>(QStringLiteral("cmdCancel")));
            p.control<QPushButton>(QStringLiteral("cmdCancel"))->click();
            EXPECT_FALSE(ModVELK::PackageOverride);
        }
        // A granted case has revealed the note; it is hidden again so that the next case starts
        // from the same state.
        entry.note->hide();
    }
    // Granted once, it stays until the prompt is loaded again.
    ModVELK::PackageOverride = true;
    EXPECT_TRUE(ModVELK::PackageOverride);
}

TEST_F(UserSettingsTest, BatchJobCodeOpensTheChosenJob)
{
    QStringList ran;
    // Each job's command only notes its own name, so the test sees which one the prompt ran
    // without running a real job. The commands hold ran by reference and are run only while this
    // test is.
    for (const char* job : {"Transfer Old Transactions", "Purging", "Recompute AR - In Patient", "Recompute AR - Out Patient"})
        app::commands::add(QString::fromLatin1(job), [&ran, job] { ran << QString::fromLatin1(job); });

    struct Case {
        const char* formType;
        const char* typed;
        const char* ran; // "" none
    };
    // Each row pairs the job in FormType with an entered code and the command expected to run.
    // Letter case is ignored in the code but not in the job's name.
    const Case cases[] = {
        {"Purging", "torvak", "Purging"},
        {"Transfer Old Transactions", "TORVAK", "Transfer Old Transactions"},
        {"Recompute AR - In Patient", "TorVak", "Recompute AR - In Patient"},
        {"Recompute AR - Out Patient", "TORVAK", "Recompute AR - Out Patient"},
        {"purging", "TORVAK", ""}, // compared exactly: closes and opens nothing
        {"Purging", "TORVAK ", ""},
    };
    for (const Case& c : cases) {
        ran.clear();
        desktop.boxes.shown.clear();
        auto& p = ui::form<frmTransferPassword>();
        p.FormType = QString::fromLatin1(c.formType);
        p.showModeless();
        auto* box = p.control<QLineEdit>(QStringLiteral("txtPassword"));
        box->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(p.control<QPushButton>(QStringLiteral("cmdOption"), 0)->text(), "&Ok");
        p.control<QPushButton>(QStringLiteral("cmdOption"), 0)->click();
        // Kept apart from the job that ran, since a right code with an unknown job name closes the
        // prompt and yet runs nothing.
        const bool right = QString::fromLatin1(c.typed).toUpper() == QLatin1String("TORVAK");
        EXPECT_EQ(ran.join(QString()), QString::fromLatin1(c.ran)) << c.formType << " / " << c.typed;
        EXPECT_EQ(p.isLoaded(), !right) << c.typed;
        if (!right) {
            // The wrong code stays in the box; the box's answer is not used.
            ASSERT_EQ(desktop.boxes.shown.size(), 1u);
            EXPECT_EQ(desktop.boxes.last().text, "Invalid Password!");
            EXPECT_EQ(desktop.boxes.last().buttons, ui::Buttons::OKCancel);
            EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Information);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
            // Cancel unloads the prompt, so the rejected text does not carry over into the next
            // case.
            p.control<QPushButton>(QStringLiteral("cmdOption"), 1)->click();
            EXPECT_FALSE(p.isLoaded());
        }
    }
}

TEST_F(UserSettingsTest, EditorCodeIsTheReceivablePasswordExactly)
{
    // The code comes from the hospital's settings and not from the program. The value has mixed
    // case and a blank inside so that the wrong entries below can each differ from it in one
    // respect.
    ModVELK::HospitalInfo.ReceivablePassword = QStringLiteral("Ledger 7");
    auto& p = ui::form<frmUserPassword>();
    p.showModeless();
    EXPECT_EQ(p.windowTitle(), "User Settings Password");
    auto* box = p.control<QLineEdit>(QStringLiteral("txtPassword"));
    EXPECT_EQ(p.focusWidget(), box);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    // Other letter case, a missing blank and an added one at the end are each refused: unlike the
    // two prompts above, this one compares the text exactly as it stands.
    for (const char* wrong : {"LEDGER 7", "Ledger7", "Ledger 7 "}) {
        box->setText(QString::fromLatin1(wrong));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), "") << wrong;
        EXPECT_EQ(p.focusWidget(), box);
    }
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"Invalid Password!", "Invalid Password!", "Invalid Password!"}));
    EXPECT_EQ(desktop.boxes.last().title, "Warning!");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    // Only the prompt itself has been shown so far, so none of the wrong codes opened the editor.
    EXPECT_TRUE(desktop.windows.shown.size() == 1u);

    QString formType;
    // Set up before Return is pressed, because the editor is shown modal within that key press.
    // FormType is copied out while the editor is open, as the form need not exist once the key
    // click returns.
    desktop.windows.whileModal(QStringLiteral("frmUserSettings"),
                               [&formType](QWidget& w) { formType = static_cast<frmUserSettings&>(w).FormType; });
    box->setText(QStringLiteral("Ledger 7"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(formType, "VELK");
    EXPECT_FALSE(p.isLoaded());
    ASSERT_EQ(desktop.windows.shown.size(), 2u);
    // Reached through this prompt the editor is modal, whereas the File menu's command opens it
    // modeless.
    EXPECT_TRUE(desktop.windows.shown[1].modal);
}

} // namespace
