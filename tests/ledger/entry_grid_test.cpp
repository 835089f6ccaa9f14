// The charge-entry grid under a clerk's mouse and keys: a click on a cell the clerk cannot
// type in leaves the box, so nothing typed reaches that cell or the save; a refused correction
// quantity does not stay in the line; the view keeps the line's columns in sight.
#include "entry_fixture.h"
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>

using namespace ledgertest;
using ledger::frmTransactionEntry;
namespace col = ledger::col;

namespace {

class EntryGridTest : public EntryTest {
protected:
    static QTableWidget& table(frmTransactionEntry& f) { return *f.grid()->table(); }
    static QRect cellRect(frmTransactionEntry& f, int row, int c)
    {
        return table(f).visualRect(table(f).model()->index(row - 1, c));
    }
    static void click(frmTransactionEntry& f, int row, int c)
    {
        table(f).scrollToItem(table(f).item(row - 1, c));
        QTest::mouseClick(table(f).viewport(), Qt::LeftButton, {}, cellRect(f, row, c).center());
    }
    static void activate(frmTransactionEntry& f)
    {
        QApplication::setActiveWindow(&f);
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // The clerk's Ctrl+A, a text and Enter, where the keys go: to the widget with the focus.
    static void retype(const QString& text)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target);
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QStringList saves() const { return sent(QStringLiteral("BILLING..sp_VELK_SaveCharges")); }
};

TEST_F(EntryGridTest, ClickingACellTheClerkCannotTypeInWritesNothingThereNorInTheSave)
{
    const QString lab = scalarText(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB' and isExam = 1"));
    openEntry(admission(), QStringLiteral("Transaction Entry"), [&](frmTransactionEntry& f) {
        activate(f);
        ctlLineGrid& g = *f.grid();
        g.EnterCell();
        type(f, {"LB", "\n", lab, "\n", "D1", "\n", "\n", "2", "\n"});
        ASSERT_EQ(g.Col(), col::AccountNum);
        const QString description = cell(f, 1, col::Description);
        ASSERT_EQ(cell(f, 1, col::DrCr), "D");
        for (const int locked : {int(col::DrCr), int(col::Description)}) {
            click(f, 1, locked);
            EXPECT_EQ(g.Col(), locked);
            EXPECT_FALSE(g.editor()->isVisible()) << locked;
            retype(QStringLiteral("C"));
        }
        EXPECT_EQ(cell(f, 1, col::DrCr), "D");
        EXPECT_EQ(cell(f, 1, col::Description), description);
        EXPECT_EQ(cell(f, 1, col::Quantity), "2");
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    });
    const QStringList s = saves();
    ASSERT_EQ(s.size(), 1) << writes().join('\n').toStdString();
    EXPECT_TRUE(s[0].contains(QStringLiteral("'LB','%1','2',").arg(lab))) << s[0].toStdString();
    EXPECT_TRUE(s[0].contains(QStringLiteral(",'D',"))) << "posted as a charge: " << s[0].toStdString();
}

TEST_F(EntryGridTest, ARefusedCorrectionQuantityLeavesTheLineAtOne)
{
    // A room and board line of several days: one posted line, quantity the days.
    const QString idnum = scalarText(QStringLiteral(
        "Select min(T.IDNum) From Billing..tbVelkTransactions T, Billing..tbVelkMaster V Where V.IDNum = T.IDNum "
        "and T.RevenueID = 'RB' and T.Quantity >= 2 and (Select count(*) From Billing..tbVelkTransactions X "
        "Where X.IDNum = T.IDNum and X.RevenueID = 'RB') = 1"));
    ASSERT_FALSE(idnum.isEmpty());
    const int posted = db.scalar(QStringLiteral("Select Quantity From Billing..tbVelkTransactions Where IDNum = '%1' and RevenueID = 'RB'").arg(idnum)).toLong();
    openEntry(account(QStringLiteral("V.IDNum = '%1'").arg(idnum)), QStringLiteral("Transaction Correction Entry"), [&](frmTransactionEntry& f) {
        activate(f);
        ctlLineGrid& g = *f.grid();
        g.EnterCell();
        type(f, {"RB", "\n", "\n"});
        const QString price = cell(f, 1, col::Price);
        click(f, 1, col::Quantity);
        ASSERT_TRUE(g.editor()->isVisible());
        retype(QString::number(posted + 1));
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Sorry you are not allowed to cancel more than you have posted!");
        EXPECT_EQ(g.Col(), col::Quantity);
        EXPECT_EQ(g.editor()->text(), "1");
        EXPECT_EQ(cell(f, 1, col::Quantity), "1");
        EXPECT_EQ(cell(f, 1, col::Amount), price) << "the line's amount follows the quantity";
        EXPECT_EQ(box(f, "txtGross"), price);
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    });
    const QStringList s = saves();
    ASSERT_EQ(s.size(), 1) << writes().join('\n').toStdString();
    EXPECT_TRUE(s[0].contains(QStringLiteral("'RB',") )) << s[0].toStdString();
    EXPECT_FALSE(s[0].contains(QStringLiteral(",'%1',").arg(posted + 1))) << s[0].toStdString();
    EXPECT_TRUE(s[0].contains(QStringLiteral(",'1','-"))) << s[0].toStdString();
}

TEST_F(EntryGridTest, AfterTheQuantityTheLinesColumnsStayInView)
{
    const QString lab = scalarText(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB' and isExam = 1"));
    openEntry(admission(), QStringLiteral("Transaction Entry"), [&](frmTransactionEntry& f) {
        activate(f);
        ctlLineGrid& g = *f.grid();
        g.EnterCell();
        type(f, {"LB", "\n", lab, "\n", "D1", "\n", "\n", "2", "\n"});
        ASSERT_EQ(g.Col(), col::AccountNum) << "the cursor stops in the company column";
        const QRect view = table(f).viewport()->rect();
        for (const int c : {int(col::DeptCode), int(col::Description), int(col::Quantity)})
            EXPECT_TRUE(view.contains(cellRect(f, 1, c).center())) << "column " << c << " left the view";
        // The company column still takes the clerk's entry, in a box the clerk can see.
        EXPECT_TRUE(g.editor()->hasFocus());
        EXPECT_TRUE(g.editor()->isVisible());
        EXPECT_TRUE(view.contains(g.editor()->geometry())) << "the company box stands outside the view";
    });
}

} // namespace
