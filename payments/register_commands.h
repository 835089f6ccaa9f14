#pragma once

namespace payments {

// Installs the openers of payment allocation in the program's command table: the main
// window's "Allocation of Payment" (form type "P") and "Adjustment/Correction" (form type "A"),
// each opening the payment picker modally. The program's `main` calls it before the main
// window loads.
void registerCommands();

} // namespace payments
