// Refund vouchers: the statements of each refund type and the rows they leave, the number drawn
// from its series inside the save's transaction, a failure at any statement leaving nothing,
// two workstations drawing at once, and the window's states, checks and reprint.
#include "app/number_series.h"
#include "app/report_output.h"
#include "app/report_viewers.h"
#include "payments/refund_voucher.h"
#include "payments/refund_voucher_posting.h"
#include "payments_fixture.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include "support/settle.h"
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <functional>
#include <thread>

using namespace paymentstest;
using payments::RefundVoucher;
using payments::RefundVoucherPosting;

namespace {

db::Currency money(double d) { return db::Currency::fromTenThousandths(std::int64_t(d * 10000 + (d < 0 ? -0.5 : 0.5))); }

class RefundVoucherTest : public PaymentsTest {
protected:
    RefundVoucherTest()
    {
        QString root = qEnvironmentVariable("TALMERON_SOURCE_DIR");
        if (root.isEmpty())
            root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
        ModVELK::ReportPath = QDir::toNativeSeparators(QDir::cleanPath(root + QStringLiteral("/reports/files/common")));
        // An account with a deposit above its bill that no voucher has refunded yet.
        idnum = db.scalar(QStringLiteral("Select min(T.IDNum) From Billing..tbVelkTransactions T Where T.RevenueID = 'DP' "
                                         "And T.IDNum Not In (Select IDNum From Billing..tbBillRefundVoucher) "
                                         "And (Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Where S.IDNum = T.IDNum) < 0"))
                    .text();
        hospNum = db.scalar(QStringLiteral("Select HospNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(idnum)).text();
        account = db.scalar(QStringLiteral("Select AccountNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(idnum)).text();
        db.connection().execute(QStringLiteral("Update Billing..tbBillRefundVoucherNumber set LastRVNum = 41"));
        // Doctor 1001, whom the professional-fee refunds pay, is owed a fee on the account (a
        // payment pays no more than is owed); a deposit of the same keeps the excess as it was.
        db.connection().execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '%1', '%2', 'FEE-T', 'MD', '1001', 1, 5000, "
                                               "'DEMO', '', 'P'").arg(idnum, hospNum));
        db.connection().execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '%1', '%2', 'DEP-F', 'DP', '', 1, 5000, "
                                               "'DEMO', '', 'C'").arg(idnum, hospNum));
        recorder->clear();
    }

    RefundVoucher voucher(const QString& letter, double amount, double payment = 0, double tax = 0)
    {
        RefundVoucher v;
        v.isNew = true;
        v.number = QStringLiteral("NEW");
        v.IDNum = idnum;
        v.HospNum = hospNum;
        v.AccountNum = account;
        v.amount = money(amount);
        v.payment = money(payment);
        v.tax = money(tax);
        v.letter = letter;
        v.doctor = letter == "C" || letter == "F" || letter == "G" ? QStringLiteral("1001") : QString();
        v.description = payments::frmRefundVoucher::typeDescription(
            QStringLiteral("ABCHEFG").indexOf(letter == "D" ? QStringLiteral("C") : letter));
        v.recipient = QStringLiteral("JUAN D'CRUZ");
        v.relationship = QStringLiteral("SON");
        v.user = QStringLiteral("DEMO");
        return v;
    }
    QString line(const QString& code, const QString& item, const QString& amount, const QString& side) const
    {
        return QStringLiteral("BILLING..sp_VELK_SaveCharges  'I', '%1' ,  '%2', 'R00000042', '%3' ,  '%4', '1', %5,  'DEMO', '',  '%6', '', '', '%7'")
            .arg(idnum, hospNum, code, item, amount, side, account);
    }
    int counter() { return db.scalar(QStringLiteral("Select LastRVNum From Billing..tbBillRefundVoucherNumber")).toLong(); }
    int rowsOf(const QString& number)
    {
        return db.count(QStringLiteral("Billing..tbBillRefundVoucher"), QStringLiteral("VoucherNum = '%1'").arg(number)) +
               db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum = '%1'").arg(number)) +
               db.count(QStringLiteral("Billing..tbVelkSpecialProcedureSpec"), QStringLiteral("RefNum = '%1'").arg(number));
    }

