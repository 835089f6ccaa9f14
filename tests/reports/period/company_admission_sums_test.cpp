// The period reports that sum every admission of the hospital (the detail aging, the Summary of
// Accounts' work rows, the fiscal breakdown) read the lines summed per admission and the split
// accounts' shares beside them, not the company statement lines one by one. Each must owe, per
// account and admission, exactly what the company statement lines owe: a split account's
// companies their shares, the primary the rest, a line after the day only without the cut-off.
#include "../../app/report_fixture.h"
#include "platform/report/report.h"
#include <gtest/gtest.h>
#include <map>

namespace {

// Compares what the period reports select with totals worked out separately from the line views of
// the same database. The fixture splits one admission between three companies and posts two lines
// after the report day; the tests add further lines where a boundary needs them. A report file is
// opened, has its tables relocated, gets its values and then its connection, and after that its
// statement is read and run. The two procedures are run instead and their result tables read back.
// Both sides go through rowsOf, which makes sorted text of them, so a comparison covers the full
// set of rows. Since the expected queries group by company, account and admission, a split
// admission yields a row for each company that holds part of it.
class CompanyAdmissionSumsTest : public testsupport::DbTest {
protected:
    // Runs before each test and leaves the ids the tests build their queries from. The order
    // matters: the admission is picked while it has no row in the multiple company table, the two
    // sharing accounts are chosen against its primary, and the inserts come last because they need
    // all of these. The assertions stop the set-up when a pick found nothing, since an empty id
    // would make the later statements match no rows.
    void SetUp() override
    {
        // Each condition serves a later check. A discharge before March 2026 puts the admission
        // inside the agings as of 16 March, the join makes its own account a company's, the 'P'
        // line supplies a code for the late doctor's fee, and the last condition keeps out an
        // admission that is split already. Ordering by IDNum makes the pick the same on each run.
        split = text(QStringLiteral(
            "Select top 1 V.IDNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
            "Where V.DcrDate Is Not Null And V.DcrDate < '2026-03-01' "
            "And Exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = V.IDNum And T.DrCr = 'P') "
            "And V.IDNum Not In (Select IDNum From Billing..tbVelkMultipleCompanyMaster) Order By V.IDNum"));
        ASSERT_FALSE(split.isEmpty());
        primary = text(QStringLiteral("Select AccountNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(split));
        // The lowest account number that is not the primary. The second share is taken from the
        // other end of the list with both of these excluded, so the three companies of the split
        // admission are three different accounts.
        share1 = text(QStringLiteral("Select top 1 AccountNum From Build_File..tbCoCompany Where AccountNum <> '%1' Order By AccountNum").arg(primary));
        share2 = text(QStringLiteral("Select top 1 AccountNum From Build_File..tbCoCompany Where AccountNum Not In ('%1', '%2') "
                                     "Order By AccountNum desc").arg(primary, share1));
        shareClass = text(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'").arg(share1));
        ASSERT_FALSE(share2.isEmpty());
        ASSERT_FALSE(shareClass.isEmpty());
        // The first company takes 1000.25 of the hospital bill and 200.50 of the fees, 1200.75 in
        // all; the second takes 300 and no fees. Together that is 1500.75, and whatever else the
        // admission owes stays with the primary account. The test of the detail aging checks these
        // very amounts.
        exec(QStringLiteral("Insert Into Billing..tbVelkMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, HospBill1, ProfFee1, "
                            "Account2, HospBill2, ProfFee2) Values ('%1', '%2', '%3', 1000.25, 200.50, '%4', 300, 0)")
                 .arg(split, primary, share1, share2));
        // Posted after the report day: a charge and a doctor's fee the cut-off leaves out.
        const QString fee = text(QStringLiteral("Select top 1 RevenueID From Billing..tbVelkTransactions Where IDNum = '%1' And DrCr = 'P'").arg(split));
        // Copies a code the admission already has on a 'D' line, so the added charge of 777.77 is
        // of a known kind. It is posted on 20 March, four days after the 16 March report day used
        // by most of the tests: a total that takes it in although the cut-off is on differs by
        // exactly this amount.
        exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, Amount, DrCr, TransDate) "
                            "Select top 1 'I', IDNum, RevenueID, 777.77, 'D', '2026-03-20 09:00' From Billing..tbVelkTransactions "
                            "Where IDNum = '%1' And DrCr = 'D'").arg(split));
        exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, Amount, DrCr, TransDate) "
                            "Values ('I', '%1', '%2', 55.50, 'P', '2026-03-20 09:00')").arg(split, fee));
    }

    // Reads one value as text. The trimming takes off any padding, because the results are put
    // between quotes in later statements and joined into the expected texts.
    QString text(const QString& sql) { return db.scalar(sql).toString().trimmed(); }
    // Runs on the same connection the reports are given, so the rows a test adds are there for the
    // report's statement.
    void exec(const QString& sql) { db.connection().execute(sql); }

    // Each row as "column=value" texts in a fixed order, the rows sorted: two reads agree when
    // they hold the same rows, whatever order they come in.
    QStringList rowsOf(const QString& sql, const QStringList& columns)
    {
        // The first result set is the one compared. Its columns are looked up by name, so the
        // query may select more columns than are listed, or in another order; the tests rely on
        // this when they read "Select *" from a result table or an inner query.
        const db::Recordset rs = db.server().execute(sql).front();
        QStringList out;
        for (const auto& row : rs.rows()) {
            QStringList cells;
            for (const QString& c : columns) {
                const db::Value& v = row[static_cast<size_t>(rs.fieldIndex(c))];
                // A null gets a text of its own, so it does not pass for an empty string. The
                // personal accounts make this matter: their key is expected as '' and a null there
                // must fail. Other values are compared by their text, so both sides have to give a
                // column in a form that prints alike.
                cells << c + QLatin1Char('=') + (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out << cells.join(QLatin1Char(' '));
        }
        // Sorting removes the order but keeps repeated rows, so an admission listed twice by a
        // report still fails against one listed once.
        out.sort();
        return out;
    }

    // Filled by SetUp. The first is the split admission's IDNum, the next three are the accounts
    // that share it, and the last is the class of the first sharing company, used where a report
    // is narrowed to one class.
    QString split, primary, share1, share2, shareClass;
};

// The detail agings (without and with the address) per account and admission, and the summary
// aging per account, against the company lines grouped the same way, for each choice of fees,
// cut-off, company and class.
TEST_F(CompanyAdmissionSumsTest, TheDetailAgingOwesWhatTheCompanyLinesOwe)
{
    // The settings are kept as text because they go two ways: to the report as values, and into
    // the quoted places of the expected query. An empty company or class means no restriction.
    struct Case {
        QString file, pf, cutOff, company, classCode;
    };
    // The report gets the last moment of 16 March, while the expected query works from that day's
    // midnight and takes everything before midnight of the 17th. Both describe the same day: a
    // line of 16 March 18:00 is in, one of 20 March is out when the cut-off is on.
    const QString end = QStringLiteral("03/16/2026 23:59:59.99");
    const QString endDay = QStringLiteral("convert(datetime, '03/16/2026', 101)");
    const QStringList columns{"AccountKey", "IDNum", "Balance", "Bucket1", "Bucket2", "Bucket3", "Bucket4", "Bucket5"};
    // The first four cases run through the combinations of fees and cut-off for the whole
    // hospital. The others narrow the report to the primary, to a sharing company or to a class,
    // where a split admission must appear with that company's part and not with its whole balance.
    for (const Case& c : {Case{"Aging_Ver2.rpt", "0", "0", "", ""}, Case{"Aging_Ver2.rpt", "1", "1", "", ""},
                          Case{"Aging_Ver2.rpt", "1", "0", "", ""}, Case{"Aging_Ver2.rpt", "0", "1", "", ""},
                          Case{"Aging_Ver2.rpt", "1", "1", primary, ""}, Case{"Aging_Ver2.rpt", "1", "0", share1, ""},
                          Case{"Aging_Ver2.rpt", "1", "1", "", shareClass}, Case{"AgingWAdd_Ver2.rpt", "0", "0", "", ""},
                          Case{"AgingWAdd_Ver2.rpt", "1", "1", share1, ""}}) {
        SCOPED_TRACE((c.file + " " + c.pf + " " + c.cutOff + " " + c.company + " " + c.classCode).toStdString());
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + c.file);
        r->relocateTables();
        r->setParameters({db::Value(QStringLiteral("01/01/2000")), db::Value(end), db::Value(QStringLiteral("ADDRESS")),
                          db::Value(c.company), db::Value(c.classCode), db::Value(c.pf), db::Value(c.cutOff), db::Value(QStringLiteral("0"))});
        r->setConnection(&db.connection());
        // The fees count in the printed balance with "1"; an admission is listed by its whole
        // balance all the same.
        const QString amount = QStringLiteral("HospitalAmount + CASE WHEN '%1' = '1' THEN FeeAmount ELSE 0 END").arg(c.pf);
        QStringList buckets;
        // The whole balance of an admission falls into one bucket, chosen by its latest AgingDate,
        // and the other four are 0. The chained arg calls fill the lowest marker left each time,
        // and the second one fills both places of %2: for b = 3 the text compares the bucket with
        // 3 and names the column Bucket3.
        for (int b = 1; b <= 5; ++b)
            buckets << QStringLiteral("CASE WHEN Billing.dbo.fnVelkAgingBucket(max(AgingDate), %1) = %2 THEN sum(%3) ELSE 0 END AS Bucket%2")
                           .arg(endDay)
                           .arg(b)
                           .arg(amount);
        // Grouping by account as well as admission is what separates the shares: the split
        // admission gives three rows, each with its own balance. The HAVING clause tests hospital
        // and fee amounts together whatever the fee setting, so an admission owing 500 in fees and
        // nothing to the hospital is still expected without fees, with a balance of 0. All six
        // texts go in with a single arg call, so a percent sign inside an inserted text is not
        // taken for a marker.
        const QString lines = QStringLiteral(
            "Select CASE WHEN max(IsCompany) = 1 THEN AccountNum ELSE '' END AS AccountKey, IDNum, sum(%1) AS Balance, %2 "
            "From Billing..vwVelkCompanyStatementLines "
            "Where ('%3' = '' Or AccountNum = '%3') And ('%4' = '' Or Class = '%4') "
            "And ('%5' <> '1' Or TransDate < dateadd(day, 1, %6)) And DcrDate Is Not Null "
            "Group By Company, AccountNum, IDNum "
            "Having sum(HospitalAmount + FeeAmount) <> 0 And max(AgingDate) < dateadd(day, 1, %6)")
                                  .arg(amount, buckets.join(QStringLiteral(", ")), c.company, c.classCode, c.cutOff, endDay);
        const QStringList expected = rowsOf(lines, columns);
        // Two empty lists would be equal, so this makes sure the case has something to compare
        // before the report is run.
        EXPECT_GT(expected.size(), 0);
        EXPECT_EQ(rowsOf(r->statement(0), columns), expected);
        if (c.file != QLatin1String("Aging_Ver2.rpt"))
            continue;
        // The summary aging of the same values: per account what the detail's admissions owe.
        auto summary = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/AgingSummary_Ver2.rpt"));
        summary->relocateTables();
        // The first seven values are those of the detail report, so both files describe the same
        // selection and the summary can be checked against the detail's query.
        summary->setParameters({db::Value(QStringLiteral("01/01/2000")), db::Value(end), db::Value(QStringLiteral("ADDRESS")),
                                db::Value(c.company), db::Value(c.classCode), db::Value(c.pf), db::Value(c.cutOff), db::Value(QStringLiteral("DEMO"))});
        summary->setConnection(&db.connection());
        const QStringList perAccount{"AccountKey", "Admissions", "Bucket1", "Bucket2", "Bucket3", "Bucket4", "Bucket5", "Balance"};
        // The expected side wraps the detail query and adds it up by AccountKey. Personal
        // admissions all carry the key '', so they come together in one row, and count(*) counts
        // admissions because the inner query has one row for each account and admission.
        EXPECT_EQ(rowsOf(summary->statement(0), perAccount),
                  rowsOf(QStringLiteral("Select AccountKey, count(*) AS Admissions, sum(Bucket1) AS Bucket1, sum(Bucket2) AS Bucket2, "
                                        "sum(Bucket3) AS Bucket3, sum(Bucket4) AS Bucket4, sum(Bucket5) AS Bucket5, sum(Balance) AS Balance "
                                        "From (%1) Z Group By AccountKey").arg(lines),
                         perAccount));
    }
    // The split admission itself: each company its stored share, the primary the rest.
    auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/Aging_Ver2.rpt"));
    r->relocateTables();
    r->setParameters({db::Value(QStringLiteral("01/01/2000")), db::Value(end), db::Value(QString()), db::Value(QString()),
                      db::Value(QString()), db::Value(QStringLiteral("1")), db::Value(QStringLiteral("1")), db::Value(QStringLiteral("0"))});
    r->setConnection(&db.connection());
    // The report's statement is used here as an inner query, and SQL Server does not accept a
    // plain ORDER BY there, so the text is cut before it. The search for the words is case
    // sensitive: a statement that wrote them in small letters would be left whole and fail to run.
    const db::Recordset rows = db.server().execute(QStringLiteral("Select AccountKey, Balance From (%1) Z Where IDNum = '%2' Order By AccountKey")
                                                       .arg(r->statement(0).section(QStringLiteral("ORDER BY"), 0, 0), split)).front();
    // Keyed by account, so the comparison needs no order and shows at once which company owes
    // what.
    std::map<QString, db::Currency> owed;
    for (const auto& row : rows.rows())
        owed[row[0].toString()] = row[1].toCurrency();
    // The admission's whole balance before 17 March, taken from the signed lines, which are read
    // here without regard to the shares. The 777.77 and the 55.50 of 20 March are not in it, in
    // step with the cut-off given to the report.
    const db::Currency own = db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines "
                                                      "Where IDNum = '%1' And TransDate < '2026-03-17'").arg(split)).toCurrency();
    // 120075 cents are the first company's 1000.25 and 200.50, and 300 is the second's part. The
    // primary is expected to owe the balance less 150075 cents, so the three amounts add up to the
    // whole again: with a balance of 5000.00 the primary would owe 3499.25.
    EXPECT_EQ(owed, (std::map<QString, db::Currency>{{primary, own - db::Currency::fromCents(150075)},
                                                     {share1, db::Currency::fromCents(120075)},
                                                     {share2, db::Currency::fromWhole(300)}}));
}

