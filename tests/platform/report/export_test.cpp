#include "fixture.h"
#include "platform/report/error.h"
#include <QProcess>
#include <unistd.h>

using namespace reporttest;

namespace {

// Runs an independent reader of the exported file and returns what it printed.
QString readBack(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList filesIn(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

using ReportExport = ReportFixture;

// The workbook holds what the pages show, in reading order, with numbers and dates as such.
TEST_F(ReportExport, ExcelHoldsThePageInReadingOrderWithNumbersAndDates)
{
    auto r = chargesReport();
    const QString written = r->exportExcel(dir.filePath("Charges.2024.01.15.10.30.00.xls"));
    EXPECT_EQ(written, dir.filePath("Charges.2024.01.15.10.30.00.xlsx"));
    EXPECT_FALSE(QFile::exists(dir.filePath("Charges.2024.01.15.10.30.00.xls")));
    const QString csv = readBack("xlsx2csv", {"-f", "%m/%d/%Y", written});
    QStringList lines = csv.trimmed().split('\n');
    for (QString& l : lines)
        l = l.trimmed();
    const QStringList expected{
        // The title block, without the page numbers.
        "MERIDALE GENERAL HOSPITAL,,",
        "\"12 Rizal Street, Quezon City\",,",
        "Charges by Department,,",
        "\"Admission: 1001 DELA CRUZ, JUAN\",,",
        "Date,Description,Amount",
        // A group line, its lines (the date a date cell, the amount a number), its subtotal.
        "LABORATORY,,",
        "01/03/2024,LABORATORY item 1,100.5",
        "01/04/2024,LABORATORY item 2,200.5",
        ",Subtotal LABORATORY:,301",
    };
    ASSERT_GE(lines.size(), expected.size()) << qPrintable(csv);
    EXPECT_EQ(lines.mid(0, expected.size()), expected) << qPrintable(csv);
    EXPECT_TRUE(lines.contains(",Total:,903")) << qPrintable(csv);
    EXPECT_TRUE(lines.contains("HOSPITAL BILL,,")) << "the subreport, where it stands";
    EXPECT_FALSE(csv.contains("Page 1")) << "page numbers are print furniture";

    // Read with the formats ignored, the cells keep their numeric values.
    const QString raw = readBack("xlsx2csv", {"--ignore-formats", "float", "date", "--", written});
    EXPECT_TRUE(raw.contains(QStringLiteral("LABORATORY item 1,100.5"))) << qPrintable(raw);
    EXPECT_TRUE(raw.contains(QStringLiteral("45294,LABORATORY item 1"))) << qPrintable(raw); // 01/03/2024 as a day number
    EXPECT_EQ(filesIn(dir.path()).filter(".xlsx").size(), 1) << filesIn(dir.path()).join(", ").toStdString();

    // The heading row is frozen, the columns take the layout's widths, the totals are bold.
    const QString sheet = readBack("unzip", {"-p", written, "xl/worksheets/sheet1.xml"});
    EXPECT_TRUE(sheet.contains(QStringLiteral("ySplit=\"5\""))) << qPrintable(sheet.left(800));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"13"))) << qPrintable(sheet.left(800));
    const QString styles = readBack("unzip", {"-p", written, "xl/styles.xml"});
    const QRegularExpression totalCell(QStringLiteral("<c r=\"C18\" s=\"(\\d+)\""));
    const auto m = totalCell.match(sheet);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(sheet);
    // The cell's style names a font; the fonts that are bold carry <b/>.
    const QStringList xfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0).split(QStringLiteral("<xf "));
    const QString xf = xfs.value(m.captured(1).toInt() + 1);
    const int font = QRegularExpression(QStringLiteral("fontId=\"(\\d+)\"")).match(xf).captured(1).toInt();
    const QStringList fonts = styles.section(QStringLiteral("<fonts"), 1).section(QStringLiteral("</fonts>"), 0, 0).split(QStringLiteral("<font>"));
    EXPECT_TRUE(fonts.value(font + 1).contains(QStringLiteral("<b/>"))) << "the total row is bold: " << qPrintable(fonts.value(font + 1));
}

