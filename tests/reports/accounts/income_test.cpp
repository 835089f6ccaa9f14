// The income, rebate and company-payment reports of a period and the daily revenue charges: the
// tables of codes and choices, the period rule on a fixed clock, the dialogs through their menu
// item and toolbar command (the period dialog modeless and reused by a second caller, the revenue
// dialog staying open), and the reports on the demo.
#include "accounts_fixture.h"
#include "app/modvelk.h"
#include "reports/accounts/income_dialogs.h"
#include "reports/accounts/income_reports.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <map>

namespace {

QStringList incomeTexts(const std::vector<db::Value>& values)
{
    QStringList out;
    for (const auto& v : values)
        out << v.text();
    return out;
}

TEST(IncomeTable, EachCodeOpensItsFileWithItsValues)
{
    struct Case {
        const char* code;
        const char* file;
        int values;
        bool tree;
        const char* caption;
    };
    const Case cases[] = {
        {"1", "IncomeAll_Inpatient.rpt", 2, false, "Income Report"},
        {"2", "IncomeAll_Inpatient_Summary.rpt", 2, false, "Income Report"},
        {"3", "IncomeAll_Outpatient_Summary.rpt", 2, true, "Income Report"},
        {"4", "IncomeAll_patient_Summary.rpt", 3, true, "Income Report"},
        {"5", "IncomeAll_patient_Summary_IO.rpt", 3, true, "Income Report"},
        {"6", "CompanyRebate_Detailed.rpt", 2, true, "Company Rebate Report"},
        {"7", "CompanyRebate_Summary.rpt", 2, true, "Company Rebate Report"},
        {"8", "CompanyPaymentBreakdwon_Detailed.rpt", 4, true, "Company Payment Per Or"},
        {"9", "CompanyPaymentBreakdwon_Summary.rpt", 4, true, "Company Payment Per Or"},
        {"0", "", 0, false, ""},
        {"10", "", 0, false, ""},
        {" 1", "", 0, false, ""},
        {"", "", 0, false, ""},
    };
    const QDate start(2026, 1, 5), end(2026, 12, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const app::DialogReport r = accounts::repPeriodReport(QLatin1String(c.code), start, end, QStringLiteral(" h001"),
                                                              QStringLiteral("12 Rizal Street"));
        EXPECT_EQ(r.file, QLatin1String(c.file));
        if (r.file.isEmpty())
            continue;
        QStringList want = {"01/05/2026", "12/10/2026", " h001", "12 Rizal Street"};
        EXPECT_EQ(incomeTexts(r.values), want.mid(0, c.values));
        EXPECT_EQ(r.groupTree, c.tree);
        EXPECT_EQ(r.caption, QLatin1String(c.caption));
        EXPECT_TRUE(r.closesDialog);
        EXPECT_FALSE(r.offerExport);
        EXPECT_TRUE(r.before.empty());
    }
    // The account frame never used: the empty text.
    EXPECT_EQ(accounts::repPeriodReport(QStringLiteral("4"), start, end, QString(), QString()).values[2].text(), QString());
}

TEST(IncomeTable, ThePeriodMayEndTodayButNotLaterNorRunBackwards)
{
    const QDate today(2026, 12, 10);
    struct Case {
        QDate start, end;
        bool valid;
    };
    const Case cases[] = {{QDate(2026, 12, 1), today, true},
                          {today, today, true},
                          {QDate(2026, 12, 1), today.addDays(1), false},
                          {today.addDays(1), today.addDays(1), false},
                          {QDate(2026, 12, 5), QDate(2026, 12, 4), false},
                          {QDate(2025, 12, 31), QDate(2026, 1, 1), true}};
    for (const Case& c : cases)
        EXPECT_EQ(accounts::repPeriodValid(c.start, c.end, today), c.valid) << c.start.toString().toStdString() << " "
                                                                             << c.end.toString().toStdString();
}

// Net or gross, detailed or summary, the KTV-only "OC" layouts, the code the report receives,
// and the withholding tax flag.
TEST(RevenueTable, TheChoicesPickTheFileAndValues)
{
    struct Case {
        const char* site;
        bool net, detailed, all;
        const char* code;
        bool wtax;
        const char* file;
        const char* codeValue;
        const char* caption;
    };
    const char* detailed = "Daily Income Charges Report - Detailed";
    const char* summary = "Daily Income Charges Report - Summary";
    const Case cases[] = {
        {"KTV", true, true, false, "OC", false, "DailyRevenueChargesOC.rpt", "OC", detailed},
        {"KTV", true, true, false, "oc", false, "DailyRevenueCharges.rpt", "oc", detailed},
        {"KTV", true, true, false, "LB", false, "DailyRevenueCharges.rpt", "LB", detailed},
        {"KTV", true, false, false, "OC", false, "DailyRevenueChargesSummary.rpt", "OC", summary},
        {"KTV", false, true, false, "OC", false, "DailyRevenueChargesGrossOC.rpt", "OC", detailed},
        {"KTV", false, true, false, "oc", false, "DailyRevenueChargesGross.rpt", "oc", detailed},
        {"KTV", false, false, false, "OC", false, "DailyRevenueChargesSummaryGross.rpt", "OC", summary},
        {"KTV", false, true, false, "28", true, "DailyRevenueChargesGross.rpt", "28", detailed},
        // Elsewhere the choice is not offered: always gross, never the "OC" layouts.
        {"DEMO", true, true, false, "OC", false, "DailyRevenueChargesGross.rpt", "OC", detailed},
        {"DEMO", true, false, false, "LB", false, "DailyRevenueChargesSummaryGross.rpt", "LB", summary},
        // An empty box, or "All" with a code left in the disabled box: every code.
        {"DEMO", false, true, false, "", false, "DailyRevenueChargesGross.rpt", "ALL", detailed},
        {"KTV", true, true, true, "OC", false, "DailyRevenueCharges.rpt", "ALL", detailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " " + c.code);
        accounts::RevenueChoices ch;
        ch.site = QLatin1String(c.site);
        ch.net = c.net;
        ch.detailed = c.detailed;
        ch.allCodes = c.all;
        ch.code = QLatin1String(c.code);
        ch.patientType = QStringLiteral("O");
        ch.reportDate = QDate(2026, 12, 10);
        ch.endDate = QDate(2026, 12, 1); // not checked against the first day
        ch.withholdingTax = c.wtax;
        const app::DialogReport r = accounts::revenueReport(ch);
        EXPECT_EQ(r.file, QLatin1String(c.file));
        EXPECT_EQ(r.caption, QLatin1String(c.caption));
        EXPECT_EQ(incomeTexts(r.values), QStringList({"12/10/2026", c.codeValue, "O", "12/01/2026", c.wtax ? "Y" : "N"}));
        EXPECT_FALSE(r.groupTree);
        EXPECT_FALSE(r.closesDialog);
        EXPECT_FALSE(r.offerExport);
    }
}

TEST(RevenueTable, ThePatientTypeOfTheComboText)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"In Patient", "", "I"}, {"Out Patient", "I", "O"}, {"All", "O", "A"},
        {"in patient", "O", "O"}, {"Outpatient", "", ""}, {"All ", "I", "I"}};
    for (const auto& [text, previous, want] : cases)
        EXPECT_EQ(accounts::revenuePatientType(QLatin1String(text), QLatin1String(previous)), QLatin1String(want)) << text;
}

