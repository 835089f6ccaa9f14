// The clerk's main road driven through the real windows, offscreen, on a fresh demo database:
// a change in a shared piece (the grid's key walk, a line code's sign, a procedure) that
// breaks a window further down the road fails here even when each window's own tests pass.
#include "ledger/entry_fixture.h"
#include "app/main_window.h"
#include "ledger/register_commands.h"
#include "patients/register_commands.h"
#include "patients/searcher.h"
#include <QComboBox>
#include <QTreeWidget>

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

// The docked list finds the admission and a single hit opens its ledger; from the ledger's
// "Transaction Entry" a laboratory line is typed key by key and saved: the ledger, read again,
// shows the hospital bill grown by the line, and the line is stored under a new charge slip.
TEST_F(MainRoad, FromTheDockedListALaboratoryLineTypedInTheEntryWindowRaisesTheLedgersHospitalBill)
{
    patients::registerCommands();
    const auto a = admission();
    const QString lab = scalarText(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB' and isExam = 1"));
    ASSERT_FALSE(lab.isEmpty());
    const qint64 slipBefore = lastSlip();
    const QString slip = QStringLiteral("C%1AR").arg(slipBefore + 1);

    ui::form<app::frmMain>().showModeless();
    auto* pane = ui::loadedForm<patients::frmSearcher>();
    ASSERT_NE(pane, nullptr) << "the main window shows the docked list at its load";

    QString shown, billBefore, billAfter, lineAmount;
    desktop.windows.whileModal(QStringLiteral("frmPatientsLedger"), [&](QWidget& w) {
        auto& l = static_cast<frmPatientsLedger&>(w);
        shown = text(l, "txtIDNum");
        billBefore = text(l, "txtTotalHospBill");
        desktop.windows.whileModal(QStringLiteral("frmTransactionEntry"), [&](QWidget& w) {
            auto& f = static_cast<frmTransactionEntry&>(w);
            EXPECT_EQ(f.FormType, "Transaction Entry");
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtIDNum"))->text(), a.first);
            f.grid()->EnterCell();
            // No document number: the save draws a new charge slip for the line.
            type(f, {"LB", "\n", lab, "\n", "\n", "\n", "2", "\n"});
            EXPECT_EQ(cell(f, 1, ledger::col::DeptCode), "LB") << "the key walk of the line";
            EXPECT_EQ(cell(f, 1, ledger::col::ItemCode), lab);
            EXPECT_EQ(cell(f, 1, ledger::col::DocNum), "");
            EXPECT_EQ(cell(f, 1, ledger::col::Quantity), "2");
            lineAmount = cell(f, 1, ledger::col::Amount);
            QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0), Qt::LeftButton);
            EXPECT_FALSE(f.isLoaded()) << "Save closes the window; boxes: "
                                       << desktop.boxes.texts().join(QLatin1Char('|')).toStdString();
        });
        QTest::mouseClick(button(l, 3), Qt::LeftButton);
        billAfter = text(l, "txtTotalHospBill");
    });

    pane->control<QComboBox>(QStringLiteral("cboSearch"))->setCurrentText(QStringLiteral("Admission #"));
    QLineEdit* box = pane->control<QLineEdit>(QStringLiteral("txtSearch"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); // over the hint the box starts with
    QTest::keyClicks(box, a.first);
    QTest::mouseClick(pane->control<QPushButton>(QStringLiteral("cmdFind")), Qt::LeftButton);
    EXPECT_EQ(pane->control<QTreeWidget>(QStringLiteral("lvwLookUp"))->topLevelItemCount(), 1) << box->text().toStdString();
    ASSERT_EQ(shown, a.first) << "a single hit opens its ledger; boxes: " << desktop.boxes.texts().join(QLatin1Char('|')).toStdString();

    ASSERT_FALSE(lineAmount.isEmpty());
    EXPECT_GT(amount(lineAmount), 0);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data has been successfully saved!"});
    EXPECT_EQ(amount(billAfter), amount(billBefore) + amount(lineAmount))
        << "before " << billBefore.toStdString() << ", line " << lineAmount.toStdString() << ", after " << billAfter.toStdString();
    EXPECT_EQ(lastSlip(), slipBefore + 1) << "one new charge slip";
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where IDNum = '%1' and RefNum = '%2' "
                                       "and RevenueID = 'LB' and ItemID = '%3' and DrCr = 'D' and Quantity = 2 and Amount = %4")
                            .arg(a.first, slip, lab, QString(lineAmount).remove(QLatin1Char(','))))
                  .toInt(),
              1)
        << "the line under the new slip, a debit of its amount";
}

} // namespace