// Over many pages: the title block and the headings once, no repeated group header.
TEST_F(ReportExport, ExcelOfManyPagesHoldsTheirLinesOnce)
{
    auto longer = chargesReport(100);
    ASSERT_GT(longer->document()->pageCount(), 3);
    const QString many = readBack("xlsx2csv", {longer->exportExcel(dir.filePath("Long.xlsx"))});
    EXPECT_EQ(many.count(QStringLiteral("MERIDALE GENERAL HOSPITAL")), 1);
    EXPECT_EQ(many.count(QStringLiteral("Date,Description,Amount")), 1);
    EXPECT_FALSE(many.contains(QStringLiteral("(continued)")));
    EXPECT_EQ(many.count(QStringLiteral("LABORATORY item ")), 100);
}

TEST_F(ReportExport, RichTextOpensInAWordProcessorReader)
{
    auto r = chargesReport();
    const QString path = dir.filePath("Charges.rtf");
    r->exportRichText(path);
    const QString text = readBack("unrtf", {"--text", "--nopict", path});
    for (const char* expected : {"MERIDALE GENERAL HOSPITAL", "12 Rizal Street, Quezon City", "Charges by Department",
                                 "Admission: 1001 DELA CRUZ, JUAN", "Page 1 of 1", "LABORATORY item 2", "200.50",
                                 "Subtotal X-RAY:", "903.00", "Bill total:", "1,750.25"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
}

// The text export: a line per printed line, each cell at its character position (twelve to the
// inch from the left margin), so that a report file lays out fixed-width records.
TEST_F(ReportExport, TextPutsEachCellAtItsCharacterPositionOneLinePerPrintedLine)
{
    conn.answer(QStringLiteral("FROM Billing\\.\\.tbRecords"),
                db::Recordset({"Account", "Amount", "Name"}, {{db::Value("111-222"), db::Value("0000000063000"), db::Value("ABAD  ")},
                                                             {db::Value("9"), db::Value("0000000000001"), db::Value("Ñ")}}));
    auto r = report::Report::open(write(QStringLiteral("Records.rpt"), QStringLiteral(R"([report]
title = Records
paper = letter
margins = 0in 0.5in
font = Courier New 9

[table Records]
location = Billing..tbRecords
query = SELECT Account, Amount, Name FROM {table}

[columns]
Account = 1in left
Amount  = 1.5in left
Name    = * left

[detail]
Account: {Account} | Amount: {Amount} | Name: {Name}

[report footer]
Amount, right: END
)")));
    r->relocateTables();
    r->setConnection(&conn);
    const QString path = dir.filePath("Records.txt");
    r->exportText(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3) << qPrintable(text);
    // An inch is twelve characters: the amount at 12, the name at 30.
    EXPECT_EQ(lines[0].left(30), QStringLiteral("111-222     0000000063000     "));
    EXPECT_TRUE(lines[0].mid(30).startsWith(QStringLiteral("ABAD"))) << qPrintable(lines[0]);
    EXPECT_EQ(lines[1].left(31), QStringLiteral("9           0000000000001     Ñ"));
    EXPECT_TRUE(lines.contains(QString(27, QLatin1Char(' ')) + QStringLiteral("END"))) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
}

// Texts that meet on the line stand one blank apart, never run together, whether they meet end to
// start (two figures filling their columns) or overlap (a text moved right reaches the next); texts
// apart stay where they stand, and one that already ends in a blank needs no other.
TEST_F(ReportExport, TextStandsTextsThatMeetOneBlankApart)
{
    conn.answer(QStringLiteral("FROM Billing\\.\\.tbTotals"),
                db::Recordset({"Hospital", "Fees", "Name"}, {{db::Value("1,379,325.08"), db::Value("1,189,594.75"), db::Value("TOTAL")},
                                                            {db::Value("379,325.08"), db::Value("94.75"), db::Value("")},
                                                            {db::Value("ABAD        "), db::Value("1,189,594.75"), db::Value("")}}));
    auto r = report::Report::open(write(QStringLiteral("Totals.rpt"), QStringLiteral(R"([report]
title = Totals
paper = letter
margins = 0in 0.5in
font = Courier New 9

[table Totals]
location = Billing..tbTotals
query = SELECT Hospital, Fees, Name FROM {table}

[columns]
Hospital = 1in right
Fees     = 1in right
Name     = * left

[detail]
Hospital: {Hospital} | Fees: {Fees} | Name: {Name}
)")));
    r->relocateTables();
    r->setConnection(&conn);
    const QString path = dir.filePath(QStringLiteral("Totals.txt"));
    r->exportText(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("1,379,325.08 1,189,594.75 TOTAL"));
    EXPECT_EQ(lines[1], QStringLiteral("  379,325.08       94.75"));
    EXPECT_EQ(lines[2], QStringLiteral("ABAD        1,189,594.75"));
}

TEST_F(ReportExport, PdfHasEveryPageAndItsText)
{
    auto r = chargesReport(200);
    const QString path = dir.filePath("Charges.pdf");
    r->exportPdf(path);
    const int pages = r->document()->pageCount();
    ASSERT_GT(pages, 5);
    const QString info = readBack("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts")))) << qPrintable(info);
    const QString first = readBack("pdftotext", {"-f", "1", "-l", "1", "-layout", path, "-"});
    EXPECT_TRUE(first.contains("MERIDALE GENERAL HOSPITAL")) << qPrintable(first);
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1 of %1").arg(pages))) << qPrintable(first);
    EXPECT_TRUE(first.contains("LABORATORY item 1")) << qPrintable(first);
    const QString last = readBack("pdftotext", {"-f", QString::number(pages), "-l", QString::number(pages), "-layout", path, "-"});
    EXPECT_TRUE(last.contains("1,750.25")) << qPrintable(last);
}

// The office's fonts print in their metric twins, so a page lays out alike everywhere: the PDF
// embeds Liberation Sans for a report in Arial, Serif for Times New Roman, Mono for Courier New.
TEST_F(ReportExport, PdfEmbedsTheMetricTwinOfTheReportsFont)
{
    struct Case {
        const char* font;
        const char* embedded;
    };
    const Case cases[] = {{"Arial", "LiberationSans"}, {"Times New Roman", "LiberationSerif"}, {"Courier New", "LiberationMono"}};
    chargesReport(); // the tables' answers
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(kChargesReport);
        text.replace(QStringLiteral("font = Arial 9"), QStringLiteral("font = %1 9").arg(QLatin1String(c.font)));
        auto r = report::Report::open(write(QStringLiteral("Fonts.rpt"), text));
        r->setHeadings(QStringLiteral("MERIDALE GENERAL HOSPITAL"), QStringLiteral("12 Rizal Street"));
        r->relocateTables();
        r->setParameters({db::Value("1001"), db::Value("12 Rizal Street"), db::Value(5000.0)});
        r->openSubreport(QStringLiteral("HospitalBill")).relocateTables();
        r->setConnection(&conn);
        const QString path = dir.filePath(QStringLiteral("Fonts.pdf"));
        r->exportPdf(path);
        const QString fonts = readBack("pdffonts", {path});
        EXPECT_TRUE(fonts.contains(QLatin1String(c.embedded))) << c.font << "\n" << qPrintable(fonts);
        EXPECT_FALSE(fonts.contains(QStringLiteral("DejaVu"))) << qPrintable(fonts);
    }
    EXPECT_EQ(report::printingFamily(QStringLiteral("arial")), "Liberation Sans");
    EXPECT_EQ(report::printingFamily(QStringLiteral("Tahoma")), "Tahoma");
}

TEST_F(ReportExport, FolderThatCannotBeWrittenFailsAndLeavesNoFile)
{
    auto r = chargesReport();
    r->document();
    write("afile", "x");
    QDir(dir.path()).mkdir("ro");
    QDir(dir.path()).mkdir("Charges.pdf"); // a folder holds the name: the final rename fails
    QDir(dir.path()).mkdir("Charges.xlsx");
    QDir(dir.path()).mkdir("Charges.rtf");
    QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::ExeOwner);
    QStringList targets = {dir.filePath("missing/x"), dir.filePath("afile/x"), dir.filePath("Charges")};
    if (geteuid() != 0) // the super-user writes into read-only folders
        targets << dir.filePath("ro/x");
    for (const QString& base : targets) {
        EXPECT_THROW(r->exportPdf(base + ".pdf"), report::Error) << qPrintable(base);
        EXPECT_THROW(r->exportExcel(base + ".xls"), report::Error) << qPrintable(base);
        EXPECT_THROW(r->exportRichText(base + ".rtf"), report::Error) << qPrintable(base);
    }
    QStringList left = filesIn(dir.path());
    left.sort();
    EXPECT_EQ(left, QStringList({"Charges.rpt", "afile"}));
    EXPECT_TRUE(filesIn(dir.filePath("ro")).isEmpty());
    try {
        r->exportPdf(dir.filePath("missing/x.pdf"));
    } catch (const report::Error& e) {
        EXPECT_TRUE(e.description().contains("missing/x.pdf")) << qPrintable(e.description());
    }
}
