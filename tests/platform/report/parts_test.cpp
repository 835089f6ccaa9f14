// Reports read in parts: the pages come as the parts are read, and end as the report's pages
// read whole, groups, totals, running sums and page numbers carried across the parts.
#include "fixture.h"
#include "platform/db/trace.h"
#include "platform/report/error.h"
#include "platform/report/preview.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include "support/report_pages.h"
#include <QLabel>
#include <QTreeWidget>

using namespace reporttest;
using testsupport::documentText;

namespace {

// Companies' lines by company and admission: a header that totals its group, a running sum
// over the whole report and one per company, the page count in the footer, pages small enough
// that groups run over page breaks. %1 is the order of the parts' list, %2 the groups' order.
const char* kCompaniesReport = R"([report]
title = Lines by Company
paper = 5x4in
margins = 0.25in
font = Arial 8
[parameters]
Account = text
[table Lines]
location = Patient_Data..tbPartLines
query = SELECT Company, AccountNum, IDNum, Patient, Amount FROM {table}
    WHERE ({?Account} = '' OR AccountNum = {?Account}) AND {part}
    ORDER BY Company, Patient
[table Hospital]
location = Patient_Data..tbPartHospital
query = SELECT Name FROM {table}
[parts]
location = Patient_Data..tbPartCompanies
query = SELECT AccountNum FROM {table} WHERE {?Account} = '' OR AccountNum = {?Account} ORDER BY %1
key = AccountNum
[columns]
Patient = *          "Patient"
Amount  = 0.8in right "Amount"
Running = 0.8in right "Running"
Company = 0.8in right "Of company"
[page header]
left: {Hospital.Name} | right: {running Amount:#,##0.00}
headings
[group header Company]
by = Company
order = %2
left, bold: {Company} ({AccountNum}): {count:plural line/lines}, {sum Amount:#,##0.00}
[group header Admission]
by = IDNum
order = %2
left, italic: {IDNum}
[detail]
Patient: {Patient} | Amount: {Amount:#,##0.00} | Running: {running Amount:#,##0.00} | Company: {running Amount by Company:#,##0.00}
[group footer Admission]
Patient, right: {IDNum} | Amount: {sum Amount:#,##0.00}
[group footer Company]
Patient, right, italic: {Company} | Amount, rule-above: {sum Amount:#,##0.00}
[report footer]
Patient, right, bold: Grand total, {count:plural line/lines}: | Amount, bold: {sum Amount:#,##0.00}
[page footer]
right: Page {@page} of {@pages}
)";

// How many parts of the companies numbered K.. the statements traced read.
int partsOfKRead(const db::TraceRecorder& trace)
{
    int n = 0;
    for (const QString& t : trace.texts())
        n += t.contains(QLatin1String("AccountNum = 'K"));
    return n;
}

class ReportParts : public ReportFixture {
public:
    void SetUp() override
    {
        srv = server::openOffice(dir.filePath("parts.sqlite"));
        srv->execute("CREATE TABLE Billing..tbPartLines (Company varchar(30), AccountNum varchar(8), IDNum varchar(8), "
                     "Patient varchar(40), Amount money)");
        srv->execute("CREATE TABLE Billing..tbPartCompanies (AccountNum varchar(8), Company varchar(30))");
        srv->execute("CREATE TABLE Billing..tbPartHospital (Name varchar(30))");
        srv->execute("INSERT INTO Billing..tbPartHospital VALUES ('KORVANE MEDICAL CENTER')");
        embedded = std::make_unique<server::EmbeddedConnection>(srv);
    }

    void company(const QString& account, const QString& name, int admissions, int lines)
    {
        srv->execute(QStringLiteral("INSERT INTO Billing..tbPartCompanies VALUES ('%1', '%2')").arg(account, name));
        for (int a = 0; a < admissions; ++a)
            for (int l = 0; l < lines; ++l)
                srv->execute(QStringLiteral("INSERT INTO Billing..tbPartLines VALUES ('%1', '%2', '%3', '%4', %5)")
                                 .arg(name, account)
                                 .arg(account + QString::number(a))
                                 .arg(QStringLiteral("PATIENT %1-%2").arg(QChar('A' + (a * 7 + l) % 26)).arg(a))
                                 .arg(l % 3 == 2 ? -37.25 * (l + 1) : 1000.5 + 13 * l + a));
    }

    std::unique_ptr<report::Report> open(const QString& listOrder = QStringLiteral("Company"), const QString& account = {})
    {
        QString text = QString::fromUtf8(kCompaniesReport).arg(listOrder, groupOrder);
        if (!companyHeader.isEmpty())
            text.replace(QStringLiteral("left, bold: {Company} ({AccountNum}): {count:plural line/lines}, {sum Amount:#,##0.00}"),
                         companyHeader);
        if (byAccount) {
            // Each account's lines after the last account's under one name, as the list gives them.
            text.replace(QStringLiteral("ORDER BY Company, Patient"), QStringLiteral("ORDER BY Company, AccountNum, Patient"));
            if (groupsGoOn)
                text.replace(QStringLiteral("key = AccountNum"), QStringLiteral("key = AccountNum\ngroups go on = yes"));
        }
        auto r = report::Report::open(write("Companies.rpt", text));
        r->relocateTables();
        r->setParameters({db::Value(account)});
        r->setConnection(embedded.get());
        return r;
    }

    // Laid out as a viewer does: the first pages, then a part at a time.
    QString inParts(report::Report& r)
    {
        auto doc = r.startDocument();
        while (r.layoutMore()) {
        }
        EXPECT_TRUE(doc->complete);
        return documentText(*doc);
    }

    // The companies given, read in parts as listed: the pages the whole read gives, and whether
    // the engine fell back to the whole read to get them.
    void expectPagesAsReadWhole(const std::vector<std::pair<const char*, const char*>>& companies, const QString& listOrder,
                                bool readWhole)
    {
        srv->execute("DELETE FROM Billing..tbPartLines");
        srv->execute("DELETE FROM Billing..tbPartCompanies");
        int n = 0;
        for (const auto& [account, name] : companies) {
            company(QLatin1String(account), QLatin1String(name), 3 + n % 2, 5 + n);
            ++n;
        }
        const QString expected = documentText(*open(listOrder)->document());
        auto r = open(listOrder);
        db::TraceRecorder trace(embedded->trace());
        EXPECT_EQ(inParts(*r), expected);
        const std::vector<QString> texts = trace.texts();
        const bool wholeRead =
            std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains(QLatin1String("1 = 1")); });
        EXPECT_EQ(wholeRead, readWhole);
    }

    std::shared_ptr<server::Server> srv;
    std::unique_ptr<server::EmbeddedConnection> embedded;
    QString groupOrder = QStringLiteral("ascending");
    QString companyHeader; // in place of the company's header that totals its lines
    bool byAccount = false, groupsGoOn = false;
};

} // namespace

TEST_F(ReportParts, PartsGiveThePagesOfTheWholeReport)
{
    struct Case {
        const char* what;
        std::function<void(ReportParts&)> fill;
        QString account;
    };
    const Case cases[] = {
        {"groups over page breaks, a company without lines between",
         [](ReportParts& t) {
             t.company("C3", "CEBU PORTS", 3, 9);
             t.company("A1", "ALPHA MINING", 2, 7);
             t.company("E5", "EMPTY TRADING", 0, 0);
             t.company("B2", "bravo foods", 4, 5); // sorts by name without regard to case
             t.company("D4", "DELTA WATER", 1, 1);
         },
         {}},
        {"the first companies have no lines", [](ReportParts& t) {
             t.company("A1", "AAA NONE", 0, 0);
             t.company("A2", "AAB NONE", 0, 0);
             t.company("Z9", "ZULU", 5, 6);
         }, {}},
        {"one company asked for", [](ReportParts& t) {
             t.company("A1", "ALPHA", 2, 3);
             t.company("B2", "BRAVO", 2, 30);
         }, QStringLiteral("B2")},
        {"no lines at all", [](ReportParts& t) { t.company("A1", "ALPHA", 0, 0); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        srv->execute("DELETE FROM Billing..tbPartLines");
        srv->execute("DELETE FROM Billing..tbPartCompanies");
        c.fill(*this);
        auto whole = open(QStringLiteral("Company"), c.account);
        const QString expected = documentText(*whole->document());
        auto parted = open(QStringLiteral("Company"), c.account);
        EXPECT_EQ(inParts(*parted), expected);
        // Printing and exports take document(): it reads what is left first.
        auto started = open(QStringLiteral("Company"), c.account);
        started->startDocument();
        EXPECT_EQ(documentText(*started->document()), expected);
        // Running the statements again while the parts are read leaves none of the pages
        // laid out from them.
        auto rerun = open(QStringLiteral("Company"), c.account);
        rerun->startDocument();
        rerun->run();
        EXPECT_EQ(documentText(*rerun->document()), expected);
    }
}

TEST_F(ReportParts, TheFirstPageShowsBeforeTheLastPartIsRead)
{
    for (int i = 0; i < 12; ++i)
        company(QStringLiteral("K%1").arg(i, 2, 10, QChar('0')), QStringLiteral("COMPANY %1").arg(QChar('A' + i)), 2, 6);
    const QString expected = documentText(*open()->document());

    auto r = open();
    db::TraceRecorder trace(embedded->trace());
    const auto doc = r->startDocument();
    EXPECT_GE(partsOfKRead(trace), 1);
    EXPECT_LT(partsOfKRead(trace), 12) << "the first page waited for every part";
    ASSERT_FALSE(doc->complete);
    ASSERT_GE(doc->finishedPages(), 1);
    EXPECT_TRUE(doc->pageText(0).contains(QLatin1String("Page 1 of ?"))) << doc->pageText(0).toStdString();

    // The viewer shows the finished pages, the count unknown, and follows the growth.
    report::PreviewWidget preview;
    preview.setDocument(doc);
    auto* label = preview.findChild<QLabel*>(QStringLiteral("pageLabel"));
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of ?"));
    EXPECT_EQ(preview.pageCount(), doc->finishedPages());
    const int before = preview.groupTree()->topLevelItemCount();
    while (r->layoutMore())
        preview.documentGrew();
    preview.documentGrew();
    EXPECT_EQ(documentText(*doc), expected);
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1").arg(doc->pageCount()));
    EXPECT_EQ(preview.groupTree()->topLevelItemCount(), 12);
    EXPECT_LE(before, 12);
    preview.lastPage();
    EXPECT_EQ(preview.currentPage(), doc->pageCount() - 1);
}

// Parts that do not hold whole groups in the groups' order cannot give the report's order:
// the report is read whole, and the pages already handed out become the whole report's.
TEST_F(ReportParts, PartsOutOfOrderOrSharingAGroupReadTheReportWhole)
{
    struct Case {
        const char* what;
        QString listOrder;
        bool sameName;
    };
    const Case cases[] = {
        {"the list in the opposite order", QStringLiteral("Company DESC"), false},
        {"two accounts under one company name", QStringLiteral("Company"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        srv->execute("DELETE FROM Billing..tbPartLines");
        srv->execute("DELETE FROM Billing..tbPartCompanies");
        company("A1", "ALPHA", 3, 8);
        company("B2", c.sameName ? "ALPHA" : "BRAVO", 3, 8);
        company("C3", "CHARLIE", 3, 8);
        const QString expected = documentText(*open(c.listOrder)->document());
        auto r = open(c.listOrder);
        const auto doc = r->startDocument();
        while (r->layoutMore()) {
        }
        EXPECT_TRUE(doc->complete);
        EXPECT_EQ(documentText(*doc), expected);
    }
}

// Groups in the statement's order take the parts as the list gives them, sorted as the
// statement sorts. A part that goes on with the last part's group makes the report read whole:
// two accounts under one name, or names apart only by trailing blanks, which the server takes
// for equal and so may have ordered among each other's lines.
TEST_F(ReportParts, GroupsInTheStatementsOrderTakeThePartsAsListed)
{
    groupOrder = QStringLiteral("original");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> companies;
        bool readWhole;
    };
    const Case cases[] = {
        {"names in mixed case, listed as the statement sorts them",
         {{"C3", "CEBU PORTS"}, {"A1", "ALPHA MINING"}, {"B2", "bravo foods"}, {"D4", "DELTA WATER"}},
         false},
        {"two accounts under one name", {{"A1", "ALPHA"}, {"B2", "ALPHA"}, {"C3", "CHARLIE"}}, true},
        {"names apart only by trailing blanks", {{"A1", "ALPHA"}, {"B2", "alpha  "}, {"C3", "CHARLIE"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectPagesAsReadWhole(c.companies, QStringLiteral("Company"), c.readWhole);
    }
}

// A file whose statement puts each part's lines after the last part's, under one name too, may
// let a part go on with the last part's group: the lines come as read whole, and the group's
// footer, its running sums and the groups under it carry on over the parts. Without saying so,
// or where the statement mixes two parts' lines under one name, such a part makes the report
// read whole.
TEST_F(ReportParts, APartMayGoOnWithTheLastPartsGroupWhereTheFileSaysSo)
{
    groupOrder = QStringLiteral("original");
    companyHeader = QStringLiteral("left, bold: {Company} ({AccountNum})");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> companies;
        bool byAccount, goesOn, readWhole;
    };
    const std::vector<std::pair<const char*, const char*>> twoUnderOneName = {{"A1", "ALPHA"}, {"B2", "ALPHA"}, {"C3", "CHARLIE"}};
    const Case cases[] = {
        {"two accounts under one name", twoUnderOneName, true, true, false},
        {"three accounts under one name, the last alone", {{"A1", "ALPHA"}, {"B2", "ALPHA"}, {"C3", "ALPHA"}, {"D4", "DELTA"}}, true, true, false},
        {"names apart only by case and trailing blanks", {{"A1", "ALPHA"}, {"B2", "alpha  "}, {"C3", "CHARLIE"}}, true, true, false},
        {"the file does not say so", twoUnderOneName, true, false, true},
        {"the statement mixes the accounts' lines under one name", twoUnderOneName, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        byAccount = c.byAccount;
        groupsGoOn = c.goesOn;
        expectPagesAsReadWhole(c.companies, QStringLiteral("Company, AccountNum"), c.readWhole);
    }
}

// A report without groups (a list of lines) has nothing that tells one part's lines from the last
// part's: it may be read in parts only where the file says that the statement puts each part's
// lines after the last part's. Then it prints as read whole, its running sum, page count and
// grand total carried over the parts, and its first page shows before the last part is read.
TEST_F(ReportParts, AReportWithoutGroupsIsReadInPartsOnlyWhereTheFileSaysTheyGoOn)
{
    for (int i = 0; i < 6; ++i)
        company(QStringLiteral("K%1").arg(i), QStringLiteral("COMPANY %1").arg(QChar('F' - i)), 2, 6);
    const QString text = QStringLiteral(R"([report]
paper = 5x4in
margins = 0.25in
font = Arial 8
[table Lines]
location = Patient_Data..tbPartLines
query = SELECT Company, AccountNum, IDNum, Patient, Amount FROM {table} WHERE {part} ORDER BY Company, Patient, IDNum, Amount
[parts]
location = Patient_Data..tbPartCompanies
query = SELECT AccountNum FROM {table} ORDER BY Company
key = AccountNum
%1
[columns]
Patient = *           "Patient"
Amount  = 0.8in right "Amount"
Running = 0.8in right "Running"
[page header]
headings
[detail]
Patient: {Company} {Patient} | Amount: {Amount:#,##0.00} | Running: {running Amount:#,##0.00}
[report footer]
Patient, right, bold: Grand total, {count:plural line/lines}: | Amount, bold: {sum Amount:#,##0.00}
[page footer]
right: Page {@page} of {@pages}
)");
    try {
        report::parseDefinition(text.arg(QString()), QStringLiteral("Lines.rpt"));
        ADD_FAILURE() << "a report without groups read in parts that may not go on";
    } catch (const report::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("needs a first group"))) << e.description().toStdString();
    }
    auto open = [&] {
        auto r = report::Report::open(write("Lines.rpt", text.arg(QStringLiteral("groups go on = yes"))));
        r->relocateTables();
        r->setConnection(embedded.get());
        return r;
    };
    const QString expected = documentText(*open()->document());
    auto r = open();
    db::TraceRecorder trace(embedded->trace());
    const auto doc = r->startDocument();
    EXPECT_LT(partsOfKRead(trace), 6) << "the first page waited for every part";
    while (r->layoutMore()) {
    }
    EXPECT_EQ(documentText(*doc), expected);
    EXPECT_GT(doc->pageCount(), 2);
    for (const QString& t : trace.texts())
        EXPECT_FALSE(t.contains(QLatin1String("1 = 1"))) << "read whole";
}

TEST_F(ReportParts, APartThatFailsLeavesNothingHalfRead)
{
    for (int i = 0; i < 6; ++i)
        company(QStringLiteral("K%1").arg(i), QStringLiteral("COMPANY %1").arg(QChar('A' + i)), 3, 8);
    const QString expected = documentText(*open()->document());
    auto r = open();
    r->startDocument();
    ASSERT_TRUE(r->isLayingOut());
    srv->execute("CREATE TABLE Billing..tbPartLinesKept (Company varchar(30), AccountNum varchar(8), IDNum varchar(8), "
                 "Patient varchar(40), Amount money)");
    srv->execute("INSERT INTO Billing..tbPartLinesKept SELECT * FROM Billing..tbPartLines");
    srv->execute("DROP TABLE Billing..tbPartLines");
    EXPECT_THROW(
        {
            while (r->layoutMore()) {
            }
        },
        db::Error);
    EXPECT_FALSE(r->isLayingOut());
    srv->execute("CREATE TABLE Billing..tbPartLines (Company varchar(30), AccountNum varchar(8), IDNum varchar(8), "
                 "Patient varchar(40), Amount money)");
    srv->execute("INSERT INTO Billing..tbPartLines SELECT * FROM Billing..tbPartLinesKept");
    // The rows read before the failure are not taken for the report's.
    EXPECT_EQ(documentText(*r->document()), expected);
}

TEST_F(ReportParts, AFileReadInPartsMustLetEachPartPrintAlone)
{
    const QString base = QStringLiteral(R"([report]
[parameters]
Account = text
[table Lines]
location = Patient_Data..tbPartLines
query = SELECT Company, Amount FROM {table} WHERE %1
[parts]
location = Patient_Data..tbPartCompanies
%2
[group header Company]
by = Company
%3
[detail]
left: {Amount}
%4
)");
    struct Case {
        const char* what;
        QString where, parts, order, more;
        const char* error;
    };
    const QString list = QStringLiteral("query = SELECT AccountNum FROM {table}\nkey = AccountNum");
    const Case cases[] = {
        {"no key", "{part}", "query = SELECT AccountNum FROM {table}", "", "", "it needs \"key = <column>\""},
        {"no place for the part", "1 = 1", list, "", "", "needs \"{part}\""},
        {"a sorted group under one in the statement's order", "{part}", list, "order = original\n[group header Amount]\nby = Amount", "",
         "the groups under it in that order too"},
        {"a grand total on the first page", "{part}", list, "", "[report header]\nleft: {sum Amount}", "report header totals"},
        {"a total in the page footer", "{part}", list, "", "[page footer]\nleft: {count}", "page band"},
        {"an unknown parameter", "{part}", list + "\nquery = SELECT AccountNum FROM {table} WHERE AccountNum = {?Nope}", "", "",
         "unknown parameter field \"Nope\""},
        {"in a subreport", "{part}", list, "", "[subreport S]\n[parts]\n", "belongs to the main report"},
        {"a sorted group going on into the next part", "{part}", list + "\ngroups go on = yes", "", "",
         "only in the statement's order"},
        {"a group going on whose header totals its lines", "{part}", list + "\ngroups go on = yes",
         "order = original\nleft: {Company} {sum Amount}", "", "header that totals its lines"},
        {"a group going on whose header shows by its lines' total", "{part}", list + "\ngroups go on = yes",
         "order = original\nshow if = {count} <> 0\nleft: {Company}", "", "header that totals its lines"},
        {"a group going on whose tree label totals its lines", "{part}", list + "\ngroups go on = yes",
         "order = original\ntree = {Company} {count}", "", "label in the group tree"},
        {"groups going on neither yes nor no", "{part}", list + "\ngroups go on = maybe", "order = original", "", "yes or no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = base.arg(c.where, c.parts, c.order, c.more);
        try {
            report::parseDefinition(text, QStringLiteral("Parts.rpt"));
            ADD_FAILURE() << "no error";
        } catch (const report::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.error))) << e.description().toStdString();
        }
    }
    // A group going on into the next part with its label and a running sum in its header: allowed.
    EXPECT_NO_THROW(report::parseDefinition(
        base.arg("{part}", list + "\ngroups go on = yes", "order = original\ntree = {Company}\nleft: {Company} {running Amount}", ""),
        "Parts.rpt"));
    // A running balance in the page header is the rows' up to there: allowed.
    EXPECT_NO_THROW(report::parseDefinition(base.arg("{part}", list, "", "[page header]\nleft: {running Amount}"), "Parts.rpt"));
}

TEST_F(ReportParts, APartOfManyPagesShowsItsFirstPageBeforeItsLast)
{
    // The first company's lines fill many pages; the second follows.
    company(QStringLiteral("A1"), QStringLiteral("ALPHA MINING"), 20, 8);
    for (const char* copy : {"X", "Y"})
        srv->execute(QStringLiteral("INSERT INTO Billing..tbPartLines SELECT Company, AccountNum, IDNum + '%1', Patient + '%1', Amount "
                                    "FROM Billing..tbPartLines WHERE AccountNum = 'A1'").arg(QLatin1String(copy)));
    company(QStringLiteral("B2"), QStringLiteral("BRAVO FOODS"), 2, 3);
    const auto whole = open()->document();

    auto r = open();
    r->setLinesPerStep(60);
    db::TraceRecorder trace(embedded->trace());
    const auto doc = r->startDocument();
    ASSERT_FALSE(doc->complete);
    ASSERT_GE(doc->finishedPages(), 1);
    EXPECT_LT(doc->pageCount(), whole->pageCount() / 2) << "the first page waited for the whole part";
    EXPECT_EQ(doc->pageText(0), whole->pageText(0).replace(QStringLiteral("Page 1 of %1").arg(whole->pageCount()), QStringLiteral("Page 1 of ?")));
    auto partsRead = [&] {
        int n = 0;
        for (const QString& t : trace.texts())
            n += t.contains(QLatin1String("AccountNum = 'A1'")) + t.contains(QLatin1String("AccountNum = 'B2'"));
        return n;
    };
    EXPECT_EQ(partsRead(), 1);
    // The rest of the part comes a few pages at a time before the next part is read.
    int calls = 0;
    while (r->layoutMore())
        ++calls;
    EXPECT_GE(calls, 2);
    EXPECT_EQ(partsRead(), 2);
    EXPECT_TRUE(doc->complete);
    EXPECT_EQ(documentText(*doc), documentText(*whole));
}
