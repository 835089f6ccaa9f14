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
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList filesIn(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

using ReportExport = ReportFixture;

TEST_F(ReportExport, ExcelHasHeadingsThenOneRowPerDetailLineWithNumbersAndDates)
{
    auto r = chargesReport();
    const QString written = r->exportExcel(dir.filePath("Charges.2024.01.15.10.30.00.xls"));
    EXPECT_EQ(written, dir.filePath("Charges.2024.01.15.10.30.00.xlsx"));
    EXPECT_FALSE(QFile::exists(dir.filePath("Charges.2024.01.15.10.30.00.xls")));
    const QString csv = readBack("xlsx2csv", {"-f", "%m/%d/%Y", written});
    const QStringList lines = csv.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 7) << qPrintable(csv);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Date,Description,Amount"));
    // Grouped order; the date is a date cell, the amount a number.
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("01/03/2024,LABORATORY item 1,100.5"));
    EXPECT_EQ(lines[6].trimmed(), QStringLiteral("01/02/2024,X-RAY item 2,200.5"));

    // Read with the formats ignored, the cells keep their numeric values.
    const QString raw = readBack("xlsx2csv", {"--ignore-formats", "float", "date", "--", written});
    EXPECT_TRUE(raw.contains(QStringLiteral("LABORATORY item 1,100.5"))) << qPrintable(raw);
    EXPECT_TRUE(raw.contains(QStringLiteral("45294,LABORATORY item 1"))) << qPrintable(raw); // 01/03/2024 as a day number
    EXPECT_EQ(filesIn(dir.path()).filter(".xlsx").size(), 1) << filesIn(dir.path()).join(", ").toStdString();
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
