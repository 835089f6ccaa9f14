// The batch allocation and the doctors' split against the demo: an invoice of three patients
// of one company with open bills and doctors' fees, receipts of every kind, the server's work
// rows and one whole batch posted.
#include "controls/ctl_grid.h"
#include "payments/allocation_posting.h"
#include "payments/batch_allocation.h"
#include "payments/batch_invoice_prof.h"
#include "app/modvelk_routines.h"
#include "payments_fixture.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QFontMetrics>
#include "platform/ui/twips.h"
#include <vector>

using namespace paymentstest;
using payments::frmBatchAllocation;
using payments::frmBatchInvoiceProf;

namespace batchwindowtest {

// Runs the batch allocation window and its doctors' split window against the demo database, by
// script, as a clerk would use them. The fixture stores an invoice and four receipts; a test then
// opens the window, loads the invoice, has a receipt accepted, changes the grid and presses
// Allocate. Results are read from three places: the controls, the recorded statements and message
// boxes, and the tables afterwards. The order matters, since a receipt is refused until an invoice
// is loaded, and the doctors' split works on rows the server stores when the invoice loads.
QLineEdit* box(ui::Form& f, const char* name) { return f.control<QLineEdit>(QLatin1String(name)); }
QPushButton* button(ui::Form& f, const char* name) { return f.control<QPushButton>(QLatin1String(name)); }
// Returns a reference, so the form must already have its grid built.
ctlGrid& patients(ui::Form& f) { return *f.control<ctlGrid>(QStringLiteral("grdPatient")); }
// Return is what makes the window act on the box. The text is set before the focus moves, so a
// handler that runs on focus already finds the new text.
void typeInto(QLineEdit* b, const QString& text)
{
    b->setText(text);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
}

// Each test gets its own fixture object, so the invoices and receipts below are stored before
// every test, and the tests can rely on the same four receipts R1 to R4.
class BatchTest : public PaymentsTest {
protected:
    // The data is set up in the constructor, where ASSERT macros can't be used because they return
    // from the function; a demo with too few accounts is therefore reported by an EXPECT.
    BatchTest()
    {
        // Three receivable accounts that owe on the hospital bill and to a doctor, in- and
        // out-patients alike, invoiced to one company.
        db::Recordset rs = db.connection().open(QStringLiteral(
            "Select V.IDNum From Billing..tbVelkMaster V Where V.DcrDate is not null "
            "And Exists (Select 1 From Billing..vwVelkDoctorFees F Where F.IDNum = V.IDNum And F.Balance > 0) "
            "And (Select isnull(sum(S.SignedAmount), 0) From Billing..vwVelkSignedLines S "
            "Where S.IDNum = V.IDNum And S.DrCr In ('D', 'C')) > 0 "
            "Order By V.IDNum"));
        // Stops at three accounts, the number the tests expect as grid rows 1 to 3. The query
        // orders by number, so the same accounts are taken each time.
        for (; !rs.eof() && idnums.size() < 3; rs.moveNext())
            idnums << rs.field(0).text();
        EXPECT_EQ(idnums.size(), 3) << "the demo has three accounts with doctors' fees";
        // The first company is the one invoiced. The second serves as the wrong owner for a
        // receipt and as the account that doesn't match the invoice.
        db::Recordset c = db.connection().open(QStringLiteral(
            "Select AccountNum, CompanyID, Company From Build_File..tbCoCompany Where isnull(CompanyID, '') <> '' Order By AccountNum"));
        account = c.field(0).text();
        companyId = c.field(1).text();
        c.moveNext();
        otherAccount = c.field(0).text();
        otherCompany = c.field(2).text();
        auto& s = db.connection();
        // Invoice 90000001 is the open one that receives the three patients. 90000002 carries
        // status C, stands for a cancelled invoice and gets no patients.
        s.execute(QStringLiteral("Insert into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate, UserID) "
                                 "values ('90000001', 'I', '%1', '03/10/2026', 'DEMO')").arg(account));
        s.execute(QStringLiteral("Insert into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate, UserID, Status) "
                                 "values ('90000002', 'I', '%1', '03/10/2026', 'DEMO', 'C')").arg(account));
        for (const QString& id : idnums) {
            const QString type = id.startsWith(QLatin1Char('P')) ? QStringLiteral("O") : QStringLiteral("I");
            s.execute(QStringLiteral("Insert into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum) "
                                     "values ('90000001', 'I', '%1', '%2')").arg(id, account));
            Q_UNUSED(type);
        }
        // The columns are receipt number, amount, status and owner, where "a" means the invoiced
        // account and "o" the other company. R1 is the good receipt; each of the others has a
        // single reason to be refused: R2 is cancelled, R3 belongs elsewhere and R4 has nothing to
        // allocate.
        const char* receipts[][4] = {{"R1", "500000", "", "a"}, {"R2", "500000", "C", "a"},
                                     {"R3", "500000", "", "o"}, {"R4", "0", "", "a"}};
        // The invoiced account is stored with a blank on either side, so a comparison without
        // trimming would refuse R1. All four values go into one arg call, which replaces the
        // markers in a single pass, so a value can't be taken for a marker.
        for (const auto& r : receipts)
            s.execute(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID, Status) "
                                     "values ('%1', '03/11/2026', %2, '%3', '', '%4')")
                          .arg(QLatin1String(r[0]), QLatin1String(r[1]),
                               QLatin1String(r[3]) == QLatin1String("a") ? QStringLiteral(" %1 ").arg(account) : otherAccount,
                               QLatin1String(r[2])));
        // Drops the statements of the setup, so that a test finds only those it caused itself.
        recorder->clear();
    }

    // Adds up the lines marked D or C, the same measure by which the fixture chose its accounts.
    // isnull turns the sum of no lines into 0 instead of a null.
    db::Currency hospitalBalance(const QString& idnum)
    {
        return db.scalar(QStringLiteral("Select isnull(sum(SignedAmount), 0) From Billing..vwVelkSignedLines "
                                        "Where IDNum = '%1' And DrCr In ('D', 'C')").arg(idnum)).toCurrency();
    }
    // What is still open to all of the patient's doctors together; zero once a split has been
    // posted for the full fees.
    db::Currency feeBalance(const QString& idnum)
    {
        return db.scalar(QStringLiteral("Select isnull(sum(Balance), 0) From Billing..vwVelkDoctorFees Where IDNum = '%1'").arg(idnum))
            .toCurrency();
    }

    // Opens the batch window and runs `script` while it is shown.
    void open(const std::function<void(frmBatchAllocation&)>& script)
    {
        // The script has to be registered before showModal, which doesn't return until the window
        // is closed. Making the window active first lets its controls take the keyboard focus, on
        // which the key presses and focus checks depend.
        desktop.windows.whileModal(QStringLiteral("frmBatchAllocation"), [&](QWidget& w) {
            QApplication::setActiveWindow(&w);
            script(static_cast<frmBatchAllocation&>(w));
        });
        ui::form<frmBatchAllocation>().showModal();
    }
    // The invoice goes first, because the receipt box sends the user back while no invoice is
    // loaded. Afterwards the list and Allocate are enabled and the grid holds the three patients.
    // Nothing is checked here; the tests that follow rely on R1 being accepted.
    void loadAndAccept(frmBatchAllocation& f)
    {
        typeInto(box(f, "txtInvoiceNumber"), QStringLiteral("90000001"));
        typeInto(box(f, "txtORNumber"), QStringLiteral("R1"));
    }

    // In ascending order of number. The grid's order isn't taken for granted, so tests that work
    // on row 1 read its number from the cell.
    QStringList idnums;
    QString account, companyId, otherAccount, otherCompany;
};

