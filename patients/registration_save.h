#pragma once
#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

// The save of a receivable account taken over with its opening balances, beside the
// registration window: the patient's master record, a new visit or admission registered as a
// receivable account, and the opening balances as charge lines (the hospital bill 'BF' and one
// doctor's fee 'MD' per row), all in one transaction.
struct RegistrationSave {
    // The hospital number held by the window: the picked patient's, or empty for a new patient,
    // in which case the save draws one and keeps it here (a repeated save reuses it).
    QString heldHospNum;
    QString lastName, firstName, middleName;
    QString houseStreet, barangay, zipCode;
    QString sex;          // "M", "F" or ''
    QString birthDate;    // "mm/dd/yyyy" or ''
    QString age;
    QString civilStatus;  // the combo's text: "Child", "Single", ... "Divorced"
    QString sssNum;
    QString patientType;  // "Out-Patient" or "In-Patient"
    QString companyCode;
    QDate admissionDate, dischargeDate;
    QString hospitalBill; // the amount box's text
    struct Fee {
        QString doctorCode;
        QString amount;
    };
    std::vector<Fee> fees; // the grid's rows
    QString user;

    // The admission number drawn by the last attempt.
    QString idNum;

    // The checks before anything is drawn or written, in order; the first failure's message, or
    // an empty text. `today` is the workstation's date.
    QString validate(const QDate& today) const;

    // "0" for "Child" to "5" for "Divorced", '' for any other text.
    static QString civilStatusCode(const QString& text);

    // Draws the numbers (outside the transaction: they are not given back), then writes the
    // master record, the account and the lines in one transaction. Any failed write, a charge
    // line included, rolls everything back and says "There was an error in saving the data!"
    // after the writer's own message; true when everything was committed. A number that could
    // not be drawn stops the save before anything is written.
    bool save(db::Connection& connection);
};
