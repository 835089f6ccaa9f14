// Package deals: the used marks, totals and captions, the moves between the grids, the save's
// statements and what they leave on the ledger, and the save's and clear-all's transactions.
#include "adjustments/help_search.h"
#include "adjustments/package_deal.h"
#include "adjustments/package_entry.h"
#include "app/access_prompts.h"
#include "app/modvelk_routines.h"
#include "controls/ctl_grid.h"
#include "partition_fixture.h"
#include <QTableWidget>
#include <QTest>

using adjustments::frmPackageEntry;
using adjustments::PackageDeal;
using adjustments::PackageSave;

namespace {

// Builds an actual line with cell 0 left empty. Cells 1 to 5 are revenue code, item, name, amount
// and quantity, cell 6 the slip, cell 8 the date and cell 9 the group. The name is the item code
// plus " NAME", which is why the save's statements further down expect 'CBC NAME'.
PackageDeal::Line pkgLine(const char* revenue, const char* item, const char* amount, const char* group = "",
                          const char* when = "02/03/2026 10:00:00")
{
    PackageDeal::Line l;
    l[1] = QLatin1String(revenue), l[2] = QLatin1String(item), l[3] = QLatin1String(item) + QStringLiteral(" NAME");
    l[4] = QLatin1String(amount), l[5] = QStringLiteral("1"), l[6] = QStringLiteral("C5AR"), l[7] = QStringLiteral("D");
    l[8] = QLatin1String(when), l[9] = QLatin1String(group);
    return l;
}

// A package item has only seven cells: cell 0 takes the used mark and the group is in cell 6,
// whereas an actual line has its group in cell 9.
PackageDeal::Item pkgItem(const char* revenue, const char* item, const char* amount, const char* group)
{
    return {QString(), QLatin1String(revenue), QLatin1String(item), QLatin1String(item) + QStringLiteral(" NAME"),
            QLatin1String(amount), QStringLiteral("1"), QLatin1String(group)};
}

// Writes two characters per item, the mark (or "_" when there is none) and a letter for the shade,
// so a whole deal can be compared as one text: "*g_." is a used green item followed by an unused
// one.
QString pkgMarks(const PackageDeal& d)
{
    QString out;
    for (size_t i = 0; i < d.items.size(); ++i) {
        // The letters are picked by the number of the Shade value, so they must stay in the order
        // of that enum: none, green, cyan, red.
        const char* shade[] = {".", "g", "c", "r"};
        out += (d.items[i][0].isEmpty() ? QStringLiteral("_") : d.items[i][0]) + QLatin1String(shade[int(d.itemShade[i])]);
    }
    return out;
}

// What a grid shows against the deal's rows: "" when every cell's text, back colour and weight
// follow the rows and their shades (cells from column 1 coloured and bold when shaded, white
// and plain otherwise), else the first cell that does not.
template <size_t N>
QString gridDiffers(ctlGrid& g, const std::vector<std::array<QString, N>>& rows, const std::vector<PackageDeal::Shade>& shades)
{
    // The grid counts its heading as a row, so three lines make four rows.
    if (g.Rows() != int(rows.size()) + 1)
        return QStringLiteral("%1 rows for %2 lines").arg(g.Rows()).arg(rows.size());
    // Indexed by Shade like the letters in pkgMarks. Red is in the lowest byte, green in the next
    // and blue above it, so 255 | 255 << 16 would be magenta.
    const int colour[] = {0xFFFFFF, 207 | 243 << 8 | 218 << 16, 0 | 255 << 8 | 255 << 16, 255 | 128 << 8 | 128 << 16};
    for (size_t r = 0; r < rows.size(); ++r) {
        // Lines beyond the end of the shades count as unshaded, which lets the tests pass an empty
        // list for the grid of other charges.
        const PackageDeal::Shade s = r < shades.size() ? shades[r] : PackageDeal::Shade::None;
        for (size_t c = 0; c < N; ++c) {
            const int row = int(r) + 1, col = int(c);
            // Column 0 holds the mark and must stay plain even on a shaded line; its text and
            // weight are compared, its back colour is not.
            const bool shaded = c > 0 && s != PackageDeal::Shade::None;
            if (g.GetText(row, col) != rows[r][c] || (c > 0 && g.CellBackColor(row, col) != colour[int(s)])
                || g.CellFontBold(row, col) != shaded)
                return QStringLiteral("%1,%2: '%3'").arg(row).arg(col).arg(g.GetText(row, col));
        }
    }
    return QString();
}

// The admission of the partition fixture (10,000 room and board less a 1,000 payment, and
// doctors' fees) charged with three items of a test package of four items, two of them a group.
class PkgTest : public partitiontest::PartitionTest {
protected:
    // The charges differ from the package's own prices (350, 850 and 250 against 300, 800 and
    // 200), so a total taken from the wrong side shows up at once. Charged comes to 1,450.
    PkgTest()
    {
        // PKT1 has no gender and is still found for the male patient of openEntry. The quote in
        // its name tests the quoting in each statement that carries the name.
        server(QStringLiteral("Insert into Build_File..tbCoAdmPackage (PackageID, Package, Gender, TotalGross) "
                              "values ('PKT1', 'TEST''S PACKAGE', NULL, 5000)"));
        server(QStringLiteral("Insert into Build_File..tbCoAdmPackage (PackageID, Package, Gender, TotalGross) "
                              "values ('PKF1', 'FEMALE PACKAGE', 'F', 9000)"));
        // A group of "0" and an empty one both mean no group. CHEST and SKULL share G1, and only
        // CHEST is charged below, so SKULL can count as used only through its group. The five
        // prices add up to 2,350.
        const char* items[][5] = {{"LB", "CBC", "COMPLETE BLOOD COUNT", "300", "0"},
                                  {"LB", "URI", "URINALYSIS", "150", ""},
                                  {"XR", "CHEST", "CHEST X-RAY", "800", "G1"},
                                  {"XR", "SKULL", "SKULL X-RAY", "900", "G1"},
                                  {"PH", "MED1", "PARACETAMOL", "200", "0"}};
        for (const auto& i : items)
            server(QStringLiteral("Insert into Build_File..tbCoAdmPackageItem (PackageID, RevenueID, ItemID, Description, Amount, "
                                  "Quantity, GroupCode) values ('PKT1', '%1', '%2', '%3', %4, 1, '%5')")
                       .arg(QLatin1String(i[0]), QLatin1String(i[1]), QLatin1String(i[2]), QLatin1String(i[3]), QLatin1String(i[4])));
        item("LB", "CBC", "350");
        item("XR", "CHEST", "850");
        item("PH", "MED1", "250");
        // These two flags are static and would carry over from an earlier test.
        ModVELK::PackageOverride = false;
        adjustments::frmHelpSearch::isSelectOk = false;
        // Done last, so that sent() returns statements of the test itself and none of the inserts
        // above.
        recorder->clear();
    }
    // Puts a debit line on the ledger directly, as if the item had been charged to the admission
    // before the package window was opened.
    void item(const char* code, const char* itemID, const char* amount)
    {
        server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                              "Amount, DrCr, AccountNum, TransDate) values ('I', '399101', '%1', 'C9AR', '%2', '%3', 1, %4, 'D', 'H003', "
                              "'2026-02-03 10:00:00')")
                   .arg(hospNum, QLatin1String(code), QLatin1String(itemID), QLatin1String(amount)));
    }
    // Adds up the signed debit and credit lines of the admission. Lines with another DrCr value
    // are left out, so they cannot disturb the comparison with the deal price.
    double hospitalBill()
    {
        return double(db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '399101' "
                                               "And DrCr In ('D', 'C')"))
                          .toCurrency()
                          .tenThousandths()) /
               10000;
    }
    // Opens the window as a user would: the patient's data first, then load(), then the code typed
    // and searched. The gender has to be set before the search because it is sent as the third
    // argument of the look-up. A code that is not found opens the modal pick list, so such a test
    // must register a handler first.
    frmPackageEntry& openEntry(const QString& code = QStringLiteral("PKT1"))
    {
        auto& f = ui::form<frmPackageEntry>();
        f.setIDNum(QStringLiteral("399101"));
        f.Gender = QStringLiteral("M");
        f.Room = QStringLiteral("201");
        f.HospNum = hospNum;
        f.AccountNum = QStringLiteral("H003");
        f.load();
        f.control<QLineEdit>(QStringLiteral("txtPackageCode"))->setText(code);
        f.cmdSearch_Click();
        return f;
    }
    static QString label(frmPackageEntry& f, const char* name) { return f.control<QLabel>(QLatin1String(name))->text(); }
    static QString boxText(frmPackageEntry& f, const char* name) { return f.control<QLineEdit>(QLatin1String(name))->text(); }
};

