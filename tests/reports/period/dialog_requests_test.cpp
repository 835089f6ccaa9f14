// A clerk working several report dialogs by the keyboard: a request for another report while a
// modeless dialog of the same kind is open gets that report's dialog, never the open one raised
// unchanged (whose OK would print the first report or start its batch run); the second menu's
// closing rows wait for the dialog they opened; a period ending before it starts is refused with
// the focus on its start; and the scope boxes let an empty code go.
#include "../../app/report_fixture.h"
#include "app/commands.h"
#include "platform/suite/billing.h"
#include "platform/suite/pick_list.h"
#include "reports/period/additional_reports.h"
#include "reports/period/aging.h"
#include "reports/period/register_commands.h"
#include "reports/period/report_date.h"
#include "reports/period/report_period.h"
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class DialogRequestsTest : public reporttest::ReportOutputTest {
protected:
    DialogRequestsTest()
    {
        billing.clsSearch.setConnection(user.SQLCONNECTION());
        ModVELK::Billing = &billing;
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        ModVELK::HospitalInfo.CurDate = QStringLiteral("12/10/2026 14:05:09");
        app::commands::clear();
        period::registerCommands();
        desktop.clock.set(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)));
    }
    ~DialogRequestsTest() override { app::commands::clear(); }

    static void activate(QWidget* window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // What the modal dialog `name` showed when the next request opened it.
    struct Opened {
        int times = 0;
        QString heading;
    };
    void watchModal(const char* name, Opened& seen, const std::function<void(ui::Form&)>& inside = {})
    {
        desktop.windows.whileModal(QLatin1String(name), [&seen, inside](QWidget& w) {
            auto& f = static_cast<ui::Form&>(w);
            ++seen.times;
            // The period, date and month dialogs head with Label2(0), the aging with lblTitle.
            auto* heading = f.findChild<QLabel*>(QStringLiteral("Label2_0"));
            if (!heading)
                heading = f.findChild<QLabel*>(QStringLiteral("lblTitle"));
            seen.heading = heading ? heading->text() : QString();
            if (inside)
                inside(f);
        });
    }

    suite::clsBilling billing;
};

// The rentals' batch run is open beside the main window when the clerk asks for the daily
// collection report, and the receivable schedule by age when the clerk asks for an aging: each
// request gets a dialog of its own title, shown modally, and the open one is gone.
TEST_F(DialogRequestsTest, AnotherReportNeverRaisesTheOpenDialogUnchanged)
{
    struct Case {
        const char* first;  // the modeless item already open
        const char* second; // the item asked for next
        const char* dialog;
        const char* heading;
    };
    const Case cases[] = {
        {"mnuBatchAssess", "mnuDailyColectionReport", "frmReportDate", "Daily Collection Report"},
        {"mnuKTVBatchAssess", "mnuBreakdownAnalysis", "frmReportDate", "Breakdown Analysis"},
        {"mnuAgingScheduleByAging", "OpenAgingDetailed", "frmAging", "Aging - Detail Report"},
        {"mnuAgingScheduleByAging", "mnuSummaryofAccts", "frmAging", "SUMMARY OF ACCOUNTS"},
        {"mnuKTVRentalReport", "OpenSchedulePerPatient", "frmReportPeriod", "SCHEDULE - PER PATIENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        app::commands::run(QLatin1String(c.first));
        QWidget* open = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(c.dialog) && w->isVisible())
                open = w;
        ASSERT_TRUE(open) << c.first << " shows its dialog modeless";
        const QPointer<QWidget> first(open);
        Opened seen;
        watchModal(c.dialog, seen, [&](ui::Form& f) {
            EXPECT_NE(&f, first.data());
            EXPECT_TRUE(!first || !first->isVisible()) << "the first dialog is closed";
        });
        app::commands::run(QLatin1String(c.second));
        EXPECT_EQ(seen.times, 1) << "shown modally for its own report";
        EXPECT_EQ(seen.heading, QLatin1String(c.heading));
        ui::discardForms();
    }
}

// The same report asked again while its dialog is open beside the main window brings that
// dialog forward as the clerk left it.
TEST_F(DialogRequestsTest, TheSameReportAgainBringsItsDialogForwardAsItWas)
{
    app::commands::run(QStringLiteral("mnuAgingScheduleByAging"));
    auto& f = ui::form<period::frmAging>();
    ASSERT_TRUE(f.isVisible());
    f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(QDate(2026, 11, 30));
    const size_t shown = desktop.windows.shown.size();
    app::commands::run(QStringLiteral("mnuAgingScheduleByAging"));
    EXPECT_EQ(&ui::form<period::frmAging>(), &f);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(desktop.windows.shown.size(), shown);
    EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->date(), QDate(2026, 11, 30));
}

