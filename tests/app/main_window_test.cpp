// The main window: its menu tree and toolbar, the site rules, the commands every item runs,
// the user's rights, the status bar, the printer set-up and the exit.
#include "app/commands.h"
#include "app/main_window.h"
#include "platform/ui/title_banner.h"
#include "app/register_commands.h"
#include "app/rights.h"
#include "report_fixture.h"
#include "support/settle.h"
#include <QAction>
#include <QImage>
#include <QStatusBar>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

namespace {

using app::frmMain;

const QStringList kSiteCodes = {"", "DEMO", "KTV", "RWZ", "PXF", "JQU", "ZEKPO", "FURAQ"};

// ---- without a database ---------------------------------------------------------------------

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() { app::commands::clear(); }
    ~MainWindowTest() override
    {
        app::commands::clear();
        ui::discardForms();
    }
    ui::ScriptedDesktop desktop;
};

// Where each switched item or button is shown after the site rules ("*" every site, "-" none,
// "!X" every site but X, or a list of sites).
TEST_F(MainWindowTest, TheSiteRulesShowEachItemAtItsSites)
{
    struct Case {
        const char* item; // a menu item's name, or "#17" for a toolbar position
        const char* shownAt;
    };
    const Case kCases[] = {
        {"mnuAgingEmployees", "-"},
        {"mnuDisbursement", "KTV"}, {"mnuLocalPosting", "KTV"}, {"mnuAcct", "KTV"}, {"mnuWTAX", "KTV"},
        {"mnuQO", "KTV"}, {"mnuKTVRental", "KTV"}, {"mnuKTVAging", "KTV"}, {"mnuSummaryofAccts", "KTV"},
        {"mnuYMT", "KTV"}, {"mnuARCollection", "KTV"}, {"mnuUnpost", "KTV"},
        {"mnuAging", "*"}, {"mnuRental", "!PXF"}, {"#18", "!PXF"}, {"mnuPXF", "PXF"},
        {"mnuEmployeesReport", "RWZ"}, {"mnuTransaction", "RWZ"}, {"mnuMonthlyCensus", "RWZ"},
        {"mnuSalaryDeduction", "RWZ"}, {"mnuARVer1", "RWZ"}, {"mnuARVer02", "RWZ"}, {"mnuAgingDetailed_3", "RWZ"},
        {"mnuHospBill", "*"}, {"mnuAllocatedPF", "*"}, {"mnuTransSOA", "JQU"}, {"mnuHMOLedger", "JQU"},
        {"mnuTransAging", "!FURAQ"}, {"HMOAR", "!FURAQ"}, {"mnuUnTransmittedAccount", "!FURAQ"},
        {"mnuBatchAllocation", "!FURAQ"},
        {"mnuIncomeComp", "*"}, {"mnuAgingOld", "ZEKPO"}, {"mnuSubsidiary", "ZEKPO"}, {"#17", "ZEKPO"},
        // Hidden as designed and shown by no rule.
        {"mnuDailyColectionReport", "-"}, {"mnuBreakdownOfDailyCollection", "-"}, {"mnuScheduleOfCollections", "-"},
        {"mnuPerformanceCollectionReport", "-"}, {"mnuBreakdownAnalysis", "-"}, {"mnuAgingbyCompany", "-"},
        {"mnuSummaryReport", "-"}, {"mnuSOAVonkFormat", "-"}, {"mnuInvoicingIn", "-"}, {"mnuInvoicingOut", "-"},
        {"mnuInvoicingAll", "-"}, {"mnuCollectorsArea", "-"}, {"mnuExtensionInPatient", "-"}, {"mnuExtensionOut", "-"},
        {"mnuReportComparative", "-"}, {"mnuOC", "-"}, {"mnuDoctorCommissionLaboratory", "-"},
        {"mnuDoctorCommissionPT", "-"}, {"mnuDoctorsCommission", "-"}, {"mnuPosted", "-"}, {"mnuReprintSlip", "-"},
        {"mnuORCollectionEntry", "-"}, {"mnuReceivablesWNoAccountNumber", "-"}, {"mnuReturnedMedicines", "-"},
        {"mnuUpdateLumpsumPayment", "-"},
        // Untouched by the rules.
        {"mnuVerification", "*"}, {"mnuBuildFile", "*"}, {"mnuUserSettings", "*"}, {"#1", "*"}, {"#3", "*"},
    };
    for (const QString& site : kSiteCodes) {
        ui::discardForms();
        auto& w = ui::form<frmMain>();
        w.ApplySiteRules(site);
        for (const Case& c : kCases) {
            const QString rule = QLatin1String(c.shownAt);
            const bool expected = rule == QLatin1String("*")
                                  || (rule.startsWith(QLatin1Char('!')) && rule.mid(1) != site)
                                  || (rule != QLatin1String("-") && !rule.startsWith(QLatin1Char('!'))
                                      && rule.split(QLatin1Char(',')).contains(site));
            const QString item = QLatin1String(c.item);
            const bool shown = item.startsWith(QLatin1Char('#')) ? w.toolbarButton(item.mid(1).toInt())->isVisible()
                                                                  : w.isShown(item);
            EXPECT_EQ(shown, expected) << "site '" << site.toStdString() << "', " << c.item;
        }
    }
}

