// The suite's grid control, set up as the registration window sets up its fee grid.
#include "controls/solvig.h"
#include "controls/ctl_grid.h"
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SolvigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        before = new QLineEdit(host.get());
        layout->addWidget(before);
        grid = new Solvig(host.get());
        layout->addWidget(grid);
        // Five columns and ten data rows: line number, hidden code kind, code, name, amount.
        grid->Clear();
        grid->SetCols(5);
        grid->SetRows(11);
        const int widths[] = {275, 0, 1000, 4600, 1200};
        const char* headings[] = {"", "", "Code", "Doctor's Name", "Amount"};
        for (int c = 0; c < 5; ++c) {
            grid->SetColWidth(c, widths[c]);
            grid->SetTextMatrix(0, c, QString::fromLatin1(headings[c]));
            grid->SetColEditable(c, c == 2 || c == 4);
        }
        for (int r = 1; r <= 10; ++r)
            grid->SetTextMatrix(r, 0, QString::number(r));
        grid->SetColType(1, 0);
        grid->SetColType(2, 0);
        grid->SetColType(4, 2);
        grid->SetColAlignment(4, 2);
        QObject::connect(grid, &Solvig::EditEnded, [this] { log << QStringLiteral("end %1,%2 %3").arg(grid->Row()).arg(grid->Col()).arg(grid->TextMatrix(grid->Row(), grid->Col())); });
        QObject::connect(grid, &Solvig::KeyPressed, [this](short k) { keys.push_back(k); });
        host->resize(800, 400);
        host->show();
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        before->setFocus();
    }

    QLineEdit* entry() const { return grid->grid()->findChild<QLineEdit*>(QStringLiteral("txtEntry")); }
    void type(const QString& s) { QTest::keyClicks(QApplication::focusWidget(), s); }
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

    std::unique_ptr<QWidget> host;
    QLineEdit* before = nullptr;
    Solvig* grid = nullptr;
    QStringList log;
    std::vector<short> keys;
};

TEST_F(SolvigTest, SetUpAsTheHostsDoIt)
{
    EXPECT_EQ(grid->Cols(), 5);
    EXPECT_EQ(grid->Rows(), 11);
    EXPECT_EQ(grid->TextMatrix(0, 4), "Amount");
    EXPECT_EQ(grid->TextMatrix(10, 0), "10");
    EXPECT_EQ(grid->ColWidth(1), 0);
    EXPECT_EQ(grid->ColWidth(3), 4600);
    auto* view = grid->grid()->findChild<QTableWidget*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isColumnHidden(0) || view->columnWidth(0) == 0);
    EXPECT_EQ(view->horizontalHeaderItem(3)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_THROW(grid->TextMatrix(11, 0), std::out_of_range);
    EXPECT_THROW(grid->SetColEditable(5, true), std::out_of_range);
}

TEST_F(SolvigTest, EnterEndsTheEditMovesToTheNextEditableColumnAndAmountsRefuseLetters)
{
    grid->SetRow(1);
    grid->SetCol(2);
    grid->setFocus();
    ASSERT_TRUE(entry()->isVisible());
    type(QStringLiteral("1005"));
    EXPECT_EQ(grid->Text(), "1005");
    enter();
    EXPECT_EQ(grid->TextMatrix(1, 2), "1005");
    EXPECT_EQ(log, QStringList{"end 1,2 1005"});
    EXPECT_EQ(grid->Col(), 4); // the name column is not editable
    type(QStringLiteral("2x5y00.5"));
    EXPECT_EQ(grid->Text(), "2500.5");
    enter();
    EXPECT_EQ(grid->TextMatrix(1, 4), "2500.50");
    EXPECT_EQ(keys.front(), short('1'));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), short(13)), 2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
}

// A keyboard clerk reaches every row: Up and Down end the edit (its text written back) and open
// the cell above or below in the same column; they stop at the first and the last data row.
TEST_F(SolvigTest, UpAndDownMoveBetweenRowsInTheSameColumn)
{
    grid->SetRow(3);
    grid->SetCol(4);
    grid->setFocus();
    ASSERT_TRUE(entry()->isVisible());
    type(QStringLiteral("75"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(grid->TextMatrix(3, 4), "75.00");
    EXPECT_EQ(log, QStringList{"end 3,4 75.00"}) << "the edit ended as Enter ends it";
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_TRUE(entry()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), entry());
    struct Step {
        Qt::Key key;
        int presses, row;
    };
    const Step steps[] = {{Qt::Key_Up, 5, 1}, {Qt::Key_Down, 3, 4}, {Qt::Key_Down, 20, 10}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.presses; ++i)
            QTest::keyClick(QApplication::focusWidget(), s.key);
        EXPECT_EQ(grid->Row(), s.row);
        EXPECT_EQ(grid->Col(), 4);
    }
    type(QStringLiteral("5"));
    enter();
    EXPECT_EQ(grid->TextMatrix(10, 4), "5.00");
}

TEST_F(SolvigTest, EnterAfterTheLastRowAppendsOneAndClearEmptiesTheGrid)
{
    grid->SetRows(2);
    grid->SetRow(1);
    grid->SetCol(4);
    grid->setFocus();
    type(QStringLiteral("10"));
    enter();
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->Row(), 2);

    grid->Clear();
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->TextMatrix(0, 4), "");
}

} // namespace
