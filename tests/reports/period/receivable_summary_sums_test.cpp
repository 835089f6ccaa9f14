// The period reports that read the period's admissions first and sum their lines per admission
// must print what the receivable lines add up to per admission: every account, a company, a
// business class, the personal accounts, a period or every day.
#include "../../app/report_fixture.h"
#include "platform/report/report.h"
#include "support/report_pages.h"

namespace {

using ReceivableSummarySums = reporttest::ReportOutputTest;

using testsupport::recordsetRows;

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
    // The two layouts' figures of an admission, as its receivable lines add them up (a split
// admission's: per company, by its share).
    const QString sums[] = {
        QStringLiteral("sum(CASE WHEN Side = 'H' THEN HospitalCharge ELSE 0 END), sum(CASE WHEN Side = 'H' THEN Credit ELSE 0 END), "
                       "sum(CASE WHEN Side = 'H' THEN PHIC ELSE 0 END), sum(HospitalAmount)"),
        QStringLiteral("sum(HospitalAmount), sum(FeeAmount), sum(SignedAmount)")};
    // Whether an account owes is read from its whole balance, doctors' fees included, in either layout.
    const QString owing[] = {QStringLiteral("sum(SignedAmount)"), QStringLiteral("sum(SignedAmount)")};
    const QString files[] = {QStringLiteral("AccountsReceivable.rpt"), QStringLiteral("AccountsReceivable_WithPF.rpt")};
    for (const Case& c : cases)
        for (int f = 0; f < 2; ++f) {
            SCOPED_TRACE(QStringLiteral("%1 %2-%3 class '%4' company '%5'").arg(files[f], c.start, c.end, c.cls, c.company).toStdString());
            // The lines under the admission's account, and a split admission's shares under each
            // company that pays one (taken away from the admission's own account).
            const db::Recordset expected = db.connection().open(
                QStringLiteral("SELECT BusinessClass, AccountName, AccountNum, IDNum, max(PatientName), max(DcrDate), %1 "
                               "FROM (SELECT BusinessClass, AccountName, AccountNum, IDNum, PatientName, DcrDate, ClassCode, Personal, Side, "
                               "             HospitalCharge, Credit, PHIC, HospitalAmount, FeeAmount, SignedAmount "
                               "      FROM Billing..vwVelkReceivableLines "
                               "      UNION ALL "
                               "      SELECT CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE isnull(B.BusinessClass, "
                               "                  CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) END, "
                               "             CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END, H.AccountNum, H.IDNum, "
                               "             A.PatientName, A.DcrDate, CASE WHEN C.AccountNum IS NULL THEN '' ELSE isnull(C.Class, '') END, "
                               "             CASE WHEN C.AccountNum IS NULL THEN 1 ELSE 0 END, 'H', H.HospitalAmount, 0, 0, H.HospitalAmount, "
                               "             H.FeeAmount, H.SignedAmount "
                               "      FROM Billing..vwVelkCompanyShares H "
                               "      JOIN Billing..vwVelkReceivableAccounts A ON A.IDNum = H.IDNum "
                               "      LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = H.AccountNum "
                               "      LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class) L "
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
            EXPECT_EQ(recordsetRows(printed), recordsetRows(expected));
        }
}

// What each discharged admission owes at the end of a day ("%1", mm/dd/yyyy) as its receivable
// lines add it up, with its account's name and the bucket of its age: the aging at a date, read
// another way (a patient still in the house is not aged), a split admission under each company
// for its share.
QString owingPerAdmissionAt()
{
    return QStringLiteral(
        "SELECT A.AccountName, A.AccountNum, A.IDNum, A.PatientName, A.AgingDate, A.Balance, "
        "Billing.dbo.fnVelkAgingBucket(A.AgingDate, convert(datetime, '%1', 101)) AS Bucket "
        "FROM (SELECT AccountName, AccountNum, IDNum, max(PatientName) AS PatientName, "
        "             max(DcrDate) AS AgingDate, sum(SignedAmount) AS Balance "
        "      FROM Billing..vwVelkReceivableShareLines "
        "      WHERE TransDate < dateadd(day, 1, convert(datetime, '%1', 101)) "
        "        AND DcrDate < dateadd(day, 1, convert(datetime, '%1', 101)) "
        "      GROUP BY AccountName, AccountNum, IDNum HAVING sum(SignedAmount) <> 0) A");
}

// The five buckets' sums of what the admissions owe.
QString owingBucketSums()
{
    QStringList bucketSums;
    for (int b = 1; b <= 5; ++b)
        bucketSums << QStringLiteral("sum(CASE WHEN Bucket = %1 THEN Balance ELSE 0 END)").arg(b);
    return bucketSums.join(QStringLiteral(", "));
}

// The aging of every account at a report date, in detail and summarized: each account's balance
// summed from its lines posted up to the day, in the bucket of its age, a split admission under
// each company for its share in both.
TEST_F(ReceivableSummarySums, TheAgingAtADateOwesWhatEachAdmissionsLinesAddUpToInTheBucketOfItsAge)
{
    const QString perAdmission = owingPerAdmissionAt();
    QStringList buckets;
    for (int b = 1; b <= 5; ++b)
        buckets << QStringLiteral("CASE WHEN Bucket = %1 THEN Balance ELSE 0 END").arg(b);
    // A day before every line, a day amid them (lines after it left out, ages counted to it), and after all.
    for (const QString& day : {QStringLiteral("01/01/2000"), QStringLiteral("06/30/2025"), QStringLiteral("03/16/2026"),
                              QStringLiteral("12/31/2030")}) {
        SCOPED_TRACE(day.toStdString());
        const std::vector<db::Value> values{db::Value(day), db::Value(day + QStringLiteral(" 23:59:59.99")), db::Value(QString()),
                                            db::Value(QStringLiteral("HOSPITAL")), db::Value(QStringLiteral("ADDR"))};
        const db::Recordset detail = db.connection().open(
            QStringLiteral("SELECT AccountName, AccountNum, IDNum, PatientName, AgingDate, Balance, %2 FROM (%1) X "
                           "ORDER BY AccountName, PatientName, IDNum")
                .arg(perAdmission.arg(day), buckets.join(QStringLiteral(", "))));
        EXPECT_EQ(recordsetRows(printedRows(db.connection(), QStringLiteral("SummaryOfAccountsAgingDetails.rpt"), values)), recordsetRows(detail));
        const db::Recordset summary = db.connection().open(
            QStringLiteral("SELECT AccountName, count(*), sum(Balance), %2 FROM (%1) X GROUP BY AccountName ORDER BY AccountName")
                .arg(owingPerAdmissionAt().arg(day), owingBucketSums()));
        EXPECT_EQ(recordsetRows(printedRows(db.connection(), QStringLiteral("SummaryOfAccountsAgingSummary.rpt"), values)), recordsetRows(summary));
        if (day == QLatin1String("03/16/2026")) {
            ASSERT_GT(detail.rows().size(), 3u);
        }
    }
}

// The aging summary prints one line per company name: two accounts of one name are one line
// with both their admissions, an account code the company file does not know is a personal
// account, and a company whose name sorts first comes first.
TEST_F(ReceivableSummarySums, TheAgingSummaryPrintsOneLinePerCompanyNameWhateverItsAccounts)
{
    const auto busiest = [&](int rank) {
        return db.scalar(QStringLiteral("Select AccountNum From (Select V.AccountNum, count(*) AS Admissions, "
                                        "row_number() Over (Order By count(*) desc, V.AccountNum) AS Rank "
                                        "From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                                        "Group By V.AccountNum) X Where Rank = %1").arg(rank))
            .text()
            .trimmed();
    };
    const QString first = busiest(1), second = busiest(2), third = busiest(3);
    ASSERT_FALSE(third.isEmpty());
    struct Case {
        const char* what;
        QString change;
    };
    const Case cases[] = {
        {"two accounts of one name",
         QStringLiteral("Update Build_File..tbCoCompany Set Company = (Select Company From Build_File..tbCoCompany Where AccountNum = '%1') "
                        "Where AccountNum = '%2'").arg(first, second)},
        {"an account the company file does not know",
         QStringLiteral("Update Billing..tbVelkMaster Set AccountNum = 'ZZ404' Where AccountNum = '%1'").arg(third)},
        {"a company renamed to sort first",
         QStringLiteral("Update Build_File..tbCoCompany Set Company = '  AARDVARK HOLDINGS' Where AccountNum = '%1'").arg(first)},
    };
    const QString day = QStringLiteral("03/16/2026");
    const std::vector<db::Value> values{db::Value(day), db::Value(day + QStringLiteral(" 23:59:59.99")), db::Value(QString()),
                                        db::Value(QStringLiteral("HOSPITAL")), db::Value(QStringLiteral("ADDR"))};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.connection().execute(c.change);
        const db::Recordset summary = db.connection().open(
            QStringLiteral("SELECT AccountName, count(*), sum(Balance), %2 FROM (%1) X GROUP BY AccountName ORDER BY AccountName")
                .arg(owingPerAdmissionAt().arg(day), owingBucketSums()));
        ASSERT_GT(summary.rows().size(), 2u);
        EXPECT_EQ(recordsetRows(printedRows(db.connection(), QStringLiteral("SummaryOfAccountsAgingSummary.rpt"), values)),
                  recordsetRows(summary));
    }
}

// The schedule by month in detail: each account discharged in the period that owes, under its month.
TEST_F(ReceivableSummarySums, TheScheduleByMonthOwesWhatEachAdmissionsLinesAddUpTo)
{
    for (const auto& [start, end] : {std::pair{QStringLiteral("01/01/1990"), QStringLiteral("12/31/2030")},
                                     std::pair{QStringLiteral("01/01/2026"), QStringLiteral("03/16/2026")}}) {
        SCOPED_TRACE((start + QLatin1Char('-') + end).toStdString());
        const db::Recordset expected = db.connection().open(
            QStringLiteral("SELECT year(max(DcrDate)) * 100 + month(max(DcrDate)), year(max(DcrDate)), month(max(DcrDate)), IDNum, "
                           "max(PatientName), max(AccountName), max(DcrDate), sum(HospitalAmount), sum(FeeAmount), sum(SignedAmount) "
                           "FROM Billing..vwVelkReceivableLines "
                           "WHERE DcrDate >= convert(datetime, '%1', 101) AND DcrDate < dateadd(day, 1, convert(datetime, '%2', 101)) "
                           "GROUP BY IDNum HAVING sum(SignedAmount) <> 0 "
                           "ORDER BY year(max(DcrDate)) * 100 + month(max(DcrDate)), max(PatientName), IDNum")
                .arg(start, end));
        ASSERT_FALSE(expected.rows().empty());
        EXPECT_EQ(recordsetRows(printedRows(db.connection(), QStringLiteral("ReceivableSchedule_MonthlyDetailed.rpt"),
                                     {db::Value(start), db::Value(end), db::Value(QStringLiteral("HOSPITAL")),
                                      db::Value(QStringLiteral("ADDR"))})),
                  recordsetRows(expected));
    }
}

// One company's Summary of Accounts takes its balance by age from that company's lines alone
// (a share company's shares included); without a code, from every account's.
TEST_F(ReceivableSummarySums, OneCompanysBalanceByAgeIsWhatItsLinesOweInEachBucket)
{
    const QString share = db.scalar(QStringLiteral("Select min(Account1) From Billing..tbVelkMultipleCompanyMaster "
                                                   "Where isnull(Account1, '') <> ''")).text().trimmed();
    const QString primary = db.scalar(QStringLiteral("Select min(V.AccountNum) From Billing..tbVelkMultipleCompanyMaster S "
                                                     "Join Billing..tbVelkMaster V On V.IDNum = S.IDNum "
                                                     "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum")).text().trimmed();
    ASSERT_FALSE(share.isEmpty()) << "the demo splits an account";
    ASSERT_FALSE(primary.isEmpty());
    for (const QString& code : {share, primary, QString()})
        for (const QString& day : {QStringLiteral("06/30/2025"), QStringLiteral("03/16/2026")}) {
            SCOPED_TRACE((code + QLatin1Char(' ') + day).toStdString());
            QStringList sums;
            for (int b = 1; b <= 5; ++b)
                sums << QStringLiteral("sum(CASE WHEN B.Bucket = %1 THEN B.Balance ELSE 0 END)").arg(b);
            const db::Recordset expected = db.connection().open(
                QStringLiteral("SELECT 'Balance by age', %3, sum(B.Balance) "
                               "FROM (SELECT A.Balance, Billing.dbo.fnVelkAgingBucket(A.AgingDate, convert(datetime, '%1', 101)) AS Bucket "
                               "      FROM (SELECT IDNum, max(DcrDate) AS AgingDate, sum(SignedAmount) AS Balance "
                               "            FROM Billing..vwVelkCompanyStatementLines "
                               "            WHERE ('%2' = '' OR AccountNum = '%2') "
                               "              AND TransDate < dateadd(day, 1, convert(datetime, '%1', 101)) "
                               "            GROUP BY Company, AccountNum, IDNum) A "
                               "      WHERE A.AgingDate < dateadd(day, 1, convert(datetime, '%1', 101))) B")
                    .arg(day, code, sums.join(QStringLiteral(", "))));
            auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/SummaryOfAccountsCompany.rpt"));
            r->relocateTables();
            r->setConnection(&db.connection());
            report::Report& balance = r->openSubreport(QStringLiteral("Balance"));
            balance.setParameters({db::Value(day), db::Value(day + QStringLiteral(" 23:59:59.99")), db::Value(code), db::Value(day)});
            EXPECT_EQ(recordsetRows(db.connection().open(balance.statement(0))), recordsetRows(expected));
        }
}

} // namespace