TEST_F(PkgTest, UsedMarksColoursAndNotCharged)
{
    // Not charged is the sum of the unmarked items' own prices, starting from 1,850. A CBC line
    // leaves 1,550. A CHEST line takes out the whole group, 800 + 400, and leaves 650. The amount
    // on the actual line plays no part: two URI lines of 1 still take off 150, and only once.
    const struct {
        const char* what;
        std::vector<PackageDeal::Line> actual;
        bool firstOfGroup;
        const char* marks; // per item: "*" or "_", then g(reen), c(yan), r(ed) or . (none)
        double notCharged;
    } cases[] = {
        {"no actual line", {PackageDeal::Line{}}, false, "_._._._._.", 1850},
        {"one line marks its first item", {pkgLine("LB", "CBC", "300")}, false, "*g_._._._.", 1550},
        {"codes compare trimmed", {pkgLine(" LB ", "CBC ", "300")}, false, "*g_._._._.", 1550},
        {"two lines of one item mark only the first row", {pkgLine("LB", "URI", "1"), pkgLine("LB", "URI", "1")}, false,
         "_.*g_._._.", 1700},
        {"a grouped line marks its whole group", {pkgLine("XR", "CHEST", "800", "G1")}, false, "_._.*c*c_.", 650},
        {"the first of a group after a pick", {pkgLine("XR", "CHEST", "800", "G1")}, true, "_._.*g*c_.", 650},
        {"group 0 and a blank group mark no group", {pkgLine("LB", "NONE", "5", "0"), pkgLine("LB", "NONE", "5", " ")}, false,
         "_._._._._.", 1850},
    };
    for (const auto& c : cases) {
        PackageDeal d;
        // SKULL costs 400 here, not the 900 of the package stored by the fixture.
        d.setItems({pkgItem("LB", "CBC", "300.00", "0"), pkgItem("LB", "URI", "150.00", ""), pkgItem("XR", "CHEST", "800.00", "G1"),
                    pkgItem("XR", "SKULL", "400.00", "G1"), pkgItem("PH", "MED1", "200.00", "0")});
        d.setActual(c.actual);
        // Marks are worked out only on this call, from the items and lines set before it. The
        // argument turns the picked group's first item green and leaves its companion cyan.
        d.markUsed(c.firstOfGroup);
        EXPECT_EQ(pkgMarks(d), QLatin1String(c.marks)) << c.what;
        // Compared in whole ten-thousandths, so no rounding of doubles can hide or cause a
        // difference.
        EXPECT_EQ(d.notCharged().tenThousandths(), qint64(c.notCharged * 10000)) << c.what;
        // The line itself turns light red exactly when its group is a real one; "0" and a blank do
        // not count.
        const bool grouped = !c.actual.empty() && PackageDeal::isGrouped(c.actual.front()[9]);
        EXPECT_EQ(d.actualShade.front() == PackageDeal::Shade::LightRed, grouped) << c.what;
        // Marked again without its lines: nothing of the earlier marks stays.
        d.setActual({});
        d.markUsed(false);
        EXPECT_EQ(pkgMarks(d), "_._._._._.") << c.what;
    }
}

