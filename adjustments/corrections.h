#pragma once
#include <QString>
#include <array>

class QLineEdit;
class QWidget;
class QGroupBox;

namespace db {
class Connection;
}

namespace adjustments {

struct AdmissionHeader;

// The statements of the correction windows (receipt data, account number, zoning), built
// outside the windows so their texts are checked on their own; every value through db::quoted.
struct CorrectionStatements {
    static QString loadLumpsum(const QString& orNumber);
    static QString updateORData(const QString& orNumber, const QString& account, const QString& collector,
                                const QString& orDate);
    static QString updateAccountNum(const QString& idNum, const QString& account, const QString& employeeCode);
    static QString updateReceivableInfo(const QString& idNum, const QString& employeeCode);
    static QString saveZoning(const QString& idNum, const QString& zone, const QString& dischargeDate,
                              const QString& hospitalBill, const QString& medicalFee);
};

// The accounts a split admission is divided among, as a clerk reads them in a refusal:
// "C001 (ACME INC.), H007 (BETA CORP.) and C013 (GAMMA CO.)", the primary first; empty when the
// admission is not split.
QString splitAccountsText(db::Connection& connection, const QString& idNum);

// A receipt's account that is taken as typed, without the company search: longer than four
// characters, and its first six (all, when shorter) read as a number.
bool accountTakenAsTyped(const QString& text);

// The discharge date a masked date box sends: '' for the empty mask, else its date text.
QString dischargeDateToSend(const QLineEdit* box);

// The patient's part of a correction window: the name and address frames, filled from a
// header by the patient rule.
struct PatientFrames {
    std::array<QLineEdit*, 3> txtPatientName{};
    std::array<QLineEdit*, 4> txtAddress{}; // 0 house/street, 1 barangay, 3 town/province; 2 unused
    QLineEdit* txtZipCode = nullptr;
    QGroupBox *nameFrame = nullptr, *addressFrame = nullptr;

    void build(QWidget* parent);
    // Identity when the header has it (and "Hosp. #" into `hospNum` then), the address always.
    void fill(const AdmissionHeader& h, QLineEdit* hospNum) const;
};

// A read-only box of a correction window.
QLineEdit* infoBox(QWidget* parent, const QString& name, int index = -1);
// A read-only date box with the mask "##/##/####".
QLineEdit* maskedDateBox(QWidget* parent, const QString& name);

// "Are you sure you want to exit w/o saving?" under `title`; true on Yes.
bool confirmExitWithoutSaving(const QString& title);

// Installs the openers of the correction windows (called from registerCommands()).
void registerCorrectionCommands();

} // namespace adjustments