// Every command item answers through the command table: with nothing registered, each says
// that it is not available yet; the few items that never had a command say nothing.
TEST_F(MainWindowTest, EveryMenuCommandRunsThroughTheCommandTable)
{
    auto& w = ui::form<frmMain>();
    const QSet<QString> kWithoutCommand = {"mnuSummaryReportCompany", "mnuSummaryReportPersonal", "mnuOC",
                                           "mnuReturnedMedicines"};
    int commands = 0;
    QSet<QString> names;
    for (const QString& name : w.menuItemNames()) {
        QAction* a = w.menuItem(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        EXPECT_FALSE(names.contains(name.toUpper())) << "twice: " << name.toStdString();
        names.insert(name.toUpper());
        if (a->isSeparator()) {
            EXPECT_TRUE(a->text().isEmpty());
            continue;
        }
        EXPECT_FALSE(a->text().isEmpty()) << name.toStdString();
        if (a->menu() || name == QLatin1String("mnuWindow"))
            continue;
        const size_t before = desktop.boxes.shown.size();
        a->trigger();
        if (kWithoutCommand.contains(name)) {
            EXPECT_EQ(desktop.boxes.shown.size(), before) << name.toStdString();
            continue;
        }
        ++commands;
        ASSERT_EQ(desktop.boxes.shown.size(), before + 1) << name.toStdString();
        EXPECT_EQ(desktop.boxes.last().text, "This function is not available yet.");
        EXPECT_EQ(desktop.boxes.last().title, "Information");
    }
    EXPECT_EQ(commands, 190);
    // The control arrays, by index.
    for (const char* name : {"mnuAgingDetailed_1", "mnuAgingDetailed_2", "mnuAgingDetailed_3", "mnuFiscal_1",
                             "mnuFiscal_2", "mnuPFPatientLedger_0", "mnuPFPatientLedger_1"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name).toUpper())) << name;
    EXPECT_EQ(w.menuItem("mnuAgingDetailed_3")->text(), "Fiscal Year");
    EXPECT_TRUE(w.menuItem("mnuAgingDetailed_3")->menu());

    // The menu bar, left to right.
    QStringList bar;
    for (QAction* a : w.findChild<QMenuBar*>(QStringLiteral("mnuMain"))->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Verification", "&Payment Allocation", "&Rental", "Rental", "&Reports",
                                "&PXF Reports", "&Maintenance", "&Window"}));
    EXPECT_EQ(w.windowTitle(), "TALMERON");
    // After the site rules the bar holds the menus the site shows, in their order.
    const std::pair<const char*, QStringList> kBars[] = {
        {"DEMO", {"&File", "&Verification", "&Payment Allocation", "Rental", "&Reports", "&Maintenance", "&Window"}},
        {"KTV", {"&File", "&Verification", "&Payment Allocation", "&Rental", "Rental", "&Reports", "&Maintenance", "&Window"}},
        {"PXF", {"&File", "&Verification", "&Payment Allocation", "&Reports", "&PXF Reports", "&Maintenance", "&Window"}},
    };
    for (const auto& [site, expected] : kBars) {
        ui::discardForms();
        auto& fresh = ui::form<frmMain>();
        fresh.ApplySiteRules(QLatin1String(site));
        QStringList shown;
        for (QAction* a : fresh.findChild<QMenuBar*>(QStringLiteral("mnuMain"))->actions())
            shown << a->text();
        EXPECT_EQ(shown, expected) << site;
    }
}

