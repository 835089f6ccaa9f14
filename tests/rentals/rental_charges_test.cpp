// The charge windows: grid rows become lines in the order and with the texts the server
// expects, the electric bill follows rate and consumption, and a save that fails part-way
// leaves nothing behind and the grids as they were.
#include "rental_fixture.h"
#include "rentals/ktv_rentals_window.h"
#include "rentals/rental_lines.h"
#include "rentals/rentals_window.h"
#include "controls/ctl_grid.h"
#include "controls/date_picker.h"
#include "platform/db/connection.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "support/qt_print.h"

namespace {

using namespace rentaltest;
using rentals::ChargesRow;

// The text must parse as an amount, since the result is dereferenced without a test; use it for
// literals only.
db::Currency money(const char* text) { return *db::Currency::parse(QString::fromUtf8(text)); }

TEST(RentalLines, GridRowsBecomeLinesInOrderWithZerosAndEmptyRowsSkipped)
{
    // The charge date of each line is the end of the period, sent as mm/dd/yyyy.
    const QDate to(2031, 5, 31);
    // After the four identifying texts come light bill, watts, miscellaneous and balance. Row one
    // has every amount and yields three lines. ZAMORA has watts 50 but no light bill, so only the
    // 75.25 goes. NOBODY has identifiers but only zeros and yields none.
    std::vector<ChargesRow> charges{
        {"9901531R", "O'NEIL, RITA ", "09901B", "09901R", money("1168.5"), money("123"), money("250"), money("-40")},
        {"", "", "", "", money("99"), money("9"), money("9"), money("9")}, // the row Enter appended
        {"9902531R", "ZAMORA, PIO L", "09902B", "09902R", money("0"), money("50"), money("75.25"), money("0")},
        {"9903531R", "NOBODY", "09903B", "09903R", money("0"), money("0"), money("0"), money("0")},
    };
    // Within a row the order is '13', 'MC', 'BB', and the hospital number goes before the ID
    // number although the row holds them the other way round. Only zero is skipped: the negative
    // balance of -40 is sent as it is. The apostrophe is doubled for the SQL literal, the name's
    // trailing blank is kept, and watts follow the amount on the '13' line alone.
    EXPECT_EQ(rentals::assessStatements(charges, to, txt("DEMO")),
              (QStringList{
                  "BILLING..sp_Velk_SaveBill '09901R', '09901B' , 'O''NEIL, RITA ', '9901531R', '13' , '05/31/2031', 'DEMO', 1168.5, 123",
                  "BILLING..sp_Velk_SaveBill '09901R', '09901B' , 'O''NEIL, RITA ', '9901531R', 'MC' , '05/31/2031', 'DEMO', 250",
                  "BILLING..sp_Velk_SaveBill '09901R', '09901B' , 'O''NEIL, RITA ', '9901531R', 'BB' , '05/31/2031', 'DEMO', -40",
                  "BILLING..sp_Velk_SaveBill '09902R', '09902B' , 'ZAMORA, PIO L', '9902531R', 'MC' , '05/31/2031', 'DEMO', 75.25",
              }));

    std::vector<rentals::BalancesRow> balances{
        {"9901431R", "O'NEIL", "09901B", "09901R", money("9000"), money("950"), money("12.5")},
        {"9902431R", "ZAMORA", "09902B", "09902R", money("8000"), money("0"), money("0")},
    };
    // The rental balance comes first among the row's amounts but goes last, as '28', after '13'
    // and 'MC'. ZAMORA's zeros leave just the 8000. No watts are sent here, not even on the '13'
    // line.
    EXPECT_EQ(rentals::reAssessStatements(balances, to, txt("DEMO")),
              (QStringList{
                  "BILLING..sp_Velk_SaveReAssessBill '09901R', '09901B' , 'O''NEIL', '9901431R', '13' , '05/31/2031', 'DEMO', 950",
                  "BILLING..sp_Velk_SaveReAssessBill '09901R', '09901B' , 'O''NEIL', '9901431R', 'MC' , '05/31/2031', 'DEMO', 12.5",
                  "BILLING..sp_Velk_SaveReAssessBill '09901R', '09901B' , 'O''NEIL', '9901431R', '28' , '05/31/2031', 'DEMO', 9000",
                  "BILLING..sp_Velk_SaveReAssessBill '09902R', '09902B' , 'ZAMORA', '9902431R', '28' , '05/31/2031', 'DEMO', 8000",
              }));

    // At KTV a light bill without watts still goes (with 0), watts without a bill do not.
    std::vector<rentals::KTVChargesRow> ktv{
        {"9901531R", "O'NEIL", "09901B", "09901R", money("1500"), money("0"), money("300")},
        {"9902531R", "ZAMORA", "09902B", "09902R", money("0"), money("80"), money("0")},
    };
    // The third amount goes as 'MH', through the same procedure as the light bill but without a
    // watts argument.
    EXPECT_EQ(rentals::ktvAssessStatements(ktv, to, txt("DEMO")),
              (QStringList{
                  "BILLING..sp_Velk_SaveLightBill '09901R', '09901B' , 'O''NEIL', '9901531R', '13' , '05/31/2031', 'DEMO', 1500, 0",
                  "BILLING..sp_Velk_SaveLightBill '09901R', '09901B' , 'O''NEIL', '9901531R', 'MH' , '05/31/2031', 'DEMO', 300",
              }));
}

TEST(RentalLines, TheLightBillIsRateTimesWattsToTheCentavo)
{
    // The last two cases show the rate being taken to the centavo before it is multiplied: 0.333
    // counts as 0.33, and times 3 gives 0.99, not 1.00; 12.125 counts as 12.13, and times 10 gives
    // 121.3, not 121.25.
    const struct {
        const char *rate, *watts, *light;
    } cases[] = {{"9.50", "123.00", "1168.5"}, {"9.5", "0", "0"}, {"0.333", "3", "0.99"}, {"12.125", "10", "121.3"}};
    for (const auto& c : cases)
        EXPECT_EQ(rentals::lightBill(money(c.rate), money(c.watts)).plain(), QLatin1String(c.light)) << c.rate << " x " << c.watts;
}

// Drives the real window through its grids and buttons against the test database. A script whose
// window is still loaded at its end has to unload it itself; a successful Assess has already done
// so.
class RentalsWindowTest : public RentalFixture {
protected:
    // Opens the window as its menu item does and runs `script` while it is shown, the range
    // set to May 2031.
    void withWindow(const std::function<void(rentals::frmRentals&)>& script)
    {
        // Guards against a window that never opens: the script's checks would then be skipped and
        // the test would pass without having tested anything.
        bool ran = false;
        // The script has to be registered before OpenRentals is called, because it must have run
        // by the time that call returns. Index 0 of dtpPeriod is the from-date, index 1 the
        // to-date.
        desktop.windows.whileModal(QStringLiteral("frmRentals"), [&](QWidget& w) {
            auto& f = static_cast<rentals::frmRentals&>(w);
            for (int i = 0; i < 2; ++i)
                f.control<controls::DatePicker>(QStringLiteral("dtpPeriod"), i)->setDate(QDate(2031, 5, i == 0 ? 1 : 31));
            script(f);
            ran = true;
        });
        rentals::OpenRentals();
        EXPECT_TRUE(ran);
    }
    ctlGrid* charges(rentals::frmRentals& f) { return f.control<ctlGrid>(QStringLiteral("grdCharges")); }
    ctlGrid* balances(rentals::frmRentals& f) { return f.control<ctlGrid>(QStringLiteral("grdBalances")); }
    // Types `text` into a cell of the grid and completes the entry with Enter.
    void type(ctlGrid* g, int row, int col, const char* text)
    {
        // The cell must be current before ShowEntry, as the entry field opens on it. Going through
        // the field matters: SetText changes a cell without completing an entry, so nothing is
        // recomputed.
        g->SetRow(row);
        g->SetCol(col);
        g->setFocus();
        g->ShowEntry();
        auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        // A failed ASSERT leaves only this helper; the calling script carries on with the cell
        // unchanged.
        ASSERT_NE(entry, nullptr);
        entry->setText(txt(text));
        QTest::keyClick(entry, Qt::Key_Return);
    }
};

TEST_F(RentalsWindowTest, GenerateShowsTheMonthAndTheLightFollowsRateAndWattsUntilAssessSendsIt)
{
    assessMonth("05/02/2031");
    withWindow([&](rentals::frmRentals& f) {
        f.cmdGenerate_Click();
        ctlGrid* g = charges(f);
        // Row 0 is the header, so two doctors make three rows.
        ASSERT_EQ(g->Rows(), 3);
        EXPECT_EQ(g->GetText(1, 1), "9901531R");
        EXPECT_EQ(g->GetText(1, 2), "O'NEIL, RITA ");
        EXPECT_EQ(g->GetText(1, 3), "10,000.00");
        EXPECT_EQ(g->GetText(1, 8), "9.50");
        EXPECT_EQ(g->GetText(1, 14), "09901R");
        EXPECT_EQ(g->GetText(2, 1), "9902531R");

        // Column 8 holds the rate, 9 the watts and 10 the light bill: 9.50 times 123 gives
        // 1,168.50.
        type(g, 1, 9, "123");
        EXPECT_EQ(g->GetText(1, 10), "1,168.50");
        // Any completed entry recomputes the row, "Misc." too; a text that is no number counts 0.
        g->SetText(2, 10, txt("777.00"));
        // The 777.00 set directly stays until this entry completes; the row's light is then worked
        // out again from zero watts and becomes 0.00.
        type(g, 2, 11, "45.5");
        EXPECT_EQ(g->GetText(2, 10), "0.00");
        type(g, 2, 9, ".");
        EXPECT_EQ(g->GetText(2, 10), "0.00");

        // Drops the statements that loaded the lists, so that sent() holds only those of the save.
        recorder->clear();
        f.fltAssess_Click();
        // The rental shown in column 3 is not sent: its '28' and 'WT' lines come from the batch
        // alone. The second doctor has no '13' line because the light bill ended at zero.
        EXPECT_EQ(sent(),
                  (QStringList{
                      "BILLING..sp_Velk_SaveBill '09901R', '09901B' , 'O''NEIL, RITA ', '9901531R', '13' , '05/31/2031', 'DEMO', 1168.5, 123",
                      // The month's other charges as the batch charged them: sent again, they replace themselves.
                      "BILLING..sp_Velk_SaveBill '09901R', '09901B' , 'O''NEIL, RITA ', '9901531R', 'MC' , '05/31/2031', 'DEMO', 1000",
                      "BILLING..sp_Velk_SaveBill '09902R', '09902B' , 'ZAMORA, PIO L', '9902531R', 'MC' , '05/31/2031', 'DEMO', 45.5",
                  }));
        EXPECT_EQ(desktop.boxes.texts().last(), "Data was successfully saved.");
        EXPECT_FALSE(f.isLoaded());
    });
    EXPECT_EQ(lines("9901531R"), (QStringList{"28 10000", "WT 1000", "MC 1000", "13 1168.5 x123"}));
    EXPECT_EQ(lines("9902531R"), (QStringList{"28 8000", "MC 45.5"}));
}

// "Saved" means lines were written: Assess of the list as loaded (after the batch, and after a
// typed light bill was saved) writes nothing and says so, keeping the window open.
TEST_F(RentalsWindowTest, AssessOfTheListAsLoadedSaysNothingWasChanged)
{
    assessMonth("05/02/2031");
    // Each call opens the window afresh, so the list shows what the previous call left in the
    // database. An empty `light` leaves the grid as loaded.
    const auto assess = [&](const char* light, const char* message) {
        withWindow([&](rentals::frmRentals& f) {
            f.cmdGenerate_Click();
            if (*light)
                type(charges(f), 1, 9, light);
            // Cleared so that the comparison below also proves that Assess shows exactly one
            // message.
            desktop.boxes.shown.clear();
            f.fltAssess_Click();
            EXPECT_EQ(desktop.boxes.texts(), QStringList{txt(message)}) << light;
            EXPECT_EQ(f.isLoaded(), QLatin1String(message) != QLatin1String("Data was successfully saved.")) << light;
            if (f.isLoaded())
                f.unload();
        });
    };
    const char* const nothing = "Nothing was changed: every line of the list already stands as shown.";
    const QStringList batch = lines("9901531R");
    assess("", nothing);
    EXPECT_EQ(lines("9901531R"), batch);
    assess("123", "Data was successfully saved.");
    const QStringList typed = lines("9901531R");
    EXPECT_EQ(typed, (QStringList{"28 10000", "WT 1000", "MC 1000", "13 1168.5 x123"}));
    assess("", nothing);
    EXPECT_EQ(lines("9901531R"), typed);
}

TEST_F(RentalsWindowTest, AFailingLineRollsTheWholeSaveBackAndKeepsTheGrids)
{
    assessMonth("05/02/2031");
    // The three typed values make three lines: light 9.50 x 100 = 950, then 20 and 30 as 'MC'.
    // Each of them fails in turn, so with failAt 3 two lines have already gone and must be undone.
    for (int failAt = 1; failAt <= 3; ++failAt) {
        SCOPED_TRACE(failAt);
        withWindow([&](rentals::frmRentals& f) {
            f.cmdGenerate_Click();
            ctlGrid* g = charges(f);
            type(g, 1, 9, "100");
            type(g, 1, 11, "20");
            type(g, 2, 11, "30");
            // Counting restarts here; otherwise the statements that loaded the lists would use up
            // the count before the save began.
            conn->sent = 0;
            conn->failAt = failAt;
            f.fltAssess_Click();
            // Switched off at once, so that neither the checks nor the next round's loading meets
            // the failure.
            conn->failAt = 0;
            EXPECT_FALSE(conn->inTransaction());
            EXPECT_TRUE(f.isLoaded());
            // The typed entries survive, so the clerk can press Assess again without retyping.
            EXPECT_EQ(g->GetText(1, 10), "950.00");
            EXPECT_TRUE(desktop.boxes.texts().last().contains(txt("failed on purpose")))
                << desktop.boxes.texts().last().toStdString();
            f.unload();
        });
        // The 1000 charged by the batch is still there: the 20 that would have replaced it was
        // rolled back.
        EXPECT_EQ(lines("9901531R"), (QStringList{"28 10000", "WT 1000", "MC 1000"}));
        EXPECT_EQ(lines("9902531R"), (QStringList{"28 8000"}));
    }
}

TEST_F(RentalsWindowTest, ReAssessPostsWhatPartialPaymentsLeftAndReloadsTheBalances)
{
    assessMonth("04/02/2031");
    // Only April's other charges are paid. The rental of 10,000 less its withholding of 1,000
    // stays open, which is the 9,000.00 in column 9.
    run("Update Billing..tbCashassessment Set ORNumber = 'OR-55', RecordStatus = '1' Where RefNum = '9901431R' And RevenueID = 'MC'");
    withWindow([&](rentals::frmRentals& f) {
        f.cmdGenerate_Click();
        ctlGrid* b = balances(f);
        ASSERT_EQ(b->Rows(), 2);
        EXPECT_EQ(b->GetText(1, 1), "9901431R");
        EXPECT_EQ(b->GetText(1, 4), "OR-55");
        EXPECT_EQ(b->GetText(1, 9), "9,000.00");
        // The balances follow the from-date alone.
        f.control<controls::DatePicker>(QStringLiteral("dtpPeriod"), 1)->setDate(QDate(2031, 6, 30));
        f.cmdGenerate_Click();
        EXPECT_EQ(b->GetText(1, 1), "9901431R");

        recorder->clear();
        f.fltReAssess_Click();
        // The new line carries the to-date, now June 30, while the reload asks by the from-date.
        // Only '28' goes, as no light bill or other charge is open.
        EXPECT_EQ(sent(), (QStringList{"BILLING..sp_Velk_SaveReAssessBill '09901R', '09901B' , 'O''NEIL, RITA ', '9901431R', "
                                       "'28' , '06/30/2031', 'DEMO', 9000",
                                       "BILLING..sp_VELK_LoadReAssessBalance '05/01/2031'"}));
        // Unlike a successful Assess, this leaves the window open, with the balances reloaded.
        EXPECT_TRUE(f.isLoaded());
        // An empty list still has two rows, the header and one blank row, so the count alone
        // doesn't tell it from a list of one.
        EXPECT_EQ(b->Rows(), 2);
        EXPECT_EQ(b->GetText(1, 1), "");
        f.unload();
    });
    // The old rental and withholding are marked as carried and the net 9000 stands in their place,
    // so the debt is not counted twice. The paid line keeps its receipt.
    EXPECT_EQ(lines("9901431R"), (QStringList{"28 10000 CARRIED", "WT 1000 CARRIED", "MC 1000 OR-55", "28 9000"}));
}

TEST_F(RentalsWindowTest, AShorterListLeavesNoRowOfTheLongerOne)
{
    assessMonth("05/02/2031");
    withWindow([&](rentals::frmRentals& f) {
        f.cmdGenerate_Click();
        ASSERT_EQ(charges(f)->Rows(), 3);
        // The to-date stays at May 31, so the range now runs backwards and no line falls in it.
        f.control<controls::DatePicker>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2031, 7, 1));
        f.cmdGenerate_Click();
        EXPECT_EQ(charges(f)->Rows(), 2);
        EXPECT_EQ(charges(f)->GetText(1, 1), "");
        // An empty list saves nothing, says so and stays open for another range.
        recorder->clear();
        f.fltAssess_Click();
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_EQ(desktop.boxes.texts().last(), "Nothing was saved: no row of the list has an amount to charge.");
        EXPECT_TRUE(f.isLoaded());
        f.unload();
    });
}

