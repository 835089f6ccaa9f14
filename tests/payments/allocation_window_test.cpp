// The allocation window and the payment picker against the demo: the computations as the user
// types, the grid's walk, the picker's statements and a whole allocation and its correction.
#include "app/commands.h"
#include "controls/ctl_grid.h"
#include "ledger/ledger_commands.h"
#include "payments/register_commands.h"
#include "payments_fixture.h"
#include "support/settle.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace paymentstest;
using payments::frmAllocationPayment;
using payments::frmShowAllocation;

namespace {

QLineEdit* amountBox(ui::Form& f, int i) { return f.control<QLineEdit>(QStringLiteral("txtAmount"), i); }
QLineEdit* box(ui::Form& f, const char* name) { return f.control<QLineEdit>(QLatin1String(name)); }
ctlGrid& grid(ui::Form& f) { return *f.control<ctlGrid>(QStringLiteral("grdRevenueEntry")); }
void enter(QWidget* w)
{
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
}
void typeInto(QLineEdit* b, const QString& text)
{
    b->setText(text);
    enter(b);
}

TEST(PickerStatements, TextsPerSearchKind)
{
    using payments::listPatientsStatement;
    const QString head = QStringLiteral("Billing..sp_VELK_ListOfPatientsForAllocatedAccount 'H001', ");
    struct Case {
        const char* kind;
        const char* values; // the four search values, then form type, OR number and invoice
    };
    const Case cases[] = {
        {"Last Name", "'DEL''MORE', '', '',  'P', '700001', ''"},
        {"Hospital #", "'', 'DEL''MORE', '',  'P', '700001', ''"},
        {"Admission #", "'', '', 'DEL''MORE',  'P', '700001', ''"},
        {"Invoice #", "'', '', '',  'P', '700001', 'DEL''MORE'"},
        {"last name", "'', '', '',  'P', '700001', ''"}, // the kind must match exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(listPatientsStatement(QStringLiteral("H001"), QLatin1String(c.kind), QStringLiteral("DEL'MORE"),
                                        QStringLiteral("P"), QStringLiteral("700001")),
                  head + QLatin1String(c.values))
            << c.kind;
    EXPECT_EQ(payments::searchPaymentsStatement(QString(), QStringLiteral("P")), "Billing..sp_VELK_SearchAllocatedPayments '', 'P' ");
    EXPECT_EQ(payments::searchPaymentsStatement(QStringLiteral("70"), QStringLiteral("A")),
              "Billing..sp_VELK_SearchAllocatedPayments '70', 'A' ");
}

// An open demo admission of a company with a receipt whose remainder covers a payment of 1000
// on the hospital bill and the doctors' open fees.
struct OpenAccount {
    QString idnum, hospNum, lastName, receipt;
};

OpenAccount openAccount(testsupport::DemoDatabase& db)
{
    db::Recordset rs = db.connection().open(QStringLiteral(
        "Select V.IDNum, V.HospNum, M.LastName, R.RefNum, R.Remainder, "
        "(Select isnull(sum(F.Balance), 0) From Billing..vwVelkDoctorFees F Where F.IDNum = V.IDNum And F.Balance > 0) as Fees "
        "From Billing..tbVelkMaster V Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
        "Join Billing..vwVelkReceiptRemainder R On R.AccountNum = V.AccountNum And isnull(R.Status, '') <> 'C' "
        "Where V.DcrDate is not null Order By R.RefNum, V.IDNum"));
    for (; !rs.eof(); rs.moveNext())
        if (rs.field(4).toDouble() > rs.field(5).toDouble() + 1000 && rs.field(5).toDouble() > 0)
            return {rs.field(0).text(), rs.field(1).text(), rs.field(2).text(), rs.field(3).text()};
    ADD_FAILURE() << "no demo receipt covers an admission of its company";
    return {};
}

// Opens the allocation window on an admission and runs `script` while it is shown.
void openAllocation(const OpenAccount& t, ui::ScriptedDesktop& desktop, const std::function<void(frmAllocationPayment&)>& script)
{
    auto& f = ui::form<frmAllocationPayment>();
    f.AdmissionNumber = t.idnum;
    f.HospNum = t.hospNum;
    f.AccountNum = QStringLiteral("X");
    f.Remittance = QStringLiteral("100000.00");
    f.DocNum = t.receipt;
    f.FormType = QStringLiteral("P");
    desktop.windows.whileModal(QStringLiteral("frmAllocationPayment"), [&](QWidget& w) {
        // The active window, so that the focus moves inside it as a user's would.
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        script(static_cast<frmAllocationPayment&>(w));
    });
    f.showModal();
}

