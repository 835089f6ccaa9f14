#pragma once
#include <QString>

namespace dataaccess {

// One patient's master-file entry as the office reads it; it never writes back.
class clsMaster {
public:
    QString HospitalNumber, LastName, FirstName, MiddleName, Sex, CivilStatus, Housestreet, Barangay, Town;
    QString BirthDate; // "mm/dd/yyyy", or "0" when the entry has none
    QString Telephone, Nationality, Religion, Spouse;
    bool SeniorCitizen = false;
    QString EmployerName, EmployerAddress, EmployerTelNum, ContactName, ContactAddress, ContactTelNum, ContactRelation,
        BarangayCaptain, SpouseName, SpouseAddress, SpouseTelNum, FatherName, FatherAddress, FatherTelNum, MotherName,
        MotherAddress, MotherTelNum, SSSGSISNum, Occupation, PatientStatus;

    // Loads the entry of the hospital number: the name and address only, or everything. Every
    // field is cleared first, so that nothing of an earlier patient is left beside this one's;
    // false when there is no such patient.
    bool OpenMasterFile(const QString& ParamHospitalNumber, bool BasicInformationOnly);
};

} // namespace dataaccess
