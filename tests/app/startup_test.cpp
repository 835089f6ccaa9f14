/*
 * Runs the program's start-up and log-out end to end against an in-process demo database and
 * checks what the user would see, what is sent to the server and which rows remain. A test scripts
 * the log-in dialog first, then calls ModVELK::Main(), or app::run() when the event loop matters,
 * and afterwards inspects the recorded statements, windows, boxes and tables. The session lives in
 * the global ModVELK state, so the fixture clears it before and after a test. The failure tests
 * break one step each and check that the later steps did not happen. Two tests at the end need no
 * session and check the report folder and the reading of the settings row directly.
 */
#include "app/commands.h"
#include "app/hospital_info.h"
#include "app/modvelk.h"
#include "app/program.h"
#include "app/register_commands.h"
#include "app/verification.h"
#include "platform/db/error.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/suite/login_dialog.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QDir>
#include <QPushButton>

namespace {

// Tests look for this text among the statements sent, so it has to match the program's own letter
// for letter. The settings test also executes it, because the record needs the CurDate column
// beside the table's own.
const QString kHospitalInfoSql = QStringLiteral("Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo");
// Matched verbatim as well, including the two spaces before "as". Its absence from the sent
// statements is how the failure tests show that start-up stopped before numbering a log-in row.
const QString kNextSequenceSql = QStringLiteral("Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin");

// Start-up against the small demo hospital: the log-in dialog's server is the test's database,
// every dialog and message box is scripted, the workstation's clock stands at 3/15/2024 9:30.
class StartupTest : public testsupport::DbTest {
protected:
    // While the fixture lives, a connection opened through the suite goes to the test's embedded
    // server, whatever server was chosen. The recorder is attached before the connection is handed
    // over, so the first statement sent on it is already captured. A later opening replaces the
    // recorder, and sent() then starts again from that connection.
    StartupTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              ++opened;
              auto c = std::make_unique<server::EmbeddedConnection>(db.serverPtr());
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        // Clears the session an earlier test in the same process may have left in the globals.
        ModVELK::reset();
    }
    ~StartupTest() override
    {
        // Hidden, not closed: closing runs the log-out, which would call an UpdateLogFile hook
        // holding references to locals of a test body that has already ended.
        if (QWidget* w = ModVELK::MainWindow())
            w->hide();
        ModVELK::reset();
        // The factory, the log hook and the command table are process-wide, so a replacement made
        // by one test would otherwise reach the next. This runs in the destructor's body, while
        // the scripted desktop and the opener still exist.
        ModVELK::componentFactory() = ModVELK::defaultComponentFactory();
        ModVELK::UpdateLogFile = nullptr;
        ui::discardForms();
        app::commands::clear();
    }

    // Registers what to do once frmLogin is up and returns at once, so it has to be called before
    // Main() or run(). The cast relies on the window of that name being a suite::LoginDialog.
    void logInAs(const QString& user, const QString& password)
    {
        desktop.windows.whileModal(QStringLiteral("frmLogin"), [user, password](QWidget& w) {
            static_cast<suite::LoginDialog&>(w).submit(user, password);
        });
    }
    // The statements start-up sent on the program's connection, in order.
    QStringList sent() const
    {
        // With no connection opened there is no recorder, and the list is empty. The cancelled
        // log-in tests count on that.
        QStringList out;
        if (recorder)
            for (const QString& t : recorder->texts())
                out << t;
        return out;
    }
    int logins() { return db.count(QStringLiteral("Billing..tbBilling_UserLogin")); }
    bool windowShown(const QString& name) const
    {
        for (const auto& w : desktop.windows.shown)
            if (w.name == name)
                return true;
        return false;
    }

    ui::ScriptedDesktop desktop;
    // Counts openings through the fixture's opener; 0 proves that start-up ended before it asked
    // for a connection.
    int opened = 0;
    // Belongs to the fixture, not to the connection, so the statements can still be read after the
    // program has ended its session.
    std::unique_ptr<db::TraceRecorder> recorder;
    // Declared last because its function writes to opened and recorder: they are built before it
    // and destroyed after it.
    suite::ScopedConnectionOpener opener;
};

