#pragma once
#include <QtGlobal>

namespace server {

class Server;

// What charge entry needs of the demo beyond the rows before it: an "EL" examination section
// without items of its own (WithItems off) whose items are
// all other-revenue items (one with a zero rate in one class, one priced in every class at 0,
// one with a rate of a tenth of a centavo), an HMO out-patient receivable visit when the demo
// has none yet, and doctors' payments marked as AR disbursements with their date. Draws from a
// random stream of its own and changes no amount already written.
void fillChargeEntryDemo(Server& server, quint32 seed);

} // namespace server