TEST_F(PaymentsTest, WithholdingAndVATFiguresAsTheUserTypes)
{
    const OpenAccount t = openAccount(db);
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        ctlGrid& g = grid(f);
        const int r = g.Row(); // the first row after the loaded fees
        g.SetText(r, frmAllocationPayment::Code, QStringLiteral("1001"));
        g.SetText(r, frmAllocationPayment::GrossFee, QStringLiteral("560.00"));
        auto* vat = f.control<QCheckBox>(QStringLiteral("chkVAT"));
        auto* rate = box(f, "txtPaymentFor");

        // A rate of 2 with VAT, then without; the tax is taken from the fee as shown.
        vat->setChecked(true);
        typeInto(rate, QStringLiteral("2"));
        EXPECT_EQ(g.GetText(r, frmAllocationPayment::WTax), "10.00");
        EXPECT_EQ(g.GetText(r, frmAllocationPayment::Amount), "550.00");
        EXPECT_EQ(g.GetText(r, frmAllocationPayment::VATDivisor), "1.12");
        vat->click();
        EXPECT_EQ(g.GetText(r, frmAllocationPayment::WTax), "11.20");
        EXPECT_EQ(g.GetText(r, frmAllocationPayment::Amount), "548.80");
        EXPECT_EQ(g.GetText(r, frmAllocationPayment::VATDivisor), "0");

        // The hospital bill: Enter in Amount asks; Yes computes, No gives the amount as net.
        desktop.boxes.answer(ui::Answer::Yes);
        typeInto(amountBox(f, 3), QStringLiteral("560"));
        EXPECT_EQ(desktop.boxes.last().text, "With WithHolding Tax?");
        EXPECT_EQ(amountBox(f, 2)->text(), "11.20");
        EXPECT_EQ(amountBox(f, 0)->text(), "548.80");
        vat->click();
        EXPECT_EQ(amountBox(f, 2)->text(), "10.00");
        EXPECT_EQ(amountBox(f, 0)->text(), "550.00");
        // Enter in Net Amount taxes the net and ignores VAT.
        typeInto(amountBox(f, 0), QStringLiteral("550.00"));
        EXPECT_EQ(amountBox(f, 2)->text(), "11.00");
        EXPECT_EQ(amountBox(f, 0)->text(), "550.00");
        desktop.boxes.answer(ui::Answer::No);
        typeInto(amountBox(f, 3), QStringLiteral("1000"));
        EXPECT_EQ(amountBox(f, 0)->text(), "1000");
        EXPECT_EQ(amountBox(f, 2)->text(), "");

        // The rate box is an amount box: the "%" of "12%" is refused as it is typed.
        rate->clear();
        rate->setFocus();
        QTest::keyClicks(rate, QStringLiteral("12%"));
        enter(rate);
        EXPECT_EQ(rate->text(), "12");
        EXPECT_EQ(g.GetText(r, frmAllocationPayment::WTax), "60.00");
    });
}

// A third decimal never stands on screen: 5000.555 showed in Amount and Net Amount while the save
// posted 5,000.56. The amount box refuses it as it is typed; the withholding rate keeps its own.
TEST_F(PaymentsTest, TheAmountBoxRefusesAThirdDecimalAsItIsTyped)
{
    const OpenAccount t = openAccount(db);
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        QLineEdit* rate = box(f, "txtPaymentFor");
        rate->setFocus();
        QTest::keyClicks(rate, QStringLiteral("2.125"));
        EXPECT_EQ(rate->text(), "2.125");
        QLineEdit* amount = amountBox(f, 3);
        amount->setFocus();
        QTest::keyClicks(amount, QStringLiteral("5000.555"));
        EXPECT_EQ(amount->text(), "5000.55");
        desktop.boxes.answer(ui::Answer::No);
        QTest::keyClick(amount, Qt::Key_Return);
        EXPECT_EQ(amountBox(f, 0)->text(), "5000.55") << "the net as the amount stands";
    });
}

// The window withholds by the office's one routine: once, to the even centavo, on the part net
// of the VAT when the box is ticked. Halves away from zero gave a centavo more on each case here.
TEST_F(PaymentsTest, TheWindowsWithholdingRoundsOnceToTheEvenCentavo)
{
    struct Case {
        const char* amount;
        const char* rate;
        bool vat;
        const char* tax;
        const char* net;
    } const cases[] = {
        {"10.50", "5", false, "0.52", "9.98"},
        {"11228.28", "2", true, "200.50", "11027.78"},
        {"2.80", "1", true, "0.02", "2.78"},
    };
    const OpenAccount t = openAccount(db);
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        ctlGrid& g = grid(f);
        const int r = g.Row();
        auto* vat = f.control<QCheckBox>(QStringLiteral("chkVAT"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.amount) + " at " + c.rate + (c.vat ? " with VAT" : ""));
            g.SetText(r, frmAllocationPayment::Code, QStringLiteral("1001"));
            g.SetText(r, frmAllocationPayment::GrossFee, QLatin1String(c.amount));
            vat->setChecked(c.vat);
            typeInto(box(f, "txtPaymentFor"), QLatin1String(c.rate));
            EXPECT_EQ(g.GetText(r, frmAllocationPayment::WTax), QLatin1String(c.tax));
            EXPECT_EQ(g.GetText(r, frmAllocationPayment::Amount), QLatin1String(c.net));
            desktop.boxes.answer(ui::Answer::Yes);
            typeInto(amountBox(f, 3), QLatin1String(c.amount));
            EXPECT_EQ(amountBox(f, 2)->text(), QLatin1String(c.tax));
            EXPECT_EQ(amountBox(f, 0)->text(), QLatin1String(c.net));
        }
        // Enter in Net Amount withholds on the net, by the same rounding.
        typeInto(box(f, "txtPaymentFor"), QStringLiteral("5"));
        typeInto(amountBox(f, 0), QStringLiteral("10.50"));
        EXPECT_EQ(amountBox(f, 2)->text(), "0.52");
    });
}

