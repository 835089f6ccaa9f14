// The rules of a discount without its window: each line's discount, the computation's totals,
// the grid corrections, the rate's arrows and the statements of a save.
#include "adjustments/discount_posting.h"
#include "adjustments/discount_rules.h"
#include "support/qt_print.h"
#include <gtest/gtest.h>

using namespace adjustments;

namespace {

// Amounts are given as decimal text, so a case can state the exact half it needs, such as 10.135,
// instead of the nearest double.
db::Currency discMoney(const char* text) { return db::Value(QString::fromLatin1(text)).toCurrency(); }

// The parameters run in a different order from the struct: the amounts come before the report flag
// and the item. By default the line is a report line with no item and with zero senior and GSIS
// figures, so a case names those only when they are what decides the discount.
DiscountSourceLine discSource(const char* revenue, const char* charges, const char* phic, const char* report = "Y",
                              const char* item = "", const char* senior = "0", const char* gsis = "0")
{
    return {QLatin1String(revenue), QStringLiteral("LINE"), QLatin1String(report), QStringLiteral("1"), QLatin1String(item),
            QStringLiteral("LOC"), discMoney(charges), discMoney(phic), discMoney(senior), discMoney(gsis)};
}

} // namespace

// The cases pin the precedence: a senior figure other than zero beats the flat rate (150.12, not
// 1000 x 20 % = 200), and the GSIS figure beats a matching rate row only for GD on LB at RWZ.
TEST(DiscountRules, EachLineTakesTheFirstRuleThatApplies)
{
    struct Case {
        const char* name;
        const char* code;
        // A fraction, whereas a rate row holds a percentage: 0.05 here and 10 there show in column
        // 8 as 5.0000 and 10.0000.
        double flat;
        // Revenue code, percentage, and Y for a rate taken net of PHIC. When there are rows but
        // none matches the line, the discount is 0.00 at rate 0.0000; the flat rate does not step
        // in.
        std::vector<DiscountRateRow> rates;
        const char* site;
        DiscountSourceLine line;
        // Compared as text, so the two decimals count, and a line that is no report line must show
        // an empty cell rather than 0.00.
        const char* discount; // column 6
        const char* flag;     // column 7
        const char* rate;     // column 8
        // Filled for a doctors' line and for the GSIS case. The GD line at DEMO also carries LB01
        // in its source, yet its cell stays empty.
        const char* item;     // column 9
    };
    // The two flat-rate halves go opposite ways on purpose: 100.25 x 10 % = 10.025 becomes 10.02
    // and 100.35 x 10 % = 10.035 becomes 10.04, so neither rounding up nor cutting off passes
    // both. At ZUVA the rate is taken on the gross charges even when the row's flag is Y, and the
    // cap then applies: 1000 x 50 % = 500, held to 1000 - 700 = 300.
    const std::vector<Case> cases = {
        {"senior: the database's figure, rounded", "CF", 0.2, {}, "DEMO", discSource("LB", "1000", "200", "Y", "", "150.125"),
         "150.12", "N", "20.0000", ""},
        {"senior: a half rounds to the even centavo", "CF", 0.2, {}, "DEMO", discSource("LB", "1000", "0", "Y", "", "10.135"),
         "10.14", "N", "20.0000", ""},
        {"GD on LB at RWZ: the GSIS figure", "GD", 0.05, {{"LB", 10, "N"}}, "RWZ",
         discSource("LB", "1000", "0", "Y", "LB01", "0", "77.5"), "77.50", "N", "10.0000", "LB01"},
        {"GD on LB elsewhere: the rate", "GD", 0.05, {{"LB", 10, "N"}}, "DEMO",
         discSource("LB", "1000", "0", "Y", "LB01", "0", "77.5"), "100.00", "N", "10.0000", ""},
        {"rate of the charges less PHIC", "ED", 0.05, {{"LB", 10, "Y"}}, "DEMO", discSource("LB", "1000", "200"), "80.00", "Y",
         "10.0000", ""},
        {"rate of the gross charges", "ED", 0.05, {{"LB", 10, "N"}}, "DEMO", discSource("LB", "1000", "200"), "100.00", "N",
         "10.0000", ""},
        {"a revenue code without a rate row", "ED", 0.05, {{"XR", 10, "N"}}, "DEMO", discSource("LB", "1000", "200"), "0.00",
         "N", "0.0000", ""},
        {"flat rate on the gross charges", "OD", 0.05, {}, "DEMO", discSource("LB", "1000", "200"), "50.00", "N", "5.0000", ""},
        {"flat rate: 100.25 x 10 % is a half, to even", "OD", 0.1, {}, "DEMO", discSource("LB", "100.25", "0"), "10.02", "N",
         "10.0000", ""},
        {"flat rate: 100.35 x 10 % is a half, to even", "OD", 0.1, {}, "DEMO", discSource("LB", "100.35", "0"), "10.04", "N",
         "10.0000", ""},
        {"ZUVA: capped at charges less PHIC", "OD", 0.5, {{"LB", 50, "N"}}, "ZUVA", discSource("LB", "1000", "700"), "300.00",
         "N", "50.0000", ""},
        {"ZUVA: charges equal to PHIC take nothing", "OD", 0.5, {}, "ZUVA", discSource("LB", "1000", "1000"), "0.00", "N",
         "50.0000", ""},
        {"ZUVA: below the cap, the rate of the gross charges", "OD", 0.1, {{"LB", 10, "Y"}}, "ZUVA",
         discSource("LB", "1000", "200"), "100.00", "Y", "10.0000", ""},
        {"a line that is no report line shows no discount", "OD", 0.1, {}, "DEMO", discSource("", "0", "0", "N"), "", "N",
         "10.0000", ""},
        {"a doctors' line names its doctor at every site", "OD", 0.1, {}, "DEMO", discSource("MD", "2000", "0", "Y", "D001"),
         "200.00", "N", "10.0000", "D001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiscountLine l = discountLine(QLatin1String(c.code), c.flat, c.rates, false, DiscountSite{QLatin1String(c.site)}, c.line);
        EXPECT_EQ(l.row[dcDiscount], QLatin1String(c.discount));
        EXPECT_EQ(l.row[dcNetFlag], QLatin1String(c.flag));
        EXPECT_EQ(l.row[dcRate], QLatin1String(c.rate));
        EXPECT_EQ(l.row[dcItem], QLatin1String(c.item));
    }
}

TEST(DiscountRules, AComputationLeavesDoctorsOutOfTheTotalAndKeepsAnEmptyRowAfterTheLines)
{
    // The heading has no charges but a PHIC share of 150, which makes the two totals differ in
    // what they take in: PHIC is 150 + 200 + 0 = 350, while the charges are 1000 + 2000.
    const std::vector<DiscountSourceLine> lines = {discSource("", "0", "150", "N"), discSource("LB", "1000", "200"),
                                                   discSource("MD", "2000", "0", "Y", "D001")};
    const DiscountComputation c = computeDiscount(QStringLiteral("OD"), 0.1, {}, true, DiscountSite{QStringLiteral("DEMO")}, lines);
    // An assertion that stops the test, because the checks below index up to row 3: three source
    // lines plus the empty row.
    ASSERT_EQ(c.rows.size(), 4u);
    EXPECT_EQ(c.rows[0][dcDescription], QStringLiteral("LINE"));
    // Report lines are indented by four blanks under the heading; the save strips that indent
    // again.
    EXPECT_EQ(c.rows[1][dcDescription], QStringLiteral("    LINE"));
    EXPECT_EQ(c.rows[1][dcLocation], QStringLiteral("LOC"));
    EXPECT_EQ(c.rows[3], DiscountRow{});
    EXPECT_EQ(c.totalCharges, discMoney("3000"));  // report lines only
    EXPECT_EQ(c.totalPHIC, discMoney("350"));      // every line
    EXPECT_EQ(c.totalDiscount, discMoney("100"));  // the doctor's 200 left out
    EXPECT_EQ(c.lastRevenueID, QStringLiteral("MD"));
    // Adding up the grid's own cells must give the computation's total, so this sum also has to
    // pass over the doctor's line, the heading's empty discount and the empty last row.
    EXPECT_EQ(postedDiscount(c.rows), discMoney("100"));
}

namespace {

// A heading, a laboratory line (10 % net of PHIC) and a doctor's line (10 % gross), as a
// computation leaves them.
struct DiscGridFixture {
    // Index 0 is the heading, 1 the laboratory line, 2 the doctor's line and 3 the empty row that
    // ends every computation.
    DiscountRows rows;
    DiscountBoxes boxes;
    DiscGridFixture()
    {
        // Both report lines find a rate row, so the flat 0.05 plays no part: (1000 - 200) x 10 % =
        // 80 and 2000 x 10 % = 200.
        rows = computeDiscount(QStringLiteral("ED"), 0.05, {{"LB", 10, "Y"}, {"MD", 10, "N"}}, false,
                               DiscountSite{QStringLiteral("DEMO")},
                               {discSource("", "0", "0", "N"), discSource("LB", "1000", "200"), discSource("MD", "2000", "0", "Y", "D001")})
                   .rows;
        // The boxes are set by hand to match the rows: the discount is the laboratory line's 80
        // without the doctor's 200, and PHIC is the line's 200. The other boxes start empty, which
        // counts as zero when a correction moves them.
        boxes.discount = QStringLiteral("80.00");
        boxes.phic = QStringLiteral("200.00");
    }
};

} // namespace

TEST(DiscountRules, CorrectionsAreCheckedAndMoveTheBoxes)
{
    struct Case {
        const char* name;
        // The row counts from 1, as correctDiscountCell takes it, so row 2 is rows[1], the
        // laboratory line. The column is the enum value as it stands.
        int row, col;
        const char* entered;
        const char* message; // nullptr: accepted; "": refused without a message
        const char* title;
        // Expected only of an accepted entry. Refused cases leave these null, and the loop moves
        // on before reading them.
        const char* cell, *discount, *profDiscount, *breakdown;
    };
    // A box moves by the difference between the new and old discount. The doctor's 200 to 150 is
    // -50, so the discount box goes from 80 to 30 and the empty doctors' box to -50. A PHIC share
    // of 100 gives (1000 - 100) x 10 % = 90 and a breakdown of 100 - 200 = -100. The entry 1500
    // breaks two limits and must report the charges, so that check comes first; 450 is under the
    // charges and meets only the PHIC total.
    const Case cases[] = {
        {"a discount above the charges", 2, dcDiscount, "1000.01", "Discount cannot be greater than total charges.", "Message"},
        {"a PHIC share above the charges", 2, dcPhic, "1500", "PhilHealth Amount should not be greater than total charges.",
         "Information"},
        {"a negative PHIC share", 2, dcPhic, "-5", "Negative Amount is not allowed.", "Information"},
        {"the breakdown above the PHIC total", 2, dcPhic, "450", "PHIC Breakdown cannot be greater than actual PHIC Deduction.",
         "Information"},
        {"a letter", 2, dcDiscount, "12a", "", ""},
        {"a line that is no report line", 1, dcDiscount, "5", "", ""},
        {"a lower discount", 2, dcDiscount, "50", nullptr, nullptr, "50.00", "50.00", "0.00", ""},
        {"a discount equal to the charges", 2, dcDiscount, "1000", nullptr, nullptr, "1000.00", "1000.00", "0.00", ""},
        {"a negative discount", 2, dcDiscount, "-10", nullptr, nullptr, "-10.00", "-10.00", "0.00", ""},
        {"a doctor's discount moves both boxes", 3, dcDiscount, "150", nullptr, nullptr, "150.00", "30.00", "-50.00", ""},
        {"a PHIC share recomputes the line at its own rate", 2, dcPhic, "100", nullptr, nullptr, "100.00", "90.00", "0.00", "-100"},
        {"a PHIC share of 0", 2, dcPhic, "0", nullptr, nullptr, "0.00", "100.00", "0.00", "-200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, since an accepted correction changes both the rows and the
        // boxes.
        DiscGridFixture f;
        const DiscountRows before = f.rows;
        // Copied before the call, because the correction overwrites the cell and needs the former
        // value to work out the difference.
        const QString old = f.rows[size_t(c.row - 1)][size_t(c.col)];
        const auto refused = correctDiscountCell(f.rows, c.row, c.col, old, QLatin1String(c.entered), f.boxes);
        if (c.message) {
            // Stops the whole test, later cases included, since the lines below read through the
            // optional.
            ASSERT_TRUE(refused.has_value());
            EXPECT_EQ(refused->message, QLatin1String(c.message));
            EXPECT_EQ(refused->title, QLatin1String(c.title));
            // A refusal must leave the entire grid as it was, not just the edited cell; the boxes
            // are checked next.
            EXPECT_EQ(f.rows, before);
            EXPECT_EQ(f.boxes.discount, QStringLiteral("80.00"));
            EXPECT_EQ(f.boxes.phicBreakdown, QString());
            continue;
        }
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(f.rows[size_t(c.row - 1)][size_t(c.col)], QLatin1String(c.cell));
        EXPECT_EQ(f.boxes.discount, QLatin1String(c.discount));
        EXPECT_EQ(f.boxes.profDiscount, QLatin1String(c.profDiscount));
        EXPECT_EQ(f.boxes.phicBreakdown, QLatin1String(c.breakdown));
    }
}

TEST(DiscountRules, TheArrowsStopAtZeroAndAHundred)
{
    struct Case {
        const char* from;
        int delta;
        const char* to;
        const char* message;
    };
    // Reaching a limit is accepted and only a step beyond it is refused, with the text left
    // unchanged. A fraction survives the step: 7.5 becomes 8.5, not 8 or 9.
    const Case cases[] = {
        {"0", -1, "0", "Discount rate cannot be lesser than Zero(0)."},
        {"1", -1, "0", nullptr},
        {"99", 1, "100", nullptr},
        {"100", 1, "100", "Discount rate cannot be greater than 100 Percent."},
        {"5", 1, "6", nullptr},
        {"7.5", 1, "8.5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const RateStep s = stepRate(QLatin1String(c.from), c.delta);
        EXPECT_EQ(s.text, QLatin1String(c.to));
        EXPECT_EQ(s.refusal.has_value(), c.message != nullptr);
        // The check above does not stop the test, so both sides are tested here before the refusal
        // is read.
        if (c.message && s.refusal) {
            EXPECT_EQ(s.refusal->message, QLatin1String(c.message));
            EXPECT_EQ(s.refusal->title, QStringLiteral("Message"));
        }
    }
}

TEST(DiscountRules, ANewRateRecomputesEveryReportLineOnChargesLessPHIC)
{
    DiscGridFixture f;
    // The rate is a fraction. The box takes the difference of both report lines, the doctor's too:
    // 80 - 80 - 200 = -200.
    recomputeWithRate(f.rows, 0.0, f.boxes);
    EXPECT_EQ(f.rows[1][dcDiscount], QStringLiteral("0.00"));
    EXPECT_EQ(f.rows[2][dcDiscount], QStringLiteral("0.00"));
    EXPECT_EQ(f.rows[0][dcDiscount], QString());
    EXPECT_EQ(f.boxes.discount, QStringLiteral("-200.00")); // the doctor's discount was never in it

    DiscGridFixture g;
    recomputeWithRate(g.rows, 0.25, g.boxes);
    EXPECT_EQ(g.rows[1][dcDiscount], QStringLiteral("200.00")); // (1000 - 200) x 25 %, whatever its flag
    EXPECT_EQ(g.rows[2][dcDiscount], QStringLiteral("500.00"));
    EXPECT_EQ(g.rows[1][dcRate], QStringLiteral("10.0000")); // the computation's rate stays for a PHIC correction

    // A grid with nothing but the empty row stays as it is, while the empty discount box is still
    // written as 0.00.
    DiscountRows nothing{DiscountRow{}};
    DiscountBoxes boxes;
    recomputeWithRate(nothing, 0.5, boxes);
    EXPECT_EQ(nothing, DiscountRows{DiscountRow{}});
    EXPECT_EQ(boxes.discount, QStringLiteral("0.00"));
}

namespace {

DiscountSaveInput discSaveInput(bool perItem)
{
    DiscGridFixture f;
    // The quote and the indent are there for the statements, which must double the one and trim
    // the other.
    f.rows[2][dcDescription] = QStringLiteral("    DR. O'NEIL");
    // The copy goes before the empty row, which has to stay last. It becomes index 3, and its
    // discount is then set to zero.
    f.rows.insert(f.rows.end() - 1, f.rows[1]);
    f.rows[3][dcDiscount] = QStringLiteral("0.00"); // no discount: no detail
    DiscountSaveInput in;
    in.idNum = QStringLiteral("390001");
    in.hospNum = QStringLiteral("H1");
    in.roomNo = QStringLiteral("R1");
    in.account = QStringLiteral("H'01");
    in.code = QStringLiteral("ED");
    in.user = QStringLiteral("DEMO");
    in.perItem = perItem;
    in.savedRefNum = QStringLiteral("D3");
    in.savedAmount = discMoney("150");
    in.rows = f.rows;
    // Set after the copy was made, so only the first laboratory line carries the item.
    in.rows[1][dcItem] = QStringLiteral("LB01");
    return in;
}

} // namespace

TEST(DiscountPosting, TheStatementsOfASaveInOrder)
{
    // The doctor's 200 is posted on a line of its own under FD, with D001. A positive amount has a
    // leading blank where the reversal has its minus sign.
    const QString fd = QStringLiteral("BILLING..sp_VELK_SaveCharges_Discount 'I','390001','H1','D9','FD','D001','1',' 200','DEMO','R1','P','',''");
    // The reversal takes back the earlier save under its own reference, D3, with quantity -1 and
    // the saved 150; the new lines go under D9.
    const QString reversal =
        QStringLiteral("BILLING..sp_VELK_SaveCharges_Discount 'I','390001','H1','D3','ED','','-1','-150','DEMO','R1','C','',''");
    // Only the laboratory line's 80, because the doctor's share is already posted by the FD line.
    const QString type = QStringLiteral("BILLING..sp_VELK_SaveCharges_Discount 'I','390001','H1','D9','ED','','1',' 80','DEMO','R1','C','',''");
    EXPECT_EQ(DiscountPosting::statements(discSaveInput(false), QStringLiteral("D9")),
              QStringList({QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails '390001','ED'"),
                           QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New '390001','ED','LINE',80.00,1000.00,'D9',200.00,'LB','H''01',''"),
                           QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New '390001','ED','DR. O''NEIL',200.00,2000.00,'D9',0.00,'MD','H''01',''"),
                           fd, reversal, type}));
    // Saving per item replaces the detail calls with one call for each discounted item and adds
    // the per-revenue call between the FD line and the reversal. The other statements are the same
    // in both modes.
    EXPECT_EQ(DiscountPosting::statements(discSaveInput(true), QStringLiteral("D9")),
              QStringList({QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails '390001','ED'"),
                           QStringLiteral("Billing..sp_Billing_SaveDiscountedItems '390001','LB','LB01','1000.00','80.00',''"),
                           QStringLiteral("Billing..sp_Billing_SaveDiscountedItems '390001','MD','D001','2000.00','200.00',''"), fd,
                           QStringLiteral("Billing..sp_Billing_SaveDiscountPerRevenue '390001','D9','ED','H''01'"), reversal, type}));
}

TEST(DiscountPosting, NothingSavedBeforeLeavesNoReversalAndNothingComputedNoTypeLine)
{
    DiscountSaveInput in = discSaveInput(false);
    // The saved reference D3 is still set, so it is the zero amount that suppresses the reversal.
    // The deletion of existing details is issued even so.
    in.savedAmount = db::Currency{};
    in.rows = DiscountRows{DiscountRow{}};
    EXPECT_EQ(DiscountPosting::statements(in, QStringLiteral("D4")),
              QStringList({QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails '390001','ED'")}));
}
