// Deposits applied to doctors' fees: the server's list and doctors, the two lines per paid
// doctor, a refused payment above the balance, a failed line rolled back, and the picker's
// hand-over.
#include "app/modar.h"
#include "controls/ctl_grid.h"
#include "payments/apply_deposit.h"
#include "payments_fixture.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace paymentstest;
using payments::DepositApplication;

namespace {

class DepositTest : public PaymentsTest {
protected:
    // A discharged account the deposit list offers.
    db::Recordset listed(const QString& text = QString())
    {
        return db.connection().open(payments::loadApplyToPFStatement(text));
    }
    // The window on the listed deposit `rs` stands on, shown.
    static payments::frmApplyPF& openWindow(const db::Recordset& rs)
    {
        auto& f = ui::form<payments::frmApplyPF>();
        f.InitializeParms(rs["IDNum"].text(), rs["HospNum"].text(), QString(), rs["HospBill"].toCurrency(),
                          rs["DepositBalance"].toCurrency(), rs["Medical"].toCurrency(), rs["PatientName"].text());
        f.load();
        f.show();
        return f;
    }
};

TEST_F(DepositTest, TheListOffersDischargedDepositsWithOpenFees)
{
    db::Recordset rs = listed();
    EXPECT_EQ(rs.fieldNames(), (QStringList{"IDNum", "HospNum", "PatientName", "dcrDate", "Medical", "DepositBalance", "HospBill"}));
    ASSERT_FALSE(rs.eof());
    int rows = 0;
    QString first, last;
    for (; !rs.eof(); rs.moveNext(), ++rows) {
        EXPECT_GT(rs["Medical"].toDouble(), 0);
        EXPECT_GT(rs["DepositBalance"].toDouble(), 0);
        EXPECT_FALSE(rs["dcrDate"].text().isEmpty());
        if (first.isEmpty())
            first = rs["IDNum"].text(), last = rs["PatientName"].text().section(',', 0, 0);
    }
    // A last-name prefix narrows the list; a name nobody has empties it.
    db::Recordset narrowed = listed(last.left(3));
    EXPECT_GE(narrowed.recordCount(), 1);
    EXPECT_LE(narrowed.recordCount(), rows);
    EXPECT_TRUE(listed(QStringLiteral("ZZZZQ")).eof());
    // The doctors of the first: each open fee, as the deposit window proposes it.
    db::Recordset doctors = db.connection().open(payments::loadApplyToPFAdmissionStatement(first));
    EXPECT_EQ(doctors.fieldNames(), (QStringList{"ItemID", "DoctorName", "Amount"}));
    EXPECT_FALSE(doctors.eof());

    // Applying the deposit to the fees, each fee no further than it is owed, removes the account
    // from the list once the deposit is used up or the fees are paid (the deposit balance is
    // computed from the lines).
    db::Currency deposit = db.scalar(QStringLiteral("Select -sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '%1' "
                                                    "And RevenueID In ('DP', 'AF', 'RV', '99')").arg(first)).toCurrency();
    DepositApplication a;
    a.IDNum = first;
    a.user = QStringLiteral("DEMO");
    for (; !doctors.eof() && deposit.isPositive(); doctors.moveNext()) {
        const db::Currency pays = std::min(deposit, doctors["Amount"].toCurrency());
        a.rows.push_back({doctors["ItemID"].text(), pays.plain()});
        deposit -= pays;
    }
    QString error;
    ASSERT_TRUE(a.post(db.connection(), &error)) << error.toStdString();
    bool still = false;
    for (db::Recordset again = listed(); !again.eof(); again.moveNext())
        still = still || again["IDNum"].text() == first;
    EXPECT_FALSE(still);
}

TEST_F(DepositTest, EachPaidDoctorPostsAnAFAndAnFPLine)
{
    struct Case {
        const char* idnum;
        const char* type;
    };
    for (const Case c : {Case{"12345", "I"}, Case{"P000123", "O"}}) {
        DepositApplication a;
        a.IDNum = QLatin1String(c.idnum);
        a.HospNum = QStringLiteral("00001234");
        a.DocNum = QStringLiteral("OR'7");
        a.user = QStringLiteral("DEMO");
        a.rows = {{"1001", "1,250.50"}, {"", "300"}, {"1002", "0.00"}, {"1003", "ABC"}, {"1004", "-20"}};
        const QString head = QStringLiteral("BILLING..sp_VELK_SaveCharges  '%1', '%2' ,  '00001234', 'OR''7', ").arg(c.type, c.idnum);
        EXPECT_EQ(a.statements(),
                  (QStringList{head + "'AF' ,  '', '1', 1250.5,  'DEMO', '',  'D', '', '', ''",
                               head + "'FP' ,  '1001', '1', 1250.5,  'DEMO', '',  'P', '', '', ''",
                               head + "'AF' ,  '', '1', -20,  'DEMO', '',  'D', '', '', ''",
                               head + "'FP' ,  '1004', '1', -20,  'DEMO', '',  'P', '', '', ''"}))
            << c.type;
    }
}

TEST_F(DepositTest, TheWindowRefusesAPaymentAboveTheBalanceAndRollsBackAFailedSave)
{
    db::Recordset rs = listed();
    ASSERT_FALSE(rs.eof());
    const QString idnum = rs["IDNum"].text();
    const int before = db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '%1'").arg(idnum));
    auto& f = openWindow(rs);
    ctlGrid& g = *f.control<ctlGrid>(QStringLiteral("grdDoctor"));
    const QString balance = g.GetText(1, payments::frmApplyPF::Balance);
    EXPECT_EQ(g.GetText(1, payments::frmApplyPF::Payment), balance);
    EXPECT_FALSE(g.GetText(1, payments::frmApplyPF::Code).isEmpty());
    // One centavo above the balance is refused and the cell keeps the balance.
    g.setFocus();
    g.SetRow(1);
    g.SetCol(payments::frmApplyPF::Payment);
    g.ShowEntry();
    const double over = ModAR::ToCurrency(balance).toDouble() + 0.01;
    QLineEdit* entry = g.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    ASSERT_NE(entry, nullptr);
    entry->setText(db::numberText(over));
    QTest::keyClick(entry, Qt::Key_Return);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(g.GetText(1, payments::frmApplyPF::Payment), balance);

    // The second line fails: nothing is kept, the window stays and reports it.
    desktop.boxes.shown.clear();
    entry->setText(QStringLiteral("1"));
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(g.GetText(1, payments::frmApplyPF::Payment), "1.00");
    conn->sent = 0;
    conn->failAt = 2;
    f.control<QPushButton>(QStringLiteral("cmdIssue"))->click();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.last().text.endsWith(QStringLiteral("Data is not successfully saved. Please try again.")));
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '%1'").arg(idnum)), before);

