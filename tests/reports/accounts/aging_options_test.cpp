// PXF's receivable agings: the 36 choices and their files, the period rules on a fixed clock,
// the dialog from its menu item (several agings in a row, the refusals in their order, the pick
// lists), and what the aging files print on the demo against the company posting's figures.
#include "accounts_fixture.h"
#include "app/modvelk.h"
#include "controls/date_box.h"
#include "dataaccess/list_window.h"
#include "dataaccess/shared_recordset.h"
#include "reports/accounts/aging_options.h"
#include "reports/accounts/aging_options_reports.h"
#include "support/report_pages.h"
#include <QGroupBox>
#include <QPushButton>
#include <set>

namespace {

using accounts::AgingChoice;
using accounts::AgingScope;
using accounts::AgingSide;

TEST(AgingOptionsTable, EachChoiceHasOneFileNamedByTheRuleWithItsKindAndCaption)
{
    // The kind codes as the office numbers them: by scope, layout and doctors' fees; a business
    // class gets the summary's code for both layouts.
    const auto kindOf = [](const AgingChoice& c) {
        switch (c.scope) {
        case AgingScope::Company: return c.withPF ? (c.summary ? "10" : "7") : (c.summary ? "4" : "1");
        case AgingScope::Personal: return c.withPF ? (c.summary ? "11" : "8") : (c.summary ? "5" : "2");
        case AgingScope::Classification: return c.withPF ? "12" : "6";
        }
        return "";
    };
    std::set<QString> files;
    std::set<std::tuple<int, int, bool, bool>> choices;
    const QString folder = reporttest::sourceReportFiles() + QStringLiteral("/PXF/");
    ASSERT_EQ(accounts::agingFiles().size(), 36u);
    for (const accounts::AgingFile& f : accounts::agingFiles()) {
        const AgingChoice& c = f.choice;
        SCOPED_TRACE(f.file.toStdString());
        choices.insert({int(c.scope), int(c.side), c.summary, c.withPF});
        files.insert(f.file);
        EXPECT_EQ(f.file, accounts::composedAgingFileName(c));
        EXPECT_TRUE(QFile::exists(folder + f.file));
        EXPECT_EQ(f.kind, QLatin1String(kindOf(c)));
        EXPECT_TRUE(f.caption.startsWith(c.summary ? QLatin1String("Aging Summary") : QLatin1String("Aging Detailed")));
        EXPECT_EQ(f.caption.contains(QLatin1String("Debit Only")), c.side == AgingSide::DebitOnly);
        EXPECT_EQ(f.caption.contains(QLatin1String("Credit Only")), c.side == AgingSide::CreditOnly);
        const char* bracket = c.scope == AgingScope::Personal ? "[Personal Accounts]"
                              : c.scope == AgingScope::Classification ? "[Specific Company Business Class]"
                                                                       : "[Specific Company";
        EXPECT_TRUE(f.caption.contains(QLatin1String(bracket)));
        EXPECT_EQ(&accounts::agingFile(c), &f);
    }
    EXPECT_EQ(choices.size(), 36u);
    EXPECT_EQ(files.size(), 36u);

    // The values by position: the code (never for the personal accounts), the period, the kind;
    // the group tree only for a business class; the dialog stays open.
    struct Case {
        AgingChoice choice;
        const char* file;
        QStringList values;
        bool tree;
        const char* caption;
    };
    const Case cases[] = {
        {{AgingScope::Personal, AgingSide::DebitOnly, true, true}, "agingpersonalsummarydebitonlyWithPF_PXF.rpt",
         {"", "02/01/2026", "02/28/2026", "11"}, false, "Aging Summary Debit Only[Personal Accounts]"},
        {{AgingScope::Classification, AgingSide::Both, false, false}, "agingspecification_PXF.rpt",
         {"HMO", "02/01/2026", "02/28/2026", "6"}, true, "Aging Detailed [Specific Company Business Class]"},
        {{AgingScope::Company, AgingSide::CreditOnly, true, false}, "agingcompanysummarycreditonly_PXF.rpt",
         {"HMO", "02/01/2026", "02/28/2026", "4"}, false, "Aging Summary Credit Only[Specific Company ]"},
    };
    for (const Case& c : cases) {
        const app::DialogReport r = accounts::agingOptionsReport(c.choice, QStringLiteral("HMO"), QDate(2026, 2, 1), QDate(2026, 2, 28));
        EXPECT_EQ(r.file, QLatin1String(c.file));
        QStringList values;
        for (const db::Value& v : r.values)
            values << v.text();
        EXPECT_EQ(values, c.values) << c.file;
        EXPECT_EQ(r.groupTree, c.tree) << c.file;
        EXPECT_EQ(r.caption, QLatin1String(c.caption));
        EXPECT_FALSE(r.closesDialog);
        EXPECT_FALSE(r.offerExport);
    }
    // Debit alone, Credit alone, both; neither is refused before the choice is made.
    EXPECT_EQ(accounts::agingSide(true, true), AgingSide::Both);
    EXPECT_EQ(accounts::agingSide(true, false), AgingSide::DebitOnly);
    EXPECT_EQ(accounts::agingSide(false, true), AgingSide::CreditOnly);
}

TEST(AgingPeriod, ANewDialogShowsTheWholeMonthBefore)
{
    struct Case {
        QDate today, start, end;
    };
    const Case cases[] = {
        {QDate(2026, 3, 15), QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {QDate(2024, 3, 15), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2027, 1, 10), QDate(2026, 12, 1), QDate(2026, 12, 31)},
        {QDate(2026, 12, 31), QDate(2026, 11, 1), QDate(2026, 11, 30)},
        {QDate(2026, 8, 1), QDate(2026, 7, 1), QDate(2026, 7, 31)},
    };
    for (const Case& c : cases) {
        const accounts::AgingPeriod p = accounts::agingDefaultPeriod(c.today);
        EXPECT_EQ(p.start, c.start) << c.today.toString().toStdString();
        EXPECT_EQ(p.end, c.end) << c.today.toString().toStdString();
    }
}

TEST(AgingPeriod, TheChecksAtOKRunInTheirOrder)
{
    using F = accounts::AgingPeriodCheck::Focus;
    const QDate today(2026, 3, 15);
    const char* startToday = "Start date cannot be greater than or equal to today's date.";
    const char* endToday = "Ending date cannot be greater than or equal to today's date.";
    const char* format = "Invalid date format. You must follow Year 2000 format: mm/dd/yyyy";
    const char* reversed = "Start date cannot be greater than the ending date.";
    const char* none = "You did not specify the date range.";
    struct Case {
        const char* start;
        const char* end;
        const char* message; // "" passes
        F focus;
        QDate from, to;
        bool startFilled, endFilled;
    };
    const Case cases[] = {
        {"03/01/2026", "03/14/2026", "", F::None, QDate(2026, 3, 1), QDate(2026, 3, 14), false, false},
        {"3/1/2026", "3/1/2026", "", F::None, QDate(2026, 3, 1), QDate(2026, 3, 1), false, false},
        // Today, or later, as Start; the Start check comes before anything about End.
        {"03/15/2026", "03/14/2026", startToday, F::Start, {}, {}, false, false},
        {"03/16/2026", "", startToday, F::Start, {}, {}, false, false},
        {"03/16/2026", "99/99", startToday, F::Start, {}, {}, false, false},
        {"03/01/2026", "03/15/2026", endToday, F::End, {}, {}, false, false},
        {"03/01/2026", "02/30/2026", format, F::End, {}, {}, false, false},
        {"03/10/2026", "03/01/2026", reversed, F::Start, {}, {}, false, false},
        {"02/30/2026", "03/01/2026", format, F::Start, {}, {}, false, false},
        {"//", "", format, F::Start, {}, {}, false, false},
        // Empty boxes: the defaults, shown in the boxes.
        {"", "", none, F::Start, {}, {}, false, false},
        {"   ", " ", none, F::Start, {}, {}, false, false},
        {"03/01/2026", "", "", F::None, QDate(2026, 3, 1), QDate(2026, 3, 14), false, true},
        {"03/14/2026", "  ", "", F::None, QDate(2026, 3, 14), QDate(2026, 3, 14), false, true},
        {"", "02/28/2026", "", F::None, QDate(1990, 1, 1), QDate(2026, 2, 28), true, false},
        // With Start empty End is taken as it stands, but a text that is no date is refused.
        {"", "03/20/2026", "", F::None, QDate(1990, 1, 1), QDate(2026, 3, 20), true, false},
        {"", "13/01/2026", format, F::End, {}, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        const accounts::AgingPeriodCheck r = accounts::checkAgingPeriod(QLatin1String(c.start), QLatin1String(c.end), today);
        EXPECT_EQ(r.message, QLatin1String(c.message));
        EXPECT_EQ(r.focus, c.focus);
        if (!r.passed())
            continue;
        EXPECT_EQ(r.start, c.from);
        EXPECT_EQ(r.end, c.to);
        EXPECT_EQ(r.startFilled, c.startFilled);
        EXPECT_EQ(r.endFilled, c.endFilled);
    }
}

class AgingOptionsTest : public accountstest::AccountsReportTest {
protected:
    AgingOptionsTest()
    {
        ModVELK::HospitalInfo.ClientName = QStringLiteral("PXF");
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/PXF"));
    }

    accounts::frmAgingOptions& open()
    {
        auto& d = ui::form<accounts::frmAgingOptions>();
        d.showModeless();
        activate(&d);
        return d;
    }
    template <class T = QWidget> static T* in(accounts::frmAgingOptions& d, const char* name)
    {
        return d.control<T>(QLatin1String(name));
    }
    static void ok(accounts::frmAgingOptions& d) { click(in<QPushButton>(d, "cmdOk")); }
    // The last box shown, and where the focus went.
    void expectRefused(const char* message, QWidget* focus)
    {
        ASSERT_FALSE(desktop.boxes.shown.empty());
        EXPECT_EQ(desktop.boxes.last().text, QLatin1String(message));
        EXPECT_EQ(desktop.boxes.last().title, QStringLiteral("Notification"));
        EXPECT_EQ(QApplication::focusWidget(), focus) << message;
        desktop.boxes.shown.clear();
    }
    // A company with accounts that owe, and its business class.
    QString agedCompany()
    {
        return scalarText(QStringLiteral("Select top 1 L.AccountNum From Billing..vwVelkCompanyStatementLines L Where L.IsCompany = 1 "
                                         "And isnull(L.Class, '') <> '' Group By L.AccountNum Order By count(distinct L.IDNum) desc"));
    }
    // The report footer's totals of a file for these values.
    QStringList footerTotals(const QString& file, const std::vector<db::Value>& values)
    {
        ModVELK::LoadReport(ModVELK::ReportPath + QDir::separator() + file, values);
        return testsupport::reportFooterTotals(*ModVELK::CurrentReport()->document());
    }
};

TEST_F(AgingOptionsTest, FromTheMenuItPrintsSeveralAgingsInARow)
{
    const QString company = agedCompany();
    ASSERT_FALSE(company.isEmpty());
    Seen seen;
    whileDialog<accounts::frmAgingOptions>(QStringLiteral("mnuPXFReceivableAging"), QStringLiteral("frmAgingOptions"),
                                           [&](accounts::frmAgingOptions& d) {
        activate(&d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Aging Options"));
        // As designed, with last month as the period.
        EXPECT_EQ(in<QLineEdit>(d, "DTPicker1")->text(), QStringLiteral("11/01/2026"));
        EXPECT_EQ(in<QLineEdit>(d, "DTPicker2")->text(), QStringLiteral("11/30/2026"));
        EXPECT_TRUE(in<QRadioButton>(d, "optCompanyRange")->isChecked());
        EXPECT_FALSE(in(d, "txtClassification")->isEnabled());
        EXPECT_FALSE(in(d, "cmdHelp3")->isEnabled());
        EXPECT_TRUE(in<QCheckBox>(d, "chkDebit")->isChecked());
        EXPECT_TRUE(in<QCheckBox>(d, "chkCredit")->isChecked());
        EXPECT_FALSE(in<QCheckBox>(d, "chkProfFee")->isChecked());
        EXPECT_TRUE(in<QRadioButton>(d, "optDetailed")->isChecked());

        // It opens ready for the account code; typed in small letters, the code comes in
        // capitals, the apostrophe as a back-quote.
        auto* code = in<QLineEdit>(d, "txtFirstCompany");
        EXPECT_EQ(QApplication::focusWidget(), code);
        QTest::keyClicks(code, company.toLower() + QStringLiteral("'"));
        EXPECT_EQ(code->text(), company.toUpper() + QStringLiteral("`"));
        code->setText(company.toLower());
        in<QLineEdit>(d, "DTPicker1")->setText(QStringLiteral("01/01/2000"));
        click(in<QRadioButton>(d, "optSummary"));
        click(in<QCheckBox>(d, "chkCredit"));
        click(in<QCheckBox>(d, "chkProfFee"));
        watchViewer(seen);
        ok(d);
        EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join('\n').toStdString();
        EXPECT_EQ(seen.shown, 1);
        EXPECT_EQ(seen.file, QStringLiteral("agingcompanysummarydebitonlyWithPF_PXF.rpt"));
        EXPECT_EQ(seen.caption, QStringLiteral("Aging Summary Debit Only [Specific Company]"));
        EXPECT_EQ(seen.values, QStringList({company, "01/01/2000", "11/30/2026", "10"}));
        EXPECT_FALSE(seen.groupTree);
        EXPECT_TRUE(seen.text.contains(companyName(company))) << seen.text.left(800).toStdString();
        EXPECT_TRUE(seen.text.contains(QStringLiteral("Grand total:")));

        // Still open with every entry: the personal accounts in detail next.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(code->text(), company.toLower());
        click(in<QRadioButton>(d, "optPersonalOnly"));
        EXPECT_FALSE(code->isEnabled());
        EXPECT_FALSE(in(d, "cmdHelp1")->isEnabled());
        click(in<QRadioButton>(d, "optDetailed"));
        click(in<QCheckBox>(d, "chkCredit"));
        click(in<QCheckBox>(d, "chkProfFee"));
        watchViewer(seen);
        ok(d);
        EXPECT_EQ(seen.shown, 2);
        EXPECT_EQ(seen.file, QStringLiteral("agingpersonal_PXF.rpt"));
        EXPECT_EQ(seen.caption, QStringLiteral("Aging Detailed [Personal Accounts]"));
        EXPECT_EQ(seen.values, QStringList({"", "01/01/2000", "11/30/2026", "2"}));
        EXPECT_TRUE(seen.text.contains(QStringLiteral("PERSONAL ACCOUNTS")));

        // Escape closes it without a report.
        activate(&d);
        in<QWidget>(d, "optDetailed")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(d.isLoaded());
    });
    EXPECT_EQ(seen.shown, 2);
}

TEST_F(AgingOptionsTest, EachRefusalSaysWhyPutsTheFocusThereAndKeepsTheEntries)
{
    auto& d = open();
    auto* start = in<QLineEdit>(d, "DTPicker1");
    auto* end = in<QLineEdit>(d, "DTPicker2");
    auto* code = in<QLineEdit>(d, "txtFirstCompany");
    auto* classification = in<QLineEdit>(d, "txtClassification");
    Seen seen;

    // The dates first: both empty; then End empty takes yesterday and the next check runs.
    start->clear();
    end->setText(QStringLiteral(" "));
    recorder->clear();
    ok(d);
    expectRefused("You did not specify the date range.", start);
    start->setText(QStringLiteral("12/10/2026"));
    ok(d);
    expectRefused("Start date cannot be greater than or equal to today's date.", start);
    start->setText(QStringLiteral("01/01/2020"));
    end->setText(QStringLiteral("12/10/2026"));
    ok(d);
    expectRefused("Ending date cannot be greater than or equal to today's date.", end);
    end->setText(QStringLiteral("12/1/2019"));
    ok(d);
    expectRefused("Start date cannot be greater than the ending date.", start);
    end->clear();

    // No code: nothing is searched.
    ok(d);
    expectRefused("You must specify the account code.", code);
    EXPECT_EQ(end->text(), QStringLiteral("12/09/2026"));
    EXPECT_TRUE(sent().isEmpty()) << sent().join('\n').toStdString();

    // An unknown code is looked for as a code, then as a name; the search is closed after each.
    code->setText(QStringLiteral(" nosuch "));
    ok(d);
    expectRefused("Account code does not exist.", code);
    EXPECT_EQ(sent(), QStringList({"Billing..sp_billing_searchcompany 'NOSUCH', 2", "Billing..sp_billing_searchcompany 'NOSUCH', 1"}));
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
    EXPECT_EQ(code->text(), QStringLiteral(" nosuch "));

    // A company's name finds its account; the aging receives the code.
    const QString company = agedCompany();
    code->setText(companyName(company).toLower());
    click(in<QCheckBox>(d, "chkDebit"));
    click(in<QCheckBox>(d, "chkCredit"));
    ok(d);
    expectRefused("You must toggle at least one of the check boxes on the Print Options frame.", in(d, "chkDebit"));
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
    click(in<QCheckBox>(d, "chkCredit"));
    watchViewer(seen);
    ok(d);
    EXPECT_EQ(seen.file, QStringLiteral("agingcompanycreditonly_PXF.rpt"));
    EXPECT_EQ(seen.values, QStringList({company, "01/01/2020", "12/09/2026", "1"}));
    activate(&d); // back from the viewer

    // A business class: one letter is looked for by name, more by code.
    click(in<QRadioButton>(d, "optSpecific"));
    EXPECT_TRUE(classification->isEnabled());
    EXPECT_FALSE(code->isEnabled());
    EXPECT_EQ(code->text(), companyName(company).toLower());
    recorder->clear();
    ok(d);
    expectRefused("You must enter a company classification.", classification);
    for (const char* typed : {"z", "NOSUCHCLASS"}) {
        classification->setText(QLatin1String(typed));
        recorder->clear();
        ok(d);
        expectRefused("Business class does not exist.", classification);
        EXPECT_EQ(sent(), QStringList(QStringLiteral("Build_File..sp_Bui_Search_BusinessClass '%1', '%2'")
                                          .arg(QString::fromLatin1(typed).toUpper(), QLatin1String(typed[1] ? "3" : "2"))));
    }
    const QString classCode = scalarText(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'").arg(company));
    classification->setText(classCode.toLower() + QStringLiteral(" "));
    watchViewer(seen);
    ok(d);
    EXPECT_EQ(seen.file, QStringLiteral("agingspecificationcreditonly_PXF.rpt"));
    EXPECT_EQ(seen.values, QStringList({classCode.toUpper(), "01/01/2020", "12/09/2026", "6"}));
    EXPECT_TRUE(seen.groupTree);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(AgingOptionsTest, ThePickListsWriteTheirColumnAndAnEmptyClassListClosesTheDialog)
{
    auto& d = open();
    auto* code = in<QLineEdit>(d, "txtFirstCompany");
    // The company list: the second column (the account number) comes back.
    QString picked;
    desktop.windows.whileModal(QStringLiteral("frmUtilities"), [&](QWidget& w) {
        auto& list = static_cast<dataaccess::frmUtilities&>(w);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("List of Companies"));
        picked = list.textMatrix(2, 2);
        QTest::keyClick(list.grid(), Qt::Key_Down);
        QTest::keyClick(list.grid(), Qt::Key_Return);
    });
    click(in<QPushButton>(d, "cmdHelp1"));
    EXPECT_FALSE(picked.isEmpty());
    EXPECT_EQ(code->text(), picked.trimmed().toUpper());
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());

    // F1 in the class box opens the business classes; Escape there writes nothing.
    click(in<QRadioButton>(d, "optSpecific"));
    auto* classification = in<QLineEdit>(d, "txtClassification");
    classification->setText(QStringLiteral("KEPT"));
    bool listed = false;
    desktop.windows.whileModal(QStringLiteral("frmUtilities"), [&](QWidget& w) {
        listed = w.windowTitle() == QStringLiteral("List of Business Classes");
        QTest::keyClick(static_cast<dataaccess::frmUtilities&>(w).grid(), Qt::Key_Escape);
    });
    classification->setFocus();
    QTest::keyClick(classification, Qt::Key_F1);
    EXPECT_TRUE(listed);
    EXPECT_EQ(classification->text(), QStringLiteral("KEPT"));
    // A pick writes the class's name (column 1); OK finds the class by it and prints its code.
    QString className, classCode;
    desktop.windows.whileModal(QStringLiteral("frmUtilities"), [&](QWidget& w) {
        auto& list = static_cast<dataaccess::frmUtilities&>(w);
        className = list.textMatrix(1, 1);
        classCode = list.textMatrix(1, 2);
        QTest::keyClick(list.grid(), Qt::Key_Return);
    });
    click(in<QPushButton>(d, "cmdHelp3"));
    ASSERT_FALSE(className.isEmpty());
    EXPECT_EQ(classification->text(), className.trimmed().toUpper());
    Seen seen;
    watchViewer(seen);
    activate(&d);
    ok(d);
    EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join('\n').toStdString();
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.values.front(), classCode.trimmed().toUpper());

    // Enter and Down in Start go to End; Enter, Down and Up in End come back.
    auto* start = in<QLineEdit>(d, "DTPicker1");
    auto* end = in<QLineEdit>(d, "DTPicker2");
    activate(&d); // back from the list
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Down}) {
        start->setFocus();
        QTest::keyClick(start, k);
        EXPECT_EQ(QApplication::focusWidget(), end);
    }
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}) {
        end->setFocus();
        QTest::keyClick(end, k);
        EXPECT_EQ(QApplication::focusWidget(), start);
    }

    // Without a single business class the dialog has nothing to offer and closes.
    db.connection().execute(QStringLiteral("Delete From Build_File..tbCoBusinessClass"));
    click(in<QPushButton>(d, "cmdHelp3"));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text,
              QStringLiteral("The company business class build file has no record. Please contact your local EDP for support."));
    EXPECT_FALSE(d.isLoaded());
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
}