TEST_F(StartupTest, StartsUpReadsTheSettingsWritesTheLogInRowAndShowsTheMainWindow)
{
    // An earlier log-in, closed.
    db.server().execute(QStringLiteral("Insert into Billing..tbBilling_UserLogin (logsequence, EmployeeID, LogAction, "
                                       "LogInDate, LogOutDate) values (41, 'CLERK', 'LogIn (VELK):', '03/14/2024', "
                                       "'03/14/2024')"));
    // Taken after the insert, so the earlier row is part of the count and start-up must add
    // exactly one more.
    const int before = logins();
    // The inserted row makes Max(logsequence) 41, and 41 + 1 gives 42.
    const int next = 42;
    logInAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    ModVELK::Main();
    // A snapshot taken before the lookups further down, which use the session's components and
    // could add statements of their own to the recording.
    const QStringList texts = sent();

    // The values of the run.
    EXPECT_EQ(ModVELK::LogDate, "3/15/2024 9:30:00 AM");
    EXPECT_EQ(ModVELK::LogAction, "LogIn (VELK):");
    EXPECT_EQ(ModVELK::EmployeeCode, "DEMO");
    ASSERT_NE(ModVELK::CurrentUser, nullptr);
    db::Connection* connection = ModVELK::CurrentUser->SQLCONNECTION();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->commandTimeout(), 120);
    EXPECT_EQ(ModVELK::ConnectionString, connection->connectionString());
    // The suffix is the ClientName of the settings row, here DEMO, so the folder can be known only
    // after the settings have been read.
    EXPECT_EQ(ModVELK::ReportPath, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator() +
                                       QStringLiteral("REPORTS_DEMO"));
    EXPECT_GE(desktop.events.count, 1);

    const app::HospitalInfoRecord& h = ModVELK::HospitalInfo;
    EXPECT_EQ(h.Company, "KORVANE MEDICAL CENTER");
    EXPECT_EQ(h.ClientName, "DEMO");
    EXPECT_EQ(h.MTSServerName, "DEMOMTS");
    EXPECT_EQ(h.CurDate, "3/16/2026 10:00:00 AM") << "the server's clock, written as the workstation writes dates";
    EXPECT_DOUBLE_EQ(h.GNWHCLimit, 5000.0);
    EXPECT_TRUE(h.isLoyaltyCard);
    EXPECT_TRUE(h.isHMOTabular) << "the demo shows the bill breakdown's menu";

    // The components, set up on the one connection.
    EXPECT_EQ(ModVELK::CodeSearch->MTS_Server(), "DEMOMTS");
    EXPECT_TRUE(ModVELK::CodeSearch->SearchMode());
    EXPECT_EQ(ModVELK::CodeSearch->Connection(), connection);
    EXPECT_EQ(ModVELK::CodeSearch->CompanyName(), "KORVANE MEDICAL CENTER");
    // Addresses are compared, not contents: both globals must point at the objects PatientSearch
    // itself holds, so that what is loaded through one is seen through the other.
    EXPECT_EQ(ModVELK::PatientClass, &ModVELK::PatientSearch->PatientClass());
    EXPECT_EQ(ModVELK::Admission, &ModVELK::PatientSearch->Admission());
    EXPECT_EQ(ModVELK::PatientSearch->mtsServer(), "DEMOMTS");
    EXPECT_TRUE(ModVELK::Billing->clsSearch.SearchCompany(QStringLiteral("H001")));
    EXPECT_TRUE(ModVELK::PatientClass->Patientmaster.LoadPatient(QStringLiteral("00100001")));
    ASSERT_NE(ModVELK::FileSystem, nullptr);

    // The statements, exactly: the log-in component's check of the user, then start-up's own,
    // with nothing of the other components in between (their connection is already proven).
    const QStringList expected{
        QStringLiteral("Select EmployeeID, LastName, FirstName, MiddleName, Position, UserID, PasswordHash, "
                       "CanEditRights, isActive From Password..tbPasswordMain Where EmployeeID = 'DEMO'"),
        QStringLiteral("Select DepartmentID From Password..tbPasswordDepartment Where EmployeeID = 'DEMO' and "
                       "DepartmentID = '7'"),
        kHospitalInfoSql,
        kNextSequenceSql,
        QStringLiteral("Billing..SP_Billing_UserLogin '%1','DEMO', 'LogIn (VELK):', '3/15/2024 9:30:00 AM', ''").arg(next),
        // The main window's first activation reads the user's rights.
        QStringLiteral("Select * From BILLING..tbFinancialUserSettings WHERE UserID = 'DEMO' and FormType = '3'"),
    };
    // Joined into one string, so a missing, extra or reordered statement fails the comparison, and
    // the failure prints the whole sequence.
    EXPECT_EQ(texts.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());

    // The row.
    EXPECT_EQ(logins(), before + 1);
    // A null LogOutDate marks a log-in that is still open; the log-out tests count the same
    // condition.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbBilling_UserLogin"),
                       QStringLiteral("logsequence = %1 and EmployeeID = 'DEMO' and LogAction = 'LogIn (VELK):' "
                                      "and LogOutDate is null")
                           .arg(next)),
              1);
    // The date went out as the text '3/15/2024 9:30:00 AM'. Reading it back as 15 March, 9:30
    // shows that the month-first text was stored as a real date with its time.
    EXPECT_EQ(db.scalar(QStringLiteral("Select LogInDate from Billing..tbBilling_UserLogin where logsequence = %1").arg(next))
                  .toDate(),
              QDateTime(QDate(2024, 3, 15), QTime(9, 30)));

    // The main window, modeless.
    ASSERT_NE(ModVELK::MainWindow(), nullptr);
    EXPECT_EQ(ModVELK::MainWindow()->windowTitle(), "TALMERON");
    EXPECT_TRUE(ModVELK::MainWindow()->isVisible());
    ASSERT_FALSE(desktop.windows.shown.empty());
    // The log-in dialog was shown earlier, so the last entry has to be the main window.
    EXPECT_EQ(desktop.windows.shown.back().name, "frmMain");
    EXPECT_FALSE(desktop.windows.shown.back().modal);
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(StartupTest, ClosingTheMainWindowLogsOut)
{
    logInAs(QStringLiteral("CLERK"), QStringLiteral("clerk"));
    ModVELK::Main();
    ASSERT_NE(ModVELK::MainWindow(), nullptr);

    // A ledger left open is closed first, then the activity log hears of the exit.
    ui::Form ledger(QStringLiteral("frmPatientsLedger"));
    ledger.load();
    QStringList order;
    // Runs in the middle of the close, so the check inside proves the order: the ledger must
    // already be unloaded when the log is written. The list also shows that the hook is called
    // just once.
    ModVELK::UpdateLogFile = [&](const QString& employee, const QString& remarks) {
        EXPECT_FALSE(ledger.isLoaded());
        order << employee + QLatin1Char('|') + remarks;
    };
    ModVELK::MainWindow()->close();

    EXPECT_EQ(order, QStringList{QStringLiteral("CLERK|Exit program;")});
    // The update is the last statement on the connection.
    EXPECT_EQ(sent().back(), "Billing..SP_Billing_UserLogin_Update 'CLERK'");
    // Log-out fills in the row that log-in wrote and adds none: CLERK has no open row and one row
    // in total.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbBilling_UserLogin"), QStringLiteral("EmployeeID = 'CLERK' and LogOutDate is null")), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbBilling_UserLogin"), QStringLiteral("EmployeeID = 'CLERK'")), 1);
}

