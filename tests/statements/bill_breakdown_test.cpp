/*
 * Checks how bill lines become breakdown rows, first in the server's load procedures and then in
 * the three windows built on them. The procedure tests compare whole recordsets as text; the
 * window tests open a modal window through the fixture's open(), drive its grids and read the
 * cells and total boxes back. Grid row 0 is the header, so data begins at row 1. What each test
 * expects follows from the fixture's charges for admission 399201, while 399202 starts with no
 * charges. Window scripts here end with option 1, which cancels, so what they type is not saved.
 */
#include "breakdown_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include <QLineEdit>
#include <QPushButton>

using namespace breakdowntest;
using statements::frmSOABreakDown;
using statements::frmSOABreakDownPartition;
using statements::frmSOABreakDownPartitionVer2;
using statements::frmSOABreakdownPerItem;

namespace {

// Turns a recordset into one string per row, the named columns joined by '|', so that a whole load
// can be compared in a single expectation that also covers row count and order. A database null
// reads "null", which keeps it apart from an empty text; padding is trimmed off other values.
QStringList rowsOf(db::Recordset rs, const QStringList& columns)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList r;
        for (const QString& c : columns)
            r << (rs[c].isNull() ? QStringLiteral("null") : rs[c].text().trimmed());
        out << r.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

TEST_F(BreakdownTest, TheLoadsGroupAndSpreadTheLines)
{
    // The payment of 500 must show up in none of these rows. The LB share of 300 is stored for the
    // code without an item, so the by-group load returns it while the per-item load gives 0 for
    // both L1 and L2. The spread follows the amounts: L1 has 600 of 1,000 and so gets 60 of the
    // 100 discount and 120 of the 200 PHIC.
    db::Connection& c = db.connection();
    // Room and board (group 1) first; the laboratory's group opens with its PHIC record.
    EXPECT_EQ(rowsOf(c.open(QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns '399201'")),
                     {"MedicareType", "TransType", "PHIC", "RevenueID", "Amount", "Discount", "hmo", "hmo2"}),
              (QStringList{"1|0|0|RB|2000|100|0|0", "3|1|200||0|0|0|0", "3|0|200|LB|1000|100|300|0"}));
    // Per item, the code's discount and PHIC spread over its items and summing to them.
    EXPECT_EQ(rowsOf(c.open(QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns_PerItem '399201'")),
                     {"RevenueID", "ItemID", "Amount", "Discount", "PHIC", "hmo"}),
              (QStringList{"RB||2000|100|0|0", "LB|L1|600|60|120|0", "LB|L2|400|40|80|0"}));
    // A fee comes back as one row per doctor, with the payment, discount and PHIC lines already
    // gathered into columns beside the gross 1,000.
    EXPECT_EQ(rowsOf(c.open(QStringLiteral("Billing..sp_BILLING_LoadProfessionalFees '399201'")),
                     {"RevenueID", "ItemID", "Amount", "Payment", "Discount", "PHIC", "hmo", "hmo2", "DrCr"}),
              QStringList{QStringLiteral("MD|%1|1000|50|100|200|300|0|P").arg(doctorA)});
    // An admission without lines gives an empty recordset, not a row of zeros.
    EXPECT_TRUE(c.open(QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns '399202'")).eof());
}

// A code's discount and PHIC are spread over its items in whole centavos, each part no more than
// its exact share, the largest item taking what is left: rounded to the nearest centavo instead,
// three parts of 0.05 would give 0.02 each and leave the largest item a credit of a centavo.
TEST_F(BreakdownTest, TheSpreadLeavesTheLargestItemWhatIsLeft)
{
    // The three LB items total 300.01. Of the 0.05 discount L1's exact share is about 0.0167, cut
    // to 0.01; L2 gets the same, and L3, the largest by a centavo, takes 0.05 - 0.02 = 0.03. Of
    // the 100 PHIC the first two get 33.33 and L3 gets 33.34. The negative discount on RB shows
    // that a sole item takes the whole sum with its sign kept.
    const struct {
        const char *code, *item, *side, *amount, *phic;
    } lines[] = {{"LB", "L1", "D", "100", ""},  {"LB", "L2", "D", "100", ""},  {"LB", "L3", "D", "100.01", ""},
                 {"DS", "LB", "C", "0.05", ""}, {"MC", "LB", "C", "100", ""}, {"RB", "", "D", "300", ""},
                 {"DS", "RB", "C", "-0.05", ""}};
    for (const auto& l : lines)
        server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, "
                              "DrCr, AccountNum, TransDate) values ('I', '399202', '%1', '%2', '%3', %4, '%5', 'H003', "
                              "'2026-02-05 12:00:00')")
                   .arg(hospNum, QLatin1String(l.code), QLatin1String(l.item), QLatin1String(l.amount), QLatin1String(l.side)));
    EXPECT_EQ(rowsOf(db.connection().open(QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns_PerItem '399202'")),
                     {"RevenueID", "ItemID", "Amount", "Discount", "PHIC"}),
              (QStringList{"LB|L1|100|0.01|33.33", "LB|L2|100|0.01|33.33", "LB|L3|100.01|0.03|33.34", "RB||300|-0.05|0"}));
}

// Exercises the share procedures directly on the empty admission 399202, so that the rows counted
// at the end can come from nowhere but these calls.
TEST_F(BreakdownTest, TheShareStore)
{
    db::Connection& c = db.connection();
    // An empty amount counts 0; a text that is no number is refused and nothing is kept.
    c.execute(QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed '399202','LB','L1','CBC','600.00','','250.00','350.00','0.00','D','C','0',''"));
    c.execute(QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed '399202','LB','L2','XRAY','400.00','0.00','100.50','299.50','0.00','D','C','0',''"));
    c.execute(QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed '399202','MD','D1','DR. A','900','0','400','500','0','P','F','0'"));
    EXPECT_THROW(c.execute(QStringLiteral("BILLING..sp_BILLING_SaveHMO '399202','MD','D1','DR. A','900','0','abc','0','0','P','F','0'")),
                 db::Error);
    // Folds the detailed rows into the by-group table. L1 and L2 become one LB row without an
    // item: charges 600 + 400 = 1,000, shares 250 + 100.50 = 350.50, excess 350 + 299.50 = 649.50.
    // The fee keeps its doctor as the item, so that two doctors' fees would not merge.
    c.execute(QStringLiteral("Billing..sp_BILLING_SaveHMO_Summary '399202'"));
    // A row kept from the refused call would appear here as a second MD row.
    EXPECT_EQ(rowsOf(c.open(QStringLiteral("select RevenueID, ItemID, ChargeAmount, Amount, Excess, DrCr from Billing..tbBillHMOCharges "
                                           "where IDNum = '399202' order by RevenueID")),
                     {"RevenueID", "ItemID", "ChargeAmount", "Amount", "Excess", "DrCr"}),
              (QStringList{"LB||1000|350.5|649.5|D", "MD|D1|900|400|500|P"}));
    // The two-HMO slots come back as the window reads them.
    c.execute(QStringLiteral("BILLING..sp_BILLING_SaveHMO '399202','RB','','RB','1.00','0','0','0','0','D','C','0','1','0.50','H003','H001',100,50.5"));
    // Reads the row through the query the two-HMO window itself uses. One row is expected although
    // LB and MD rows are still stored, since those were saved without a secondary account.
    EXPECT_EQ(rowsOf(c.open(statements::BreakdownSave::storedSplitQuery(statements::breakdownVariant(statements::BreakdownKind::Ver2),
                                                                        QStringLiteral("399202"))),
                     {"SecondaryAccount", "PrimaryInCost", "SecondaryInCost"}),
              QStringList{"H001|100|50.5"});
    // The by-group and the per-item shares live in two tables, so both clears are run before both
    // tables are counted.
    c.execute(QStringLiteral("Billing..sp_BILLING_ClearPxHMO '399202'"));
    c.execute(QStringLiteral("Billing..sp_BILLING_ClearPxHMO_PerItem '399202'"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Billing..tbBillHMOCharges where IDNum = '399202'")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Billing..tbBillHMOChargesDetailed where IDNum = '399202'")).toInt(), 0);
}

// Follows the by-group window from load through typed shares to the cells that take no entry. In
// the hospital grid column 2 is the amount, 4 the PHIC, 5 the HMO's share and 6 the excess; the
// fee grid has its share in column 6 and its excess in column 7.
TEST_F(BreakdownTest, PartitionLoadsGroupsSubtotalsAndTotals)
{
    open<frmSOABreakDownPartition>([&](frmSOABreakDownPartition& f) {
        ctlGrid* h = f.grdHospCharges;
        // group 1, RB, group 3 (holding its PHIC), LB, the spare row
        ASSERT_EQ(h->Rows(), 6);
        EXPECT_EQ(h->GetText(1, 1), "ROOM AND BOARD");
        EXPECT_EQ(h->GetText(2, 1), ">>ROOM AND BOARD");
        EXPECT_EQ(h->GetText(2, 4), "") << "no PHIC shows empty";
        // 2,000 less the discount of 100; no PHIC and no share are stored for room and board.
        EXPECT_EQ(h->GetText(2, 6), "1900.00");
        EXPECT_EQ(h->GetText(3, 1), "LAB/X-RAY/OTHERS");
        EXPECT_EQ(h->GetText(3, 4), "200.00");
        EXPECT_EQ(h->GetText(4, 6), "400.00") << "1,000 - 100 - 200 - 300";
        EXPECT_EQ(h->GetText(5, 0) + h->GetText(5, 1), "");
        // The group rows' subtotals.
        EXPECT_EQ(h->GetText(3, 2), "1,000.00");
        EXPECT_EQ(h->GetText(3, 5), "300.00");
        EXPECT_EQ(h->GetText(3, 6), "400.00");
        EXPECT_EQ(f.grdProfFee->GetText(1, 7), "350.00") << "1,000 - 50 - 100 - 200 - 300";
        // The balance from the billing component less the primary's shares.
        EXPECT_EQ(f.txtPrimaryHB->text(), "300.00");
        EXPECT_EQ(f.txtPrimaryPF->text(), "300.00");
        EXPECT_EQ(f.txtHMOAmount->text(), "600.00");
        const db::Currency hb = billing.HospitalBill(QStringLiteral("399201"));
        // Currency is compared as a whole number of ten-thousandths, which avoids floating point:
        // 3,000,000 is the primary's hospital share of 300.00.
        EXPECT_EQ(ModAR::ToCurrency(f.txtSecondaryHB->text()).tenThousandths(), hb.tenThousandths() - 3000000);
        EXPECT_FALSE(f.chkMultipleCompany->isChecked());

        // 1500 typed into room and board's share: 1,500.00, excess 400.00, totals up by 1,500.
        const db::Currency excessBefore = ModAR::ToCurrency(f.txtExcess->text());
        // The row's excess falls from 1,900 to 400. The hospital total becomes 1,500 + 300 =
        // 1,800, and with the untouched fee share of 300 the HMO amount is 2,100.
        enter(f, true, 2, 5, QStringLiteral("1,500.00"));
        EXPECT_EQ(h->GetText(2, 6), "400.00");
        EXPECT_EQ(f.txtPrimaryHB->text(), "1,800.00");
        EXPECT_EQ(f.txtHMOAmount->text(), "2,100.00");
        // 1,500.00 in ten-thousandths is 15,000,000. The overall excess must drop by just the
        // amount typed.
        EXPECT_EQ(ModAR::ToCurrency(f.txtExcess->text()).tenThousandths(), excessBefore.tenThousandths() - 15000000);
        EXPECT_EQ(h->GetText(1, 5), "0.00") << "group rows keep their load-time subtotals";
        // A fee typed with a separator reads whole in the row and in the totals alike.
        enter(f, false, 1, 6, QStringLiteral("1,500"));
        // 1,000 - 50 - 100 - 200 leaves 650 to be shared, and 650 - 1,500 = -850. The excess is
        // not held at zero.
        EXPECT_EQ(f.grdProfFee->GetText(1, 7), "-850.00") << "a share above the line leaves a negative excess";
        EXPECT_EQ(f.txtPrimaryPF->text(), "1,500.00");
        // Letters read as 0.
        enter(f, false, 1, 6, QStringLiteral("abc"));
        EXPECT_EQ(f.txtPrimaryPF->text(), "0.00");
        // Group rows and the spare row take no entry.
        for (int row : {1, 3, 5}) {
            // The flag is reset on each pass so that a cancel from the row before cannot satisfy
            // the check. Rows 1 and 3 are group rows and 5 is the spare row.
            bool cancel = false;
            h->SetRow(row);
            f.grdHospCharges_EnterCell(&cancel);
            EXPECT_TRUE(cancel) << row;
        }
        // The counterpart of the loop above: a charge row must leave the flag alone, or the checks
        // there would also pass in a grid that refused every cell.
        bool cancel = false;
        h->SetRow(2);
        f.grdHospCharges_EnterCell(&cancel);
        EXPECT_FALSE(cancel);
        f.optOptions_Click(1);
    });
}

TEST_F(BreakdownTest, PerItemAndVer2Load)
{
    open<frmSOABreakdownPerItem>([&](frmSOABreakdownPerItem& f) {
        ctlGrid* h = f.grdHospCharges;
        // The per-item window has no group rows, so the header, RB, L1, L2 and the spare row make
        // five.
        ASSERT_EQ(h->Rows(), 5) << "three items and the spare row";
        EXPECT_EQ(h->GetText(1, 1), "ROOM AND BOARD");
        EXPECT_EQ(h->GetText(1, 6), "0.00") << "the per-line window shows a zero PHIC";
        EXPECT_EQ(h->GetText(2, 2), "L1");
        // L1's 600 less its spread discount of 60 and PHIC of 120.
        EXPECT_EQ(h->GetText(2, 8), "420.00");
        // 1,000 - 50 - 100 - 200 = 650. The fixture's fee share of 300 sits in the by-group table
        // and so does not lower this figure.
        EXPECT_EQ(f.grdProfFee->GetText(1, 9), "650.00") << "no per-item share stored for the fee";
        EXPECT_EQ(f.txtHMOAmount->text(), "0.00");
        // A fee typed with a separator: 1,500.00 off in both places.
        enter(f, false, 1, 8, QStringLiteral("1,500"));
        EXPECT_EQ(f.grdProfFee->GetText(1, 9), "-850.00");
        EXPECT_EQ(f.txtPrimaryPF->text(), "1,500.00");
        f.optOptions_Click(1);
    });
    open<frmSOABreakDownPartitionVer2>([&](frmSOABreakDownPartitionVer2& f) {
        EXPECT_EQ(f.txtPrimaryIncremental->text(), "0");
        EXPECT_EQ(f.txtSecondIncremental->text(), "0");
        EXPECT_EQ(f.txtAccount->text(), "");
        // The second HMO's column pushes the excess one place right, from column 6 to 7. The LB
        // figure itself is the same as in the by-group window.
        EXPECT_EQ(f.grdHospCharges->GetText(4, 7), "400.00");
        const db::Currency before = ModAR::ToCurrency(f.txtTotalExcess->text());
        // Setting the text is enough to bring the totals up to date; no grid event is raised. The
        // in-costs add to the excess instead of lowering it: 100 + 50.50 raises it by 150.50, or
        // 1,505,000 ten-thousandths.
        f.txtPrimaryIncremental->setText(QStringLiteral("100"));
        f.txtSecondIncremental->setText(QStringLiteral("50.5"));
        EXPECT_EQ(f.txtTotalIncremental->text(), "150.50");
        EXPECT_EQ(ModAR::ToCurrency(f.txtTotalExcess->text()).tenThousandths(), before.tenThousandths() + 1505000);
        f.txtPrimaryIncremental->setText(QStringLiteral("1,000"));
        EXPECT_EQ(f.txtTotalIncremental->text(), "1050.50") << "a grouped in-cost reads whole";
        f.optOptions_Click(1);
    });
}

TEST_F(BreakdownTest, AnAdmissionWithoutCharges)
{
    open<frmSOABreakDownPartition>(
        [&](frmSOABreakDownPartition& f) {
            // The single row is the header.
            EXPECT_EQ(f.grdHospCharges->Rows(), 1) << "no group row, no spare row";
            EXPECT_EQ(f.grdProfFee->Rows(), 1);
            EXPECT_EQ(f.txtHMOAmount->text(), "0.00");
            // With no primary share to take off, the secondary's balance is the whole hospital
            // bill.
            EXPECT_EQ(f.txtSecondaryHB->text(), f.txtHospitalBill->text());
            f.optOptions_Click(1);
        },
        QStringLiteral("H003"), QStringLiteral("399202"));
}

TEST_F(BreakdownTest, LocksPerVariantAndPrimaryAccount)
{
    // An account is personal when it is the patient's own hospital number. That closes the share
    // column and the multiple-company box in the by-group and two-HMO windows, but not in the
    // per-item window.
    const struct {
        statements::BreakdownKind kind;
        bool personal;
        bool shareOpen, boxEnabled;
    } cases[] = {
        {statements::BreakdownKind::Partition, false, true, true},
        {statements::BreakdownKind::Partition, true, false, false},
        {statements::BreakdownKind::PerItem, true, true, true},
        {statements::BreakdownKind::Ver2, false, true, true},
        {statements::BreakdownKind::Ver2, true, false, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(statements::breakdownVariant(c.kind).formName) + (c.personal ? " personal" : " company");
        // Takes the base window type so that one check serves the three windows, with the column
        // positions read from the variant instead of being written out for each.
        auto check = [&](frmSOABreakDown& f) {
            // Typing through the grid: the share column takes the entry box only when open.
            const int col = f.variant().hospital.hmo;
            ctlGrid* h = f.grdHospCharges;
            // Row 2 is a charge row in each layout: room and board where there are group rows,
            // item L1 in the per-item window.
            h->SetRow(2);
            h->SetCol(col);
            h->ShowEntry();
            // The grid may have no entry box at all when the column is locked, so a missing box
            // counts the same as a hidden one.
            EXPECT_EQ(h->findChild<QLineEdit*>() && h->findChild<QLineEdit*>()->isVisible(), c.shareOpen) << what;
            EXPECT_EQ(f.chkMultipleCompany->isEnabled(), c.boxEnabled) << what;
            // A negative column means that the window has no second HMO.
            if (f.variant().hospital.hmo2 >= 0) {
                h->SetCol(f.variant().hospital.hmo2);
                h->ShowEntry();
                EXPECT_FALSE(h->findChild<QLineEdit*>()->isVisible()) << what << ": the second HMO waits for its account";
            }
            f.optOptions_Click(1);
        };
        const QString account = c.personal ? hospNum : QStringLiteral("H003");
        // The window class is a template argument, fixed at compile time, so the kind known at run
        // time has to be mapped to it by hand.
        switch (c.kind) {
        case statements::BreakdownKind::Partition: open<frmSOABreakDownPartition>(check, account); break;
        case statements::BreakdownKind::PerItem: open<frmSOABreakdownPerItem>(check, account); break;
        case statements::BreakdownKind::Ver2: open<frmSOABreakDownPartitionVer2>(check, account); break;
        }
    }
}

TEST_F(BreakdownTest, TheSecondaryAccountCheck)
{
    // Runs the account check in the by-group and the two-HMO window with the same five inputs. A
    // number is accepted without touching the company name, a usable company fills in its name,
    // and a refused code empties both boxes and shows one message.
    const struct {
        const char* what;
        QString typed;
        bool browse;
        bool accepted;
        QString account, company, message;
    } cases[] = {
        {"a number", "12345", false, true, "12345", "(kept)", ""},
        {"an active company", "H001", false, true, "H001", "VAILUA HEALTH PLAN INC.", ""},
        {"an inactive company", "C009", false, false, "", "", "Transfer to an INACTIVE ACCOUNT is not allowed."},
        {"no such code", "ZZQX", false, false, "", "", "Account Code does not exist..."},
        {"the \"...\" button", "ZZQX", true, true, "H002", "NABEL HEALTH PLAN INC.", ""},
    };
    for (const auto& c : cases)
        for (bool ver2 : {false, true}) {
            const std::string what = std::string(c.what) + (ver2 ? " (two HMOs)" : "");
            auto check = [&](frmSOABreakDown& f) {
                f.chkMultipleCompany->setChecked(true);
                // A marker text shows whether the check wrote to the company box: it survives a
                // number, is replaced for an active company and is emptied on a refusal.
                f.txtCompany->setText(QStringLiteral("(kept)"));
                f.txtAccount->setText(c.typed);
                desktop.boxes.shown.clear();
                // A browse flag left over from elsewhere must not survive a number.
                ModVELK::BrowseRequested = c.typed == QLatin1String("12345");
                bool accepted;
                if (c.browse) {
                    // The pick list's script is set before the click, because the list opens
                    // modally inside cmdBuild_Click. The pick replaces the unknown code ZZQX, so
                    // no message is expected.
                    desktop.windows.whileModal(QStringLiteral("frmPickList"), [](QWidget& w) {
                        EXPECT_TRUE(static_cast<suite::PickListDialog&>(w).pick(QStringLiteral("H002")));
                    });
                    f.cmdBuild_Click();
                    // The button's handler is not asked for a result here, so an account left in
                    // the box is taken as acceptance.
                    accepted = !f.txtAccount->text().isEmpty();
                } else {
                    accepted = f.txtAccount_Validate();
                }
                EXPECT_EQ(accepted, c.accepted) << what;
                EXPECT_FALSE(ModVELK::BrowseRequested) << what;
                EXPECT_EQ(f.txtAccount->text(), c.account) << what;
                EXPECT_EQ(f.txtCompany->text(), c.company) << what;
                EXPECT_EQ(desktop.boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << what;
                if (ver2) {
                    // Only an active company opens the second HMO's columns.
                    ctlGrid* h = f.grdHospCharges;
                    h->SetRow(2);
                    h->SetCol(f.variant().hospital.hmo2);
                    h->ShowEntry();
                    // Being accepted is not enough: the number 12345 passes the check but names no
                    // company, so the second HMO's column stays closed.
                    const bool opened = c.accepted && c.account != QLatin1String("12345");
                    EXPECT_EQ(h->findChild<QLineEdit*>()->isVisible(), opened) << what;
                }
                f.optOptions_Click(1);
            };
            if (ver2)
                open<frmSOABreakDownPartitionVer2>(check);
            else
                open<frmSOABreakDownPartition>(check);
        }
}

TEST_F(BreakdownTest, WhereTheLoadPutsGroupAndPHICRecords)
{
    // Builds one record in the column order of the recordset below; the two lists must be changed
    // together. Discount and both HMO shares are zero, which leaves amount and PHIC as the figures
    // that matter.
    auto rec = [](const char* group, const char* type, double phic, const char* code, const char* name, double amount) {
        return std::vector<db::Value>{QLatin1String(group), QLatin1String(type), db::Value::currency(phic), QLatin1String(code),
                                      QLatin1String(name), db::Value::currency(amount), db::Value::currency(0), db::Value::currency(0),
                                      QString(), QStringLiteral("D"), QStringLiteral("C"), db::Value::currency(0)};
    };
    // Replaces the server's answer with record orders that the fixture's charges do not produce.
    // The key ends at the opening quote, so it names this load for whichever admission and differs
    // from the per-item procedure's name.
    conn->canned[QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns '")] = db::Recordset(
        {"MedicareType", "TransType", "PHIC", "RevenueID", "Description", "Amount", "Discount", "hmo", "ItemID", "DrCr", "LGRP", "hmo2"},
        {rec("1", "1", 50, "", "", 0),          // the group's PHIC first: it goes on the group row
         rec("1", "0", 0, "RB", "ROOM", 900),   // a zero PHIC shows empty
         rec("3", "0", 20, "LB", "LAB", 300),   // a group without a PHIC record
         rec("3", "1", 70, "", "", 0),          // a PHIC record not first: a row of its own
         rec("1", "0", 0, "RB", "ROOM", 100)}); // the group returned apart opens again
    open<frmSOABreakDownPartition>([&](frmSOABreakDownPartition& f) {
        ctlGrid* h = f.grdHospCharges;
        // Five records become eight rows: a group row opens whenever the group changes, and a
        // spare row closes the grid. The 50 lands on the first group row, while the 70 arrives
        // after LB and gets a row without code or name.
        const QStringList expected{"|ROOM AND BOARD|50.00", "RB|>>ROOM|", "|LAB/X-RAY/OTHERS|", "LB|>>LAB|20.00", "||70.00",
                                   "|ROOM AND BOARD|", "RB|>>ROOM|", "||"};
        QStringList rows;
        for (int r = 1; r < h->Rows(); ++r)
            rows << h->GetText(r, 0) + QLatin1Char('|') + h->GetText(r, 1) + QLatin1Char('|') + h->GetText(r, 4);
        EXPECT_EQ(rows, expected);
        // Each group row sums its group: the room and board rows of both runs, less the group's PHIC.
        EXPECT_EQ(h->GetText(6, 2), "1,000.00");
        EXPECT_EQ(h->GetText(6, 6), "1,000.00") << "the later group row is its group's row, with no PHIC of its own";
        EXPECT_EQ(h->GetText(1, 2), "") << "only the group's last row gets the subtotal";
        f.optOptions_Click(1);
    });
}
