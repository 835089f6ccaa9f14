#include "fixture.h"
#include <QRegularExpression>
#include "platform/db/trace.h"
#include "platform/report/error.h"
#include "platform/ui/scripted.h"

using namespace reporttest;
using report::Report;

namespace {

const char* kThreeParams = R"([report]
title = Three
[parameters]
Name = text
Year = int16
Rate = double
[page header]
left: {?Name} {?Year} {?Rate:0.00}
)";

std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const report::Error& e) {
        return e.description().toStdString();
    }
    return "(no error)";
}

} // namespace

using ReportParameters = ReportFixture;

TEST_F(ReportParameters, ValuesGoToFieldsByPositionSurplusIgnoredMissingLeftEmpty)
{
    struct Case {
        std::vector<db::Value> values;
        int set; // how many fields get a value
    };
    const Case cases[] = {
        {{db::Value("A"), db::Value(std::int16_t(2024)), db::Value(1.5), db::Value("surplus")}, 3},
        {{db::Value("A"), db::Value(std::int16_t(2024)), db::Value(1.5)}, 3},
        {{db::Value("A")}, 1},
        {{}, 0},
    };
    for (const auto& c : cases) {
        auto r = Report::open(write("Three.rpt", kThreeParams));
        r->setParameters(c.values);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r->parameterValue(i).has_value(), i < c.set) << "field " << i << " with " << c.values.size() << " values";
        EXPECT_FALSE(r->parameterValue(3).has_value());
    }
}

TEST_F(ReportParameters, NumbersOfAnyKindFillNumericFields)
{
    auto r = Report::open(write("Three.rpt", kThreeParams));
    r->setParameters({db::Value("A"), db::Value(2024), db::Value(db::Currency::fromTenThousandths(12345))});
    EXPECT_EQ(r->parameterValue(1)->type(), db::VarType::Integer);
    EXPECT_EQ(r->parameterValue(1)->toLong(), 2024);
    EXPECT_EQ(r->parameterValue(2)->type(), db::VarType::Double);
    EXPECT_DOUBLE_EQ(r->parameterValue(2)->toDouble(), 1.2345);
    const auto doc = r->document();
    EXPECT_EQ(doc->pageText(0).trimmed(), QStringLiteral("A 2024 1.23"));
}

TEST_F(ReportParameters, WrongTypeNamesTheFieldAndKeepsEarlierValues)
{
    const QString path = write("Types.rpt", R"([parameters]
Name = text
Year = int16
Rate = double
Start = date
Letter = boolean
)");
    struct Case {
        int position;
        db::Value value;
        const char* field;
    };
    const Case cases[] = {
        {0, db::Value(12.5), "Name"},
        {0, db::Value::null(), "Name"},
        {1, db::Value("2024"), "Year"},
        {1, db::Value(40000), "Year"}, // does not fit 16 bits
        {2, db::Value("abc"), "Rate"},
        {3, db::Value("01/15/2024"), "Start"},
        {4, db::Value(1), "Letter"},
    };
    const std::vector<db::Value> good = {db::Value("N"), db::Value(std::int16_t(1)), db::Value(2.0),
                                         db::Value(QDate(2024, 1, 15)), db::Value(true)};
    for (const auto& c : cases) {
        auto r = Report::open(path);
        auto values = good;
        values[static_cast<size_t>(c.position)] = c.value;
        const std::string msg = errorOf([&] { r->setParameters(values); });
        EXPECT_NE(msg.find(std::string("\"") + c.field + "\""), std::string::npos) << msg;
        for (int i = 0; i < c.position; ++i)
            EXPECT_TRUE(r->parameterValue(i).has_value()) << msg;
    }
    auto r = Report::open(path);
    EXPECT_NO_THROW(r->setParameters(good));
}

TEST_F(ReportParameters, ValuesEnterStatementsQuotedAndTyped)
{
    const QString path = write("Stmt.rpt", R"([parameters]
Name = text
Year = int16
Rate = double
Start = date
Flag = boolean
Missing = text
[table T]
location = Billing..tbX
query = SELECT * FROM {table} WHERE Name = {?Name} AND Y = {?Year} AND R = {?Rate}
  AND D >= {?Start} AND D2 = {?Start:mm/dd/yyyy} AND F = {?Flag} AND M = {?Missing}
)");
    auto r = Report::open(path);
    r->setParameters({db::Value("O'Brien"), db::Value(std::int16_t(2024)), db::Value(0.125),
                      db::Value(QDateTime(QDate(2024, 1, 15), QTime(13, 5))), db::Value(true)});
    EXPECT_EQ(r->statement(0), QStringLiteral("SELECT * FROM Billing..tbX WHERE Name = 'O''Brien' AND Y = 2024 AND R = 0.125\n"
                                              "AND D >= '2024-01-15 13:05:00' AND D2 = '01/15/2024' AND F = 1 AND M = NULL"));
}