TEST_F(MainWindowTest, TheToolbarButtonsByPositionRunTheirCommands)
{
    auto& w = ui::form<frmMain>();
    QStringList ran;
    const QStringList kCommands = {"mnuORCollectionEntry", "mnuVerification", "mnuReprintSlip",
                                   "mnuConsolidatedPatientsAR", "mnuCompanyProfileSelect", "mnuCompanyProfileNew",
                                   "mnuBlocklist", "mnuManualPostingSelect", "mnuManualPostingNew",
                                   "mnuUpdateOfAccountNumber", "Zoning", "mnuPatientsLedger", "CIFile", "ER",
                                   "mnuPartitionAccount", "RevTrans", "DocDiscRef"};
    for (const QString& c : kCommands)
        app::commands::add(c, [&ran, c] { ran << c; });

    struct Case {
        int position;
        const char* key;
        const char* toolTip;
        const char* runs; // "" for a drop-down button, whose face runs nothing
    };
    const Case kCases[] = {
        {1, "ORDataCorrection", "OR Data Correction", "mnuORCollectionEntry"},
        {2, "Verification", "Verification", "mnuVerification"},
        {3, "ChargeSlip", "Charge Slip Reprinting", "mnuReprintSlip"},
        {5, "ConsolidatedAR", "Consolidated AR Patients", "mnuConsolidatedPatientsAR"},
        {6, "PatientProfile", "Patient's Profile", ""},
        {7, "Blocklist", "Blocklist/Revoke Blocklisting", "mnuBlocklist"},
        {8, "ManualPosting", "Manual Posting", ""},
        {10, "UpdateAccount", "Update Account Number", "mnuUpdateOfAccountNumber"},
        {11, "Zoning", "Zoning Entry", "Zoning"},
        {12, "PxLedger", "Patient's Ledger", "mnuPatientsLedger"},
        {13, "CIFile", "CI File", "CIFile"},
        {14, "ER", "ER Findings", "ER"},
        {15, "Registration", "Manual Posting of Receivables", "mnuManualPostingNew"},
        {16, "Transfer", "Transfer to Other Account", "mnuPartitionAccount"},
        {17, "RevTrans", "", "RevTrans"},
        {18, "DocDiscRef", "Doctors Referral Discount", "DocDiscRef"},
    };
    EXPECT_TRUE(w.toolbarButton(4)->isSeparator());
    EXPECT_TRUE(w.toolbarButton(9)->isSeparator());
    EXPECT_EQ(w.toolbarButton(19), nullptr);
    for (const Case& c : kCases) {
        QAction* b = w.toolbarButton(c.position);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), c.key);
        EXPECT_EQ(b->toolTip(), c.toolTip) << c.key;
        // Drawn from the theme, or from the program's own pictures where there is no theme.
        EXPECT_FALSE(b->icon().pixmap(24, 24).isNull()) << c.key;
        ran.clear();
        b->trigger();
        EXPECT_EQ(ran, *c.runs ? QStringList{c.runs} : QStringList{}) << c.key;
    }
    // The drop-downs offer Select and New.
    const std::pair<const char*, const char*> kDropDown[] = {
        {"PatientProfileSelect", "mnuCompanyProfileSelect"}, {"PatientProfileNew", "mnuCompanyProfileNew"},
        {"ManualPostingSelect", "mnuManualPostingSelect"}, {"ManualPostingNew", "mnuManualPostingNew"}};
    for (auto [key, command] : kDropDown) {
        ran.clear();
        w.toolbarMenuItem(QLatin1String(key))->trigger();
        EXPECT_EQ(ran, QStringList{command}) << key;
    }
    EXPECT_EQ(w.toolbarButton(6)->menu()->actions().size(), 2);
    EXPECT_EQ(w.toolbarButton(6)->menu()->actions().at(0)->text(), "Select");
    EXPECT_EQ(w.toolbarButton(8)->menu()->actions().at(1)->text(), "New");
    auto* face = qobject_cast<QToolButton*>(w.findChild<QToolBar*>(QStringLiteral("Toolbar1"))->widgetForAction(w.toolbarButton(6)));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->popupMode(), QToolButton::MenuButtonPopup);
}

