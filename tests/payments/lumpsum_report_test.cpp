// The list of lump sums: each choice of the dialog as the report's values, and each kind of
// list rendered on the demo (which receipts, in which order, with which totals).
#include "../app/report_fixture.h"
#include "app/report_viewers.h"
#include "payments/lumpsum.h"
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// The report's side comes from driving the dialog, the expected side from queries on the same demo
// data, so the tests need no fixed receipt numbers.
class LumpsumListTest : public reporttest::ReportOutputTest {
protected:
    struct Seen {
        QString caption;
        QStringList values;
        QString text;
    };
    // Prints with the choices made and reads what the modal viewer shows.
    Seen print(int option, int order)
    {
        Seen seen;
        // The handler is set before the click because the modal viewer is shown and read while the
        // click is still running. It fills the local seen by reference, so it has to run before
        // print returns.
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&seen](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            seen.caption = v.windowTitle();
            seen.values = values(*v.shownReport());
            seen.text = reporttest::allText(*v.preview()->document());
        });
        auto& f = ui::form<payments::frmListOfLumpsumPayments>();
        f.control<QRadioButton>(QStringLiteral("optOption"), option)->setChecked(true);
        f.control<QRadioButton>(QStringLiteral("OptReportOrder"), order)->setChecked(true);
        f.control<QPushButton>(QStringLiteral("optOptions"), 0)->click();
        EXPECT_FALSE(f.isLoaded()) << "the dialog closes before the report shows";
        return seen;
    }
    // The receipt numbers in the order the report lists them.
    QStringList receiptsListed(const QString& text)
    {
        // A run of six or more digits counts only if it is a RefNum of the view, which drops other
        // long numbers in the text. A receipt printed twice is listed twice, so comparisons also
        // catch duplicates.
        const QStringList all = receipts(QStringLiteral("1 = 1"));
        QStringList out;
        static const QRegularExpression number(QStringLiteral("\\b(\\d{6,})\\b"));
        for (auto it = number.globalMatch(text); it.hasNext();) {
            const QString n = it.next().captured(1);
            if (all.contains(n))
                out << n;
        }
        return out;
    }
    // Both arguments go into the SQL as they stand, so they must be valid clauses; "1 = 1" selects
    // without a filter.
    QStringList receipts(const QString& where, const QString& order = QStringLiteral("RefNum"))
    {
        QStringList out;
        db::Recordset rs = db.connection().open(
            QStringLiteral("Select RefNum From Billing..vwVelkLumpsumList Where %1 Order By %2").arg(where, order));
        for (; !rs.eof(); rs.moveNext())
            out << rs[QStringLiteral("RefNum")].text();
        return out;
    }
    // English grouping with two decimals: 1234.5 becomes "1,234.50", the form looked for in the
    // report's text.
    static QString money(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
};

TEST_F(LumpsumListTest, EveryChoiceGivesItsLettersAndTheAddress)
{
    const char* const types[] = {"D", "O", "C", "A"};
    const char* const orders[] = {"A", "D"};
    for (int option = 0; option < 4; ++option)
        for (int order = 0; order < 2; ++order) {
            // Printing again for each pair is needed because the dialog closes after a print.
            // Option 2 with order 1, for example, must give "C", "D" and the address.
            const Seen seen = print(option, order);
            EXPECT_EQ(seen.caption, "List Of Lumpsum Payments");
            EXPECT_EQ(seen.values, (QStringList{types[option], orders[order], ModVELK::HospitalInfo.Address1}))
                << option << "/" << order;
        }
}

