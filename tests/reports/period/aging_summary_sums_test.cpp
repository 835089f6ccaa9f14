// The agings of the dialog (the summaries, the detail files, VEQ's and the schedule by age) read
// only the admissions of the period, summed per admission from the signed lines beside the split
// accounts' shares: what they print must stay the sums of the company statement lines per account
// and admission (each company's share of a split account, the primary's taken from its balance),
// for every account or one, a class, with or without the doctors' fees and the cut-off. The detail
// files are read an account at a time and must print what they print read whole.
#include "../../app/report_fixture.h"
#include "platform/report/report.h"
#include "support/report_pages.h"

namespace {

using AgingSummarySums = reporttest::ReportOutputTest;

// Each row as text, the named columns in that order, its amounts to the centavo.
QStringList rowsOf(const db::Recordset& rs, const QStringList& columns)
{
    QStringList out;
    for (const auto& r : rs.rows()) {
        QStringList cells;
        for (const QString& name : columns) {
            const int c = rs.fieldIndex(name);
            EXPECT_GE(c, 0) << name.toStdString();
            if (c < 0)
                return out;
            const db::Value& v = r[static_cast<size_t>(c)];
            cells << (v.isNumber() ? v.toCurrency().twoDecimals() : v.text().trimmed());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// What each company is owed on each admission discharged from `begin` to `end`, summed from the
// company statement lines: Company, AccountKey, IDNum, HospBal, FeeBal (only where the fees
// count), Balance and the bucket of its age at `end`. An admission is kept by its whole balance,
// the fees included whether they count or not: a settled account owes nothing to print.
QString companyLinesPerAdmission(const QString& begin, const QString& end, const QString& pf, const QString& cut,
                                 const QString& company, const QString& cls, bool byYear)
{
    return QStringLiteral(
               "SELECT %7A.Company, A.AccountKey, A.IDNum, A.HospBal, A.FeeBal, A.Balance, "
               "       Billing.dbo.fnVelkAgingBucket(A.AgingDate, convert(datetime, '%2', 101)) AS Bucket "
               "FROM (SELECT Company, CASE WHEN max(IsCompany) = 1 THEN AccountNum ELSE '' END AS AccountKey, IDNum, "
               "             max(AgingDate) AS AgingDate, sum(HospitalAmount) AS HospBal, "
               "             sum(CASE WHEN '%3' = '1' THEN FeeAmount ELSE 0 END) AS FeeBal, "
               "             sum(HospitalAmount + CASE WHEN '%3' = '1' THEN FeeAmount ELSE 0 END) AS Balance "
               "      FROM Billing..vwVelkCompanyStatementLines "
               "      WHERE ('%5' = '' OR AccountNum = '%5') AND ('%6' = '' OR Class = '%6') "
               "        AND ('%4' <> '1' OR TransDate < dateadd(day, 1, convert(datetime, '%2', 101))) "
               "        AND DcrDate IS NOT NULL "
               "      GROUP BY Company, AccountNum, IDNum "
               "      HAVING sum(HospitalAmount + FeeAmount) <> 0) A "
               "WHERE A.AgingDate >= convert(datetime, '%1', 101) AND A.AgingDate < dateadd(day, 1, convert(datetime, '%2', 101))")
        .arg(begin, end, pf, cut, company, cls, byYear ? QStringLiteral("year(A.AgingDate) AS DischargeYear, ") : QString());
}

// The five bucket columns of the rows' balances (summed when `sum`).
QString bucketColumns(bool sum)
{
    QStringList b;
    for (int i = 1; i <= 5; ++i) {
        const QString one = QStringLiteral("CASE WHEN B.Bucket = %1 THEN B.Balance ELSE 0 END").arg(i);
        b << (sum ? QStringLiteral("sum(%1)").arg(one) : one) + QStringLiteral(" AS Bucket%1").arg(i);
    }
    return b.join(QStringLiteral(", "));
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
        // What each company is owed on each account, summed per admission from the company lines,
        // per account (and per year of discharge for the schedule by age).
        auto expectedRows = [&](bool byYear) {
            const QString yearKey = byYear ? QStringLiteral("B.DischargeYear, ") : QString();
            return db.connection().open(QStringLiteral("SELECT %1B.Company, B.AccountKey, count(*) AS Admissions, %2, "
                                                       "sum(B.HospBal) AS HospBal, sum(B.FeeBal) AS FeeBal, sum(B.Balance) AS Balance "
                                                       "FROM (%3) B GROUP BY %1B.Company, B.AccountKey ORDER BY %1B.Company, B.AccountKey")
                                            .arg(yearKey, bucketColumns(true),
                                                 companyLinesPerAdmission(begin, end, pf, cut, c.company, c.cls, byYear)));
        };
        const db::Recordset expected = expectedRows(false);
        ASSERT_FALSE(expected.rows().empty());
        const QStringList perAccount{"Company", "AccountKey", "Admissions", "Bucket1", "Bucket2", "Bucket3", "Bucket4", "Bucket5", "Balance"};
        const QStringList apart{"Company", "AccountKey", "Admissions", "Bucket1", "Bucket2", "Bucket3",
                                "Bucket4", "Bucket5", "HospBal", "FeeBal", "Balance"};
        struct File {
            QString path;
            bool feesOnly; // the file is opened only with the fees
            QStringList columns;
        };
        // The dialog's eight values for this case (the last: the user's code, or the address flag).
        auto open = [&](const File& f) {
            auto r = report::Report::open(reporttest::sourceReportFiles() + f.path);
            r->relocateTables();
            r->setParameters({db::Value(begin), db::Value(end + QStringLiteral(" 23:59:59.99")), db::Value(QStringLiteral("ADDR")),
                              db::Value(c.company), db::Value(c.cls), db::Value(pf), db::Value(cut), db::Value(QStringLiteral("1"))});
            r->setConnection(&db.connection());
            return r;
        };
        const File files[] = {
            {QStringLiteral("/common/AgingSummary_Ver2.rpt"), false, perAccount},
            {QStringLiteral("/common/AgingSummary_PF_Ver2.rpt"), true, apart},
            {QStringLiteral("/VEQ/AgingSummary.rpt"), false, apart},
        };
        for (const File& f : files) {
            if (f.feesOnly && !c.pf)
                continue;
            SCOPED_TRACE(f.path.toStdString());
            EXPECT_EQ(rowsOf(db.connection().open(open(f)->statement(0)), f.columns), rowsOf(expected, f.columns));
        }
        // The detail files: a line per account and admission, what the company lines owe on it;
        // read an account at a time (as the viewer reads them), the pages of the whole.
        const db::Recordset perAdmission = db.connection().open(
            QStringLiteral("SELECT B.AccountKey, B.IDNum, %1, B.HospBal, B.FeeBal, B.Balance FROM (%2) B")
                .arg(bucketColumns(false), companyLinesPerAdmission(begin, end, pf, cut, c.company, c.cls, false)));
        const QStringList admission{"AccountKey", "IDNum", "Bucket1", "Bucket2", "Bucket3", "Bucket4", "Bucket5", "Balance"};
        const QStringList admissionApart = admission + QStringList{"HospBal", "FeeBal"};
        const File details[] = {
            {QStringLiteral("/common/Aging_Ver2.rpt"), false, admission},
            {QStringLiteral("/common/AgingWAdd_Ver2.rpt"), false, admission},
            {QStringLiteral("/common/Aging_PF_Ver2.rpt"), true, admissionApart},
            {QStringLiteral("/common/Aging_WAdd_Ver2_PFNew.rpt"), true, admissionApart},
            {QStringLiteral("/VEQ/Aging.rpt"), false, admissionApart},
        };
        for (const File& f : details) {
            if (f.feesOnly && !c.pf)
                continue;
            SCOPED_TRACE(f.path.toStdString());
            auto whole = open(f);
            QStringList printed = rowsOf(db.connection().open(whole->statement(0)), f.columns), owed = rowsOf(perAdmission, f.columns);
            printed.sort();
            owed.sort();
            EXPECT_EQ(printed, owed);
            auto parted = open(f);
            const auto pages = parted->startDocument();
            while (parted->layoutMore()) {
            }
            EXPECT_EQ(testsupport::documentText(*pages), testsupport::documentText(*whole->document()));
        }
        // The schedule by age counts the fees and every line, whatever was posted after the day.
        if (c.pf && !c.cutOff) {
            auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/AgingByYear.rpt"));
            r->relocateTables();
            r->setParameters({db::Value(begin), db::Value(end), db::Value(c.company), db::Value(c.cls), db::Value(QStringLiteral("ADDR")),
                              db::Value(QStringLiteral("A CLERK"))});
            r->setConnection(&db.connection());
            const QStringList byYear = QStringList{"DischargeYear"} + perAccount;
            const db::Recordset perYear = expectedRows(true);
            if (c.company.isEmpty() && c.cls.isEmpty()) {
                EXPECT_GT(perYear.rows().size(), expected.rows().size()) << "discharges of two years";
            }
            EXPECT_EQ(rowsOf(db.connection().open(r->statement(0)), byYear), rowsOf(perYear, byYear));
        }
    }
}
} // namespace
