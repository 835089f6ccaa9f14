#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The demo's collection notices: overdue accounts with a first notice and its reminder date,
// others with a second notice and both dates, and one account with a third notice naming its
// doctors and their open fees. The first accounts that owe doctors' fees keep no reminder date,
// so the whole road can be tried from the first notice. Draws of its own from `seed`.
void fillNoticesDemo(Server& server, quint32 seed);

} // namespace server
