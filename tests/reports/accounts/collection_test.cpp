// The collection report dialogs: the over-all collection's standard periods as pure rules, the
// report each dialog prints for its choices as tables, and the windows as the menus open them
// (the modeless over-all dialog made over for another title, the daily charges' scope switch
// and its three callers, the open items' two modes).
#include "accounts_fixture.h"
#include "controls/date_picker.h"
#include "reports/accounts/collection_dialogs.h"
#include "reports/accounts/collection_reports.h"
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

using accounts::CollectionPeriod;

QDate d(int m, int day, int y) { return QDate(y, m, day); }

QStringList texts(const app::DialogReport& r)
{
    QStringList out;
    for (const db::Value& v : r.values)
        out << v.text();
    return out;
}

// ---- the standard periods -----------------------------------------------------------------------

TEST(CollectionPeriodTest, DefaultsByKindAndWhetherTodayIsInTheLogInMonth)
{
    struct Case {
        const char* kind;
        QDate today, logIn, start, end;
    };
    const Case cases[] = {
        // Today in the log-in month: the period runs to today (or to the log-in date when the
        // session began on an earlier day of the month).
        {"1", d(3, 15, 2024), d(3, 15, 2024), d(1, 1, 2024), d(3, 15, 2024)},
        {"5", d(3, 15, 2024), d(3, 15, 2024), d(1, 1, 2024), d(3, 15, 2024)},
        {"2", d(3, 15, 2024), d(3, 2, 2024), d(3, 1, 2024), d(3, 2, 2024)},
        {"3", d(3, 15, 2024), d(3, 15, 2024), d(3, 9, 2024), d(3, 15, 2024)},
        {"4", d(3, 15, 2024), d(3, 15, 2024), d(3, 15, 2024), d(3, 15, 2024)},
        // Logged in on an earlier month: the whole year or month, but never past the log-in
        // date, the latest the pickers take.
        {"1", d(3, 15, 2024), d(2, 28, 2024), d(1, 1, 2024), d(2, 28, 2024)},
        {"2", d(3, 15, 2024), d(2, 28, 2024), d(2, 28, 2024), d(2, 28, 2024)},
        {"1", d(3, 15, 2024), d(3, 15, 2025), d(1, 1, 2024), d(12, 31, 2024)},
        {"2", d(2, 10, 2024), d(3, 15, 2025), d(2, 1, 2024), d(2, 29, 2024)},
        {"3", d(3, 15, 2024), d(3, 12, 2024), d(3, 9, 2024), d(3, 12, 2024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.today.toString().toStdString() + " log-in " + c.logIn.toString().toStdString());
        const auto p = CollectionPeriod::defaults(QLatin1String(c.kind), c.today, c.logIn);
        EXPECT_EQ(p.start, c.start);
        EXPECT_EQ(p.end, c.end);
    }
}

TEST(CollectionPeriodTest, TheRulesOfEachKind)
{
    const QString none;
    const QString week = QStringLiteral("Date difference should not be greater than 7 days.");
    const QString sameMonth = QStringLiteral("Start Date and End Date should be of the same month.");
    const QString monthEnd = QStringLiteral("End Date should be last day of the month.");
    const QString yearEnd = QStringLiteral("End Date should be the last date of the year (Ex. 12/31/2003).");
    struct Case {
        const char* kind;
        QDate start, end, today;
        QString message;
    };
    const QDate today = d(6, 15, 2024);
    const std::vector<Case> cases = {
        {"3", d(3, 1, 2024), d(3, 7, 2024), today, none},
        {"3", d(3, 1, 2024), d(3, 8, 2024), today, week},
        {"2", d(2, 1, 2024), d(2, 29, 2024), today, none},
        {"2", d(2, 1, 2023), d(2, 28, 2023), today, none},
        {"2", d(2, 1, 2023), d(2, 27, 2023), today, monthEnd},
        {"2", d(2, 1, 2023), d(2, 27, 2023), d(2, 27, 2024), none},
        // Thirteen months are not one month, though both ends are in January.
        {"2", d(1, 1, 2023), d(1, 31, 2024), today, sameMonth},
        {"2", d(1, 2, 2024), d(1, 31, 2024), today, QStringLiteral("Start Date should be the first day of the month.")},
        {"1", d(1, 1, 2023), d(12, 31, 2023), today, none},
        {"1", d(1, 1, 2024), d(6, 15, 2024), today, none},
        {"1", d(1, 1, 2023), d(6, 30, 2023), today, yearEnd},
        {"1", d(1, 2, 2023), d(12, 31, 2023), today, QStringLiteral("Start Date should be the beginning of the year (Ex. 01/01/2003).")},
        {"1", d(1, 1, 2023), d(12, 31, 2024), today, QStringLiteral("Start Date and End Date should be of the same year.")},
        {"4", d(3, 5, 2024), d(3, 5, 2024), today, none},
        {"4", d(3, 5, 2024), d(3, 6, 2024), today, QStringLiteral("Start Date and End Date should be of the same day.")},
        {"5", d(3, 5, 2020), d(3, 6, 2024), today, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.start.toString().toStdString() + " - " + c.end.toString().toStdString());
        EXPECT_EQ(CollectionPeriod::fault(QLatin1String(c.kind), c.start, c.end, c.today), c.message);
    }
    // A start after the end is the first rule of every kind.
    for (const char* kind : {"1", "2", "3", "4", "5"})
        EXPECT_EQ(CollectionPeriod::fault(QLatin1String(kind), d(3, 9, 2024), d(3, 8, 2024), today),
                  "Start Date should not be greater than End date.")
            << kind;
}

// ---- the report tables --------------------------------------------------------------------------

TEST(CollectionReportsTest, PaymentSummaryAndOverAllCollectionByTitleAndBoxes)
{
    struct Case {
        const char* title;
        bool all, withPF, confined;
        const char* file;
        bool tree;
        const char* caption;
        bool closes;
    };
    const Case cases[] = {
        {"Payment Summary Report", false, false, false, "PaymentReport.rpt", false, "", false},
        {"payment summary report", true, true, true, "PaymentReport.rpt", false, "", false},
        {"Over All Collection Report", true, false, false, "OverAllCollection.rpt", true, "Over All Collection Detailed Report", true},
        {"Over All Collection Report", true, true, true, "OverAllCollection_CurrentConfined.rpt", true,
         "Over All Collection Detailed Report", true},
        {"Over All Collection Summary Report", true, false, false, "OverAllCollectionSummary.rpt", true,
         "Over All Collection Summary Report", true},
        {"OVER ALL COLLECTION SUMMARY REPORT", true, false, true, "OverAllCollectionSummary_CurrentConfined.rpt", true,
         "Over All Collection Summary Report", true},
        {"Over All Collection By Year", true, true, true, "OverAllCollectionByYear.rpt", false, "", true},
        {"Over All Collection By Month", true, false, false, "OverAllCollectionByMonth.rpt", false,
         "Over All Collection Report - By Month", true},
        {" Over All Collection By Month", true, false, false, "", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        accounts::PaymentSummaryChoices ch;
        ch.title = QLatin1String(c.title);
        ch.start = d(3, 5, 2024);
        ch.end = d(3, 11, 2024);
        ch.all = c.all;
        ch.code = c.all ? QString() : QStringLiteral(" C001 ");
        ch.companyName = QStringLiteral("Acme Corp.");
        ch.companyAddress = QStringLiteral("Ayala Ave.");
        ch.withPF = c.withPF;
        ch.currentlyConfined = c.confined;
        ch.periodKind = QStringLiteral("3");
        ch.hospitalName = QStringLiteral("KORVANE MEDICAL CENTER");
        ch.address = QStringLiteral("12 Rizal St.");
        const app::DialogReport r = accounts::paymentSummaryReport(ch);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(r.groupTree, c.tree);
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_EQ(r.closesDialog, c.closes);
        EXPECT_TRUE(r.subreports.empty() && r.before.empty());
        if (QLatin1String(c.file) == QLatin1String("PaymentReport.rpt")) {
            EXPECT_EQ(texts(r), QStringList({c.all ? "" : "C001", "12 Rizal St.", "03/05/2024", "03/11/2024", "ACME CORP.",
                                             "AYALA AVE.", c.all ? "Y" : "N", "N"}));
        } else if (*c.file) {
            EXPECT_EQ(texts(r), QStringList({"03/05/2024", "03/11/2024", c.withPF ? "1" : "0", "KORVANE MEDICAL CENTER",
                                             "12 Rizal St.", "3"}));
        }
    }
}

TEST(CollectionReportsTest, RefundsByDateRangeAndSort)
{
    for (const bool range : {false, true}) {
        for (const bool byDischarge : {false, true}) {
            SCOPED_TRACE(std::to_string(range) + std::to_string(byDischarge));
            accounts::RefundChoices c;
            c.code = QStringLiteral(" h001 ");
            c.dateRange = range;
            c.sortByDischarge = byDischarge;
            // No rule on the dates: a start after the end goes as it is.
            c.start = d(4, 2, 2024);
            c.end = d(3, 1, 2024);
            c.companyName = QStringLiteral("Xuna Care");
            c.companyAddress = QStringLiteral("Makati");
            c.address = QStringLiteral("12 Rizal St.");
            const app::DialogReport r = accounts::refundReport(c);
            const char* sort = byDischarge ? "2" : "1";
            EXPECT_EQ(r.file, range ? "ReportRefundWD.rpt" : "ReportRefund.rpt");
            EXPECT_EQ(texts(r), range ? QStringList({"h001", "04/02/2024", "03/01/2024", "12 Rizal St.", "XUNA CARE", "MAKATI", sort})
                                      : QStringList({"h001", "12 Rizal St.", "XUNA CARE", "MAKATI", sort}));
            EXPECT_EQ(r.caption, "Refund");
            EXPECT_FALSE(r.groupTree || r.closesDialog || r.offerExport);
        }
    }
}

TEST(CollectionReportsTest, OpenItemsRatesModesAndExclusion)
{
    struct Rate {
        const char* typed;
        double fraction;
    };
    for (const Rate& rate : {Rate{"", 0.0}, Rate{"12", 0.12}, Rate{"abc", 0.0}, Rate{" 12.5", 0.125}, Rate{"7%", 0.07}, Rate{"0", 0.0}})
        EXPECT_DOUBLE_EQ(accounts::percentFraction(QLatin1String(rate.typed)), rate.fraction) << rate.typed;

    accounts::OpenItemsChoices c;
    c.reportType = QStringLiteral("I");
    c.code = QStringLiteral(" H001 ");
    c.rate = QStringLiteral("2");
    c.fee = QStringLiteral("abc");
    c.headName = QStringLiteral("Ma. dela Cruz");
    c.headTitle = QStringLiteral("Section Head");
    c.companyName = QStringLiteral("Xuna Care");
    c.companyAddress = QStringLiteral("Makati");
    c.address = QStringLiteral("12 Rizal St.");
    app::DialogReport r = accounts::openItemsReport(c);
    EXPECT_EQ(r.file, "OpenItem.rpt");
    ASSERT_EQ(r.values.size(), 9u);
    EXPECT_EQ(texts(r).mid(0, 3), QStringList({"H001", "I", "12 Rizal St."}));
    EXPECT_DOUBLE_EQ(r.values[3].toDouble(), 0.02);
    EXPECT_DOUBLE_EQ(r.values[4].toDouble(), 0.0);
    EXPECT_EQ(texts(r).mid(5), QStringList({"Ma. dela Cruz", "Section Head", "XUNA CARE", "MAKATI"}));
    EXPECT_EQ(r.caption, "Open Items");
    EXPECT_FALSE(r.closesDialog);

    for (const char* title : {"Confinement Balances", "CONFINEMENT BALANCES", "confinement balances"}) {
        for (const bool exclude : {true, false}) {
            c.reportType = QLatin1String(title);
            c.hospNum = QStringLiteral("00100002");
            c.patientName = QStringLiteral("Mr. Juan Cruz");
            c.patientAddress = QStringLiteral("12 Mabini St., Pasig");
            c.excludeZero = exclude;
            r = accounts::openItemsReport(c);
            EXPECT_EQ(r.file, "ConfinementBalances.rpt") << title;
            EXPECT_EQ(texts(r), QStringList({"00100002", "12 Rizal St.", "Mr. Juan Cruz", "12 Mabini St., Pasig", "H001",
                                             exclude ? "TRUE" : "FALSE"}));
            EXPECT_EQ(r.caption, "Confinement Balances");
            EXPECT_TRUE(r.closesDialog);
        }
    }
}

TEST(CollectionReportsTest, DailyChargesByBranchClassFormatAndSite)
{
    struct Case {
        const char* type;
        bool byClass, newFormat;
        const char* site;
        const char* file;
        const char* caption;
    };
    const Case cases[] = {
        {"CHARGES", false, false, "DEMO", "DailyOPDCharges.rpt", "Daily Charges"},
        {"CHARGES", false, false, "ZUVA", "DailyOPDCharges.rpt", "Daily Charges"},
        {"CHARGES", false, true, "ZUVA", "DailyCharges_HMO.rpt", "Daily Charges"},
        {"CHARGES", false, true, "DEMO", "DailyOPDCharges_Summary.rpt", "Daily Charges"},
        {"Charges", true, false, "ZUVA", "DailyOPDChargesBC.rpt", "Daily Charges"},
        {"CHARGES", true, true, "ZUVA", "DailyChargesBC_HMO.rpt", "Daily Charges"},
        {"CHARGES", true, true, "zuva", "DailyOPDChargesBC_Summary.rpt", "Daily Charges"},
        {"Out-Patient Account Status", true, true, "ZUVA", "OPDAccountStatus.rpt", "Out-Patient Account Status"},
        {"ACCOUNT RECEIVABLE REPORT - DETAILED", true, false, "DEMO", "AccountReceivableReportDetail.rpt",
         "ACCOUNT RECEIVABLE REPORT - DETAILED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.site + " " + std::to_string(c.byClass) + std::to_string(c.newFormat));
        accounts::OPDChargesChoices ch;
        ch.reportType = QLatin1String(c.type);
        ch.site = QLatin1String(c.site);
        ch.start = d(3, 1, 2024);
        ch.end = d(3, 31, 2024);
        ch.code = c.byClass ? QString() : QStringLiteral("H001 ");
        ch.classCode = c.byClass ? QStringLiteral(" HMO") : QString();
        ch.companyName = QStringLiteral("Xuna Care");
        ch.companyAddress = QStringLiteral("Makati");
        ch.headName = QStringLiteral("Ma. dela Cruz");
        ch.headTitle = QStringLiteral("Section Head");
        ch.patientType = QStringLiteral("O");
        ch.byBusinessClass = c.byClass;
        ch.newFormat = c.newFormat;
        ch.hospitalName = QStringLiteral("KORVANE MEDICAL CENTER");
        ch.address = QStringLiteral("12 Rizal St.");
        const app::DialogReport r = accounts::opdChargesReport(ch);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_TRUE(r.groupTree);
        EXPECT_FALSE(r.closesDialog);
        const QString code = c.byClass ? QString() : QStringLiteral("H001");
        const QString cls = c.byClass ? QStringLiteral("HMO") : QString();
        if (QString(c.file).startsWith(QLatin1String("Daily")))
            EXPECT_EQ(texts(r), QStringList({code, "12 Rizal St.", "XUNA CARE", "MAKATI", "Ma. dela Cruz", "Section Head", "03/01/2024",
                                             "03/31/2024", "O", cls}));
        else if (QLatin1String(c.file) == QLatin1String("OPDAccountStatus.rpt"))
            EXPECT_EQ(texts(r), QStringList({"03/01/2024", "03/31/2024", "12 Rizal St.", code}));
        else
            EXPECT_EQ(texts(r), QStringList({"03/01/2024", "03/31/2024", "KORVANE MEDICAL CENTER", "12 Rizal St.", cls}));
    }
}

// ---- the windows --------------------------------------------------------------------------------

class CollectionDialogsTest : public accountstest::AccountsReportTest {
protected:
    template <class T> static T* ctl(ui::Form& f, const char* name) { return f.control<T>(QLatin1String(name)); }
    static void setDates(ui::Form& f, const QDate& start, const QDate& end)
    {
        ctl<controls::DatePicker>(f, "dtpBeginningDate")->setDate(start);
        ctl<controls::DatePicker>(f, "dtpEndingDate")->setDate(end);
    }
};

// The detailed report's week: eight days are refused with the rule's message and the dialog
// stays; seven print the week's collections, whose total is the server's, and the dialog closes.
TEST_F(CollectionDialogsTest, TheOverAllCollectionChecksItsPeriodThenCloses)
{
    app::commands::run(QStringLiteral("mnuOverCollectionDetail"));
    auto* f = ui::loadedForm<accounts::frmPaymentSummary>();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->periodKind(), "2");
    EXPECT_EQ(ctl<controls::DatePicker>(*f, "dtpBeginningDate")->date(), QDate(2026, 12, 1));
    // The kinds go by the arrow keys as by the mouse.
    activate(f);
    ctl<QRadioButton>(*f, "optDate_1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ctl<QRadioButton>(*f, "optDate_1"), Qt::Key_Right);
    EXPECT_TRUE(ctl<QRadioButton>(*f, "optDate_2")->isChecked());
    EXPECT_EQ(f->periodKind(), "3");
    QTest::keyClick(ctl<QRadioButton>(*f, "optDate_2"), Qt::Key_Left);
    EXPECT_EQ(f->periodKind(), "2");
    click(ctl<QRadioButton>(*f, "optDate_2"));
    EXPECT_EQ(f->periodKind(), "3");
    EXPECT_EQ(ctl<controls::DatePicker>(*f, "dtpBeginningDate")->date(), QDate(2026, 12, 4));
    // The week that ends on the last day with collections.
    const QDate last = db.scalar(QStringLiteral("Select max(CollectionDay) From Billing..vwVelkCollectionLines "
                                                "Where IsFee = 0 And TransDate < '2026-12-11'"))
                           .toDate()
                           .date();
    ASSERT_TRUE(last.isValid());
    setDates(*f, last.addDays(-7), last);
    Seen seen;
    watchViewer(seen);
    click(ctl<QPushButton>(*f, "optOptions_0"));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, "Date difference should not be greater than 7 days.");
    EXPECT_EQ(desktop.boxes.last().title, "Warning!!!");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    EXPECT_EQ(seen.shown, 0);
    EXPECT_TRUE(f->isLoaded());

    setDates(*f, last.addDays(-6), last);
    click(ctl<QPushButton>(*f, "optOptions_0"));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, "OverAllCollection.rpt");
    EXPECT_EQ(seen.caption, "Over All Collection Detailed Report");
    EXPECT_TRUE(seen.groupTree);
    EXPECT_EQ(seen.values.mid(0, 3), QStringList({last.addDays(-6).toString(QStringLiteral("MM/dd/yyyy")),
                                                  last.toString(QStringLiteral("MM/dd/yyyy")), "0"}));
    EXPECT_EQ(seen.values.last(), "3");
    EXPECT_FALSE(ui::loadedForm<accounts::frmPaymentSummary>());
    const double week = db.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..vwVelkCollectionLines "
                                                 "Where IsFee = 0 And CollectionDay Between '%1' And '%2'")
                                         .arg(last.addDays(-6).toString(Qt::ISODate), last.toString(Qt::ISODate)))
                            .toDouble();
    EXPECT_GT(week, 0.0);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Total collection:\t") + QLocale(QLocale::English).toString(week, 'f', 2)))
        << seen.text.toStdString();
}

