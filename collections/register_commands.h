#pragma once
#include "platform/db/currency.h"

namespace collections {

// Installs the openers of the collection follow-up windows on the ledger's command table.
void registerCommands();

// The amount the collection notice starts from: the complete hospital bill plus the medical
// fees while the hospital bill is above zero, the hospital bill alone otherwise.
db::Currency reminderAmount(const db::Currency& hospitalBill, const db::Currency& medicalFee);

} // namespace collections