TEST_F(PkgTest, CaptionsAboveEqualAndBelowTheDeal)
{
    // An actual total equal to the deal falls on the income side, with prefix PK; only a higher
    // one gives the discount caption and PO. The difference is shown without a sign. Income is
    // actual plus not charged less the deal: 1200 + 150 - 1000 = 350, and 800 + 150 - 1000 = -50.
    const struct {
        double actual, deal;
        const char* caption;
        const char* difference;
        double income; // with 150.00 not charged
    } cases[] = {
        {1200, 1000, "Package Deal Discount", "PO P200.00", 350},
        {1000, 1000, "Package Deal Income", "PK P0.00", 150},
        {800, 1000, "Package Deal Income", "PK P200.00", -50},
    };
    for (const auto& c : cases) {
        const db::Currency actual = db::Currency::fromTenThousandths(qint64(c.actual * 10000)),
                           deal = db::Currency::fromTenThousandths(qint64(c.deal * 10000));
        const auto captions = PackageDeal::captions(actual, deal);
        EXPECT_EQ(captions.package, QLatin1String(c.caption)) << c.actual;
        EXPECT_EQ(captions.difference, QLatin1String(c.difference)) << c.actual;
        // 1500000 ten-thousandths are the 150.00 not charged.
        EXPECT_EQ(PackageDeal::income(actual, db::Currency::fromTenThousandths(1500000), deal).tenThousandths(), qint64(c.income * 10000)) << c.actual;
    }
}

TEST_F(PkgTest, MovesBetweenTheGrids)
{
    using M = PackageDeal::Moved;
    const PackageDeal::Line a = pkgLine("LB", "CBC", "300"), b = pkgLine("XR", "CHEST", "800"), o = pkgLine("RB", "", "1000");
    const PackageDeal::Line blank{};
    // The row field counts from 0, while the case names count from 1. A grid is never left without
    // a row, so moving the only line leaves a blank one, and a single blank row is overwritten by
    // the next line to arrive. With the flag at 1, moving row 0 back blanks that row and lowers
    // the flag to 0; with the flag at 0 the same row is removed and the flag rises to 1.
    const struct {
        const char* what;
        std::vector<PackageDeal::Line> actual, other;
        int firstRowFlag;
        bool toOther;
        int row;
        M moved;
        std::vector<PackageDeal::Line> actualAfter, otherAfter;
        int flagAfter;
    } cases[] = {
        {"onto the blank first row, from row 1: blanked", {a, b}, {blank}, 0, true, 0, M::Replaced, {blank, b}, {a}, 1},
        {"onto the blank first row, from row 2: removed", {a, b}, {blank}, 0, true, 1, M::Replaced, {a}, {b}, 1},
        {"onto a real only row: appended, never over it", {a, b}, {o}, 0, true, 1, M::Appended, {a}, {o, b}, 1},
        {"after the first move: appended and removed", {a, b}, {o}, 1, true, 0, M::Appended, {b}, {o, a}, 1},
        {"the only row is blanked, not removed", {a}, {o, b}, 1, true, 0, M::Appended, {blank}, {o, b, a}, 1},
        {"back onto the blank first row", {blank}, {o, b}, 0, false, 1, M::Replaced, {b}, {o}, 1},
        {"back onto a real only row: appended", {a}, {o, b}, 0, false, 0, M::Appended, {a, o}, {b}, 1},
        {"back from row 1: blanked, flag down", {a, b}, {o, b}, 1, false, 0, M::Appended, {a, b, o}, {blank, b}, 0},
        {"back from another row: removed", {a}, {o, b}, 1, false, 1, M::Appended, {a, b}, {o}, 1},
        {"a blank row moves nothing", {blank}, {o}, 0, true, 0, M::Nothing, {blank}, {o}, 0},
    };
    for (const auto& c : cases) {
        PackageDeal d;
        d.setActual(c.actual);
        // The other charges are assigned directly, while the actual lines go through setActual,
        // which also has to keep their shades in step.
        d.other = c.other;
        d.FirstRowFlag = c.firstRowFlag;
        EXPECT_EQ(c.toOther ? d.moveToOther(c.row) : d.moveToActual(c.row), c.moved) << c.what;
        EXPECT_EQ(d.actual, c.actualAfter) << c.what;
        EXPECT_EQ(d.other, c.otherAfter) << c.what;
        EXPECT_EQ(d.FirstRowFlag, c.flagAfter) << c.what;
        // Shades are matched to lines by index, so a move that changed one list and not the other
        // would colour the wrong lines.
        EXPECT_EQ(d.actualShade.size(), d.actual.size()) << c.what;
    }
}