// The patient list lives in a folder above this one: its command shows it, once, at load.
// The Window menu lists the program's open windows and brings the chosen one forward.
TEST_F(MainWindowTest, TheWindowMenuListsTheOpenWindowsAndActivatesTheChosenOne)
{
    class frmProbe : public ui::Form {
    public:
        explicit frmProbe(const QString& name) : ui::Form(name) { setWindowTitle(name + QStringLiteral(" Title")); }
    };
    auto& w = ui::form<frmMain>();
    w.load();
    QAction* item = w.menuItem(QStringLiteral("mnuWindow"));
    QMenu* menu = item ? item->menu() : nullptr;
    ASSERT_NE(menu, nullptr);
    const auto items = [&] {
        emit menu->aboutToShow();
        QStringList out;
        for (QAction* a : menu->actions())
            out << a->text();
        return out;
    };
    EXPECT_EQ(items(), QStringList{"(no windows open)"});

    auto* first = new frmProbe(QStringLiteral("frmFirst"));
    auto* second = new frmProbe(QStringLiteral("frmSecond"));
    first->showModeless();
    second->showModeless();
    EXPECT_EQ(items(), (QStringList{"&1 frmFirst Title", "&2 frmSecond Title"}));
    QApplication::setActiveWindow(second);
    menu->actions().at(0)->trigger();
    EXPECT_TRUE(testsupport::settles([&] { return QApplication::activeWindow() == first; }));

    second->unload();
    EXPECT_EQ(items(), QStringList{"&1 frmFirst Title"});
    // A dialog without a title bar's caption is named by its banner, never by its form name.
    auto* dialog = new frmProbe(QStringLiteral("frmReportDate"));
    dialog->setWindowTitle(QString());
    auto* banner = new ui::TitleBanner(QStringLiteral("DAILY COLLECTION REPORT"), dialog);
    Q_UNUSED(banner);
    dialog->showModeless();
    EXPECT_EQ(items(), (QStringList{"&1 frmFirst Title", "&2 DAILY COLLECTION REPORT"}));
    dialog->unload();
    delete dialog;
    first->unload();
    delete first;
    delete second;
}