// "Currently Confined": the month's collections on the admissions not yet discharged, detailed
// and summed, with and without the doctors' fees. The totals are summed here from the lines and
// the admissions themselves, not through the report's view; a receipt of a discharged stay
// of the same month must not print.
TEST_F(CollectionDialogsTest, TheCollectionsOfTheCurrentlyConfined)
{
    const QString month = QStringLiteral("T.TransDate >= '2026-03-01' And T.TransDate < '2026-04-01' "
                                         "And T.RevenueID In ('PY', 'CP', 'FP', 'DP', 'SD', 'SF')");
    const QString dischargedReceipt =
        db.scalar(QStringLiteral("Select min(T.RefNum) From Billing..tbVelkTransactions T Join Patient_Data..tbPatient P "
                                 "On P.IDNum = T.IDNum Where P.DcrDate Is Not Null And T.RefNum <> '' And %1").arg(month))
            .text();
    ASSERT_FALSE(dischargedReceipt.isEmpty());
    // Their receipts run in the order the money came in, as a cashier issues them.
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions A, Billing..tbVelkTransactions B, "
                                       "Patient_Data..tbPatient P Where P.IDNum = A.IDNum And P.DcrDate Is Null "
                                       "And B.IDNum In (Select IDNum From Patient_Data..tbPatient Where DcrDate Is Null) "
                                       "And A.RevenueID In ('PY', 'DP', 'FP') And B.RevenueID In ('PY', 'DP', 'FP') "
                                       "And A.RefNum < B.RefNum And A.TransDate > B.TransDate"))
                  .toInt(),
              0);
    struct Case {
        const char* command;
        bool withPF;
        const char* file;
    };
    const Case cases[] = {
        {"mnuOverCollectionDetail", true, "OverAllCollection_CurrentConfined.rpt"},
        {"mnuOverCollectionDetail", false, "OverAllCollection_CurrentConfined.rpt"},
        {"mnuOverCollectionSummary", false, "OverAllCollectionSummary_CurrentConfined.rpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.withPF ? " with fees" : ""));
        const QString sql = QStringLiteral("Select %2(T.Amount) From Billing..tbVelkTransactions T Join Patient_Data..tbPatient P "
                                           "On P.IDNum = T.IDNum Where P.DcrDate Is Null And %1")
                                .arg(month + (c.withPF ? QString() : QStringLiteral(" And T.DrCr <> 'P'")));
        const db::Currency total = db.scalar(sql.arg(QStringLiteral("sum"))).toCurrency();
        const int lines = db.scalar(sql.arg(QStringLiteral("count"))).toInt();
        ASSERT_GT(lines, 3);
        app::commands::run(QLatin1String(c.command));
        auto* f = ui::loadedForm<accounts::frmPaymentSummary>();
        ASSERT_TRUE(f);
        setDates(*f, QDate(2026, 3, 1), QDate(2026, 3, 31));
        ctl<QCheckBox>(*f, "chkCurrent")->setChecked(true);
        ctl<QCheckBox>(*f, "chkPF")->setChecked(c.withPF);
        Seen seen;
        watchViewer(seen);
        click(ctl<QPushButton>(*f, "optOptions_0"));
        ASSERT_EQ(seen.shown, 1) << (desktop.boxes.shown.empty() ? std::string() : desktop.boxes.last().text.toStdString());
        EXPECT_EQ(seen.file, c.file);
        const bool summary = QLatin1String(c.file).startsWith(QLatin1String("OverAllCollectionSummary"));
        // The summary's total says how many receipts its lines hold, each counted once.
        const int receipts = db.scalar(QString(sql).replace(QStringLiteral("%2(T.Amount)"), QStringLiteral("count(Distinct nullif(T.RefNum, ''))"))).toInt();
        const QString footer = (summary ? QStringLiteral("Total collection, %1 receipt%2:\t").arg(receipts).arg(receipts == 1 ? "" : "s")
                                        : QStringLiteral("Total collection:\t")) +
                               total.grouped();
        EXPECT_TRUE(seen.text.contains(footer)) << footer.toStdString() << "\n" << seen.text.toStdString();
        if (!summary) {
            EXPECT_FALSE(seen.text.contains(dischargedReceipt + QLatin1Char('\t')));
        }
        EXPECT_FALSE(ui::loadedForm<accounts::frmPaymentSummary>());
    }
}

