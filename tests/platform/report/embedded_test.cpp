#include <QCoreApplication>
#include <QEvent>
#include "fixture.h"
#include "platform/report/error.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include <QProcess>

using namespace reporttest;

namespace {

const char* kLedgerReport = R"([report]
title = Ledger
[parameters]
HospNum = text
From = date
[table Lines]
location = Patient_Data..tbReportLedger
query = SELECT HospNum, TransDate, RefNum, Amount FROM {table}
    WHERE HospNum = {?HospNum} AND TransDate >= {?From} ORDER BY TransDate
[columns]
Date   = 1in
Ref    = 1.5in
Amount = 1.2in right
[page header]
center: {@heading1}
headings
[detail]
Date: {TransDate:mm/dd/yyyy} | Ref: {RefNum} | Amount: {Amount:#,##0.00}
[report footer]
Ref, right: Balance | Amount: {sum Amount:#,##0.00}
)";

class EmbeddedReport : public ReportFixture {
protected:
    void SetUp() override
    {
        dbPath = dir.filePath("ledger.sqlite");
        srv = server::openOffice(dbPath);
        srv->execute("CREATE TABLE Billing..tbReportLedger (HospNum varchar(8), TransDate datetime, RefNum varchar(10), Amount money)");
        srv->execute("INSERT INTO Billing..tbReportLedger VALUES ('000123', '2024-01-10', 'OR-1', 1000)");
        srv->execute("INSERT INTO Billing..tbReportLedger VALUES ('000123', '2024-02-01', 'OR-2', -250.5)");
        srv->execute("INSERT INTO Billing..tbReportLedger VALUES ('000123', '2023-12-01', 'OLD', 99)");
        srv->execute("INSERT INTO Billing..tbReportLedger VALUES ('O''Hara', '2024-02-01', 'X', 5)");
        reportPath = write("Ledger.rpt", kLedgerReport);
    }

    QString dbPath, reportPath;
    std::shared_ptr<server::Server> srv;
};

} // namespace

TEST_F(EmbeddedReport, ReadsItsTablesFromBillingOnTheSharedConnection)
{
    server::EmbeddedConnection c(srv);
    auto r = report::Report::open(reportPath);
    r->setHeadings("MERIDALE GENERAL HOSPITAL", "Address");
    r->relocateTables();
    r->setParameters({db::Value("000123"), db::Value(QDate(2024, 1, 1))});
    r->setConnection(&c);
    EXPECT_EQ(r->document()->pageText(0), QStringLiteral("MERIDALE GENERAL HOSPITAL\n"
                                                         "Date\tRef\tAmount\n"
                                                         "01/10/2024\tOR-1\t1,000.00\n"
                                                         "02/01/2024\tOR-2\t-250.50\n"
                                                         "Balance\t749.50\n"));
    // A text with an apostrophe reaches the server quoted.
    r->setParameters({db::Value("O'Hara"), db::Value(QDate(2024, 1, 1))});
    EXPECT_TRUE(r->document()->pageText(0).contains("X\t5.00"));
}

TEST_F(EmbeddedReport, ConsoleToolRendersAndReportsTheEnginesErrors)
{
    const QString tool = qEnvironmentVariable("TALMERON_BINARY_DIR", QCoreApplication::applicationDirPath() + "/..") +
                         "/tools/talmeron-report";
    if (!QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "talmeron-report is not built";
    srv.reset(); // the tool opens the file itself
    auto run = [&](const QStringList& args, QString* err = nullptr) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(-1);
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    const QString pdf = dir.filePath("ledger.pdf");
    EXPECT_EQ(run({"--db", dbPath, "--report", reportPath, "--out", pdf, "--heading1", "X HOSPITAL", "--heading2", "Address",
                   "--", "000123", "01/01/2024"}),
              0);
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(-1);
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("X HOSPITAL")) << qPrintable(out);
    EXPECT_TRUE(out.contains("749.50")) << qPrintable(out);

    const QString xlsx = dir.filePath("ledger.xls");
    EXPECT_EQ(run({"--db", dbPath, "--report", reportPath, "--out", xlsx, "--", "000123", "01/01/2024"}), 0);
    EXPECT_TRUE(QFile::exists(xlsx + "x"));

    QString err;
    EXPECT_EQ(run({"--db", dbPath, "--report", reportPath, "--out", pdf, "--", "000123", "not a date"}, &err), 1);
    EXPECT_TRUE(err.contains("parameter field \"From\"")) << qPrintable(err);
    EXPECT_EQ(run({"--db", dbPath, "--report", dir.filePath("Nope.rpt"), "--out", pdf}, &err), 1);
    EXPECT_TRUE(err.contains("Nope.rpt\" does not exist")) << qPrintable(err);
}

// Statements given with --before run first, in order, on the report's own connection, so a file
// that reads what a preparing procedure left for its connection renders from the console too; a
// failing one stops with its reason and writes nothing.
TEST_F(EmbeddedReport, ConsoleToolRunsItsPreparingStatementsFirst)
{
    const QString tool = qEnvironmentVariable("TALMERON_BINARY_DIR", QCoreApplication::applicationDirPath() + "/..") +
                         "/tools/talmeron-report";
    if (!QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "talmeron-report is not built";
    srv.reset();
    auto run = [&](const QStringList& args, QString* err = nullptr) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(-1);
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    const QString txt = dir.filePath("ledger.txt");
    EXPECT_EQ(run({"--db", dbPath, "--report", reportPath, "--out", txt, "--before",
                   "DELETE FROM Billing..tbReportLedger WHERE RefNum = 'OR-2'", "--before",
                   "INSERT INTO Billing..tbReportLedger VALUES ('000123', '2024-03-01', 'OR-3', 10)", "--", "000123", "01/01/2024"}),
              0);
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString out = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(out.contains("OR-3")) << qPrintable(out);
    EXPECT_FALSE(out.contains("OR-2")) << qPrintable(out);
    EXPECT_TRUE(out.contains("1,010.00")) << qPrintable(out);
    QFile::remove(txt);
    QString err;
    EXPECT_EQ(run({"--db", dbPath, "--report", reportPath, "--out", txt, "--before", "Billing..sp_NoSuchProcedure", "--", "000123",
                   "01/01/2024"},
                  &err),
              1);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(QFile::exists(txt));
}

// What a report author needs from the tool: where the files are, what a file takes, a clear
// refusal of a forgotten value, and the program's headings without being told them.
TEST_F(EmbeddedReport, ConsoleToolDescribesFilesAndNeedsEveryValue)
{
    const QString tool = qEnvironmentVariable("TALMERON_BINARY_DIR", QCoreApplication::applicationDirPath() + "/..") +
                         "/tools/talmeron-report";
    if (!QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "talmeron-report is not built";
    srv->execute("INSERT INTO Patient_Data..tbHospitalInfo (Company, Address1, ClientName) VALUES "
                 "('Meridale General Hospital', '12 RIZAL STREET, QUEZON CITY', 'DEMO')");
    srv.reset();
    struct Out {
        int status;
        QString out, err;
    };
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(-1);
        return Out{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };
    const Out help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("build/REPORTS_<SITE>")) << qPrintable(help.out);
    EXPECT_TRUE(help.out.contains("--describe FILE"));

    const Out described = run({"--describe", write("Charges.rpt", QString::fromUtf8(kChargesReport))});
    EXPECT_EQ(described.status, 0) << qPrintable(described.err);
    EXPECT_EQ(described.out, "Charges.rpt: Charges by Department\n"
                             "  1. IDNum (text)\n"
                             "  2. Address (text)\n"
                             "  3. CreditLine (double)\n"
                             "subreport HospitalBill: (no title)\n"
                             "  1. IDNum (text)\n"
                             "  2. Account (text)\n");

    const QString pdf = dir.filePath("ledger.pdf");
    const Out missing = run({"--db", dbPath, "--report", reportPath, "--out", pdf, "--", "000123"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("no value for parameter 2, \"From\" (date), of Ledger.rpt")) << qPrintable(missing.err);
    EXPECT_FALSE(QFile::exists(pdf));

    const Out made = run({"--db", dbPath, "--report", reportPath, "--out", pdf, "--", "000123", "01/01/2024"});
    EXPECT_EQ(made.status, 0) << qPrintable(made.err);
    EXPECT_EQ(made.out, pdf + ": 1 page\n");
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(-1);
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("MERIDALE GENERAL HOSPITAL")) << "the settings' name";
}

TEST_F(EmbeddedReport, TheDocumentedExampleRunsOnTheSchema)
{
    const QString source = qEnvironmentVariable("TALMERON_SOURCE_DIR", QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../..");
    QFile doc(source + "/docs/reports.md");
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString md = QString::fromUtf8(doc.readAll());
    const int start = md.indexOf("# Verification.rpt");
    ASSERT_GE(start, 0);
    const QString example = md.mid(start, md.indexOf("```", start) - start);
    srv->execute("INSERT INTO Billing..tbVelkTransactions (IDNum, RefNum, RevenueID, ItemID, Amount, TransDate) "
                 "VALUES ('1001', 'CS0000123', 'LAB', 'CBC', 350, '2024-03-05 10:00:00')");
    srv->execute("INSERT INTO Billing..tbVelkTransactions (IDNum, RefNum, RevenueID, ItemID, Amount, TransDate) "
                 "VALUES ('1001', 'CS0000123', 'XRAY', 'CHEST PA', 600, '2024-03-05 10:05:00')");
    srv->execute("INSERT INTO Billing..tbVelkTransactions (IDNum, RefNum, RevenueID, ItemID, Amount, TransDate) "
                 "VALUES ('1001', 'CS0000999', 'LAB', 'OTHER', 1, '2024-03-05 10:05:00')");
    server::EmbeddedConnection c(srv);
    auto r = report::Report::open(write("Verification.rpt", example));
    r->setHeadings("MERIDALE GENERAL HOSPITAL", "12 Rizal Street, Quezon City");
    r->relocateTables();
    r->setParameters({db::Value("CS0000123"), db::Value("12 Rizal Street, Quezon City")});
    r->setConnection(&c);
    const QString text = r->document()->pageText(0);
    for (const char* expected : {"Reference #: CS0000123\tPage 1 of 1", "LAB\n03/05/2024\tLAB\tCBC\t350.00\nSubtotal:\t350.00",
                                 "Total:\t950.00", "2 lines"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
}