// An amount field keeps the amount exact from the caller to the statement and the page: a double
// would carry 0.10 as 0.1000000000000000055... and a threshold compared with money would move.
TEST_F(ReportParameters, AnAmountFieldKeepsTheAmountExact)
{
    const QString path = write("Amount.rpt", R"([parameters]
Floor = currency
[table T]
location = Billing..tbX
query = SELECT * FROM {table} WHERE Balance >= {?Floor} AND Open = 1
)");
    struct Case {
        db::Value value;
        const char* literal;
    };
    const Case cases[] = {
        {db::Value(db::Currency::fromCents(10)), "0.1"},
        {db::Value(db::Currency::fromTenThousandths(12345678912345)), "1234567891.2345"},
        {db::Value(5000), "5000"},
        {db::Value(0.1), "0.1"},
    };
    for (const auto& c : cases) {
        auto r = Report::open(path);
        r->setParameters({c.value});
        EXPECT_EQ(r->parameterValue(0)->type(), db::VarType::Currency);
        EXPECT_TRUE(r->statement(0).contains(QStringLiteral("Balance >= %1 AND").arg(QLatin1String(c.literal))))
            << r->statement(0).toStdString();
    }
    auto r = Report::open(path);
    EXPECT_NE(errorOf([&] { r->setParameters({db::Value("5000")}); }).find("\"Floor\""), std::string::npos);
    auto printed = Report::open(write("Floor.rpt", "[parameters]\nFloor = currency\n[page header]\nleft: From {?Floor:#,##0.00} up\n"));
    printed->setParameters({db::Value(db::Currency::fromCents(123456789))});
    EXPECT_EQ(printed->document()->pageText(0).trimmed(), QStringLiteral("From 1,234,567.89 up"));
}

using ReportTables = ReportFixture;

TEST_F(ReportTables, EveryLocationIsPointedAtBilling)
{
    const QString path = write("Loc.rpt", R"([table A]
location = Patient_Data..tbMaster
[table B]
location = Billing..tbVelkMaster
[table C]
location = PATIENT_DATA.dbo.tbPatient
[table D]
location = Accounting..sp_Report;1
[table E]
location = Billing.
)");
    auto r = Report::open(path);
    EXPECT_EQ(r->tableLocations(), QStringList({"Patient_Data..tbMaster", "Billing..tbVelkMaster", "PATIENT_DATA.dbo.tbPatient",
                                                "Accounting..sp_Report;1", "Billing."}));
    r->relocateTables();
    EXPECT_EQ(r->tableLocations(), QStringList({"Billing..tbMaster", "Billing..tbVelkMaster", "Billing.dbo.tbPatient",
                                                "Billing..sp_Report;1", "Billing."}));
    EXPECT_EQ(r->statement(0), QStringLiteral("SELECT * FROM Billing..tbMaster"));
}

TEST_F(ReportTables, LocationWithoutDotIsAnErrorNamingIt)
{
    auto r = Report::open(write("NoDot.rpt", R"([table Good]
location = Patient_Data..tbMaster
[table Master]
location = tbMaster
)"));
    const std::string msg = errorOf([&] { r->relocateTables(); });
    EXPECT_NE(msg.find("\"tbMaster\""), std::string::npos) << msg;
    EXPECT_NE(msg.find("\"Master\""), std::string::npos) << msg;
    // Nothing was half relocated.
    EXPECT_EQ(r->tableLocations().front(), QStringLiteral("Patient_Data..tbMaster"));
}

TEST_F(ReportTables, StatementsRunOnTheConnectionAndFailuresReachTheCaller)
{
    auto r = chargesReport();
    db::TraceRecorder trace(conn.trace());
    r->run();
    const auto texts = trace.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], QStringLiteral("SELECT Dept, ChargeDate, Description, Amount\nFROM Billing..tbCharges\nWHERE IDNum = '1001'"));
    EXPECT_EQ(texts[1], QStringLiteral("SELECT PatientName FROM Billing.dbo.tbPatient WHERE IDNum = '1001'"));
    EXPECT_EQ(texts[2], QStringLiteral("SELECT Item, Amount FROM Billing..tbHospitalBill WHERE IDNum = '1001' AND Account = 'A1'"));

    FakeConnection empty;
    r->setConnection(&empty);
    EXPECT_THROW(r->document(), db::Error);
}