TEST_F(PaymentsTest, ANonNumberAmountIsRefusedOnLeavingItsBox)
{
    const OpenAccount t = openAccount(db);
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        QLineEdit* discount = amountBox(f, 1);
        discount->setFocus(Qt::TabFocusReason);
        discount->setText(QStringLiteral("ABC"));
        amountBox(f, 2)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_FALSE(desktop.boxes.shown.empty());
        EXPECT_EQ(desktop.boxes.last().text, "Please enter a valid amount!");
        EXPECT_EQ(QApplication::focusWidget(), discount);
        // A click on Save while the box holds no number is cancelled with the refusal.
        QPushButton* save = f.control<QPushButton>(QStringLiteral("cmdOptions"), 0);
        const auto shown = desktop.boxes.shown.size();
        QTest::mouseClick(save, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(desktop.boxes.shown.size(), shown + 1);
        EXPECT_EQ(desktop.boxes.last().text, "Please enter a valid amount!");
        EXPECT_EQ(QApplication::focusWidget(), discount);
        discount->setText(QStringLiteral("15"));
        amountBox(f, 2)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(discount->text(), "15.00");
        EXPECT_NE(QApplication::focusWidget(), discount);
    });
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges")), 0);
}

TEST_F(PaymentsTest, TheCursorWalkGrowsTheGridPastItsFifteenthRow)
{
    const OpenAccount t = openAccount(db);
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        ctlGrid& g = grid(f);
        EXPECT_EQ(g.Rows(), 16);
        EXPECT_EQ(g.Col(), frmAllocationPayment::Code);
        g.SetRow(15);
        g.SetCol(frmAllocationPayment::Amount);
        g.setFocus();
        g.ShowEntry();
        QLineEdit* entry = g.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        ASSERT_NE(entry, nullptr);
        entry->setText(QStringLiteral("12.5"));
        QTest::keyClick(entry, Qt::Key_Return);
        EXPECT_EQ(g.GetText(15, frmAllocationPayment::Amount), "12.50");
        EXPECT_EQ(g.Rows(), 17);
        EXPECT_EQ(g.Row(), 16);
        EXPECT_EQ(g.Col(), frmAllocationPayment::Code);
        // Down on the last row and Up on the first do nothing; otherwise one row, same column.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(g.Row(), 16);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(g.Row(), 15);
        EXPECT_EQ(g.Col(), frmAllocationPayment::Code);
        EXPECT_EQ(QApplication::focusWidget(), entry);
        g.SetRow(1);
        g.ShowEntry();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(g.Row(), 1);

        // A click on an empty Discount cell puts the editor on the row's Code cell; the Enter
        // walk from W/ Tax still reaches an empty Discount.
        auto* view = g.findChild<QTableWidget*>(QStringLiteral("grdGrid"));
        const QRect cell = view->visualRect(view->model()->index(16 - 1, frmAllocationPayment::Discount - 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
        EXPECT_EQ(g.Row(), 16);
        EXPECT_EQ(g.Col(), frmAllocationPayment::Code);
        g.SetRow(2);
        g.SetCol(frmAllocationPayment::WTax);
        g.ShowEntry();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(g.Col(), frmAllocationPayment::Discount);
    });
}

// The picker's steps as a user takes them: a receipt, a patient of its company by last name,
// Select; in the allocation window a rate and an amount; Save.
struct Allocation {
    double doctors = 0;
    std::vector<std::vector<QString>> rows;
    // The admission's hospital balance in the picker's patient list before Select and once the
    // allocation window has closed, and the admission current then.
    QString balanceBefore, balanceAfter, currentAfter;
};