    QString idnum, hospNum, account;
};

// Each refund type: the voucher row, the lines in order and the specification row, exactly as
// sent, and what the save leaves: the number after 41, the counter at 42, the lines with their
// codes, sides and amounts.
TEST_F(RefundVoucherTest, EachTypePostsItsLinesUnderTheDrawnNumber)
{
    ASSERT_FALSE(idnum.isEmpty());
    struct Case {
        const char* letter;
        double amount, payment, tax;
        const char* stored;          // the letter stored
        double refund;               // the amount stored, net of the tax
        QStringList lines;
        QString specification;       // "" none
    };
    // A deposit large enough for every case's refund: each is undone before the next.
    db.connection().execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '%1', '%2', 'DEP-T', 'DP', '', 1, 5000, 'DEMO', '', 'C'")
                                .arg(idnum, hospNum));
    const QString spec = QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification '%1','R00000042','%2','%3',-%4,''");
    const std::vector<Case> cases = {
        {"A", 1500, 0, 0, "A", 1500, {line("RV", "", "1500", "D")}, ""},
        {"B", 250.5, 0, 0, "B", 250.5, {line("99", "", "250.5", "D")}, ""},
        {"C", 1000, 1000, 0, "C", 1000, {line("RV", "", "1000", "D"), line("FP", "1001", "1000", "P")}, ""},
        {"C", 1000, 900, 100, "D", 900,
         {line("RV", "", "900", "D"), line("FP", "1001", "900", "P"), line("WD", "1001", "100", "P")}, ""},
        {"E", 500, 0, 0, "E", 500, {line("RV", "", "500", "D"), line("CA", "", "-500", "D")},
         spec.arg(idnum, "PAYMENT TO BRANTOK", "CA", "500")},
        {"F", 300, 300, 0, "F", 300, {line("RV", "", "300", "D"), line("MT", "", "-300", "D")},
         spec.arg(idnum, "PAYMENT FOR DOCTOR`S MATERIALS & SUPPLIES", "MT", "300")},
        {"G", 200, 200, 0, "G", 200, {line("RV", "", "200", "D"), line("DX", "", "-200", "D")},
         spec.arg(idnum, "PAYMENT FOR DOCTOR`S MEDICINES", "DX", "200")},
        {"H", 100, 0, 0, "H", 100, {line("RV", "", "100", "D"), line("SP", "", "-100", "D")},
         spec.arg(idnum, "PAYMENT FOR SPECIAL PROCEDURES", "SP", "100")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + (c.tax > 0 ? " with tax" : ""));
        db.connection().execute(QStringLiteral("Update Billing..tbBillRefundVoucherNumber set LastRVNum = 41"));
        db.connection().execute(QStringLiteral("Delete From Billing..tbBillRefundVoucher Where VoucherNum = 'R00000042'"));
        recorder->clear();
        const RefundVoucherPosting p(voucher(QLatin1String(c.letter), c.amount, c.payment, c.tax));
        QStringList expected = c.lines;
        if (!c.specification.isEmpty())
            expected << c.specification;
        EXPECT_EQ(p.lineStatements(QStringLiteral("R00000042")), expected);
        QString number, error;
        ASSERT_TRUE(p.postNew(*conn, &number, &error, nullptr)) << error.toStdString();
        EXPECT_EQ(number, "R00000042");
        const QString row = QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher 'R00000042', '%1', '%2', %3, '%4', '%5', '%6', %7, "
                                           "'JUAN D''CRUZ', 'SON', 'DEMO' ")
                                .arg(idnum, hospNum, db::numberText(c.refund), QLatin1String(c.stored),
                                     QString(c.letter) == "C" || QString(c.letter) == "F" || QString(c.letter) == "G" ? "1001" : "",
                                     account, db::numberText(c.tax));
        QStringList all{QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("Billing..sp_Suite_AccountTotals '%1'").arg(idnum),
                        ModVELK::RefundVoucherCounterStatement(), row,
                        QStringLiteral("UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = 42")};
        all << expected << QStringLiteral("COMMIT TRANSACTION");
        EXPECT_EQ(texts(), all);
        EXPECT_EQ(counter(), 42);
        db::Recordset v = db.connection().open(
            QStringLiteral("Select RefundType, RefundAmount, WithholdingTax From Billing..tbBillRefundVoucher Where VoucherNum = 'R00000042'"));
        ASSERT_FALSE(v.eof());
        EXPECT_EQ(v["RefundType"].text(), QLatin1String(c.stored));
        EXPECT_DOUBLE_EQ(v["RefundAmount"].toDouble(), c.refund);
        EXPECT_DOUBLE_EQ(v["WithholdingTax"].toDouble(), c.tax);
        db::Recordset l = db.connection().open(QStringLiteral(
            "Select RevenueID, DrCr, Amount, ItemID From Billing..tbVelkTransactions Where RefNum = 'R00000042' Order By LineID"));
        QStringList left;
        for (; !l.eof(); l.moveNext())
            left << l["RevenueID"].text() + ' ' + l["DrCr"].text() + ' ' + db::numberText(l["Amount"].toDouble()) + ' ' + l["ItemID"].text();
        EXPECT_EQ(left.size(), c.lines.size());
        const int specs = db.count(QStringLiteral("Billing..tbVelkSpecialProcedureSpec"), QStringLiteral("RefNum = 'R00000042'"));
        EXPECT_EQ(specs, c.specification.isEmpty() ? 0 : 1);
        if (!c.specification.isEmpty()) {
            EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("Select Amount From Billing..tbVelkSpecialProcedureSpec Where RefNum = 'R00000042'"))
                                 .toDouble(),
                             -c.refund);
        }
        // Undo, for the next type: the lines are the demo's to keep apart.
        db.connection().execute(QStringLiteral("Delete From Billing..tbVelkSpecialProcedureSpec Where RefNum = 'R00000042'"));
        db.connection().execute(QStringLiteral("Delete From Billing..tbVelkTransactions Where RefNum = 'R00000042'"));
    }
}