using ReportFiles = ReportFixture;

TEST_F(ReportFiles, MissingFileIsAnErrorNamingIt)
{
    const QString path = dir.filePath("REPORTS_KTV/Nothing.rpt");
    const std::string msg = errorOf([&] { Report::open(path); });
    EXPECT_NE(msg.find(path.toStdString()), std::string::npos) << msg;
}

TEST_F(ReportFiles, NamesAreFoundWithoutRegardToCaseAndBackslashesSeparateFolders)
{
    QDir(dir.path()).mkdir("REPORTS_KTV");
    write("REPORTS_KTV/ListCompany.rpt", "[report]\ntitle = List of Company\n");
    auto r = Report::open(dir.path() + "\\reports_ktv\\listcompany.rpt");
    EXPECT_EQ(r->definition().title, QStringLiteral("List of Company"));
}

TEST_F(ReportFiles, FaultsInTheTextNameTheLine)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"[report]\ntitle = x\n[bogus]\n", "line 3: unknown section [bogus]"},
        {"[parameters]\nA = money\n", "line 2: unknown parameter type \"money\""},
        {"[columns]\nA = 1in\n[detail]\nB: {x}\n", "line 4: unknown column \"B\""},
        {"[detail]\nleft {x}\n", "line 2: a cell is"},
        {"[detail]\nleft: {x\n", "line 2: unclosed \"{\""},
        {"[report footer]\nsubreport Missing\n", "subreport \"Missing\" is not defined"},
        {"[group footer G]\nleft: x\n", "group footer \"G\" comes before its group header"},
        {"[group header G]\nleft: x\n", "group \"G\" needs \"by = <column>\""},
        {"[table T]\nlocation = Billing..t\nquery = select {?Nope}\n", "unknown parameter field \"Nope\""},
        {"[page header]\nleft: {?Nope}\n", "unknown parameter field \"Nope\""},
        {"[report]\npaper = huge\n", "unknown paper \"huge\""},
    };
    for (const auto& c : cases) {
        const std::string msg = errorOf([&] { Report::open(write("Bad.rpt", c.text)); });
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.text << "\n=> " << msg;
        EXPECT_EQ(msg.rfind("Bad.rpt", 0), 0u) << msg;
    }
}

// A size no page could hold is a fault of the file (laid out, a column 2^31 points wide made a
// one-page text export of 700 MB): refused with its line, while the largest page still reads.
TEST_F(ReportFiles, SizesNoPageHoldsAreRefusedWithTheirLine)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"[columns]\nA = 2147483648pt\n", "line 2: bad width \"2147483648pt\""},
        {"[columns]\nA = 1in\nB = 201in\n", "line 3: bad width \"201in\""},
        {"[columns]\nA = 1e308\n", "line 2: bad width"},
        {"[columns]\nA = 150in\nB = 60in\n", "line 3: the columns are wider than any page"},
        {"[report]\npaper = 8.5x99999in\n", "line 2: unknown paper"},
        {"[report]\nmargins = 0.5in 6000mm\n", "line 2: bad length \"6000mm\""},
        {"[columns]\nA = 1in\n[detail]\nA 100000pt: x\n", "line 4: unknown cell option \"100000pt\""},
    };
    for (const auto& c : cases) {
        const std::string msg = errorOf([&] { Report::open(write("Bad.rpt", c.text)); });
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.text << "\n=> " << msg;
    }
    auto r = Report::open(write("Large.rpt", "[report]\npaper = 200x200in\n[columns]\nA = 100in\nB = 100in\n"));
    EXPECT_EQ(r->definition().columns.size(), 2u);
    EXPECT_DOUBLE_EQ(r->definition().columns[1].x, 7200.0);
}

using ReportSubreports = ReportFixture;

