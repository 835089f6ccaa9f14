// The registration of a beginning balance: numbers, the one transaction, its rollback.
#include "platform/server/demo/demo.h"
#include "patients/registration_save.h"
#include "app/modar.h"
#include "patients_fixture.h"
#include <functional>

namespace {

class RegistrationSaveTest : public patientstest::WindowTest {
protected:
    RegistrationSave newPatient()
    {
        RegistrationSave s;
        s.lastName = "DELA CRUZ";
        s.firstName = "ANA";
        s.middleName = "REYES";
        s.houseStreet = "12 MABINI ST";
        s.barangay = "POBLACION";
        s.zipCode = "1100";
        s.sex = "F";
        s.birthDate = "02/28/1980";
        s.age = "45";
        s.civilStatus = "Married";
        s.sssNum = "COMPANY";
        s.patientType = "Out-Patient";
        s.admissionDate = QDate(2026, 1, 30);
        s.dischargeDate = QDate(2026, 1, 31);
        s.hospitalBill = "15000.5";
        s.fees = {{"1005", "2500"}, {"1007", ""}, {"", "300.25"}};
        s.user = "DEMO";
        return s;
    }
    db::Connection& connection() { return *user.SQLCONNECTION(); }
    int lines(const QString& idnum) { return db.count("Billing..tbVelkTransactions", "IDNum = '" + idnum + "'"); }
};

TEST_F(RegistrationSaveTest, ANewOutPatientIsRegisteredWithItsBalancesInOneTransaction)
{
    RegistrationSave s = newPatient();
    ASSERT_EQ(s.validate(QDate(2026, 3, 16)), "");
    ASSERT_TRUE(s.save(connection()));
    const QString hosp = s.heldHospNum;
    const QString id = s.idNum;
    EXPECT_EQ(hosp, QStringLiteral("%1").arg(100001 + testsupport::DemoDatabase::kPatients + server::demoFamilyPatients(testsupport::DemoDatabase::kPatients)
                            + server::demoLedgerPatients(testsupport::DemoDatabase::kPatients), 8, 10, QChar('0')));
    EXPECT_TRUE(id.startsWith('P'));
    EXPECT_EQ(texts(),
              (QStringList{
                  "Patient_Data..sp_adm_GetNewHospNum", "Patient_Data..sp_aopd_GetNewOPDID", "BEGIN TRANSACTION",
                  "Billing..sp_VELK_UpdateMasterFile '" + hosp + "', 'DELA CRUZ', 'ANA', 'REYES', '12 MABINI ST', "
                      "'POBLACION', '1100', 'F', '02/28/1980', '45', '2', 'COMPANY'",
                  // The discharge date in the office's form whatever the workstation's, and due a
                  // calendar month later (the end of February).
                  "Billing..sp_Velk_ManualPosting  '" + hosp + "' , '" + id + "', '01/31/2026', '01/31/2026', '',  "
                      "'02/28/2026', '', '', '', '', '', 'DEMO', '01/30/2026', '45'",
                  "BILLING..sp_VELK_SaveCharges 'O', '" + id + "', '" + hosp +
                      "', '', 'BF', '', '1', '15000.50', 'DEMO', 'OPD', 'D', ''",
                  "BILLING..sp_VELK_SaveCharges 'O', '" + id + "', '" + hosp +
                      "', '', 'MD', '1005', '1', '2500.00', 'DEMO', 'OPD', 'P', ''",
                  "BILLING..sp_VELK_SaveCharges 'O', '" + id + "', '" + hosp +
                      "', '', 'MD', '', '1', '300.25', 'DEMO', 'OPD', 'P', ''",
                  "COMMIT TRANSACTION"}));
    EXPECT_EQ(db.count("Patient_Data..tbMaster", "HospNum = '" + hosp + "' and LastName = 'DELA CRUZ'"), 1);
    EXPECT_EQ(db.count("Billing..tbVelkMaster", "IDNum = '" + id + "' and HospNum = '" + hosp + "'"), 1);
    EXPECT_EQ(db.count("Patient_Data..tbOutPatient", "IDNum = '" + id + "'"), 1);
    EXPECT_EQ(lines(id), 3);
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(RegistrationSaveTest, AnInPatientGetsATemporaryAdmissionAndNoLineForAnEmptyBill)
{
    const QString picked = db.scalar("Select min(HospNum) from Patient_Data..tbMaster").text();
    for (const char* bill : {"", "0", "0.00"}) {
        RegistrationSave s = newPatient();
        s.heldHospNum = picked;
        s.patientType = "In-Patient";
        s.hospitalBill = QString::fromLatin1(bill);
        s.fees = {{"1005", ""}};
        recorder->clear();
        ASSERT_TRUE(s.save(connection())) << bill;
        EXPECT_EQ(s.heldHospNum, picked);
        EXPECT_EQ(ModAR::PatientType(s.idNum), "I");
        EXPECT_EQ(sent("Patient_Data..").size(), 1); // no new hospital number for a picked patient
        EXPECT_EQ(lines(s.idNum), 0) << bill;
        EXPECT_EQ(db.count("Patient_Data..tbPatient", "IDNum = '" + s.idNum + "' and HospNum = '" + picked + "'"), 1);
    }
}

TEST_F(RegistrationSaveTest, AnyFailedWriteLeavesNothingAndTheNumbersStayUsed)
{
    // Statements through the connection: 1 hospital number, 2 visit number, then the writes.
    const struct {
        int failAt;
        const char* what;
    } cases[] = {{3, "master file"}, {4, "account"}, {5, "hospital bill"}, {6, "first doctor"}, {7, "second doctor"}};
    const int masters = db.count("Patient_Data..tbMaster");
    const int accounts = db.count("Billing..tbVelkMaster");
    const int allLines = db.count("Billing..tbVelkTransactions");
    QString lastVisit;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.boxes.shown.clear();
        RegistrationSave s = newPatient();
        failing->sent = 0;
        failing->failAt = c.failAt;
        EXPECT_FALSE(s.save(connection()));
        EXPECT_FALSE(connection().inTransaction());
        ASSERT_EQ(desktop.boxes.shown.size(), 2u);
        EXPECT_EQ(desktop.boxes.shown[0].title, "Error!");
        EXPECT_EQ(desktop.boxes.shown[1].text, "There was an error in saving the data!");
        EXPECT_EQ(desktop.boxes.shown[1].icon, ui::Icon::Information);
        EXPECT_EQ(db.count("Patient_Data..tbMaster"), masters);
        EXPECT_EQ(db.count("Billing..tbVelkMaster"), accounts);
        EXPECT_EQ(db.count("Billing..tbVelkTransactions"), allLines);
        EXPECT_NE(s.idNum, lastVisit); // each attempt used up its own number
        lastVisit = s.idNum;
    }
    // A repeated save of the same window keeps the hospital number it drew and draws a new visit.
    RegistrationSave s = newPatient();
    failing->sent = 0;
    failing->failAt = 4;
    desktop.boxes.shown.clear();
    EXPECT_FALSE(s.save(connection()));
    const QString hosp = s.heldHospNum, firstVisit = s.idNum;
    failing->failAt = 0;
    recorder->clear();
    EXPECT_TRUE(s.save(connection()));
    EXPECT_EQ(s.heldHospNum, hosp);
    EXPECT_NE(s.idNum, firstVisit);
    EXPECT_EQ(sent("Patient_Data..sp_adm_GetNewHospNum").size(), 0);
    EXPECT_EQ(lines(s.idNum), 3);
}

TEST_F(RegistrationSaveTest, NoNumberNoWrite)
{
    RegistrationSave s = newPatient();
    failing->failAt = 2; // the visit number
    EXPECT_FALSE(s.save(connection()));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Unable to assign a new OPD Number"});
    EXPECT_TRUE(sent("BEGIN").isEmpty());
    EXPECT_TRUE(sent("Billing..").isEmpty());
}

TEST(RegistrationChecks, RefuseBeforeAnythingIsDrawn)
{
    const QDate today(2026, 3, 16);
    auto base = [] {
        RegistrationSave s;
        s.lastName = "CRUZ";
        s.firstName = "ANA";
        s.birthDate = "02/28/1980";
        s.civilStatus = "Single";
        s.patientType = "Out-Patient";
        s.admissionDate = QDate(2026, 3, 1);
        s.hospitalBill = "100";
        return s;
    };
    const struct {
        std::function<void(RegistrationSave&)> change;
        const char* message;
    } cases[] = {
        {[](RegistrationSave&) {}, ""},
        {[](RegistrationSave& s) { s.lastName = " "; }, "Invalid patient name..."},
        {[](RegistrationSave& s) { s.firstName = ""; }, "Invalid patient name..."},
        {[](RegistrationSave& s) { s.admissionDate = QDate(2026, 3, 17); }, "Admission must not be later than the current date..."},
        {[](RegistrationSave& s) { s.admissionDate = QDate(1979, 12, 1); s.birthDate = ""; }, "Invalid admission date..."},
        {[](RegistrationSave& s) { s.birthDate = "03/02/2026"; }, "Admission date must not be earlier than the patient's birthdate..."},
        {[](RegistrationSave& s) { s.civilStatus = ""; }, "Please Enter the civil status of the patient..."},
        {[](RegistrationSave& s) { s.patientType = ""; }, "Please Enter patient type..."},
        {[](RegistrationSave& s) { s.hospitalBill = "1O0"; }, "Invalid amount!"},
        {[](RegistrationSave& s) { s.fees = {{"1005", "25x"}}; }, "Invalid amount!"},
    };
    for (const auto& c : cases) {
        RegistrationSave s = base();
        c.change(s);
        EXPECT_EQ(s.validate(today), QString::fromLatin1(c.message)) << c.message;
    }
    EXPECT_EQ(RegistrationSave::civilStatusCode("Divorced"), "5");
    EXPECT_EQ(RegistrationSave::civilStatusCode("Child"), "0");
    EXPECT_EQ(RegistrationSave::civilStatusCode("Other"), "");
}

} // namespace
