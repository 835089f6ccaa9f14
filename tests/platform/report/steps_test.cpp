// Reports read whole and laid out in steps: the first page comes before the rest is laid out,
// and the pages end as the pages laid out at once, whatever line a step ends on.
#include "fixture.h"
#include "platform/report/error.h"
#include "support/report_pages.h"
#include <functional>

using namespace reporttest;
using testsupport::documentText;

namespace {

// Lines by company and admission on small pages: totals in the report header and in a group
// header, running sums, the page count, groups that run over page breaks and a subreport
// after the grand total.
const char* kLinesReport = R"([report]
title = Lines in Steps
paper = 5x4in
margins = 0.25in
font = Arial 8
[table Lines]
location = Patient_Data..tbStepLines
query = SELECT Company, IDNum, Patient, Amount FROM {table}
[columns]
Patient = *          "Patient"
Amount  = 0.8in right "Amount"
Running = 0.8in right "Running"
Company = 0.8in right "Of company"
[report header]
left, bold: {count:plural line/lines} in all, {sum Amount:#,##0.00}
[page header]
left: Brought forward {running Amount:#,##0.00} | right: Page {@page} of {@pages}
headings
[group header Company]
by = Company
left, bold: {Company}: {count:plural line/lines}, {sum Amount:#,##0.00}
[group header Admission]
by = IDNum
left, italic: {IDNum} {sum Amount:#,##0.00}
[detail]
Patient: {Patient} | Amount: {Amount:#,##0.00} | Running: {running Amount:#,##0.00} | Company: {running Amount by Company:#,##0.00}
[group footer Admission]
Patient, right: {IDNum} | Amount: {sum Amount:#,##0.00}
[group footer Company]
Patient, right, italic: {Company} | Amount, rule-above: {sum Amount:#,##0.00}
[report footer]
Patient, right, bold: Grand total: | Amount, bold: {sum Amount:#,##0.00}
subreport Notes
[page footer]
right: Page {@page} of {@pages}

[subreport Notes]
[table Notes]
location = Patient_Data..tbStepNotes
query = SELECT Note FROM {table}
[detail]
left: {Note}
)";

// `companies` companies of admissions of lines; the statement's order is not the groups'.
db::Recordset lines(int companies, int admissions, int perAdmission)
{
    std::vector<std::vector<db::Value>> rows;
    for (int c = companies - 1; c >= 0; --c)
        for (int a = 0; a < admissions; ++a)
            for (int l = 0; l < perAdmission; ++l)
                rows.push_back({db::Value(QStringLiteral("COMPANY %1").arg(QChar('A' + c))),
                                db::Value(QStringLiteral("%1%2").arg(QChar('A' + c)).arg(a, 3, 10, QChar('0'))),
                                db::Value(QStringLiteral("PATIENT %1-%2").arg(a).arg(l)),
                                db::Value(l % 3 == 2 ? -37.25 * (l + 1) : 1000.5 + 13 * l + a)});
    return db::Recordset({"Company", "IDNum", "Patient", "Amount"}, std::move(rows));
}

class ReportSteps : public ReportFixture {
public:
    std::unique_ptr<report::Report> open(db::Recordset rows)
    {
        auto& c = *connections.emplace_back(std::make_unique<FakeConnection>());
        c.answer(QStringLiteral("tbStepLines"), std::move(rows));
        c.answer(QStringLiteral("tbStepNotes"), db::Recordset({"Note"}, {{db::Value("Checked by the clerk")}, {db::Value("End")}}));
        auto r = report::Report::open(write(QStringLiteral("Steps.rpt"), QString::fromUtf8(kLinesReport)));
        r->relocateTables();
        r->openSubreport(QStringLiteral("Notes")).relocateTables();
        r->setConnection(&c);
        return r;
    }

    std::vector<std::unique_ptr<FakeConnection>> connections;
};

int detailLines(const report::Document& d)
{
    int n = 0;
    for (const auto& p : d.pages)
        for (const auto& row : p.rows)
            n += row.detail ? 1 : 0;
    return n;
}

} // namespace

TEST_F(ReportSteps, StepsGiveThePagesLaidOutAtOnce)
{
    struct Case {
        const char* what;
        int companies, admissions, perAdmission, linesPerStep;
    };
    const Case cases[] = {
        {"a line a step: every group spans step boundaries", 3, 4, 5, 1},
        {"steps that end inside groups and pages", 4, 3, 7, 9},
        {"a step of exactly the lines", 2, 2, 10, 40},
        {"a report that ends within the first page", 1, 1, 3, 1},
        {"no lines at all", 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const db::Recordset rows = lines(c.companies, c.admissions, c.perAdmission);
        const QString expected = documentText(*open(rows)->document());

        auto r = open(rows);
        r->setLinesPerStep(c.linesPerStep);
        const auto doc = r->startDocument();
        ASSERT_GE(doc->pageCount(), 1);
        if (doc->complete) {
            EXPECT_FALSE(r->isLayingOut());
        } else {
            // The first page is finished and shown with its count unknown; the rest waits.
            EXPECT_GE(doc->finishedPages(), 1);
            EXPECT_TRUE(doc->pageText(0).contains(QLatin1String("Page 1 of ?"))) << doc->pageText(0).toStdString();
            EXPECT_LT(detailLines(*doc), static_cast<int>(rows.rows().size()));
        }
        int steps = 0;
        while (r->layoutMore())
            ++steps;
        EXPECT_FALSE(r->isLayingOut());
        EXPECT_TRUE(doc->complete);
        EXPECT_EQ(documentText(*doc), expected);
        EXPECT_EQ(r->document(), doc) << "the pages handed out are the report's pages";
    }
}

TEST_F(ReportSteps, TheFirstPageComesBeforeTheRestIsLaidOut)
{
    const db::Recordset rows = lines(3, 4, 5);
    auto r = open(rows);
    r->setLinesPerStep(1);
    const auto doc = r->startDocument();
    ASSERT_TRUE(r->isLayingOut());
    ASSERT_FALSE(doc->complete);
    // One line beyond the first page at most: the step that began the second page.
    EXPECT_EQ(doc->pageCount(), 2);
    const QString first = doc->pageText(0);
    // The totals over every line print on the first page already, and its count is unknown.
    const QString all = documentText(*open(rows)->document());
    EXPECT_TRUE(first.contains(QLatin1String("60 lines in all"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QLatin1String("COMPANY A: 20 lines"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QLatin1String("Page 1 of ?")));
    int pages = doc->pageCount();
    while (r->layoutMore()) {
        EXPECT_GE(doc->pageCount(), pages) << "pages are only added";
        pages = doc->pageCount();
    }
    EXPECT_TRUE(doc->pageText(0).contains(QStringLiteral("Page 1 of %1").arg(doc->pageCount())));
    EXPECT_EQ(documentText(*doc), all);
}

// Printing, the exports and the detail lines lay out what is left first; new values, headings
// or a new run while the steps go on leave none of the pages laid out before.
TEST_F(ReportSteps, WhatIsLeftIsLaidOutFirstAndChangesStartAgain)
{
    const db::Recordset rows = lines(3, 3, 6);
    auto whole = open(rows);
    const QString expected = documentText(*whole->document());
    const size_t gridRows = whole->detailGrid().rows.size();
    const QString textFile = dir.filePath(QStringLiteral("whole.txt"));
    whole->exportText(textFile);

    struct Case {
        const char* what;
        std::function<void(report::Report&)> meanwhile;
        std::function<void(report::Report&)> check;
    };
    const Case cases[] = {
        {"document()", {}, [&](report::Report& r) { EXPECT_EQ(documentText(*r.document()), expected); }},
        {"the detail lines", {}, [&](report::Report& r) { EXPECT_EQ(r.detailGrid().rows.size(), gridRows); }},
        {"a text export",
         {},
         [&](report::Report& r) {
             const QString path = dir.filePath(QStringLiteral("stepped.txt"));
             r.exportText(path);
             QFile a(textFile), b(path);
             ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
             EXPECT_EQ(b.readAll(), a.readAll());
         }},
        {"a new run", [](report::Report& r) { r.run(); },
         [&](report::Report& r) { EXPECT_EQ(documentText(*r.document()), expected); }},
        {"new headings",
         [](report::Report& r) { r.setHeadings(QStringLiteral("ONE"), QStringLiteral("TWO")); },
         [&](report::Report& r) {
             EXPECT_FALSE(r.isLayingOut());
             EXPECT_EQ(documentText(*r.document()), expected);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = open(rows);
        r->setLinesPerStep(2);
        const auto doc = r->startDocument();
        ASSERT_TRUE(r->isLayingOut());
        if (c.meanwhile)
            c.meanwhile(*r);
        c.check(*r);
        EXPECT_FALSE(r->isLayingOut());
    }
}

TEST_F(ReportSteps, AFieldNoTableHasIsAnErrorAndLeavesNothingLayingOut)
{
    QString text = QString::fromUtf8(kLinesReport);
    text.replace(QStringLiteral("[report footer]\n"), QStringLiteral("[report footer]\nleft: {Nope}\n"));
    conn.answer(QStringLiteral("tbStepLines"), lines(2, 3, 6));
    conn.answer(QStringLiteral("tbStepNotes"), db::Recordset({"Note"}, {}));
    auto r = report::Report::open(write(QStringLiteral("Broken.rpt"), text));
    r->relocateTables();
    r->openSubreport(QStringLiteral("Notes")).relocateTables();
    r->setConnection(&conn);
    r->setLinesPerStep(3);
    r->startDocument();
    ASSERT_TRUE(r->isLayingOut());
    EXPECT_THROW(
        {
            while (r->layoutMore()) {
            }
        },
        report::Error);
    EXPECT_FALSE(r->isLayingOut());
    EXPECT_THROW(r->document(), report::Error);
}