TEST_F(ReportSubreports, OpenedByNameWithoutRegardToCase)
{
    auto r = chargesReport();
    Report& sub = r->openSubreport("hospitalbill");
    EXPECT_EQ(sub.name(), QStringLiteral("HospitalBill"));
    EXPECT_TRUE(sub.isSubreport());
    EXPECT_EQ(sub.parameterCount(), 2);
    EXPECT_EQ(sub.tableLocations(), QStringList({"Billing..tbHospitalBill"}));
}

TEST_F(ReportSubreports, MissingSubreportIsAnErrorNamingIt)
{
    auto r = chargesReport();
    const std::string msg = errorOf([&] { r->openSubreport("MedicalFee"); });
    EXPECT_NE(msg.find("\"MedicalFee\""), std::string::npos) << msg;
    EXPECT_NE(msg.find("Charges.rpt"), std::string::npos) << msg;
}

TEST_F(ReportSubreports, PrintsWhereItStandsWithItsOwnDataAndTotals)
{
    auto r = chargesReport();
    const QString text = allText(*r->document());
    const int total = text.indexOf("Total:");
    const int bill = text.indexOf("HOSPITAL BILL");
    ASSERT_GT(total, 0);
    EXPECT_GT(bill, total);
    EXPECT_TRUE(text.contains("Room and board\t1,500.00")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Bill total:\t1,750.25")) << qPrintable(text);
}

TEST_F(ReportSubreports, NewValuesRunItsStatementAgain)
{
    auto r = chargesReport();
    r->document();
    db::TraceRecorder trace(conn.trace());
    r->openSubreport("HospitalBill").setParameters({db::Value("1001"), db::Value("B2")});
    EXPECT_TRUE(allText(*r->document()).contains("Bill total:\t1,750.25"));
    ASSERT_EQ(trace.texts().size(), 1u);
    EXPECT_TRUE(trace.texts().front().endsWith("Account = 'B2'"));
}

using ReportLayout = ReportFixture;

TEST_F(ReportLayout, HeadingTextsParametersAndLookUpFieldsInThePageHeader)
{
    auto r = chargesReport();
    const auto doc = r->document();
    const QStringList lines = doc->pageText(0).split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("MERIDALE GENERAL HOSPITAL"));
    EXPECT_EQ(lines[1], QStringLiteral("12 Rizal Street, Quezon City"));
    EXPECT_EQ(lines[2], QStringLiteral("Charges by Department"));
    EXPECT_EQ(lines[3], QStringLiteral("Admission: 1001 DELA CRUZ, JUAN\tPage 1 of 1"));
    EXPECT_EQ(lines[4], QStringLiteral("Date\tDescription\tAmount"));

    r->setHeadings("OTHER HOSPITAL", "Elsewhere");
    EXPECT_TRUE(r->document()->pageText(0).startsWith("OTHER HOSPITAL\nElsewhere\n"));
}

// A printed report is dated by the workstation's clock, the seam every other date goes through.
TEST_F(ReportLayout, ThePrintDateIsTheWorkstationsDate)
{
    ui::ScriptedDesktop desktop;
    desktop.clock.set(QDateTime(QDate(2025, 7, 4), QTime(16, 30)));
    const QString path = write(QStringLiteral("Dated.rpt"), QStringLiteral("[report]\ntitle = Dated\n[page header]\n"
                                                                          "left: Printed {@printdate}\n"));
    auto r = report::Report::open(path);
    r->setConnection(&conn);
    EXPECT_TRUE(r->document()->pageText(0).contains(QStringLiteral("Printed 07/04/2025"))) << r->document()->pageText(0).toStdString();
}

TEST_F(ReportLayout, GroupsInOrderWithSubtotalsAndTotals)
{
    auto r = chargesReport();
    const QString text = allText(*r->document());
    const QString expected = QStringLiteral(
        "LABORATORY\n"
        "01/03/2024\tLABORATORY item 1\t100.50\n"
        "01/04/2024\tLABORATORY item 2\t200.50\n"
        "Subtotal LABORATORY:\t301.00\n"
        "PHARMACY\n"
        "01/05/2024\tPHARMACY item 1\t100.50\n"
        "01/06/2024\tPHARMACY item 2\t200.50\n"
        "Subtotal PHARMACY:\t301.00\n"
        "X-RAY\n"
        "01/01/2024\tX-RAY item 1\t100.50\n"
        "01/02/2024\tX-RAY item 2\t200.50\n"
        "Subtotal X-RAY:\t301.00\n"
        "Total:\t903.00\n"
        "Credit line 5,000.00\n");
    EXPECT_TRUE(text.contains(expected)) << qPrintable(text);

    const auto& groups = r->document()->groups;
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].label, QStringLiteral("Department LABORATORY"));
    EXPECT_EQ(groups[2].label, QStringLiteral("Department X-RAY"));
}

