#pragma once
#include <QtGlobal>

namespace server {

class Server;

// Transmittals already made to the demo's HMOs and companies, through the server's own
// procedures: one received, one cancelled, one to a business class, and the invoice counter
// after them; every HMO keeps discharged patients still to transmit. Drawn from a stream of its
// own, after every other row, so the rows before stay as they are.
void fillTransmittalDemo(Server& server, quint32 seed);

} // namespace server
