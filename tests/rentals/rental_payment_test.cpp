// Paying and revoking assessment lines: the checks act on the line the grid selects and on the
// assessment loaded, only lines without a receipt change, and a change that did not happen is
// told as such.
#include "rental_fixture.h"
#include "rentals/payment_rules.h"
#include "rentals/payment_window.h"
#include "controls/ctl_grid.h"
#include "platform/db/connection.h"
#include "support/qt_print.h"
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>

namespace {

using namespace rentaltest;
using rentals::AssessmentLine;
using rentals::PaymentMode;
using rentals::PaymentRequest;

TEST(PaymentChecks, TheLineActedOnIsTheOneTheCodeNamesInTheLoadedAssessment)
{
    const std::vector<AssessmentLine> lines{{"28", "", ""},          {"WT", "", ""},       {"MC", "OR-1", "1"},
                                            {"13", "REVOKED", "R"}, {"BB", "OR-2", ""},   {"MH", "OR-3", "1", true}};
    struct Case {
        const char* what;
        PaymentMode mode;
        const char* box;
        int current;
        const char* code;
        const char* receipt;
        const char* message; // empty: go on
        int line;
    };
    const Case cases[] = {
        {"open rental", PaymentMode::Allocate, "9901531R", 0, "28", "OR-9", "", 0},
        {"no line chosen", PaymentMode::Allocate, "9901531R", 0, " ", "OR-9", "Please select the assessment entry to be allocated.", -1},
        {"no line to revoke", PaymentMode::Revoke, "9901531R", 0, "", "", "Please select the assessment entry to be revoked.", -1},
        {"no receipt", PaymentMode::Allocate, "9901531R", 0, "28", " ", "Please enter the Receipt Number.", -1},
        {"paid line", PaymentMode::Allocate, "9901531R", 2, "MC", "OR-9", "Selected entry has already been processed.", -1},
        {"paid line revoked", PaymentMode::Revoke, "9901531R", 2, "MC", "", "Can't revoke selected entry. It's already been processed.", -1},
        {"revoked line", PaymentMode::Allocate, "9901531R", 3, "13", "OR-9", "Selected entry has been revoked.", -1},
        {"revoked twice", PaymentMode::Revoke, "9901531R", 3, "13", "", "Entry has already been revoked.", -1},
        // A code typed while another line is current selects the line of that code.
        {"typed code", PaymentMode::Allocate, "9901531R", 0, "MC", "OR-9", "Selected entry has already been processed.", -1},
        {"typed open code", PaymentMode::Revoke, "9901531R", 2, "WT", "", "", 1},
        {"code of no line", PaymentMode::Allocate, "9901531R", 0, "ZZ", "OR-9", "Assessment # 9901531R has no entry with the revenue code ZZ.", -1},
        // A receipt without status '1' passes: the statement itself then changes nothing.
        {"receipt without status", PaymentMode::Allocate, "9901531R", 4, "BB", "OR-9", "", 4},
        // A receipt cancelled since paid nothing: the line is paid again or revoked.
        {"receipt cancelled, paid again", PaymentMode::Allocate, "9901531R", 5, "MH", "OR-9", "", 5},
        {"receipt cancelled, revoked", PaymentMode::Revoke, "9901531R", 5, "MH", "", "", 5},
        {"number changed", PaymentMode::Allocate, "9902531R", 0, "28", "OR-9",
         "The lines shown are not those of assessment # 9902531R. Press Enter in the box to load them.", -1},
    };
    for (const Case& c : cases) {
        PaymentRequest r{c.mode, txt("9901531R"), txt(c.box), lines, c.current, txt(c.code), txt(c.receipt)};
        const rentals::PaymentCheck check = rentals::checkPayment(r);
        EXPECT_EQ(check.message, txt(c.message)) << c.what;
        EXPECT_EQ(check.line, c.line) << c.what;
    }
}

TEST(PaymentChecks, TheStatementsChangeOnlyUnpaidLinesAndTheRentalWithItsWithholding)
{
    const QString unpaid = txt(" and (isnull(ORNumber,'') = '' or ORNumber in (Select RefNum from Billing..tbCashORMaster "
                               "where Status = 'C'))");
    for (const char* code : {"28", " WT "})
        EXPECT_EQ(rentals::PaymentStatements::payment(txt(" 9901531R "), txt(code), txt("OR'9")),
                  "Update Billing..tbCashassessment set ORNumber = 'OR''9', RecordStatus = '1', isPartial = 1 where "
                  "Refnum = '9901531R' and RevenueID in ('28','WT')" + unpaid)
            << code;
    EXPECT_EQ(rentals::PaymentStatements::revocation(txt("9901531R"), txt("WT")),
              "Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where Refnum = '9901531R' "
              "and RevenueID in ('28','WT')" + unpaid);
    EXPECT_EQ(rentals::PaymentStatements::revocation(txt("9901531R"), txt("13")),
              "Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where Refnum = '9901531R' "
              "and RevenueID = '13'" + unpaid);
}

class PaymentWindowTest : public RentalFixture {
protected:
    PaymentWindowTest()
    {
        assessMonth("05/02/2031");
        db.server().execute(txt("BILLING..sp_Velk_SaveBill '09901R', '09901B' , 'O''NEIL, RITA ', '9901531R', '13' , "
                                "'05/31/2031', 'DEMO', 1168.5, 123"));
        run("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount) Values ('OR-2031', '2031-06-01', 5000)");
        run("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum) Values ('OR-2032', '2031-06-01', 9000, '09901R')");
        recorder->clear();
    }
    // Opens the window from its menu item and runs `script` while it is shown.
    void withWindow(void (*opener)(), const std::function<void(rentals::frmPayment&)>& script)
    {
        bool ran = false;
        desktop.windows.whileModal(QStringLiteral("frmPayment"), [&](QWidget& w) {
            script(static_cast<rentals::frmPayment&>(w));
            ran = true;
        });
        opener();
        EXPECT_TRUE(ran);
    }
    QLineEdit* box(rentals::frmPayment& f, const char* name) { return f.control<QLineEdit>(txt(name)); }
    void enter(QLineEdit* b, const char* text)
    {
        b->setText(txt(text));
        QTest::keyClick(b, Qt::Key_Return);
    }
    // A click on a line of the grid.
    void pick(rentals::frmPayment& f, int row)
    {
        ctlGrid* g = f.control<ctlGrid>(txt("grdCharges"));
        g->SetRow(row);
        g->SetCol(1);
        g->ShowEntry();
    }
};

TEST_F(PaymentWindowTest, AReceiptStampedOnTheRentalPaysItsWithholdingTooAndNothingTwice)
{
    withWindow(rentals::OpenPostPartialPayment, [&](rentals::frmPayment& f) {
        EXPECT_TRUE(f.control<QPushButton>(txt("cmdSave"))->isVisibleTo(&f));
        EXPECT_FALSE(f.control<QPushButton>(txt("cmdRevoke"))->isVisibleTo(&f));
        enter(box(f, "txtAssessmentNum"), "9901531R");
        ctlGrid* g = f.control<ctlGrid>(txt("grdCharges"));
        ASSERT_EQ(g->Rows(), 5);
        EXPECT_EQ(box(f, "txtOccupant")->text(), "O'NEIL, RITA ");
        EXPECT_EQ(g->GetText(4, 1), "13");
        EXPECT_EQ(g->GetText(4, 3), "123.00");
        EXPECT_EQ(g->GetText(4, 4), "1,168.50");
        pick(f, 4);
        EXPECT_EQ(box(f, "txtRevenueID")->text(), "13");
        EXPECT_EQ(box(f, "txtRevenueAmount")->text(), "1,168.50");
        enter(box(f, "txtORNumber"), "OR-2031");
        EXPECT_EQ(box(f, "txtORAmount")->text(), "5,000.00");
        desktop.boxes.answer(ui::Answer::Yes);
        f.cmdSave_Click();
        EXPECT_EQ(desktop.boxes.texts().last(), "Payment has been successfully allocated.");
        EXPECT_EQ(box(f, "txtAssessmentNum")->text(), "");

        // The rental: its withholding gets the same receipt.
        enter(box(f, "txtAssessmentNum"), "9901531R");
        pick(f, 1);
        box(f, "txtORNumber")->setText(txt("OR-2032"));
        desktop.boxes.answer(ui::Answer::Yes);
        f.cmdSave_Click();
        f.unload();
    });
    EXPECT_EQ(lines(txt("9901531R")),
              (QStringList{"28 10000 OR-2032", "WT 1000 OR-2032", "MC 1000", "13 1168.5 x123 OR-2031"}));
}

TEST_F(PaymentWindowTest, APaidLineCannotBeRevokedAndAChangeThatDidNotHappenIsToldAsSuch)
{
    run("Update Billing..tbCashassessment Set ORNumber = 'OR-1', RecordStatus = '1' Where RefNum = '9901531R' And RevenueID = '13'");
    withWindow(rentals::OpenRevokeAssessment, [&](rentals::frmPayment& f) {
        EXPECT_TRUE(box(f, "txtRevenueID")->isReadOnly());
        EXPECT_FALSE(box(f, "txtORNumber")->isVisibleTo(&f));
        EXPECT_FALSE(f.control<QWidget>(txt("cmdSearchRevenue"))->isEnabled());
        enter(box(f, "txtAssessmentNum"), "9901531R");
        pick(f, 4);
        f.cmdRevoke_Click();
        EXPECT_EQ(desktop.boxes.texts().last(), "Can't revoke selected entry. It's already been processed.");

        // Another clerk revokes the other charges while this window shows them open.
        pick(f, 3);
        run("Update Billing..tbCashassessment Set ORNumber = 'REVOKED', RecordStatus = 'R' Where RefNum = '9901531R' "
            "And RevenueID = 'MC'");
        desktop.boxes.answer(ui::Answer::Yes);
        f.cmdRevoke_Click();
        EXPECT_TRUE(desktop.boxes.texts().last().startsWith(txt("Nothing was changed"))) << desktop.boxes.texts().last().toStdString();

        // The number typed over the loaded one is not acted on until it is loaded.
        enter(box(f, "txtAssessmentNum"), "9901531R");
        pick(f, 1);
        box(f, "txtAssessmentNum")->setText(txt("9902531R"));
        f.cmdRevoke_Click();
        EXPECT_TRUE(desktop.boxes.texts().last().startsWith(txt("The lines shown are not those"))) << desktop.boxes.texts().last().toStdString();
        f.unload();
    });
    EXPECT_EQ(lines(txt("9901531R")), (QStringList{"28 10000", "WT 1000", "MC 1000 REVOKED", "13 1168.5 x123 OR-1"}));
    EXPECT_EQ(lines(txt("9902531R")), (QStringList{"28 8000"}));
}

TEST_F(PaymentWindowTest, AReceiptPaysOnlyWhenOnFileStandingTheOccupantsAndNotSpent)
{
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, Status) Values ('OR-CX', 50000, 'C')");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum, CompanyID) Values ('OR-CO', 50000, 'H001', 'P0001')");
    run("Insert Into Billing..tbCashORMaster (RefNum, Amount, AccountNum) Values ('OR-DR', 1168.5, '9901')");
    const struct {
        const char *what, *receipt;
        int row;
        const char* message; // empty: paid
    } cases[] = {
        {"unknown", "OR-NONE", 4, "Receipt # OR-NONE is not on file."},
        {"cancelled", "OR-CX", 4, "Receipt # OR-CX has been cancelled."},
        {"a company's", "OR-CO", 4, "Receipt # OR-CO was issued to account H001, not to this occupant."},
        {"the doctor's, to the centavo", "OR-DR", 4, ""},
        {"over the counter", "OR-2031", 3, ""},
        // 5,000 less the 1,000 of other charges leaves 4,000 for a rental of 9,000 net.
        {"spent", "OR-2031", 1, "Receipt # OR-2031 has 4,000.00 left to pay with; the selected entry comes to 9,000.00."},
        {"the occupant's, exactly the net rental", "OR-2032", 1, ""},
    };
    withWindow(rentals::OpenPostPartialPayment, [&](rentals::frmPayment& f) {
        for (const auto& c : cases) {
            const QStringList before = lines(txt("9901531R"));
            enter(box(f, "txtAssessmentNum"), "9901531R");
            pick(f, c.row);
            box(f, "txtORNumber")->setText(txt(c.receipt));
            desktop.boxes.answer(ui::Answer::Yes);
            f.cmdSave_Click();
            if (*c.message) {
                EXPECT_EQ(desktop.boxes.texts().last(), txt(c.message)) << c.what;
                EXPECT_EQ(f.focusWidget(), box(f, "txtORNumber")) << c.what;
                EXPECT_EQ(lines(txt("9901531R")), before) << c.what;
            } else {
                EXPECT_EQ(desktop.boxes.texts().last(), "Payment has been successfully allocated.") << c.what;
            }
        }
        f.unload();
    });
    EXPECT_EQ(lines(txt("9901531R")),
              (QStringList{"28 10000 OR-2032", "WT 1000 OR-2032", "MC 1000 OR-2031", "13 1168.5 x123 OR-DR"}));
}