TEST_F(PkgTest, SaveStatementsWithTheUnusedItemsSettingOffAndOn)
{
    // Filled by hand, because statements() writes the figures it is given. The income is a free
    // value here and does not follow from the three amounts above it. The blanks around the codes
    // and the name show which statements trim them.
    PackageSave s;
    s.IDNum = QStringLiteral("399101");
    s.HospNum = QStringLiteral("H1 ");
    s.Room = QStringLiteral("201");
    s.AccountNum = QStringLiteral("H003");
    s.packageCode = QStringLiteral("PKT1 ");
    s.packageName = QStringLiteral(" TEST'S PACKAGE");
    s.actualTotal = db::Currency::fromTenThousandths(12000000);
    s.dealPrice = db::Currency::fromTenThousandths(10000000);
    s.notCharged = db::Currency::fromTenThousandths(1500000);
    s.income = db::Currency::fromTenThousandths(-3500000);
    s.employeeCode = QStringLiteral("DEMO");
    s.unused = {pkgItem("LB", "URI", "150.00", "")};
    s.unused.front()[3] = QStringLiteral("DOCTOR'S URINE");
    // The second line is blank and must produce no statement, since a move can leave such a row in
    // the grid.
    s.lines = {pkgLine("LB", "CBC", "1200.00", "0"), PackageDeal::Line{}};
    // Order matters: the earlier deal is reversed first, and the old unused items are cleared
    // before the new ones are written, or the clearing would remove what was just saved.
    const QStringList common = {
        "BILLING..spPre_SavePDeal_Reverse '399101', 'DEMO'",
        "BILLING..spPre_ClearPackageUnused '399101'",
        "BILLING..spPre_SavePackageUnused '399101', 'LB', 'URI', 'DOCTOR''S URINE', '150.00', '1', 'PKT1' ",
    };
    // After the item lines come two summary lines with empty codes, the actual total and the step
    // to the deal price: 1200.00 and -200.00 make 1000.00. The package code is trimmed here, but
    // the charge statements below keep its blank.
    const QStringList rest = {
        "BILLING..spPre_ClearPackage '399101'",
        "BILLING..spPre_SavePackage '399101', 'LB', 'CBC', 'CBC NAME', '1200.00', '1', 'PKT1', 'C5AR', '', '02/03/2026 10:00:00'",
        "BILLING..spPre_SavePackage '399101', '', '', 'TEST''S PACKAGE', '1200.00', '', 'PKT1', '', '', ''",
        "BILLING..spPre_SavePackage '399101', '', '', 'TEST''S PACKAGE', '-200.00', '', 'PKT1', '', '', ''",
    };
    const QString ep = "BILLING..sp_VELK_SaveCharges 'I', '399101' , 'H1 ', 'C7AR', 'EP', '', '1', '-350.00', 'DEMO', '201', 'D', '','', "
                       "'H003','PK','PKT1 '";
    const QString last = "BILLING..sp_Bill_SavePackage 'PKT1 ','399101'";

    // With the setting off, the unused items are charged as one PK line of 150.00 without an item
    // code.
    const QStringList off = common + rest +
                            QStringList{"BILLING..sp_VELK_SaveCharges 'I', '399101' , 'H1 ', 'C7AR', 'PK', '', '1', '150.00', "
                                        "'DEMO', '201', 'D', '','', 'H003','PK','PKT1 '",
                                        ep, last};
    EXPECT_EQ(s.statements(QStringLiteral("C7AR")), off);
    s.chargeUnusedItems = true;
    // With the setting on, each unused item is charged under its own code, ahead of the package
    // lines, and the PK line disappears. Having both would charge the 150.00 twice.
    const QStringList on = common +
                           QStringList{"BILLING..sp_VELK_SaveCharges 'I', '399101' , 'H1 ', 'C7AR', 'LB', 'URI', '1.00', '150.00', "
                                       "'DEMO', '201', 'D', '','', 'H003','PK','PKT1 '"} +
                           rest + QStringList{ep, last};
    // The slip number is handed in from outside and repeated on the charge lines of one save.
    EXPECT_EQ(s.statements(QStringLiteral("C7AR")), on);
    s.IDNum = QStringLiteral("P0001");
    s.inPatient = false;
    // An out-patient needs a different reversal procedure and patient type 'O'; the number alone
    // does not decide it, inPatient does.
    EXPECT_EQ(s.statements(QStringLiteral("C7AR")).front(), "BILLING..spPre_SavePDealOut_Reverse 'P0001', 'DEMO'");
    EXPECT_TRUE(s.statements(QStringLiteral("C7AR")).join('|').contains("SaveCharges 'O', 'P0001' ,"));
    EXPECT_EQ(PackageSave::clearAllStatement(QStringLiteral("39'9")), "Delete Billing..tbPackage_Transaction Where IDNum = '39''9'");
}

TEST_F(PkgTest, TheWindowMarksTotalsAndCaptions)
{
    frmPackageEntry& f = openEntry();
    // The patient's gender travels with the code, so the server can limit the packages to those
    // that fit.
    EXPECT_EQ(sent("Build_file.dbo.Help_SearchAdmPackage"), QStringList{"Build_file.dbo.Help_SearchAdmPackage '1', 'PKT1','M'"});
    EXPECT_EQ(boxText(f, "txtPackageName"), "TEST'S PACKAGE");
    // Only URI stays unmarked. SKULL was never charged but is used through the group of CHEST.
    EXPECT_EQ(pkgMarks(f.deal()), "*g_.*c*c*g") << "the CBC, the X-ray group and the medicine";
    // 350 + 850 + 250, the amounts on the ledger and not the package's prices.
    EXPECT_EQ(label(f, "lblActualPackage"), "1450.00");
    EXPECT_EQ(label(f, "lblPackageDeal"), "5000.00");
    EXPECT_EQ(label(f, "LblPackage"), "Package Deal Income");
    // 5000 - 1450 = 3550, on the income side because the charges are below the deal.
    EXPECT_EQ(label(f, "LblPackageDiff"), "PK P3550.00");
    EXPECT_EQ(boxText(f, "txtNotCharged"), "150.00");
    // 1450 + 150 - 5000 = -3400. Unlike the labels, this box has a thousands separator.
    EXPECT_EQ(boxText(f, "txtDiscount"), "-3,400.00");
    auto& details = *f.control<ctlGrid>(QStringLiteral("grdDetails"));
    EXPECT_EQ(details.GetText(1, 0), "*");
    EXPECT_EQ(gridDiffers(details, f.deal().items, f.deal().itemShade), "");
    EXPECT_EQ(details.CellBackColor(1, 1), 207 | 243 << 8 | 218 << 16) << "the CBC item, light green";
    EXPECT_TRUE(details.CellFontBold(3, 6)) << "the X-ray group, bold";
    EXPECT_EQ(gridDiffers(*f.control<ctlGrid>(QStringLiteral("grdPackage")), f.deal().actual, f.deal().actualShade), "");
    // The headings as the grids were laid out.
    EXPECT_EQ(details.GetText(0, 3), QStringLiteral(" Description").leftJustified(66));
    EXPECT_EQ(f.control<ctlGrid>(QStringLiteral("grdPackage"))->GetText(0, 5), "Quantiy");
    // Amounts on the right under a heading on the left like the others.
    auto* cells = details.findChild<QTableWidget*>(QStringLiteral("grdGrid"));
    const auto align = [](const QTableWidgetItem* i) { return Qt::Alignment(i->textAlignment()) & Qt::AlignHorizontal_Mask; };
    EXPECT_EQ(align(cells->item(0, 3)), Qt::AlignRight);
    EXPECT_EQ(align(cells->horizontalHeaderItem(3)), Qt::AlignLeft);
    EXPECT_EQ(align(cells->item(0, 2)), Qt::AlignLeft);

    // "Load All ": only what the actual package does not hold.
    f.Command1_Click();
    QStringList codes;
    for (const auto& l : f.deal().other)
        codes << l[1];
    // The three package charges are already in the actual grid, and the payment is not offered as
    // a charge, which leaves room and board.
    EXPECT_EQ(codes, QStringList{"RB"});
    EXPECT_EQ(gridDiffers(*f.control<ctlGrid>(QStringLiteral("MSHFlexGrid1")), f.deal().other, {}), "");
    f.unload();
}