class IncomeTest : public accountstest::AccountsReportTest {
protected:
    ~IncomeTest() override
    {
        for (ui::Form* f : {static_cast<ui::Form*>(&ui::form<accounts::frmRepPeriod>())})
            f->unload();
    }
    // The demo's income of a period as the lines add it up.
    QString incomeOf(const QString& patientType, const QDate& from, const QDate& to)
    {
        return report::formatValue(
            db.scalar(QStringLiteral("Select sum(T.Amount) From Billing..tbVelkTransactions T "
                                     "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
                                     "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                                     "Left Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID "
                                     "Where T.DrCr In ('D', 'P') And isnull(R.Sign, 1) > 0 And "
                                     "(CASE WHEN T.PatientType = 'O' THEN 'O' ELSE 'I' END) = '%1' "
                                     "And T.TransDate >= '%2' And T.TransDate < '%3'")
                          .arg(patientType, from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate))),
            QStringLiteral("#,##0.00;(#,##0.00)"));
    }
};

// From the main window the dialog is modeless: a period ending tomorrow is refused and the dialog
// stays with its dates; a good one prints the in-patient income, which comes to what the lines
// add up to, and closes the dialog.
TEST_F(IncomeTest, TheIncomeOfAPeriodFromTheMenu)
{
    ModVELK::RepPeriodCode = QStringLiteral("9"); // left by an earlier caller
    app::commands::run(QStringLiteral("mnuIncomeInDetailed"));
    auto& d = ui::form<accounts::frmRepPeriod>();
    ASSERT_TRUE(d.isVisible());
    EXPECT_FALSE(d.control<QWidget>(QStringLiteral("Frame1"))->isVisible());
    EXPECT_FALSE(d.control<QWidget>(QStringLiteral("fraBC"))->isVisible());
    // Wide enough for its caption beside the title bar's buttons, which a window manager would
    // otherwise shorten.
    QFont bold = d.font();
    bold.setBold(true);
    EXPECT_GE(d.width(), QFontMetrics(bold).horizontalAdvance(d.windowTitle()) + 120);
    auto* start = d.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0);
    auto* end = d.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1);
    EXPECT_EQ(start->date(), QDate(2026, 12, 10));
    EXPECT_EQ(end->date(), QDate(2026, 12, 10));

    start->setDate(QDate(2026, 1, 1));
    end->setDate(QDate(2026, 12, 11));
    Seen seen;
    watchViewer(seen);
    click(d.control<QPushButton>(QStringLiteral("cmdOK")));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("Invalid Report Period..."));
    EXPECT_EQ(seen.shown, 0);
    EXPECT_TRUE(d.isLoaded());
    EXPECT_EQ(end->date(), QDate(2026, 12, 11));

    end->setDate(QDate(2026, 12, 10));
    click(d.control<QPushButton>(QStringLiteral("cmdOK")));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, QStringLiteral("IncomeAll_Inpatient.rpt"));
    EXPECT_EQ(seen.caption, QStringLiteral("Income Report"));
    EXPECT_EQ(seen.values, QStringList({"01/01/2026", "12/10/2026"}));
    EXPECT_FALSE(seen.groupTree);
    const QString total = incomeOf(QStringLiteral("I"), QDate(2026, 1, 1), QDate(2026, 12, 10));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Grand total:"))) << seen.text.left(600).toStdString();
    EXPECT_TRUE(seen.text.contains(total)) << total.toStdString();
    EXPECT_FALSE(d.isLoaded());
}

