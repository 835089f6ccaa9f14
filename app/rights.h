#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// User rights: one row of Billing..tbFinancialUserSettings per user and program switches the
// guarded menu items and toolbar buttons of the main window, and the guarded buttons of the
// patient's ledger, on or off. Rights act only through the enabled state; a reachable
// command runs without a further check.
namespace ModVELK {

// What one right column switches: a control by name (a menu item of the main window, a
// ledger control), or a toolbar button by position.
struct GuardedControl {
    QString name;      // object name, or "" for a toolbar button
    int position = 0;  // toolbar position (1-based), 0 for a named control
    QString column;    // the right that enables it
};

// The 23 main-window controls in the order they are switched.
const std::vector<GuardedControl>& mainWindowRights();
// The eight ledger controls (cmdOptions_10, ..., chkLateCharges) in the order they are switched.
const std::vector<GuardedControl>& ledgerRights();

// The statement both routines read the row with.
QString userRightsStatement(const QString& userId, const QString& formType);

// Switches the main window's guarded controls by the row of `userId` and `formType`: no row
// disables all of them, a NULL right counts as not granted. When the row cannot be read the
// error is shown and the controls stay disabled. Does nothing while no main window is loaded.
void ApplyUserRights(const QString& userId, const QString& formType);

// The same for the patient's ledger, by object name; it always reads the row of this program
// (form type "3"), whatever it is given. Does nothing while the ledger is not loaded.
void ApplyLedgerRights(const QString& userId, const QString& formType);

} // namespace ModVELK