TEST_F(PkgTest, EditingNeedsTheAccessCodeAndTakesNumbersOnly)
{
    frmPackageEntry& f = openEntry();
    auto& grid = *f.control<ctlGrid>(QStringLiteral("grdPackage"));
    auto* entry = grid.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    ASSERT_TRUE(entry);
    f.grdPackage_Click(1, 4);
    EXPECT_FALSE(entry->isVisibleTo(&f)) << "no editor without the access code";

    // Asks for the prompt right after the click, which works because cmdModify_Click returns with
    // the prompt still open.
    auto tryCode = [&](const char* code) {
        f.cmdModify_Click();
        auto* prompt = ui::loadedForm<frmPassword>();
        ASSERT_TRUE(prompt);
        prompt->control<QLineEdit>(QStringLiteral("txtPassword"))->setText(QLatin1String(code));
        prompt->control<QPushButton>(QStringLiteral("cmdOK"))->click();
    };
    tryCode("plovers");
    EXPECT_FALSE(ModVELK::PackageOverride) << "no leading blank, no access";
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Unauthorized access!"});
    // Closes the prompt of the refused try, so that the next one starts with a new one.
    ui::form<frmPassword>().unload();
    tryCode(" plovers");
    ASSERT_TRUE(ModVELK::PackageOverride);
    EXPECT_TRUE(f.control<QLabel>(QStringLiteral("lblNote"))->isVisibleTo(&f));
    // Emptied so that the later comparisons of the whole list see only messages raised from here
    // on.
    desktop.boxes.shown.clear();

    // Of the columns tried in this test, only the amount (4) and the quantity (5) open the editor.
    for (int col : {1, 3, 6}) {
        f.grdPackage_Click(1, col);
        EXPECT_FALSE(entry->isVisibleTo(&f)) << "column " << col << " is not edited";
    }
    f.grdPackage_Click(1, 4);
    EXPECT_TRUE(entry->isVisibleTo(&f));
    entry->clear();
    // Real key presses are needed here, because setText would bypass the check made on each key.
    QTest::keyClicks(entry, QStringLiteral("1a2.5"));
    EXPECT_EQ(entry->text(), "12.5") << "letters are not taken";
    QTest::keyClick(entry, Qt::Key_Return);
    // Return stores the amount with two decimals, in the deal as well as in the grid; the save
    // works from the deal, so the two must agree.
    EXPECT_EQ(f.deal().actual[0][4], "12.50");
    EXPECT_EQ(grid.GetText(1, 4), "12.50");
    // 1450 - 350 + 12.50, with the CBC line in row 1 changed.
    EXPECT_EQ(label(f, "lblActualPackage"), "1112.50");
    EXPECT_TRUE(entry->isVisibleTo(&f) && grid.Row() == 1 && grid.Col() == 4) << "the editor stays on its cell";
    EXPECT_EQ(entry->text(), "12.50");

    // A text that is not a number is refused with a message, the editor keeps it.
    entry->setText(QStringLiteral("1-2"));
    // The text got in through setText and not by key, so the check on Return has to stop it alone.
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Please enter a number."});
    EXPECT_EQ(f.deal().actual[0][4], "12.50");
    EXPECT_EQ(grid.GetText(1, 4), "12.50");
    EXPECT_TRUE(entry->isVisibleTo(&f));
    EXPECT_EQ(entry->text(), "1-2");

    // The arrows take the editor a row up or down in its column, dropping what was typed; not
    // past the first row nor the last. A quantity is written as typed.
    const struct {
        int key;
        int row;
    } moves[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Down, 3}, {Qt::Key_Up, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 1}};
    // The third and fourth moves below rely on row 3 being the last one.
    ASSERT_EQ(f.deal().actual.size(), 3u);
    int from = 1;
    for (const auto& m : moves) {
        entry->setText(QStringLiteral("999"));
        QTest::keyClick(entry, Qt::Key(m.key));
        EXPECT_EQ(grid.Row(), m.row);
        EXPECT_EQ(grid.Col(), 4);
        EXPECT_TRUE(entry->isVisibleTo(&f));
        // Where the editor cannot move it keeps the text, still unconfirmed.
        EXPECT_EQ(entry->text(), m.row == from ? QStringLiteral("999") : f.deal().actual[size_t(m.row - 1)][4]) << m.row;
        from = m.row;
    }
    EXPECT_EQ(f.deal().actual[0][4], "12.50");
    EXPECT_EQ(label(f, "lblActualPackage"), "1112.50") << "nothing of the dropped texts counts";
    f.grdPackage_Click(2, 5);
    entry->setText(QStringLiteral("3"));
    QTest::keyClick(entry, Qt::Key_Return);
    // A quantity gets no decimals added, unlike the amount, which turned 12.5 into 12.50.
    EXPECT_EQ(f.deal().actual[1][5], "3");
    EXPECT_EQ(grid.GetText(2, 5), "3");

    // Without the override the editor's keys do nothing.
    ModVELK::PackageOverride = false;
    // The editor is still open from the last entry, so taking the override away must also stop an
    // edit already under way.
    entry->setText(QStringLiteral("7"));
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(entry, Qt::Key_Up);
    EXPECT_EQ(f.deal().actual[1][5], "3");
    EXPECT_EQ(grid.Row(), 2);
    // Still the one message from before: the keys are ignored without a word to the user.
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Please enter a number."});
    f.unload();
}

