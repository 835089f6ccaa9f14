// Report files that read their lines a part at a time, so that the viewer shows the first page
// before the last part is read: read part by part they must print exactly what the same file
// prints with its lines read in one statement (the file as it was before it had parts), for
// every account and for one, whatever the order of the companies' names and codes.
#include "report_fixture.h"
#include "platform/report/definition.h"
#include "support/report_pages.h"
#include <functional>

using namespace reporttest;

namespace {

using ReportFilesByPart = ReportOutputTest;

// The file with its parts taken out: the list's section and the part condition of its query.
QString withoutParts(const QString& text)
{
    QStringList out;
    bool inParts = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inParts = line.trimmed() == QLatin1String("[parts]");
        if (inParts || line.trimmed() == QLatin1String("AND {part}"))
            continue;
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

QString laidOut(report::Report& r, bool byPart)
{
    if (!byPart)
        return testsupport::documentText(*r.document());
    const auto doc = r.startDocument();
    while (r.layoutMore()) {
    }
    return testsupport::documentText(*doc);
}

// The values each file takes for a request: an account ("" every one), a patient type, a period.
struct Request {
    QString account, patientType, begin, end;
};
using ValuesOf = std::function<std::vector<db::Value>(const Request&)>;

std::vector<db::Value> statementValues(const Request& q, db::Value last)
{
    return {db::Value(q.account), db::Value(QStringLiteral("12 Rizal Street")), db::Value(q.begin), db::Value(q.end),
            db::Value(QStringLiteral("A SIGNATORY")), db::Value(QStringLiteral("A TITLE")), db::Value(QStringLiteral("A COMPANY")),
            db::Value(QStringLiteral("AN ADDRESS")), db::Value(q.patientType), std::move(last)};
}

// ZUVA's charges billed to the companies: account, headings, period, patient type, class.
std::vector<db::Value> chargesValues(const Request& q)
{
    std::vector<db::Value> v{db::Value(q.account)};
    for (const char* t : {"ADDR", "A COMPANY", "AN ADDRESS", "A HEAD", "A TITLE"})
        v.emplace_back(QLatin1String(t));
    for (const QString& t : {q.begin, q.end, q.patientType, QString()})
        v.emplace_back(t);
    return v;
}

// Lines that tell a read by revenue code from a read of every line: one under a code the code
// table lacks, two of one minute under a code beside one of another code, the ending day's last
// minute and the next day's first, one of a side no receivable line has, and one posted on no
// admission of the hospital. Returns the company the lines are posted to.
QString postRevenueEdgeLines(testsupport::DemoDatabase& db)
{
    const QString company = db.scalar(QStringLiteral(
        "Select top 1 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
        "Group By V.AccountNum Order By count(*) desc, V.AccountNum")).text().trimmed();
    const QString admission = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster Where AccountNum = '%1'")
                                            .arg(company)).text().trimmed();
    EXPECT_EQ(db.count(QStringLiteral("Build_File..tbCoRevenueCode"), QStringLiteral("RevenueID = 'ZQ'")), 0);
    EXPECT_GT(db.count(QStringLiteral("Build_File..tbCoRevenueCode"), QStringLiteral("RevenueID In ('LB', 'PY')")), 1);
    const char* const lines[][5] = {
        {"A", "ZQ", "150.25", "D", "03/10/2026 08:15"}, {"A", "LB", "99", "D", "03/10/2026 08:15"},
        {"A", "PY", "40", "C", "03/10/2026 08:15"},     {"A", "LB", "100.50", "D", "03/10/2026 08:15"},
        {"A", "PY", "50", "C", "03/16/2026 23:59"},     {"A", "PY", "60", "C", "03/17/2026 00:00"},
        {"A", "LB", "33", "X", "03/12/2026 10:00"},     {"-", "LB", "77", "D", "03/11/2026 09:00"},
    };
    for (const auto& l : lines)
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RefNum, RevenueID, Amount, "
                                               "DrCr, TransDate) Values ('I', '%1', 'EDGE', '%2', %3, '%4', '%5')")
                                    .arg(QLatin1String(l[0]) == QLatin1String("A") ? admission : QStringLiteral("NOSUCH"),
                                         QLatin1String(l[1]), QLatin1String(l[2]), QLatin1String(l[3]), QLatin1String(l[4])));
    return company;
}

// The transaction report by revenue's requests: self-pay, every company, one company, one class.
struct RevenueRequest {
    QString selfPay, account, klass;
};

