#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The bill breakdown's demo: the PHIC group of each line code, the hospital switches that show
// the "HMO Allocation" menu, HMO admissions with saved shares (one of them split with a second
// company), and an admission split between two HMOs with incremental costs. Draws from a random
// stream of its own, picks admissions from the end of the list and changes no amount written.
void fillBreakdownDemo(Server& server, quint32 seed);

} // namespace server
