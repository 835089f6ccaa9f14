#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The statements of the patient and co-maker files: the master-file record, the co-maker file,
// the credit-investigation remark and the emergency-room findings. Every value goes into its
// statement through db::quoted, so an apostrophe that reaches a box is stored as typed.
namespace adjustments::patientfiles {

// "Billing..sp_Velk_Load_Master_File_Info '<hospital number>'"
QString masterFileLoad(const QString& hospNum);

// The 27 values of a master-file save, in the order the update procedure takes them.
struct MasterFileValues {
    QString hospNum, street, barangay, zipCode, telNo, birthDate, sss, occupation, barangayCaptain, patientStatus;
    QString spouse, spouseAddress, spouseTelNo, father, fatherAddress, fatherTelNo, mother, motherAddress, motherTelNo;
    QString employer, employerAddress, employerTelNo, contact, contactAddress, contactTelNo, contactRelation, employeeNo;

    QStringList inOrder() const;
};

// "Patient_Data..sp_Velk_Update_Master_File_Info '<v1>','<v2>',...,'<v27>'"
QString masterFileUpdate(const MasterFileValues& v);

// "Billing..sp_Velk_Load_CoMakers '<search text>'"
QString coMakersLoad(const QString& search);
// "Billing..sp_Velk_Load_PxProm '<co-maker code>'"
QString patientsOfCoMakerLoad(const QString& code);

// The 12 values of a co-maker save: the code ("NEW" for a new co-maker), the names, street, zip
// code and telephone, the user, then the relationship and the employer's three values.
struct CoMakerValues {
    QString code, lastName, firstName, middleName, street, zipCode, telNo, user;
    QString relationship, employerName, employerAddress, employerTelNo;

    QStringList inOrder() const;
};

// "Billing..sp_Velk_Save_CoMaker '<v1>','<v2>',...,'<v12>'"
QString coMakerSave(const CoMakerValues& v);
// "Billing..sp_Velk_Delete_CoMaker '<co-maker code>'"
QString coMakerDelete(const QString& code);

// "Billing..sp_VELK_UpdateRemarks '<admission>', '<remark>', '<approver code>'"
QString remarksUpdate(const QString& admissionNumber, const QString& remark, const QString& approver);

// "Billing..sp_VELK_LoadERFindings '<visit number>'"
QString erFindingsLoad(const QString& visitNumber);

} // namespace adjustments::patientfiles
