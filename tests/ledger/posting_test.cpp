// The posting of charge lines: the values each save sends, one charge slip per save, a line
// that fails part-way, the deletion of a doctor's fees, the loyalty redemption, the
// specifications of special procedures, the salary deduction, and the procedures behind them.
#include "entry_fixture.h"
#include "app/modvelk_routines.h"
#include "ledger/loyalty_redeem.h"
#include "ledger/posting.h"
#include "ledger/register_commands.h"
#include "ledger/salary_deduction.h"
#include "ledger/special_procedures.h"
#include <QDateEdit>
#include <QTableWidget>

using namespace ledgertest;
using ledger::frmTransactionEntry;
namespace col = ledger::col;
namespace posting = ledger::posting;

namespace {

// Handed to openEntry by the tests that post new lines. The correction tests pass "Transaction
// Correction Entry" instead, and the amounts saved there are reversals, so a test has to pick its
// mode deliberately.
const QString kEntryMode = QStringLiteral("Transaction Entry");

// ---- the values of a charge line --------------------------------------------------------------

TEST(PostingValues, NineteenValuesOfEachKindOfLine)
{
    // The fields run: revenue code, item, reference, quantity, amount, side, account code,
    // adjustment code, company. The references OR5 and R12 appear in none of the expected texts:
    // saveChargesStatement takes the reference from its third argument, C9AR here, so the caller
    // decides between the line's own reference and a new slip.
    const posting::EntryLine lab{"LB", "LB0001", "", "2", "250.00", "D", "HR102", "HA102", ""};
    const posting::EntryLine company{"CP", "", "OR5", "1", "1000.00", "C", "HM801", "HA801", "C0007"};
    const posting::EntryLine fee{"FP", "D001", "R12", "1", "500.00", "P", "MM506", "MA506", ""};
    // The last field is the account, which differs from the company C0007 of the CP line, so the
    // cases can show which of the two was sent. The two dates set below differ for the same
    // reason: a swap of posting date and OR date would show up in the expected text.
    posting::EntryContext entry{"I", "300001", "00100001", "DEMO", "201", "C0001"};
    entry.postingDate = "03/01/2024";
    entry.orDate = "03/02/2024";
    // Each setup changes one aspect of the context and leaves the rest alone, so an expected text
    // that differs from the "entry" case shows what that one setting does.
    struct Case {
        const char* name;
        posting::EntryLine line;
        std::function<void(posting::EntryContext&)> setup;
        const char* expected;
    };
    // Each statement carries nineteen quoted values. Position 8 is the amount, 12 the account
    // code, 14 the account or company, 17 and 18 the AR mark with the posting date, and 19 the
    // manual OR date. In the correction, "250.00" goes out as -250, HA102 replaces HR102, and
    // position 14 is blank because the lab line has no company, although the context holds C0001.
    const Case cases[] = {
        {"entry", lab, [](auto&) {},
         "BILLING..sp_VELK_SaveCharges 'I','300001','00100001','C9AR','LB','LB0001','2','250.00','DEMO','201','D','HR102',"
         "'','C0001','','','','',''"},
        {"correction: the amount negated, the adjustment code, the line's company", lab,
         [](auto& c) { c.entryMode = false; },
         "BILLING..sp_VELK_SaveCharges 'I','300001','00100001','C9AR','LB','LB0001','2','-250','DEMO','201','D','HA102',"
         "'','','','','','',''"},
        {"company payment keeps its own company", company, [](auto&) {},
         "BILLING..sp_VELK_SaveCharges 'I','300001','00100001','C9AR','CP','','1','1000.00','DEMO','201','C','HM801',"
         "'','C0007','','','','',''"},
        {"blank account sends the hospital number", lab, [](auto& c) { c.account.clear(); },
         "BILLING..sp_VELK_SaveCharges 'I','300001','00100001','C9AR','LB','LB0001','2','250.00','DEMO','201','D','HR102',"
         "'','00100001','','','','',''"},
        {"FP with the AR box", fee, [](auto& c) { c.arDisburse = true; },
         "BILLING..sp_VELK_SaveCharges 'I','300001','00100001','C9AR','FP','D001','1','500.00','DEMO','201','P','MM506',"
         "'','C0001','','','AR','03/01/2024',''"},
        {"AR box on another code without isAllowManual", lab, [](auto& c) { c.arDisburse = true; },
         "BILLING..sp_VELK_SaveCharges 'I','300001','00100001','C9AR','LB','LB0001','2','250.00','DEMO','201','D','HR102',"
         "'','C0001','','','','',''"},
        {"isAllowManual marks every code", lab, [](auto& c) { c.arDisburse = c.allowManual = true; },
         "BILLING..sp_VELK_SaveCharges 'I','300001','00100001','C9AR','LB','LB0001','2','250.00','DEMO','201','D','HR102',"
         "'','C0001','','','AR','03/01/2024',''"},
        {"manual OR date", lab, [](auto& c) { c.manualOR = true; },
         "BILLING..sp_VELK_SaveCharges 'I','300001','00100001','C9AR','LB','LB0001','2','250.00','DEMO','201','D','HR102',"
         "'','C0001','','','','','03/02/2024'"},
    };
    // The context is copied afresh for each case, so a flag set by one setup, such as entryMode =
    // false, doesn't carry over into the next expected text.
    for (const Case& c : cases) {
        posting::EntryContext context = entry;
        c.setup(context);
        EXPECT_EQ(posting::saveChargesStatement(c.line, context, "C9AR"), QLatin1String(c.expected))
            << c.name;
    }
    // A doctor's line of 0 is saved; any other line of 0 is not, nor a line without a code.
    EXPECT_TRUE(posting::lineToSave({"MD", "D001", "", "", "0", "P"}, entry));
    // The line is otherwise complete, with an item and a quantity of 1, so the zero amount alone
    // keeps it from being saved. The MD line above passes with the same zero because of its code.
    EXPECT_FALSE(posting::lineToSave({"LB", "LB0001", "", "1", "0.00", "D"}, entry));
    // The code is a single space, not an empty text, and the amount is 10: a blank code counts as
    // no code, whatever the amount.
    EXPECT_FALSE(posting::lineToSave({" ", "", "", "", "10", "D"}, entry));
    // Typed texts are quoted.
    EXPECT_TRUE(posting::saveChargesStatement({"LB", "O'X"}, entry, "A'B").contains("'A''B','LB','O''X'"));
}

// These texts are compared character by character, including the double spaces and the spaces
// before commas. Any change of spacing in the builders shows here, and for the salary statement
// also in SalaryTest, which compares the text that was really sent.
TEST(PostingValues, SalaryDeductionLoyaltyAndSpecificationTexts)
{
    // Thirteen values with the deduction date first. The two empty texts around 'SD' are the
    // reference and the item; they are sent as '' and not left out, because the procedure takes
    // its values by position.
    EXPECT_EQ(posting::salaryDeductionStatement({"03/15/2024", "I", "300001", "00100001", "", "SD", "", "1", "1500.00",
                                                 "DEMO", "201", "C", "HM806"}),
              "BILLING..sp_VELK_SaveSalaryDeduction  '03/15/2024', 'I', '300001' ,  '00100001', '', 'SD' ,  '', '1', "
              "'1500.00',  'DEMO', '201',  'C', 'HM806'");
    // The slip is sent empty, the quantity is fixed at 1 and the side at C, so a redemption is
    // posted as a credit line. The doctor travels as the item code, with the quote in his code
    // doubled.
    EXPECT_EQ(posting::loyaltyLineStatement("O", "P500001", "00100002", "DL", "D0'1", db::Currency::fromWhole(100), "DEMO", "OPD"),
              "BILLING..sp_VELK_SaveCharges 'O','P500001','00100002','','DL','D0''1','1','100.00','DEMO','OPD','C','',''");
    // The order differs from the line statement: doctor first, then admission, then patient type.
    // The amounts go out as bare numbers with two decimals, without quotes.
    EXPECT_EQ(posting::loyaltyRedeemStatement("D001", "300001", "I", db::Currency::fromWhole(100)),
              "BILLING..spDoctors_LoyaltyRedeem 'D001', '300001', 'I', '', '', 100.00, 0.00");
    // The specification is trimmed before its quote is doubled, so "  it's done " becomes 'it''s
    // done'. The amount is put in unquoted and therefore has to arrive as a plain number, without
    // thousands separators.
    EXPECT_EQ(posting::saveSpecificationStatement("300001", "C5AR", "  it's done ", "OR", "1234.5", "77"),
              "Billing..spVelk_SaveSpecialProcedureSpecification '300001','C5AR','it''s done','OR',1234.5,'77'");
    // The grid shows amounts with thousands separators and two decimals; shortAmount drops the
    // separators and the trailing zeros, so "1,234.50" becomes 1234.5 and "0.00" becomes 0. The
    // sign is kept.
    const std::pair<const char*, const char*> amounts[] = {
        {"1,234.50", "1234.5"}, {"500.00", "500"}, {"-1,234.50", "-1234.5"}, {"0.00", "0"}};
    // The shown text is streamed as the failure message, since all four pairs share this one
    // expectation.
    for (const auto& [shown, sent] : amounts)
        EXPECT_EQ(posting::shortAmount(shown), QLatin1String(sent)) << shown;
    EXPECT_EQ(posting::doctorPaymentStatement("O", "P5", "D'1"),
              "SELECT RefNum From BILLING..OPBillingOthersSOA WHERE IDNUM = 'P5' AND DrCr = 'P' AND ItemID = 'D''1' AND Lgrp = 'S' ");
}

// ---- the loyalty checks ---------------------------------------------------------------------

TEST(Loyalty, LimitsOfOneRedemption)
{
    // The amounts are texts that valAmount turns into currency, and an empty refusal means the
    // points are accepted.
    struct Case {
        const char *bill, *redeemable, *points;
        const char* refusal;
    };
    const char* kRedeemable = "Points to apply must be less than or equal to the redeemable points.";
    const char* kBill = "Points to apply must be less than or equal to the amount of charge slip.";
    const char* kLimit = "Card holder can only redeem 50,000 points per transaction.";
    // The cases fix both the borders and the order of the checks. With a bill of 80000 and 70000
    // redeemable, 70001 points break the 50,000 limit too, yet the redeemable message is given, so
    // that check comes first. Exactly 50000 passes and 50000.01 is refused, so the limit is
    // compared with the fraction included. Against a bill of 1500.40, 1500 points pass and 1501 do
    // not.
    const Case cases[] = {
        {"1500.40", "2000", "1500", ""},      {"1500.40", "2000", "1501", kBill},       {"80000", "70000", "60000", kLimit},
        {"80000", "70000", "50000", ""},      {"80000", "70000", "70001", kRedeemable}, {"1000", "0", "1", kRedeemable},
        {"100000", "200000", "50001", kLimit}, {"100000", "200000", "50000.01", kLimit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ledger::loyalty::pointsRefusal(db::valAmount(QLatin1String(c.bill)), db::valAmount(QLatin1String(c.redeemable)),
                                                 db::valAmount(QLatin1String(c.points))),
                  QLatin1String(c.refusal))
            << c.bill << " " << c.redeemable << " " << c.points;
    // The figures are ten-thousandths of a currency unit: 15004000 is 1500.40, and the result
    // 15000000 is 1500. The fraction is cut, not rounded to the nearest whole, but only after
    // rounding to two decimals, as the next case shows with 0.9999.
    EXPECT_EQ(ledger::frmLoyaltyCardRedeem::WholePoints(db::Currency::fromTenThousandths(15004000)).tenThousandths(), 15000000);
    EXPECT_EQ(ledger::frmLoyaltyCardRedeem::WholePoints(db::Currency::fromTenThousandths(9999)).tenThousandths(), 10000) << "0.9999 rounds to 1.00 first";
}

// ---- the window's save --------------------------------------------------------------------------

class PostingTest : public EntryTest {
protected:
    // Fills a line as the entry would have left it.
    static void putLine(frmTransactionEntry& f, int row, const QString& code, const QString& item, const QString& doc,
                        const QString& amount, const QString& side = QStringLiteral("D"))
    {
        // The cells are written directly, without going through the editor, so the test decides
        // what the save finds. The quantity is always 1 and the account codes are the same pair
        // for every revenue code; a test that depends on other values has to overwrite those cells
        // after this call.
        ctlLineGrid& g = *f.grid();
        g.SetText(row, col::DeptCode, code);
        g.SetText(row, col::ItemCode, item);
        g.SetText(row, col::DocNum, doc);
        g.SetText(row, col::Quantity, QStringLiteral("1"));
        g.SetText(row, col::Amount, amount);
        g.SetText(row, col::DrCr, side);
        g.SetText(row, col::ARCode, QStringLiteral("HR113"));
        g.SetText(row, col::ARAdjustCode, QStringLiteral("HA113"));
    }
    // The highest slip number drawn so far, or 0 while the table is empty. The next slip drawn is
    // this value plus one, so a test reads it before the save to be able to predict the reference.
    qint64 counter() { return db.scalar(QStringLiteral("Select isnull(max(LastChargeSlipNumber), 0) From BILLING..tbBillChargeSlip")).toLong(); }
    // The condition is put into the statement as raw SQL, so texts in it need their own quotes.
    // Pass '1 = 1' to count every line of the admission.
    int lines(const QString& idnum, const QString& where)
    {
        return db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where IDNum = '%1' and %2")
                             .arg(idnum, where))
            .toInt();
    }
};

TEST_F(PostingTest, ThreeLinesWithoutAReferenceShareOneNewSlip)
{
    const auto a = admission();
    // Read before the window saves, because the expected reference is built from it: with 41 as
    // the last number drawn, the three lines without a reference have to carry C42AR.
    const qint64 before = counter();
    const QString slip = QStringLiteral("C%1AR").arg(before + 1);
    // The save reads this status and sends it as the second value of the receivable update, which
    // the test checks below as '1'.
    ledger::setCurrentAccountStatus(a.first, QStringLiteral("1"));
    openEntry(a, kEntryMode, [&](frmTransactionEntry& f) {
        putLine(f, 1, "MS", "", "", "100.00");
        putLine(f, 2, "MS", "", "T-77", "200.00");
        putLine(f, 3, "MS", "", "", "300.00");
        // The reference is a single space. It has to count as missing, so this line joins the
        // first and the third on the new slip instead of being stored under a blank of its own.
        putLine(f, 4, "MS", "", " ", "400.00");
        // The recorder also holds the statements sent while the window was opening. Clearing it
        // here makes sent() and writes() speak of the save alone.
        recorder->clear();
        // The index picks the button: 0 saves, 1 cancels, 3 deletes the doctors' transactions and
        // 5 opens the loyalty redemption. A save that succeeds also closes the window.
        f.cmdOptions_Click(0);
        EXPECT_FALSE(f.isLoaded());
    });
    EXPECT_EQ(counter(), before + 1) << "the counter moves once";
    EXPECT_EQ(lines(a.first, QStringLiteral("RefNum = '%1'").arg(slip)), 3);
    EXPECT_EQ(lines(a.first, QStringLiteral("RefNum = 'T-77'")), 1);
    const QStringList saves = sent(QStringLiteral("BILLING..sp_VELK_SaveCharges"));
    // An ASSERT and not an EXPECT, because the next line reads the second statement and must not
    // run on a shorter list. The statements follow the rows of the grid, so index 1 is row 2, the
    // line with a reference of its own.
    ASSERT_EQ(saves.size(), 4);
    EXPECT_TRUE(saves[1].contains("'T-77','MS'"));
    EXPECT_EQ(sent(QStringLiteral("Billing..spVelk_UpdateReceivableInfo")),
              QStringList{QStringLiteral("Billing..spVelk_UpdateReceivableInfo '%1','1','DEMO'").arg(a.first)})
        << "the ledger's status of this admission";
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data has been successfully saved!"});
    EXPECT_EQ(desktop.boxes.last().title, "Notification");
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(PostingTest, AnEmptyGridDrawsNothingUpdatesNothingAndSaysSaved)
{
    const qint64 before = counter();
    openEntry(admission(), kEntryMode, [&](frmTransactionEntry& f) {
        recorder->clear();
        f.cmdOptions_Click(0);
    });
    EXPECT_EQ(counter(), before);
    // Neither a slip, a charge line nor a receivable update may be sent when no row holds anything
    // to save, although the clerk is still told that the data was saved.
    EXPECT_TRUE(writes().isEmpty()) << writes().join('\n').toStdString();
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data has been successfully saved!"});
}

TEST_F(PostingTest, ALineThatFailsIsRolledBackTheRestStayAndTheWindowStaysOpen)
{
    const auto a = admission();
    // The admission already has posted lines, so the test compares the growth of this count rather
    // than an absolute number.
    const int before = lines(a.first, QStringLiteral("1 = 1"));
    openEntry(a, kEntryMode, [&](frmTransactionEntry& f) {
        putLine(f, 1, "MS", "", "R-1", "100.00");
        putLine(f, 2, "MS", "", "R-2", "200.00");
        f.grid()->SetText(2, col::Quantity, QStringLiteral("X")); // the server refuses a quantity that is no number
        putLine(f, 3, "MS", "", "R-3", "300.00");
        recorder->clear();
        f.cmdOptions_Click(0);
        EXPECT_TRUE(f.isLoaded()) << "the window stays open";
        // The failed line's transaction must be closed by the time the click returns; left open,
        // it would also swallow the lines of the second save.
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_TRUE(f.grid()->Text(1, col::DeptCode).isEmpty()) << "the saved line left the grid";
        EXPECT_EQ(f.grid()->Text(2, col::DocNum), "R-2");
        // Row 3 was valid but came after the failure. It is still in the grid and was not stored
        // either: had it been posted already, the second save would post it again and the final
        // count would grow by four.
        EXPECT_EQ(f.grid()->Text(3, col::DocNum), "R-3");
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_TRUE(desktop.boxes.last().text.contains("sp_VELK_SaveCharges")) << desktop.boxes.last().text.toStdString();
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
        // The receivable update belongs to a save that went through completely, so it is held back
        // while lines are still waiting in the grid.
        EXPECT_TRUE(sent(QStringLiteral("Billing..spVelk_UpdateReceivableInfo")).isEmpty());
        // The second save does not post the first line again.
        f.grid()->SetText(2, col::Quantity, QStringLiteral("1"));
        desktop.boxes.shown.clear();
        f.cmdOptions_Click(0);
        EXPECT_FALSE(f.isLoaded());
    });
    EXPECT_EQ(lines(a.first, QStringLiteral("RefNum = 'R-1'")), 1);
    // The underscore in LIKE stands for exactly one character, so this counts R-1, R-2 and R-3
    // together. Three rows mean that no line was lost and none was posted twice over the two
    // saves.
    EXPECT_EQ(lines(a.first, QStringLiteral("RefNum like 'R-_'")), 3);
    EXPECT_EQ(lines(a.first, QStringLiteral("1 = 1")), before + 3);
}

TEST_F(PostingTest, TheLineCheckStopsAtTheFirstBadLineAndSavesNothing)
{
    // The message depends on price and quantity together: with a quantity of 1 and no price the
    // price is asked for, and with neither of them the quantity is. A negative amount is refused
    // on side D and on side P alike.
    struct Case {
        const char* amount;
        const char* quantity;
        const char* side;
        const char* message;
    };
    const Case cases[] = {
        // A quantity without a price is told as a zero price, not as a missing quantity.
        {"0.00", "1", "D", "The price of LB0001 is zero. Enter its price."},
        {"", "1", "D", "The price of LB0001 is zero. Enter its price."},
        {"0.00", "0", "D", "Enter the quantity for the exam LB0001."},
        {"", "", "D", "Enter the quantity for the exam LB0001."},
        {"-5.00", "1", "D", "You are not allowed to enter a negative amount for the exam.LB0001."},
        {"-5.00", "1", "P", "You are not allowed to enter a negative amount for the exam.LB0001."},
    };
    for (const Case& c : cases) {
        openEntry(admission(), kEntryMode, [&](frmTransactionEntry& f) {
            // A valid line stands before the bad one on purpose. Since writes() has to be empty
            // afterwards, this shows that all lines are checked before the first is posted, and
            // that the cursor goes to the offending row 2 and not simply to the top.
            putLine(f, 1, "MD", "D1", "X", "10.00", "P");
            putLine(f, 2, "LB", "LB0001", "X", c.amount, c.side);
            // putLine has already written a quantity of 1, so the quantity of the case has to be
            // set after it.
            f.grid()->SetText(2, col::Quantity, QLatin1String(c.quantity));
            recorder->clear();
            desktop.boxes.shown.clear();
            f.cmdOptions_Click(0);
            ASSERT_EQ(desktop.boxes.shown.size(), 1u);
            EXPECT_EQ(desktop.boxes.last().text, QLatin1String(c.message));
            EXPECT_EQ(f.grid()->Row(), 2);
            EXPECT_EQ(f.grid()->Col(), col::DeptCode);
            EXPECT_TRUE(writes().isEmpty());
            EXPECT_TRUE(f.isLoaded());
        });
        // A refused save leaves its window loaded. It is thrown away here so that the next case
        // starts with a new form and an empty grid.
        ui::discardForms();
    }
}

// A quantity counts however the clerk leaves its box: Tab, a click elsewhere, or Save pressed
// (by its shortcut) with the focus still in it, as Enter would; a correction's quantity beyond
// what was posted is refused on every path.
TEST_F(PostingTest, AQuantityCountsHoweverItsBoxIsLeft)
{
    const auto a = admission();
    struct Case {
        const char* name;
        const char* doc;
        Qt::Key leave; // Key_Tab, Key_Return, or Key_unknown: Save with the focus in the box
    };
    const Case cases[] = {{"enter", "Q-ENTER", Qt::Key_Return}, {"tab", "Q-TAB", Qt::Key_Tab}, {"save from the box", "Q-SAVE", Qt::Key_unknown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEntry(a, kEntryMode, [&](frmTransactionEntry& f) {
            // Keyboard focus, and with it the event of leaving a box, only works in the active
            // window. Without this wait the keys could arrive before the window is active and the
            // test would fail at random.
            QApplication::setActiveWindow(&f);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.grid()->EnterCell();
            // Each Enter moves to the next cell that has to be filled: code, reference, then the
            // amount of 150. The assertion after it makes sure that the cursor really rests on the
            // quantity before the 3 is typed.
            type(f, {"MS", "\n", QLatin1String(c.doc), "\n", "150", "\n"});
            ASSERT_EQ(f.grid()->Col(), col::Quantity);
            type(f, {"3"});
            // The pointer is taken while the quantity is being edited, so that the key below goes
            // to that box and the focus check can compare against it.
            QLineEdit* quantityBox = f.grid()->editor();
            if (c.leave != Qt::Key_unknown) {
                QTest::keyClick(quantityBox, c.leave);
                EXPECT_EQ(cell(f, 1, col::Amount), "450.00") << "shown once the box is left";
                EXPECT_EQ(box(f, "txtGross"), "450.00");
            } else {
                // Here the 3 has been typed but not yet taken over, which is why no amount is
                // checked before the save. The focus has to be in the box still, or this case
                // would only repeat the Tab case.
                ASSERT_EQ(QApplication::focusWidget(), quantityBox);
            }
            desktop.boxes.shown.clear();
            f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
            EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data has been successfully saved!"});
        });
        ui::discardForms();
        // The stored row is read, not the grid: 3 times 150 has to reach the server as quantity 3
        // and amount 450, however the box was left.
        db::Recordset posted = db.connection().open(
            QStringLiteral("Select Quantity, Amount From Billing..tbVelkTransactions Where IDNum = '%1' and RefNum = '%2'")
                .arg(a.first, QLatin1String(c.doc)));
        ASSERT_FALSE(posted.eof());
        EXPECT_EQ(posted[QStringLiteral("Quantity")].toDouble(), 3.0);
        EXPECT_EQ(posted[QStringLiteral("Amount")].toCurrency(), db::Currency::fromWhole(450));
    }

    // A correction's quantity beyond the posted one, saved from its box: refused, nothing sent.
    const QString idnum = scalarText(QStringLiteral(
        "Select min(T.IDNum) From Billing..tbVelkTransactions T, Billing..tbVelkMaster V Where V.IDNum = T.IDNum "
        "and T.RevenueID = 'RB' and T.Quantity >= 2 and (Select count(*) From Billing..tbVelkTransactions X "
        "Where X.IDNum = T.IDNum and X.RevenueID = 'RB') = 1"));
    ASSERT_FALSE(idnum.isEmpty());
    // The query above only takes an admission with a single RB line of quantity 2 or more. This
    // value is therefore unambiguous, and typing one more than it, 3 for a posted 2, has to exceed
    // what can be cancelled.
    const double quantity =
        db.scalar(QStringLiteral("Select Quantity From Billing..tbVelkTransactions Where IDNum = '%1' and RevenueID = 'RB'").arg(idnum)).toDouble();
    openEntry(account(QStringLiteral("V.IDNum = '%1'").arg(idnum)), QStringLiteral("Transaction Correction Entry"), [&](frmTransactionEntry& f) {
        ctlLineGrid& g = *f.grid();
        g.EnterCell();
        type(f, {"RB", "\n", "\n"}); // the line's amount taken: Save is open
        ASSERT_TRUE(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->isEnabled());
        // Taking the line has moved the cursor on, so it is put back on the quantity of row 1
        // before the excessive number is typed.
        g.SetRow(1);
        g.SetCol(col::Quantity);
        g.EnterCell(true);
        type(f, {QString::number(quantity + 1)});
        recorder->clear();
        desktop.boxes.shown.clear();
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"Sorry you are not allowed to cancel more than you have posted!"});
        EXPECT_TRUE(writes().isEmpty()) << writes().join('\n').toStdString();
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(g.Col(), col::Quantity);
        EXPECT_EQ(cell(f, 1, col::Quantity), "1") << "the refused quantity does not stay where a save would send it";
    });
}

TEST_F(PostingTest, TheOriginalRoomIsCheckedByTheRoomSearch)
{
    const auto a = admission();
    const QString room = scalarText(QStringLiteral("Select RoomID From Patient_Data..tbPatient Where IDNum = '%1'").arg(a.first));
    openEntry(a, kEntryMode, [&](frmTransactionEntry& f) {
        auto* box = f.control<QLineEdit>(QStringLiteral("txtOriginalRoom"));
        EXPECT_EQ(box->text(), room);
        box->setText(QStringLiteral("NO SUCH ROOM"));
        EXPECT_FALSE(f.txtOriginalRoom_Validate());
        // The right room is entered in lower case with blanks on both sides. The search has to
        // accept it and write the stored spelling back into the box, so that the save doesn't send
        // the text as typed.
        box->setText(QStringLiteral(" ") + room.toLower() + QStringLiteral(" "));
        EXPECT_TRUE(f.txtOriginalRoom_Validate());
        EXPECT_EQ(box->text(), room);
    });
}

TEST_F(PostingTest, CancelAsksAndEscapeDoesNot)
{
    openEntry(admission(), kEntryMode, [&](frmTransactionEntry& f) {
        // The answer is queued before the click, because the question is raised and answered
        // inside cmdOptions_Click. No leaves the window open and Yes, queued before the second
        // click, closes it.
        desktop.boxes.answer(ui::Answer::No);
        f.cmdOptions_Click(1);
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(desktop.boxes.last().title, "Vreification");
        desktop.boxes.answer(ui::Answer::Yes);
        f.cmdOptions_Click(1);
        EXPECT_FALSE(f.isLoaded());
    });
}

// Interest is charged without a reference. Its correction keeps none: under a charge slip of
// its own the reversal stood apart from the line, which the next correction offered and took
// back a second time, leaving the bill below what it was before the interest.
TEST_F(PostingTest, AnInterestLineIsTakenBackOnce)
{
    const QString idnum = scalarText(QStringLiteral("Select min(IDNum) From Billing..tbVelkTransactions Where RevenueID = 'IR' "
                                                    "and IDNum not like 'P%'"));
    ASSERT_FALSE(idnum.isEmpty()) << "the demo charges interest on a few accounts";
    const auto a = account(QStringLiteral("V.IDNum = '%1'").arg(idnum));
    // Read before any correction, while the account has one IR line; the final count of two is
    // this line and its reversal. The number is later used to check that the reversal points back
    // to this very line.
    const db::Value charged = db.scalar(QStringLiteral("Select LineID From Billing..tbVelkTransactions Where IDNum = '%1' "
                                                       "and RevenueID = 'IR'").arg(idnum));
    // A reversal stays on side D with a negative amount, so the sum over that side falls by
    // exactly the interest when the line is taken back once, and by twice the interest if it were
    // taken back again.
    const auto bill = [&] {
        return db.scalar(QStringLiteral("Select sum(Amount) From Billing..tbVelkTransactions Where IDNum = '%1' and DrCr = 'D'")
                             .arg(idnum))
            .toCurrency();
    };
    const db::Currency interest =
        db.scalar(QStringLiteral("Select Amount From Billing..tbVelkTransactions Where LineID = %1").arg(charged.toLong())).toCurrency();
    const db::Currency before = bill();
    const qint64 slips = counter();
    // One complete correction from opening the window to leaving it: IR is typed, the offered line
    // is taken with its amount, and Save is pressed. After a refusal the window is still loaded
    // and is closed here, because the second run has nothing left to take back.
    const auto correct = [&] {
        openEntry(a, QStringLiteral("Transaction Correction Entry"), [&](frmTransactionEntry& f) {
            f.grid()->EnterCell();
            type(f, {"IR", "\n", "\n"});
            f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
            if (f.isLoaded())
                f.unload();
        });
    };
    correct();
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data has been successfully saved!"});
    EXPECT_EQ(bill(), before - interest);
    EXPECT_EQ(counter(), slips) << "a correction draws no charge slip";
    // Three things have to hold for the same row: the code IR, no reference, and the number of the
    // interest line. That link is what lets the next correction see the line as used up, since
    // there is no reference to match by.
    EXPECT_EQ(lines(idnum, QStringLiteral("RevenueID = 'IR' and isnull(RefNum, '') = '' and ReversedLineID = %1").arg(charged.toLong())), 1)
        << "the reversal names the interest line";

    desktop.boxes.shown.clear();
    correct();
    // value(0) gives an empty text when no box was shown, so a missing message fails this
    // expectation instead of reading past the end of the list. Only the first message is checked.
    EXPECT_EQ(desktop.boxes.texts().value(0), "Every posted line of IR has already been reversed.");
    EXPECT_EQ(bill(), before - interest) << "taken back once";
    // The charge and its one reversal; a third line would mean that the second attempt had posted
    // something.
    EXPECT_EQ(lines(idnum, QStringLiteral("RevenueID = 'IR'")), 2);
}

// ---- deleting a doctor's transactions ------------------------------------------------------------

class DeleteDoctorTest : public PostingTest {
protected:
    // An admission with a doctor's fee, and whether that doctor has been paid on it.
    struct Fee {
        QString idnum, hospnum, doctor;
    };
    // The same query serves both cases: the word put in for %1 decides whether an FP line for the
    // same doctor on the same admission has to exist or must not. The ordering makes the choice
    // repeatable. The check inside is an EXPECT, because googletest's ASSERT cannot be used in a
    // method that returns a value.
    Fee fee(bool paid)
    {
        const QString where = paid ? QStringLiteral("exists") : QStringLiteral("not exists");
        db::Recordset rs = db.connection().open(QStringLiteral(
            "Select top 1 T.IDNum, T.HospNum, T.ItemID From Billing..tbVelkTransactions T "
            "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
            "Where T.RevenueID = 'MD' and T.PatientType = 'I' and V.DcrDate is not null and %1 (Select * From "
            "Billing..tbVelkTransactions F Where F.IDNum = T.IDNum and F.ItemID = T.ItemID and F.RevenueID = 'FP') "
            "Order By T.IDNum").arg(where));
        EXPECT_FALSE(rs.eof());
        return {rs["IDNum"].text(), rs["HospNum"].text(), rs["ItemID"].text()};
    }
    // What is still charged for this doctor on the admission, reversals included, in
    // ten-thousandths so that two balances compare exactly as integers. It counts MD lines only;
    // payments under FP don't change it. Without any line it is 0.
    std::int64_t feeBalance(const Fee& f)
    {
        return db.scalar(QStringLiteral("Select isnull(sum(SignedAmount), 0) From Billing..vwVelkSignedLines S "
                                        "Join Billing..tbVelkTransactions T On T.LineID = S.LineID "
                                        "Where S.IDNum = '%1' and T.ItemID = '%2' and T.RevenueID = 'MD'")
                             .arg(f.idnum, f.doctor))
            .toCurrency()
            .tenThousandths();
    }
    // Opens the entry with the doctor in row 1, written straight into the grid, and then runs the
    // script. The recorder is cleared after that, so a script that counts statements sees only
    // those of the deletion.
    void run(const Fee& fee, const std::function<void(frmTransactionEntry&)>& script)
    {
        openEntry({fee.idnum, fee.hospnum}, kEntryMode, [&](frmTransactionEntry& f) {
            f.grid()->SetText(1, col::DeptCode, QStringLiteral("MD"));
            f.grid()->SetText(1, col::ItemCode, fee.doctor);
            recorder->clear();
            script(f);
        });
    }
};

TEST_F(DeleteDoctorTest, WithoutAPaymentTheFeeIsReversedAndTheLinesGo)
{
    const Fee unpaid = fee(false);
    // Needed for the result to mean anything: a balance that was already 0 would satisfy the check
    // at the end without any reversal.
    ASSERT_NE(feeBalance(unpaid), 0);
    run(unpaid, [&](frmTransactionEntry& f) {
        desktop.boxes.answer(ui::Answer::Yes);
        f.cmdOptions_Click(3);
        EXPECT_EQ(desktop.boxes.texts(),
                  (QStringList{"This action cannot be undone. Are you sure?", "Medical Transaction(s) has successfully been deleted."}));
        EXPECT_TRUE(f.grid()->Text(1, col::ItemCode).isEmpty());
        EXPECT_EQ(f.grid()->Text(0, col::DeptCode), "Dept. Code") << "the titles stay";
        EXPECT_FALSE(f.control<QPushButton>(QStringLiteral("cmdOptions"), 3)->isEnabled());
        EXPECT_EQ(sent(QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction")),
                  QStringList{QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction '%1','%2','I'").arg(unpaid.idnum, unpaid.doctor)});
    });
    EXPECT_EQ(feeBalance(unpaid), 0) << "the fee nets to zero; its lines stay";
    // The deletion shows up as at least one additional line with a negative amount. The rows are
    // counted in the table because a fee whose lines were simply removed would net to zero as
    // well.
    EXPECT_GE(lines(unpaid.idnum, QStringLiteral("RevenueID = 'MD' and Amount < 0")), 1);
}

TEST_F(DeleteDoctorTest, APaymentAsksAndTheFeeStaysWhileItStands)
{
    const Fee paid = fee(true);
    const std::int64_t balance = feeBalance(paid);
    const int payments = lines(paid.idnum, QStringLiteral("RevenueID = 'FP'"));
    // Both answers have to leave the same balance, for different reasons: with No the clerk stops,
    // with Yes the server refuses. The balance and the number of payments were read before the
    // loop and serve both rounds.
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        run(paid, [&](frmTransactionEntry& f) {
            desktop.boxes.shown.clear();
            desktop.boxes.answer(ui::Answer::Yes);
            // Two answers are queued in the order of the questions: Yes to the general warning,
            // then the answer under test to the question about the payment. The third box is the
            // outcome and has no answer queued.
            desktop.boxes.answer(answer);
            f.cmdOptions_Click(3);
            ASSERT_EQ(desktop.boxes.shown.size(), 3u);
            EXPECT_TRUE(desktop.boxes.shown[1].text.startsWith("A payment has been made for this doctor with O.R.# "));
            EXPECT_TRUE(desktop.boxes.shown[1].text.endsWith(". Do you wish to continue?"));
            EXPECT_EQ(desktop.boxes.shown[1].title, "Warning!");
            // A fee with a payment standing on it is never taken off: the server refuses, naming
            // what was paid and that the payment is reversed first.
            if (answer == ui::Answer::Yes) {
                EXPECT_TRUE(desktop.boxes.last().text.startsWith("The doctors' transactions could not be deleted; none was deleted."));
                EXPECT_TRUE(desktop.boxes.last().text.contains("Reverse the payments first.")) << desktop.boxes.last().text.toStdString();
            } else {
                EXPECT_EQ(desktop.boxes.last().text, "No Record was deleted.");
            }
            EXPECT_FALSE(f.control<QPushButton>(QStringLiteral("cmdOptions"), 3)->isEnabled());
        });
        ui::discardForms();
        EXPECT_EQ(feeBalance(paid), balance);
    }
    EXPECT_EQ(lines(paid.idnum, QStringLiteral("RevenueID = 'FP'")), payments) << "payments stay";
}

TEST_F(DeleteDoctorTest, AFailureOnTheSecondDoctorLeavesTheFirstFeeAndIsToldOnce)
{
    const Fee unpaid = fee(false);
    const std::int64_t balance = feeBalance(unpaid);
    const QString second = QStringLiteral("ZZ99");
    run(unpaid, [&](frmTransactionEntry& f) {
        f.grid()->SetText(2, col::DeptCode, QStringLiteral("MD"));
        f.grid()->SetText(2, col::ItemCode, second);
        // The pattern includes the second doctor's code, so the call for the first doctor goes
        // through and only the second fails. With the procedure name alone, the first call would
        // fail already and there would be no reversal to roll back.
        conn->refused << QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction '%1','%2'").arg(unpaid.idnum, second);
        desktop.boxes.answer(ui::Answer::Yes);
        f.cmdOptions_Click(3);
        ASSERT_EQ(desktop.boxes.shown.size(), 2u) << "the question, then one message: no \"No Record was deleted.\"";
        EXPECT_EQ(desktop.boxes.last().title, "Message");
        EXPECT_EQ(desktop.boxes.last().text,
                  "The doctors' transactions could not be deleted; none was deleted.\n\nThe statement failed on purpose.");
        EXPECT_EQ(f.grid()->Text(1, col::ItemCode), unpaid.doctor) << "the grid shows what is stored";
        EXPECT_EQ(f.grid()->Text(2, col::ItemCode), second);
        // The refused call is recorded too, hence two calls and a single rollback: both doctors
        // share one transaction.
        EXPECT_EQ(sent(QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction")).size(), 2);
        EXPECT_EQ(sent(QStringLiteral("ROLLBACK TRANSACTION")).size(), 1);
    });
    EXPECT_EQ(feeBalance(unpaid), balance) << "the first doctor's reversal went back with the second's failure";
}

// ---- loyalty redemption ---------------------------------------------------------------------------

class LoyaltyTest : public PostingTest {
protected:
    // The condition is raw SQL on P, the sum of a doctor's hospital points over all his rows.
    // Taking the smallest code makes the choice repeatable. An empty text means that no doctor
    // meets the condition.
    QString doctorWithPoints(const QString& having)
    {
        return scalarText(QStringLiteral("Select min(DoctorID) From (Select DoctorID, sum(HospitalPoints) P From "
                                         "Billing..DoctorsLoyaltyTrans Group By DoctorID) X Where %1").arg(having));
    }
    // The doctor's balance is the sum of his rows, so a redemption of 100 has to lower this figure
    // by 100.
    double points(const QString& doctor)
    {
        return db.scalar(QStringLiteral("Select sum(HospitalPoints) From Billing..DoctorsLoyaltyTrans Where DoctorID = '%1'")
                             .arg(doctor))
            .toDouble();
    }
    // An admission with an open hospital bill above `above`.
    std::pair<QString, QString> openBill()
    {
        // Lines on side P are left out of the bill. It has to be above 1000 so that the 50 and 100
        // points redeemed by the tests stay below the amount of the charge slip and aren't refused
        // for that reason.
        db::Recordset rs = db.connection().open(QStringLiteral(
            "Select top 1 V.IDNum, V.HospNum From Billing..tbVelkMaster V Where V.DcrDate is not null and V.IDNum not like 'P%' "
            "and (Select sum(SignedAmount) From Billing..vwVelkSignedLines S Where S.IDNum = V.IDNum and S.DrCr <> 'P') > 1000 "
            "Order By V.IDNum"));
        return {rs["IDNum"].text(), rs["HospNum"].text()};
    }
    // The dialog's script is registered before button 5 is pressed, because the click does not
    // return until the modal dialog has been dealt with. Statements recorded afterwards belong to
    // the redemption.
    void redeem(const std::pair<QString, QString>& a, const std::function<void(ledger::frmLoyaltyCardRedeem&)>& dialog)
    {
        openEntry(a, kEntryMode, [&](frmTransactionEntry& f) {
            desktop.windows.whileModal(QStringLiteral("frmLoyaltyCardRedeem"),
                                       [&](QWidget& w) { dialog(static_cast<ledger::frmLoyaltyCardRedeem&>(w)); });
            recorder->clear();
            f.cmdOptions_Click(5);
        });
    }
    static QLineEdit* box(ledger::frmLoyaltyCardRedeem& d, const char* name) { return d.control<QLineEdit>(QLatin1String(name)); }
};

TEST_F(LoyaltyTest, AcceptedPointsPostOneCreditLineAndTheRedemption)
{
    const auto a = openBill();
    // At least 200 points cover the 100 redeemed here, and at most 50000 keep the proposal that
    // the lookup fills in within the limit for one transaction.
    const QString doctor = doctorWithPoints(QStringLiteral("P between 200 and 50000"));
    const double before = points(doctor);
    redeem(a, [&](ledger::frmLoyaltyCardRedeem& d) {
        EXPECT_EQ(d.windowTitle(), "Doctors' Loyalty Program");
        // The card box is disabled until this is checked, as the test of the unchecked card shows,
        // so it comes before the number.
        d.control<QCheckBox>(QStringLiteral("chkWithCard"))->setChecked(true);
        box(d, "txtCardNo")->setText(doctor);
        ASSERT_TRUE(d.LookUpDoctor());
        EXPECT_FALSE(box(d, "txtCardHolder")->text().isEmpty());
        box(d, "txtAmount")->setText(QStringLiteral("100"));
        d.cmdAccept_Click();
    });
    EXPECT_EQ(points(doctor), before - 100);
    // The doctor is the item of the credit line, and the line's amount equals the points taken off
    // his balance: 100 on both sides.
    EXPECT_EQ(lines(a.first, QStringLiteral("RevenueID = 'DL' and ItemID = '%1' and Amount = 100").arg(doctor)), 1);
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(LoyaltyTest, AnUntouchedProposalAboveTheLimitIsRefusedOnAccept)
{
    const auto a = openBill();
    const QString rich = doctorWithPoints(QStringLiteral("P > 50000"));
    ASSERT_FALSE(rich.isEmpty());
    redeem(a, [&](ledger::frmLoyaltyCardRedeem& d) {
        // A bill above the doctor's points: the proposal is all his points, above 50,000.
        d.ChargeSlip = db::Currency::fromWhole(90000);
        // The dialog opened with the real bill, so the member and the box that shows it are both
        // replaced; they have to agree with each other before the doctor is looked up, since the
        // proposal is worked out at that point.
        d.control<QLineEdit>(QStringLiteral("txtChargeSlip"))->setText(QStringLiteral("90,000.00"));
        d.control<QCheckBox>(QStringLiteral("chkWithCard"))->setChecked(true);
        box(d, "txtCardNo")->setText(rich);
        ASSERT_TRUE(d.LookUpDoctor());
        EXPECT_GT(ModVELK::ToDouble(box(d, "txtAmount")->text()), 50000.0);
        d.cmdAccept_Click();
        EXPECT_EQ(desktop.boxes.last().text, "Card holder can only redeem 50,000 points per transaction.");
        EXPECT_TRUE(d.isLoaded());
        // The refusal keeps the dialog open, so the script has to close it or the click that
        // opened it would not return.
        d.cmdReject_Click();
    });
    EXPECT_EQ(lines(a.first, QStringLiteral("RevenueID = 'DL'")), 0);
}

TEST_F(LoyaltyTest, LookUpsAndAFailingRedemptionThatLeavesNoLine)
{
    const auto a = openBill();
    const QString doctor = doctorWithPoints(QStringLiteral("P between 200 and 50000"));
    const double before = points(doctor);
    redeem(a, [&](ledger::frmLoyaltyCardRedeem& d) {
        d.control<QCheckBox>(QStringLiteral("chkWithCard"))->setChecked(true);
        // The quote in the card number has to survive the lookup: it must not break the statement,
        // and the message shows it single, as typed, not doubled as it would be for SQL.
        box(d, "txtCardNo")->setText(QStringLiteral("NO'SUCH"));
        EXPECT_FALSE(d.LookUpDoctor());
        EXPECT_EQ(desktop.boxes.last().text, "Card number 'NO'SUCH' is not found on file.");
        box(d, "txtCardNo")->setText(doctor);
        ASSERT_TRUE(d.LookUpDoctor());
        box(d, "txtAmount")->setText(QStringLiteral("50"));
        // Only the second step is refused. The credit line is posted before it in the same
        // transaction, so finding no DL line afterwards proves a rollback and not merely that
        // nothing was sent.
        conn->refused << QStringLiteral("BILLING..spDoctors_LoyaltyRedeem");
        d.cmdAccept_Click();
    });
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    EXPECT_EQ(lines(a.first, QStringLiteral("RevenueID = 'DL'")), 0) << "the credit line went back with the redemption";
    EXPECT_EQ(points(doctor), before);
    EXPECT_FALSE(conn->inTransaction());
}

// A card changed in its box and accepted from it by the shortcut is looked up first: the points
// shown were another card's, so nothing is accepted until its own proposal has been shown.
TEST_F(LoyaltyTest, ACardChangedAndAcceptedFromItsBoxIsLookedUpFirst)
{
    const auto a = openBill();
    const QString first = doctorWithPoints(QStringLiteral("P between 200 and 50000"));
    // Another doctor in the same range of points, so that neither the limit nor too few points can
    // be the reason why the first click posts nothing.
    const QString second = doctorWithPoints(QStringLiteral("P between 200 and 50000 and DoctorID <> '%1'").arg(first));
    ASSERT_FALSE(second.isEmpty());
    const double before = points(second);
    redeem(a, [&](ledger::frmLoyaltyCardRedeem& d) {
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.control<QCheckBox>(QStringLiteral("chkWithCard"))->setChecked(true);
        QLineEdit* card = box(d, "txtCardNo");
        card->setText(first);
        ASSERT_TRUE(d.LookUpDoctor());
        const QString firstHolder = box(d, "txtCardHolder")->text();
        // The second card is typed with real key presses while the focus stays in the box. That is
        // the state under test: the number has changed, but the holder and the proposal on show
        // still belong to the first card.
        card->setFocus(Qt::OtherFocusReason);
        card->selectAll();
        QTest::keyClicks(card, second);
        desktop.boxes.shown.clear();
        d.control<QPushButton>(QStringLiteral("cmdAccept"))->click();
        EXPECT_TRUE(d.isLoaded()) << "the new card's proposal is shown first";
        EXPECT_NE(box(d, "txtCardHolder")->text(), firstHolder);
        box(d, "txtAmount")->setText(QStringLiteral("100"));
        // This second click accepts what is now on show. The amount was set after the lookup,
        // because the lookup would have replaced it with the new card's own proposal.
        d.control<QPushButton>(QStringLiteral("cmdAccept"))->click();
    });
    EXPECT_EQ(lines(a.first, QStringLiteral("RevenueID = 'DL' and ItemID = '%1' and Amount = 100").arg(second)), 1);
    // Nothing may be posted for the first doctor, whose points were the ones on show when the
    // button was pressed the first time.
    EXPECT_EQ(lines(a.first, QStringLiteral("RevenueID = 'DL' and ItemID = '%1'").arg(first)), 0);
    EXPECT_EQ(points(second), before - 100);
}

TEST_F(LoyaltyTest, NoOpenBillOpensNoDialogAndAnUncheckedCardPostsNothing)
{
    db::Recordset paid = db.connection().open(QStringLiteral(
        "Select top 1 V.IDNum, V.HospNum From Billing..tbVelkMaster V Where V.DcrDate is not null and V.IDNum not like 'P%' "
        "and isnull((Select sum(SignedAmount) From Billing..vwVelkSignedLines S Where S.IDNum = V.IDNum and S.DrCr <> 'P'), 0) <= 0 "
        "Order By V.IDNum"));
    // The data need not contain an admission whose bill is settled, so this half runs only if one
    // is found. The ISNULL in the query lets an account without any such lines count as a bill of
    // 0.
    if (!paid.eof()) {
        openEntry({paid["IDNum"].text(), paid["HospNum"].text()}, kEntryMode, [&](frmTransactionEntry& f) {
            f.cmdOptions_Click(5);
            EXPECT_FALSE(desktop.windows.names().contains("frmLoyaltyCardRedeem"));
            EXPECT_TRUE(desktop.boxes.shown.empty());
        });
        ui::discardForms();
    }
    const auto a = openBill();
    redeem(a, [&](ledger::frmLoyaltyCardRedeem& d) {
        EXPECT_FALSE(d.control<QCheckBox>(QStringLiteral("chkWithCard"))->isChecked());
        EXPECT_FALSE(box(d, "txtCardNo")->isEnabled());
        d.cmdAccept_Click();
    });
    EXPECT_EQ(lines(a.first, QStringLiteral("RevenueID = 'DL'")), 0);
    EXPECT_TRUE(writes().isEmpty());
}

// ---- special procedures -------------------------------------------------------------------------

TEST_F(PostingTest, SpecificationsAreSavedTrimmedAndTheListIsReadAgain)
{
    const QString idnum = scalarText(QStringLiteral(
        "Select min(T.IDNum) From Billing..tbVelkTransactions T Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
        "Where T.RevenueID in ('OR', 'DR', 'CS')"));
    ASSERT_FALSE(idnum.isEmpty());
    auto& f = ui::form<ledger::frmSpecialProcedures>();
    f.AdmissionNumber = idnum;
    // The script is registered here but runs only when showModal is called at the end of the test,
    // which is why the form and its admission number are set up first.
    desktop.windows.whileModal(QStringLiteral("frmSpecialProcedures"), [&](QWidget&) {
        QTableWidget* list = f.list();
        ASSERT_GT(list->rowCount(), 0);
        // The list follows the column order of the search statement, counted from 0: column 7 is
        // the specification, and the hidden columns 3 and 8 are the user and the request number. A
        // change of that order in the query has to be followed here.
        EXPECT_EQ(list->horizontalHeaderItem(7)->text(), " Specification ");
        EXPECT_TRUE(list->isColumnHidden(3));
        EXPECT_TRUE(list->isColumnHidden(8));
        auto* save = f.control<QPushButton>(QStringLiteral("cmdSave"));
        EXPECT_FALSE(save->isEnabled());
        // Save is disabled until a row has been picked, because a specification belongs to one
        // posted line.
        f.mshList_Click(0);
        EXPECT_TRUE(save->isEnabled());
        auto* text = f.control<QLineEdit>(QStringLiteral("txtSpecification"));
        text->setText(QStringLiteral("   "));
        EXPECT_FALSE(f.txtSpecification_Validate());
        EXPECT_EQ(desktop.boxes.last().text, "Blank specification is not allowed.");
        recorder->clear();
        // The save is called although the text is still blank, to show that it refuses by itself
        // and doesn't rely on the box having been validated.
        f.cmdSave_Click();
        EXPECT_TRUE(sent(QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification")).isEmpty());
        text->setText(QStringLiteral("  KNEE O'PLASTY  "));
        f.cmdSave_Click();
        const QStringList saves = sent(QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification"));
        ASSERT_EQ(saves.size(), 1);
        EXPECT_TRUE(saves[0].contains("'KNEE O''PLASTY'")) << saves[0].toStdString();
        // Saving a specification also refreshes the account, once per save. The next test shows
        // that the two stand or fall together.
        EXPECT_EQ(sent(QStringLiteral("Billing..spVelk_UpdateReceivableInfo")).size(), 1);
        EXPECT_EQ(desktop.boxes.last().text, "Specification is successfully saved.");
        EXPECT_EQ(list->item(0, 7)->text(), "KNEE O'PLASTY") << "the list was read again";
        EXPECT_FALSE(save->isEnabled());
        EXPECT_TRUE(text->text().isEmpty());
    });
    f.showModal();
}

TEST_F(PostingTest, ASpecificationWhoseAccountRefreshFailsIsNotKept)
{
    const QString idnum = scalarText(QStringLiteral(
        "Select min(T.IDNum) From Billing..tbVelkTransactions T Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
        "Where T.RevenueID in ('OR', 'DR', 'CS')"));
    ASSERT_FALSE(idnum.isEmpty());
    // Counts the rows with a text used nowhere else in these tests. It is read after the window
    // has closed; the result is a text, hence the comparison with "0".
    const auto stored = [&] {
        return scalarText(QStringLiteral("Select count(*) From Billing..tbVelkSpecialProcedureSpec Where IDNum = '%1' and "
                                         "Specification = 'LOST IN THE ROLLBACK'").arg(idnum));
    };
    auto& f = ui::form<ledger::frmSpecialProcedures>();
    f.AdmissionNumber = idnum;
    desktop.windows.whileModal(QStringLiteral("frmSpecialProcedures"), [&](QWidget&) {
        f.mshList_Click(0);
        f.control<QLineEdit>(QStringLiteral("txtSpecification"))->setText(QStringLiteral("LOST IN THE ROLLBACK"));
        // The refused statement is the second one of the save. The specification itself is sent
        // and accepted first, as the count of one below shows, so its absence afterwards is the
        // work of the rollback.
        conn->refused << QStringLiteral("Billing..spVelk_UpdateReceivableInfo");
        desktop.boxes.shown.clear();
        f.cmdSave_Click();
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "The specification could not be saved.\n\nThe statement failed on purpose.");
        EXPECT_EQ(sent(QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification")).size(), 1);
        EXPECT_TRUE(f.control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled()) << "the window stays as it was";
    });
    f.showModal();
    EXPECT_EQ(stored(), "0") << "the specification went back with the failed refresh";
}

// ---- salary deduction -----------------------------------------------------------------------------

class SalaryTest : public PostingTest {
protected:
    // The three fields are set before showModal, since the window reads the account and its mode
    // when it opens. FormType decides between entry and cancellation, and with it the sign of the
    // amount and the account code.
    void openSalary(const std::pair<QString, QString>& a, const QString& formType,
                    const std::function<void(ledger::frmSalaryDeductionEntry&)>& script)
    {
        auto& f = ui::form<ledger::frmSalaryDeductionEntry>();
        f.HospNum = a.second;
        f.AdmissionNumber = a.first;
        f.FormType = formType;
        desktop.windows.whileModal(QStringLiteral("frmSalaryDeductionEntry"),
                                   [&](QWidget& w) { script(static_cast<ledger::frmSalaryDeductionEntry&>(w)); });
        f.showModal();
    }
};

TEST_F(SalaryTest, BothModesSaveThroughThePayrollProcedureWithoutSlipOrUpdate)
{
    // The amount is the one expected in the statement, not the one typed: for a cancellation the
    // grid gets 250.00 and the window has to send -250, together with HA806 in place of HM806.
    struct Case {
        const char* formType;
        const char* amount;
        const char* code;
    };
    const qint64 slips = counter();
    // Four rounds: entry and cancellation, each for an admission and for a visit. The slip counter
    // is read once before them, so a number drawn in any round fails the last check.
    for (const Case c : {Case{"Salary Deduction Entry", "1500.00", "HM806"}, Case{"Salary Deduction Cancellation", "-250", "HA806"}}) {
        for (const bool visit : {false, true}) {
            const auto a = visit ? account(QStringLiteral("V.IDNum like 'P%'")) : admission();
            // A deduction is bounded by what the bill owes: give the bill something to deduct from.
            db.connection().execute(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, "
                                                   "Amount, TransDate) values ('%3', '%1', '%2', 'PH', 'D', 5000, '2026-02-02')")
                                        .arg(a.first, a.second, visit ? QStringLiteral("O") : QStringLiteral("I")));
            QString date;
            openSalary(a, QLatin1String(c.formType), [&](ledger::frmSalaryDeductionEntry& f) {
                EXPECT_EQ(f.control<QLabel>(QStringLiteral("label2"), 0)->text(), QLatin1String(c.formType));
                auto* picker = f.control<QDateEdit>(QStringLiteral("dtpReportDate"));
                EXPECT_EQ(picker->maximumDate(), picker->date()) << "no later than the log-in date";
                // A date after the maximum has to be pulled back to it. The date is then moved
                // three days earlier, so that the statement can be seen to carry the picker's date
                // and not the log-in date.
                picker->setDate(picker->date().addDays(5));
                EXPECT_EQ(picker->date(), picker->maximumDate());
                picker->setDate(picker->date().addDays(-3));
                date = picker->date().toString(QStringLiteral("MM/dd/yyyy"));
                // The grid holds a positive amount in both modes. Turning it negative is the task
                // of the window's save, so the test must not do it here.
                putLine(f, 1, "SD", "", "", QString::fromLatin1(c.amount[0] == '-' ? "250.00" : c.amount), "C");
                f.grid()->SetText(1, col::ARCode, QStringLiteral("HM806"));
                f.grid()->SetText(1, col::ARAdjustCode, QStringLiteral("HA806"));
                // This line brings its own reference, so that its stored row can be found by PAY-2
                // and its date compared below. The first has none and has to be stored with an
                // empty one.
                putLine(f, 2, "SD", "", "PAY-2", "10.00", "C");
                recorder->clear();
                f.cmdOptions_Click(0);
                EXPECT_FALSE(f.isLoaded());
            });
            const QStringList saves = sent(QStringLiteral("BILLING..sp_VELK_SaveSalaryDeduction"));
            ASSERT_EQ(saves.size(), 2);
            // The patient type and the sixth value depend on the account: a visit sends 'O' with
            // OPD in place of a room, an admission 'I' with the room stored for the patient.
            EXPECT_EQ(saves[0], QStringLiteral("BILLING..sp_VELK_SaveSalaryDeduction  '%1', '%2', '%3' ,  '%4', '', 'SD' ,  '', '1', "
                                               "'%5',  'DEMO', '%6',  'C', '%7'")
                                    .arg(date, visit ? "O" : "I", a.first, a.second, c.amount,
                                         visit ? QStringLiteral("OPD") : scalarText(QStringLiteral("Select RoomID From Patient_Data..tbPatient Where IDNum = '%1'").arg(a.first)),
                                         c.code));
            EXPECT_TRUE(sent(QStringLiteral("Billing..spVelk_UpdateReceivableInfo")).isEmpty());
            EXPECT_EQ(lines(a.first, QStringLiteral("RevenueID = 'SD' and RefNum = '' and DeductionDate is not null")), 1);
            // Style 101 of SQL Server's Convert gives mm/dd/yyyy, the same form in which the
            // picker's date was kept above.
            EXPECT_EQ(scalarText(QStringLiteral("Select Convert(varchar(10), max(DeductionDate), 101) From Billing..tbVelkTransactions "
                                                "Where IDNum = '%1' and RefNum = 'PAY-2'").arg(a.first)),
                      date);
            ui::discardForms();
            // Removes only the rows that have a deduction date. If a later round gets the same
            // account, leftover deductions would spoil its count of one line without a reference
            // and use up part of the bill that bounds them.
            db.connection().execute(QStringLiteral("Delete From Billing..tbVelkTransactions Where IDNum = '%1' and DeductionDate is not null").arg(a.first));
        }
    }
    EXPECT_EQ(counter(), slips) << "no charge slip is drawn";
}

TEST_F(SalaryTest, OnlySalaryCodesAndTheLimitMessageOnce)
{
    openSalary(admission(), QStringLiteral("Salary Deduction Entry"), [&](ledger::frmSalaryDeductionEntry& f) {
        ctlLineGrid& g = *f.grid();
        EXPECT_EQ(g.Cols(), 16);
        g.EnterCell();
        type(f, {"CP", "\n"});
        EXPECT_EQ(desktop.boxes.last().text, "Sorry you are only allowed to use salary deduction revenue in this option");
        EXPECT_EQ(g.Col(), col::DeptCode);
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("cmdOptions"), 2)->isHidden());
        // Line 15 with items: its Amount is passed over on arrival; the move meets the limit once
        // and "&Save " keeps the focus.
        g.LeaveCell();
        putLine(f, 15, "SD", "X1", "", "10.00", "C");
        g.SetText(15, col::WithItems, QStringLiteral("Y"));
        g.SetRow(15);
        g.SetCol(col::Quantity);
        desktop.boxes.shown.clear();
        g.OrdinaryMove();
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Data entry is limited to 15 items only.");
        EXPECT_EQ(g.Row(), 15);
        EXPECT_EQ(g.Col(), col::Amount);
        EXPECT_FALSE(g.editor()->isVisible());
        EXPECT_TRUE(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->isEnabled());
    });
}

TEST_F(EntryTest, ButtonsSixteenAndSeventeenOpenTheSalaryDeductionAndReloadNothing)
{
    // The command registry outlives a single test, so it is emptied before the ledger's commands
    // are registered for the buttons pressed below.
    app::commands::clear();
    ledger::registerCommands();
    const auto a = admission();
    for (const auto& [button_, formType] : {std::pair{16, "Salary Deduction Cancellation"}, std::pair{17, "Salary Deduction Entry"}}) {
        // Both values are copied out while the dialog is open and compared after it has closed. If
        // the dialog did not open at all they stay empty and the comparisons fail.
        QString type, shownId;
        openLedger(a, [&](ledger::frmPatientsLedger& l) {
            desktop.windows.whileModal(QStringLiteral("frmSalaryDeductionEntry"), [&](QWidget& w) {
                auto& f = static_cast<ledger::frmSalaryDeductionEntry&>(w);
                type = f.FormType;
                shownId = f.control<QLineEdit>(QStringLiteral("txtIDNum"))->text();
                recorder->clear();
            });
            button(l, button_)->click();
        });
        EXPECT_EQ(type, QLatin1String(formType));
        EXPECT_EQ(shownId, a.first);
        ui::discardForms();
    }
}

// ---- the procedures -----------------------------------------------------------------------------

TEST_F(PostingTest, ProceduresRefuseWhatTheyCannotStand)
{
    db::Connection& c = db.connection();
    const auto a = admission();
    const QString other = account(QStringLiteral("V.IDNum <> '%1'").arg(a.first)).first;
    // A real line, but of another admission. The procedure therefore has to compare the line's
    // owner with the admission it was given; checking that the line exists would not be enough.
    const QString line = scalarText(QStringLiteral("Select max(LineID) From Billing..tbVelkTransactions Where IDNum = '%1'").arg(other));
    const QString doctor = scalarText(QStringLiteral("Select min(DoctorID) From Billing..DoctorsLoyaltyTrans"));
    const char* const refused[] = {
        "Billing..spVelk_SaveSpecialProcedureSpecification '%1','','TEXT','OR',1,'%2'",  // a line of another admission
        "Billing..spVelk_SaveSpecialProcedureSpecification '%1','NONE','TEXT','OR',1,''", // no line by reference and code
        "BILLING..spDoctors_LoyaltyRedeem '%3', '%1', 'I', '', '', 99999999.00, 0.00",   // more than he holds
        "BILLING..spDoctors_LoyaltyRedeem '%3', '%1', 'I', '', '', 0.00, 0.00",          // nothing
        "BILLING..sp_VELK_SaveSalaryDeduction '', 'I', '%1', '', '', 'SD', '', '1', '5', 'DEMO', '', 'C', ''", // no date
        "BILLING..sp_VELK_SaveSalaryDeduction '03/01/2024', 'I', '%1', '', '', '', '', '1', '5', 'DEMO', '', 'C', ''", // no code
    };
    // The statements go straight to the connection, past the windows and their own checks, so each
    // refusal has to come from the procedure itself and arrive as a db::Error.
    for (const char* statement : refused)
        EXPECT_THROW(c.execute(QString::fromLatin1(statement).arg(a.first, line, doctor)), db::Error) << statement;

    // Without a request number the admission's latest line of that reference and code is taken.
    c.execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I','%1','%2','SP-1','OR','','1','10','DEMO','','D','','','','','','','',''").arg(a.first, a.second));
    // Same admission, reference and code as the line above; only the amount differs, 20 against
    // 10. Reference and code alone leave two candidates, and the amount shows afterwards which of
    // them got the specification.
    c.execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I','%1','%2','SP-1','OR','','1','20','DEMO','','D','','','','','','','',''").arg(a.first, a.second));
    c.execute(QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification '%1','SP-1','FIRST','OR',20,''").arg(a.first));
    c.execute(QStringLiteral("Billing..spVelk_SaveSpecialProcedureSpecification '%1','SP-1','SECOND','OR',20,''").arg(a.first));
    EXPECT_EQ(scalarText(QStringLiteral("Select S.Specification From Billing..tbVelkSpecialProcedureSpec S Join Billing..tbVelkTransactions T "
                                        "On T.LineID = S.LineID Where T.IDNum = '%1' and T.RefNum = 'SP-1' and T.Amount = 20").arg(a.first)),
              "SECOND");
    // Two saves for the same line leave one row: the second replaced the text FIRST instead of
    // adding a row beside it.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkSpecialProcedureSpec"), QStringLiteral("RefNum = 'SP-1'")), 1);
    // The search names each line by its LineID, in the Part's column order.
    const db::Recordset rs = c.open(posting::searchSpecialProceduresStatement(a.first));
    // The position matters as well as the names, because the window addresses its list by column
    // number, for example 7 for the specification.
    EXPECT_EQ(rs.fieldNames(), (QStringList{"RevenueID", "RefNum", "Amount", "UserID", "Quantity", "RevenueName", "TransDate",
                                            "Specification", "RequestNum"}));
    // The loyalty bill is a number, never NULL, also for an account without lines.
    const db::Recordset bill = c.open(posting::loyaltyBillStatement(QStringLiteral("999999")));
    // There has to be a row even for an account without lines. An empty result would leave the
    // dialog's check of the open bill without a number to compare.
    ASSERT_FALSE(bill.eof());
    EXPECT_FALSE(bill.field(QStringLiteral("Services")).isNull());
}

} // namespace
