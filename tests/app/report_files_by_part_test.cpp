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
            if (end.endsWith(QLatin1String("2030")))
                EXPECT_FALSE(got.join(QLatin1Char('\n')).contains(QLatin1Char('|') + settled + QLatin1Char('|'))) << "paid in full";
        }
}

} // namespace