// A refusal at any statement of the save leaves no voucher, no line, no specification and the
// counter as it was; the connection has no transaction left open.
TEST_F(RefundVoucherTest, AFailureAnywhereLeavesNothing)
{
    const RefundVoucherPosting p(voucher(QStringLiteral("E"), 500));
    const int statements = 1 + 1 + 1 + 1 + 2 + 1; // excess re-read, counter read, row, counter, two lines, specification
    for (int n = 1; n <= statements; ++n) {
        SCOPED_TRACE(n);
        conn->sent = 0;
        conn->failAt = n;
        QString number, error;
        EXPECT_FALSE(p.postNew(*conn, &number, &error, nullptr));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(number.isEmpty());
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(rowsOf(QStringLiteral("R00000042")), 0);
        EXPECT_EQ(counter(), 41);
    }
    conn->failAt = 0;
    // The series not set up: refused, nothing written.
    db.connection().execute(QStringLiteral("Delete From Billing..tbBillRefundVoucherNumber"));
    bool missing = false;
    QString error;
    EXPECT_FALSE(p.postNew(*conn, nullptr, &error, &missing));
    EXPECT_TRUE(missing);
    EXPECT_EQ(error, RefundVoucherPosting::kCounterMissing);
    EXPECT_EQ(rowsOf(QStringLiteral("R00000042")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("NEW")), 0);
}

// A voucher stored again keeps its amounts, type and lines: only recipient and relationship
// change, and the counter does not move.
TEST_F(RefundVoucherTest, AnIssuedVoucherTakesOnlyItsRecipientAgain)
{
    const QString issued = db.scalar(QStringLiteral("Select min(VoucherNum) From Billing..tbBillRefundVoucher Where RefundType = 'D'")).text();
    ASSERT_FALSE(issued.isEmpty());
    const double before = db.scalar(QStringLiteral("Select RefundAmount From Billing..tbBillRefundVoucher Where VoucherNum = '%1'").arg(issued)).toDouble();
    RefundVoucher v = voucher(QStringLiteral("C"), 5000, 4000, 1000);
    v.isNew = false;
    v.number = issued;
    v.recipient = QStringLiteral("ANA O'HARA");
    const RefundVoucherPosting p(v);
    EXPECT_EQ(p.letter(), "D");
    EXPECT_DOUBLE_EQ(p.refundAmount().toDouble(), 5000); // never net of the tax again
    const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum = '%1'").arg(issued));
    QString error;
    ASSERT_TRUE(p.storeAgain(*conn, &error)) << error.toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("Select Recipient From Billing..tbBillRefundVoucher Where VoucherNum = '%1'").arg(issued)).text(),
              "ANA O'HARA");
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("Select RefundAmount From Billing..tbBillRefundVoucher Where VoucherNum = '%1'").arg(issued))
                         .toDouble(),
                     before);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum = '%1'").arg(issued)), lines);
    EXPECT_EQ(counter(), 41);
}

