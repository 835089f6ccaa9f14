#pragma once
#include "platform/db/value.h"
#include <QString>

class QProgressBar;

namespace db {
class Connection;
}

// Shared routines of the receivables module: text, number, date and key routines, and the
// account writes that the registration windows and every posting window share.
namespace ModAR {

// The first character unchanged; every later character upper-cased when the character before
// it is a comma, a hyphen or a blank, else lower-cased: "aBC-DEF GHI,jKL" gives
// "abc-Def Ghi,Jkl". The hospital's address on every report is printed so.
QString ProperCase(const QString& text);

// The check of a name typed for a new patient (last or middle name), on leaving its box. An
// empty name gives `blankResult`. A name that carries a label as a word of its own (SR, JR,
// II, III, IV, with or without a period, in any case) is refused with "Please enter labels like
// Jr, Sr, II, VI or the like in the patient's firstname..." (IVAN or IIGO are names); a name the master file does not know
// ("Patient_Data..sp_Adm_ValidateLastName '<name>'" gives no row) is accepted only when the user
// answers Yes to "The last name '<name>' may not be spelled correctly. ..." ("middle name" when
// `isLastName` is false).
bool ValidatePatientName(const QString& name, bool blankResult, bool isLastName);

// 'I' for an admission number (all digits), 'O' for anything else (a visit "P" and digits).
QString PatientType(const QString& idNum);

// The first twelve values of a charge line, as the shared writer sends them; the server
// fills the other seven.
struct ChargeLine {
    QString PatientType; // 'I' or 'O'
    QString IDNum;
    QString HospNum;
    QString RefNum;      // the document number, '' for beginning balances
    QString RevenueID;   // the line code
    QString ItemID;      // item, examination or doctor; '' when none
    QString Quantity;
    QString Amount;
    QString UserID;
    QString RoomID;
    QString DrCr;        // 'D', 'C', 'P'
    QString ARCode;
};

// "BILLING..sp_VELK_SaveCharges '<1>', ..., '<12>'".
QString SaveChargesStatement(const ChargeLine& line);
// Sends the line on `connection`, inside the caller's transaction when there is one. An
// error is shown ("Error!", critical icon) and gives false; nothing is rolled back here, the
// caller owns the transaction. The mouse pointer is left as it is.
bool SaveCharges(db::Connection& connection, const ChargeLine& line);

// The first fourteen values of the receivable-account registration.
struct ManualPostingRecord {
    QString HospNum;           // trimmed when sent
    QString IDNum;
    QString DischargeDate;     // "mm/dd/yyyy" or ''
    QString BillingDate;
    QString AccountNum;        // trimmed when sent
    QString DueDate;
    QString GuarantorName;
    QString GuarantorAddress;
    QString GuarantorEmployer;
    QString GuarantorTelNum;
    QString EmployerAddress;
    QString UserID;
    QString AdmissionDate;
    QString Age;
};

// "Billing..sp_Velk_ManualPosting  '<1>' , '<2>', ..., '<5>',  '<6>', ..., '<14>'".
QString SaveManualPostingStatement(const ManualPostingRecord& record);
// Sends the record; an error is shown ("Error!", critical) and gives false. On success the
// default mouse pointer comes back.
bool SaveManualPosting(db::Connection& connection, const ManualPostingRecord& record);

// The twelve values of the patient's master record that the registration collects.
struct MasterRecord {
    QString HospNum;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString HouseStreet;
    QString Barangay;
    QString ZipCode;
    QString Sex;          // "M", "F" or ''
    QString BirthDate;    // "mm/dd/yyyy" or ''
    QString Age;
    QString CivilStatus;  // "0" child to "5" divorced
    QString SSSNum;
};

// "Billing..sp_VELK_UpdateMasterFile '<1>', ..., '<12>'".
QString UpdateMasterFileStatement(const MasterRecord& record);
// As SaveManualPosting.
bool UpdateMasterFile(db::Connection& connection, const MasterRecord& record);

// The receivable-status statement: "Billing..spVelk_UpdateReceivableInfo '<IDNum>','<status>','<user>'"
// sets the status; with an empty `status` the NULL form
// "Billing..spVelk_UpdateReceivableInfo '<IDNum>', NULL ,'<user>'" refreshes the account and
// keeps the stored status. Callers send only a status they loaded for this admission or the
// one the user chose. The caller sends it (its own error handling applies).
QString UpdateReceivableInfoStatement(const QString& idNum, const QString& status, const QString& user);

// The amount when the text is numeric, else 0; four decimals, halves to even.
db::Currency ToCurrency(const QString& text);

// "" when the value, trimmed, is empty (Null and Empty too); a number's text without a
// leading blank; any other value as text.
QString VarToText(const db::Value& value);

// The pad is first cut to its first character, in the caller's variable too. A text shorter
// than `width` gets that character repeated in front up to the width ("123", "0", 8 gives
// "00000123"); a text as long or longer is cut to its first `width` characters. An empty pad
// fills nothing.
QString PadText(const QString& text, QString& pad, int width);

// The age in whole years at `asOf` (db::wholeYears) of dates typed "mm/dd/yyyy"; 0 when
// either is not a date or the birth date is the empty mask "  /  /    ".
int ComputeAge(const QString& birthDate, const QString& asOf);

// The days of a month as text: "" outside 1 to 12; February "29" in a leap year, else "28";
// "30" for April, June, September and November; "31" otherwise.
QString DaysInMonth(int month, int year);

// A key filter: a to z become A to Z, an apostrophe becomes a back-quote (96), any other
// key is kept. The caller assigns the result to its key code.
int UpperCaseKey(int keyAscii);

// The bar counts from 0 to last - first + 1 and is shown when last is greater than first
// (it is not hidden otherwise).
void InitProgressBar(QProgressBar* bar, int first, int last);

} // namespace ModAR
