// PXF's receivable movements: the choices and their files, the check boxes that follow each
// other, the refusals of OK in their order, the holder's name, address and town, and the dialog
// from its menu item through the account pick list to the viewer, staying open for the next one.
#include "accounts_fixture.h"
#include "app/modvelk.h"
#include "dataaccess/list_window.h"
#include "dataaccess/shared_recordset.h"
#include "reports/accounts/movement_options.h"
#include "reports/accounts/movement_options_reports.h"
#include <QGroupBox>
#include <QPushButton>

namespace {

using accounts::MovementChoice;

// Flattening the values to text lets one comparison check a whole parameter list, so a missing,
// extra or swapped value fails as surely as a wrong one.
QStringList movementTexts(const std::vector<db::Value>& values)
{
    QStringList out;
    for (const db::Value& v : values)
        out << v.text();
    return out;
}

// The kind depends on three flags together. With the fees a summary gives 1 for debit only, 2 for
// both and 3 for credit only; without them the same order gives 4, 5 and 6. PHIC gives 7 in either
// form, and the detailed reports stay on 1 to 3. The title follows debit and credit but not the
// fees, so kinds 2 and 5 share one.
TEST(MovementTable, EachChoicePicksItsFileKindAndTitle)
{
    struct Case {
        // These flags go into the choice by position, so their order here has to match the braces
        // in the call below. Two swapped flags would still compile and only show up as wrong files
        // or kinds.
        bool summary, pf, debit, credit, phic;
        const char *file, *kind, *title;
    };
    // One layout can serve several kinds: with the fees, debit only and both use the same summary
    // file, and all three summaries without fees share another. The file name alone therefore
    // can't tell the reports apart, which is why the kind is checked as well.
    const char* all = "receivablemovementsummaryall.rpt";
    const char* credit = "receivablemovementsummarycredit.rpt";
    const char* nopf = "receivablemovementsummaryallwithoutpf.rpt";
    const char* detailed = "receivablemovementdetailedall.rpt";
    const Case cases[] = {
        // PHIC's share wins over whatever else is ticked, with or without the fees.
        {true, true, true, true, true, all, "7", "Summary of Underpayments (PHIC)"},
        {true, false, false, false, true, all, "7", "Summary of Underpayments (PHIC)"},
        {true, true, true, true, false, all, "2", "Over-all Statement of Accounts (Summary)"},
        {true, true, true, false, false, all, "1", "Summary of Unpaid Bills"},
        {true, true, false, true, false, credit, "3", "Summary Of Overpayments (PHIC/Company)"},
        {true, false, true, true, false, nopf, "5", "Over-all Statement of Accounts (Summary)"},
        {true, false, true, false, false, nopf, "4", "Summary of Unpaid Bills"},
        {true, false, false, true, false, nopf, "6", "Summary Of Overpayments (PHIC/Company)"},
        {false, true, true, true, true, detailed, "7", "Medicare Underpayment (Detailed)"},
        {false, true, true, true, false, detailed, "2", "Over-all Statement of Accounts (Detailed)"},
        {false, true, true, false, false, detailed, "1", "Unpaid Bills (Detailed)"},
        {false, true, false, true, false, detailed, "3", "Overpayments (PHIC/Company) (Detailed"},
        // The detailed reports do not look at the fees.
        {false, false, false, true, false, detailed, "3", "Overpayments (PHIC/Company) (Detailed"},
        {false, false, true, false, false, detailed, "1", "Unpaid Bills (Detailed)"},
        // Nothing to list: no file (OK refuses before this).
        {true, true, false, false, false, "", "", ""},
        {false, true, false, false, false, "", "", ""},
    };
    // Comparing names can't catch a misspelling made both in the table and in the code, so the
    // named file is also looked for among the PXF layouts.
    const QString folder = reporttest::sourceReportFiles() + QStringLiteral("/PXF/");
    for (const Case& c : cases) {
        const accounts::MovementFile f = accounts::movementFile({c.summary, c.pf, c.debit, c.credit, c.phic});
        // The flags print as 0 or 1 in the order of the struct, so a failure traced as "1 0 0 1 0"
        // is the summary without fees, credit only.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5").arg(c.summary).arg(c.pf).arg(c.debit).arg(c.credit).arg(c.phic).toStdString());
        EXPECT_EQ(f.file, QLatin1String(c.file));
        EXPECT_EQ(f.kind, QLatin1String(c.kind));
        EXPECT_EQ(f.title, QLatin1String(c.title));
        // With an empty name the path would be the folder itself, and its existence says nothing
        // about a report.
        if (!f.file.isEmpty()) {
            EXPECT_TRUE(QFile::exists(folder + f.file));
        }
    }
}

// Both lists start with the same eight values: account, first day, last day, kind, period text,
// name, address and town. A summary then adds the due date and three empty texts before the title,
// while a detailed report goes straight to the title. Index 8 is thus the due date in one and the
// title in the other.
TEST(MovementTable, ASummaryTakesThirteenValuesAndADetailedNine)
{
    const accounts::MovementHolder holder{QStringLiteral("XUNA CARE HMO"), QStringLiteral("12 MAIN ST., CENTRO"),
                                          QStringLiteral("QUEZON CITY, METRO MANILA")};
    // The date a month ahead keeps the day, cut to the next month's last.
    const app::DialogReport summary = accounts::movementReport({true, false, false, true, false}, QStringLiteral("H001"),
                                                               QDate(2026, 12, 1), QDate(2026, 12, 31), holder, QDate(2027, 1, 31));
    // Summary, no fees, credit only: the choice that gives kind 6, expected as the fourth value
    // below.
    EXPECT_EQ(summary.file, QStringLiteral("receivablemovementsummaryallwithoutpf.rpt"));
    // The due date counts from the last argument, not from the end of the period: January 31, 2027
    // has no counterpart in February, so it becomes February 28.
    EXPECT_EQ(movementTexts(summary.values),
              QStringList({"H001", "12/01/2026", "12/31/2026", "6", "From: 12/01/2026 - 12/31/2026", "XUNA CARE HMO",
                           "12 MAIN ST., CENTRO", "QUEZON CITY, METRO MANILA", "February 28, 2027", "", "", "",
                           "Summary Of Overpayments (PHIC/Company)"}));
    // The caption is the same for summary and detailed; what was chosen shows only in the title
    // passed as the last value.
    EXPECT_EQ(summary.caption, QStringLiteral("Schedule of Collection"));
    EXPECT_FALSE(summary.groupTree);
    // The dialog relies on this to stay open with its entries, so that a second report can be run
    // from it.
    EXPECT_FALSE(summary.closesDialog);
    EXPECT_FALSE(summary.offerExport);
    // March 16 to April 16 needs no cutting, so the day is kept. The period here ends on January
    // 6, which shows again that it plays no part in the due date.
    EXPECT_EQ(movementTexts(accounts::movementReport({true, true, true, true, false}, QStringLiteral("H001"), QDate(2026, 1, 5),
                                                     QDate(2026, 1, 6), holder, QDate(2026, 3, 16))
                                .values)[8],
              QStringLiteral("April 16, 2026"));

    // An empty holder still fills its three places with empty texts. Dropping them would move the
    // title away from the position where the report expects it.
    const app::DialogReport detailed = accounts::movementReport({false, true, false, true, false}, QStringLiteral("00100002"),
                                                                QDate(2026, 2, 1), QDate(2026, 2, 28), {}, QDate(2026, 3, 16));
    EXPECT_EQ(movementTexts(detailed.values), QStringList({"00100002", "02/01/2026", "02/28/2026", "3", "From: 02/01/2026 - 02/28/2026",
                                                           "", "", "", "Overpayments (PHIC/Company) (Detailed"}));
    EXPECT_EQ(detailed.caption, QStringLiteral("Schedule of Collection"));
}

// Puts the program into the PXF setting before a dialog is opened, and gives the tests short ways
// to open it, reach its controls and read the state of its boxes.
class MovementOptionsTest : public accountstest::AccountsReportTest {
protected:
    MovementOptionsTest()
    {
        ModVELK::HospitalInfo.ClientName = QStringLiteral("PXF");
        // The same folder the table test looks in, so the names checked there are the layouts the
        // dialog prints from here.
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/PXF"));
    }