// Two workstations saving vouchers at the same moment, each on its own connection to one
// database file: the draw is inside each save's transaction, so no number is issued twice and
// every voucher has its own lines.
TEST(RefundVoucherAcrossWorkstations, NoNumberIsDrawnTwice)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("shared.db");
    {
        auto s = std::shared_ptr<server::Server>(server::openOffice(file));
        server::EmbeddedConnection c(s);
        c.execute(QStringLiteral("Insert into Billing..tbBillRefundVoucherNumber (LastRVNum) values (41)"));
        // Each workstation's admission has paid far more than it owes.
        for (const char* id : {"900", "901"})
            c.execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '%1', '000001', 'DEP', 'DP', '', 1, 100000, 'W', '', 'C'")
                          .arg(QLatin1String(id)));
    }
    constexpr int kSaves = 15;
    std::vector<QString> drawn[2];
    auto workstation = [&](int w) {
        auto s = std::shared_ptr<server::Server>(server::openOffice(file));
        server::EmbeddedConnection c(s);
        RefundVoucher v;
        v.isNew = true;
        v.IDNum = QStringLiteral("%1").arg(900 + w);
        v.letter = QStringLiteral("A");
        v.amount = db::Currency::fromTenThousandths(1000000);
        v.user = QStringLiteral("W%1").arg(w);
        const RefundVoucherPosting p(v);
        for (int i = 0; i < kSaves; ++i) {
            QString number, error;
            if (p.postNew(c, &number, &error, nullptr))
                drawn[w].push_back(number);
            else
                ADD_FAILURE() << error.toStdString();
        }
    };
    std::thread first(workstation, 0), second(workstation, 1);
    first.join();
    second.join();
    QSet<QString> all;
    for (const auto& list : drawn)
        for (const QString& n : list)
            all.insert(n);
    EXPECT_EQ(all.size(), 2 * kSaves);
    EXPECT_TRUE(all.contains(QStringLiteral("R%1").arg(41 + 2 * kSaves, 8, 10, QLatin1Char('0'))));
    auto s = std::shared_ptr<server::Server>(server::openOffice(file));
    server::EmbeddedConnection c(s);
    EXPECT_EQ(c.open(QStringLiteral("Select LastRVNum From Billing..tbBillRefundVoucherNumber")).field(0).toLong(), 41 + 2 * kSaves);
    EXPECT_EQ(c.open(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where RevenueID = 'RV'")).field(0).toLong(),
              2 * kSaves);
}

// The window ------------------------------------------------------------------------------

class RefundWindowTest : public RefundVoucherTest {
protected:
    // Opens the window as the ledger does and runs `script` while it is open.
    void open(double bill, std::function<void(payments::frmRefundVoucher&)> script)
    {
        bool ran = false;
        desktop.windows.whileModal(QStringLiteral("frmRefundVoucher"), [&](QWidget& w) {
            ran = true;
            script(static_cast<payments::frmRefundVoucher&>(w));
        });
        // The account has paid at least as much more than it owes as the ledger's bill says.
        const double balance = db.scalar(QStringLiteral("Select isnull(sum(SignedAmount), 0) From Billing..vwVelkSignedLines "
                                                        "Where IDNum = '%1'").arg(idnum))
                                   .toDouble();
        if (balance > bill)
            db.connection().execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '%1', '%2', 'DEP-W', 'DP', '', 1, %3, "
                                                   "'DEMO', '', 'C'")
                                        .arg(idnum, hospNum, db::numberText(balance - bill)));
        recorder->clear();
        auto& f = ui::form<payments::frmRefundVoucher>();
        f.InitializeParms(idnum, hospNum, account, db::Value::currency(bill).toCurrency());
        f.LoadForm();
        EXPECT_TRUE(ran);
    }
    static QLineEdit* box(ui::Form& f, const char* name) { return f.control<QLineEdit>(QLatin1String(name)); }
    static QPushButton* button(ui::Form& f, const char* name) { return f.control<QPushButton>(QLatin1String(name)); }
    static void leave(QLineEdit* b, const QString& text)
    {
        QApplication::setActiveWindow(b->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(b->window()));
        b->setFocus(Qt::TabFocusReason);
        b->setText(text);
        QTest::keyClick(b, Qt::Key_Tab);
        QApplication::processEvents();
    }
};