    conn->failAt = 0;
    desktop.boxes.shown.clear();
    f.control<QPushButton>(QStringLiteral("cmdIssue"))->click();
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data was successfully saved."});
    EXPECT_GE(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '%1'").arg(idnum)), before + 2);
}

// A payment typed in its cell counts when Save is pressed by its shortcut with the focus still
// in the cell, as Enter would take it: the cell's check included.
TEST_F(DepositTest, APaymentTypedInItsCellCountsWhenSaveIsPressedFromIt)
{
    db::Recordset rs = listed();
    ASSERT_FALSE(rs.eof());
    const QString idnum = rs["IDNum"].text();
    struct Case {
        const char* name;
        bool over; // one centavo above the balance: refused
    };
    for (const Case c : {Case{"above the balance", true}, Case{"a part of it", false}}) {
        SCOPED_TRACE(c.name);
        const int before = db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '%1'").arg(idnum));
        auto& f = openWindow(rs);
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ctlGrid& g = *f.control<ctlGrid>(QStringLiteral("grdDoctor"));
        const db::Currency balance = ModAR::ToCurrency(g.GetText(1, payments::frmApplyPF::Balance));
        const QString typed = c.over ? db::numberText(balance.toDouble() + 0.01) : QStringLiteral("1.25");
        g.setFocus();
        g.SetRow(1);
        g.SetCol(payments::frmApplyPF::Payment);
        g.ShowEntry();
        QLineEdit* entry = g.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        ASSERT_NE(entry, nullptr);
        entry->selectAll();
        QTest::keyClicks(entry, typed);
        ASSERT_EQ(QApplication::focusWidget(), entry);
        desktop.boxes.shown.clear();
        f.control<QPushButton>(QStringLiteral("cmdIssue"))->click();
        if (c.over) {
            ASSERT_EQ(desktop.boxes.shown.size(), 1u);
            EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Exclamation);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '%1'").arg(idnum)), before);
        } else {
            EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data was successfully saved."});
            EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"),
                               QStringLiteral("IDNum = '%1' and RevenueID = 'FP' and Amount = 1.25").arg(idnum)),
                      1);
        }
        ui::discardForms();
    }
}