// The second report menu's six codes open the dialog modally with the account scope shown; OK
// then reads the code the opener stored. The scope offers one business-class choice, and none at
// all for the company rebate, whose report reads no account.
TEST_F(IncomeTest, TheSecondMenusCodesOpenTheDialogModallyWithTheScope)
{
    const QStringList withAccount{QStringLiteral("ALL"), QStringLiteral("Company"), QStringLiteral("Business Class")};
    const std::map<int, QStringList> offered = {{4, withAccount},           {5, withAccount},
                                                {6, {QStringLiteral("ALL")}}, {7, {QStringLiteral("ALL")}},
                                                {8, withAccount},           {9, withAccount}};
    for (int code = 4; code <= 9; ++code) {
        SCOPED_TRACE(code);
        QString seenCode;
        bool scopeShown = false;
        QStringList choices;
        bool accountBox = true;
        desktop.windows.whileModal(QStringLiteral("frmRepPeriod"), [&](QWidget& w) {
            auto& d = static_cast<ui::Form&>(w);
            seenCode = ModVELK::RepPeriodCode;
            scopeShown = d.control<QWidget>(QStringLiteral("Frame1"))->isVisible();
            for (QRadioButton* o : d.control<QWidget>(QStringLiteral("Frame1"))->findChildren<QRadioButton*>())
                if (o->isVisible())
                    choices << o->text();
            accountBox = d.control<QWidget>(QStringLiteral("fraBC"))->isVisible();
        });
        app::commands::run(QStringLiteral("OpenRepPeriod%1").arg(code));
        EXPECT_EQ(seenCode, QString::number(code));
        EXPECT_TRUE(scopeShown);
        EXPECT_EQ(choices, offered.at(code));
        EXPECT_FALSE(accountBox);
        ASSERT_FALSE(desktop.windows.shown.empty());
        EXPECT_TRUE(desktop.windows.shown.back().modal);
        ui::unloadAll();
    }
    EXPECT_TRUE(desktop.windows.unusedScripts().isEmpty());
}