TEST_F(ReportLayout, LongReportFlowsOverPagesWithinTheMargins)
{
    auto r = chargesReport(400); // 1,200 detail lines
    const auto doc = r->document();
    const int pages = doc->pageCount();
    ASSERT_GT(pages, 20);
    int details = 0;
    const double bottom = doc->pageSize.height() - doc->marginBottom;
    for (int p = 0; p < pages; ++p) {
        const QString text = doc->pageText(p);
        EXPECT_TRUE(text.startsWith("MERIDALE GENERAL HOSPITAL\n")) << "page " << p + 1;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages))) << "page " << p + 1;
        EXPECT_TRUE(text.endsWith(QStringLiteral("%1/%2\n").arg(p + 1).arg(pages))) << "page " << p + 1;
        for (const auto& row : doc->pages[static_cast<size_t>(p)].rows) {
            details += row.detail ? 1 : 0;
            EXPECT_LE(row.y + row.height, bottom + 0.01) << "page " << p + 1;
        }
    }
    EXPECT_EQ(details, 1200);
    // The group tree points at the pages the groups start on.
    ASSERT_EQ(doc->groups.size(), 3u);
    EXPECT_EQ(doc->groups[0].page, 0);
    EXPECT_GT(doc->groups[1].page, 5);
    EXPECT_TRUE(doc->pageText(doc->groups[1].page).contains("\nPHARMACY\n"));
    EXPECT_TRUE(allText(*doc).contains("Subtotal X-RAY:\t8,020,200.00\nTotal:\t24,060,600.00\n"));
}

TEST_F(ReportLayout, AGroupGoingOnOverAPageRepeatsItsHeaderMarkedContinued)
{
    auto r = chargesReport(400);
    const auto doc = r->document();
    ASSERT_GT(doc->pageCount(), 20);
    int continued = 0;
    for (int p = 1; p < doc->pageCount(); ++p) {
        const QString text = doc->pageText(p);
        const QString body = text.section(QStringLiteral("Date\tDescription\tAmount\n"), 1);
        // Each page goes on with the group whose lines it carries, unless a new group starts it.
        const bool startsGroup = body.startsWith(QStringLiteral("LABORATORY\n")) || body.startsWith(QStringLiteral("PHARMACY\n")) ||
                                 body.startsWith(QStringLiteral("X-RAY\n"));
        const bool goesOn = QRegularExpression(QStringLiteral("^(LABORATORY|PHARMACY|X-RAY) \\(continued\\)\n")).match(body).hasMatch();
        EXPECT_TRUE(startsGroup || goesOn) << "page " << p + 1 << ":\n" << qPrintable(body.left(200));
        continued += goesOn ? 1 : 0;
    }
    EXPECT_GT(continued, 15);
    EXPECT_TRUE(doc->pageText(1).contains(QStringLiteral("Date\tDescription\tAmount\nLABORATORY (continued)\n")));
    // A repeat is no new group and no detail line.
    EXPECT_EQ(doc->groups.size(), 3u);
    int details = 0;
    for (const auto& page : doc->pages)
        for (const auto& row : page.rows)
            details += row.detail ? 1 : 0;
    EXPECT_EQ(details, 1200);
}

TEST_F(ReportLayout, GroupHeaderIsNotLeftAloneAtThePageFoot)
{
    const QString path = write("Keep.rpt", "[table T]\nlocation = Billing..t\n[columns]\nA = 2in\n"
                                           "[group header G]\nby = G\nA, bold: Group {G}\n[detail]\nA: {V}\n");
    bool moved = false;
    for (int k = 50; k <= 70; ++k) {
        std::vector<std::vector<db::Value>> rows;
        for (int i = 0; i < k + 3; ++i)
            rows.push_back({db::Value(i < k ? "A" : "B"), db::Value(QStringLiteral("line %1").arg(i))});
        FakeConnection c;
        c.answer("Billing..t", db::Recordset({"G", "V"}, rows));
        auto r = Report::open(path);
        r->setConnection(&c);
        const auto doc = r->document();
        for (int p = 0; p < doc->pageCount(); ++p) {
            const auto& last = doc->pages[static_cast<size_t>(p)].rows.back();
            EXPECT_TRUE(last.detail) << "k=" << k << " page " << p + 1;
            if (p > 0 && doc->pageText(p).startsWith("Group B\n"))
                moved = true;
        }
    }
    EXPECT_TRUE(moved);
}