TEST_F(RefundWindowTest, NewRefundProposesTheExcessAndSavesAndPrints)
{
    open(-1500, [&](payments::frmRefundVoucher& f) {
        EXPECT_FALSE(button(f, "cmdIssue")->isEnabled());
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("frameRefundType"))->isEnabled());
        QTest::mouseClick(button(f, "cmdNew"), Qt::LeftButton);
        EXPECT_EQ(box(f, "txtRvNum")->text(), "NEW");
        EXPECT_TRUE(box(f, "txtRvNum")->isReadOnly());
        EXPECT_EQ(box(f, "txtAmount")->text(), "1,500.00");
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblExcess"))->text(), "-1,500.00");
        EXPECT_FALSE(button(f, "cmdNew")->isEnabled());
        f.control<QRadioButton>(QStringLiteral("optRefundType"), 0)->click();
        EXPECT_TRUE(button(f, "cmdIssue")->isEnabled());
        box(f, "txtRecipient")->setText(QStringLiteral("SELF"));
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [](QWidget& w) {
            auto& viewer = static_cast<frmReportViewervbModal&>(w);
            QString text;
            for (int i = 0; i < viewer.preview()->document()->pageCount(); ++i)
                text += viewer.preview()->document()->pageText(i);
            EXPECT_TRUE(text.contains(QStringLiteral("R00000042"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("HOSPITAL PAYMENT")));
            EXPECT_TRUE(text.contains(QStringLiteral("1,500.00")));
        });
        button(f, "cmdIssue")->click();
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data was successfully saved."});
        EXPECT_EQ(box(f, "txtRvNum")->text(), "R00000042");
        EXPECT_FALSE(box(f, "txtRvNum")->isReadOnly());
        EXPECT_EQ(counter(), 42);
        // The excess is refunded: the account's balance is back where the deposit found it.
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum = 'R00000042' And RevenueID = 'RV'")), 1);
    });
}

TEST_F(RefundWindowTest, LeavingABoxChecksItsAmount)
{
    open(-1000, [&](payments::frmRefundVoucher& f) {
        button(f, "cmdNew")->click();
        f.control<QRadioButton>(QStringLiteral("optRefundType"), 2)->click();
        struct Case {
            const char* box;
            const char* text;
            const char* message;
            const char* after; // what the box holds afterwards
        };
        const Case cases[] = {
            {"txtAmount", "0", "Amount is required.", "1,000.00"},
            {"txtPayment", "9X", "Payment is invalid.", "9X"},
            {"txtPayment", "1200", "Total of Payment and WithHolding Tax cannot be greater than Refund Amount.", "1,000.00"},
            {"txtWithHoldingTax", "abc", "WithHolding tax is invalid.", "abc"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            desktop.boxes.shown.clear();
            box(f, "txtPayment")->setText(QStringLiteral("0.00"));
            box(f, "txtWithHoldingTax")->setText(QStringLiteral("0.00"));
            leave(box(f, c.box), QLatin1String(c.text));
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QLatin1String(c.message)});
            EXPECT_EQ(desktop.boxes.last().title, "Warning!");
            EXPECT_EQ(box(f, c.box)->text(), QLatin1String(c.after));
            EXPECT_TRUE(box(f, c.box)->hasFocus());
        }
        // Payment 900 and tax 200 on 1,000: the tax is refused back to 0.00.
        desktop.boxes.shown.clear();
        box(f, "txtPayment")->setText(QStringLiteral("900"));
        leave(box(f, "txtWithHoldingTax"), QStringLiteral("200"));
        EXPECT_EQ(box(f, "txtWithHoldingTax")->text(), "0.00");
        EXPECT_EQ(rowsOf(QStringLiteral("R00000042")), 0);
    });
}

TEST_F(RefundWindowTest, AFoundVoucherIsClosedButForItsRecipient)
{
    const QString issued = db.scalar(QStringLiteral("Select min(VoucherNum) From Billing..tbBillRefundVoucher Where RefundType = 'D'")).text();
    ASSERT_FALSE(issued.isEmpty());
    open(0, [&](payments::frmRefundVoucher& f) {
        box(f, "txtRvNum")->setText(issued);
        button(f, "cmdSearch")->click();
        EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optRefundType"), 2)->isChecked());
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("frameRefundType"))->isEnabled());
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("frameDoctor"))->isEnabled());
        EXPECT_TRUE(box(f, "txtAmount")->isReadOnly());
        EXPECT_TRUE(button(f, "cmdIssue")->isEnabled());
        EXPECT_EQ(box(f, "txtPayment")->text(), box(f, "txtAmount")->text());
        const double amount = db.scalar(QStringLiteral("Select RefundAmount From Billing..tbBillRefundVoucher Where VoucherNum = '%1'").arg(issued)).toDouble();
        box(f, "txtRecipient")->setText(QStringLiteral("MARIA"));
        recorder->clear();
        button(f, "cmdIssue")->click(); // the viewer opens and is closed at once
        EXPECT_EQ(sent("Billing..sp_Billing_Save_Refund_Voucher").size(), 1);
        EXPECT_TRUE(sent("BILLING..sp_VELK_SaveCharges").isEmpty());
        EXPECT_TRUE(sent("UPDATE Billing..tbBillRefundVoucherNumber").isEmpty());
        EXPECT_EQ(desktop.windows.names().count("frmReportViewervbModal"), 1);
        EXPECT_EQ(db.scalar(QStringLiteral("Select Recipient From Billing..tbBillRefundVoucher Where VoucherNum = '%1'").arg(issued)).text(), "MARIA");
        EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("Select RefundAmount From Billing..tbBillRefundVoucher Where VoucherNum = '%1'").arg(issued)).toDouble(),
                         amount);

        // A number that does not exist opens nothing: a new voucher starts only from New Refund.
        desktop.boxes.shown.clear();
        box(f, "txtRvNum")->setText(QStringLiteral("R9'9"));
        button(f, "cmdSearch")->click();
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"Refund Voucher No. does not exist."});
        EXPECT_EQ(sent("Billing..sp_Billing_Search_Refund_Voucher").last(), "Billing..sp_Billing_Search_Refund_Voucher 'R9''9'");
        EXPECT_FALSE(f.control<QGroupBox>(QStringLiteral("frameRefundType"))->isEnabled());
        EXPECT_FALSE(button(f, "cmdIssue")->isEnabled());
    });
}

