// Texts that do not fit their cells, the check a reader's eye makes over laid-out pages, and
// totals of amounts that must come out exact.
#include "fixture.h"
#include <QProcess>

using namespace reporttest;
using report::Report;

namespace {

// The workbook as an independent reader prints it, one row a line.
QString workbookRows(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xlsx2csv"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("(xlsx2csv failed: %1)").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

using ReportFit = ReportFixture;

// Every way a text can be too wide for its place: each keeps its beginning, stays inside its
// cell and off its neighbours, and the pages come out clean.
TEST_F(ReportFit, ATooWideTextIsCutAtItsCellsEdgeOrWrappedNeverOverANeighbour)
{
    const QString longName = QStringLiteral("SALARY DEDUCTION - DOCTORS FEES OF THE ATTENDING PHYSICIAN AND THE ANESTHESIOLOGIST");
    conn.answer("tbX", db::Recordset({"Name", "Amount"}, {{db::Value(longName), db::Value(1234.5)},
                                                          {db::Value("SHORT"), db::Value(1.0)}}));
    auto r = Report::open(write("Fit.rpt", R"([table T]
location = Billing..tbX
[columns]
Name   = 1.5in       "Name"
Wrapped = 1.5in      "Department"
Label  = 0.8in right "A heading wider than its column"
Amount = 1in   right "Amount"
[page header]
headings
[detail]
Name: {Name} | Wrapped, wrap: {Name} | Label: Subtotal of the department: | Amount: {Amount:#,##0.00}
left: Account: {Name} | right: Balance {Amount:#,##0.00}
)"));
    r->setConnection(&conn);
    const auto doc = r->document();
    ASSERT_EQ(doc->pageCount(), 1);
    const auto& rows = doc->pages[0].rows;
    ASSERT_EQ(rows.size(), 5u); // the headings, then two lines for each row

    // Cut: the name keeps its beginning and ends inside its column.
    const auto& cut = rows[1].cells[0];
    EXPECT_TRUE(cut.cut);
    EXPECT_FALSE(cut.labelCut) << "only the field's value was cut";
    EXPECT_TRUE(longName.startsWith(cut.text)) << cut.text.toStdString();
    EXPECT_LE(doc->textWidth(cut.style, cut.text), cut.rect.width() + 0.01);

    // Wrap: the whole text on several lines, and the line grows to hold them.
    const auto& wrapped = rows[1].cells[1];
    EXPECT_FALSE(wrapped.cut);
    EXPECT_EQ(wrapped.text.simplified(), longName);
    EXPECT_GT(wrapped.text.count('\n'), 1);
    EXPECT_GT(rows[1].height, 2.5 * 9);
    EXPECT_NEAR(rows[2].y, rows[1].y + rows[1].height, 0.01) << "the next line is pushed down";
    EXPECT_TRUE(doc->pageText(0).contains(longName)) << "a wrapped text reads as one";

    // A right-aligned label too wide for its column is cut at its end, never on its left,
    // and is reported as a cut label.
    const auto& label = rows[1].cells[2];
    EXPECT_TRUE(label.cut);
    EXPECT_TRUE(label.labelCut);
    EXPECT_TRUE(label.text.startsWith("Sub")) << label.text.toStdString();
    EXPECT_TRUE(rows[0].cells[2].labelCut) << "a heading is a label";

    // Two texts across the page: the left one ends before the right one begins.
    const auto& account = rows[2].cells[0];
    const auto& balance = rows[2].cells[1];
    EXPECT_EQ(balance.text, "Balance 1,234.50");
    EXPECT_TRUE(account.cut);
    EXPECT_LT(doc->textRun(account, 0).right(), doc->textRun(balance, 0).left());

    // Nothing overlaps; the only faults are the cut labels: the heading, and the label on
    // each of the two lines.
    const QStringList faults = doc->layoutFaults();
    EXPECT_EQ(faults.size(), 3) << faults.join('\n').toStdString();
    for (const QString& f : faults)
        EXPECT_TRUE(f.contains("is cut off")) << f.toStdString();

    // The short row fits as it is.
    EXPECT_FALSE(rows[3].cells[0].cut);
    EXPECT_EQ(rows[3].cells[1].text, "SHORT");
    EXPECT_NEAR(rows[3].height, 9 * report::kLineFactor, 0.01);
}

// A wrapped line that no longer fits the page goes to the next one whole.
TEST_F(ReportFit, AWrappedLineGoesWholeToTheNextPage)
{
    std::vector<std::vector<db::Value>> rows;
    for (int i = 0; i < 70; ++i)
        rows.push_back({db::Value(QStringLiteral("line %1 ").arg(i) + QString("word ").repeated(i % 7 == 0 ? 30 : 1))});
    conn.answer("tbX", db::Recordset({"Text"}, std::move(rows)));
    auto r = Report::open(write("Wrap.rpt", "[table T]\nlocation = Billing..tbX\n[columns]\nText = 2in\n[detail]\nText, wrap: {Text}\n"));
    r->setConnection(&conn);
    const auto doc = r->document();
    ASSERT_GT(doc->pageCount(), 1);
    for (const auto& p : doc->pages)
        for (const auto& row : p.rows)
            EXPECT_LE(row.y + row.height, doc->pageSize.height() - doc->marginBottom + 0.01);
    EXPECT_TRUE(doc->layoutFaults().isEmpty()) << doc->layoutFaults().join('\n').toStdString();
}

// The check sees what a reader sees: texts printed over each other, a text standing out of its
// cell (as a right-aligned one clipped on its left would).
TEST_F(ReportFit, TheLayoutCheckFindsTextsOverEachOtherAndOutOfTheirCells)
{
    report::Document d;
    d.fontFamily = "Arial";
    d.styles.push_back(report::Style{});
    d.pages.emplace_back();
    report::OutRow row;
    row.height = 12;
    auto cell = [](double x, double w, QString text, Qt::Alignment a = Qt::AlignLeft) {
        report::OutCell c;
        c.rect = QRectF(x, 0, w, 12);
        c.text = std::move(text);
        c.align = a;
        return c;
    };
    row.cells.push_back(cell(36, 200, "DELA CRUZ, JUAN PONCE ENRILE"));
    row.cells.push_back(cell(100, 100, "1,234.00", Qt::AlignRight)); // over the name's end
    row.cells.push_back(cell(300, 20, "Subtotal:", Qt::AlignRight));  // clipped on its left
    row.cells.push_back(cell(400, 100, "   "));                       // blanks take no ink
    row.cells.push_back(cell(330, 60, "Fits"));
    d.pages[0].rows.push_back(row);
    const QStringList faults = d.layoutFaults();
    ASSERT_EQ(faults.size(), 2) << faults.join('\n').toStdString();
    EXPECT_EQ(faults[0], "page 1: \"1,234.00\" is printed over \"DELA CRUZ, JUAN PONCE ENRILE\"");
    EXPECT_TRUE(faults[1].startsWith("page 1: \"Subtotal:\" does not fit its cell")) << faults[1].toStdString();
}

// Amounts that cancel out end at zero exactly, in the running balance, the subtotals, the
// total and the workbook; whole numbers total as whole numbers.
TEST_F(ReportFit, TotalsOfAmountsAreExactDecimals)
{
    std::vector<std::vector<db::Value>> rows;
    const double amounts[] = {57174.0, -0.1, -0.2, 0.3, -57174.0, 1234.56, -1234.56};
    for (int i = 0; i < 7; ++i)
        rows.push_back({db::Value(i < 4 ? "A" : "B"), db::Value(amounts[i]), db::Value(i + 1)});
    conn.answer("tbX", db::Recordset({"Grp", "Amount", "Qty"}, std::move(rows)));
    auto r = Report::open(write("Sum.rpt", R"([table T]
location = Billing..tbX
[columns]
Grp = 1in
Amount = 1.5in right
Balance = 1.5in right
Qty = 1in right
[group header G]
by = Grp
[detail]
Amount: {Amount} | Balance: {running Amount} | Qty: {Qty}
[group footer G]
Grp: Subtotal | Amount: {sum Amount} | Qty: {sum Qty}
[report footer]
Grp: Total | Amount: {sum Amount} | Balance: {running Amount:#,##0.00;(#,##0.00)} | Qty: {sum Qty}
)"));
    r->setConnection(&conn);
    const auto doc = r->document();
    const auto& rowsOut = doc->pages[0].rows;
    const auto& total = rowsOut.back();
    EXPECT_EQ(total.cells[1].value.type(), db::VarType::Currency);
    EXPECT_EQ(total.cells[1].value, db::Value(db::Currency{}));
    EXPECT_EQ(total.cells[2].text, "0.00") << "not (0.00)";
    EXPECT_EQ(total.cells[3].text, "28") << "a count of pieces is no amount";
    const QString text = doc->pageText(0);
    EXPECT_TRUE(text.contains("Subtotal\t57,174.00\t10\n")) << text.toStdString();

    const QString csv = workbookRows({"--ignore-formats", "float", "--", r->exportExcel(dir.filePath("Sum.xlsx"))});
    EXPECT_TRUE(csv.contains("Total,0,0,28")) << csv.toStdString();
    EXPECT_FALSE(csv.contains("E-")) << csv.toStdString();
}

// A subreport's headings stand over its own values in the workbook.
TEST_F(ReportFit, ASubreportsHeadingsShareTheColumnsOfItsValuesInTheWorkbook)
{
    conn.answer("tbMain", db::Recordset({"Name"}, {{db::Value("ONE")}}));
    conn.answer("tbSub", db::Recordset({"Item", "Amount"}, {{db::Value("Room"), db::Value(1500.0)}}));
    auto r = Report::open(write("Sub.rpt", R"([table M]
location = Billing..tbMain
[columns]
A = 1in
B = 1in
C = 1in
D = 1in
E = 1in right
[detail]
A: {Name}
subreport S
[subreport S]
[table S]
location = Billing..tbSub
[columns]
Item = 3.5in
Amount = 1in right "Amount"
[page header]
headings
[detail]
Item: {Item} | Amount: {Amount:#,##0.00}
)"));
    r->setConnection(&conn);
    const QString csv = workbookRows({r->exportExcel(dir.filePath("Sub.xlsx"))});
    EXPECT_TRUE(csv.contains("Item,,,,Amount")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Room,,,,1500")) << csv.toStdString();
}