TEST_F(ReportLayout, BandsShowOnlyWhenTheirConditionHolds)
{
    const QString path = write("Cond.rpt", R"([parameters]
LetterHead = text
[page header]
show if = {?LetterHead} = N
center: {@heading1}
[page header]
center: STATEMENT OF ACCOUNT
[report footer]
show if = {?LetterHead} <> "N"
left: printed on letter head
)");
    for (const char* lh : {"N", "Y"}) {
        auto r = Report::open(path);
        r->setHeadings("MERIDALE", "Address");
        r->setParameters({db::Value(lh)});
        const QString text = r->document()->pageText(0);
        if (QString(lh) == "N")
            EXPECT_EQ(text, QStringLiteral("MERIDALE\nSTATEMENT OF ACCOUNT\n"));
        else
            EXPECT_EQ(text, QStringLiteral("STATEMENT OF ACCOUNT\nprinted on letter head\n"));
    }
}

TEST_F(ReportLayout, FieldNoTableHasIsAnErrorNamingIt)
{
    conn.answer("tbX", db::Recordset({"A"}, {{db::Value(1)}}));
    auto r = Report::open(write("Field.rpt", "[table T]\nlocation = Billing..tbX\n[detail]\nleft: {Nope}\n"));
    r->setConnection(&conn);
    const std::string msg = errorOf([&] { r->document(); });
    EXPECT_NE(msg.find("\"Nope\""), std::string::npos) << msg;
}

TEST_F(ReportLayout, RunningTotalsAndCounts)
{
    conn.answer("tbX", db::Recordset({"Amount"}, {{db::Value(10.0)}, {db::Value(-2.5)}, {db::Value::null()}, {db::Value(4)}}));
    auto r = Report::open(write("Run.rpt", R"([table T]
location = Billing..tbX
[detail]
left: {Amount:0.00} | right: {running Amount:#,##0.00}
[report footer]
left: {count} lines, {count Amount} amounts, max {max Amount}, avg {avg Amount:0.00}
)"));
    r->setConnection(&conn);
    EXPECT_EQ(r->document()->pageText(0).toStdString(), QStringLiteral("10.00\t10.00\n-2.50\t7.50\n\t7.50\n4.00\t11.50\n"
                                                         "4 lines, 3 amounts, max 10.00, avg 3.83\n").toStdString());
}

TEST_F(ReportLayout, PaperAndOrientation)
{
    struct Case {
        const char* paper;
        const char* orientation;
        QSizeF size;
    };
    const Case cases[] = {{"letter", "portrait", {612, 792}},
                          {"legal", "landscape", {1008, 612}},
                          {"folio", "portrait", {612, 936}},
                          {"8.5x13in", "landscape", {936, 612}}};
    for (const auto& c : cases) {
        auto r = Report::open(write("P.rpt", QStringLiteral("[report]\npaper = %1\norientation = %2\n").arg(c.paper, c.orientation)));
        const auto doc = r->document();
        EXPECT_EQ(doc->pageSize, c.size) << c.paper;
        EXPECT_EQ(doc->pageLayout().orientation(), QString(c.orientation) == "landscape" ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(doc->pageCount(), 1);
    }
}

TEST_F(ReportLayout, PrintsEveryPageOnTheProgramsPrinterWithTheReportsPaper)
{
    ui::ScriptedPrinter printer;
    auto r = chargesReport(100);
    r->print(printer);
    ASSERT_EQ(printer.documents.size(), 1u);
    const auto& printed = printer.documents.front();
    EXPECT_TRUE(printed.finished);
    EXPECT_EQ(printed.pageCount(), r->document()->pageCount());
    EXPECT_EQ(printed.name, QStringLiteral("Charges by Department"));
    EXPECT_EQ(printed.layout.pageSize().sizePoints(), QSize(612, 792));
    // Something was drawn on the page.
    const QImage img = printed.pageImage(0);
    EXPECT_FALSE(img.isNull());
    bool ink = false;
    for (int y = 0; y < img.height() && !ink; y += 2)
        for (int x = 0; x < img.width() && !ink; x += 2)
            ink = img.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(ink);
}
