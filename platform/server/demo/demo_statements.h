#pragma once
#include <QtGlobal>

namespace server {

class Server;

// What the summarized statements read beside the lines: the PHIC benefit groups of the
// revenue codes, the package deals and a few admissions on them, the PHIC member data of the
// admissions with the benefit, and the HMO shares a bill breakdown saved on some HMO admissions
// (one whose shares total 0, one with a second HMO). Drawn from a stream of its own and added
// after every other row, so earlier rows and figures stay as they are.
void fillStatementSummaryDemo(Server& server, quint32 seed);

} // namespace server