std::vector<db::Value> revenueValues(const RevenueRequest& q)
{
    std::vector<db::Value> v;
    for (const QString& t : {QStringLiteral("01/01/2025"), QStringLiteral("03/16/2026"), QStringLiteral("ADDR"), q.selfPay, q.account,
                             q.klass, QStringLiteral("A COMPANY"), QStringLiteral("A CLASS")})
        v.emplace_back(t);
    return v;
}

TEST_F(ReportFilesByPart, EachFileReadByCompanyPrintsWhatItPrintsReadWhole)
{
    // A company whose name sorts before another's though its code sorts after, holding a share
    // of a split account: a list of parts in the codes' order, or one that misses a share's
    // company or the personal accounts, would print the companies out of order or leave lines out.
    const QString shareHolder = db.scalar(QStringLiteral("Select min(Account1) From Billing..tbVelkMultipleCompanyMaster "
                                                         "Where isnull(Account1, '') <> ''")).text().trimmed();
    ASSERT_FALSE(shareHolder.isEmpty()) << "the demo splits an account";
    db.connection().execute(QStringLiteral("Update Build_File..tbCoCompany Set Company = 'AAA FIRST BY NAME' Where AccountNum = '%1'")
                                .arg(shareHolder));
    const auto text = [](const QString& t) { return db::Value(t); };
    const std::vector<std::pair<QString, ValuesOf>> files = {
        {QStringLiteral("StatementOfAccount.rpt"), [](const Request& q) { return statementValues(q, db::Value(0.0)); }},
        {QStringLiteral("StatementOfAccountII.rpt"), [](const Request& q) { return statementValues(q, db::Value(0.0)); }},
        {QStringLiteral("TalvereFoundation.rpt"), [&](const Request& q) { return statementValues(q, text(QStringLiteral("KORVANE"))); }},
        {QStringLiteral("TalvereFoundation_withCutOff.rpt"),
         [&](const Request& q) { return statementValues(q, text(QStringLiteral("KORVANE"))); }},
        {QStringLiteral("AccountReceivableDetailVer2.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("KORVANE")), text(QStringLiteral("ADDR"))}; }},
        {QStringLiteral("rptARCollectionDetailed.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), text(QStringLiteral("KORVANE"))}; }},
        {QStringLiteral("HealthCare.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), text(QStringLiteral("A COMPANY")), db::Value(20000.0)};
         }},
        {QStringLiteral("AccountsReceivableDetail.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), text(QStringLiteral("ADDR")), db::Value(std::int16_t(3))};
         }},
        {QStringLiteral("AccountsReceivableDetail_WithPF.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), text(QStringLiteral("ADDR")), db::Value(std::int16_t(3))};
         }},
        {QStringLiteral("DailyOPDChargesBC.rpt"), [&](const Request& q) { return chargesValues(q); }},
        {QStringLiteral("AccountReceivableReportDetail.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("KORVANE")), text(QStringLiteral("ADDR")), text(QString())};
         }},
        {QStringLiteral("OPDAccountStatus.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("ADDR")), text(q.account)}; }},
        {QStringLiteral("../ZUVA/DailyCharges_HMO.rpt"), [&](const Request& q) { return chargesValues(q); }},
        {QStringLiteral("../ZUVA/DailyChargesBC_HMO.rpt"), [&](const Request& q) { return chargesValues(q); }},
    };
    const Request requests[] = {{QString(), QStringLiteral("A"), QStringLiteral("01/01/2025"), QStringLiteral("03/16/2026")},
                                {QString(), QStringLiteral("I"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")},
                                {shareHolder, QStringLiteral("A"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")}};
    QTemporaryDir before;
    for (const auto& [file, valuesOf] : files) {
        QFile in(sourceReportFiles() + QStringLiteral("/common/") + file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString fileText = QString::fromUtf8(in.readAll());
        ASSERT_TRUE(fileText.contains(QLatin1String("[parts]"))) << file.toStdString();
        QFile whole(before.filePath(QFileInfo(file).fileName()));
        ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
        whole.write(withoutParts(fileText).toUtf8());
        whole.close();
        for (const Request& q : requests) {
            SCOPED_TRACE((file + QStringLiteral(" account '%1' type %2 %3-%4").arg(q.account, q.patientType, q.begin, q.end)).toStdString());
            auto open = [&](const QString& path) {
                auto r = report::Report::open(path);
                r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
                r->relocateTables();
                r->setParameters(valuesOf(q));
                r->setConnection(&db.connection());
                return r;
            };
            auto parted = open(sourceReportFiles() + QStringLiteral("/common/") + file);
            const QString byPart = laidOut(*parted, true);
            auto single = open(whole.fileName());
            EXPECT_EQ(byPart, laidOut(*single, false));
            EXPECT_GT(single->detailGrid().rows.size(), 0u);
        }
    }
}

// Talvere's detailed statement lists the lines of the admissions that owe anything at the ending
// date. Whether one owes is summed from its own signed lines, not from the company lines of the
// hospital: the same admissions, since the shares of a split account come to nothing per
// admission; a sum that left out a kind of line, or took the shares once more, would list others.
TEST_F(ReportFilesByPart, TalveresDetailedStatementListsTheLinesOfTheAdmissionsThatOweAtTheEndingDate)
{
    const QString shareHolder = db.scalar(QStringLiteral("Select min(Account1) From Billing..tbVelkMultipleCompanyMaster "
                                                         "Where isnull(Account1, '') <> ''")).text().trimmed();
    ASSERT_FALSE(shareHolder.isEmpty()) << "the demo splits an account";
    // An admission paid in full up to its last line: it owes nothing and must not be listed.
    const QString settled = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMultipleCompanyMaster")).text().trimmed();
    const QString owed = db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '%1'")
                                       .arg(settled)).toCurrency().twoDecimals();
    db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, "
                                           "DrCr, TransDate) Select 'I', IDNum, HospNum, 'SETTLE', 'PY', %1, 'C', '01/02/2026' "
                                           "From Billing..tbVelkMaster Where IDNum = '%2'").arg(owed, settled));
    for (const QString& account : {QString(), shareHolder})
        for (const QString& end : {QStringLiteral("01/01/2026"), QStringLiteral("12/31/2030")}) {
            SCOPED_TRACE((account + QLatin1Char(' ') + end).toStdString());
            auto r = report::Report::open(sourceReportFiles() + QStringLiteral("/common/TalvereFoundation_withCutOff_Details.rpt"));
            r->relocateTables();
            Request q{account, QStringLiteral("A"), QStringLiteral("01/01/2000"), end};
            r->setParameters(statementValues(q, db::Value(QStringLiteral("KORVANE"))));
            const db::Recordset printed = db.connection().open(r->statement(0));
            // The admissions whose company lines up to the day come to anything, and their lines.
            const db::Recordset expected = db.connection().open(QStringLiteral(
                "Select Company, AccountNum, IDNum, RevenueID, TransDate, SignedAmount From Billing..vwVelkCompanyStatementLines "
                "Where IsCompany = 1 And ('%1' = '' Or AccountNum = '%1') And TransDate < dateadd(day, 1, convert(datetime, '%2', 101)) "
                "And IDNum In (Select L.IDNum From Billing..vwVelkCompanyStatementLines L "
                "Where L.TransDate < dateadd(day, 1, convert(datetime, '%2', 101)) Group By L.IDNum Having sum(L.SignedAmount) <> 0)")
                                                                   .arg(account, end));
            auto lines = [](const db::Recordset& rs, const std::vector<int>& cols) {
                QStringList out;
                for (const auto& row : rs.rows()) {
                    QStringList cells;
                    for (int c : cols)
                        cells << (row[size_t(c)].isNumber() ? row[size_t(c)].toCurrency().twoDecimals() : row[size_t(c)].text().trimmed());
                    out << cells.join(QLatin1Char('|'));
                }
                out.sort();
                return out;
            };
            const QStringList got = lines(printed, {0, 1, 2, 6, 7, 10});
            EXPECT_EQ(got, lines(expected, {0, 1, 2, 3, 4, 5}));
            EXPECT_FALSE(got.isEmpty());
            if (end.endsWith(QLatin1String("2030"))) {
                EXPECT_FALSE(got.join(QLatin1Char('\n')).contains(QLatin1Char('|') + settled + QLatin1Char('|'))) << "paid in full";
            }
        }
}

// The transaction report by revenue reads a code at a time, the codes the period's lines hold:
// read code by code it prints what it prints read in one statement, the code the code table
// lacks too, and the lines of one minute in the order they were posted.
TEST_F(ReportFilesByPart, TheTransactionReportByRevenuePrintsEachCodesLinesAsReadWhole)
{
    const QString company = postRevenueEdgeLines(db);
    const QString klass = db.scalar(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'").arg(company)).text().trimmed();
    ASSERT_FALSE(klass.isEmpty());
    const QString path = sourceReportFiles() + QStringLiteral("/common/TransactionReportbyRevenue.rpt");
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString fileText = QString::fromUtf8(in.readAll());
    ASSERT_TRUE(fileText.contains(QLatin1String("[parts]")));
    QTemporaryDir before;
    QFile whole(before.filePath(QStringLiteral("TransactionReportbyRevenue.rpt")));
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
    whole.write(withoutParts(fileText).toUtf8());
    whole.close();
    const RevenueRequest requests[] = {{"N", "", ""}, {"Y", "", ""}, {"N", company, ""}, {"N", "", klass}};
    for (const RevenueRequest& q : requests) {
        SCOPED_TRACE((q.selfPay + QLatin1Char(' ') + q.account + QLatin1Char(' ') + q.klass).toStdString());
        const std::vector<db::Value> v = revenueValues(q);
        auto open = [&](const QString& file) {
            auto r = report::Report::open(file);
            r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
            r->relocateTables();
            r->setParameters(v);
            r->openSubreport(QStringLiteral("Summary")).setParameters({v[0], v[1], v[3], v[4], v[5]});
            r->setConnection(&db.connection());
            return r;
        };
        auto parted = open(path);
        const QString byPart = laidOut(*parted, true);
        auto single = open(whole.fileName());
        const QString read = laidOut(*single, false);
        EXPECT_EQ(byPart.toStdString(), read.toStdString());
        // The code the code table lacks heads its own lines, on the company's accounts only.
        EXPECT_EQ(byPart.contains(QLatin1String("[ZQ ZQ]")), q.selfPay == QLatin1String("N"));
    }
}

// The code sums beneath the transaction report (and the class summary's rows) are read from the
// chosen accounts' admissions before their lines: each must add up what the account transaction
// lines of the period add up per code (and class), the code the code table lacks under its own
// code, nothing of a line on no admission, of another side or of the next day.
TEST_F(ReportFilesByPart, TheTransactionReportsByRevenueSumEachCodeAsItsLinesAdd)
{
    const QString company = postRevenueEdgeLines(db);
    const QString klass = db.scalar(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'").arg(company)).text().trimmed();
    ASSERT_FALSE(klass.isEmpty());
    const RevenueRequest requests[] = {{"N", "", ""}, {"Y", "", ""}, {"N", company, ""}, {"N", "", klass}};
    for (const RevenueRequest& q : requests) {
        SCOPED_TRACE((q.selfPay + QLatin1Char(' ') + q.account + QLatin1Char(' ') + q.klass).toStdString());
        const QString lines = QStringLiteral(
            "From Billing..vwVelkAccountTransactionLines Where TransDate >= '2025-01-01' And TransDate < '2026-03-17' And %1")
                                  .arg(q.selfPay == QLatin1String("Y")
                                           ? QStringLiteral("Personal = 1")
                                           : QStringLiteral("Personal = 0 And ('%1' = '' Or AccountNum = '%1') And ('%2' = '' Or ClassCode = '%2')")
                                                 .arg(q.account, q.klass));
        const QString codes = QStringLiteral("Select RevenueID, max(Revenue), count(*), sum(Debit), sum(Credit), sum(SignedAmount) %1 "
                                             "Group By RevenueID Order By RevenueID").arg(lines);
        const QString classes = QStringLiteral("Select ClassCode, max(BusinessClass), RevenueID, max(Revenue), count(*), sum(Debit), sum(Credit), "
                                               "sum(SignedAmount) %1 Group By ClassCode, RevenueID Order By max(BusinessClass), RevenueID")
                                    .arg(lines);
        const std::vector<db::Value> v = revenueValues(q);
        auto open = [&](const char* file) {
            auto r = report::Report::open(sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(file));
            r->relocateTables();
            r->setParameters(v);
            return r;
        };
        auto detailed = open("TransactionReportbyRevenue.rpt");
        auto summary = open("TransactionReportbyRevenue_Summary.rpt");
        auto& detailedCodes = detailed->openSubreport(QStringLiteral("Summary"));
        auto& summaryCodes = summary->openSubreport(QStringLiteral("Summary"));
        for (report::Report* sub : {&detailedCodes, &summaryCodes})
            sub->setParameters({v[0], v[1], v[3], v[4], v[5]});
        const std::pair<QString, QString> tables[] = {
            {detailedCodes.statement(0), codes}, {summary->statement(0), classes}, {summaryCodes.statement(0), codes}};
        for (const auto& [statement, expected] : tables) {
            const QStringList got = testsupport::recordsetRows(db.connection().open(statement));
            EXPECT_FALSE(got.isEmpty());
            EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(),
                      testsupport::recordsetRows(db.connection().open(expected)).join(QLatin1Char('\n')).toStdString());
            EXPECT_EQ(got.join(QLatin1Char('\n')).contains(QLatin1String("ZQ|ZQ|1.00|150.25|0.00|150.25")), q.selfPay == QLatin1String("N"));
        }
    }
}

} // namespace
