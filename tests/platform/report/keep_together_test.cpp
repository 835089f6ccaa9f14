// A heading never stands last on a page, away from what it heads: a subreport's own heading and
// column headings move to the next page with its first line, and a subreport going on over a
// page break prints its own column headings again; the totals under the last line keep at least
// that line with them, so that no page holds a total or a count alone. Each is tried with the
// main report's lines ending at every height of the first page's foot.
#include "fixture.h"
#include <QRegularExpression>

namespace {

using reporttest::FakeConnection;
using reporttest::ReportFixture;

using KeepTogether = ReportFixture;

const char* kSections = R"([table T]
location = Billing..t
[columns]
A = 2in left "Account"
B = 1in right "Balance"
[page header]
headings
[detail]
A: {A} | B: {B}
[report footer]
A, bold: Total, {count:plural line/lines} | B: {sum B}
subreport Ages
[subreport Ages]
[table S]
location = Billing..s
[columns]
Age = 1.5in left "Age"
X1 = 1in right "0-29 days"
X2 = 1in right "30-59"
X3 = 1in right "60 & over"
[report header]
left, bold: BALANCE BY AGE
headings
[detail]
Age: {Age} | X1: {X1} | X2: {X2} | X3: {X3}
)";

std::shared_ptr<const report::Document> layOut(const QString& path, int lines, int ages, int perStep)
{
    std::vector<std::vector<db::Value>> rows, ageRows;
    for (int i = 0; i < lines; ++i)
        rows.push_back({db::Value(QStringLiteral("account %1").arg(i)), db::Value(10.0)});
    for (int i = 0; i < ages; ++i)
        ageRows.push_back({db::Value(QStringLiteral("class %1").arg(i)), db::Value(1.0), db::Value(2.0), db::Value(3.0)});
    auto c = std::make_shared<FakeConnection>();
    c->answer(QStringLiteral("Billing\\.\\.t$"), db::Recordset({"A", "B"}, rows));
    c->answer(QStringLiteral("Billing\\.\\.s$"), db::Recordset({"Age", "X1", "X2", "X3"}, ageRows));
    // The report reads its statements through the connection while it lays out: both stay
    // until the test program ends.
    static std::vector<std::shared_ptr<FakeConnection>> connections;
    connections.push_back(c);
    static std::vector<std::unique_ptr<report::Report>> reports;
    auto r = report::Report::open(path);
    r->setConnection(c.get());
    if (perStep > 0) {
        r->setLinesPerStep(perStep);
        r->startDocument();
        while (r->layoutMore()) {
        }
    }
    auto doc = r->document();
    reports.push_back(std::move(r));
    return doc;
}

TEST_F(KeepTogether, AHeadingNeverStandsLastOnAPage)
{
    const QString path = write(QStringLiteral("Sections.rpt"), QString::fromLatin1(kSections));
    bool movedHeading = false, repeatedHeadings = false, keptTotal = false;
    for (int lines = 40; lines <= 62; ++lines)
        for (int ages : {1, 60})
            for (int perStep : {0, 1}) {
                SCOPED_TRACE(QStringLiteral("%1 lines, %2 ages, %3 a step").arg(lines).arg(ages).arg(perStep).toStdString());
                const auto doc = layOut(path, lines, ages, perStep);
                for (int p = 0; p < doc->pageCount(); ++p) {
                    const auto& rows = doc->pages[size_t(p)].rows;
                    const QString text = doc->pageText(p);
                    // The last row of every page is a line, a total or a subreport's line, never
                    // its heading or its column headings.
                    ASSERT_FALSE(rows.empty());
                    const auto& last = rows.back();
                    EXPECT_FALSE(last.run > 0 && (last.band == report::BandKind::ReportHeader || last.headings))
                        << "page " << p + 1 << ":\n" << text.toStdString();
                    // A subreport's figures print under its own headings on every page.
                    bool agesHere = false, ownHeadings = false;
                    for (const auto& row : rows) {
                        if (row.run > 0 && row.headings)
                            ownHeadings = true;
                        if (row.run > 0 && row.band == report::BandKind::Detail)
                            agesHere = true;
                    }
                    if (agesHere) {
                        EXPECT_TRUE(ownHeadings) << "page " << p + 1 << ":\n" << text.toStdString();
                    }
                    // A page of the subreport alone carries none of the main report's headings.
                    bool mainLines = false;
                    for (const auto& row : rows)
                        mainLines = mainLines || (row.run == 0 && row.detail);
                    if (agesHere && !mainLines) {
                        EXPECT_FALSE(text.contains(QStringLiteral("Account\tBalance"))) << "page " << p + 1 << ":\n" << text.toStdString();
                    }
                    if (agesHere && p > 0 && !text.contains(QStringLiteral("BALANCE BY AGE")))
                        repeatedHeadings = true;
                    if (p > 0 && text.contains(QStringLiteral("BALANCE BY AGE")))
                        movedHeading = true;
                    // The page with the main report's total holds at least one of its lines.
                    if (text.contains(QRegularExpression(QStringLiteral("Total, \\d+ lines")))) {
                        bool line = false;
                        for (const auto& row : rows)
                            line = line || (row.detail && row.run == 0);
                        EXPECT_TRUE(line) << "page " << p + 1 << ":\n" << text.toStdString();
                        keptTotal = keptTotal || (p > 0 && line);
                    }
                }
            }
    // The cases reached each rule at least once.
    EXPECT_TRUE(movedHeading);
    EXPECT_TRUE(repeatedHeadings);
    EXPECT_TRUE(keptTotal);
}

// Laid out a line at a time (as the viewer shows a report while it is read) or at once, the
// pages are the same: the last line waits to be known as the last before it is placed.
TEST_F(KeepTogether, StepsLayOutTheLastLineAsAtOnce)
{
    const QString path = write(QStringLiteral("Sections.rpt"), QString::fromLatin1(kSections));
    for (int lines = 40; lines <= 62; ++lines) {
        SCOPED_TRACE(lines);
        const auto whole = layOut(path, lines, 3, 0);
        const auto steps = layOut(path, lines, 3, 1);
        ASSERT_EQ(whole->pageCount(), steps->pageCount());
        for (int p = 0; p < whole->pageCount(); ++p)
            EXPECT_EQ(whole->pageText(p).toStdString(), steps->pageText(p).toStdString());
    }
}

} // namespace