Allocation allocate(ui::ScriptedDesktop& desktop, const OpenAccount& t, const QString& formType, const Allocation* same)
{
    Allocation done;
    desktop.windows.whileModal(QStringLiteral("frmShowAllocation"), [&](QWidget& w) {
        auto& p = static_cast<frmShowAllocation&>(w);
        auto* list = p.control<QTreeWidget>(QStringLiteral("lvwLookUp"));
        QTreeWidgetItem* receipt = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == t.receipt)
                receipt = list->topLevelItem(i);
        ASSERT_NE(receipt, nullptr) << t.receipt.toStdString() << " in the " << formType.toStdString() << " list";
        list->setCurrentItem(receipt);
        enter(list);
        p.control<QComboBox>(QStringLiteral("cboSearch"))->setCurrentText(QStringLiteral("Last Name"));
        typeInto(p.control<QLineEdit>(QStringLiteral("txtLastName")), t.lastName);
        auto* patients = p.control<QTableWidget>(QStringLiteral("lvwPatients"));
        ASSERT_TRUE(patients->isEnabled());
        EXPECT_EQ(patients->horizontalHeaderItem(3)->text(), "Hospital Balance");
        int row = -1;
        for (int r = 0; r < patients->rowCount(); ++r)
            if (patients->item(r, 6)->text() == t.idnum)
                row = r;
        ASSERT_GE(row, 0);
        patients->setCurrentCell(row, 1);
        done.balanceBefore = patients->item(row, 3)->text();

        desktop.windows.whileModal(QStringLiteral("frmAllocationPayment"), [&](QWidget& aw) {
            auto& f = static_cast<frmAllocationPayment&>(aw);
            EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblTitle"))->text(),
                      formType == QLatin1String("P") ? "Allocation of Payment" : "Adjustment/Correction");
            EXPECT_EQ(box(f, "txtIDNum")->text(), t.idnum);
            EXPECT_EQ(box(f, "txtDocNum")->text(), t.receipt);
            // The twelve properties: the payment row's and the patient row's by position.
            const QStringList handed{f.AdmissionNumber, f.HospNum, f.AccountNum, f.CompanyID, f.PxName, f.AdmDate,
                                     f.Remittance, f.CheckNum, f.DocNum, f.FormType, f.CollectorID, f.PaymentDate};
            const QStringList expected{patients->item(row, 6)->text(), patients->item(row, 1)->text(), receipt->text(1),
                                       receipt->text(7), patients->item(row, 2)->text(), patients->item(row, 7)->text(),
                                       receipt->text(5), receipt->text(4), receipt->text(0), formType,
                                       receipt->text(6), receipt->text(3)};
            EXPECT_EQ(handed, expected);
            ctlGrid& g = grid(f);
            typeInto(box(f, "txtPaymentFor"), QStringLiteral("2"));
            if (same) {
                // The correction repeats the allocation's doctors' figures.
                for (int r = 1; r < g.Rows(); ++r)
                    for (int c = 1; c <= 8; ++c)
                        g.SetText(r, c, r - 1 < int(same->rows.size()) ? same->rows[r - 1][c - 1] : QString());
            }
            for (int r = 1; r < g.Rows() && !g.GetText(r, 1).isEmpty(); ++r) {
                done.doctors += g.GetText(r, frmAllocationPayment::Amount).toDouble();
                std::vector<QString> cells;
                for (int c = 1; c <= 8; ++c)
                    cells.push_back(g.GetText(r, c));
                done.rows.push_back(cells);
            }
            desktop.boxes.answer(ui::Answer::Yes);
            typeInto(amountBox(f, 3), QStringLiteral("1000"));
            EXPECT_EQ(amountBox(f, 2)->text(), "20.00");
            EXPECT_EQ(amountBox(f, 0)->text(), "980.00");
            desktop.boxes.answer(ui::Answer::Yes);
            f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
            EXPECT_EQ(desktop.boxes.last().text, "Data has been successfully saved!");
            EXPECT_FALSE(f.isLoaded());
        });
        p.control<QPushButton>(QStringLiteral("cmdSelect"))->click();
        const int current = patients->currentRow();
        ASSERT_GE(current, 0);
        done.currentAfter = patients->item(current, 6)->text();
        done.balanceAfter = patients->item(current, 3)->text();
    });
    app::commands::run(formType == QLatin1String("P") ? QStringLiteral("mnuSubAllocationOfPayment")
                                                      : QStringLiteral("mnuAdjustmentCorrection"));
    return done;
}

TEST_F(PaymentsTest, AnAllocationLowersTheRemainderAndItsCorrectionRestoresIt)
{
    app::commands::clear();
    payments::registerCommands();
    const OpenAccount t = openAccount(db);
    const double before = remainder(t.receipt);

    const Allocation a = allocate(desktop, t, QStringLiteral("P"), nullptr);
    EXPECT_GT(a.doctors, 0);
    EXPECT_NEAR(remainder(t.receipt), before - 980 - a.doctors, 0.005);
    // The ledger has the payment; the receipt's verification finds the admission.
    EXPECT_EQ(db.scalar(QStringLiteral("Select sum(Amount) From Billing..tbVelkTransactions Where RevenueID = 'CP' And "
                                       "IDNum = '%1' And RefNum = '%2'")
                            .arg(t.idnum, t.receipt))
                  .toDouble(),
              980);
    EXPECT_EQ(db.connection().open(QStringLiteral("Billing..sp_VELK_SearchRefNum '%1'").arg(t.receipt)).recordCount(), 1);
    // Back in the picker, the patient list shows the admission's balance as the save left it:
    // lower by the 1,000 typed, the 980 paid and the 20 withheld.
    EXPECT_EQ(a.currentAfter, t.idnum);
    EXPECT_NEAR(a.balanceAfter.toDouble(), a.balanceBefore.toDouble() - 1000, 0.005)
        << a.balanceBefore.toStdString() << " -> " << a.balanceAfter.toStdString();

    allocate(desktop, t, QStringLiteral("A"), &a);
    EXPECT_NEAR(remainder(t.receipt), before, 0.005);
    EXPECT_TRUE(desktop.mistakes().isEmpty()) << desktop.mistakes().join(QLatin1Char('|')).toStdString();
    app::commands::clear();
}

// A receipt cancelled after its allocation is offered by the adjustment picker, so that the
// clerk reverses what it paid from the window, and the reversal saves.
TEST_F(PaymentsTest, ACancelledReceiptsAllocationIsReversedFromThePicker)
{
    app::commands::clear();
    ledger::commands::clear();
    payments::registerCommands();
    const OpenAccount t = openAccount(db);
    const Allocation a = allocate(desktop, t, QStringLiteral("P"), nullptr);
    db.connection().execute(QStringLiteral("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = '%1'").arg(t.receipt));
    allocate(desktop, t, QStringLiteral("A"), &a);
    EXPECT_EQ(db.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkTransactions Where RevenueID In ('CP', 'FP') "
                                       "And IDNum = '%1' And RefNum = '%2'")
                            .arg(t.idnum, t.receipt))
                  .toCurrency()
                  .plain(),
              QStringLiteral("0"));
    EXPECT_TRUE(desktop.mistakes().isEmpty()) << desktop.mistakes().join(QLatin1Char('|')).toStdString();
    app::commands::clear();
    ledger::commands::clear();
}