TEST_F(MainWindowTest, TheLoadShowsTheDockedPatientListThroughItsCommand)
{
    int shown = 0;
    app::commands::add(QStringLiteral("ShowPatientList"), [&shown] { ++shown; });
    auto& w = ui::form<frmMain>();
    w.load();
    w.load();
    EXPECT_EQ(shown, 1);
    EXPECT_NE(w.patientListDock(), nullptr);
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

// ---- with the demo hospital -----------------------------------------------------------------

class MainWindowDbTest : public reporttest::ReportOutputTest {
protected:
    MainWindowDbTest()
    {
        app::commands::clear();
        app::registerCommands();
    }
    ~MainWindowDbTest() override { app::commands::clear(); }

    // A rights row for `user` and form type 3 with the named rights granted.
    void grant(const QString& user, const QStringList& rights, const QString& formType = QStringLiteral("3"))
    {
        QString columns = QStringLiteral("UserID, FormType"), values = QStringLiteral("'%1', '%2'").arg(user, formType);
        for (const QString& r : rights) {
            columns += QStringLiteral(", ") + r;
            values += QStringLiteral(", 1");
        }
        db.server().execute(QStringLiteral("Delete From Billing..tbFinancialUserSettings Where UserID = '%1' and FormType = '%2'")
                                .arg(user, formType));
        db.server().execute(QStringLiteral("Insert Into Billing..tbFinancialUserSettings (%1) Values (%2)").arg(columns, values));
    }
    // The enabled state of the 23 governed controls, by name or "#position".
    static QMap<QString, bool> governed(frmMain& w)
    {
        QMap<QString, bool> out;
        for (const ModVELK::GuardedControl& c : ModVELK::mainWindowRights()) {
            if (c.position)
                out.insert(QStringLiteral("#%1").arg(c.position), w.toolbarButton(c.position)->isEnabled());
            else
                out.insert(c.name, w.menuItem(c.name)->isEnabled());
        }
        return out;
    }
    // What each governed command says when pointed at (its status-bar text), by the same keys.
    static QMap<QString, QString> reasons(frmMain& w)
    {
        QMap<QString, QString> out;
        for (const ModVELK::GuardedControl& c : ModVELK::mainWindowRights()) {
            QAction* a = c.position ? w.toolbarButton(c.position) : w.menuItem(c.name);
            out.insert(c.position ? QStringLiteral("#%1").arg(c.position) : c.name, a->statusTip());
            // The tool tip carries the same reason, below the button's caption where it has one.
            EXPECT_EQ(a->toolTip().endsWith(a->statusTip()), true) << a->toolTip().toStdString();
            if (c.position) {
                EXPECT_TRUE(a->toolTip().startsWith(a->text())) << a->toolTip().toStdString();
            }
        }
        return out;
    }
};

// One right at a time: exactly the controls it governs are enabled, and each greyed one says
// which right it waits for.
TEST_F(MainWindowDbTest, EachRightEnablesExactlyItsControls)
{
    const std::pair<const char*, QStringList> kCases[] = {
        {"Verify", {"mnuVerification"}},
        {"Reports", {"mnuReports"}},
        {"BuildFile", {"mnuBuildFile"}},
        {"PartitionAccount", {"mnuPartitionAccount", "#16"}},
        {"UpdateAccount", {"mnuUpdateOfAccountNumber", "#10"}},
        {"SOA", {"mnuSOA"}},
        {"MasterFile", {"mnuCompanyProfileNew", "mnuCompanyProfileSelect"}},
        {"PatientLedger", {"mnuPatientsLedger", "#12"}},
        {"Allocation", {"mnuSubAllocationOfPayment", "mnuAdjustmentCorrection", "mnuBatchAllocation", "mnuApplyDepositPF"}},
        {"Blocklist", {"mnuBlocklist", "#7"}},
        {"ManualAR", {"mnuManualPostingNew", "mnuManualPostingSelect", "#8", "#15"}},
        {"CIFile", {"#13"}},
        // Rights of the other programs switch nothing here.
        {"Discharge", {}},
        {"UpdateBill", {}},
        {"OpenLateCharge", {}},
    };
    auto& w = ui::form<frmMain>();
    w.load();
    for (const auto& [right, controls] : kCases) {
        grant(QStringLiteral("RIGHTS"), {QLatin1String(right)});
        ModVELK::ApplyUserRights(QStringLiteral("RIGHTS"), QStringLiteral("3"));
        const QMap<QString, bool> state = governed(w);
        for (auto it = state.begin(); it != state.end(); ++it)
            EXPECT_EQ(it.value(), controls.contains(it.key())) << right << ": " << it.key().toStdString();
        const QMap<QString, QString> why = reasons(w);
        for (const ModVELK::GuardedControl& c : ModVELK::mainWindowRights()) {
            const QString key = c.position ? QStringLiteral("#%1").arg(c.position) : c.name;
            EXPECT_EQ(why.value(key), state.value(key) ? QString()
                                                       : QStringLiteral("Not among your user rights (the \"%1\" right).").arg(c.column))
                << right << ": " << key.toStdString();
        }
    }
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

// A greyed item can be reached with the arrow keys, and its reason shows in the status bar for a
// clerk who does not use the mouse; Enter on it does nothing.
TEST_F(MainWindowDbTest, TheKeyboardReachesAGreyedMenuItemAndItsReasonShows)
{
    auto& w = ui::form<frmMain>();
    w.load();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    grant(QStringLiteral("RIGHTS"), {QStringLiteral("Verify")});
    ModVELK::ApplyUserRights(QStringLiteral("RIGHTS"), QStringLiteral("3"));
    QAction* item = w.menuItem(QStringLiteral("mnuSubAllocationOfPayment"));
    ASSERT_FALSE(item->isEnabled());
    int triggered = 0;
    QObject::connect(item, &QAction::triggered, [&] { ++triggered; });
    auto* menu = w.findChild<QMenu*>(QStringLiteral("mnuPaymentAllocation_menu"));
    ASSERT_NE(menu, nullptr);
    // Opened from the menu bar as Alt+P opens it; the first item is greyed.
    w.findChild<QMenuBar*>(QStringLiteral("mnuMain"))->setActiveAction(menu->menuAction());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    if (menu->activeAction() != item)
        QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), item);
    EXPECT_EQ(w.findChild<QStatusBar*>(QStringLiteral("sbStatusBar"))->currentMessage(),
              "Not among your user rights (the \"Allocation\" right).");
    // And the place shows: the greyed item looks other with the arrow on it than without.
    const auto look = [&] { return menu->grab().toImage().copy(menu->actionGeometry(item)); };
    const QImage resting = look();
    menu->setActiveAction(nullptr);
    QApplication::processEvents();
    EXPECT_NE(look(), resting) << "the arrow's place on a greyed item shows";
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(triggered, 0);
    menu->close();
}

