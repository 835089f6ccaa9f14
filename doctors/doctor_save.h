#pragma once
#include <QString>
#include <array>
#include <optional>
#include <variant>

namespace db {
class Connection;
}

namespace doctors {

// The boxes of the doctor file window as the save reads them: texts as they stand on screen,
// check boxes and options as ticked.
struct DoctorEntry {
    QString doctorID, commonCode, lastName, firstName, middleName, address, telephone, pmcc, taxNum, title, license,
        bankAccount;
    std::array<QString, 3> spCode;
    QString clinic, categoryID, clinicInfo, birthday, email, philHealth, pma, tin, cellNum;
    std::array<QString, 7> schedule; // 0 Sunday, 1 to 6 Monday to Saturday
    QString withTax, cardCode, doctorInfo;
    // The clinic-rental terms, shared with the rental tab's own save.
    QString grossRental, lightBill, telBill, waterBill, cable, roomID, taxPercent, rate, rentalVat;
    bool male = false, female = false, active = false, visiting = false, opdCheckup = false, houseCase = false,
         resident = false, courtesy = false;
};

enum class DoctorSaveMode { Add, Edit };

// A number box's text as the server takes it: blanks and thousands commas dropped, written as
// plain decimals with only the decimals it has ("1,500.50" -> "1500.5"); empty reads 0. Nothing
// for a text that is not a number.
std::optional<QString> doctorNumber(const QString& text);

// The birthday box: nothing when it is not a date, an empty text when the box holds no date
// (its empty mask "  /  /    "), else the date as "mm/dd/yyyy".
std::optional<QString> doctorBirthday(const QString& text);

// A box the save refuses, with the message that says why.
struct DoctorRefusal {
    QString box; // object name of the control the focus goes back to
    QString message;
};

// The 48 values a registration or a rewrite sends, each in its form; a refusal for a number or
// a birthday box that cannot be read.
struct DoctorValues {
    std::array<QString, 48> values;
    bool noBirthday = false;
};
std::variant<DoctorValues, DoctorRefusal> doctorValues(const DoctorEntry& entry, DoctorSaveMode mode);

// "build_file..sp_Bui_Insert_Doctor '…','…',…" (Add) or "build_file..sp_Bui_Update_Doctor_Details …"
// (Edit): the license and the PMCC number take each other's place between the two.
QString doctorWriteStatement(DoctorSaveMode mode, const DoctorValues& values);
// The list of every doctor (name, code, license, tax number) and one doctor's record by code.
QString doctorListStatement();
QString doctorRecordStatement(const QString& code);
QString doctorCodeLookup(const QString& code);
QString doctorNameLookup(const DoctorEntry& entry);
QString doctorFlagStatement(const QString& code, bool resident, bool courtesy);
// The whole business-class and zip-code files, which the window can check for rows.
QString businessClassCheckStatement();
QString zipCodeCheckStatement();
// "Billing..VELK_Update_Doctor": the code (trimmed, case kept) and the nine rental terms, or a
// refusal naming the box that is not a number.
std::variant<QString, DoctorRefusal> rentalStatement(const DoctorEntry& entry);

// The highest numeric doctor code plus one; nothing when a code is not a number or the file is
// empty.
std::optional<qint32> Get_DoctorID(db::Connection& connection);

// Save of the whole doctor record from the window's Save: the checks of the mode with their
// messages, then the record and its resident and courtesy flags in one transaction, the activity
// remark naming the code saved, and the message of success. `focus` names the box a refusal
// sends the focus back to.
struct DoctorSaveResult {
    bool saved = false;
    QString focus;
};
DoctorSaveResult saveDoctor(db::Connection& connection, DoctorSaveMode mode, const DoctorEntry& entry);

} // namespace doctors
