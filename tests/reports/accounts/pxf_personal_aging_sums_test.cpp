// PXF's detailed personal agings sum each admission's lines once, beside the split accounts'
// shares, before taking the patient, company and age: each account must stay what the company
// statement lines add up to for it, under the patient group its lines give it (an out-patient's
// when any of its lines is), for every side, with and without the doctors' fees.
#include "../../app/report_fixture.h"
#include "platform/report/report.h"
#include "support/report_pages.h"
#include <QRegularExpression>
#include <string_view>

namespace {

using PxfPersonalAgingSums = reporttest::ReportOutputTest;

using testsupport::recordsetRows;

// Three admissions are split first, then each of the twelve combinations of side, fees and period
// is run twice: once as a query over the statement lines and once as the report file's own
// statement. The rows must agree in content and in order.
TEST_F(PxfPersonalAgingSums, EachPersonalAccountOwesWhatItsStatementLinesAddUpToUnderItsPatientGroup)
{
    // Without lines of both kinds, one of the two patient groups would be missing from the
    // comparison and its rule would go untested.
    ASSERT_GT(db.count("Billing..vwVelkCompanyStatementLines", "IsCompany = 0 AND PatientType = 'O'"), 0) << "an out-patient's line";
    ASSERT_GT(db.count("Billing..vwVelkCompanyStatementLines", "IsCompany = 0 AND PatientType = 'I'"), 0) << "an in-patient's line";
    // A company's admission split with the patient's own account: the patient's share is a
    // personal account's balance although the admission's account is a company's.
    const QString split = db.scalar(QStringLiteral(
        "Select min(V.IDNum) From Billing..tbVelkMaster V Where V.DcrDate Is Not Null "
        "And Exists (Select 1 From Build_File..tbCoCompany C Where C.AccountNum = V.AccountNum) "
        "And Not Exists (Select 1 From Billing..tbVelkMultipleCompanyMaster S Where S.IDNum = V.IDNum) "
        "And Exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = V.IDNum)")).text().trimmed();
    // The insert below selects by this number; without an admission to split it would add nothing.
    ASSERT_FALSE(split.isEmpty());
    // The patient's own HospNum goes in as Account1, which gives the patient a share of a
    // company's admission: 123.45 of the hospital's bill and 10 of the fees.
    db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkMultipleCompanyMaster (IDNum, Account1, HospBill1, ProfFee1) "
                                           "Select IDNum, HospNum, 123.45, 10 From Billing..tbVelkMaster Where IDNum = '%1'").arg(split));
    // Shows that the split has reached the view as a personal line; otherwise the comparison below
    // would not cover it.
    ASSERT_GT(db.count("Billing..vwVelkCompanyStatementLines", QStringLiteral("IsCompany = 0 AND IDNum = '%1'").arg(split)), 0);
    // Two more such splits: one discharged in the afternoon of the short period's last day, one
    // still in the house (no discharge: no aging ages it).
    const QStringList agedSplits = [&] {
        // Built by a lambda called on the spot, so the list can stay const. Numbers above the
        // first split's, in order, give the same two admissions for the same data. Their discharge
        // dates don't matter here, as both are overwritten below.
        QStringList ids;
        const db::Recordset rs = db.connection().open(QStringLiteral(
            "Select top 2 V.IDNum From Billing..tbVelkMaster V Where V.IDNum > '%1' "
            "And Exists (Select 1 From Build_File..tbCoCompany C Where C.AccountNum = V.AccountNum) "
            "And Not Exists (Select 1 From Billing..tbVelkMultipleCompanyMaster S Where S.IDNum = V.IDNum) "
            "And Exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = V.IDNum) Order By V.IDNum").arg(split));
        for (const auto& row : rs.rows())
            ids << row[0].text().trimmed();
        return ids;
    }();
    ASSERT_EQ(agedSplits.size(), 2);
    // A period ending "up to 03/16/2026" read as midnight would lose this account; ending before
    // the start of 03/17 keeps it.
    db.connection().execute(QStringLiteral("Update Billing..tbVelkMaster Set DcrDate = '2026-03-16 15:30' Where IDNum = '%1'").arg(agedSplits[0]));
    // The admission date lies inside the short period on purpose: an aging that fell back on it
    // for want of a discharge would show this account and fail.
    db.connection().execute(QStringLiteral("Update Billing..tbVelkMaster Set DcrDate = NULL, AdmDate = '2026-02-10 09:00' Where IDNum = '%1'")
                                .arg(agedSplits[1]));
    // Both get the same share, 5000 and 10, so what sets them apart in the short period is the
    // discharge. The last check of the loop relies on the first of them being in debit.
    for (const QString& id : agedSplits)
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkMultipleCompanyMaster (IDNum, Account1, HospBill1, ProfFee1) "
                                               "Select IDNum, HospNum, 5000, 10 From Billing..tbVelkMaster Where IDNum = '%1'").arg(id));
    struct Side {
        const char* file;
        const char* having;
    };
    // The plain file takes debits and credits alike but leaves out accounts that come to exactly
    // zero.
    const Side sides[] = {{"", "<> 0"}, {"debitonly", "> 0"}, {"creditonly", "< 0"}};
    for (const Side& side : sides)
        for (const bool pf : {false, true})
            for (const auto& [start, end] : {std::pair{QStringLiteral("01/01/1990"), QStringLiteral("12/31/2030")},
                                             std::pair{QStringLiteral("01/01/2026"), QStringLiteral("03/16/2026")}}) {
                // The side "debitonly" with fees gives agingpersonaldebitonlyWithPF_PXF.rpt; the
                // plain side without fees gives agingpersonal_PXF.rpt.
                const QString file = QStringLiteral("agingpersonal%1%2_PXF.rpt").arg(QLatin1String(side.file),
                                                                                     pf ? QStringLiteral("WithPF") : QString());
                SCOPED_TRACE((file + QLatin1Char(' ') + start + QLatin1Char('-') + end).toStdString());
                // This sets the balance shown, not which accounts appear: the HAVING below adds
                // the fees either way. An account with 100 of hospital charges and -100 of fees is
                // settled and left out, even of the file without fees.
                const QString balance = pf ? QStringLiteral("sum(HospitalAmount + FeeAmount)") : QStringLiteral("sum(HospitalAmount)");
                // One row comes out per admission and account, so a split admission can give
                // several. The patient group is a max over texts: 'OUT-PATIENTS' sorts after
                // 'IN-PATIENTS', so a single out-patient's line decides it. Transactions have an
                // upper bound alone, as older lines still count towards the balance, while the
                // discharge must lie inside the period. A missing discharge meets neither date
                // comparison and drops out.
                const db::Recordset expected = db.connection().open(
                    QStringLiteral(
                        "SELECT A.IDNum, A.HospNum, A.PatientName, A.AccountNum, A.Company, A.BusinessClass, A.PatientGroup, "
                        "A.AgingDate, A.Hospital, A.Fee, A.Balance, "
                        "Billing.dbo.fnVelkAgingBucket(A.AgingDate, convert(datetime, '%2', 101)) "
                        "FROM (SELECT IDNum, max(HospNum) AS HospNum, max(PatientName) AS PatientName, AccountNum, "
                        "             max(Company) AS Company, max(isnull(Class, '')) AS BusinessClass, "
                        "             max(CASE WHEN PatientType = 'O' THEN 'OUT-PATIENTS' ELSE 'IN-PATIENTS' END) AS PatientGroup, "
                        "             max(DcrDate) AS AgingDate, sum(HospitalAmount) AS Hospital, sum(FeeAmount) AS Fee, %3 AS Balance "
                        "      FROM Billing..vwVelkCompanyStatementLines "
                        "      WHERE TransDate < dateadd(day, 1, convert(datetime, '%2', 101)) "
                        "        AND DcrDate >= convert(datetime, '%1', 101) AND DcrDate < dateadd(day, 1, convert(datetime, '%2', 101)) "
                        "        AND IsCompany = 0 "
                        // Owing, in credit or settled by the whole balance, whichever side the file prints.
                        "      GROUP BY IDNum, AccountNum HAVING sum(HospitalAmount + FeeAmount) %4) A "
                        "ORDER BY A.PatientGroup, A.PatientName, A.IDNum")
                        .arg(start, end, balance, QLatin1String(side.having)));
                auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/PXF/") + file);
                r->relocateTables();
                r->setParameters({db::Value(QString()), db::Value(start), db::Value(end), db::Value(QStringLiteral("2"))});
                r->setConnection(&db.connection());
                // The report's statement is run directly, so rows are compared before any page
                // layout, grouping or rounding in print.
                const db::Recordset printed = db.connection().open(r->statement(0));
                // The file's five buckets against the bucket number of each account.
                QStringList got;
                // Cells 0 to 10 match the first eleven columns of the expected query; cells 11 to
                // 15 are the five buckets.
                for (const QString& row : recordsetRows(printed)) {
                    const QStringList cells = row.split(QLatin1Char('|'));
                    int bucket = 0;
                    // An amount of 250.00 in cell 13 gives bucket 3; a row with all five at 0.00
                    // keeps 0.
                    for (int b = 1; b <= 5; ++b)
                        if (cells.value(10 + b) != QLatin1String("0.00"))
                            bucket = b;
                    // The expected bucket number is written with two decimals like the amounts, so
                    // bucket 3 has to read "3.00" to match.
                    got << QStringList(cells.mid(0, 11)).join(QLatin1Char('|')) + QStringLiteral("|%1.00").arg(bucket);
                }
                const QStringList want = recordsetRows(expected);
                // Two empty lists would compare equal and prove nothing. The widest period on the
                // plain side must therefore have accounts; a short period or a single side may
                // have none.
                if (!*side.file && start.startsWith(QLatin1String("01/01/1990"))) {
                    ASSERT_FALSE(want.isEmpty());
                }
                EXPECT_EQ(got, want);
                // The string_view makes this a comparison of texts; two plain char pointers would
                // be compared by address. The credit side is passed over because the split
                // discharged on 03/16 is in debit.
                if (side.file != std::string_view("creditonly") && !start.startsWith(QLatin1String("01/01/1990"))) {
                    // The lists could agree because both statements went wrong in the same way, so
                    // the two splits are also counted: one row for the discharged one, none for
                    // the one still in the house. The pattern is tied to the row's start and the
                    // first bar, so that 123 does not also find 1234.
                    for (const QString& id : agedSplits)
                        EXPECT_EQ(got.filter(QRegularExpression(QStringLiteral("^%1\\|").arg(id))).size(), id == agedSplits[0] ? 1 : 0)
                            << id.toStdString();
                }
            }
}

} // namespace