// Another over-all item while the dialog is open makes the open dialog over for its title and
// brings it forward; the modal payment summary takes it over too, with its own rules.
TEST_F(CollectionDialogsTest, AnotherTitleRemakesTheOpenDialog)
{
    app::commands::run(QStringLiteral("mnuOverCollectionDetail"));
    auto* f = ui::loadedForm<accounts::frmPaymentSummary>();
    ASSERT_TRUE(f);
    click(ctl<QRadioButton>(*f, "optDate_3"));
    ctl<QCheckBox>(*f, "chkCurrent")->setChecked(true);
    app::commands::run(QStringLiteral("mnuOverCollectionByYear"));
    EXPECT_EQ(ui::loadedForm<accounts::frmPaymentSummary>(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(ctl<QLabel>(*f, "lblTitle")->text(), "Over All Collection By Year");
    EXPECT_EQ(f->periodKind(), "5");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(f->control<QRadioButton>(QStringLiteral("optDate"), i)->isHidden()) << i;
    EXPECT_EQ(ctl<controls::DatePicker>(*f, "dtpBeginningDate")->date(), QDate(2026, 1, 1));
    EXPECT_EQ(ctl<controls::DatePicker>(*f, "dtpEndingDate")->date(), QDate(2026, 12, 10));
    EXPECT_FALSE(f->control<QRadioButton>(QStringLiteral("optOption"), 1)->isEnabled());

    bool ran = false;
    desktop.windows.whileModal(QStringLiteral("frmPaymentSummary"), [&](QWidget& w) {
        ran = true;
        auto& p = static_cast<accounts::frmPaymentSummary&>(w);
        EXPECT_EQ(ctl<QLabel>(p, "lblTitle")->text(), "Payment Summary Report");
        EXPECT_TRUE(p.periodKind().isEmpty());
        EXPECT_TRUE(ctl<QCheckBox>(p, "chkPF")->isHidden());
        EXPECT_TRUE(p.control<QRadioButton>(QStringLiteral("optOption"), 1)->isChecked());
        EXPECT_TRUE(p.control<QRadioButton>(QStringLiteral("optOption"), 1)->isEnabled());
        EXPECT_TRUE(p.control<QLineEdit>(QStringLiteral("txtAccount"), 0)->isEnabled());
        // The payment summary stays open after its report; Cancel closes it.
        Seen seen;
        watchViewer(seen);
        click(ctl<QPushButton>(p, "optOptions_0"));
        EXPECT_EQ(seen.file, "PaymentReport.rpt");
        EXPECT_EQ(seen.values.mid(6), QStringList({"N", "N"}));
        EXPECT_TRUE(p.isLoaded());
        click(ctl<QPushButton>(p, "optOptions_1"));
    });
    app::commands::run(QStringLiteral("mnuPaymentReport"));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ui::loadedForm<accounts::frmPaymentSummary>());
}

// "By BusinessClass" switches the scope: the company row out, the class row in and the
// summary layout ticked; back again, the class row out and the layout left as it is.
TEST_F(CollectionDialogsTest, TheDailyChargesScopeSwitch)
{
    whileDialog<accounts::frmOPDCharges>(QStringLiteral("mnuOPDCharges"), QStringLiteral("frmOPDCharges"), [&](accounts::frmOPDCharges& f) {
        auto* code = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        auto* name = f.control<QLineEdit>(QStringLiteral("txtAccount"), 1);
        auto* cls = f.control<QLineEdit>(QStringLiteral("txtAccount"), 3);
        auto* bc = ctl<QCheckBox>(f, "chkBC");
        auto* format = ctl<QCheckBox>(f, "chkNewFormat");
        EXPECT_TRUE(code->isEnabled());
        EXPECT_FALSE(cls->isEnabled());
        EXPECT_FALSE(format->isChecked());
        code->setText(QStringLiteral("1234"));
        name->setText(QStringLiteral("kept?"));
        click(bc);
        EXPECT_TRUE(code->text().isEmpty() && name->text().isEmpty());
        EXPECT_FALSE(code->isEnabled() || ctl<QPushButton>(f, "cmdFind")->isEnabled());
        EXPECT_TRUE(cls->isEnabled() && ctl<QPushButton>(f, "cmdBC")->isEnabled());
        EXPECT_TRUE(format->isChecked());
        cls->setText(QStringLiteral("HMO"));
        click(bc);
        EXPECT_TRUE(cls->text().isEmpty());
        EXPECT_FALSE(cls->isEnabled());
        EXPECT_TRUE(code->isEnabled());
        EXPECT_TRUE(format->isChecked());
        // A class code that the search does not find: the company's message, the focus kept.
        click(bc);
        typeAndLeave(cls, QStringLiteral("NOSUCH"));
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Account Code does not exist...");
        EXPECT_EQ(QApplication::focusWidget(), cls);
        click(ctl<QPushButton>(f, "optOptions_1"));
    });
}

// The three callers' windows and their reports; the dialog stays open after each.
TEST_F(CollectionDialogsTest, TheDailyChargesCallers)
{
    struct Case {
        const char* command;
        const char* title;
        bool patientType, classRow, bcEnabled, newFormat;
        const char* file;
    };
    const Case cases[] = {
        {"mnuOPDCharges", "Daily Charges", true, true, true, true, "DailyOPDCharges.rpt"},
        {"mnuOutPatientAccountStatus", "Out-Patient Account Status", false, false, true, true, "OPDAccountStatus.rpt"},
        {"mnuARVer1Detailed", "Account Receivable Report - Detailed", false, true, false, false, "AccountReceivableReportDetail.rpt"},
    };
    std::map<QString, int> heights;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        whileDialog<accounts::frmOPDCharges>(QLatin1String(c.command), QStringLiteral("frmOPDCharges"), [&](accounts::frmOPDCharges& f) {
            EXPECT_EQ(ctl<QLabel>(f, "lblTitle")->text(), c.title);
            EXPECT_EQ(!ctl<QGroupBox>(f, "fraPatientType")->isHidden(), c.patientType);
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtAccount"), 3)->isVisible(), c.classRow);
            EXPECT_EQ(ctl<QCheckBox>(f, "chkBC")->isVisible(), c.classRow);
            EXPECT_EQ(ctl<QCheckBox>(f, "chkBC")->isEnabled(), c.bcEnabled);
            EXPECT_EQ(!ctl<QCheckBox>(f, "chkNewFormat")->isHidden(), c.newFormat);
            QApplication::processEvents();
            heights[QLatin1String(c.command)] = f.height();
            Seen seen;
            watchViewer(seen);
            click(ctl<QPushButton>(f, "optOptions_0"));
            EXPECT_EQ(seen.file, c.file);
            EXPECT_TRUE(f.isLoaded());
            if (QLatin1String(c.command) == QLatin1String("mnuOPDCharges")) {
                EXPECT_EQ(seen.values.at(8), "I");
            }
            click(ctl<QPushButton>(f, "optOptions_1"));
        });
    }
    // Without the class row the window is shorter: the room is given back.
    EXPECT_LT(heights["mnuOutPatientAccountStatus"], heights["mnuOPDCharges"]);
}

