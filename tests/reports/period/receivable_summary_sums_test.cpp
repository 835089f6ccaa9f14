// The period reports that read the period's admissions first and sum their lines per admission
// must print what the receivable lines add up to per admission: every account, a company, a
// business class, the personal accounts, a period or every day.
#include "../../app/report_fixture.h"
#include "platform/report/report.h"

namespace {

using ReceivableSummarySums = reporttest::ReportOutputTest;

// Each row as text, its amounts to the centavo and its dates as days.
QStringList rowsOf(const db::Recordset& rs)
{
    QStringList out;
    for (const auto& r : rs.rows()) {
        QStringList cells;
        for (const db::Value& v : r)
            cells << (v.isNumber() ? v.toCurrency().twoDecimals()
                                   : v.isDate() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : v.text().trimmed());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The rows of the file's first table, read whole.
db::Recordset printedRows(db::Connection& c, const QString& file, const std::vector<db::Value>& values)
{
    auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + file);
    r->relocateTables();
    r->setParameters(values);
    r->setConnection(&c);
    return c.open(r->statement(0));
}

TEST_F(ReceivableSummarySums, TheSummaryOfAccountsReceivableOwesWhatEachAdmissionsLinesAddUpTo)
{
    const QString company = db.scalar(QStringLiteral("Select top 1 V.AccountNum From Billing..tbVelkMaster V "
                                                     "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                                                     "Group By V.AccountNum Order By count(*) desc")).text().trimmed();
    const QString cls = db.scalar(QStringLiteral("Select isnull(Class, '') From Build_File..tbCoCompany Where AccountNum = '%1'")
                                      .arg(company)).text().trimmed();
    ASSERT_FALSE(company.isEmpty());
    ASSERT_FALSE(cls.isEmpty());
    struct Case {
        QString start, end, cls, company;
        int scope;
    };
    const Case cases[] = {
        {QStringLiteral("01/01/1990"), QStringLiteral("12/31/2030"), {}, {}, 1},
        {QStringLiteral("01/01/2026"), QStringLiteral("03/16/2026"), {}, {}, 1},
        {QStringLiteral("01/01/1990"), QStringLiteral("12/31/2030"), {}, company, 0},
        {QStringLiteral("01/01/1990"), QStringLiteral("12/31/2030"), cls, {}, 1},
        {QStringLiteral("01/01/1990"), QStringLiteral("12/31/2030"), {}, QStringLiteral("PERSONAL"), 1},
    };
    // The two layouts' figures of an admission, as its receivable lines add them up.
    const QString sums[] = {
        QStringLiteral("sum(CASE WHEN Side = 'H' THEN HospitalCharge ELSE 0 END), sum(CASE WHEN Side = 'H' THEN Credit ELSE 0 END), "
                       "sum(CASE WHEN Side = 'H' THEN PHIC ELSE 0 END), sum(HospitalAmount)"),
        QStringLiteral("sum(HospitalAmount), sum(FeeAmount), sum(SignedAmount)")};
    const QString owing[] = {QStringLiteral("sum(HospitalAmount)"), QStringLiteral("sum(SignedAmount)")};
    const QString files[] = {QStringLiteral("AccountsReceivable.rpt"), QStringLiteral("AccountsReceivable_WithPF.rpt")};
    for (const Case& c : cases)
        for (int f = 0; f < 2; ++f) {
            SCOPED_TRACE(QStringLiteral("%1 %2-%3 class '%4' company '%5'").arg(files[f], c.start, c.end, c.cls, c.company).toStdString());
            const db::Recordset expected = db.connection().open(
                QStringLiteral("SELECT BusinessClass, AccountName, AccountNum, IDNum, max(PatientName), max(DcrDate), %1 "
                               "FROM Billing..vwVelkReceivableLines "
                               "WHERE DcrDate >= convert(datetime, '%3', 101) AND DcrDate < dateadd(day, 1, convert(datetime, '%4', 101)) "
                               "AND (%7 <> 0 OR AccountNum = '%6') AND ('%5' = '' OR ClassCode = '%5') "
                               "AND ('%6' <> 'PERSONAL' OR Personal = 1) "
                               "GROUP BY BusinessClass, AccountName, AccountNum, IDNum HAVING %2 <> 0 "
                               "ORDER BY BusinessClass, AccountName, max(PatientName), IDNum")
                    .arg(sums[f], owing[f], c.start, c.end, c.cls, c.company)
                    .arg(c.scope));
            ASSERT_FALSE(expected.rows().empty());
            const db::Recordset printed =
                printedRows(db.connection(), files[f],
                            {db::Value(c.start), db::Value(c.end), db::Value(QStringLiteral("ADDR")), db::Value(c.cls),
                             db::Value(c.company), db::Value(std::int16_t(c.scope))});
            EXPECT_EQ(rowsOf(printed), rowsOf(expected));
        }
}

} // namespace
