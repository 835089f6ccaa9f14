#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The batch allocation's demo, with a random stream of its own, after every earlier row: for two
// or three companies with five or more discharged accounts still owing and
// on no invoice yet, an invoice of five to fifteen of them (in- and out-patients under one
// number), the first company also an earlier invoice of some of them that was cancelled, and a
// receipt per company whose remainder covers about its invoice; the first company also a
// cancelled receipt. No line is added or changed, so every balance stays as it was.
void fillBatchAllocationDemo(Server& server, quint32 seed);

} // namespace server
