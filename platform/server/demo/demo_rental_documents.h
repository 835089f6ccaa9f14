#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The doctors' referral discounts and the ER and OB share documents of the demo: short stays
// of the demo's patients in the three months before the demo's month, numbered after every
// earlier admission, some with a referring doctor's discount, some with emergency-room or
// ultrasound charges on personal and company accounts; a posted referral document, a revoked
// one, two ER share documents and one OB share document, with their counters.
void fillRentalDocumentsDemo(Server& server, quint32 seed, int patients);

} // namespace server
