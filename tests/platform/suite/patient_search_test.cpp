/*
 * Tests the patient search component against the demo hospital database. The fixture opens one
 * clsPatientSearch on the connection that the suite fixture has registered. A typical test loads a
 * record through one of its members, then compares the fields with what direct SQL reads from the
 * same tables, so few expected values depend on what the demo rows hold. Where a test needs a
 * certain state, it updates the row first and loads afterwards, because the members keep what the
 * last load gave them.
 */
#include "platform/db/error.h"
#include "platform/suite/patient_search.h"
#include "suite_fixture.h"

using suitetest::SuiteTest;

namespace {

class PatientSearchTest : public SuiteTest {
protected:
    // The base constructor has already registered the connection, and InitConnection succeeds only
    // for the string of an open one. EXPECT is used because a gtest ASSERT returns from the
    // function, which a constructor does not allow.
    PatientSearchTest() { EXPECT_TRUE(ps.InitConnection(connectionString(), QStringLiteral("DEMOMTS"))); }

    // The text of a column of one row, the way the records give it.
    QString col(const QString& table, const QString& key, const QString& value, const QString& column)
    {
        // The arguments go in as column, table, key, value, and this form of arg() fills them in
        // one pass, so a percent sign in a value is not taken for a place marker. The value is put
        // between the quotes as it is: pass keys without apostrophes. text() trims the result, so
        // padding does not upset a comparison.
        return text(QStringLiteral("Select %1 from %2 where %3 = '%4'").arg(column, table, key, value));
    }
    QDateTime date(const QString& sql) { return db.scalar(sql).toDate(); }