// Three inputs that load nothing come first, and the good invoice last, because a loaded invoice
// makes its box read-only.
TEST_F(BatchTest, LoadingAnInvoiceListsItsPatientsWithWhatIsOpen)
{
    open([&](frmBatchAllocation& f) {
        auto* list = f.control<QGroupBox>(QStringLiteral("fraList"));
        // An empty box, an unknown invoice, a cancelled one.
        typeInto(box(f, "txtInvoiceNumber"), QString());
        EXPECT_EQ(desktop.boxes.last().text, "No Invoice Number was entered!");
        EXPECT_EQ(desktop.boxes.last().title, "MESSAGE");
        // An unknown invoice is passed over without a message, so the number of boxes shown so far
        // is kept to prove that none was added.
        const auto shown = desktop.boxes.shown.size();
        typeInto(box(f, "txtInvoiceNumber"), QStringLiteral("99999999"));
        EXPECT_EQ(desktop.boxes.shown.size(), shown);
        EXPECT_FALSE(list->isEnabled());
        typeInto(box(f, "txtInvoiceNumber"), QStringLiteral("90000002"));
        EXPECT_EQ(desktop.boxes.last().text,
                  "The entered invoice was cancelled! Please make sure that you entered the right Invoice Number.");
        EXPECT_EQ(box(f, "txtAccountNum")->text(), "");

        typeInto(box(f, "txtInvoiceNumber"), QStringLiteral("90000001"));
        EXPECT_TRUE(box(f, "txtInvoiceNumber")->isReadOnly());
        EXPECT_EQ(box(f, "txtAccountNum")->text(), account);
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblCompanyID"))->text(), companyId);
        EXPECT_FALSE(list->isEnabled()); // until a receipt is accepted
        ctlGrid& g = patients(f);
        // The heading is row 0, so three patients make four rows. A failed ASSERT leaves only the
        // script's lambda, not the whole test.
        ASSERT_EQ(g.Rows(), 4);
        for (int r = 1; r <= 3; ++r) {
            const QString id = g.GetText(r, frmBatchAllocation::AdmNum);
            EXPECT_TRUE(idnums.contains(id)) << id.toStdString();
            // A patient who has overpaid would have a negative balance, and the window shows that
            // as 0.00; hence the max with zero. The payment starts as the whole bill, while the
            // doctors' payment starts at 0.00 until a split is made.
            EXPECT_EQ(g.GetText(r, frmBatchAllocation::HospitalBill), payments::formatted(std::max(db::Currency{}, hospitalBalance(id))));
            EXPECT_EQ(g.GetText(r, frmBatchAllocation::HBPayment), g.GetText(r, frmBatchAllocation::HospitalBill));
            EXPECT_EQ(g.GetText(r, frmBatchAllocation::ProfFee), payments::formatted(feeBalance(id)));
            EXPECT_EQ(g.GetText(r, frmBatchAllocation::PFPayment), "0.00");
        }
        // A single statement is expected although four invoice entries were made: the empty,
        // unknown and cancelled ones must not reach the server's work rows.
        EXPECT_EQ(sent(QStringLiteral("Billing..VELK_DumpBatchInvoicePayment")),
                  QStringList{QStringLiteral("Billing..VELK_DumpBatchInvoicePayment '90000001', '%1', 'DEMO'").arg(account)});
        // The work rows are the user's own.
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkBatchPatient"), QStringLiteral("UserID = 'DEMO'")), 3);
        // Out-patients only: the server filters.
        f.control<QRadioButton>(QStringLiteral("OptOut"))->click();
        // Numbers that begin with P count as out-patients. When there are none, the grid keeps one
        // blank row, so an empty first cell has to go together with a count of zero.
        int outs = 0;
        for (const QString& id : idnums)
            outs += id.startsWith(QLatin1Char('P')) ? 1 : 0;
        EXPECT_EQ(patients(f).GetText(1, frmBatchAllocation::AdmNum).isEmpty(), outs == 0);
        f.control<QRadioButton>(QStringLiteral("optAll"))->click();
        EXPECT_EQ(patients(f).Rows(), 4);
    });
}