// Open items: the rates as fractions, the dialog open after the viewer. Confinement balances
// from any case of the title: "All" sends no code though one was typed, and the dialog closes.
TEST_F(CollectionDialogsTest, OpenItemsAndConfinementBalances)
{
    const QString company = someCompany();
    whileDialog<accounts::frmOpenItemsReport>(QStringLiteral("mnuInpatientOpenIems"), QStringLiteral("frmOpenItemsReport"),
                                              [&](accounts::frmOpenItemsReport& f) {
        EXPECT_FALSE(ctl<QLineEdit>(f, "txtRate")->isHidden());
        EXPECT_FALSE(f.control<QRadioButton>(QStringLiteral("optOption"), 0)->isEnabled());
        EXPECT_TRUE(ctl<QCheckBox>(f, "chkExclude")->isHidden());
        ctl<QLineEdit>(f, "txtRate")->setText(QStringLiteral("2"));
        ctl<QLineEdit>(f, "txtAttyFee")->setText(QStringLiteral("25"));
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtAccount"), 0), company);
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtCollector"), 0), QStringLiteral("SH02"));
        Seen seen;
        watchViewer(seen);
        click(ctl<QPushButton>(f, "optOptions_0"));
        EXPECT_EQ(seen.file, "OpenItem.rpt");
        EXPECT_EQ(seen.caption, "Open Items");
        ASSERT_EQ(seen.values.size(), 9);
        EXPECT_EQ(seen.values.mid(0, 2), QStringList({company, "I"}));
        EXPECT_DOUBLE_EQ(seen.values[3].toDouble(), 0.02);
        EXPECT_DOUBLE_EQ(seen.values[4].toDouble(), 0.25);
        EXPECT_EQ(seen.values[5], f.control<QLineEdit>(QStringLiteral("txtCollector"), 1)->text());
        EXPECT_FALSE(seen.values[5].isEmpty());
        EXPECT_EQ(seen.values[6], f.sectionHeadTitle());
        EXPECT_EQ(seen.values[7], companyName(company).toUpper());
        EXPECT_TRUE(f.isLoaded());
        click(ctl<QPushButton>(f, "optOptions_1"));
    });

    const QString hospNum = scalarText(QStringLiteral("Select top 1 HospNum From Billing..vwVelkAccountBalances Order By HospNum"));
    bool ran = false;
    Seen seen;
    desktop.windows.whileModal(QStringLiteral("frmOpenItemsReport"), [&](QWidget& w) {
        ran = true;
        auto& f = static_cast<accounts::frmOpenItemsReport&>(w);
        EXPECT_EQ(ctl<QLabel>(f, "lblTitle")->text(), "confinement BALANCES");
        EXPECT_TRUE(ctl<QLineEdit>(f, "txtRate")->isHidden());
        EXPECT_FALSE(ctl<QCheckBox>(f, "chkExclude")->isHidden());
        click(f.control<QRadioButton>(QStringLiteral("optOption"), 1));
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtAccount"), 0), company);
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtCollector"), 0), QStringLiteral("SH02"));
        click(f.control<QRadioButton>(QStringLiteral("optOption"), 0));
        click(ctl<QCheckBox>(f, "chkExclude"));
        watchViewer(seen);
        click(ctl<QPushButton>(f, "optOptions_0"));
    });
    accounts::openReportDialog<accounts::frmOpenItemsReport>(QStringLiteral("confinement BALANCES"), [&](accounts::frmOpenItemsReport& f) {
        f.HospNum = hospNum;
        f.PatientName = QStringLiteral("Mr. Juan Cruz");
        f.PatientAddress = QStringLiteral("12 Mabini St.");
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(seen.file, "ConfinementBalances.rpt");
    EXPECT_EQ(seen.values, QStringList({hospNum, ModVELK::HospitalInfo.Address1, "Mr. Juan Cruz", "12 Mabini St.", "", "TRUE"}));
    EXPECT_FALSE(ui::loadedForm<accounts::frmOpenItemsReport>());
}

// The confinement balances a patient's ledger asks for, "Exclude Zero (0)" ticked: each account
// whose balance the ledger shows (its hospital bill and fees less the PHIC benefit) is printed,
// with that balance, and only those; the total is theirs.
TEST_F(CollectionDialogsTest, TheConfinementBalancesMatchTheLedger)
{
    // A patient with several accounts, one of them settled.
    const QString hospNum = scalarText(QStringLiteral(
        "Select top 1 HospNum From Billing..vwVelkAccountBalances Group By HospNum "
        "Having count(*) > 2 And sum(CASE WHEN Balance = 0 THEN 1 ELSE 0 END) > 0 And sum(CASE WHEN Balance <> 0 THEN 1 ELSE 0 END) > 0 "
        "Order By HospNum"));
    ASSERT_FALSE(hospNum.isEmpty());
    const db::Recordset accounts =
        db.server().execute(QStringLiteral("Select IDNum From Billing..tbVelkMaster Where HospNum = '%1' Order By IDNum").arg(hospNum)).front();
    QStringList owing, settled;
    db::Currency total;
    for (const auto& r : accounts.rows()) {
        const QString idnum = r[0].text();
        const db::Recordset bill = db.server().execute(QStringLiteral("Billing..sp_VELK_LoadConfinementBill '%1'").arg(idnum)).front();
        ASSERT_FALSE(bill.eof()) << idnum.toStdString();
        const db::Currency balance = bill.field(QStringLiteral("HospitalBill")).toCurrency() + bill.field(QStringLiteral("ProfFee")).toCurrency() -
                                     bill.field(QStringLiteral("Medicare")).toCurrency();
        (balance.isZero() ? settled : owing) << idnum;
        total = total + balance;
    }
    ASSERT_FALSE(owing.isEmpty());
    ASSERT_FALSE(settled.isEmpty());

    Seen seen;
    desktop.windows.whileModal(QStringLiteral("frmOpenItemsReport"), [&](QWidget& w) {
        click(ctl<QCheckBox>(static_cast<ui::Form&>(w), "chkExclude"));
        watchViewer(seen);
        click(ctl<QPushButton>(static_cast<ui::Form&>(w), "optOptions_0"));
    });
    accounts::openReportDialog<accounts::frmOpenItemsReport>(QStringLiteral("Confinement Balances"), [&](accounts::frmOpenItemsReport& f) {
        f.HospNum = hospNum;
        f.PatientName = QStringLiteral("Mr. Juan Cruz");
        f.PatientAddress = QStringLiteral("12 Mabini St.");
    });
    ASSERT_EQ(seen.shown, 1);
    for (const QString& idnum : owing)
        EXPECT_TRUE(seen.text.contains(QLatin1Char('\n') + idnum + QLatin1Char('\t'))) << idnum.toStdString();
    for (const QString& idnum : settled)
        EXPECT_FALSE(seen.text.contains(QLatin1Char('\n') + idnum + QLatin1Char('\t'))) << idnum.toStdString();
    const QString footer = QStringLiteral("Total, %1 admission%2:").arg(owing.size()).arg(owing.size() == 1 ? "" : "s");
    const QString amount = total.grouped();
    EXPECT_TRUE(seen.text.contains(footer) && seen.text.contains(QLatin1Char('\t') + amount + QLatin1Char('\n')))
        << footer.toStdString() << " " << amount.toStdString() << "\n" << seen.text.toStdString();
}

// The refunds: the date-range box enables the pickers, which take a date after the log-in; the
// dialog stays open for the next report.
TEST_F(CollectionDialogsTest, RefundsWithAndWithoutDateRange)
{
    whileDialog<accounts::frmRefund>(QStringLiteral("mnuRefund"), QStringLiteral("frmRefund"), [&](accounts::frmRefund& f) {
        auto* start = f.control<controls::DatePicker>(QStringLiteral("dtpPeriod"), 0);
        auto* end = f.control<controls::DatePicker>(QStringLiteral("dtpPeriod"), 1);
        EXPECT_FALSE(start->isEnabled() || end->isEnabled());
        const QString company = someCompany();
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtAccount"), 0), company);
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtCollector"), 0), QStringLiteral("SH02"));
        Seen seen;
        watchViewer(seen);
        click(ctl<QPushButton>(f, "optOptions_0"));
        EXPECT_EQ(seen.file, "ReportRefund.rpt");
        EXPECT_EQ(seen.values.at(0), company);
        EXPECT_EQ(seen.values.at(2), companyName(company).toUpper());
        EXPECT_EQ(seen.values.last(), "1");
        click(ctl<QCheckBox>(f, "chkDateRange"));
        click(ctl<QCheckBox>(f, "chkSort"));
        EXPECT_TRUE(start->isEnabled() && end->isEnabled());
        end->setDate(QDate(2027, 1, 31));
        EXPECT_EQ(end->date(), QDate(2027, 1, 31));
        start->setDate(QDate(2020, 1, 1));
        watchViewer(seen);
        click(ctl<QPushButton>(f, "optOptions_0"));
        EXPECT_EQ(seen.shown, 2);
        EXPECT_EQ(seen.file, "ReportRefundWD.rpt");
        EXPECT_EQ(seen.values.mid(1, 2), QStringList({"01/01/2020", "01/31/2027"}));
        EXPECT_EQ(seen.values.last(), "2");
        EXPECT_EQ(seen.caption, "Refund");
        EXPECT_TRUE(f.isLoaded());
        click(ctl<QPushButton>(f, "optOptions_1"));
    });
}

// A negative interest rate or attorney's fee would print an amount due below the balance: OK
// refuses it with the focus on its box, loads no report and sends nothing; a rate of nought
// passes as before.
TEST_F(CollectionDialogsTest, ANegativeRateIsRefusedAtOK)
{
    struct Case {
        const char* command;
        const char* dialog;
        const char* rateBox;
        const char* rate;
        const char* message; // empty: OK goes on
    };
    const Case cases[] = {
        {"mnuSOAAll", "frmSummaryOfUnpaidBills", "txtRate", "-2", "The interest rate cannot be negative."},
        {"mnuInpatientOpenIems", "frmOpenItemsReport", "txtRate", "-0.5", "The interest rate cannot be negative."},
        {"mnuInpatientOpenIems", "frmOpenItemsReport", "txtAttyFee", " -25 %", "The attorney's fee cannot be negative."},
        {"mnuSOAAll", "frmSummaryOfUnpaidBills", "txtRate", "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.rateBox + " " + c.rate);
        desktop.boxes.shown.clear();
        bool ran = false;
        desktop.windows.whileModal(QLatin1String(c.dialog), [&](QWidget& w) {
            ran = true;
            auto& f = static_cast<ui::Form&>(w);
            activate(&f);
            auto* rate = f.control<QLineEdit>(QLatin1String(c.rateBox));
            rate->setText(QLatin1String(c.rate));
            auto* ok = f.control<QPushButton>(QStringLiteral("optOptions"), 0);
            recorder->clear();
            click(ok);
            if (!*c.message) {
                EXPECT_FALSE(desktop.boxes.texts().join(u'|').contains(QLatin1String("cannot be negative")));
            } else {
                EXPECT_EQ(desktop.boxes.texts(), QStringList{QLatin1String(c.message)});
                EXPECT_EQ(QApplication::focusWidget(), rate);
                EXPECT_TRUE(sent().isEmpty());
                EXPECT_FALSE(ModVELK::CurrentReport());
            }
            f.unload();
        });
        app::commands::run(QLatin1String(c.command));
        EXPECT_TRUE(ran);
    }
}

} // namespace
