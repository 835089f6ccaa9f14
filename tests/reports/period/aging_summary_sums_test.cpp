// The aging summaries read only the admissions of the period, summed per admission from the
// signed lines beside the split accounts' shares: what they print per account must stay the sums
// of the company statement lines per account and admission (each company's share of a split
// account, the primary's taken from its balance), for every account or one, with or without the
// doctors' fees and the cut-off.
#include "../../app/report_fixture.h"
#include "platform/report/report.h"

namespace {

using AgingSummarySums = reporttest::ReportOutputTest;

// Each row as text, its amounts to the centavo.
QStringList rowsOf(const db::Recordset& rs, const std::vector<int>& columns)
{
    QStringList out;
    for (const auto& r : rs.rows()) {
        QStringList cells;
        for (int c : columns)
            cells << (r[c].isNumber() ? r[c].toCurrency().twoDecimals() : r[c].text().trimmed());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

TEST_F(AgingSummarySums, EachAccountsLineIsTheSumOfItsCompanyLinesPerAdmission)
{
    // A company that holds a share of a split account, and its business class.
    const QString company = db.scalar(QStringLiteral("Select min(Account1) From Billing..tbVelkMultipleCompanyMaster "
                                                     "Where isnull(Account1, '') <> ''")).text().trimmed();
    ASSERT_FALSE(company.isEmpty()) << "the demo splits an account";
    const QString cls = db.scalar(QStringLiteral("Select isnull(Class, '') From Build_File..tbCoCompany Where AccountNum = '%1'")
                                      .arg(company)).text().trimmed();
    const QString begin = QStringLiteral("01/01/2025"), end = QStringLiteral("03/16/2026");
    struct Case {
        bool pf, cutOff;
        QString company, cls;
    };
    const Case cases[] = {
        {false, false, {}, {}}, {true, false, {}, {}}, {false, true, {}, {}}, {true, true, {}, {}},
        {false, false, company, {}}, {true, true, company, {}}, {false, false, {}, cls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("PF %1, cut-off %2, company '%3', class '%4'")
                         .arg(c.pf).arg(c.cutOff).arg(c.company, c.cls).toStdString());
        const QString pf = c.pf ? QStringLiteral("1") : QStringLiteral("0"), cut = c.cutOff ? QStringLiteral("1") : QStringLiteral("0");
        // What each company is owed on each account, summed per admission from the company lines.
        const db::Recordset expected = db.connection().open(QStringLiteral(
            "SELECT B.Company, B.AccountKey, count(*) AS Admissions, "
            "sum(CASE WHEN B.Bucket = 1 THEN B.Balance ELSE 0 END), sum(CASE WHEN B.Bucket = 2 THEN B.Balance ELSE 0 END), "
            "sum(CASE WHEN B.Bucket = 3 THEN B.Balance ELSE 0 END), sum(CASE WHEN B.Bucket = 4 THEN B.Balance ELSE 0 END), "
            "sum(CASE WHEN B.Bucket = 5 THEN B.Balance ELSE 0 END), sum(B.HospBal), sum(B.FeeBal), sum(B.Balance) "
            "FROM (SELECT A.Company, A.AccountKey, A.HospBal, A.FeeBal, A.Balance, "
            "             Billing.dbo.fnVelkAgingBucket(A.AgingDate, convert(datetime, '%2', 101)) AS Bucket "
            "      FROM (SELECT Company, CASE WHEN max(IsCompany) = 1 THEN AccountNum ELSE '' END AS AccountKey, IDNum, "
            "                   max(AgingDate) AS AgingDate, sum(HospitalAmount) AS HospBal, sum(FeeAmount) AS FeeBal, "
            "                   sum(HospitalAmount + CASE WHEN '%3' = '1' THEN FeeAmount ELSE 0 END) AS Balance "
            "            FROM Billing..vwVelkCompanyStatementLines "
            "            WHERE ('%5' = '' OR AccountNum = '%5') AND ('%6' = '' OR Class = '%6') "
            "              AND ('%4' <> '1' OR TransDate < dateadd(day, 1, convert(datetime, '%2', 101))) "
            "            GROUP BY Company, AccountNum, IDNum "
            "            HAVING sum(HospitalAmount + CASE WHEN '%3' = '1' THEN FeeAmount ELSE 0 END) <> 0) A "
            "      WHERE A.AgingDate >= convert(datetime, '%1', 101) AND A.AgingDate < dateadd(day, 1, convert(datetime, '%2', 101))) B "
            "GROUP BY B.Company, B.AccountKey ORDER BY B.Company, B.AccountKey")
                                                                .arg(begin, end, pf, cut, c.company, c.cls));
        ASSERT_FALSE(expected.rows().empty());
        for (const bool pfFile : {false, true}) {
            if (pfFile && !c.pf)
                continue;
            auto r = report::Report::open(reporttest::sourceReportFiles() + (pfFile ? QStringLiteral("/common/AgingSummary_PF_Ver2.rpt")
                                                                                    : QStringLiteral("/common/AgingSummary_Ver2.rpt")));
            r->relocateTables();
            r->setParameters({db::Value(begin), db::Value(end + QStringLiteral(" 23:59:59.99")), db::Value(QStringLiteral("ADDR")),
                              db::Value(c.company), db::Value(c.cls), db::Value(pf), db::Value(cut), db::Value(QStringLiteral("DEMO"))});
            r->setConnection(&db.connection());
            const db::Recordset printed = db.connection().open(r->statement(0));
            if (pfFile)
                EXPECT_EQ(rowsOf(printed, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), rowsOf(expected, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
            else
                EXPECT_EQ(rowsOf(printed, {0, 1, 2, 3, 4, 5, 6, 7, 8}), rowsOf(expected, {0, 1, 2, 3, 4, 5, 6, 7, 10}));
        }
    }
}

} // namespace
