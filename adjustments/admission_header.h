#pragma once
#include "platform/db/value.h"
#include <QString>

namespace db { class Connection; }
namespace suite { class clsPatientSearch; }

// The admission header of the account-maintenance windows: who the patient is, the address,
// the account, the dates and (for some windows) the guarantor and room of one admission or
// out-patient visit, read through the patient-search component. A numeric admission number is
// an in-patient admission, any other text an out-patient visit. The windows differ in a few
// points; each is an option, and each window puts the fields it shows into its own boxes.
namespace adjustments {

struct AdmissionHeaderOptions {
    // The account-number correction's form: the in-patient's account and company from
    // "Billing..sp_VELK_LoadAccountNumFromtbPatient '<IDNum>'", the out-patient's guarantor,
    // account and company from "Billing..sp_VELK_LoadOutPatientGuarantor '<IDNum>'" (first
    // row, trimmed). Otherwise the account comes from the admission or visit record itself.
    bool accountFromProcedures = false;
    // The master-file record is loaded (and its identity and address used) in every case,
    // whatever the open answered, after the admission's own patient. Otherwise it is read only
    // for an out-patient visit that opened.
    bool masterFileAlways = false;
};

struct AdmissionHeader {
    enum class Kind { NotFound, InPatient, OutPatient };
    Kind kind = Kind::NotFound;

    // Account: the code and the company's name as read (a procedure's values trimmed).
    QString accountNumber, company;
    // Dates of the record: a Date, or 0 when not set (see dateText()).
    db::Value admissionDate = 0, dischargeDate = 0, billingDate = 0;
    QString room;    // in-patient only
    QString remarks; // in-patient only: the admission's credit-investigation remark
    // Guarantor, trimmed: in-patients from the admission (no employer's address); out-patients
    // only with accountFromProcedures.
    QString guarantorName, guarantorAddress, guarantorTelNumber, guarantorEmployer, employerAddress;

    // Identity: filled only when a hospital number was given and a patient record was read.
    bool identityLoaded = false;
    QString hospitalNumber; // untrimmed
    QString lastName, firstName, middleName; // trimmed
    // Address of the patient record read (empty when none was read).
    QString houseStreet, barangay; // trimmed
    QString town, province, zipCode; // as stored

    bool found() const { return kind != Kind::NotFound; }
    // The trimmed town, ", ", the province.
    QString townProvince() const;
};

// Loads the header of `admissionNumber` for the patient `hospNum` on the patient search's
// objects. An out-patient visit whose open raises an error counts as not found; every other
// error passes to the caller.
AdmissionHeader loadAdmissionHeader(db::Connection& connection, suite::clsPatientSearch& search, const QString& hospNum,
                                    const QString& admissionNumber, const AdmissionHeaderOptions& options = {});

// A record's date "MM/dd/yyyy", or `whenNotSet` for a date that is 0 (or Null, or empty).
QString dateText(const db::Value& date, const QString& whenNotSet = QString());

// A numeric admission number is an in-patient admission.
bool isInPatient(const QString& admissionNumber);

} // namespace adjustments
