#pragma once
#include "controls/line_grid.h"
#include "ledger/posting.h"
#include "platform/db/value.h"
#include "platform/ui/form.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Error;
}

namespace ledger {

// The columns of a charge line.
namespace col {
enum : int {
    DeptCode = 1, ItemCode = 2, DocNum = 3, Description = 4, Price = 5, Quantity = 6, Amount = 7, WithItems = 8,
    OpenPrice = 9, SearchInventory = 10, LocationID = 11, DrCr = 12, LGRP = 13, ARCode = 14, ARAdjustCode = 15,
    AccountNum = 16
};
}

// What makes one entry window of charge lines out of the line-entry engine: its name, its
// grid's columns, the mode values, the codes it takes, and which of the window's parts it has.
// The transaction-entry window is one such configuration; the salary-deduction window is
// another (16 columns, "SD" and "SF" only, no company column, no date frames).
struct LineEntryConfig {
    QString formName;
    QString caption;
    int columns = 17;                     // 17 with the company column (16), 16 without
    int lines = 15;
    QString correctionFormType;           // the FormType of the correction (cancellation) mode
    QString entryFormType;                // the save's entry mode: FormType, upper-cased, equals it
    QStringList allowedCodes;             // empty: every code the billing component accepts
    bool companyParts = true;             // account box with "...", AR disbursement, manual OR
    bool entryButtons = true;             // "&Special Procedures", "&Delete Doctor", "&Posted Charges", "Doctor's Points"
    QString refusedCodeMessage;           // told for a code not in allowedCodes; empty: none
    QStringList examSections;             // the codes whose items are examinations
    bool doctorDocNumRule = true;         // Enter in Doc. Num of an "MD" line without items moves on
    bool docNumClearsPriceLock = true;    // Enter in Doc. Num of a line with items opens Price
};

// The configuration of "Transaction Entry".
LineEntryConfig transactionEntryConfig();

// The site switches of the entry window, one row per site that differs.
struct EntrySiteRules {
    bool manualOR = false;        // "Manual OR?" shown
    bool readAllowManual = false; // isAllowManual read at load
    bool hideEntryButtons = false;// "&Special Procedures", "&Delete Doctor", "Doctor's Points" hidden
    bool rateClassA = false;      // out-patient visits always priced at class "A"
};
EntrySiteRules entrySiteRules(const QString& clientName);

// The statements of the entry window; every value goes in through db::quoted.
namespace entry {
QString allowManualStatement();
QString companyStatement(const QString& accountNum);
QString isHmoStatement(const QString& admissionNumber);
QString disbursementTypeStatement(const QString& admissionNumber, const QString& itemId, const QString& refNum);
// "0.00" of an amount, the minus sign kept, rounded half away from zero.
QString amountText(db::Currency c);
// The price of a rate read for a rate class: rounded to two decimals; a class other than A to H
// gives 0.
db::Currency classPrice(const db::Value& rate);
// The total of the lines: a line's amount is taken away on side "C", and on side "P" unless
// its ledger group is "F"; every other line adds.
db::Currency lineTotal(const std::vector<std::array<QString, 3>>& amountSideGroup);
// The rate class of an out-patient visit: "A" when the HMO read gave no row or the site prices
// visits at class A, "C" for an HMO, else "A".
QString outPatientRateClass(bool hmoRow, const QString& isHmo, bool siteClassA);
// Whether the company-account box's code is taken as typed: longer than four characters and its
// first six characters a number.
bool accountTakenAsTyped(const QString& code);
// The exam sections of the transaction-entry window.
bool IsExamSection(const QString& revenueCode);
} // namespace entry

// "Transaction Entry": up to 15 charge lines typed cell by cell for one receivable account, as
// new charges or, in correction mode, as cancellations of charges already posted. The window is
// built whole up to its save; the buttons' actions belong to the save.
class frmTransactionEntry : public ui::Form {
    Q_OBJECT
public:
    frmTransactionEntry();

    // Set by the opener before the window loads.
    QString HospNum;
    QString AdmissionNumber;
    QString FormType;

    // Window state.
    QString LastDocNum;
    bool isAllowManual = false;
    QString RoomRateClass;
    const LineEntryConfig& config() const { return m_config; }
    bool correctionMode() const { return FormType == m_config.correctionFormType; }
    // The posted quantity a correction line may cancel, per line (0 for none).
    double postedQuantity(int row) const { return m_postedQuantity.at(size_t(row)); }