// The mouse on the grids: the right button clears an Actual Package line's shading, a double
// click moves a line between the grids.
TEST_F(PkgTest, TheRightButtonAndDoubleClicksOnTheGrids)
{
    frmPackageEntry& f = openEntry();
    auto& actual = *f.control<ctlGrid>(QStringLiteral("grdPackage"));
    auto& other = *f.control<ctlGrid>(QStringLiteral("MSHFlexGrid1"));
    // Gives the widget and the point to click for a grid cell. The inner table counts from 0 and
    // has no heading row or mark column, so cell (2, 3) is its index (1, 2). Mouse events go to
    // the viewport, where an item view receives them.
    auto cell = [](ctlGrid& g, int row, int col) {
        auto* view = g.findChild<QTableWidget*>(QStringLiteral("grdGrid"));
        return std::pair{view->viewport(), view->visualRect(view->model()->index(row - 1, col - 1)).center()};
    };
    // A double click from a real mouse begins with a plain click, which is sent first here.
    auto doubleClick = [&](ctlGrid& g, int row, int col) {
        const auto [at, point] = cell(g, row, col);
        QTest::mouseClick(at, Qt::LeftButton, {}, point);
        QTest::mouseDClick(at, Qt::LeftButton, {}, point);
        QTest::mouseRelease(at, Qt::LeftButton, {}, point);
    };

    // Held by reference, so the checks after each action see the shades as they are by then.
    const auto& shades = f.deal().actualShade;
    // Turned into a grid row by adding 1. If no line were light red, the result would be one more
    // than the number of lines, and the assertion below would stop the test.
    const int grouped = int(std::find(shades.begin(), shades.end(), PackageDeal::Shade::LightRed) - shades.begin()) + 1;
    ASSERT_LE(grouped, int(shades.size())) << "the X-ray line is grouped";
    EXPECT_TRUE(actual.CellFontBold(grouped, 1));
    EXPECT_EQ(actual.CellBackColor(grouped, 1), 255 | 128 << 8 | 128 << 16);
    const auto [at, point] = cell(actual, grouped, 2);
    QTest::mousePress(at, Qt::RightButton, {}, point);
    QTest::mouseRelease(at, Qt::RightButton, {}, point);
    EXPECT_EQ(f.deal().actual[size_t(grouped - 1)][6], "0");
    EXPECT_EQ(shades[size_t(grouped - 1)], PackageDeal::Shade::None);
    EXPECT_EQ(gridDiffers(actual, f.deal().actual, shades), "");
    EXPECT_EQ(actual.CellBackColor(grouped, 1), 0xFFFFFF);

    f.Command1_Click();
    ASSERT_EQ(f.deal().actual.size(), 3u);
    // A copy and not a reference, because the double click takes this line out of the list.
    const PackageDeal::Line second = f.deal().actual[1];
    doubleClick(actual, 2, 3);
    ASSERT_EQ(f.deal().actual.size(), 2u);
    // The other grid already holds the room charge, so the line is appended behind it and does not
    // replace it.
    EXPECT_EQ(f.deal().other.back(), second);
    EXPECT_EQ(gridDiffers(actual, f.deal().actual, shades), "");
    EXPECT_EQ(gridDiffers(other, f.deal().other, {}), "");
    // Worked out from the line that moved, so the check does not depend on which charge stands in
    // row 2.
    EXPECT_EQ(label(f, "lblActualPackage"), QString::number(1450 - second[4].toDouble(), 'f', 2));

    // Rows() includes the heading, so Rows() - 1 is the last line, the one that has just arrived.
    doubleClick(other, other.Rows() - 1, 2);
    // A returned line goes to the end and not to its old place: it was second of three and is now
    // third.
    EXPECT_EQ(f.deal().actual.back(), second);
    EXPECT_EQ(gridDiffers(actual, f.deal().actual, shades), "");
    EXPECT_EQ(gridDiffers(other, f.deal().other, {}), "");
    EXPECT_EQ(label(f, "lblActualPackage"), "1450.00");
    f.unload();
}

TEST_F(PkgTest, TwoSavesLeaveOnlyTheLatestDealAndTheBillIsTheDealPlusTheOtherCharges)
{
    const double before = hospitalBill();
    // The starting bill is 10,450: room and board less the payment, plus the three package items.
    EXPECT_EQ(before, 10000 - 1000 + 350 + 850 + 250);
    for (int round = 0; round < 2; ++round) {
        frmPackageEntry& f = openEntry();
        // The save lifts the bill by 3,550 to 14,000: 150 for the items not charged and 3,400 from
        // the EP line. That line is sent as -3400.00 but raises the bill, so 1450 + 150 + 3400
        // gives the deal of 5,000.
        EXPECT_TRUE(f.Command2_Click());
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data successfully saved!"});
        desktop.boxes.shown.clear();
        // A successful save closes the window, which is why each round opens it anew.
        EXPECT_FALSE(ui::loadedForm<frmPackageEntry>());
        // The deal (5,000) plus the other charges (10,000 less the 1,000 payment).
        EXPECT_EQ(hospitalBill(), 14000.0) << round;
        // Each save adds two lines, PK and EP, and the earlier ones stay on the ledger: 2 after
        // the first round, 4 after the second.
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"),
                           QStringLiteral("IDNum = '399101' And PackageMark = 'PK' And ReversedLineID is null")),
                  2 * (round + 1));
        // The second save cancels the first by two reversing lines, not by deleting, so the
        // history is kept and the bill still counts one deal.
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '399101' And ReversedLineID is not null")),
                  2 * round);
        // Three item lines and two summary lines. The count is the same in both rounds because the
        // old set is cleared before the new one is written.
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbPackage_Transaction"), QStringLiteral("IDNum = '399101'")), 3 + 2);
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbPackage_Unused"), QStringLiteral("IDNum = '399101'")), 1);
        EXPECT_EQ(db.scalar(QStringLiteral("Select PackageID From Patient_Data..tbPatient2 Where IDNum = '399101'")).text(), "PKT1");
    }
    // With a single slip number for both saves, the lowest and the highest would be the same.
    const QStringList slips = {
        db.scalar(QStringLiteral("Select min(RefNum) From Billing..tbVelkTransactions Where IDNum = '399101' And RevenueID = 'EP'")).text(),
        db.scalar(QStringLiteral("Select max(RefNum) From Billing..tbVelkTransactions Where IDNum = '399101' And RevenueID = 'EP'")).text()};
    EXPECT_NE(slips[0], slips[1]) << "one slip per save";

    // Reopened, the saved deal's lines come back as the actual package.
    frmPackageEntry& f = openEntry();
    EXPECT_EQ(label(f, "lblActualPackage"), "1450.00");
    f.unload();
}

