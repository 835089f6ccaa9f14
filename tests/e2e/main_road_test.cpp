// The clerk's main road driven through the real windows, offscreen, on a fresh demo database:
// a change in a shared piece (the grid's key walk, a line code's sign, a procedure) that
// breaks a window further down the road fails here even when each window's own tests pass.
#include "ledger/entry_fixture.h"
#include "ledger/register_commands.h"

using namespace ledgertest;
using ledger::frmPatientsLedger;
using ledger::frmTransactionEntry;

namespace {

class MainRoad : public EntryTest {
protected:
    MainRoad()
    {
        app::commands::clear();
        ledger::registerCommands();
    }
    ~MainRoad() override { app::commands::clear(); }

    // An amount as a box or cell shows it ("1,234.50"), in ten-thousandths.
    static std::int64_t amount(const QString& shown)
    {
        return db::Value(QString(shown).remove(QLatin1Char(','))).toCurrency().scaled;
    }
    qint64 lastSlip() { return db.scalar(QStringLiteral("Select isnull(max(LastChargeSlipNumber), 0) From BILLING..tbBillChargeSlip")).toLong(); }
};

TEST_F(MainRoad, ALaboratoryLineTypedInTheEntryWindowRaisesTheLedgersHospitalBill)
{
    const auto a = admission();
    const QString lab = scalarText(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB' and isExam = 1"));
    ASSERT_FALSE(lab.isEmpty());
    const qint64 slipBefore = lastSlip();
    const QString slip = QStringLiteral("C%1AR").arg(slipBefore + 1);

    QString billBefore, billAfter, lineAmount;
    openLedger(a, [&](frmPatientsLedger& l) {
        billBefore = text(l, "txtTotalHospBill");
        SCOPED_TRACE("ledger of " + a.first.toStdString() + ", bill " + billBefore.toStdString());
        desktop.windows.whileModal(QStringLiteral("frmTransactionEntry"), [&](QWidget& w) {
            auto& f = static_cast<frmTransactionEntry&>(w);
            EXPECT_EQ(f.FormType, "Transaction Entry");
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtIDNum"))->text(), a.first);
            f.grid()->EnterCell();
            // No document number: the save draws a new charge slip for the line.
            type(f, {"LB", "\n", lab, "\n", "\n", "\n", "2", "\n"});
            EXPECT_EQ(cell(f, 1, ledger::col::DocNum), "");
            EXPECT_EQ(cell(f, 1, ledger::col::DeptCode), "LB") << "the key walk of the line";
            EXPECT_EQ(cell(f, 1, ledger::col::ItemCode), lab);
            EXPECT_EQ(cell(f, 1, ledger::col::Quantity), "2");
            lineAmount = cell(f, 1, ledger::col::Amount);
            QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0), Qt::LeftButton);
            EXPECT_FALSE(f.isLoaded()) << "Save closes the window; boxes: "
                                       << desktop.boxes.texts().join(QLatin1Char('|')).toStdString();
        });
        QTest::mouseClick(button(l, 3), Qt::LeftButton);
        billAfter = text(l, "txtTotalHospBill");
    });

    ASSERT_FALSE(lineAmount.isEmpty());
    EXPECT_GT(amount(lineAmount), 0);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data has been successfully saved!"});
    EXPECT_EQ(amount(billAfter), amount(billBefore) + amount(lineAmount))
        << "before " << billBefore.toStdString() << ", line " << lineAmount.toStdString() << ", after " << billAfter.toStdString();
    EXPECT_EQ(lastSlip(), slipBefore + 1) << "one new charge slip";
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where IDNum = '%1' and RefNum = '%2' "
                                       "and RevenueID = 'LB' and ItemID = '%3'")
                            .arg(a.first, slip, lab))
                  .toInt(),
              1)
        << "the line under the new slip";
}

} // namespace
