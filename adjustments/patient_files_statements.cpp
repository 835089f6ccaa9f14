/*
 * Builds the SQL text of the stored-procedure calls behind the patient and co-maker windows;
 * running it is left to the caller. The public functions pass a procedure name and an ordered list
 * of values to call(), which quotes and joins them. The two value structs turn their named fields
 * into that list through inOrder().
 */
#include "adjustments/patient_files_statements.h"
#include "platform/db/quote.h"

namespace adjustments::patientfiles {
namespace {

// A procedure with its values quoted and joined by `separator`.
QString call(const QString& procedure, const QStringList& values, const QString& separator = QStringLiteral(","))
{
    // Quoting happens here for the whole list, so callers pass raw text; a value quoted beforehand
    // would be quoted twice. With the values A and B the result is the procedure name, a space,
    // then 'A','B'.
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString& v : values)
        quoted << db::quoted(v);
    return procedure + QLatin1Char(' ') + quoted.join(separator);
}

} // namespace

QString masterFileLoad(const QString& hospNum)
{
    return call(QStringLiteral("Billing..sp_Velk_Load_Master_File_Info"), {hospNum});
}

QStringList MasterFileValues::inOrder() const
{
    // The procedure takes its values by position and the fields are all QString, so the compiler
    // can't catch a swap: street and barangay exchanged here would be stored in each other's
    // place.
    return {hospNum,     street,          barangay,      zipCode,  telNo,           birthDate,     sss,
            occupation,  barangayCaptain, patientStatus, spouse,   spouseAddress,   spouseTelNo,   father,
            fatherAddress, fatherTelNo,   mother,        motherAddress, motherTelNo, employer,      employerAddress,
            employerTelNo, contact,       contactAddress, contactTelNo, contactRelation, employeeNo};
}

QString masterFileUpdate(const MasterFileValues& v)
{
    return call(QStringLiteral("Patient_Data..sp_Velk_Update_Master_File_Info"), v.inOrder());
}

QString coMakersLoad(const QString& search) { return call(QStringLiteral("Billing..sp_Velk_Load_CoMakers"), {search}); }

QString patientsOfCoMakerLoad(const QString& code) { return call(QStringLiteral("Billing..sp_Velk_Load_PxProm"), {code}); }

QStringList CoMakerValues::inOrder() const
{
    // This order is positional too, with the user eighth, between the telephone and the
    // relationship.
    return {code, lastName, firstName, middleName, street, zipCode, telNo, user,
            relationship, employerName, employerAddress, employerTelNo};
}

QString coMakerSave(const CoMakerValues& v) { return call(QStringLiteral("Billing..sp_Velk_Save_CoMaker"), v.inOrder()); }

QString coMakerDelete(const QString& code) { return call(QStringLiteral("Billing..sp_Velk_Delete_CoMaker"), {code}); }

QString remarksUpdate(const QString& admissionNumber, const QString& remark, const QString& approver)
{
    return call(QStringLiteral("Billing..sp_VELK_UpdateRemarks"), {admissionNumber, remark, approver}, QStringLiteral(", "));
}

QString erFindingsLoad(const QString& visitNumber)
{
    return call(QStringLiteral("Billing..sp_VELK_LoadERFindings"), {visitNumber});
}

} // namespace adjustments::patientfiles