TEST_F(RefundWindowTest, ADoctorsRefundWithholdsAtTheDoctorsRate)
{
    open(-2000, [&](payments::frmRefundVoucher& f) {
        button(f, "cmdNew")->click();
        f.control<QRadioButton>(QStringLiteral("optRefundType"), 2)->click();
        const double rate = db.scalar(QStringLiteral("Select WithholdingTax From Build_File..tbCoDoctor Where DoctorID = '1001'")).toDouble();
        box(f, "txtDoctor")->setText(QStringLiteral("1001"));
        desktop.boxes.answer(ui::Answer::Yes);
        button(f, "cmdDoctorHelp")->click();
        EXPECT_TRUE(desktop.boxes.texts().contains(QStringLiteral("Do you wish to withhold tax?")));
        EXPECT_EQ(box(f, "txtWithHoldingTax")->text(), db::Value::currency(2000 * rate).toCurrency().grouped());
        EXPECT_EQ(box(f, "txtPayment")->text(), db::Value::currency(2000 - 2000 * rate).toCurrency().grouped());
        EXPECT_EQ(sent("Billing..spVelk_SearchDoctorWithHolding"), QStringList{"Billing..spVelk_SearchDoctorWithHolding '1001'"});
    });
}

// The doctor's rate is withheld by the office's one routine, once to the even centavo, as the
// disbursement desk withholds it; halves away from zero gave a centavo more on the first two.
TEST_F(RefundWindowTest, ADoctorsRefundWithholdsToTheEvenCentavo)
{
    struct Case {
        const char* rate;
        const char* amount;
        const char* tax;
        const char* payment;
    } const cases[] = {
        {"0.05", "10.50", "0.52", "9.98"},
        {"0.15", "1,234,567.50", "185,185.12", "1,049,382.38"},
        {"0.1", "663.00", "66.30", "596.70"},
    };
    open(-2000, [&](payments::frmRefundVoucher& f) {
        button(f, "cmdNew")->click();
        f.control<QRadioButton>(QStringLiteral("optRefundType"), 2)->click();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.amount) + " at " + c.rate);
            db.connection().execute(
                QStringLiteral("Update Build_File..tbCoDoctor Set WithholdingTax = %1 Where DoctorID = '1001'").arg(QLatin1String(c.rate)));
            box(f, "txtAmount")->setText(QLatin1String(c.amount));
            box(f, "txtDoctor")->setText(QStringLiteral("1001"));
            desktop.boxes.answer(ui::Answer::Yes);
            button(f, "cmdDoctorHelp")->click();
            EXPECT_EQ(box(f, "txtWithHoldingTax")->text(), QLatin1String(c.tax));
            EXPECT_EQ(box(f, "txtPayment")->text(), QLatin1String(c.payment));
        }
    });
}

