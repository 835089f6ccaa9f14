// Texts that do not fit their cells, the check a reader's eye makes over laid-out pages, and
// totals of amounts that must come out exact.
#include "fixture.h"
#include "platform/report/document.h"
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>

using namespace reporttest;
using report::Report;

namespace {

// The workbook as an independent reader prints it, one row a line.
QString workbookRows(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xlsx2csv"), args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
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

// A text measures what shaping it in its printing font gives, to the last fraction, whether it
// was measured before, is made of figures (added up from their characters) or kerns ("AV",
// "To", "1." in some fonts): a measure that drifts moves every right-aligned amount and changes
// where texts are cut.
TEST(ReportMeasure, ATextMeasuresWhatShapingGivesEveryTime)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(72.0 / 0.0254));
    device.setDotsPerMeterY(qRound(72.0 / 0.0254));
    const QStringList texts = {"1,234,567.89", "(12,345.00)", "-0.50", "12/31/2026", "10:45", "100%", "$ 1.00",
                               "1 1", "  7", "7  ", "11111.1111", "AVAVA To Ty", "DELA CRUZ, JUAN", "Page 1 of 2",
                               "1.", "7,", "-1", "+4", "/1/", "AV1.0", QString::fromUtf8("PEÑA 1,000.00")};
    QStringList random;
    quint32 seed = 42;
    for (int i = 0; i < 300; ++i) {
        QString t;
        for (int k = 0; k < 1 + i % 14; ++k) {
            seed = seed * 1103515245u + 12345u;
            t += QLatin1Char("0123456789.,-+()/:%$ "[(seed >> 16) % 21]);
        }
        random << t;
    }
    for (const char* family : {"Arial", "Times New Roman", "Courier New"})
        for (const report::Style& s : {report::Style{9, false, false, false}, report::Style{10.5, true, false, false},
                                       report::Style{8, false, true, false}}) {
            QFont f(report::printingFamily(family));
            f.setPointSizeF(s.size * 10);
            f.setBold(s.bold);
            f.setItalic(s.italic);
            f.setHintingPreference(QFont::PreferNoHinting);
            const QFontMetricsF shaped(f, &device);
            for (int pass = 0; pass < 2; ++pass) // the second time from what was kept
                for (const QString& t : texts + random)
                    ASSERT_EQ(report::printedWidth(family, s, t), shaped.horizontalAdvance(t) / 10.0)
                        << family << " " << s.size << (s.bold ? " bold" : "") << (s.italic ? " italic" : "") << ": \""
                        << t.toStdString() << "\"";
        }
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