// The Summary of Accounts' rows and the fiscal breakdown's, per account, against the company
// lines summed per account and admission.
TEST_F(CompanyAdmissionSumsTest, TheSummaryAndBreakdownRowsOweWhatTheCompanyLinesOwe)
{
    // The day before March with the most credit lines, so that the payments column has something
    // in it. It is read as month/day/year text because it goes in that form into the procedure
    // calls and into the convert below.
    const QString day = text(QStringLiteral(
        "Select top 1 convert(varchar(10), TransDate, 101) From Billing..vwVelkCompanyStatementLines Where Credits > 0 "
        "And TransDate < '2026-03-01' Group By convert(varchar(10), TransDate, 101) Order By count(*) desc"));
    ASSERT_FALSE(day.isEmpty());
    // The day is taken from its midnight up to, but not including, the next one.
    const QString from = QStringLiteral("convert(datetime, '%1', 101)").arg(day), next = QStringLiteral("dateadd(day, 1, %1)").arg(from);
    // Builds the five bucket columns over rows named A, so a query that uses them has to give its
    // inner query that name. Unlike the columns of the detail aging these are sums over many
    // admissions, each adding its balance to the bucket its own AgingDate falls in.
    auto bucketSums = [&] {
        QStringList s;
        for (int b = 1; b <= 5; ++b)
            s << QStringLiteral("sum(CASE WHEN Billing.dbo.fnVelkAgingBucket(A.AgingDate, %1) = %2 THEN A.Balance ELSE 0 END) AS Bucket%2")
                     .arg(from)
                     .arg(b);
        return s.join(QStringLiteral(", "));
    };
    const QStringList summaryColumns{"AccountNum", "Company", "Admissions", "BeginBalance", "Charges", "Payments", "Balance",
                                     "Bucket1", "Bucket2", "Bucket3", "Bucket4", "Bucket5"};
    // Once for the whole hospital and once for a company that holds a share, where the split
    // admission must count with the share alone.
    for (const QString& account : {QString(), share1}) {
        SCOPED_TRACE(account.toStdString());
        // The procedure leaves its rows in a table under the user's name. Both passes use the same
        // user, and the whole of that user's rows is compared, so the second pass holds only if
        // the rows of the first have been replaced.
        exec(QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '%1', '%1 23:59:59.99', '%2', 'DEMO'").arg(day, account));
        // Each admission is first split by date and code, then added up by account. A line before
        // the day goes to BeginBalance and one on the day to Charges or Payments, with the sign of
        // a payment turned. So Balance is BeginBalance plus Charges less Payments: 1000 owed, 200
        // charged and 1200 paid give 0. Admissions counts those with a balance left, but the last
        // condition keeps an account that moved on the day even when that count is 0.
        const QString lines = QStringLiteral(
            "Select A.AccountKey AS AccountNum, A.Company, sum(CASE WHEN A.Balance <> 0 THEN 1 ELSE 0 END) AS Admissions, "
            "sum(A.BeginBalance) AS BeginBalance, sum(A.Charges) AS Charges, sum(A.Payments) AS Payments, sum(A.Balance) AS Balance, %1 "
            "From (Select Company, CASE WHEN max(IsCompany) = 1 THEN AccountNum ELSE '' END AS AccountKey, max(AgingDate) AS AgingDate, "
            "sum(CASE WHEN TransDate < %2 THEN SignedAmount ELSE 0 END) AS BeginBalance, "
            // The day's payments are the paying codes' lines; every other line moves the charges.
            "sum(CASE WHEN TransDate >= %2 AND RevenueID NOT IN ('PY', 'CP', 'FP', 'DP', 'SD', 'SF') THEN SignedAmount ELSE 0 END) AS Charges, "
            "sum(CASE WHEN TransDate >= %2 AND RevenueID IN ('PY', 'CP', 'FP', 'DP', 'SD', 'SF') THEN -SignedAmount ELSE 0 END) AS Payments, "
            "sum(SignedAmount) AS Balance "
            "From Billing..vwVelkCompanyStatementLines Where TransDate < %3 And ('%4' = '' Or AccountNum = '%4') "
            "Group By Company, AccountNum, IDNum) A "
            "Where A.AgingDate < %3 Group By A.Company, A.AccountKey "
            "Having sum(A.BeginBalance) <> 0 Or sum(A.Charges) <> 0 Or sum(A.Payments) <> 0 Or sum(A.Balance) <> 0")
                                  .arg(bucketSums(), from, next, account);
        const QStringList expected = rowsOf(lines, summaryColumns);
        // The whole hospital must give several accounts, as one or two rows would prove little; a
        // single company can give no more than its own.
        EXPECT_GT(expected.size(), account.isEmpty() ? 3 : 0);
        EXPECT_EQ(rowsOf(QStringLiteral("Select * From Billing..tbVelkSummaryOfAccountsBalance Where UserID = 'DEMO'"), summaryColumns),
                  expected);
    }
    const QStringList breakdownColumns{"AccountNum", "Company", "Class", "Admissions", "HospitalBill", "DoctorsFees", "Balance",
                                       "Bucket1", "Bucket2", "Bucket3", "Bucket4", "Bucket5"};
    // The text goes into the statement without quotes, both as the procedure's argument and in the
    // comparison with 0 below.
    for (const char* cutOff : {"0", "1"}) {
        SCOPED_TRACE(cutOff);
        exec(QStringLiteral("Billing..VELK_GenerateARSummaryReport '%1', 'DEMO', %2").arg(day, QLatin1String(cutOff)));
        // With "0" the condition also takes lines posted after the day when their SignedAmount is
        // negative, so a payment made later lowers the balance, while a later line with a positive
        // amount stays out under both settings. With "1" nothing after the day counts. The age is
        // taken from DcrDate, and an admission without one drops out because a null is not less
        // than the next day. Admissions that come to 0 are removed before the count.
        const QString lines = QStringLiteral(
            "Select A.AccountKey AS AccountNum, A.Company, max(A.Class) AS Class, count(*) AS Admissions, sum(A.Hospital) AS HospitalBill, "
            "sum(A.Fees) AS DoctorsFees, sum(A.Balance) AS Balance, %1 "
            "From (Select Company, CASE WHEN max(IsCompany) = 1 THEN AccountNum ELSE '' END AS AccountKey, max(Class) AS Class, "
            "max(DcrDate) AS AgingDate, sum(HospitalAmount) AS Hospital, sum(FeeAmount) AS Fees, sum(SignedAmount) AS Balance "
            "From Billing..vwVelkCompanyStatementLines Where TransDate < %2 Or (%3 = 0 And SignedAmount < 0) "
            "Group By Company, AccountNum, IDNum Having sum(SignedAmount) <> 0) A "
            "Where A.AgingDate < %2 Group By A.Company, A.AccountKey")
                                  .arg(bucketSums(), next, QLatin1String(cutOff));
        const QStringList expected = rowsOf(lines, breakdownColumns);
        EXPECT_GT(expected.size(), 3);
        EXPECT_EQ(rowsOf(QStringLiteral("Select * From Billing..tbVelkARSummaryReport Where UserID = 'DEMO'"), breakdownColumns), expected);
    }
}

// The Summary of Accounts with the cut-off "Payment" of one day, for an account holding one
// admission: each line counts on its side of the day's two midnights (before it in what was
// owed, on it in the day's charges or payments, after it nowhere), and an account paid in full on
// the day still shows the day's movement though it owes nothing at its end.
TEST_F(CompanyAdmissionSumsTest, APaymentDaysSummaryPutsEachLineOnItsSideOfTheDay)
{
    // A code whose own sign and side both say charge. The lines below are expected to raise the
    // balance, and a code with the opposite sign could turn the expected figures round.
    const QString charge = text(QStringLiteral("Select top 1 RevenueID From Build_File..tbCoRevenueCode Where Sign = 1 And DrCr = 'D' "
                                               "Order By RevenueID"));
    // A payment's code: a day's payments are what paid the account.
    const QString credit = text(QStringLiteral("Select top 1 RevenueID From Build_File..tbCoRevenueCode Where Sign = -1 And DrCr = 'C' "
                                               "And RevenueID In ('PY', 'CP') Order By RevenueID"));
    // The hospital number is borrowed from an existing admission, so the new one belongs to a
    // patient already on file.
    const QString hospNum = text(QStringLiteral("Select top 1 HospNum From Billing..tbVelkMaster Order By IDNum"));
    ASSERT_FALSE(charge.isEmpty());
    ASSERT_FALSE(credit.isEmpty());
    ASSERT_FALSE(hospNum.isEmpty());
    // An account of its own, used by no other admission added here, so the row read back for ZT01
    // can be checked as plain figures. The doubled quote is how SQL writes one quote inside a
    // text.
    exec(QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('ZT01', 'A DAY''S TEST COMPANY', 'X')"));
    // Discharged on 5 March, before the day reported on, so the admission is aged and its row does
    // not depend on whether patients still in the house are counted.
    exec(QStringLiteral("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                        "Values ('ZT0000001', '%1', '2026-03-01 08:00', '2026-03-05 10:00', 'ZT01')").arg(hospNum));
    // The time as SQL text, the side that picks the code, and whole pesos with no centavos, so the
    // results can be compared as integers.
    struct Line {
        const char* at;
        const char* side;
        std::int64_t pesos;
    };
    struct Case {
        const char* what;
        std::vector<Line> lines;
        // Owing admissions, what was owed before the day, the day's charges and payments, what
        // is owed at its end; an empty list for an account that has no row.
        std::vector<std::int64_t> expected;
    };
    // In the first case the 1000 posted a second before midnight was owed already, the 200 at
    // midnight belongs to the day, and so does the 1200 paid a second before it ends; the 50 at
    // the next midnight counts nowhere. That gives 0 admissions owing, 1000, 200, 1200 and 0. In
    // the third the payment of the 18th comes too late to lower the 300. The last account has
    // neither a balance nor a movement, so no row is expected.
    const std::vector<Case> cases{
        {"paid in full on the day",
         {{"2026-03-15 23:59:59", "D", 1000}, {"2026-03-16 00:00:00", "D", 200}, {"2026-03-16 23:59:59", "C", 1200},
          {"2026-03-17 00:00:00", "D", 50}},
         {0, 1000, 200, 1200, 0}},
        {"owing, nothing on the day", {{"2026-03-01 10:00", "D", 500}, {"2026-03-10 09:00", "C", 100}}, {1, 400, 0, 0, 400}},
        {"charged on the day alone", {{"2026-03-16 12:00", "D", 300}, {"2026-03-18 12:00", "C", 300}}, {1, 0, 300, 0, 300}},
        {"paid on the day part of what was owed", {{"2026-03-02 10:00", "D", 900}, {"2026-03-16 08:30", "C", 250}}, {1, 900, 0, 250, 650}},
        {"owing nothing and quiet on the day", {{"2026-03-01 10:00", "D", 100}, {"2026-03-02 10:00", "C", 100}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The admission and its company stay for all the cases, but the lines of the case before
        // must go, or its amounts would be added to this one's.
        exec(QStringLiteral("Delete From Billing..tbVelkTransactions Where IDNum = 'ZT0000001'"));
        // The side chooses the code as well: "C" takes the payment's code and anything else the
        // charge's. The comparison is made with a string_view so that the letters are compared and
        // not the addresses of two pointers.
        for (const Line& l : c.lines)
            exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, Amount, DrCr, TransDate) "
                                "Values ('I', 'ZT0000001', '%1', %2, '%3', '%4')")
                     .arg(l.side == std::string_view("C") ? credit : charge)
                     .arg(l.pesos)
                     .arg(QLatin1String(l.side), QLatin1String(l.at)));
        // Run for all accounts, with the empty text as company, so the new account must come out
        // right among those of the whole hospital.
        exec(QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '03/16/2026', '03/16/2026 23:59:59.99', '', 'DEMO'"));
        const db::Recordset rows = db.server().execute(QStringLiteral(
            "Select Admissions, BeginBalance, Charges, Payments, Balance From Billing..tbVelkSummaryOfAccountsBalance "
            "Where UserID = 'DEMO' And AccountNum = 'ZT01'")).front();
        // The row is laid out flat in the order of the expected list. An account without a row
        // leaves the list empty, which is just how the last case writes it; a second row would
        // make it ten figures long and fail.
        std::vector<std::int64_t> got;
        for (const auto& row : rows.rows()) {
            got.push_back(row[0].toInt());
            // The money is held in ten-thousandths, so 1200 pesos are 12000000 and divide back to
            // 1200. The division drops any fraction, which loses nothing here because the cases
            // use whole pesos.
            for (size_t i = 1; i < row.size(); ++i)
                got.push_back(row[i].toCurrency().tenThousandths() / 10000);
        }
        EXPECT_EQ(got, c.expected);
    }
}

// The Summary of Accounts of every account (cut-off "NONE" or "Transaction") and its balance by
// age, for the whole hospital and for one company holding shares: the admissions discharged by
// the day (a patient still in the house is aged by no bucket and counted in neither part).
TEST_F(CompanyAdmissionSumsTest, TheSummaryOfEveryAccountOwesWhatTheCompanyLinesOwe)
{
    // An account paid more than it owed: its credits outweigh its charges.
    const QString overpaid = text(QStringLiteral(
        "Select top 1 L.IDNum From Billing..vwVelkSignedLines L Join Billing..tbVelkMaster V On V.IDNum = L.IDNum "
        "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
        "Where L.IDNum Not In (Select IDNum From Billing..tbVelkMultipleCompanyMaster) And L.TransDate < '2026-03-01' "
        "Group By L.IDNum Having sum(L.SignedAmount) > 0 And sum(L.SignedAmount) < 250000 Order By L.IDNum"));
    // The admission found owed more than nothing and less than 250000 on its lines before March,
    // which is what lets the credit below outweigh them.
    ASSERT_FALSE(overpaid.isEmpty());
    // A credit of 250000.75 on 10 March, inside the period. Against a balance of, say, 40000 it
    // leaves 210000.75 in the patient's favour, so the account shows whether a report keeps
    // negative balances, or loses them by asking for more than 0 where it should ask for other
    // than 0.
    exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, Amount, DrCr, TransDate) "
                        "Select top 1 'I', '%1', RevenueID, 250000.75, 'C', '2026-03-10 09:00' From Build_File..tbCoRevenueCode "
                        "Where Sign = -1 And DrCr = 'C' Order By RevenueID").arg(overpaid));
    // Needed so that one pass can ask for this account alone, where the credit is not hidden by
    // the balances of other accounts.
    const QString overpaidAccount = text(QStringLiteral("Select AccountNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(overpaid));
    // The empty text is the whole hospital. The sharing company and the primary see different
    // parts of the split admission, and the last one holds the overpaid admission.
    for (const QString& company : {QString(), share1, primary, overpaidAccount}) {
        SCOPED_TRACE(company.toStdString());
        const QString day = QStringLiteral("03/16/2026");
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/SummaryOfAccounts.rpt"));
        r->relocateTables();
        r->setParameters({db::Value(day), db::Value(day + QStringLiteral(" 23:59:59.99")), db::Value(company), db::Value(QStringLiteral("K")),
                          db::Value(QStringLiteral("A")), db::Value(day), db::Value(QStringLiteral("CLERK"))});
        r->setConnection(&db.connection());
        report::Report& balance = r->openSubreport(QStringLiteral("Balance"));
        // The subreport takes four values of its own, in another order than the seven of the main
        // report. They name the same day and company, so both parts can be checked against one
        // query.
        balance.setParameters({db::Value(day), db::Value(day + QStringLiteral(" 23:59:59.99")), db::Value(company), db::Value(day)});
        const QString next = QStringLiteral("'2026-03-17'");
        // One row for each account and admission, with no condition on the balance. An admission
        // that has been paid in full must stay in, because its charges and credits still belong to
        // the account's totals below.
        const QString perAdmission = QStringLiteral(
            "Select Company, CASE WHEN max(IsCompany) = 1 THEN AccountNum ELSE '' END AS AccountKey, IDNum, max(DcrDate) AS AgingDate, "
            "sum(Charges) AS Charges, sum(Credits) AS Credits, sum(SignedAmount) AS Balance "
            "From Billing..vwVelkCompanyStatementLines Where ('%1' = '' Or AccountNum = '%1') And TransDate < %2 "
            "Group By Company, AccountNum, IDNum").arg(company, next);
        const QStringList accounts{"Company", "AccountKey", "Admissions", "Charges", "Credits", "Balance"};
        // Admissions counts those with a balance, while Charges and Credits take all of them: one
        // admission charged 500 and paid 500 and another owing 300 give 1 admission, 800 charged,
        // 500 credited and 300 owed. The last condition looks at the account as a whole, so an
        // account whose admissions cancel out, one at 200 and one at -200, is not expected.
        const QStringList expected = rowsOf(
            QStringLiteral("Select B.Company, B.AccountKey, sum(CASE WHEN B.Balance <> 0 THEN 1 ELSE 0 END) AS Admissions, "
                           "sum(B.Charges) AS Charges, sum(B.Credits) AS Credits, sum(B.Balance) AS Balance From (%1) B "
                           "Where B.AgingDate < %2 Group By B.Company, B.AccountKey Having sum(B.Balance) <> 0").arg(perAdmission, next),
            accounts);
        EXPECT_GT(expected.size(), 0);
        EXPECT_EQ(rowsOf(r->statement(0), accounts), expected);
        QStringList buckets;
        // A single arg call fills both places of the marker, the bucket asked for and the name of
        // the column. The date is midnight of the report day, the day the ages are counted to.
        for (int b = 1; b <= 5; ++b)
            buckets << QStringLiteral("sum(CASE WHEN Billing.dbo.fnVelkAgingBucket(B.AgingDate, '2026-03-16') = %1 THEN B.Balance ELSE 0 END) AS Bucket%1").arg(b);
        const QStringList byAge{"Bucket1", "Bucket2", "Bucket3", "Bucket4", "Bucket5", "Balance"};
        // The age breakdown is one row for the selection, not one per account. Accounts that
        // cancel out are not removed here, which makes no difference to the total since they add
        // 0, but their admissions may still fall into different buckets.
        EXPECT_EQ(rowsOf(balance.statement(0), byAge),
                  rowsOf(QStringLiteral("Select %1, sum(B.Balance) AS Balance From (%2) B Where B.AgingDate < %3")
                             .arg(buckets.join(QStringLiteral(", ")), perAdmission, next),
                         byAge));
    }
}


// The patients with their diagnoses, in both of their dialogs' forms (an aging's class and
// "balance >=" amount; a month's company, no amount): per account and admission what the company
// lines of the admissions discharged in the period owe, the split admission under each company.
TEST_F(CompanyAdmissionSumsTest, ThePatientsWithDiagnosisOweWhatTheCompanyLinesOwe)
{
    // The third and fourth values change their meaning with the dialog. For an aging the third is
    // the fixed text ADDRESS and the fourth the class; for a month the third is the company and
    // the fourth is ADDRESS. An empty amount marks the month's form.
    struct Case {
        QString begin, end, third, fourth;
        db::Value amount;
    };
    const QString all = QStringLiteral("01/01/2000"), end = QStringLiteral("03/16/2026");
    // The first three are agings: balances from 0 up, one class from 1000 up, and a shorter period
    // with a limit of -1000000 that lets accounts in credit through. The second gives the end with
    // a time and the others without, and both must mean the whole of 16 March. The last two ask
    // for a month as the sharing company and as the primary see it.
    const Case cases[] = {
        {all, end, QStringLiteral("ADDRESS"), QString(), db::Value(db::Currency::fromWhole(0))},
        {all, end + QStringLiteral(" 23:59:59"), QStringLiteral("ADDRESS"), shareClass, db::Value(db::Currency::fromWhole(1000))},
        {QStringLiteral("01/01/2026"), end, QStringLiteral("ADDRESS"), QString(), db::Value(db::Currency::fromWhole(-1000000))},
        {all, end, share1, QStringLiteral("ADDRESS"), db::Value()},
        {all, end, primary, QStringLiteral("ADDRESS"), db::Value()},
    };
    const QStringList columns{"Company", "AccountKey", "IDNum", "PatientName", "AgingDate", "Balance"};
    for (const Case& c : cases) {
        const bool monthly = c.amount.isEmpty();
        SCOPED_TRACE((c.begin + QLatin1Char(' ') + c.third + QLatin1Char(' ') + c.fourth + (monthly ? " monthly" : " aging")).toStdString());
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/SummaryOfPatientWithDiagnosis.rpt"));
        r->relocateTables();
        // The month's dialog gives four values and leaves the amount out.
        std::vector<db::Value> values{db::Value(c.begin), db::Value(c.end), db::Value(c.third), db::Value(c.fourth)};
        // The aging's form has six values: after the common four come an empty text and the
        // amount.
        if (!monthly)
            values.insert(values.end(), {db::Value(QString()), c.amount});
        r->setParameters(values);
        r->setConnection(&db.connection());
        // The period applies to AgingDate alone and nothing limits TransDate, so the lines posted
        // on 20 March count here. The end is cut to its first ten characters, which turns
        // "03/16/2026 23:59:59" into "03/16/2026" before a day is added. The limit is written with
        // two decimals and without thousands separators, as 1000.00, because a comma in a number
        // would break the SQL. Without an amount there is no limit, and an admission that comes to
        // 0 is expected too.
        const QString lines = QStringLiteral(
            "Select Company, CASE WHEN max(IsCompany) = 1 THEN AccountNum ELSE '' END AS AccountKey, IDNum, max(PatientName) AS PatientName, "
            "max(AgingDate) AS AgingDate, sum(SignedAmount) AS Balance From Billing..vwVelkCompanyStatementLines Where %1 "
            "And AgingDate >= convert(datetime, '%2', 101) And AgingDate < dateadd(day, 1, convert(datetime, '%3', 101)) "
            "Group By Company, AccountNum, IDNum %4")
                                  .arg(monthly ? QStringLiteral("AccountNum = '%1'").arg(c.third)
                                               : QStringLiteral("('%1' = '' Or Class = '%1')").arg(c.fourth),
                                       c.begin, c.end.left(10),
                                       monthly ? QString() : QStringLiteral("Having sum(SignedAmount) >= %1").arg(c.amount.toCurrency().twoDecimals().remove(QLatin1Char(','))));
        const QStringList expected = rowsOf(lines, columns);
        EXPECT_GT(expected.size(), 0);
        EXPECT_EQ(rowsOf(r->statement(0), columns), expected);
    }
}

// The agings that read every admission owing at a day (the quality objective's two, the reports
// format's summarized and detailed agings, the year-end comparison) against the company lines
// grouped the same way: the split admission owes each company its share, the primary the rest,
// and a line posted after the day counts only where the file takes every line posted so far.
TEST_F(CompanyAdmissionSumsTest, TheAgingsOfEveryAccountAtADayOweWhatTheCompanyLinesOwe)
{
    const QString day = QStringLiteral("03/16/2026");
    // The first is the midnight the ages are counted to; the second is the end of the day, left
    // out itself.
    const QString asOf = QStringLiteral("convert(datetime, '03/16/2026', 101)"), next = QStringLiteral("'2026-03-17'");
    // Per discharged account and admission (a patient still in the house is not aged), as the
    // company lines give them up to the end of the day.
    auto perAdmission = [&](const QString& where) {
        // The shared inner query, with the restriction of each report put in at %3; "1 = 1" stands
        // for none. The bucket is worked out here once for an admission, so the outer queries can
        // add up by number. The class of an account that has none is made an empty text, so that
        // it groups and compares as a value and not as a null.
        return QStringLiteral(
                   "Select Company, CASE WHEN max(IsCompany) = 1 THEN AccountNum ELSE '' END AS AccountKey, AccountNum, "
                   "isnull(max(Class), '') AS Class, IDNum, max(PatientName) AS PatientName, max(DcrDate) AS AgingDate, "
                   "sum(SignedAmount) AS Balance, Billing.dbo.fnVelkAgingBucket(max(DcrDate), %1) AS Bucket "
                   "From Billing..vwVelkCompanyStatementLines Where TransDate < %2 And DcrDate Is Not Null And %3 "
                   "Group By Company, AccountNum, IDNum Having sum(SignedAmount) <> 0 And max(DcrDate) < %2")
            .arg(asOf, next, where);
    };
    // These columns read rows named P, so the queries below give the inner query that name.
    QStringList bucketSums;
    for (int b = 1; b <= 5; ++b)
        bucketSums << QStringLiteral("sum(CASE WHEN P.Bucket = %1 THEN P.Balance ELSE 0 END) AS Bucket%1").arg(b);
    const QString buckets = bucketSums.join(QStringLiteral(", "));
    const QStringList byAge{"Bucket1", "Bucket2", "Bucket3", "Bucket4", "Bucket5", "Balance"};
    // An empty subreport means the report's own statement. The expected query is complete text by
    // the time a case is built, so the loop has only to run it.
    struct Case {
        QString file, subreport;
        std::vector<db::Value> values;
        QStringList columns;
        QString expected;
    };
    // The first two files take personal accounts as well, gathered under the key '', while the
    // Ver2 files take companies only and show the account number itself. Overdue adds up buckets 4
    // and 5: balances of 100 in bucket 3, 200 in 4 and 50 in 5 give 250. In the detailed file the
    // groups are single admissions, so one bucket holds the balance and the rest are 0. The files
    // narrowed to one account use the sharing company and the primary, which each hold a different
    // part of the split admission.
    const std::vector<Case> cases{
        {"QA_SummaryOfAccountAging.rpt", {}, {db::Value(day), db::Value(QStringLiteral("H")), db::Value(QStringLiteral("A"))},
         QStringList{"Company", "AccountKey", "Admissions"} + byAge,
         QStringLiteral("Select P.Company, P.AccountKey, count(*) AS Admissions, %1, sum(P.Balance) AS Balance From (%2) P "
                        "Group By P.Company, P.AccountKey").arg(buckets, perAdmission(QStringLiteral("1 = 1")))},
        {"VelkQAPart2.rpt", {}, {db::Value(day)}, {"Company", "AccountKey", "Admissions", "Balance", "Overdue"},
         QStringLiteral("Select P.Company, P.AccountKey, count(*) AS Admissions, sum(P.Balance) AS Balance, "
                        "sum(CASE WHEN P.Bucket >= 4 THEN P.Balance ELSE 0 END) AS Overdue From (%1) P "
                        "Group By P.Company, P.AccountKey").arg(perAdmission(QStringLiteral("1 = 1")))},
        {"AgingSummaryVer2.rpt", {}, {db::Value(day), db::Value(day), db::Value(QString()), db::Value(QStringLiteral("A"))},
         QStringList{"Company", "AccountNum", "Accounts"} + byAge,
         QStringLiteral("Select P.Company, P.AccountNum, count(*) AS Accounts, %1, sum(P.Balance) AS Balance From (%2) P "
                        "Group By P.Company, P.AccountNum").arg(buckets, perAdmission(QStringLiteral("IsCompany = 1")))},
        {"AgingSummaryVer2.rpt", {}, {db::Value(day), db::Value(day), db::Value(share1), db::Value(QStringLiteral("A"))},
         QStringList{"Company", "AccountNum", "Accounts"} + byAge,
         QStringLiteral("Select P.Company, P.AccountNum, count(*) AS Accounts, %1, sum(P.Balance) AS Balance From (%2) P "
                        "Group By P.Company, P.AccountNum")
             .arg(buckets, perAdmission(QStringLiteral("IsCompany = 1 And AccountNum = '%1'").arg(share1)))},
        {"AgingSummaryVer2.rpt", QStringLiteral("Classification"),
         {db::Value(day), db::Value(day), db::Value(QString()), db::Value(QStringLiteral("A"))}, QStringList{"Class", "Accounts"} + byAge,
         // The classes by name, as the breakdown prints them.
         QStringLiteral("Select isnull(max(N.BusinessClass), P.Class) AS Class, count(*) AS Accounts, %1, sum(P.Balance) AS Balance "
                        "From (%2) P Left Join Build_File..tbCoBusinessClass N On N.Code = P.Class Group By P.Class")
             .arg(buckets, perAdmission(QStringLiteral("IsCompany = 1")))},
        {"AgingDetailedVer2.rpt", {}, {db::Value(day), db::Value(day), db::Value(QString()), db::Value(QStringLiteral("A"))},
         QStringList{"Company", "AccountNum", "IDNum", "PatientName", "AgingDate"} + byAge,
         QStringLiteral("Select P.Company, P.AccountNum, P.IDNum, P.PatientName, P.AgingDate, %1, sum(P.Balance) AS Balance "
                        "From (%2) P Group By P.Company, P.AccountNum, P.IDNum, P.PatientName, P.AgingDate")
             .arg(buckets, perAdmission(QStringLiteral("IsCompany = 1")))},
        {"AgingDetailedVer2.rpt", {}, {db::Value(day), db::Value(day), db::Value(primary), db::Value(QStringLiteral("A"))},
         QStringList{"Company", "AccountNum", "IDNum", "PatientName", "AgingDate"} + byAge,
         QStringLiteral("Select P.Company, P.AccountNum, P.IDNum, P.PatientName, P.AgingDate, %1, sum(P.Balance) AS Balance "
                        "From (%2) P Group By P.Company, P.AccountNum, P.IDNum, P.PatientName, P.AgingDate")
             .arg(buckets, perAdmission(QStringLiteral("IsCompany = 1 And AccountNum = '%1'").arg(primary)))},
    };
    for (const Case& c : cases) {
        // One of the files takes a single value, so the third is put in the trace only when there
        // is one.
        SCOPED_TRACE((c.file + QLatin1Char(' ') + c.subreport + QLatin1Char(' ') + c.values.front().toString() + QLatin1Char(' ')
                      + (c.values.size() > 2 ? c.values[2].toString() : QString()))
                         .toStdString());
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + c.file);
        r->relocateTables();
        r->setParameters(c.values);
        r->setConnection(&db.connection());
        // Points at the report to be read, which is either the main one or its subreport. It owns
        // nothing; r has to stay alive until the statement has been read.
        report::Report* read = r.get();
        if (!c.subreport.isEmpty()) {
            read = &r->openSubreport(c.subreport);
            // The subreport is given the same values as the main report, since nothing here passes
            // them on for it.
            read->setParameters(c.values);
        }
        const QStringList expected = rowsOf(c.expected, c.columns);
        EXPECT_GT(expected.size(), 0);
        // Joined with line breaks so that a failure shows the rows that differ line by line, which
        // is easier to read than two long lists.
        EXPECT_EQ(rowsOf(read->statement(0), c.columns).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    }

    // The year-end comparison per account at the day and a year before, with and without the
    // cut-off and the doctors' fees.
    const QStringList yearEnd{"Company", "AccountKey", "ThisYear", "LastYear", "Change"};
    // All four combinations are run, because the two settings act on different things: one on
    // which lines count by date, the other on which amount of a line is taken.
    for (const int cutOff : {0, 1}) {
        for (const int excludePF : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("year end, cut-off %1, without fees %2").arg(cutOff).arg(excludePF).toStdString());
            auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/YearEndComparativeReport.rpt"));
            r->relocateTables();
            r->setParameters({db::Value(QStringLiteral("CLERK")), db::Value(day), db::Value(cutOff), db::Value(excludePF),
                              db::Value(QStringLiteral("H")), db::Value(QStringLiteral("A"))});
            r->setConnection(&db.connection());
            // Without the fees the hospital part of a line is added up; otherwise the whole signed
            // amount.
            const QString amount = excludePF ? QStringLiteral("HospitalAmount") : QStringLiteral("SignedAmount");
            // The day after 16 March 2025, so that the year before is closed at the end of the
            // same calendar day.
            const QString before = QStringLiteral("'2025-03-17'");
            // Each line is weighed twice, once for each year, and then added up by account. With
            // cut-off 0 the year before takes all lines of the admissions aged by then, even
            // payments made since; with 1 it takes those posted before 17 March 2025. An admission
            // aged 10 January 2025, charged 900 and paid 400 in May 2025, gives 500 last year
            // without the cut-off and 900 with it, and 500 this year in both. An account is kept
            // when either year is not 0.
            const QStringList expected = rowsOf(
                QStringLiteral("Select Company, AccountKey, sum(ThisYear) AS ThisYear, sum(LastYear) AS LastYear, "
                               "sum(ThisYear) - sum(LastYear) AS Change "
                               "From (Select Company, CASE WHEN IsCompany = 1 THEN AccountNum ELSE '' END AS AccountKey, "
                               "CASE WHEN %1 = 0 Or TransDate < %2 THEN %4 ELSE 0 END AS ThisYear, "
                               "CASE WHEN AgingDate < %3 And (%1 = 0 Or TransDate < %3) THEN %4 ELSE 0 END AS LastYear "
                               "From Billing..vwVelkCompanyStatementLines Where AgingDate < %2) L "
                               "Group By Company, AccountKey Having sum(ThisYear) <> 0 Or sum(LastYear) <> 0")
                    .arg(QString::number(cutOff), next, before, amount),
                yearEnd);
            EXPECT_GT(expected.size(), 3);
            EXPECT_EQ(rowsOf(r->statement(0), yearEnd).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
        }
    }
}


// The receivable reports that sum each admission's lines first and take its company, class and
// patient afterwards, against the receivable lines grouped per admission as the reports always
// grouped them: the period's boundaries, the lines posted after its end (the roll-forward and the
// cut-off files leave them out), the personal accounts apart, one company's accounts.
TEST_F(CompanyAdmissionSumsTest, TheReceivableReportsOweWhatTheReceivableLinesOwe)
{
    const QString start = QStringLiteral("01/01/2026"), end = QStringLiteral("03/16/2026");
    const QString from = QStringLiteral("convert(datetime, '01/01/2026', 101)"), next = QStringLiteral("'2026-03-17'");
    // The condition on the discharge is shared by the queries below and by the picks of the lines
    // to be posted late, so what is picked lies inside the period the reports read.
    const QString discharged = QStringLiteral("DcrDate >= %1 And DcrDate < %2").arg(from, next);
    // Limited by the admission date and not by the discharge, so patients still in the house are
    // part of it. A line posted after the end fits none of the three windows and adds nothing:
    // with 700 before January, 300 charged in February and 300 charged on 20 March, the ending
    // takes the first two and leaves the last out.
    const QString rollForward = QStringLiteral(
        "Select BusinessClass, AccountName, IDNum, max(PatientName) AS PatientName, max(DcrDate) AS DcrDate, "
        "sum(CASE WHEN TransDate < %1 THEN SignedAmount ELSE 0 END) AS Beginning, "
        "sum(CASE WHEN TransDate >= %1 And TransDate < %2 THEN HospitalCharge + FeeCharge ELSE 0 END) AS Charges, "
        "sum(CASE WHEN TransDate >= %1 And TransDate < %2 THEN Credit + PHIC ELSE 0 END) AS Credits, "
        "sum(CASE WHEN TransDate < %2 THEN SignedAmount ELSE 0 END) AS Ending "
        "From Billing..vwVelkReceivableLines Where AdmDate < %2 Group By BusinessClass, AccountName, IDNum")
                                    .arg(from, next);
    // An admission whose four figures are all 0 has nothing to print. One with a charge and an
    // equal credit in the period stays, although it ends at 0.
    const QString rollForwardOwing = QStringLiteral("Select * From (%1) A Where Beginning <> 0 Or Charges <> 0 Or Credits <> 0 Or Ending <> 0")
                                         .arg(rollForward);
    // A template: the first marker takes the period and the second an extra condition or nothing.
    // It gives more columns than any one report prints, as rowsOf picks those it needs by name.
    // AccountKey is empty for a personal account while AccountNum keeps what is stored, because
    // some files print the one and some the other. PHIC is also given by Side, H and F, for the
    // file that prints the two parts.
    const QString perAdmission = QStringLiteral(
        "Select BusinessClass, AccountName, CASE WHEN max(Personal) = 1 THEN '' ELSE AccountNum END AS AccountKey, AccountNum, IDNum, "
        "max(Personal) AS Personal, max(HospNum) AS HospNum, max(PatientName) AS PatientName, max(AdmDate) AS AdmDate, "
        "max(DcrDate) AS DcrDate, sum(HospitalCharge) AS HospitalCharges, sum(FeeCharge) AS FeeCharges, sum(Credit) AS Credits, "
        "sum(PHIC) AS PHIC, sum(CASE WHEN Side = 'H' THEN PHIC ELSE 0 END) AS HospitalPHIC, "
        "sum(CASE WHEN Side = 'F' THEN PHIC ELSE 0 END) AS FeePHIC, sum(HospitalAmount) AS HospitalBill, "
        "sum(FeeAmount) AS ProfFee, sum(SignedAmount) AS Balance "
        "From Billing..vwVelkReceivableLines Where %1 %2 Group By BusinessClass, AccountName, AccountNum, IDNum");
    // Without the extra condition, lines posted after the period still count for the admissions
    // discharged in it; the next query is the same with those lines left out.
    const QString all = perAdmission.arg(discharged, QString());
    const QString cutOff = perAdmission.arg(discharged, QStringLiteral("And TransDate < %1").arg(next));
    // The company reports read a split admission by share: under each company that holds part of
    // it, that part (the lines by share); the others read each admission under its own account.
    const auto byShare = [](QString read) {
        // The text is taken by value, so the query passed in stays as it was and can still be used
        // for the files that read each admission under its own account. The two views must have
        // the columns used here in common, as nothing but the view's name is changed.
        return read.replace(QStringLiteral("Billing..vwVelkReceivableLines"), QStringLiteral("Billing..vwVelkReceivableShareLines"));
    };
    // The company with the most discharges in the period, so that the cases narrowed to one
    // company have rows to compare.
    const QString company = text(QStringLiteral("Select top 1 V.AccountNum From Billing..tbVelkMaster V "
                                                "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                                                "Where V.DcrDate >= '2026-01-01' And V.DcrDate < '2026-03-17' "
                                                "Group By V.AccountNum Order By count(*) desc"));
    ASSERT_FALSE(company.isEmpty());
    // Posted after the period: a PHIC benefit on an account that has one in it, and a payment on
    // a personal account that owes; the cut-off files must not see them.
    const QString phic = text(QStringLiteral(
        "Select top 1 LineID From Billing..vwVelkReceivableLines Where PHIC <> 0 And %1 Order By LineID").arg(discharged));
    // The balance is above 3000 so that the late payment of 1500 can make a difference. An account
    // at 3200 would drop to 1700 if the payment counted, and so fall below the 2000 from which the
    // personal accounts file lists; with a larger balance the printed figure would be wrong
    // instead.
    const QString personal = text(QStringLiteral(
        "Select top 1 IDNum From Billing..vwVelkReceivableLines Where Personal = 1 And %1 "
        "Group By IDNum Having sum(SignedAmount) > 3000 Order By IDNum").arg(discharged));
    ASSERT_FALSE(phic.isEmpty());
    ASSERT_FALSE(personal.isEmpty());
    // Copies the whole line and changes the date alone, so the late benefit has the same account,
    // code and amount as one inside the period.
    exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, Amount, DrCr, TransDate) "
                        "Select PatientType, IDNum, RevenueID, Amount, DrCr, '2026-03-20 10:00' From Billing..tbVelkTransactions "
                        "Where LineID = %1").arg(phic));
    // The code is taken from an existing credit line, so the payment is of a kind the database
    // already has.
    exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, Amount, DrCr, TransDate) "
                        "Select top 1 'I', '%1', RevenueID, 1500, 'C', '2026-03-20 10:00' From Billing..tbVelkTransactions "
                        "Where DrCr = 'C'").arg(personal));
    // The columns are those compared, under the names the report's own statement gives them; the
    // expected query has to name its columns alike.
    struct Case {
        QString file;
        std::vector<db::Value> values;
        QStringList columns;
        QString expected;
    };
    // Values that many of the files take, named once to keep the table readable.
    const db::Value s(start), e(end), h(QStringLiteral("H")), a(QStringLiteral("A"));
    // The files named CutOff are checked against the lines up to 16 March and the others by
    // discharge against all lines. The company files read the view by share. The DayKey makes one
    // number of a date, so 16 March 2026 is 20260316. The health care file divides the charges at
    // 30000: 42000 gives 30000 covered and 12000 in excess, and 18000 gives 18000 and 0. The
    // income files count distinct admissions, because their view has several lines for one.
    const std::vector<Case> cases{
        {"AccountReceivableDetailVer2.rpt", {s, e, h, a}, {"AccountName", "IDNum", "PatientName", "DcrDate", "Beginning", "Charges", "Credits", "Ending"},
         byShare(rollForwardOwing)},
        {"AccountReceivableSummaryVer2.rpt", {s, e, h, a}, {"BusinessClass", "AccountName", "Accounts", "Beginning", "Charges", "Credits", "Ending"},
         QStringLiteral("Select BusinessClass, AccountName, count(*) AS Accounts, sum(Beginning) AS Beginning, sum(Charges) AS Charges, "
                        "sum(Credits) AS Credits, sum(Ending) AS Ending From (%1) A Group By BusinessClass, AccountName")
             .arg(byShare(rollForwardOwing))},
        {"AccountReceivableReport.rpt", {s, e, h, a, db::Value(QString())}, {"Name", "Accounts", "Charges", "Fees", "Credits", "PHIC", "Balance"},
         QStringLiteral("Select AccountName AS Name, count(*) AS Accounts, sum(HospitalCharges) AS Charges, sum(FeeCharges) AS Fees, "
                        "sum(Credits) AS Credits, sum(PHIC) AS PHIC, sum(Balance) AS Balance From (%1) A Where Balance <> 0 "
                        "Group By AccountName")
             .arg(byShare(all))},
        {"AccountsReceivableByClassification.rpt", {s, e, a}, {"BusinessClass", "AccountName", "AccountNum", "Accounts", "HospitalBill", "ProfFee", "Balance"},
         QStringLiteral("Select BusinessClass, AccountName, AccountKey AS AccountNum, count(*) AS Accounts, sum(HospitalBill) AS HospitalBill, "
                        "sum(ProfFee) AS ProfFee, sum(Balance) AS Balance From (%1) A Where Balance <> 0 "
                        "Group By BusinessClass, AccountName, AccountKey")
             .arg(byShare(all))},
        {"ReceivableDischargesSummaryrpt_CutOff.rpt", {s, e, db::Value(QStringLiteral("CLERK")), db::Value(QStringLiteral("OFFICER"))},
         {"DayKey", "Accounts", "HospitalBill", "ProfFee", "Credits", "PHIC", "Balance"},
         QStringLiteral("Select year(DcrDate) * 10000 + month(DcrDate) * 100 + day(DcrDate) AS DayKey, count(*) AS Accounts, "
                        "sum(HospitalCharges) AS HospitalBill, sum(FeeCharges) AS ProfFee, sum(Credits) AS Credits, sum(PHIC) AS PHIC, "
                        "sum(Balance) AS Balance From (%1) A Group By year(DcrDate) * 10000 + month(DcrDate) * 100 + day(DcrDate)")
             .arg(cutOff)},
        {"MedicareBalances_CutOff.rpt", {s, e, a}, {"IDNum", "PatientName", "AccountName", "DcrDate", "HospitalPHIC", "FeePHIC", "PHIC", "Balance"},
         QStringLiteral("Select * From (%1) A Where PHIC <> 0").arg(cutOff)},
        {"MonthlyPersonalAccounts5TUp_CutOff.rpt", {s, e, a, db::Value(db::Currency::fromWhole(2000))},
         {"IDNum", "HospNum", "PatientName", "DcrDate", "HospitalBill", "ProfFee", "Balance"},
         QStringLiteral("Select * From (%1) A Where Personal = 1 And Balance >= 2000 And Balance > 0").arg(cutOff)},
        {"HealthCare.rpt", {s, e, db::Value(QString()), db::Value(QString()), db::Value(30000.0)},
         {"AccountName", "AccountNum", "IDNum", "PatientName", "AdmDate", "DcrDate", "HospitalBill", "Fees", "Charged", "Covered", "Excess"},
         QStringLiteral("Select AccountName, AccountNum, IDNum, PatientName, AdmDate, DcrDate, HospitalCharges AS HospitalBill, "
                        "FeeCharges AS Fees, HospitalCharges + FeeCharges AS Charged, "
                        "CASE WHEN HospitalCharges + FeeCharges > 30000 THEN 30000 ELSE HospitalCharges + FeeCharges END AS Covered, "
                        "CASE WHEN HospitalCharges + FeeCharges > 30000 THEN HospitalCharges + FeeCharges - 30000 ELSE 0 END AS Excess "
                        "From (%1) A Where Personal = 0")
             .arg(all)},
        {"HealthCare.rpt", {s, e, db::Value(company), db::Value(QStringLiteral("X")), db::Value(30000.0)},
         {"AccountNum", "IDNum", "HospitalBill", "Fees"},
         QStringLiteral("Select AccountNum, IDNum, HospitalCharges AS HospitalBill, FeeCharges AS Fees From (%1) A "
                        "Where Personal = 0 And AccountNum = '%2'")
             .arg(all, company)},
        // The companies' accounts no live transmittal has sent: the lines by share of a company's
        // admission without a transmittal that is not cancelled stamping it for that company.
        {"UnTransmittedAccountsDetailed.rpt", {s, e, db::Value(QString()), h, a, db::Value(QStringLiteral("X")), db::Value(QStringLiteral("U"))},
         {"BusinessClass", "AccountName", "AccountNum", "IDNum", "PatientName", "DcrDate", "Hospital", "Fees", "Balance"},
         QStringLiteral("Select BusinessClass, AccountName, AccountNum, IDNum, PatientName, DcrDate, HospitalBill AS Hospital, ProfFee AS Fees, "
                        "Balance From (%1) A Where Personal = 0 And Balance <> 0 "
                        "And Not Exists (Select 1 From Billing..tbVelkInvoiceDetail D Join Billing..tbVelkInvoiceMaster H "
                        "On H.InvoiceNumber = D.InvoiceNum And H.PatientType = D.PatientType "
                        "Where D.IDNum = A.IDNum And D.AccountNum = A.AccountNum And isnull(H.Status, '') <> 'C')")
             .arg(byShare(all))},
        {"UnTransmittedAccountsSummary.rpt", {s, e, db::Value(company), h, a, db::Value(QStringLiteral("X")), db::Value(QStringLiteral("U"))},
         {"BusinessClass", "AccountName", "AccountNum", "Accounts", "Hospital", "Fees", "Balance"},
         QStringLiteral("Select BusinessClass, AccountName, AccountNum, count(*) AS Accounts, sum(HospitalBill) AS Hospital, "
                        "sum(ProfFee) AS Fees, sum(Balance) AS Balance From (%1) A Where Personal = 0 And Balance <> 0 "
                        "And AccountNum = '%2' "
                        "And Not Exists (Select 1 From Billing..tbVelkInvoiceDetail D Join Billing..tbVelkInvoiceMaster H "
                        "On H.InvoiceNumber = D.InvoiceNum And H.PatientType = D.PatientType "
                        "Where D.IDNum = A.IDNum And D.AccountNum = A.AccountNum And isnull(H.Status, '') <> 'C') "
                        "Group By BusinessClass, AccountName, AccountNum")
             .arg(byShare(all), company)},
        // The income summaries name the companies' admissions to read their lines by admission:
        // the same sums of the income lines of the period per company.
        {"IncomeAll_patient_Summary.rpt", {s, e, db::Value(QString())}, {"BusinessClass", "Company", "AccountNum", "InPatient", "OutPatient", "Income"},
         QStringLiteral("Select BusinessClass, Company, AccountNum, sum(CASE WHEN PatientType = 'I' THEN Income ELSE 0 END) AS InPatient, "
                        "sum(CASE WHEN PatientType = 'O' THEN Income ELSE 0 END) AS OutPatient, sum(Income) AS Income "
                        "From Billing..vwVelkCompanyIncomeLines Where TransDate >= %1 And TransDate < %2 "
                        "Group By BusinessClass, Company, AccountNum")
             .arg(from, next)},
        {"IncomeAll_patient_Summary_IO.rpt", {s, e, db::Value(company)}, {"PatientType", "Company", "AccountNum", "Accounts", "Income"},
         QStringLiteral("Select PatientType, Company, AccountNum, count(DISTINCT IDNum) AS Accounts, sum(Income) AS Income "
                        "From Billing..vwVelkCompanyIncomeLines Where TransDate >= %1 And TransDate < %2 And AccountNum = '%3' "
                        "Group By PatientType, Company, AccountNum")
             .arg(from, next, company)},
        // The companies' income files of one patient type name the companies' admissions too:
        // an account per company (detailed) or a company per class, the lines of the last day in.
        {"IncomeAll_Inpatient.rpt", {s, e}, {"Company", "AccountNum", "IDNum", "PatientName", "AdmDate", "DcrDate", "Hospital", "Fees", "Income"},
         QStringLiteral("Select Company, AccountNum, IDNum, PatientName, max(AdmDate) AS AdmDate, max(DcrDate) AS DcrDate, "
                        "sum(HospitalCharge) AS Hospital, sum(FeeCharge) AS Fees, sum(Income) AS Income "
                        "From Billing..vwVelkCompanyIncomeLines Where PatientType = 'I' And TransDate >= %1 And TransDate < %2 "
                        "Group By Company, AccountNum, IDNum, PatientName")
             .arg(from, next)},
        {"IncomeAll_Inpatient_Summary.rpt", {s, e}, {"BusinessClass", "Company", "AccountNum", "Accounts", "Hospital", "Fees", "Income"},
         QStringLiteral("Select BusinessClass, Company, AccountNum, count(DISTINCT IDNum) AS Accounts, sum(HospitalCharge) AS Hospital, "
                        "sum(FeeCharge) AS Fees, sum(Income) AS Income From Billing..vwVelkCompanyIncomeLines "
                        "Where PatientType = 'I' And TransDate >= %1 And TransDate < %2 Group By BusinessClass, Company, AccountNum")
             .arg(from, next)},
        {"IncomeAll_Outpatient_Summary.rpt", {s, e}, {"BusinessClass", "Company", "AccountNum", "Accounts", "Hospital", "Fees", "Income"},
         QStringLiteral("Select BusinessClass, Company, AccountNum, count(DISTINCT IDNum) AS Accounts, sum(HospitalCharge) AS Hospital, "
                        "sum(FeeCharge) AS Fees, sum(Income) AS Income From Billing..vwVelkCompanyIncomeLines "
                        "Where PatientType = 'O' And TransDate >= %1 And TransDate < %2 Group By BusinessClass, Company, AccountNum")
             .arg(from, next)},
    };
    // An in-patient's and an out-patient's charge of a company's account on the period's last day.
    for (const char* type : {"I", "O"})
        exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, Amount, DrCr, TransDate) "
                            "Select top 1 '%1', V.IDNum, 'LB', 432.10, 'D', '2026-03-16 18:45' From Billing..tbVelkMaster V "
                            "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum Order By V.IDNum")
                 .arg(QLatin1String(type)));
    // The cases hold query texts and not results, so the expected rows are read here, after the
    // charges of 432.10 were posted. Those charges of 16 March at 18:45 test the last day of the
    // income files: a report that stopped at that day's midnight would miss them.
    for (const Case& c : cases) {
        SCOPED_TRACE((c.file + QLatin1Char(' ') + (c.values.size() > 2 ? c.values[2].toString() : QString())).toStdString());
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + c.file);
        r->relocateTables();
        r->setParameters(c.values);
        r->setConnection(&db.connection());
        const QStringList expected = rowsOf(c.expected, c.columns);
        EXPECT_GT(expected.size(), 0);
        // Read after the expected rows on the same data; nothing is written in this loop, so the
        // order of the cases has no effect.
        EXPECT_EQ(rowsOf(r->statement(0), c.columns).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    }
}