// A doctor's code counts however its box is left: Tab looks the doctor up as Enter does (with
// the withholding question), and so does Save pressed with the focus still in the box.
TEST_F(RefundWindowTest, ADoctorsCodeCountsHoweverItsBoxIsLeft)
{
    const double rate = db.scalar(QStringLiteral("Select WithholdingTax From Build_File..tbCoDoctor Where DoctorID = '1001'")).toDouble();
    for (const bool tab : {true, false}) {
        SCOPED_TRACE(tab ? "tab" : "save from the box");
        open(-2000, [&](payments::frmRefundVoucher& f) {
            button(f, "cmdNew")->click();
            box(f, "txtAmount")->setText(QStringLiteral("500.00")); // two vouchers out of one excess
            f.control<QRadioButton>(QStringLiteral("optRefundType"), 2)->click();
            QLineEdit* doctor = box(f, "txtDoctor");
            desktop.boxes.shown.clear();
            desktop.boxes.answer(ui::Answer::Yes); // "Do you wish to withhold tax?"
            if (tab) {
                leave(doctor, QStringLiteral("1001"));
                EXPECT_EQ(desktop.boxes.texts(), QStringList{"Do you wish to withhold tax?"});
                EXPECT_EQ(box(f, "txtWithHoldingTax")->text(), db::Value::currency(500 * rate).toCurrency().grouped());
                EXPECT_EQ(box(f, "txtPayment")->text(), db::Value::currency(500 - 500 * rate).toCurrency().grouped());
                desktop.boxes.shown.clear();
            } else {
                QApplication::setActiveWindow(&f);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                doctor->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(doctor, QStringLiteral("1001"));
            }
            button(f, "cmdIssue")->click();
            EXPECT_TRUE(desktop.boxes.texts().contains(QStringLiteral("Data was successfully saved."))) << desktop.boxes.texts().join('|').toStdString();
        });
        db::Recordset v = db.connection().open(QStringLiteral("Select top 1 * From Billing..tbBillRefundVoucher Where IDNum = '%1' "
                                                              "Order By VoucherNum desc").arg(idnum));
        ASSERT_FALSE(v.eof());
        EXPECT_EQ(v[QStringLiteral("DoctorCode")].text().trimmed(), "1001");
        EXPECT_EQ(v[QStringLiteral("WithholdingTax")].toCurrency().grouped(), db::Value::currency(500 * rate).toCurrency().grouped());
        ui::discardForms();
    }
}

} // namespace

namespace {

// The specification of a line: by its LineID when one is given, else the admission's latest line
// of the reference and code; one row per line; no line refuses.
TEST_F(RefundVoucherTest, TheSpecificationFindsItsLine)
{
    db::Connection& c = db.connection();
    for (int i = 0; i < 2; ++i)
        c.execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '%1', '%2', 'RX1', 'CA', '', '1', -50, 'DEMO', '', 'D', ''")
                      .arg(idnum, hospNum));
    const qint64 latest = db.scalar(QStringLiteral("Select max(LineID) From Billing..tbVelkTransactions Where RefNum = 'RX1'")).toDouble();
    c.execute(QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification '%1','RX1','PAYMENT TO BRANTOK','CA',-50,''").arg(idnum));
    EXPECT_EQ(db.scalar(QStringLiteral("Select LineID From Billing..tbVelkSpecialProcedureSpec Where RefNum = 'RX1'")).toDouble(), latest);
    // The first line, named by its number; the latest line's row is replaced, not doubled.
    c.execute(QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification '%1','RX1','OTHER','CA',-50,'%2'").arg(idnum).arg(latest - 1));
    c.execute(QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification '%1','RX1','AGAIN','CA',-50,''").arg(idnum));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkSpecialProcedureSpec"), QStringLiteral("RefNum = 'RX1'")), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("Select Specification From Billing..tbVelkSpecialProcedureSpec Where LineID = %1").arg(latest)).text(),
              "AGAIN");
    EXPECT_THROW(c.execute(QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification '%1','RX2','X','CA',-50,''").arg(idnum)),
                 db::Error);
    // A voucher with no refund type is refused.
    EXPECT_THROW(c.execute(QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher 'R77', '%1', '', 5, 'Z', '', '', 0, '', '', 'DEMO' ").arg(idnum)),
                 db::Error);
}

} // namespace

namespace {

// A save that fails keeps the new voucher: the box still reads "NEW", nothing is stored, and
// Save / Print again draws the number anew and posts the lines.
TEST_F(RefundWindowTest, AFailedSaveKeepsTheNewVoucherForARetry)
{
    open(-700, [&](payments::frmRefundVoucher& f) {
        button(f, "cmdNew")->click();
        f.control<QRadioButton>(QStringLiteral("optRefundType"), 0)->click();
        conn->sent = 0;
        conn->failAt = 2; // the voucher row, after the counter read
        button(f, "cmdIssue")->click();
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_TRUE(desktop.boxes.last().text.endsWith(QStringLiteral(". Data is not successfully saved. Please try again.")));
        EXPECT_EQ(desktop.boxes.last().title, "Warning");
        EXPECT_EQ(box(f, "txtRvNum")->text(), "NEW");
        EXPECT_EQ(rowsOf(QStringLiteral("R00000042")), 0);
        EXPECT_EQ(counter(), 41);
        conn->failAt = 0;
        desktop.boxes.shown.clear();
        button(f, "cmdIssue")->click();
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data was successfully saved."});
        EXPECT_EQ(box(f, "txtRvNum")->text(), "R00000042");
        EXPECT_EQ(rowsOf(QStringLiteral("R00000042")), 2); // the voucher and its refund line
        EXPECT_EQ(counter(), 42);
    });
}

} // namespace

