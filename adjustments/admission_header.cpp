/*
 * Builds one AdmissionHeader from the patient-search objects, choosing the in-patient or
 * out-patient route by whether the admission number is numeric. loadAdmissionHeader opens the
 * record and hands it to the matching loader, which copies dates and account, while takePatient
 * copies the person's identity and address. With accountFromProcedures, the first row of a stored
 * procedure then overwrites values taken from the record. With masterFileAlways, the master-file
 * patient is copied last, so its values win over those of the admission. The kind is set only
 * after an open succeeds, so found() tells whether there was a record.
 */
#include "adjustments/admission_header.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/patient_search.h"

namespace adjustments {

namespace {

QString fieldText(db::Recordset& rs, const char* name) { return rs[QLatin1String(name)].text().trimmed(); }

// The patient rule: identity only when a hospital number was asked for; the address always.
void takePatient(AdmissionHeader& h, const suite::clsPatientRecord& p, const QString& hospNum)
{
    // Without a hospital number the identity fields and identityLoaded stay as they were, so a
    // caller can tell names never read from names that are blank. The address below is overwritten
    // either way.
    if (!hospNum.isEmpty()) {
        h.identityLoaded = true;
        h.hospitalNumber = p.HospitalNumber;
        h.lastName = p.LastName.trimmed();
        h.firstName = p.FirstName.trimmed();
        h.middleName = p.MiddleName.trimmed();
    }
    h.houseStreet = p.Address.Housestreet.trimmed();
    h.barangay = p.Address.Barangay.trimmed();
    h.town = p.Address.Town;
    h.province = p.Address.Province;
    h.zipCode = p.Address.ZipCode;
}

void loadInPatient(AdmissionHeader& h, db::Connection& c, suite::clsAdmission& a, const QString& hospNum,
                   const QString& idNum, const AdmissionHeaderOptions& o)
{
    h.kind = AdmissionHeader::Kind::InPatient;
    h.guarantorName = a.Guarantor.GuarantorName.trimmed();
    h.guarantorAddress = a.Guarantor.GuarantorAddress.trimmed();
    h.guarantorTelNumber = a.Guarantor.GuarantorTelNumber.trimmed();
    h.guarantorEmployer = a.Guarantor.GuarantorEmployer.trimmed();
    h.admissionDate = a.AdmissionDate;
    h.dischargeDate = a.DischargeDate;
    h.billingDate = a.BillingDate;
    h.room = a.Room.RoomId;
    h.remarks = a.Remarks;
    h.accountNumber = a.Account.AccountNumber;
    h.company = a.Account.Company;
    takePatient(h, a.Patient, hospNum);
    // This runs after the admission's own account was copied, so a row replaces both values, even
    // with blanks, and no row leaves them as they are.
    if (o.accountFromProcedures) {
        db::Recordset rs = c.open(QStringLiteral("Billing..sp_VELK_LoadAccountNumFromtbPatient ") + db::quoted(idNum));
        if (!rs.eof()) {
            h.accountNumber = fieldText(rs, "AccountNum");
            h.company = fieldText(rs, "Company");
        }
        rs.close();
    }
}

void loadOutPatient(AdmissionHeader& h, db::Connection& c, suite::clsOutPatient& v, const QString& idNum,
                    const AdmissionHeaderOptions& o)
{
    h.kind = AdmissionHeader::Kind::OutPatient;
    h.admissionDate = v.AdmissionDate;
    h.dischargeDate = v.DischargeDate;
    h.billingDate = v.BillingDate;
    h.accountNumber = v.Account.AccountNumber;
    h.company = v.Account.Company;
    if (o.accountFromProcedures) {
        db::Recordset rs = c.open(QStringLiteral("Billing..sp_VELK_LoadOutPatientGuarantor ") + db::quoted(idNum));
        // Without a row the account and company keep the visit's values and the guarantor fields
        // stay empty, as the visit itself supplies none.
        if (!rs.eof()) {
            h.guarantorName = fieldText(rs, "GuarantorName");
            h.guarantorAddress = fieldText(rs, "GuarantorAddress");
            h.guarantorTelNumber = fieldText(rs, "GuarantorTelNum");
            h.guarantorEmployer = fieldText(rs, "GuarantorEmployer");
            h.employerAddress = fieldText(rs, "EmployerAddress");
            h.accountNumber = fieldText(rs, "AccountNum");
            h.company = fieldText(rs, "Company");
        }
        rs.close();
    }
}

} // namespace

QString AdmissionHeader::townProvince() const { return patientforms::townLine(town, province); }

bool isInPatient(const QString& admissionNumber) { return db::isNumeric(admissionNumber); }

QString dateText(const db::Value& date, const QString& whenNotSet)
{
    // A date that is not set arrives as an invalid QDate, which selects the fallback text; 5 March
    // 2024 gives "03/05/2024".
    const QDate d = patientforms::recordDate(date);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : whenNotSet;
}

AdmissionHeader loadAdmissionHeader(db::Connection& connection, suite::clsPatientSearch& search, const QString& hospNum,
                                    const QString& admissionNumber, const AdmissionHeaderOptions& options)
{
    AdmissionHeader h;
    if (isInPatient(admissionNumber)) {
        suite::clsAdmission& a = search.Admission();
        // A false answer leaves the kind at NotFound. Errors raised here are not caught, unlike
        // those of the out-patient open.
        if (a.OpenAdmission(admissionNumber, hospNum))
            loadInPatient(h, connection, a, hospNum, admissionNumber, options);
    } else {
        suite::clsOutPatient& v = search.PatientClass().clsoutpatient;
        bool open = false;
        // Only the open is guarded: an error from the procedure or the master file further down
        // still reaches the caller.
        try {
            open = v.OpenOutPatient(admissionNumber);
        } catch (...) {
            open = false; // a visit that cannot be read is a visit not found
        }
        if (open) {
            loadOutPatient(h, connection, v, admissionNumber, options);
            // Skipped when masterFileAlways is set, because the block at the end does the same
            // load and would repeat it.
            if (!options.masterFileAlways) {
                search.Patientmaster().LoadPatient(hospNum);
                takePatient(h, search.Patientmaster(), hospNum);
            }
        }
    }
    // Standing outside both branches, this can fill identity and address while found() is still
    // false.
    if (options.masterFileAlways) {
        search.Patientmaster().LoadPatient(hospNum);
        takePatient(h, search.Patientmaster(), hospNum);
    }
    return h;
}

} // namespace adjustments
