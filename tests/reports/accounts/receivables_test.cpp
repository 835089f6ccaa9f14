// The receivables-by-period dialog: its table of reports (title x options -> file, typed values,
// tree, caption, export offer), and the dialog through the main window's menu items: the set-up
// each item makes, the scope's values, the dialog closing before the export question.
#include "accounts_fixture.h"
#include "reports/accounts/receivables_by_period.h"
#include "reports/accounts/receivables_reports.h"
#include <QLabel>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>

using accounts::ReceivablesChoices;
using accounts::ReceivablesScope;

namespace {

// Blanks around the account's code and name, and names in mixed case, are there to show which
// reports trim or capitalise and which pass a text as it came. The scope, the fees and the
// ledger's two options keep their defaults unless a case sets them.
ReceivablesChoices typicalChoices(const char* title)
{
    ReceivablesChoices c;
    c.reportType = QLatin1String(title);
    c.site = QStringLiteral("DEMO");
    c.begin = QDate(2026, 1, 1);
    c.end = QDate(2026, 1, 31);
    c.account = QStringLiteral("C001");
    c.accountCode = QStringLiteral(" C001 ");
    c.accountName = QStringLiteral(" VOMURD ELECTRONICS INC. ");
    c.head = QStringLiteral("Neveoke Dupe");
    c.hospitalName = QStringLiteral("Korvane Medical Center");
    c.hospitalAddress = QStringLiteral("12 Rizal Street");
    c.userName = QStringLiteral("Demo Clerk");
    c.userCode = QStringLiteral("DEMO");
    c.healthCareLimit = 25000.5;
    return c;
}

// Numbers come out as digits here, so an integer 1 and the text "1" look alike; types() below
// tells them apart.
QStringList texts(const std::vector<db::Value>& values)
{
    QStringList out;
    for (const db::Value& v : values)
        out << v.text();
    return out;
}

// A type other than Integer and Double reads as "s", so the table names the two number kinds and
// takes the rest as text.
QStringList types(const std::vector<db::Value>& values)
{
    QStringList out;
    for (const db::Value& v : values)
        out << (v.type() == db::VarType::Integer ? QStringLiteral("i16") : v.type() == db::VarType::Double ? QStringLiteral("dbl") : QStringLiteral("s"));
    return out;
}

// Every title of the table with its typical options: the file, the values in order and their
// kinds, the group tree; each closes the dialog and takes its caption as the caller passed it.
TEST(ReceivablesTable, EachTitleOpensItsFileWithItsValues)
{
    // The options run on a fresh set of typical choices, so a case states just what differs from
    // them and nothing carries over to the next.
    struct Case {
        const char* title;
        std::function<void(ReceivablesChoices&)> options;
        const char* file;
        QStringList values;
        QStringList kinds; // empty: all texts
        bool tree;
    };
    // The 31st cannot be a month, so an end date with day and month swapped would not match.
    const QString b = QStringLiteral("01/01/2026"), e = QStringLiteral("01/31/2026");
    const auto noOptions = [](ReceivablesChoices&) {};
    // In the receivables summary the last value is the scope: 1 personal, 2 company, 3 business
    // class. The fees change its file to _WithPF, but leave the detailed company payment's file
    // and its 0 as they are; the summarized one sends 1. In the ledger, the business class option
    // moves C001 from the third value to the fourth and empties the third, and leaving the
    // admission order picks the _TransDate file. The detailed HMO report capitalises the two
    // names; its summary keeps them, and the blanks around the company, as given.
    const std::vector<Case> cases = {
        {"Summary Report - Accounts Receivable", [](ReceivablesChoices& c) { c.scope = ReceivablesScope::Personal; c.account = "PERSONAL"; },
         "AccountsReceivableDetail.rpt", {b, e, "PERSONAL", "12 Rizal Street", "1"}, {"s", "s", "s", "s", "i16"}, true},
        {"Summary Report - Accounts Receivable", [](ReceivablesChoices& c) { c.scope = ReceivablesScope::Company; c.account = ""; c.withProfFee = true; },
         "AccountsReceivableDetail_WithPF.rpt", {b, e, "", "12 Rizal Street", "2"}, {"s", "s", "s", "s", "i16"}, true},
        {"SUMMARY REPORT - ACCOUNTS RECEIVABLE", [](ReceivablesChoices& c) { c.scope = ReceivablesScope::BusinessClass; },
         "AccountsReceivableDetail.rpt", {b, e, "C001", "12 Rizal Street", "3"}, {}, true},
        {"Company Payment - Detailed", [](ReceivablesChoices& c) { c.withProfFee = true; },
         "CompanyPaymentDetailed.rpt", {b, e, "C001", "0"}, {"s", "s", "s", "i16"}, true},
        {"Company Payment - Summarized", noOptions, "CompanyPaymentSummary.rpt", {b, e, "C001", "1"}, {"s", "s", "s", "i16"}, true},
        {"Health Care Report", [](ReceivablesChoices& c) { c.account = ""; },
         "HealthCare.rpt", {b, e, "", "VOMURD ELECTRONICS INC.", "25000.5"}, {"s", "s", "s", "s", "dbl"}, false},
        {"AR Collection - Summary", noOptions, "rptARCollectionSummary.rpt", {b, e, "C001", "Korvane Medical Center"}, {}, false},
        {"AR Collection - Detailed", noOptions, "rptARCollectionDetailed.rpt", {b, e, "C001", "Korvane Medical Center"}, {}, true},
        {"HMO Account Receivable Report", noOptions, "HMODetailedAccountReceivableReport.rpt",
         {b, e, "C001", "Korvane Medical Center", "12 Rizal Street", "NEVEOKE DUPE", "DEMO CLERK"}, {}, false},
        {"HMO Account Receivable Report - Summary", noOptions, "HMOAccountReceivableSummary.rpt",
         {b, e, "C001", " VOMURD ELECTRONICS INC. ", "Korvane Medical Center", "12 Rizal Street", "Neveoke Dupe", "Demo Clerk"}, {}, false},
        {"UnTransmitted Accounts - Summary", noOptions, "UnTransmittedAccountsSummary.rpt",
         {b, e, "C001", "Korvane Medical Center", "12 Rizal Street", "NEVEOKE DUPE", "DEMO CLERK"}, {}, true},
        {"UnTransmitted Accounts - Detailed", noOptions, "UnTransmittedAccountsDetailed.rpt",
         {b, e, "C001", "Korvane Medical Center", "12 Rizal Street", "NEVEOKE DUPE", "DEMO CLERK"}, {}, true},
        {"Account's Ledger Report", noOptions, "AccountLedgerReport.rpt",
         {b, e, "C001", "", "Korvane Medical Center", "12 Rizal Street", " VOMURD ELECTRONICS INC. ", "NEVEOKE DUPE", "DEMO CLERK", "DEMO"}, {}, true},
        {"Account's Ledger Report", [](ReceivablesChoices& c) { c.byBusinessClass = true; c.byAdmission = false; },
         "AccountLedgerReport_TransDate.rpt",
         {b, e, "", "C001", "Korvane Medical Center", "12 Rizal Street", " VOMURD ELECTRONICS INC. ", "NEVEOKE DUPE", "DEMO CLERK", "DEMO"}, {}, true},
        {"PF Allocated Payments", noOptions, "DoctorsAllocatedPayment.rpt",
         {b, e, "C001", "Korvane Medical Center", "12 Rizal Street", "NEVEOKE DUPE", "DEMO CLERK"}, {}, true},
    };
    for (const Case& c : cases) {
        // The file is part of the trace because some titles stand in the table more than once with
        // different options.
        SCOPED_TRACE(std::string(c.title) + " " + c.file);
        ReceivablesChoices choices = typicalChoices(c.title);
        c.options(choices);
        const app::DialogReport r = accounts::receivablesReport(choices);
        EXPECT_EQ(r.file, QLatin1String(c.file));
        EXPECT_EQ(texts(r.values), c.values);
        if (!c.kinds.isEmpty()) {
            EXPECT_EQ(types(r.values), c.kinds);
        }
        EXPECT_EQ(r.groupTree, c.tree);
        EXPECT_EQ(r.caption, QLatin1String(c.title));
        EXPECT_TRUE(r.closesDialog);
        EXPECT_TRUE(r.before.empty());
        EXPECT_TRUE(r.subreports.empty());
    }
    // A title this dialog does not know gives an empty file name instead of falling back on one of
    // its reports.
    EXPECT_TRUE(accounts::receivablesReport(typicalChoices("Collections Summary")).file.isEmpty());
}

// The export: at KTV every title, elsewhere the account's ledger only; "ktv" is not KTV.
TEST(ReceivablesTable, TheExportOfferIsMadeAtKTVAndForTheLedgerEverywhere)
{
    struct Case {
        const char* site;
        const char* title;
        bool offered;
    };
    // The first two rows differ in the site alone, so the site is what turns the offer on. The
    // ledger at DEMO shows the title doing the same by itself, and a third site, JQU, gets no
    // offer for another title.
    const Case cases[] = {{"KTV", "AR Collection - Summary", true},  {"DEMO", "AR Collection - Summary", false},
                          {"ktv", "Health Care Report", false},      {"DEMO", "Account's Ledger Report", true},
                          {"KTV", "account's ledger report", true},  {"JQU", "PF Allocated Payments", false}};
    for (const Case& c : cases) {
        ReceivablesChoices choices = typicalChoices(c.title);
        choices.site = QLatin1String(c.site);
        EXPECT_EQ(accounts::receivablesReport(choices).offerExport, c.offered) << c.site << " " << c.title;
    }
}

class ReceivablesDialogTest : public accountstest::AccountsReportTest {
protected:
    using Dialog = accounts::frmAccountsReceivable_byPeriod;
    // The menu items all open this one dialog under the same window name, so a test passes just
    // the menu command and what to do while the dialog is up.
    void whileReceivables(const char* command, const std::function<void(Dialog&)>& inside)
    {
        whileDialog<Dialog>(QLatin1String(command), QStringLiteral("frmAccountsReceivable_byPeriod"), inside);
    }
    // The index picks one of several buttons sharing a name, such as optOption 0 and 1; the
    // default of -1 is for a button that has its name to itself.
    static QRadioButton* option(Dialog& d, const char* name, int index = -1)
    {
        return d.control<QRadioButton>(QLatin1String(name), index);
    }
};

// What each menu item sets up before the dialog shows, the title first: the heading shows the
// title as passed, the title's rules and the item's own settings both stand.
TEST_F(ReceivablesDialogTest, EachMenuItemSetsUpTheDialogForItsTitle)
{
    // Shown and enabled are kept apart for the "all" option because they vary separately: the
    // receivables summary hides it but leaves it enabled, while the health care report shows it
    // disabled.
    struct Case {
        const char* command;
        const char* title;
        bool scopeShown, allShown, allEnabled, pfShown, sortShown, byClassShown;
        const char* frameCaption;
    };
    const Case cases[] = {
        {"mnuAccountsReceivableDetail", "Summary Report - Accounts Receivable", true, false, true, true, false, false, "Cut Off Date"},
        {"mnuCompanyPaymentDetail", "Company Payment - Detailed", false, true, true, true, false, false, "Cut Off Date"},
        {"mnuGNWHCReport", "Health Care Report", false, true, false, false, false, false, "Cut Off Date"},
        {"mnuARCollectionSummary", "AR Collection - Summary", false, true, true, false, false, false, "Cut Off Date"},
        {"mnuHMOARReport", "HMO Account Receivable Report", false, false, false, false, false, false, "Cut Off Date"},
        {"mnuAccountLedger", "Account's Ledger Report", false, false, false, false, true, true, "Cut Off Date"},
        {"OpenAllocatedPFPayments", "PF Allocated Payments", false, true, true, false, false, false, "Date of Allocation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Visibility has to be read inside the callback: Qt reports a control as visible only
        // while its window and the frames around it are shown too.
        whileReceivables(c.command, [&](Dialog& d) {
            EXPECT_EQ(d.control<QLabel>(QStringLiteral("lblTitle"))->text(), QLatin1String(c.title));
            EXPECT_EQ(d.windowTitle(), QLatin1String(c.title));
            EXPECT_EQ(d.control<QWidget>(QStringLiteral("fraOptions"))->isVisible(), c.scopeShown);
            EXPECT_EQ(option(d, "optOption", 0)->isVisible(), c.allShown);
            EXPECT_EQ(option(d, "optOption", 0)->isEnabled(), c.allEnabled);
            EXPECT_EQ(d.control<QWidget>(QStringLiteral("chkPF"))->isVisible(), c.pfShown);
            EXPECT_EQ(d.control<QWidget>(QStringLiteral("fraSort"))->isVisible(), c.sortShown);
            EXPECT_EQ(d.control<QWidget>(QStringLiteral("chkBC"))->isVisible(), c.byClassShown);
            EXPECT_EQ(d.control<QGroupBox>(QStringLiteral("Frame1"))->title(), QLatin1String(c.frameCaption));
            // No report is run here, so nothing else would close the dialog before the next menu
            // item opens it again.
            d.unload();
        });
    }
}

// The receivables summary under each scope: what the scope sends as the account and the scope
// code, read from the boxes when OK is pressed; the dialog closes before the viewer opens.
TEST_F(ReceivablesDialogTest, TheSummaryTakesTheScopeAsChosenAndClosesBeforeTheViewer)
{
    // The typed field is a mere flag: when it is not empty, the company's code is typed, not the
    // word itself.
    struct Case {
        const char* scope;
        const char* typed;
        QString account, code;
    };
    const QString company = someCompany();
    // Personal sends a fixed word as the account, whatever the boxes hold. Company without a code
    // sends an empty account but keeps scope 2, so it stays distinct from the business class. All
    // and business class without a choice send the same pair, empty and 3.
    const std::vector<Case> cases = {
        {"optPersonal", "", QStringLiteral("PERSONAL"), QStringLiteral("1")},
        {"optCompany", "", QString(), QStringLiteral("2")},
        {"optCompany", "typed", company, QStringLiteral("2")},
        {"optBC", "", QString(), QStringLiteral("3")},
        {"optAll", "", QString(), QStringLiteral("3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scope) + " " + c.typed);
        // The record and the flag are made anew for each case, so a viewer that fails to open
        // cannot pass on the values of the case before.
        Seen seen;
        bool closedFirst = false;
        whileReceivables("mnuAccountsReceivableDetail", [&](Dialog& d) {
            EXPECT_FALSE(option(d, "optOption", 1)->isEnabled()); // "All" scope at the start
            click(option(d, c.scope));
            // The code is typed in small letters and expected back as someCompany() gave it, so
            // the value sent cannot be the raw text of the box.
            if (*c.typed)
                typeAndLeave(d.control<QLineEdit>(QStringLiteral("txtAccount"), 0), company.toLower());
            // Registered before the click, as the viewer opens while the click is still being
            // handled. The order can be seen at this moment alone: once the callback is over the
            // dialog has closed either way, and the flag would say nothing.
            desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
                closedFirst = !d.isLoaded();
                ++seen.shown;
                seen.values = values(*static_cast<frmReportViewervbModal&>(w).shownReport());
            });
            click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
        });
        // With no viewer the values would be empty and the flag false, so the case stops here with
        // the plain cause.
        ASSERT_EQ(seen.shown, 1);
        EXPECT_TRUE(closedFirst);
        ASSERT_EQ(seen.values.size(), 5);
        EXPECT_EQ(seen.values[2], c.account);
        EXPECT_EQ(seen.values[4], c.code);
        // At this site the summary brings no export question, and an empty account brings no
        // complaint either.
        EXPECT_TRUE(desktop.boxes.shown.empty());
    }
}

// The account's ledger is offered for export at every site, after the dialog has closed.
TEST_F(ReceivablesDialogTest, TheLedgerIsOfferedForExportAtAnySite)
{
    Seen seen;
    whileReceivables("mnuAccountLedger", [&](Dialog& d) {
        // Just the beginning is set; the end stays as the dialog chose it, which is why the values
        // are not compared below.
        d.control<QDateEdit>(QStringLiteral("dtpBeginningDate"))->setDate(QDate(2026, 1, 1));
        // Leaving the order by admission for the transaction date is what changes the file to
        // AccountLedgerReport_TransDate.rpt.
        click(option(d, "optTransDate"));
        // The answer is laid ready before the click because the question is asked during it.
        // Answering No ends the run without an export, so the test needs no file to write to.
        desktop.boxes.answer(ui::Answer::No);
        watchViewer(seen);
        click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
        EXPECT_FALSE(d.isLoaded());
    });
    // Asserted first, since the file and the caption are filled in by the viewer.
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, "AccountLedgerReport_TransDate.rpt");
    EXPECT_EQ(seen.caption, "Account's Ledger Report");
    // Exactly one box: the question is asked once, and no other message comes with it. The size is
    // asserted because the first box is read next.
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");
}

} // namespace
