#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The doctors' clinic rentals: ten renting doctors in all with their terms (those the doctor file
// gave terms to among them), the six months before the current one batch-assessed through the
// batch itself, each month's electric bills charged, one assessment partly paid by a recorded
// receipt number and one line revoked. Draws of its own from `seed`.
void fillRentalsDemo(Server& server, quint32 seed);
// The receipt that paid the oldest month's first electric bill, filed and stamped after every
// other receipt of the demo.
void fillRentalReceiptsDemo(Server& server);

} // namespace server