TEST_F(PaymentsTest, AFailedSaveKeepsTheWindowAndItsEntries)
{
    const OpenAccount t = openAccount(db);
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        const db::Currency share = f.TotalCompanyShare;
        desktop.boxes.answer(ui::Answer::No);
        typeInto(amountBox(f, 3), QStringLiteral("500"));
        conn->sent = 0;
        conn->failAt = 2;
        desktop.boxes.answer(ui::Answer::Yes);
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        EXPECT_EQ(desktop.boxes.last().text, "The allocation could not be saved; nothing of it was stored.\n\nThe statement failed on purpose (statement 2).");
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(amountBox(f, 0)->text(), "500.00");
        EXPECT_EQ(f.TotalCompanyShare, share);
        EXPECT_FALSE(desktop.boxes.texts().contains(QStringLiteral("Data has been successfully saved!")));
    });
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges")), 0);
}

// The amount counts however its box is left: by Tab, or by Save pressed with the focus still in
// it. A save that would post nothing says so and writes nothing.
TEST_F(PaymentsTest, TheAmountCountsHoweverItsBoxIsLeftAndAnEmptySaveIsRefused)
{
    const OpenAccount t = openAccount(db);
    const auto posted = [&] {
        return db.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkTransactions Where "
                                        "RevenueID = 'CP' And IDNum = '%1' And RefNum = '%2'")
                             .arg(t.idnum, t.receipt))
            .toDouble();
    };
    const auto withoutDoctors = [](frmAllocationPayment& f) {
        ctlGrid& g = grid(f);
        for (int r = 1; r < g.Rows(); ++r)
            for (int c = 1; c <= 8; ++c)
                g.SetText(r, c, QString());
    };
    const auto save = [&](frmAllocationPayment& f) {
        desktop.boxes.answer(ui::Answer::Yes);
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    };

    // Nothing typed: refused, plainly, and the window stays.
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        withoutDoctors(f);
        save(f);
        EXPECT_EQ(desktop.boxes.last().text, payments::AllocationPosting::kNothingToSave);
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(QApplication::focusWidget(), amountBox(f, 0));
        f.unload();
    });
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges")), 0);

    struct Case {
        const char* name;
        bool tab; // Tab out of the box before Save; else Save with the focus in it
        double amount;
    };
    double total = posted();
    for (const Case c : {Case{"tab", true, 500}, Case{"save from the box", false, 300}}) {
        openAllocation(t, desktop, [&](frmAllocationPayment& f) {
            withoutDoctors(f);
            QLineEdit* amount = amountBox(f, 3);
            amount->setFocus();
            QTest::keyClicks(amount, QString::number(c.amount));
            desktop.boxes.answer(ui::Answer::No); // "With WithHolding Tax?"
            if (c.tab) {
                QTest::keyClick(amount, Qt::Key_Tab);
                EXPECT_NE(QApplication::focusWidget(), amount) << c.name;
                EXPECT_EQ(amountBox(f, 0)->text(), QString::number(c.amount, 'f', 2)) << c.name;
            }
            save(f);
            EXPECT_EQ(desktop.boxes.last().text, "Data has been successfully saved!") << c.name;
        });
        total += c.amount;
        EXPECT_DOUBLE_EQ(posted(), total) << c.name;
    }
    EXPECT_TRUE(desktop.mistakes().isEmpty()) << desktop.mistakes().join(QLatin1Char('|')).toStdString();
}

TEST_F(PaymentsTest, DoctorCodesExcludedRowsAndTheSitesPickers)
{
    const OpenAccount t = openAccount(db);
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        // KTV shows the receipt's date and the posting date instead of the mode of payment.
        EXPECT_FALSE(box(f, "txtModeOfPayment")->isVisible());
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("dtpORDate"))->isVisible());
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("dtpPostingDate"))->isVisible());

        ctlGrid& g = grid(f);
        const int r = g.Row();
        QLineEdit* entry = g.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        ASSERT_NE(entry, nullptr);
        // An unknown code keeps the cell open with its text.
        g.setFocus();
        g.ShowEntry();
        entry->setText(QStringLiteral("ZZ99"));
        QTest::keyClick(entry, Qt::Key_Return);
        ASSERT_FALSE(desktop.boxes.shown.empty());
        EXPECT_EQ(desktop.boxes.last().text, "Invalid Code");
        EXPECT_EQ(g.Row(), r);
        EXPECT_EQ(g.Col(), frmAllocationPayment::Code);
        // A known one writes the code and the doctor's name and walks on to W/ Tax.
        entry->setText(QStringLiteral("1001"));
        QTest::keyClick(entry, Qt::Key_Return);
        EXPECT_EQ(g.GetText(r, frmAllocationPayment::Code), "1001");
        EXPECT_TRUE(g.GetText(r, frmAllocationPayment::Description).startsWith(QLatin1String("DR. ")));
        EXPECT_EQ(g.Col(), frmAllocationPayment::WTax);
        EXPECT_TRUE(g.GetText(r, frmAllocationPayment::GrossFee).isEmpty()) << "a searched doctor has no gross fee";

        // Excluding the first row moves the rows below up; the last row is left empty.
        const QString second = g.GetText(2, frmAllocationPayment::Code);
        g.SetText(g.Rows() - 1, frmAllocationPayment::Code, QStringLiteral("1002"));
        g.SetRow(1);
        desktop.boxes.answer(ui::Answer::Yes);
        f.control<QPushButton>(QStringLiteral("cmdExclude"))->click();
        EXPECT_EQ(desktop.boxes.last().text, "Are you sure you want to exclude this entry?");
        EXPECT_EQ(g.GetText(1, frmAllocationPayment::Code), second);
        EXPECT_EQ(g.GetText(g.Rows() - 2, frmAllocationPayment::Code), "1002");
        EXPECT_TRUE(f.BlankRow(g.Rows() - 1));
        EXPECT_EQ(g.Rows(), 16);
    });
}

