// The detailed fringe benefits read only the employees' admissions, through their lines' index:
// a moment's lines of one admission must still print in the order they were posted (the order
// the period's lines had when read by their date), the period's last evening must be in, and no
// other account's charge may creep under an employee.
#include "../../app/report_fixture.h"
#include "platform/report/report.h"

namespace {

class StaffBenefitLinesTest : public testsupport::DbTest {
protected:
    QString text(const QString& sql) { return db.scalar(sql).toString().trimmed(); }
    void exec(const QString& sql) { db.connection().execute(sql); }
    void charge(const QString& idnum, const char* revenue, const char* amount, const char* when)
    {
        exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, Amount, DrCr, TransDate) "
                            "Values ('I', '%1', '%2', %3, 'D', '%4')")
                 .arg(idnum, QLatin1String(revenue), QLatin1String(amount), QLatin1String(when)));
    }
};

TEST_F(StaffBenefitLinesTest, AMomentsLinesPrintAsPostedAndOnlyTheEmployeesAdmissionsAreRead)
{
    const QString employee = text(QStringLiteral("Select top 1 V.IDNum From Billing..tbVelkMaster V "
                                                 "Join Billing..vwVelkEmployeeAccounts E On E.AccountNum = V.AccountNum Order By V.IDNum"));
    const QString other = text(QStringLiteral("Select top 1 V.IDNum From Billing..tbVelkMaster V Where Not Exists "
                                              "(Select 1 From Billing..vwVelkEmployeeAccounts E Where E.AccountNum = V.AccountNum) "
                                              "Order By V.IDNum"));
    ASSERT_FALSE(employee.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    // Posted at one moment with their codes in the reverse of the order they were posted in.
    charge(employee, "XR", "300.00", "2031-05-10 10:00");
    charge(employee, "LB", "200.00", "2031-05-10 10:00");
    charge(employee, "CS", "100.00", "2031-05-10 10:00");
    charge(employee, "PH", "50.00", "2031-05-31 23:15");
    charge(employee, "PH", "70.00", "2031-06-01 00:00");
    charge(other, "LB", "999.00", "2031-05-10 10:00");

    auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/FringeBenefitDetails.rpt"));
    r->relocateTables();
    r->setParameters({db::Value(QStringLiteral("05/01/2031")), db::Value(QStringLiteral("05/31/2031")), db::Value(QStringLiteral("H")),
                      db::Value(QStringLiteral("A"))});
    r->setConnection(&db.connection());
    const db::Recordset rs = db.connection().open(r->statement(0));
    QStringList printed;
    for (const auto& row : rs.rows())
        printed << row[static_cast<size_t>(rs.fieldIndex(QStringLiteral("IDNum")))].text().trimmed() + QLatin1Char(' ') +
                       row[static_cast<size_t>(rs.fieldIndex(QStringLiteral("RevenueID")))].text().trimmed() + QLatin1Char(' ') +
                       row[static_cast<size_t>(rs.fieldIndex(QStringLiteral("Charges")))].toCurrency().plain();
    const QString e = employee + QLatin1Char(' ');
    EXPECT_EQ(printed.join(u'\n').toStdString(),
              QStringList({e + QStringLiteral("XR 300"), e + QStringLiteral("LB 200"), e + QStringLiteral("CS 100"), e + QStringLiteral("PH 50")})
                  .join(u'\n')
                  .toStdString());
}

} // namespace
