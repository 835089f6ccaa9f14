#pragma once
#include "platform/db/currency.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace payments {

// What the allocation window holds when Save is pressed, in its own texts.
struct AllocationEntry {
    QString AdmissionNumber, HospNum, CompanyID, FormType, AccountNum, DocNum, Remarks;
    QString NetAmount, Discount, WithholdingTax, Remittance, Rate;
    bool withVAT = false;
    bool arDisbursement = true; // optAR ("AR Professional Fee"); false: optOB
    QDate postingDate;
    QString site;               // ClientName
    QString user;               // employeecode
    db::Currency TotalCompanyShare;

    struct DoctorRow {
        int row = 0; // the grid row, for the refusal's cursor
        QString code, description, wtax, discount, amount, gross, vatDivisor;
    };
    std::vector<DoctorRow> rows;
};

// Why a save was refused before anything was sent.
struct AllocationRefusal {
    QString message;
    QString title;     // empty: the message box's own
    bool information = false;
    int gridRow = -1;  // the row whose Code cell takes the cursor; -1 none
    bool netAmount = false; // "Net Amount" takes the focus
};

// The save of a single allocation: the checks and the statements, in a plain class so that
// their texts are tested without the window. The statements go out in one transaction: the
// posting date (site KTV), the doctors' lines row by row, the receivable refresh, the
// hospital-bill lines, the refresh again. Any failure rolls all of it back.
class AllocationPosting {
public:
    explicit AllocationPosting(AllocationEntry entry) : m_e(std::move(entry)) {}

    // The checks of Save, in order: nothing to post, a doctor's negative amount, the doctors'
    // total against the remittance, the net amount against the remittance, and what the whole save takes (the
    // doctors' total and the net amount together) against the remittance: for an allocation
    // what is left of the receipt, for a correction what the receipt allocated. An allocation
    // also refuses a negative net amount, which would give the receipt back money unnoticed.
    // Nothing when the save may go on.
    std::optional<AllocationRefusal> check() const;

    // Inside the save's transaction: the receipt as it now stands (on file, not cancelled, its
    // remainder or what it allocated) and, for an allocation, the admission's balance on each
    // side; for a correction, what the receipt paid each payee on the admission. A correction
    // only gives back, so it may take back what a receipt cancelled since had paid. The refusal
    // names the figure as it now stands.
    std::optional<QString> recheck(db::Connection& connection) const;

    // Every statement of the save, in the order they are sent.
    QStringList statements() const;

    // Sends the statements in one transaction, after the re-read. False with the server's
    // message, or the re-read's refusal (`refused`), in `error`; nothing of the save is then left.
    bool post(db::Connection& connection, QString* error, bool* refused = nullptr) const;

    // True when the save would send no allocation line at all; such a save is refused rather
    // than reported as done.
    bool postsNothing() const;

    static const QString kRemittanceMessage;
    static const QString kNegativeNetMessage;
    static const QString kNothingToSave;

private:
    bool allocation() const { return m_e.FormType == QLatin1String("P"); }
    QString signedText(const QString& text) const;
    std::optional<QString> correctionBeyondPaid(db::Connection& connection) const;
    AllocationEntry m_e;
};

} // namespace payments