    ctlLineGrid* grid() const { return grdRevenueEntry; }

    // The operations of the flow, for the look-ups and the save.
    void grdRevenueEntry_EnterCell() { grdRevenueEntry->EnterCell(false); }
    void grdRevenueEntry_LeaveCell() { grdRevenueEntry->LeaveCell(); }
    bool MoveToNextCell() { return grdRevenueEntry->MoveToNextCell(); }
    void ComputeLineAmount();
    void ComputeTotalAmount();
    // A quantity counts however its box was left (Enter, Tab, a click, Save pressed with the
    // focus still in it): the quantity box Save was pressed from, when its quantity changed
    // since the line's amount was worked out, gets it worked out now, after the checks Enter
    // runs. False when the quantity was refused (told, the box open on it).
    bool SettleQuantities();
    bool IsItemSelected(int row, const QString& revenueCode, const QString& itemCode) const;
    // The company box's leave check; false refuses (the box emptied, the focus kept).
    bool txtAccount_Validate();
    void cmdSearchAccount_Click();

    // The bar.
    void cmdOptions_Click(int index);
    // True when every line may be saved; else the failing line's message, the cursor on it.
    bool ValidateLines();
    // Saves the lines, each in a transaction of its own. False when a line failed: it was
    // rolled back and told, the lines saved before it left the grid, the window stays open.
    virtual bool SaveLines();
    // Reverses the fees of the grid's doctors, all in one transaction after the clerk has
    // answered for each paid one. Failed: rolled back and told, nothing reversed.
    enum class DeleteOutcome { Deleted, NothingDeleted, Failed };
    DeleteOutcome DeleteDoctorTransactions();
    void RedeemLoyaltyPoints(const QString& programCode);
    db::Currency ComputeLoyaltyBill(const QString& programCode);
    // The original room's leave check.
    bool txtOriginalRoom_Validate();
    bool entryMode() const { return FormType.toUpper() == m_config.entryFormType.toUpper(); }

protected:
    explicit frmTransactionEntry(LineEntryConfig config);
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The arrival rule: a priced item's Price, and the Amount of a line with items that is
    // not a doctor's, are passed over when the cursor arrives on them.
    virtual bool passOnArrival(int row, int col) const;
    bool isExamSection(const QString& code) const { return m_config.examSections.contains(code); }
    // One line as the saves read it, and a line taken off the grid once it was saved.
    posting::EntryLine gridLine(int row) const;
    void clearLine(int row);
    QString originalRoom() const;
    // A save that failed part-way: the error told, the total follows the lines left.
    // Tells a failed save: what failed in plain words, the server's reason beneath it.
    void saveFailed(const QString& sentence, const db::Error& error);
    db::Connection& connection() const;
    QPushButton* option(int i) const { return cmdOptions[i]; }

private:
    void build();
    void SetupGrid();
    void OpenAndLoadAdmission();
    void LoadPatientInfo();
    void enterPressed();
    void enterDeptCode();
    void enterDocNum();
    void enterQuantity();
    void finalStep();
    void BrowseCell(QString text, bool doctorLine, const QString& revenueCode);
    bool LookupDoctor(QString& text);
    bool LookupCompany(QString& text);
    bool LookupItem(QString& text);
    void enterDirect(int col);

    LineEntryConfig m_config;
    EntrySiteRules m_site;
    std::vector<double> m_postedQuantity;
    // Per line, the quantity its amount was last worked out for (or the clerk's own amount
    // taken beside); a line whose quantity differs has an amount that does not follow it yet.
    std::vector<QString> m_settledQuantity;
    void amountOfLine(int row);
    void settled(int row);
    // The figures a leave shows early: a quantity Enter would take, with its amount and total.
    void quantityLeft(int row);

    QLineEdit *txtHospNum, *txtIDNum, *txtPatientName[3], *txtRoom, *txtOriginalRoom, *txtAccount0, *txtCompanyName,
        *txtGross, *txtRevenueEntry;
    QPushButton *cmdSearch, *cmdSearchAccount, *cmdOptions[6];
    QCheckBox *chkARDisburse, *chkManualOR;
    QGroupBox *fraManualOR, *Frame3;
    QDateEdit *dtpManualOR, *dtpORDate;
    ctlLineGrid* grdRevenueEntry;
    bool m_activated = false;
};

} // namespace ledger
