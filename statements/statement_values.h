#pragma once
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <vector>

// What every statement of account prints in its heading, and the standard list of report
// values the detailed formats pass: plain data, built without the window so that the values of
// every combination are checked on their own.
namespace statements {

inline constexpr int kFooterLines = 10;

// The statement header the window loads once when it opens.
struct StatementHeader {
    QString PatientName, PatientAddress;
    QString AdmissionAccount, AdmissionCompany;
    QString AdmissionDateText, DischargeDateText, BillingDateText; // "MM/dd/yyyy", empty when not set
    QString AdmissionTimeText, DischargeTimeText, BillingTimeText; // "hh:mm AM", empty when not set
    QString RoomCode, RoomRateText, AttendingDoctor;
    db::Currency AdmissionCreditLine;
};

// Everything the standard values are made of, as the window holds it at the moment of a print.
struct StatementSource {
    QString IDNum, HospNum;
    StatementHeader header;
    QString companyText;  // the company combo's text; empty when no company is chosen
    QStringList footers;  // the ten footer boxes' texts as they stand (untrimmed)
    QString PatientAge = QStringLiteral("0");
    QString userName;     // the logged-in user's name
    QString hospitalAddress, tinNo, contactNo;
};

// An admission (all digits) rather than an out-patient visit.
bool isInPatient(const QString& idnum);

// The 30 standard values (positions 0 to 29); every one a text but the credit line (26), a
// number. With a letter head ("Y" or "N") the 31 values of the formats that take one.
std::vector<db::Value> StatementValues(const StatementSource& s);
std::vector<db::Value> StatementValues(const StatementSource& s, const QString& letterHead);

// The two values of the "HospitalBill" and "MedicalFee" subreports: the admission and its own
// account, whatever company the combo names.
std::vector<db::Value> BillSubreportValues(const StatementSource& s);

} // namespace statements