TEST_F(RentalFixture, TheKTVWindowOnAnEmptyListSaysItSavedNothing)
{
    // This window is loaded directly, not through a modal run, so the test sets the dates after
    // load() and unloads the form itself.
    auto& f = ui::form<rentals::frmKTVRentals>();
    f.load();
    for (int i = 0; i < 2; ++i)
        f.control<controls::DatePicker>(QStringLiteral("dtpPeriod"), i)->setDate(QDate(2031, 9, i == 0 ? 1 : 30));
    f.cmdGenerate_Click();
    recorder->clear();
    f.fltAssess_Click();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(desktop.boxes.texts().last(), "Nothing was saved: no row of the list has an amount to charge.");
    EXPECT_TRUE(f.isLoaded());
    f.unload();
}

TEST_F(RentalFixture, TheKTVWindowSendsTheTypedBillAndGoodwillAndCountsOtherTextsAsZero)
{
    assessMonth("05/02/2031");
    auto& f = ui::form<rentals::frmKTVRentals>();
    f.load();
    for (int i = 0; i < 2; ++i)
        f.control<controls::DatePicker>(QStringLiteral("dtpPeriod"), i)->setDate(QDate(2031, 5, i == 0 ? 1 : 31));
    f.cmdGenerate_Click();
    ctlGrid* g = f.control<ctlGrid>(QStringLiteral("grdCharges"));
    ASSERT_EQ(g->Rows(), 3);
    // Columns 13 and 14 supply the first two arguments of each statement, hospital number and then
    // ID number.
    EXPECT_EQ(g->GetText(1, 13), "09901R");
    EXPECT_EQ(g->GetText(1, 14), "09901B");
    // Column 11 is the light bill, 12 the watts and 15 the goodwill. The thousands comma is
    // accepted, giving 1500, while "+" counts as 0 watts and does not hold the bill back.
    g->SetText(1, 11, txt("1,500.00"));
    g->SetText(1, 12, txt("+"));
    g->SetText(1, 15, txt("250.00"));
    // Both texts of the second doctor count as zero, so no statement names 9902531R.
    g->SetText(2, 11, txt("."));
    g->SetText(2, 15, txt(""));
    recorder->clear();
    f.fltAssess_Click();
    EXPECT_EQ(sent(),
              (QStringList{
                  "BILLING..sp_Velk_SaveLightBill '09901R', '09901B' , 'O''NEIL, RITA ', '9901531R', '13' , '05/31/2031', 'DEMO', 1500, 0",
                  "BILLING..sp_Velk_SaveLightBill '09901R', '09901B' , 'O''NEIL, RITA ', '9901531R', 'MH' , '05/31/2031', 'DEMO', 250",
              }));
    EXPECT_FALSE(f.isLoaded());
}

} // namespace
