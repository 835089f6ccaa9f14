#pragma once
#include "collections/promissory_amounts.h"
#include "collections/promissory_save.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ctlGrid;

namespace controls {
class DatePicker;
}
namespace db {
class Connection;
class Value;
} // namespace db

namespace collections {

// The details of one co-maker as the note's maker grid shows them.
struct CoMakerDetail {
    QString code, name, telNo, address, relationship, employerName, employerAddress, employerTelNo, remarks;
};

// A co-maker's name and address from the parts the file holds: "LAST, FIRST MIDDLE" with the
// missing parts left out ("LAST, FIRST" without a middle name), the street and the zip code.
QString coMakerName(const db::Value& last, const db::Value& first, const db::Value& middle);
QString coMakerAddress(const db::Value& street, const db::Value& zipCode);

// "Promissory Note": the one promissory note of a receivable admission. It loads the stored
// note or prepares a new one with the next number, shows the hospital bill and the doctors'
// fees as they stand, keeps the amounts tied together while the clerk types, and ends with
// Save / Print, Reprint or Cancel.
class frmPromisory : public ui::Form {
    Q_OBJECT
public:
    frmPromisory();

    // Set by the opener, in this order, before the window is shown.
    QString AdmissionNumber;
    QString HospNum;
    QString PatientName;
    QString Address;
    QString TelNum;
    QString dcrDate; // sent with the save; no opener sets it

    bool NoteExists = false;
    CoMakerDetail CoMakerDetails;

    // Stores the note (the caller prints it); false after telling the user why it was not.
    bool UpdatePromisory();
    // Reads one co-maker into CoMakerDetails; a code the file does not hold leaves only the code
    // there, so a row never shows the maker looked up before it. True when found.
    bool LoadCoMakerDetails(const QString& strComaker);
    void InfoCount(const QString& strIDNum);

    // The note as its boxes hold it now.
    PromissoryNoteValues values() const;

    void cmdOptions_Click(int index);

protected:
    void formLoad() override;

private:
    ui::EntrySnapshot m_loaded; // the note as the load left it: Cancel asks when it changed since
    db::Connection& connection() const;
    QString site() const;
    void LoadPromisory();
    void InitializeMakerGrid();
    void grdMaker_Browse();
    void makerCodeTyped();
    void fillMakerRow(int row, const CoMakerDetail& d, const QString& name);
    void amountEdited(PromissoryAmounts::Box box, const QString& text);
    void showAmounts();
    bool amountIsValid();
    bool pnIsGiven();
    void printNote(bool reprint);
    void printDoctorsNote();
    QString text(const QLineEdit* box) const;

    QLabel *lblTitle, *lblSTitle;
    QLineEdit *txtPN, *txtARBalance, *txtTotal, *txtPF, *txtAmount, *txtInterestRate, *txtCollateral, *txtTermofPayment;
    controls::DatePicker *dtpNoticeDate, *dtpDueDate;
    QPlainTextEdit* txtRemarks;
    QLineEdit *txtLOA, *txtCreditCard, *txtMBF, *txtDeduction;
    QLabel *Label18, *Label19, *Label20, *Label21;
    // Under Amount Due when the stored note held another amount than today's balance gives.
    QLabel* lblStoredAmount;
    QLineEdit *txtApprovedBy, *txtAdmitting, *txtBilling, *txtAR;
    ctlGrid* grdMaker;
    QGroupBox *Frame2, *FrameAdditionals;
    QCheckBox *chkTCT, *chkRCM, *chkCHM, *chkPostDated, *chkOthers;
    std::array<QLineEdit*, 6> txtAdd{}, txtAddVal{};
    std::array<QPushButton*, 3> cmdOptions{};

    PromissoryAmounts m_amounts;
    std::array<QLineEdit*, PromissoryAmounts::BoxCount> m_amountBoxes{};
    bool m_showing = false;
    QString m_typedCode;
};

// The values the printed note takes, by position: 42 of them, the print mode at 21.
std::vector<db::Value> promissoryNoteValues(const PromissoryNoteValues& v, const QString& patientName,
                                            const QString& patientAddress, const QString& patientTelNum, bool reprint);

} // namespace collections