TEST_F(DepositTest, ThePickerHandsTheChosenDepositOver)
{
    auto& picker = ui::form<payments::frmShowAllocationPF>();
    QString shownFor;
    desktop.windows.whileModal(QStringLiteral("frmApplyPF"), [&](QWidget& w) {
        shownFor = static_cast<ui::Form&>(w).control<QLineEdit>(QStringLiteral("txtIDNum"))->text();
    });
    picker.FormType = QStringLiteral("P");
    picker.load();
    picker.LoadData();
    auto* list = picker.control<QTreeWidget>(QStringLiteral("lvwLookUp"));
    ASSERT_GT(list->topLevelItemCount(), 0);
    const QString first = list->topLevelItem(0)->text(0);
    picker.control<QPushButton>(QStringLiteral("cmdSelect"))->click();
    EXPECT_EQ(shownFor, first);
    EXPECT_TRUE(payments::pickedDeposit().accountNum.isEmpty());
    EXPECT_EQ(payments::pickedDeposit().idNum, first);
    // A search that finds nothing disables the list; Select then asks for a search.
    picker.control<QLineEdit>(QStringLiteral("txtORNum"))->setText(QStringLiteral("ZZZZQ"));
    picker.LoadData();
    EXPECT_FALSE(list->isEnabled());
    picker.control<QPushButton>(QStringLiteral("cmdSelect"))->click();
    EXPECT_EQ(desktop.boxes.texts().last(), "Please select Allocated Payment above!\r\nNote: Be sure you have searched records");
}

} // namespace

namespace {

// The window re-reads each doctor's fee when Save is pressed: a fee another workstation paid
// since the window opened is refused with the figure as it now stands, and nothing is kept. A
// save with no payment to post says so.
TEST_F(DepositTest, TheSaveRefusesAFeePaidSinceTheWindowOpenedAndOneWithNothingToPay)
{
    db::Recordset rs = listed();
    ASSERT_FALSE(rs.eof());
    const QString idnum = rs["IDNum"].text();
    auto& f = openWindow(rs);
    ctlGrid& g = *f.control<ctlGrid>(QStringLiteral("grdDoctor"));
    const QString doctor = g.GetText(1, payments::frmApplyPF::Code);
    const QString balance = g.GetText(1, payments::frmApplyPF::Balance);
    ASSERT_FALSE(doctor.isEmpty());

    // Another clerk applies the deposit to the same fee first.
    DepositApplication other;
    other.IDNum = idnum;
    other.DocNum = QStringLiteral("DOC-B");
    other.user = QStringLiteral("CLERK");
    other.rows = {{doctor, balance}};
    QString error;
    ASSERT_TRUE(other.post(db.connection(), &error)) << error.toStdString();

    const int before = db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '%1'").arg(idnum));
    struct Case {
        const char* what;
        QString payment;
        QString message;
        ui::Icon icon;
    };
    const Case cases[] = {
        {"the fee paid since", balance,
         QStringLiteral("The fee of doctor %1 on %2 now has 0.00 left to pay; this deposit would pay %3 on it. Nothing was saved.")
             .arg(doctor, idnum, balance),
         ui::Icon::Exclamation},
        {"nothing to pay", QStringLiteral("0.00"),
         QStringLiteral("There is nothing to save: no payment has been entered for a doctor."), ui::Icon::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int r = 1; r < g.Rows(); ++r)
            if (!g.GetText(r, payments::frmApplyPF::Code).isEmpty())
                g.SetText(r, payments::frmApplyPF::Payment, r == 1 ? c.payment : QStringLiteral("0.00"));
        desktop.boxes.shown.clear();
        f.control<QPushButton>(QStringLiteral("cmdIssue"))->click();
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, c.message);
        EXPECT_EQ(desktop.boxes.last().icon, c.icon);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '%1'").arg(idnum)), before);
    }
}

} // namespace
