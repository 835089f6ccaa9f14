// The unpaid-bills dialogs: the summary's rate, layout and procedure texts, its scope under "All"
// (the code left in the box no longer narrows it), the report it prints against what the lines
// add up to; the bills of a period by scope, site and grouping; the monthly summary; and the
// server's preparation, per patient type and scope and per workstation.
#include "accounts_fixture.h"
#include "reports/accounts/unpaid_bills_dialogs.h"
#include "reports/accounts/unpaid_bills_reports.h"
#include "support/report_pages.h"
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using accounts::UnpaidScope;

namespace {

// The rate box's text as the reports take it.
TEST(UnpaidBillsTable, TheRateIsTheLeadingNumberAsAFraction)
{
    const std::pair<const char*, double> cases[] = {{"", 0},    {"   ", 0},    {"0", 0},      {"12", 0.12},
                                                    {"1.5 %", 0.015}, {"2.5%", 0.025}, {"abc", 0}, {" 2", 0.02}};
    for (const auto& [rate, interest] : cases)
        EXPECT_DOUBLE_EQ(accounts::unpaidBillsInterest(QLatin1String(rate)), interest) << '"' << rate << '"';
}

// "C" exactly picks the ordinary layouts; the sort picks the family's file; the preparation runs
// first, with the code the scope allows; the seven values in order.
TEST(UnpaidBillsTable, TheTypeAndSortPickTheFileAndTheScopeTheCode)
{
    struct Case {
        const char* type;
        bool byDischarge;
        const char* file;
    };
    const Case cases[] = {{"C", true, "UnpaidBills.rpt"},
                          {"C", false, "UnpaidBills_SortedByPxName.rpt"},
                          {"c", true, "UnpaidBills_NoNegativeAmounts.rpt"},
                          {"P", true, "UnpaidBills_NoNegativeAmounts.rpt"},
                          {"P", false, "UnpaidBills_NoNegativeAmountsSortedByPxName.rpt"},
                          {"C ", true, "UnpaidBills_NoNegativeAmounts.rpt"}};
    accounts::UnpaidBillsChoices c;
    c.patientType = QStringLiteral("I");
    c.code = QStringLiteral(" H001 ");
    c.rate = QStringLiteral("2");
    c.head = QStringLiteral("Neveoke Dupe");
    c.headTitle = QStringLiteral("CREDIT AND COLLECTION HEAD");
    c.hospitalAddress = QStringLiteral("12 Rizal Street");
    c.userName = QStringLiteral("Demo Clerk");
    for (const Case& k : cases) {
        c.reportType = QLatin1String(k.type);
        c.byDischarge = k.byDischarge;
        EXPECT_EQ(accounts::unpaidBillsReport(c, {}).file, QLatin1String(k.file)) << '"' << k.type << '"';
    }

    struct Scope {
        UnpaidScope scope;
        const char* code;
    };
    const Scope scopes[] = {{UnpaidScope::All, ""}, {UnpaidScope::Specific, "H001"}, {UnpaidScope::BusinessClass, "H001"},
                            {UnpaidScope::None, "H001"}};
    for (const Scope& s : scopes) {
        c.scope = s.scope;
        EXPECT_EQ(accounts::unpaidBillsCode(c), QLatin1String(s.code));
    }
    c.scope = UnpaidScope::Specific;
    c.site = QStringLiteral("KTV");
    const app::DialogReport r = accounts::unpaidBillsReport(c, {QStringLiteral("Xuna Care"), QStringLiteral("Makati")});
    EXPECT_EQ(r.before, std::vector<QString>{"Billing..sp_Velk_RepUnpaidBills 'H001', 'I'"});
    ASSERT_EQ(r.values.size(), 7u);
    const QStringList expected = {"12 Rizal Street", "Neveoke Dupe", "XUNA CARE", "CREDIT AND COLLECTION HEAD", "MAKATI", "0.02",
                                  "Demo Clerk"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(r.values[size_t(i)].text(), expected[i]) << i;
    EXPECT_EQ(r.values[5].type(), db::VarType::Double);
    EXPECT_EQ(r.caption, "Summary of Unpaid Bills");
    EXPECT_FALSE(r.closesDialog);
    EXPECT_FALSE(r.groupTree);
    EXPECT_TRUE(r.offerExport);
    // A code with an apostrophe reaches the procedure quoted.
    c.code = QStringLiteral("O'NEIL");
    EXPECT_EQ(accounts::unpaidBillsReport(c, {}).before[0], "Billing..sp_Velk_RepUnpaidBills 'O''NEIL', 'I'");
}

// The bills of a period: the scope, the site and the grouping pick the file; the company report
// takes eight values (seven at VEQ), the class report seven, "All" three with its caption.
TEST(UnpaidBillsTable, TheBillsOfAPeriodByScopeSiteAndGrouping)
{
    struct Case {
        UnpaidScope scope;
        const char* site;
        bool grouped;
        const char* file;
        size_t values;
        const char* caption;
    };
    const Case cases[] = {
        {UnpaidScope::Specific, "DEMO", false, "UnpaidBills_byPeriod.rpt", 8, ""},
        {UnpaidScope::Specific, "DEMO", true, "UnpaidBills_byPeriodConsolidated.rpt", 8, ""},
        {UnpaidScope::Specific, "VEQ", false, "UnpaidBills_byPeriod_VEQ.rpt", 7, ""},
        {UnpaidScope::Specific, "VEQ", true, "UnpaidBills_CompanySummaryConsolidated_ClassVEQ.rpt", 7, ""},
        {UnpaidScope::BusinessClass, "DEMO", false, "UnpaidBills_byPeriod.rpt", 7, ""},
        {UnpaidScope::BusinessClass, "DEMO", true, "UnpaidBills_CompanySummaryConsolidated_PerClass.rpt", 7, ""},
        {UnpaidScope::BusinessClass, "VEQ", false, "UnpaidBills_byPeriod.rpt", 7, ""},
        {UnpaidScope::BusinessClass, "VEQ", true, "UnpaidBills_CompanySummaryConsolidated_ClassVEQ.rpt", 7, ""},
        {UnpaidScope::All, "DEMO", false, "UnpaidBills_CompanySummary.rpt", 3, "Unpaid Bills by Period"},
        {UnpaidScope::All, "VEQ", true, "UnpaidBills_CompanySummaryConsolidated.rpt", 3, "Unpaid Bills by Period"},
    };
    accounts::UnpaidByPeriodChoices c;
    c.begin = QDate(2026, 3, 1);
    c.end = QDate(2026, 2, 1); // passed as given, even the wrong way round
    c.code = QStringLiteral(" H001 ");
    c.hospitalAddress = QStringLiteral("12 Rizal Street");
    c.userName = QStringLiteral("Demo Clerk");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        c.scope = k.scope;
        c.site = QLatin1String(k.site);
        c.grouped = k.grouped;
        const app::DialogReport r = accounts::unpaidByPeriodReport(c, QStringLiteral("Xuna Care"), QStringLiteral("Neveoke Dupe"));
        EXPECT_EQ(r.file, QLatin1String(k.file));
        ASSERT_EQ(r.values.size(), k.values);
        EXPECT_EQ(r.values[0].text(), "03/01/2026");
        EXPECT_EQ(r.values[1].text(), "02/01/2026");
        if (k.values == 3) {
            EXPECT_EQ(r.values[2].text(), "12 Rizal Street");
        } else {
            EXPECT_EQ(r.values[2].text(), " H001 ");
            EXPECT_EQ(r.values[4].text(), "XUNA CARE");
            EXPECT_EQ(r.values[5].text(), "DEMO CLERK");
            EXPECT_EQ(r.values[6].text(), "Neveoke Dupe");
        }
        if (k.values == 8) {
            EXPECT_EQ(r.values[7].text(), "03/01/2026");
        }
        EXPECT_EQ(r.caption, QLatin1String(k.caption));
        EXPECT_FALSE(r.closesDialog);
        EXPECT_FALSE(r.offerExport);
    }
    EXPECT_TRUE(accounts::unpaidByPeriodReadsAccount(UnpaidScope::Specific));
    EXPECT_FALSE(accounts::unpaidByPeriodReadsAccount(UnpaidScope::All));
}

class UnpaidBillsTest : public accountstest::AccountsReportTest {
protected:
    // What the accounts that `where` picks (on the lines T by share, the admission V and the
    // company C that holds the line) owe, summed straight from their lines by the Sign of their
    // codes: a split admission's lines under its own account, each other company's stored share
    // under that company and taken from the admission's own (Billing..vwVelkCompanyShares).
    std::pair<int, QString> owedBy(const QString& where, const QString& having = QStringLiteral("<> 0"))
    {
        db::Recordset rs = db.connection().open(QStringLiteral(
            "Select count(*), sum(B) From (Select T.IDNum, T.AccountNum, sum(T.B) AS B From ("
            "Select T.IDNum, V.AccountNum, T.Amount * CASE WHEN R.Sign < 0 THEN -1 WHEN R.Sign > 0 THEN 1 "
            "WHEN T.DrCr = 'C' THEN -1 ELSE 1 END AS B From Billing..tbVelkTransactions T "
            "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
            "Left Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID Where T.DrCr In ('D', 'C', 'P') "
            "Union All Select S.IDNum, S.AccountNum, S.SignedAmount From Billing..vwVelkCompanyShares S) T "
            "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
            "Left Join Build_File..tbCoCompany C On C.AccountNum = T.AccountNum "
            "Where %1 Group By T.IDNum, T.AccountNum Having sum(T.B) %2) A")
                                                     .arg(where, having));
        return {rs.field(0).toInt(), report::formatValue(db::Value(rs.field(1).toCurrency()), QStringLiteral("#,##0.00;(#,##0.00)"))};
    }
    // The prepared rows of a connection: how many and their balance.
    std::pair<int, QString> prepared(const QString& connectionId)
    {
        db::Recordset rs = db.connection().open(
            QStringLiteral("Select count(*), sum(Balance) From Billing..tbVelkRepUnpaidBills Where ConnectionID = '%1'").arg(connectionId));
        return {rs.field(0).toInt(), report::formatValue(db::Value(rs.field(1).toCurrency()), QStringLiteral("#,##0.00;(#,##0.00)"))};
    }
    QString anHMO()
    {
        return scalarText(QStringLiteral(
            "Select top 1 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
            "Where C.Class = 'HMO' Group By V.AccountNum Order By count(*) desc, V.AccountNum"));
    }
    using Summary = accounts::frmSummaryOfUnpaidBills;
};

// The account's name and address the dialogs print: the first row's, by the trimmed code; empty
// for a code the procedure does not know.
TEST_F(UnpaidBillsTest, TheAccountNameAndAddressComeFromTheTrimmedCode)
{
    const QString hmo = anHMO();
    db::Recordset rs = db.connection().open(QStringLiteral("Billing..sp_Velk_GetAccountName '%1'").arg(hmo));
    ASSERT_FALSE(rs.eof());
    const QString company = rs.field(QStringLiteral("Company")).text(), address = rs.field(QStringLiteral("Address")).text();
    ASSERT_FALSE(company.isEmpty());
    const std::pair<QString, std::pair<QString, QString>> cases[] = {
        {hmo, {company, address}}, {QStringLiteral("  ") + hmo + QStringLiteral(" "), {company, address}},
        {QStringLiteral("NOSUCH"), {}}, {QString(), {}}, {QStringLiteral("O'NEIL"), {}}};
    for (const auto& [code, want] : cases) {
        const ModVELK::AccountHolder holder = ModVELK::ReadAccountName(code);
        EXPECT_EQ(holder.company, want.first) << code.toStdString();
        EXPECT_EQ(holder.address, want.second) << code.toStdString();
    }
}

// The preparation per patient type and scope: as many rows as accounts whose lines do not come
// to nought, and their balances add up to what the lines do.
TEST_F(UnpaidBillsTest, ThePreparedBalancesAreWhatTheLinesAddUpTo)
{
    const QString hmo = anHMO();
    ASSERT_FALSE(hmo.isEmpty());
    // `where` picks on the lines T, the account V and its company C; `lineWhere` the same on the
    // receivable lines L, each line with its account's name, company and class.
    struct Case {
        QString code, type, where, lineWhere;
    };
    const QString inPatients = QStringLiteral("T.IDNum In (Select IDNum From Patient_Data..tbPatient)");
    const QString outPatients = QStringLiteral("T.IDNum In (Select IDNum From Patient_Data..tbOutPatient)");
    const QString inLines = QStringLiteral("L.IDNum In (Select IDNum From Patient_Data..tbPatient)");
    const QString outLines = QStringLiteral("L.IDNum In (Select IDNum From Patient_Data..tbOutPatient)");
    const std::vector<Case> cases = {
        {QString(), QStringLiteral("A"), QStringLiteral("1 = 1"), QStringLiteral("1 = 1")},
        {QString(), QStringLiteral("I"), inPatients, inLines},
        {QString(), QStringLiteral("O"), outPatients, outLines},
        {hmo, QStringLiteral("A"), QStringLiteral("T.AccountNum = '%1'").arg(hmo), QStringLiteral("L.AccountNum = '%1'").arg(hmo)},
        {QStringLiteral("HMO"), QStringLiteral("I"), QStringLiteral("C.Class = 'HMO' And ") + inPatients,
         QStringLiteral("L.ClassCode = 'HMO' And L.Personal = 0 And ") + inLines},
    };
    const QString columns = QStringLiteral("IDNum, PatientType, HospNum, PatientName, AdmDate, DcrDate, AccountNum, AccountName, "
                                           "ClassCode, BusinessClass, HospitalBill, Credits, DoctorsFees, Balance");
    server::EmbeddedConnection& c = db.connection();
    for (const Case& k : cases) {
        SCOPED_TRACE((k.code + " " + k.type).toStdString());
        c.execute(QStringLiteral("Billing..sp_Velk_RepUnpaidBills '%1', '%2'").arg(k.code, k.type));
        const auto want = owedBy(k.where);
        ASSERT_GT(want.first, 0);
        EXPECT_EQ(prepared(c.connectionId()), want);
        // Row by row, every column is what the account's receivable lines grouped together give:
        // its name, company, class and patient type as well as its sums.
        EXPECT_EQ(testsupport::recordsetRows(c.open(
                      QStringLiteral("Select %1 From Billing..tbVelkRepUnpaidBills Where ConnectionID = '%2' Order By IDNum, AccountNum")
                          .arg(columns, c.connectionId()))),
                  testsupport::recordsetRows(c.open(
                      QStringLiteral(
                          "Select L.IDNum, CASE WHEN L.IDNum In (Select IDNum From Patient_Data..tbOutPatient) THEN 'O' ELSE 'I' END, "
                          "max(L.HospNum), max(L.PatientName), max(L.AdmDate), max(L.DcrDate), L.AccountNum, "
                          "max(L.AccountName), max(L.ClassCode), max(L.BusinessClass), "
                          "sum(CASE WHEN L.Side = 'H' THEN L.HospitalCharge ELSE 0 END), "
                          "sum(CASE WHEN L.Side = 'H' THEN L.Credit + L.PHIC ELSE 0 END), sum(L.FeeAmount), sum(L.SignedAmount) "
                          "From Billing..vwVelkReceivableShareLines L Where %1 Group By L.IDNum, L.AccountNum "
                          "Having sum(L.SignedAmount) <> 0 Order By L.IDNum, L.AccountNum")
                          .arg(k.lineWhere))));
        // Each row's figures add up: bill less credits plus the doctors' fees is the balance.
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkRepUnpaidBills"),
                           QStringLiteral("ConnectionID = '%1' And abs(HospitalBill - Credits + DoctorsFees - Balance) >= 0.005").arg(c.connectionId())),
                  0);
    }
    EXPECT_THROW(c.execute(QStringLiteral("Billing..sp_Velk_RepUnpaidBills '', 'X'")), db::Error);
}

