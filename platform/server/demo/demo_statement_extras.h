#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The departments and the RUV computations of the demo, with a random stream of their own,
// after every earlier row: one department per revenue centre (its code the centre's revenue
// code), and one to four RUV-rated procedures on each admission that used the operating or
// delivery room. No line is added or changed.
void fillStatementExtrasDemo(Server& server, quint32 seed);

} // namespace server