// The whole run, event loop included: the main window's Exit or close box logs out and the
// program's run returns 0, leaving no window behind (not even a hidden one).
TEST_F(StartupTest, ExitOrTheCloseBoxEndsTheRun)
{
    // One way of leaving the program, with the name that SCOPED_TRACE shows when it fails.
    struct Case {
        const char* how;
        std::function<void(QWidget& mainWindow)> leave;
    };
    const Case cases[] = {
        {"File > Exit", [](QWidget& w) { w.findChild<QAction*>(QStringLiteral("mnuExit"))->trigger(); }},
        {"close box", [](QWidget& w) { w.close(); }},
    };
    // The main window's File > Exit runs through app's command table, as in the program.
    app::commands::clear();
    // Registered on a table just cleared, so the menu's command comes from this call and not from
    // an earlier test. The fixture's destructor empties the table again.
    app::registerCommands();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        logInAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
        // A QPointer turns null when its object is deleted, which lets the test ask about the
        // window after the run without touching freed memory.
        QPointer<ui::Form> leftOpen;
        // Queued before run(), which blocks until the program ends, and fired from an event loop
        // once the main window is up. A failed ASSERT here leaves only the lambda, so the window
        // would stay open and the timer below would end the run. The references it captures hold
        // because run() returns within the same pass.
        QTimer::singleShot(0, [&] {
            QWidget* main = ModVELK::MainWindow();
            ASSERT_NE(main, nullptr);
            // A window the user left open, and one unloaded earlier whose instance stays for
            // its opener: neither may outlive the program.
            leftOpen = new ui::Form(QStringLiteral("frmLeftOpen"));
            leftOpen->showModeless();
            ui::form<frmVerification>().load();
            ui::form<frmVerification>().unload();
            c.leave(*main);
        });
        // A run the way out did not end is ended from here, and fails the case: run() returns 0
        // either way.
        bool stuckRun = false;
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [&stuckRun] {
            stuckRun = true;
            QCoreApplication::exit(7);
        });
        // Has to be started before run(), since nothing after that call executes until the loop
        // has ended. A run that ends by itself has 5000 ms to do so.
        stuck.start(5000);
        EXPECT_EQ(app::run(), 0);
        stuck.stop();
        EXPECT_FALSE(stuckRun) << "the run did not end";

        EXPECT_EQ(sent().back(), "Billing..SP_Billing_UserLogin_Update 'DEMO'");
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbBilling_UserLogin"), QStringLiteral("EmployeeID = 'DEMO' and LogOutDate is null")), 0);
        EXPECT_TRUE(ui::loadedForms().isEmpty());
        EXPECT_EQ(ModVELK::MainWindow(), nullptr);
        EXPECT_TRUE(leftOpen.isNull());
        // Qt lists hidden top-level widgets here too, so an unloaded form whose instance survived
        // is found. Widgets that are not a ui::Form give a null cast and pass.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<ui::Form*>(w), nullptr) << w->objectName().toStdString() << " is still alive";
    }
}