    suite::clsPatientSearch ps;
};

TEST_F(PatientSearchTest, InitConnectionNeedsAnOpenConnectionWithThatString)
{
    // A second object, since the fixture has already connected ps.
    suite::clsPatientSearch other;
    EXPECT_FALSE(other.InitConnection(QStringLiteral("Provider=Nothing;Data Source=nowhere"), QStringLiteral("MTS")));
    // Without a connection a load throws; false is the answer for a record that is not found.
    EXPECT_THROW(other.Admission().OpenAdmission(QStringLiteral("300001"), QString()), db::Error);
    // A failed attempt does not spoil the object: it can be connected afterwards.
    EXPECT_TRUE(other.InitConnection(connectionString(), QStringLiteral("MTS")));
    EXPECT_EQ(other.mtsServer(), "MTS");
}

TEST_F(PatientSearchTest, OpenAdmissionFillsEveryMemberFromTheFiles)
{
    // An admission with a guarantor, paid by a company.
    const QString id = text("Select top 1 IDNum from Patient_Data..tbPatient where GuarantorName <> '' order by IDNum");
    db.server().execute("Update Patient_Data..tbPatient set AccountNum = 'H002' where IDNum = '" + id + "'");
    ASSERT_FALSE(id.isEmpty());
    // The hospital number comes from the same row, because OpenAdmission refuses an admission that
    // belongs to another patient.
    const QString hosp = col("Patient_Data..tbPatient", "IDNum", id, "HospNum");
    suite::clsAdmission& a = ps.Admission();
    ASSERT_TRUE(a.OpenAdmission(id, hosp));

    EXPECT_EQ(a.AdmissionDate.toDate(), date("Select AdmDate from Patient_Data..tbPatient where IDNum = '" + id + "'"));
    const db::Value dcr = db.scalar("Select DcrDate from Patient_Data..tbPatient where IDNum = '" + id + "'");
    // A patient still admitted has a NULL discharge date, which the member gives as the number 0
    // and not as null.
    if (dcr.isNull())
        EXPECT_EQ(a.DischargeDate, db::Value(0));
    else
        EXPECT_EQ(a.DischargeDate.toDate(), dcr.toDate());
    EXPECT_EQ(a.Age, col("Patient_Data..tbPatient", "IDNum", id, "Age"));
    EXPECT_EQ(a.AdmittingClerk, "CLERK");
    EXPECT_EQ(a.BillingClerk, "CLERK");
    EXPECT_EQ(a.DischargeClerk, "CLERK");
    EXPECT_EQ(a.Creditline, db.scalar("Select Creditline from Patient_Data..tbPatient where IDNum = '" + id + "'").toCurrency());
    const QString account = col("Patient_Data..tbPatient", "IDNum", id, "AccountNum");
    EXPECT_EQ(a.Account.AccountNumber, account);
    EXPECT_EQ(a.Account.Company, col("Build_File..tbCoCompany", "AccountNum", account, "Company"));
    EXPECT_EQ(a.Guarantor.GuarantorName, col("Patient_Data..tbPatient", "IDNum", id, "GuarantorName"));
    EXPECT_EQ(a.Guarantor.GuarantorTelNumber, col("Patient_Data..tbPatient", "IDNum", id, "GuarantorTelNum"));
    const QString doctor = col("Patient_Data..tbPatient", "IDNum", id, "AttendingDoctor1");
    // CompleteName starts with the last name and a comma; only that part is compared, so the test
    // does not depend on how the rest is put together.
    EXPECT_TRUE(a.AttendingDoctor1.CompleteName.startsWith(col("Build_File..tbCoDoctor", "DoctorID", doctor, "LastName") + ", "));
    const QString room = col("Patient_Data..tbPatient", "IDNum", id, "RoomID");
    EXPECT_EQ(a.Room.RoomId, room);
    EXPECT_EQ(a.Room.RoomClassID, col("Build_File..tbCoRoom", "RoomID", room, "RoomClassID"));
    EXPECT_GT(a.Room.RoomRate.tenThousandths(), 0);
    EXPECT_EQ(a.Patient.HospitalNumber, hosp);
    EXPECT_EQ(a.Patient.LastName, col("Patient_Data..tbMaster", "HospNum", hosp, "LastName"));
}

TEST_F(PatientSearchTest, AdmissionNotFoundOrOfAnotherPatientIsFalseAndEmpty)
{
    const QString id = text("Select top 1 IDNum from Patient_Data..tbPatient order by IDNum");
    // This load has to succeed first: only then do the empty members below prove that a failed
    // load clears the earlier record. An empty hospital number leaves the patient unchecked.
    ASSERT_TRUE(ps.Admission().OpenAdmission(id, QString()));
    // The admission exists, but under another hospital number, so this must fail just like an
    // unknown IDNum.
    EXPECT_FALSE(ps.Admission().OpenAdmission(id, QStringLiteral("99999999")));
    EXPECT_TRUE(ps.Admission().Account.AccountNumber.isEmpty());
    EXPECT_EQ(ps.Admission().AdmissionDate, db::Value(0));
    EXPECT_FALSE(ps.Admission().OpenAdmission(QStringLiteral("1"), QString()));
    EXPECT_TRUE(ps.Admission().Patient.HospitalNumber.isEmpty());
}

TEST_F(PatientSearchTest, OutPatientVisit)
{
    const QString id = text("Select top 1 IDNum from Patient_Data..tbOutPatient order by IDNum");
    suite::clsOutPatient& v = ps.PatientClass().clsoutpatient;
    ASSERT_TRUE(v.OpenOutPatient(id));
    EXPECT_EQ(v.AdmissionDate.toDate(), date("Select AdmDate from Patient_Data..tbOutPatient where IDNum = '" + id + "'"));
    EXPECT_EQ(v.BillingDate.toDate(), date("Select BillingDate from Patient_Data..tbOutPatient where IDNum = '" + id + "'"));
    const QString account = col("Patient_Data..tbOutPatient", "IDNum", id, "AccountNum");
    EXPECT_EQ(v.Account.AccountNumber, account);
    const QString company = col("Build_File..tbCoCompany", "AccountNum", account, "Company");
    // An account that has no company name in the company file is shown as PERSONAL.
    EXPECT_EQ(v.Account.Company, company.isEmpty() ? QStringLiteral("PERSONAL") : company);
    EXPECT_FALSE(v.Doctor1.CompleteName.isEmpty());
    // Changing two of the clerks shows that each member follows its own column: DEMO must appear
    // as admitting clerk, the untouched billing clerk stays CLERK, and a NULL reads as an empty
    // text.
    db.server().execute("Update Patient_Data..tbOutPatient set AdmittingClerk = 'DEMO', DischargeClerk = NULL "
                        "where IDNum = '" + id + "'");
    ASSERT_TRUE(v.OpenOutPatient(id));
    EXPECT_EQ(v.AdmittingClerk, "DEMO");
    EXPECT_EQ(v.BillingClerk, "CLERK");
    EXPECT_EQ(v.DischargeClerk, "");
    EXPECT_FALSE(v.OpenOutPatient(QStringLiteral("P999999")));
    EXPECT_TRUE(v.Account.AccountNumber.isEmpty());
    EXPECT_TRUE(v.AdmittingClerk.isEmpty());
}

TEST_F(PatientSearchTest, PatientMasterWithItsDescriptions)
{
    const QString hosp = QStringLiteral("00100001");
    suite::clsPatientRecord& p = ps.Patientmaster();
    // Both ways lead to the same object, so a record loaded through one is seen through the other.
    EXPECT_EQ(&p, &ps.PatientClass().Patientmaster);
    ASSERT_TRUE(p.LoadPatient(hosp));
    EXPECT_EQ(p.HospitalNumber, hosp);
    EXPECT_EQ(p.FirstName, col("Patient_Data..tbMaster", "HospNum", hosp, "FirstName"));
    EXPECT_EQ(p.MiddleName, col("Patient_Data..tbMaster", "HospNum", hosp, "MiddleName"));
    EXPECT_EQ(p.Sex, col("Patient_Data..tbMaster", "HospNum", hosp, "Sex"));
    EXPECT_EQ(p.Age, col("Patient_Data..tbMaster", "HospNum", hosp, "Age"));
    EXPECT_EQ(p.TelNumber, col("Patient_Data..tbMaster", "HospNum", hosp, "TelNumber"));
    const QString zip = col("Patient_Data..tbMaster", "HospNum", hosp, "ZipCode");
    EXPECT_EQ(p.Address.ZipCode, zip);
    EXPECT_EQ(p.Address.Town, col("Build_File..tbcoAddress", "ZipCode", zip, "Town"));
    EXPECT_EQ(p.Address.Province, col("Build_File..tbcoAddress", "ZipCode", zip, "Province"));
    EXPECT_EQ(p.Nationality.Description,
              col("Build_File..tbCoNationality", "NationalityID", p.Nationality.code, "Nationality"));
    EXPECT_FALSE(p.Religion.Description.isEmpty());
    const char* const civil[] = {"Child", "Single", "Married", "Widow", "Separated", "Divorced"};
    // The code is the index into the list, so code 2 must read "Married". The demo row has to hold
    // a code from 0 to 5.
    EXPECT_EQ(p.CivilStatus.Description, QLatin1String(civil[p.CivilStatus.code.toInt()]));
    EXPECT_TRUE(p.BirthDate.isDate());
    EXPECT_FALSE(p.Father.FatherName.isEmpty());

    EXPECT_FALSE(p.LoadPatient(QStringLiteral("NOSUCH")));
    EXPECT_TRUE(p.LastName.isEmpty()) << "a record not found keeps nothing of the one before";
}

TEST_F(PatientSearchTest, UpdateChangesTheRowOrAddsANewOne)
{
    suite::clsPatientRecord& p = ps.Admission().Patient;
    ASSERT_TRUE(p.LoadPatient(QStringLiteral("00100002")));
    // The apostrophes in the names check the quoting: the row must hold exactly one, neither
    // doubled nor breaking the statement.
    p.LastName = QStringLiteral("D'ANGELO");
    // Month first, and a leap day: 1980 has a 29 February, so it must be stored unchanged.
    p.BirthDate = QStringLiteral("02/29/1980");
    p.Spouse.SpouseName = QStringLiteral("MARA D'ANGELO");
    p.CivilStatus.code = QStringLiteral("2");
    ASSERT_TRUE(p.Update());
    EXPECT_EQ(col("Patient_Data..tbMaster", "HospNum", "00100002", "LastName"), "D'ANGELO");
    EXPECT_EQ(col("Patient_Data..tbMaster", "HospNum", "00100002", "Spouse"), "MARA D'ANGELO");
    EXPECT_EQ(db.scalar("Select BirthDate from Patient_Data..tbMaster where HospNum = '00100002'").toDate().date(),
              QDate(1980, 2, 29));

    // A new record: nothing of the one loaded before, the date 0 stored as none.
    p.clear();
    // The blanks around the number must not reach the file; the count below looks for 00999999
    // without them.
    p.HospitalNumber = QStringLiteral(" 00999999 ");
    p.LastName = QStringLiteral("NEWMAN");
    p.FirstName = QStringLiteral("ORA");
    p.BirthDate = 0;
    p.Account.AccountNumber = QStringLiteral("00999999");
    ASSERT_TRUE(p.Update());
    EXPECT_EQ(db.count("Patient_Data..tbMaster", "HospNum = '00999999'"), 1);
    EXPECT_TRUE(db.scalar("Select BirthDate from Patient_Data..tbMaster where HospNum = '00999999'").isNull());
    // The spouse set on the record before must not have been carried into the new row.
    EXPECT_EQ(col("Patient_Data..tbMaster", "HospNum", "00999999", "Spouse"), "");
    // Read back through the other record object, so the name comes from the database and not from
    // what p still holds.
    ASSERT_TRUE(ps.Patientmaster().LoadPatient(QStringLiteral("00999999")));
    EXPECT_EQ(ps.Patientmaster().LastName, "NEWMAN");

    // Refused: no hospital number, a birth date that is no date.
    p.HospitalNumber.clear();
    EXPECT_FALSE(p.Update());
    // The number is put back so that only the birth date can be the reason for the next refusal.
    p.HospitalNumber = QStringLiteral("00999999");
    p.BirthDate = QStringLiteral("13/45/1980");
    EXPECT_FALSE(p.Update());
}

// The master file keeps the age the patient had when the row was written; the record gives the
// age on the server's date.
TEST_F(PatientSearchTest, ThePatientsAgeIsCountedToday)
{
    const QString hosp = QStringLiteral("00100004");
    // The stored age of 12 disagrees with the birth date on purpose: a result of 35 can then only
    // have been counted.
    db.server().execute("Update Patient_Data..tbMaster set BirthDate = '06/15/1990', Age = '12' where HospNum = '" +
                        hosp + "'");
    suite::clsPatientRecord& p = ps.Patientmaster();
    struct Case {
        QDateTime now;
        const char* age;
    };
    // The age goes up at midnight of the birthday: 35 at 23:59 on 14 June 2026, 36 one minute
    // later. In January 2031 the difference of the years is 41, but that year's birthday is still
    // to come, so the age is 40.
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 16), QTime(10, 0)), "35"},
        {QDateTime(QDate(2026, 6, 14), QTime(23, 59)), "35"},
        {QDateTime(QDate(2026, 6, 15), QTime(0, 0)), "36"},
        {QDateTime(QDate(2031, 1, 2), QTime(8, 0)), "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        // The clock is set before the load, because the age is worked out while the record is
        // loaded.
        db.setNow(c.now);
        ASSERT_TRUE(p.LoadPatient(hosp));
        EXPECT_EQ(p.Age, QLatin1String(c.age));
        ASSERT_TRUE(ps.Admission().Patient.LoadPatient(hosp));
        EXPECT_EQ(ps.Admission().Patient.Age, QLatin1String(c.age));
    }

    // Without a birth date the kept age is all there is.
    db.server().execute("Update Patient_Data..tbMaster set BirthDate = NULL where HospNum = '" + hosp + "'");
    ASSERT_TRUE(p.LoadPatient(hosp));
    EXPECT_EQ(p.Age, "12");
}

TEST_F(PatientSearchTest, ValidateRoomAndExecuteCommand)
{
    // The blanks are dropped before the lookup, and Room() gives back the trimmed number.
    EXPECT_TRUE(ps.validateroom(QStringLiteral(" 201 ")));
    EXPECT_EQ(ps.Room(), "201");
    EXPECT_FALSE(ps.validateroom(QStringLiteral("999")));
    // A null text is refused like an unknown room.
    EXPECT_FALSE(ps.validateroom(QString()));

    db::Recordset rs = ps.PatientClass().ExecuteCommand(
        QStringLiteral("Select HospNum, LastName from Patient_Data..tbMaster where HospNum = '00100003'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("HospNum").text(), "00100003");
}

} // namespace
