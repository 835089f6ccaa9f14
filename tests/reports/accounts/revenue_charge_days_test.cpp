// The daily revenue charges read a period's lines: a discount counts on the day of its code's last
// charge to the account, found from the charge lines of that day rather than from a grouping of
// every discount. What that reading could get wrong: a discount counted once per charge of the
// last day (two charges at the same minute), on an earlier charge's day, with the patient type of
// one charge instead of any, or a discount listed without a charge of its code.
#include "support/db_fixture.h"
#include "support/qt_print.h"
#include <gtest/gtest.h>

namespace {

class RevenueChargeDaysTest : public testsupport::DbTest {
protected:
    RevenueChargeDaysTest() : DbTest(testsupport::DemoDatabase::Data::SchemaOnly)
    {
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('Q1', 'QUALITY LAB', 'D', 1)");
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('Q2', 'QUICK SCAN', 'D', 1)");
        exec("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) Values ('H81', 'ABAD', 'ANA', 'B')");
        exec("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) Values ('H82', 'BACA', 'BEN', 'C')");
        exec("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AccountNum) Values ('801', 'H81', 'H81')");
        exec("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AccountNum) Values ('802', 'H82', 'H82')");
        // 801's Q1: charged on the 1st, then twice in the same minute of the 3rd (an out-patient
        // charge among them), corrected on the 4th. 801's Q2 on the 2nd; 802's Q2 at the last
        // second of the 5th.
        line("I", "801", "Q1", "D", "100", "2026-03-01 09:00:00");
        line("O", "801", "Q1", "D", "200", "2026-03-03 10:00:00");
        line("I", "801", "Q1", "D", "50", "2026-03-03 10:00:00");
        line("I", "801", "Q1", "C", "20", "2026-03-04 08:00:00");
        line("I", "801", "Q2", "D", "300", "2026-03-02 11:00:00");
        line("I", "802", "Q2", "D", "400", "2026-03-05 23:59:59");
        // Two items of 801's Q1 discounted; a nil discount on 801's Q2; 802's Q2; and 802's Q1,
        // which was never charged.
        discount("801", "Q1", "30");
        discount("801", "Q1", "5");
        discount("801", "Q2", "0");
        discount("802", "Q2", "40");
        discount("802", "Q1", "7");
    }
    void exec(const char* sql) { db.connection().execute(QString::fromLatin1(sql)); }
    void line(const char* type, const char* id, const char* code, const char* side, const char* amount, const char* at)
    {
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, DrCr, Amount, TransDate) "
                                               "Values ('%1', '%2', '%3', '%4', %5, '%6')")
                                    .arg(QLatin1String(type), QLatin1String(id), QLatin1String(code), QLatin1String(side),
                                         QLatin1String(amount), QLatin1String(at)));
    }
    void discount(const char* id, const char* code, const char* amount)
    {
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkDiscountedItems (IDNum, RevenueID, ItemID, Gross, Discount) "
                                               "Values ('%1', '%2', '', 0, %3)")
                                    .arg(QLatin1String(id), QLatin1String(code), QLatin1String(amount)));
    }
    // "day code account type amount" of the discount lines the reports read for the period and
    // patient type, as they read them.
    QStringList discounts(const char* from, const char* to, const char* type, const QString& view)
    {
        QStringList out;
        db::Recordset rs = db.connection().open(
            QStringLiteral("SELECT convert(varchar(10), TransDate, 120) AS DayKey, RevenueID, IDNum, PatientType, Discount FROM %4 "
                           "WHERE TransDate >= convert(datetime, '%1', 101) AND TransDate < dateadd(day, 1, convert(datetime, '%2', 101)) "
                           "AND ('%3' = 'A' OR PatientType = '%3') AND Discount <> 0 "
                           "ORDER BY DayKey, RevenueID, IDNum, Discount")
                .arg(QLatin1String(from), QLatin1String(to), QLatin1String(type), view));
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rs["DayKey"].toString(), rs["RevenueID"].toString(), rs["IDNum"].toString(), rs["PatientType"].toString(),
                            rs["Discount"].toString());
        return out;
    }
};

TEST_F(RevenueChargeDaysTest, ADiscountCountsOnceOnTheDayOfItsCodesLastCharge)
{
    struct Case {
        const char* from;
        const char* to;
        const char* type;
        QStringList want;
    };
    const QStringList q1 = {"2026-03-03 Q1 801 O 5", "2026-03-03 Q1 801 O 30"};
    const QString q2 = QStringLiteral("2026-03-05 Q2 802 I 40");
    const Case cases[] = {
        {"03/01/2026", "03/31/2026", "A", q1 + QStringList{q2}},
        // Before the last charge's day: the earlier charges do not carry the discount.
        {"03/01/2026", "03/02/2026", "A", {}},
        {"03/03/2026", "03/03/2026", "A", q1},
        {"03/04/2026", "03/05/2026", "A", {q2}},
        // The last second of the period's last day counts.
        {"03/05/2026", "03/05/2026", "A", {q2}},
        {"03/06/2026", "03/31/2026", "A", {}},
        // Any out-patient charge of the code makes its discount an out-patient's.
        {"03/01/2026", "03/31/2026", "O", q1},
        {"03/01/2026", "03/31/2026", "I", {q2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to + " " + c.type);
        EXPECT_EQ(discounts(c.from, c.to, c.type, QStringLiteral("Billing..vwVelkRevenueChargeLines")), c.want);
        // The summaries read the same figures without the patient.
        EXPECT_EQ(discounts(c.from, c.to, c.type, QStringLiteral("Billing..vwVelkRevenueChargeFigures")), c.want);
    }
}

// The net of the period is the charges less the corrections and the discounts, whichever day
// the discount falls on; the lines carry the patient's name and the document, the discounts the
// word DISCOUNT for theirs.
TEST_F(RevenueChargeDaysTest, TheLinesAddUpAndNameThePatientAndTheDocument)
{
    line("I", "802", "Q2", "D", "60", "2026-03-05 08:00:00");
    db.connection().execute(QStringLiteral("Update Billing..tbVelkTransactions Set RefNum = 'SLIP9' Where IDNum = '802' And Amount = 60"));
    db::Recordset rs = db.connection().open(QStringLiteral(
        "SELECT IDNum, min(PatientName) AS PatientName, sum(Gross) AS Gross, sum(Corrections) AS Corrections, sum(Discount) AS Discount, "
        "sum(Net) AS Net, count(*) AS Lines, max(Document) AS LastDocument, min(Document) AS FirstDocument "
        "FROM Billing..vwVelkRevenueChargeLines GROUP BY IDNum ORDER BY IDNum"));
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 [%8] [%9]")
                   .arg(rs["IDNum"].toString(), rs["PatientName"].toString(), rs["Gross"].toString(), rs["Corrections"].toString(),
                        rs["Discount"].toString(), rs["Net"].toString(), rs["Lines"].toString(), rs["LastDocument"].toString(),
                        rs["FirstDocument"].toString());
    EXPECT_EQ(got, (QStringList{"801 ABAD, ANA B 650 20 35 595 7 [DISCOUNT] []", "802 BACA, BEN C 460 0 40 420 3 [SLIP9] []"}));
}

} // namespace