TEST_F(PaymentsTest, PickerRefusalsAndAFailingSearch)
{
    auto& p = ui::form<frmShowAllocation>();
    p.FormType = QStringLiteral("P");
    desktop.windows.whileModal(QStringLiteral("frmShowAllocation"), [&](QWidget&) {
        auto* list = p.control<QTreeWidget>(QStringLiteral("lvwLookUp"));
        EXPECT_TRUE(list->isEnabled());
        EXPECT_GT(list->topLevelItemCount(), 0);
        EXPECT_EQ(list->headerItem()->text(5), "Amount");
        // Select before any patient search: the grid holds one empty row.
        p.control<QPushButton>(QStringLiteral("cmdSelect"))->click();
        EXPECT_EQ(desktop.boxes.last().text, "No patient was selected.");
        // A receipt number that matches none empties and disables the list.
        auto* orBox = p.control<QLineEdit>(QStringLiteral("txtORNum"));
        orBox->setText(QStringLiteral("999999"));
        p.control<QPushButton>(QStringLiteral("cmdFind"), 1)->click();
        EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(list->topLevelItemCount(), 0);
        p.control<QPushButton>(QStringLiteral("cmdSelect"))->click();
        EXPECT_EQ(desktop.boxes.last().text,
                  "Please select Allocated Payment above!\r\nNote: Be sure you have searched records");
        // A search the server refuses shows the error's text.
        orBox->clear();
        conn->sent = 0;
        conn->failAt = 1;
        p.control<QPushButton>(QStringLiteral("cmdFind"), 1)->click();
        EXPECT_EQ(desktop.boxes.last().text, "The allocations could not be read.\n\nThe statement failed on purpose (statement 1).");
        conn->failAt = 0;
    });
    p.showModal();
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_SearchAllocatedPayments '999999', 'P' ")).size(), 1);
}

TEST_F(PaymentsTest, AFailedLoadShowsTheErrorAndPaymentsSortByTheirHeader)
{
    const OpenAccount t = openAccount(db);
    conn->sent = 0;
    conn->failAt = 1;
    bool open = false;
    openAllocation(t, desktop, [&](frmAllocationPayment& f) { open = f.isVisible(); });
    EXPECT_TRUE(open);
    ASSERT_FALSE(desktop.boxes.shown.empty());
    EXPECT_EQ(desktop.boxes.shown.front().text, "The receipt could not be read.\n\nThe statement failed on purpose (statement 1).");
    conn->failAt = 0;

    auto& p = ui::form<frmShowAllocation>();
    p.FormType = QStringLiteral("P");
    desktop.windows.whileModal(QStringLiteral("frmShowAllocation"), [&](QWidget&) {
        auto* list = p.control<QTreeWidget>(QStringLiteral("lvwLookUp"));
        ASSERT_GT(list->topLevelItemCount(), 1);
        // One direction for the whole list, flipped by every click on a header.
        list->header()->sectionClicked(2);
        const QString first = list->topLevelItem(0)->text(2);
        for (int i = 1; i < list->topLevelItemCount(); ++i)
            EXPECT_LE(first, list->topLevelItem(i)->text(2));
        list->header()->sectionClicked(0);
        EXPECT_GE(list->topLevelItem(0)->text(0), list->topLevelItem(1)->text(0));
    });
    p.showModal();
}

TEST_F(PaymentsTest, ThePickersValuesOutliveItsWindow)
{
    QString receipt, account;
    for (int round = 0; round < 2; ++round) {
        auto& p = ui::form<frmShowAllocation>();
        p.FormType = QStringLiteral("P");
        desktop.windows.whileModal(QStringLiteral("frmShowAllocation"), [&](QWidget&) {
            auto* list = p.control<QTreeWidget>(QStringLiteral("lvwLookUp"));
            if (round == 0) {
                ASSERT_NE(list->currentItem(), nullptr);
                enter(list);
                receipt = list->currentItem()->text(0);
                account = list->currentItem()->text(1);
            }
            // The second window is a fresh one: its boxes start empty, the values it keeps do not.
            EXPECT_EQ(p.control<QLineEdit>(QStringLiteral("txtORNum"))->text(), round == 0 ? receipt : QString());
            typeInto(p.control<QLineEdit>(QStringLiteral("txtLastName")), QStringLiteral("ZZ"));
            p.control<QPushButton>(QStringLiteral("cmdCancel"))->click();
        });
        p.showModal();
    }
    EXPECT_EQ(payments::pickedPayment().orNumber, receipt);
    const QString search = QStringLiteral("Billing..sp_VELK_ListOfPatientsForAllocatedAccount '%1', '', 'ZZ', '',  'P', '%2', ''")
                               .arg(account, receipt);
    EXPECT_EQ(sent(search).size(), 2);
}

