#pragma once
#include <QString>
#include <functional>

// The ledger's own command table: its buttons (`cmdOptions_0` ... `cmdOptions_18`) and popup
// menus find their handlers here by name, so that the folders above the ledger hang their
// windows on its button bar without the ledger including them. A name nobody registered is a
// fault of the program: it answers "This function is not available yet." and is logged as an
// error (the command walk proves no button or item reaches it); a name registered twice is
// refused.
namespace ledger {

class frmPatientsLedger;

namespace commands {

using Handler = std::function<void(frmPatientsLedger&)>;

void add(const QString& name, Handler handler);
void run(const QString& name, frmPatientsLedger& ledger);
bool has(const QString& name);
void clear(); // for tests

} // namespace commands
} // namespace ledger