// What the files print adds up: a company's aging with doctors' fees ends on the posting's
// balance by age, bucket by bucket; the summary ends where the detail does; the debit and the
// credit sides make up both; a business class is the sum of its companies.
TEST_F(AgingOptionsTest, TheAgingsEndOnTheCompanysBalanceByAge)
{
    const QString company = agedCompany();
    const QString classCode = scalarText(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'").arg(company));
    const QString endDay = scalarText(QStringLiteral("Select convert(varchar(10), max(TransDate), 101) From Billing..tbVelkTransactions"));
    ASSERT_FALSE(endDay.isEmpty());
    const auto values = [&](const QString& code) {
        return std::vector<db::Value>{db::Value(code), db::Value("01/01/1990"), db::Value(endDay), db::Value("7")};
    };
    const auto posting = [&](const QString& account) {
        db::Recordset rs = db.connection().open(
            QStringLiteral("Billing..VELK_GetCompanyBalanceSOA '%1 23:59:59.99', '%2'").arg(endDay, account));
        std::vector<db::Currency> v(6);
        if (!rs.eof())
            for (int i = 0; i < 6; ++i)
                v[size_t(i)] = rs.field(i).toCurrency();
        return v; // balance, then the five buckets
    };
    const auto asTotals = [](const std::vector<db::Currency>& p) {
        QStringList t;
        for (int i = 1; i <= 5; ++i)
            t << p[size_t(i)].twoDecimals();
        t << p[0].twoDecimals();
        return t;
    };
    const auto add = [](const QStringList& a, const QStringList& b) {
        QStringList out;
        for (int i = 0; i < a.size(); ++i)
            out << (db::Currency::parse(a[i]).value() + db::Currency::parse(b[i]).value()).twoDecimals();
        return out;
    };
    const auto lastSix = [](const QStringList& t) { return t.mid(t.size() - 6); };

    const QStringList expected = asTotals(posting(company));
    EXPECT_NE(expected.last(), QStringLiteral("0.00"));
    // With doctors' fees the footer has hospital, fees, five buckets and the balance.
    const QStringList detail = footerTotals(QStringLiteral("agingcompanyWithPF_PXF.rpt"), values(company));
    EXPECT_EQ(lastSix(detail), expected);
    EXPECT_EQ(lastSix(footerTotals(QStringLiteral("agingcompanysummaryWithPF_PXF.rpt"), values(company))), expected);
    EXPECT_EQ(add(lastSix(footerTotals(QStringLiteral("agingcompanydebitonlyWithPF_PXF.rpt"), values(company))),
                  lastSix(footerTotals(QStringLiteral("agingcompanycreditonlyWithPF_PXF.rpt"), values(company)))),
              expected);
    // Without them, the hospital bill's share alone: the fees column of the detail taken away.
    const QStringList hospitalOnly = footerTotals(QStringLiteral("agingcompany_PXF.rpt"), values(company));
    EXPECT_EQ(hospitalOnly.last(), detail.front());

    QStringList classTotal = asTotals(std::vector<db::Currency>(6));
    const db::Recordset members = db.connection().open(
        QStringLiteral("Select AccountNum From Build_File..tbCoCompany Where Class = '%1'").arg(classCode));
    for (const auto& r : members.rows())
        classTotal = add(classTotal, asTotals(posting(r[0].text())));
    EXPECT_EQ(lastSix(footerTotals(QStringLiteral("agingspecificationWithPF_PXF.rpt"), values(classCode))), classTotal);
    EXPECT_EQ(lastSix(footerTotals(QStringLiteral("agingspecificationsummaryWithPF_PXF.rpt"), values(classCode))), classTotal);

    // The personal accounts: the summary per patient ends where the detail per account does.
    EXPECT_EQ(footerTotals(QStringLiteral("agingpersonalsummary_PXF.rpt"), values(QString())).mid(1),
              footerTotals(QStringLiteral("agingpersonal_PXF.rpt"), values(QString())));
}

} // namespace
