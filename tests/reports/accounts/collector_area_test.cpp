// The collector's assigned area: the period rule, the balance limit as the box is read, and the
// dialog on the demo: an unknown barangay told and held, Cancel without the check, the limit
// never entered, re-entered or typed as letters, a refused period, and the schedule printed.
#include "accounts_fixture.h"
#include "reports/accounts/collector_area.h"
#include "reports/accounts/income_reports.h"
#include <QPushButton>

namespace {

TEST(CollectorAreaTable, ThePeriodAndTheBalanceLimit)
{
    const QDate today(2026, 12, 10);
    struct Period {
        QDate start, end;
        bool refused;
    };
    const Period periods[] = {
        {QDate(2026, 12, 1), today, false},
        {today, today, false},
        {QDate(2026, 12, 1), today.addDays(1), true},
        {today.addDays(1), today.addDays(1), true},
        {QDate(2026, 12, 5), QDate(2026, 12, 4), true},
        {QDate(2025, 12, 20), QDate(2026, 1, 5), false},
    };
    for (const Period& p : periods)
        EXPECT_EQ(!accounts::repPeriodValid(p.start, p.end, today), p.refused) << p.start.toString().toStdString();
    // The limit is an amount as the amount box shows it: its thousands separators read, and a
    // text that is no amount is none (not its leading digits: "1E3" was once a limit of 1).
    const std::pair<const char*, std::optional<db::Currency>> limits[] = {
        {"", db::Currency{}},  {"0", db::Currency{}}, {"1500.50", *db::Currency::parse(u"1500.5")},
        {"1,000", *db::Currency::parse(u"1000")}, {" 2,500.25 ", *db::Currency::parse(u"2500.25")},
        {" 12.5x", std::nullopt}, {"abc", std::nullopt}, {"1E3", std::nullopt}};
    for (const auto& [text, value] : limits)
        EXPECT_EQ(accounts::collectorAreaBalanceLimit(QLatin1String(text)), value) << text;
    const app::DialogReport r = accounts::collectorAreaReport(QDate(2026, 1, 2), QDate(2026, 2, 3), QStringLiteral(" Z1 "),
                                                              *db::Currency::parse(u"250"), QStringLiteral("Addr"));
    EXPECT_EQ(r.file, QStringLiteral("CollectorsAssignedArea.rpt"));
    EXPECT_EQ(r.caption, QStringLiteral("Schedule of Collection"));
    ASSERT_EQ(r.values.size(), 5u);
    EXPECT_EQ(r.values[0].toString(), QStringLiteral("01/02/2026"));
    EXPECT_EQ(r.values[2].toString(), QStringLiteral("Z1"));
    EXPECT_EQ(r.values[3].type(), db::VarType::Currency);
    EXPECT_TRUE(r.closesDialog);
    EXPECT_FALSE(r.offerExport);
}

class CollectorAreaTest : public accountstest::AccountsReportTest {};

TEST_F(CollectorAreaTest, TheChecksOfTheDialogAndTheScheduleItPrints)
{
    const QString zone = scalarText(QStringLiteral("Select min(Zone) From Billing..tbVelkBarangay Where Zone Is Not Null"));
    ASSERT_FALSE(zone.isEmpty());
    Seen seen;
    watchViewer(seen);
    whileDialog<accounts::frmReportCollectorArea>(
        QStringLiteral("mnuCollectorsArea"), QStringLiteral("frmReportCollectorArea"), [&](accounts::frmReportCollectorArea& d) {
            auto* code = d.control<QLineEdit>(QStringLiteral("txtBarangay"), 0);
            auto* limit = d.control<QLineEdit>(QStringLiteral("txtBalanceLimit"));
            typeAndLeave(code, QStringLiteral("NOWHERE"));
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Barangay Code does not exist...")});
            EXPECT_TRUE(code->hasFocus());
            desktop.boxes.shown.clear();
            typeAndLeave(code, zone);
            EXPECT_TRUE(desktop.boxes.shown.empty());
            EXPECT_FALSE(d.control<QLineEdit>(QStringLiteral("txtBarangay"), 1)->text().isEmpty());

            // The one amount box: letters and an exponent never reach it.
            typeAndLeave(limit, QStringLiteral("ABC"));
            EXPECT_TRUE(desktop.boxes.shown.empty());
            limit->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(limit, QStringLiteral("1E3"));
            EXPECT_EQ(limit->text(), QStringLiteral("13"));
            QTest::keyClick(limit, Qt::Key_Tab);
            // Coming back starts again from nought; a thousand typed with its separator is read
            // as a thousand.
            limit->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(limit->text(), QStringLiteral("0"));
            QTest::keyClicks(limit, QStringLiteral("1,000"));
            QTest::keyClick(limit, Qt::Key_Tab);

            // A period ending tomorrow is refused and the dialog stays.
            d.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(desktop.clock.now().date().addDays(1));
            desktop.boxes.shown.clear();
            click(d.control<QPushButton>(QStringLiteral("cmdOK")));
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Invalid Report Period...")});
            EXPECT_TRUE(d.isLoaded());
            d.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2000, 1, 1));
            d.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(desktop.clock.now().date());
            click(d.control<QPushButton>(QStringLiteral("cmdOK")));
            EXPECT_FALSE(d.isLoaded());
        });
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, QStringLiteral("CollectorsAssignedArea.rpt"));
    EXPECT_EQ(seen.caption, QStringLiteral("Schedule of Collection"));
    ASSERT_EQ(seen.values.size(), 5);
    EXPECT_EQ(seen.values[2], zone);
    EXPECT_EQ(seen.values[3].toDouble(), 1000.0);

    // Cancel with an unknown code in the box closes without the check.
    desktop.boxes.shown.clear();
    whileDialog<accounts::frmReportCollectorArea>(
        QStringLiteral("mnuCollectorsArea"), QStringLiteral("frmReportCollectorArea"), [&](accounts::frmReportCollectorArea& d) {
            auto* code = d.control<QLineEdit>(QStringLiteral("txtBarangay"), 0);
            activate(&d);
            code->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(code, QStringLiteral("NOWHERE"));
            click(d.control<QPushButton>(QStringLiteral("cmdCancel")));
            EXPECT_FALSE(d.isLoaded());
        });
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

} // namespace
