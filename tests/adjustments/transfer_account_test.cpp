// The partition window: the load, the account entry, the moves of fee lines, the checks of OK
// in their order, the texts of a save, a save that fails part-way, and the activity log.
#include "adjustments/register_commands.h"
#include "app/commands.h"
#include "partition_fixture.h"
#include "support/settle.h"

using namespace partitiontest;
using adjustments::frmTransferAccount;

namespace {

// Slot 3 is the primary account, which has no tab page, so a page index and a slot index part
// after page 2: page 3 is slot 4 and page 4 is slot 5. An index outside the five pages, such as 5
// or -1, falls back to slot 0.
TEST_F(PartitionTest, PagesMapToSlotsAndTheGridsTakeTheirHeadingLayouts)
{
    EXPECT_EQ((std::vector<int>{frmTransferAccount::slotOfPage(0), frmTransferAccount::slotOfPage(1), frmTransferAccount::slotOfPage(2),
                                frmTransferAccount::slotOfPage(3), frmTransferAccount::slotOfPage(4), frmTransferAccount::slotOfPage(5),
                                frmTransferAccount::slotOfPage(-1)}),
              (std::vector<int>{0, 1, 2, 4, 5, 0, 0}));
    open("399101", [&](frmTransferAccount& f) {
        EXPECT_EQ(grid(f, 3)->FormatString(), frmTransferAccount::primaryFormat());
        EXPECT_EQ(grid(f, 4)->FormatString(), frmTransferAccount::partitionFormat());
        EXPECT_EQ(grid(f, 4)->GetText(0, 2), "Description                                           ");
        // The two containment checks prove that the controls follow the same mapping: the account
        // box of slot 4 sits on the tab with index 3, while the box of slot 3 lies outside the tab
        // control altogether.
        auto* tabs = f.control<QTabWidget>(QStringLiteral("SSTab1"));
        EXPECT_EQ(tabs->tabText(3), "4th Partition");
        EXPECT_TRUE(tabs->widget(3)->isAncestorOf(f.control<QLineEdit>(QStringLiteral("txtAccount"), 4)));
        EXPECT_FALSE(tabs->isAncestorOf(f.control<QLineEdit>(QStringLiteral("txtAccount"), 3)));
    });
}

TEST_F(PartitionTest, LoadWithoutAndWithAStoredPartition)
{
    // The company and the last name are read from the database, so the expectations follow the
    // stored rows and no copy of the names is kept here.
    const QString company = db.scalar("Select Company from Build_File..tbCoCompany where AccountNum = 'H003'").text();
    const QString last = db.scalar("Select rtrim(LastName) from Patient_Data..tbMaster where HospNum = '" + hospNum + "'").text();
    open("399101", [&](frmTransferAccount& f) {
        EXPECT_EQ(box(f, "txtAccountNum"), "H003 - " + company);
        EXPECT_EQ(box(f, "txtPatientName", 0), last);
        EXPECT_EQ(box(f, "txtAdmDate"), "02/01/2026");
        EXPECT_EQ(box(f, "txtBillingDate"), "");
        EXPECT_EQ(box(f, "txtHospBill"), "9000");
        EXPECT_EQ(box(f, "txtProfFee"), "3700");
        EXPECT_EQ(box(f, "txtAccount", 3), "H003");
        EXPECT_EQ(box(f, "txtCompany", 3), company);
        // The primary's total is its hospital share plus its fees: 9000 + 3700 = 12700, and the
        // fees are the two lines below, 2500 + 1200. The load writes these three boxes with two
        // decimals, while the bill boxes above show plain numbers.
        EXPECT_EQ(QStringList({box(f, "txtTotal", 3), box(f, "txtHospital", 3), box(f, "txtTotalPF", 3)}),
                  QStringList({"12700.00", "9000.00", "3700.00"}));
        EXPECT_EQ(lines(f, 3), QStringList({doctorA + "=2500", doctorB + "=1200"}));
        for (int slot : adjustments::kPartitionSlots) {
            EXPECT_TRUE(box(f, "txtAccount", slot).isEmpty());
            EXPECT_EQ(lines(f, slot), QStringList{QString()}) << "one empty row";
        }
    });
    // One call is expected for six slots: a slot whose account is empty asks the server for no fee
    // lines.
    EXPECT_EQ(sent("Billing..sp_VELK_LoadProfessionalFees"), QStringList{"Billing..sp_VELK_LoadProfessionalFees '399101', 'H003'"});

    // A stored split: every slot from the store, the fee lines of each account, the primary's
    // figures computed again.
    server("Billing..sp_VELK_MultipleCompany '399101', 'H003', 'H001', '', '', 'C002', '', 6200, 5500, 0, 0, 1000, 0, 'DEMO', "
           "3000, 5000, 0, 0, 1000, 0, 3200, 500, 0, 0, 0, 0");
    // In the call above, the primary comes first in each group and slots 0, 1, 2, 4 and 5 follow.
    // The groups are accounts, totals, hospital shares and fees. The shares 3000 + 5000 + 1000
    // give the bill of 9000, the fees 3200 + 500 give 3700, and each total is share plus fees.
    // This second call gives H001 the 500 of doctorA that the fee group already counts.
    server("Billing..sp_VELK_UpdateAccountProfessionalFees '399101', '" + doctorA + "', 'H001', 'H003', 500, 'DEMO'");
    open("399101", [&](frmTransferAccount& f) {
        EXPECT_EQ(box(f, "txtAccount", 0), "H001");
        EXPECT_EQ(box(f, "txtHospital", 0), "5000");
        EXPECT_EQ(box(f, "txtTotal", 0), "5500");
        EXPECT_EQ(lines(f, 0), QStringList{doctorA + "=500"});
        EXPECT_EQ(box(f, "txtAccount", 4), "C002") << "account 4 of the store is slot 4";
        EXPECT_EQ(box(f, "txtHospital", 4), "1000");
        // The 500 stored under H001 is taken off doctorA's line of the primary, 2500 - 500 = 2000,
        // so the two lines add up to the 3200 checked next.
        EXPECT_EQ(lines(f, 3), QStringList({doctorA + "=2000", doctorB + "=1200"}));
        EXPECT_EQ(QStringList({box(f, "txtTotal", 3), box(f, "txtHospital", 3), box(f, "txtTotalPF", 3)}),
                  QStringList({"6200.00", "3000.00", "3200.00"}));
    });

    // A stored row with an empty primary account leaves the box empty, and no fee lines load.
    server("Update Billing..tbVelkMultipleCompanyMaster set PrimaryAccount = '' where IDNum = '399101'");
    // The earlier loads have left their fee calls in the recorder; clearing it lets the count
    // below cover this load alone.
    recorder->clear();
    open("399101", [&](frmTransferAccount& f) {
        EXPECT_EQ(box(f, "txtAccount", 3), "");
        EXPECT_EQ(lines(f, 3), QStringList{QString()});
    });
    EXPECT_EQ(sent("Billing..sp_VELK_LoadProfessionalFees").size(), 2) << "slots 0 and 4 only";
}

// Two things choose how the bill is read: the site name and the kind of admission. The bracketed
// procedure is expected just for 399101 at ZEKPO, where it gives 10000 and 4200 in place of 9000
// and 3700. A visit at the same site and an unknown number do without it.
TEST_F(PartitionTest, TheBillBySiteAndKindAndAnAdmissionThatDoesNotOpen)
{
    const auto visit = account("V.IDNum like 'P%'");
    const struct {
        QString site, id, hosp;
        bool bracketed;
        QString hospBill, profFee;
    } cases[] = {
        {"ZEKPO", "399101", hospNum, true, "10000", "4200"},
        {"DEMO", "399101", hospNum, false, "9000", "3700"},
        {"ZEKPO", visit.first, visit.second, false, "", ""},
        {"DEMO", "399999", hospNum, false, "", ""},
    };
    for (const auto& c : cases) {
        // The site name is global state that the load reads, so it has to be set before the window
        // opens.
        ModVELK::HospitalInfo.ClientName = c.site;
        recorder->clear();
        open(c.id, [&](frmTransferAccount& f) {
            const std::string what = (c.site + " " + c.id).toStdString();
            if (!c.hospBill.isEmpty()) {
                EXPECT_EQ(box(f, "txtHospBill"), c.hospBill) << what;
                EXPECT_EQ(box(f, "txtProfFee"), c.profFee) << what;
            } else if (c.id == "399999") {
                EXPECT_EQ(box(f, "txtHospBill"), "") << what;
                EXPECT_EQ(box(f, "txtAccount", 3), "") << what;
                EXPECT_EQ(box(f, "txtPatientName", 0), "") << what;
                EXPECT_EQ(box(f, "txtTotal", 3), "0.00") << what;
                EXPECT_EQ(box(f, "txtIDNum"), "399999") << what;
            } else {
                // The amounts of the visit depend on the stored rows, so it is just checked that a
                // bill and a primary account were loaded.
                EXPECT_FALSE(box(f, "txtHospBill").isEmpty()) << what;
                EXPECT_FALSE(box(f, "txtAccount", 3).isEmpty()) << what;
            }
        }, c.hosp);
        // Statements are matched by a part of their text, as the later search for
        // sp_Velk_Recompute, which finds sp_Velk_RecomputeInpatient, shows. The space that ends
        // the name in the next check keeps longer procedure names out of the count.
        EXPECT_EQ(sent("Billing..[sp_VELK_ComputeCompleteHospitalBill_NoDeductions]").size(), c.bracketed ? 1 : 0) << c.id.toStdString();
        EXPECT_EQ(sent("Billing..sp_VELK_LoadMultipleCompanies ").size(), 1) << "the load goes on";
    }
}

// Each case enters one code in slot 0 and checks the answer together with what became of the
// boxes. A refused code is wiped from its box along with the company name. The hospital number is
// accepted and leaves the company name alone, while another number is refused without a message.
TEST_F(PartitionTest, AccountEntry)
{
    const struct {
        const char* what;
        QString typed;
        bool browse;
        bool accepted;
        QString account, company, message, title;
    } cases[] = {
        {"a company", "H001", false, true, "H001", "VAILUA HEALTH PLAN INC.", "", ""},
        {"an inactive company", "C009", false, false, "", "", "Transfer to an INACTIVE ACCOUNT is not allowed.", "Message"},
        {"no such code", "ZZQX", false, false, "", "", "Account Code does not exist...", "TALMERON"},
        {"the hospital number", hospNum, false, true, hospNum, "(kept)", "", ""},
        {"another number", "12345", false, false, "", "", "", ""},
        {"an empty box", "", false, false, "", "", "", ""},
        {"the \"...\" button's empty search", "", true, true, "H002", "NABEL HEALTH PLAN INC.", "", ""},
    };
    for (const auto& c : cases) {
        open("399101", [&](frmTransferAccount& f) {
            const std::string what = c.what;
            // The company and total boxes get marker values first, so that a box left alone can be
            // told from one that was cleared or filled by the entry.
            type(f, "txtCompany", 0, "(kept)");
            type(f, "txtTotal", 0, "77");
            type(f, "txtAccount", 0, c.typed);
            desktop.boxes.shown.clear();
            bool accepted;
            if (c.browse) {
                // The pick list is modal and holds up the click that opens it, so the handler that
                // picks H002 must be registered before cmdBuild_Click runs.
                desktop.windows.whileModal(QStringLiteral("frmPickList"), [](QWidget& w) {
                    EXPECT_TRUE(static_cast<suite::PickListDialog&>(w).pick(QStringLiteral("H002")));
                });
                f.cmdBuild_Click(0);
                // The button's handler gives no result to check, so acceptance is judged by
                // whether the account box was filled.
                accepted = !box(f, "txtAccount", 0).isEmpty();
            } else {
                accepted = f.txtAccount_Validate(0);
            }
            EXPECT_EQ(accepted, c.accepted) << what;
            // The browse request is a global flag; if it stayed set, a later validation could be
            // taken for a press of the button.
            EXPECT_FALSE(ModVELK::BrowseRequested) << what;
            EXPECT_EQ(box(f, "txtAccount", 0), c.account) << what;
            EXPECT_EQ(box(f, "txtCompany", 0), c.company.isEmpty() && c.typed.isEmpty() && !c.browse ? "" : c.company) << what;
            EXPECT_EQ(box(f, "txtTotal", 0), c.typed.isEmpty() && !c.browse ? "" : "77") << what << ": only an empty box clears the total";
            EXPECT_EQ(desktop.boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << what;
            if (!c.message.isEmpty()) {
                EXPECT_EQ(desktop.boxes.last().title, c.title) << what;
            }
        });
    }
}

// The steps build on one another in a single window: each expected list follows from the amounts
// the steps before it left, so a step added or moved changes the figures of those after it. Grid
// row 0 holds the headings, so the first fee line is row 1.
TEST_F(PartitionTest, MovesOfFeeLines)
{
    open("399101", [&](frmTransferAccount& f) {
        // Nothing moves to a page without an account, and no amount is asked.
        page(f, 0);
        f.cmdAdd_Click();
        EXPECT_TRUE(desktop.inputs.shown.empty());

        type(f, "txtAccount", 0, "H001");
        ASSERT_TRUE(f.txtAccount_Validate(0));
        // 500 of doctorA's 2500 goes to slot 0. The primary keeps 2000 + 1200 = 3200 in fees and
        // its total drops to 9000 + 3200 = 12200. A move writes plain numbers, without the two
        // decimals of the load.
        addToFirst(f, 1, "500");
        EXPECT_EQ(desktop.inputs.shown.back().prompt, "Amount To Transfer");
        EXPECT_EQ(desktop.inputs.shown.back().title, "Professional Fee");
        EXPECT_EQ(desktop.inputs.shown.back().defaultText, "2500");
        EXPECT_EQ(lines(f, 0), QStringList{doctorA + "=500"}) << "the empty row is filled, none appended";
        EXPECT_EQ(lines(f, 3), QStringList({doctorA + "=2000", doctorB + "=1200"}));
        EXPECT_EQ(QStringList({box(f, "txtTotalPF", 0), box(f, "txtTotal", 0), box(f, "txtTotalPF", 3), box(f, "txtTotal", 3)}),
                  QStringList({"500", "500", "3200", "12200"}));

        // The same doctor again merges into the line; the column-4 value travels along.
        addToFirst(f, 1, "300.5");
        // Merging adds the amounts instead of adding a second line: 500 + 300.5 = 800.5, and the
        // primary's line falls to 2000 - 300.5 = 1699.5.
        EXPECT_EQ(lines(f, 0), QStringList{doctorA + "=800.5"});
        EXPECT_EQ(grid(f, 0)->GetText(1, 4), "MD");

        // A whole line leaves the primary grid, which keeps its other line.
        addToFirst(f, 2, "1200");
        EXPECT_EQ(lines(f, 3), QStringList{doctorA + "=1699.5"});
        EXPECT_EQ(lines(f, 0), QStringList({doctorA + "=800.5", doctorB + "=1200"}));

        // Refused answers move nothing.
        for (const QString& answer : {QStringLiteral("0"), QString(), QStringLiteral("abc"), QStringLiteral("12abc"),
                                      QStringLiteral("1699.51"), QStringLiteral("-5")}) {
            desktop.boxes.shown.clear();
            addToFirst(f, 1, answer);
            EXPECT_EQ(desktop.boxes.texts(), QStringList{"Amount entered is either Zero (0) or greater than Total Amount"})
                << answer.toStdString();
            EXPECT_EQ(desktop.boxes.last().title, "Warning!");
            EXPECT_EQ(lines(f, 3), QStringList{doctorA + "=1699.5"}) << answer.toStdString();
        }

        // Remove: the whole line back, merged into the doctor's line.
        grid(f, 0)->SetRow(1);
        f.cmdRemove_Click();
        EXPECT_EQ(lines(f, 3), QStringList{doctorA + "=2500"});
        EXPECT_EQ(lines(f, 0), QStringList{doctorB + "=1200"});
        // The only line leaves: the heading layout and one empty row.
        grid(f, 0)->SetRow(1);
        f.cmdRemove_Click();
        EXPECT_EQ(lines(f, 0), QStringList{QString()});
        EXPECT_EQ(grid(f, 0)->FormatString(), frmTransferAccount::partitionFormat());
        EXPECT_EQ(lines(f, 3), QStringList({doctorA + "=2500", doctorB + "=1200"}));
        EXPECT_EQ(QStringList({box(f, "txtTotalPF", 0), box(f, "txtTotalPF", 3)}), QStringList({"0", "3700"}));
        // A press on the empty row does nothing.
        f.cmdRemove_Click();
        EXPECT_EQ(lines(f, 3).size(), 2);

        // Moving the primary's only line leaves it one empty row; the next line moved back fills it.
        addToFirst(f, 1, "2500");
        addToFirst(f, 1, "1200");
        EXPECT_EQ(lines(f, 3), QStringList{QString()});
        grid(f, 0)->SetRow(2);
        f.cmdRemove_Click();
        EXPECT_EQ(lines(f, 3), QStringList{doctorB + "=1200"});
    });
}

TEST_F(PartitionTest, TheHospitalShareKeyFilterAndItsRemainders)
{
    open("399101", [&](frmTransferAccount& f) {
        QLineEdit* share = f.control<QLineEdit>(QStringLiteral("txtHospital"), 1);
        share->setFocus();
        // The filter drops letters, the minus sign and the comma and lets digits and the point
        // through, so the nine keys leave 125.5. The filter acts on key presses, which is why the
        // box needs the focus and real keys here.
        QTest::keyClicks(share, "1a-2,5.5x");
        EXPECT_EQ(share->text(), "125.5");
        // Leaving the share recomputes the partition's total and the primary's remainder: 9000 -
        // 125.5 = 8874.50 of the hospital bill, and with the 3700 of fees 12574.50 in total. As
        // the primary's share is derived in this way, its box is read-only.
        f.txtHospital_LostFocus(1);
        EXPECT_EQ(box(f, "txtTotal", 1), "125.5");
        EXPECT_EQ(QStringList({box(f, "txtHospital", 3), box(f, "txtTotalPF", 3), box(f, "txtTotal", 3)}),
                  QStringList({"8874.50", "3700.00", "12574.50"}));
        EXPECT_TRUE(f.control<QLineEdit>(QStringLiteral("txtHospital"), 3)->isReadOnly());
    });
}

// The order of the checks matters because the test expects exactly one message per case. Where two
// partitions are at fault, slots 0 and 5 in one case, the message names the first. The partition
// numbers in the messages follow the pages, so slot 4 is called the 4th.
TEST_F(PartitionTest, TheChecksOfOkInTheirOrder)
{
    // Each case starts from a valid split: H001 takes 5,000 of the hospital bill.
    const struct {
        // The leading space in " H003" shows that accounts are compared without surrounding
        // blanks. The last two cases turn on precision: 5000 + 7699.99 is 0.01 short of 12700,
        // whereas 7700.00004 loses its fifth decimal in the four-decimal amounts and counts as
        // 7700.
        const char* what;
        std::function<void(PartitionTest&, frmTransferAccount&)> change;
        QString message, title;
        // OK computes the primary's figures again from the bill, so a primary total typed short
        // of the bill reaches the check only when it is asked directly.
        bool direct = false;
    } cases[] = {
        {"partition 1 is the primary account", [](PartitionTest& t, frmTransferAccount& f) { t.type(f, "txtAccount", 0, " H003"); },
         "Primary and Secondary Account should not be the same! Please check your entries.", "WARNING!"},
        {"an account in two partitions", [](PartitionTest& t, frmTransferAccount& f) { t.type(f, "txtAccount", 5, "H001"); },
         "Primary and Secondary Account should not be the same! Please check your entries.", "WARNING!"},
        {"no primary account", [](PartitionTest& t, frmTransferAccount& f) { t.type(f, "txtAccount", 3, ""); },
         "Please enter the primary account of the patient!", "TALMERON"},
        {"doctors on a partition without an account",
         [](PartitionTest& t, frmTransferAccount& f) {
             t.type(f, "txtAccount", 4, "");
             t.type(f, "txtTotalPF", 4, "10");
         },
         "Please remove doctor(s) on 4th partition.", "Important"},
        {"doctors on partition 1 come first",
         [](PartitionTest& t, frmTransferAccount& f) {
             t.type(f, "txtTotalPF", 5, "10");
             t.type(f, "txtAccount", 0, "");
             t.type(f, "txtTotalPF", 0, "10");
         },
         "Please remove doctor(s) on 1st Partition.", "Important"},
        {"a hospital share without an account",
         [](PartitionTest& t, frmTransferAccount& f) {
             t.type(f, "txtHospital", 2, "100");
             t.type(f, "txtTotal", 2, "");
             t.type(f, "txtTotal", 3, "7600.00");
         },
         "Please enter the account of the 3rd Partition.", "Important"},
        {"the totals short of the bill", [](PartitionTest& t, frmTransferAccount& f) { t.type(f, "txtTotal", 3, "7699.99"); },
         "Partitioned amounts is not equal to total bill!", "TALMERON", true},
        {"a difference beyond the fourth decimal", [](PartitionTest& t, frmTransferAccount& f) { t.type(f, "txtTotal", 3, "7700.00004"); },
         "", ""},
    };
    for (const auto& c : cases) {
        open("399101", [&](frmTransferAccount& f) {
            type(f, "txtAccount", 0, "H001");
            type(f, "txtHospital", 0, "5000");
            // The starting split must be complete before a case changes it: slot 0 holds 5000 and
            // the primary 4000 + 3700 = 7700, which together make the bill of 12700.
            f.txtHospital_LostFocus(0);
            c.change(*this, f);
            desktop.boxes.shown.clear();
            if (c.message.isEmpty()) {
                // The accepted case asks the check directly, so nothing is saved and the check
                // after the window closes, that no split was sent, holds for this case too.
                EXPECT_TRUE(f.ValidatePartition()) << c.what;
                EXPECT_TRUE(desktop.boxes.shown.empty()) << c.what;
                return;
            }
            if (c.direct)
                EXPECT_FALSE(f.ValidatePartition()) << c.what;
            else
                f.cmdAccountOK_Click();
            EXPECT_EQ(desktop.boxes.texts(), QStringList{c.message}) << c.what;
            EXPECT_EQ(desktop.boxes.last().title, c.title) << c.what;
            EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical) << c.what;
            EXPECT_TRUE(f.isVisible()) << c.what;
        });
        EXPECT_TRUE(sent("Billing..sp_VELK_MultipleCompany").isEmpty()) << c.what;
    }
}

// The first round enters a split and saves it. The second opens the window on what was stored and
// presses OK untouched, so equal statements prove that load and save agree. The totals are 4000 +
// 3200 = 7200 for the primary and 5000 + 500 = 5500 for H001.
TEST_F(PartitionTest, TheTextsOfASaveAndTwoSavesGiveTheSameRows)
{
    for (int round = 0; round < 2; ++round) {
        recorder->clear();
        open("399101", [&](frmTransferAccount& f) {
            if (round == 0) {
                type(f, "txtAccount", 0, "H001");
                type(f, "txtHospital", 0, "5000");
                f.txtHospital_LostFocus(0);
                addToFirst(f, 1, "500");
            }
            // The message box is modal, so its answer has to be queued before the click that
            // raises it.
            desktop.boxes.answer(ui::Answer::OK);
            f.cmdAccountOK_Click();
            EXPECT_EQ(desktop.boxes.texts().last(), "Account successfully transferred... ");
            EXPECT_EQ(desktop.boxes.last().buttons, ui::Buttons::OKCancel);
        });
        EXPECT_EQ(sent("Billing..sp_VELK_MultipleCompany"),
                  QStringList{"Billing..sp_VELK_MultipleCompany '399101', 'H003', 'H001', '', '', '', '', 7200, 5500, 0, 0, 0, 0, 'DEMO', "
                              "4000, 5000, 0, 0, 0, 0, 3200, 500, 0, 0, 0, 0"});
        EXPECT_EQ(sent("Billing..sp_VELK_UpdateAccountProfessionalFees"),
                  QStringList{"Billing..sp_VELK_UpdateAccountProfessionalFees '399101', '" + doctorA + "', 'H001', 'H003', 500, 'DEMO'"});
        EXPECT_EQ(sent("Billing..sp_Velk_Recompute"), QStringList{"Billing..sp_Velk_RecomputeInpatient '399101'"});
        // No ledger showed this admission: the stored status stays.
        EXPECT_EQ(sent("Billing..spVelk_UpdateReceivableInfo"), QStringList{"Billing..spVelk_UpdateReceivableInfo '399101', NULL ,'DEMO'"});
    }
    // A single row after two saves shows that the second replaces the fee line instead of adding
    // to it. The amount is compared in ten-thousandths, so 500 reads as 5,000,000.
    EXPECT_EQ(db.count("Billing..tbVelkProfFeeAccount", "IDNum = '399101'"), 1);
    EXPECT_EQ(db.scalar("Select AccountStatus from Billing..tbVelkMaster where IDNum = '399101'").toLong(), 2);
    EXPECT_EQ(db.scalar("Select Amount from Billing..tbVelkProfFeeAccount where IDNum = '399101' and AccountNum = 'H001'").toCurrency().tenThousandths(),
              5000000);
}

TEST_F(PartitionTest, TheStatusOfTheLedgerOnlyForItsAdmissionAndTheSitesFeeCall)
{
    ModVELK::HospitalInfo.ClientName = QStringLiteral("ZEKPO");
    // The ledger's status is stored together with the admission it belongs to, and partitionData
    // passes it on just when that admission is the window's own. The end of the test sets the same
    // status for the visit, and the window on 399101 then gets an empty status.
    ledger::setCurrentAccountStatus(QStringLiteral("399101"), QStringLiteral("1"));
    const auto visit = account("V.IDNum like 'P%'");
    open("399101", [&](frmTransferAccount& f) {
        // The data is taken as a copy, so the account and the line put in below change the
        // statement under test but not the window.
        adjustments::PartitionData d = f.partitionData();
        EXPECT_EQ(d.status, "1");
        d.accounts[0].account = "H001";
        d.accounts[0].lines = {{doctorB, db::Currency::fromTenThousandths(1000000)}, {QString(), db::Currency{}}};
        // ZEKPO gets the _QIM procedure, which takes one more value, the result of
        // GetFeeRevenueID. Its trailing blank is kept, as 'MD ' shows. The amount 1000000 is in
        // ten-thousandths and is sent as 100.
        EXPECT_EQ(adjustments::PartitionSave::feeStatement(d, 0, d.accounts[0].lines[0],
                                                           adjustments::PartitionSave::GetFeeRevenueID(*conn, doctorB, "399101")),
                  "Billing..sp_VELK_UpdateAccountProfessionalFees_QIM '399101', '" + doctorB + "', 'H001', 'H003', 100, 'DEMO', 'MD '");
    });
    EXPECT_EQ(adjustments::PartitionSave::GetFeeRevenueID(*conn, doctorA, visit.first), "") << "a visit's lines are no daily-bill rows";
    adjustments::PartitionData v;
    v.idNum = visit.first;
    v.zekpo = true;
    // With no revenue value found, the last argument is sent as a single blank, not as an empty
    // string. The zekpo field of the data picks this form of the call here, without a window.
    EXPECT_TRUE(adjustments::PartitionSave::feeStatement(v, 0, {"D1", db::Currency::fromTenThousandths(10000)}, QString()).endsWith(", '', 1, '', ' '"));
    EXPECT_EQ(adjustments::PartitionSave::recomputeStatement(visit.first), "Billing..sp_Velk_RecomputeOutpatient '" + visit.first + "'");
    ledger::setCurrentAccountStatus(visit.first, QStringLiteral("1"));
    open("399101", [&](frmTransferAccount& f) { EXPECT_EQ(f.partitionData().status, ""); });
}

// Each round makes the server refuse one statement of the save: the fee call, the recompute or the
// receivable update. Whichever fails, the split and the fee lines must both be gone, so the writes
// have to share one transaction, and the entries must stay in the window for another try.
TEST_F(PartitionTest, AFailedWriteLeavesTheDatabaseAndTheWindowAsTheyWere)
{
    const auto split = [this] { return db.count("Billing..tbVelkMultipleCompanyMaster", "IDNum = '399101'"); };
    for (const QString& refused : {QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees"),
                                   QStringLiteral("Billing..sp_Velk_RecomputeInpatient"),
                                   QStringLiteral("Billing..spVelk_UpdateReceivableInfo")}) {
        conn->refused = QStringList{refused};
        open("399101", [&](frmTransferAccount& f) {
            type(f, "txtAccount", 0, "H001");
            type(f, "txtHospital", 0, "5000");
            f.txtHospital_LostFocus(0);
            addToFirst(f, 1, "500");
            desktop.boxes.shown.clear();
            f.cmdAccountOK_Click();
            EXPECT_EQ(desktop.boxes.texts(), QStringList{"There was a problem while saving the data... "}) << refused.toStdString();
            EXPECT_EQ(desktop.boxes.last().buttons, ui::Buttons::OKCancel);
            EXPECT_EQ(split(), 0) << refused.toStdString();
            EXPECT_EQ(db.count("Billing..tbVelkProfFeeAccount", "IDNum = '399101'"), 0) << refused.toStdString();
            EXPECT_EQ(box(f, "txtAccount", 0), "H001");
            EXPECT_EQ(lines(f, 0), QStringList{doctorA + "=500"});
            // A transaction left open here would make the retry below start inside the failed one.
            EXPECT_FALSE(conn->inTransaction());
            // OK again, once the server takes it.
            conn->refused.clear();
            desktop.boxes.answer(ui::Answer::OK);
            f.cmdAccountOK_Click();
            EXPECT_EQ(desktop.boxes.texts().last(), "Account successfully transferred... ");
        });
        EXPECT_EQ(split(), 1);
        // The retry has stored a split and a fee line. Both tables are emptied so that the next
        // round opens on an unsplit admission; otherwise its check for zero rows would count the
        // rows of this round.
        server("Delete from Billing..tbVelkMultipleCompanyMaster where IDNum = '399101'");
        server("Delete from Billing..tbVelkProfFeeAccount where IDNum = '399101'");
    }
}

// Three sessions are logged one after another: a save, a Cancel and an Escape. The order of the
// entries is part of the check, and the entry for OK is the one that carries the admission number.
TEST_F(PartitionTest, TheActivityLogOfASession)
{
    open("399101", [&](frmTransferAccount& f) {
        type(f, "txtAccount", 0, "H001");
        type(f, "txtHospital", 0, "2000");
        f.txtHospital_LostFocus(0);
        addToFirst(f, 1, "100");
        grid(f, 0)->SetRow(1);
        f.cmdRemove_Click();
        desktop.boxes.answer(ui::Answer::OK);
        f.cmdAccountOK_Click();
    });
    open("399101", [&](frmTransferAccount& f) { f.cmdAccountCancel_Click(); });
    open("399101", [&](frmTransferAccount& f) {
        f.control<QLineEdit>(QStringLiteral("txtAccount"), 3)->setFocus();
        QTest::keyClick(f.control<QLineEdit>(QStringLiteral("txtAccount"), 3), Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible()) << "Escape closes";
    });
    // Escape is the Cancel button, so it is logged as its click.
    EXPECT_EQ(remarks(), "Open Partition Account;Click Add;Click Remove;Click OK 399101;Close Partition Account;"
                         "Open Partition Account;Click Cancel;Close Partition Account;"
                         "Open Partition Account;Click Cancel;Close Partition Account;");
    // The one statement comes from the OK of the first session.
    EXPECT_TRUE(sent("Billing..sp_VELK_MultipleCompany").size() == 1) << "Cancel and Escape write nothing";
}

TEST_F(PartitionTest, TheMainWindowAndTheLedgerOpenIt)
{
    // The command registry is global, so it is emptied before the registration, to prove that
    // registerCommands adds the entry itself, and again at the end, to leave no command behind for
    // other tests.
    app::commands::clear();
    adjustments::registerCommands();
    EXPECT_TRUE(app::commands::has(QStringLiteral("mnuPartitionAccount")));
    EXPECT_TRUE(ledger::commands::has(QStringLiteral("cmdOptions_11")));
    const auto a = account("V.IDNum = '300010'");
    bool shown = false;
    // The handler is registered before the ledger opens because the button's click does not return
    // while the window is modal. The variable shown stays false if the window does not come up or
    // comes up with another admission or hospital number, so one check covers both.
    desktop.windows.whileModal(QStringLiteral("frmTransferAccount"), [&](QWidget& w) {
        auto& f = static_cast<frmTransferAccount&>(w);
        shown = f.AdmissionNumber == a.first && f.HospNum == a.second;
    });
    openLedger(a, [&](ledger::frmPatientsLedger& l) { l.control<QPushButton>(QStringLiteral("cmdOptions"), 11)->click(); });
    EXPECT_TRUE(shown);
    app::commands::clear();
}

} // namespace

