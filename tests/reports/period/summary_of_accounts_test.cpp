// The Summary of Accounts: the files, statements and values of each cut-off type and scope, the
// remark kept per report date, the server's work rows summed from the lines, and the dialog's
// layout and run.
#include "../../app/report_fixture.h"
#include "app/commands.h"
#include "app/report_viewers.h"
#include "platform/suite/billing.h"
#include "reports/period/aging.h"
#include "reports/period/register_commands.h"
#include "reports/period/summary_of_accounts.h"
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using period::frmAging;
using period::SummaryCutOff;
using period::SummaryOfAccountsChoices;

namespace {

// Turns each value into text in its order, so a list of report values can be compared whole with a
// QStringList. An extra, missing or misplaced value then fails the comparison, while the type a
// value is held in plays no part.
QStringList summaryTexts(const std::vector<db::Value>& values)
{
    QStringList t;
    for (const db::Value& v : values)
        t << v.toString();
    return t;
}

// Cut-off type × scope: the file, the statements in order (the remark only when one is typed, the
// work rows only for "Payment"), the report's values and the subreport's.
TEST(SummaryOfAccountsTest, EachCutOffAndScopeChooseTheFileStatementsAndValues)
{
    // One row of the table: three choices made in the dialog, then everything the run must answer.
    // The remark is held as typed, with a single quote. The lists are compared whole, so an empty
    // statements list means that nothing may be sent.
    struct Case {
        SummaryCutOff cutOff;
        bool company;
        const char* remark;
        const char* file;
        QStringList statements, values, balance;
    };
    // The quote in O'HARA is doubled because the remark travels inside an SQL literal; sent as
    // typed, it would end the literal early.
    const QString save = QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '03/05/2026', 'PAID BY O''HARA'");
    // The date goes twice: plain as the report date, and with 23:59:59.99 so that lines posted
    // during that day still count. The company and the user whose rows are filled follow.
    const QString dump = QStringLiteral(
        "Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '03/05/2026', '03/05/2026 23:59:59.99', 'C001', 'E07'");
    // For all companies the same procedure is called with an empty account code, not with that
    // argument left out.
    const QString dumpAll = QStringLiteral(
        "Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '03/05/2026', '03/05/2026 23:59:59.99', '', 'E07'");
    // No company code stands among these values, and they are the same for both scopes. Under
    // "Payment" the company narrows the result through the work-row statement alone.
    const QStringList payment = {"Korvane", "Addr", "03/05/2026", "CRUZ, ANA", "E07", "03/05/2026 23:59:59.99"};
    const QStringList paymentBalance = {"03/05/2026", "E07", "03/05/2026 23:59:59.99"};
    // These reports have no work rows to narrow, so the company code is itself a value, the third
    // one, and it is empty when all companies are wanted.
    const auto fromLines = [](const char* code) {
        return QStringList{"03/05/2026", "03/05/2026 23:59:59.99", code, "Korvane", "Addr", "03/05/2026", "CRUZ, ANA"};
    };
    // The subreport takes the same first three values as its main report. If the two lists drifted
    // apart, the balance would cover another period or company than the lines above it.
    const auto balance = [](const char* code) {
        return QStringList{"03/05/2026", "03/05/2026 23:59:59.99", code, "03/05/2026"};
    };
    // "Payment" keeps one file for both scopes. The other two cut-offs have a file each for one
    // company but share SummaryOfAccounts.rpt for all. Where both statements are due, the remark
    // goes before the work rows.
    const Case cases[] = {
        {SummaryCutOff::Payment, true, "PAID BY O'HARA", "SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt", {save, dump},
         payment, paymentBalance},
        {SummaryCutOff::Payment, false, "", "SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt", {dumpAll}, payment,
         paymentBalance},
        {SummaryCutOff::Transaction, true, "PAID BY O'HARA", "SummaryOfAccountsCompany.rpt", {save}, fromLines("C001"),
         balance("C001")},
        {SummaryCutOff::None, true, "", "SummaryOfAccountsCompanyPFPayment.rpt", {}, fromLines("C001"), balance("C001")},
        {SummaryCutOff::None, false, "", "SummaryOfAccounts.rpt", {}, fromLines(""), balance("")},
        {SummaryCutOff::Transaction, false, "PAID BY O'HARA", "SummaryOfAccounts.rpt", {save}, fromLines(""), balance("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SummaryOfAccountsChoices choices;
        choices.reportDate = QDate(2026, 3, 5);
        choices.cutOff = c.cutOff;
        choices.company = c.company;
        // The code is given with blanks around it while 'C001' is expected, so the run has to trim
        // it; with the blanks left in, the third argument would be ' C001 '.
        choices.companyCode = c.company ? QStringLiteral(" C001 ") : QString();
        choices.remarks = QLatin1String(c.remark);
        choices.site = QStringLiteral("DEMO");
        choices.hospitalName = QStringLiteral("Korvane");
        choices.address = QStringLiteral("Addr");
        choices.userCode = QStringLiteral("E07");
        choices.userName = QStringLiteral("CRUZ, ANA");
        const period::SummaryOfAccountsRun run = period::summaryOfAccountsRun(choices);
        EXPECT_EQ(run.file, c.file);
        EXPECT_EQ(run.statements, c.statements);
        EXPECT_EQ(summaryTexts(run.values), c.values);
        EXPECT_EQ(summaryTexts(run.balanceValues), c.balance);
        EXPECT_EQ(run.caption, "Summary of Accounts");
        EXPECT_FALSE(run.asksExport);
        // Nothing but the site changes between the two calls, so the export question is shown to
        // hang on the site and not on the cut-off, scope or remark.
        choices.site = QStringLiteral("KTV");
        EXPECT_TRUE(period::summaryOfAccountsRun(choices).asksExport);
    }
    // The column is converted to mm/dd/yyyy text before it is compared, so a remark stored with a
    // time of day is still found by its date.
    EXPECT_EQ(period::summaryRemarksRead(QDate(2026, 3, 5)),
              "Select Remarks from Billing..tbVelkSummaryOfAccounts_Remarks where convert(varchar(10),ReportDate,101) =  '03/05/2026' ");
}

class SummaryOfAccountsDbTest : public reporttest::ReportOutputTest {
protected:
    // Sets up what the menu command needs before it can run: a billing object on the user's
    // connection, the site name that brings the export question, and a command table emptied first
    // so that no earlier registration remains. The fixed clock keeps the dates independent of the
    // day the test runs.
    SummaryOfAccountsDbTest()
    {
        billing.clsSearch.setConnection(user.SQLCONNECTION());
        ModVELK::Billing = &billing;
        ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
        app::commands::clear();
        period::registerCommands();
        desktop.clock.set(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)));
    }
    // The command table outlives a single test, so it is emptied here as well and the next fixture
    // starts without these commands.
    ~SummaryOfAccountsDbTest() override { app::commands::clear(); }

    QString scalarText(const QString& sql) { return db.scalar(sql).toString(); }
    db::Currency money(const QString& sql) { return db.scalar(sql).toCurrency(); }
    void exec(const QString& sql) { db.connection().execute(sql); }

    // ModVELK::Billing points at this member, so the fixture owns it and it has to live as long as
    // a dialog may use it.
    suite::clsBilling billing;
};

// The remark: one per day, a second save replaces it whatever time the date carries.
TEST_F(SummaryOfAccountsDbTest, TheServerKeepsOneRemarkPerDayAndSumsTheWorkRowsFromTheLines)
{
    exec(QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '03/05/2026', 'FIRST'"));
    exec(QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '3/5/2026 10:15:00 AM', 'SECOND'"));
    // The range is half open, from midnight to the next midnight, so a second row saved at 10:15
    // would be counted too and give 2.
    EXPECT_EQ(scalarText(QStringLiteral("Select count(*) From Billing..tbVelkSummaryOfAccounts_Remarks "
                                        "Where ReportDate >= '2026-03-05' And ReportDate < '2026-03-06'")), "1");
    EXPECT_EQ(scalarText(period::summaryRemarksRead(QDate(2026, 3, 5))), "SECOND");
    EXPECT_THROW(exec(QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '', 'X'")), db::Error);

    // The work rows of a day: beginning balance, the day's charges and payments, the balance at
    // its end, each as the lines say; the buckets share the balance out; other users keep theirs.
    const QString day = scalarText(QStringLiteral(
        "Select top 1 convert(varchar(10), TransDate, 101) From Billing..vwVelkCompanyStatementLines Where Credits > 0 "
        "Group By convert(varchar(10), TransDate, 101) Order By count(*) desc"));
    ASSERT_FALSE(day.isEmpty());
    // A row of another user, planted before the runs and counted after them, shows that a refill
    // clears the caller's rows alone.
    exec(QStringLiteral("Insert Into Billing..tbVelkSummaryOfAccountsBalance (UserID, ReportDate, AccountNum) Values ('OTHER', '2026-01-01', 'X')"));
    // Filled twice on purpose: the second run must replace the first one's rows. If it added to
    // them, each sum below would come out double.
    for (int run = 0; run < 2; ++run)
        exec(QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '%1', '%1 23:59:59.99', '', 'DEMO'").arg(day));
    // Midnight after the day serves as an excluded upper bound, which takes in the whole day
    // without depending on the fraction of its last second.
    const QString next = QStringLiteral("dateadd(day, 1, convert(datetime, '%1', 101))").arg(day);
    // The admissions discharged by the day: a patient still in the house is aged by no bucket.
    const QString lines = QStringLiteral("From Billing..vwVelkCompanyStatementLines Where DcrDate < %1 And TransDate < %1").arg(next);
    const QString rows = QStringLiteral("From Billing..tbVelkSummaryOfAccountsBalance Where UserID = 'DEMO'");
    EXPECT_EQ(money("Select sum(Balance) " + rows), money("Select sum(SignedAmount) " + lines));
    // The day's payments are the lines of the paying codes (a discount or a moved charge is none).
    EXPECT_EQ(money("Select sum(Payments) " + rows),
              money("Select sum(-SignedAmount) " + lines +
                    QStringLiteral(" And TransDate >= convert(datetime, '%1', 101) And RevenueID In ('PY', 'CP', 'FP', 'DP', 'SD', 'SF')")
                        .arg(day)));
    // Without this, a day with no payments would let the comparison above pass as zero against
    // zero.
    EXPECT_FALSE(money("Select sum(Payments) " + rows).isZero());
    // The balance has to follow from the other three columns: a beginning balance of 1,000,
    // charges of 200 and payments of 300 must leave 900, and the difference summed here is then
    // zero.
    EXPECT_EQ(money("Select sum(BeginBalance + Charges - Payments - Balance) " + rows), db::Currency());
    EXPECT_EQ(money("Select sum(Bucket1 + Bucket2 + Bucket3 + Bucket4 + Bucket5 - Balance) " + rows), db::Currency());
    EXPECT_EQ(scalarText("Select count(*) " + rows + " And AccountNum = '' "), "1");
    EXPECT_EQ(scalarText(QStringLiteral("Select count(*) From Billing..tbVelkSummaryOfAccountsBalance Where UserID = 'OTHER'")), "1");
    // One company: its rows alone.
    const QString company = scalarText("Select top 1 AccountNum " + rows + " And AccountNum <> '' Order By Balance desc");
    exec(QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '%1', '%1 23:59:59.99', '%2', 'DEMO'").arg(day, company));
    // A count of 1 also shows that the rows of the earlier run for all companies are gone, not
    // merely that the company's own row was written.
    EXPECT_EQ(scalarText("Select count(*) " + rows), "1");
    EXPECT_EQ(money("Select sum(Balance) " + rows),
              money("Select sum(SignedAmount) " + lines + QStringLiteral(" And AccountNum = '%1'").arg(company)));
}

// The fiscal breakdown: without the cut-off, payments posted after the day count too.
TEST_F(SummaryOfAccountsDbTest, TheFiscalBreakdownCountsLaterPaymentsOnlyWithoutTheCutOff)
{
    const QString asOf = QStringLiteral("06/30/2025");
    const QString next = QStringLiteral("'2025-07-01'");
    const QString rows = QStringLiteral("From Billing..tbVelkARSummaryReport Where UserID = 'DEMO'");
    // The last argument is the cut-off flag: with 1, a line counts if both its aging date and its
    // posting date fall before July 1.
    exec(QStringLiteral("Billing..VELK_GenerateARSummaryReport '%1', 'DEMO', 1").arg(asOf));
    EXPECT_EQ(money("Select sum(Balance) " + rows),
              money(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkCompanyStatementLines Where AgingDate < %1 And TransDate < %1").arg(next)));
    EXPECT_EQ(money("Select sum(HospitalBill + DoctorsFees - Balance) " + rows), db::Currency());
    EXPECT_EQ(money("Select sum(Bucket1 + Bucket2 + Bucket3 + Bucket4 + Bucket5 - Balance) " + rows), db::Currency());
    // With 0, later lines count too, but only those that lower the balance. A bill of 1,000 aged
    // in June with 300 paid on July 5 stands at 1,000 under flag 1 and at 700 under flag 0; a
    // charge posted in July stays out of both.
    exec(QStringLiteral("Billing..VELK_GenerateARSummaryReport '%1', 'DEMO', 0").arg(asOf));
    EXPECT_EQ(money("Select sum(Balance) " + rows),
              money(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkCompanyStatementLines Where AgingDate < %1 "
                                   "And (TransDate < %1 Or SignedAmount < 0)").arg(next)));
    EXPECT_EQ(scalarText("Select min(CutOff) " + rows), "0");
    // The flag is either 0 or 1 and the user may not be blank, since the rows are kept per user;
    // both calls are refused with an error.
    EXPECT_THROW(exec(QStringLiteral("Billing..VELK_GenerateARSummaryReport '%1', 'DEMO', 2").arg(asOf)), db::Error);
    EXPECT_THROW(exec(QStringLiteral("Billing..VELK_GenerateARSummaryReport '%1', '', 1").arg(asOf)), db::Error);
}

// The dialog: the layout of one report date under the title the opener set first; the remark of
// the date follows the picker (a date without one empties the box); OK "Payment" saves the remark
// with the work rows, closes, asks to export at KTV and shows the report with its subreport.
TEST_F(SummaryOfAccountsDbTest, TheDialogShowsTheRemarkOfTheDateAndRunsThePaymentSummary)
{
    exec(QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '12/01/2026', 'COLLECTED FROM THE HMO'"));
    // The checks sit in a callback that runs while the dialog is open. If the command opened no
    // dialog they would be skipped unnoticed, so this flag is asserted afterwards.
    bool ran = false;
    desktop.windows.whileModal(QStringLiteral("frmAging"), [&](QWidget& w) {
        ran = true;
        auto& f = static_cast<frmAging&>(w);
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblTitle"))->text(), "SUMMARY OF ACCOUNTS");
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label1"), 1)->text(), "REPORT DATE");
        for (const char* hidden : {"chkNewFormat", "chkWithPF", "chkWithCutoff", "chkWAdd", "optOption_0", "optOption_2",
                                   "cmdClass", "txtClass_0", "dtpPeriod_0", "Label1_0"})
            EXPECT_FALSE(f.control<QWidget>(QLatin1String(hidden))->isVisible()) << hidden;
        // Qt reports a widget as visible only while its window is on the screen. This loop
        // therefore also gives the one above its meaning: the hidden controls are hidden in a
        // window that is really shown.
        for (const char* shown : {"optOption_1", "txtAccount_0", "cmdFind", "fraRemarks", "fraCutOffType", "dtpPeriod_1"})
            EXPECT_TRUE(f.control<QWidget>(QLatin1String(shown))->isVisible()) << shown;
        EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optNone"))->isChecked());
        auto* remarks = f.control<QLineEdit>(QStringLiteral("txtRemarks"));
        auto* date = f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1);
        EXPECT_EQ(remarks->text(), "");
        date->setDate(QDate(2026, 12, 1));
        EXPECT_EQ(remarks->text(), "COLLECTED FROM THE HMO");
        // Another date without a remark: the box empties, so the remark is not copied to it.
        date->setDate(QDate(2026, 12, 2));
        EXPECT_EQ(remarks->text(), "");
        // The date is set before the remark is typed because a change of date reloads the box; in
        // the other order the typed text would be overwritten by the stored one.
        date->setDate(QDate(2026, 12, 1));
        remarks->setText(QStringLiteral("COLLECTED, SEE O'HARA"));
        f.control<QRadioButton>(QStringLiteral("optPayment"))->setChecked(true);
        // Drops the statements sent while the dialog opened and the dates changed, so that what is
        // read after the run comes from here on.
        recorder->clear();
        // The answer and the viewer's callback are both prepared before the click, because the
        // question and the modal viewer come up inside that call.
        desktop.boxes.answer(ui::Answer::No);
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& v) {
            auto& viewer = static_cast<frmReportViewervbModal&>(v);
            EXPECT_EQ(viewer.windowTitle(), "Summary of Accounts");
            EXPECT_FALSE(viewer.ShowGroupTree);
            EXPECT_EQ(viewer.shownReport()->name(), "SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt");
            const QString text = reporttest::allText(*viewer.preview()->document());
            EXPECT_TRUE(text.contains(QStringLiteral("Remarks: COLLECTED, SEE O'HARA"))) << text.right(800).toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("BALANCE AS OF 12/01/2026")));
            // The end of the day is what the lines are read up to, not what the heading says.
            EXPECT_FALSE(text.contains(QStringLiteral("23:59:59.99")));
            // The dialog is already gone when the viewer shows, so nothing in this inner callback
            // may touch f.
            EXPECT_FALSE(ui::loadedForm<frmAging>());
        });
        // Index 0 is the OK button: the whole run, from saving the remark to showing the report,
        // takes place within this call.
        f.optOptions_Click(0);
    });
    app::commands::run(QStringLiteral("mnuSummaryofAccts"));
    ASSERT_TRUE(ran);
    const QStringList statements = sent();
    ASSERT_GE(statements.size(), 2);
    EXPECT_TRUE(statements.contains(
        QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '12/01/2026', 'COLLECTED, SEE O''HARA'")));
    EXPECT_TRUE(statements.contains(QStringLiteral(
        "Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '12/01/2026', '12/01/2026 23:59:59.99', '', 'DEMO'")));
    // Exactly one box may appear in a good run, the export question; an error message would make
    // it two.
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");
    EXPECT_EQ(scalarText(period::summaryRemarksRead(QDate(2026, 12, 1))), "COLLECTED, SEE O'HARA");

    // A failing fill keeps no remark behind and leaves the dialog open with one plain message.
    desktop.boxes.shown.clear();
    // With its table gone, the work-row statement fails after the remark was already sent. The
    // remark must then be undone with it, which the count at the end confirms.
    exec(QStringLiteral("Drop Table Billing..tbVelkSummaryOfAccountsBalance"));
    desktop.windows.whileModal(QStringLiteral("frmAging"), [&](QWidget& w) {
        auto& f = static_cast<frmAging&>(w);
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(QDate(2026, 12, 3));
        f.control<QLineEdit>(QStringLiteral("txtRemarks"))->setText(QStringLiteral("NOT KEPT"));
        f.control<QRadioButton>(QStringLiteral("optPayment"))->setChecked(true);
        f.optOptions_Click(0);
        // The boxes were emptied before this run, so the single one counted here is the failure
        // message: no export question came before or after it.
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_TRUE(desktop.boxes.last().text.startsWith(QStringLiteral("The Summary of Accounts could not be prepared.")));
        EXPECT_TRUE(f.isLoaded());
        // The failed run left the dialog open, so it is closed here through the other button; the
        // menu command does not return while the dialog is modal.
        f.optOptions_Click(1);
    });
    app::commands::run(QStringLiteral("mnuSummaryofAccts"));
    EXPECT_EQ(scalarText(QStringLiteral("Select count(*) From Billing..tbVelkSummaryOfAccounts_Remarks "
                                        "Where ReportDate = '2026-12-03'")), "0");
}

} // namespace
