// The imaging commission's procedures on the embedded server, called as the run calls them: what
// a tag takes, whose work rows it reads, and the refusals that keep a run from using a number
// twice.
#include "platform/db/error.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>
#include "support/qt_print.h"

namespace {

class CommissionProcsTest : public testsupport::DbTest {
protected:
    CommissionProcsTest()
    {
        const QString hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
        for (const char* id : {"9200001", "9200002"}) {
            run(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, AccountNum) values ('%1', '%2', "
                               "'2031-05-01', '%2')").arg(QLatin1String(id), hospNum));
            run(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, Quantity, Amount, DrCr, "
                               "TransDate) values ('I', '%1', '%2', 'CT', 1, 1000, 'D', '2031-05-10')").arg(QLatin1String(id), hospNum));
        }
        run(QStringLiteral("Update Billing..tbVelkLastCommissionNum Set LastCommissionNum = 41"));
    }
    void run(const QString& sql) { db.server().execute(sql); }
    void call(db::Connection& c, const QString& text) { c.execute(text); }
    int tagged(const char* id)
    {
        return int(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkCommissionTag G Join Billing..tbVelkTransactions T "
                                            "On T.LineID = G.LineID Where T.IDNum = '%1'").arg(QLatin1String(id)))
                       .toLong());
    }
    int offered()
    {
        return db.connection()
            .open(QStringLiteral("Billing..sp_Velk_Commission_Covered_By_Date_Range '05/01/2031', '05/31/2031', 3"))
            .recordCount();
    }
};

TEST_F(CommissionProcsTest, ATagTakesTheCallersWorkRowsOnlyAndIsNeverOfferedAgain)
{
    server::EmbeddedConnection other(db.serverPtr());
    EXPECT_EQ(offered(), 2);
    call(db.connection(), QStringLiteral("Billing..sp_Velk_Delete_tbVelkReceivableDorvan"));
    call(db.connection(), QStringLiteral("Billing..sp_velk_insert_to_tbvelkReceivableDorvan '9200001'"));
    // Another workstation's run has the other admission in its own work rows.
    call(other, QStringLiteral("Billing..sp_velk_insert_to_tbvelkReceivableDorvan '9200002'"));
    call(db.connection(), QStringLiteral("Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission '05/01/2031', '05/31/2031', "
                                         "'0000000042', 3"));
    EXPECT_EQ(tagged("9200001"), 1);
    EXPECT_EQ(tagged("9200002"), 0);
    EXPECT_EQ(offered(), 1);
    // The same number never tags twice.
    EXPECT_THROW(call(other, QStringLiteral("Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission '05/01/2031', "
                                            "'05/31/2031', '0000000042', 3")),
                 db::Error);
    EXPECT_EQ(tagged("9200002"), 0);
}

TEST_F(CommissionProcsTest, RefusalsThatKeepANumberToOneRun)
{
    const char* refused[] = {
        "Billing..sp_Velk_Update_LastCommissionNum '0000000041'",
        "Billing..sp_Velk_Update_LastCommissionNum '0000000043'",
        "Billing..sp_Velk_Update_LastCommissionNum '42'",
        "Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission '05/01/2031', '05/31/2031', '42', 3",
        "Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission '05/01/2031', '05/31/2031', '0000000042', 4",
        "Billing..sp_Velk_Commission_Covered_By_Date_Range '05/01/2031', '05/31/2031', 0",
        "Billing..sp_Velk_Insert_Commission '', '05/01/2031', '05/31/2031', '06/01/2031', '10:00 am','CT'",
        "Billing..sp_Velk_Insert_Commission '0000000042', '05/01/2031', '05/31/2031', '06/01/2031', 'later','CT'",
        "Billing..sp_Velk_Insert_Commission '0000000042', '05/01/2031', '05/31/2031', '06/01/2031', '13:00 pm','CT'",
        "Billing..sp_Velk_Insert_Commission '0000000042', '05/01/2031', '05/31/2031', '06/01/2031', '10:00 am','ZZ'",
        "Billing..sp_Velk_Insert_Commission '0000000042', '05/31/2031', '05/01/2031', '06/01/2031', '10:00 am','CT'",
    };
    for (const char* text : refused)
        EXPECT_THROW(call(db.connection(), QLatin1String(text)), db::Error) << text;
    EXPECT_EQ(db.scalar(QStringLiteral("Select LastCommissionNum From Billing..tbVelkLastCommissionNum")).toLong(), 41);

    call(db.connection(), QStringLiteral("Billing..sp_Velk_Update_LastCommissionNum '0000000042'"));
    EXPECT_EQ(db.scalar(QStringLiteral("Select LastCommissionNum From Billing..tbVelkLastCommissionNum")).toLong(), 42);
    const QString record = QStringLiteral("Billing..sp_Velk_Insert_Commission '0000000042', '05/01/2031', '05/31/2031', "
                                          "'06/01/2031', '10:00 am','ct'");
    call(db.connection(), record);
    EXPECT_THROW(call(db.connection(), record), db::Error);
    const db::Recordset stored =
        db.connection().open(QStringLiteral("Billing..sp_velk_search_commission_information '0000000042'"));
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.field(QStringLiteral("runtime")).text(), QStringLiteral("10:00 am"));
    EXPECT_EQ(stored.field(QStringLiteral("RevenueID")).text(), QStringLiteral("CT"));
    // The doctors' commission runs of the companies are another series: untouched.
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkCommission Where CommissionNum like '%42'")).toLong(), 0);

    run(QStringLiteral("Delete From Billing..tbVelkLastCommissionNum"));
    EXPECT_THROW(call(db.connection(), QStringLiteral("Billing..sp_Velk_Update_LastCommissionNum '0000000043'")), db::Error);
}

} // namespace