// The clerk who picks the withholding line acts on the rental too: paying it with a receipt of
// 1,000 would pay the 9,000 net rental, so it is refused; a receipt of the net pays both, and a
// revocation takes both.
TEST_F(PaymentWindowTest, TheWithholdingPickedActsOnItsRentalToo)
{
    run("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum) Values ('OR-SMALL', '2031-06-01', 1000, '09901R')");
    const struct {
        const char* what;
        void (*opener)();
        const char *receipt, *message, *rental, *withholding;
    } cases[] = {
        {"a receipt of the withholding alone", rentals::OpenPostPartialPayment, "OR-SMALL",
         "Receipt # OR-SMALL has 1,000.00 left to pay with; the selected entry comes to 9,000.00.", "28 10000", "WT 1000"},
        {"a receipt of the net", rentals::OpenPostPartialPayment, "OR-2032", "Payment has been successfully allocated.",
         "28 10000 OR-2032", "WT 1000 OR-2032"},
        {"revoked", rentals::OpenRevokeAssessment, "", "Entry has been successfully revoked.", "28 10000 REVOKED",
         "WT 1000 REVOKED"},
    };
    for (const auto& c : cases) {
        run("Delete From Billing..tbCashassessment");
        assessMonth("05/02/2031");
        withWindow(c.opener, [&](rentals::frmPayment& f) {
            enter(box(f, "txtAssessmentNum"), "9901531R");
            pick(f, 2);
            EXPECT_EQ(box(f, "txtRevenueID")->text(), "WT") << c.what;
            box(f, "txtORNumber")->setText(txt(c.receipt));
            desktop.boxes.answer(ui::Answer::Yes);
            c.opener == rentals::OpenRevokeAssessment ? f.cmdRevoke_Click() : f.cmdSave_Click();
            EXPECT_EQ(desktop.boxes.texts().last(), txt(c.message)) << c.what;
            f.unload();
        });
        EXPECT_EQ(lines(txt("9901531R")), (QStringList{txt(c.rental), txt(c.withholding), "MC 1000"})) << c.what;
        EXPECT_EQ(db.scalar("Select Remainder From Billing..vwVelkReceiptRemainder Where RefNum = 'OR-SMALL'").toCurrency().plain(),
                  "1000")
            << c.what;
    }
}