    // Shown modeless, because a modal dialog would hold the test inside this call. The form is
    // activated so that the focus checks mean something. A test that wants the designed state
    // again has to unload the form first, since the entries otherwise stay.
    accounts::frmMovementOptions& open()
    {
        auto& d = ui::form<accounts::frmMovementOptions>();
        d.showModeless();
        activate(&d);
        return d;
    }
    // The plain QWidget default is enough for focus checks. Asking for QAbstractButton lets one
    // list of names mix check boxes and option buttons.
    template <class T = QWidget> static T* in(accounts::frmMovementOptions& d, const char* name)
    {
        return d.control<T>(QLatin1String(name));
    }
    static void ok(accounts::frmMovementOptions& d) { click(in<QPushButton>(d, "cmdOk")); }
    // "D C P U" as ticked, lower case when clear; "-" after P when it is disabled.
    static QString boxes(accounts::frmMovementOptions& d)
    {
        QString s;
        const char* names[] = {"chkDebit", "chkCredit", "chkProfFee", "chkUnderPayment"};
        const char letters[] = {'D', 'C', 'P', 'U'};
        for (int i = 0; i < 4; ++i) {
            auto* b = in<QCheckBox>(d, names[i]);
            s += b->isChecked() ? QLatin1Char(letters[i]) : QChar(QLatin1Char(letters[i])).toLower();
            // The mark is added for whichever box is disabled, so a lock on the wrong box also
            // fails the comparison instead of passing unseen.
            if (!b->isEnabled())
                s += QLatin1Char('-');
        }
        return s;
    }
    // A company with admissions that still owe something in the period of the test.
    QString owingCompany()
    {
        // The sum is taken per admission, so one admission with a balance is enough even where
        // another of the same company is overpaid. The ordering makes the pick the same on each
        // run.
        return scalarText(QStringLiteral("Select top 1 AccountNum From Billing..vwVelkAccountMovementLines Where AccountNum In "
                                         "(Select AccountNum From Build_File..tbCoCompany) Group By AccountNum, IDNum "
                                         "Having sum(SignedAmount) > 0 Order By AccountNum"));
    }
};

// The clicks of a case run in order on a newly opened dialog, and only the final state is
// compared. For example, PHIC turns "DCPu" into "dcpU", and a click on Credit then gives "dCpu":
// PHIC goes, but Debit and the fees don't come back.
TEST_F(MovementOptionsTest, TheBoxesFollowEachOtherWhateverChangesThem)
{
    struct Case {
        const char* name;
        std::vector<const char*> clicks;
        const char* boxes;
    };
    const Case cases[] = {
        {"as designed", {}, "DCPu"},
        {"PHIC clears the other three", {"chkUnderPayment"}, "dcpU"},
        {"clearing PHIC ticks them again", {"chkUnderPayment", "chkUnderPayment"}, "DCPu"},
        {"a tick clears PHIC and only that", {"chkUnderPayment", "chkCredit"}, "dCpu"},
        {"Include PF clears PHIC too", {"chkUnderPayment", "chkProfFee"}, "dcPu"},
        {"Detailed ticks and locks the fees, so PHIC clears", {"chkUnderPayment", "optDetailed"}, "dcP-u"},
        {"Summary unlocks them, ticked", {"optDetailed", "optSummary"}, "DCPu"},
        {"Summary after PHIC clears PHIC", {"optDetailed", "chkUnderPayment", "optSummary"}, "dcPu"},
        {"clearing a box has no other effect", {"chkDebit", "chkProfFee"}, "dCpu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& d = open();
        for (const char* name : c.clicks)
            click(in<QAbstractButton>(d, name));
        EXPECT_EQ(boxes(d), QLatin1String(c.boxes));
        // Without this the next case would start from the boxes this one left, not from "DCPu".
        d.unload();
    }
    // Changed by code rather than by a click, a box runs the same rules.
    auto& d = open();
    // setChecked emits toggled but not clicked, so rules attached only to clicks would pass the
    // cases above and fail here.
    in<QCheckBox>(d, "chkUnderPayment")->setChecked(true);
    EXPECT_EQ(boxes(d), QStringLiteral("dcpU"));
    in<QCheckBox>(d, "chkDebit")->setChecked(true);
    EXPECT_EQ(boxes(d), QStringLiteral("Dcpu"));
}

// One dialog serves all the rows, so a row sets both dates, the code and the two item boxes again
// before pressing OK. The fees box is never touched and stays ticked, so the last row also shows
// that fees alone don't count as an item.
TEST_F(MovementOptionsTest, EachRefusalSaysWhyPutsTheFocusThereAndKeepsTheEntries)
{
    auto& d = open();
    auto* start = in<QLineEdit>(d, "DTPicker1");
    auto* end = in<QLineEdit>(d, "DTPicker2");
    auto* code = in<QLineEdit>(d, "txtFirstCompany");
    struct Case {
        const char *start, *end;
        QString code;
        bool anyItem;
        const char* message;
        QWidget* focus;
    };
    const QString company = someCompany();
    // The clock stands at December 10, 2026, so an end on that very day is already refused while
    // November 30 passes. Two blank dates are refused, a lone space counting as blank, but a blank
    // start with a good end is filled in and gets as far as the check of the items.
    const Case cases[] = {
        {"", " ", company, true, "You did not specify the date range.", start},
        {"13/45/2026", "11/30/2026", company, true, "Invalid date format. You must follow Year 2000 format: mm/dd/yyyy", start},
        {"11/01/2026", "12/10/2026", company, true, "Ending date cannot be greater than or equal to today's date.", end},
        {"11/01/2026", "11/30/2026", QStringLiteral(" "), true, "You must specify the account code.", code},
        {"11/01/2026", "11/30/2026", QStringLiteral("NO SUCH CO"), true, "Account code does not exist.", code},
        {"", "11/30/2026", company, false, "You must toggle at least one of the check boxes on the Print Options frame.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        start->setText(QLatin1String(c.start));
        end->setText(QLatin1String(c.end));
        code->setText(c.code);
        for (const char* b : {"chkDebit", "chkCredit"})
            in<QCheckBox>(d, b)->setChecked(c.anyItem);
        ok(d);
        // The list is emptied after each row, so exactly one box means OK stopped at its first
        // refusal and did not go on to the next check.
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, QLatin1String(c.message));
        EXPECT_EQ(desktop.boxes.last().title, QStringLiteral("Notification"));
        // The row without a focus widget stands for the items refusal, which goes to the first of
        // the item boxes.
        EXPECT_EQ(QApplication::focusWidget(), c.focus ? c.focus : in<QWidget>(d, "chkDebit"));
        EXPECT_EQ(code->text(), c.code);
        // The search recordset is shared with other code, so a refusal must not leave it open, not
        // even the one for an unknown account, which comes after a lookup.
        EXPECT_FALSE(ModVELK::rsSearch().isOpen());
        desktop.boxes.shown.clear();
    }
    // The refusal of the items came after the defaults were filled in: Start shows them.
    EXPECT_EQ(start->text(), QStringLiteral("01/01/1990"));
    EXPECT_TRUE(d.isVisible());
}

TEST_F(MovementOptionsTest, TheHolderIsThePatientOrTheCompanyWithItsTown)
{
    // The demo's insurance company, whose zip code the address table has.
    const QString company = QStringLiteral("I063");
    const QString zip = scalarText(QStringLiteral("Select ZipCode From Build_File..tbCoCompany Where AccountNum = '%1'").arg(company));
    const QString town = scalarText(QStringLiteral("Select Town + ', ' + Province From Build_File..tbcoAddress Where ZipCode = '%1'").arg(zip));
    // If the town were empty, the comparison further down could pass without any town having been
    // found.
    ASSERT_FALSE(town.isEmpty());
    const QString patient = scalarText(QStringLiteral("Select top 1 HospNum From Patient_Data..tbMaster Where isnull(ZipCode, '') <> '' "
                                                      "And ZipCode In (Select ZipCode From Build_File..tbcoAddress) Order By HospNum"));
    // The first character decides between patient and company, so a number starting with a letter
    // would send the patient check down the company path.
    ASSERT_TRUE(patient.at(0).isDigit());

    // Drops the statements of the setup queries, so that sent() holds only what holderOf itself
    // sends.
    recorder->clear();
    accounts::MovementHolder h = accounts::frmMovementOptions::holderOf(company);
    EXPECT_EQ(h.name, QStringLiteral("TAMBULI ASSURANCE"));
    EXPECT_EQ(h.address, QStringLiteral("8 REGENCY TOWER, SAN ANTONIO"));
    EXPECT_EQ(h.town, town.toUpper());
    // The order is fixed by the data: the zip code comes from the company's row and is the input
    // of the second lookup.
    EXPECT_EQ(sent(), QStringList({QStringLiteral("Billing..sp_billing_searchcompany '%1', 1").arg(company),
                                   QStringLiteral("Billing..sp_billing_searchzipcode '%1', '', 3").arg(zip)}));

    // A code that begins with a digit is a hospital number: the patient's name and address.
    recorder->clear();
    h = accounts::frmMovementOptions::holderOf(patient);
    EXPECT_EQ(sent().first(), QStringLiteral("Billing..sp_billing_searchhospnum '%1', '', '',99").arg(patient));
    const QString last = scalarText(QStringLiteral("Select LastName From Patient_Data..tbMaster Where HospNum = '%1'").arg(patient));
    // The name is built in capitals with the last name first, followed by a comma, hence the
    // upper-case prefix.
    EXPECT_TRUE(h.name.startsWith(last.toUpper() + QStringLiteral(", "))) << h.name.toStdString();
    EXPECT_FALSE(h.town.isEmpty());

    // A zip the table lacks: the town line is the zip itself. Unknown: nothing at all.
    db.server().execute(QStringLiteral("Update Build_File..tbCoCompany Set ZipCode = '9999' Where AccountNum = '%1'").arg(company));
    EXPECT_EQ(accounts::frmMovementOptions::holderOf(company).town, QStringLiteral("9999"));
    // The code starts with a letter, so it is looked up as a company. Joining the three texts
    // checks in one step that all of them are empty.
    h = accounts::frmMovementOptions::holderOf(QStringLiteral("NOSUCH"));
    EXPECT_EQ(h.name + h.address + h.town, QString());
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
}

// The modal dialog runs inside whileDialog, so the steps are in the callback, and its last one has
// to close the dialog before control returns to the test.
TEST_F(MovementOptionsTest, FromTheMenuThePickedAccountPrintsAndTheDialogStays)
{
    const QString company = owingCompany();
    ASSERT_FALSE(company.isEmpty());
    const QString name = companyName(company).toUpper();
    Seen seen;
    whileDialog<accounts::frmMovementOptions>(QStringLiteral("mnuReceivableMovement"), QStringLiteral("frmMovementOptions"),
                                              [&](accounts::frmMovementOptions& d) {
        activate(&d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Receivable Movement Options"));
        // Last month, as designed.
        EXPECT_EQ(in<QLineEdit>(d, "DTPicker1")->text(), QStringLiteral("11/01/2026"));
        EXPECT_EQ(in<QLineEdit>(d, "DTPicker2")->text(), QStringLiteral("11/30/2026"));
        EXPECT_TRUE(in<QRadioButton>(d, "optSummary")->isChecked());
        EXPECT_EQ(boxes(d), QStringLiteral("DCPu"));

        // The list narrows to the names that begin with the box's text and writes back the name.
        auto* box = in<QLineEdit>(d, "txtFirstCompany");
        // Three lower-case letters against a name in capitals also show that the narrowing ignores
        // case.
        box->setText(name.left(3).toLower());
        // Set only inside the list's callback, so the test fails if the button opens no list or
        // one with another title.
        bool listed = false;
        // This has to be registered before the click, because the click doesn't return until the
        // modal list is closed.
        desktop.windows.whileModal(QStringLiteral("frmUtilities"), [&](QWidget& w) {
            auto& list = static_cast<dataaccess::frmUtilities&>(w);
            listed = list.windowTitle() == QStringLiteral("List of Companies");
            // Row 0 is the heading. The search stops at the last row even without a match; a wrong
            // company is then picked and the name check below fails.
            int row = 1;
            while (row < list.rows() - 1 && list.textMatrix(row, 2).trimmed() != company)
                ++row;
            // The selection starts on row 1, so a company in row 3 takes two presses of Down.
            for (int i = 1; i < row; ++i)
                QTest::keyClick(list.grid(), Qt::Key_Down);
            QTest::keyClick(list.grid(), Qt::Key_Return);
        });
        click(in<QPushButton>(d, "cmdHelp1"));
        EXPECT_TRUE(listed);
        EXPECT_EQ(box->text(), name);

        in<QLineEdit>(d, "DTPicker1")->setText(QStringLiteral("01/01/2000"));
        // Clears Credit and leaves "DcPu": debit only with the fees, hence the file for all, kind
        // 1 and the unpaid bills title below.
        click(in<QCheckBox>(d, "chkCredit"));
        watchViewer(seen);
        ok(d);
        // A refusal would also mean no report, so its text is printed here, ahead of the check on
        // the viewer.
        EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join('\n').toStdString();
        ASSERT_EQ(seen.shown, 1);
        EXPECT_EQ(seen.file, QStringLiteral("receivablemovementsummaryall.rpt"));
        EXPECT_EQ(seen.caption, QStringLiteral("Schedule of Collection"));
        // An assertion rather than an expectation, since the indexes used below would run past the
        // end of a shorter list.
        ASSERT_EQ(seen.values.size(), 13);
        // The name found the account: its code goes to the report.
        EXPECT_EQ(seen.values[0], company);
        EXPECT_EQ(seen.values.mid(1, 4), QStringList({"01/01/2000", "11/30/2026", "1", "From: 01/01/2000 - 11/30/2026"}));
        EXPECT_EQ(seen.values[5], name);
        // One month after the test's today, December 10, 2026. The printed sentence below must
        // carry the same date.
        EXPECT_EQ(seen.values[8], QStringLiteral("January 10, 2027"));
        EXPECT_EQ(seen.values[12], QStringLiteral("Summary of Unpaid Bills"));
        EXPECT_TRUE(seen.text.contains(name));
        EXPECT_TRUE(seen.text.contains(seen.values[7])) << seen.values[7].toStdString();
        EXPECT_TRUE(seen.text.contains(QStringLiteral("Kindly settle the balance above on or before January 10, 2027.")));

        // Still open with its entries: the same account in detail.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(box->text(), name);
        click(in<QRadioButton>(d, "optDetailed"));
        // The watch is set again for the second report, but seen is the same object and its count
        // runs on, so two are expected after this one.
        watchViewer(seen);
        ok(d);
        ASSERT_EQ(seen.shown, 2);
        EXPECT_EQ(seen.file, QStringLiteral("receivablemovementdetailedall.rpt"));
        EXPECT_EQ(seen.values.size(), 9);
        EXPECT_EQ(seen.values[8], QStringLiteral("Unpaid Bills (Detailed)"));
        EXPECT_TRUE(seen.text.contains(QStringLiteral("Balance of")));

        activate(&d); // back from the viewer
        // Escape goes to whichever widget has the focus, so the focus is first put on a control of
        // this dialog.
        in<QWidget>(d, "optDetailed")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(d.isLoaded());
    });
    // Checked once the dialog is gone: the callback did run, and leaving with Escape printed
    // nothing more.
    EXPECT_EQ(seen.shown, 2);
}

} // namespace
