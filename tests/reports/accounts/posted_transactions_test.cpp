// The posted-transactions listing and the refund-voucher summary: the table of titles, refund
// types, sections and users; and the dialog on the demo: the sections of the department left,
// a rejected department kept with an empty list, the listing closing the dialog and the summary
// keeping it.
#include "accounts_fixture.h"
#include "reports/accounts/posted_transactions.h"
#include <QComboBox>

using accounts::PostedChoices;

namespace {

// The department, user, section and refund entry are left unset, so each case fills in what it
// needs. The two days straddle a month's end: a listing that swapped day and month would show
// 02/01/2026 as 01/02/2026 and fail.
PostedChoices postedChoices(const char* title)
{
    PostedChoices c;
    c.reportType = QLatin1String(title);
    c.site = QStringLiteral("DEMO");
    c.start = QDate(2026, 1, 31);
    c.end = QDate(2026, 2, 1);
    c.patientType = QStringLiteral("O");
    c.address = QStringLiteral("Addr");
    return c;
}

QStringList postedTexts(const std::vector<db::Value>& values)
{
    QStringList out;
    for (const db::Value& v : values)
        out << v.toString();
    return out;
}

TEST(PostedTransactionsTable, TitleRefundTypeSectionAndUser)
{
    // The values are listed in the order the report takes them, so a value in the wrong place
    // fails just as a wrong one does.
    struct Case {
        const char* title;
        const char* department;
        const char* user;
        const char* section;
        const char* refund;
        const char* file; // empty: nothing printed
        QStringList values;
        bool closes;
    };
    // The listing takes seven values, ending in the letter cut from the section: "A - CHEMISTRY"
    // gives "A". The summary takes six: no department, address or section, but the refund entry
    // split into letter and description. Blanks around the department and user are dropped, yet
    // "u7" keeps its case. Titles match in any case but not with a leading blank, so the last row
    // gets no report.
    const Case cases[] = {
        {"List of Posted Transactions", " LB ", "", "A - CHEMISTRY", "", "PostedTransactions.rpt",
         {"01/31/2026", "02/01/2026", "LB", "", "O", "Addr", "A"}, true},
        {"list of POSTED transactions", "", " u7 ", "", "", "PostedTransactions.rpt",
         {"01/31/2026", "02/01/2026", "", "u7", "O", "Addr", ""}, true},
        {"Refund Voucher", "LB", "", "A - CHEMISTRY", "F - Payment for Doctors' Materials & Supplies", "RefundVoucherSummary.rpt",
         {"01/31/2026", "02/01/2026", "", "O", "F", "Payment for Doctors' Materials & Supplies"}, false},
        {"rEFUND vOUCHER", "", "U7", "", "H - Payment for Special Procedures", "RefundVoucherSummary.rpt",
         {"01/31/2026", "02/01/2026", "U7", "O", "H", "Payment for Special Procedures"}, false},
        {" Refund Voucher", "", "", "", "A - Excess of Hospital Payment", "", {}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        PostedChoices c = postedChoices(k.title);
        c.department = QLatin1String(k.department);
        c.user = QLatin1String(k.user);
        c.section = QLatin1String(k.section);
        c.refundEntry = QLatin1String(k.refund);
        const app::DialogReport r = accounts::postedTransactionsReport(c);
        EXPECT_EQ(r.file, QLatin1String(k.file));
        // A title without a report has no values or flags to compare; the empty file name checked
        // above is its whole result.
        if (r.file.isEmpty())
            continue;
        EXPECT_EQ(postedTexts(r.values), k.values);
        EXPECT_EQ(r.closesDialog, k.closes);
        EXPECT_EQ(r.caption, QLatin1String(k.title)) << "the caption is the title as written";
        EXPECT_FALSE(r.groupTree);
        EXPECT_FALSE(r.offerExport);
        // The same choices are run again with just the site changed, so the export offer can come
        // from nothing but the site.
        c.site = QStringLiteral("KTV");
        EXPECT_TRUE(accounts::postedTransactionsReport(c).offerExport);
    }
    // Every refund entry gives its letter and its description; there is no "D".
    QStringList letters;
    // Putting the letter, " - " and the description back together must give the entry again, so
    // the split loses nothing, even from a description with an apostrophe or an ampersand.
    for (const QString& e : accounts::refundTypeEntries()) {
        PostedChoices c = postedChoices("Refund Voucher");
        c.refundEntry = e;
        const QStringList v = postedTexts(accounts::postedTransactionsReport(c).values);
        letters << v[4];
        EXPECT_EQ(v[4] + QStringLiteral(" - ") + v[5], e);
    }
    // Joined in list order, the letters also show an entry added, repeated or moved.
    EXPECT_EQ(letters.join(QString()), QStringLiteral("ABCEFGH"));
}

class PostedTransactionsTest : public accountstest::AccountsReportTest {};

TEST_F(PostedTransactionsTest, TheSectionsFollowTheDepartmentAndTheListingClosesTheDialog)
{
    // The demo's laboratory has four sections.
    billing.clsRevenueCode.setConnection(user.SQLCONNECTION());
    // Declared outside the dialog's callback because it is filled while the dialog runs and read
    // after the dialog has gone.
    Seen seen;
    // The watch is set before the dialog opens, since the viewer comes up during the click inside
    // the callback.
    watchViewer(seen);
    whileDialog<accounts::frmListOfPostedTransactions>(
        QStringLiteral("mnuListOfPostedTransactions"), QStringLiteral("frmListOfPostedTransactions"),
        [&](accounts::frmListOfPostedTransactions& d) {
            auto* department = d.control<QLineEdit>(QStringLiteral("txtRevenueID"));
            auto* sections = d.control<QComboBox>(QStringLiteral("cboSection"));
            EXPECT_FALSE(d.control<QComboBox>(QStringLiteral("cmbRefundType"))->isVisible());
            // The list is filled when the department is left, so it starts without even the empty
            // entry.
            EXPECT_EQ(sections->count(), 0);
            // A code the billing component does not know stays; its list holds the empty entry.
            typeAndLeave(department, QStringLiteral("ZZ9"));
            EXPECT_EQ(department->text(), QStringLiteral("ZZ9"));
            EXPECT_EQ(sections->count(), 1);
            EXPECT_FALSE(department->hasFocus());
            typeAndLeave(department, QStringLiteral("lb"));
            EXPECT_EQ(department->text(), QStringLiteral("LB"));
            // Four sections and the empty entry make five. A failed ASSERT here leaves the
            // callback, not the test: the checks after the dialog still run.
            ASSERT_EQ(sections->count(), 5);
            EXPECT_EQ(sections->itemText(1), QStringLiteral("A - CHEMISTRY"));
            // Index 0 is the empty entry; index 1 is section A, which must reach the report as its
            // last value.
            sections->setCurrentIndex(1);
            click(d.control<QPushButton>(QStringLiteral("cmdOptions"), 0));
            EXPECT_FALSE(d.isLoaded()) << "the listing closes its dialog";
        });
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, QStringLiteral("PostedTransactions.rpt"));
    EXPECT_EQ(seen.caption, QStringLiteral("List of Posted Transactions"));
    // The size is asserted first because positions 2 and 6 are read next.
    ASSERT_EQ(seen.values.size(), 7);
    EXPECT_EQ(seen.values[2], QStringLiteral("LB"));
    EXPECT_EQ(seen.values[6], QStringLiteral("A"));
    // Typed as "lb", the department must already be in capitals when the sections are asked for.
    EXPECT_TRUE(sent().contains(QStringLiteral("Billing..sp_VELK_LoadSections 'LB'"))) << sent().join('\n').toStdString();

    // The voucher summary stays open for another run.
    Seen voucher;
    watchViewer(voucher);
    whileDialog<accounts::frmListOfPostedTransactions>(
        QStringLiteral("mnuRefundVoucher"), QStringLiteral("frmListOfPostedTransactions"),
        [&](accounts::frmListOfPostedTransactions& d) {
            auto* types = d.control<QComboBox>(QStringLiteral("cmbRefundType"));
            EXPECT_TRUE(types->isVisible());
            EXPECT_FALSE(d.control<QLineEdit>(QStringLiteral("txtRevenueID"))->isVisible());
            // The first refund type is chosen from the start, so the report below prints type A
            // without the test touching the list.
            EXPECT_EQ(types->currentIndex(), 0);
            click(d.control<QPushButton>(QStringLiteral("cmdOptions"), 0));
            EXPECT_TRUE(d.isLoaded());
            // The summary leaves the dialog open, so the test has to unload it, unlike the
            // listing, which closes by itself.
            d.unload();
        });
    EXPECT_EQ(voucher.file, QStringLiteral("RefundVoucherSummary.rpt"));
    // Taking all from position 4 on also proves that nothing follows the letter and the
    // description.
    EXPECT_EQ(voucher.values.mid(4), (QStringList{QStringLiteral("A"), QStringLiteral("Excess of Hospital Payment")}));
}

} // namespace