// Every amount column shows the largest figure a bill reaches whole ("16,900...." told nothing),
// and each rate column a whole per cent ("0...." neither).
TEST_F(BatchTest, TheAmountColumnsShowTheirFiguresWhole)
{
    open([&](frmBatchAllocation& f) {
        ctlGrid& g = patients(f);
        // Measured in bold, normally the wider face, so a column that passes has room for the
        // plain figures too.
        QFont bold = g.font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Runs over the enum from HospitalBill to the end, so an amount or rate column added after
        // HospitalBill is measured as well.
        for (int c = frmBatchAllocation::HospitalBill; c < frmBatchAllocation::ColumnCount; ++c) {
            const bool rate = c == frmBatchAllocation::DiscountRate || c == frmBatchAllocation::TaxRate;
            const std::vector<const char*> figures =
                rate ? std::vector<const char*>{"0.00", "12.50", "100.00"} : std::vector<const char*>{"16,900.00", "1,690.00", "9,999,999.99"};
            // Grid widths are held in twips and font widths in pixels, so the width is converted
            // first. The 6 pixels leave room beside the text, and a column that fits it exactly
            // still fails.
            for (const char* figure : figures)
                EXPECT_GT(ui::twipsToPixels(g.GetColWidth(c)), metrics.horizontalAdvance(QLatin1String(figure)) + 6)
                    << g.GetText(0, c).toStdString() << " " << figure;
        }
    });
}

// Before an invoice and a receipt are loaded the list and its Cancel are disabled; the window
// still closes by Escape and by the close box (Alt+F4), as nothing is being saved.
TEST_F(BatchTest, TheWindowClosesBeforeAnythingIsLoaded)
{
    // Each way of closing gets a window of its own, since the first one is unloaded by the time
    // the second is tried.
    for (const bool escape : {true, false}) {
        open([&](frmBatchAllocation& f) {
            EXPECT_FALSE(f.control<QPushButton>(QStringLiteral("cmdCancel"))->isEnabled());
            QLineEdit* invoice = box(f, "txtInvoiceNumber");
            invoice->setFocus();
            if (escape)
                QTest::keyClick(invoice, Qt::Key_Escape);
            else
                f.close();
            // Checked inside the script: the form has to be unloaded at once, not merely hidden
            // when showModal returns.
            EXPECT_EQ(f.state(), ui::Form::State::Unloaded) << (escape ? "Escape" : "the close box");
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_FALSE(desktop.windows.shown.back().closeRefused);
    }
    // Neither way of closing may ask a question or show a message.
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(BatchTest, TheReceiptCheck)
{
    open([&](frmBatchAllocation& f) {
        // The receipt box before an invoice is loaded sends the user back.
        box(f, "txtORNumber")->setFocus(Qt::TabFocusReason);
        // Merely entering the receipt box is enough for the message; nothing has been typed yet.
        // The focus then goes back to the invoice box, where the user has to start.
        EXPECT_EQ(desktop.boxes.last().text, "Please load first the patient's list before entering the Receipt to be Allocated!");
        EXPECT_EQ(QApplication::focusWidget(), box(f, "txtInvoiceNumber"));
        typeInto(box(f, "txtInvoiceNumber"), QStringLiteral("90000001"));
        struct Case {
            const char* receipt;
            QString message; // empty: accepted
        };
        // R1 comes last because acceptance locks the receipt box. The three refusals before it
        // also show that a refused number leaves the box open for another try.
        const Case cases[] = {
            {"R2", "Sorry but the Receipt Number that you have entered was cancelled! Please make sure that you entered the "
                   "correct Receipt Number."},
            {"R3", "The entered receipt belongs to " + otherCompany + ". Please check if you entered the right receipt number."},
            {"R4", "The entered Receipt has 0 UnAllocated Amount. Please enter a different receipt number."},
            {"R1", QString()}, // its account stored with blanks around it
        };
        for (const Case& c : cases) {
            const auto shown = desktop.boxes.shown.size();
            typeInto(box(f, "txtORNumber"), QLatin1String(c.receipt));
            if (c.message.isEmpty()) {
                EXPECT_EQ(desktop.boxes.shown.size(), shown) << c.receipt;
                // Amount and remainder agree because nothing has been allocated from R1 yet.
                EXPECT_EQ(box(f, "txtAmount")->text(), "500,000.00");
                EXPECT_EQ(box(f, "txtUnAllocatedAmount")->text(), "500,000.00");
                EXPECT_TRUE(box(f, "txtORNumber")->isReadOnly());
                EXPECT_TRUE(button(f, "cmdAllocate")->isEnabled());
            } else {
                EXPECT_EQ(desktop.boxes.last().text, c.message) << c.receipt;
                // A refusal must leave no remainder from the receipt on screen, and Allocate stays
                // disabled so that nothing can be posted against it.
                EXPECT_EQ(box(f, "txtUnAllocatedAmount")->text(), "") << c.receipt;
                EXPECT_FALSE(button(f, "cmdAllocate")->isEnabled()) << c.receipt;
            }
        }
        // Cancel takes the list and Allocate away again.
        button(f, "cmdCancel")->click();
        // Cancel brings back the state before loading: the grid returns to its heading and one
        // blank row, and the invoice box can be typed in again.
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("fraList"))->isEnabled());
        EXPECT_FALSE(button(f, "cmdAllocate")->isEnabled());
        EXPECT_EQ(patients(f).Rows(), 2);
        EXPECT_FALSE(box(f, "txtInvoiceNumber")->isReadOnly());
    });
}

TEST_F(BatchTest, ApplyAndAHandChangedRate)
{
    open([&](frmBatchAllocation& f) {
        loadAndAccept(f);
        ctlGrid& g = patients(f);
        // A fixed bill replaces the demo's figure, so the amounts below can be worked out by hand.
        g.SetText(1, frmBatchAllocation::HospitalBill, QStringLiteral("1,000.00"));
        box(f, "txtDiscount")->setText(QStringLiteral("10"));
        box(f, "txtWtax")->setText(QStringLiteral("2"));
        f.control<QCheckBox>(QStringLiteral("chkNetAmount"))->setChecked(true);
        // With the net box ticked, the discount is 10% of 1,000.00 = 100.00 and the tax 2% of the
        // remaining 900.00 = 18.00. The payment of 882.00 uses up the rest, so the balance is
        // zero.
        button(f, "cmdApply")->click();
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::DiscountRate), "10");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBDiscount), "100.00");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBTax), "18.00");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBPayment), "882.00");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBBalance), "0.00");

        // D% 20 and W% 5 by hand: the row's discount and tax follow, the payment stays and the
        // balance shows the difference.
        g.SetText(1, frmBatchAllocation::DiscountRate, QStringLiteral("20"));
        g.SetText(1, frmBatchAllocation::TaxRate, QStringLiteral("5"));
        f.GetTotal();
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBDiscount), "200.00");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBTax), "40.00");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBPayment), "882.00");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBBalance), "-122.00");
        // The total box has to equal the sum of the three rows as shown, including the row just
        // changed.
        db::Currency discounts;
        for (int r = 1; r <= 3; ++r)
            discounts += payments::cellAmount(g.GetText(r, frmBatchAllocation::HBDiscount));
        EXPECT_EQ(box(f, "txtCD")->text(), payments::formatted(discounts));
    });
}

