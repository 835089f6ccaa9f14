#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The official receipts of the demo, with a random stream of their own, after every earlier
// row: each company collection the demo posted becomes the allocation of a recorded receipt
// (its amount is what the collection's lines paid, now and then a little more, so that some
// receipts are partly allocated); companies with discharged accounts that still owe on the
// hospital bill and the doctors' fees get receipts not yet allocated; one receipt is
// cancelled. No line is added or changed, so every balance stays as it was.
void fillPaymentsDemo(Server& server, quint32 seed);

} // namespace server