// Shown modeless, a second caller's code and settings go to the open dialog, which comes forward
// instead of failing to become modal; the payments per receipt then get the account and address.
TEST_F(IncomeTest, ASecondCallerTakesTheOpenDialog)
{
    ModVELK::HospitalInfo.Address1 = QStringLiteral("12 Rizal Street");
    app::commands::run(QStringLiteral("mnuIncomeOutSummary"));
    auto& d = ui::form<accounts::frmRepPeriod>();
    ASSERT_TRUE(d.isVisible());
    EXPECT_NO_THROW(accounts::openRepPeriod(QStringLiteral("8"), true, true));
    EXPECT_EQ(&ui::form<accounts::frmRepPeriod>(), &d);
    EXPECT_EQ(ModVELK::RepPeriodCode, QStringLiteral("8"));
    EXPECT_TRUE(d.control<QWidget>(QStringLiteral("Frame1"))->isVisible());

    // A code of digits only is not searched; a company code is, and an unknown one refused.
    click(d.control<QRadioButton>(QStringLiteral("optOption"), 1));
    EXPECT_TRUE(d.control<QWidget>(QStringLiteral("fraBC"))->isVisible());
    auto* code = d.control<QLineEdit>(QStringLiteral("txtAccount"), 3);
    auto* name = d.control<QLineEdit>(QStringLiteral("txtAccount"), 2);
    typeAndLeave(code, QStringLiteral("12345"));
    EXPECT_EQ(code->text(), QStringLiteral("12345"));
    EXPECT_TRUE(desktop.boxes.shown.empty());
    typeAndLeave(code, QStringLiteral("NOSUCHCO"));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("Account Code does not exist..."));
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), code);
    const QString company = someCompany();
    typeAndLeave(code, company);
    EXPECT_EQ(code->text(), company);
    EXPECT_EQ(name->text(), companyName(company));

    Seen seen;
    watchViewer(seen);
    click(d.control<QPushButton>(QStringLiteral("cmdOK")));
    EXPECT_EQ(seen.file, QStringLiteral("CompanyPaymentBreakdwon_Detailed.rpt"));
    EXPECT_EQ(seen.caption, QStringLiteral("Company Payment Per Or"));
    EXPECT_EQ(seen.values, QStringList({"12/10/2026", "12/10/2026", company, "12 Rizal Street"}));
    EXPECT_TRUE(seen.groupTree);
}