// The individual accounts of an amount and up, at the end of the period, pick the admissions no
// company pays before their lines are summed: an admission charged to no account at all, to an
// empty one or to a code no company has is an individual's; one charged to a company's code as
// typed in small letters is still that company's. Each against the receivable lines grouped per
// admission, as the file always read them.
TEST_F(CompanyAdmissionSumsTest, TheIndividualAccountsOfAnAmountAndUpAreTheAdmissionsOfNoCompany)
{
    // Written for a query that names the admissions V, as the pick of the company's admission
    // does.
    const QString period = QStringLiteral("V.DcrDate >= '2026-01-01' And V.DcrDate < '2026-03-17'");
    // Personal admissions that owe more than 3000 at the end of the period. That is well above the
    // 2000 asked of the report, so they are sure to be listed as long as they are still taken for
    // personal ones.
    const QString owing = QStringLiteral(
        "Select top 4 IDNum From Billing..vwVelkReceivableLines Where Personal = 1 And DcrDate >= '2026-01-01' "
        "And DcrDate < '2026-03-17' And TransDate < '2026-03-17' Group By IDNum Having sum(SignedAmount) > 3000 Order By IDNum");
    const db::Recordset personal = db.server().execute(owing).front();
    // The rows are read by position below, so a shorter list has to stop the test here. The first
    // three have their account changed and the fourth keeps its own.
    ASSERT_EQ(personal.rows().size(), 4u);
    // An admission of a company discharged in the period. The split one is left out twice, by its
    // id and by the multiple company table, because its lines would be spread over three accounts
    // and blur the check.
    const QString company = text(QStringLiteral(
        "Select top 1 V.IDNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
        "Where %1 And V.IDNum <> '%2' And V.IDNum Not In (Select IDNum From Billing..tbVelkMultipleCompanyMaster) Order By V.IDNum")
                                    .arg(period, split));
    ASSERT_FALSE(company.isEmpty());
    // The accountNum is a piece of SQL and not a value: NULL, an empty text in quotes, a code in
    // quotes, or a function of the column itself. This is why the update below puts it in without
    // adding quotes.
    struct Account {
        QString idNum, accountNum;
    };
    const std::vector<Account> accounts{
        {personal.rows()[0][0].toString(), QStringLiteral("NULL")},
        {personal.rows()[1][0].toString(), QStringLiteral("''")},
        {personal.rows()[2][0].toString(), QStringLiteral("'NO-SUCH'")},
        {company, QStringLiteral("lower(AccountNum)")},
    };
    for (const Account& a : accounts)
        exec(QStringLiteral("Update Billing..tbVelkMaster Set AccountNum = %1 Where IDNum = '%2'").arg(a.accountNum, a.idNum));
    // The company's admission owes enough to be printed, were it an individual's.
    exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, Amount, DrCr, TransDate) "
                        "Select top 1 'I', '%1', RevenueID, 90000, 'D', '2026-01-05 08:00' From Billing..tbVelkTransactions "
                        "Where DrCr = 'D'").arg(company));

    const QStringList columns{"IDNum", "HospNum", "PatientName", "DcrDate", "HospitalBill", "ProfFee", "Balance"};
    // Grouped by admission alone, with Personal read from the lines after they are joined to their
    // account. The report picks its admissions before adding up, and the two ways must agree on
    // who is an individual. The expected rows are read after the accounts were changed, so they
    // show what the view makes of a null, an empty and an unknown account.
    const QStringList expected = rowsOf(QStringLiteral(
        "Select IDNum, max(HospNum) AS HospNum, max(PatientName) AS PatientName, max(DcrDate) AS DcrDate, "
        "sum(HospitalAmount) AS HospitalBill, sum(FeeAmount) AS ProfFee, sum(SignedAmount) AS Balance "
        "From Billing..vwVelkReceivableLines Where DcrDate >= '2026-01-01' And DcrDate < '2026-03-17' And TransDate < '2026-03-17' "
        "Group By IDNum Having max(Personal) = 1 And sum(SignedAmount) >= 2000 And sum(SignedAmount) > 0"), columns);
    // Checks the expected rows themselves, so that the comparison below cannot pass with all of
    // the changed admissions missing on both sides. IDNum is the first column, so a space follows
    // its value in the joined text; looking for that space keeps an id from matching a longer one
    // that begins the same way.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(expected.join(u'\n').contains(QStringLiteral("IDNum=") + accounts[i].idNum + QLatin1Char(' '))) << accounts[i].accountNum.toStdString();
    // With the 90000 charged to it the company's admission would pass the limit of 2000 by far, so
    // its absence can be put down to the account and not to a small balance.
    EXPECT_FALSE(expected.join(u'\n').contains(QStringLiteral("IDNum=") + company + QLatin1Char(' ')));

    auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/MonthlyPersonalAccounts5TUp_CutOff.rpt"));
    r->relocateTables();
    // The last value is the lowest balance listed, the same 2000 as in the expected query; the two
    // have to be changed together.
    r->setParameters({db::Value(QStringLiteral("01/01/2026")), db::Value(QStringLiteral("03/16/2026")), db::Value(QStringLiteral("A")),
                      db::Value(db::Currency::fromWhole(2000))});
    r->setConnection(&db.connection());
    EXPECT_EQ(rowsOf(r->statement(0), columns).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

} // namespace