namespace {

// Save / Print by its shortcut straight after typing: the checks that run when a box is left
// run again on the boxes as they stand, and a voucher never pays out more than the excess.
TEST_F(RefundWindowTest, TheShortcutChecksTheBoxesAsTheyStand)
{
    struct Case {
        const char* amount;
        const char* message;
    };
    const Case cases[] = {
        {"-300", "Amount is required."},
        {"0", "Amount is required."},
        {"5000", "The refund amount cannot be greater than the excess payment of 1,500.00."},
    };
    open(-1500, [&](payments::frmRefundVoucher& f) {
        button(f, "cmdNew")->click();
        f.control<QRadioButton>(QStringLiteral("optRefundType"), 0)->click();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.amount);
            desktop.boxes.shown.clear();
            QLineEdit* amount = box(f, "txtAmount");
            QApplication::setActiveWindow(&f);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            amount->setFocus(Qt::TabFocusReason);
            amount->setText(QLatin1String(c.amount));
            QTest::keyClick(amount, Qt::Key_S, Qt::AltModifier);
            // A button reached by Alt clicks itself a moment later, as it shows the press.
            testsupport::settles([&] { return !desktop.boxes.shown.empty(); });
            ASSERT_FALSE(desktop.boxes.shown.empty());
            EXPECT_EQ(desktop.boxes.shown.front().text, QLatin1String(c.message));
            EXPECT_EQ(box(f, "txtRvNum")->text(), "NEW");
        }
    });
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbBillRefundVoucher"), QStringLiteral("IDNum = '%1'").arg(idnum)), 0);
    EXPECT_EQ(counter(), 41);
}

// The server keeps the same rules whatever a caller sends: more than nothing, no more than the
// excess still to be paid out, and an excess paid out once is not paid out again, also where
// the voucher's own lines leave the balance as it was.
TEST_F(RefundVoucherTest, TheServerPaysAnExcessOutOnce)
{
    const double excess = -db.scalar(QStringLiteral("Select isnull(sum(SignedAmount), 0) From Billing..vwVelkSignedLines "
                                                    "Where IDNum = '%1'").arg(idnum))
                               .toDouble();
    ASSERT_GT(excess, 1);
    const QString amount = db::numberText(excess);
    auto save = [&](const QString& number, const QString& refund, const QString& type, const QString& tax = QStringLiteral("0")) {
        return QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher '%1', '%2', '%3', %4, '%5', '', '%6', %7, 'SELF', '', 'DEMO'")
            .arg(number, idnum, hospNum, refund, type, account, tax);
    };
    auto refused = [&](const QString& sql, const char* why) {
        try {
            db.connection().execute(sql);
            ADD_FAILURE() << "accepted: " << why;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(why))) << e.description().toStdString();
        }
    };
    refused(save(QStringLiteral("R90000001"), QStringLiteral("-300"), QStringLiteral("A")), "pays nothing out");
    refused(save(QStringLiteral("R90000001"), QStringLiteral("0"), QStringLiteral("A")), "pays nothing out");
    refused(save(QStringLiteral("R90000001"), db::numberText(excess - 10), QStringLiteral("D"), QStringLiteral("10.01")),
            "pays out more");
    // The whole excess as a refund whose lines cancel on the balance: the second voucher finds
    // nothing left to pay out.
    const RefundVoucherPosting first(voucher(QStringLiteral("H"), excess));
    QString number, error;
    ASSERT_TRUE(first.postNew(db.connection(), &number, &error, nullptr)) << error.toStdString();
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("Select OpenExcess From Billing..tbBillRefundVoucher Where VoucherNum = '%1'")
                                   .arg(number))
                         .toDouble(),
                     excess);
    refused(save(QStringLiteral("R90000002"), QStringLiteral("0.01"), QStringLiteral("H")),
            "still to be paid out is 0.00; a voucher of 0.01 pays out more");
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbBillRefundVoucher"), QStringLiteral("IDNum = '%1'").arg(idnum)), 1);
}

} // namespace