// The two percentages are amount boxes: letters typed among the digits never reach them, so
// the rate the rows show is the rate their figures are worked out from.
TEST_F(BatchTest, ARateTypedWithLettersKeepsItsDigitsOnly)
{
    open([&](frmBatchAllocation& f) {
        loadAndAccept(f);
        ctlGrid& g = patients(f);
        g.SetText(1, frmBatchAllocation::HospitalBill, QStringLiteral("1,000.00"));
        for (const char* name : {"txtDiscount", "txtWtax"}) {
            QLineEdit* b = box(f, name);
            b->clear();
            b->setFocus();
            // The characters are sent as key presses because setText would get past an input
            // filter on the box. The "a" is dropped and the rest kept, which gives 10.555.
            QTest::keyClicks(b, QStringLiteral("1a0.555"));
            EXPECT_EQ(b->text(), QStringLiteral("10.555")) << name;
        }
        // Without the net box both rates apply to the full bill: 10.555% of 1,000.00 is 105.55
        // twice, which leaves 788.90. The third decimal of the rate must survive, as 10.55% would
        // give 105.50.
        f.control<QCheckBox>(QStringLiteral("chkNetAmount"))->setChecked(false);
        button(f, "cmdApply")->click();
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::DiscountRate), "10.555");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBDiscount), "105.55");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBTax), "105.55");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBPayment), "788.90");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::HBBalance), "0.00");
    });
}

TEST_F(BatchTest, ATypedDoctorsPaymentIsRefused)
{
    open([&](frmBatchAllocation& f) {
        loadAndAccept(f);
        ctlGrid& g = patients(f);
        // The entry box belongs to the current cell, so row and column are set before it is shown.
        // The signal is then emitted directly, in place of the user leaving the cell.
        g.SetRow(1);
        g.SetCol(frmBatchAllocation::PFPayment);
        g.ShowEntry();
        g.SetTextEntry(QStringLiteral("500"));
        bool cancel = false;
        emit g.ValidateEntry(&cancel);
        EXPECT_EQ(desktop.boxes.last().title, "MESSAGE");
        // The message has to point to the "..." button, the way into the doctors' split. The typed
        // 500 is thrown away and the cell's old 0.00 put back, because this figure is the sum of
        // the split.
        EXPECT_TRUE(desktop.boxes.last().text.contains(QStringLiteral("\"...\""))) << desktop.boxes.last().text.toStdString();
        EXPECT_EQ(g.TextEntry(), "0.00");
    });
}

// The doctors' split of the first patient: 10% and 10% net of discount on every doctor, saved.
void splitFirstPatient(ui::ScriptedDesktop& desktop, frmBatchAllocation& f, QStringList* stored)
{
    // The script is registered first and runs when the Browse signal at the end opens the split
    // window.
    desktop.windows.whileModal(QStringLiteral("frmBatchInvoiceProf"), [&](QWidget& w) {
        auto& s = static_cast<frmBatchInvoiceProf&>(w);
        s.control<QLineEdit>(QStringLiteral("txtDiscount"))->setText(QStringLiteral("10"));
        s.control<QLineEdit>(QStringLiteral("txtWtax"))->setText(QStringLiteral("10"));
        s.control<QCheckBox>(QStringLiteral("chkNetAmount"))->setChecked(true);
        s.control<QPushButton>(QStringLiteral("cmdApply"))->click();
        // A caller that needs the payments passes a list; null skips the reading. They are read
        // after Apply and before Save, while the split window is still open, and reading stops at
        // the first row without a doctor.
        if (stored) {
            ctlGrid& g = *s.control<ctlGrid>(QStringLiteral("grdProf"));
            for (int r = 1; r < g.Rows() && !g.GetText(r, 1).isEmpty(); ++r)
                *stored << g.GetText(r, frmBatchInvoiceProf::Payment);
        }
        s.control<QPushButton>(QStringLiteral("cmdSave"))->click();
    });
    ctlGrid& g = patients(f);
    // Browse acts on the current cell, so the first patient's doctors' payment has to be selected
    // before the signal is emitted.
    g.SetRow(1);
    g.SetCol(frmBatchAllocation::PFPayment);
    emit g.Browse();
}

