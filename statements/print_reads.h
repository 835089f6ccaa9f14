#pragma once
#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace statements {

// The patient facts the printing frame reads before each print or view, beside what the window
// loaded when it opened: the age (value 29), the control number (site TARQ), the ledger's
// remarks and the credit line, the last three for the summarized statements.
struct PatientFacts {
    QString PatientAge = QStringLiteral("0");
    QString PatientControlNum;
    QString PatientRemarks;
    QString CreditLineText;
};

class PrintReads {
public:
    static QString creditLineStatement(const QString& idnum);
    static QString admissionStatement(const QString& idnum);
    static QString visitStatement(const QString& idnum);
    static QString masterStatement(const QString& hospNum);

    // An admission reads its credit line and remarks, then its age (and control number); a
    // visit reads its control number (site TARQ), then the patient's age from the master file.
    // Where the master file holds the patient's birth date, the age is the whole years from it
    // to `asOf` (the statement's date): a stored age is only the age at admission, and many
    // records carry none at all.
    static PatientFacts read(db::Connection& connection, const QString& idnum, const QString& hospNum,
                             const QString& siteCode, const QDate& asOf);
};

} // namespace statements