namespace {

// The limit is the whole bill, 9000 + 3700 = 12700: that amount itself is accepted and 0.01 more
// is refused. An empty box passes. The two refusals differ in their icon as well as in their text.
TEST_F(PartitionTest, ATotalBoxThatIsNoNumberOrAboveTheBillKeepsTheFocus)
{
    const struct {
        const char* text;
        bool accepted;
        QString message;
        ui::Icon icon;
    } cases[] = {
        {"", true, "", ui::Icon::None},
        {"12700", true, "", ui::Icon::None},
        {"12X", false, "Please check the amount entered!", ui::Icon::Critical},
        {"12700.01", false, "You are not allowed to allocate amount greater than the total bill", ui::Icon::Information},
    };
    open("399101", [&](frmTransferAccount& f) {
        for (const auto& c : cases) {
            desktop.boxes.shown.clear();
            type(f, "txtTotal", 1, QString::fromLatin1(c.text));
            EXPECT_EQ(f.txtTotal_Validate(1), c.accepted) << c.text;
            EXPECT_EQ(desktop.boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.text;
            if (!c.message.isEmpty()) {
                EXPECT_EQ(desktop.boxes.last().icon, c.icon) << c.text;
            }
        }
    });
}

} // namespace

namespace {

// This needs no database or window, so it is a plain test without the fixture. Reading skips
// blanks and stops at the first character that cannot continue the number: " 1 2.5" gives 12.5,
// but the comma cuts "12,345.00" to 12. A text with thousands separators must therefore not be
// passed in as an amount. Digits past the fourth decimal are lost, so 0.00001 becomes 0.
TEST(PartitionAmounts, TheLeadingNumberOfATextAndThePlainForm)
{
    const struct {
        const char* text;
        const char* number;
    } cases[] = {
        {"2500", "2500"},   {" 1 2.5", "12.5"}, {"12,345.00", "12"}, {"abc", "0"},  {"", "0"},
        {"-5", "-5"},       {".5", "0.5"},       {"1.2.3", "1.2"},    {"12abc", "12"}, {"0.00001", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adjustments::leadingAmount(QString::fromLatin1(c.text)).plain(), c.number) << c.text;
}

} // namespace

namespace {

// OK by its shortcut straight after a company's hospital share was typed: the share's leave
// never ran, yet the partition's total and the primary's figures are computed again from the
// boxes, so the split sent adds up to the bill instead of billing the share twice.
TEST_F(PartitionTest, TheShortcutSavesTheSharesAsTyped)
{
    open("399101", [&](frmTransferAccount& f) {
        type(f, "txtAccount", 0, "H001");
        auto* share = f.control<QLineEdit>(QStringLiteral("txtHospital"), 0);
        // The keys are sent as a user would type them, and a read-only box would ignore them; the
        // share is made writable so that the test does not depend on the account having been
        // validated first.
        share->setReadOnly(false);
        QApplication::setActiveWindow(&f);
        // Focus and the Alt shortcut reach a window just while it is active, so the test stops
        // here if activation does not happen, instead of failing later for an unclear reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        share->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(share, QStringLiteral("3000"));
        desktop.boxes.answer(ui::Answer::OK);
        QTest::keyClick(share, Qt::Key_O, Qt::AltModifier);
        // A button reached by Alt clicks itself a moment later, as it shows the press.
        testsupport::settles([&] { return !desktop.boxes.shown.empty(); });
        ASSERT_FALSE(desktop.boxes.shown.empty());
        EXPECT_EQ(desktop.boxes.texts().last(), "Account successfully transferred... ");
    });
    // The bill: 9,000 of hospital charges and 3,700 of doctors' fees still open.
    EXPECT_EQ(sent("Billing..sp_VELK_MultipleCompany"),
              QStringList{"Billing..sp_VELK_MultipleCompany '399101', 'H003', 'H001', '', '', '', '', 9700, 3000, 0, 0, 0, 0, 'DEMO', "
                          "6000, 3000, 0, 0, 0, 0, 3700, 0, 0, 0, 0, 0"});
}

// What OK refuses on the boxes as they stand, and what its save refuses on the bill as it now
// stands; nothing is sent or kept then.
TEST_F(PartitionTest, OkRefusesASplitBeyondTheBillAnInactiveCompanyAndAMovedBill)
{
    const struct {
        const char* what;
        std::function<void(PartitionTest&, frmTransferAccount&)> change;
        QString message;
    } cases[] = {
        {"a company's share above the bill", [](PartitionTest& t, frmTransferAccount& f) { t.type(f, "txtHospital", 0, "9500"); },
         "The partitions' shares are greater than the bill: the primary account's share cannot be negative."},
        {"a company made inactive since",
         [this](PartitionTest&, frmTransferAccount&) {
             // The company is made inactive after its account was typed, so OK has to look up the
             // status again and cannot rely on the check made at entry.
             server("Update Build_File..tbCoCompany set Status = 'I' Where AccountNum = 'H001'");
         },
         "Transfer to an INACTIVE ACCOUNT is not allowed."},
        {"a payment posted since the window opened",
         [this](PartitionTest&, frmTransferAccount&) {
             // The credit of 1000 lowers the hospital bill from 9000 to 8000 behind the open
             // window, whose boxes still divide 9000. The loop undoes just the company's status
             // and not this payment, so a case added after this one would start from the lower
             // bill.
             server("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, DrCr, "
                    "AccountNum, TransDate) values ('I', '399101', '" + hospNum + "', 'PY', '', 1000, 'C', 'H003', "
                    "'2026-02-06 12:00:00')");
         },
         // the save's own re-read, inside its transaction
         "The hospital bill of 399101 is now 8,000.00; the partition divides 9,000.00. Nothing was saved."},
    };
    for (const auto& c : cases) {
        // The rows are counted before the window opens and compared afterwards, which shows that
        // the refused save kept nothing, without assuming that the table is empty.
        const int lines = db.count("Billing..tbVelkMultipleCompanyMaster");
        open("399101", [&](frmTransferAccount& f) {
            type(f, "txtAccount", 0, "H001");
            type(f, "txtHospital", 0, "5000");
            c.change(*this, f);
            desktop.boxes.shown.clear();
            desktop.boxes.answer(ui::Answer::OK);
            f.cmdAccountOK_Click();
            EXPECT_EQ(desktop.boxes.texts(), QStringList{c.message}) << c.what;
            EXPECT_TRUE(f.isVisible()) << c.what;
        });
        EXPECT_TRUE(sent("Billing..sp_VELK_MultipleCompany").isEmpty()) << c.what;
        EXPECT_EQ(db.count("Billing..tbVelkMultipleCompanyMaster"), lines) << c.what;
        // The second case leaves H001 inactive. Without this reset the next case would be refused
        // for that reason and would not reach the re-read of the bill.
        server("Update Build_File..tbCoCompany set Status = 'A' Where AccountNum = 'H001'");
    }
}

// A company that paid part of its share: the window counts its payment in its share, as the
// store does. The primary shows what it still holds, the split as loaded saves again (the patient
// paid the primary's part meanwhile, so the bill is now below the companies' stored shares), and
// a share below what the company paid is refused before anything is sent.
TEST_F(PartitionTest, ARePartitionAfterACompanyPaidCountsItsPaymentInItsShare)
{
    server("Billing..sp_VELK_MultipleCompany '399101', 'H003', 'H001', '', '', '', '', 7700, 5000, 0, 0, 0, 0, 'DEMO', "
           "4000, 5000, 0, 0, 0, 0, 3700, 0, 0, 0, 0, 0");
    server("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum) values ('R-H001', '2026-02-06 09:00:00', "
           "100000, 'H001')");
    // The receipt R-H001 is entered above with 100,000, but just the 4000 allocated here counts as
    // paid by H001 on this admission.
    server("Billing..sp_VELK_SaveAllocatedCharges 'I', '399101', '" + hospNum +
           "', 'CP', '4000', 'DEMO', 'C', '', 'H', '', 'AR', 'X', 'R-H001', ' 0', 'H001', '', 0, 0, 0, ''");
    line("PY", "", "C", "4000"); // the patient pays the primary's 4,000: the hospital bill is now 1,000
    const auto stored = [this] {
        return db.scalar("Select cast(HospBill1 as varchar) From Billing..tbVelkMultipleCompanyMaster Where IDNum = '399101'").text();
    };
    open("399101", [&](frmTransferAccount& f) {
        EXPECT_EQ(box(f, "txtHospBill"), "1000");
        EXPECT_EQ(box(f, "txtHospital", 0), "5000");
        // What H001 paid is added back before the shares are taken off: 1000 still owed + 4000
        // paid - 5000 stored share = 0 for the primary. Without the payment the result would be
        // 1000 - 5000 = -4000, and the stored split could not be saved again.
        EXPECT_EQ(QStringList({box(f, "txtTotal", 3), box(f, "txtHospital", 3), box(f, "txtTotalPF", 3)}),
                  QStringList({"3700.00", "0.00", "3700.00"}))
            << "H001 still holds 1,000 of the 1,000 owed";
        // Its total may hold what it paid beside the whole bill, and no more.
        for (const auto& [total, accepted] : {std::pair{"8700", true}, std::pair{"8700.01", false}}) {
            desktop.boxes.shown.clear();
            type(f, "txtTotal", 0, QString::fromLatin1(total));
            EXPECT_EQ(f.txtTotal_Validate(0), accepted) << total;
        }
        type(f, "txtTotal", 0, "5000");
        // 3999.99 lies just below the 4000 already paid, and 0 shows that giving the share up
        // entirely is refused for the same reason.
        for (const char* share : {"3999.99", "0"}) {
            desktop.boxes.shown.clear();
            type(f, "txtHospital", 0, share);
            f.cmdAccountOK_Click();
            EXPECT_EQ(desktop.boxes.texts(),
                      QStringList{"H001 has already paid 4,000.00 of the hospital bill; the share of the 1st Partition cannot be less."})
                << share;
        }
        EXPECT_TRUE(sent("Billing..sp_VELK_MultipleCompany").isEmpty());
        // The same window, after two refusals, must still save the split once the share is back at
        // 5000. The primary is then sent with a hospital share of 0 and a total equal to its fees,
        // 3700.
        type(f, "txtHospital", 0, "5000");
        desktop.boxes.shown.clear();
        desktop.boxes.answer(ui::Answer::OK);
        f.cmdAccountOK_Click();
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"Account successfully transferred... "});
    });
    EXPECT_EQ(sent("Billing..sp_VELK_MultipleCompany"),
              QStringList{"Billing..sp_VELK_MultipleCompany '399101', 'H003', 'H001', '', '', '', '', 3700, 5000, 0, 0, 0, 0, 'DEMO', "
                          "0, 5000, 0, 0, 0, 0, 3700, 0, 0, 0, 0, 0"});
    EXPECT_EQ(stored(), "5000.00");
}

} // namespace