// No row for this program (none at all, or only the cashier's): the 21 controls are disabled,
// and nothing else is touched.
TEST_F(MainWindowDbTest, AMissingRightsRowDisablesTheGovernedControlsOnly)
{
    auto& w = ui::form<frmMain>();
    w.load();
    grant(QStringLiteral("NOROW"), {"Verify", "Reports", "BuildFile", "PartitionAccount", "UpdateAccount", "SOA",
                                     "MasterFile", "PatientLedger", "Allocation", "Blocklist", "ManualAR", "CIFile"},
          QStringLiteral("1"));
    for (const QString& user : {QStringLiteral("NOROW"), QStringLiteral("NOBODY")}) {
        grant(QStringLiteral("DEMO"), {"Verify", "Reports", "BuildFile", "PartitionAccount", "UpdateAccount", "SOA",
                                       "MasterFile", "PatientLedger", "Allocation", "Blocklist", "ManualAR", "CIFile"});
        ModVELK::ApplyUserRights(QStringLiteral("DEMO"), QStringLiteral("3"));
        for (bool enabled : governed(w))
            EXPECT_TRUE(enabled);
        recorder->clear();
        ModVELK::ApplyUserRights(user, QStringLiteral("3"));
        EXPECT_EQ(sent(), QStringList{QStringLiteral("Select * From BILLING..tbFinancialUserSettings WHERE UserID = '%1' "
                                                     "and FormType = '3'").arg(user)});
        const QMap<QString, bool> state = governed(w);
        EXPECT_EQ(state.size(), 23);
        for (auto it = state.begin(); it != state.end(); ++it)
            EXPECT_FALSE(it.value()) << user.toStdString() << ": " << it.key().toStdString();
        for (const QString& why : reasons(w))
            EXPECT_EQ(why, "No user rights are set for you in this program.") << user.toStdString();
    }
    for (const char* untouched : {"mnuUserSettings", "mnuExit", "mnuPrinterSetup", "mnuFile", "mnuPaymentAllocation",
                                  "mnuConsolidatedPatientsAR", "mnuVelkMaintenanceMenu"})
        EXPECT_TRUE(w.menuItem(QLatin1String(untouched))->isEnabled()) << untouched;
    for (int position : {1, 2, 3, 5, 6, 11, 14, 18})
        EXPECT_TRUE(w.toolbarButton(position)->isEnabled()) << position;
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(MainWindowDbTest, ARightNeverShowsAnItemTheSiteHid)
{
    auto& w = ui::form<frmMain>();
    w.load();                       // site DEMO: no PXF menu, no KTV rental
    grant(QStringLiteral("DEMO"), {"Verify", "Reports", "BuildFile"});
    w.menuItem("mnuVerification")->setVisible(false);
    ModVELK::ApplyUserRights(QStringLiteral("DEMO"), QStringLiteral("3"));
    EXPECT_FALSE(w.menuItem("mnuVerification")->isVisible());
    EXPECT_TRUE(w.menuItem("mnuReports")->isEnabled());
    EXPECT_FALSE(w.isShown("mnuPXF"));
}

// A NULL right counts as not granted; a rights table that cannot be read leaves the controls
// disabled and says why.
TEST_F(MainWindowDbTest, ANullRightOrAnUnreadableTableDisables)
{
    auto& w = ui::form<frmMain>();
    w.load();
    grant(QStringLiteral("DEMO"), {"Verify", "Reports"});
    db.server().execute(QStringLiteral("Update Billing..tbFinancialUserSettings Set Reports = NULL Where UserID = 'DEMO' and FormType = '3'"));
    ModVELK::ApplyUserRights(QStringLiteral("DEMO"), QStringLiteral("3"));
    EXPECT_TRUE(w.menuItem("mnuVerification")->isEnabled());
    EXPECT_FALSE(w.menuItem("mnuReports")->isEnabled());

    grant(QStringLiteral("DEMO"), {"Verify", "Reports"});
    ModVELK::ApplyUserRights(QStringLiteral("DEMO"), QStringLiteral("3"));
    ASSERT_TRUE(w.menuItem("mnuReports")->isEnabled());
    db.server().execute(QStringLiteral("Drop Table Billing..tbFinancialUserSettings"));
    ModVELK::ApplyUserRights(QStringLiteral("DEMO"), QStringLiteral("3"));
    for (bool enabled : governed(w))
        EXPECT_FALSE(enabled);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
}

// The ledger's buttons by their names, always by this program's row; a missing row disables them.
TEST_F(MainWindowDbTest, TheLedgerRightsSwitchItsButtonsByName)
{
    class Ledger : public ui::Form {
    public:
        Ledger() : ui::Form(QStringLiteral("frmPatientsLedger"))
        {
            for (int i = 0; i <= 18; ++i)
                (new QPushButton(this))->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
            (new QCheckBox(this))->setObjectName(QStringLiteral("chkLateCharges"));
        }
    };
    auto& ledger = ui::form<Ledger>();
    ledger.load();
    auto enabled = [&](const char* name) { return ledger.findChild<QWidget*>(QLatin1String(name))->isEnabled(); };
    const std::pair<const char*, QStringList> kCases[] = {
        {"RecomputeBill", {"cmdOptions_10"}},
        {"SOA", {"cmdOptions_0"}},
        {"UpdateBill", {"cmdOptions_3", "cmdOptions_14"}},
        {"Reports", {"cmdOptions_4"}},
        {"AdjustBill", {"cmdOptions_8"}},
        {"PartitionAccount", {"cmdOptions_11"}},
        {"OpenLateCharge", {"chkLateCharges"}},
        {"Verify", {}},
    };
    for (const auto& [right, controls] : kCases) {
        grant(QStringLiteral("RIGHTS"), {QLatin1String(right)});
        recorder->clear();
        ModVELK::ApplyLedgerRights(QStringLiteral("RIGHTS"), QStringLiteral("1")); // reads form type 3 all the same
        EXPECT_EQ(sent(), QStringList{"Select * From BILLING..tbFinancialUserSettings WHERE UserID = 'RIGHTS' and FormType = '3'"});
        for (const ModVELK::GuardedControl& c : ModVELK::ledgerRights())
            EXPECT_EQ(enabled(c.name.toLatin1().constData()), controls.contains(c.name)) << right << ": " << c.name.toStdString();
        EXPECT_TRUE(enabled("cmdOptions_1")); // not governed
    }
    ModVELK::ApplyLedgerRights(QStringLiteral("NOBODY"), QStringLiteral("3"));
    for (const ModVELK::GuardedControl& c : ModVELK::ledgerRights())
        EXPECT_FALSE(enabled(c.name.toLatin1().constData())) << c.name.toStdString();
    EXPECT_EQ(ModVELK::ledgerRights().size(), 8u);
}

// Shown, the window reads the rights of the user who logged in: the clerk's row leaves the
// partition, account update, allocation and build-file commands disabled.
TEST_F(MainWindowDbTest, ShowingTheWindowAppliesTheLoggedInUsersRights)
{
    suite::clsCurrentUser clerk;
    ASSERT_TRUE(clerk.logIn(QStringLiteral("CLERK"), QStringLiteral("clerk"), suite::ServerChoice{}).ok());
    ModVELK::CurrentUser = &clerk;
    ModVELK::EmployeeCode = QStringLiteral("CLERK");
    auto& w = ui::form<frmMain>();
    w.showModeless();
    // The menus, the toolbar and the status bar are parts of the one window.
    for (const char* part : {"mnuMain", "Toolbar1", "sbStatusBar", "MDIClient"}) {
        auto* widget = w.findChild<QWidget*>(QLatin1String(part));
        ASSERT_NE(widget, nullptr) << part;
        EXPECT_TRUE(widget->isVisible()) << part;
        EXPECT_EQ(widget->window(), &w) << part;
    }
    const QMap<QString, bool> state = governed(w);
    const QStringList kClerkHas = {"mnuVerification", "mnuReports", "mnuSOA", "mnuCompanyProfileNew",
                                   "mnuCompanyProfileSelect", "mnuPatientsLedger", "#12", "mnuBlocklist", "#7",
                                   "mnuManualPostingNew", "mnuManualPostingSelect", "#8", "#15", "#13"};
    for (auto it = state.begin(); it != state.end(); ++it)
        EXPECT_EQ(it.value(), kClerkHas.contains(it.key())) << it.key().toStdString();
    EXPECT_EQ(w.statusText(1), QStringLiteral("User: ") + clerk.employeename() + QStringLiteral("           SERVER NAME: ")
                                   + clerk.ServerName());
    ui::discardForms();
    ModVELK::CurrentUser = &user;
}

// Rights are read at every activation: a change saved meanwhile shows when a dialog the main
// window opened has closed.
TEST_F(MainWindowDbTest, ARightsChangeShowsAtTheNextActivation)
{
    auto& w = ui::form<frmMain>();
    w.showModeless();
    ASSERT_TRUE(w.menuItem("mnuPartitionAccount")->isEnabled());
    db.server().execute("Update Billing..tbFinancialUserSettings Set PartitionAccount = 0 Where UserID = 'DEMO' and FormType = '3'");
    EXPECT_TRUE(w.menuItem("mnuPartitionAccount")->isEnabled());
    desktop.windows.whileModal(QStringLiteral("frmVerification"), [](QWidget&) {});
    w.menuItem("mnuVerification")->trigger();
    EXPECT_FALSE(w.menuItem("mnuPartitionAccount")->isEnabled());
    EXPECT_FALSE(w.toolbarButton(16)->isEnabled());
    EXPECT_TRUE(w.menuItem("mnuVerification")->isEnabled());
}

TEST_F(MainWindowDbTest, TheStatusBarShowsTheUserTheServerAndTheClock)
{
    desktop.clock.set(QDateTime(QDate(2026, 3, 16), QTime(14, 5, 0)));
    auto& w = ui::form<frmMain>();
    w.load();
    EXPECT_TRUE(w.statusText(1).startsWith(QStringLiteral("User: ") + user.employeename() + "           SERVER NAME: "));
    EXPECT_EQ(w.statusText(2), "3/16/2026");
    EXPECT_EQ(w.statusText(3), "2:05 PM");
    desktop.clock.advance(60 * 60 * 10); // past midnight
    // the window's own timer shows it at its next tick
    EXPECT_TRUE(testsupport::settles([&] { return w.statusText(2) == "3/17/2026"; }));
    EXPECT_EQ(w.statusText(2), "3/17/2026");
    EXPECT_EQ(w.statusText(3), "12:05 AM");
}

TEST_F(MainWindowDbTest, PrinterSetupShowsThePageSetupAndIgnoresACancel)
{
    auto& w = ui::form<frmMain>();
    desktop.printer.setupAnswers = {false};
    w.menuItem("mnuPrinterSetup")->trigger();
    EXPECT_EQ(desktop.printer.setupTitles, QStringList{"Page Setup"});
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

// "Exit" unloads the main window, which logs the user out.
TEST_F(MainWindowDbTest, ExitUnloadsTheWindowAndLogsOut)
{
    auto& w = ui::form<frmMain>();
    w.showModeless();
    recorder->clear();
    w.menuItem("mnuExit")->trigger();
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(sent().contains("Billing..SP_Billing_UserLogin_Update 'DEMO'")) << sent().join("\n").toStdString();
}

} // namespace

// At KTV the bar carries both rental menus, and "&Rental" and "&Reports" share their Alt letter
// as their captions have it: Alt+R opens the first, a second Alt+R moves on to the other.
TEST_F(MainWindowDbTest, AtKTVTheSharedAltLetterReachesRentalThenReports)
{
    struct SiteBack {
        QString site = ModVELK::HospitalInfo.ClientName;
        ~SiteBack() { ModVELK::HospitalInfo.ClientName = site; }
    } back;
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    auto& w = ui::form<frmMain>();
    w.load();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.isShown(QStringLiteral("mnuKTVRental")));
    EXPECT_TRUE(w.isShown(QStringLiteral("mnuRental")));
    auto* bar = w.findChild<QMenuBar*>(QStringLiteral("mnuMain"));
    QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), "&Rental");
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_R, Qt::AltModifier);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), "&Reports");
    if (QWidget* open = QApplication::activePopupWidget())
        open->close();
}

// F10 opens the main window's menu bar on its first menu, as in every window with a menu bar; it
// did nothing here.
TEST_F(MainWindowDbTest, F10OpensTheFileMenu)
{
    auto& w = ui::form<frmMain>();
    w.load();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(focus, Qt::Key_F10);
    auto* bar = w.findChild<QMenuBar*>(QStringLiteral("mnuMain"));
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), "&File");
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_NE(popup, nullptr);
    if (popup)
        popup->close();
}