TEST_F(StartupTest, ACancelledLogInEndsTheRunAtOnce)
{
    desktop.windows.whileModal(QStringLiteral("frmLogin"), [](QWidget& w) {
        static_cast<suite::LoginDialog&>(w).cancelButton()->click();
    });
    // The result is 0 here just as after a full session; the empty statement list shows that no
    // session was begun.
    EXPECT_EQ(app::run(), 0);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(StartupTest, AFailingLogOutStepSkipsTheRest)
{
    logInAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    ModVELK::Main();
    ASSERT_NE(ModVELK::MainWindow(), nullptr);
    // The hook runs before the log-out statement, so its exception has to keep that statement from
    // being sent.
    ModVELK::UpdateLogFile = [](const QString&, const QString&) { throw db::Error(QStringLiteral("log refused")); };
    ModVELK::MainWindow()->close();
    // The window goes away although the log-out failed. The price is the row counted below, which
    // stays open with no LogOutDate.
    EXPECT_FALSE(ModVELK::MainWindow()->isVisible());
    EXPECT_FALSE(sent().contains(QStringLiteral("Billing..SP_Billing_UserLogin_Update 'DEMO'")));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbBilling_UserLogin"), QStringLiteral("EmployeeID = 'DEMO' and LogOutDate is null")), 1);
}

TEST_F(StartupTest, TheFirstLogInOnAnEmptyTableSendsAnEmptySequence)
{
    // Max over no rows is NULL, and NULL + 1 is still NULL, so the sequence goes into the
    // procedure call as '' instead of a number.
    db.server().execute(QStringLiteral("Delete from Billing..tbBilling_UserLogin"));
    logInAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    ModVELK::Main();
    EXPECT_TRUE(sent().contains("Billing..SP_Billing_UserLogin '','DEMO', 'LogIn (VELK):', '3/15/2024 9:30:00 AM', ''"))
        << sent().join("\n").toStdString();
    // The first row is stored with logsequence 1, so asking again now gives 1 + 1 = 2.
    EXPECT_TRUE(ModVELK::GetNextLogSequence().text() == QStringLiteral("2"));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbBilling_UserLogin"), QStringLiteral("logsequence = 1 and EmployeeID = 'DEMO'")), 1)
        << "the server numbers the first row itself";
}

TEST_F(StartupTest, ACancelledLogInEndsSilently)
{
    const int before = logins();
    desktop.windows.whileModal(QStringLiteral("frmLogin"), [](QWidget& w) {
        static_cast<suite::LoginDialog&>(w).cancelButton()->click();
    });
    ModVELK::Main();
    EXPECT_EQ(ModVELK::MainWindow(), nullptr);
    // The connection is asked for after the dialog has been submitted, so cancelling leaves the
    // opener uncalled.
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(desktop.boxes.shown.empty());
    EXPECT_EQ(desktop.windows.names(), QStringList{QStringLiteral("frmLogin")});
    EXPECT_EQ(logins(), before);
}

// Refuses the connection by returning false, without throwing. Start-up treats the two
// differently: a false ends it with no box, a thrown db::Error is shown to the user.
class UnreachablePatientSearch : public suite::clsPatientSearch {
public:
    bool InitConnection(const QString&, const QString&) override { return false; }
};

TEST_F(StartupTest, APatientSearchThatCannotConnectEndsSilently)
{
    const int before = logins();
    // Must be replaced before Main(), which creates its components through this factory. The
    // fixture puts the default back.
    ModVELK::componentFactory().patientSearch = [] { return std::make_unique<UnreachablePatientSearch>(); };
    logInAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    ModVELK::Main();
    EXPECT_EQ(ModVELK::MainWindow(), nullptr);
    EXPECT_TRUE(desktop.boxes.shown.empty());
    // These two checks place the failure: the patient search connects after the settings are read
    // and before the log-in row is numbered.
    EXPECT_TRUE(sent().contains(kHospitalInfoSql)) << "the settings were read";
    EXPECT_FALSE(sent().contains(kNextSequenceSql));
    EXPECT_EQ(logins(), before);
}

TEST_F(StartupTest, AComponentThatCannotBeCreatedIsReportedAndEndsStartUp)
{
    // No log-in is scripted, because the components are created before the dialog is shown and the
    // exception ends start-up first.
    ModVELK::componentFactory().billing = []() -> std::unique_ptr<suite::clsBilling> {
        throw db::Error(QStringLiteral("ActiveX component can't create object"), 429);
    };
    ModVELK::Main();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, "The program could not start its session on the database.\n\nActiveX component can't create object");
    EXPECT_TRUE(desktop.windows.shown.empty()) << "no log-in dialog";
    EXPECT_EQ(ModVELK::MainWindow(), nullptr);
}