// A receipt cancelled after it paid a line paid nothing: the line is revoked, or paid again.
TEST_F(PaymentWindowTest, ALinePaidByAReceiptCancelledSinceIsRevokedOrPaidAgain)
{
    run("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum) Values ('OR-BOUNCED', '2031-06-01', 20000, '09901R')");
    db.server().execute(txt("Update Billing..tbCashassessment set ORNumber = 'OR-BOUNCED', RecordStatus = '1', isPartial = 1 "
                            "where Refnum = '9901531R' and RevenueID in ('13', '28', 'WT')"));
    // Standing, its lines are processed.
    withWindow(rentals::OpenRevokeAssessment, [&](rentals::frmPayment& f) {
        enter(box(f, "txtAssessmentNum"), "9901531R");
        pick(f, 4);
        f.cmdRevoke_Click();
        EXPECT_EQ(desktop.boxes.texts().last(), "Can't revoke selected entry. It's already been processed.");
        f.unload();
    });
    run("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = 'OR-BOUNCED'");
    withWindow(rentals::OpenRevokeAssessment, [&](rentals::frmPayment& f) {
        enter(box(f, "txtAssessmentNum"), "9901531R");
        pick(f, 4);
        desktop.boxes.answer(ui::Answer::Yes);
        f.cmdRevoke_Click();
        EXPECT_EQ(desktop.boxes.texts().last(), "Entry has been successfully revoked.");
        f.unload();
    });
    withWindow(rentals::OpenPostPartialPayment, [&](rentals::frmPayment& f) {
        enter(box(f, "txtAssessmentNum"), "9901531R");
        pick(f, 1);
        box(f, "txtORNumber")->setText(txt("OR-2032"));
        desktop.boxes.answer(ui::Answer::Yes);
        f.cmdSave_Click();
        EXPECT_EQ(desktop.boxes.texts().last(), "Payment has been successfully allocated.");
        f.unload();
    });
    EXPECT_EQ(lines(txt("9901531R")),
              (QStringList{"28 10000 OR-2032", "WT 1000 OR-2032", "MC 1000", "13 1168.5 x123 REVOKED"}));
}

TEST_F(PaymentWindowTest, AShorterAssessmentLeavesNoLineOfTheLongerOne)
{
    withWindow(rentals::OpenPostPartialPayment, [&](rentals::frmPayment& f) {
        enter(box(f, "txtAssessmentNum"), "9901531R");
        ctlGrid* g = f.control<ctlGrid>(txt("grdCharges"));
        ASSERT_EQ(g->Rows(), 5);
        enter(box(f, "txtAssessmentNum"), "9902531R");
        EXPECT_EQ(g->Rows(), 2);
        EXPECT_EQ(g->GetText(1, 1), "28");
        EXPECT_EQ(box(f, "txtOccupant")->text(), "ZAMORA, PIO L");
        f.unload();
    });
}

} // namespace