TEST_F(PkgTest, TheSaveRecomputesFromTheGridsAsTheyStand)
{
    frmPackageEntry& f = openEntry();
    f.Command1_Click();
    // The argument is a grid row, so 1 is the first line under the heading.
    f.grdPackage_DblClick(1); // the CBC line becomes an other charge
    // The first line is blanked and not removed, so the save also has to pass over an empty row.
    ASSERT_EQ(f.deal().actual.front()[2], "");
    // Forgets what opening and moving sent, leaving the save's own statements for the checks.
    recorder->clear();
    EXPECT_TRUE(f.Command2_Click());
    // Not charged now holds the CBC item too (300 + 150); charged is 850 + 250.
    const QStringList lines = sent("BILLING..sp_VELK_SaveCharges");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("'PK', '', '1', '450.00'")) << lines[0].toStdString();
    // 850 + 250 + 450 - 5000 = -3450, computed at the save from the moved lines and not taken from
    // what the window showed on opening.
    EXPECT_TRUE(lines[1].contains("'EP', '', '1', '-3450.00'")) << lines[1].toStdString();
    EXPECT_EQ(sent("BILLING..spPre_SavePackageUnused").size(), 2);
    // The deal plus the other charges, the CBC among them now.
    EXPECT_EQ(hospitalBill(), 5000 + 9000 + 350.0);
}

TEST_F(PkgTest, AFailingStatementLeavesNothingAndTheWindowOpen)
{
    // The first statement of the save, one along the way and the very last are refused in turn, so
    // the roll-back is tested with nothing, something and nearly everything already written.
    for (const char* failing : {"BILLING..spPre_SavePDeal_Reverse", "BILLING..spPre_SavePackage", "BILLING..sp_Bill_SavePackage"}) {
        const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
        // The slip counter is part of the same transaction; if it moved on after a failure, a slip
        // number would be used up with no charges under it.
        const db::Value counter = db.scalar(QStringLiteral("Select LastChargeSlipNumber From BILLING..tbBillChargeSlip"));
        frmPackageEntry& f = openEntry();
        // Set only after the window is open, so the refusal hits the save and not the loading.
        conn->refused = {QLatin1String(failing)};
        desktop.boxes.shown.clear();
        EXPECT_FALSE(f.Command2_Click()) << failing;
        conn->refused.clear();
        ASSERT_EQ(desktop.boxes.shown.size(), 1u) << failing;
        EXPECT_TRUE(desktop.boxes.last().text.startsWith("The package deal was not saved.\n\n")) << failing;
        // The window stays open, so the user does not lose the moves and edits and can try again.
        EXPECT_TRUE(ui::loadedForm<frmPackageEntry>()) << failing;
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines) << failing;
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbPackage_Transaction"), QStringLiteral("IDNum = '399101'")), 0) << failing;
        EXPECT_EQ(db.scalar(QStringLiteral("Select LastChargeSlipNumber From BILLING..tbBillChargeSlip")).text(), counter.text()) << failing;
        f.unload();
    }
}

TEST_F(PkgTest, SaveRefusesWithoutAPackageAndUnknownCodesFindNothing)
{
    // The unknown code opens the pick list, and without a handler to cancel it the modal window
    // would hold up the test.
    desktop.windows.whileModal(QStringLiteral("frmHelpSearch"),
                               [](QWidget& w) { static_cast<adjustments::frmHelpSearch&>(w).cmdCancel_Click(); });
    frmPackageEntry& f = openEntry(QStringLiteral("NOSUCH"));
    EXPECT_EQ(boxText(f, "txtPackageName"), "");
    EXPECT_FALSE(f.Command2_Click());
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Please choose a package before saving."});
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbPackage_Transaction"), QStringLiteral("IDNum = '399101'")), 0);
    // The refusal comes before anything is written, so neither the saved deal nor the ledger gets
    // a line.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '399101' And RevenueID In ('PK', 'EP')")), 0);
    f.unload();
}

TEST_F(PkgTest, ClearAllDeletesTheSavedLinesAndReloads)
{
    // Saves a deal first, so there is something to delete. The save closes that window, hence the
    // second openEntry.
    openEntry().Command2_Click();
    frmPackageEntry& f = openEntry();
    recorder->clear();
    f.cmdClearPackage_Click();
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbPackage_Transaction"), QStringLiteral("IDNum = '399101'")), 0);
    // One delete is all that clearing sends, limited to this admission.
    EXPECT_EQ(sent("Delete"), QStringList{"Delete Billing..tbPackage_Transaction Where IDNum = '399101'"});
    EXPECT_TRUE(ui::loadedForm<frmPackageEntry>());
    EXPECT_EQ(f.deal().other.front()[1], "RB") << "the other charges are loaded";
    f.unload();
}

TEST_F(PkgTest, TheServerRefusesWhatItCannotStore)
{
    // A visit with its own number lets each reversal procedure be called with a patient of the
    // wrong kind.
    server(QStringLiteral("Insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate) values ('P399101', '%1', '2026-01-20')")
               .arg(hospNum));
    // Two kinds of refusal: numbers that belong to no patient or package of the right sort, told
    // in plain words, and amounts, quantities or dates that cannot be converted, where only the
    // procedure's name is looked for in the error.
    const struct {
        const char* statement;
        const char* error;
    } cases[] = {
        {"BILLING..spPre_SavePDeal_Reverse 'P399101', 'DEMO'", "is not an admission"},
        {"BILLING..spPre_SavePDealOut_Reverse '399101', 'DEMO'", "is not a visit"},
        {"BILLING..spPre_SavePDeal_Reverse 'NOSUCH', 'DEMO'", "no admission or visit"},
        {"BILLING..spPre_SavePackage '399101', 'LB', 'CBC', 'X', '12a', '1', 'PKT1', '', '', ''", "spPre_SavePackage"},
        {"BILLING..spPre_SavePackage '399101', 'LB', 'CBC', 'X', '12', 'one', 'PKT1', '', '', ''", "spPre_SavePackage"},
        {"BILLING..spPre_SavePackage '399101', 'LB', 'CBC', 'X', '12', '1', 'PKT1', '', '', '13/45/2026'", "spPre_SavePackage"},
        {"BILLING..spPre_SavePackageUnused '399101', 'LB', 'URI', 'X', 'ABC', '1', 'PKT1' ", "spPre_SavePackageUnused"},
        {"BILLING..sp_Bill_SavePackage 'NOSUCH','399101'", "there is no package"},
    };
    for (const auto& c : cases) {
        try {
            server(QLatin1String(c.statement));
            // Reached only when the server accepts the statement, since a refusal leaves through
            // the exception.
            ADD_FAILURE() << c.statement;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.error))) << c.statement << ": " << e.description().toStdString();
        }
    }
    // A refused line must not be stored in part, for example with an empty amount.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbPackage_Transaction"), QStringLiteral("IDNum = '399101'")), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbPackage_Unused"), QStringLiteral("IDNum = '399101'")), 0);
}