// Two workstations preparing at once keep their own rows: a second preparation neither clears
// nor mixes the first's, and each reads its own through the reports' function.
TEST_F(UnpaidBillsTest, TwoWorkstationsKeepTheirOwnRows)
{
    const QString hmo = anHMO();
    server::EmbeddedConnection first(db.serverPtr()), second(db.serverPtr());
    first.execute(QStringLiteral("Billing..sp_Velk_RepUnpaidBills '', 'A'"));
    const auto all = prepared(first.connectionId());
    second.execute(QStringLiteral("Billing..sp_Velk_RepUnpaidBills '%1', 'A'").arg(hmo));
    const auto one = prepared(second.connectionId());
    EXPECT_EQ(prepared(first.connectionId()), all);
    EXPECT_LT(one.first, all.first);
    EXPECT_EQ(one, owedBy(QStringLiteral("T.AccountNum = '%1'").arg(hmo)));
    const QString mine = QStringLiteral("Select count(*) From Billing..tbVelkRepUnpaidBills Where ConnectionID = Billing.dbo.fnVelkConnectionID()");
    EXPECT_EQ(first.open(mine).field(0).toInt(), all.first);
    EXPECT_EQ(second.open(mine).field(0).toInt(), one.first);
}

// The summary through its menu item, as a clerk runs it: rate 2, "Specific", an HMO's code in
// lower case, a section head; the two procedures go out in order with the code, the viewer lists
// the HMO's accounts with 2 % interest and comes to what their lines add up to; the dialog stays
// and prints again by patient's name.
TEST_F(UnpaidBillsTest, TheSummaryOfAnHMOComesToWhatItsLinesAddUpTo)
{
    const QString hmo = anHMO();
    const QString name = companyName(hmo);
    const auto owed = owedBy(QStringLiteral("T.AccountNum = '%1'").arg(hmo));
    ASSERT_GT(owed.first, 0);
    Seen byDischarge, byName;
    QStringList sentFirst;
    whileDialog<Summary>(QStringLiteral("mnuSOAAll"), QStringLiteral("frmSummaryOfUnpaidBills"), [&](Summary& d) {
        auto* rate = d.control<QLineEdit>(QStringLiteral("txtRate"));
        EXPECT_EQ(rate->text(), "0");
        typeAndLeave(rate, QStringLiteral("2"));
        click(d.control<QRadioButton>(QStringLiteral("optOption"), 1));
        auto* code = d.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        EXPECT_EQ(QApplication::focusWidget(), code);
        typeAndLeave(code, hmo.toLower());
        EXPECT_EQ(code->text(), hmo);
        EXPECT_EQ(d.control<QLineEdit>(QStringLiteral("txtAccount"), 1)->text(), name);
        typeAndLeave(d.control<QLineEdit>(QStringLiteral("txtCollector"), 0), QStringLiteral("SH01"));
        recorder->clear();
        watchViewer(byDischarge);
        click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
        sentFirst = sent();
        EXPECT_TRUE(d.isLoaded());
        click(d.control<QRadioButton>(QStringLiteral("optSorting"), 1));
        watchViewer(byName);
        click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
        click(d.control<QPushButton>(QStringLiteral("optOptions"), 1));
    });
    const QStringList calls = sentFirst.filter(QRegularExpression(QStringLiteral("sp_Velk_(GetAccountName|RepUnpaidBills)")));
    EXPECT_EQ(calls, QStringList({QStringLiteral("Billing..sp_Velk_GetAccountName '%1'").arg(hmo),
                                  QStringLiteral("Billing..sp_Velk_RepUnpaidBills '%1', 'A'").arg(hmo)}));
    ASSERT_EQ(byDischarge.shown, 1);
    ASSERT_EQ(byName.shown, 1);
    EXPECT_EQ(byDischarge.file, "UnpaidBills.rpt");
    EXPECT_EQ(byName.file, "UnpaidBills_SortedByPxName.rpt");
    EXPECT_EQ(byDischarge.caption, "Summary of Unpaid Bills");
    ASSERT_EQ(byDischarge.values.size(), 7);
    EXPECT_EQ(byDischarge.values[2], name.toUpper());
    EXPECT_EQ(byDischarge.values[5], "0.02");
    EXPECT_TRUE(byDischarge.text.contains(QStringLiteral("Interest at 2.00%"))) << byDischarge.text.toStdString();
    EXPECT_TRUE(byDischarge.text.contains(owed.second)) << owed.second.toStdString() << "\n" << byDischarge.text.toStdString();
    EXPECT_TRUE(byDischarge.text.contains(QStringLiteral("%1 admission").arg(owed.first)));
    EXPECT_TRUE(byName.text.contains(owed.second));
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

// A code typed under "Specific", then "All" chosen: the code stays in the box but both
// procedures get the empty code, so the report covers every account as the user asked.
TEST_F(UnpaidBillsTest, UnderAllACodeLeftInTheBoxDoesNotNarrowTheReport)
{
    const QString hmo = anHMO();
    whileDialog<Summary>(QStringLiteral("mnuUnpaidNoNegative"), QStringLiteral("frmSummaryOfUnpaidBills"), [&](Summary& d) {
        click(d.control<QRadioButton>(QStringLiteral("optOption"), 1));
        typeAndLeave(d.control<QLineEdit>(QStringLiteral("txtAccount"), 0), hmo);
        click(d.control<QRadioButton>(QStringLiteral("optOption"), 0));
        EXPECT_EQ(d.control<QLineEdit>(QStringLiteral("txtAccount"), 0)->text(), hmo);
        EXPECT_FALSE(d.control<QLineEdit>(QStringLiteral("txtAccount"), 0)->isEnabled());
        recorder->clear();
        Seen seen;
        watchViewer(seen);
        click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
        EXPECT_EQ(seen.file, "UnpaidBills_NoNegativeAmounts.rpt");
        d.unload();
    });
    EXPECT_EQ(sent().filter(QRegularExpression(QStringLiteral("sp_Velk_(GetAccountName|RepUnpaidBills)"))),
              QStringList({QStringLiteral("Billing..sp_Velk_GetAccountName ''"), QStringLiteral("Billing..sp_Velk_RepUnpaidBills '', 'A'")}));
    auto* workstation = dynamic_cast<server::EmbeddedConnection*>(user.SQLCONNECTION());
    ASSERT_TRUE(workstation);
    EXPECT_EQ(prepared(workstation->connectionId()), owedBy(QStringLiteral("1 = 1")));
}

// Unknown codes: the company and class messages under their options, a numeric code taken as
// typed, nothing checked under "All"; Enter on an option does not move the focus.
TEST_F(UnpaidBillsTest, TheCodeIsCheckedByTheChosenOption)
{
    struct Case {
        int option;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {{1, "NOSUCH", "Account Code does not exist..."},
                          {2, "NOSUCH", "Business Code does not exist..."},
                          {1, "1234", nullptr},
                          {2, "1234", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        desktop.boxes.shown.clear();
        auto& d = ui::form<Summary>();
        d.PatientType = QStringLiteral("A");
        d.setReportType(QStringLiteral("C"));
        d.showModeless();
        activate(&d);
        // The code box is enabled from the start; "Business Class" leaves it so.
        click(d.control<QRadioButton>(QStringLiteral("optOption"), c.option));
        auto* code = d.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        typeAndLeave(code, QLatin1String(c.typed));
        if (c.message) {
            ASSERT_EQ(desktop.boxes.shown.size(), 1u) << desktop.boxes.texts().join(" / ").toStdString();
            EXPECT_EQ(desktop.boxes.last().text, QLatin1String(c.message));
            EXPECT_EQ(QApplication::focusWidget(), code);
        } else {
            EXPECT_TRUE(desktop.boxes.shown.empty());
            EXPECT_EQ(code->text(), QLatin1String(c.typed));
        }
        d.unload();
    }
    auto& d = ui::form<Summary>();
    d.setReportType(QStringLiteral("C"));
    d.showModeless();
    activate(&d);
    auto* all = d.control<QRadioButton>(QStringLiteral("optOption"), 0);
    all->setFocus(Qt::TabFocusReason);
    QTest::keyClick(all, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), all);
}

// The bills of a period through its menu item: "Specific" at the start; a company's report reads
// the head and the name and sends eight values; "All" empties the boxes and sends three.
TEST_F(UnpaidBillsTest, TheBillsOfAPeriodThroughTheMenu)
{
    const QString hmo = anHMO();
    using Dialog = accounts::frmUnpaidBills_byPeriod;
    Seen company, all;
    whileDialog<Dialog>(QStringLiteral("mnuUnpaidBillsbyPeriod"), QStringLiteral("frmUnpaidBills_byPeriod"), [&](Dialog& d) {
        EXPECT_TRUE(d.control<QRadioButton>(QStringLiteral("optOption"), 1)->isChecked());
        EXPECT_EQ(d.control<QLabel>(QStringLiteral("lblTitle"))->text(), "Statement of Accounts");
        d.control<QDateEdit>(QStringLiteral("dtpBeginningDate"))->setDate(QDate(2000, 1, 1));
        typeAndLeave(d.control<QLineEdit>(QStringLiteral("txtAccount"), 0), hmo);
        recorder->clear();
        watchViewer(company);
        click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
        EXPECT_EQ(sent().filter(QStringLiteral("sp_VELK_GetHeadInfo"), Qt::CaseInsensitive).size(), 1);
        click(d.control<QRadioButton>(QStringLiteral("optOption"), 0));
        EXPECT_TRUE(d.control<QLineEdit>(QStringLiteral("txtAccount"), 0)->text().isEmpty());
        EXPECT_TRUE(d.control<QLineEdit>(QStringLiteral("txtAccount"), 1)->text().isEmpty());
        watchViewer(all);
        click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
        EXPECT_TRUE(d.isLoaded());
        d.unload();
    });
    ASSERT_EQ(company.shown, 1);
    EXPECT_EQ(company.file, "UnpaidBills_byPeriod.rpt");
    EXPECT_EQ(company.values.size(), 8);
    EXPECT_EQ(company.values[4], companyName(hmo).toUpper());
    EXPECT_EQ(company.caption, "TALMERON");
    const auto owed = owedBy(QStringLiteral("T.AccountNum = '%1' And V.DcrDate >= '2000-01-01' And V.DcrDate < '2026-12-11'").arg(hmo));
    EXPECT_TRUE(company.text.contains(owed.second)) << owed.second.toStdString() << "\n" << company.text.toStdString();
    ASSERT_EQ(all.shown, 1);
    EXPECT_EQ(all.file, "UnpaidBills_CompanySummary.rpt");
    EXPECT_EQ(all.values.size(), 3);
    EXPECT_EQ(all.caption, "Unpaid Bills by Period");
}

// The monthly summary: its title from the menu, its pickers shown by the opener, 0 for an empty
// number box; it closes before the viewer, and Escape does not close it.
TEST_F(UnpaidBillsTest, TheMonthlySummaryTakesItsTitleAndNumber)
{
    using Dialog = accounts::frmMonthlySummaryOfAR;
    Seen seen;
    bool closedFirst = false;
    whileDialog<Dialog>(QStringLiteral("mnuMonthlySummaryOfUnpaidBills"), QStringLiteral("frmMonthlySummaryOfAR"), [&](Dialog& d) {
        EXPECT_EQ(d.control<QLabel>(QStringLiteral("lblTitle"))->text(), "Monthly Summary of AR");
        EXPECT_EQ(d.control<QLabel>(QStringLiteral("lblSTitle"))->text(), "Monthly Summary of AR");
        EXPECT_TRUE(d.control<QWidget>(QStringLiteral("dtpPeriod"), 0)->isVisible());
        activate(&d);
        QTest::keyClick(d.control<QLineEdit>(QStringLiteral("txtPhilhealth")), Qt::Key_Escape);
        EXPECT_TRUE(d.isLoaded());
        d.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2000, 1, 1));
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
            closedFirst = !d.isLoaded();
            ++seen.shown;
            seen.values = values(*static_cast<frmReportViewervbModal&>(w).shownReport());
            seen.caption = w.windowTitle();
        });
        click(d.control<QPushButton>(QStringLiteral("cmdOptions"), 0));
    });
    ASSERT_EQ(seen.shown, 1);
    EXPECT_TRUE(closedFirst);
    ASSERT_EQ(seen.values.size(), 5);
    EXPECT_EQ(seen.values[0], "01/01/2000");
    EXPECT_EQ(seen.values[3], "0");
    EXPECT_EQ(seen.caption, "Monthly Summary of Charges");
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

} // namespace