// Errors after the log-in: the error's text, in a box with no title of its own, and nothing written.
TEST_F(StartupTest, SettingsThatCannotBeReadEndStartUpWithTheErrorsText)
{
    // One way of spoiling the settings row. A null message means that the wording is left open and
    // the box must merely say something.
    struct Case {
        const char* setup;
        const char* message;
    };
    const Case cases[] = {
        {"Update Patient_Data..tbHospitalInfo set isLoyaltyCard = NULL", "Invalid use of Null"},
        {"Update Patient_Data..tbHospitalInfo set Company = NULL", "Invalid use of Null"},
        {"Delete from Patient_Data..tbHospitalInfo", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        // Each case damages the settings, so it gets a database of its own. The inner opener takes
        // the place of the fixture's for this pass and feeds the same recorder, which keeps sent()
        // usable.
        testsupport::DemoDatabase fresh;
        suite::ScopedConnectionOpener onFresh([&](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
            auto conn = std::make_unique<server::EmbeddedConnection>(fresh.serverPtr());
            recorder = std::make_unique<db::TraceRecorder>(conn->trace());
            return conn;
        });
        // Goes to the server directly and not through the program's connection, so it does not
        // show up in sent().
        fresh.server().execute(QLatin1String(c.setup));
        const int before = fresh.count(QStringLiteral("Billing..tbBilling_UserLogin"));
        // The desktop is shared by the cases; without this the boxes of earlier cases would break
        // the count of one.
        desktop.boxes.shown.clear();
        logInAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
        ModVELK::Main();
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        const ui::MessageBoxRequest& box = desktop.boxes.last();
        if (c.message)
            EXPECT_EQ(box.text, QStringLiteral("The program could not start its session on the database.\n\n") + QLatin1String(c.message));
        else
            EXPECT_FALSE(box.text.isEmpty());
        EXPECT_EQ(box.title, QLatin1String(ui::programTitle)) << "no title of its own";
        EXPECT_EQ(box.buttons, ui::Buttons::OKOnly);
        EXPECT_EQ(ModVELK::MainWindow(), nullptr);
        // Reading the settings comes before numbering the log-in, so neither the sequence query
        // nor a new row may appear.
        EXPECT_FALSE(sent().contains(kNextSequenceSql));
        EXPECT_EQ(fresh.count(QStringLiteral("Billing..tbBilling_UserLogin")), before);
        // Drops the session while the database and opener it was built on still exist; both go at
        // the end of the pass.
        ModVELK::reset();
    }
}

TEST_F(StartupTest, ANullSiteCodeGivesTheBareReportFolderAndOnlyTheFirstRowCounts)
{
    // The update has no Where clause, so it has to come before the insert, or it would clear the
    // second row's ClientName too.
    db.server().execute(QStringLiteral("Update Patient_Data..tbHospitalInfo set ClientName = NULL"));
    db.server().execute(QStringLiteral("Insert into Patient_Data..tbHospitalInfo (Company, Address1, ClientName) "
                                       "values ('SECOND ROW', 'ELSEWHERE', 'KTV')"));
    logInAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    ModVELK::Main();
    ASSERT_NE(ModVELK::MainWindow(), nullptr);
    EXPECT_EQ(ModVELK::HospitalInfo.Company, "KORVANE MEDICAL CENTER");
    EXPECT_EQ(ModVELK::HospitalInfo.ClientName, "");
    // A NULL code reads as empty, which leaves REPORTS_ with nothing after it. Had the second row
    // been used, the path would end in REPORTS_KTV.
    EXPECT_TRUE(ModVELK::ReportPath.endsWith(QDir::separator() + QStringLiteral("REPORTS_")));
}

TEST(ReportFolder, ProgramFolderThenReportsAndTheSite)
{
    const QString sep = QDir::separator();
    // A separator is added when the program folder lacks one; the second check passes a folder
    // that already ends in one and must not get a double.
    EXPECT_EQ(ModVELK::reportFolder(QStringLiteral("/opt/talmeron"), QStringLiteral("KTV")),
              QDir::toNativeSeparators(QStringLiteral("/opt/talmeron")) + sep + "REPORTS_KTV");
    EXPECT_EQ(ModVELK::reportFolder(QStringLiteral("/opt/talmeron/"), QString()),
              QDir::toNativeSeparators(QStringLiteral("/opt/talmeron/")) + "REPORTS_");
}

// Every field of the settings with its NULL rule: the value it reads as, or a refused start-up.
TEST(HospitalInfo, NullRuleOfEveryField)
{
    // Created with the schema alone, so the settings row comes entirely from fill().
    testsupport::DemoDatabase db(testsupport::DemoDatabase::Data::SchemaOnly);
    using app::HospitalInfoRecord;
    // The rule for one column. When fails is true, a NULL makes the read throw, so nullValue is
    // left empty and must not be called.
    struct Case {
        const char* column;
        bool fails;
        std::function<bool(const HospitalInfoRecord&)> nullValue; // how the field reads when NULL
        std::function<bool(const HospitalInfoRecord&)> setValue;  // how it reads with the full row
    };
    const Case cases[] = {
        {"Company", true, nullptr, [](auto& h) { return h.Company == "GENERAL HOSPITAL"; }},
        {"Address1", true, nullptr, [](auto& h) { return h.Address1 == "1 MAIN ST."; }},
        {"TinNo", false, [](auto& h) { return h.TinNo.isEmpty(); }, [](auto& h) { return h.TinNo == "111-222"; }},
        {"ContactNo", false, [](auto& h) { return h.ContactNo.isEmpty(); }, [](auto& h) { return h.ContactNo == "555-0101"; }},
        {"FinanceOfficer", false, [](auto& h) { return h.FinanceOfficer.isEmpty(); },
         [](auto& h) { return h.FinanceOfficer == "ORA P. VENTES"; }},
        {"MTSServerName", true, nullptr, [](auto& h) { return h.MTSServerName == "MTS1"; }},
        {"ReceivablePassword", true, nullptr, [](auto& h) { return h.ReceivablePassword == "pw"; }},
        {"GNWHCLimit", false, [](auto& h) { return h.GNWHCLimit == 0.0; }, [](auto& h) { return h.GNWHCLimit == 2500.5; }},
        {"ClientName", false, [](auto& h) { return h.ClientName.isEmpty(); }, [](auto& h) { return h.ClientName == "KTV"; }},
        {"isChargeUnusedPackageItems", true, nullptr, [](auto& h) { return h.isChargeUnusedPackageItems; }},
        {"isHMOItemized", true, nullptr, [](auto& h) { return !h.isHMOItemized; }},
        {"isHMOTabular", true, nullptr, [](auto& h) { return h.isHMOTabular; }},
        {"isLoyaltyCard", true, nullptr, [](auto& h) { return !h.isLoyaltyCard; }},
        {"isSOAColumnar", false, [](auto& h) { return !h.isSOAColumnar; }, [](auto& h) { return h.isSOAColumnar; }},
    };
    // Deletes before inserting, so the table holds exactly one row with no NULL in the columns
    // tested. The optional fields get values unlike their NULL reading, such as 2500.5 against 0.0
    // and 1 against false, so the two checks cannot pass on the same result.
    auto fill = [&] {
        db.server().execute(QStringLiteral("Delete from Patient_Data..tbHospitalInfo"));
        db.server().execute(QStringLiteral(
            "Insert into Patient_Data..tbHospitalInfo (Company, Address1, TinNo, ContactNo, FinanceOfficer, MTSServerName, "
            "ReceivablePassword, GNWHCLimit, ClientName, isChargeUnusedPackageItems, isHMOItemized, isHMOTabular, "
            "isLoyaltyCard, isSOAColumnar) values ('GENERAL HOSPITAL', '1 MAIN ST.', '111-222', '555-0101', "
            "'ORA P. VENTES', 'MTS1', 'pw', 2500.5, 'KTV', 1, 0, 1, 0, 1)"));
    };
    // Uses start-up's own statement, so the column names and CurDate reach the reader as they do
    // in the program.
    auto read = [&] { return app::readHospitalInfo(db.connection().execute(kHospitalInfoSql)); };

    fill();
    // Read once from the untouched row, before any column is set to NULL.
    const HospitalInfoRecord full = read();
    for (const Case& c : cases)
        EXPECT_TRUE(c.setValue(full)) << c.column;
    EXPECT_EQ(full.CurDate, db::Value(testsupport::DemoDatabase::demoNow()).toString());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Refilled for each column, so just one is NULL at a time and a refusal can be put down to
        // it.
        fill();
        db.server().execute(QStringLiteral("Update Patient_Data..tbHospitalInfo set %1 = NULL").arg(QLatin1String(c.column)));
        if (c.fails) {
            // A db::Error is the expected outcome. If read() returns normally, the failure is
            // recorded with the column's name and the loop goes on to the others.
            try {
                read();
                ADD_FAILURE() << "a NULL " << c.column << " must stop start-up";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.description(), "Invalid use of Null");
            }
        } else {
            EXPECT_TRUE(c.nullValue(read()));
        }
    }

    db.server().execute(QStringLiteral("Delete from Patient_Data..tbHospitalInfo"));
    // With the table empty the reader has to throw and not hand back a blank record, which is what
    // stops start-up when the settings row is gone.
    EXPECT_THROW(read(), db::Error) << "no row, no settings";
}

} // namespace