TEST_F(PkgTest, TheWindowsOtherMembers)
{
    frmPackageEntry& f = openEntry();
    // The sum of all five package items, charged or not: 300 + 150 + 800 + 900 + 200, with a
    // leading blank.
    EXPECT_EQ(f.Sum_AmountsDetails(), " 2,350.00");
    f.grdPackage_RightButton(2);
    EXPECT_EQ(f.deal().actual[1][6], "0");
    EXPECT_EQ(f.deal().actualShade[1], PackageDeal::Shade::None);
    // The amount is written with a leading blank and without a closing zero, so 150050 cents
    // become ' 1500.5', and the last argument is an unquoted number. The quote in R'1 is doubled.
    EXPECT_EQ(frmPackageEntry::saveBillingChargesStatement("H1", "399101", "R'1", "CBC", db::Currency::fromCents(150050), "D1", "DEMO", "C1AR", "H003", "LB",
                                                           "PKT1", 2),
              "PrePaid..spPre_SaveBillingChargesAndDepartmentsMaster  'H1', '399101', 'R''1', 'CBC', ' 1500.5', 'D1', 'DEMO', "
              "'C1AR', 'H003', 'LB', 'PKT1',  2");
    f.SavePackage_ToBillingandMaster(hospNum, "399101", "R1", "CBC", db::Currency::fromWhole(300), "", "DEMO", "C1AR", "H003", "LB", "PKT1", 1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"),
                       QStringLiteral("IDNum = '399101' And RefNum = 'C1AR' And PackageMark = 'PK' And PackageValue = 'PKT1'")),
              1);
    // Saves the deal that Load_SavedActualPackage reads back below, and closes the window.
    f.Command2_Click();
    // Only the admission number is set here, so the two calls that follow have to do their work
    // without the search that openEntry makes.
    auto& g = ui::form<frmPackageEntry>();
    g.setIDNum(QStringLiteral("399101"));
    g.load();
    g.Fill_Packages(QStringLiteral("PKT1"));
    EXPECT_EQ(g.control<QLineEdit>(QStringLiteral("txtPackageName"))->text(), "TEST'S PACKAGE");
    g.Load_SavedActualPackage();
    // Five lines were stored, but the two summary lines without a code are not loaded as charges.
    EXPECT_EQ(g.deal().actual.size(), 3u) << "the saved deal's three lines";
    g.unload();
}

TEST_F(PkgTest, TheDemosPackagesAndItsSavedDeal)
{
    // Packages for both sexes, deals above and below what their items usually cost, groups.
    EXPECT_GT(db.count(QStringLiteral("Build_File..tbCoAdmPackage"), QStringLiteral("Gender = 'F'")), 0);
    EXPECT_GT(db.count(QStringLiteral("Build_File..tbCoAdmPackage"), QStringLiteral("Gender = 'M'")), 0);
    // P is the alias given to the counted table in the two calls below; the sum is formed anew for
    // each package.
    const QString sums = QStringLiteral("(Select sum(I.Amount) From Build_File..tbCoAdmPackageItem I Where I.PackageID = P.PackageID)");
    EXPECT_GT(db.count(QStringLiteral("Build_File..tbCoAdmPackage P"), QStringLiteral("P.TotalGross > ") + sums), 0);
    EXPECT_GT(db.count(QStringLiteral("Build_File..tbCoAdmPackage P"), QStringLiteral("P.TotalGross < ") + sums), 0);
    EXPECT_GT(db.count(QStringLiteral("Build_File..tbCoAdmPackageItem"), QStringLiteral("GroupCode = 'G1'")), 0);

    // The saved deal: the admission's bill is the deal price plus the other charges.
    const QString saved = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbPackage_Transaction Where IDNum <> '399101'")).text();
    ASSERT_FALSE(saved.isEmpty());
    const QString package = db.scalar(QStringLiteral("Select PackageID From Patient_Data..tbPatient2 Where IDNum = '%1'").arg(saved)).text();
    const double deal = db.scalar(QStringLiteral("Select TotalGross From Build_File..tbCoAdmPackage Where PackageID = '%1'").arg(package)).toDouble();
    // Lines marked as package lines are left out, leaving the original charges, those covered by
    // the deal as well as the others.
    const double charged = db.scalar(QStringLiteral("Select sum(Amount) From Billing..tbVelkTransactions Where IDNum = '%1' "
                                                    "And DrCr = 'D' And isnull(PackageMark, '') = ''").arg(saved)).toDouble();
    // The summary lines have an empty revenue code and repeat the totals, so counting them would
    // take the deal out twice.
    const double inDeal = db.scalar(QStringLiteral("Select sum(Amount) From Billing..tbPackage_Transaction Where IDNum = '%1' "
                                                   "And RevenueID <> ''").arg(saved)).toDouble();
    const double others = charged - inDeal;
    const double bill = db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '%1' "
                                                 "And DrCr In ('D', 'C')").arg(saved)).toDouble();
    // The sums pass through doubles, hence a tolerance of half a cent.
    EXPECT_NEAR(bill, deal + others, 0.005);
    // Visits still to consolidate, one with a pending request; slips of the pharmacy and CSR.
    EXPECT_GT(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum Like 'PH%' And RevenueID = 'PH'")), 0);
    EXPECT_GT(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum Like 'CS%' And RevenueID = 'CS'")), 0);
}

} // namespace