TEST_F(LumpsumListTest, WithBalancesListsWhatIsLeftAndAllListsEveryReceipt)
{
    const QStringList open = receipts(QStringLiteral("Remainder > 0"));
    const QStringList all = receipts(QStringLiteral("1 = 1"));
    // Without a used-up receipt the two kinds of list would hold the same rows and the test could
    // not tell them apart.
    ASSERT_LT(open.size(), all.size()) << "the demo has receipts used up";
    const QString cancelled = db.scalar(QStringLiteral("Select min(RefNum) From Billing..tbCashORMaster Where Status = 'C'")).text();

    const Seen byDate = print(0, 0);
    // RefNum settles the order of receipts with the same date.
    EXPECT_EQ(receiptsListed(byDate.text), receipts(QStringLiteral("Remainder > 0"), QStringLiteral("TransDate, RefNum")));
    EXPECT_TRUE(byDate.text.contains(QStringLiteral("With Balances / by Date")));
    // This sum reads another view than the list does, so cancelled receipts are excluded here.
    // isnull keeps rows without a status, since null <> 'C' is not true in SQL.
    const double left = db.scalar(QStringLiteral("Select sum(Remainder) From Billing..vwVelkReceiptRemainder "
                                                 "Where Remainder > 0 And isnull(Status, '') <> 'C'"))
                            .toDouble();
    EXPECT_TRUE(byDate.text.contains(money(left))) << "the total of the remainders";
    EXPECT_TRUE(byDate.text.contains(QStringLiteral("%1 receipts").arg(open.size())));

    const Seen byNumberDown = print(1, 1);
    QStringList down = open;
    // The numbers sort as text, so "99" would come before "100" going down.
    std::sort(down.begin(), down.end(), std::greater<QString>());
    EXPECT_EQ(receiptsListed(byNumberDown.text), down);

    const Seen everyReceipt = print(3, 0);
    EXPECT_EQ(receiptsListed(everyReceipt.text).size(), all.size());
    EXPECT_FALSE(receiptsListed(everyReceipt.text).contains(cancelled)) << "a cancelled receipt is no lump sum";
}

TEST_F(LumpsumListTest, ByCompanyGroupsWithSubtotalsInTheOrderChosen)
{
    const Seen down = print(2, 1);
    // Descending turns round the companies as well as the dates and numbers within them, hence
    // desc on each column.
    EXPECT_EQ(receiptsListed(down.text),
              receipts(QStringLiteral("Remainder > 0"), QStringLiteral("Company desc, TransDate desc, RefNum desc")));
    EXPECT_TRUE(down.text.contains(QStringLiteral("Subtotal:")));
    EXPECT_TRUE(down.text.contains(QStringLiteral("Descending")));
    // Each company with something left is a group with its own subtotal of what is left.
    db::Recordset rs = db.connection().open(QStringLiteral("Select Company, sum(Remainder) as Left From Billing..vwVelkLumpsumList "
                                                           "Where Remainder > 0 Group By Company"));
    int groups = 0;
    for (; !rs.eof(); rs.moveNext(), ++groups) {
        EXPECT_TRUE(down.text.contains(rs[QStringLiteral("Company")].text())) << rs[QStringLiteral("Company")].text().toStdString();
        EXPECT_TRUE(down.text.contains(money(rs[QStringLiteral("Left")].toDouble())));
    }
    // Finding the names and amounts would not show a group split in two; the count does. Three
    // companies must give exactly three subtotals.
    EXPECT_EQ(down.text.count(QStringLiteral("Subtotal:")), groups);

    // The same receipts, with the same remainders, as the allocation picker lists.
    db::Recordset picker = db.connection().open(QStringLiteral("Billing..sp_VELK_SearchAllocatedPayments '', 'P'"));
    QStringList picked;
    for (; !picker.eof(); picker.moveNext()) {
        picked << picker[QStringLiteral("ORNum")].text();
        EXPECT_TRUE(down.text.contains(money(picker[QStringLiteral("Amount")].toDouble()))) << picked.back().toStdString();
    }
    QStringList listed = receiptsListed(down.text);
    // The report lists by company, so its numbers are sorted before comparing. picked is left as
    // returned, which also requires the procedure to give its rows in ascending number order.
    listed.sort();
    EXPECT_EQ(listed, picked);
    EXPECT_EQ(print(0, 0).text.count(QStringLiteral("Subtotal:")), 0) << "only the list by company has groups";
}

} // namespace
