#pragma once
#include "platform/ui/form.h"
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace rentals {

// The two statements of a revocation, each with the number exactly as typed.
QString referralRevokeHeader(const QString& number);
QString referralRevokeDetails(const QString& number);

// What the revocation of a number came to.
enum class ReferralRevocation { Revoked, NotFound, RevokedBefore };

// Revokes a posted document: its header is marked 'C' and its detail rows go, in one
// transaction; a number that is no document, or a document revoked before, changes nothing.
// A database error reaches the caller with nothing changed.
ReferralRevocation revokeReferralDocument(db::Connection& connection, const QString& number);

// The revocation of doctors' referral-discount documents by number: one number per OK, the
// outcome on the status line, the dialog open for the next number until Cancel. One instance.
class frmReportDocNumRevoke : public ui::Form {
    Q_OBJECT
public:
    frmReportDocNumRevoke();

    // The title, shown as passed; OK acts only for "REVOKE DOCTOR NUM" (any case).
    void setReportType(const QString& title);

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void showStatus(const QString& text);

    QString m_reportType;
    QLabel* Label2[2];
    QGroupBox* frmDocNum;
    QLineEdit* txtDocNum;
    QLabel* lblStatus;
    QPushButton *cmdOK, *cmdCancel;
};

// The second report menu's "Cancellation": the dialog under "REVOKE DOCTOR NUM", modal.
void openReferralRevocation();

} // namespace rentals