// The second menu's "SOA Unpaid Bills" closes itself once its dialog has closed: with the
// rentals' period dialog open beside it, the menu is still there while the new dialog is up.
TEST_F(DialogRequestsTest, TheSecondMenuClosesOnlyAfterTheDialogItOpened)
{
    app::commands::run(QStringLiteral("mnuRentalReport"));
    ASSERT_TRUE(ui::form<period::frmReportPeriod>().isVisible());
    period::OpenAdditionalReports();
    auto& menu = ui::form<period::frmAdditionalReports>();
    bool menuWasOpen = false;
    Opened seen;
    watchModal("frmReportPeriod", seen, [&](ui::Form& f) {
        menuWasOpen = menu.isLoaded();
        f.control<QPushButton>(QStringLiteral("cmdCancel"))->click();
    });
    menu.runItem(QStringLiteral("mnuUnpaidPerPatient"));
    EXPECT_EQ(seen.times, 1);
    EXPECT_EQ(seen.heading, QStringLiteral("SCHEDULE - PER PATIENT"));
    EXPECT_TRUE(menuWasOpen);
    EXPECT_FALSE(menu.isLoaded());
}

// An end date before the start date would print an empty report without a word: OK says why
// and puts the focus on the start date; nothing is sent and no report is loaded.
TEST_F(DialogRequestsTest, AReversedPeriodIsRefusedWithTheFocusOnItsStart)
{
    struct Case {
        const char* command;
        const char* dialog;
        const char* start;
        const char* end;
        const char* ok;
        const char* message;
    };
    const Case cases[] = {
        {"mnuAccountsReceivableSummary", "frmReportPeriod", "dtpPeriod_0", "dtpPeriod_1", "cmdOK",
         "Start Date should not be greater than End date."},
        {"mnuScheduleOfCollections", "frmReportPeriod", "dtpPeriod_0", "dtpPeriod_1", "cmdOK",
         "Start Date should not be greater than End date."},
        {"OpenAgingSummary", "frmAging", "dtpPeriod_0", "dtpPeriod_1", "optOptions_0", "Invalid Report Period..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        desktop.boxes.shown.clear();
        bool refused = false;
        desktop.windows.whileModal(QLatin1String(c.dialog), [&](QWidget& w) {
            auto& f = static_cast<ui::Form&>(w);
            activate(&f);
            auto* start = f.control<QDateEdit>(QLatin1String(c.start));
            f.control<QDateEdit>(QLatin1String(c.end))->setDate(QDate(2026, 11, 1));
            start->setDate(QDate(2026, 11, 30));
            auto* ok = f.control<QPushButton>(QLatin1String(c.ok));
            ok->setFocus();
            recorder->clear();
            QTest::keyClick(ok, Qt::Key_Space);
            QApplication::processEvents();
            refused = f.isVisible();
            EXPECT_EQ(QApplication::focusWidget(), start);
            EXPECT_TRUE(recorder->texts().empty());
            f.unload();
        });
        app::commands::run(QLatin1String(c.command));
        EXPECT_TRUE(refused);
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, QLatin1String(c.message));
        EXPECT_FALSE(ModVELK::CurrentReport());
    }
}

// The aging's company box, entered and left empty by Enter, lets the clerk go on to "All" or
// OK without a pick list; OK with "Company" and still no code looks it up there, where Escape
// out of the list leaves the dialog free.
TEST_F(DialogRequestsTest, AnEmptyCompanyBoxLetsTheClerkGoOn)
{
    desktop.windows.whileModal(QStringLiteral("frmAging"), [&](QWidget& w) {
        auto& f = static_cast<ui::Form&>(w);
        activate(&f);
        auto* company = f.control<QRadioButton>(QStringLiteral("optOption"), 1);
        QTest::mouseClick(company, Qt::LeftButton, {}, QPoint(6, company->height() / 2));
        auto* code = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        ASSERT_EQ(QApplication::focusWidget(), code);
        QTest::keyClick(code, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), code) << "an empty code lets the focus go";
        EXPECT_TRUE(desktop.boxes.shown.empty());
        // The list OK opens: Escape out of it leaves the dialog open and the focus free.
        desktop.windows.whileModal(QStringLiteral("frmPickList"), [](QWidget& list) {
            qobject_cast<suite::PickListDialog*>(&list)->cancelButton()->click();
        });
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("optOptions"), 0), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Account Code does not exist...")});
        // "All" is chosen at once, and OK goes on to print.
        auto* all = f.control<QRadioButton>(QStringLiteral("optOption"), 0);
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(6, all->height() / 2));
        EXPECT_TRUE(all->isChecked());
        f.unload();
    });
    app::commands::run(QStringLiteral("OpenAgingSummary"));
}

} // namespace
