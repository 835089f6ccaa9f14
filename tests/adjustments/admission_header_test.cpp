// The admission header of the account-maintenance windows: in-patient, out-patient, not found,
// with and without a hospital number, and the two options.
#include "adjustments/admission_header.h"
#include "ledger/ledger_fixture.h"

using namespace ledgertest;

namespace {

class AdmissionHeaderTest : public LedgerTest {
protected:
    adjustments::AdmissionHeader load(const QString& hosp, const QString& id, adjustments::AdmissionHeaderOptions o = {})
    {
        return adjustments::loadAdmissionHeader(*conn, patientSearch, hosp, id, o);
    }
    QString value(const QString& sql) { return db.scalar(sql).text(); }
};

TEST_F(AdmissionHeaderTest, InPatientAndOutPatientFromTheirRecords)
{
    const auto in = account("isnumeric(V.IDNum) = 1");
    const auto out = account("isnumeric(V.IDNum) = 0");
    struct Case {
        std::pair<QString, QString> account;
        bool withHospNum;
        adjustments::AdmissionHeader::Kind kind;
    } cases[] = {
        {in, true, adjustments::AdmissionHeader::Kind::InPatient},
        {in, false, adjustments::AdmissionHeader::Kind::InPatient},
        {out, true, adjustments::AdmissionHeader::Kind::OutPatient},
        {out, false, adjustments::AdmissionHeader::Kind::OutPatient},
    };
    for (const Case& c : cases) {
        const QString id = c.account.first, hosp = c.account.second;
        const QString what = id + (c.withHospNum ? " with" : " without") + " hospital number";
        const adjustments::AdmissionHeader h = load(c.withHospNum ? hosp : QString(), id);
        EXPECT_EQ(h.kind, c.kind) << what.toStdString();
        const bool inPatient = c.kind == adjustments::AdmissionHeader::Kind::InPatient;
        const QString table = inPatient ? "Patient_Data..tbPatient" : "Patient_Data..tbOutPatient";
        EXPECT_EQ(h.accountNumber, value("Select AccountNum from " + table + " where IDNum = '" + id + "'")) << what.toStdString();
        EXPECT_EQ(adjustments::dateText(h.admissionDate),
                  db.scalar("Select AdmDate from " + table + " where IDNum = '" + id + "'").toDate().toString("MM/dd/yyyy"))
            << what.toStdString();
        // An out-patient's identity needs the hospital number for the master file; without one
        // neither kind shows a name.
        EXPECT_EQ(h.identityLoaded, c.withHospNum) << what.toStdString();
        if (c.withHospNum) {
            EXPECT_EQ(h.hospitalNumber, hosp) << what.toStdString();
            EXPECT_EQ(h.lastName, value("Select rtrim(LastName) from Patient_Data..tbMaster where HospNum = '" + hosp + "'"))
                << what.toStdString();
        } else {
            EXPECT_TRUE(h.lastName.isEmpty()) << what.toStdString();
        }
        if (inPatient) {
            EXPECT_EQ(h.houseStreet, value("Select rtrim(ltrim(Housestreet)) from Patient_Data..tbMaster where HospNum = '" + hosp + "'"))
                << "the address comes with the admission's patient, hospital number or not";
        }
    }
}

TEST_F(AdmissionHeaderTest, NotFoundLeavesTheHeaderEmptyUnlessTheMasterFileIsAlwaysRead)
{
    const auto in = account("isnumeric(V.IDNum) = 1");
    for (const QString& id : {QStringLiteral("999999"), QStringLiteral("X999999")}) {
        const adjustments::AdmissionHeader h = load(in.second, id);
        EXPECT_FALSE(h.found()) << id.toStdString();
        EXPECT_TRUE(h.accountNumber.isEmpty() && h.lastName.isEmpty() && !h.identityLoaded) << id.toStdString();
        EXPECT_EQ(adjustments::dateText(h.admissionDate, "none"), "none");

        const adjustments::AdmissionHeader m = load(in.second, id, {.masterFileAlways = true});
        EXPECT_FALSE(m.found());
        EXPECT_TRUE(m.identityLoaded) << "the master file is read whatever the open answered";
        EXPECT_EQ(m.hospitalNumber, in.second);
        EXPECT_TRUE(m.accountNumber.isEmpty());
    }
}

TEST_F(AdmissionHeaderTest, MasterFileAlwaysReplacesTheAdmissionsPatient)
{
    const auto in = account("isnumeric(V.IDNum) = 1");
    db.server().execute("Update Patient_Data..tbMaster set LastName = 'MASTERNAME ' where HospNum = '" + in.second + "'");
    // The admission's own patient record is the same file here, so the option shows in which
    // record is read last: both give the master file's name.
    EXPECT_EQ(load(in.second, in.first, {.masterFileAlways = true}).lastName, "MASTERNAME");
    EXPECT_TRUE(sent("Billing..sp_VELK_LoadAccountNumFromtbPatient").isEmpty()) << "no procedure without the option";
}

TEST_F(AdmissionHeaderTest, AccountFromTheProceduresTakesTheirTrimmedFields)
{
    const auto in = account("isnumeric(V.IDNum) = 1");
    const auto out = account("isnumeric(V.IDNum) = 0");
    conn->canned[QStringLiteral("Billing..sp_VELK_LoadAccountNumFromtbPatient")] =
        db::Recordset({"AccountNum", "Company"}, {{QStringLiteral(" H777 "), QStringLiteral(" SOME CO ")}});
    conn->canned[QStringLiteral("Billing..sp_VELK_LoadOutPatientGuarantor")] = db::Recordset(
        {"GuarantorName", "GuarantorAddress", "GuarantorTelNum", "GuarantorEmployer", "EmployerAddress", "AccountNum", "Company"},
        {{QStringLiteral(" G "), QStringLiteral(" ADDR "), QStringLiteral(" 555 "), QStringLiteral(" EMP "),
          QStringLiteral(" EADDR "), QStringLiteral(" H888 "), QStringLiteral(" OTHER CO ")}});
    const adjustments::AdmissionHeader i = load(in.second, in.first, {.accountFromProcedures = true});
    EXPECT_EQ(i.accountNumber, "H777");
    EXPECT_EQ(i.company, "SOME CO");
    const adjustments::AdmissionHeader o = load(out.second, out.first, {.accountFromProcedures = true});
    EXPECT_EQ(o.accountNumber, "H888");
    EXPECT_EQ(o.company, "OTHER CO");
    EXPECT_EQ(QStringList({o.guarantorName, o.guarantorAddress, o.guarantorTelNumber, o.guarantorEmployer, o.employerAddress}),
              QStringList({"G", "ADDR", "555", "EMP", "EADDR"}));
    EXPECT_EQ(sent("Billing..sp_VELK_LoadAccountNumFromtbPatient"),
              QStringList{"Billing..sp_VELK_LoadAccountNumFromtbPatient '" + in.first + "'"});
    EXPECT_EQ(sent("Billing..sp_VELK_LoadOutPatientGuarantor"),
              QStringList{"Billing..sp_VELK_LoadOutPatientGuarantor '" + out.first + "'"});
}

} // namespace