// The revenue charges from the toolbar command: an invalid code is refused and emptied, a valid
// one fills its name; "All" afterwards prints every code; the dialog stays open with its entries.
TEST_F(IncomeTest, TheRevenueChargesStayOpenForAnotherRun)
{
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    billing.clsRevenueCode.setConnection(user.SQLCONNECTION());
    std::vector<Seen> seen(2);
    int run = 0;
    desktop.windows.whileModal(QStringLiteral("frmIncomeReportDate"), [&](QWidget& w) {
        auto& d = static_cast<accounts::frmIncomeReportDate&>(w);
        EXPECT_EQ(d.ReportType, QStringLiteral("Revenue Transactions"));
        EXPECT_TRUE(d.control<QWidget>(QStringLiteral("fmeDepartment"), 2)->isVisible());
        EXPECT_FALSE(d.control<QWidget>(QStringLiteral("chkWTax"))->isVisible());
        auto* code = d.control<QLineEdit>(QStringLiteral("txtRevenue"), 0);
        auto* name = d.control<QLineEdit>(QStringLiteral("txtRevenue"), 1);
        EXPECT_FALSE(code->isEnabled());
        click(d.control<QRadioButton>(QStringLiteral("optButton"), 1));
        ASSERT_TRUE(code->isEnabled());
        activate(&d);
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("ZZ9"));
        QTest::keyClick(code, Qt::Key_Return);
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("Revenue Code entered is invalid!"));
        EXPECT_EQ(desktop.boxes.last().title, QStringLiteral("Warning!"));
        EXPECT_TRUE(code->text().isEmpty());
        QTest::keyClicks(code, QStringLiteral("LB"));
        click(d.control<QPushButton>(QStringLiteral("cmdHelp"), 0));
        EXPECT_EQ(code->text(), QStringLiteral("LB"));
        EXPECT_EQ(name->text(), QStringLiteral("LABORATORY"));
        EXPECT_FALSE(d.control<QWidget>(QStringLiteral("chkWTax"))->isVisible());
        d.control<QComboBox>(QStringLiteral("CmbPatientType"))->setCurrentText(QStringLiteral("All"));
        d.control<QDateEdit>(QStringLiteral("dtpReportDate"))->setDate(QDate(2026, 1, 1));
        click(d.control<QRadioButton>(QStringLiteral("optNet")));
        for (int i = 0; i < 2; ++i) {
            desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&seen, &run, i](QWidget& w) {
                auto& v = static_cast<frmReportViewervbModal&>(w);
                seen[size_t(i)].file = v.shownReport()->name();
                seen[size_t(i)].values = values(*v.shownReport());
                seen[size_t(i)].text = reporttest::allText(*v.preview()->document());
                ++run;
            });
            click(d.control<QPushButton>(QStringLiteral("cmdOptions"), 0));
            EXPECT_TRUE(d.isLoaded());
            // A typed patient type outside the list keeps the last one.
            d.control<QComboBox>(QStringLiteral("CmbPatientType"))->setCurrentText(QStringLiteral("Everyone"));
            click(d.control<QRadioButton>(QStringLiteral("optButton"), 0));
        }
        EXPECT_EQ(code->text(), QStringLiteral("LB"));
        d.unload();
    });
    app::commands::run(QStringLiteral("RevTrans"));
    ASSERT_EQ(run, 2);
    EXPECT_EQ(seen[0].file, QStringLiteral("DailyRevenueCharges.rpt"));
    EXPECT_EQ(seen[0].values, QStringList({"01/01/2026", "LB", "A", "12/10/2026", "N"}));
    EXPECT_TRUE(seen[0].text.contains(QStringLiteral("LB LABORATORY")));
    EXPECT_FALSE(seen[0].text.contains(QStringLiteral("RB ROOM AND BOARD")));
    EXPECT_EQ(seen[1].values, QStringList({"01/01/2026", "ALL", "A", "12/10/2026", "N"}));
    EXPECT_TRUE(seen[1].text.contains(QStringLiteral("RB ROOM AND BOARD")));
}

// Net is the charges less the same code's corrections and discounts, summed per code: the net of
// each code comes to its charges less its credit lines and the discounts given on it.
TEST_F(IncomeTest, TheNetOfACodeDeductsItsCorrectionsAndDiscounts)
{
    const QString account = scalarText(QStringLiteral("Select min(IDNum) From Billing..tbVelkTransactions Where RevenueID = 'LB' And DrCr = 'D'"));
    ASSERT_FALSE(account.isEmpty());
    const auto netOf = [&](const QString& code) {
        return db.scalar(QStringLiteral("Select sum(Net) From Billing..vwVelkRevenueChargeLines Where RevenueID = '%1'").arg(code)).toCurrency();
    };
    const db::Currency before = netOf(QStringLiteral("LB"));
    db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkDiscountedItems (IDNum, RevenueID, ItemID, Gross, Discount) "
                                           "Values ('%1', 'LB', '', 1000, 125.50)").arg(account));
    EXPECT_EQ(netOf(QStringLiteral("LB")), before - db::Currency::fromCents(12550));
    db::Recordset rs = db.connection().open(QStringLiteral(
        "Select RevenueID, sum(Gross), sum(Corrections), sum(Discount), sum(Net) From Billing..vwVelkRevenueChargeLines "
        "Group By RevenueID Order By RevenueID"));
    int codes = 0, discounted = 0;
    for (; !rs.eof(); rs.moveNext(), ++codes) {
        const QString code = rs.field(0).text();
        SCOPED_TRACE(code.toStdString());
        const db::Currency gross = rs.field(1).toCurrency(), corrections = rs.field(2).toCurrency(), discount = rs.field(3).toCurrency();
        EXPECT_EQ(rs.field(4).toCurrency(), gross - corrections - discount);
        EXPECT_EQ(gross, db.scalar(QStringLiteral("Select sum(Amount) From Billing..tbVelkTransactions Where RevenueID = '%1' And DrCr = 'D'")
                                       .arg(code))
                             .toCurrency());
        if (discount != db::Currency{})
            ++discounted;
    }
    EXPECT_GT(codes, 5);
    EXPECT_GT(discounted, 0);
}

} // namespace
