#pragma once
#include <QtGlobal>

namespace server {

class Server;

// What the posting of charge lines needs of the demo beyond the rows before it: the operating
// room, delivery room and central supply marked as special procedures, specifications on
// some of their lines (others left without), and doctors with loyalty points, one of them
// holding more than 50,000. Draws from a random stream of its own and changes no amount
// already written.
void fillPostingDemo(Server& server, quint32 seed);

} // namespace server
