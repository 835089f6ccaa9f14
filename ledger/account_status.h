#pragma once
#include <QString>

// The receivable status of the account the patient's ledger shows ("0" O.K., "1" D.A., "2"
// B.D.), program-wide: the ledger's load and its Save set it, and the saves of other windows
// (charge entry, special procedures, partition) send it back with the receivable update.
// It is kept together with the admission it was loaded for, so that a save for any other
// admission sends no status (NULL) and the stored one stays.
namespace ledger {

// The status text as last set ("0" before any load).
QString CurrentAccountStatus();
// Sets the status of an admission.
void setCurrentAccountStatus(const QString& admissionNumber, const QString& status);
// The status to send for `admissionNumber`: the held one when it belongs to that admission,
// else "" (which the receivable update sends as NULL, keeping the stored status).
QString CurrentAccountStatusFor(const QString& admissionNumber);
// Back to the state before any load; for tests and the log-out.
void resetCurrentAccountStatus();

} // namespace ledger
