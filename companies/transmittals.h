#pragma once
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

// Transmittals (invoices) to companies and business classes: the sites' rules in one table,
// and the generation's statements beside the transmittal window.
namespace companies {

// What a site does differently with transmittals. Every other site takes the defaults.
struct TransmittalSite {
    QString code;
    bool twoSeries = false;        // ZEKPO: in- and out-patient counters, "IPD-"/"OPD-" printed
    int width = 8;                 // digits of the number (TARQ 6)
    bool codePrefix = false;       // JQU: printed "<code>-<n>"
    bool datePrefix = false;       // TARQ: printed "<yyyy>-<m>-<n>"
    bool form3 = false;            // TARQ: the form-3 statement for company out-patient transmittals
    bool includePF = false;        // TARQ: "Include PF" shown
    bool remarks = false;          // RWZ: remarks saved with the transmittal
    bool begBalance = false;       // JQU: beginning balance and its date
    bool hmoFormat = false;        // ZUVA: "Out-Patient Format"
    bool exportOffer = false;      // KTV: the export offer after generation
    bool reportOptions = false;    // ZEKPO: "Updated"/"Original" on reprint
};
const TransmittalSite& transmittalSite(const QString& siteCode);

// The number as the transmittal report prints it, and the reference the endorsement request
// carries: at JQU and ZEKPO the printed form, elsewhere the number.
QString printedNumber(const TransmittalSite& site, const QString& number, const QString& code, bool inPatient,
                      const QDate& today);
QString endorsementReference(const TransmittalSite& site, const QString& number, const QString& code, bool inPatient,
                             const QDate& today);

// A patient row of the included list.
struct IncludedPatient {
    QString idnum;
    QString amount; // as the list shows it (thousands separators allowed)
    QString company;
};

// One generation: what the window holds when "&Generate Report" is pressed.
struct TransmittalGeneration {
    bool classMode = false;
    QString code;            // the code box, as typed
    QString name;            // the name box (the class's name in class mode)
    bool inPatient = true;   // "In Patient" selected
    QString patientType;     // "I", "O" or "A"
    std::vector<IncludedPatient> patients;
    QString begBalance;      // the beginning-balance box (JQU)
    QDate balanceDate;
    QString remarks;         // RWZ
    bool includePF = false;  // TARQ
    bool hmoFormat = false;  // "Out-Patient Format" ticked
    QDate today;             // the workstation's date
    QString userName;        // employeename
    QString userCode;        // employeecode
    QString hospitalAddress; // HospitalInfo.Address1

    // The input's own faults, checked before anything is sent: a message, or "".
    QString refusal() const;

    // The number drawn and the report chosen, with its values by position.
    struct Result {
        QString number;
        QString printed;
        QString reportFile;
        std::vector<db::Value> values;
    };
    // Reads the account, draws the number, stamps every patient, writes the header, the
    // endorsement request, the remarks and form-3 rows where the site keeps them, and loads
    // the head of collection: all in one transaction, so that a failure leaves no row and the
    // counter as it was. Errors reach the caller as db::Error after the rollback.
    Result generate(db::Connection& connection, const TransmittalSite& site) const;

    // The account's name, address, officer and position (upper-cased; empty when unknown).
    struct Account {
        QString name, address, officer, position;
    };
};

// The account data of a company from "Billing..sp_VELK_GetAccountName", upper-cased, empty
// when there is no row.
TransmittalGeneration::Account readAccount(db::Connection& connection, const QString& code);

// The name of a code taken as typed: the company's (company mode) or the business class's;
// empty when unknown, so that no earlier name stays beside a new code.
QString nameOfCode(db::Connection& connection, const QString& code, bool businessClass);

// The amount of a list cell as a number ("1,234.50" → 1234.5); false when it is none.
bool amountOfCell(const QString& text, db::Currency& amount);

} // namespace companies
