/*
 * Copies one patient's master-file entry into string members by running a single stored-procedure
 * search and reading the named columns of the row it finds. The recordset behind that search is
 * the one the search procedures share, so the values are copied out first and the recordset is
 * closed on both the found and the not-found path.
 */
#include "dataaccess/master_record.h"
#include "dataaccess/search_procedures.h"
#include "dataaccess/value_forms.h"
#include <QDate>

namespace dataaccess {

bool clsMaster::OpenMasterFile(const QString& ParamHospitalNumber, bool BasicInformationOnly)
{
    *this = clsMaster();
    SharedRecordset& rs = ModVELK::SearchProcedures().Master_File(ParamHospitalNumber, QString(), 1);
    if (rs.recordCount() < 1) {
        rs.close();
        return false;
    }
    // Reads one column of the found row as cleaned text. It works on rs by reference, so it is of
    // use only until the close below.
    auto text = [&](const char* column) { return forms::cleaned(rs.field(QString::fromLatin1(column)).text()); };
    HospitalNumber = text("HospNum");
    LastName = text("LastName");
    FirstName = text("FirstName");
    MiddleName = text("MiddleName");
    Housestreet = text("Housestreet");
    Barangay = text("Barangay");
    // The master file keeps no town of its own; the address's province stands for it.
    Town = text("Province");
    // After a basic load the members set below keep their cleared values: an empty BirthDate or a
    // false SeniorCitizen then means "not loaded".
    if (!BasicInformationOnly) {
        Sex = text("Sex");
        Telephone = text("TelNum");
        const db::Value senior = rs.field(QStringLiteral("SeniorCitizen"));
        // "1" and "Y" both set the flag, while NULL, spaces and "0" leave it false.
        SeniorCitizen = !senior.isNull() && !senior.text().trimmed().isEmpty() &&
                        senior.text().trimmed() != QLatin1String("0");
        Nationality = text("Nationality");
        Religion = text("Religion");
        Spouse = text("Spouse");
        EmployerName = text("Employer");
        EmployerAddress = text("EmployerAddress");
        EmployerTelNum = text("EmployerTelNum");
        ContactName = text("ContactName");
        ContactAddress = text("ContactAddress");
        ContactTelNum = text("ContactTelNum");
        ContactRelation = text("ContactRelation");
        BarangayCaptain = text("BarangayCaptain");
        SpouseName = text("Spouse");
        SpouseAddress = text("SpouseAddress");
        SpouseTelNum = text("SpouseTelNum");
        FatherName = text("Father");
        FatherAddress = text("FatherAddress");
        FatherTelNum = text("FatherTelNum");
        MotherName = text("Mother");
        MotherAddress = text("MotherAddress");
        MotherTelNum = text("MotherTelNum");
        SSSGSISNum = text("SSSGSISNum");
        CivilStatus = text("CivilStatus");
        PatientStatus = text("PatientStatus");
        const db::Value birth = rs.field(QStringLiteral("BirthDate"));
        // A missing date becomes empty text here and "0" below, so after a full load "0" is the
        // value to test for.
        const QString born = birth.isNull() || birth.isEmpty() ? QString() : forms::dateText(birth).trimmed();
        // 01/01/1900 is how the registration marks a birth date nobody gave.
        BirthDate = born.isEmpty() || born == QLatin1String("01/01/1900") ? QStringLiteral("0") : born;
        Occupation = text("Occupation");
    }
    rs.close();
    return true;
}

} // namespace dataaccess
