// The second report menu: which menus each site shows, which command each item runs and whether
// the menu closes after it; the real dialogs behind the commands are walked in tests/e2e.
#include "app/commands.h"
#include "app/modvelk.h"
#include "platform/ui/scripted.h"
#include "reports/period/additional_reports.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using period::frmAdditionalReports;

namespace {

class AdditionalReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::commands::clear();
        // Items with an empty command get no stub, and a name already registered is not added
        // again, so rows may share a command. The lambda copies a QLatin1String, which is a view,
        // so the table's text must outlive the registration.
        for (const period::AdditionalReportItem& i : period::additionalReportItems())
            if (*i.command && !app::commands::has(QLatin1String(i.command)))
                app::commands::add(QLatin1String(i.command), [this, c = QLatin1String(i.command)] { ran << c; });
    }
    void TearDown() override
    {
        // The registered lambdas hold this fixture's pointer, so they must not stay in the global
        // registry after the test ends.
        ui::unloadAll();
        app::commands::clear();
        ModVELK::HospitalInfo.ClientName.clear();
    }
    // The site code must be in place before the window opens, since the menus depend on it. Unload
    // the window before calling this for another site.
    frmAdditionalReports& open(const char* site)
    {
        ModVELK::HospitalInfo.ClientName = QLatin1String(site);
        period::OpenAdditionalReports();
        return ui::form<frmAdditionalReports>();
    }
    ui::ScriptedDesktop desktop;
    QStringList ran;
};