TEST_F(BatchTest, TheDoctorsSplit)
{
    // One doctor's fee of 10,000.00 on the first patient, so that the figures are the Part's.
    open([&](frmBatchAllocation& f) {
        loadAndAccept(f);
        const QString id = patients(f).GetText(1, frmBatchAllocation::AdmNum);
        // Loading the invoice filled this table from the demo, so the patient's rows are replaced
        // after the load; done earlier, the load would overwrite them. The two fees of 10,000 and
        // 500 are what the split window then shows.
        db.connection().execute(QStringLiteral("Delete From Billing..tbVelkBatchDoctor Where IDNum = '%1'").arg(id));
        for (const char* doctor : {"'D1', 'DR. ONE', 10000", "'D2', 'DR. TWO', 500"})
            db.connection().execute(QStringLiteral("Insert into Billing..tbVelkBatchDoctor (UserID, IDNum, DoctorID, DoctorName, MedFee) "
                                                   "values ('DEMO', '%1', %2)")
                                        .arg(id, QLatin1String(doctor)));
        // A refused save names each failing doctor and stores nothing.
        desktop.windows.whileModal(QStringLiteral("frmBatchInvoiceProf"), [&](QWidget& w) {
            auto& s = static_cast<frmBatchInvoiceProf&>(w);
            ctlGrid& g = *s.control<ctlGrid>(QStringLiteral("grdProf"));
            // The first doctor's 9,500.00 + 1,000.00 exceeds the fee of 10,000.00, and the
            // second's 500.01 exceeds 500.00 by a centavo. Both rows fail, so the check is shown
            // to go on after the first one.
            g.SetText(1, frmBatchInvoiceProf::Payment, QStringLiteral("9,500.00"));
            g.SetText(1, frmBatchInvoiceProf::Discount, QStringLiteral("1,000.00"));
            g.SetText(2, frmBatchInvoiceProf::Payment, QStringLiteral("500.01"));
            const auto shown = desktop.boxes.shown.size();
            recorder->clear();
            s.control<QPushButton>(QStringLiteral("cmdSave"))->click();
            ASSERT_EQ(desktop.boxes.shown.size(), shown + 2);
            EXPECT_EQ(desktop.boxes.shown[shown].text,
                      "Please check your entries for doctor DR. ONE. Total deduction is greater than the professional fee.");
            EXPECT_EQ(desktop.boxes.shown[shown + 1].text,
                      "Please check your entries for doctor DR. TWO. Total deduction is greater than the professional fee.");
            // No doctor may be stored while one of them fails, or the work rows would hold half a
            // split. The window stays open so that the entries can be corrected, and it is left
            // here by Cancel.
            EXPECT_TRUE(sent(QStringLiteral("Billing..VELK_BatchUpdateProfDeduction")).isEmpty());
            EXPECT_TRUE(s.isVisible());
            s.control<QPushButton>(QStringLiteral("cmdCancel"))->click();
        });
        ctlGrid& g = patients(f);
        g.SetRow(1);
        g.SetCol(frmBatchAllocation::PFPayment);
        // This runs the script registered above. After the refused save and Cancel, the patient's
        // row must still show no doctors' payment.
        emit g.Browse();
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::PFPayment), "0.00");

        recorder->clear();
        splitFirstPatient(desktop, f, nullptr);
        // For the fee of 10,000 the discount is 1,000, the tax 10% of 9,000 = 900 and the payment
        // 8,100; for 500 they are 50, 45 and 405. The closing 1 is the net flag.
        EXPECT_EQ(sent(QStringLiteral("Billing..VELK_BatchUpdateProfDeduction")),
                  (QStringList{"Billing..VELK_BatchUpdateProfDeduction 'DEMO', '" + id + "', 'D1', 8100, 1000, 900, 10, 10, 1",
                               "Billing..VELK_BatchUpdateProfDeduction 'DEMO', '" + id + "', 'D2', 405, 50, 45, 10, 10, 1"}));
        // The patient's row takes the sums over both doctors: 8,100 + 405, 1,000 + 50 and 900 +
        // 45. Together they make the full 10,500.00 of fees.
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::PFPayment), "8,505.00");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::PFDiscount), "1,050.00");
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::PFTax), "945.00");
        // A reload shows what the work rows hold: what the doctors' posting will post.
        f.control<QRadioButton>(QStringLiteral("optAll"))->click();
        EXPECT_EQ(g.GetText(1, frmBatchAllocation::PFPayment), "8,505.00");
    });
}

