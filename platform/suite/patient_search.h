#pragma once
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include <QString>

namespace suite {

// Parts of the records the patient search fills. Dates are db::Value: a Date, or the number 0
// when the date is not set (callers test them against 0).
struct clsAccountInfo {
    QString AccountNumber;
    QString Company; // the company's name; "PERSONAL" when the account is no company
};
struct clsDoctorName {
    QString CompleteName; // "LAST, FIRST MIDDLE"
};
struct clsGuarantorInfo {
    QString GuarantorName, GuarantorAddress, GuarantorEmployer, GuarantorTelNumber;
};
struct clsRoomInfo {
    QString RoomId;
    QString RoomClassID; // the rate class "A" to "H"
    db::Currency RoomRate{};
};
struct clsCodedItem {
    QString code;
    QString Description;
};
struct clsAddressInfo {
    QString Housestreet, Barangay, ZipCode;
    QString Town, Province; // from the zip code, read only
};
struct clsFatherInfo { QString FatherName; };
struct clsMotherInfo { QString MotherName; };
struct clsSpouseInfo { QString SpouseName; };

// A patient master record (Patient_Data..tbMaster).
class clsPatientRecord {
public:
    // Loads the patient; false (and an empty record) when there is none.
    bool LoadPatient(const QString& hospNum);
    // Stores the record: changes the patient's row, or adds it when the hospital number is new.
    // False when the record has no hospital number or the server refused it; the server's text
    // is then in lastError().
    bool Update();
    const QString& lastError() const { return m_lastError; }
    // Empties every field.
    void clear();

    QString HospitalNumber, LastName, FirstName, MiddleName;
    QString Sex; // "M", "F"
    db::Value BirthDate; // a Date, a date text ("mm/dd/yyyy") or 0 for none
    QString BirthPlace, SSSGSIS;
    clsCodedItem CivilStatus, Nationality, Religion;
    clsAddressInfo Address;
    clsAccountInfo Account;
    clsFatherInfo Father;
    clsMotherInfo Mother;
    clsSpouseInfo Spouse;
    QString Age;       // read only: whole years today, from the birth date
    QString TelNumber; // read only

    void setConnection(db::Connection* c) { m_connection = c; }

private:
    db::Connection* m_connection = nullptr;
    QString m_lastError;
};

// An out-patient visit (Patient_Data..tbOutPatient).
class clsOutPatient {
public:
    // True when the visit exists; its fields are then filled (empty after false).
    bool OpenOutPatient(const QString& idNum);

    QString IDNum, HospNum;
    db::Value AdmissionDate = 0, DischargeDate = 0, BillingDate = 0;
    clsAccountInfo Account;
    clsDoctorName Doctor1;
    QString AdmittingClerk, BillingClerk, DischargeClerk;

    void setConnection(db::Connection* c) { m_connection = c; }

private:
    db::Connection* m_connection = nullptr;
};

class clsPatientClass {
public:
    // Runs a statement on the connection and returns its rows.
    db::Recordset ExecuteCommand(const QString& sql);

    clsOutPatient clsoutpatient;
    clsPatientRecord Patientmaster;

    void setConnection(db::Connection* c);

private:
    db::Connection* m_connection = nullptr;
};

// An in-patient admission (Patient_Data..tbPatient) with its patient.
class clsAdmission {
public:
    // True when the admission exists (and belongs to `hospNum`, when one is given); its fields
    // and its Patient are then filled (empty after false).
    bool OpenAdmission(const QString& idNum, const QString& hospNum);

    QString IDNum, HospNum;
    db::Value AdmissionDate = 0, DischargeDate = 0, BillingDate = 0;
    QString Age;
    QString AdmittingClerk, BillingClerk, DischargeClerk;
    QString Remarks;
    db::Currency Creditline{};
    clsDoctorName AttendingDoctor1;
    clsAccountInfo Account;
    clsGuarantorInfo Guarantor;
    clsRoomInfo Room;
    clsPatientRecord Patient;

    void setConnection(db::Connection* c);

private:
    void clear();
    db::Connection* m_connection = nullptr;
};

// The patient-search component.
class clsPatientSearch {
public:
    virtual ~clsPatientSearch() = default;

    // Reaches the database through the open connection with this connection string, without
    // a statement of its own. False when no connection has that string; the transaction-server
    // name is kept.
    virtual bool InitConnection(const QString& connectionString, const QString& mtsServer);

    clsPatientClass& PatientClass() { return m_patientClass; }
    clsAdmission& Admission() { return m_admission; }
    clsPatientRecord& Patientmaster() { return m_patientClass.Patientmaster; }

    // True for a known room; Room() then holds its code as stored.
    bool validateroom(const QString& room);
    const QString& Room() const { return m_room; }

    const QString& mtsServer() const { return m_mtsServer; }

private:
    db::Connection* m_connection = nullptr;
    clsPatientClass m_patientClass;
    clsAdmission m_admission;
    QString m_room;
    QString m_mtsServer;
};

// Shared by the records: the doctor's full name, the company's name.
QString doctorCompleteName(db::Connection& c, const QString& doctorId);
QString accountCompanyName(db::Connection& c, const QString& accountNum);

} // namespace suite