// The clerk pays a doctor less than the open fee the window loaded: the counter-entry says what
// was posted, not the fee as it was loaded, so the allocation's lines balance one by one.
TEST_F(PaymentsTest, ADoctorsCounterEntrySaysWhatWasPaidNotTheLoadedFee)
{
    const OpenAccount t = openAccount(db);
    QString doctor;
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        ctlGrid& g = grid(f);
        doctor = g.GetText(1, frmAllocationPayment::Code).trimmed();
        ASSERT_GT(db::val(g.GetText(1, frmAllocationPayment::GrossFee)), 79) << "a loaded fee above what is paid";
        g.SetRow(1);
        g.SetCol(frmAllocationPayment::Amount);
        g.setFocus();
        g.ShowEntry();
        QLineEdit* entry = g.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        ASSERT_NE(entry, nullptr);
        entry->selectAll();
        QTest::keyClicks(entry, QStringLiteral("79"));
        QTest::keyClick(entry, Qt::Key_Return);
        EXPECT_EQ(g.GetText(1, frmAllocationPayment::Amount), "79.00");
        for (int r = 2; r < g.Rows(); ++r) // the other doctors are not paid this time
            g.SetText(r, frmAllocationPayment::Amount, QString());
        desktop.boxes.answer(ui::Answer::Yes);
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        EXPECT_EQ(desktop.boxes.last().text, "Data has been successfully saved!");
    });
    const auto amounts = [&](const char* code) {
        QStringList out;
        db::Recordset rs = db.connection().open(QStringLiteral("Select Amount From Billing..tbVelkAllocatedCharges Where RefNum = '%1' "
                                                               "And Payee = '%2' And RevenueID = '%3' Order By AllocationID")
                                                    .arg(t.receipt, doctor, QLatin1String(code)));
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(0).toCurrency().twoDecimals();
        return out;
    };
    EXPECT_EQ(amounts("FP"), QStringList{"79.00"});
    EXPECT_EQ(amounts("AI"), QStringList{"79.00"});
}

// A split admission of its own: a hospital bill of 10,000 less 1,000 paid, doctor A's fee of 3,000
// less 500 paid and doctor B's of 1,200, on H003; H001 takes 5,000 of the bill and 500 of doctor
// A's fee, C002 1,000 of the bill. H001's receipt 799701 of 5,000 pays it.
struct SplitAdmission {
    QString idnum = QStringLiteral("399701"), hospNum, doctorA, doctorB;
};

SplitAdmission splitAdmission(testsupport::DemoDatabase& db)
{
    SplitAdmission a;
    a.hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
    a.doctorA = db.scalar(QStringLiteral("Select min(DoctorID) from Build_File..tbCoDoctor")).text();
    a.doctorB = db.scalar(QStringLiteral("Select max(DoctorID) from Build_File..tbCoDoctor")).text();
    const auto exec = [&](const QString& sql) { db.connection().execute(sql); };
    exec(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                        "values ('399701', '%1', '2026-02-01 08:00:00', '2026-02-05 14:00:00', 'H003')")
             .arg(a.hospNum));
    exec(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus) values ('399701', '%1', 'H003', 0)")
             .arg(a.hospNum));
    const auto line = [&](const char* code, const QString& item, const char* side, const char* amount) {
        exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, DrCr, "
                            "AccountNum, TransDate) values ('I', '399701', '%1', '%2', '%3', %4, '%5', 'H003', '2026-02-05 12:00:00')")
                 .arg(a.hospNum, QLatin1String(code), item, QLatin1String(amount), QLatin1String(side)));
    };
    line("RB", {}, "D", "10000");
    line("PY", {}, "C", "1000");
    line("MD", a.doctorA, "P", "3000");
    line("FP", a.doctorA, "P", "500");
    line("MD", a.doctorB, "P", "1200");
    exec(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID, Status) "
                        "values ('799701', '03/10/2026', 5000, 'H001', (Select CompanyID From Build_File..tbCoCompany "
                        "Where AccountNum = 'H001'), '')"));
    return a;
}