TEST_F(BatchTest, OneBatchPostedWhole)
{
    // Read before the window opens, as the receipt's remainder is compared with it after posting.
    const double before = remainder(QStringLiteral("R1"));
    QStringList split;
    QString first;
    double fees = 0, bills = 0;
    open([&](frmBatchAllocation& f) {
        loadAndAccept(f);
        box(f, "txtWtax")->setText(QStringLiteral("2"));
        button(f, "cmdApply")->click();
        splitFirstPatient(desktop, f, &split);
        ctlGrid& g = patients(f);
        first = g.GetText(1, frmBatchAllocation::AdmNum);
        // Both sums are taken from the grid before Allocate, since a successful posting resets the
        // window and clears the rows.
        fees = payments::cellAmount(g.GetText(1, frmBatchAllocation::PFPayment)).toDouble();
        for (int r = 1; r <= 3; ++r)
            bills += payments::cellAmount(g.GetText(r, frmBatchAllocation::HBPayment)).toDouble();
        // Loading and splitting sent statements too; clearing them leaves only those of the
        // posting.
        recorder->clear();
        // The answer has to be waiting before the click, because Allocate asks for confirmation
        // while the click is still being handled.
        desktop.boxes.answer(ui::Answer::Yes);
        button(f, "cmdAllocate")->click();
        EXPECT_EQ(desktop.boxes.last().text, "Lumpsum Payment has been successfully allocated!");
        EXPECT_EQ(patients(f).Rows(), 2); // reset
    });
    ASSERT_FALSE(split.isEmpty());
    const QStringList texts = sent(QStringLiteral("Billing.."));
    ASSERT_FALSE(texts.isEmpty());
    // The doctors' posting closes the batch, after the hospital lines of all patients. Its 'A' is
    // the type of the full list.
    EXPECT_EQ(texts.back(), "Billing..BatchAllocationSaveProf 'DEMO', 'R1', 'A'");
    EXPECT_EQ(sent(QStringLiteral("Billing..spVelk_UpdateReceivableInfo")).size(), 3);
    // Only payments lower the receipt's remainder; discounts and taxes don't. The tolerance of
    // half a centavo absorbs the rounding of sums held as double.
    EXPECT_NEAR(remainder(QStringLiteral("R1")), before - bills - fees, 0.005);
    // The doctors' lines: a payment, its tax and discount, each with its counter-entry.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges"),
                       QStringLiteral("RefNum = 'R1' And IDNum = '%1' And RevenueID In ('FP', '66', 'FD')").arg(first)),
              3 * split.size());
    // Counter-entries carry the code AI, so there must be as many AI lines as all others together,
    // for hospital and doctors alike.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges"), QStringLiteral("RefNum = 'R1' And RevenueID = 'AI'")),
              db.count(QStringLiteral("Billing..tbVelkAllocatedCharges"), QStringLiteral("RefNum = 'R1' And RevenueID <> 'AI'")));
    // Payment, tax and discount of the split add up to the whole fee, so nothing stays open. The
    // work rows are emptied as well, which keeps a second posting from finding the same split.
    EXPECT_TRUE(feeBalance(first).isZero());
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkBatchDoctor"), QStringLiteral("FP <> 0")), 0);
}

// A hospital payment typed in its cell counts when Allocate is pressed by its shortcut with the
// focus still in the cell.
TEST_F(BatchTest, AHospitalPaymentTypedInItsCellCountsWhenAllocateIsPressedFromIt)
{
    QString first;
    open([&](frmBatchAllocation& f) {
        loadAndAccept(f);
        QApplication::setActiveWindow(&f);
        // Qt reports a focus widget only for an active window, so the test waits for activation
        // before it relies on the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ctlGrid& g = patients(f);
        first = g.GetText(1, frmBatchAllocation::AdmNum);
        g.setFocus();
        g.SetRow(1);
        g.SetCol(frmBatchAllocation::HBPayment);
        g.ShowEntry();
        QLineEdit* entry = g.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        ASSERT_NE(entry, nullptr);
        // Selecting everything first makes the typed 100 replace the bill's amount instead of
        // being added to its digits.
        entry->selectAll();
        QTest::keyClicks(entry, QStringLiteral("100"));
        ASSERT_EQ(QApplication::focusWidget(), entry);
        desktop.boxes.answer(ui::Answer::Yes);
        // click presses the button without moving the focus, as a shortcut does. The cell is
        // therefore never left, and Allocate itself has to take over the text still in the entry
        // box.
        button(f, "cmdAllocate")->click();
        EXPECT_EQ(desktop.boxes.last().text, "Lumpsum Payment has been successfully allocated!");
    });
    // Looks for one CP line over 100 for this patient. Had the typed figure been ignored, the line
    // would carry the payment loaded with the bill. abs leaves the sign of the stored amount out
    // of the test.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges"),
                       QStringLiteral("RefNum = 'R1' And IDNum = '%1' And RevenueID = 'CP' And abs(Amount) = 100").arg(first)),
              1);
}

// A batch loaded before another clerk's single allocation posts what it loaded only when the
// receipt and the bills still hold it; otherwise it is refused whole, naming the figure as it
// now stands.
TEST_F(BatchTest, ABatchLoadedBeforeASingleAllocationIsRefusedWhole)
{
    const double leftBefore = remainder(QStringLiteral("R1"));
    open([&](frmBatchAllocation& f) {
        loadAndAccept(f);
        const QString first = patients(f).GetText(1, frmBatchAllocation::AdmNum);
        // Read before the other clerk posts, because the refusal is expected to name this figure
        // less 10.00. The bill has to exceed 10.00 so that a balance is still open afterwards.
        const db::Currency bill = hospitalBalance(first);
        ASSERT_GT(bill, db::Currency::fromWhole(10));
        // The other clerk pays 10.00 of the first patient's bill from the same receipt.
        payments::AllocationEntry e;
        // The other clerk's allocation is posted straight through AllocationPosting, without a
        // second window. The open batch window is told nothing, so its rows still show the old
        // bill.
        e.AdmissionNumber = first;
        e.AccountNum = account;
        e.FormType = QStringLiteral("P");
        e.DocNum = QStringLiteral("R1");
        e.NetAmount = QStringLiteral("10.00");
        e.Remittance = QStringLiteral("500000.00");
        e.site = QStringLiteral("DEMO");
        e.user = QStringLiteral("CLERK");
        QString error;
        ASSERT_TRUE(payments::AllocationPosting(e).post(db.connection(), &error)) << error.toStdString();

        desktop.boxes.answer(ui::Answer::Yes);
        button(f, "cmdAllocate")->click();
        // The batch still wants the whole bill as loaded. For a bill of 1,000.00 the text would
        // say that the balance is now 990.00 and that the allocation takes 1,000.00 from it.
        EXPECT_EQ(desktop.boxes.last().text,
                  QStringLiteral("The hospital balance of %1 is now %2; this allocation takes %3 from it. Nothing was saved.")
                      .arg(first, payments::formatted(bill - db::Currency::fromWhole(10)), payments::formatted(bill)));
        EXPECT_TRUE(box(f, "txtORNumber")->isReadOnly()) << "the window stays as it was";
    });
    // Only the clerk's 10.00 has left the receipt, and its single transaction is the only one
    // stored for it; the patients whose bills hadn't changed were not posted either.
    EXPECT_NEAR(remainder(QStringLiteral("R1")), leftBefore - 10, 0.005);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum = 'R1'")), 1);

}

