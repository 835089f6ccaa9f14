// Account registration on the server: receivable accounts, master records, the receivable
// status, new patient numbers, the invoice and share-document counters, the collection head.
#include "platform/db/error.h"
#include "platform/server/demo/demo.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>

using testsupport::DemoDatabase;

namespace {

class PatientsProcTest : public testsupport::DbTest {
protected:
    db::Recordset open(const QString& sql) { return db.connection().open(sql); }
    void exec(const QString& sql) { db.connection().execute(sql); }

    QString output(const QString& procedure, const QString& parameter)
    {
        db::Command cmd;
        cmd.setActiveConnection(&db.connection());
        cmd.commandType = db::CommandType::StoredProcedure;
        cmd.commandText = procedure;
        cmd.parameters.push_back(db::Parameter{parameter, db::DataType::VarChar, db::ParameterDirection::Output, 10,
                                               db::Value(QString())});
        cmd.execute();
        return cmd.parameters[0].value.text();
    }
    // A demo receivable admission and its patient.
    std::pair<QString, QString> receivableAdmission()
    {
        db::Recordset rs = open(QStringLiteral("Select top 1 IDNum, HospNum from Billing..tbVelkMaster "
                                               "where IDNum not like 'P%' order by IDNum"));
        return {rs["IDNum"].text(), rs["HospNum"].text()};
    }
};

TEST_F(PatientsProcTest, NewPatientNumbersFollowTheLargestInUseAndAreNeverGivenTwice)
{
    const QString lastHosp = db.scalar(QStringLiteral("Select max(HospNum) from Patient_Data..tbMaster")).text();
    const QString lastVisit = db.scalar(QStringLiteral("Select max(IDNum) from Patient_Data..tbOutPatient")).text();
    const qint64 lastAdmission = db.scalar(QStringLiteral("Select max(IDNum) from Patient_Data..tbPatient")).text().toLongLong();
    ASSERT_EQ(lastHosp, QStringLiteral("%1").arg(100000 + DemoDatabase::kPatients + server::demoFamilyPatients(DemoDatabase::kPatients)
                                                     + server::demoLedgerPatients(DemoDatabase::kPatients),
                                                 8, 10, QLatin1Char('0')));

    const QString hosp1 = output(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum"), QStringLiteral("@HospNum"));
    const QString hosp2 = output(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum"), QStringLiteral("@HospNum"));
    EXPECT_EQ(hosp1, QStringLiteral("%1").arg(lastHosp.toLongLong() + 1, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(hosp2, QStringLiteral("%1").arg(lastHosp.toLongLong() + 2, 8, 10, QLatin1Char('0')));

    const QString visit = output(QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID"), QStringLiteral("@IdNum"));
    EXPECT_EQ(visit, QStringLiteral("%1").arg(lastVisit.mid(1).toLongLong() + 1, 6, 10, QLatin1Char('0')));

    const QString admission = output(QStringLiteral("Patient_Data..sp_adm_GetTempIDNum"), QStringLiteral("@IdNum"));
    EXPECT_EQ(admission, QString::number(lastAdmission + 1));

    // A number typed in by hand further up the range is skipped, and the counter keeps what
    // it gave even though nothing was saved under it.
    db.server().execute(QStringLiteral("Insert into Patient_Data..tbMaster (HospNum, LastName) values ('00200000', 'X')"));
    EXPECT_EQ(output(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum"), QStringLiteral("@HospNum")), "00200001");
    EXPECT_EQ(output(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum"), QStringLiteral("@HospNum")), "00200002");
    EXPECT_EQ(db.scalar(QStringLiteral("Select HospNum from Patient_Data..tbLastNumbers")).toLong(), 200002);
}

TEST_F(PatientsProcTest, InvoiceAndShareCountersAdvanceByOneAndStartWhenMissingOrNull)
{
    // The demo's transmittals drew their numbers from the counters already.
    db::Recordset start = open(QStringLiteral("Select * from Billing..tbVelkBSNum"));
    const qint64 bsNum = start["BSNum"].toLong(), ipd = start["BSIPDNum"].toLong(), opd = start["BSOPDNum"].toLong();
    start.close();
    // The demo's discounts drew their control numbers; these procedures leave that counter alone.
    const qint64 controlNum = db.scalar(QStringLiteral("Select ControlNum from Billing..tbVelkLastNumber")).toLong();
    // The demo's share documents drew their numbers already.
    const qint64 obShare = db.scalar(QStringLiteral("Select OBShareNum from Billing..tbVelkLastNumber")).toLong();
    const qint64 erShare = db.scalar(QStringLiteral("Select ERShareNum from Billing..tbVelkLastNumber")).toLong();
    exec(QStringLiteral("Billing..sp_VELK_GetNewBSNum"));
    exec(QStringLiteral("Billing..sp_VELK_GetNewBSNum 'IPD'"));
    exec(QStringLiteral("Billing..sp_VELK_GetNewBSNum 'IPD'"));
    exec(QStringLiteral("Billing..sp_VELK_GetNewBSNum 'opd'"));
    exec(QStringLiteral("Billing..sp_VELK_GetNewOBShareNum"));
    exec(QStringLiteral("Billing..sp_VELK_GetNewERShareNum"));
    exec(QStringLiteral("Billing..sp_VELK_GetNewERShareNum"));
    db::Recordset bs = open(QStringLiteral("Select * from Billing..tbVelkBSNum"));
    EXPECT_EQ(bs.recordCount(), 1);
    EXPECT_EQ(bs["BSNum"].toLong(), bsNum + 1);
    // The in- and out-patient series start past the numbers their invoices carry.
    const qint64 usedIn = db.scalar(QStringLiteral("Select isnull(max(InvoiceNumber), '0') from Billing..tbVelkInvoiceMaster where PatientType = 'I'")).toLong();
    const qint64 usedOut = db.scalar(QStringLiteral("Select isnull(max(InvoiceNumber), '0') from Billing..tbVelkInvoiceMaster where PatientType = 'O'")).toLong();
    EXPECT_EQ(bs["BSIPDNum"].toLong(), std::max(ipd, usedIn) + 2);
    EXPECT_EQ(bs["BSOPDNum"].toLong(), std::max(opd, usedOut) + 1);
    db::Recordset last = open(QStringLiteral("Select * from Billing..tbVelkLastNumber"));
    EXPECT_EQ(last["OBShareNum"].toLong(), obShare + 1);
    EXPECT_EQ(last["ERShareNum"].toLong(), erShare + 2);
    EXPECT_EQ(last["ControlNum"].toLong(), controlNum);

    db.server().execute(QStringLiteral("Update Billing..tbVelkLastNumber set OBShareNum = NULL"));
    db.server().execute(QStringLiteral("Delete from Billing..tbVelkBSNum"));
    exec(QStringLiteral("Billing..sp_VELK_GetNewOBShareNum"));
    exec(QStringLiteral("Billing..sp_VELK_GetNewBSNum"));
    EXPECT_EQ(db.scalar(QStringLiteral("Select OBShareNum from Billing..tbVelkLastNumber")).toLong(), 1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkBSNum")), 1);
    // A counter made again never gives out a number an invoice already carries.
    const qint64 used = db.scalar(QStringLiteral("Select max(InvoiceNumber) from Billing..tbVelkInvoiceMaster")).toLong();
    EXPECT_GT(used, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("Select BSNum from Billing..tbVelkBSNum")).toLong(), used + 1);
    db.server().execute(QStringLiteral("Delete from Billing..tbVelkInvoiceMaster"));
    db.server().execute(QStringLiteral("Delete from Billing..tbVelkBSNum"));
    exec(QStringLiteral("Billing..sp_VELK_GetNewBSNum"));
    EXPECT_EQ(db.scalar(QStringLiteral("Select BSNum from Billing..tbVelkBSNum")).toLong(), 1);

    EXPECT_THROW(exec(QStringLiteral("Billing..sp_VELK_GetNewBSNum 'ER'")), db::Error);
}

TEST_F(PatientsProcTest, ManualPostingRegistersANewVisitWithItsEncounter)
{
    exec(QStringLiteral("Billing..sp_Velk_ManualPosting  '00100003' , 'P900001', '03/10/2026', '03/10/2026', '',  "
                        "'04/09/2026', 'JUAN CRUZ', '1 MAIN ST', 'ACME', '555-1234', '2 SIDE ST', 'DEMO', '03/09/2026', "
                        "'41', 1500.5, 1000, 300.25, 200.25"));
    db::Recordset m = open(QStringLiteral("Select * from Billing..tbVelkMaster where IDNum = 'P900001'"));
    ASSERT_EQ(m.recordCount(), 1);
    EXPECT_EQ(m["HospNum"].text(), "00100003");
    EXPECT_EQ(m["AccountNum"].text(), "00100003"); // no company: the patient's own account
    EXPECT_EQ(m["DcrDate"].toDate(), QDateTime(QDate(2026, 3, 10), QTime()));
    EXPECT_EQ(m["DueDate"].toDate(), QDateTime(QDate(2026, 4, 9), QTime()));
    EXPECT_EQ(m["AdmDate"].toDate(), QDateTime(QDate(2026, 3, 9), QTime()));
    EXPECT_EQ(m["GuarantorEmployer"].text(), "ACME");
    EXPECT_EQ(m["GuarantorTelNum"].text(), "555-1234");
    EXPECT_EQ(m["CreditLine"].toCurrency(), db::Value(QStringLiteral("1500.5")).toCurrency());
    EXPECT_EQ(m["CheckAmount"].toCurrency(), db::Value(QStringLiteral("300.25")).toCurrency());
    EXPECT_EQ(m["AccountStatus"].toLong(), 0);
    EXPECT_EQ(m["UserID"].text(), "DEMO");
    EXPECT_EQ(m["Age"].text(), "41");
    db::Recordset v = open(QStringLiteral("Select * from Patient_Data..tbOutPatient where IDNum = 'P900001'"));
    ASSERT_EQ(v.recordCount(), 1);
    EXPECT_EQ(v["HospNum"].text(), "00100003");
    EXPECT_EQ(v["GuarantorName"].text(), "JUAN CRUZ");

    // The fourteen values of the registration of a beginning balance: credit amounts 0.
    exec(QStringLiteral("Billing..sp_Velk_ManualPosting  '00100004' , '900002', '03/10/2026', '03/10/2026', 'C001',  "
                        "'04/09/2026', '', '', '', '', '', 'DEMO', '03/10/2026', '30'"));
    EXPECT_EQ(db.scalar(QStringLiteral("Select CreditLine from Billing..tbVelkMaster where IDNum = '900002'")).toCurrency(),
              db::Currency{});
    EXPECT_EQ(db.count(QStringLiteral("Patient_Data..tbPatient"), QStringLiteral("IDNum = '900002' and AccountNum = 'C001'")), 1);
}

TEST_F(PatientsProcTest, ManualPostingOfARegisteredAdmissionKeepsItsStatus)
{
    const auto [idnum, hospNum] = receivableAdmission();
    db.server().execute(QStringLiteral("Update Billing..tbVelkMaster set AccountStatus = 2 where IDNum = '%1'").arg(idnum));
    exec(QStringLiteral("Billing..sp_Velk_ManualPosting  '%1' , '%2', '', '', '',  '05/01/2026', 'ANA', '', '', '', '', "
                        "'CLERK', '', '50', 0, 0, 0, 0")
             .arg(hospNum, idnum));
    db::Recordset m = open(QStringLiteral("Select * from Billing..tbVelkMaster where IDNum = '%1'").arg(idnum));
    EXPECT_EQ(m.recordCount(), 1);
    EXPECT_EQ(m["AccountStatus"].toLong(), 2);
    EXPECT_EQ(m["GuarantorName"].text(), "ANA");
    EXPECT_EQ(m["UpdatedBy"].text(), "CLERK");
    EXPECT_EQ(m["DueDate"].toDate(), QDateTime(QDate(2026, 5, 1), QTime()));
}

TEST_F(PatientsProcTest, ManualPostingRefusesWhatItCannotStoreAndLeavesNothing)
{
    const auto [idnum, hospNum] = receivableAdmission();
    const int accounts = db.count(QStringLiteral("Billing..tbVelkMaster"));
    const int visits = db.count(QStringLiteral("Patient_Data..tbOutPatient"));
    const QString head = QStringLiteral("Billing..sp_Velk_ManualPosting  ");
    const QStringList bad = {
        head + "'09999999' , 'P900001', '', '', '',  '04/09/2026', '', '', '', '', '', 'DEMO', '', '1'", // unknown patient
        head + "'' , 'P900001', '', '', '',  '04/09/2026', '', '', '', '', '', 'DEMO', '', '1'",         // no patient
        head + "'00100003' , '', '', '', '',  '04/09/2026', '', '', '', '', '', 'DEMO', '', '1'",        // no admission
        head + "'00100003' , 'P900001', '', '', '',  '13/45/2026', '', '', '', '', '', 'DEMO', '', '1'", // impossible date
        head + "'00100003' , 'P900001', '', '', '',  '04/09/2026', '', '', '', '', '', 'DEMO', '', '1', '12O0'", // letters
        head + QStringLiteral("'00100099' , '%1', '', '', '',  '04/09/2026', '', '', '', '', '', 'DEMO', '', '1'")
                   .arg(idnum), // another patient's admission
    };
    db.server().execute(QStringLiteral("Insert into Patient_Data..tbMaster (HospNum, LastName) values ('00100099', 'X')"));
    for (const QString& statement : bad)
        EXPECT_THROW(exec(statement), db::Error) << statement.toStdString();
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkMaster")), accounts);
    EXPECT_EQ(db.count(QStringLiteral("Patient_Data..tbOutPatient")), visits);
}

TEST_F(PatientsProcTest, UpdateMasterFileAddsOrChangesTheTwelveValuesOnly)
{
    exec(QStringLiteral("Billing..sp_VELK_UpdateMasterFile '00300001', 'DELA CRUZ', 'ANA', 'M', '1 MAIN', 'POBLACION', "
                        "'1100', 'F', '02/28/1980', '46', '2', 'COMPANY'"));
    db::Recordset m = open(QStringLiteral("Select * from Patient_Data..tbMaster where HospNum = '00300001'"));
    ASSERT_EQ(m.recordCount(), 1);
    EXPECT_EQ(m["LastName"].text(), "DELA CRUZ");
    EXPECT_EQ(m["BirthDate"].toDate(), QDateTime(QDate(1980, 2, 28), QTime()));
    EXPECT_EQ(m["CivilStatus"].text(), "2");
    EXPECT_EQ(m["SSSGSISNum"].text(), "COMPANY");
    EXPECT_EQ(m["AccountNum"].text(), "00300001");

    const QString telBefore = db.scalar(QStringLiteral("Select TelNumber from Patient_Data..tbMaster where HospNum = '00100001'")).text();
    exec(QStringLiteral("Billing..sp_VELK_UpdateMasterFile '00100001', 'NEWNAME', 'B', '', '', '', '', '', '', '', '1', ''"));
    m = open(QStringLiteral("Select * from Patient_Data..tbMaster where HospNum = '00100001'"));
    EXPECT_EQ(m["LastName"].text(), "NEWNAME");
    EXPECT_TRUE(m["BirthDate"].isNull());
    EXPECT_EQ(m["TelNumber"].text(), telBefore);

    EXPECT_THROW(exec(QStringLiteral("Billing..sp_VELK_UpdateMasterFile '00300002', 'X', '', '', '', '', '', 'M', "
                                     "'02/30/1980', '', '1', ''")),
                 db::Error);
    EXPECT_THROW(exec(QStringLiteral("Billing..sp_VELK_UpdateMasterFile '', 'X'")), db::Error);
    EXPECT_EQ(db.count(QStringLiteral("Patient_Data..tbMaster"), QStringLiteral("HospNum = '00300002'")), 0);
}

TEST_F(PatientsProcTest, ReceivableStatusIsKeptWhenNullIsSent)
{
    const auto [idnum, hospNum] = receivableAdmission();
    auto status = [&, idnum = idnum] {
        return db.scalar(QStringLiteral("Select AccountStatus from Billing..tbVelkMaster where IDNum = '%1'").arg(idnum)).toLong();
    };
    exec(QStringLiteral("Billing..spVelk_UpdateReceivableInfo '%1','1','DEMO'").arg(idnum));
    EXPECT_EQ(status(), 1);
    db.setNow(QDateTime(QDate(2026, 3, 17), QTime(8, 0)));
    exec(QStringLiteral("Billing..spVelk_UpdateReceivableInfo '%1', NULL ,'CLERK'").arg(idnum));
    EXPECT_EQ(status(), 1);
    exec(QStringLiteral("Billing..spVelk_UpdateReceivableInfo '%1', '' ,'CLERK'").arg(idnum));
    EXPECT_EQ(status(), 1);
    db::Recordset m = open(QStringLiteral("Select * from Billing..tbVelkMaster where IDNum = '%1'").arg(idnum));
    EXPECT_EQ(m["UpdatedBy"].text(), "CLERK");
    EXPECT_EQ(m["LastUpdateAR"].toDate(), QDateTime(QDate(2026, 3, 17), QTime(8, 0)));

    EXPECT_THROW(exec(QStringLiteral("Billing..spVelk_UpdateReceivableInfo '%1','7','DEMO'").arg(idnum)), db::Error);
    EXPECT_THROW(exec(QStringLiteral("Billing..spVelk_UpdateReceivableInfo 'NOSUCH','1','DEMO'")), db::Error);
    EXPECT_EQ(status(), 1);
}

TEST_F(PatientsProcTest, ManualPostingWindowReadsWithTheirColumns)
{
    exec(QStringLiteral("Billing..sp_Velk_ManualPosting  '00100003' , 'P900001', '03/10/2026', '03/10/2026', '',  "
                        "'', 'JUAN O`NEIL', '1 MAIN ST', 'ACME', '555-1234', '2 SIDE ST', 'DEMO', '03/09/2026', "
                        "'41', 1500.5, 1000, 300.25, 200.25"));
    db::Recordset credit = open(QStringLiteral("Billing..spVelk_Search_CreditLimit 'P900001'"));
    ASSERT_EQ(credit.recordCount(), 1);
    EXPECT_EQ(credit["Creditline"].toCurrency(), db::Value(QStringLiteral("1500.50")).toCurrency());
    EXPECT_EQ(credit["Check"].toCurrency(), db::Value(QStringLiteral("300.25")).toCurrency());
    EXPECT_EQ(credit["Card"].toCurrency(), db::Value(QStringLiteral("1000")).toCurrency());
    EXPECT_EQ(credit["loa"].toCurrency(), db::Value(QStringLiteral("200.25")).toCurrency());
    EXPECT_TRUE(open(QStringLiteral("Billing..spVelk_Search_CreditLimit 'P999999'")).eof());

    db::Recordset due = open(QStringLiteral("Billing..sp_VELK_LoadDueDate 'P900001'"));
    ASSERT_EQ(due.recordCount(), 1);
    EXPECT_TRUE(due["DueDate"].isNull());
    EXPECT_TRUE(open(QStringLiteral("Billing..sp_VELK_LoadDueDate 'P999999'"))["DueDate"].isNull());

    db::Recordset g = open(QStringLiteral("Billing..sp_VELK_LoadOutPatientGuarantor 'P900001'"));
    ASSERT_EQ(g.recordCount(), 1);
    EXPECT_EQ(g["GuarantorName"].text(), "JUAN O`NEIL");
    EXPECT_EQ(g["GuarantorTelNum"].text(), "555-1234");
    EXPECT_EQ(g["GuarantorEmployer"].text(), "ACME");
    EXPECT_EQ(g["EmployerAddress"].text(), "2 SIDE ST");
    EXPECT_TRUE(open(QStringLiteral("Billing..sp_VELK_LoadOutPatientGuarantor 'P999999'")).eof());
}

TEST_F(PatientsProcTest, CollectionHeadIsStoredTrimmedAndReadBack)
{
    db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_GetHeadInfo"));
    ASSERT_EQ(rs.recordCount(), 1);
    exec(QStringLiteral("Billing..sp_VELK_UpdateVELKInfo '  ROSA T. LIM ', ' CREDIT MANAGER'"));
    rs = open(QStringLiteral("Billing..sp_VELK_GetHeadInfo"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["CollectionHead"].text(), "ROSA T. LIM");
    EXPECT_EQ(rs["Title"].text(), "CREDIT MANAGER");
    exec(QStringLiteral("Billing..sp_VELK_UpdateVELKInfo '', ''"));
    EXPECT_EQ(open(QStringLiteral("Billing..sp_VELK_GetHeadInfo"))["CollectionHead"].text(), "");
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkInfo")), 1);
}

} // namespace
