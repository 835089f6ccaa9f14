// The report engine on a 10,000-line report of generated charge lines, grouped by
// department with subtotals: time to the first page on the screen, the whole document laid
// out, and the spreadsheet export. Targets: 1 s, 5 s and 2 s.
#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "support/fake_connection.h"
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include "demo_database.h"
#include <benchmark/benchmark.h>

namespace {

// Times a grouped report from its definition text to a page image, a full layout, recorded drawing
// and a spreadsheet, without a database. A shared Setup writes this text to a temporary file once
// and loads a fake connection with generated rows. Each iteration then opens a fresh report from
// that file, so parsing and reading are part of every time and no layout is carried over. The
// field names in the text must match the column names given to the fake connection.
const char* kReport = R"([report]
title = Charges by Department
paper = letter
margins = 0.5in
font = Arial 9
[parameters]
IDNum = text
[table Charges]
location = Patient_Data..tbCharges
query = SELECT * FROM {table} WHERE IDNum = {?IDNum}
[columns]
Date        = 1in left "Date"
Ref         = 1in "Reference #"
Description = *   "Description"
Amount      = 1.2in right "Amount"
[page header]
center, bold, 12pt: {@heading1}
center: {@heading2}
center, bold: {@title}
left: Admission: {?IDNum} | right: Page {@page} of {@pages}
headings
[group header Dept]
by = Dept
Date..Description, bold: {Dept}
[detail]
Date: {ChargeDate:mm/dd/yyyy} | Ref: {RefNum} | Description: {Description} | Amount: {Amount:#,##0.00}
[group footer Dept]
Description, right: Subtotal: | Amount, rule-above: {sum Amount:#,##0.00}
[report footer]
Description, right, bold: Total: | Amount, bold: {sum Amount:#,##0.00}
)";

// Every statement of the report answered with the same generated charge lines.
void answerWithGeneratedLines(testsupport::FakeConnection& c, int lines)
{
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(static_cast<size_t>(lines));
    const char* depts[] = {"PHARMACY", "LABORATORY", "X-RAY", "ROOM", "OPERATING ROOM", "SUPPLIES"};
    for (int i = 0; i < lines; ++i)
        rows.push_back({db::Value(depts[i % 6]), db::Value(QDate(2024, 1, 1).addDays(i % 365)),
                        db::Value(QStringLiteral("CS%1").arg(100000 + i)),
                        db::Value(QStringLiteral("Charge item number %1").arg(i)), db::Value(12.5 + (i % 997) * 3.25)});
    // The names go with the values by position, so a column added here needs its value at the same
    // place in each row above.
    c.answer(QStringLiteral("."), db::Recordset({"Dept", "ChargeDate", "RefNum", "Description", "Amount"}, std::move(rows)));
}

struct Setup {
    QTemporaryDir dir;
    QString path;
    // Reports receive a plain pointer to this member, so the Setup must outlive every report it
    // opens; the static in setup() sees to that.
    testsupport::FakeConnection conn;
    Setup()
    {
        answerWithGeneratedLines(conn, 10000);
        path = dir.filePath("Charges.rpt");
        // The file is closed, and its buffer written out, when f goes out of scope at the end of
        // the constructor, before open() can read it.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(kReport);
    }
    std::unique_ptr<report::Report> open()
    {
        auto r = report::Report::open(path);
        r->setHeadings(QStringLiteral("MERIDALE GENERAL HOSPITAL"), QStringLiteral("12 Rizal Street"));
        r->relocateTables();
        // One value for the one entry under [parameters], IDNum. The fake connection gives the
        // same lines whatever it is.
        r->setParameters({db::Value("1001")});
        r->setConnection(&conn);
        return r;
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void BM_FirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        auto r = setup().open();
        const QImage page = r->document()->renderPage(0, 1.0, 96);
        // Keeps the compiler from dropping the image as an unused result.
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond);

void BM_WholeDocument(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        auto r = setup().open();
        pages = r->document()->pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_WholeDocument)->Unit(benchmark::kMillisecond);

void BM_WholeDocumentPainted(benchmark::State& state)
{
    for (auto _ : state) {
        auto r = setup().open();
        auto doc = r->document();
        for (int i = 0; i < doc->pageCount(); ++i) {
            // A QPicture records the painter's commands instead of filling pixels, so this times
            // the drawing calls of every page without rasterizing. The painter is declared after
            // it and so ends before the picture is destroyed.
            QPicture pic;
            QPainter p(&pic);
            doc->paintPage(p, i, 1.0);
        }
    }
}
BENCHMARK(BM_WholeDocumentPainted)->Unit(benchmark::kMillisecond);

void BM_ExcelExport(benchmark::State& state)
{
    for (auto _ : state) {
        auto r = setup().open();
        // Every iteration writes to the same path, so only one spreadsheet is left, and it goes
        // with the temporary folder.
        r->exportExcel(setup().dir.filePath("Charges.xlsx"));
    }
}
BENCHMARK(BM_ExcelExport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication, which chooses its platform plugin while it is
    // constructed.
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