TEST_F(BatchTest, ARefusedDoctorsPostingLeavesNoLineOfTheBatch)
{
    open([&](frmBatchAllocation& f) {
        loadAndAccept(f);
        // Stores a split first, so that the doctors' posting at the end of the batch has something
        // to post.
        splitFirstPatient(desktop, f, nullptr);
        // The receipt is cancelled under the clerk's hands: the server refuses the doctors' posting.
        db.connection().execute(QStringLiteral("Update Billing..tbCashORMaster set Status = 'C' Where RefNum = 'R1'"));
        desktop.boxes.answer(ui::Answer::Yes);
        button(f, "cmdAllocate")->click();
        // The refusal comes from the server and is shown to the user in the window's own message
        // box.
        EXPECT_EQ(desktop.boxes.last().title, "MESSAGE");
        EXPECT_TRUE(desktop.boxes.last().text.contains(QStringLiteral("was cancelled"))) << desktop.boxes.last().text.toStdString();
        // The window stays as it was.
        EXPECT_EQ(patients(f).Rows(), 4);
        EXPECT_TRUE(box(f, "txtORNumber")->isReadOnly());
    });
    // The hospital lines are sent before the doctors' posting that fails, so empty tables show
    // that they were taken back with it: the batch is one transaction.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges"), QStringLiteral("RefNum = 'R1'")), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum = 'R1'")), 0);
}

TEST_F(BatchTest, TheDoctorsPostingTakesTheTypeTheListShows)
{
    open([&](frmBatchAllocation& f) {
        loadAndAccept(f);
        // Choosing the in-patients changes the list, and the doctors' posting must be given the
        // same 'I'. With 'A' it would also post doctors of patients who aren't listed.
        f.control<QRadioButton>(QStringLiteral("optIn"))->click();
        recorder->clear();
        desktop.boxes.answer(ui::Answer::Yes);
        button(f, "cmdAllocate")->click();
    });
    EXPECT_EQ(sent(QStringLiteral("Billing..BatchAllocationSaveProf")),
              QStringList{QStringLiteral("Billing..BatchAllocationSaveProf 'DEMO', 'R1', 'I'")});
}


