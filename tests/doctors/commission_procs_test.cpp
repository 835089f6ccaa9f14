// The imaging commission's procedures on the embedded server, called as the run calls them: what
// a tag takes, whose work rows it reads, and the refusals that keep a run from using a number
// twice.
#include "platform/db/error.h"
#include "platform/db/transaction.h"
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
    call(db.connection(), QStringLiteral("Billing..sp_velk_insert_to_tbvelkReceivableDorvan '9200001'"));
    call(db.connection(), QStringLiteral("Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission '05/01/2031', '05/31/2031', "
                                         "'0000000042', 3"));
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

// A second run of a period whose exams an earlier run took tags nothing: the run is refused
// with the reason, so (in the wizard's one transaction) neither a run nor the counter moves.
TEST_F(CommissionProcsTest, ARunThatTagsNothingRecordsNothing)
{
    auto commissionRun = [&](const char* number) {
        return db::inTransaction(db.connection(), [&] {
            call(db.connection(), QStringLiteral("Billing..sp_Velk_Delete_tbVelkReceivableDorvan"));
            for (const char* id : {"9200001", "9200002"})
                call(db.connection(), QStringLiteral("Billing..sp_velk_insert_to_tbvelkReceivableDorvan '%1'").arg(QLatin1String(id)));
            call(db.connection(), QStringLiteral("Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission '05/01/2031', '05/31/2031', "
                                                 "'%1', 3").arg(QLatin1String(number)));
            call(db.connection(), QStringLiteral("Billing..sp_Velk_Insert_Commission '%1', '05/01/2031', '05/31/2031', '06/01/2031', "
                                                 "'10:00 am','CT'").arg(QLatin1String(number)));
            call(db.connection(), QStringLiteral("Billing..sp_Velk_Update_LastCommissionNum '%1'").arg(QLatin1String(number)));
        });
    };
    commissionRun("0000000042");
    try {
        commissionRun("0000000043");
        ADD_FAILURE() << "a run that tagged nothing was recorded";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Commission run 0000000043 tagged no exam from 05/01/2031 to 05/31/2031: every exam "
                                                  "of the period is already under an earlier run or not yet fully paid. Nothing was "
                                                  "recorded."));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkRevenueCommission Where CommissionNum In "
                                       "('0000000042', '0000000043')")).toLong(),
              1);
    EXPECT_EQ(db.scalar(QStringLiteral("Select LastCommissionNum From Billing..tbVelkLastCommissionNum")).toLong(), 42);
}

// A cancelled exam earns nothing: an exam whose reversals give back all of it before any run is
// never offered (nor are they), one partly given back earns on what is left, and one a run already
// paid stays as that run paid it while each later reversal is taken back by the next run (whatever
// the admission owes), under that run's number, which is what commission.rpt prints.
TEST_F(CommissionProcsTest, ACancelledExamEarnsNothingAndAPaidOneIsTakenBackByTheNextRun)
{
    run(QStringLiteral("Delete From Build_File..tbCoCommissionRate Where RevenueID = 'CT'"));
    run(QStringLiteral("Insert Into Build_File..tbCoCommissionRate (RevenueID, ItemID, Rate) Values ('CT', '', 0.1)"));
    const QString hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
    auto exam = [&](const char* id) {
        return db.scalar(QStringLiteral("Select min(LineID) From Billing..tbVelkTransactions Where IDNum = '%1' And RevenueID = 'CT'")
                             .arg(QLatin1String(id)))
            .toLong();
    };
    auto reverse = [&](const char* id, const char* amount, const char* day) {
        run(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, Quantity, Amount, DrCr, "
                           "TransDate, ReversedLineID) values ('I', '%1', '%2', 'CT', -1, -%3, 'D', '%4', %5)")
                .arg(QLatin1String(id), hospNum, QLatin1String(amount), QLatin1String(day))
                .arg(exam(id)));
    };
    // A run of the period for the admissions given (the fully paid ones), under the number given.
    auto commissionRun = [&](const char* from, const char* to, const char* number, QStringList paid) {
        call(db.connection(), QStringLiteral("Billing..sp_Velk_Delete_tbVelkReceivableDorvan"));
        for (const QString& id : paid)
            call(db.connection(), QStringLiteral("Billing..sp_velk_insert_to_tbvelkReceivableDorvan '%1'").arg(id));
        call(db.connection(), QStringLiteral("Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission '%1', '%2', '%3', 3")
                                  .arg(QLatin1String(from), QLatin1String(to), QLatin1String(number)));
    };
    // What commission.rpt prints for a run: "admission|exam|amount|commission" per exam (the
    // fixture's exams name no item).
    auto printed = [&](const char* number) {
        const db::Recordset rs = db.connection().execute(
            QStringLiteral("Select IDNum, Exam, Amount, Commission From Billing..vwVelkImagingExams Where CommissionNum = '%1' "
                           "Order By IDNum, TransDate").arg(QLatin1String(number)));
        QStringList out;
        for (const auto& r : rs.rows())
            out << QStringLiteral("%1|%2|%3|%4").arg(r[0].text(), r[1].text(), r[2].toCurrency().plain(), r[3].toCurrency().plain());
        return out;
    };
    auto offeredIn = [&](const char* from, const char* to) {
        const db::Recordset rs = db.connection().execute(
            QStringLiteral("Billing..sp_Velk_Commission_Covered_By_Date_Range '%1', '%2', 3").arg(QLatin1String(from), QLatin1String(to)));
        QStringList out;
        for (const auto& r : rs.rows())
            out << QStringLiteral("%1 %2").arg(r[0].text(), r[3].toCurrency().plain());
        return out;
    };

    // Cancelled whole before the run: neither the exam nor its cancellation is offered; partly
    // given back: both are, and the run pays on what is left.
    reverse("9200001", "1000", "2031-05-20");
    reverse("9200002", "400", "2031-05-21");
    EXPECT_EQ(offeredIn("05/01/2031", "05/31/2031"), (QStringList{"9200002 1000", "9200002 -400"}));
    commissionRun("05/01/2031", "05/31/2031", "0000000042", {"9200001", "9200002"});
    EXPECT_EQ(printed("0000000042"), (QStringList{"9200002||1000|100", "9200002|CANCELLED: |-400|-40"}));
    EXPECT_EQ(tagged("9200001"), 0);

    // Cancelled after its run: the run's report stays as it paid; the next run, whose admission
    // is not among the fully paid, takes the rest back.
    reverse("9200002", "600", "2031-06-03");
    EXPECT_EQ(printed("0000000042"), (QStringList{"9200002||1000|100", "9200002|CANCELLED: |-400|-40"}));
    EXPECT_EQ(offeredIn("06/01/2031", "06/30/2031"), QStringList{"9200002 -600"});
    commissionRun("06/01/2031", "06/30/2031", "0000000043", {});
    EXPECT_EQ(printed("0000000043"), QStringList{"9200002|CANCELLED: |-600|-60"});
    EXPECT_EQ(offeredIn("05/01/2031", "06/30/2031"), QStringList{});
}

} // namespace