TEST_F(AdditionalReportsTest, EachSiteShowsItsMenus)
{
    struct Case {
        const char* site;
        // `first` and `second` each cover a menu and one of its items, `third` is checked on
        // mnuPRAV alone. RWZ therefore expects only mnuPRAV among the items checked.
        bool first, transmittal, income, posted, second, third;
    };
    const Case cases[] = {
        {"DEMO", true, false, false, false, true, true},
        {"", true, false, false, false, true, true},
        {"PXF", true, false, false, true, true, true},
        {"pxf", true, false, false, false, true, true}, // the site code compares exactly
        {"ZEKPO", true, true, true, false, false, true},
        {"RWZ", false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        frmAdditionalReports& w = open(c.site);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Reports"));
        EXPECT_EQ(w.isShown(QStringLiteral("mnu")), c.first);
        EXPECT_EQ(w.isShown(QStringLiteral("mnuUnpaidPerPatient")), c.first);
        EXPECT_EQ(w.isShown(QStringLiteral("mnuEndorsementSummaryInPatient")), c.transmittal);
        EXPECT_EQ(w.isShown(QStringLiteral("mnuInOutIncome")), c.income);
        EXPECT_EQ(w.isShown(QStringLiteral("mnuPostedCancel")), c.posted);
        EXPECT_EQ(w.isShown(QStringLiteral("mnuReportsMERTZA")), c.second);
        EXPECT_EQ(w.isShown(QStringLiteral("mnuListOfLumpsumPayments")), c.second);
        EXPECT_EQ(w.isShown(QStringLiteral("mnuPRAV")), c.third);
        // The titles are checked whether or not the site shows the menu: at RWZ "mnu" is hidden
        // but still carries its text.
        for (const char* top : {"mnu", "mnuReportsMERTZA", "mnuPendrel"})
            EXPECT_EQ(w.item(QLatin1String(top))->text(), QStringLiteral("Reports"));
        w.unload();
    }
}

TEST_F(AdditionalReportsTest, EachItemRunsItsCommandAndClosesTheMenuWhereItsRowSays)
{
    struct Case {
        const char* item;
        const char* command; // "" when the item does nothing
        bool closes;
    };
    const Case cases[] = {
        {"mnuUnpaidPerPatient", "OpenSchedulePerPatient", true},
        {"mnuUnpaidPerPatientDisc", "OpenSchedulePerPatientDischarged", true},
        {"mnuDocComLab", "", false},
        {"mnuEndorsementSummaryInPatient", "OpenEndorsementInPatient", true},
        {"mnuEndorsementSummaryOutPatient", "OpenEndorsementOutPatient", true},
        {"mnuTransDetailed", "mnuTransDetailed", true},
        {"mnuPostedTransSummary", "OpenPostedTransactionSummary", true},
        {"mnuPostedtransDetailed", "OpenPostedTransactionDetailed", true},
        {"mnuPostedCancel", "mnuPostedCancel", false},
        {"mnuInOutIncome", "OpenRepPeriod4", false},
        {"mnuCompanyPaymentPerORSummary", "OpenRepPeriod9", false},
        {"mnuScheduleOfCollections", "OpenScheduleOfCollection", false},
        {"mnuMedicalFeeCollectionReport", "mnuMedicalFeeCollectionReport", false},
        {"mnuBreakdownAnalysis", "mnuBreakdownAnalysis", false},
        {"mnuSummaryOfPatientWDiagnosis", "OpenSummaryOfPatientsDiagnosis", false},
        {"mnuPersonalAccountsWithBalances", "OpenPersonalAccountsWithBalancesByMonth", false},
        {"mnuInquiryOfGuarantor", "mnuInquiryOfGuarantor", false},
        {"mnuReceivablesWNoAccountNumber", "mnuReceivablesWNoAccountNumber", false},
        {"mnuPRAV", "mnuPRAV", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Starts each row with an empty list, so the exact comparison below also catches a command
        // run twice or a second one run beside it.
        ran.clear();
        frmAdditionalReports& w = open("PXF");
        // Triggers the action directly, not through the visible menu. At PXF the endorsement and
        // income items are hidden, yet their rows still expect the command to run.
        w.item(QLatin1String(c.item))->trigger();
        EXPECT_EQ(ran, *c.command ? QStringList{QLatin1String(c.command)} : QStringList{});
        // Asks the form registry, not `w`, because the trigger may already have closed the window.
        EXPECT_EQ(ui::loadedForm<frmAdditionalReports>() == nullptr, c.closes);
        ui::unloadAll();
    }
    // Every leaf item of the window has its row.
    frmAdditionalReports& w = open("ZEKPO");
    int leaves = 0;
    // Counts hidden items too, so one site is enough. Actions that open a submenu and unnamed ones
    // such as separators are left out; an item added without a table row breaks the equality.
    for (QAction* a : w.findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !a->menu() && a->objectName() != QLatin1String("menuBar"))
            ++leaves;
    EXPECT_EQ(leaves, int(period::additionalReportItems().size()));
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

} // namespace

// The window holds only its menus: it takes the keys itself. F10 opens the first menu the site
// shows and Escape closes the window (it holds no typing); both did nothing.
TEST_F(AdditionalReportsTest, F10OpensTheFirstMenuAndEscapeClosesTheWindow)
{
    // DEMO shows "mnu", so F10 lands there; RWZ hides the first two menus, which leaves mnuPendrel
    // as the first one shown.
    const std::pair<const char*, const char*> cases[] = {{"DEMO", "mnu"}, {"RWZ", "mnuPendrel"}};
    for (const auto& [site, first] : cases) {
        SCOPED_TRACE(site);
        frmAdditionalReports& w = open(site);
        QApplication::setActiveWindow(&w);
        // Key handling depends on the active window and its focus, so the test stops here if
        // activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(QApplication::focusWidget(), &w) << "the keys reach the window";
        QTest::keyClick(&w, Qt::Key_F10);
        auto* bar = w.findChild<QMenuBar*>(QStringLiteral("menuBar"));
        QAction* menu = w.item(QLatin1String(first));
        EXPECT_EQ(bar->activeAction(), menu);
        EXPECT_TRUE(menu->menu()->isVisible()) << "F10 opens the menu";
        // An open menu takes Escape for itself, so it is hidden and the focus handed back before
        // the window's own Escape is tried.
        menu->menu()->hide();
        bar->setActiveAction(nullptr);
        w.setFocus();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(ui::loadedForm<frmAdditionalReports>(), nullptr) << "Escape closes it";
        // A failed expectation does not stop the loop, so this keeps a window that stayed open
        // from reaching the next site.
        ui::unloadAll();
    }
}