// The server's side alone: what the work rows take, what is refused, what the doctors' posting
// posts and clears.
TEST_F(BatchTest, TheWorkRowsOnTheServer)
{
    auto& c = db.connection();
    // Runs a statement that should fail and returns the server's message, or an empty text when it
    // went through. An expectation on part of the message therefore fails if there was no error.
    auto refused = [&](const QString& text) {
        try {
            c.execute(text);
        } catch (const db::Error& e) {
            return e.description();
        }
        return QString();
    };
    // Two users load the same invoice, so the counts below can show that one user's reload leaves
    // the other's rows alone.
    c.execute(payments::dumpBatchStatement(QStringLiteral("90000001"), account, QStringLiteral("DEMO")));
    c.execute(payments::dumpBatchStatement(QStringLiteral("90000001"), account, QStringLiteral("CLERK")));
    // Another account's or a cancelled invoice's rows are none; a reload replaces the user's own.
    c.execute(payments::dumpBatchStatement(QStringLiteral("90000001"), otherAccount, QStringLiteral("CLERK")));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkBatchPatient"), QStringLiteral("UserID = 'CLERK'")), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkBatchPatient"), QStringLiteral("UserID = 'DEMO'")), 3);
    // A cancelled invoice leaves the user with no rows, not with those of the previous load. The
    // good invoice is then loaded again, as the rest of the test needs its rows.
    c.execute(payments::dumpBatchStatement(QStringLiteral("90000002"), account, QStringLiteral("DEMO")));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkBatchPatient"), QStringLiteral("UserID = 'DEMO'")), 0);
    c.execute(payments::dumpBatchStatement(QStringLiteral("90000001"), account, QStringLiteral("DEMO")));

    // The list by type: in-patients and out-patients make up all.
    auto listed = [&](const char* type) {
        return c.open(payments::batchPatientListStatement(QStringLiteral("DEMO"), QLatin1String(type))).recordCount();
    };
    EXPECT_EQ(listed("A"), 3);
    // The split between the two types depends on the demo's accounts, so only their sum is
    // checked.
    EXPECT_EQ(listed("I") + listed("O"), 3);
    EXPECT_TRUE(refused(payments::batchPatientListStatement(QStringLiteral("DEMO"), QStringLiteral("X"))).contains("patient type"));

    // A doctor not among the rows is refused; a stored split shows in the list's FP.
    const QString first = idnums.front();
    db::Recordset doctors = c.open(payments::batchDoctorStatement(QStringLiteral("DEMO"), first));
    ASSERT_FALSE(doctors.eof());
    const QString doctor = doctors[QStringLiteral("ItemID")].text();
    const db::Currency fee = doctors[QStringLiteral("MedFee")].toCurrency();
    // Pays the full fee without discount, tax or rates. The same split is sent again with a real
    // doctor, so the name is the only thing that can have caused the refusal.
    payments::DoctorSplit s{QStringLiteral("NOBODY"), fee, {}, {}, {}, {}, false};
    EXPECT_TRUE(refused(payments::batchUpdateProfStatement(QStringLiteral("DEMO"), first, s)).contains("NOBODY"));
    s.doctor = doctor;
    c.execute(payments::batchUpdateProfStatement(QStringLiteral("DEMO"), first, s));
    db::Recordset list = c.open(payments::batchPatientListStatement(QStringLiteral("DEMO"), QStringLiteral("A")));
    for (; !list.eof(); list.moveNext())
        if (list[QStringLiteral("IDNum")].text() == first) {
            // Compared in ten-thousandths, the whole-number form of the amount, so no rounding or
            // formatting can hide a difference.
            EXPECT_EQ(list[QStringLiteral("FP")].toCurrency().tenThousandths(), fee.tenThousandths());
        }

    // The posting refuses an unknown or cancelled receipt, and posts nothing of another type.
    EXPECT_TRUE(refused(payments::batchSaveProfStatement(QStringLiteral("DEMO"), QStringLiteral("NONE"), QStringLiteral("A")))
                    .contains("no receipt"));
    EXPECT_TRUE(refused(payments::batchSaveProfStatement(QStringLiteral("DEMO"), QStringLiteral("R2"), QStringLiteral("A")))
                    .contains("cancelled"));
    // Posting for the type the patient doesn't have must write nothing and must also leave the
    // stored split in place, since the next call posts it.
    const QString otherType = first.startsWith(QLatin1Char('P')) ? QStringLiteral("I") : QStringLiteral("O");
    c.execute(payments::batchSaveProfStatement(QStringLiteral("DEMO"), QStringLiteral("R1"), otherType));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges"), QStringLiteral("RefNum = 'R1'")), 0);
    c.execute(payments::batchSaveProfStatement(QStringLiteral("DEMO"), QStringLiteral("R1"), QStringLiteral("A")));
    // Tax and discount are zero and leave no lines, so the payment and its counter-entry are all
    // there is.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges"), QStringLiteral("RefNum = 'R1'")), 2); // FP and its AI
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"),
                       QStringLiteral("RefNum = 'R1' And RevenueID = 'FP' And ItemID = '%1' And IDNum = '%2'").arg(doctor, first)),
              1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkMaster"), QStringLiteral("IDNum = '%1' And UpdatedBy = 'DEMO'").arg(first)), 1);
    // Posted once: a second posting finds nothing left.
    c.execute(payments::batchSaveProfStatement(QStringLiteral("DEMO"), QStringLiteral("R1"), QStringLiteral("A")));
    // The count stays at two: the first posting cleared the stored split, so repeating the call
    // can't pay the doctor twice.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges"), QStringLiteral("RefNum = 'R1'")), 2);
}

TEST_F(BatchTest, WithVATAtZEKPO)
{
    // The client name is shared by the whole program and has to be set before the window opens, as
    // the VAT box is shown for this client.
    ModVELK::HospitalInfo.ClientName = QStringLiteral("ZEKPO");
    open([&](frmBatchAllocation& f) {
        auto* vat = f.control<QCheckBox>(QStringLiteral("chkVAT"));
        EXPECT_TRUE(vat->isVisible());
        loadAndAccept(f);
        box(f, "txtWtax")->setText(QStringLiteral("2"));
        const double hb = payments::cellAmount(box(f, "txtHB")->text()).toDouble();
        vat->click();
        // The bill is taken to contain 12% VAT, so it is divided by 1.12 before the 2% is applied:
        // 1,120.00 would give 1,000.00 and a tax of 20.00.
        EXPECT_EQ(box(f, "txtWT")->text(), ModVELK::FormatAmount(db::numberText(hb / 1.12 * 2 / 100), 1));
        // The rows are untouched, and the next totals give back their sum.
        f.GetTotal();
        // Apply was never pressed, so the rows hold no tax and their sum is zero. The VAT figure
        // lives in the total box alone, and GetTotal overwrites it.
        EXPECT_EQ(box(f, "txtWT")->text(), "0.00");
    });
}

// The bill's withholding net of its VAT is the office's one routine: once, to the even centavo.
// Halves away from zero withheld a centavo more on the halves below.
TEST_F(BatchTest, TheWithholdingNetOfVATRoundsOnceToTheEvenCentavo)
{
    // 11,228.28 / 1.12 is 10,025.25, and 2% of that is 200.505, which goes to the even 200.50.
    // 2.80 / 1.12 is 2.50, and 1% of it is 0.025, which goes to 0.02. 560.00 comes out at exactly
    // 10.00 and needs no rounding.
    struct Case {
        const char* bill;
        const char* rate;
        const char* tax;
    } const cases[] = {{"11,228.28", "2", "200.50"}, {"2.80", "1", "0.02"}, {"560.00", "2", "10.00"}};
    ModVELK::HospitalInfo.ClientName = QStringLiteral("ZEKPO");
    open([&](frmBatchAllocation& f) {
        loadAndAccept(f);
        auto* vat = f.control<QCheckBox>(QStringLiteral("chkVAT"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.bill);
            // click toggles the box, so it is cleared first; otherwise the second case would
            // switch the VAT off instead of working out the tax.
            vat->setChecked(false);
            // Bill and rate go straight into their boxes, and the click comes after both, because
            // it works out the tax from what they hold at that moment.
            box(f, "txtHB")->setText(QLatin1String(c.bill));
            box(f, "txtWtax")->setText(QLatin1String(c.rate));
            vat->click();
            EXPECT_EQ(box(f, "txtWT")->text(), QLatin1String(c.tax));
        }
    });
}

} // namespace batchwindowtest