void splitAmongCompanies(testsupport::DemoDatabase& db, const SplitAdmission& a)
{
    db.connection().execute(QStringLiteral("Billing..sp_VELK_MultipleCompany '399701', 'H003', 'H001', 'C002', '', '', '', 6200, 5500, "
                                           "1000, 0, 0, 0, 'DEMO', 3000, 5000, 1000, 0, 0, 0, 3200, 500, 0, 0, 0, 0"));
    db.connection().execute(
        QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees '399701', '%1', 'H001', 'H003', 500, 'DEMO'").arg(a.doctorA));
}

// Opens the allocation window on the split admission for `account` and runs `script` in it.
void openOnAccount(const SplitAdmission& a, const QString& account, ui::ScriptedDesktop& desktop,
                   const std::function<void(frmAllocationPayment&)>& script)
{
    auto& f = ui::form<frmAllocationPayment>();
    f.AdmissionNumber = a.idnum;
    f.HospNum = a.hospNum;
    f.AccountNum = account;
    f.Remittance = QStringLiteral("5000.00");
    f.DocNum = QStringLiteral("799701");
    f.FormType = QStringLiteral("P");
    desktop.windows.whileModal(QStringLiteral("frmAllocationPayment"), [&](QWidget& w) {
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        script(static_cast<frmAllocationPayment&>(w));
    });
    f.showModal();
}

// "doctor=amount" per loaded fee row.
QStringList offeredFees(frmAllocationPayment& f)
{
    QStringList out;
    ctlGrid& g = grid(f);
    for (int r = 1; r < g.Rows() && !g.GetText(r, frmAllocationPayment::Code).isEmpty(); ++r)
        out << g.GetText(r, frmAllocationPayment::Code).trimmed() + QLatin1Char('=') + g.GetText(r, frmAllocationPayment::Amount);
    return out;
}

// A company pays its own share of a split admission's doctors' fees: the window offered each
// doctor's whole fee, which the server then refused at the save. Each account is offered each
// fee as far as it holds it (an account outside the split the primary's), read again for the
// account; an admission that is not split reads the fees alone.
TEST_F(PaymentsTest, ASplitAdmissionsFeesAreOfferedAsFarAsThePayingCompanyHoldsThem)
{
    const SplitAdmission a = splitAdmission(db);
    recorder->clear();
    openOnAccount(a, QStringLiteral("H003"), desktop, [&](frmAllocationPayment& f) {
        EXPECT_EQ(offeredFees(f), QStringList({a.doctorA + "=2500.00", a.doctorB + "=1200.00"}));
        f.unload();
    });
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_LoadProfFees")), QStringList{"Billing..sp_VELK_LoadProfFees '399701'"});

    splitAmongCompanies(db, a);
    struct Case {
        const char* account;
        QStringList offered;
    };
    const Case cases[] = {
        {"H001", {a.doctorA + "=500.00"}},
        {"H003", {a.doctorA + "=2000.00", a.doctorB + "=1200.00"}},
        {"C002", {}},
        {"C001", {a.doctorA + "=2000.00", a.doctorB + "=1200.00"}}, // outside the split: the primary's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        recorder->clear();
        openOnAccount(a, QLatin1String(c.account), desktop, [&](frmAllocationPayment& f) {
            EXPECT_EQ(offeredFees(f), c.offered);
            f.unload();
        });
        EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_LoadProfFees")),
                  QStringList({"Billing..sp_VELK_LoadProfFees '399701'",
                               QStringLiteral("Billing..sp_VELK_LoadProfFees '399701', '%1'").arg(QLatin1String(c.account))}));
    }

    // H001 pays what it is offered, and the save goes through.
    openOnAccount(a, QStringLiteral("H001"), desktop, [&](frmAllocationPayment& f) {
        desktop.boxes.answer(ui::Answer::Yes);
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        EXPECT_EQ(desktop.boxes.last().text, "Data has been successfully saved!");
        EXPECT_FALSE(f.isLoaded());
    });
    EXPECT_EQ(db.scalar(QStringLiteral("Select sum(Amount) From Billing..tbVelkTransactions Where IDNum = '399701' And "
                                       "RevenueID = 'FP' And RefNum = '799701' And ItemID = '%1'")
                            .arg(a.doctorA))
                  .toCurrency()
                  .twoDecimals(),
              "500.00");
    // What it held is paid: nothing of it is offered again; the primary's share stands.
    openOnAccount(a, QStringLiteral("H001"), desktop, [&](frmAllocationPayment& f) {
        EXPECT_TRUE(offeredFees(f).isEmpty());
        f.unload();
    });
    openOnAccount(a, QStringLiteral("H003"), desktop, [&](frmAllocationPayment& f) {
        EXPECT_EQ(offeredFees(f), QStringList({a.doctorA + "=2000.00", a.doctorB + "=1200.00"}));
        f.unload();
    });
}

// Escape and the close box (Alt+F4) act as Cancel: an untouched window closes at once; with an
// amount typed Cancel asks first, and No keeps the window and the amount.
TEST_F(PaymentsTest, EscapeAndTheCloseBoxAskBeforeTypedAmountsAreLost)
{
    const OpenAccount t = openAccount(db);
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(f.isLoaded()) << "nothing typed: no question";
    });
    EXPECT_TRUE(desktop.boxes.shown.empty());

    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        QLineEdit* discount = amountBox(f, 1);
        discount->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(discount, QStringLiteral("15"));
        desktop.boxes.answer(ui::Answer::No);
        QTest::keyClick(discount, Qt::Key_Escape);
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Are you sure you want to exit w/o saving?");
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(discount->text(), "15");
        desktop.boxes.answer(ui::Answer::No);
        EXPECT_FALSE(f.close());
        EXPECT_TRUE(f.isLoaded());
        desktop.boxes.answer(ui::Answer::Yes);
        f.close(); // Yes: Cancel unloads the window
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(desktop.boxes.shown.size(), 3u);
    });
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges")), 0);
}

// Save by its shortcut straight after the net amount was typed: the doctors' fees and the net
// amount each fit the remittance, but together they do not, and nothing is posted.
TEST_F(PaymentsTest, TheShortcutChecksTheDoctorsAndTheNetAmountTogether)
{
    const OpenAccount t = openAccount(db);
    openAllocation(t, desktop, [&](frmAllocationPayment& f) {
        ctlGrid& g = *f.control<ctlGrid>(QStringLiteral("grdRevenueEntry"));
        double doctors = 0;
        for (int r = 1; r < g.Rows(); ++r)
            doctors += db::val(g.GetText(r, frmAllocationPayment::Amount).trimmed());
        ASSERT_GT(doctors, 0);
        // The remittance as the picker would list it: exactly the doctors' open fees.
        f.control<QLineEdit>(QStringLiteral("txtRemittance"))->setText(db::numberText(doctors));
        QLineEdit* net = amountBox(f, 0);
        net->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(net, QStringLiteral("1520"));
        desktop.boxes.answer(ui::Answer::Yes);
        QTest::keyClick(net, Qt::Key_S, Qt::AltModifier);
        // A button reached by Alt clicks itself a moment later, as it shows the press.
        testsupport::settles([&] { return desktop.boxes.shown.size() >= 2; });
        EXPECT_EQ(desktop.boxes.last().text, payments::AllocationPosting::kRemittanceMessage);
        EXPECT_TRUE(f.isLoaded());
    });
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges")), 0);
}

} // namespace
