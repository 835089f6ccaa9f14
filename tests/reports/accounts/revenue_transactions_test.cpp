// The transaction report by revenue: scope and layout to the file and its values, and the
// dialog: what OK sends at once, the scope options clearing the rows they leave, a numeric
// company code taken as typed, an unknown class told and held, and the report on the demo.
#include "accounts_fixture.h"
#include "controls/date_picker.h"
#include "reports/accounts/revenue_transactions.h"
#include <QPushButton>

using accounts::frmTransactionReport;

namespace {

QStringList revenueValueTexts(const std::vector<db::Value>& values)
{
    QStringList out;
    for (const db::Value& v : values)
        out << v.toString();
    return out;
}

// Scope x class summary: only the main file follows the summary box; the flag follows the
// scope; the box texts go as they stand, untrimmed; the subreport takes the same scope.
TEST(RevenueTransactionTable, ScopeAndSummaryGiveTheFileAndTheValues)
{
    struct Case {
        bool selfPay, summary;
        const char *company, *klass, *companyName, *className;
        const char* file;
    };
    const Case cases[] = {
        {false, false, "", "", "", "", "TransactionReportbyRevenue.rpt"},
        {true, false, "", "", "", "", "TransactionReportbyRevenue.rpt"},
        {false, true, "C001 ", "", "Korvane Corp", "", "TransactionReportbyRevenue_Summary.rpt"},
        {false, false, "", "EMP", "", "HOSPITAL EMPLOYEES", "TransactionReportbyRevenue.rpt"},
        {true, true, "", "", "", "", "TransactionReportbyRevenue_Summary.rpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(c.selfPay ? " self-pay" : "") + c.company + c.klass);
        accounts::RevenueTransactionChoices in;
        in.begin = QDate(2025, 12, 20);
        in.end = QDate(2026, 1, 5);
        in.address = QStringLiteral("Addr");
        in.selfPay = c.selfPay;
        in.companyCode = QLatin1String(c.company);
        in.classCode = QLatin1String(c.klass);
        in.companyName = QLatin1String(c.companyName);
        in.className = QLatin1String(c.className);
        in.classSummary = c.summary;
        const app::DialogReport r = accounts::revenueTransactionReport(in);
        const QString flag = c.selfPay ? QStringLiteral("Y") : QStringLiteral("N");
        EXPECT_EQ(r.file, QLatin1String(c.file));
        EXPECT_EQ(revenueValueTexts(r.values), (QStringList{"12/20/2025", "01/05/2026", "Addr", flag, c.company, c.klass, c.companyName, c.className}));
        ASSERT_EQ(r.subreports.size(), 1u);
        EXPECT_EQ(r.subreports[0].name, QStringLiteral("Summary"));
        EXPECT_EQ(revenueValueTexts(r.subreports[0].values), (QStringList{"12/20/2025", "01/05/2026", flag, c.company, c.klass}));
        EXPECT_EQ(r.caption, QStringLiteral("Transaction Report"));
        EXPECT_FALSE(r.groupTree);
        EXPECT_TRUE(r.closesDialog);
        EXPECT_FALSE(r.offerExport);
    }
}

class RevenueTransactionTest : public accountstest::AccountsReportTest {
protected:
    void open(const std::function<void(frmTransactionReport&)>& inside)
    {
        whileDialog<frmTransactionReport>(QStringLiteral("mnuTransaction"), QStringLiteral("frmTransactionReport"), inside);
    }
    static QLineEdit* box(frmTransactionReport& d, const char* name, int i) { return d.control<QLineEdit>(QLatin1String(name), i); }
    static QRadioButton* option(frmTransactionReport& d, int i) { return d.control<QRadioButton>(QStringLiteral("optOption"), i); }
};

// OK at once: "Company" is chosen though its boxes are disabled, so the flag is "N" with four
// empty texts; the dates are the log-in date; the dialog is gone when the viewer shows.
TEST_F(RevenueTransactionTest, OkAtOnceSendsCompanyScopeWithEmptyBoxes)
{
    Seen seen;
    watchViewer(seen);
    open([&](frmTransactionReport& d) {
        EXPECT_TRUE(option(d, 1)->isChecked());
        for (const char* name : {"txtAccount", "txtClass"})
            EXPECT_FALSE(box(d, name, 0)->isEnabled()) << name;
        EXPECT_FALSE(d.control<QWidget>(QStringLiteral("cmdFind"))->isEnabled());
        EXPECT_FALSE(d.control<QWidget>(QStringLiteral("cmdClass"))->isEnabled());
        EXPECT_EQ(d.control<controls::DatePicker>(QStringLiteral("dtpEndingDate"))->maximumDate(), QDate(2026, 12, 10));
        d.control<controls::DatePicker>(QStringLiteral("dtpBeginningDate"))->setDate(QDate(2020, 1, 1));
        click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
        EXPECT_FALSE(d.isLoaded());
    });
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, QStringLiteral("TransactionReportbyRevenue.rpt"));
    EXPECT_EQ(seen.values.mid(0, 8),
              (QStringList{"01/01/2020", "12/10/2026", ModVELK::HospitalInfo.Address1, "N", "", "", "", ""}));
    EXPECT_EQ(seen.caption, QStringLiteral("Transaction Report"));
    EXPECT_FALSE(seen.groupTree);
    // Every company account's lines, by code, with the summary by code beneath.
    EXPECT_TRUE(seen.text.contains(QStringLiteral("TRANSACTION REPORT BY REVENUE")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("SUMMARY BY REVENUE")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Grand total:")));
    EXPECT_TRUE(desktop.boxes.shown.empty()); // no export question
}

// Each option enables its own row and clears the rows it leaves; Self-Pay clears both and
// sends "Y"; a numeric company code is taken as typed and the name box keeps what it held.
TEST_F(RevenueTransactionTest, TheScopeOptionsClearTheRowsTheyLeave)
{
    const QString klass = scalarText(QStringLiteral("Select min(Code) From Build_File..tbCoBusinessClass"));
    const QString className = scalarText(QStringLiteral("Select BusinessClass From Build_File..tbCoBusinessClass Where Code = '%1'").arg(klass));
    const QString company = someCompany();
    Seen seen;
    watchViewer(seen);
    open([&](frmTransactionReport& d) {
        click(option(d, 2));
        EXPECT_TRUE(box(d, "txtClass", 0)->hasFocus());
        EXPECT_FALSE(box(d, "txtAccount", 0)->isEnabled());
        typeAndLeave(box(d, "txtClass", 0), QStringLiteral("NOSUCHCLASS"));
        EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Account Code does not exist...")});
        EXPECT_TRUE(box(d, "txtClass", 0)->hasFocus());
        EXPECT_TRUE(box(d, "txtClass", 0)->text().isEmpty());
        desktop.boxes.shown.clear();
        typeAndLeave(box(d, "txtClass", 0), klass.toLower());
        EXPECT_TRUE(desktop.boxes.shown.empty());
        EXPECT_EQ(box(d, "txtClass", 0)->text(), klass);
        EXPECT_EQ(box(d, "txtClass", 1)->text(), className);

        // Back to Company: the class row is left, so it is cleared.
        click(option(d, 1));
        EXPECT_TRUE(box(d, "txtClass", 0)->text().isEmpty());
        EXPECT_TRUE(box(d, "txtClass", 1)->text().isEmpty());
        EXPECT_FALSE(d.control<QWidget>(QStringLiteral("cmdClass"))->isEnabled());
        EXPECT_TRUE(box(d, "txtAccount", 0)->hasFocus());
        typeAndLeave(box(d, "txtAccount", 0), company);
        EXPECT_EQ(box(d, "txtAccount", 1)->text(), companyName(company));
        // Digits only: taken as typed, the name stays as it was.
        typeAndLeave(box(d, "txtAccount", 0), QStringLiteral("12345"));
        EXPECT_TRUE(desktop.boxes.shown.empty());
        EXPECT_EQ(box(d, "txtAccount", 0)->text(), QStringLiteral("12345"));
        EXPECT_EQ(box(d, "txtAccount", 1)->text(), companyName(company));

        click(option(d, 0));
        for (const char* name : {"txtAccount", "txtClass"})
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(box(d, name, i)->text().isEmpty()) << name << i;
        EXPECT_FALSE(d.control<QWidget>(QStringLiteral("cmdFind"))->isEnabled());
        EXPECT_FALSE(d.control<QWidget>(QStringLiteral("cmdClass"))->isEnabled());
        d.control<controls::DatePicker>(QStringLiteral("dtpBeginningDate"))->setDate(QDate(2020, 1, 1));
        d.control<QCheckBox>(QStringLiteral("chkClassSum"))->setChecked(true);
        click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
    });
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, QStringLiteral("TransactionReportbyRevenue_Summary.rpt"));
    EXPECT_EQ(seen.values.value(3), QStringLiteral("Y"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("SELF-PAY ACCOUNTS")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Total PERSONAL:")));
}

// The report adds up what the chosen company's lines of the period come to, code by code.
TEST_F(RevenueTransactionTest, ACompanysReportAddsUpItsLines)
{
    const QString company = scalarText(QStringLiteral("Select top 1 AccountNum From Billing..vwVelkAccountTransactionLines "
                                                      "Where Personal = 0 Group By AccountNum Order By count(*) Desc, AccountNum"));
    const db::Currency net = db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkAccountTransactionLines "
                                                      "Where AccountNum = '%1' And TransDate >= '2020-01-01' And TransDate < '2026-12-11'").arg(company))
                                 .toCurrency();
    Seen seen;
    watchViewer(seen);
    open([&](frmTransactionReport& d) {
        d.control<controls::DatePicker>(QStringLiteral("dtpBeginningDate"))->setDate(QDate(2020, 1, 1));
        click(option(d, 1));
        typeAndLeave(box(d, "txtAccount", 0), company);
        click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
    });
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.values.value(4), company);
    EXPECT_EQ(seen.values.value(6), companyName(company));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Company: ") + companyName(company)));
    EXPECT_TRUE(seen.text.contains(net.grouped())) << net.grouped().toStdString();
}

} // namespace
