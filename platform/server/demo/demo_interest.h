#pragma once
#include <QtGlobal>

namespace server {

class Server;

// A few interest lines charged long ago on unpaid personal accounts, through the interest
// charge itself, so that a ledger shows what a charge run leaves. Draws of its own from `seed`.
void fillInterestDemo(Server& server, quint32 seed);

} // namespace server
