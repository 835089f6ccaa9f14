#pragma once
#include <QString>
#include <functional>

namespace ledger {

class frmPatientsLedger;

// The frame of a click on one of the ledger's buttons: the hourglass while the work runs (the
// work sets the pointer back itself before it shows a window or a message), and a failing
// statement told in a message box instead of being lost.
void ledgerClick(frmPatientsLedger& ledger, const std::function<void()>& work);

// The check of every ledger command that posts to the account: true when the admission or
// visit shown is a receivable account. For one that is not, the pointer returns to normal and
// the manual-posting offer is shown; Yes closes the ledger and opens manual posting for the
// ledger's own patient and admission. A failing look-up raises db::Error (for the click frame
// to tell): it is never taken for an account that is not a receivable.
bool CheckARAccount(frmPatientsLedger& ledger);

// The statement of the check.
QString arAccountStatement(const QString& admissionNumber);

} // namespace ledger
